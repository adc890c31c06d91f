/*
 * Builds the network page with a host and a port input filled from Core's login values, plus "ok",
 * "default" and close. The inputs are held as child windows, which are listed and focused when the
 * page opens. "ok" and Enter both go through Apply, which copies the texts into Core, adds a new
 * settings hub and closes this page together with its controls.
 */
#include "windows/front/networks.h"

#include "core/config.h"
#include "core/core.h"
#include "render/font.h"
#include "windows/front/settings.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {
// Registered once during static initialisation; the trailing 0 makes the page not movable.
const DialogDescriptor& Descriptor =
    Dialog::Register(SettingsPageDescriptor(Networks::TypeId, "Network", 259, 142, 0));
}  // namespace

Networks::Networks(Core* core) : SettingsPage(core, Descriptor) { Build(); }

void Networks::Build() {
    SettingsPage::Build();
    hostInput = Hold(new Input(core, this, HostLength, {33, 65, 154, 18}, core->login.host, 0, 0));
    portInput = Hold(new Input(core, this, PortLength, {192, 65, 34, 18}, core->login.port, 0, 1));
    AddOkButton();
    AddLeftButton(DefaultButton, "default");
    AddCloseButton();
}

void Networks::OnOpen() {
    ListControls();
    core->focusedInput = hostInput;
}

void Networks::PaintContent() {
    SettingsPage::PaintContent();
    if (!font) return;
    font->DrawTextCentered(51, 52, "Host", HeadingColour);
    font->DrawTextCentered(209, 52, "Port", HeadingColour);
}

void Networks::Apply() {
    core->login.host = hostInput->text;
    core->login.port = portInput->text;
    // The hub is added before Close, so it is already in place when this page and its inputs are
    // removed.
    core->AddWindow(new Settings(core));
    Close();
}

void Networks::OnSubmit() { Apply(); }

void Networks::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Ok: Apply(); break;
        case DefaultButton:
            // Only the input texts change here; Core still holds the old values until "ok" or
            // Enter copies them.
            hostInput->SetText(DefaultHost);
            portInput->SetText(DefaultPort);
            break;
        case ButtonId::Close: Close(); break;
        default: break;
    }
}
