/*
 * Ends a control window by where the Core holds it: in its list, pending deletion, or neither.
 */
#include "windows/dialogs/controlwindows.h"

#include <algorithm>
#include <vector>

#include "core.h"
#include "windows/toolkit/window.h"

namespace {

bool Holds(const std::vector<Window*>& windows, const Window* window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

void ReleaseControl(Core* core, Window* control) {
    if (!control) return;
    if (Holds(core->windows, control)) core->RemoveWindow(control);
    else if (!Holds(core->closedWindows, control)) delete control;
}
