// The friends list: its rows (online people first), the foe title, clicks on a row, below the
// rows and on the player's own row, and the person menu's codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "net/protocolstate.h"
#include "render/font.h"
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
#include "windows/game/friendlist.h"
#include "windows/game/paneltop.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"

namespace {

class FriendlistTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        connection = std::make_unique<RecordingConnection>(core.get(), StateGame);
        SpawnPlayer({10, 10, 7}, "Hero");
        console = OpenConsole(core.get());
        core->friends = {{11, 0, "Ann", 0, "", 0},
                         {12, 1, "Bob", 0, "", 0},
                         {13, 2, "Cid", 0, "", 1},
                         {14, 1, "Hero", 0, "", 0}};
        list = static_cast<Friendlist*>(core->AddWindow(new Friendlist(core.get())));
        list->Paint();
        connection->SentSinceLastCall();
    }
    void TearDown() override {
        connection.reset();
        CreatureWorld::TearDown();
    }

    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (const FriendRecord& row : list->rows) names.push_back(row.name);
        return names;
    }
    // The point of the row, 20 pixels in from the list's left edge.
    int32_t RowX() const { return list->x + 20; }
    int32_t RowY(int32_t row) const { return list->y + 24 + 13 * row + 2; }
    Window* NewWindow(size_t before) const {
        return core->windows.size() > before ? core->windows.back() : nullptr;
    }

    std::unique_ptr<RecordingConnection> connection;
    Console* console = nullptr;
    Friendlist* list = nullptr;
};

TEST_F(FriendlistTest, OnlinePeopleComeFirstAndOfflineOnesMayBeHidden) {
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Bob", "Cid", "Hero", "Ann"}));
    EXPECT_EQ(list->scrollTotal, 4 * 13 + 4);
    EXPECT_EQ(list->name, "Friends & Foes");

    core->options.ofriends = 1;
    for (FriendRecord& person : core->friends) person.state = 0;
    core->friends[2].foe = 0;
    list->UpdateScroll();
    list->Refresh();
    list->Paint();
    EXPECT_TRUE(list->rows.empty());
    EXPECT_EQ(list->scrollTotal, 4);
    EXPECT_EQ(list->name, "Friends");
}

// Each row 13 pixels below the last from y 24, 9 pixels into the content: a foe's mark (9 x 10
// from the atlas's (259, 176)) moves the name 12 further, the mark of status 2 (7 x 10 from
// (251, 176), a pixel lower) 9 further; names in white, offline ones in 0xFF606060.
TEST_F(FriendlistTest, TheRowsPaintTheirMarksAndNames) {
    core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
    RecordingDriver::Install();
    list->Refresh();
    list->Paint();
    const std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    const int32_t left = list->contentX + 9;
    std::vector<DrawnText> names;
    for (const DrawnText& text : DrawnTexts(calls))
        if (text.y >= 24) names.push_back(text);
    EXPECT_EQ(names, (std::vector<DrawnText>{{left, 24, 0xFFFFFFFF, "Bob"},
                                             {left + 12 + 9, 37, 0xFFFFFFFF, "Cid"},
                                             {left, 50, 0xFFFFFFFF, "Hero"},
                                             {left, 63, 0xFF606060, "Ann"}}));
    const auto drawn = [&](int32_t x, int32_t y, const char* part) {
        return std::count(calls.begin(), calls.end(),
                          "DrawImagePart(" + std::to_string(x) + "," + std::to_string(y) + "," +
                              part + ",img:901)");
    };
    EXPECT_EQ(drawn(left, 37, "259,176,9,10"), 1);
    EXPECT_EQ(drawn(left + 12, 38, "251,176,7,10"), 1);
}

// The row under the mouse is lit with 0x10FFFFFF, 15 high from 22 + 13 x row and as wide as the
// list less 23.
TEST_F(FriendlistTest, TheRowUnderTheMouseIsLit) {
    const auto lit = [&](int32_t mx, int32_t my) {
        PointAt(mx, my);
        RecordingDriver::Install();
        list->Draw();
        std::vector<std::string> boxes;
        for (const std::string& call : RecordingDriver::Take())
            if (call.find("0x10FFFFFF") != std::string::npos) boxes.push_back(call);
        UseNullDriver();
        return boxes;
    };
    // Clear of the scroll bar, which lies over the rows' left edge here.
    const int32_t mx = list->x + 60;
    EXPECT_EQ(lit(mx, RowY(1)), std::vector<std::string>{RecordingDriver::FillLine(
                                    list->x + list->contentX + 5, list->y + 22 + 13,
                                    list->width - 23, 15, 0x10FFFFFF)});
    EXPECT_TRUE(lit(mx, RowY(6)).empty());  // below the rows
}

// The menus of a right click, as "code label" rows: on an online person, on a foe, on an offline
// person, on a person of the party, and on the title band (then the column's own rows).
TEST_F(FriendlistTest, EachPersonGetsTheMenuOfItsState) {
    core->party.push_back(PartyMember{});
    core->party.back().name = "Bob";
    const auto rows = [&](int32_t mx, int32_t my, size_t count) {
        const size_t before = core->windows.size();
        list->OnRightClick(mx, my);
        auto* menu = dynamic_cast<Action*>(NewWindow(before));
        std::vector<std::string> found;
        if (!menu) return found;
        found.push_back(menu->title);
        for (size_t i = 0; i < menu->entries.size() && i < count; ++i)
            found.push_back(std::to_string(menu->entries[i].code) + " " + menu->entries[i].label);
        core->RemoveWindow(menu);
        return found;
    };
    using Rows = std::vector<std::string>;
    const Rows tail{"31 Mark as foe", "32 Remove from list", "0 -", "33 Add a new person"};
    EXPECT_EQ(rows(RowX(), RowY(1), 9),
              (Rows{"Cid", "30 Send private message", "31 Unmark as foe", "32 Remove from list",
                    "0 -", "33 Add a new person"}));
    Rows offline{"Ann"};
    offline.insert(offline.end(), tail.begin(), tail.end());
    EXPECT_EQ(rows(RowX(), RowY(3), 9), offline);
    Rows partner{"Bob", "30 Send private message"};
    partner.insert(partner.end(), tail.begin(), tail.end());
    EXPECT_EQ(rows(RowX(), RowY(0), 9), partner);
    core->party.clear();
    Rows online{"Bob", "30 Send private message", "37 Invite to party", "0 -"};
    online.insert(online.end(), tail.begin(), tail.end());
    EXPECT_EQ(rows(RowX(), RowY(0), 9), online);

    EXPECT_EQ(
        rows(list->x + 10, list->y + 5, 4),
        (Rows{list->name, "33 Add a new person", "35 Hide offline", "36 Mute people", "0 -"}));
    core->options.ofriends = 1;
    EXPECT_EQ(rows(list->x + 10, list->y + 5, 2),
              (Rows{list->name, "33 Add a new person", "35 Show offline"}));
    core->options.ofriends = 0;
}

TEST_F(FriendlistTest, APointAboveTheFirstRowIsNoRow) {
    EXPECT_EQ(list->RowAt(20, 23), Friendlist::NoRow);
    EXPECT_EQ(list->RowAt(20, 24), 0);
    EXPECT_EQ(list->RowAt(20, 37), 1);
    EXPECT_EQ(list->RowAt(3, 30), Friendlist::NoRow);
    const size_t before = core->windows.size();
    list->OnMouseUp(RowX(), list->y + 23);
    list->OnRightClick(RowX(), list->y + 23);
    EXPECT_EQ(core->windows.size(), before);
}

// A friend called like an open channel gets a private page of its own, not the channel's tab;
// a second click comes back to that page.
TEST_F(FriendlistTest, AFriendCalledLikeAChannelGetsAPrivatePage) {
    Chatbox* box = console->mainChatbox;
    box->JoinStandardChannel("Trade");
    Channel* trade = box->FindChannel(ChannelId::Trade);
    ASSERT_NE(trade, nullptr);
    const size_t pages = box->channels.size();
    core->friends[1].name = "Trade";
    list->Refresh();
    list->Paint();
    ASSERT_EQ(RowNames()[0], "Trade");
    list->OnMouseUp(RowX(), RowY(0));
    Channel* trader = box->current;
    EXPECT_NE(trader, trade);
    EXPECT_EQ(trader->name, "Trade");
    EXPECT_GE(trader->id, ChannelId::Private);
    EXPECT_EQ(box->channels.size(), pages + 1);
    box->SelectChannel(trade);
    list->OnMouseUp(RowX(), RowY(0));
    EXPECT_EQ(box->current, trader);
    EXPECT_EQ(box->channels.size(), pages + 1);
}

TEST_F(FriendlistTest, LeftClicksOpenAPrivatePageOnceOrTellWhoIsOffline) {
    Chatbox* box = console->mainChatbox;
    const size_t pages = box->channels.size();
    list->OnMouseUp(RowX(), RowY(0));
    ASSERT_NE(box->FindChannelByIdAndName(ChannelId::Private, "Bob"), nullptr);
    EXPECT_EQ(box->current, box->FindChannelByIdAndName(ChannelId::Private, "Bob"));
    box->SelectChannel(box->FindChannel(ChannelId::Main));
    list->OnMouseUp(RowX(), RowY(0));
    EXPECT_EQ(box->channels.size(), pages + 1);
    EXPECT_EQ(box->current, box->FindChannelByIdAndName(ChannelId::Private, "Bob"));

    // The player's own row does nothing, left or right.
    size_t before = core->windows.size();
    list->OnMouseUp(RowX(), RowY(2));
    list->OnRightClick(RowX(), RowY(2));
    EXPECT_EQ(core->windows.size(), before);

    list->OnMouseUp(RowX(), RowY(3));
    auto* look = dynamic_cast<Look*>(NewWindow(before));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, MakeColorCode(255, 255, 255, 255) + "Ann" +
                               MakeColorCode(224, 224, 224, 224) + " is offline");
    before = core->windows.size();
    list->OnMouseUp(RowX(), RowY(6));
    look = dynamic_cast<Look*>(NewWindow(before));
    ASSERT_NE(look, nullptr);
    const std::string green = MakeColorCode(128, 245, 128, 192);
    const std::string grey = MakeColorCode(224, 224, 224, 224);
    EXPECT_EQ(look->title, green + "Left-click" + grey + " to open a private channel. " + green +
                               "Right-click" + grey + " to add a person.");
}

// Closing the list gives the status panel its friends button back.
TEST_F(FriendlistTest, ClosingTheListEnablesTheFriendsButtonAgain) {
    auto* status = core->Find<Paneltop>();  // the console's
    ASSERT_NE(status, nullptr);
    core->options.mfriends = 1;  // the panel shows its friends button
    status->Refresh();
    Button* friends = status->FindButton(Paneltop::FriendsButton);
    ASSERT_NE(friends, nullptr);
    friends->enabled = 0;
    friends->pressed = 1;
    core->RemoveWindow(list);
    core->DeleteClosedWindows();
    EXPECT_EQ(friends->enabled, 1);
    EXPECT_EQ(friends->pressed, 0);
    core->options.mfriends = 0;
}

// A right click below the rows opens the add-a-person popup, and none while one is open.
TEST_F(FriendlistTest, ARightClickBelowTheRowsOpensOneAddAPersonPopup) {
    auto popups = [this] {
        return std::count_if(core->windows.begin(), core->windows.end(),
                             [](const Window* window) { return window->typeId == 124; });
    };
    ASSERT_EQ(list->rows.size(), 4u);
    list->OnRightClick(RowX(), RowY(5));
    EXPECT_EQ(popups(), 1);
    list->OnRightClick(RowX(), RowY(6));
    EXPECT_EQ(popups(), 1);
}

TEST_F(FriendlistTest, ThePersonMenuCarriesTheFriendsId) {
    const size_t before = core->windows.size();
    list->OnRightClick(RowX(), RowY(0));
    auto* menu = dynamic_cast<Action*>(NewWindow(before));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "Bob");
    EXPECT_EQ(menu->context, 12u);
    std::vector<uint32_t> codes;
    for (const Action::Entry& entry : menu->entries) codes.push_back(entry.code);
    EXPECT_EQ(codes, (std::vector<uint32_t>{30, 37, 0, 31, 32, 0, 33}));
    menu->Execute(4);
    EXPECT_EQ(connection->SentSinceLastCall(),
              (std::vector<std::vector<uint8_t>>{{65, 12, 0, 0, 0}}));

    // A foe is offered no party invitation.
    list->OnRightClick(RowX(), RowY(1));
    menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->entries[1].label, "Unmark as foe");

    // The title band's menu.
    list->OnRightClick(list->x + 10, list->y + 5);
    menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->entries[0].label, "Add a new person");
    EXPECT_EQ(menu->entries[1].label, "Hide offline");
}

// The wheel moves the list by one step of its scroll bar: up for a positive delta, down for any
// other, and the list repaints.
TEST_F(FriendlistTest, TheWheelStepsTheListUpOrDown) {
    for (uint32_t i = 0; i < 30; ++i) core->friends.push_back({100 + i, 1, "Friend", 0, "", 0});
    list->UpdateScroll();
    list->Paint();
    ASSERT_NE(list->scroll, nullptr);
    const int32_t middle = (list->scroll->total - list->scroll->visible) / 2;
    list->scroll->position = middle;
    list->dirty = 0;
    list->OnWheel(0, 0, 120);
    const int32_t up = list->scroll->position;
    EXPECT_LT(up, middle);
    EXPECT_EQ(list->dirty, 1);
    list->OnWheel(0, 0, 0);
    EXPECT_EQ(list->scroll->position, middle);
    list->OnWheel(0, 0, -120);
    EXPECT_EQ(list->scroll->position, middle + (middle - up));
}

}  // namespace
