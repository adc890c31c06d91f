/*
 * Builds the change-password form: four inputs for the account, the password and the new password
 * typed twice, a "change" button and the caps warning. Submit refuses an empty field. When the two
 * new entries differ, it clears both. Only then does it store the account, the old password and
 * the new one in Core's login record and connect with the change-password kind.
 */
#include "windows/front/password.h"

#include "core/connectkind.h"
#include "core/core.h"
#include "windows/front/frontbuttons.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(AccountFormDescriptor(Password::TypeId, "Change Password", 264, 179));
}  // namespace

Password::Password(Core* core) : AccountForm(core, Descriptor) { Build(); }

void Password::Build() {
    AccountForm::Build();
    AddActionButton(FrontButton::Send, "change");
    accountInput = AddInput({127, 47, 109, 18}, AccountNameLength, 1);
    passwordInput = AddInput({127, 67, 109, 18}, AccountNameLength, 1);
    newInput = AddInput({127, 87, 109, 18}, AccountNameLength, 1);
    repeatInput = AddInput({127, 107, 109, 18}, AccountNameLength, 1);
    labels = {{31, 52, "Account"},
              {31, 72, "Password"},
              {31, 92, "New Password"},
              {31, 112, "New Password"}};
    capsWarning = 1;
}

void Password::Submit() {
    for (const Input* input : inputs) {
        if (input->text.empty()) {
            Refuse("Account Information", "Please fill in all the forms.");
            return;
        }
    }
    if (newInput->text != repeatInput->text) {
        // Both new fields are emptied so the new password must be typed twice again; the account
        // and old password are kept.
        newInput->SetText("");
        repeatInput->SetText("");
        Refuse("Account Information", "Please make sure the new password is matched.");
        return;
    }
    core->login.loginName = accountInput->text;
    core->login.password = passwordInput->text;
    // The new password goes in loginExtra, the same field the create form uses for the e-mail
    // address.
    core->login.loginExtra = newInput->text;
    Connect(ConnectKind::ChangePassword);
}
