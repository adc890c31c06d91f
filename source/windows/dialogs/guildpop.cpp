/*
 * Makes the name popup into a guild invitation: the typed name goes out as SendGuildInvite, with
 * "invite" as the popup's action label.
 */
#include "windows/dialogs/guildpop.h"

#include "net/protocol.h"
#include "windows/toolkit/windowtypes.h"

namespace {

const DialogDescriptor& Descriptor =
    Dialog::Register(NamePopupDescriptor(Guildpop::TypeId, "Guild Invite"));

}  // namespace

Guildpop::Guildpop(Core* core) : NamePopup(core, Descriptor, "invite") {}

void Guildpop::SendRequest(Protocol& connection, const std::string& name) {
    connection.SendGuildInvite(name);
}
