// The friend-list messages of the game state: the whole list, the answer to the oldest friend
// request, a friend's new state and a removal; and a player's new name, taken over by the friend
// list and the other lists that keep names (party, house guests, muted players).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "net/protocol.h"
#include "windows/game/friendlist.h"
#include "windows/toolkit/windowtypes.h"

void Protocol::friend_list() {
    inBuffer.GetByte();
    const uint8_t count = inBuffer.GetByte();
    std::vector<FriendRecord> records;
    for (uint8_t i = 0; i < count; ++i) {
        FriendRecord record{};
        record.id = inBuffer.GetU32();
        record.state = inBuffer.GetByte();
        record.second = inBuffer.GetByte();
        record.text = inBuffer.GetString();
        record.name = inBuffer.GetString();
        if (inBuffer.Failed()) return;
        const auto& foes = core->foes;
        record.foe = std::find(foes.begin(), foes.end(), record.name) != foes.end() ? 1 : 0;
        records.push_back(std::move(record));
    }
    // Byte order, unsigned: std::string compares its chars as unsigned.
    std::stable_sort(records.begin(), records.end(),
                     [](const FriendRecord& a, const FriendRecord& b) { return a.name < b.name; });
    core->friends = std::move(records);
    if (core->paneltopWindow) core->paneltopWindow->Refresh();
    if (auto* list = core->Find<Friendlist>()) {
        list->UpdateScroll();
        list->Refresh();
    }
}

// The answer to the oldest friend request.
void Protocol::friend_added() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t status = inBuffer.GetByte();
    if (inBuffer.Failed() || pendingFriends.empty()) return;
    const std::string name = pendingFriends.front();
    const uint8_t group = pendingFriendGroups.empty() ? 0 : pendingFriendGroups.front();
    const std::string note = pendingFriendNotes.empty() ? "" : pendingFriendNotes.front();
    const auto& foes = core->foes;
    const uint8_t foe = std::find(foes.begin(), foes.end(), name) != foes.end();
    core->AddFriend({id, status, name, group, note, foe});
    if (auto* list = core->Find<Friendlist>()) {
        list->dirty = 1;
        list->UpdateScroll();
    }
    core->ShowMessage(core->FriendsTitle(),
                      name + (foes.empty() ? " is added to your friends list."
                                           : " is added to your friends & foes list."),
                      0);
    pendingFriends.pop_front();
    if (!pendingFriendGroups.empty()) pendingFriendGroups.pop_front();
    if (!pendingFriendNotes.empty()) pendingFriendNotes.pop_front();
}

void Protocol::friend_update() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t state = inBuffer.GetByte();
    const uint8_t second = inBuffer.GetByte();
    const std::string name = inBuffer.GetString();
    if (!inBuffer.Failed()) core->UpdateFriend(id, state, second, name);
}

// The open list's rows and scroll range follow at once, as for a friend added.
void Protocol::friend_removed() {
    const uint32_t id = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    core->RemoveFriend(id);
    if (auto* list = core->Find<Friendlist>()) list->UpdateScroll();
}

void Protocol::rename() {
    const std::string oldName = inBuffer.GetString();
    const std::string newName = inBuffer.GetString();
    if (inBuffer.Failed()) return;
    core->RenameFriend(oldName, newName);
    core->RenamePartyMember(oldName, newName);
    core->RenameHouseGuest(oldName, newName);
    core->RenameMuted(oldName, newName);
}
