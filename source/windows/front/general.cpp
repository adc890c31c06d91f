/*
 * Second hub of the settings window, holding the buttons that lead to the four option pages and
 * the network page. Build places the four page buttons in slots 0 to 3, then the network button,
 * OK and close. OnCommand replaces this page with a newly built target page through HandOver, and
 * every other id goes to the base page's handling.
 */
#include "windows/front/general.h"

#include "core/core.h"
#include "windows/front/generalesthetics.h"
#include "windows/front/generalgameplay.h"
#include "windows/front/generalinterface.h"
#include "windows/front/generalmiscellaneous.h"
#include "windows/front/networks.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(SettingsPageDescriptor(General::TypeId, "General", 184, 223, 1));
}  // namespace

General::General(Core* core) : SettingsPage(core, Descriptor) { Build(); }

void General::Build() {
    SettingsPage::Build();
    AddPageButton(0, GameplayButton, "Gameplay");
    AddPageButton(1, InterfaceButton, "Interface");
    AddPageButton(2, EstheticsButton, "Esthetics");
    AddPageButton(3, MiscellaneousButton, "Miscellaneous");
    AddLeftButton(NetworkButton, "network");
    AddOkButton();
    AddCloseButton();
}

void General::OnCommand(Button* button) {
    switch (button->id) {
        // Each option page's Back builds a new General in turn, so moving between the hub and a
        // page always builds a fresh window and never reuses one.
        case GameplayButton: HandOver(new GeneralGameplay(core)); break;
        case InterfaceButton: HandOver(new GeneralInterface(core)); break;
        case EstheticsButton: HandOver(new GeneralEsthetics(core)); break;
        case MiscellaneousButton: HandOver(new GeneralMiscellaneous(core)); break;
        case NetworkButton: HandOver(new Networks(core)); break;
        // This branch takes the OK and close buttons added in Build, along with any id not matched
        // above.
        default: SettingsPage::OnCommand(button); break;
    }
}
