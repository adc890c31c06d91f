/*
 * Tests for world layers and tiles: how positions map onto a layer's wrapping slot window, how a
 * tile files its stack of things into ground, lower and top part lists with elevations, and how it
 * answers stack queries. They also cover how tiles, creatures and the Core release each other's
 * pointers when something is removed, and how a tile draws itself and a drag-and-drop preview.
 * Every fixture derives from WorldData, which supplies world, core and the MakeTile, MakeThing and
 * MakeCreature helpers. The drawing fixtures install the recording driver and read its log back
 * through Drawn, so each expected string is a driver call in the order it was made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/shape.h"
#include "core/core.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/worlddata.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/layer.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

using namespace WorldShape;

// The default tile for these tests; by the slot table below, (100, 100) falls in slot 445.
constexpr Position Here{100, 100, 7};

// The drawing calls of the recording driver (images made on the way are left out).
std::vector<std::string> Drawn() {
    // Take hands over everything logged so far, so calling Drawn and ignoring the result drops the
    // calls made while a tile was being built. The drawing tests do this before each Draw.
    std::vector<std::string> drawn;
    for (const std::string& call : RecordingDriver::Take())
        if (call.rfind("Draw", 0) == 0) drawn.push_back(call);
    return drawn;
}

// Elevations in list order, so a comparison checks the filing order as well as the lift of each
// part.
std::vector<int32_t> Elevations(const std::vector<ItemPart*>& parts) {
    std::vector<int32_t> elevations;
    for (const ItemPart* part : parts) elevations.push_back(part->elevation);
    return elevations;
}

// Casts every thing to Item, so it is only meant for tiles whose stack holds no creatures.
std::vector<uint32_t> ShapeIds(const Tile& tile) {
    std::vector<uint32_t> ids;
    for (const Thing* thing : tile.things) ids.push_back(static_cast<const Item*>(thing)->shapeId);
    return ids;
}

// By these cases the window is 27 columns by 23 rows, filled column by column: slot = (x mod 27) *
// 23 + (y mod 23). For example, (100, 100) gives 19 * 23 + 8 = 445, and (-1, 0) wraps to column
// 26, giving 598. Positions 27 columns or 23 rows apart share a slot.
TEST(LayerSlots, PositionsWrapRoundTheWindow) {
    const struct {
        int32_t x, y;
        uint32_t slot;
    } cases[] = {{0, 0, 0},    {1, 0, 23},      {0, 1, 1},          {26, 22, 620},
                 {27, 23, 0},  {100, 100, 445}, {127, 100, 445},    {100, 123, 445},
                 {-1, 0, 598}, {0, -1, 22},     {65535, 65535, 146}};
    for (const auto& c : cases) EXPECT_EQ(SlotIndex(c.x, c.y), c.slot) << c.x << "," << c.y;
}

// Every cell's x and y must follow from the centre and its column and row, and no slot may be
// visited twice.
TEST(LayerSlots, TheViewWindowCoversEverySlotOnce) {
    std::set<uint32_t> slots;
    int32_t cells = 0;
    ForEachViewCell(Here, [&](const ViewCell& cell) {
        ++cells;
        slots.insert(cell.slot);
        EXPECT_EQ(cell.x, Here.x - CentreColumn + cell.column);
        EXPECT_EQ(cell.y, Here.y - CentreRow + cell.row);
    });
    EXPECT_EQ(cells, LayerSlotCount);
    EXPECT_EQ(slots.size(), size_t(LayerSlotCount));

    // Near the map's edge the cells off the map are left out.
    cells = 0;
    // Close to the origin, cells whose coordinates would fall off the map are skipped. The
    // expected count keeps 19 of the 27 columns and 16 of the 23 rows.
    ForEachViewCell(Position{3, 2, 7}, [&](const ViewCell& cell) {
        ++cells;
        EXPECT_EQ(cell.x, 3 - CentreColumn + cell.column);
    });
    EXPECT_EQ(cells, (27 - 8) * (23 - 7));
}

// Adds nothing to WorldData; each test builds its own tiles.
class TileTest : public WorldData {};

// 127 is 100 plus 27, so both positions land in slot 445. Creating the second tile deletes the
// first.
TEST_F(TileTest, CreatingATileInAnOccupiedSlotReplacesTheOther) {
    Layer* layer = world->GetLayer(7);
    Tile* first = layer->CreateTile(100, 100);
    core->hover.tile = first;
    Tile* second = layer->CreateTile(127, 100);
    // GetTile checks that the slot's tile has the asked position and returns null otherwise.
    // GetSlot returns whatever occupies the slot.
    EXPECT_EQ(layer->GetTile(100, 100), nullptr);
    EXPECT_EQ(layer->GetSlot(100, 100), second);
    EXPECT_EQ(layer->GetTile(127, 100), second);
    EXPECT_EQ(core->hover.tile, nullptr);  // the Core never points at a deleted tile

    // 123 mod 23 is 8, so (127, 123) is still slot 445, and it replaces the second tile the same
    // way.
    Tile* third = layer->CreateTile(127, 123);
    EXPECT_EQ(layer->GetTile(127, 100), nullptr);
    EXPECT_EQ(layer->GetSlot(100, 100), third);
    EXPECT_EQ(third->z, 7);
}

// (127, 123) and (154, 77) both reduce to slot 445, the slot of the tile at (100, 100).
// MarkTileDirty and DeleteTile reach that tile anyway.
TEST_F(TileTest, DeletingAndMarkingActOnTheSlotWhateverItsPosition) {
    Layer* layer = world->GetLayer(7);
    Tile* tile = layer->CreateTile(100, 100);
    layer->MarkTileDirty(127, 123);
    EXPECT_EQ(tile->dirty, 1);
    layer->DeleteTile(154, 77);
    EXPECT_EQ(layer->GetSlot(100, 100), nullptr);
    layer->MarkTileDirty(100, 100);  // an empty slot: nothing to mark
}

// A two-thing stack has indexes 0 and 1. Index 2 and anything above it make GetThing return null
// and make the changing calls do nothing.
TEST_F(TileTest, StackIndexesBeyondTheTopAreIgnored) {
    Tile* tile = MakeTile(Here, {Ground, Box});
    EXPECT_NE(tile->GetThing(1), nullptr);
    EXPECT_EQ(tile->GetThing(2), nullptr);
    EXPECT_EQ(tile->GetThing(255), nullptr);
    tile->RemoveThing(2);
    tile->ChangeThingCount(200, 5);
    tile->ChangeThingSubId(2, 5);
    EXPECT_EQ(ShapeIds(*tile), (std::vector<uint32_t>{Ground, Box}));
}

// An empty tile reports 100. Ground gives 150 and SlowGround 70, but only as the bottom thing:
// adding SlowGround above Ground leaves 150.
TEST_F(TileTest, GroundSpeedComesFromTheFirstThing) {
    Tile* tile = world->CreateTile(Here);
    EXPECT_EQ(tile->groundSpeed, 100);
    tile->AddThing(MakeThing(Ground, Here));
    EXPECT_EQ(tile->groundSpeed, 150);
    tile->AddThing(MakeThing(SlowGround, Here));
    EXPECT_EQ(tile->groundSpeed, 150);
    tile->RemoveThing(1);
    tile->RemoveThing(0);
    EXPECT_EQ(tile->groundSpeed, 100);
    tile->AddThing(MakeThing(SlowGround, Here));
    EXPECT_EQ(tile->groundSpeed, 70);
}

// Each box adds 10 to the tile's height, so 30 boxes make 300. A part's lift grows by 10 per box
// below it until it reaches the cap: 0, 10, 20, then 24 for every box above.
TEST_F(TileTest, StackedThingsLiftTheOnesAboveByAtMost24Pixels) {
    Tile* tile = MakeTile(Here, {});
    for (int i = 0; i < 30; ++i) tile->AddThing(MakeThing(Box, Here));
    EXPECT_EQ(tile->height, 300);
    std::vector<int32_t> expected = {0, 10, 20};
    expected.resize(30, 24);
    EXPECT_EQ(Elevations(tile->groundParts), expected);
}

// Both trees are in the stack; the tree before the wall is filed with the ground, the one after it
// in the lower list.
TEST_F(TileTest, PartsAreFiledInDrawingOrder) {
    Tile* tile = MakeTile(Here, {Ground, Tree, Wall, Box, Tree, Seat});
    auto owners = [](const std::vector<ItemPart*>& parts) {
        std::vector<uint32_t> ids;
        for (const ItemPart* part : parts) ids.push_back(part->item->shapeId);
        return ids;
    };
    // Everything goes on the ground until the first wall; from then on into the lower list.
    EXPECT_EQ(owners(tile->groundParts), (std::vector<uint32_t>{Ground, Tree}));
    EXPECT_EQ(owners(tile->lowerParts), (std::vector<uint32_t>{Wall, Box, Tree, Seat}));
    // A seat's upper part goes under the others' upper parts.
    EXPECT_EQ(owners(tile->topParts), (std::vector<uint32_t>{Seat, Tree, Tree}));
    // A seat's parts are lifted like lower parts; other upper parts are not.
    EXPECT_EQ(tile->topParts[0]->elevation, 10);
    EXPECT_EQ(tile->topParts[2]->elevation, 0);
    EXPECT_EQ(tile->lowerParts.back()->elevation, 10);
}

// The wall stays at elevation 0 even though a box and the sinker are below it, while the box above
// the wall is lifted by 10.
TEST_F(TileTest, OnASinkingStackThingsThatCannotBePickedUpStayOnTheFloor) {
    Tile* tile = MakeTile(Here, {Ground, Box, Sinker, Wall, Box});
    EXPECT_EQ(tile->sink, 4);
    EXPECT_EQ(Elevations(tile->groundParts), (std::vector<int32_t>{0, 0, 10}));
    EXPECT_EQ(Elevations(tile->lowerParts), (std::vector<int32_t>{0, 10}));  // the wall, the box
}

// Five things lift the boxes to 0, 10 and 20. Removing index 0 makes SlowGround the bottom.
// Removing index 1 then takes out a box and refiles the whole stack: SlowGround, Box, Box gives 0,
// 0 and 10, with a height of 20.
TEST_F(TileTest, RemovingBelowTheTopFilesTheStackAgain) {
    Tile* tile = MakeTile(Here, {Ground, SlowGround, Box, Box, Box});
    EXPECT_EQ(Elevations(tile->groundParts), (std::vector<int32_t>{0, 0, 0, 10, 20}));
    tile->RemoveThing(0);
    EXPECT_EQ(tile->groundSpeed, 70);  // the new bottom's speed
    tile->RemoveThing(1);
    EXPECT_EQ(Elevations(tile->groundParts), (std::vector<int32_t>{0, 0, 10}));
    EXPECT_EQ(tile->height, 20);
}

// Box then Sinker; the stair appended on top is lifted by the box's 10 pixels.
TEST_F(TileTest, RemovingTheTopLeavesTheOthersAsTheyAre) {
    Tile* tile = MakeTile(Here, {Box, Sinker});
    // A predicted drop is lifted by the stack and not put on the floor by the sink.
    tile->AppendThing(MakeThing(Stair, Here));
    EXPECT_EQ(tile->groundParts.back()->elevation, 10);
    // Adding a box and removing index 3, which is that box, takes off only the top. The stair
    // keeps its 10 instead of being refiled.
    tile->AddThing(MakeThing(Box, Here));
    tile->RemoveThing(3);
    EXPECT_EQ(tile->groundParts[2]->elevation, 10);
    // Filing the stack again puts it down.
    tile->RemoveThing(0);
    EXPECT_EQ(Elevations(tile->groundParts), (std::vector<int32_t>{0, 0}));
}

// An index past the end appends, so 9 puts the tree on top. Index 0 makes SlowGround the new
// bottom, and the ground speed follows it.
TEST_F(TileTest, InsertingAndReplacingKeepTheStackOrder) {
    Tile* tile = MakeTile(Here, {Ground, Box});
    tile->InsertThing(9, MakeThing(Tree, Here));
    tile->InsertThing(0, MakeThing(SlowGround, Here));
    EXPECT_EQ(ShapeIds(*tile), (std::vector<uint32_t>{SlowGround, Ground, Box, Tree}));
    EXPECT_EQ(tile->groundSpeed, 70);
    // Swapping the box for a wall drops the height to 0, so the wall adds nothing to the height.
    tile->ReplaceThing(2, MakeThing(Wall, Here));
    EXPECT_EQ(ShapeIds(*tile), (std::vector<uint32_t>{SlowGround, Ground, Wall, Tree}));
    EXPECT_EQ(tile->height, 0);

    // A replacement for a place beyond the stack is dropped, and its images with it.
    Shape* stair = core->GetShape(Stair);
    tile->ReplaceThing(4, MakeThing(Stair, Here));
    EXPECT_EQ(ShapeIds(*tile), (std::vector<uint32_t>{SlowGround, Ground, Wall, Tree}));
    EXPECT_TRUE(stair->colorCounts.empty());
}

// Only a creature set to sitting on the tile is turned when its seat is replaced; the standing one
// keeps direction 4.
TEST_F(TileTest, ANewSeatTurnsWhoeverSitsOnIt) {
    Tile* tile = MakeTile(Here, {Ground, Box});
    Creature* sitting = MakeCreature(1, Here);
    Creature* standing = MakeCreature(2, Here);
    sitting->SetSitting(1);
    sitting->direction = standing->direction = 4;
    tile->ReplaceThing(1, MakeThing(Seat, Here));
    EXPECT_EQ(sitting->direction, 2u);  // the seat faces east
    EXPECT_EQ(standing->direction, 4u);
    sitting->direction = 6;
    tile->ReplaceThing(1, MakeThing(Throne, Here));  // a seat that keeps the direction
    EXPECT_EQ(sitting->direction, 6u);
}

// Both changes rebuild the box's parts. The Core's hover part is cleared because it pointed at the
// old part, and the ground list holds the new one.
TEST_F(TileTest, ChangingCountAndColourRebuildsTheThing) {
    Tile* tile = MakeTile(Here, {Ground, Box});
    Item* box = static_cast<Item*>(tile->GetThing(1));
    core->hover.part = box->parts[0].get();
    tile->ChangeThingCount(1, 7);
    EXPECT_EQ(box->count, 7u);
    EXPECT_EQ(core->hover.part, nullptr);
    tile->ChangeThingSubId(1, 0x05102840);
    EXPECT_EQ(box->subId, 0x05102840u);
    ASSERT_EQ(tile->groundParts.size(), 2u);
    EXPECT_EQ(tile->groundParts[1], box->parts[0].get());
    EXPECT_EQ(tile->groundParts[1]->elevation, 0);
}

// The Core's pointers are cleared only when they point at the thing being removed. Removing the
// box leaves the drag on the lamp; removing the lamp clears it and empties the light sources.
TEST_F(TileTest, RemovedThingsLeaveTheCoreAndTheLightSources) {
    Tile* tile = MakeTile(Here, {Ground, Lamp, Box});
    Thing* lamp = tile->GetThing(1);
    ASSERT_EQ(world->lightSources, std::vector<Thing*>{lamp});
    Item* box = static_cast<Item*>(tile->GetThing(2));
    core->drag.dragTo = lamp;
    core->hover.part = box->parts[0].get();
    tile->RemoveThing(2);
    EXPECT_EQ(core->hover.part, nullptr);
    EXPECT_EQ(core->drag.dragTo, lamp);
    tile->RemoveThing(1);
    EXPECT_EQ(core->drag.dragTo, nullptr);
    EXPECT_TRUE(world->lightSources.empty());

    // Deleting the whole tile through its layer also removes its lamp from the world's light
    // sources.
    MakeTile(Position{101, 100, 7}, {Lamp});
    EXPECT_EQ(world->lightSources.size(), 1u);
    world->GetLayer(7)->DeleteTile(101, 100);
    EXPECT_TRUE(world->lightSources.empty());
}

// Each case is a tile holding a single thing, so each column shows what that one shape alone makes
// the tile report.
TEST_F(TileTest, WhatTheStackHolds) {
    const struct {
        uint32_t shape;
        bool ground, flagged, bit15, stair, topSeat, floorKind2, bit13, solid, solidNonBit6;
    } cases[] = {
        // shape       ground flagged bit15  stair  seat   kind2  bit13  solid  nonBit6
        {Ground, true, false, false, false, false, false, false, true, true},
        {Water, true, false, false, false, false, false, false, true, true},
        {Wall, false, false, false, false, false, false, true, true, true},
        {Stair, false, true, false, true, false, false, false, false, false},
        {Hole, false, false, true, true, false, false, false, false, false},
        {Seat, false, false, false, false, true, false, false, false, false},
        {FloorKind2, false, false, false, false, false, true, false, false, false},
        {Glass, true, false, false, false, false, false, false, true, false},
        {Partition, false, false, false, false, false, false, false, false, false},
        {Box, false, false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        Tile* tile = MakeTile(Here, {c.shape});
        EXPECT_EQ(tile->HasGround(), c.ground) << c.shape;
        EXPECT_EQ(tile->HasFlaggedThing(), c.flagged) << c.shape;
        EXPECT_EQ(tile->HasBit15Thing(), c.bit15) << c.shape;
        EXPECT_EQ(tile->GetTopBit15Thing() != nullptr, c.bit15) << c.shape;
        EXPECT_EQ(tile->HasStairThing(), c.stair) << c.shape;
        EXPECT_EQ(tile->IsTopSeat(), c.topSeat) << c.shape;
        EXPECT_EQ(tile->HasFloorKind2(), c.floorKind2) << c.shape;
        EXPECT_EQ(tile->HasBit13Thing(), c.bit13) << c.shape;
        EXPECT_EQ(tile->HasSolidThing(), c.solid) << c.shape;
        EXPECT_EQ(tile->HasSolidNonBit6Thing(), c.solidNonBit6) << c.shape;
    }
}

// IsTopSeat looks only at the top thing, so the seat counts until a box is put on it.
// GetTopBit15Thing returns the hole at index 3 rather than the lower one at index 1.
TEST_F(TileTest, SeatsAndHolesAreFoundFromTheTop) {
    Tile* tile = MakeTile(Here, {Ground, Hole, Box, Hole, Seat});
    EXPECT_TRUE(tile->IsTopSeat());
    EXPECT_EQ(tile->GetTopBit15Thing(), tile->GetThing(3));
    tile->AddThing(MakeThing(Box, Here));
    EXPECT_FALSE(tile->IsTopSeat());
    // Effects count as neither solid nor sheltering.
    Tile* flash = MakeTile(Position{101, 100, 7}, {});
    flash->AddThing(MakeThing(Wall, Here, ItemEffect));
    EXPECT_FALSE(flash->HasSolidThing());
    EXPECT_FALSE(flash->HasSolidNonBit6Thing());
}

// A tile blocks the walker when it has no ground, only a box, water, or a wall, or when another
// creature stands there. A box on top of ground does not block, and a creature is never blocked by
// itself.
TEST_F(TileTest, WhoMayWalkOntoATile) {
    Creature* walker = MakeCreature(1, Position{99, 100, 7});
    Tile* ground = MakeTile(Here, {Ground});
    EXPECT_FALSE(ground->IsBlockedFor(walker));
    Creature* other = MakeCreature(2, Here);
    EXPECT_TRUE(ground->IsBlockedFor(walker));  // walkable ground, but someone stands there
    EXPECT_FALSE(ground->IsBlockedFor(other));
    EXPECT_TRUE(MakeTile(Position{101, 100, 7}, {})->IsBlockedFor(walker));  // no ground
    EXPECT_TRUE(MakeTile(Position{102, 100, 7}, {Box})->IsBlockedFor(walker));
    EXPECT_TRUE(MakeTile(Position{103, 100, 7}, {Water})->IsBlockedFor(walker));
    EXPECT_TRUE(MakeTile(Position{104, 100, 7}, {Ground, Wall})->IsBlockedFor(walker));
    EXPECT_FALSE(MakeTile(Position{105, 100, 7}, {Ground, Box})->IsBlockedFor(walker));
}

// The avoided tile does not block plain walking. It blocks a path only when it is neither the
// start nor the end, and the end's floor must match too: the same x and y on floor 6 still blocks.
TEST_F(TileTest, AnAvoidedTileBlocksAPathOnlyBetweenItsEnds) {
    Creature* walker = MakeCreature(1, Position{90, 90, 7});
    Tile* tile = MakeTile(Here, {Avoided});
    const Position start{90, 90, 7}, elsewhere{95, 95, 7};
    EXPECT_FALSE(tile->IsBlockedFor(walker));
    EXPECT_TRUE(tile->IsBlockedForPath(walker, start, elsewhere));
    EXPECT_FALSE(tile->IsBlockedForPath(walker, start, Here));
    EXPECT_FALSE(tile->IsBlockedForPath(walker, Here, elsewhere));
    EXPECT_TRUE(
        tile->IsBlockedForPath(walker, start, Position{100, 100, 6}));  // floors compared too
}

// Adding a creature twice keeps one entry, and adding it to another tile takes it off the first.
// AddWalker likewise takes the creature out of the between list.
TEST_F(TileTest, ACreatureStandsOnOneTileAndIsDrawnFromOne) {
    Tile* tile = world->CreateTile(Here);
    Tile* next = world->CreateTile(Position{101, 100, 7});
    Creature* creature = MakeCreature(1, Position{99, 100, 7});
    tile->AddCreature(creature);
    tile->AddCreature(creature);
    EXPECT_EQ(tile->creatures, std::vector<Creature*>{creature});
    next->AddCreature(creature);
    EXPECT_TRUE(tile->creatures.empty());
    EXPECT_EQ(next->creatures, std::vector<Creature*>{creature});

    tile->AddBetweenWalker(creature);
    tile->AddWalker(creature);
    EXPECT_TRUE(tile->betweenWalkers.empty());
    EXPECT_EQ(tile->walkers, std::vector<Creature*>{creature});
    // next holds the creature as standing while tile draws it as a walker. next's removal clears
    // only its own list.
    next->RemoveCreature(creature);  // not the tile it is drawn from
    EXPECT_EQ(tile->walkers, std::vector<Creature*>{creature});
    EXPECT_TRUE(next->creatures.empty());
    tile->RemoveCreature(creature);
    EXPECT_TRUE(tile->walkers.empty());
}

// A creature half-way through a diagonal step leaves the between list of the tile it is drawn
// from, and only of that one.
TEST_F(TileTest, ACreatureBetweenTilesLeavesTheTileItIsDrawnFrom) {
    Tile* tile = world->CreateTile(Here);
    Tile* next = world->CreateTile(Position{101, 100, 7});
    Creature* creature = MakeCreature(1, Position{99, 100, 7});
    tile->AddBetweenWalker(creature);
    next->RemoveBetweenWalker(creature);
    EXPECT_EQ(tile->betweenWalkers, std::vector<Creature*>{creature});
    tile->RemoveBetweenWalker(creature);
    EXPECT_TRUE(tile->betweenWalkers.empty());
    next->AddBetweenWalker(creature);
    EXPECT_TRUE(tile->betweenWalkers.empty());
    EXPECT_EQ(next->betweenWalkers, std::vector<Creature*>{creature});
}

// Deleting the tile through its layer clears the standing tile of the creature standing there and
// the draw tile of the walker.
TEST_F(TileTest, ATileAndTheCreaturesOnItLetGoOfEachOther) {
    Tile* tile = world->CreateTile(Here);
    Creature* standing = MakeCreature(1, Position{99, 100, 7});
    Creature* walking = MakeCreature(2, Position{98, 100, 7});
    tile->AddCreature(standing);
    tile->AddWalker(walking);
    world->GetLayer(Here.z)->DeleteTile(Here.x, Here.y);
    EXPECT_EQ(standing->standingTile, nullptr);
    EXPECT_EQ(walking->drawTile, nullptr);

    tile = world->CreateTile(Here);
    Creature* leaving = MakeCreature(3, Position{97, 100, 7});
    tile->AddCreature(leaving);
    // Removing a creature from the world takes it off the tile it stands on as well.
    world->RemoveCreature(leaving);
    EXPECT_TRUE(tile->creatures.empty());
}

// Dropping takes the creature out of the tile, the world's list and lookup by id, the Core's hover
// and its targets. When it is the player, Core's player is cleared too.
TEST_F(TileTest, DroppingACreatureTakesItOutOfTheWorld) {
    Creature* player = MakeCreature(1, Here, "Me");
    Creature* other = MakeCreature(2, Here);
    core->player = player;
    core->hover.creature = other;
    core->targets = {other, player};
    Tile* tile = world->GetTileXY(Here.x, Here.y, Here.z);
    tile->DropCreature(other);
    EXPECT_EQ(tile->creatures, std::vector<Creature*>{player});
    EXPECT_EQ(world->creatures, std::vector<Creature*>{player});
    EXPECT_EQ(core->hover.creature, nullptr);
    EXPECT_EQ(core->targets, std::vector<Creature*>{player});
    EXPECT_EQ(world->GetCreature(2), nullptr);
    tile->DropCreature(player);
    EXPECT_EQ(core->player, nullptr);
    EXPECT_TRUE(core->targets.empty());
}

// Only a tile with a climbable thing reports success. With a player and a recording connection,
// one opcode 49 is sent.
TEST_F(TileTest, UsingTheClimbableThingSendsItsStackIndex) {
    EXPECT_FALSE(MakeTile(Position{101, 100, 7}, {Ground, Box})->UseFlaggedThing());
    Tile* tile = MakeTile(Here, {Ground, Stair, Stair});
    EXPECT_TRUE(tile->UseFlaggedThing());  // without a connection nothing is sent
    core->player = MakeCreature(1, Position{99, 100, 7});
    RecordingConnection connection(core);
    EXPECT_TRUE(tile->UseFlaggedThing());
    EXPECT_EQ(connection.SentOpcodes(1), std::vector<uint8_t>{49});
}

// Adds the recording driver so that every drawing call can be compared as text.
class TileDrawing : public WorldData {
protected:
    void SetUp() override {
        WorldData::SetUp();
        RecordingDriver::Install();
    }
};

// Traced from the tile at (64, 32): the wall, 64 tall, is moved up 32 to (64, 0), and the trunk is
// moved 10 up and left to (54, 22).
TEST_F(TileDrawing, PaintsGroundLowerAndUpperPartsInOrder) {
    Tile* tile = MakeTile(Here, {Ground, Wall, Box, Tree});
    Drawn();
    tile->Draw(64, 32);
    // The ground; the 32 x 64 wall; the movable box one pixel up and left; the trunk lifted by
    // the box's 10 pixels; the 64 x 64 canopy over everything.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"DrawImage(64,32,img:0)", "DrawImage(64,0,img:0)",
                                                 "DrawImage(63,31,img:0)", "DrawImage(54,22,img:0)",
                                                 "DrawImage(32,0,img:0)"}));
}

// Three calls: the ground, the box, then the tinted outline of the box.
TEST_F(TileDrawing, TheThingUnderThePointerIsOutlinedWhenItCanBeMoved) {
    Tile* tile = MakeTile(Here, {Ground, Box});
    Item* box = static_cast<Item*>(tile->GetThing(1));
    core->hover.part = box->parts[0].get();
    Drawn();
    tile->Draw(0, 0);
    const std::vector<std::string> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1], "DrawImage(-1,-1,img:0)");
    // The outline is one pixel larger on each side, drawn one pixel up and left of the image.
    EXPECT_EQ(drawn[2], "DrawImageTinted(-2,-2,0x78E0E0E0,img:0)");

    // The ground is hovered but is not movable, so only its image and the box's are drawn.
    core->hover.part =
        static_cast<Item*>(tile->GetThing(0))->parts[0].get();  // the ground stays put
    tile->Draw(0, 0);
    EXPECT_EQ(Drawn().size(), 2u);
}

// Only the 64-pixel wall, which reaches into the tile above, is drawn at (0, -32); the ground
// image that stays inside the tile is not drawn.
TEST_F(TileDrawing, CoverClassHidesImagesThatStayInTheirTile) {
    Tile* tile = MakeTile(Here, {Ground, Wall});
    tile->coverClass = CoverEdge;
    Drawn();
    tile->Draw(0, 0);
    EXPECT_EQ(Drawn(), std::vector<std::string>{"DrawImage(0,-32,img:0)"});
}

// At 150 ms the entering door is replaced by a new idle door in the same place. At 200 ms the
// flash, which has no successor, is removed and the door moves down to index 1.
TEST_F(TileDrawing, FinishedAnimationsLeaveOrMakeWayForTheirSuccessor) {
    Tile* tile = MakeTile(Here, {Ground});
    tile->AddThing(MakeThing(Flash, Here, ItemEffect));
    tile->AddThing(MakeThing(Door, Here, ItemEnter));
    Thing* door = tile->GetThing(2);
    core->frameTimeMs = Start + 150;  // the door's enter animation is at its last keyframe
    tile->Draw(0, 0);
    ASSERT_EQ(ShapeIds(*tile), (std::vector<uint32_t>{Ground, Flash, Door}));
    EXPECT_NE(tile->GetThing(2), door);
    EXPECT_EQ(static_cast<Item*>(tile->GetThing(2))->kind, uint32_t(ItemIdle));
    core->frameTimeMs = Start + 200;  // the flash has played its two keyframes
    tile->Draw(0, 0);
    EXPECT_EQ(ShapeIds(*tile), (std::vector<uint32_t>{Ground, Door}));
}

// The flash's removal shifts the door down one place in the same frame, and the idle successor
// must still land on the door's new index.
TEST_F(TileDrawing, SuccessorTakesThePlaceOfItsThingAfterAnEarlierRemoval) {
    Tile* tile = MakeTile(Here, {Ground});
    tile->AddThing(MakeThing(Flash, Here, ItemEffect));
    tile->AddThing(MakeThing(Door, Here, ItemEnter));
    core->frameTimeMs = Start + 200;  // both run out in the same frame
    tile->Draw(0, 0);
    ASSERT_EQ(ShapeIds(*tile), (std::vector<uint32_t>{Ground, Door}));
    EXPECT_EQ(static_cast<Item*>(tile->GetThing(1))->kind, uint32_t(ItemIdle));
}

// Overhangs last one frame: Draw empties the list after drawing them.
TEST_F(TileDrawing, OverhangsAreDrawnOnceAndForgotten) {
    Tile* tile = MakeTile(Here, {Ground});
    Creature* creature = MakeCreature(1, Position{99, 100, 7});
    tile->AddOverhang(creature, 2, 1);
    tile->Draw(0, 0);
    EXPECT_TRUE(tile->overhangs.empty());
}

// A box of count 5 on a source tile at (90, 90) is being dragged; useItemX and useItemY name that
// source. The pointer is over the target, and a click is armed.
class DropPreview : public TileDrawing {
protected:
    void SetUp() override {
        TileDrawing::SetUp();
        source = MakeTile(Position{90, 90, 7}, {Ground});
        source->AddThing(MakeThing(Box, Position{90, 90, 7}, ItemIdle, 5));
        target = MakeTile(Here, {Ground, Box});
        core->drag.dragTo = source->GetThing(1);
        core->drag.useItemX = 90;
        core->drag.useItemY = 90;
        core->hover.tile = target;
        core->inputModes[InputClickArmed] = 1;
        Drawn();
    }
    // Puts back the fake platform's key handler, which ShiftShowsASinglePiece replaces.
    void TearDown() override {
        platform.keyState = keyState;
        TileDrawing::TearDown();
    }
    // Drawn for the tile at (64, 32): x and y apart, so that neither is taken for the other.
    std::vector<std::string> Previews() {
        target->DrawDropPreview(64, 32);
        return Drawn();
    }

    Tile* source = nullptr;
    Tile* target = nullptr;
    int16_t (*keyState)(int) = platform.keyState;  // the fake platform's
};

// 53 = 64 - 1 - 10 and 21 = 32 - 1 - 10: one pixel up and left for the box image, then 10 for the
// box already on the target. The dragged box's elevation is raised for the preview only.
TEST_F(DropPreview, ShowsTheDraggedThingLiftedByTheStack) {
    // The box's image, one pixel up and left, lifted by the target's 10 pixels.
    EXPECT_EQ(Previews(), std::vector<std::string>{"DrawImageTinted(53,21,0x60FFFFFF,img:0)"});
    EXPECT_EQ(static_cast<Item*>(core->drag.dragTo)->parts[0]->elevation, 0);  // put back
}

// Every step removes one condition and restores it before the next, so each empty result comes
// from that condition alone: use-with mode, no armed click, hovering the source, water at the
// bottom, a NoDrop thing, or a source at the target's own position.
TEST_F(DropPreview, OnlyOverAFreeGroundTileOtherThanTheSource) {
    core->inputModes[InputUseWith] = 1;
    EXPECT_TRUE(Previews().empty());
    core->inputModes[InputUseWith] = 0;
    core->inputModes[InputClickArmed] = 0;
    EXPECT_TRUE(Previews().empty());
    core->inputModes[InputClickArmed] = 1;
    core->hover.tile = source;
    EXPECT_TRUE(Previews().empty());
    core->hover.tile = target;
    target->InsertThing(0, MakeThing(Water, Here));
    EXPECT_TRUE(Previews().empty());
    target->RemoveThing(0);
    target->AddThing(MakeThing(NoDrop, Here));
    EXPECT_TRUE(Previews().empty());
    target->RemoveThing(2);
    core->drag.useItemX = Here.x;
    core->drag.useItemY = Here.y;
    EXPECT_TRUE(Previews().empty());
    // A source in the same column or row is another tile.
    core->drag.useItemY = uint16_t(Here.y + 1);
    EXPECT_EQ(Previews().size(), 1u);
    core->drag.useItemX = uint16_t(Here.x + 1);
    core->drag.useItemY = Here.y;
    EXPECT_EQ(Previews().size(), 1u);
    // Not while a spell waits for its target, nor for a thing that cannot be picked up.
    core->inputModes[InputSpellTarget] = 1;
    EXPECT_TRUE(Previews().empty());
    core->inputModes[InputSpellTarget] = 0;
    // The stair is movable, yet no preview is drawn for it.
    std::unique_ptr<Item> stair(MakeThing(Stair, Position{90, 90, 7}));
    ASSERT_TRUE(stair->movable);
    core->drag.dragTo = stair.get();
    EXPECT_TRUE(Previews().empty());
    core->drag.dragTo = nullptr;
}

TEST_F(DropPreview, ShiftShowsASinglePiece) {
    // Reports the shift key as held, with the high bit set, and every other key as up.
    platform.keyState = [](int key) -> int16_t { return key == VK_SHIFT ? int16_t(0x8000) : 0; };
    const Shape* box = core->GetShape(Box);
    EXPECT_EQ(Previews(), std::vector<std::string>{"DrawImageTinted(53,21,0x60FFFFFF,img:0)"});
    EXPECT_EQ(box->colorCounts.at(0), 2u);  // the piece was let go again
}

}  // namespace
