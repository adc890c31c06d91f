// An item in a 36 x 36 slot and the mark of the one under the mouse: the picture scaled into the
// slot's middle 32 x 32 pixels whatever its size or lift, the count or amount label at the
// slot's bottom right, and the outline of an item of one tile.
#include "windows/toolkit/itemgrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "support/creatureworld.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "world/item.h"

namespace {

using RecordingDriver::ShapePictures;

// Shapes of the generated sample data (tools/datagen/sprites.py) and their pictures' sizes.
constexpr uint32_t Coins = 130;       // 32 x 32
constexpr uint32_t GreatAxe = 144;    // 64 x 64
constexpr uint32_t Orb = 145;         // 32 x 64: lifted high over its tile
constexpr uint32_t Icon64 = 1011;     // 64 x 64
constexpr uint32_t Icon64x32 = 1012;  // 64 x 32
constexpr uint32_t Outlined = 1015;   // 32 x 32 with an outline layer
// The slot every test draws into.
constexpr int32_t SlotX = 100, SlotY = 200;

class SlotItems : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        RecordingDriver::Install();
        font = core->GetFont(FontId::Small);
    }
    void TearDown() override {
        UseNullDriver();
        CreatureWorld::TearDown();
    }

    std::unique_ptr<Item> Make(uint32_t shapeId, uint32_t count = 1) {
        return std::make_unique<Item>(core.get(), shapeId, 0, 0, 0, 0, count, ItemIdle);
    }

    Font* font = nullptr;
};

TEST_F(SlotItems, PicturesAreScaledIntoTheSlotsMiddleWhateverTheirSizeOrLift) {
    // The picture's w x h pixels: f = max(w, h) / 32, and the picture drawn w / f by h / f with
    // its bottom-right corner on that of the 32 x 32 square 2 pixels inside the slot.
    const struct {
        uint32_t shapeId;
        int32_t elevation;
        const char* call;
    } cases[] = {
        {Coins, 0, "DrawImageScaled(102,202,32,32,img:0)"},
        {Icon64, 0, "DrawImageScaled(102,202,32,32,img:0)"},
        {Icon64x32, 0, "DrawImageScaled(102,218,32,16,img:0)"},
        {GreatAxe, 0, "DrawImageScaled(102,202,32,32,img:0)"},
        {Orb, 0, "DrawImageScaled(118,202,16,32,img:0)"},
        // The lift an item has on the field plays no part in a slot.
        {GreatAxe, 9, "DrawImageScaled(102,202,32,32,img:0)"},
        {Coins, 16, "DrawImageScaled(102,202,32,32,img:0)"},
    };
    for (const auto& c : cases) {
        auto item = Make(c.shapeId);
        ASSERT_FALSE(item->parts.empty()) << c.shapeId;
        item->parts[0]->elevation = c.elevation;
        RecordingDriver::Take();
        ItemGrid::DrawSlotItem(item.get(), SlotX, SlotY, font);
        EXPECT_EQ(ShapePictures(RecordingDriver::Take()), std::vector<std::string>{c.call})
            << c.shapeId << " lifted " << c.elevation;
    }
}

TEST_F(SlotItems, TheLabelIsTheCountOrTheAmountAtTheSlotsBottomRight) {
    // Right-aligned at the item's (x + 31, y + 22): a label of n characters of the test font
    // starts n x 7 pixels left of x + 31.
    const struct {
        uint32_t count;
        uint16_t amount;
        ItemGrid::SlotLabel label;
        std::vector<DrawnText> texts;
    } cases[] = {
        {25, 0, ItemGrid::SlotLabel::Count, {{133 - 14, 224, 0xFFFFFFFF, "25"}}},
        {1, 0, ItemGrid::SlotLabel::Count, {}},
        {1, 1500, ItemGrid::SlotLabel::Amount, {{133 - 14, 224, 0xFFFFFFFF, "1K"}}},
        {3, 0, ItemGrid::SlotLabel::Amount, {{133 - 7, 224, 0xC0FF8080, "0"}}},
    };
    for (const auto& c : cases) {
        auto item = Make(Coins, c.count);
        item->amount = c.amount;
        RecordingDriver::Take();
        ItemGrid::DrawSlotItem(item.get(), SlotX, SlotY, font, c.label);
        EXPECT_EQ(DrawnTexts(RecordingDriver::Take()), c.texts) << c.count << " " << c.amount;
        ItemGrid::DrawHoverMark(item.get(), SlotX, SlotY, font, c.label);
        EXPECT_EQ(DrawnTexts(RecordingDriver::Take()), c.texts) << c.count << " " << c.amount;
    }
}

TEST_F(SlotItems, TheHoverMarkOutlinesAnItemOfOneTileOnly) {
    // The outline is one pixel wider than the picture on every side and drawn in 0xE0E0E0 at
    // alpha 90; the picture itself is not drawn again.
    auto outlined = Make(Outlined);
    ItemGrid::DrawHoverMark(outlined.get(), SlotX, SlotY, font);
    EXPECT_EQ(ShapePictures(RecordingDriver::Take()),
              std::vector<std::string>{"DrawImageTinted(101,201,0x5AE0E0E0,img:0)"});
    auto coins = Make(Coins, 7);
    ItemGrid::DrawHoverMark(coins.get(), SlotX, SlotY, font);
    const std::vector<std::string> log = RecordingDriver::Take();
    EXPECT_EQ(ShapePictures(log),
              std::vector<std::string>{"DrawImageTinted(101,201,0x5AE0E0E0,img:0)"});
    EXPECT_EQ(DrawnTextsIn(log, 0xFFFFFFFF), std::vector<std::string>{"7"});
    // A picture larger than a tile keeps its count but gets no outline.
    for (uint32_t large : {GreatAxe, Orb, Icon64}) {
        auto item = Make(large);
        ItemGrid::DrawHoverMark(item.get(), SlotX, SlotY, font);
        EXPECT_EQ(ShapePictures(RecordingDriver::Take()), std::vector<std::string>{}) << large;
    }
}

}  // namespace
