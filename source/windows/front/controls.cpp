/*
 * Builds the controls hub with three page buttons, ok and close, and hands over to the movement,
 * hotkey or function binding page on a click. Every other button goes to SettingsPage's handling.
 * The destructor saves the configuration, so bindings changed on the pages are written whenever a
 * hub goes.
 */
#include "windows/front/controls.h"

#include "core/core.h"
#include "windows/front/controlsfunction.h"
#include "windows/front/controlshotkey.h"
#include "windows/front/controlsmove.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(SettingsPageDescriptor(Controls::TypeId, "Controls", 184, 195, 1));
}  // namespace

Controls::Controls(Core* core) : SettingsPage(core, Descriptor) { Build(); }

Controls::~Controls() { core->SaveConfig(); }

void Controls::Build() {
    SettingsPage::Build();
    AddPageButton(0, MovementButton, "Movement");
    AddPageButton(1, HotkeysButton, "Hotkeys");
    AddPageButton(2, FunctionsButton, "Functions");
    AddOkButton();
    AddCloseButton();
}

void Controls::OnCommand(Button* button) {
    switch (button->id) {
        case MovementButton: HandOver(new ControlsMove(core)); break;
        case HotkeysButton: HandOver(new ControlsHotkey(core)); break;
        case FunctionsButton: HandOver(new ControlsFunction(core)); break;
        // Ok and close fall through to SettingsPage::OnCommand.
        default: SettingsPage::OnCommand(button); break;
    }
}
