// The texts the client words itself: the damage and experience lines in Info, the fixed server
// texts with their automatic screenshots and friend-request bookkeeping, and the death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/fakeplatform.h"
#include "support/gamemessages.h"
#include "windows/game/channel.h"
#include "windows/game/container.h"
#include "windows/toolkit/message.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/layer.h"
#include "world/motions.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

class ServerTexts : public GameMessages {
protected:
    void SetUp() override {
        GameMessages::SetUp();
        OpenConsole(core.get());
        core->options.damage = core->options.experience = 1;
        core->hp = core->maxHp = 200;
    }

    Channel* Info() { return ChannelOf(core.get(), ChannelId::Info); }

    // The message boxes open, as "title: text", closed as they are read.
    std::vector<std::string> TakeBoxes() {
        std::vector<std::string> boxes;
        for (Window* window : std::vector<Window*>(core->windows))
            if (auto* box = dynamic_cast<Message*>(window)) {
                boxes.push_back(box->name + ": " + box->text);
                core->RemoveWindow(box);
            }
        return boxes;
    }

    std::string LastInfoLine() {
        Channel* info = ChannelOf(core.get(), ChannelId::Info);
        if (!info || info->rawLines.empty()) return "";
        return Font::PlainText(info->rawLines.back());
    }
};

// The number after the amount is the level progress (hundred-thousandths of the way to the next
// level), stored at once, even with no experience gained; the next level's experience stays.
TEST_F(ServerTexts, ExperienceLinesAreSingularForOnePoint) {
    core->experience = 2000;
    core->experienceNext = 4000;
    ASSERT_TRUE(Deliver("16 0100 05"));
    EXPECT_EQ(LastInfoLine(), "You've gained 1 experience point.");
    ASSERT_TRUE(Deliver("16 fa00 05"));
    EXPECT_EQ(LastInfoLine(), "You've gained 250 experience points.");
    EXPECT_EQ(core->skillPool, 5u);
    ASSERT_TRUE(Deliver("16 0000 9f8d06"));  // 99999 with nothing gained
    EXPECT_EQ(core->skillPool, 99999u);
    EXPECT_EQ(core->experience, 2251u);
    EXPECT_EQ(core->experienceNext, 4000u);
}

// Gained experience also rises over the player as a floating number of kind 1; none rises for
// nothing gained.
TEST_F(ServerTexts, GainedExperienceRisesOverThePlayer) {
    ASSERT_TRUE(Deliver("16 0000 05 16 fa00 05"));
    ASSERT_EQ(world->motions->effects.size(), 1u);
    const auto* number = static_cast<const Motion*>(world->motions->effects[0]);
    EXPECT_EQ(number->kind, 1);
    EXPECT_EQ(number->text, "250");
    EXPECT_EQ((Position{number->x, number->y, number->z}), player->position);
}

TEST_F(ServerTexts, DamageLinesNameTheAttacker) {
    rat->privileged = 1;  // named by a common noun
    ASSERT_TRUE(Deliver("14 05000000 08 0100"));
    EXPECT_EQ(LastInfoLine(), "You've lost 1 hitpoint by a rat due to fire.");
    EXPECT_EQ(core->hp, 199);
    rat->name = "Orc";
    ASSERT_TRUE(Deliver("14 05000000 00 0300"));
    EXPECT_EQ(LastInfoLine(), "You've lost 3 hitpoints by an orc.");
    rat->privileged = 0;
    ASSERT_TRUE(Deliver("14 05000000 00 0000"));
    EXPECT_EQ(LastInfoLine(), "You've lost 0 hitpoints by Orc.");
    // No attacker named: an empty or a blank name, or none in the world.
    for (const char* name : {"", " "}) {
        rat->name = name;
        ASSERT_TRUE(Deliver("14 05000000 00 0200"));
        EXPECT_EQ(LastInfoLine(), "You've lost 2 hitpoints.") << "'" << name << "'";
    }
    ASSERT_TRUE(Deliver("14 63000000 08 0400"));
    EXPECT_EQ(LastInfoLine(), "You've lost 4 hitpoints due to fire.");
}

// With their options off the damage and experience lines are not written; the points change.
TEST_F(ServerTexts, TheirOptionsSilenceTheDamageAndExperienceLines) {
    core->options.damage = core->options.experience = 0;
    const size_t lines = Info()->rawLines.size();
    ASSERT_TRUE(Deliver("14 05000000 08 0100 16 0500 00"));
    EXPECT_EQ(Info()->rawLines.size(), lines);
    EXPECT_EQ(core->hp, 199);
    EXPECT_EQ(core->experience, 5u);
}

// The colour bytes open the line (an escape: byte 0, red, green, blue, alpha); a type without a
// colour of its own is a plain message line in the text grey, which marks the page unread.
TEST_F(ServerTexts, DamageLinesTakeTheColourOfTheirType) {
    struct Case {
        uint8_t type;
        bool coloured;
        uint8_t red, green, blue;
        const char* reason;  // "" for none
    };
    const Case cases[] = {
        {3, true, 128, 224, 128, " due to poison"},
        {4, true, 128, 128, 224, " due to magic"},
        {5, true, 160, 160, 160, ""},
        {6, true, 196, 96, 224, ""},
        {7, true, 224, 224, 32, ""},
        {8, true, 224, 160, 64, " due to fire"},
        {9, true, 183, 218, 226, " due to frost"},
        {10, true, 32, 190, 224, ""},
        {11, true, 128, 160, 224, ""},
        {12, true, 224, 160, 160, ""},
        {0, false, 224, 224, 224, ""},
        {2, false, 224, 224, 224, ""},
        {13, false, 224, 224, 224, ""},
        {255, false, 224, 224, 224, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Info()->unread = 0;
        ASSERT_TRUE(Deliver(std::vector<uint8_t>{20, RatId, 0, 0, 0, c.type, 2, 0}));
        const uint8_t alpha = 224;
        const std::string colour = {'\0', char(c.red), char(c.green), char(c.blue), char(alpha)};
        EXPECT_EQ(Info()->rawLines.back(),
                  colour + "You've lost 2 hitpoints by Rat" + c.reason + ".");
        EXPECT_EQ(Info()->unread, c.coloured ? 0 : 1);
    }
}

TEST_F(ServerTexts, HealthStaysWithinItsRange) {
    ASSERT_TRUE(Deliver("14 05000000 00 2c01"));  // 300 of 200
    EXPECT_EQ(player->health, 0);
    core->maxHp = 0;
    ASSERT_TRUE(Deliver("14 05000000 00 0100"));
    EXPECT_TRUE(Connected());
}

TEST_F(ServerTexts, OnlyLevelAndSkillTextsTakeAScreenshot) {
    core->options.autoscreen = 1;
    for (uint8_t code = 80; code <= 95; ++code) {
        core->screenshotPending = 0;
        const char hex[] = "0123456789abcdef";
        ASSERT_TRUE(Deliver(std::string("5f ") + hex[code >> 4] + hex[code & 15]));
        EXPECT_EQ(core->screenshotPending, code < 81 || code > 83 ? 1 : 0) << int(code);
    }
}

// An advance while a screenshot waits for its time, or while one is being written, takes none of
// its own: the waiting one keeps its time.
TEST_F(ServerTexts, NoSecondAutomaticScreenshotWhileOneIsPendingOrBeingWritten) {
    core->options.autoscreen = 1;
    const struct {
        const char* what;
        std::vector<uint8_t> message;
    } advances[] = {
        {"level text", {95, 80}},
        {"skill text", {95, 95}},
        {"advance line", {94, 4, 2, 'u', 'p'}},
        {"death", {252, 0, 0}},
    };
    for (const auto& advance : advances) {
        SCOPED_TRACE(advance.what);
        core->screenshotPending = 0;
        core->gameHalted = 0;
        FakePlatform::wallClock = 20000;
        ASSERT_TRUE(Deliver(advance.message));
        EXPECT_EQ(core->screenshotPending, 1);
        EXPECT_EQ(core->screenshotDeadline, 20500u);
        FakePlatform::wallClock = 20300;
        ASSERT_TRUE(Deliver(advance.message));
        EXPECT_EQ(core->screenshotPending, 1);
        EXPECT_EQ(core->screenshotDeadline, 20500u);

        core->screenshotPending = 0;
        core->screenshotBusy = 1;
        ASSERT_TRUE(Deliver(advance.message));
        EXPECT_EQ(core->screenshotPending, 0);
        EXPECT_EQ(core->screenshotDeadline, 20500u);
        core->screenshotBusy = 0;
    }
}

// Every code's text, shown in a message box with its title or as a notification line of its
// kind; a code without a text shows nothing.
TEST_F(ServerTexts, FixedTextsShowInTheirBoxOrAsALineOfTheirKind) {
    struct Case {
        uint8_t code;
        const char* boxTitle;  // null: a notification line
        int lineKind;
        const char* text;  // null: nothing is shown
    };
    const Case cases[] = {
        {1, "Friendlist", 0, "This 'friend' does not exist."},
        {2, "Friendlist", 0, "This friend is already in your list."},
        {3, "Friendlist", 0, "This 'friend' is not in your list."},
        {4, "Shop", 0, "You cannot sell this item in this shop."},
        {5, "Shop", 0, "You can only sell empty containers."},
        {6, nullptr, 1, "This player is not online."},
        {7, nullptr, 1, "The level difference between you and this player is too high."},
        {8, nullptr, 2, "You cannot throw this item there."},
        {9, nullptr, 2, "This container is already open."},
        {10, nullptr, 2, "You need more mana."},
        {11, "Shop", 0, "You do not have enough money."},
        {12, nullptr, 2, "A creature blocks this item's usability."},
        {13, nullptr, 2, "This tile is stacked full."},
        {14, nullptr, 2, "This door is locked."},
        {15, nullptr, 2, "This key does not fit."},
        {16, nullptr, 2, "You feel hungry."},
        {17, nullptr, 2, "You feel too full."},
        {18, nullptr, 2, "You need to wield a distance weapon."},
        {19, nullptr, 2, "You need to wield a melee weapon."},
        {20, nullptr, 2, "You need both hands to wield a two-handed weapon."},
        {21, nullptr, 2, "Free both of your hands to wield this weapon."},
        {22, nullptr, 2, "You ran out of mana."},
        {23, nullptr, 2, "You've lost your target."},
        {24, nullptr, 2, "Target is out of range."},
        {25, nullptr, 2, "Container is full."},
        {26, nullptr, 2, "Slot is full."},
        {27, "Guild", 0, "No player by this name exists."},
        {33, nullptr, 10, "You have been cured from poison."},
        {80, nullptr, 4, "Your level has increased!"},
        {81, nullptr, 4, "Your strength has increased!"},
        {82, nullptr, 4, "Your dexterity has increased!"},
        {83, nullptr, 4, "Your wisdom has increased!"},
        {84, nullptr, 4, "Your sword skill has increased!"},
        {85, nullptr, 4, "Your dagger skill has increased!"},
        {86, nullptr, 4, "Your polearm skill has increased!"},
        {87, nullptr, 4, "Your hammer skill has increased!"},
        {88, nullptr, 4, "Your defense skill has increased!"},
        {89, nullptr, 4, "Your archery skill has increased!"},
        {90, nullptr, 4, "Your throwing skill has increased!"},
        {91, nullptr, 4, "Your firearms skill has increased!"},
        {92, nullptr, 4, "Your nature skill has increased!"},
        {93, nullptr, 4, "Your destruction skill has increased!"},
        {94, nullptr, 4, "Your protection skill has increased!"},
        {95, nullptr, 4, "Your support skill has increased!"},
        {101, "Shop", 0, "Unable to trade this item beacuse your main container is full."},
        {0, nullptr, 0, nullptr},
        {28, nullptr, 0, nullptr},
        {32, nullptr, 0, nullptr},
        {34, nullptr, 0, nullptr},
        {79, nullptr, 0, nullptr},
        {96, nullptr, 0, nullptr},
        {100, nullptr, 0, nullptr},
        {102, nullptr, 0, nullptr},
        {255, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        ClearNotifications();
        ASSERT_TRUE(Deliver(std::vector<uint8_t>{95, c.code}));
        std::vector<std::string> boxes, lines;
        if (c.text && c.boxTitle) boxes = {std::string(c.boxTitle) + ": " + c.text};
        if (c.text && !c.boxTitle) lines = {std::to_string(c.lineKind) + ":" + c.text};
        EXPECT_EQ(TakeBoxes(), boxes);
        EXPECT_EQ(Notifications(), lines);
    }
}

// "Container is full." (code 25) first flashes the open container whose number is the one the
// item in hand came from; no other code flashes it, nor does a code 25 while the hand's container
// is another or none.
TEST_F(ServerTexts, ContainerIsFullFlashesTheHandsContainer) {
    struct Case {
        uint8_t code;
        uint32_t handContainer;
        int flashed;
    };
    const Case cases[] = {{25, 7, 1}, {26, 7, 0}, {9, 7, 0}, {25, 6, 0}, {25, 0x100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << ", hand " << c.handContainer);
        auto* bag = new Container(core.get(), nullptr, 7, 0, 0, 1, "bag", {});
        core->AddWindow(bag);
        core->drag.useItemY = c.handContainer;
        ASSERT_TRUE(Deliver(std::vector<uint8_t>{95, c.code}));
        EXPECT_EQ(bag->flashActive, c.flashed);
        core->RemoveWindow(bag);
    }
}

TEST_F(ServerTexts, AFriendRefusalDropsTheWholeOldestRequest) {
    protocol->SendFriendAdd("Ann", 2, "note a");
    protocol->SendFriendAdd("Bob", 3, "note b");
    ASSERT_TRUE(Deliver("5f 02"));
    ASSERT_EQ(protocol->pendingFriends.size(), 1u);
    EXPECT_EQ(protocol->pendingFriends.front(), "Bob");
    EXPECT_EQ(protocol->pendingFriendGroups.front(), 3);
    EXPECT_EQ(protocol->pendingFriendNotes.front(), "note b");
}

TEST_F(ServerTexts, DeathWritesItsLinesAndHaltsTheGame) {
    ASSERT_EQ(player->dead, 0);
    ASSERT_TRUE(Deliver("fc 0000"));
    EXPECT_EQ(player->dead, 1);
    Channel* info = ChannelOf(core.get(), ChannelId::Info);
    ASSERT_NE(info, nullptr);
    ASSERT_GE(info->rawLines.size(), 2u);
    EXPECT_EQ(Font::PlainText(info->rawLines[info->rawLines.size() - 2]), "You are dead.");
    EXPECT_EQ(LastInfoLine(),
              "Login again to be reincarnated in the temple of the last town you visited.");
    EXPECT_EQ(core->gameHalted, 1);
    // The server closes the connection after a death: nothing goes out any more.
    connection->SentSinceLastCall();
    protocol->SendFriendAdd("Ann", 2, "");
    EXPECT_TRUE(connection->SentSinceLastCall().empty());
}

// The corpse (coins, a count of 3) goes on top of the player's tile; a shape the client does not
// know places none; with no tile under the player the connection ends. "You are dead" shows as a
// death notice either way it goes on.
TEST_F(ServerTexts, DeathLeavesTheCorpseOnThePlayersTile) {
    const uint32_t Coins = 130;
    Tile* tile = world->GetTileXY(PlayerX, PlayerY, PlayerZ);
    const size_t things = tile->things.size();
    ClearNotifications();
    ASSERT_TRUE(Deliver("fc 8200 03"));
    ASSERT_EQ(tile->things.size(), things + 1);
    const auto* corpse = static_cast<const Item*>(tile->things.back());
    EXPECT_EQ(corpse->shapeId, Coins);
    EXPECT_EQ(corpse->count, 3u);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"5:You are dead"});

    ClearNotifications();
    ASSERT_TRUE(Deliver("fc 9210"));  // shape 4242: no corpse, and nothing more to read
    EXPECT_EQ(tile->things.size(), things + 1);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"5:You are dead"});

    core->gameHalted = 0;
    world->GetLayer(PlayerZ)->DeleteTile(PlayerX, PlayerY);
    EXPECT_FALSE(Deliver("fc 8200 03"));
    EXPECT_EQ(DisconnectText(), "death: unknown tile location for enter shape.");
}

}  // namespace
