/*
 * A name popup whose request is a party invitation: titled "Party Invite", with the button
 * captioned "invite", it sends the typed name through SendPartyInviteName.
 */
#include "windows/dialogs/partypop.h"

#include "net/protocol.h"
#include "windows/toolkit/windowtypes.h"

namespace {

const DialogDescriptor& Descriptor =
    Dialog::Register(NamePopupDescriptor(Partypop::TypeId, "Party Invite"));

}  // namespace

Partypop::Partypop(Core* core) : NamePopup(core, Descriptor, "invite") {}

void Partypop::SendRequest(Protocol& connection, const std::string& name) {
    connection.SendPartyInviteName(name);
}
