// The party messages (176 to 185) with the party list window and the Party channel, and the whole
// friend list (202).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/gamemessages.h"
#include "support/hexbytes.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/friendlist.h"
#include "windows/game/partylist.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

std::string U32(uint32_t value) {
    const uint8_t bytes[] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                             uint8_t(value >> 24)};
    return ToHex(bytes, 4);
}

std::string Str(const std::string& text) {
    const uint8_t size = uint8_t(text.size());
    return ToHex(&size, 1) + ToHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A member record of ops 178 and 183: id, health, mana, name.
std::string Member(uint32_t id, const std::string& name, const std::string& values = "6464") {
    return U32(id) + values + Str(name);
}

class PartyMessages : public GameMessages {
protected:
    static constexpr uint32_t Bob = 7, Carl = 8, Dan = 9;

    void SetUp() override {
        GameMessages::SetUp();
        player->name = "Hero";
        console = OpenConsole(core.get());
    }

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
        for (size_t i = 1; i < party->rawLines.size(); ++i)
            lines.push_back(party->rawLines[i].substr(5));
        return lines;
    }
    Partylist* List() const {
        auto* list = core->Find<Partylist>();
        return list && list->state == 1 ? list : nullptr;
    }

    Console* console = nullptr;
};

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
        core->ClearParty();
        ASSERT_TRUE(Deliver(Started(c.members)));
        EXPECT_EQ(PartyLines().back(), c.text);
        EXPECT_NE(List(), nullptr);
        EXPECT_EQ(core->party.size(), c.members.size());
    }
    // One window all along, in the right column.
    int lists = 0;
    for (const Window* window : core->windows) lists += window->typeId == WindowType::Partylist;
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(static_cast<Window*>(List()->panel), core->rightPanel);
}

// Without the right column only the party list window is missing: the members are listed and
// the Party channel opens with the text.
TEST_F(PartyMessages, AStartedPartyWithoutTheRightColumnStillOpensThePartyChannel) {
    core->rightPanel = nullptr;
    ASSERT_TRUE(Deliver(Started({Member(PlayerId, "Hero"), Member(Bob, "Bob")})));
    EXPECT_EQ(PartyLines(), std::vector<std::string>{"You've started a party with Bob."});
    EXPECT_EQ(core->FindWindow(WindowType::Partylist), nullptr);
    EXPECT_EQ(core->party.size(), 2u);
}

TEST_F(PartyMessages, AMemberListedTwiceKeepsOneRecord) {
    ASSERT_TRUE(Deliver(Started(
        {Member(PlayerId, "Hero"), Member(Bob, "Bob", "0a0b"), Member(Bob, "Bob", "1415")})));
    ASSERT_EQ(core->party.size(), 2u);
    EXPECT_EQ(core->party[1].health, 0x14);
    EXPECT_EQ(core->party[0].leader, 1);
    ASSERT_TRUE(Deliver("b7" + Member(Bob, "Bob", "3232")));
    EXPECT_EQ(core->party.size(), 2u);
    EXPECT_EQ(PartyLines().back(), "Bob has joined the party.");
}

// One who joins is a member, no longer an invitation: a click on that person no longer accepts
// one. The open list shows the newcomer at once.
TEST_F(PartyMessages, AJoiningMemberEndsItsInvitationAndShowsInTheList) {
    ASSERT_TRUE(Deliver(Started({Member(PlayerId, "Hero"), Member(Bob, "Bob")})));
    ASSERT_TRUE(Deliver("b0" + U32(Carl) + Str("Carl")));
    ASSERT_TRUE(core->HasPartyInvite(Carl));
    ASSERT_NE(List(), nullptr);
    List()->dirty = 0;
    ASSERT_TRUE(Deliver("b7" + Member(Carl, "Carl")));
    EXPECT_FALSE(core->HasPartyInvite(Carl));
    EXPECT_EQ(List()->dirty, 1);
    EXPECT_EQ(core->party.size(), 3u);
}

TEST_F(PartyMessages, LeaderInvitationsLeavingAndDeaths) {
    ASSERT_TRUE(
        Deliver(Started({Member(Bob, "Bob"), Member(PlayerId, "Hero"), Member(Carl, "Carl")})));
    ClearNotifications();
    // The player does not lead: only the channel line.
    ASSERT_TRUE(Deliver("b5" + U32(44) + Str("Zed")));
    EXPECT_EQ(PartyLines().back(), "Zed is invited to join the party.");
    EXPECT_TRUE(Notifications().empty());

    ASSERT_TRUE(Deliver("b4" + U32(PlayerId)));
    EXPECT_EQ(PartyLines().back(), "Hero is now the party leader.");
    EXPECT_EQ(Notifications(), std::vector<std::string>{"0:You are now the party leader."});
    EXPECT_TRUE(core->IsPartyLeaderSelf());

    const size_t lines = PartyLines().size();
    ASSERT_TRUE(Deliver("b8" + U32(12345)));
    EXPECT_EQ(PartyLines().size(), lines);

    ASSERT_NE(List(), nullptr);
    List()->dirty = 0;
    ASSERT_TRUE(Deliver("b9" + U32(Carl) + "0000"));
    EXPECT_EQ(PartyLines().back(), "Carl is dead.");
    EXPECT_EQ(List()->dirty, 1);  // the list shows the new status at once
    EXPECT_EQ(console->FindChannel(ChannelId::Party)->rawLines.back().substr(0, 5),
              MakeColorCode(224, 96, 96, 224));
    // A dead member's leaving is not told.
    ASSERT_TRUE(Deliver("b8" + U32(Carl)));
    EXPECT_EQ(PartyLines().back(), "Carl is dead.");
    ASSERT_TRUE(Deliver("b8" + U32(Bob)));
    EXPECT_EQ(PartyLines().back(), "Bob has left the party.");

    ASSERT_TRUE(Deliver("b3"));
    EXPECT_EQ(PartyLines().back(), "The party has been disbanded.");
    EXPECT_EQ(List(), nullptr);
    EXPECT_TRUE(core->party.empty());
}

// The end of the party closes the list when it is open and tells the Party channel when it
// exists, each without the other.
TEST_F(PartyMessages, TheEndOfThePartyClosesTheListAndTellsTheChannelEachOnItsOwn) {
    const struct {
        const char* what;
        bool rightColumn;  // without it no list window opens
        bool console;      // without it there is no Party channel
    } cases[] = {{"list and channel", true, true},
                 {"channel without a list", false, true},
                 {"list without a channel", true, false}};
    Window* column = core->rightPanel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core->rightPanel = c.rightColumn ? column : nullptr;
        core->consoleWindow = c.console ? console : nullptr;
        ASSERT_TRUE(Deliver(Started({Member(PlayerId, "Hero"), Member(Bob, "Bob")})));
        ASSERT_EQ(List() != nullptr, c.rightColumn);
        const std::vector<std::string> before = PartyLines();
        ASSERT_TRUE(Deliver("b3"));
        EXPECT_EQ(List(), nullptr);
        EXPECT_TRUE(core->party.empty());
        const std::vector<std::string> after = PartyLines();
        EXPECT_EQ(std::vector<std::string>(after.begin() + ptrdiff_t(before.size()), after.end()),
                  c.console ? std::vector<std::string>{"The party has been disbanded."}
                            : std::vector<std::string>{});
    }
    core->rightPanel = column;
    core->consoleWindow = console;
}

// Someone was invited: the leader is told that it invited them, every member reads it in the
// Party channel, and without a party list the player offered them a new party.
TEST_F(PartyMessages, AnInvitationIsToldAsTheLeaderTheMembersOrTheOfferer) {
    const std::string me = Member(PlayerId, "Hero"), bob = Member(Bob, "Bob");
    const struct {
        const char* what;
        std::string setUp;
        std::vector<std::string> notifications;
        std::vector<std::string> partyLines;
    } cases[] = {
        {"leading",
         Started({me, bob}),
         {"0:You've invited Zed to join the party."},
         {"Zed is invited to join the party."}},
        {"following", Started({bob, me}), {}, {"Zed is invited to join the party."}},
        {"after the party ended", "b3", {"0:You've offered Zed to start a party."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core->ClearParty();
        ASSERT_TRUE(Deliver(c.setUp));
        ClearNotifications();
        const std::vector<std::string> before = PartyLines();
        ASSERT_TRUE(Deliver("b5" + U32(44) + Str("Zed")));
        EXPECT_EQ(Notifications(), c.notifications);
        const std::vector<std::string> after = PartyLines();
        EXPECT_EQ(std::vector<std::string>(after.begin() + ptrdiff_t(before.size()), after.end()),
                  c.partyLines);
    }
}

// Between entering the game and the first area there is no own creature yet; the messages know
// the player by the id the game's start gave.
TEST_F(PartyMessages, ThePlayerIsKnownByItsIdBeforeItsCreatureArrives) {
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
    core->consoleWindow = nullptr;
    core->rightPanel = nullptr;
    ASSERT_TRUE(Deliver(Started({Member(PlayerId, "Hero"), Member(Bob, "Bob")})));
    EXPECT_EQ(core->party.size(), 2u);
    EXPECT_EQ(List(), nullptr);
    ASSERT_TRUE(Deliver("b4" + U32(Bob) + "b9" + U32(Bob) + "0000" + "b3"));
    EXPECT_TRUE(core->party.empty());
}

TEST_F(PartyMessages, AnInvitationsMenuAnswersWithTheInvitersId) {
    ASSERT_TRUE(Deliver("b0" + U32(Bob) + Str("Bob")));
    auto* menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries[0].label, "Accept & join");
    connection->SentSinceLastCall();
    menu->Execute(0);
    EXPECT_EQ(connection->SentSinceLastCall(),
              (std::vector<std::vector<uint8_t>>{{169, uint8_t(Bob), 0, 0, 0}}));
}

TEST_F(PartyMessages, ThePartyListDrawsItsBarsAndLeavesWhenClosed) {
    ASSERT_TRUE(Deliver(Started({Member(Bob, "Bob", "64c8"), Member(PlayerId, "Hero"),
                                 Member(Carl, "Carl"), Member(Dan, "Dan"), Member(44, "Eve")})));
    Partylist* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->width, 156);
    EXPECT_EQ(list->BarWidth(100), 59);
    EXPECT_EQ(list->BarWidth(200), 118);
    EXPECT_EQ(list->BarWidth(255), 118);
    list->Paint();
    EXPECT_EQ(list->scrollTotal, 164);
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
    list->OnCommand(list->FindButton(ButtonId::Close));
    EXPECT_EQ(connection->SentSinceLastCall(), std::vector<std::vector<uint8_t>>{{173}});
    EXPECT_EQ(List(), nullptr);
}

// Clicks on the party list: a living member's private channel, a dead member's notice, nothing for
// the own row, and below the rows the help.
TEST_F(PartyMessages, AClickOnAMemberOpensItsChannelOnce) {
    ASSERT_TRUE(Deliver(Started({Member(Bob, "Bob"), Member(PlayerId, "Hero"),
                                 Member(Carl, "Carl", "0000"), Member(Dan, "Dan")})));
    Partylist* list = List();
    ASSERT_NE(list, nullptr);
    list->height = 200;  // the player made it tall enough for the four rows
    Chatbox* chat = console->mainChatbox;
    auto click = [&](int32_t row) { list->OnMouseUp(list->x + 40, list->y + 24 + 32 * row + 5); };
    auto privatePages = [&] {
        std::vector<std::string> names;
        for (const Channel* page : chat->channels)
            if (page->id >= ChannelId::Private) names.push_back(page->name);
        return names;
    };
    ClearNotifications();
    click(0);
    ASSERT_EQ(privatePages(), std::vector<std::string>{"Bob"});
    EXPECT_EQ(chat->current->name, "Bob");
    click(3);
    click(0);  // the open page comes forward again
    EXPECT_EQ(privatePages(), (std::vector<std::string>{"Bob", "Dan"}));
    EXPECT_EQ(chat->current->name, "Bob");

    click(1);  // the own row
    click(2);  // dead
    EXPECT_EQ(privatePages(), (std::vector<std::string>{"Bob", "Dan"}));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:Carl is dead."});

    // An armed mode or a point outside the rows' area leaves the list alone.
    core->inputModes[InputTradeSelect] = 1;
    click(3);
    core->inputModes[InputTradeSelect] = 0;
    chat->SelectChannel(chat->FindChannelByIdAndName(ChannelId::Private, "Bob"));
    list->OnMouseUp(list->x + 23, list->y + 24 + 32 * 3 + 5);
    list->OnMouseUp(list->x + list->width - 5, list->y + 24 + 32 * 3 + 5);
    EXPECT_EQ(chat->current->name, "Bob");
    EXPECT_EQ(core->FindWindow(WindowType::Look), nullptr);
}

TEST_F(PartyMessages, BelowTheRowsAClickExplainsTheClicks) {
    const std::string green = MakeColorCode(0x80, 0xF5, 0x80, 0xC0),
                      grey = MakeColorCode(0xE0, 0xE0, 0xE0, 0xE0);
    const std::string left = green + "Left-click" + grey + " to open a personal channel. ";
    ASSERT_TRUE(Deliver(Started({Member(Bob, "Bob"), Member(PlayerId, "Hero")})));
    Partylist* list = List();
    ASSERT_NE(list, nullptr);
    const struct {
        const char* name;
        uint32_t leader;
        std::string text;
    } cases[] = {
        {"a member", Bob, left},
        {"the leader", PlayerId, left + green + "Right-click" + grey + " to remove a member."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Deliver("b4" + U32(c.leader)));
        list->OnMouseUp(list->x + 40, list->y + 24 + 64 + 5);
        auto* help = core->Find<Look>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->title, c.text);  // a look without a title shows its text as one
        core->RemoveWindow(help);
    }
}

TEST_F(PartyMessages, TheListsMenusFollowWhereAndWhoIsClicked) {
    ASSERT_TRUE(Deliver(Started({Member(PlayerId, "Hero"), Member(Bob, "Bob")})));
    Partylist* list = List();
    ASSERT_NE(list, nullptr);
    using Rows = std::vector<std::pair<uint32_t, std::string>>;
    auto menuAt = [&](int32_t ry) -> Action* {
        const size_t windows = core->windows.size();
        list->OnRightClick(list->x + 40, list->y + ry);
        if (core->windows.size() == windows) return nullptr;
        return dynamic_cast<Action*>(core->windows.back());
    };
    auto rows = [](const Action& menu) {
        Rows found;
        for (const Action::Entry& entry : menu.entries) found.push_back({entry.code, entry.label});
        return found;
    };

    // The title bar: inviting, then the column's rows.
    Action* menu = menuAt(5);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "Party");
    EXPECT_EQ(menu->context, 0u);
    Rows title = rows(*menu);
    ASSERT_GE(title.size(), 3u);
    EXPECT_EQ(title[0], (Rows::value_type{172, "Invite a person"}));
    EXPECT_EQ(title[1].second, "-");
    Rows panelRows;
    for (const PanelMenuRow& row : list->PanelMenuRows())
        panelRows.push_back({row.code, row.label});
    EXPECT_EQ(Rows(title.begin() + 2, title.end()), panelRows);
    core->RemoveWindow(menu);

    // The leader's menu on another member.
    menu = menuAt(24 + 32 + 5);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "Bob");
    EXPECT_EQ(menu->context, Bob);
    EXPECT_EQ(rows(*menu), (Rows{{30, "Send private message"},
                                 {0, "-"},
                                 {174, "Expel from party"},
                                 {173, "Make party leader"},
                                 {172, "Invite a person"}}));
    core->RemoveWindow(menu);

    // The own row and the space below the rows have no menu.
    EXPECT_EQ(menuAt(24 + 5), nullptr);
    EXPECT_EQ(menuAt(24 + 64 + 5), nullptr);
}

TEST_F(PartyMessages, TheFriendListIsSortedByBytesAndMarksFoes) {
    core->foes = {"bob"};
    auto* list = static_cast<Friendlist*>(core->AddWindow(new Friendlist(core.get())));
    std::string hex = "ca 00 04";
    for (const char* name : {"alice", "Bob", "bob", "Alice"})
        hex += U32(uint32_t(name[0])) + "01" + "02" + Str("note") + Str(name);
    ASSERT_TRUE(Deliver(hex));
    std::vector<std::string> names;
    for (const FriendRecord& person : core->friends) names.push_back(person.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Bob", "alice", "bob"}));
    EXPECT_EQ(core->friends[3].foe, 1);
    EXPECT_EQ(core->friends[1].foe, 0);
    EXPECT_EQ(core->friends[0].text, "note");
    EXPECT_EQ(core->friends[0].second, 2);
    // The open list shows the new people at once.
    EXPECT_EQ(list->rows.size(), 4u);
    EXPECT_EQ(list->scrollTotal, 4 * 13 + 4);

    ASSERT_TRUE(Deliver("ca 00 00"));
    EXPECT_TRUE(core->friends.empty());
    EXPECT_TRUE(list->rows.empty());
}

// A friend the server removes leaves the list, and the open list's rows and scroll range (13
// pixels a row and 4) follow at once, before its next paint.
TEST_F(PartyMessages, ARemovedFriendLeavesTheOpenListAtOnce) {
    auto* list = static_cast<Friendlist*>(core->AddWindow(new Friendlist(core.get())));
    std::string hex = "ca 00 03";
    for (const char* name : {"Ann", "Bea", "Cid"})
        hex += U32(uint32_t(name[0])) + "01" + "00" + Str("") + Str(name);
    ASSERT_TRUE(Deliver(hex));
    ASSERT_EQ(list->rows.size(), 3u);
    list->dirty = 0;

    ASSERT_TRUE(Deliver("cd" + U32('B')));
    std::vector<std::string> names;
    for (const FriendRecord& person : core->friends) names.push_back(person.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_EQ(list->dirty, 1);
    EXPECT_EQ(list->rows.size(), 2u);
    EXPECT_EQ(list->scrollTotal, 2 * 13 + 4);

    ASSERT_TRUE(Deliver("cd" + U32(12345)));  // no such friend
    EXPECT_EQ(core->friends.size(), 2u);
    EXPECT_EQ(list->scrollTotal, 2 * 13 + 4);
}

}  // namespace
