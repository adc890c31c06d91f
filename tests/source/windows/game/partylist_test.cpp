// The party list's rows as they are painted: the leader's mark before its name, a dead member's
// grey name with the dead mark in place of its bars; the clicks and menus on its rows, and its
// close leaving the party.
#include "windows/game/partylist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "net/protocolstate.h"
#include "render/render.h"
#include "support/chatconsole.h"
#include "support/creatureworld.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/scrollbar.h"
#include "world/creature.h"

namespace {

class PartylistTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = MakeTestCore();
        // The skin atlas, logged as img:901.
        core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
        core->party = {{1, "Ann", 200, 200, 1}, {2, "Bob", 0, 100, 0}, {3, "Cid", 100, 200, 0}};
        list = static_cast<Partylist*>(core->AddWindow(new Partylist(core.get(), nullptr)));
    }
    void TearDown() override {
        UseNullDriver();
        core.reset();
    }

    // The calls of painting the list, 156 pixels wide, into its surface.
    std::vector<std::string> Paint() {
        RecordingDriver::Install();
        list->Refresh();
        list->Paint();
        return RecordingDriver::Take();
    }
    // The names drawn on the rows, which start 24 pixels down, 32 apart.
    static std::vector<DrawnText> Names(const std::vector<std::string>& calls) {
        std::vector<DrawnText> names;
        for (const DrawnText& text : DrawnTexts(calls))
            if (text.y >= 24) names.push_back(text);
        return names;
    }
    static size_t Count(const std::vector<std::string>& calls, const std::string& call) {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }

    std::unique_ptr<Core> core;
    Partylist* list = nullptr;
};

TEST_F(PartylistTest, TheLeaderIsMarkedAndADeadMemberIsGrey) {
    ASSERT_EQ(list->width, 156);
    std::vector<std::string> calls = Paint();
    EXPECT_EQ(Names(calls), (std::vector<DrawnText>{{9, 24, 0xFFFFFFFF, "* Ann"},
                                                    {9, 56, 0xFF606060, "Bob"},
                                                    {9, 88, 0xFFFFFFFF, "Cid"}}));
    // The dead mark at (9 + (156 - 38) / 2 - 4, 56 + 16), and no bars on the dead one's row;
    // a living member's bars: (156 - 38) x 100 / 200 of health, x 200 / 200 of mana.
    EXPECT_EQ(Count(calls, "DrawImagePart(64,72,259,176,9,10,img:901)"), 1u);
    for (const std::string& call : calls) {
        EXPECT_EQ(call.find("DrawImagePartTiledGradient(10,71,"), std::string::npos) << call;
        EXPECT_EQ(call.find("DrawImagePartTiledGradient(10,79,"), std::string::npos) << call;
    }
    using RecordingDriver::SkinTilesLine;
    EXPECT_EQ(Count(calls, SkinTilesLine(10, 103, 59, 4, 228, 207, 4, 4, 901)), 1u);
    EXPECT_EQ(Count(calls, SkinTilesLine(10, 111, 118, 4, 228, 215, 4, 4, 901)), 1u);

    // After a change of leader only the new leader has the mark.
    core->party[0].leader = 0;
    core->party[2].leader = 1;
    calls = Paint();
    EXPECT_EQ(Names(calls), (std::vector<DrawnText>{{9, 24, 0xFFFFFFFF, "Ann"},
                                                    {9, 56, 0xFF606060, "Bob"},
                                                    {9, 88, 0xFFFFFFFF, "* Cid"}}));
}

// The player Ann (id 1) leads a party with the dead Bob and Cid; the list stands at (0, 0), 156 x
// 150, its rows 24 pixels down and 32 apart.
class PartylistInput : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        console = OpenConsole(core.get());
        connection = std::make_unique<RecordingConnection>(core.get(), StateGame);
        ASSERT_EQ(SpawnPlayer({100, 100, 7}, "Ann")->id, 1u);
        core->party = {{1, "Ann", 200, 200, 1}, {2, "Bob", 0, 100, 0}, {3, "Cid", 100, 200, 0}};
        list = static_cast<Partylist*>(core->AddWindow(new Partylist(core.get(), nullptr)));
        list->x = list->y = 0;
        connection->SentSinceLastCall();
    }
    void TearDown() override {
        connection.reset();
        core->consoleWindow = nullptr;
        CreatureWorld::TearDown();
    }
    static int32_t RowY(int32_t row) { return 24 + 32 * row + 8; }
    template <typename W>
    W* Newest() {
        return dynamic_cast<W*>(core->windows.back());
    }

    Console* console = nullptr;
    std::unique_ptr<RecordingConnection> connection;
    Partylist* list = nullptr;
};

// A click on a living member opens the private channel with it; on a dead one it says so; on
// the player's own row nothing; below the rows a help tooltip.
TEST_F(PartylistInput, AClickOnAMemberOpensItsChannelUnlessItIsDead) {
    Chatbox* chat = console->mainChatbox;
    const size_t pages = chat->channels.size(), windows = core->windows.size();
    list->OnMouseUp(50, RowY(1));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:Bob is dead."});
    EXPECT_EQ(chat->FindChannelByIdAndName(ChannelId::Private, "Bob"), nullptr);
    list->OnMouseUp(50, RowY(0));
    EXPECT_EQ(chat->channels.size(), pages);
    EXPECT_EQ(core->windows.size(), windows);

    list->OnMouseUp(50, RowY(2));
    Channel* cid = chat->FindChannelByIdAndName(ChannelId::Private, "Cid");
    ASSERT_NE(cid, nullptr);
    EXPECT_EQ(chat->current, cid);

    list->OnMouseUp(50, RowY(3));
    auto* look = Newest<Look>();
    ASSERT_NE(look, nullptr);
    const std::string green("\0\x80\xF5\x80\xC0", 5), grey("\0\xE0\xE0\xE0\xE0", 5);
    EXPECT_EQ(look->title + look->text, green + "Left-click" + grey +
                                            " to open a personal channel. " + green +
                                            "Right-click" + grey + " to remove a member.");
}

struct PartyMenuCase {
    const char* name;
    uint8_t leaderIndex;  // which member leads
    int32_t row;          // -1: the title bar
    std::string title;
    uint32_t context;
    std::vector<std::pair<uint32_t, std::string>> entries;  // empty: no menu
};

class PartyMenus : public PartylistInput, public ::testing::WithParamInterface<PartyMenuCase> {};

TEST_P(PartyMenus, OfferTheActionsOfTheRow) {
    const PartyMenuCase& c = GetParam();
    for (size_t i = 0; i < core->party.size(); ++i) core->party[i].leader = i == c.leaderIndex;
    const size_t windows = core->windows.size();
    list->OnRightClick(50, c.row < 0 ? 10 : RowY(c.row));
    if (c.entries.empty()) {
        EXPECT_EQ(core->windows.size(), windows);
        return;
    }
    auto* menu = Newest<Action>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, c.title);
    EXPECT_EQ(menu->context, c.context);
    ASSERT_GE(menu->entries.size(), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i) {
        EXPECT_EQ(menu->entries[i].code, c.entries[i].first) << i;
        EXPECT_EQ(menu->entries[i].label, c.entries[i].second) << i;
    }
    // Only the title bar's menu goes on with the column's rows.
    if (c.row >= 0) {
        EXPECT_EQ(menu->entries.size(), c.entries.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    PartylistInput, PartyMenus,
    ::testing::Values(
        PartyMenuCase{"TitleBar", 0, -1, "Party", 0, {{172, "Invite a person"}, {0, "-"}}},
        PartyMenuCase{"AMemberOfTheLeader",
                      0,
                      2,
                      "Cid",
                      3,
                      {{30, "Send private message"},
                       {0, "-"},
                       {174, "Expel from party"},
                       {173, "Make party leader"},
                       {172, "Invite a person"}}},
        PartyMenuCase{"AMemberOfAnotherLeader", 2, 1, "Bob", 2, {{30, "Send private message"}}},
        PartyMenuCase{"TheOwnRow", 0, 0, "", 0, {}}),
    [](const ::testing::TestParamInfo<PartyMenuCase>& info) { return info.param.name; });

// Closing the list leaves the party (op 173) and takes the window away.
TEST_F(PartylistInput, ClosingTheListLeavesTheParty) {
    Button* close = list->FindButton(ButtonId::Close);
    ASSERT_NE(close, nullptr);
    list->OnCommand(close);
    EXPECT_EQ(connection->SentSinceLastCall(), (std::vector<std::vector<uint8_t>>{{173}}));
    EXPECT_EQ(std::find(core->windows.begin(), core->windows.end(), list), core->windows.end());
}

// The scroll total is 32 pixels a member and 4 more.
TEST_F(PartylistInput, TheScrollTotalFollowsTheMembers) {
    core->party.push_back({4, "Dan", 200, 200, 0});
    core->party.push_back({5, "Eve", 200, 200, 0});
    list->Refresh();
    list->Paint();
    ASSERT_NE(list->scroll, nullptr);
    EXPECT_EQ(list->scrollTotal, 164);
}

}  // namespace
