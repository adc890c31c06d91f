// The game state's dispatch table: every message read in step with its fields, the messages
// that end the connection or the program, and the counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/core.h"
#include "net/protocol.h"
#include "support/gamebodies.h"
#include "support/gamemessages.h"
#include "support/hexbytes.h"
#include "support/splitstandin.h"
#include "windows/game/container.h"
#include "windows/toolkit/sure.h"
#include "world/weather.h"
#include "world/world.h"

class GameTable : public GameMessages, public ::testing::WithParamInterface<GameBody> {};

TEST_P(GameTable, MessageIsReadInStepWithTheNext) {
    const GameBody& c = GetParam();
    EXPECT_TRUE(Deliver(ToHex({uint8_t(c.op)}) + c.fields)) << DisconnectText() << fatalText;
    EXPECT_TRUE(Connected()) << DisconnectText();
    EXPECT_EQ(fatalText, "");
}

INSTANTIATE_TEST_SUITE_P(Protocol, GameTable, ::testing::ValuesIn(GameBodies));

// Ops that other parts of the client add to the table.
const std::set<int> ElsewhereOps = {16, 225, 226, 245, 246, 248, 249, 251, 253, 254};

TEST_F(GameMessages, OpcodesOutsideTheTableEndTheConnection) {
    std::set<int> known(ElsewhereOps);
    for (const GameBody& c : GameBodies) known.insert(c.op);
    known.insert({17, 49, 77, 78, 240, 241});
    for (int op = 0; op < 256; ++op) {
        if (known.count(op)) continue;
        Reconnect();
        EXPECT_FALSE(Deliver(ToHex({uint8_t(op)})));
        EXPECT_EQ(DisconnectText(),
                  "unknown header. (" + std::to_string(op) + ", state 2, protocol: 1)");
    }
}

TEST_F(GameMessages, KeepAlivesAfterAMessageAreNotCounted) {
    core->AddPartyMember(7, "Bob", 1, 1);
    const uint16_t before = protocol->messageCounter;
    ASSERT_TRUE(Deliver("b3 00000000000000"));
    EXPECT_TRUE(core->party.empty());
    EXPECT_EQ(protocol->messageCounter, before + 2);  // the party message and the ping reply
}

TEST_F(GameMessages, DeathMessagesEndTheConnection) {
    for (const char* op : {"11", "31"}) {
        Reconnect();
        EXPECT_FALSE(Deliver(op));
        EXPECT_EQ(DisconnectText(), "You died.");
    }
}

// The server's refusals drop the oldest pending examine (op 164) and the oldest pending opening
// (op 165): the next answer lands where the request after the refused one asked.
TEST_F(GameMessages, RefusalsDropTheOldestPendingPlace) {
    protocol->pendingLooks = {{40, 50}, {60, 70}};
    protocol->pendingOpens = {{1, 2, 255}, {3, 4, 1}};
    ASSERT_TRUE(Deliver("a4"));
    ASSERT_EQ(protocol->pendingLooks.size(), 1u);
    EXPECT_EQ(protocol->pendingLooks.front().x, 60);
    EXPECT_EQ(protocol->pendingOpens.size(), 2u);
    ASSERT_TRUE(Deliver("a5"));
    ASSERT_EQ(protocol->pendingOpens.size(), 1u);
    EXPECT_EQ(protocol->pendingOpens.front().kind, 1);
    EXPECT_EQ(protocol->pendingLooks.size(), 1u);
    ASSERT_TRUE(Deliver("a4 a5 a4 a5"));  // nothing left to drop
    EXPECT_TRUE(protocol->pendingLooks.empty());
    EXPECT_TRUE(protocol->pendingOpens.empty());
}

// Op 223 withdraws the server's own sale question and leaves any other yes/no box.
TEST_F(GameMessages, TheServerWithdrawsOnlyItsSaleQuestion) {
    for (uint32_t action : {uint32_t(Sure::SellQuestion), uint32_t(Sure::Buy)}) {
        SCOPED_TRACE(action);
        auto* box = new Sure(core.get(), "Selling", "Sell?", action);
        core->AddWindow(box);
        ASSERT_TRUE(Deliver("df"));
        const bool open = core->Find<Sure>() == box;
        EXPECT_EQ(open, action != Sure::SellQuestion);
        if (open) core->RemoveWindow(box);
    }
}

// Op 94: a notification line of the message's kind, its text taken from UTF-8.
TEST_F(GameMessages, TheServersNotificationLineKeepsItsKind) {
    ClearNotifications();
    ASSERT_TRUE(Deliver("5e 01 05 436166c3a9"));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"1:Caf\xE9"});
}

// Op 57 shakes the screen at once with its amplitude, for its duration in milliseconds.
TEST_F(GameMessages, TheShakeMessageShakesFromNow) {
    ASSERT_TRUE(Deliver("39 05 e803"));
    ASSERT_EQ(world->weather->shakes.size(), 1u);
    const Shake& shake = world->weather->shakes[0];
    EXPECT_EQ(shake.amplitude, 5);
    EXPECT_EQ(shake.start, core->frameTimeMs);
    EXPECT_EQ(shake.end, core->frameTimeMs + 1000);
}

// Op 119: a player's new name reaches the friend list, the party, the house guests and the
// muted names.
TEST_F(GameMessages, ANewNameReachesEveryListOfNames) {
    core->friends = {FriendRecord{1, 0, "Ann", 0, "", 0}};
    core->AddPartyMember(7, "Ann", 1, 1);
    core->houseInfo.guests = {HouseGuest{"Ann", 2}};
    core->muted = {"Ann"};
    ASSERT_TRUE(Deliver("77 03416e6e 03426f62"));
    EXPECT_EQ(core->friends[0].name, "Bob");
    EXPECT_EQ(core->party[0].name, "Bob");
    EXPECT_EQ(core->houseInfo.guests[0].name, "Bob");
    EXPECT_EQ(core->muted, std::vector<std::string>{"Bob"});
}

// Op 85 closes the split window with the container only when the stack being split lies in that
// container (a container slot: x 0xFFFF, y the container's number).
TEST_F(GameMessages, AClosedContainerTakesTheSplitWindowOfItsOwnStack) {
    const struct {
        uint16_t heldX, heldY;
        bool splitCloses;
    } cases[] = {{0xFFFF, 3, true}, {0xFFFF, 4, false}, {PlayerX, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heldX << ", " << c.heldY);
        auto* bag = new Container(core.get(), nullptr, 3, 0, 0, 1, "bag", {});
        core->AddWindow(bag);
        bool closed = false;
        Window* split = core->AddWindow(new SplitStandIn(core.get(), closed));
        core->drag.useItemX = c.heldX;
        core->drag.useItemY = c.heldY;
        ASSERT_TRUE(Deliver("55 03"));
        EXPECT_EQ(bag->state, 2u);  // the free-standing window closes itself
        EXPECT_EQ(closed, c.splitCloses);
        core->RemoveWindow(split);
        core->RemoveWindow(bag);
    }
}
