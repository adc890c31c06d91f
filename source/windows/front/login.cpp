/*
 * Plain login form with an account input, a password input and their labels. Submit passes the two
 * inputs to the base form's login path with the login kind.
 */
#include "windows/front/login.h"

#include "core/connectkind.h"
#include "windows/front/frontbuttons.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(AccountFormDescriptor(Login::TypeId, "Login", 226, 139));
}  // namespace

Login::Login(Core* core) : AccountForm(core, Descriptor) { Build(); }

void Login::Build() {
    AccountForm::Build();
    // This reuses the id of the desktop button that opens this window, the id that both opens and
    // submits the login.
    AddActionButton(FrontButton::Login, "login");
    accountInput = AddInput({98, 47, 100, 18}, AccountNameLength, 1);
    passwordInput = AddInput({98, 67, 100, 18}, AccountNameLength, 1);
    labels = {{31, 52, "Account"}, {31, 72, "Password"}};
    capsWarning = 1;
}

void Login::Submit() { SubmitLogin(*accountInput, *passwordInput, ConnectKind::Login); }
