/*
 * Builds the settings hub with five page buttons in rows 0 to 4, plus "ok" and close. A page
 * button hands over to a newly built page, and the handover removes and deletes the hub. The
 * destructor then saves the configuration, so every exit writes what the pages changed.
 */
#include "windows/front/settings.h"

#include "core/core.h"
#include "windows/front/consoles.h"
#include "windows/front/controls.h"
#include "windows/front/general.h"
#include "windows/front/info.h"
#include "windows/front/video.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {
// The 1 makes the hub movable, unlike the network and video pages.
const DialogDescriptor& Descriptor =
    Dialog::Register(SettingsPageDescriptor(Settings::TypeId, "Settings", 184, 251, 1));
}  // namespace

Settings::Settings(Core* core) : SettingsPage(core, Descriptor) { Build(); }

Settings::~Settings() { core->SaveConfig(); }

void Settings::Build() {
    SettingsPage::Build();
    AddPageButton(0, GeneralButton, "General");
    AddPageButton(1, ConsoleButton, "Console");
    AddPageButton(2, VideoButton, "Video");
    AddPageButton(3, ControlsButton, "Controls");
    AddPageButton(4, InfoButton, "Info");
    AddOkButton();
    AddCloseButton();
}

// Overrides the base, whose Enter would open a new hub in place of this one.
void Settings::OnSubmit() { core->RemoveWindow(this); }

void Settings::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
        case ButtonId::Ok: core->RemoveWindow(this); break;
        // Each page builds itself in its constructor before HandOver adds it and calls its OnOpen.
        case GeneralButton: HandOver(new General(core)); break;
        case ConsoleButton: HandOver(new Consoles(core)); break;
        case VideoButton: HandOver(new Video(core)); break;
        case ControlsButton: HandOver(new Controls(core)); break;
        case InfoButton: HandOver(new Info(core)); break;
        default: break;
    }
}
