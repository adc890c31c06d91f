/*
 * Builds the create-account form on the shared account form, with account and e-mail inputs and a
 * "create" button. On submit it checks that both fields are filled, stores them in Core's login
 * record and connects with the new-account kind.
 */
#include "windows/front/new.h"

#include "core/connectkind.h"
#include "core/core.h"
#include "windows/front/frontbuttons.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(AccountFormDescriptor(New::TypeId, "Create Account", 276, 139));
}  // namespace

New::New(Core* core) : AccountForm(core, Descriptor) { Build(); }

void New::Build() {
    AccountForm::Build();
    AddActionButton(FrontButton::Create, "create");
    accountInput = AddInput({89, 47, 159, 18}, AccountNameLength, 0);
    mailInput = AddInput({89, 67, 159, 18}, MailAddressLength, 0);
    labels = {{31, 52, "Account"}, {31, 72, "E-mail"}};
}

void New::Submit() {
    // If either field is empty, the submit stops with a message and Core's login values stay as
    // they were.
    if (accountInput->text.empty() || mailInput->text.empty()) {
        Refuse("Account Information", "Please fill in both account forms.");
        return;
    }
    core->login.loginName = accountInput->text;
    core->login.loginExtra = mailInput->text;
    Connect(ConnectKind::NewAccount);
}
