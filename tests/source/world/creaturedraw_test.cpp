#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/shape.h"
#include "core/platform.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "support/chatconsole.h"
#include "support/creatureworld.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/worlddata.h"
#include "windows/game/chatbox.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/paragraph.h"
#include "world/paragraphs.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

using Log = std::vector<std::string>;
using namespace SampleShape;

constexpr int32_t East = 2, South = 4;
constexpr uint64_t StepMs = 1280;  // speed 125 on stone

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string DrawImage(float x, float y, uint32_t user) {
    return "DrawImage(" + Number(x) + "," + Number(y) + ",img:" + std::to_string(user) + ")";
}

std::string DrawTinted(float x, float y, uint32_t colour, uint32_t user) {
    return "DrawImageTinted(" + Number(x) + "," + Number(y) + "," + Hex(colour) +
           ",img:" + std::to_string(user) + ")";
}

std::string Fill(float x, float y, float w, float h, uint32_t colour) {
    return "FillRect(" + Number(x) + "," + Number(y) + "," + Number(w) + "," + Number(h) + "," +
           Hex(colour) + ",0x3)";
}

// A glyph or skin part drawn tinted: position, source and colour.
struct PartDraw {
    float x, y, sx, sy, w, h;
    uint32_t colour, image;
};

std::vector<PartDraw> PartDraws(const Log& log, uint32_t image) {
    std::vector<PartDraw> draws;
    for (const std::string& line : log) {
        PartDraw d{};
        if (std::sscanf(line.c_str(), "DrawImagePartTinted(%g,%g,%g,%g,%g,%g,0x%X,img:%u)", &d.x,
                        &d.y, &d.sx, &d.sy, &d.w, &d.h, &d.colour, &d.image) == 8 &&
            d.image == image)
            draws.push_back(d);
    }
    return draws;
}

class CreatureDraw : public CreatureWorld {
protected:
    static constexpr uint32_t FontImage = 1, IconsImage = 9, SkinImage = 1000;

    void SetUp() override {
        CreatureWorld::SetUp();
        FloorAround(10, 10, 3);
        core->render->GetImage(9) = GFX_CreateImage(408, 12, nullptr, 0, 0, IconsImage);
        core->render->GetImage(1) = GFX_CreateImage(512, 512, nullptr, 0, 0, SkinImage);
        core->options.names = core->options.hudbars = core->options.hudstatus = 1;
        RecordingDriver::Install();
    }
    void TearDown() override {
        RecordingDriver::Take();
        CreatureWorld::TearDown();
    }
    // The image of a frame of the sample person, tagged so that the log names it.
    GfxImage* PersonImage(uint32_t direction, AnimationSlot slot, size_t keyframe,
                          uint32_t outfit = 0) {
        ShapeCell* cell = core->GetShape(Person + 1 + direction)
                              ->FindEntry(0)
                              ->slots[slot]
                              ->views[0]
                              ->cells[0]
                              .get();
        GfxImage* image = cell->layers[0]->keyframes.at(keyframe)->images.at(outfit);
        image->user = 500 + direction * 100 + slot * 10 + uint32_t(keyframe);
        return image;
    }
    Tile* TileAt(uint16_t x, uint16_t y) { return world->GetTile(Position{x, y, 7}.Packed(), 7); }
    static std::vector<std::string> Only(const Log& log, const std::string& prefix) {
        std::vector<std::string> kept;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0) kept.push_back(line);
        return kept;
    }
};

TEST_F(CreatureDraw, AStepIsDrawnFromTheTileThatPaintsItLast) {
    const struct {
        int32_t direction;
        Position drawTile;
        bool between;
    } cases[] = {
        {0, {10, 10, 7}, false}, {1, {11, 10, 7}, true},  {2, {11, 10, 7}, false},
        {3, {11, 11, 7}, false}, {4, {10, 11, 7}, false}, {5, {10, 11, 7}, true},
        {6, {10, 10, 7}, false}, {7, {10, 10, 7}, false},
    };
    for (const auto& c : cases) {
        Creature* rat = Spawn({10, 10, 7});
        rat->Step(uint32_t(c.direction), 0, 0, 0, 0, 0);
        EXPECT_EQ(rat->drawPosition, c.drawTile) << c.direction;
        EXPECT_EQ(rat->between, c.between) << c.direction;
        Tile* tile = TileAt(c.drawTile.x, c.drawTile.y);
        const auto& list = c.between ? tile->betweenWalkers : tile->walkers;
        EXPECT_EQ(std::count(list.begin(), list.end(), rat), 1) << c.direction;
        Frame(StepMs * 2);
        EXPECT_EQ(std::count(list.begin(), list.end(), rat), 0) << c.direction;
        TileAt(rat->position.x, rat->position.y)->DropCreature(rat);
        At(0);
    }
}

// A creature that stepped diagonally is listed for its next step by that step alone: the
// straight step after a north-east one is drawn from its target tile among the walkers, and
// the tile beside both ends of the diagonal lets it go. A diagonal step lasts 11313 / 200 ms a
// pixel at speed 125 on stone, 1810 ms in all.
TEST_F(CreatureDraw, TheStepAfterADiagonalOneIsListedByItsOwnGeometry) {
    constexpr int32_t NorthEast = 1;
    Creature* rat = Spawn({10, 10, 7});
    rat->Step(NorthEast, 0, 0, 0, 0, 0);
    rat->Step(East, 0, 0, 0, 0, 0);
    Tile* beside = TileAt(11, 10);
    ASSERT_EQ(beside->betweenWalkers, std::vector<Creature*>{rat});
    Frame(1900);  // the second step, from (11, 9) to (12, 9), is under way
    ASSERT_EQ(rat->targetPosition, (Position{12, 9, 7}));
    EXPECT_EQ(rat->between, 0);
    EXPECT_TRUE(beside->betweenWalkers.empty());
    EXPECT_TRUE(beside->walkers.empty());
    Tile* target = TileAt(12, 9);
    EXPECT_EQ(target->walkers, std::vector<Creature*>{rat});
    EXPECT_TRUE(target->betweenWalkers.empty());
}

TEST_F(CreatureDraw, AStandingBodyMeetsTheTilesBottomRightCorner) {
    Creature* rat = Spawn({10, 10, 7});
    GfxImage* idle = PersonImage(South, SlotIdle, 0);
    const int32_t w = GFX_ImageWidth(idle), h = GFX_ImageHeight(idle);
    RecordingDriver::Take();
    rat->Draw(100, 200);
    EXPECT_EQ(RecordingDriver::Take(), Log{DrawImage(float(132 - w), float(232 - h), idle->user)});

    // Seated: eight pixels lower, down into the seat that lifts the tile, and one pixel up and
    // left, in the seated frame.
    GfxImage* seated = PersonImage(South, SlotSeated, 0);
    rat->SetSitting(1);
    rat->Draw(100, 200);
    EXPECT_EQ(RecordingDriver::Take(),
              Log{DrawImage(float(132 - w + 8 - 1), float(232 - h + 8 - 1), seated->user)});
}

// A standing creature whose layer is animated shows the keyframe the clock has reached: the
// clock modulo the layer's total duration, walked through the keyframes' own durations.
TEST_F(CreatureDraw, AStandingBodyShowsTheKeyframeTheClockHasReached) {
    Creature* rat = Spawn({10, 10, 7});
    rat->Reshape(Sparkle, 0);  // one layer of three keyframes
    ASSERT_NE(rat->frames, nullptr);
    ShapeLayer& layer = *rat->frames->layers.at(0);
    ASSERT_EQ(layer.keyframes.size(), 3u);
    // Keyframes of unequal length: 100, 300 and 200 ms, 600 in all.
    const uint32_t durations[] = {100, 300, 200};
    for (size_t k = 0; k < 3; ++k) {
        layer.keyframes[k]->duration = durations[k];
        layer.keyframes[k]->images.at(0)->user = 900 + uint32_t(k);
    }
    layer.totalDuration = 600;
    const struct {
        uint64_t clock;
        uint32_t image;
    } cases[] = {
        {600000, 900}, {600099, 900}, {600100, 901}, {600399, 901},
        {600400, 902}, {600599, 902}, {600600, 900}, {600750, 901},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        core->frameTimeMs = c.clock;
        RecordingDriver::Take();
        rat->Draw(100, 200);
        const Log drawn = Only(RecordingDriver::Take(), "DrawImage(");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NE(drawn[0].find(",img:" + std::to_string(c.image) + ")"), std::string::npos)
            << drawn[0];
    }
}

TEST_F(CreatureDraw, StackHeightLiftsTheBodyAndAnEmptyTileLowersIt) {
    Creature* onChair = Spawn({10, 10, 7});
    Stack(TileAt(10, 10), Chair);  // height 6
    Creature* onNothing = Spawn({12, 15, 7});
    onChair->RegisterOverhangs();
    onNothing->RegisterOverhangs();
    EXPECT_FLOAT_EQ(onChair->elevation, 6);
    EXPECT_FLOAT_EQ(onNothing->elevation, -32);
    GfxImage* idle = PersonImage(South, SlotIdle, 0);
    const float x = float(132 - GFX_ImageWidth(idle)), y = float(232 - GFX_ImageHeight(idle));
    RecordingDriver::Take();
    onChair->Draw(100, 200);
    onNothing->Draw(100, 200);
    EXPECT_EQ(RecordingDriver::Take(),
              (Log{DrawImage(x - 6, y - 6, idle->user), DrawImage(x + 32, y + 32, idle->user)}));

    // Five chairs are 30 pixels high; they lift what stands on them by 24 at most.
    Creature* onChairs = Spawn({14, 10, 7});
    for (int chair = 0; chair < 5; ++chair) Stack(TileAt(14, 10), Chair);
    onChairs->RegisterOverhangs();
    EXPECT_FLOAT_EQ(onChairs->elevation, 24);
}

TEST_F(CreatureDraw, TheLiftEasesOntoAHigherStack) {
    Stack(TileAt(11, 10), Chair);  // height 6
    Creature* rat = Spawn({10, 10, 7});
    rat->Step(East, 0, 0, 0, 0, 0);
    const struct {
        uint64_t ms;  // 40 ms a pixel
        float elevation;
    } cases[] = {{0, 0}, {12 * 40, 0}, {14 * 40, 1.5f}, {16 * 40, 3}, {20 * 40, 6}, {30 * 40, 6}};
    for (const auto& c : cases) {
        Frame(c.ms);
        rat->RegisterOverhangs();
        EXPECT_FLOAT_EQ(rat->elevation, c.elevation) << c.ms;
    }
}

// The lift and the sink of a step east, by the pixels m walked: the lift eases from the stack
// height of the tile left to that of the tile entered over a window that starts at 0 and is 32
// long from a ramp (a thing with flag bit 15), else starts at 12 and is 20 long, and is 12
// shorter when the tile entered has no ramp; the sink goes from one tile's to the other's in
// proportion to m. A tile with nothing on it hands over to the tile one floor down, south-east:
// its height and sink less 32 (-16 for both without one), and from a stair (kind 4) the
// entered side's sink is 0 up to 16 pixels, then (m - 16) x -2.
class WalkElevation : public WorldData {
protected:
    struct Sample {
        float walked, elevation, sink;
    };
    struct Case {
        const char* name;
        std::vector<uint32_t> from, to, below;
        std::vector<Sample> samples;
    };
    void Fill(Position at, const std::vector<uint32_t>& things) {
        if (things.empty()) return;
        Tile* tile = world->CreateTile(at);
        for (uint32_t id : things) tile->AddThing(MakeThing(id, at));
    }
};

TEST_F(WalkElevation, StairsRampsAndSinkingTilesEaseTheStep) {
    using namespace WorldShape;
    const Case cases[] = {
        {"from a ramp onto a ramp 10 higher",
         {Ground, Hole},
         {Ground, Hole, Box},
         {},
         {{0, 0, 0}, {8, 2.5f, 0}, {16, 5, 0}, {24, 7.5f, 0}, {32, 10, 0}}},
        {"from a ramp onto a stack of 10",
         {Ground, Hole},
         {Ground, Box},
         {},
         {{5, 2.5f, 0}, {10, 5, 0}, {20, 10, 0}, {24, 10, 0}}},
        {"onto a ramp 10 higher",
         {Ground},
         {Ground, Hole, Box},
         {},
         {{12, 0, 0}, {17, 2.5f, 0}, {22, 5, 0}, {32, 10, 0}}},
        {"onto a tile sinking 4",
         {Ground},
         {Ground, Sinker},
         {},
         {{8, 0, 1}, {16, 0, 2}, {32, 0, 4}}},
        {"down a stair",
         {Ground},
         {},
         {Ground, Stair},
         {{8, 0, 0}, {16, -16, 0}, {24, -32, -12}, {32, -32, -32}}},
        {"onto nothing", {Ground}, {}, {}, {{12, 0, -6}, {16, -8, -8}, {32, -16, -16}}},
    };
    uint32_t id = 10;
    uint16_t y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Position from{100, y, 7}, to{101, y, 7};
        Fill(from, c.from);
        Fill(to, c.to);
        Fill(Position{102, uint16_t(y + 1), 6}, c.below);
        Creature* walker = MakeCreature(id++, from, "Walker");
        walker->Step(2, 0, 0, 0, 0, 0);  // east
        ASSERT_EQ(walker->walking, 1);
        for (const Sample& sample : c.samples) {
            walker->offsetX = sample.walked;
            walker->UpdateElevation();
            EXPECT_FLOAT_EQ(walker->elevation, sample.elevation) << sample.walked << " px";
            EXPECT_FLOAT_EQ(walker->sink, sample.sink) << sample.walked << " px";
        }
        y = uint16_t(y + 3);
    }
}

TEST_F(CreatureDraw, AStackOnAThingOfUnknownShapeCarriesTheStep) {
    constexpr uint32_t UnknownShape = 60000;
    ASSERT_EQ(core->GetShape(UnknownShape), nullptr);
    Tile* target = world->CreateTile(Position{11, 10, 7});  // nothing one floor down
    Stack(target, UnknownShape);
    Stack(target, StoneFloor);
    Creature* rat = Spawn({10, 10, 7});
    rat->Step(East, 0, 0, 0, 0, 0);
    for (uint64_t ms : {0, 20 * 40, 32 * 40}) {
        Frame(ms);
        rat->RegisterOverhangs();
        EXPECT_FLOAT_EQ(rat->elevation, 0) << ms;  // not the -16 of a tile handing over below
    }
}

TEST_F(CreatureDraw, LightGoesToTheCellTheBodyIsIn) {
    Creature* standing = Spawn({11, 10, 7});
    Creature* east = Spawn({11, 11, 7});
    Creature* west = Spawn({11, 12, 7});
    east->Step(East, 0, 0, 0, 0, 0);
    west->Step(6, 0, 0, 0, 0, 0);
    Frame(20 * 40);  // 20 pixels on: past the middle of the cell, into the next one
    const struct {
        Creature* creature;
        Creature::LightSpot spot;
    } cases[] = {
        {standing, {13, 10, 16, 16}},  // the player's tile is cell (12, 10)
        {east, {14, 11, 4, 16}},
        {west, {12, 12, 28, 16}},
    };
    for (const auto& c : cases) {
        const Creature::LightSpot spot = c.creature->LightSpotAt(Position{10, 10, 7});
        EXPECT_EQ(spot.column, c.spot.column) << c.creature->position.y;
        EXPECT_EQ(spot.row, c.spot.row) << c.creature->position.y;
        EXPECT_EQ(spot.x, c.spot.x) << c.creature->position.y;
        EXPECT_EQ(spot.y, c.spot.y) << c.creature->position.y;
    }
    standing->sink = 3;
    EXPECT_EQ(standing->LightSpotAt(Position{10, 10, 7}).y, 19);
}

TEST_F(CreatureDraw, AWalkingBodyShowsTheWalkFrameAtItsOffset) {
    Creature* rat = Spawn({10, 10, 7});
    rat->Step(East, 0, 0, 0, 0, 0);
    Frame(StepMs / 2);  // 16 pixels: walk frame 1
    EXPECT_EQ(rat->walkFrame, 1);
    GfxImage* walk = PersonImage(East, SlotMove, 1);
    RecordingDriver::Take();
    rat->Draw(100, 200);  // drawn by the target tile, one tile east
    EXPECT_EQ(RecordingDriver::Take(),
              Log{DrawImage(float(100 - 32 + 16 + 32 - GFX_ImageWidth(walk)),
                            float(232 - GFX_ImageHeight(walk)), walk->user)});
}

// A see-through player keeps the tint while walking, at the walk frame's offset.
TEST_F(CreatureDraw, AWalkingSeeThroughBodyIsTintedAtItsOffset) {
    Creature* player = SpawnPlayer({10, 10, 7});
    player->translucent = 1;
    player->Step(East, 0, 0, 0, 0, 0);
    Frame(StepMs / 2);  // 16 pixels: walk frame 1
    GfxImage* walk = PersonImage(East, SlotMove, 1);
    RecordingDriver::Take();
    player->Draw(100, 200);
    EXPECT_EQ(RecordingDriver::Take(),
              Log{DrawTinted(float(100 - 32 + 16 + 32 - GFX_ImageWidth(walk)),
                             float(232 - GFX_ImageHeight(walk)), 0x60E0E0E0, walk->user)});
}

TEST_F(CreatureDraw, SeeThroughCreaturesAreHiddenOrTinted) {
    Creature* player = SpawnPlayer({10, 10, 7});
    Creature* rat = Spawn({12, 12, 7});
    GfxImage* idle = PersonImage(South, SlotIdle, 0);
    const float x = float(132 - GFX_ImageWidth(idle)), y = float(232 - GFX_ImageHeight(idle));
    rat->translucent = 1;
    player->translucent = 1;
    RecordingDriver::Take();
    rat->Draw(100, 200);
    player->Draw(100, 200);
    EXPECT_EQ(RecordingDriver::Take(), Log{DrawTinted(x, y, 0x60E0E0E0, idle->user)});

    // Shown only as bright as the light around it.
    player->translucent = 0;
    player->lightOnly = 1;
    for (uint32_t& cell : world->lightGrid) cell = 0xFF808080;
    player->Draw(100, 200);
    EXPECT_EQ(RecordingDriver::Take(), Log{DrawTinted(x, y, 0x40FFFFFF, idle->user)});
    rat->hidden = 1;
    rat->translucent = 0;
    rat->Draw(100, 200);
    rat->DrawOverlay(100, 50, 0);
    EXPECT_TRUE(RecordingDriver::Take().empty());
}

TEST_F(CreatureDraw, BarsShowHealthAndManaAsFractionsOfForty) {
    Creature* rat = Spawn({10, 10, 7});
    RecordingDriver::Take();
    rat->DrawBars(100, 50, 1.0f, 0.0f);
    const uint32_t edge = 0xFF231913, corner = 0x80231913;
    EXPECT_EQ(RecordingDriver::Take(),
              (Log{Fill(80, 49, 40, 1, edge), Fill(80, 57, 40, 1, edge), Fill(79, 53, 42, 1, edge),
                   Fill(79, 50, 1, 7, edge), Fill(120, 50, 1, 7, edge),
                   Fill(80, 50, 40, 3, 0xFF401913), Fill(80, 54, 40, 3, 0xFF231940),
                   Fill(79, 49, 1, 1, corner), Fill(79, 57, 1, 1, corner),
                   Fill(120, 49, 1, 1, corner), Fill(120, 57, 1, 1, corner),
                   Fill(80, 50, 40, 1, 0xFFBA1A13), Fill(80, 51, 40, 1, 0xFFEA241B),
                   Fill(80, 52, 40, 1, 0xFF951813), Fill(80, 54, 0, 1, 0xFF5E3EF6),
                   Fill(80, 55, 0, 1, 0xFF8861FF), Fill(80, 56, 0, 1, 0xFF422ED8)}));
    rat->DrawBars(100, 50, 3.0f, -1.0f);  // never beyond the frame
    const Log clamped = RecordingDriver::Take();
    EXPECT_EQ(clamped[11], Fill(80, 50, 40, 1, 0xFFBA1A13));
    EXPECT_EQ(clamped[14], Fill(80, 54, 0, 1, 0xFF5E3EF6));
}

TEST_F(CreatureDraw, ThePlayersOverlayStacksBarsNameAndStatusIcons) {
    Creature* player = SpawnPlayer({10, 10, 7}, "Hero");
    core->hp = 50;
    core->maxHp = 100;
    RecordingDriver::Take();
    player->DrawOverlay(200, 100, 1);
    Log log = RecordingDriver::Take();
    EXPECT_EQ(Only(log, "FillRect(180,100,20,1,"),
              Log{Fill(180, 100, 20, 1, 0xFFBA1A13)});  // half health
    EXPECT_EQ(Only(log, "FillRect(180,104,0,1,"),
              Log{Fill(180, 104, 0, 1, 0xFF5E3EF6)});  // no mana maximum
    std::vector<PartDraw> name = PartDraws(log, FontImage);
    ASSERT_EQ(name.size(), 4u);
    EXPECT_FLOAT_EQ(name[0].y, 100 - 14);
    EXPECT_EQ(name[0].colour, player->healthColour);
    EXPECT_TRUE(PartDraws(log, IconsImage).empty());  // no status effect: no icons

    SetStatus(1, true);
    SetStatus(5, true);
    SetStatus(6, true);
    core->ToggleStatusShown(6);  // active but hidden
    player->DrawOverlay(200, 100, 1);
    std::vector<PartDraw> icons = PartDraws(RecordingDriver::Take(), IconsImage);
    ASSERT_EQ(icons.size(), 10u);
    const float left = 200 - 13, top = 100 - 14 - 15;
    const struct {
        float x, y;
        uint32_t colour;
    } expected[5] = {{left - 1, top, 0xFF000000},
                     {left + 1, top, 0xFF000000},
                     {left, top - 1, 0xFF000000},
                     {left, top + 1, 0xFF000000},
                     {left, top, 0xFFFFFFFF}};
    for (int i = 0; i < 5; ++i) {
        for (int icon = 0; icon < 2; ++icon) {
            const PartDraw& d = icons[size_t(icon * 5 + i)];
            EXPECT_FLOAT_EQ(d.x, expected[i].x + 14.0f * float(icon)) << i;
            EXPECT_FLOAT_EQ(d.y, expected[i].y) << i;
            EXPECT_EQ(d.colour, expected[i].colour) << i;
            EXPECT_FLOAT_EQ(d.sx, icon == 0 ? 0 : 48) << i;
            EXPECT_FLOAT_EQ(d.w, 12);
        }
    }

    // Without names and bars the icons sit two pixels above the point.
    core->options.names = core->options.hudbars = 0;
    player->DrawOverlay(200, 100, 1);
    log = RecordingDriver::Take();
    EXPECT_TRUE(PartDraws(log, FontImage).empty());
    EXPECT_FLOAT_EQ(PartDraws(log, IconsImage).at(4).y, 100 - 2 - 15);
}

TEST_F(CreatureDraw, NamesOfTheFirstPassAreHalfTransparent) {
    Creature* rat = Spawn({10, 10, 7}, "Rat");
    RecordingDriver::Take();
    rat->DrawOverlay(200, 100, 0);
    std::vector<PartDraw> name = PartDraws(RecordingDriver::Take(), FontImage);
    ASSERT_EQ(name.size(), 3u);
    EXPECT_FLOAT_EQ(name[0].y, 100);
    EXPECT_EQ(name[0].colour, 0x80FFFFFFu);
    // The console's speed display: speed and queued steps, a line higher.
    core->showSpeeds = 1;
    rat->Step(East, 0, 0, 0, 0, 0);
    RecordingDriver::Take();
    rat->DrawOverlay(200, 100, 0);
    name = PartDraws(RecordingDriver::Take(), FontImage);
    EXPECT_EQ(name.size(), std::string("Rat (125, 1)").size() - 2);  // spaces draw nothing
    EXPECT_FLOAT_EQ(name[0].y, 88);
}

// While the player sinks into a tile (or rises out of one), the names over the field fade: with
// s' = the player's sink (+ 32 when negative) - 8, by (8 - s') / 8 while 0 < s' < 8 and by
// (s' - 8) / 16 from 8 on; the first pass's names start at alpha 128, the second's at 255.
TEST_F(CreatureDraw, NamesFadeWhileThePlayerSinks) {
    Creature* player = SpawnPlayer({10, 10, 7});
    Creature* rat = Spawn({11, 10, 7}, "Rat");
    const struct {
        float sink;
        uint32_t firstPass, secondPass;  // the alpha bytes
    } cases[] = {
        {0, 0x80, 0xFF},  {4, 0x80, 0xFF},   {10, 0x60, 0xBF},  {12, 0x40, 0x7F}, {15, 0x10, 0x1F},
        {16, 0x00, 0x00}, {-12, 0x20, 0x3F}, {-20, 0x40, 0x7F}, {-4, 0x60, 0xBF}, {-24, 0x80, 0xFF},
    };
    for (const auto& c : cases) {
        player->sink = c.sink;
        RecordingDriver::Take();
        rat->DrawOverlay(200, 100, 0);
        const std::vector<PartDraw> first = PartDraws(RecordingDriver::Take(), FontImage);
        ASSERT_FALSE(first.empty()) << c.sink;
        EXPECT_EQ(first[0].colour, c.firstPass << 24 | 0xFFFFFF) << c.sink;
        rat->DrawOverlay(200, 100, 1);
        const std::vector<PartDraw> second = PartDraws(RecordingDriver::Take(), FontImage);
        ASSERT_FALSE(second.empty()) << c.sink;
        EXPECT_EQ(second[0].colour >> 24, c.secondPass) << c.sink;
    }
}

TEST_F(CreatureDraw, OtherCreaturesShowPartyBarsAndTheTypingBubble) {
    Creature* friendly = Spawn({10, 10, 7}, "Ally");
    core->party.push_back({7, "Ally", 100, 200, 0});
    friendly->partyMember = 1;
    friendly->typing = 1;
    RecordingDriver::Take();
    friendly->DrawOverlay(200, 100, 1);
    const Log log = RecordingDriver::Take();
    EXPECT_EQ(Only(log, "FillRect(180,100,20,1,"), Log{Fill(180, 100, 20, 1, 0xFFBA1A13)});
    EXPECT_EQ(Only(log, "FillRect(180,104,40,1,"), Log{Fill(180, 104, 40, 1, 0xFF5E3EF6)});
    const std::vector<PartDraw> tail = PartDraws(log, SkinImage);
    EXPECT_TRUE(tail.empty());  // the bubble's tail is an untinted skin part
    EXPECT_EQ(Only(log, "DrawImagePart(").size(), 1u);
    EXPECT_NE(Only(log, "DrawImagePart(").front().find(",251,176,7,10,img:1000)"),
              std::string::npos);
    EXPECT_EQ(Only(log, "FillRect(").size(), 17u + 1 + 8 + 3);  // bars, inner bar, frame, dots
    // The bubble: a black frame of 20 x 8 round a bar of 18 x 6 in 0x40000000, and three white
    // dots of 4 x 4.
    auto count = [&](const std::string& part) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.rfind("FillRect(", 0) == 0 && line.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(count(",0xFF000000,"), 8);
    EXPECT_EQ(count(",18,6,0x40000000,"), 1);
    EXPECT_EQ(count(",4,4,0xFFFFFFFF,"), 3);
    float barX = 0, barY = 0;
    for (const std::string& line : Only(log, "FillRect("))
        if (line.find(",18,6,0x40000000,") != std::string::npos)
            std::sscanf(line.c_str(), "FillRect(%g,%g,", &barX, &barY);
    EXPECT_EQ(count("FillRect(" + Number(barX + 1) + "," + Number(barY - 1) + ",16,1,0xFF000000,"),
              1);  // the frame's top edge
    const std::vector<PartDraw> name = PartDraws(log, FontImage);
    ASSERT_EQ(name.size(), 4u);
    EXPECT_FLOAT_EQ(name[0].y, 86);
    EXPECT_EQ(name[0].colour, friendly->healthColour);
}

TEST_F(CreatureDraw, MarkersPulseForTargetsAndStayStillForTheHovered) {
    Creature* rat = Spawn({10, 10, 7});
    GfxImage* idle = PersonImage(South, SlotIdle, 0);
    const int32_t w = GFX_ImageWidth(idle) + 2, h = GFX_ImageHeight(idle) + 2;
    RecordingDriver::Take();
    rat->DrawMarker(100, 200, 120);
    EXPECT_TRUE(RecordingDriver::Take().empty());  // neither target nor hovered
    EXPECT_TRUE(rat->markerImages.empty());

    core->hover.creature = rat;
    rat->DrawMarker(100, 200, 120);
    Log log = Only(RecordingDriver::Take(), "DrawImageTinted(");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, log[0].rfind(',')), "DrawImageTinted(" + std::to_string(133 - w) +
                                                       "," + std::to_string(233 - h) +
                                                       ",0x78E0E0E0");

    core->targets.push_back(rat);
    rat->selectedAt = Start;
    At(500);  // the top of the pulse: 120 + 31 + 32
    rat->DrawMarker(0xFFFF, 0xFFFF, 120);
    log = Only(RecordingDriver::Take(), "DrawImageTinted(");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, log[0].rfind(',')), "DrawImageTinted(" + std::to_string(133 - w) +
                                                       "," + std::to_string(233 - h) +
                                                       ",0xB7E04040");
    At(1000);  // the bottom: 120 + 31
    rat->DrawMarker(100, 200, 120);
    log = Only(RecordingDriver::Take(), "DrawImageTinted(");
    EXPECT_NE(log.at(0).find(",0x97E04040,"), std::string::npos);

    // The targeting circle goes under a strong marker.
    core->options.circle = 1;
    Item ring(core.get(), TargetRing, 0, 0, 0, 0, 1, ItemIdle);
    core->interfaceItems.single[0] = &ring;
    rat->DrawMarker(100, 200, 200);
    log = RecordingDriver::Take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind(w <= 32 ? "DrawImage(96,196," : "DrawImage(100,200,", 0), 0u) << log[0];
    // The tile's marker (alpha 120) has it; the one over the floor (alpha 40) not.
    rat->DrawMarker(100, 200, 120);
    EXPECT_EQ(RecordingDriver::Take().size(), 2u);
    rat->DrawMarker(100, 200, 40);
    EXPECT_EQ(RecordingDriver::Take().size(), 1u);
    core->interfaceItems.single[0] = nullptr;

    // Neither any more: the outlines go.
    core->targets.clear();
    core->hover.creature = nullptr;
    rat->DrawMarker(100, 200, 120);
    EXPECT_TRUE(rat->markerImages.empty());

    // The followed creature pulses green, and only while the player is on its floor.
    core->followTarget = rat;
    SpawnPlayer({12, 12, 6});
    rat->DrawMarker(100, 200, 120);
    EXPECT_TRUE(RecordingDriver::Take().empty());
    SpawnPlayer({12, 12, 7});
    rat->DrawMarker(100, 200, 120);
    log = Only(RecordingDriver::Take(), "DrawImageTinted(");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(",0x9740E040,"), std::string::npos) << log[0];
}

TEST_F(CreatureDraw, OnlyOuterAttachedThingsReachIntoNeighbourTiles) {
    Creature* rat = Spawn({10, 10, 7});
    rat->AddToDirectionList(0, 0, new Item(core.get(), Sparkle, 0, 10, 10, 7, 1, ItemEffect));
    rat->RegisterOverhangs();
    for (uint16_t x = 9; x <= 11; ++x)
        for (uint16_t y = 9; y <= 11; ++y)
            EXPECT_TRUE(TileAt(x, y)->overhangs.empty()) << x << "," << y;

    auto* glow = new Item(core.get(), Sparkle, 0, 10, 10, 7, 1, ItemEffect);
    rat->AddToDirectionList(1, 0, glow);
    rat->RegisterOverhangs();
    const auto& overhangs = TileAt(11, 10)->overhangs;
    ASSERT_EQ(overhangs.size(), 1u);
    EXPECT_EQ(overhangs[0].creature, rat);
    EXPECT_EQ(overhangs[0].column, 2);
    EXPECT_EQ(overhangs[0].row, 1);

    // The neighbour tile draws the cell where the body would be from it.
    GfxImage* image = glow->parts.at(0)->keyframes.at(0).image;
    image->user = 77;
    RecordingDriver::Take();
    rat->DrawOverhangLower(2, 1, 132, 200, 1);
    EXPECT_EQ(RecordingDriver::Take(), Log{DrawImage(float(164 - GFX_ImageWidth(image)),
                                                     float(232 - GFX_ImageHeight(image)), 77)});
}

// Entries left on a tile that was not drawn go at the next world frame, or with their creature.
TEST_F(CreatureDraw, OverhangEntriesLastOneFrameAndLeaveWithTheirCreature) {
    Creature* rat = Spawn({10, 10, 7});
    Creature* bat = Spawn({12, 10, 7}, "Bat");
    rat->AddToDirectionList(1, 0, new Item(core.get(), Sparkle, 0, 10, 10, 7, 1, ItemEffect));
    bat->AddToDirectionList(-1, 0, new Item(core.get(), Sparkle, 0, 12, 10, 7, 1, ItemEffect));
    const auto& between = TileAt(11, 10)->overhangs;
    for (int frame = 0; frame < 3; ++frame) {
        world->UpdateCreatures();  // drops the last frame's entries and registers them anew
        ASSERT_EQ(between.size(), 2u) << frame;
    }

    world->RemoveCreature(rat);
    ASSERT_EQ(between.size(), 1u);
    EXPECT_EQ(between[0].creature, bat);
    EXPECT_EQ(between[0].column, 0);

    world->DetachCreatures();
    EXPECT_TRUE(between.empty());
}

TEST_F(CreatureDraw, AttachedEffectsGoOnceTheyHavePlayed) {
    Creature* rat = Spawn({10, 10, 7});
    rat->AddToDirectionList(0, 0, new Item(core.get(), Sparkle, 0, 10, 10, 7, 1, ItemEffect));
    rat->AddToDirectionList(-1, 1, new Item(core.get(), Sparkle, 0, 10, 10, 7, 1, ItemEffect));
    At(599);
    rat->Draw(100, 200);
    EXPECT_EQ(rat->attached[1][1].things.size(), 1u);
    At(600);  // three keyframes of 200 ms
    rat->Draw(100, 200);
    rat->Draw(100, 200);
    EXPECT_TRUE(rat->attached[1][1].things.empty());
    EXPECT_TRUE(rat->attached[1][1].lower.empty());
    EXPECT_EQ(rat->attached[0][2].things.size(), 1u);  // not drawn yet, so not expired
}

TEST_F(CreatureDraw, ThePlayersTypingMarkTimesOut) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    player->typing = 1;
    player->StampTime();
    At(9999);
    player->Draw(100, 200);
    EXPECT_TRUE(player->typing);
    At(10000);
    player->Draw(100, 200);
    EXPECT_FALSE(player->typing);
    EXPECT_EQ(connection.SentOpcodes(1), std::vector<uint8_t>{197});
}

TEST_F(CreatureDraw, ADrunkPlayerHiccupsNowAndThen) {
    OpenConsole(core.get());
    Channel* main = ChannelOf(core.get(), ChannelId::Main);
    ASSERT_NE(main, nullptr);
    const size_t welcome = main->rawLines.size();
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    SetStatus(9, true);
    platform.random = [] { return 10; };  // one in ten
    core->fpsFrames = 3;                  // only on the first frame of a second
    player->DrawOverlay(200, 100, 1);
    EXPECT_EQ(main->rawLines.size(), welcome);
    core->fpsFrames = 0;
    player->DrawOverlay(200, 100, 1);
    ASSERT_EQ(main->rawLines.size(), welcome + 1);
    EXPECT_EQ(main->rawLines.back(), MakeColorCode(255, 255, 255, 255) + player->name +
                                         MakeColorCode(224, 224, 224, 224) + ": *hiccup*");
    // Said on the main channel, and shown over the player.
    EXPECT_EQ(connection.SentSinceLastCall(),
              (std::vector<std::vector<uint8_t>>{{60, 8, '*', 'h', 'i', 'c', 'c', 'u', 'p', '*'}}));
    const std::vector<Paragraph*> said = world->paragraphs->Texts();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0]->speakerId, player->id);
    platform.random = [] { return 11; };
    player->DrawOverlay(200, 100, 1);
    EXPECT_EQ(main->rawLines.size(), welcome + 1);
    EXPECT_TRUE(connection.SentSinceLastCall().empty());
}

}  // namespace
