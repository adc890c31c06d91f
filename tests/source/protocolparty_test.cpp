// The party messages (176 to 185) with the party list window and the Party channel, and the whole
// friend list (202).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core.h"
#include "creature.h"
#include "font.h"
#include "support/chatconsole.h"
#include "support/gamemessages.h"
#include "support/hexbytes.h"
#include "windows/game/action.h"
#include "windows/game/console.h"
#include "windows/game/friendlist.h"
#include "windows/game/partylist.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Encodes a value as four little-endian bytes in hex, so Bob's id 7 becomes "07000000".
std::string U32(uint32_t value) {
    const uint8_t bytes[] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                             uint8_t(value >> 24)};
    return ToHex(bytes, 4);
}

// Writes a one-byte length before the text's bytes, so "Bob" becomes "03" followed by its three
// bytes.
std::string Str(const std::string& text) {
    const uint8_t size = uint8_t(text.size());
    return ToHex(&size, 1) + ToHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A member record of ops 178 and 183: id, health, mana, name.
std::string Member(uint32_t id, const std::string& name, const std::string& values = "6464") {
    // The default "6464" puts 0x64, or 100, in both the health and the mana byte.
    return U32(id) + values + Str(name);
}

class PartyMessages : public GameMessages {
protected:
    // The other members' ids; the player's own id is PlayerId.
    static constexpr uint32_t Bob = 7, Carl = 8, Dan = 9;

    void SetUp() override {
        GameMessages::SetUp();
        // The party texts name the player by this name, as in "Hero is now the party leader.".
        player->name = "Hero";
        // The Party channel lives in this console, and PartyLines reads it.
        console = OpenConsole(core.get());
    }

    // Builds an op 0xb2 (178) party start: the op byte, a one-byte member count, then the records
    // as given, so a test can pass duplicate records or none at all.
    std::string Started(std::vector<std::string> members) {
        std::string hex = "b2";
        const uint8_t count = uint8_t(members.size());
        hex += ToHex(&count, 1);
        for (const std::string& member : members) hex += member;
        return hex;
    }
    // The texts of the Party channel's lines after its welcome line, without their colour.
    std::vector<std::string> PartyLines() const {
        std::vector<std::string> lines;
        Channel* party = console->FindChannel(ChannelId::Party);
        if (!party) return lines;
        // Index 1 skips the welcome line, and substr(5) drops each line's leading five-byte colour
        // code.
        for (size_t i = 1; i < party->rawLines.size(); ++i)
            lines.push_back(party->rawLines[i].substr(5));
        return lines;
    }
    Partylist* List() const {
        auto* list = dynamic_cast<Partylist*>(core->FindWindow(WindowType::Partylist));
        // A list window that exists but whose state is not 1 counts as absent.
        return list && list->state == 1 ? list : nullptr;
    }

    Console* console = nullptr;
};

// One other member reads "started a party with"; two or more read "joined the party of" with
// commas and a final "and". An empty record list still writes the joined text with no names.
TEST_F(PartyMessages, AStartedPartyNamesTheOtherMembers) {
    struct Case {
        std::vector<std::string> members;
        std::string text;
    };
    const std::string me = Member(PlayerId, "Hero");
    for (const Case& c :
         std::vector<Case>{{{me, Member(Bob, "Bob")}, "You've started a party with Bob."},
                           {{me, Member(Bob, "Bob"), Member(Carl, "Carl")},
                            "You've joined the party of Bob and Carl."},
                           {{me, Member(Bob, "Bob"), Member(Carl, "Carl"), Member(Dan, "Dan")},
                            "You've joined the party of Bob, Carl and Dan."},
                           {{}, "You've joined the party of ."}}) {
        // Emptying the party first makes each case a fresh start rather than a change to the last
        // one.
        core->ClearParty();
        ASSERT_TRUE(Deliver(Started(c.members)));
        EXPECT_EQ(PartyLines().back(), c.text);
        EXPECT_NE(List(), nullptr);
        // The player's own record counts, so two records give a party of two.
        EXPECT_EQ(core->party.size(), c.members.size());
    }
    // One window all along, in the right column.
    int lists = 0;
    // Repeated starts must reuse the one list window rather than add another each time.
    for (const Window* window : core->windows) lists += window->typeId == WindowType::Partylist;
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(static_cast<Window*>(List()->panel), core->rightPanel);
}

// The later of two records with the same id wins: Bob keeps one slot with health 0x14 (20) from
// "1415". The first record leads, so party[0], the player here, has leader 1.
TEST_F(PartyMessages, AMemberListedTwiceKeepsOneRecord) {
    ASSERT_TRUE(Deliver(Started(
        {Member(PlayerId, "Hero"), Member(Bob, "Bob", "0a0b"), Member(Bob, "Bob", "1415")})));
    ASSERT_EQ(core->party.size(), 2u);
    EXPECT_EQ(core->party[1].first, 0x14);
    EXPECT_EQ(core->party[0].leader, 1);
    // Op 0xb7 (183) announces a join; for a member already listed it writes the line but adds no
    // record.
    ASSERT_TRUE(Deliver("b7" + Member(Bob, "Bob", "3232")));
    EXPECT_EQ(core->party.size(), 2u);
    EXPECT_EQ(PartyLines().back(), "Bob has joined the party.");
}

// Bob's record comes first, so Bob leads and the player does not.
TEST_F(PartyMessages, LeaderInvitationsLeavingAndDeaths) {
    ASSERT_TRUE(
        Deliver(Started({Member(Bob, "Bob"), Member(PlayerId, "Hero"), Member(Carl, "Carl")})));
    ClearNotifications();
    // The player does not lead: only the channel line.
    ASSERT_TRUE(Deliver("b5" + U32(44) + Str("Zed")));
    EXPECT_EQ(PartyLines().back(), "Zed is invited to join the party.");
    EXPECT_TRUE(Notifications().empty());

    // Op 0xb4 (180) names a new leader. For the player it also raises a notification with the "0:"
    // prefix.
    ASSERT_TRUE(Deliver("b4" + U32(PlayerId)));
    EXPECT_EQ(PartyLines().back(), "Hero is now the party leader.");
    EXPECT_EQ(Notifications(), std::vector<std::string>{"0:You are now the party leader."});
    EXPECT_TRUE(core->IsPartyLeaderSelf());

    const size_t lines = PartyLines().size();
    // A leaving message with an id that is no member writes no line.
    ASSERT_TRUE(Deliver("b8" + U32(12345)));
    EXPECT_EQ(PartyLines().size(), lines);

    // Op 0xb9 (185) sets a member's values; with "0000" the member is dead and the line takes the
    // colour 224, 96, 96, 224.
    ASSERT_TRUE(Deliver("b9" + U32(Carl) + "0000"));
    EXPECT_EQ(PartyLines().back(), "Carl is dead.");
    EXPECT_EQ(console->FindChannel(ChannelId::Party)->rawLines.back().substr(0, 5),
              MakeColorCode(224, 96, 96, 224));
    // A dead member's leaving is not told.
    ASSERT_TRUE(Deliver("b8" + U32(Carl)));
    EXPECT_EQ(PartyLines().back(), "Carl is dead.");
    ASSERT_TRUE(Deliver("b8" + U32(Bob)));
    EXPECT_EQ(PartyLines().back(), "Bob has left the party.");

    // Op 0xb3 (179) disbands the party: it closes the list and empties core->party.
    ASSERT_TRUE(Deliver("b3"));
    EXPECT_EQ(PartyLines().back(), "The party has been disbanded.");
    EXPECT_EQ(List(), nullptr);
    EXPECT_TRUE(core->party.empty());
}

// Between entering the game and the first area there is no own creature yet; the messages know
// the player by the id the game's start gave.
TEST_F(PartyMessages, ThePlayerIsKnownByItsIdBeforeItsCreatureArrives) {
    // With no creature the player is matched by PlayerId alone. The creature is put back at the
    // end for the rest of the fixture.
    core->player = nullptr;
    ASSERT_TRUE(Deliver(Started({Member(PlayerId, "Hero"), Member(Bob, "Bob")})));
    EXPECT_EQ(PartyLines().back(), "You've started a party with Bob.");
    ASSERT_TRUE(Deliver("b5" + U32(44) + Str("Zed")));
    ClearNotifications();
    ASSERT_TRUE(Deliver("b4" + U32(PlayerId)));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"0:You are now the party leader."});
    core->player = player;
}

TEST_F(PartyMessages, WithoutTheGameScreenOnlyTheListsChange) {
    // Without a console window or right panel, the party records still change, but no list window
    // opens.
    core->consoleWindow = nullptr;
    core->rightPanel = nullptr;
    ASSERT_TRUE(Deliver(Started({Member(PlayerId, "Hero"), Member(Bob, "Bob")})));
    EXPECT_EQ(core->party.size(), 2u);
    EXPECT_EQ(List(), nullptr);
    // One delivery can carry several messages back to back: a leader change, a death and a
    // disband.
    ASSERT_TRUE(Deliver("b4" + U32(Bob) + "b9" + U32(Bob) + "0000" + "b3"));
    EXPECT_TRUE(core->party.empty());
}

TEST_F(PartyMessages, AnInvitationsMenuAnswersWithTheInvitersId) {
    // Op 0xb0 (176) is an invitation; it opens an Action menu whose first entry accepts.
    ASSERT_TRUE(Deliver("b0" + U32(Bob) + Str("Bob")));
    auto* menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries[0].label, "Accept & join");
    // This first call throws away whatever was sent earlier, so the next call shows only the
    // accept.
    connection->SentSinceLastCall();
    menu->Execute(0);
    // Accepting sends op 169 followed by the inviter's id in four little-endian bytes.
    EXPECT_EQ(connection->SentSinceLastCall(),
              (std::vector<std::vector<uint8_t>>{{169, uint8_t(Bob), 0, 0, 0}}));
}

TEST_F(PartyMessages, ThePartyListDrawsItsBarsAndLeavesWhenClosed) {
    // Bob leads and carries health 0x64 (100) and mana 0xc8 (200), which sets a bar wider than the
    // default.
    ASSERT_TRUE(Deliver(Started({Member(Bob, "Bob", "64c8"), Member(PlayerId, "Hero"),
                                 Member(Carl, "Carl"), Member(Dan, "Dan"), Member(44, "Eve")})));
    Partylist* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->width, 156);
    // Bars scale linearly to 118 pixels at 200, so 100 gives 59; 255 is held at 118.
    EXPECT_EQ(list->BarWidth(100), 59);
    EXPECT_EQ(list->BarWidth(200), 118);
    EXPECT_EQ(list->BarWidth(255), 118);
    list->Paint();
    // Paint sets scrollTotal, so it is read only after drawing.
    EXPECT_EQ(list->scrollTotal, 164);
    // Rows start at y 24 inside the window, so 23 hits no row; 32 pixels lower is row 1.
    EXPECT_EQ(list->RowAt(40, 23), Partylist::NoRow);
    EXPECT_EQ(list->RowAt(40, 24 + 32), 1);

    // A non-leader's menu on another member holds only the private message.
    list->OnRightClick(list->x + 40, list->y + 24 + 5);
    auto* menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->context, Bob);
    ASSERT_EQ(menu->entries.size(), 1u);
    EXPECT_EQ(menu->entries[0].code, 30u);

    connection->SentSinceLastCall();
    // Closing sends op 173 alone and takes the list down.
    list->OnCommand(list->FindButton(ButtonId::Close));
    EXPECT_EQ(connection->SentSinceLastCall(), std::vector<std::vector<uint8_t>>{{173}});
    EXPECT_EQ(List(), nullptr);
}

// Foe names match by exact bytes: "bob" is marked but "Bob" is not.
TEST_F(PartyMessages, TheFriendListIsSortedByBytesAndMarksFoes) {
    core->foes = {"bob"};
    auto* list = static_cast<Friendlist*>(core->AddWindow(new Friendlist(core.get())));
    // Op 0xca (202) with four records. Each record uses its name's first byte as the id, then the
    // bytes 01 and 02, a note and a name.
    std::string hex = "ca 00 04";
    for (const char* name : {"alice", "Bob", "bob", "Alice"})
        hex += U32(uint32_t(name[0])) + "01" + "02" + Str("note") + Str(name);
    ASSERT_TRUE(Deliver(hex));
    std::vector<std::string> names;
    for (const FriendRecord& person : core->friends) names.push_back(person.name);
    // Sorting by byte value puts upper-case names before lower-case ones.
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Bob", "alice", "bob"}));
    EXPECT_EQ(core->friends[3].foe, 1);
    EXPECT_EQ(core->friends[1].foe, 0);
    EXPECT_EQ(core->friends[0].text, "note");
    // The record's 02 byte is stored in second.
    EXPECT_EQ(core->friends[0].second, 2);
    // The open list shows the new people at once.
    EXPECT_EQ(list->rows.size(), 4u);
    // Four rows of 13 pixels each, plus 4, make 56.
    EXPECT_EQ(list->scrollTotal, 4 * 13 + 4);

    // An empty friend list clears both the stored records and the open window's rows.
    ASSERT_TRUE(Deliver("ca 00 00"));
    EXPECT_TRUE(core->friends.empty());
    EXPECT_TRUE(list->rows.empty());
}

}  // namespace
