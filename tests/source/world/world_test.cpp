/*
 * Checks World's floors, tile lookups, view rebuild, drawing, creature bookkeeping and popup menus
 * by building small scenes on the WorldData fixture and reading back World's tables and flags.
 * WorldTest adds helpers that place the player and tiles around Here, so most tests only need to
 * call RebuildView and compare cover, occlusion, fade and sky tables. Drawing is checked through
 * the recording driver; LogDrawing wraps its DrawImage so that Logged can pair each image with the
 * drawing origin in force. WorldMenus swaps the platform's key state for FakeKeys to simulate held
 * modifiers, and restores it in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "driver/gfxdriver.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/worlddata.h"
#include "windows/game/action.h"
#include "world/creature.h"
#include "world/effectlist.h"
#include "world/layer.h"
#include "world/motions.h"
#include "world/throws.h"
#include "world/tile.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using namespace WorldShape;

// The player's usual position, on floor 7, which most scenes are built around.
constexpr Position Here{100, 100, 7};

// Floors come back in the order of world.layers, so comparing against a sorted list checks that
// layers are kept sorted by z.
std::vector<int32_t> Floors(const World& world) {
    std::vector<int32_t> floors;
    for (const Layer* layer : world.layers) floors.push_back(layer->z);
    return floors;
}

// Frames and images drawn through the recording driver, each image with the drawing origin in
// force when it was drawn.
std::vector<std::string> drawnOrigins;
// The DrawImage that was current when LogDrawing ran; the wrapper forwards every call to it, so
// the images still reach the recording log.
GfxDrawImageFn recordDrawImage = nullptr;

// Install runs before DrawImage is saved, so the saved function is the recording driver's and each
// wrapped draw still lands in the log Logged reads.
void LogDrawing() {
    RecordingDriver::Install();
    drawnOrigins.clear();
    recordDrawImage = GfxDriver::DrawImage;
    // The lambda captures nothing and so converts to a plain function pointer; it reaches the
    // origins list and the saved function through globals. It appends exactly one origin per
    // image, in call order.
    GfxDriver::DrawImage = [](float x, float y, GfxImage* image) {
        drawnOrigins.push_back(std::to_string(int(gfxState.originX)) + "," +
                               std::to_string(int(gfxState.originY)));
        recordDrawImage(x, y, image);
    };
}

// Pairs the n-th DrawImage entry of the log with the n-th recorded origin and keeps only frame
// begins and ends besides. at() throws out_of_range if the log holds more images than the wrapper
// saw.
std::vector<std::string> Logged() {
    std::vector<std::string> logged;
    size_t image = 0;
    for (const std::string& call : RecordingDriver::Take()) {
        // rfind with position 0 is a starts-with test.
        if (call.rfind("DrawImage(", 0) == 0)
            logged.push_back(call + " at " + drawnOrigins.at(image++));
        else if (call.rfind("BeginFrame", 0) == 0 || call.rfind("EndFrame", 0) == 0)
            logged.push_back(call);
    }
    // Cleared because Take empties the log, so the next call must count images from the first
    // origin again.
    drawnOrigins.clear();
    return logged;
}

// Fixture for the view tests: RebuildView(9) sets the ceiling to 10, which is the cover value of a
// cell with nothing over it.
class WorldTest : public WorldData {
protected:
    // The player's creature, standing on the tile of its position.
    Creature* MakePlayer(Position at = Here) {
        // Creature id 1, registered on the tile at its position.
        core->player = MakeCreature(1, at, "Me");
        return core->player;
    }
    // Fills the view window about the player's position on a floor with things of a shape.
    void Cover(uint8_t z, uint32_t shapeId) {
        // The cells come from the view about Here, not about the player, so a player elsewhere
        // gets a window that is off-centre.
        ForEachViewCell(Here, [&](const ViewCell& cell) {
            MakeTile(Position{cell.x, cell.y, z}, {shapeId});
        });
    }
    // Cover values are floor numbers: the lowest floor covering the cell, or the ceiling when
    // nothing does.
    uint8_t CoverAt(int32_t x, int32_t y) const { return world->cover[SlotIndex(x, y)]; }
    // Dereferences without a check: the tile must exist on that floor.
    uint8_t CoverClassAt(uint16_t x, uint16_t y, uint8_t z) {
        return world->GetTileXY(x, y, z)->coverClass;
    }
    // Remakes the World as entering the game with the floor fades on makes it.
    void UseFloorFades() {
        // Creatures are detached first so the core drops its player, target and hover pointers
        // before their world goes. The layers option has to be set before the new World is built,
        // because the fade images are made at construction.
        world->DetachCreatures();
        delete world;
        core->options.layers = 1;
        world = core->world = new World(core);
    }
};

// GetLayer creates a missing floor in sorted position and returns the existing object for a floor
// it already has; FindLayer never creates one.
TEST_F(WorldTest, FloorsAreCreatedOnDemandInOrder) {
    Layer* seven = world->GetLayer(7);
    for (uint8_t z : {5, 9, 6, 7, 0}) world->GetLayer(z);
    EXPECT_EQ(Floors(*world), (std::vector<int32_t>{0, 5, 6, 7, 9}));
    EXPECT_EQ(world->GetLayer(7), seven);
    EXPECT_EQ(world->FindLayer(8), nullptr);
    EXPECT_EQ(world->layers.size(), 5u);
}

// A lookup on a floor that has no tile still creates that floor's layer, as the {6, 7} list shows.
TEST_F(WorldTest, TileLookupsGoThroughTheFloor) {
    Tile* tile = world->CreateTile(Here);
    EXPECT_EQ(world->GetTile(Here.Packed(), 7), tile);
    EXPECT_EQ(world->GetTileXY(100, 100, 7), tile);
    EXPECT_EQ(world->GetTile(Here.Packed(), 6), nullptr);
    EXPECT_EQ(Floors(*world), (std::vector<int32_t>{6, 7}));
    // The tile a creature registered on is found even when its slot's position was replaced.
    const Position wrapped{127, 100, 7};
    // x 127 lands in the same slot as Here, so the plain lookup sees a position mismatch, while
    // GetTileIfExists finds the tile.
    EXPECT_EQ(world->GetTile(wrapped.Packed(), 7), nullptr);
    EXPECT_EQ(world->GetTileIfExists(wrapped.Packed(), 7), tile);
    EXPECT_EQ(world->GetTileIfExists(Position{100, 101, 7}.Packed(), 7), nullptr);
}

// With no player nothing is treated as covering: every cover entry is the ceiling and no cell is
// occluded.
TEST_F(WorldTest, WithoutAPlayerTheViewKeepsEverythingUpToTheCeiling) {
    MakeTile(Here, {Ground});
    MakeTile(Position{100, 100, 8}, {Roof});
    world->RebuildView(9);
    EXPECT_EQ(world->ceiling, 10);
    EXPECT_TRUE(std::all_of(std::begin(world->cover), std::end(world->cover),
                            [](uint8_t v) { return v == 10; }));
    EXPECT_TRUE(std::all_of(std::begin(world->occlusion), std::end(world->occlusion),
                            [](uint8_t v) { return v == 0; }));
    world->RebuildView(255);
    // 255 + 1 is not taken as the ceiling: the value stays at 255 instead of wrapping to 0.
    EXPECT_EQ(world->ceiling, 255);  // the highest floor the tables hold, not 0
}

// The creature is made with new and added directly, so no tile or layer exists; the rebuild must
// create no floors and leave both drawFloor and visibleLayers at zero.
TEST_F(WorldTest, APlayerWithoutFloorsHidesNothing) {
    core->player = new Creature(core, 1, Walker, 0, {}, Here, "Me", 100, 100, 0);
    world->AddCreature(core->player);
    world->RebuildView(7);
    EXPECT_EQ(world->drawFloor, 0);
    EXPECT_TRUE(world->layers.empty());
    EXPECT_EQ(world->visibleLayers, 0u);
}

// The roof over the player is flood-filled: 100 to 102 are covered at floor 8, and their ground
// neighbours 99 and 103 stay at the ceiling. The roof at (110, 105) does not join it and covers
// nothing. viewTop stays at the player's own floor.
TEST_F(WorldTest, ARoofOverThePlayerCoversTheCellsConnectedToIt) {
    MakePlayer();
    for (uint16_t x = 98; x <= 104; ++x) MakeTile(Position{x, 100, 7}, {Ground});
    for (uint16_t x : {100, 101, 102}) MakeTile(Position{x, 100, 8}, {Roof});
    MakeTile(Position{110, 105, 8}, {Roof});  // another roof, not joined to this one
    world->RebuildView(9);
    EXPECT_EQ(world->roofFloor[SlotIndex(100, 100)], 8);
    for (int32_t x : {100, 101, 102}) EXPECT_EQ(CoverAt(x, 100), 8) << x;
    for (int32_t x : {99, 103}) EXPECT_EQ(CoverAt(x, 100), 10) << x;
    EXPECT_EQ(CoverAt(110, 105), 10);
    EXPECT_EQ(world->viewTop, 7);
}

// The roof two floors up sits one cell north-west of the player, and that cell is marked at 9
// while the player's own cell stays uncovered.
TEST_F(WorldTest, ARoofNorthWestOfThePlayerCountsToo) {
    MakePlayer();
    MakeTile(Position{99, 99, 9}, {Roof});
    world->RebuildView(9);
    EXPECT_EQ(CoverAt(99, 99), 9);
    EXPECT_EQ(CoverAt(100, 100), 10);
}

// Neither roof is over the player, so viewTop is the highest floor that has tiles and is not above
// the ceiling. Floor 12 only counts once the ceiling is raised by the call with 20.
TEST_F(WorldTest, FloorsAboveWithoutARoofRaiseTheViewTop) {
    MakePlayer();
    MakeTile(Position{105, 100, 8}, {Roof});
    MakeTile(Position{105, 100, 12}, {Roof});
    world->RebuildView(9);
    EXPECT_EQ(world->viewTop, 8);  // floor 12 is above the ceiling
    world->RebuildView(20);
    EXPECT_EQ(world->viewTop, 12);
}

// The roof is not over the player, yet it is found and filled through the FloorKind2 tile one cell
// east. The fill covers 102 and the joined 103.
TEST_F(WorldTest, AFloorKindTwoBesideThePlayerRoofsTheCellBeyond) {
    MakePlayer();
    MakeTile(Position{101, 100, 7}, {FloorKind2});
    MakeTile(Position{102, 100, 8}, {Roof});
    MakeTile(Position{103, 100, 8}, {Roof});
    world->RebuildView(9);
    EXPECT_EQ(world->roofFloor[SlotIndex(102, 100)], 8);
    EXPECT_EQ(CoverAt(102, 100), 8);
    EXPECT_EQ(CoverAt(103, 100), 8);
    EXPECT_EQ(world->viewTop, 7);
}

// Only (101, 101) has a roof directly above the player's floor, so it is the cell whose occlusion
// reads 8. The 2 x 2 roof over (104..105, 104..105) closes all three neighbours of (105, 105). The
// roof tile itself is classed CoverNone.
TEST_F(WorldTest, CoverClassesFollowTheClosedFloorsAbove) {
    MakePlayer();
    for (Position at : {Position{101, 101, 7}, Position{105, 105, 7}, Position{113, 100, 7},
                        Position{112, 100, 7}})
        MakeTile(at, {Ground});
    MakeTile(Position{101, 101, 8}, {Roof});
    for (Position at : {Position{104, 104, 8}, Position{104, 105, 8}, Position{105, 104, 8},
                        Position{105, 105, 8}})
        MakeTile(at, {Roof});
    world->RebuildView(9);
    EXPECT_EQ(world->occlusion[SlotIndex(101, 101)], 8);
    EXPECT_EQ(CoverClassAt(101, 101, 8), CoverNone);
    EXPECT_EQ(CoverClassAt(101, 101, 7), CoverEdge);    // open to the north-west
    EXPECT_EQ(CoverClassAt(105, 105, 7), CoverHidden);  // closed on all three sides
    EXPECT_EQ(CoverClassAt(112, 100, 7), CoverNone);
    EXPECT_EQ(CoverClassAt(113, 100, 7), CoverEdge);  // beyond the visible field

    // With showAll on, the rebuild clears the hidden class and counts every layer as visible.
    world->showAll = 1;
    world->RebuildView(9);
    EXPECT_EQ(CoverClassAt(105, 105, 7), CoverNone);
    EXPECT_EQ(world->visibleLayers, uint32_t(world->layers.size()));
}

TEST_F(WorldTest, ACellUnderAClosedFloorIsHiddenOnlyWhenAllThreeNeighboursAreClosedToo) {
    MakePlayer();
    // Each tile lies under a roof, with roofs over its north-west, west and north neighbours
    // but the one named.
    enum Open { NorthWest, West, North, None };
    const struct {
        uint16_t x;
        Open open;
        uint8_t coverClass;
    } cases[] = {{102, NorthWest, CoverEdge},
                 {105, West, CoverEdge},
                 {108, North, CoverEdge},
                 {111, None, CoverHidden}};
    constexpr uint16_t y = 104;
    for (const auto& c : cases) {
        MakeTile(Position{c.x, y, 7}, {Ground});
        MakeTile(Position{c.x, y, 8}, {Roof});
        // The cast is needed because c.x - 1 is an int that is not a constant; y - 1 is a constant
        // that fits, so braces accept it without one.
        if (c.open != NorthWest) MakeTile(Position{uint16_t(c.x - 1), y - 1, 8}, {Roof});
        if (c.open != West) MakeTile(Position{uint16_t(c.x - 1), y, 8}, {Roof});
        if (c.open != North) MakeTile(Position{c.x, y - 1, 8}, {Roof});
    }
    world->RebuildView(9);
    for (const auto& c : cases) EXPECT_EQ(CoverClassAt(c.x, y, 7), c.coverClass) << c.x;
}

// Roofs fill floor 6 under the player, so drawFloor becomes 6 and floor 5 below it is hidden. Only
// floors 6 and 7 count as visible.
TEST_F(WorldTest, FloorsBelowTheClosedFloorOfTheInnerViewAreHidden) {
    MakePlayer();
    Cover(6, Roof);
    MakeTile(Position{100, 100, 5}, {Ground});
    world->RebuildView(9);
    EXPECT_EQ(world->drawFloor, 6);
    EXPECT_EQ(world->FindLayer(5)->hidden, 1);
    EXPECT_EQ(world->FindLayer(6)->hidden, 0);
    EXPECT_EQ(world->FindLayer(7)->hidden, 0);
    EXPECT_EQ(world->visibleLayers, 2u);

    // A hole in the floor shows the floors below it at once; closing it hides them again only
    // one rebuild later.
    world->GetLayer(6)->DeleteTile(100, 100);
    // Opening the hole drops drawFloor to 0 in the same rebuild. Closing it records solidFloor at
    // once, but drawFloor only follows on the rebuild after that.
    world->RebuildView(9);
    EXPECT_EQ(world->drawFloor, 0);
    EXPECT_EQ(world->FindLayer(5)->hidden, 0);
    MakeTile(Position{100, 100, 6}, {Roof});
    world->RebuildView(9);
    EXPECT_EQ(world->drawFloor, 0);
    EXPECT_EQ(world->solidFloor, 6);
    world->RebuildView(9);
    EXPECT_EQ(world->drawFloor, 6);
}

// UpdateHidden hides a layer when every cell is covered at its own floor, or when cover lies above
// it but every tile it holds is CoverHidden. One ordinary tile makes it visible again.
TEST_F(WorldTest, ALayerWithNothingUncoveredIsHidden) {
    MakePlayer();
    Layer* layer = world->GetLayer(5);
    layer->CreateTile(100, 100)->coverClass = CoverHidden;
    std::fill(std::begin(world->cover), std::end(world->cover), 5);
    layer->UpdateHidden(Here);
    EXPECT_EQ(layer->hidden, 1);  // every cell covered at its floor
    std::fill(std::begin(world->cover), std::end(world->cover), 6);
    layer->UpdateHidden(Here);
    EXPECT_EQ(layer->hidden, 1);  // the one tile is of class 3
    layer->CreateTile(101, 100);
    layer->UpdateHidden(Here);
    EXPECT_EQ(layer->hidden, 0);
}

// Cover 8 lies above floor 7, so no cell is covered. Cells are 32 pixels from the window corner at
// (91, 93), drawn row by row. Row 0 column 0 gives (0,0); row 7 gives column -2 at -64 and column
// 9 (x 100) at 288.
TEST_F(WorldTest, LayersDrawTheirCellsInWindowOrder) {
    Layer* layer = world->GetLayer(7);
    MakeTile(Here, {Ground});
    MakeTile(Position{91, 93, 7}, {Ground});   // column 0, row 0
    MakeTile(Position{89, 100, 7}, {Ground});  // column -2, row 7
    std::fill(std::begin(world->cover), std::end(world->cover), 8);
    RecordingDriver::Install();
    layer->Draw(Here);
    EXPECT_EQ(RecordingDriver::Take(),
              (std::vector<std::string>{"DrawImage(0,0,img:0)", "DrawImage(-64,224,img:0)",
                                        "DrawImage(288,224,img:0)"}));
    // Cells whose reveal is fading in come from the fade image.
    world->revealedFlag = 1;
    // 255 marks a cell with no reveal. With the flag set, Here's cell revealed from floor 7 drops
    // out of Draw, which leaves two images.
    std::fill(std::begin(world->revealedFrom), std::end(world->revealedFrom), 255);
    world->revealedFrom[SlotIndex(100, 100)] = 7;
    layer->Draw(Here);
    EXPECT_EQ(RecordingDriver::Take().size(), 2u);
    // Draw would also skip this cell, but DrawAll ignores both the cover and the fade and draws
    // all three.
    world->cover[SlotIndex(91, 93)] = 7;  // covered at this floor
    layer->DrawAll(Here);
    EXPECT_EQ(RecordingDriver::Take().size(), 3u);
    // A hidden layer draws nothing at all.
    layer->hidden = 1;
    layer->Draw(Here);
    EXPECT_TRUE(RecordingDriver::Take().empty());
}

// The fade images take only floors above the player's: its own floor is never faded, whatever
// the cover tables say.
TEST_F(WorldTest, FadeImagesTakeOnlyTheFloorsAboveThePlayer) {
    // The tables mark every cell as both revealed and newly covered from floor 7. Only the floor-8
    // roof is drawn, one image for each of the two fade passes.
    MakeTile(Here, {Ground});
    MakeTile(Position{100, 100, 8}, {Roof});
    std::fill(std::begin(world->cover), std::end(world->cover), 9);
    std::fill(std::begin(world->revealedFrom), std::end(world->revealedFrom), 7);
    std::fill(std::begin(world->coverPrev), std::end(world->coverPrev), 9);
    std::fill(std::begin(world->coveredFrom), std::end(world->coveredFrom), 7);
    RecordingDriver::Install();
    for (uint8_t z : {7, 8}) {
        SCOPED_TRACE(int(z));
        Layer* layer = world->GetLayer(z);
        layer->DrawRevealed(Here);
        EXPECT_EQ(RecordingDriver::Take().size(), z == 8 ? 1u : 0u);
        layer->DrawNewlyCovered(Here);
        EXPECT_EQ(RecordingDriver::Take().size(), z == 8 ? 1u : 0u);
    }
}

// First rebuild: there is no previous cover to compare with, so neither fade flag is set.
TEST_F(WorldTest, FloorFadesCompareTheCoverWithTheLastRebuild) {
    UseFloorFades();
    ASSERT_NE(world->fadeInTarget, nullptr);
    ASSERT_NE(world->fadeOutTarget, nullptr);
    Creature* player = MakePlayer();
    MakeTile(Here, {Ground});
    for (uint16_t x : {100, 101}) MakeTile(Position{x, 100, 8}, {Roof});
    world->RebuildView(9);
    EXPECT_EQ(world->revealedFlag, 0);  // the first rebuild makes no comparison
    EXPECT_EQ(world->coveredFlag, 0);
    EXPECT_EQ(world->viewJumped, 0);

    // Leaving the house: the roof cells are revealed.
    world->GetLayer(8)->DeleteTile(100, 100);
    // The frame time is set before the rebuild so that fadeIn.start can be checked against it.
    core->frameTimeMs = Start + 5;
    LogDrawing();
    // Removing the roof over the player leaves (101, 100) unjoined, so both former cover cells are
    // revealed from 8 while 102 stays at 255. The remaining roof at column 10 draws at 320, 224
    // with the origin one 32-pixel tile in.
    world->RebuildView(9);
    EXPECT_EQ(world->revealedFlag, 1);
    EXPECT_EQ(world->coveredFlag, 0);
    EXPECT_EQ(world->revealedFrom[SlotIndex(100, 100)], 8);
    EXPECT_EQ(world->revealedFrom[SlotIndex(101, 100)], 8);
    EXPECT_EQ(world->revealedFrom[SlotIndex(102, 100)], 255);
    EXPECT_EQ(world->fadeIn.start, Start + 5);
    // What is left of the roof is drawn into the fade-in image, a tile in from its corner.
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{"BeginFrame(rt:0)", "DrawImage(320,224,img:0) at 32,32",
                                        "EndFrame()"}));

    // A step east under the roof again: the cells are covered and drawn into the fade-out image,
    // shifted back by the step.
    MakeTile(Position{100, 100, 8}, {Roof});
    // Only the position field is changed; the creature stays on its old tile, which is enough for
    // the view centre.
    player->position.x = 101;
    // The centre moved a tile east, so the fade-out image is drawn with the origin one extra tile
    // (64 instead of 32) to line up with the previous view. The origin is put back to 0
    // afterwards.
    world->RebuildView(9);
    EXPECT_EQ(world->revealedFlag, 0);
    EXPECT_EQ(world->coveredFlag, 1);
    EXPECT_EQ(world->coveredFrom[SlotIndex(100, 100)], 8);
    EXPECT_EQ(world->coveredFrom[SlotIndex(101, 100)], 8);
    EXPECT_EQ(world->previousCentre, Here);
    EXPECT_EQ(world->viewCentre, player->position);
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{"BeginFrame(rt:0)", "DrawImage(256,224,img:0) at 64,32",
                                        "DrawImage(288,224,img:0) at 64,32", "EndFrame()"}));
    EXPECT_EQ(gfxState.originX, 0);

    // Nothing changes: nothing fades, and the marks of the last rebuild are gone.
    world->RebuildView(9);
    // A rebuild without changes clears the flag and resets the cells it marked back to 255.
    EXPECT_EQ(world->coveredFlag, 0);
    EXPECT_EQ(world->coveredFrom[SlotIndex(100, 100)], 255);
    EXPECT_EQ(world->coveredFrom[SlotIndex(101, 100)], 255);
}

// A jumped view skips the comparison even though the roof was removed, and the rebuild clears the
// jump flag.
TEST_F(WorldTest, ViewJumpsSkipTheFadeComparison) {
    UseFloorFades();
    MakePlayer();
    MakeTile(Position{100, 100, 8}, {Roof});
    world->RebuildView(9);
    world->GetLayer(8)->DeleteTile(100, 100);
    world->viewJumped = 1;
    world->RebuildView(9);
    EXPECT_EQ(world->revealedFlag, 0);
    EXPECT_EQ(world->viewJumped, 0);
}

// Turning smoothing on makes both fade images and flags a view jump, so the next rebuild does not
// compare against stale cover. Turning it off deletes them.
TEST_F(WorldTest, SmoothRenderingMakesAndDeletesTheFadeImages) {
    EXPECT_EQ(world->fadeInTarget, nullptr);  // the option was off when the world was made
    world->SetSmoothRendering(true);
    EXPECT_NE(world->fadeInTarget, nullptr);
    EXPECT_NE(world->fadeOutTarget, nullptr);
    EXPECT_EQ(world->viewJumped, 1);
    world->SetSmoothRendering(false);
    EXPECT_EQ(world->fadeInTarget, nullptr);
    EXPECT_EQ(world->fadeOutTarget, nullptr);
    world->SetSmoothRendering(true);  // deleted with the world although the option is off
}

// The sky mask is built only while the rain channel's current value is non-zero. The 5 x 5 roof
// shelters its cells, and ground outside it is exposed.
TEST_F(WorldTest, RainFallsWhereNoRoofShelters) {
    MakePlayer();
    Cover(7, Ground);
    for (uint16_t x = 98; x <= 102; ++x)
        for (uint16_t y = 98; y <= 102; ++y) MakeTile(Position{x, y, 8}, {Roof});
    world->RebuildView(9);
    EXPECT_EQ(world->skyMaskReady, 0);  // no rain, no mask
    // Set directly rather than through Update, so rain counts as falling at once without a change
    // running.
    world->weather->channels[Weather::RainChannel].current = 40;
    world->RebuildView(9);
    EXPECT_EQ(world->skyMaskReady, 1);
    for (Position at : {Here, Position{98, 98, 7}, Position{102, 100, 7}})
        EXPECT_FALSE(world->skyExposed[SlotIndex(at.x, at.y)]) << at.x << "," << at.y;
    for (Position at : {Position{97, 97, 7}, Position{103, 100, 7}, Position{110, 110, 7}})
        EXPECT_TRUE(world->skyExposed[SlotIndex(at.x, at.y)]) << at.x << "," << at.y;
}

// A single roof cell is covered at 8, yet it counts as exposed: the sky mask is smoothed and a
// lone sheltered cell takes its open neighbours' state. A snow value of 1 is enough to build the
// mask.
TEST_F(WorldTest, ALoneShelteredCellFollowsItsNeighbours) {
    MakePlayer();
    Cover(7, Ground);
    MakeTile(Position{100, 100, 8}, {Roof});
    world->weather->channels[Weather::SnowChannel].current = 1;
    world->RebuildView(9);
    EXPECT_EQ(CoverAt(100, 100), 8);
    EXPECT_TRUE(world->skyExposed[SlotIndex(100, 100)]);
}

// The smoothing the other way round: an open cell with fewer than three open cells in its 3 x 3
// block (itself included) is sheltered; a wider opening stays open.
TEST_F(WorldTest, ALoneOpenCellInARoofIsSheltered) {
    // Worked counts: the 3 x 3 block about (102, 102) holds one open cell, so it is sheltered. The
    // block about (97, 97) holds the four open cells of the 2 x 2 gap, so it stays open. (106,
    // 100) lies outside the roofed square 96..104.
    MakePlayer();
    Cover(7, Ground);
    const auto open = [](uint16_t x, uint16_t y) {
        return (x == 102 && y == 102) || ((x == 97 || x == 98) && (y == 97 || y == 98));
    };
    for (uint16_t x = 96; x <= 104; ++x)
        for (uint16_t y = 96; y <= 104; ++y)
            if (!open(x, y)) MakeTile(Position{x, y, 8}, {Roof});
    world->weather->channels[Weather::SnowChannel].current = 1;
    world->RebuildView(9);
    EXPECT_EQ(CoverAt(102, 102), 10);  // the ceiling: nothing above it
    EXPECT_FALSE(world->skyExposed[SlotIndex(102, 102)]);
    for (Position at : {Position{97, 97, 7}, Position{98, 98, 7}, Position{106, 100, 7}})
        EXPECT_TRUE(world->skyExposed[SlotIndex(at.x, at.y)]) << at.x << "," << at.y;
    EXPECT_FALSE(world->skyExposed[SlotIndex(101, 101)]);
}

// Each cell is stamped 7 or 0 in the side tables depending on what it holds: glass sets sideCover
// only, a wall sets sideRoof only, and plain ground sets sideResult and shiftedTop.
TEST_F(WorldTest, SideCoverRecordsGroundAndSolidThings) {
    MakePlayer();
    MakeTile(Position{102, 100, 7}, {Glass});
    MakeTile(Position{103, 100, 7}, {Wall});
    MakeTile(Position{104, 100, 7}, {Ground});
    world->RebuildView(9);
    const uint32_t glass = SlotIndex(102, 100), wall = SlotIndex(103, 100),
                   ground = SlotIndex(104, 100);
    EXPECT_EQ(world->sideCover[glass], 7);
    EXPECT_EQ(world->sideRoof[glass], 0);
    EXPECT_EQ(world->sideResult[glass], 0);
    EXPECT_EQ(world->sideCover[wall], 0);
    EXPECT_EQ(world->sideRoof[wall], 7);
    EXPECT_EQ(world->sideResult[ground], 7);
    EXPECT_EQ(world->shiftedTop[ground], 7);
}

// The cases fit a cell index of x / 32 + 2 truncated toward zero. (0,0) and (-1,-1) both read cell
// (2,2), (-32,0) reads column 1, and (831, 703) reads (27, 23). Level 112 matches the mean of the
// channels 0x30, 0x60 and 0xC0. Positions past the grid read 0.
TEST_F(WorldTest, LightLevelsAreReadInsideTheGridOnly) {
    world->lightGrid[2 * LightColumns + 2] = 0xFF3060C0;
    world->lightGrid[23 * LightColumns + 27] = 0xFFFFFFFF;
    const struct {
        int32_t x, y;
        uint32_t level;
    } cases[] = {{0, 0, 112},   {31, 31, 112},  {-1, -1, 112},   {-32, 0, 0},
                 {-96, 0, 0},   {0, -96, 0},    {831, 703, 255}, {832, 703, 0},
                 {831, 704, 0}, {100000, 0, 0}, {0, -100000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(world->GetLightAt(c.x, c.y), c.level) << c.x << "," << c.y;
}

// A creature that goes takes only what points at it: the hover, the follow and the targets of
// another stay.
TEST_F(WorldTest, ARemovedCreatureLeavesWhatPointsAtAnother) {
    // RemoveCreature clears only references to the removed creature; pointers to others survive.
    MakePlayer();
    Creature* kept = MakeCreature(2, Position{101, 100, 7});
    Creature* gone = MakeCreature(3, Position{102, 100, 7});
    core->targets = {kept, gone};
    core->hover.creature = kept;
    core->followTarget = kept;
    world->RemoveCreature(gone);
    EXPECT_EQ(core->hover.creature, kept);
    EXPECT_EQ(core->followTarget, kept);
    EXPECT_EQ(core->targets, std::vector<Creature*>{kept});
}

// DetachCreatures empties the world's lists and every tile's, and nulls each core pointer to a
// creature, the player included.
TEST_F(WorldTest, DetachingCreaturesEmptiesTheTilesAndTheCore) {
    Creature* player = MakePlayer();
    Creature* other = MakeCreature(2, Position{101, 100, 7});
    core->targets = {other};
    core->hover.creature = other;
    core->followTarget = other;
    world->flaggedCreatures = {other};
    world->DetachCreatures();
    EXPECT_TRUE(world->creatures.empty());
    EXPECT_TRUE(world->flaggedCreatures.empty());
    EXPECT_TRUE(world->GetTileXY(100, 100, 7)->creatures.empty());
    EXPECT_TRUE(world->GetTileXY(101, 100, 7)->creatures.empty());
    EXPECT_EQ(core->player, nullptr);
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(core->hover.creature, nullptr);
    EXPECT_EQ(core->followTarget, nullptr);
    (void)player;
}

// The reset order used for a full map: effects, then creatures, then layers. Clearing the layers
// also drops the lamp's light source and the hover tile that pointed into them.
TEST_F(WorldTest, TheFullMapResetEmptiesEffectsAndFloors) {
    world->motions->effects.push_back(new FieldEffect);
    world->throws->effects.push_back(new FieldEffect);
    MakeTile(Here, {Lamp});
    core->hover.tile = world->GetTileXY(100, 100, 7);
    world->ClearEffects();
    world->DetachCreatures();
    world->ClearLayers();
    EXPECT_TRUE(world->motions->effects.empty());
    EXPECT_TRUE(world->throws->effects.empty());
    EXPECT_TRUE(world->layers.empty());
    EXPECT_TRUE(world->lightSources.empty());
    EXPECT_EQ(core->hover.tile, nullptr);
}

// Each slot's tile is deleted only on the floor stamped in cellFloor. The slot stamped 7 loses its
// floor-7 tile, while slots stamped 9 lose nothing on floors 7 and 8. The layers themselves
// remain.
TEST_F(WorldTest, DeletingTilesEmptiesEachSlotOnItsStampedFloor) {
    MakeTile(Here, {Ground});
    MakeTile(Position{100, 100, 8}, {Roof});
    MakeTile(Position{1, 1, 7}, {Ground});
    std::fill(std::begin(world->cellFloor), std::end(world->cellFloor), 9);
    world->cellFloor[SlotIndex(127, 123)] = 7;  // the slot of (100, 100)
    world->DeleteTiles();
    EXPECT_EQ(world->GetLayer(7)->GetSlot(100, 100), nullptr);
    EXPECT_NE(world->GetTileXY(100, 100, 8), nullptr);
    EXPECT_NE(world->GetTileXY(1, 1, 7), nullptr);
    EXPECT_EQ(Floors(*world), (std::vector<int32_t>{7, 8, 9}));
}

// --- Popup menus --------------------------------------------------------------------------------

// The modifier keys the menus test: Shift held while `shiftHeld` is set, and `heldKey`.
bool shiftHeld = false;
// 0 means no extra key is held.
int heldKey = 0;
// Reports a held key with only the high bit set, 0x8000, which is negative as an int16_t, and 0
// for every other key.
int16_t FakeKeys(int key) {
    return (key == VK_SHIFT && shiftHeld) || (heldKey != 0 && key == heldKey) ? int16_t(0x8000) : 0;
}

// Menu tests: each starts with a player at Here, no modifiers held and the window count noted.
class WorldMenus : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The real key state is saved here and put back in TearDown; the globals are reset because
        // they outlive each test.
        keyState = platform.keyState;
        platform.keyState = FakeKeys;
        shiftHeld = false;
        heldKey = 0;
        player = MakePlayer();
        // Counted after the player is made, so OpenedMenu sees only windows the test itself opens.
        windowsBefore = core->windows.size();
    }
    void TearDown() override {
        platform.keyState = keyState;
        WorldTest::TearDown();
    }
    // The menu opened last, or null when none was opened.
    Action* OpenedMenu() {
        // dynamic_cast gives null as well when the newest window is not an Action.
        return core->windows.size() > windowsBefore ? dynamic_cast<Action*>(core->windows.back())
                                                    : nullptr;
    }
    // Each entry as "code label", so separators show as "0 -".
    static std::vector<std::string> Labels(const Action& menu) {
        std::vector<std::string> labels;
        for (const Action::Entry& entry : menu.entries)
            labels.push_back(std::to_string(entry.code) + " " + entry.label);
        return labels;
    }
    // The string is built from a braced list so the leading zero byte is kept; a C-string
    // constructor would stop at it. The four colour bytes follow, then the text.
    static std::string Hint(char r, char g, char b, char a, const std::string& text) {
        return std::string{'\0', r, g, b, a} + text;
    }

    int16_t (*keyState)(int) = nullptr;
    Creature* player = nullptr;
    size_t windowsBefore = 0;
};

TEST_F(WorldMenus, PlainClickOnTheOwnCreatureWithoutASeatDoesNothing) {
    MakeTile(Here, {Ground});
    RecordingConnection connection(core);
    // No seat and no modifier: the click is not handled and opens no menu.
    EXPECT_FALSE(world->ShowSelfMenu(10, 20, player, Here));
    EXPECT_EQ(OpenedMenu(), nullptr);
    // Sitting down afterwards is the first request the server gets.
    world->GetTileXY(100, 100, 7)->AddThing(MakeThing(Seat, Here));
    // Already facing the way the seat does (east), so the only request sent is the sit.
    player->direction = 2;
    EXPECT_TRUE(world->ShowSelfMenu(10, 20, player, Here));
    EXPECT_EQ(connection.SentOpcodes(1), std::vector<uint8_t>{162});
}

TEST_F(WorldMenus, PlainClickOnASeatSitsDownFacingIt) {
    MakeTile(Here, {Ground, Seat});
    // Sitting turns the player to the seat's direction and clears sitReady, so a second click is
    // refused until it is set again.
    EXPECT_TRUE(world->ShowSelfMenu(10, 20, player, Here));
    EXPECT_EQ(OpenedMenu(), nullptr);
    EXPECT_EQ(player->seated, 1);
    EXPECT_EQ(player->direction, 2u);
    EXPECT_EQ(player->sitReady, 0);
    EXPECT_FALSE(world->ShowSelfMenu(10, 20, player, Here));  // not ready again until reshaped

    // Even when ready, a moving player is refused.
    player->sitReady = 1;
    player->moving = 1;
    EXPECT_FALSE(world->ShowSelfMenu(10, 20, player, Here));
}

TEST_F(WorldMenus, PlainClickOnASeatFacingElsewhereSendsOneTurnToIt) {
    using Requests = std::vector<std::vector<uint8_t>>;
    constexpr uint8_t Turn = 40, Sit = 162, North = 0, East = 2;  // the seat faces east
    MakeTile(Here, {Ground, Seat});
    RecordingConnection connection(core);
    player->direction = North;
    EXPECT_TRUE(world->ShowSelfMenu(10, 20, player, Here));
    // Facing north, the player first gets one turn east and then the sit.
    EXPECT_EQ(connection.SentPayloads(2), (Requests{{Turn, East}, {Sit, 1}}));

    // Seated, facing away from the seat: standing up turns to it as well.
    player->direction = North;
    // Seated and ready, the click stands the player up, again turning to the seat first.
    player->sitReady = 1;
    EXPECT_TRUE(world->ShowSelfMenu(10, 20, player, Here));
    EXPECT_EQ(connection.SentPayloads(4),
              (Requests{{Turn, East}, {Sit, 1}, {Turn, East}, {Sit, 0}}));
    EXPECT_EQ(player->seated, 0);
}

// A seat whose direction is 255 lets the player sit facing the way it faced: no turn is sent.
TEST_F(WorldMenus, PlainClickOnASeatThatKeepsTheDirectionSitsWithoutTurning) {
    using Requests = std::vector<std::vector<uint8_t>>;
    constexpr uint8_t Sit = 162, North = 0;
    MakeTile(Here, {Ground, Throne});
    RecordingConnection connection(core);
    player->direction = North;
    // The player stays facing north and only the sit is sent.
    EXPECT_TRUE(world->ShowSelfMenu(10, 20, player, Here));
    EXPECT_EQ(player->seated, 1);
    EXPECT_EQ(player->direction, North);
    EXPECT_EQ(connection.SentPayloads(1), (Requests{{Sit, 1}}));
}

TEST_F(WorldMenus, SelfMenuShowsVocationAndLevel) {
    MakeTile(Here, {Ground});
    core->vocation = 3;
    core->playerLevel = 42;
    // Shift makes the click open the menu at the click position.
    shiftHeld = true;
    EXPECT_TRUE(world->ShowSelfMenu(10, 20, player, Here));
    Action* menu = OpenedMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "Me");
    EXPECT_EQ(menu->x, 10);
    EXPECT_EQ(menu->y, 20);
    EXPECT_EQ(Labels(*menu),
              (std::vector<std::string>{"0 Sorcerer", "0 Level", "0 -", "100 View progression..",
                                        "101 Change outfit.."}));
    // The level entry carries the level as its hint text, after the colour bytes.
    EXPECT_EQ(menu->entries[1].hint, Hint('\xFF', '\xFF', '\0', '\xC0', "42"));
}

// Alt, Ctrl or Shift held with the right click opens the menu instead of sitting down; its first
// row names the vocation.
TEST_F(WorldMenus, AnyModifierOpensTheSelfMenuWhoseFirstRowNamesTheVocation) {
    MakeTile(Here, {Ground, Seat});
    // Each modifier opens a menu instead of sitting. windowsBefore is moved on after each one so
    // that OpenedMenu sees the next.
    for (const int key : {VK_MENU, VK_CONTROL, VK_SHIFT}) {
        heldKey = key;
        EXPECT_TRUE(world->ShowSelfMenu(0, 0, player, Here)) << key;
        ASSERT_NE(OpenedMenu(), nullptr) << key;
        EXPECT_EQ(OpenedMenu()->entries.back().label, "Sit down") << key;
        EXPECT_EQ(player->seated, 0) << key;
        windowsBefore = core->windows.size();
    }
    const char* const vocations[] = {"Citizen", "Page",     "Apprentice", "Sorcerer",
                                     "Shaman",  "Wizard",   "Cleric",     "Ranger",
                                     "Rogue",   "Marksman", "Knight"};
    for (uint8_t vocation = 0; vocation < 11; ++vocation) {
        core->vocation = vocation;
        // Odd vocations get a non-zero nobleDaysLeft, which adds the "Noble " prefix to the name.
        core->nobleDaysLeft = vocation % 2;
        world->ShowSelfMenu(0, 0, player, Here);
        ASSERT_NE(OpenedMenu(), nullptr);
        EXPECT_EQ(OpenedMenu()->entries.front().label,
                  std::string(vocation % 2 ? "Noble " : "") + vocations[vocation]);
    }
}

TEST_F(WorldMenus, SelfMenuOffersTheSeat) {
    MakeTile(Here, {Ground, Seat});
    // Vocation 11 is past the ten names above, and the row holds only the noble prefix.
    core->vocation = 11;
    core->nobleDaysLeft = 30;
    shiftHeld = true;
    world->ShowSelfMenu(0, 0, player, Here);
    Action* menu = OpenedMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Labels(*menu),
              (std::vector<std::string>{"0 Noble ", "0 Level", "0 -", "100 View progression..",
                                        "101 Change outfit..", "0 -", "103 Sit down"}));
    EXPECT_EQ(menu->entries.back().hint, Hint('\xE0', '\x80', '\x80', '\xC0', "RMB"));
    // Once seated, the last entry offers standing up instead.
    player->SetSitting(1);
    world->ShowSelfMenu(0, 0, player, Here);
    EXPECT_EQ(OpenedMenu()->entries.back().label, "Stand up");
}

// The click is handled (the creature is targeted) without a menu.
TEST_F(WorldMenus, PlainClickOnAnotherCreatureOpensNoMenu) {
    // Without a modifier the creature click is handled but opens no menu.
    Creature* monster = MakeCreature(2, Position{101, 100, 7}, "Rat");
    EXPECT_TRUE(world->ShowCreatureMenu(0, 0, player, monster));
    EXPECT_EQ(OpenedMenu(), nullptr);
}

TEST_F(WorldMenus, CreatureMenusByKind) {
    shiftHeld = true;
    Creature* monster = MakeCreature(2, Position{101, 100, 7}, "Rat");
    Creature* trader = MakeCreature(3, Position{102, 100, 7}, "Trader");
    // A talking creature gets a talk entry in place of Attack. A blank name or examineOnly leaves
    // the title empty and only Examine.
    trader->talk = 1;
    Creature* silent = MakeCreature(4, Position{103, 100, 7}, " ");
    silent->talk = 1;
    Creature* statue = MakeCreature(5, Position{104, 100, 7}, "Statue");
    statue->examineOnly = 1;
    const struct {
        Creature* creature;
        std::string title;
        std::vector<std::string> labels;
    } cases[] = {
        {monster, "Rat", {"110 Attack", "112 Examine"}},
        {trader, "Trader", {"117 Start talking..", "112 Examine"}},
        {silent, "", {"112 Examine"}},
        {statue, "", {"112 Examine"}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(world->ShowCreatureMenu(0, 0, player, c.creature));
        Action* menu = OpenedMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title, c.title);
        // The menu's context is the creature's id.
        EXPECT_EQ(menu->context, c.creature->id);
        EXPECT_EQ(Labels(*menu), c.labels) << c.creature->name;
    }
    // A creature already targeted offers Stop attacking in the first row.
    core->targets = {monster};
    world->ShowCreatureMenu(0, 0, player, monster);
    EXPECT_EQ(OpenedMenu()->entries[0].label, "Stop attacking");
    EXPECT_EQ(OpenedMenu()->entries[0].hint, Hint('\xE0', '\x80', '\x80', '\xC0', "RMB"));
}

TEST_F(WorldMenus, AnotherPlayerCanBeFollowedTradedWithAndInvited) {
    shiftHeld = true;
    Creature* friendly = MakeCreature(7, Position{101, 100, 7}, "Ally");
    // The player flag adds Follow and the trade, party and message entries after a separator.
    friendly->playerFlag = 1;
    world->ShowCreatureMenu(0, 0, player, friendly);
    EXPECT_EQ(Labels(*OpenedMenu()),
              (std::vector<std::string>{"110 Attack", "111 Follow", "112 Examine", "0 -",
                                        "113 Trade with..", "114 Party with..",
                                        "116 Send message.."}));
    EXPECT_EQ(OpenedMenu()->entries[1].hint, Hint('\x80', '\xE0', '\x80', '\xC0', "LMB"));
    // Following the creature and holding its invite turn those rows into Stop following and Accept
    // invite.
    core->followTarget = friendly;
    core->AddPartyInvite(7, "Ally");
    world->ShowCreatureMenu(0, 0, player, friendly);
    const std::vector<std::string> labels = Labels(*OpenedMenu());
    EXPECT_EQ(labels[1], "111 Stop following");
    EXPECT_EQ(labels[5], "115 Accept invite..");
}

}  // namespace
