/*
 * Miscellaneous option page covering screenshots, the frame rate and ping displays, and the custom
 * cursor, each bound to an Options field. Toggle always flips the option. For the cursor row it
 * also shows a message asking for a restart, since nothing here applies the cursor change to the
 * running client. Back returns to the General hub.
 */
#include "windows/front/generalmiscellaneous.h"

#include "core/core.h"
#include "windows/front/general.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(OptionPageDescriptor(GeneralMiscellaneous::TypeId, "Miscellaneous", 239, 215));
}  // namespace

GeneralMiscellaneous::GeneralMiscellaneous(Core* core)
    : OptionPage(core, Descriptor,
                 {
                     {46, &Options::field, "Screenshot: focus on world"},
                     {143, &Options::hudscreen, "Screenshot: hide HUD"},
                     {137, &Options::autoscreen, "Screenshot: auto on events"},
                     {96, &Options::framerate, "Display: show framerate"},
                     {PingBox, &Options::ping, "Display: show ping"},
                     {CursorBox, &Options::cursor, "Cursor: render custom cursor"},
                 }) {
    Build();
}

void GeneralMiscellaneous::Toggle(const OptionRow& row, Button*) {
    Flip(row);
    // The option is already stored at this point; the message only tells the player it takes
    // effect later.
    if (row.id == CursorBox)
        core->ShowMessage("Cursor", "Restart the application to process changes.", 0);
}

Window* GeneralMiscellaneous::Back() { return new General(core); }
