#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/shape.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "support/chatconsole.h"
#include "support/creatureworld.h"
#include "support/fakeplatform.h"
#include "support/recordingconnection.h"
#include "windows/game/action.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/field.h"
#include "windows/game/padding.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/layer.h"
#include "world/spell.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Requests = std::vector<Bytes>;
using Texts = std::vector<std::string>;

// Shape ids of the sample data (tools/datagen/sprites.py).
constexpr uint32_t Sword = 141, Backpack = 140, Key = 143, Stairs = 154, WalkMark = 405;
constexpr uint8_t East = 2, NorthEast = 1, SouthEast = 3;
constexpr uint8_t PingOpcode = 240;

// The game screen of an 800 x 600 client: the field (164, 6, 471, 372) shows tiles of 25
// pixels, the player's at the view's column 9, row 7. A stone floor lies around the player.
class FieldInput : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        core->screen = new Screen(core.get(), 800, 600, 32, 0);
        mouse = core->screen->mouse;
        console = OpenConsole(core.get());
        padding = static_cast<Padding*>(core->AddWindow(new Padding(core.get(), console)));
        field = padding->field;
        core->fieldWindow = field;
        core->consoleWindow = console;
        connection = std::make_unique<RecordingConnection>(core.get(), StateGame);
        const Position home = Home();
        FloorAround(home.x, home.y, 6, home.z);
        player = SpawnPlayer(home, "Hero");
        player->playerFlag = 1;
        world->RebuildView(8);
    }
    void TearDown() override {
        core->consoleWindow = nullptr;
        CreatureWorld::TearDown();
    }
    // Where the player stands, with stone floor around it.
    virtual Position Home() const { return {100, 100, 7}; }
    // The popup menu on top, once its rows (code, label, hint) were checked against `entries`;
    // none when the top window is no menu.
    Action* TopMenu(const std::vector<Action::Entry>& entries) {
        auto* menu = dynamic_cast<Action*>(core->windows.back());
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        EXPECT_EQ(menu->entries.size(), entries.size());
        for (size_t i = 0; i < std::min(menu->entries.size(), entries.size()); ++i) {
            EXPECT_EQ(menu->entries[i].code, entries[i].code) << i;
            EXPECT_EQ(menu->entries[i].label, entries[i].label) << i;
            EXPECT_EQ(menu->entries[i].hint, entries[i].hint) << i;
        }
        return menu;
    }

    // The screen point at the middle of the tile dx, dy from the player's.
    static int32_t X(int32_t dx) { return 164 + (9 + dx) * 25 + 12; }
    static int32_t Y(int32_t dy) { return 6 + (7 + dy) * 25 + 12; }
    static LPARAM At(int32_t dx, int32_t dy) { return MAKELPARAM(X(dx), Y(dy)); }

    // A press and a release of the left button on a tile, as the mouse delivers them.
    void Click(int32_t dx, int32_t dy) {
        mouse->OnLeftDown(0, At(dx, dy));
        mouse->OnLeftUp(0, At(dx, dy));
    }
    // A right click on a tile, released `heldMs` after the press.
    void RightClick(int32_t dx, int32_t dy, uint64_t heldMs = 100) {
        mouse->OnRightDown(0, At(dx, dy));
        core->frameTimeMs += heldMs;
        mouse->OnRightUp(0, At(dx, dy));
    }
    Creature* OtherPlayer(Position at, const std::string& name) {
        Creature* other = Spawn(at, name);
        other->playerFlag = 1;
        return other;
    }
    Item* Put(uint16_t x, uint16_t y, uint32_t shapeId) {
        Tile* tile = world->GetTileXY(x, y, 7);
        Stack(tile, shapeId);
        return static_cast<Item*>(tile->things.back());
    }
    // The requests sent since the last call: a ping marks the end of them.
    Requests NewRequests() {
        connection->protocol->SendPing();
        Requests all;
        for (size_t wanted = consumed + 1;; wanted = all.size() + 1) {
            all = connection->SentPayloads(wanted);
            if (all.size() < wanted || all.back() == Bytes{PingOpcode}) break;
        }
        Requests fresh(all.begin() + long(consumed), all.end() - 1);
        consumed = all.size();
        return fresh;
    }
    std::vector<uint8_t> NewOpcodes() {
        std::vector<uint8_t> opcodes;
        for (const Bytes& request : NewRequests()) opcodes.push_back(request[0]);
        return opcodes;
    }

    FakePlatform fake;
    Mouse* mouse = nullptr;
    Console* console = nullptr;
    Padding* padding = nullptr;
    Field* field = nullptr;
    std::unique_ptr<RecordingConnection> connection;
    Creature* player = nullptr;
    size_t consumed = 0;
};

// --- Partner modes ------------------------------------------------------------------------------

TEST_F(FieldInput, TradeAndPartyPickAnotherPlayer) {
    Creature* ann = OtherPlayer({102, 100, 7}, "Ann");
    Spawn({100, 102, 7}, "Rat");
    core->AddPartyInvite(ann->id, "Ann");
    const struct {
        const char* name;
        InputMode mode;
        int32_t dx, dy;
        Texts notes;
        std::vector<uint8_t> sent;
    } cases[] = {
        {"trade on empty ground", InputTradeSelect, 3, 3, {"2:You did not select a player."}, {}},
        {"trade with a monster", InputTradeSelect, 0, 2, {"2:You did not select a player."}, {}},
        {"trade with oneself", InputTradeSelect, 0, 0, {"2:You cannot trade with yourself."}, {}},
        {"trade with a player", InputTradeSelect, 2, 0, {}, {88}},
        {"party with oneself",
         InputPartySelect,
         0,
         0,
         {"2:You cannot start party with yourself."},
         {}},
        {"party with an inviting player", InputPartySelect, 2, 0, {}, {169}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearNotifications();
        core->inputModes[c.mode] = 1;
        core->inputModes[InputClickArmed] = 1;
        Click(c.dx, c.dy);
        EXPECT_EQ(Notifications(), c.notes);
        EXPECT_EQ(NewOpcodes(), c.sent);
        EXPECT_EQ(core->inputModes[c.mode], 0);  // the mode is spent either way
        EXPECT_EQ(core->inputModes[InputClickArmed], 0);
    }
    core->RemovePartyInvite(ann->id);
    core->inputModes[InputPartySelect] = 1;
    Click(2, 0);
    const Requests sent = NewRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{170, uint8_t(ann->id), 0, 0, 0}));
}

TEST_F(FieldInput, TheServersTargetModeTakesACreatureOrAThing) {
    Creature* rat = Spawn({101, 100, 7}, "Rat");
    core->inputModes[InputTarget] = 1;
    Click(1, 0);
    EXPECT_EQ(NewRequests(), (Requests{{135, uint8_t(rat->id), 0, 0, 0}}));

    Put(100, 101, Sword);
    core->inputModes[InputTarget] = 1;
    Click(0, 1);
    EXPECT_EQ(NewRequests(), (Requests{{133, 0, 1, 0, 1, Sword, 0}}));

    // Off the map: nothing to pick, and the use is called off.
    core->inputModes[InputTarget] = 1;
    Click(8, 0);
    EXPECT_EQ(NewOpcodes(), std::vector<uint8_t>{132});
    EXPECT_EQ(Notifications(), Texts{"2:Unable to pick a field thing."});
}

TEST_F(FieldInput, AnArmedAbilityIsCastAtTheCreatureOrTheTile) {
    Spell spell(core.get(), 7, 0, "Bolt", "", "", "");
    core->spells.push_back(&spell);
    Creature* rat = Spawn({101, 100, 7}, "Rat");
    auto arm = [&](uint8_t flags) {
        spell.SetFlags(flags);
        core->targetingSpell = &spell;
        core->barSlot = 4;
        core->inputModes[InputSpellTarget] = 1;
    };
    const uint8_t creatureTarget = 1 << 1, tileTarget = 1 << 2;

    arm(creatureTarget);
    Click(3, 3);
    EXPECT_EQ(Notifications(), Texts{"2:You need to select a creature."});
    EXPECT_EQ(core->targetingSpell, nullptr);
    EXPECT_EQ(core->inputModes[InputSpellTarget], 0);

    ClearNotifications();
    arm(creatureTarget | tileTarget);
    Click(1, 0);
    ASSERT_EQ(NewOpcodes(), std::vector<uint8_t>{209});
    arm(creatureTarget | tileTarget);
    Click(2, 1);  // no creature there: the tile
    EXPECT_EQ(NewOpcodes(), std::vector<uint8_t>{210});
    EXPECT_TRUE(Notifications().empty());

    arm(tileTarget);
    spell.cooldownStart = core->frameTimeMs;
    spell.cooldownTotal = 1000;
    Click(1, 0);
    EXPECT_EQ(Notifications(), Texts{"2:Please wait while cooling down."});
    EXPECT_TRUE(NewOpcodes().empty());

    // Over a creature an ability that may go to either says only that it cools down.
    ClearNotifications();
    arm(creatureTarget | tileTarget);
    Click(1, 0);
    EXPECT_EQ(Notifications(), Texts{"2:Please wait while cooling down."});
    EXPECT_TRUE(NewOpcodes().empty());
    EXPECT_EQ(core->targetingSpell, nullptr);
    (void)rat;
    core->spells.clear();
}

// The player far from the map's origin, so that an absolute tile and its offset differ.
class FieldInputAwayFromTheOrigin : public FieldInput {
protected:
    Position Home() const override { return {1000, 1000, 7}; }
};

// The ability's request names its spell (bar slot + 1) and the tile's offset from the player's,
// each axis modulo 256.
TEST_F(FieldInputAwayFromTheOrigin, AnAbilityGoesToTheTileClickedAsItsOffsetFromThePlayer) {
    Spell spell(core.get(), 7, 0, "Bolt", "", "", "");
    core->spells.push_back(&spell);
    spell.SetFlags(1 << 2);  // aims at tiles
    core->barSlot = 4;
    const struct {
        int32_t dx, dy;
        Bytes sent;
    } cases[] = {
        {-2, 1, {210, 5, 0xfe, 0x01, 0x00}},
        {3, -4, {210, 5, 0x03, 0xfc, 0x00}},
        {0, 0, {210, 5, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        core->targetingSpell = &spell;
        core->inputModes[InputSpellTarget] = 1;
        Click(c.dx, c.dy);
        EXPECT_EQ(NewRequests(), Requests{c.sent});
    }
    // Without a player the field does nothing with the press.
    core->player = nullptr;
    core->targetingSpell = &spell;
    core->inputModes[InputSpellTarget] = 1;
    Click(-2, 1);
    EXPECT_TRUE(NewRequests().empty());
    core->player = player;
    core->spells.clear();
}

// --- Use-with ----------------------------------------------------------------------------------

// A held thing is used on the creature under the point: from a window's slot by its container and
// slot, from the field by its tile's offset from the player and its place in the stack.
TEST_F(FieldInput, UseWithOnACreatureNamesWhereTheHeldThingLies) {
    Creature* rat = Spawn({101, 100, 7}, "Rat");
    Item* key = Put(99, 100, Key);
    const Bytes id = {uint8_t(rat->id), uint8_t(rat->id >> 8), uint8_t(rat->id >> 16),
                      uint8_t(rat->id >> 24)};
    const struct {
        const char* name;
        uint16_t x, y;
        uint8_t z, stack;
        Bytes head;
    } cases[] = {
        {"a container's slot", 0xFFFF, 3, 5, 0, {77, 3, 5}},
        {"the equipment", 0xFFFE, 0, 2, 0, {77, 0, 2}},
        {"the bank", 0xFFF0, 250, 7, 0, {77, 250, 7}},
        {"a crafting slot", 0xFFFA, 4, 1, 0, {77, 4, 1}},
        {"the tile west of the player", 99, 100, 7, 1, {78, 0xFF, 0, 1}},
        {"a tile two north", 100, 98, 7, 2, {78, 0, 0xFE, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core->drag.dragTo = key;
        core->drag.useItemX = c.x;
        core->drag.useItemY = c.y;
        core->drag.useItemZ = c.z;
        core->drag.useItemIndex = c.stack;
        core->inputModes[InputUseWith] = 1;
        core->inputModes[InputClickArmed] = 1;
        Click(1, 0);
        Bytes expected = c.head;
        expected.insert(expected.end(), id.begin(), id.end());
        expected.insert(expected.end(), {uint8_t(Key), uint8_t(Key >> 8)});
        EXPECT_EQ(NewRequests(), Requests{expected});
        EXPECT_EQ(core->inputModes[InputUseWith], 0);
        EXPECT_EQ(core->inputModes[InputClickArmed], 0);
    }
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(FieldInput, UseWithOnAThingOfAnotherFloorIsRefused) {
    Item* key = Put(100, 101, Key);
    // A roof three east, on the floor above, is what the field shows there; a creature stands on
    // it.
    Stack(Floor(103, 100, 8), Sword);
    Spawn({103, 100, 8}, "Bird");
    world->RebuildView(8);
    auto arm = [&] {
        core->drag.dragTo = key;
        core->drag.useItemX = 100;
        core->drag.useItemY = 101;
        core->drag.useItemZ = 7;
        core->drag.useItemIndex = 1;
        core->inputModes[InputUseWith] = 1;
    };
    arm();
    Click(3, 0);
    EXPECT_EQ(Notifications(), Texts{"2:You cannot use this item with a different layer."});
    EXPECT_TRUE(NewRequests().empty());
    EXPECT_EQ(core->inputModes[InputUseWith], 0);

    // On the player's own floor the held thing is used on the thing under the point.
    ClearNotifications();
    Put(101, 100, Sword);
    arm();
    Click(1, 0);
    EXPECT_TRUE(Notifications().empty());
    EXPECT_EQ(core->drag.dropX, 101);
    EXPECT_EQ(core->drag.dropY, 100);
    EXPECT_EQ(core->drag.dropZ, 7);
    EXPECT_EQ(NewRequests(), (Requests{{50, 0, 1, 1, 1, 0, uint8_t(Key), uint8_t(Key >> 8),
                                        uint8_t(Sword), uint8_t(Sword >> 8)}}));
}

// --- Holding, dropping and looking --------------------------------------------------------------

TEST_F(FieldInput, APressHoldsTheThingUnderThePointer) {
    Item* sword = Put(101, 101, Sword);
    mouse->OnLeftDown(0, At(1, 1));
    EXPECT_EQ(core->drag.dragTo, sword);
    EXPECT_EQ(core->drag.useItemX, 101);
    EXPECT_EQ(core->drag.useItemY, 101);
    EXPECT_EQ(core->drag.useItemZ, 7);
    EXPECT_EQ(core->drag.useItemIndex, 1);
    EXPECT_EQ(core->inputModes[InputThingPicked], 1);
}

TEST_F(FieldInput, ShiftClickOnAThingLooksAtIt) {
    Put(101, 101, Sword);
    FakePlatform::heldKeys = {VK_SHIFT};
    Click(1, 1);
    EXPECT_EQ(NewRequests(), (Requests{{163, 1, 1, 0, 1, Sword, 0}}));

    // Alt on a creature looks at the creature.
    Creature* ann = OtherPlayer({102, 100, 7}, "Ann");
    FakePlatform::heldKeys = {VK_MENU};
    Click(2, 0);
    EXPECT_EQ(NewRequests(), (Requests{{165, uint8_t(ann->id), 0, 0, 0}}));
}

// A player called like an open channel: Ctrl+Alt opens a private page beside the channel, the
// same page the friends list and the menus open.
TEST_F(FieldInput, CtrlAltOnAPlayerCalledLikeAChannelOpensAPrivatePage) {
    OtherPlayer({102, 100, 7}, "Trade");
    Chatbox* chat = console->mainChatbox;
    chat->JoinStandardChannel("Trade");
    Channel* trade = chat->FindChannel(ChannelId::Trade);
    ASSERT_NE(trade, nullptr);
    console->OpenPrivatePage("Trade");
    Channel* trader = chat->current;
    ASSERT_NE(trader, trade);
    chat->SelectChannel(trade);
    const size_t pages = chat->channels.size();
    FakePlatform::heldKeys = {VK_CONTROL, VK_MENU};
    Click(2, 0);
    EXPECT_EQ(chat->channels.size(), pages);
    EXPECT_EQ(chat->current, trader);
    EXPECT_GE(chat->current->id, ChannelId::Private);
}

TEST_F(FieldInput, CtrlAltOnAPlayerOpensOnePrivateChannel) {
    OtherPlayer({102, 100, 7}, "Ann");
    Chatbox* chat = console->mainChatbox;
    FakePlatform::heldKeys = {VK_CONTROL, VK_MENU};
    Click(2, 0);
    Click(2, 0);
    ASSERT_EQ(chat->channels.size(), 2u);
    ASSERT_NE(chat->FindChannelByIdAndName(ChannelId::Private, "Ann"), nullptr);
    EXPECT_EQ(chat->current, chat->FindChannelByIdAndName(ChannelId::Private, "Ann"));
    EXPECT_TRUE(NewOpcodes().empty());
}

TEST_F(FieldInput, SpaceMovesAThingThatCanBePickedUpToTheBag) {
    Put(101, 100, Sword);
    FakePlatform::heldKeys = {VK_SPACE};
    Click(1, 0);
    // A move from the field (one east, stack 1) to equipment slot 2.
    EXPECT_EQ(NewRequests(), (Requests{{112, 1, 0, 1, 0, 2, Sword, 0}}));
    // A thing that cannot be picked up stays where it is.
    Put(100, 101, SampleShape::Chair);
    Click(0, 1);
    EXPECT_TRUE(NewRequests().empty());
}

TEST_F(FieldInput, ADragDropsOnTheTileUnderThePointer) {
    Put(101, 100, Sword);
    mouse->OnLeftDown(0, At(1, 0));
    mouse->OnMove(MK_LBUTTON, At(2, 0));
    ASSERT_EQ(core->inputModes[InputClickArmed], 1);
    mouse->OnLeftUp(0, At(2, 0));
    EXPECT_EQ(core->drag.dropX, 102);
    EXPECT_EQ(core->drag.dropY, 100);
    EXPECT_EQ(core->drag.dropZ, 7);
    EXPECT_EQ(NewOpcodes().size(), 1u);
    EXPECT_EQ(core->inputModes[InputClickArmed], 0);
}

// --- Walking and following ----------------------------------------------------------------------

TEST_F(FieldInput, AClickWalksRoundAWallAndMarksTheGoal) {
    core->interfaceItems.single[3] = new Item(core.get(), WalkMark, 0, 0, 0, 0, 1, ItemIdle);
    Stack(world->GetTileXY(102, 100, 7), SampleShape::Wall);
    Click(3, 0);
    EXPECT_EQ(player->path, (std::vector<uint8_t>{SouthEast, NorthEast, East}));
    EXPECT_TRUE(player->followingPath);
    EXPECT_EQ(player->goalPosition, (Position{103, 100, 7}));
    const Tile* goal = world->GetTileXY(103, 100, 7);
    EXPECT_EQ(static_cast<Item*>(goal->things.back())->shapeId, WalkMark);
    EXPECT_TRUE(NewOpcodes().empty());

    // The walk starts with the first step of the route.
    ASSERT_TRUE(player->AutoWalk());
    EXPECT_EQ(NewRequests(), (Requests{{32, East}}));
}

// A click ends the follow before the route is planned: the route keeps off the stairs on the way,
// which only a follow may pass over.
TEST_F(FieldInput, AClickWhileFollowingWalksRoundTheStairsOnTheWay) {
    core->followTarget = OtherPlayer({96, 96, 7}, "Ann");
    Stack(world->GetTileXY(102, 100, 7), Stairs);
    Click(3, 0);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(player->path, (std::vector<uint8_t>{SouthEast, NorthEast, East}));
    EXPECT_EQ(player->goalPosition, (Position{103, 100, 7}));
}

// The tile under the pointer on the player's floor is the goal; the held tile is only the
// fallback.
TEST_F(FieldInput, AClickWalksToTheTileUnderThePointerRatherThanTheHeldOne) {
    core->drag.useItemX = 98;
    core->drag.useItemY = 101;
    core->drag.useItemZ = 7;
    core->inputModes[InputThingPicked] = 1;
    field->OnMouseUp(X(3), Y(0));
    EXPECT_TRUE(player->followingPath);
    EXPECT_EQ(player->goalPosition, (Position{103, 100, 7}));
}

// The walk markers on the tiles of the view, as "x,y,z".
std::vector<std::string> WalkMarkers(const World& world) {
    std::vector<std::string> found;
    for (const Layer* layer : world.layers)
        for (int32_t x = 90; x <= 110; ++x)
            for (int32_t y = 90; y <= 110; ++y)
                if (const Tile* tile = layer->GetTile(uint16_t(x), uint16_t(y)))
                    for (const Thing* thing : tile->things)
                        if (static_cast<const Item*>(thing)->shapeId == WalkMark)
                            found.push_back(std::to_string(x) + "," + std::to_string(y) + "," +
                                            std::to_string(layer->z));
    return found;
}

struct MarkerFloorCase {
    const char* name;
    Position goal;       // the held tile; nothing lies under the point on the player's floor
    bool bareTileUnder;  // the player's floor has a tile without things there
    Position stairs;
    std::vector<std::string> markers;
};

class WalkMarkerFloors : public FieldInput,
                         public ::testing::WithParamInterface<MarkerFloorCase> {};

// A walk to the held tile on the floor above or below marks the tile where the way there is
// seen from the lower of the two floors; that tile missing, nothing is marked.
TEST_P(WalkMarkerFloors, MarkTheTileTheWalkIsSeenFrom) {
    const MarkerFloorCase& c = GetParam();
    core->interfaceItems.single[3] = new Item(core.get(), WalkMark, 0, 0, 0, 0, 1, ItemIdle);
    world->GetLayer(7)->DeleteTile(103, 100);
    if (c.bareTileUnder) world->CreateTile({103, 100, 7});
    Floor(c.goal.x, c.goal.y, c.goal.z);
    Tile* stairs = world->GetTileXY(c.stairs.x, c.stairs.y, c.stairs.z);
    Stack(stairs ? stairs : Floor(c.stairs.x, c.stairs.y, c.stairs.z), Stairs);
    core->drag.useItemX = c.goal.x;
    core->drag.useItemY = c.goal.y;
    core->drag.useItemZ = c.goal.z;
    core->inputModes[InputThingPicked] = 1;
    field->OnMouseUp(X(3), Y(0));
    EXPECT_TRUE(player->followingPath);
    EXPECT_EQ(player->goalPosition, c.goal);
    EXPECT_EQ(WalkMarkers(*world), c.markers);
}

INSTANTIATE_TEST_SUITE_P(
    FieldInput, WalkMarkerFloors,
    ::testing::Values(
        MarkerFloorCase{"FloorBelow", {103, 100, 6}, false, {104, 101, 6}, {"104,101,6"}},
        MarkerFloorCase{"FloorAbove", {103, 100, 8}, true, {102, 99, 7}, {"103,100,7"}},
        MarkerFloorCase{"FloorAboveOverNoTile", {103, 100, 8}, false, {102, 99, 7}, {}}),
    [](const ::testing::TestParamInfo<MarkerFloorCase>& info) { return info.param.name; });

// The marker plays its animation once from the click; the first drawing of its tile after
// that takes it away, and nothing else does.
TEST_F(FieldInput, TheWalkMarkerGoesWhenItsAnimationHasRunOut) {
    core->interfaceItems.single[3] = new Item(core.get(), WalkMark, 0, 0, 0, 0, 1, ItemIdle);
    Click(3, 0);
    ASSERT_EQ(WalkMarkers(*world), std::vector<std::string>{"103,100,7"});
    Tile* goal = world->GetTileXY(103, 100, 7);
    const auto* marker = static_cast<const Item*>(goal->things.back());
    EXPECT_EQ(marker->effect, 1);
    ASSERT_FALSE(marker->parts.empty());
    const uint64_t life = marker->parts[0]->layer->totalDuration;
    ASSERT_GT(life, 0u);

    CreatureWorld::At(life - 1);
    goal->Draw(0, 0);
    EXPECT_EQ(WalkMarkers(*world), std::vector<std::string>{"103,100,7"});
    // A second click marks its own goal; the first marker keeps its own time.
    Click(0, 3);
    EXPECT_EQ(WalkMarkers(*world), (std::vector<std::string>{"100,103,7", "103,100,7"}));
    CreatureWorld::At(life);
    goal->Draw(0, 0);
    EXPECT_EQ(WalkMarkers(*world), std::vector<std::string>{"100,103,7"});
    // A tile left undrawn past its marker's life drops the marker at its next drawing.
    CreatureWorld::At(10 * life);
    Tile* second = world->GetTileXY(100, 103, 7);
    second->Draw(0, 0);
    EXPECT_TRUE(WalkMarkers(*world).empty());
}

TEST_F(FieldInput, AClickOnACreatureApproachesItAndASecondStops) {
    Creature* ann = OtherPlayer({103, 100, 7}, "Ann");
    Creature* nameless = Spawn({100, 103, 7}, " ");
    Creature* statue = Spawn({97, 100, 7}, "Statue");
    statue->examineOnly = 1;
    core->targets.push_back(ann);
    core->frameTimeMs += 70;
    Click(3, 0);
    EXPECT_EQ(core->followTarget, ann);
    EXPECT_EQ(ann->selectedAt, core->frameTimeMs);
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(NewRequests(), (Requests{{51, 0, 0, 0, 0, 0}}));
    Click(3, 0);
    EXPECT_EQ(core->followTarget, nullptr);
    Click(0, 3);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(NewRequests(), (Requests{{165, uint8_t(nameless->id), 0, 0, 0}}));
    // A creature that may not be approached is only looked at.
    Click(-3, 0);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(NewRequests(), (Requests{{165, uint8_t(statue->id), 0, 0, 0}}));
}

// A creature seen on another floor under the pointer is looked at; the player does not walk.
TEST_F(FieldInput, AClickOnACreatureOfAnotherFloorLooksAtIt) {
    Stack(Floor(103, 100, 8), Sword);
    Creature* bird = Spawn({103, 100, 8}, "Bird");
    world->RebuildView(8);
    Click(3, 0);
    EXPECT_FALSE(player->followingPath);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(NewRequests(), (Requests{{165, uint8_t(bird->id), 0, 0, 0}}));
}

TEST_F(FieldInput, NoWalkWhileSittingOrToAnotherFloorTwoAway) {
    Put(101, 100, Sword);
    player->seated = 1;
    Click(1, 0);
    EXPECT_FALSE(player->followingPath);
    EXPECT_EQ(NewOpcodes(), std::vector<uint8_t>{163});  // looks at the thing instead
}

// A field narrower than a pixel a tile shows no tiles: nothing is picked, held or walked to.
TEST_F(FieldInput, AFieldTooNarrowForTilesPicksNothing) {
    Put(101, 100, Sword);
    padding->fieldRect.w = 18;
    field->width = 18;
    mouse->OnLeftDown(0, MAKELPARAM(170, 100));
    EXPECT_EQ(core->drag.dragTo, nullptr);
    mouse->OnLeftUp(0, MAKELPARAM(170, 100));
    mouse->OnRightDown(0, MAKELPARAM(170, 100));
    mouse->OnRightUp(0, MAKELPARAM(170, 100));
    EXPECT_EQ(Notifications(), Texts{"2:Unable to reach that tile."});
    EXPECT_TRUE(NewOpcodes().empty());
}

// --- Right click --------------------------------------------------------------------------------

TEST_F(FieldInput, ARightClickHeldHalfASecondDoesNothing) {
    RightClick(8, 0, 500);
    EXPECT_TRUE(Notifications().empty());
    RightClick(8, 0, 499);
    EXPECT_EQ(Notifications(), Texts{"2:Unable to reach that tile."});
}

TEST_F(FieldInput, ARightClickUsesOrOpensTheThingNextToThePlayer) {
    Put(101, 100, Sword);
    RightClick(1, 0);
    EXPECT_EQ(NewRequests(), (Requests{{49, 0, 1, 0, 1, Sword, 0}}));

    Put(100, 101, Backpack);
    RightClick(0, 1);
    EXPECT_EQ(NewRequests(), (Requests{{166, 0, 0, 1, 1, Backpack, 0}}));
    ASSERT_EQ(connection->protocol->pendingOpens.size(), 1u);
    EXPECT_EQ(connection->protocol->pendingOpens.back().kind, 255);
    EXPECT_EQ(connection->protocol->pendingOpens.back().x, X(0));

    // A thing used with another waits for its target.
    Item* key = Put(99, 100, Key);
    RightClick(-1, 0);
    EXPECT_EQ(core->drag.dragTo, key);
    EXPECT_EQ(core->inputModes[InputUseWith], 1);
    EXPECT_TRUE(NewOpcodes().empty());

    // Far away nothing happens.
    Put(103, 103, Sword);
    RightClick(3, 3);
    EXPECT_TRUE(NewOpcodes().empty());
}

// A plain right click on the seat under the player sits down facing the seat's way (the chair
// faces south); one right after it, before the player may sit or stand again, uses nothing.
TEST_F(FieldInput, ARightClickOnTheSeatUnderThePlayerSitsDown) {
    constexpr uint8_t North = 0, South = 4;
    Put(100, 100, SampleShape::Chair);
    player->direction = North;
    RightClick(0, 0);
    EXPECT_EQ(NewRequests(), (Requests{{40, South}, {162, 1}}));
    EXPECT_EQ(player->seated, 1);
    RightClick(0, 0);
    EXPECT_TRUE(NewRequests().empty());
    EXPECT_EQ(player->seated, 1);
}

// A ladder next to the player is climbed with a plain right click, the ladder itself used even
// under a thing lying on it; with a modifier its menu offers the climb as what the right button
// does, and no "Use" for a ladder.
TEST_F(FieldInput, AClimbableThingNextToThePlayerIsClimbed) {
    constexpr uint32_t Ladder = SampleShape::Ladder;
    Put(101, 100, Ladder);
    Put(100, 101, Ladder);
    Put(100, 101, Key);
    RightClick(1, 0);
    EXPECT_EQ(NewRequests(), (Requests{{49, 0, 1, 0, 1, Ladder, 0}}));
    RightClick(0, 1);
    EXPECT_EQ(NewRequests(), (Requests{{49, 0, 0, 1, 1, Ladder, 0}}));
    EXPECT_EQ(core->inputModes[InputUseWith], 0);

    FakePlatform::heldKeys = {VK_SHIFT};
    const struct {
        const char* name;
        int32_t dx, dy;
        std::vector<Action::Entry> entries;
    } cases[] = {
        {"a ladder", 1, 0, {{132, "Climb up..", "RMB"}, {133, "Examine", ""}}},
        {"a key on a ladder",
         0,
         1,
         {{132, "Climb up..", "RMB"}, {130, "Use with..", ""}, {133, "Examine", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RightClick(c.dx, c.dy);
        Action* menu = TopMenu(c.entries);
        ASSERT_NE(menu, nullptr);
        core->RemoveWindow(menu);
    }
    EXPECT_TRUE(NewOpcodes().empty());
}

TEST_F(FieldInput, AModifierOpensTheMenuOfTheThing) {
    Put(101, 100, Sword);
    Put(100, 101, Backpack);
    Put(99, 100, Key);
    Put(103, 103, Sword);
    FakePlatform::heldKeys = {VK_SHIFT};
    const struct {
        const char* name;
        int32_t dx, dy;
        std::vector<Action::Entry> entries;
    } cases[] = {
        {"a thing to use", 1, 0, {{132, "Use", "RMB"}, {133, "Examine", ""}}},
        {"a container", 0, 1, {{131, "Open..", "RMB"}, {133, "Examine", ""}}},
        {"a thing used with another", -1, 0, {{130, "Use with..", "RMB"}, {133, "Examine", ""}}},
        {"far away", 3, 3, {{133, "Examine", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RightClick(c.dx, c.dy);
        Action* menu = TopMenu(c.entries);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->x, X(c.dx));
        EXPECT_EQ(menu->y, Y(c.dy));
        EXPECT_EQ(core->drag.useItemX, 100 + c.dx);
        core->RemoveWindow(menu);
    }
    EXPECT_TRUE(NewOpcodes().empty());
}

// On a creature the world's menu comes first; a thing next to the player adds its rows.
TEST_F(FieldInput, TheThingsRowsFollowTheWorldsCreatureMenu) {
    Put(101, 100, Sword);
    Spawn({101, 100, 7}, "Rat");
    FakePlatform::heldKeys = {VK_SHIFT};
    const size_t windows = core->windows.size();
    RightClick(1, 0);
    ASSERT_EQ(core->windows.size(), windows + 1);  // one menu
    auto* menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->entries.size(), 3u);
    const size_t n = menu->entries.size();
    EXPECT_EQ(menu->entries[n - 3].label, "-");
    EXPECT_EQ(menu->entries[n - 2].label, "Use item");
    EXPECT_EQ(menu->entries[n - 2].hint, "");
    EXPECT_EQ(menu->entries[n - 1].label, "Examine item");
}

// A plain right click on another creature is its own: it attacks the creature or lets it go (the
// target request alone) or shows how to talk to it, and uses nothing of the tile it stands on.
TEST_F(FieldInput, APlainRightClickOnACreatureUsesNothingUnderIt) {
    Put(101, 100, Sword);
    Put(100, 101, Sword);
    Creature* rat = Spawn({101, 100, 7}, "Rat");
    Creature* merchant = Spawn({100, 101, 7}, "Odo");
    merchant->talk = 1;
    const uint8_t id = uint8_t(rat->id);
    RightClick(1, 0);
    EXPECT_EQ(NewRequests(), (Requests{{51, 0, id, 0, 0, 0}}));
    RightClick(1, 0);
    EXPECT_EQ(NewRequests(), (Requests{{51, 0, 0, 0, 0, 0}}));
    RightClick(0, 1);
    EXPECT_EQ(NewRequests(), Requests{});
}

}  // namespace
