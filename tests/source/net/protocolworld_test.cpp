// World messages: the tile stream, full areas, steps with their strips, floor changes, things on
// tiles and missiles.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "support/fakeplatform.h"
#include "support/gamefield.h"
#include "support/gamemessages.h"
#include "support/hexbytes.h"
#include "windows/game/field.h"
#include "windows/game/padding.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/throws.h"
#include "world/tile.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

const uint16_t AreaLeft = 0x8FF4, AreaTop = 0x8FF6;
const uint8_t AreaFloor = 128;
const int32_t AreaPositions = 24 * 20;

class WorldMessages : public GameMessages {
protected:
    // The bottom thing's shape of a tile, 0 for no tile.
    uint32_t ShapeAt(uint16_t x, uint16_t y, uint8_t z) {
        Tile* tile = world->GetTileXY(x, y, z);
        if (!tile) return 0;
        return tile->things.empty() ? 1 : static_cast<Item*>(tile->things[0])->shapeId;
    }
    // One position holding a thing of the shape (two bytes, low first), then a run over the
    // rest of `positions`.
    static std::string ThingThenRun(const std::string& shape, int32_t positions) {
        return shape + " ff fe" + VarStop(uint32_t(positions - 2));
    }
};

TEST_F(WorldMessages, RunLeavesItsPositionAndTheNextThreeEmpty) {
    ASSERT_TRUE(Deliver("30 00000000 00 00 00 6400 fe83 6400ff fe" + VarStop(AreaPositions - 6)));
    for (uint16_t x = AreaLeft; x < AreaLeft + 4; ++x)
        EXPECT_EQ(ShapeAt(x, AreaTop, AreaFloor), 0u) << x;
    EXPECT_EQ(ShapeAt(AreaLeft + 4, AreaTop, AreaFloor), 100u);
    EXPECT_EQ(world->cellFloor[SlotIndex(AreaLeft + 4, AreaTop)], AreaFloor);
}

TEST_F(WorldMessages, RunGoesOnIntoTheNextFloor) {
    // One floor up: the run of 480 covers the rest of floor 128 and the first position of 129.
    ASSERT_TRUE(Deliver("30 00000000 00 01 00 6400 fe" + VarStop(AreaPositions) + "6500ff fe" +
                        VarStop(AreaPositions - 3)));
    EXPECT_EQ(ShapeAt(AreaLeft, AreaTop, AreaFloor + 1), 0u);
    EXPECT_EQ(ShapeAt(AreaLeft + 1, AreaTop, AreaFloor + 1), 101u);
    EXPECT_EQ(world->cellFloor[SlotIndex(AreaLeft + 1, AreaTop)], AreaFloor + 1);
}

TEST_F(WorldMessages, FullAreaReadsItsFloorsUpThenDown) {
    const std::string floor = "ff fe" + VarStop(AreaPositions - 2);
    ASSERT_TRUE(
        Deliver("30 00000000 00 01 01 6400 6400" + floor + "6500" + floor + "6600" + floor));
    EXPECT_EQ(ShapeAt(AreaLeft, AreaTop, AreaFloor), 100u);
    EXPECT_EQ(ShapeAt(AreaLeft, AreaTop, AreaFloor + 1), 101u);
    EXPECT_EQ(ShapeAt(AreaLeft, AreaTop, AreaFloor - 1), 102u);
    EXPECT_EQ(protocol->mapReceived, 1);
    EXPECT_EQ(protocol->topFloor, AreaFloor + 1);
}

TEST_F(WorldMessages, OffsetByteMovesTheArea) {
    ASSERT_TRUE(Deliver("30 01000000 21 00 00 00 6400 " + ThingThenRun("6400", AreaPositions)));
    EXPECT_EQ(ShapeAt(0x8FF5, 0x8FF8, AreaFloor), 100u);
    EXPECT_EQ(ShapeAt(AreaLeft, AreaTop, AreaFloor), 0u);
}

TEST_F(WorldMessages, SecondFullAreaEmptiesTheWorldFirst) {
    const std::string area = "30 00000000 00 00 00 6400 " + ThingThenRun("6400", AreaPositions);
    core->SelectTarget(0, rat);
    core->followTarget = rat;
    ASSERT_TRUE(Deliver(area));
    ASSERT_EQ(world->creatures.size(), 2u);
    ASSERT_TRUE(Deliver(area));
    EXPECT_TRUE(world->creatures.empty());
    EXPECT_EQ(core->player, nullptr);
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(ShapeAt(AreaLeft, AreaTop, AreaFloor), 100u);
}

// A later area is a jump: the field fades in anew from black, and the camera lands on the player
// with its base offset as it was.
TEST_F(WorldMessages, ALaterAreaFadesTheFieldInAndJumpsTheCamera) {
    Padding* padding = OpenGameField(core.get(), {10, 20, 608, 448});
    auto* field = static_cast<Field*>(core->fieldWindow);
    const std::string area = "30 00000000 00 00 00 6400 " + ThingThenRun("6400", AreaPositions);
    ASSERT_TRUE(Deliver(area));
    field->fadeIn = 0;
    world->baseOffsetX = 4;
    world->baseOffsetY = -2;
    world->cameraX = world->cameraY = 9;
    world->scrollX = world->scrollY = 3;
    core->frameTimeMs += 5000;
    ASSERT_TRUE(Deliver(area));
    EXPECT_EQ(field->fadeIn, 1);
    EXPECT_EQ(field->builtAt, core->frameTimeMs);
    EXPECT_EQ(world->cameraX, 4);
    EXPECT_EQ(world->cameraY, -2);
    EXPECT_EQ(world->scrollX, 0);
    EXPECT_EQ(world->scrollY, 0);
    EXPECT_EQ(world->cameraUpdatedAt, core->frameTimeMs - 1);
    core->fieldWindow = nullptr;
    core->RemoveWindow(field);
    delete padding;
}

// The server's light word darkens the world over time, not at once: level 5 aims the darkness at
// grey (8 - 5) x 32.
TEST_F(WorldMessages, TheLightMessageChangesTheLightGradually) {
    const WeatherChannel& darkness = world->weather->channels[Weather::DarknessChannel];
    const uint32_t before = darkness.current;
    ASSERT_NE(before, 0xFF606060u);
    ASSERT_TRUE(Deliver("22 0500"));
    EXPECT_EQ(world->weather->lightValue, 5u);
    EXPECT_EQ(darkness.target, 0xFF606060u);
    EXPECT_EQ(darkness.current, before);
}

// A later area cut short in its header (here its light: the frame's last byte, the ping reply,
// is read as the floors down) ends the connection before the world is emptied or lit.
TEST_F(WorldMessages, ALaterAreaCutInItsHeaderLeavesTheWorldAsItWas) {
    protocol->mapReceived = 1;
    const uint32_t light = world->weather->lightValue;
    EXPECT_FALSE(Deliver("30 00000000 00 00"));
    EXPECT_EQ(DisconnectText().rfind("Invalid message from the game server. (48,", 0), 0u)
        << DisconnectText();
    EXPECT_EQ(world->GetCreature(PlayerId), player);
    EXPECT_EQ(world->GetCreature(RatId), rat);
    EXPECT_EQ(world->weather->lightValue, light);
}

TEST_F(WorldMessages, FloorsPastTheEndsEndTheConnection) {
    EXPECT_FALSE(Deliver("30 00000000 00 80 00 6400"));
    EXPECT_EQ(DisconnectText(), "map_full: floors out of range.");
    Reconnect();
    player->serverPosition.z = 0;
    EXPECT_FALSE(Deliver("71 00 00 00 0000 fe" + VarStop(43)));
    EXPECT_EQ(DisconnectText(), "world_transition: floors out of range.");
    Reconnect();
    player->serverPosition.z = 3;
    EXPECT_FALSE(Deliver("6f 00 04 fe" + VarStop(480)));
    EXPECT_EQ(DisconnectText(), "world_modify: floors out of range.");
}

TEST_F(WorldMessages, NorthEastStepReadsTheTopRowThenTheRightColumnOnEachFloor) {
    const std::string strips = ThingThenRun("6400", 24) + ThingThenRun("6500", 19);
    ASSERT_TRUE(Deliver("38 01 00 01 00 0000 " + strips + strips));
    // The new centre is (101, 99): the view's top-left tile is (90, 90).
    for (uint8_t z : {PlayerZ, uint8_t(PlayerZ + 1)}) {
        EXPECT_EQ(ShapeAt(90, 90, z), 100u);
        EXPECT_EQ(ShapeAt(113, 90, z), 0u);
        EXPECT_EQ(ShapeAt(113, 91, z), 101u);
    }
    EXPECT_EQ(player->serverPosition, (Position{101, 99, PlayerZ}));
}

struct FloorChange {
    int op;
    Position after;
};

void PrintTo(const FloorChange& c, std::ostream* out) { *out << "op " << c.op; }

class FloorChanges : public WorldMessages, public ::testing::WithParamInterface<FloorChange> {};

TEST_P(FloorChanges, MoveDiagonallyToTheNextFloor) {
    ASSERT_TRUE(Deliver(ToHex({uint8_t(GetParam().op)}) + "00 00 00 0000 fe" + VarStop(42)));
    EXPECT_EQ(player->serverPosition, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Protocol, FloorChanges,
                         ::testing::Values(FloorChange{112, Position{99, 99, 8}},
                                           FloorChange{113, Position{101, 101, 6}}));

TEST_F(WorldMessages, UnknownStepDirectionEndsTheConnection) {
    EXPECT_FALSE(Deliver("38 09"));
    EXPECT_EQ(DisconnectText(), "unknown direction in world transition");
}

TEST_F(WorldMessages, StepLeavesTheCreaturesOutOfViewBehind) {
    Creature* behind = Spawn(Position{PlayerX - 11, PlayerY, PlayerZ});
    core->SelectTarget(0, behind);
    core->followTarget = behind;
    ASSERT_TRUE(Deliver("38 02 00 00 00 0000 fe" + VarStop(20)));
    EXPECT_EQ(world->creatures, (std::vector<Creature*>{player, rat}));
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(core->followTarget, nullptr);
}

// A walk of three steps: the message (op 56 with a direction, or a floor change), how far each
// step moves the player, and how many positions its strips hold on one floor.
struct ViewWalk {
    const char* name;
    std::string message;
    int32_t dx, dy, dz;
    uint32_t stripPositions;
};

void PrintTo(const ViewWalk& c, std::ostream* out) { *out << c.name; }

class ViewEdges : public WorldMessages, public ::testing::WithParamInterface<ViewWalk> {
protected:
    // The server's view about the player's tile, on every floor.
    static bool InServerView(Position p, Position centre) {
        const int32_t dx = p.x - centre.x, dy = p.y - centre.y;
        return dx >= -11 && dx <= 12 && dy >= -9 && dy <= 10;
    }
    static std::string Id(uint32_t id) {
        return ToHex({uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)});
    }
};

TEST_P(ViewEdges, TheClientHoldsExactlyTheCreaturesTheServerHasInView) {
    // Creatures on the first and last columns and rows of the view and one tile inside them, in
    // every combination; the rat stands next to the player.
    // Their ids follow the fixture's own.
    std::vector<std::pair<uint32_t, Position>> placed{{RatId, rat->serverPosition}};
    uint32_t id = PlayerId;
    for (int32_t dx : {-11, -10, 0, 11, 12})
        for (int32_t dy : {-9, -8, 0, 9, 10})
            if (dx || dy) {
                const Position at{uint16_t(PlayerX + dx), uint16_t(PlayerY + dy), PlayerZ};
                Spawn(at)->id = ++id;
                placed.push_back({id, at});
            }
    const ViewWalk& walk = GetParam();
    Position centre{PlayerX, PlayerY, PlayerZ};
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_TRUE(Deliver(walk.message + " 00 00 00 0000 fe" + VarStop(walk.stripPositions - 1)));
        centre = Position{uint16_t(centre.x + walk.dx), uint16_t(centre.y + walk.dy),
                          uint8_t(centre.z + walk.dz)};
        ASSERT_EQ(player->serverPosition, centre);
        for (const auto& [id, at] : placed) {
            const bool inView = InServerView(at, centre);
            EXPECT_EQ(world->GetCreature(id) != nullptr, inView)
                << "creature " << id << " at " << at.x - centre.x << ", " << at.y - centre.y;
            // The server may send a creature message about each one it has in view.
            if (inView) {
                EXPECT_TRUE(Deliver("64 " + Id(id) + " 02")) << DisconnectText();
            }
        }
        EXPECT_EQ(world->CheckConsistency(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, ViewEdges,
    ::testing::Values(
        ViewWalk{"north", "38 00", 0, -1, 0, 24}, ViewWalk{"north_east", "38 01", 1, -1, 0, 43},
        ViewWalk{"east", "38 02", 1, 0, 0, 20}, ViewWalk{"south_east", "38 03", 1, 1, 0, 43},
        ViewWalk{"south", "38 04", 0, 1, 0, 24}, ViewWalk{"south_west", "38 05", -1, 1, 0, 43},
        ViewWalk{"west", "38 06", -1, 0, 0, 20}, ViewWalk{"north_west", "38 07", -1, -1, 0, 43},
        ViewWalk{"floor_up", "70", -1, -1, 1, 43}, ViewWalk{"floor_down", "71", 1, 1, -1, 43}),
    [](const ::testing::TestParamInfo<ViewWalk>& info) { return info.param.name; });

TEST_F(WorldMessages, MessagesThatNeedThePlayerAreFatalWithoutIt) {
    core->player = nullptr;
    const struct {
        const char* message;
        const char* text;
    } cases[] = {
        {"3a 0000 02", "world_move_force: unknown creature"},
        {"49 00 00 02 00 00 64 c800 00000000", "throw effect: no reference position"},
        {"6f 00 00", "world_modify: unknown creature"},
    };
    for (const auto& c : cases) {
        Reconnect();
        Deliver(c.message);
        EXPECT_EQ(fatalText, c.text);
        fatalText.clear();
    }
}

TEST_F(WorldMessages, AThingOfAnUnknownShapeEnteringATileIsFatal) {
    Deliver("40 ff0000 01 9210");  // shape 4242
    EXPECT_EQ(fatalText, "shape_enter: Unknown shape id.");
    EXPECT_EQ(exitCode, 1u);
}

struct FatalStream {
    const char* stream;
    const char* text;
};

void PrintTo(const FatalStream& c, std::ostream* out) { *out << c.stream; }

class FatalStreams : public WorldMessages, public ::testing::WithParamInterface<FatalStream> {};

TEST_P(FatalStreams, EndTheProgram) {
    Deliver(std::string("30 00000000 00 00 00 6400 ") + GetParam().stream);
    EXPECT_EQ(fatalText, GetParam().text);
    EXPECT_EQ(exitCode, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, FatalStreams,
    ::testing::Values(FatalStream{"fa", "read_tile: failed to read the world data."},
                      FatalStream{"fb", "read_tile: failed to read the world data."},
                      FatalStream{"0100", "read_item: unknown shape id. (item)"}));

TEST_F(WorldMessages, CreatureMarkerMakesTheTile) {
    ASSERT_TRUE(
        Deliver("30 00000000 00 00 00 6400 fc 09000000 c800 00000000 64 6400 00 00 ff ff fe" +
                VarStop(AreaPositions - 2)));
    Tile* tile = world->GetTileXY(AreaLeft, AreaTop, AreaFloor);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->creatures.size(), 1u);
    EXPECT_EQ(tile->creatures[0]->id, 9u);
}

// A thing entering a tile goes in at its index (on top past the end); a replacement takes the
// place of the thing at its index and leaves the stack alone past the end.
TEST_F(WorldMessages, EnteringAndReplacingThingsKeepTheirPlaceInTheStack) {
    using SampleShape::StoneFloor;
    using SampleShape::Torch;
    const uint32_t Entered = 101;
    const struct {
        const char* message;  // on the tile west of the player: stone floor, then a torch
        std::vector<uint32_t> stack;
        int enteredAt;  // -1: nothing new on the tile
    } cases[] = {
        {"40 ff0000 01 6500", {StoneFloor, Entered, Torch}, 1},
        {"40 ff0000 00 6500", {Entered, StoneFloor, Torch}, 0},
        {"40 ff0000 02 6500", {StoneFloor, Torch, Entered}, 2},
        {"40 ff0000 09 6500", {StoneFloor, Torch, Entered}, 2},
        {"44 ff0000 01 6500", {StoneFloor, Entered}, 1},
        {"44 ff0000 00 6500", {Entered, Torch}, 0},
        {"44 ff0000 02 6500", {StoneFloor, Torch}, -1},
        {"41 ff0000 00", {Torch}, -1},
        {"41 ff0000 01", {StoneFloor}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        world->GetLayer(PlayerZ)->DeleteTile(PlayerX - 1, PlayerY);
        Stack(Floor(PlayerX - 1, PlayerY, PlayerZ), Torch);
        ASSERT_TRUE(Deliver(c.message));
        const Tile* tile = world->GetTileXY(PlayerX - 1, PlayerY, PlayerZ);
        ASSERT_NE(tile, nullptr);
        std::vector<uint32_t> stack;
        for (const Thing* thing : tile->things)
            stack.push_back(static_cast<const Item*>(thing)->shapeId);
        EXPECT_EQ(stack, c.stack);
        if (c.enteredAt < 0) continue;
        const auto* entered = static_cast<const Item*>(tile->things[size_t(c.enteredAt)]);
        EXPECT_EQ(entered->x, PlayerX - 1);
        EXPECT_EQ(entered->y, PlayerY);
        EXPECT_EQ(entered->z, PlayerZ);
    }
}

// A re-read of the area first takes away the tiles the last reading stamped, then reads the
// stream onto the player's floor.
TEST_F(WorldMessages, AReReadAreaReplacesTheTilesOfTheLastReading) {
    const uint16_t left = PlayerX - 11, top = PlayerY - 9;
    ASSERT_TRUE(Deliver("6f 00 00 6400ff 6400ff fe" + VarStop(AreaPositions - 3)));
    ASSERT_EQ(ShapeAt(left, top, PlayerZ), 100u);
    ASSERT_EQ(ShapeAt(left + 1, top, PlayerZ), 100u);
    EXPECT_EQ(world->cellFloor[SlotIndex(left, top)], PlayerZ);

    ASSERT_TRUE(Deliver("6f 00 00 fe" + VarStop(0) + "6500ff fe" + VarStop(AreaPositions - 3)));
    EXPECT_EQ(ShapeAt(left, top, PlayerZ), 0u);
    EXPECT_EQ(ShapeAt(left + 1, top, PlayerZ), 101u);
    EXPECT_EQ(world->GetTileXY(left + 1, top, PlayerZ)->things.size(), 1u);
    EXPECT_EQ(protocol->topFloor, PlayerZ);
}

TEST_F(WorldMessages, ThingsOnMissingTilesWithoutPlayerOrWorld) {
    // Sub-id and count changes on a position without a tile are ignored.
    EXPECT_TRUE(Deliver("45 0a0000 00 01000000 46 0a0000 00 05"));
    const struct {
        const char* message;
        const char* text;
    } cases[] = {
        {"40 0a0000 00 6400", "shape_enter: unknown tile location for enter shape."},
        {"41 0a0000 00", "shape_leave: Unknown tile location for leave shape."},
        {"44 0a0000 00 6400", "reshape: unknown tile location for reshape shape."},
    };
    for (const auto& c : cases) {
        Reconnect();
        EXPECT_FALSE(Deliver(c.message));
        EXPECT_EQ(DisconnectText(), c.text);
    }
    core->player = nullptr;
    for (const auto& c : cases) {
        Reconnect();
        EXPECT_FALSE(Deliver(std::string(c.message).replace(3, 2, "00")));
        EXPECT_EQ(DisconnectText(), c.text);
    }
    Reconnect();
    EXPECT_FALSE(Deliver("48 000000 6400"));
    EXPECT_EQ(DisconnectText(), "world_effect: unknown tile location for the effect.");
}

// Ops 69 and 70 change the sub-id and the count of the thing at their index on the tile.
TEST_F(WorldMessages, SubIdAndCountChangeTheThingAtTheirIndex) {
    const uint32_t Coins = 130;
    world->GetLayer(PlayerZ)->DeleteTile(PlayerX - 1, PlayerY);
    Tile* tile = Floor(PlayerX - 1, PlayerY, PlayerZ);
    Stack(tile, Coins);
    ASSERT_TRUE(Deliver("45 ff0000 01 07000000 46 ff0000 01 05"));
    const auto* floor = static_cast<const Item*>(tile->things[0]);
    const auto* coins = static_cast<const Item*>(tile->things[1]);
    EXPECT_EQ(coins->subId, 7u);
    EXPECT_EQ(coins->count, 5u);
    EXPECT_EQ(floor->subId, 0u);
    EXPECT_EQ(floor->count, 1u);
}

// After a later area the walking keys still held go on walking from the player's new place, when
// the main window has the focus.
TEST_F(WorldMessages, HeldWalkingKeysWalkOnAfterALaterArea) {
    // The player on grass at the area's first position, grass east of it.
    const std::string area =
        "30 00000000 00 00 00 6400 6400 fc e8030000 c800 00000000 c8 6400 "
        "00 00 ff ff 6400ff fe" +
        VarStop(AreaPositions - 3);
    const Position start{AreaLeft, AreaTop, AreaFloor},
        east{uint16_t(AreaLeft + 1), AreaTop, AreaFloor};
    PointAt(0, 0);
    FakePlatform::heldKeys = {VK_RIGHT};
    for (const uint8_t focused : {0, 1}) {
        SCOPED_TRACE(int(focused));
        protocol->mapReceived = 1;
        core->screen->focused = focused;
        ASSERT_TRUE(Deliver(area));
        ASSERT_NE(core->player, nullptr);
        EXPECT_EQ(core->player->targetPosition, focused ? east : start);
    }
}

TEST_F(WorldMessages, EffectMakesItsTile) {
    ASSERT_TRUE(Deliver("48 0a0000 6400"));
    EXPECT_EQ(ShapeAt(PlayerX + 10, PlayerY, PlayerZ), 100u);
}

struct Flight {
    const char* ends;  // from dx, from dy, to dx, to dy
    uint32_t direction;
};

void PrintTo(const Flight& c, std::ostream* out) { *out << c.ends; }

class Flights : public WorldMessages, public ::testing::WithParamInterface<Flight> {};

TEST_P(Flights, TakeTheShapeOfTheirDirection) {
    ASSERT_TRUE(Deliver(std::string("49 ") + GetParam().ends + " 00 64 c800 00000000"));
    ASSERT_EQ(world->throws->effects.size(), 1u);
    auto* missile = static_cast<Throw*>(world->throws->effects[0]);
    EXPECT_EQ(missile->item->shapeId, SampleShape::Person + 1 + GetParam().direction);
}

INSTANTIATE_TEST_SUITE_P(Protocol, Flights,
                         ::testing::Values(Flight{"02 00 ff 01", 6}, Flight{"00 00 02 01", 3},
                                           Flight{"00 00 02 00", 2}, Flight{"00 00 00 fd", 0},
                                           Flight{"00 00 01 fe", 1}, Flight{"00 00 fe ff", 7}));

// A missile flies between its two ends, both on the floor dz from the player's, for the share
// of the way its reach gives in percent, with the message's sub-id.
TEST_F(WorldMessages, AMissileFliesBetweenItsEndsOnItsFloor) {
    ASSERT_TRUE(Deliver("49 02 00 ff 01 01 32 c800 05000000"));
    ASSERT_EQ(world->throws->effects.size(), 1u);
    auto* missile = static_cast<Throw*>(world->throws->effects[0]);
    EXPECT_EQ(missile->from, (Position{PlayerX + 2, PlayerY, PlayerZ + 1}));
    EXPECT_EQ(missile->to, (Position{PlayerX - 1, PlayerY + 1, PlayerZ + 1}));
    EXPECT_FLOAT_EQ(missile->reach, 0.5f);
    EXPECT_EQ(missile->item->subId, 5u);
}

// The light word of a full area is applied at once, not faded in as op 34's is: level 5 puts
// the darkness at grey (8 - 5) x 32 straight away.
TEST_F(WorldMessages, AFullAreasLightIsThereAtOnce) {
    ASSERT_TRUE(Deliver("30 00000000 00 00 00 0500 " + ThingThenRun("6400", AreaPositions)));
    const WeatherChannel& darkness = world->weather->channels[Weather::DarknessChannel];
    EXPECT_EQ(world->weather->lightValue, 5u);
    EXPECT_EQ(darkness.target, 0xFF606060u);
    EXPECT_EQ(darkness.current, 0xFF606060u);
}

TEST_F(WorldMessages, NothingFliesFromATileToItself) {
    ASSERT_TRUE(Deliver("49 01 01 01 01 00 64 c800 00000000"));
    EXPECT_TRUE(world->throws->effects.empty());
}

}  // namespace
