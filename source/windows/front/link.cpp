/*
 * Account form that links an account to Steam. Build places the account and password inputs under
 * two lines of instructions. When Steam is ready it adds a link button; otherwise it adds a hint
 * at the bottom of the dialog. Submit hands both inputs to the base form's login path with the
 * Steam-link kind.
 */
#include "windows/front/link.h"

#include "core/connectkind.h"
#include "core/core.h"
#include "windows/front/frontbuttons.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(AccountFormDescriptor(Link::TypeId, "Link account to Steam", 226, 183));
}  // namespace

Link::Link(Core* core) : AccountForm(core, Descriptor) { Build(); }

void Link::Build() {
    AccountForm::Build();
    // The password input uses the same length limit as the account name.
    accountInput = AddInput({98, 91, 100, 18}, AccountNameLength, 1);
    passwordInput = AddInput({98, 111, 100, 18}, AccountNameLength, 1);
    labels = {{31, 52, "Fill in Veltor account details"},
              {31, 66, "to verify this Steam link."},
              {31, 96, "Account"},
              {31, 116, "Password"}};
    if (core->steamReady) AddActionButton(FrontButton::Steam, "link");
    else labels.push_back({12, height - 26, "Make sure to use Steam"});
    capsWarning = 1;
}

void Link::Submit() { SubmitLogin(*accountInput, *passwordInput, ConnectKind::SteamLink); }
