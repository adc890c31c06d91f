/*
 * Tests the item helpers that are plain functions (count and amount labels, icon placement,
 * keyframe choice) and then Items built on the generated sample shapes. The ItemTest fixture swaps
 * the sample table into Core and pins Core's frame clock, so each test moves time by setting
 * frameTimeMs and reads what a RecordingDriver captured from the draw calls. Items share Core's
 * hover and drag pointers and each shape's per-colour-key use counts, and the tests check that
 * building, refreshing and destroying items keep both in step. SampleStart instead starts a whole
 * Core from copied data files to check the interface items it builds from the header shapes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/shape.h"
#include "assets/shapes.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "support/spritedata.h"
#include "support/testcore.h"
#include "world/item.h"

namespace {

// Shape ids of the generated data (tools/datagen/sprites.py).
constexpr uint32_t IdleOnly = 1002, Ranges = 1008, Effect600 = 1010, Icon64 = 1011,
                   Icon64x32 = 1012;
constexpr uint32_t ZeroDuration = 1013, Entering = 1014, Outlined = 1015, WideSprite = 1006;
// Every item is made at this frame time, so the tests write their times as Start plus the elapsed
// milliseconds.
constexpr uint64_t Start = 1000000;

// Counts of 0 and 1 both give empty text; from 2 up the number is written out in full.
TEST(ItemLabels, CountShowsAboveOne) {
    EXPECT_EQ(CountLabel(0), "");
    EXPECT_EQ(CountLabel(1), "");
    EXPECT_EQ(CountLabel(2), "2");
    EXPECT_EQ(CountLabel(32767), "32767");
}

// Below 1000 the amount is written whole; from 1000 it is the whole thousands with a K, so 1500
// and 1999 both read 1K; only 0 takes the colour 0xC0FF8080, all others white.
TEST(ItemLabels, AmountShowsThousandsAsK) {
    const struct {
        uint16_t amount;
        const char* text;
        uint32_t colour;
    } cases[] = {{0, "0", 0xC0FF8080},      {1, "1", 0xFFFFFFFF},     {999, "999", 0xFFFFFFFF},
                 {1000, "1K", 0xFFFFFFFF},  {1500, "1K", 0xFFFFFFFF}, {2999, "2K", 0xFFFFFFFF},
                 {65535, "65K", 0xFFFFFFFF}};
    for (const auto& c : cases) {
        const ItemLabel label = AmountLabel(c.amount);
        EXPECT_EQ(label.text, c.text) << c.amount;
        EXPECT_EQ(label.colour, c.colour) << c.amount;
    }
}

// Larger images are scaled to fit 32 by 32 with their proportions kept and pushed to the bottom
// right: 96 by 64 becomes 32 by 64 * 32 / 96 = 21, placed at y = 32 - 21 = 11.
TEST(ItemIcons, ScaledIntoTheSlotBottomRight) {
    const struct {
        int32_t w, h;
        IconPlacement place;
    } cases[] = {
        {64, 64, {0, 0, 32, 32}},   {64, 32, {0, 16, 32, 16}}, {32, 64, {16, 0, 16, 32}},
        {96, 64, {0, 11, 32, 21}},  {1, 1, {0, 0, 32, 32}},    {32, 32, {0, 0, 32, 32}},
        {20, 10, {12, 22, 20, 10}},  // smaller than a slot both ways: drawn as it is
        {31, 1, {1, 31, 31, 1}},
    };
    for (const auto& c : cases) {
        const IconPlacement place = PlaceIcon(c.w, c.h);
        EXPECT_EQ(place.x, c.place.x) << c.w << "x" << c.h;
        EXPECT_EQ(place.y, c.place.y) << c.w << "x" << c.h;
        EXPECT_EQ(place.width, c.place.width) << c.w << "x" << c.h;
        EXPECT_EQ(place.height, c.place.height) << c.w << "x" << c.h;
    }
}

// The three durations add up to the 600 ms loop, and elapsed time wraps round it: 1000 is 400 into
// the loop, past 100 + 200, so keyframe 2.
TEST(ItemKeyframes, ChosenByTimeInTheLoop) {
    const std::vector<ItemKeyframe> keyframes = {{100, nullptr}, {200, nullptr}, {300, nullptr}};
    const struct {
        uint64_t elapsed;
        size_t index;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {599, 2}, {600, 0}, {1000, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyframeAt(keyframes, 600, c.elapsed), c.index) << c.elapsed;
    // An animation of no length shows its first keyframe.
    EXPECT_EQ(KeyframeAt({{0, nullptr}, {0, nullptr}}, 0, 12345), 0u);
    // 49 ms into a single 50 ms keyframe is still that keyframe.
    EXPECT_EQ(KeyframeAt({{50, nullptr}}, 50, 49), 0u);
}

// Items on the generated sample shapes, made the Core's table for the test.
class ItemTest : public SpriteData {
protected:
    // Core's own table is kept so TearDown can put it back; the clock is pinned at Start so every
    // item in a test begins its animation at the same moment.
    void SetUp() override {
        SpriteData::SetUp();
        sample = Load("sample");
        startUpShapes = core->shapes;
        core->shapes = sample.get();
        core->frameTimeMs = Start;
    }
    void TearDown() override {
        // Core gets its own table back before the sample table is released, so Core never holds a
        // pointer to a freed table.
        core->shapes = startUpShapes;
        sample.reset();
        SpriteData::TearDown();
    }

    // Only shape, colour key, count and kind vary in these tests; the three zeros are passed as
    // they are.
    std::unique_ptr<Item> Make(uint32_t shapeId, uint32_t kind, uint32_t count = 1,
                               uint32_t subId = 0) {
        return std::make_unique<Item>(core, shapeId, subId, 0, 0, 0, count, kind);
    }
    // at() makes a missing part or keyframe fail the test rather than read past the end.
    static GfxImage* KeyframeImage(const Item& item, size_t keyframe) {
        return item.parts.at(0)->keyframes.at(keyframe).image;
    }

    std::unique_ptr<Shapes> sample;
    Shapes* startUpShapes = nullptr;
};

TEST_F(ItemTest, EffectPlaysOnceThenExpires) {
    auto effect = Make(Effect600, ItemEffect);
    ASSERT_EQ(effect->parts.size(), 1u);
    EXPECT_EQ(effect->effect, 1);
    EXPECT_EQ(effect->animated, 1);
    ItemPart& part = *effect->parts[0];
    // The 600 ms effect changes image at 200 ms and shows its third keyframe up to its last
    // millisecond, 599.
    EXPECT_EQ(part.ImageAt(199), KeyframeImage(*effect, 0));
    EXPECT_EQ(part.ImageAt(200), KeyframeImage(*effect, 1));
    EXPECT_EQ(part.ImageAt(599), KeyframeImage(*effect, 2));
    core->frameTimeMs = Start + 599;
    effect->Draw(0, 0);
    EXPECT_EQ(effect->expired, 0);
    // Drawing once the elapsed time reaches the full 600 ms marks the effect expired.
    core->frameTimeMs = Start + 600;
    effect->Draw(0, 0);
    EXPECT_EQ(effect->expired, 1);
}

TEST_F(ItemTest, LoopingEffectKeepsPlayingUntilSynchronised) {
    auto effect = Make(Effect600, ItemEffect);
    effect->looping = 1;
    // While looping, times past one run, like 600 and 5000, wrap round and never expire the
    // effect.
    for (uint64_t t : {600u, 5000u, 1700u}) {
        core->frameTimeMs = Start + t;
        effect->parts[0]->DrawOnTile(0, 0, 0);
        EXPECT_EQ(effect->expired, 0) << t;
    }
    effect->SyncAnimation();  // 1700 ms is 500 ms into the third run: 100 ms are left
    EXPECT_EQ(effect->looping, 0);
    // Once synchronised, the current run ends at 3 * 600 = 1800 ms: 1799 still draws, and 1800
    // expires it.
    core->frameTimeMs = Start + 1799;
    effect->Draw(0, 0);
    EXPECT_EQ(effect->expired, 0);
    core->frameTimeMs = Start + 1800;
    effect->Draw(0, 0);
    EXPECT_EQ(effect->expired, 1);
}

TEST_F(ItemTest, EnteringItemExpiresWhenItsLastKeyframeBegins) {
    // An entering item runs on its own clock and has no successor.
    auto entering = Make(Entering, ItemEnter);
    EXPECT_EQ(entering->kind, uint32_t(ItemEnter));
    EXPECT_EQ(entering->globalClock, 0);
    EXPECT_EQ(entering->successor, 0);
    core->frameTimeMs = Start + 149;
    entering->parts[0]->DrawOnTile(0, 0, 0);
    EXPECT_EQ(entering->expired, 0);
    // At 150 ms the last keyframe of the entering animation begins, and that is the moment it
    // expires.
    core->frameTimeMs = Start + 150;
    entering->parts[0]->DrawOnTile(0, 0, 0);
    EXPECT_EQ(entering->expired, 1);

    // A shape without an enter animation turns the requested ItemEnter into ItemIdle, with
    // successor -1.
    auto plain = Make(IdleOnly, ItemEnter);  // no enter animation: an idle item that never expires
    EXPECT_EQ(plain->kind, uint32_t(ItemIdle));
    EXPECT_EQ(plain->successor, -1);
    core->frameTimeMs = Start + 100000;
    plain->parts[0]->DrawOnTile(0, 0, 0);
    EXPECT_EQ(plain->expired, 0);
}

TEST_F(ItemTest, ImagesOfAColourKeyLiveWhileAnItemUsesThem) {
    Shape* shape = sample->Find(WideSprite);
    // Both items use colour key 9, so the shape counts two users of that key and both get the same
    // image.
    auto first = Make(WideSprite, ItemIdle, 1, 9);
    auto second = Make(WideSprite, ItemIdle, 1, 9);
    EXPECT_EQ(shape->colorCounts.at(9), 2u);
    GfxImage* image = KeyframeImage(*first, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(KeyframeImage(*second, 0), image);
    EXPECT_EQ(first->width, 64u);
    EXPECT_EQ(first->height, 32u);
    first.reset();
    // Releasing one user only lowers the count; the image stays in use by the other item, as its
    // width shows.
    EXPECT_EQ(shape->colorCounts.at(9), 1u);
    EXPECT_EQ(GFX_ImageWidth(KeyframeImage(*second, 0)), 64);

    second->subId = 10;
    // Refresh moves the use from key 9 to key 10, and a key whose count falls to zero is erased
    // from the map.
    second->Refresh(1);  // the new key is applied, the old one released once
    EXPECT_EQ(shape->colorCounts.count(9), 0u);
    EXPECT_EQ(shape->colorCounts.at(10), 1u);
    second.reset();
    // When the last user goes, the map is left empty.
    EXPECT_TRUE(shape->colorCounts.empty());
}

TEST_F(ItemTest, CountThatNoRangeCoversBuildsNoParts) {
    // No range of the Ranges shape covers 40000, so the item has no parts and falls back to a 32
    // by 32 size.
    auto item = Make(Ranges, ItemIdle, 40000);
    EXPECT_TRUE(item->parts.empty());
    EXPECT_EQ(item->width, 32u);
    EXPECT_EQ(item->height, 32u);
    RecordingDriver::Install();
    item->Draw(0, 0);
    item->DrawIcon(0, 0, nullptr);
    item->DrawSlotOutline(0, 0, 100);
    // With no parts, drawing, icons and slot outlines all draw nothing.
    EXPECT_TRUE(RecordingDriver::Take().empty());

    item->count = 5;
    // Count 5 falls inside a range, so a refresh builds the one part it needs.
    item->Refresh(0);
    EXPECT_EQ(item->parts.size(), 1u);
}

// Windows, tiles and the split window all share Core's held, picked and hovered pointers: an
// item rebuilt or deleted by any of them leaves none pointing at it.
TEST_F(ItemTest, RebuildingOrDeletingLetsGoOfCoresPointers) {
    auto item = Make(Ranges, ItemIdle, 5);
    auto other = Make(Ranges, ItemIdle, 5);
    ASSERT_FALSE(item->parts.empty());
    core->hover.part = item->parts.front().get();
    item->count = 6;
    // Refresh rebuilds the parts, so Core's hover pointer to an old part is cleared before that
    // part goes.
    item->Refresh(0);
    EXPECT_EQ(core->hover.part, nullptr);

    core->hover.part = item->parts.front().get();
    core->drag.dragTo = core->drag.dragFrom = item.get();
    // Destroying the item clears the hover part and both drag pointers that pointed at it.
    item.reset();
    EXPECT_EQ(core->hover.part, nullptr);
    EXPECT_EQ(core->drag.dragTo, nullptr);
    EXPECT_EQ(core->drag.dragFrom, nullptr);

    core->hover.part = other->parts.front().get();
    core->drag.dragTo = core->drag.dragFrom = other.get();
    // Destroying an unrelated item leaves pointers to another item and its part untouched.
    Make(Ranges, ItemIdle, 5).reset();
    EXPECT_EQ(core->hover.part, other->parts.front().get());
    EXPECT_EQ(core->drag.dragTo, other.get());
    EXPECT_EQ(core->drag.dragFrom, other.get());
    core->hover.part = nullptr;
    core->drag.dragTo = core->drag.dragFrom = nullptr;
}

TEST_F(ItemTest, ZeroLengthAnimationShowsItsFirstKeyframe) {
    // The zero-length shape still counts as animated, yet every moment picks keyframe 0.
    auto item = Make(ZeroDuration, ItemIdle);
    EXPECT_EQ(item->animated, 1);
    for (uint64_t t : {0u, 1u, 777u}) {
        core->frameTimeMs = Start + t;
        EXPECT_EQ(item->parts[0]->ImageAt(item->parts[0]->Elapsed()), KeyframeImage(*item, 0));
    }
    RecordingDriver::Install();
    item->Draw(0, 0);
    EXPECT_EQ(RecordingDriver::Take(), std::vector<std::string>{"DrawImage(0,0,img:0)"});
}

// Slots are 32 by 32: the square 64 image shrinks to fill one, and the 64 by 32 image becomes 32
// by 16, lowered 16 pixels to sit on the slot's bottom edge.
TEST_F(ItemTest, IconsAreScaledIntoTheirSlot) {
    auto square = Make(Icon64, ItemIdle);
    auto wide = Make(Icon64x32, ItemIdle);
    RecordingDriver::Install();
    square->DrawIcon(100, 200, nullptr);
    wide->DrawIcon(100, 200, nullptr);
    EXPECT_EQ(RecordingDriver::Take(),
              (std::vector<std::string>{"DrawImageScaled(100,200,32,32,img:0)",
                                        "DrawImageScaled(100,216,32,16,img:0)"}));
}

// The count stands right-aligned against x + 31 with its top at y + 22, in white; a single item
// shows none.
TEST_F(ItemTest, TheCountLabelStandsInTheSlotsBottomRightCorner) {
    // Text is measured with the test font, each character TestCharWidth wide.
    const std::unique_ptr<Font> font(MakeTestFont(core, 77));
    const struct {
        uint32_t count;
        std::vector<DrawnText> drawn;
    } cases[] = {
        {12, {{131 - 2 * TestCharWidth, 222, 0xFFFFFFFF, "12"}}},
        {2, {{131 - TestCharWidth, 222, 0xFFFFFFFF, "2"}}},
        {1, {}},
    };
    RecordingDriver::Install();
    for (const auto& c : cases) {
        auto item = Make(IdleOnly, ItemIdle, c.count);
        item->DrawCountText(100, 200, font.get());
        EXPECT_EQ(DrawnTexts(RecordingDriver::Take()), c.drawn) << c.count;
    }
    // A shop slot's amount stands in the same place instead of the count, light red for none.
    const struct {
        uint16_t amount;
        std::vector<DrawnText> drawn;
    } amounts[] = {
        {0, {{131 - TestCharWidth, 222, 0xC0FF8080, "0"}}},
        {1500, {{131 - 2 * TestCharWidth, 222, 0xFFFFFFFF, "1K"}}},
    };
    for (const auto& c : amounts) {
        auto item = Make(IdleOnly, ItemIdle, 12);
        // Setting an amount makes DrawIconAmount draw it in place of the count of 12.
        item->SetExtra(c.amount, 0);
        item->DrawIconAmount(100, 200, font.get());
        EXPECT_EQ(DrawnTexts(RecordingDriver::Take()), c.drawn) << c.amount;
    }
}

// Movable: a pickup class in bits 8-9, or a thing of kind 1, 3 or 4.
TEST_F(ItemTest, MovableByPickupClassOrKind) {
    Shape* shape = core->GetShape(IdleOnly);
    ASSERT_NE(shape, nullptr);
    const struct {
        const char* name;
        uint8_t bits8;
        int kind;  // 0: none, 5: a seat
        uint8_t movable;
    } cases[] = {
        {"plain", 0, 0, 0},  {"pickup class", 1, 0, 1}, {"pickup class 3", 3, 0, 1},
        {"kind 1", 0, 1, 1}, {"kind 2", 0, 2, 0},       {"kind 3", 0, 3, 1},
        {"kind 4", 0, 4, 1}, {"seat", 0, 5, 0},
    };
    for (const auto& c : cases) {
        // The flags live on the one shared shape, so every case sets all of them; a flag left over
        // from an earlier case would change the result.
        shape->pickupClass = c.bits8;
        shape->kind1 = c.kind == 1;
        shape->kind2 = c.kind == 2;
        shape->kind3 = c.kind == 3;
        shape->kind4 = c.kind == 4;
        shape->seat = c.kind == 5;
        // A fresh item per case is made after the flags are set, since movable is read at
        // construction.
        EXPECT_EQ(Make(IdleOnly, ItemIdle)->movable, c.movable) << c.name;
    }
}

TEST_F(ItemTest, CoveredTilesShowOnlyImagesReachingBeyondThem) {
    auto small = Make(IdleOnly, ItemIdle);
    auto large = Make(Icon64, ItemIdle);
    RecordingDriver::Install();
    // With 2 as the last argument the 32-pixel image draws nothing, while the 64-pixel one draws
    // shifted by -32 on both axes.
    small->parts[0]->DrawOnTile(0, 0, 2);
    large->parts[0]->DrawOnTile(0, 0, 2);
    // With 3, even the 64-pixel image draws nothing.
    large->parts[0]->DrawOnTile(0, 0, 3);
    small->parts[0]->elevation = 1;
    // Lifted by elevation 1, the small image moves one pixel up and left and is drawn with 2.
    small->parts[0]->DrawOnTile(0, 0, 2);
    EXPECT_EQ(RecordingDriver::Take(),
              (std::vector<std::string>{"DrawImage(-32,-32,img:0)", "DrawImage(-1,-1,img:0)"}));
}

TEST_F(ItemTest, OutlineRingsTheOpaquePixelsAndRemembersItsPlace) {
    auto item = Make(Outlined, ItemIdle);
    ASSERT_EQ(item->parts.size(), 1u);
    ASSERT_NE(item->outlinePart, nullptr);
    item->parts[0]->elevation = 3;
    RecordingDriver::Install();
    // The outline goes one pixel up and left for its border and three more for elevation 3: 100 -
    // 4 = 96 and 50 - 4 = 46; alpha 40 is 0x28.
    item->parts[0]->DrawOutline(100, 50, 40);
    // Both 65535 coordinates draw at the place remembered from the previous call.
    item->parts[0]->DrawOutline(65535, 65535, 40);
    EXPECT_EQ(RecordingDriver::Take(),
              (std::vector<std::string>{"DrawImageTinted(96,46,0x28E0E0E0,img:0)",
                                        "DrawImageTinted(96,46,0x28E0E0E0,img:0)"}));

    // The outline layer holds a 12 x 12 opaque block in the bottom-right of its 32 x 32 frame.
    GfxImage* outline = item->outlinePart->outlines.at(0);
    // The outline is the 32-pixel frame plus one pixel on each side, so the block at 20 to 31 in
    // the frame lies at 21 to 32 here.
    ASSERT_EQ(GFX_ImageWidth(outline), 34);
    const uint32_t* pixels = GFX_ImagePixels(outline);
    auto alpha = [&](int x, int y) { return pixels[y * 34 + x] >> 24; };
    // Pixels over the opaque block stay clear; next to it, one opaque neighbour gives 128 and
    // several give 255.
    EXPECT_EQ(alpha(21, 21), 0u);    // over an opaque pixel
    EXPECT_EQ(alpha(20, 20), 128u);  // one opaque pixel around it
    EXPECT_EQ(alpha(20, 25), 255u);  // several
    // At 33 only the corner pixel 32, 32 touches the block, so 128.
    EXPECT_EQ(alpha(33, 33), 128u);  // the outer ring never counts as over the block
    EXPECT_EQ(alpha(33, 25), 255u);
    EXPECT_EQ(alpha(5, 5), 0u);
    // Even where alpha is 0, the colour channels stay white.
    EXPECT_EQ(pixels[5 * 34 + 5] & 0xFFFFFF, 0xFFFFFFu);

    // In a slot the outline stands one pixel above and left of the slot; an item wider than a
    // tile gets none there.
    Make(Outlined, ItemIdle)->DrawSlotOutline(10, 20, 100);
    std::vector<std::string> log = RecordingDriver::Take();
    ASSERT_EQ(log.size(), 1u);
    // In a slot the outline stands one pixel above and left of it, at 9, 19, with alpha 100
    // written as 0x64.
    EXPECT_EQ(log[0].rfind("DrawImageTinted(9,19,0x64E0E0E0,", 0), 0u) << log[0];
    // The 64-pixel-wide sprite is wider than a tile, so its slot outline draws nothing.
    Make(WideSprite, ItemIdle)->DrawSlotOutline(10, 20, 100);
    EXPECT_TRUE(RecordingDriver::Take().empty());

    // Drawn tinted on the field: white with the given alpha, lifted by the elevation.
    item->DrawTinted(100, 50, 0x40);
    log = RecordingDriver::Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("DrawImageTinted(97,47,0x40FFFFFF,", 0), 0u) << log[0];
}

// A Core started on the generated sprite data.
class SampleStart : public ::testing::Test {
protected:
    // The startup data is written and the two sprite files copied into the temporary folder's data
    // directory before Core is built, since the constructor loads them.
    void Start(const std::string& spriteCase) {
        WriteStartupData(StartupDataVersions());
        for (const char* name : {"Veltor.data", "Veltor.shapes"})
            std::filesystem::copy_file(TestDataPath("sprites/" + spriteCase + "/data/" + name),
                                       std::string("data/") + name,
                                       std::filesystem::copy_options::overwrite_existing);
        core = new Core(GetModuleHandleA(nullptr), SW_HIDE, 0);
    }
    // Messages left queued by the deleted Core are drained so none reach the next test.
    void TearDown() override {
        delete core;
        DrainMessages();
    }

    FakePlatform fake;
    TemporaryFolder folder;
    Core* core = nullptr;
};

// The first three single items use header shapes 0 to 2 and the fourth uses header 5, as its own
// item.
TEST_F(SampleStart, InterfaceItemsComeFromTheHeaderShapes) {
    Start("sample");
    const InterfaceItems& items = core->interfaceItems;
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items.single[i]->shapeId, core->shapes->GetHeaderValue(i));
        EXPECT_NE(items.single[i]->shape, nullptr);
        EXPECT_FALSE(items.single[i]->parts.empty());
    }
    EXPECT_EQ(items.single[3]->shapeId, core->shapes->GetHeaderValue(5));
    EXPECT_NE(items.single[3], items.single[1]);
    // Each 4 by 4 grid takes one header shape; an item's x and y are its indices and its cell
    // comes from the idle slot's first view.
    for (auto [grid, header] : {std::pair{&items.gridA, 4u}, std::pair{&items.gridB, 6u}}) {
        std::set<ShapeCell*> cells;
        for (uint16_t i = 0; i < 4; ++i) {
            for (uint16_t j = 0; j < 4; ++j) {
                const Item* item = (*grid)[i][j];
                EXPECT_EQ(item->shapeId, core->shapes->GetHeaderValue(header));
                EXPECT_EQ(item->x, i);
                EXPECT_EQ(item->y, j);
                EXPECT_EQ(item->cell,
                          item->shape->ranges[0]->slots[SlotIdle]->views[0]->CellAt(i, j));
                cells.insert(item->cell);
            }
        }
        // Sixteen distinct cells, and colour key 0 of the grid's shape counted once per item.
        EXPECT_EQ(cells.size(), 16u);
        EXPECT_EQ((*grid)[0][0]->shape->colorCounts.at(0), 16u);
    }
}

TEST_F(SampleStart, MissingFourthInterfaceShapeSharesTheSecondItem) {
    // With no fourth shape, the fourth single item is the same object as the second, and the other
    // items exist without shapes or parts.
    Start("empty");  // header 3, 0, 7 and no shapes
    const InterfaceItems& items = core->interfaceItems;
    EXPECT_EQ(items.single[3], items.single[1]);
    EXPECT_EQ(items.single[0]->shape, nullptr);
    EXPECT_TRUE(items.gridA[3][3]->parts.empty());
}

}  // namespace
