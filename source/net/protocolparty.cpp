// The party messages of the game state: invitations to a party with their menu, and the members
// of the party with their window and channel.
#include <algorithm>
#include <string>

#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/game/action.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/partylist.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"
#include "world/notification.h"

namespace {

Console* GameConsole(Core* core) { return dynamic_cast<Console*>(core->consoleWindow); }

Channel* PartyChannel(Core* core) {
    Console* console = GameConsole(core);
    return console ? console->FindChannel(ChannelId::Party) : nullptr;
}

void AddPartyLine(Core* core, const std::string& text) {
    if (Channel* party = PartyChannel(core)) party->AddLine(170, 224, 170, 224, text);
}

// A member already listed takes the new record's name and values instead of a second row.
void AddOrUpdateMember(Core* core, uint32_t id, const std::string& name, uint8_t health,
                       uint8_t mana) {
    core->RemovePartyInvite(id);
    auto listed = std::find_if(core->party.begin(), core->party.end(),
                               [id](const PartyMember& member) { return member.id == id; });
    if (listed == core->party.end()) {
        core->AddPartyMember(id, name, health, mana);
        return;
    }
    listed->name = name;
    listed->health = health;
    listed->mana = mana;
}

// Reads a member record (id, health, mana, name) and lists the member; false, listing
// nothing, when the message ends first.
bool ReadMember(Core* core, NetBuffer& in, PartyMember& member) {
    member.id = in.GetU32();
    member.health = in.GetByte();
    member.mana = in.GetByte();
    member.name = in.GetString();
    if (in.Failed()) return false;
    AddOrUpdateMember(core, member.id, member.name, member.health, member.mana);
    return true;
}

// "Bob", "Bob and Carl", "Bob, Carl and Dan": the k-th of the other names, joined.
std::string JoinOtherName(const std::string& name, size_t k, size_t count) {
    if (count <= 2 || k == count - 1) return name;
    return name + (k == count - 2 ? " and " : ", ");
}

}  // namespace

void Protocol::party_started() {
    const uint8_t count = inBuffer.GetByte();
    std::string text = count == 2 ? "You've started a party with " : "You've joined the party of ";
    size_t others = 0;
    for (uint8_t i = 0; i < count; ++i) {
        PartyMember member{};
        if (!ReadMember(core, inBuffer, member)) return;
        if (member.id != playerId) text += JoinOtherName(member.name, ++others, count);
    }
    text += ".";

    // Each step goes without only what it needs: no right column, no list window; no console,
    // no Party channel. A list already open shows the new members: a second one would stand
    // under it in the column.
    if (Window* shown = core->FindWindow(WindowType::Partylist)) shown->Refresh();
    else if (auto* column = dynamic_cast<Panel*>(core->rightPanel))
        column->Add(new Partylist(core, column));
    Console* console = GameConsole(core);
    if (console && console->mainChatbox)
        console->mainChatbox->OpenPartyChannel(int32_t(ChannelId::Party));
    AddPartyLine(core, text);
}

void Protocol::party_leader() {
    const uint32_t id = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    const PartyMember member = core->FindPartyMember(id);
    core->SetPartyLeader(id);
    core->MarkWindowsDirty(WindowType::Partylist);
    AddPartyLine(core, member.name + " is now the party leader.");
    if (id == playerId) core->AddNotification(NoteSocial, "You are now the party leader.");
}

void Protocol::party_invited() {
    inBuffer.GetU32();
    const std::string name = inBuffer.GetString();
    if (inBuffer.Failed()) return;
    std::string text;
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
    const PartyMember member = core->FindPartyMember(id);
    core->RemovePartyMember(id);
    core->MarkWindowsDirty(WindowType::Partylist);
    if (member.health != 0) AddPartyLine(core, member.name + " has left the party.");
}

void Protocol::party_invite() {
    const uint32_t id = inBuffer.GetU32();
    const std::string name = inBuffer.GetString();
    if (inBuffer.Failed()) return;
    core->AddNotification(NoteSocial, name + " invites you to a party.");
    auto* menu = new Action(core, nullptr,
                            ServerMenuTitle(name, MakeColorCode(128, 245, 128, 192), "Party"), id);
    menu->AddEntry(ActionCode::AcceptAndJoin, "Accept & join");
    menu->AddEntry(ActionCode::RejectInvitation, "Reject invitation");
    OpenServerMenu(menu);
    core->AddPartyInvite(id, name);
}

void Protocol::party_invite_withdrawn() { core->RemovePartyInvite(inBuffer.GetU32()); }

// The list closes when it is open, and the line goes to the Party channel whenever that exists,
// list or no list.
void Protocol::party_disbanded() {
    core->ClearParty();
    if (Window* list = core->FindWindow(WindowType::Partylist)) list->Close();
    AddPartyLine(core, "The party has been disbanded.");
}

void Protocol::party_member_status() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t first = inBuffer.GetByte();
    const uint8_t second = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    core->OnDeath(id, first, second);
    core->MarkWindowsDirty(WindowType::Partylist);
}

void Protocol::party_ignored() { ReadAndIgnore({FieldU32}); }
