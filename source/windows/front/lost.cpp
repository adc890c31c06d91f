/*
 * Lost-account form with a single e-mail input. Submit refuses an empty address. Otherwise it
 * stores the address in the core's login data and connects with the lost-account kind.
 */
#include "windows/front/lost.h"

#include "core/connectkind.h"
#include "core/core.h"
#include "windows/front/frontbuttons.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(AccountFormDescriptor(Lost::TypeId, "Lost Account", 266, 119));
}  // namespace

Lost::Lost(Core* core) : AccountForm(core, Descriptor) { Build(); }

void Lost::Build() {
    AccountForm::Build();
    AddActionButton(FrontButton::Send, "send");
    mailInput = AddInput({79, 47, 159, 18}, MailAddressLength, 0);
    labels = {{31, 52, "E-mail"}};
}

// Only the address is stored: the account name keeps what an earlier dialog stored.
void Lost::Submit() {
    if (mailInput->text.empty()) {
        // The form stays open after the refusal so the address can be typed in.
        Refuse("Account Information", "Please fill in your e-mail address.");
        return;
    }
    // loginExtra carries the address into the connection that follows.
    core->login.loginExtra = mailInput->text;
    Connect(ConnectKind::LostAccount);
}
