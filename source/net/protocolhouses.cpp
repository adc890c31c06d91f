// Game-state messages of the player's house, the auctioneer's rental list with its closing and
// texts, and the guilds. Counts from the server reserve nothing: records are read one by one and
// the reading stops at the end of the message.
#include <algorithm>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "windows/dialogs/guild.h"
#include "windows/dialogs/guildfound.h"
#include "windows/dialogs/house.h"
#include "windows/dialogs/rental.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// The guild message's sub-operations.
const uint8_t GuildList = 1, GuildFoundOpen = 2, GuildFoundClose = 3;
// The first byte of the guild list: its guilds are the player's own.
const uint8_t OwnGuilds = 1;
// Used to turn the seconds until rent is due into whole days, capped so the result fits in a byte.
const uint32_t SecondsPerDay = 86400;
const uint32_t MostDaysToDue = 255;

// Does nothing when the top panel window does not exist.
void RefreshStatusPanel(Core* core) {
    if (core->paneltopWindow) core->paneltopWindow->Refresh();
}

}  // namespace

// Everything is read into a local record, and core's house state changes only when the whole
// message parsed. A cut-off message leaves the previous house untouched.
void Protocol::house_invitees() {
    HouseInfo house;
    house.houseId = inBuffer.GetU32();
    house.type = inBuffer.GetU16();
    house.size = inBuffer.GetU16();
    house.rent = inBuffer.GetU32();
    house.secondsToDue = inBuffer.GetU32();
    const uint32_t count = inBuffer.GetU32();
    house.town = inBuffer.GetString();
    house.nameFirst = inBuffer.GetString();
    house.nameSecond = inBuffer.GetString();
    for (uint32_t i = 0; i < count && !inBuffer.Failed(); ++i) {
        HouseGuest guest;
        guest.name = inBuffer.GetString();
        guest.role = inBuffer.GetU32();
        // A guest whose fields were cut off is not added.
        if (!inBuffer.Failed()) house.guests.push_back(std::move(guest));
    }
    if (inBuffer.Failed()) return;
    // The receive time is moved back by half the average ping: with a 120 ms average, receivedAt
    // is 60 ms before now.
    house.receivedAt = WallClockMs() - core->latency.pingAverage / 2;
    // Days are rounded down and capped: 200000 seconds gives 2, and 255 days or more gives 255.
    house.daysToDue = uint8_t(std::min(house.secondsToDue / SecondsPerDay, MostDaysToDue));
    core->hasHouse = 1;
    core->houseInfo = std::move(house);
    // Runs after houseInfo holds the new guests, since the other guest lists are rebuilt from it.
    ReloadHouseGuests(*core);
    RefreshStatusPanel(core);
}

void Protocol::house_lost() {
    // The id is read only to consume it; the house flag is cleared only when it was present.
    inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    core->hasHouse = 0;
    RefreshStatusPanel(core);
}

void Protocol::rental_open() {
    const std::string title = inBuffer.GetString();
    const uint32_t count = inBuffer.GetU32();
    std::vector<HouseEntry> houses;
    for (uint32_t i = 0; i < count && !inBuffer.Failed(); ++i) {
        HouseEntry house;
        house.houseId = inBuffer.GetU32();
        house.type = inBuffer.GetU16();
        house.size = inBuffer.GetU16();
        house.rent = inBuffer.GetU32();
        house.currentBid = inBuffer.GetU32();
        house.auctionSeconds = inBuffer.GetU32();
        house.town = inBuffer.GetString();
        house.nameFirst = inBuffer.GetString();
        house.nameSecond = inBuffer.GetString();
        house.description = inBuffer.GetString();
        house.bidHolder = inBuffer.GetString();
        house.owner = inBuffer.GetString();
        houses.push_back(std::move(house));
    }
    // A list cut short opens nothing.
    if (inBuffer.Failed()) return;
    // The window is created only after every entry parsed. OnOpen runs on the window returned by
    // AddWindow before the houses are handed over one by one.
    auto* rental = new Rental(core, title);
    core->AddWindow(rental)->OnOpen();
    for (HouseEntry& house : houses) rental->SetHouses(std::move(house));
}

void Protocol::auction_update() {
    const uint32_t houseId = inBuffer.GetU32();
    const uint32_t kind = inBuffer.GetU32();
    const uint32_t currentBid = inBuffer.GetU32();
    const uint32_t auctionSeconds = inBuffer.GetU32();
    const std::string name = inBuffer.GetString();
    if (inBuffer.Failed()) return;
    // With no rental window open, the fully read update is dropped.
    if (auto* rental = core->Find<Rental>())
        rental->UpdateAuction(houseId, kind, currentBid, auctionSeconds, name);
}

void Protocol::guild() {
    // The sub-operation byte chooses the action; an unknown value reads nothing more.
    switch (inBuffer.GetByte()) {
        case GuildList: guild_data(); break;
        case GuildFoundOpen:
            // A repeated open message leaves the existing founding window, so at most one is
            // opened here.
            if (!core->FindWindow(WindowType::Guildfound))
                core->AddWindow(new Guildfound(core))->OnOpen();
            break;
        case GuildFoundClose:
            if (Window* found = core->FindWindow(WindowType::Guildfound)) found->Close();
            break;
        default: break;
    }
}

void Protocol::guild_data() {
    const uint8_t ownFlag = inBuffer.GetByte();
    std::vector<GuildInfo> guilds;
    const uint8_t count = inBuffer.GetByte();
    for (uint8_t i = 0; i < count && !inBuffer.Failed(); ++i) {
        GuildInfo guild{};
        guild.id = inBuffer.GetU16();
        guild.name = inBuffer.GetString();
        guild.value = inBuffer.GetU32();
        // The list's first byte marks every guild of this list alike; invited guilds are marked
        // separately through invitation.
        guild.flag = ownFlag == OwnGuilds ? 1 : 0;
        const uint16_t members = inBuffer.GetU16();
        for (uint16_t m = 0; m < members && !inBuffer.Failed(); ++m) {
            GuildMember member{};
            member.flags = inBuffer.GetByte();
            member.name = inBuffer.GetString();
            member.value = inBuffer.GetU32();
            if (!inBuffer.Failed()) guild.members.push_back(std::move(member));
        }
        if (!inBuffer.Failed()) guilds.push_back(std::move(guild));
    }
    // Invitations follow the guild list. Each is stored as a guild whose only member is the
    // inviting leader, and the leader's value is read before the guild's.
    const uint8_t invitations = inBuffer.GetByte();
    for (uint8_t i = 0; i < invitations && !inBuffer.Failed(); ++i) {
        GuildInfo guild{};
        guild.id = inBuffer.GetU16();
        guild.name = inBuffer.GetString();
        GuildMember leader{};
        leader.name = inBuffer.GetString();
        leader.value = inBuffer.GetU32();
        guild.value = inBuffer.GetU32();
        guild.invitation = 1;
        guild.members.push_back(std::move(leader));
        if (!inBuffer.Failed()) guilds.push_back(std::move(guild));
    }
    if (inBuffer.Failed()) return;

    // Emptiness before and after decides what happens to the window. A list that stays non-empty
    // reloads an open guild window, and a list that becomes empty closes it. The panel refreshes
    // only when the list switches between empty and non-empty.
    const bool wasEmpty = core->guilds.empty();
    core->guilds = std::move(guilds);
    const bool isEmpty = core->guilds.empty();
    auto* window = core->Find<Guild>();
    if (!wasEmpty && !isEmpty && window) window->Reload();
    if (wasEmpty == isEmpty) return;
    if (isEmpty && window) window->Close();
    RefreshStatusPanel(core);
}

void Protocol::rental_closed() { core->CloseWindowOfType(WindowType::Rental); }

void Protocol::auction_text() {
    const std::string text = inBuffer.GetString();
    // A text cut short shows nothing.
    if (!inBuffer.Failed()) core->ShowMessage("Auction", text, 0);
}
