// The party and friend-list messages of the game state: the members of the party with their
// window and channel, and the whole friend list.
#include <algorithm>
#include <string>

#include "core.h"
#include "notification.h"
#include "protocol.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/friendlist.h"
#include "windows/game/paneltop.h"
#include "windows/game/partylist.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Null when the console window is not a Console.
Console* GameConsole(Core* core) { return dynamic_cast<Console*>(core->consoleWindow); }

Channel* PartyChannel(Core* core) {
    Console* console = GameConsole(core);
    return console ? console->FindChannel(ChannelId::Party) : nullptr;
}

void AddPartyLine(Core* core, const std::string& text) {
    // Nothing is written without a console or a party channel.
    if (Channel* party = PartyChannel(core)) party->AddLine(170, 224, 170, 224, text);
}

// A member already listed takes the new record's name and values instead of a second row.
void AddOrUpdateMember(Core* core, uint32_t id, const std::string& name, uint8_t first,
                       uint8_t second) {
    // A pending invite for this id is dropped once the member is listed.
    core->RemovePartyInvite(id);
    auto listed = std::find_if(core->party.begin(), core->party.end(),
                               [id](const PartyMember& member) { return member.id == id; });
    if (listed == core->party.end()) {
        core->AddPartyMember(id, name, first, second);
        return;
    }
    listed->name = name;
    listed->first = first;
    listed->second = second;
}

// Reads a member record (id, the two values, name) and lists the member; false, listing
// nothing, when the message ends first.
bool ReadMember(Core* core, NetBuffer& in, PartyMember& member) {
    member.id = in.GetU32();
    member.first = in.GetByte();
    member.second = in.GetByte();
    member.name = in.GetString();
    // A short record lists nothing and leaves the party as it was.
    if (in.Failed()) return false;
    AddOrUpdateMember(core, member.id, member.name, member.first, member.second);
    return true;
}

// "Bob", "Bob and Carl", "Bob, Carl and Dan": the k-th of the other names, joined.
std::string JoinOtherName(const std::string& name, size_t k, size_t count) {
    // count includes the player. With count 3, the others are k = 1 and k = 2: k = 1 gives "Bob
    // and " and k = 2 gives "Carl". With count 4, k = 1 adds ", ".
    if (count <= 2 || k == count - 1) return name;
    return name + (k == count - 2 ? " and " : ", ");
}

}  // namespace

void Protocol::party_started() {
    const uint8_t count = inBuffer.GetByte();
    // Count 2 is the player and one other, so a party was started; more means joining one.
    std::string text = count == 2 ? "You've started a party with " : "You've joined the party of ";
    size_t others = 0;
    for (uint8_t i = 0; i < count; ++i) {
        PartyMember member{};
        // A short message keeps the members read so far and shows no text.
        if (!ReadMember(core, inBuffer, member)) return;
        if (member.id != playerId) text += JoinOtherName(member.name, ++others, count);
    }
    text += ".";

    Console* console = GameConsole(core);
    auto* column = dynamic_cast<Panel*>(core->rightPanel);
    // Without a console or a right Panel the members stay listed, but nothing is shown.
    if (!console || !column) return;
    // An open party list is refreshed rather than a second one added.
    if (Window* shown = core->FindWindow(WindowType::Partylist)) shown->Refresh();
    else column->Add(new Partylist(core, column));
    if (console->mainChatbox) console->mainChatbox->OpenPartyChannel(int32_t(ChannelId::Party));
    AddPartyLine(core, text);
}

void Protocol::party_leader() {
    const uint32_t id = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    // Looked up before the change, to take the name for the line.
    const PartyMember member = core->FindPartyMember(id);
    core->SetPartyLeader(id);
    core->MarkWindowsDirty(WindowType::Partylist);
    AddPartyLine(core, member.name + " is now the party leader.");
    if (id == playerId) core->AddNotification(NoteSocial, "You are now the party leader.");
}

void Protocol::party_invited() {
    // The id is read past and not used.
    inBuffer.GetU32();
    const std::string name = inBuffer.GetString();
    if (inBuffer.Failed()) return;
    std::string text;
    // With a party list open, only the party's first member is notified, and everyone gets the
    // channel line. Without one, the text offers to start a party.
    if (core->FindWindow(WindowType::Partylist)) {
        if (!core->party.empty() && core->party.front().id == playerId)
            text = "You've invited " + name + " to join the party.";
        AddPartyLine(core, name + " is invited to join the party.");
    } else {
        text = "You've offered " + name + " to start a party.";
    }
    if (!text.empty()) core->AddNotification(NoteSocial, text);
}

void Protocol::party_joined() {
    PartyMember member{};
    if (!ReadMember(core, inBuffer, member)) return;
    core->MarkWindowsDirty(WindowType::Partylist);
    AddPartyLine(core, member.name + " has joined the party.");
}

void Protocol::party_left() {
    const uint32_t id = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    // Taken before removal, since the name is needed afterwards; the line is written only when
    // first is non-zero.
    const PartyMember member = core->FindPartyMember(id);
    core->RemovePartyMember(id);
    core->MarkWindowsDirty(WindowType::Partylist);
    if (member.first != 0) AddPartyLine(core, member.name + " has left the party.");
}

void Protocol::friend_list() {
    // The first byte is read past.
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
        // A short list leaves core->friends untouched.
        if (inBuffer.Failed()) return;
        const auto& foes = core->foes;
        // Flagged as a foe when the name matches an entry of core->foes exactly.
        record.foe = std::find(foes.begin(), foes.end(), record.name) != foes.end() ? 1 : 0;
        records.push_back(std::move(record));
    }
    // Byte order, unsigned: std::string compares its chars as unsigned.
    std::stable_sort(records.begin(), records.end(),
                     [](const FriendRecord& a, const FriendRecord& b) { return a.name < b.name; });
    // Replaces the whole list, so a friend missing from the message is dropped.
    core->friends = std::move(records);
    if (core->paneltopWindow) core->paneltopWindow->Refresh();
    if (auto* list = core->Find<Friendlist>()) {
        list->UpdateScroll();
        list->Refresh();
    }
}
