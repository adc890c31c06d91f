/*
 * Builds the account panel's column of menu buttons and routes their clicks. Each account button
 * opens its dialog above the panel and then removes the panel, while ok, close and Enter only
 * remove it. The destructor saves the configuration, so every way the panel leaves writes the
 * settings.
 */
#include "windows/front/account.h"

#include "core/core.h"
#include "windows/front/frontbuttons.h"
#include "windows/front/link.h"
#include "windows/front/login.h"
#include "windows/front/lost.h"
#include "windows/front/new.h"
#include "windows/front/password.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register({"Account", Account::TypeId, 184, 223, FontId::Text, 1, 0});
}  // namespace

Account::Account(Core* core) : Dialog(core, Descriptor) { Build(); }

Account::~Account() { core->SaveConfig(); }

void Account::Build() {
    Dialog::Build();
    // The column starts 44 pixels left of the centre; with a width of 184 it lies at x = 92 - 44 =
    // 48.
    const int32_t column = width / 2 - 44;
    AddMenuButton(column, 57, FrontButton::Steam, "Steam");
    // Only one of Login and Create fills the second row, chosen by whether Steam is ready, and
    // both keep the same place.
    if (core->steamReady) AddMenuButton(column, 85, FrontButton::Login, "Login");
    else AddMenuButton(column, 85, FrontButton::Create, "Create");
    AddMenuButton(column, 113, FrontButton::Lost, "Lost");
    AddMenuButton(column, 141, FrontButton::Password, "Password");
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
}

void Account::OnSubmit() { core->RemoveWindow(this); }

void Account::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
        case ButtonId::Ok: core->RemoveWindow(this); break;
        case FrontButton::Login: OpenInstead(new Login(core)); break;
        case FrontButton::Create: OpenInstead(new New(core)); break;
        case FrontButton::Lost: OpenInstead(new Lost(core)); break;
        case FrontButton::Password: OpenInstead(new Password(core)); break;
        case FrontButton::Steam: OpenInstead(new Link(core)); break;
        default: break;
    }
}

// The new dialog is added and opened first and the panel removed after, so the dialog takes the
// panel's place on screen.
void Account::OpenInstead(Window* dialog) {
    core->AddWindow(dialog)->OnOpen();
    core->RemoveWindow(this);
}
