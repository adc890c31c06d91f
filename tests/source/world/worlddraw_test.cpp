#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/itempart.h"
#include "assets/shape.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "driver/gfxdriver.h"
#include "support/creatureworld.h"
#include "support/gamefield.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "support/worlddata.h"
#include "windows/game/field.h"
#include "windows/game/padding.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/motions.h"
#include "world/paragraphs.h"
#include "world/tile.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using namespace WorldShape;
using Log = std::vector<std::string>;

using namespace FieldCase;

bool Starts(const std::string& call, const std::string& prefix) {
    return call.rfind(prefix, 0) == 0;
}

// The calls logged since the last take, without the driver objects made on first use.
Log Drawn() {
    Log log = RecordingDriver::Take();
    log.erase(std::remove_if(log.begin(), log.end(),
                             [](const std::string& call) { return Starts(call, "Create"); }),
              log.end());
    return log;
}

// The positions and alpha bytes of the calls of a tinted slot: slot(x,y,0xAARRGGBB,...).
std::vector<std::string> Tints(const Log& log, const std::string& slot) {
    std::vector<std::string> tints;
    for (const std::string& call : log) {
        if (!Starts(call, slot + "(")) continue;
        const size_t open = call.find('('), colour = call.find(",0x");
        const unsigned long value = std::stoul(call.substr(colour + 3), nullptr, 16);
        char alpha[3];
        std::snprintf(alpha, sizeof alpha, "%02lX", value >> 24);
        tints.push_back(call.substr(open + 1, colour - open - 1) + " " + alpha);
    }
    return tints;
}

size_t IndexOf(const Log& log, const std::string& call) {
    return size_t(std::find(log.begin(), log.end(), call) - log.begin());
}

class WorldDraw : public WorldData {
protected:
    void SetUp() override {
        WorldData::SetUp();
        // The frame makes and registers the field; the mouse is over the field inside the
        // frame's drawing area.
        padding = OpenGameField(core, {FieldX, FieldY, FieldWidth, FieldHeight});
        field = padding->field;
        MakeTile(Here, {Ground});  // creatures stand on ground, not 32 pixels lower
        player = MakeCreature(1, Here, "Me");
        core->player = player;
        std::copy(&core->interfaceItems.gridA[0][0], &core->interfaceItems.gridA[0][0] + 16,
                  &savedGrids[0][0][0]);
        std::copy(&core->interfaceItems.gridB[0][0], &core->interfaceItems.gridB[0][0] + 16,
                  &savedGrids[1][0][0]);
        RecordingDriver::Install();
    }
    void TearDown() override {
        core->fieldWindow = nullptr;
        core->RemoveWindow(field);
        delete padding;
        core->options.elastic = 0;
        core->options.layers = 0;
        core->testWalker.testing = 0;
        core->targets.clear();
        core->hover.creature = nullptr;
        core->hover.part = nullptr;
        core->hover.tile = nullptr;
        core->drag.dragFrom = nullptr;
        std::copy(&savedGrids[0][0][0], &savedGrids[0][0][0] + 16,
                  &core->interfaceItems.gridA[0][0]);
        std::copy(&savedGrids[1][0][0], &savedGrids[1][0][0] + 16,
                  &core->interfaceItems.gridB[0][0]);
        WorldData::TearDown();
    }
    void MouseAt(int32_t x, int32_t y) {
        core->screen->mouse->x = x;
        core->screen->mouse->y = y;
    }
    // Remakes the World as entering the game with the floor fades on makes it, with the player
    // leaving a house: the roof over its tile and the next is revealed.
    void LeaveHouse() {
        world->DetachCreatures();
        delete world;
        core->options.layers = 1;
        world = core->world = new World(core);
        MakeTile(Here, {Ground});
        player = MakeCreature(1, Here, "Me");
        core->player = player;
        for (uint16_t x : {100, 101}) MakeTile(Position{x, 100, 8}, {Roof});
        world->RebuildView(9);
        world->GetLayer(8)->DeleteTile(100, 100);
        world->RebuildView(9);
        ASSERT_EQ(world->fadeIn.active, 1);
        Drawn();
    }
    Log DrawAt(uint64_t ms) {
        core->frameTimeMs = Start + ms;
        world->Draw();
        return Drawn();
    }
    // Puts this item in the rain grid (or the snow grid) at the player's tile, alone.
    void WeatherItem(bool snow, Item* item) {
        for (auto& row : snow ? core->interfaceItems.gridB : core->interfaceItems.gridA)
            std::fill(std::begin(row), std::end(row), nullptr);
        (snow ? core->interfaceItems.gridB : core->interfaceItems.gridA)[Here.x & 3][Here.y & 3] =
            item;
    }

    Padding* padding = nullptr;
    Field* field = nullptr;
    Creature* player = nullptr;
    Item* savedGrids[2][4][4] = {};  // the started Core's rain and snow grids
};

// --- Hover picking ------------------------------------------------------------------------------

TEST_F(WorldDraw, HoveringFindsTheCreatureUnderTheMouse) {
    MakeTile(At(3, 0), {Ground});
    Creature* rat = MakeCreature(2, At(3, 0), "Rat");
    MouseAt(400, 250);
    world->UpdateCreatures();
    EXPECT_EQ(core->hover.creature, rat);
    rat->notTargetable = 1;
    world->UpdateCreatures();
    EXPECT_EQ(core->hover.creature, nullptr);

    // The own creature only while a spell or a use waits for its target.
    MouseAt(ScreenX(0), ScreenY(0));
    world->UpdateCreatures();
    EXPECT_EQ(core->hover.creature, nullptr);
    core->inputModes[InputUseWith] = 1;
    world->UpdateCreatures();
    core->inputModes[InputUseWith] = 0;
    EXPECT_EQ(core->hover.creature, player);

    // Either switch turns hover picking off.
    MouseAt(400, 250);
    for (uint8_t& off : core->hover.pickingOff) {
        off = 1;
        world->UpdateCreatures();
        off = 0;
        EXPECT_EQ(core->hover.creature, nullptr);
    }
}

TEST_F(WorldDraw, HoveringATileMarksItsMovableThing) {
    Tile* tile = MakeTile(At(2, 1), {Ground, Box});
    Tile* below = MakeTile(At(-2, 1, 6), {Ground, Box});
    world->RebuildView(9);
    MouseAt(ScreenX(2), ScreenY(1));
    world->UpdateCreatures();
    EXPECT_EQ(core->hover.tile, tile);
    ASSERT_EQ(core->drag.dragFrom, tile->things.back());
    EXPECT_EQ(core->hover.part, static_cast<Item*>(tile->things.back())->parts.front().get());

    MouseAt(ScreenX(-2), ScreenY(1));  // only the player's floor is hovered
    world->UpdateCreatures();
    EXPECT_EQ(core->drag.dragFrom, below->things.back());
    EXPECT_EQ(core->hover.tile, nullptr);

    MouseAt(FieldX - 1, ScreenY(1));  // off the field: nothing
    world->UpdateCreatures();
    EXPECT_EQ(core->hover.part, nullptr);
    EXPECT_EQ(core->hover.tile, nullptr);
}

// Under the pointer only a thing that can be moved is outlined: in its tile at alpha 120 and
// over the player's floor at alpha 40. A tile whose top thing cannot be moved is hovered
// without an outline.
TEST_F(WorldDraw, OnlyAMovableTopThingIsOutlinedUnderThePointer) {
    const struct {
        const char* name;
        std::vector<uint32_t> things;
        size_t outlines;
    } cases[] = {
        {"a box", {Ground, Box}, 2},
        {"a lamp", {Ground, Lamp}, 0},
        {"bare ground", {Ground}, 0},
    };
    MouseAt(ScreenX(2), ScreenY(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tile* tile = world->CreateTile(At(2, 1));
        for (uint32_t shape : c.things) tile->AddThing(MakeThing(shape, At(2, 1)));
        world->RebuildView(9);
        world->UpdateCreatures();
        EXPECT_EQ(core->hover.tile, tile);
        DrawAt(0);
        const Log log = DrawAt(0);
        size_t outlines = 0;
        for (const std::string& call : log)
            outlines += call.find(",0x78E0E0E0,") != std::string::npos ||
                        call.find(",0x28E0E0E0,") != std::string::npos;
        EXPECT_EQ(outlines, c.outlines);
    }
}

TEST_F(WorldDraw, WithoutThePlayerNothingIsHoveredDrawnOrTicked) {
    Creature* rat = MakeCreature(2, At(3, 0), "Rat");
    MakeTile(At(1, 1), {Ground, Lamp});
    world->RebuildView(9);
    world->RemoveCreature(player);
    EXPECT_EQ(core->player, nullptr);
    MouseAt(400, 250);
    world->UpdateCreatures();
    EXPECT_EQ(core->hover.creature, nullptr);
    EXPECT_EQ(world->PickCreature(400, 250, true), nullptr);
    EXPECT_EQ(world->PickThing(ScreenX(1), ScreenY(1), true, false), nullptr);
    Drawn();
    world->Draw();
    world->Tick(FieldX, FieldY, FieldWidth, FieldHeight);
    EXPECT_EQ(Drawn(), Log{});
    // The other creatures stay in the world for a player to come.
    EXPECT_EQ(world->GetCreature(rat->id), rat);
}

// --- Camera -------------------------------------------------------------------------------------

TEST_F(WorldDraw, TheElasticCameraFollowsTheWalkOffset) {
    core->options.elastic = 1;
    world->ResetView();
    player->stepSpeed = 100;
    player->groundSpeed = 100;  // a rate of 1 every 40 ms
    player->walking = 1;
    const struct {
        uint64_t ms;
        float offset;
        uint8_t walking;
        float scroll;
    } frames[] = {
        {20, 16, 1, 8},    // half the lag of 16 per 20 ms
        {40, 16, 1, 12},   // below 16 no speeding up
        {60, 16, 0, 15},   // standing near the player: 1.5 times
        {80, 0, 0, 7.5f},  // the player back on its tile
        {200, 64, 1, 16},  // a lag of 64 speeds up 16 times; never past 16
    };
    for (const auto& frame : frames) {
        core->frameTimeMs = Start + frame.ms;
        player->offsetX = frame.offset;
        player->walking = frame.walking;
        world->UpdateCamera();
        EXPECT_FLOAT_EQ(world->scrollX, frame.scroll) << frame.ms;
        EXPECT_FLOAT_EQ(world->cameraX, frame.scroll) << frame.ms;
        EXPECT_FLOAT_EQ(world->scrollY, 0) << frame.ms;
    }
    core->options.elastic = 0;  // the plain view follows the walk at once, a whole step far
    core->frameTimeMs = Start + 300;
    player->offsetX = 24;
    player->offsetY = -32;
    world->UpdateCamera();
    EXPECT_FLOAT_EQ(world->scrollX, 24);
    EXPECT_FLOAT_EQ(world->scrollY, -32);
}

TEST_F(WorldDraw, ResettingTheViewCentresTheCamera) {
    world->baseOffsetX = world->cameraY = world->scrollX = 5;
    world->cameraRate = 3;
    core->frameTimeMs = Start + 70;
    world->ResetView();
    EXPECT_EQ(world->baseOffsetX, 0);
    EXPECT_EQ(world->cameraY, 0);
    EXPECT_EQ(world->scrollX, 0);
    EXPECT_FLOAT_EQ(world->cameraRate, 0.4f);
    EXPECT_EQ(world->cameraUpdatedAt, Start + 70);
}

// --- The world image ----------------------------------------------------------------------------

// Floors in ascending order; the markers right after the player's floor, under the floors above.
TEST_F(WorldDraw, FloorsAreDrawnUpwardsWithTheMarkersOnThePlayersFloor) {
    MakeTile(At(-5, -5, 6), {Ground});
    MakeTile(At(-4, -4), {Ground});
    MakeTile(At(-3, -3, 8), {Ground});
    Creature* rat = MakeCreature(2, At(2, 0), "Rat");
    core->targets = {rat};
    world->RebuildView(9);
    DrawAt(0);  // the overlay's driver object takes its place from the second frame on
    const Log log = DrawAt(0);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "SetOverlayRect(ov:0,-64,-64,32,32)");
    EXPECT_TRUE(Starts(log[1], "UpdateOverlay(ov:0,0xFF000000,28,24,"));
    EXPECT_TRUE(Starts(log[1].substr(log[1].rfind(',')), ",112)")) << log[1];
    EXPECT_EQ(log[2], "ApplyOverlay(ov:0)");
    EXPECT_EQ(log.back(), "ApplyOverlay(null)");
    const size_t below = IndexOf(log, "DrawImage(128,64,img:0)");
    const size_t own = IndexOf(log, "DrawImage(160,96,img:0)");
    const size_t above = IndexOf(log, "DrawImage(192,128,img:0)");
    ASSERT_LT(above, log.size());
    EXPECT_LT(below, own);
    EXPECT_LT(own, above);
    // The target's marker: once in its tile (alpha 120, pulsing up by 31) and once over the floor.
    size_t marker = log.size();
    int32_t markers = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].find(",0x47E04040,") == std::string::npos) continue;
        marker = i;
        ++markers;
    }
    EXPECT_EQ(markers, 1);
    EXPECT_LT(own, marker);
    EXPECT_LT(marker, above);
}

// Over the player's floor each marked creature gets one marker, whether it is a target, the
// followed creature or under the pointer, or several of these: a target red (0xE04040), the
// followed creature green (0x40E040), both at alpha 40 + 31; the hovered one grey at alpha 40.
TEST_F(WorldDraw, ACreatureThatIsMarkedSeveralWaysGetsOneMarker) {
    Creature* rat = MakeCreature(2, At(2, 0), "Rat");
    world->RebuildView(9);
    const struct {
        const char* name;
        bool target, followed, hovered;
        std::string colour;
    } cases[] = {
        {"target", true, false, false, "0x47E04040"},
        {"followed", false, true, false, "0x4740E040"},
        {"hovered", false, false, true, "0x28E0E0E0"},
        {"followed target", true, true, false, "0x47E04040"},
        {"hovered target", true, false, true, "0x47E04040"},
        {"hovered followed target", true, true, true, "0x47E04040"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core->targets.clear();
        if (c.target) core->targets.push_back(rat);
        core->followTarget = c.followed ? rat : nullptr;
        core->hover.creature = c.hovered ? rat : nullptr;
        DrawAt(0);
        // The colours of the markers drawn over the floor (those drawn in the rat's tile have an
        // alpha of 120 and more).
        std::vector<std::string> markers;
        for (const std::string& call : DrawAt(0)) {
            if (!Starts(call, "DrawImageTinted(")) continue;
            const std::string colour = call.substr(call.find(",0x") + 1, 10);
            if (Starts(colour, "0x47") || Starts(colour, "0x28")) markers.push_back(colour);
        }
        EXPECT_EQ(markers, std::vector<std::string>{c.colour});
    }
    core->followTarget = nullptr;
}

TEST_F(WorldDraw, OneFloorAloneWhenNotAllAreDrawn) {
    MakeTile(At(-4, -4), {Ground});
    MakeTile(At(-3, -3, 8), {Ground});
    world->RebuildView(9);
    world->renderAllLayers = 0;
    world->renderLayer = 1;
    world->lightingEnabled = 0;
    const Log log = DrawAt(0);
    EXPECT_EQ(IndexOf(log, "DrawImage(160,96,img:0)"), log.size());
    EXPECT_LT(IndexOf(log, "DrawImage(192,128,img:0)"), log.size());
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& call) { return Starts(call, "ApplyOverlay"); }),
              0);
}

TEST_F(WorldDraw, TheTestWalkerAndANarrowFieldDrawNothing) {
    MakeTile(At(-4, -4), {Ground});
    world->RebuildView(9);
    core->testWalker.testing = 1;
    EXPECT_EQ(DrawAt(0), Log{});
    core->testWalker.testing = 0;
    field->width = 12;  // no pixel a tile
    EXPECT_EQ(DrawAt(0), Log{});
    world->Tick(FieldX, FieldY, 12, FieldHeight);
    EXPECT_EQ(Drawn(), Log{});
    EXPECT_EQ(world->PickCreature(ScreenX(0), ScreenY(0), true), nullptr);
}

// The fade-in image sits a tile up and left of the view; its alpha follows the cubic ease over
// 512 ms, and the last frame draws it opaque.
TEST_F(WorldDraw, TheRevealFadesWithACubicEase) {
    LeaveHouse();
    const struct {
        uint64_t ms;
        const char* alpha;
    } frames[] = {{0, "00"}, {128, "10"}, {256, "80"}, {384, "EF"}, {510, "FF"}};
    for (const auto& frame : frames)
        EXPECT_EQ(Tints(DrawAt(frame.ms), "DrawTargetTinted"),
                  std::vector<std::string>{std::string("-32,-32 ") + frame.alpha})
            << frame.ms;
    const Log last = DrawAt(512);
    EXPECT_LT(IndexOf(last, "DrawTarget(-32,-32,rt:0)"), last.size());
    EXPECT_EQ(world->fadeIn.active, 0);
    EXPECT_EQ(world->revealedFlag, 0);
    EXPECT_TRUE(Tints(DrawAt(600), "DrawTargetTinted").empty());
}

// The end of the fade works the cover classes out again for the view as it stands; it rebuilds
// nothing, so a roof that came back meanwhile starts no fade of its own.
TEST_F(WorldDraw, TheFadesEndRecomputesTheCoverWithoutARebuild) {
    LeaveHouse();
    MakeTile(Position{100, 100, 8}, {Roof});  // a rebuild would find it and fade it in
    Tile* roof = world->GetLayer(8)->GetTile(101, 100);
    ASSERT_NE(roof, nullptr);
    roof->coverClass = 1;  // none the occlusion pass gives
    core->frameTimeMs = Start + 600;
    GFX_BeginFrame(nullptr);
    world->Draw();
    GFX_EndFrame();
    EXPECT_NE(roof->coverClass, 1);
    EXPECT_EQ(world->rebuildDeferred, 0);
    world->RunAfterFrame();
    EXPECT_EQ(world->coveredFlag, 0);
    EXPECT_EQ(world->fadeOut.active, 0);
    const Log log = Drawn();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& call) { return Starts(call, "BeginFrame"); }),
              1);
}

TEST_F(WorldDraw, SmoothRenderingOffEndsTheFades) {
    LeaveHouse();
    world->SetSmoothRendering(false);
    EXPECT_EQ(world->fadeIn.active, 0);
    EXPECT_EQ(world->revealedFlag, 0);
    const Log log = DrawAt(100);
    EXPECT_TRUE(Tints(log, "DrawTargetTinted").empty());
    EXPECT_EQ(IndexOf(log, "DrawTarget(-32,-32,rt:0)"), log.size());
}

// Rain at its value; snow at twice its value (at most 180) in one layer, then blending into two
// layers half a tile apart.
TEST_F(WorldDraw, RainAndSnowFallOnOpenSkyWithTheirAlphas) {
    std::fill(std::begin(world->skyExposed), std::end(world->skyExposed), false);
    world->skyExposed[SlotIndex(Here.x, Here.y)] = true;
    world->lightingEnabled = 0;
    const std::unique_ptr<Item> drop(MakeThing(Box, Here));
    const struct {
        int32_t rain, snow;
        std::vector<std::string> tints;
    } cases[] = {
        {40, 0, {"288,224 28"}},
        {300, 0, {"288,224 FF"}},
        {0, 50, {"288,224 64"}},
        {0, 101, {"288,224 B4"}},
        {0, 102, {"288,224 B4", "288,224 00", "304,240 00"}},
        {0, 119, {"288,224 5A", "288,224 5A", "304,240 5A"}},
        {0, 140, {"288,224 B4", "304,240 B4"}},
        {0, -5, {}},
    };
    for (const auto& c : cases) {
        WeatherItem(false, c.rain > 0 ? drop.get() : nullptr);
        WeatherItem(true, c.snow > 0 ? drop.get() : nullptr);
        world->weather->channels[Weather::RainChannel].current = uint32_t(c.rain);
        world->weather->channels[Weather::SnowChannel].current = uint32_t(c.snow);
        EXPECT_EQ(Tints(DrawAt(0), "DrawImageTinted"), c.tints) << c.rain << "," << c.snow;
    }
}

// --- Over the field -----------------------------------------------------------------------------

TEST_F(WorldDraw, TheTickLaysTheLightOverTheFieldOnScreen) {
    core->options.names = 0;  // the started Core has no fonts
    world->Draw();            // as every frame: the world image first
    Drawn();
    world->Tick(FieldX, FieldY, FieldWidth, FieldHeight);
    Log log = Drawn();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "SetOverlayRect(ov:0,-54,-44,32,32)");
    EXPECT_EQ(log[1], "ApplyOverlay(ov:0)");
    EXPECT_LT(IndexOf(log, "ApplyOverlay(null)"), log.size());
    EXPECT_EQ(gfxState.originX, 0);

    core->options.elastic = 1;  // tiles of 34 pixels, the border two and a half of them
    world->Tick(FieldX, FieldY, FieldWidth, FieldHeight);
    log = Drawn();
    EXPECT_EQ(log[0], "SetOverlayRect(ov:0,-75,-65,34,34)");
}

// The player's name and bars follow its sprite: with `elastic` the walk moves them on from the
// camera's origin and the field's shake, as the sprite moves within the world image.
TEST_F(WorldDraw, ThePlayersBarsFollowTheElasticCameraAndTheShake) {
    static std::vector<std::pair<float, float>> filled;  // where rectangles land on screen
    filled.clear();
    GfxDriver::FillRect = [](float x, float y, float, float, uint32_t, uint32_t) {
        filled.emplace_back(x + gfxState.originX, y + gfxState.originY);
    };
    core->options.names = core->options.hudstatus = 0;  // the started Core has no fonts
    core->options.hudbars = 1;
    core->options.elastic = 1;
    world->scrollX = 8;
    world->scrollY = -6;
    player->offsetX = 12;
    player->offsetY = -10;
    GFX_SetOrigin(3, 2);  // the field's shake
    world->Tick(FieldX, FieldY, FieldWidth, FieldHeight);
    GFX_RestoreOrigin();
    ASSERT_FALSE(filled.empty());
    // Tiles of 34 pixels, the view half a tile up and left: the player's column starts at 289.
    const float scale = float(FieldWidth) / float(ElasticWorldImageWidth);
    const float barX = FieldX - 17 + 9 * 34 + 17 - 20, barY = FieldY - 17 + 7 * 34 - 12 - 1;
    EXPECT_FLOAT_EQ(filled[0].first, barX + 3 - 8 * scale + std::floor(12 * scale));
    EXPECT_FLOAT_EQ(filled[0].second, barY + 2 + 6 * scale + std::floor(-10 * scale));
    EXPECT_EQ(gfxState.originX, 0);
}

// Switched in game, the elastic camera starts over where the player stands, mid-step too.
TEST_F(WorldDraw, ResettingTheViewOnThePlayerPutsTheCameraAtItsWalkOffset) {
    player->offsetX = 12;
    player->offsetY = -20;
    world->cameraX = world->cameraY = 50;
    world->baseOffsetX = world->scrollX = 3;
    world->ResetViewOnPlayer();
    EXPECT_EQ(world->cameraX, 12.0f);
    EXPECT_EQ(world->cameraY, -20.0f);
    EXPECT_EQ(world->baseOffsetX, 0.0f);
    EXPECT_EQ(world->scrollX, 0.0f);
    // Without a player it is the plain reset.
    world->RemoveCreature(player);
    world->cameraX = 50;
    world->ResetViewOnPlayer();
    EXPECT_EQ(world->cameraX, 0.0f);
}

// --- Creature lists -----------------------------------------------------------------------------

TEST_F(WorldDraw, TheFlaggedListKeepsItsTimer) {
    auto flagged = [&](uint32_t id) {
        auto* creature = new Creature(core, id, Walker, 0, {}, At(1, 1), "F", 100, 100, 0);
        creature->flagged = 1;
        world->AddCreature(creature);
        return creature;
    };
    MakeCreature(9, At(2, 2));  // not flagged: not listed
    EXPECT_TRUE(world->flaggedCreatures.empty());

    core->frameTimeMs = 10000;
    Creature* first = flagged(10);
    EXPECT_EQ(world->flaggedTimer.state, FlaggedTimer::Filled);
    EXPECT_EQ(world->flaggedTimer.time, 10000u);
    core->frameTimeMs = 10500;
    Creature* second = flagged(11);  // the list was not empty: the timer runs on
    EXPECT_EQ(world->flaggedTimer.time, 10000u);
    world->RemoveCreature(first);
    EXPECT_EQ(world->flaggedTimer.state, FlaggedTimer::Filled);
    world->RemoveCreature(second);
    EXPECT_EQ(world->flaggedCreatures, std::vector<Creature*>{});
    EXPECT_EQ(world->flaggedTimer.state, FlaggedTimer::Emptied);
    EXPECT_EQ(world->flaggedTimer.time, 15500u);

    const struct {
        uint64_t now;
        uint64_t time;
    } refills[] = {
        {15300, 15245},  // 200 ms before the emptied list's time: it resumes 255 ms earlier
        {15500, 15245},  // at the time itself
        {15100, 14100},  // 400 ms before: a second earlier than now
        {21000, 20000},  // after it
    };
    for (const auto& refill : refills) {
        world->flaggedTimer = FlaggedTimer{15500, FlaggedTimer::Emptied};
        core->frameTimeMs = refill.now;
        Creature* creature = flagged(12);
        EXPECT_EQ(world->flaggedTimer.state, FlaggedTimer::Filled) << refill.now;
        EXPECT_EQ(world->flaggedTimer.time, refill.time) << refill.now;
        world->RemoveCreature(creature);
    }

    // A shift leaves the creatures out of view behind, the flagged ones with them, and the
    // emptied list's timer starts its countdown as when one is removed.
    core->frameTimeMs = 30000;
    flagged(13);
    EXPECT_EQ(world->flaggedCreatures.size(), 1u);
    core->frameTimeMs = 31000;
    world->Shift(At(40, 0));
    EXPECT_EQ(world->GetCreature(13), nullptr);
    EXPECT_TRUE(world->flaggedCreatures.empty());
    EXPECT_EQ(world->flaggedTimer.state, FlaggedTimer::Emptied);
    EXPECT_EQ(world->flaggedTimer.time, 36000u);
}

// --- The plain view through a step ---------------------------------------------------------------

// Where the driver is asked to put images, glyphs and filled rectangles, the drawing origin added
// as a driver adds it.
struct Placed {
    const GfxImage* image;  // null for a rectangle
    float x, y;
    uint32_t colour;

    bool operator==(const Placed& other) const {
        return image == other.image && x == other.x && y == other.y && colour == other.colour;
    }
};
std::vector<Placed> placed;

void Place(const GfxImage* image, float x, float y, uint32_t colour) {
    placed.push_back({image, x + gfxState.originX, y + gfxState.originY, colour});
}

std::vector<Placed> Shifted(std::vector<Placed> all, float dx) {
    for (Placed& p : all) p.x += dx;
    return all;
}

// The sample person walking east from (10, 10), its first step at 40 ms a pixel on stone, over a
// field of 608 pixels: a tile of 32 pixels on screen as in the world image.
class PlainStep : public CreatureWorld {
protected:
    static constexpr int32_t East = 2;
    static constexpr uint64_t MsPerPixel = 40;
    static constexpr uint8_t ViewFloor = 9;  // every floor of the case in view
    // The bars' frame colour.
    static constexpr uint32_t BarEdge = 0xFF231913;

    void SetUp() override {
        CreatureWorld::SetUp();
        core->AddFont(FontId::SmallFiltered, MakeTestFont(core.get(), FontId::SmallFiltered));
        FloorAround(10, 10, 4);
        world->RebuildView(ViewFloor);
        padding = OpenGameField(core.get(), {FieldX, FieldY, FieldWidth, FieldHeight});
        player = SpawnPlayer({10, 10, 7}, "Hero");
        core->options.names = core->options.hudbars = 1;
        world->lightingEnabled = 0;
        RecordingDriver::Install();
        placed.clear();
        GfxDriver::DrawImage = [](float x, float y, GfxImage* image) { Place(image, x, y, 0); };
        GfxDriver::DrawImagePartTinted = [](float x, float y, float, float, float, float,
                                            uint32_t colour,
                                            GfxImage* image) { Place(image, x, y, colour); };
        GfxDriver::FillRect = [](float x, float y, float, float, uint32_t colour, uint32_t) {
            Place(nullptr, x, y, colour);
        };
    }
    void TearDown() override {
        RecordingDriver::Install();  // without the hooks
        core->fieldWindow = nullptr;
        core->RemoveWindow(padding->field);
        delete padding;
        CreatureWorld::TearDown();
    }
    // The world image of a frame at Start + ms, after the world's update.
    std::vector<Placed> ImageAt(uint64_t ms) {
        At(ms);
        world->UpdateCreatures();
        placed.clear();
        world->Draw();
        return std::move(placed);
    }
    // What the frame then draws over the field on screen.
    std::vector<Placed> OverField() {
        placed.clear();
        world->Tick(FieldX, FieldY, FieldWidth, FieldHeight);
        return std::move(placed);
    }
    // Whether the image is one of the pictures of a shape's slot: the tiles' stone floor, or the
    // player's figure facing east.
    bool Pictures(uint32_t shapeId, AnimationSlot slot, const GfxImage* image) const {
        for (const auto& range : core->GetShape(shapeId)->ranges) {
            const ShapeAnimation* animation = range->slots[slot];
            if (!animation) continue;
            for (const auto& view : animation->views)
                for (const auto& cell : view->cells)
                    for (const auto& layer : cell->layers)
                        for (const auto& keyframe : layer->keyframes)
                            for (const auto& entry : keyframe->images)
                                if (entry.second == image) return true;
        }
        return false;
    }
    bool IsFloor(const GfxImage* image) const {
        return Pictures(SampleShape::StoneFloor, SlotIdle, image);
    }
    bool IsFigure(const GfxImage* image) const {
        const uint32_t facingEast = SampleShape::Person + 1 + East;
        return Pictures(facingEast, SlotIdle, image) || Pictures(facingEast, SlotMove, image);
    }

    Padding* padding = nullptr;
    Creature* player = nullptr;
};

// Without `elastic` the world scrolls under the player by its walk offset: the figure stays in the
// view's middle cell (column 9, row 7, its picture's bottom right on the cell's), the name and
// bars over it, while its tile's floor goes a pixel west for every pixel walked, and once the step
// has ended on the next tile, the view is that tile's.
TEST_F(PlainStep, TheWorldScrollsUnderThePlayerWhoKeepsItsNameAndBars) {
    player->Walk(East);
    player->Step(East, 0, ViewFloor, 0, 0, 0);  // the server takes the step at once
    std::vector<Placed> restingName;
    const struct {
        uint64_t pixels;  // walked
        float floorX;     // of the tile the step started on
    } frames[] = {{0, 288}, {8, 280}, {16, 272}, {24, 264}, {32, 256}};
    for (const auto& frame : frames) {
        const std::vector<Placed> image = ImageAt(frame.pixels * MsPerPixel);
        ASSERT_FLOAT_EQ(player->elevation, 0);
        const auto floor = std::find_if(image.begin(), image.end(), [&](const Placed& p) {
            return IsFloor(p.image) && p.y == 224 && p.x == frame.floorX;
        });
        EXPECT_NE(floor, image.end()) << frame.pixels;
        std::vector<std::pair<float, float>> body;
        for (const Placed& p : image)
            if (IsFigure(p.image))
                body.emplace_back(p.x + float(GFX_ImageWidth(p.image)),
                                  p.y + float(GFX_ImageHeight(p.image)));
        EXPECT_EQ(body, (std::vector<std::pair<float, float>>{{320, 256}})) << frame.pixels;

        // Over the field: the bars round (FieldX + 9.5 tiles, FieldY + 7 tiles - 12), the name
        // above them, wherever the step is.
        const std::vector<Placed> over = OverField();
        const auto edge = std::find_if(over.begin(), over.end(),
                                       [](const Placed& p) { return p.colour == BarEdge; });
        ASSERT_NE(edge, over.end()) << frame.pixels;
        EXPECT_FLOAT_EQ(edge->x, FieldX + 304 - 20) << frame.pixels;
        EXPECT_FLOAT_EQ(edge->y, FieldY + 224 - 12 - 1) << frame.pixels;
        std::vector<Placed> name;
        std::copy_if(over.begin(), over.end(), std::back_inserter(name),
                     [](const Placed& p) { return p.image != nullptr; });
        if (restingName.empty()) restingName = name;
        EXPECT_EQ(name, restingName) << frame.pixels;
    }
    EXPECT_EQ(player->position, (Position{11, 10, 7}));
    EXPECT_FALSE(restingName.empty());
}

// Another creature's name, a speech text and a floating number stand over their tile in the
// world, which a walk east of 16 pixels moves 16 pixels west on screen.
TEST_F(PlainStep, NamesSpeechAndNumbersOfOthersStayOverTheirTiles) {
    player->visible = 0;  // its own name and bars stay in the middle
    Creature* rat = Spawn({13, 10, 7}, "Rat");
    world->paragraphs->Add("Hello there", rat);
    world->motions->Add(rat, 2, 15);
    At(300);  // the text shown, the number on its way up
    world->UpdateCamera();
    const std::vector<Placed> resting = OverField();
    ASSERT_GT(resting.size(), 10u);

    player->targetPosition = Position{11, 10, 7};  // half-way into a step east
    player->offsetX = 16;
    world->UpdateCamera();
    EXPECT_EQ(OverField(), Shifted(resting, -16));
}

// Other creatures' names and bars stand a quarter tile right of their tile's left edge and 12
// pixels over a quarter tile above it; one under a floor the player cannot see shows its name
// only. A screenshot without the HUD leaves them all out.
TEST_F(PlainStep, OthersNamesAndBarsStandOverTheirTilesAndHideForTheScreenshot) {
    player->visible = 0;  // its own name and bars are left out
    Creature* rat = Spawn({13, 10, 7}, "Rat");
    Creature* mole = Spawn({8, 11, 7}, "Mole");
    world->visibleFloor[SlotIndex(13, 10)] = 7;  // the player's own floor shows there
    world->visibleFloor[SlotIndex(8, 11)] = 8;   // a floor above the player's shows there
    placed.clear();
    rat->DrawOverlay(FieldX + 12 * 32 + 8, FieldY + 7 * 32 - 8 - 12, 1);
    mole->DrawOverlay(FieldX + 7 * 32 + 8, FieldY + 8 * 32 - 8 - 12, 0);
    const std::vector<Placed> expected = std::move(placed);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(OverField(), expected);

    const struct {
        uint8_t hudscreen, pending, busy;
        bool shown;
    } cases[] = {{0, 1, 1, true}, {1, 0, 0, true}, {1, 1, 0, false}, {1, 0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hudscreen) << int(c.pending) << int(c.busy));
        core->options.hudscreen = c.hudscreen;
        core->screenshotPending = c.pending;
        core->screenshotBusy = c.busy;
        EXPECT_EQ(OverField(), c.shown ? expected : std::vector<Placed>{});
    }
    core->options.hudscreen = core->screenshotPending = core->screenshotBusy = 0;
}

// The elastic camera keeps its own pace: 40 ms of a step time of 160 x 125 / 250 = 80 make a rate
// of 0.5, a half of the lag taken a frame; the world image stays put, the field showing the part
// of it the scroll points at.
TEST_F(PlainStep, TheElasticCameraKeepsItsLagAndItsImage) {
    core->options.elastic = 1;
    player->Walk(East);
    const struct {
        uint64_t ms;
        float scroll;
    } frames[] = {{40, 0.5f}, {80, 1.25f}};
    for (const auto& frame : frames) {
        const std::vector<Placed> image = ImageAt(frame.ms);
        EXPECT_FLOAT_EQ(world->scrollX, frame.scroll) << frame.ms;
        EXPECT_NE(std::find_if(image.begin(), image.end(),
                               [&](const Placed& p) {
                                   return IsFloor(p.image) && p.x == 288 && p.y == 224;
                               }),
                  image.end())
            << frame.ms;
    }
}

}  // namespace
