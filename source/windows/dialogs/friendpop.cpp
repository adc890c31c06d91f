#include "windows/dialogs/friendpop.h"

#include "core/core.h"
#include "net/protocol.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Titled like the friends list, whose title follows the list.
const DialogDescriptor& Descriptor =
    Dialog::Register(NamePopupDescriptor(Friendpop::TypeId, nullptr));

}  // namespace

Friendpop::Friendpop(Core* core) : NamePopup(core, Descriptor, "add") {
    name = core->FriendsTitle();
}

// The friend request also carries a group and a note, which the popup leaves at 0 and empty.
void Friendpop::SendRequest(Protocol& connection, const std::string& name) {
    connection.SendFriendAdd(name, 0, "");
}
