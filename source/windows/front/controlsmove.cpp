/*
 * Builds the movement page of the key bindings: it registers a binding-page dialog titled
 * "Movement Controls" and hands the base class one row per walking direction, each row holding a
 * key, the x and y of its place and its caption, before Build lays the page out.
 */
#include "windows/front/controlsmove.h"

#include "core/config.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(BindingPageDescriptor(ControlsMove::TypeId, "Movement Controls", 211, 311));
}  // namespace

// The rows stand in one column at x 33, each 26 pixels below the last: the first at 52 and the
// eighth at 52 + 7 × 26 = 234.
ControlsMove::ControlsMove(Core* core)
    : BindingPage(core, Descriptor,
                  {
                      {KeyNorth, 33, 52, "move / turn north"},
                      {KeyEast, 33, 78, "move / turn east"},
                      {KeySouth, 33, 104, "move / turn south"},
                      {KeyWest, 33, 130, "move / turn west"},
                      {KeyNorthEast, 33, 156, "move north-east"},
                      {KeySouthEast, 33, 182, "move south-east"},
                      {KeySouthWest, 33, 208, "move south-west"},
                      {KeyNorthWest, 33, 234, "move north-west"},
                  }) {
    Build();
}
