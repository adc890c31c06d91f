// The split window: the amount chosen by slider and field, clamped every frame, the bulk bundles
// and their multiplier, and the move made on "ok" only while the held stack is still there.
#include "windows/dialogs/split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "support/storemessages.h"
#include "support/testcore.h"
#include "windows/game/container.h"
#include "windows/game/equipment.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/itemplace.h"

namespace {

constexpr uint32_t Coins = 130;
constexpr uint8_t HeldSlot = 3, DropSlot = 4;

class SplitTest : public StoreWindows {
protected:
    void SetUp() override {
        StoreWindows::SetUp();
        core->screen = new Screen(core.get(), 800, 600, 32, 0);
        equipment = new Equipment(core.get());
        core->AddWindow(equipment);
        core->equipmentWindow = equipment;
        connection->SentSinceLastCall();
    }

    // A stack held from an equipment slot and dropped on another, as a drag leaves them.
    Split* Open(uint32_t count, bool bulk = false, uint16_t amount = 0) {
        stack = new Item(core.get(), Coins, 0, 0, 0, 0, count, ItemIdle);
        stack->amount = amount;
        equipment->ReplaceItem(stack, HeldSlot);
        Split* split = OpenHeld(ItemPlace::EquipmentSlot, 0, HeldSlot, bulk);
        split->Paint();
        return split;
    }

    // The split window for `stack`, held from the place (x, y, z) and dropped on the equipment
    // slot DropSlot.
    Split* OpenHeld(uint16_t x, uint16_t y, uint8_t z, bool bulk) {
        core->drag.useItemX = x;
        core->drag.useItemY = y;
        core->drag.useItemZ = z;
        core->drag.dropX = ItemPlace::EquipmentSlot;
        core->drag.dropY = 0;
        core->drag.dropZ = DropSlot;
        auto* split = new Split(core.get(), stack, 1, bulk);
        core->AddWindow(split);
        split->OnOpen();
        return split;
    }

    void Type(Split* split, const std::string& text) {
        split->amountInput->SetText(text);
        split->Paint();
    }

    std::vector<std::vector<uint8_t>> Moves() {
        std::vector<std::vector<uint8_t>> moves;
        for (const auto& payload : connection->SentSinceLastCall())
            if (!payload.empty() && payload[0] == 114) moves.push_back(payload);
        return moves;
    }

    bool Listed(Window* window) {
        for (Window* open : core->windows)
            if (open == window && open->state != 3) return true;
        return false;
    }

    Equipment* equipment = nullptr;
    Item* stack = nullptr;
};

// 218 x 197, centred on the 800 x 600 client area, modal and not movable.
TEST_F(SplitTest, TheWindowIsACentredModalBoxThatStays) {
    Split* split = Open(5);
    EXPECT_EQ((std::vector<int32_t>{split->x, split->y, split->width, split->height}),
              (std::vector<int32_t>{291, 202, 218, 197}));
    EXPECT_TRUE(split->modal);
    EXPECT_FALSE(split->movable);
}

TEST_F(SplitTest, AStackOfTwoOpensWholeAndOneStepLeftMovesOne) {
    Split* split = Open(2);
    EXPECT_EQ(split->name, "Split stack");
    EXPECT_EQ(split->moveItem->count, 2u);
    EXPECT_EQ(split->stayItem->count, 0u);
    split->slider->StepUp();
    split->Paint();
    EXPECT_EQ(split->moveItem->count, 1u);
    EXPECT_EQ(split->stayItem->count, 1u);
    EXPECT_EQ(split->amountInput->text, "1");
    split->OnSubmit();
    EXPECT_EQ(core->drag.moveCount, 1u);
    EXPECT_EQ(Moves().size(), 1u);
    EXPECT_FALSE(Listed(split));
    EXPECT_FALSE(Listed(split->slider));
}

TEST_F(SplitTest, TypingZeroClosesWithoutAMove) {
    Split* split = Open(5);
    Type(split, "0");
    split->OnSubmit();
    EXPECT_TRUE(Moves().empty());
    EXPECT_FALSE(Listed(split));
}

TEST_F(SplitTest, AnAmountTypedAndSubmittedBeforeTheNextFrameIsTheOneMoved) {
    // A quick "3" and Enter are both handled before the window is painted again.
    Split* split = Open(7);
    split->amountInput->SetText("3");
    split->OnSubmit();
    EXPECT_EQ(core->drag.moveCount, 3u);
    ASSERT_EQ(Moves().size(), 1u);
    Split* bulk = Open(25, true, 500);
    bulk->amountInput->SetText("60");
    bulk->OnSubmit();
    EXPECT_EQ(core->drag.moveCount, 75u);
}

TEST_F(SplitTest, ATypedAmountPastTheStackShowsTheStack) {
    Split* split = Open(40);
    Type(split, "99");
    EXPECT_EQ(split->amountInput->text, "40");
    Type(split, "7");
    EXPECT_EQ(split->amountInput->text, "7");
    EXPECT_EQ(split->stayItem->count, 33u);
}

TEST_F(SplitTest, BulkAmountsGoInWholeBundles) {
    Split* split = Open(25, true, 500);
    EXPECT_EQ(split->name, "Select items");
    EXPECT_EQ(split->maximum, 20u);
    // A bundle of more than 9 opens at the whole stock shown.
    EXPECT_EQ(split->amountInput->text, "500");
    // Below a bundle a typed amount is read ten times over: 3 as 30, two bundles (3 alone
    // would be one).
    Type(split, "3");
    EXPECT_EQ(split->slider->position, 2);
    EXPECT_EQ(split->amountInput->text, "50");
    Type(split, "60");  // three bundles
    EXPECT_EQ(split->amountInput->text, "75");
    EXPECT_EQ(split->stayItem->amount, 20 * 25 - 75);
}

TEST_F(SplitTest, TheSliderIsDrawnWithTheWindowAndBulkCellsTellAmounts) {
    Split* split = Open(40);
    const std::vector<std::string> frame = DrawnCalls(split, false);
    RecordingDriver::Install();
    split->slider->OnMouseMove(split->x, split->y);
    const std::vector<std::string> slider = RecordingDriver::Take();
    UseNullDriver();
    ASSERT_FALSE(slider.empty());
    EXPECT_NE(std::search(frame.begin(), frame.end(), slider.begin(), slider.end()), frame.end());

    // The track under it, from skin image 1: a 3 x 18 cap at (47, 120) from (244, 304), the
    // 2 x 18 middle from (248, 304) tiled over (50, 120, w - 97, 18), a cap at (w - 50, 120) from
    // (251, 304).
    core->render->GetImage(1) = GFX_CreateImage(512, 512, nullptr, 0, 0, 1);
    const std::vector<std::string> painted = DrawnCalls(split, true);
    const int32_t w = split->width;
    for (const std::string& part :
         {std::string("DrawImagePart(47,120,244,304,3,18,img:1)"),
          RecordingDriver::SkinTilesLine(50, 120, w - 97, 18, 248, 304, 2, 18, 1),
          "DrawImagePart(" + std::to_string(w - 50) + ",120,251,304,3,18,img:1)"})
        EXPECT_EQ(std::count(painted.begin(), painted.end(), part), 1) << part;

    // Bulk cells show what stays and what moves in items, not the bundle size.
    Split* bulk = Open(25, true, 500);
    Type(bulk, "60");  // three bundles move
    std::vector<std::string> texts;
    for (const DrawnText& text : DrawnTexts(DrawnCalls(bulk, false))) texts.push_back(text.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "425"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "75"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "25"), texts.end());
}

// What stays and what moves are drawn as slot items: the left one at (41, 60), the right one at
// (w - 73, 60), each scaled into 32 x 32 pixels.
TEST_F(SplitTest, ThePreviewsAreDrawnInsideTheirCells) {
    Split* split = Open(40);
    Type(split, "10");
    EXPECT_EQ(RecordingDriver::ShapePictures(DrawnCalls(split, false)),
              (std::vector<std::string>{"DrawImageScaled(" + std::to_string(split->x + 41) + "," +
                                            std::to_string(split->y + 60) + ",32,32,img:0)",
                                        "DrawImageScaled(" +
                                            std::to_string(split->x + split->width - 73) + "," +
                                            std::to_string(split->y + 60) + ",32,32,img:0)"}));
}

// The amount field, centred at y 67, is as wide and takes as many digits as its range needs: 26
// pixels and 2 digits below 100, 30 and 3 below 1000, 32 and 4 above; in bulk mode the stock
// counts too.
TEST_F(SplitTest, TheAmountFieldFitsItsRange) {
    struct Case {
        uint32_t count;
        bool bulk;
        uint16_t amount;
        int32_t x, width;
        uint32_t digits;
    };
    for (const Case& c : {Case{99, false, 0, 96, 26, 2}, Case{100, false, 0, 94, 30, 3},
                          Case{999, false, 0, 94, 30, 3}, Case{1000, false, 0, 93, 32, 4},
                          Case{25, true, 500, 94, 30, 3}, Case{5, true, 90, 96, 26, 2}}) {
        SCOPED_TRACE(std::to_string(c.count) + (c.bulk ? " bulk" : ""));
        Split* split = Open(c.count, c.bulk, c.amount);
        const Input* field = split->amountInput;
        EXPECT_EQ(std::vector<int32_t>(
                      {field->x - split->x, field->y - split->y, field->width, field->height}),
                  std::vector<int32_t>({c.x, 67, c.width, 18}));
        EXPECT_EQ(field->maxLength, c.digits);
        split->Close();
    }
}

// A small bundle from a small stock opens at one bundle: "bulk" bottom left, "ok" bottom right.
// "bulk" shows the multiplier field: the window grows to 257, "ok" moves to y 229, the field
// (3 digits, "1") stands at (148, 167) with "Stack amount" at (49, 172) in 0xE0E0E0E0.
TEST_F(SplitTest, TheMultiplierFieldComesWithItsLabel) {
    Split* split = Open(5, true, 90);
    EXPECT_EQ(split->amountInput->text, "5");
    EXPECT_EQ(split->slider->position, 1);
    EXPECT_EQ(ButtonList(split),
              (std::vector<std::string>{"134 bulk 12,169", "34 ok 152,169", "9  197,3"}));
    const auto label = [&] {
        std::vector<DrawnText> texts;
        for (const DrawnText& text : DrawnTexts(DrawnCalls(split, false)))
            if (text.text == "Stack amount") texts.push_back(text);
        return texts;
    };
    EXPECT_TRUE(label().empty());
    Press(split, Split::BulkButton, "bulk");
    ASSERT_NE(split->multiplierInput, nullptr);
    EXPECT_EQ(split->FindButton(ButtonId::Ok)->y, 229);
    const Input* field = split->multiplierInput;
    EXPECT_EQ(std::vector<int32_t>(
                  {field->x - split->x, field->y - split->y, field->width, field->height}),
              std::vector<int32_t>({148, 167, 26, 18}));
    EXPECT_EQ(field->maxLength, 3u);
    EXPECT_EQ(field->text, "1");
    EXPECT_EQ(core->focusedInput, field);
    EXPECT_EQ(label(), (std::vector<DrawnText>{
                           {split->x + 49, split->y + 172, 0xE0E0E0E0, "Stack amount"}}));
}

TEST_F(SplitTest, TheMultiplierStopsAtThirtyAndRefusesZero) {
    Split* split = Open(25, true, 1000);
    Type(split, "25");
    split->OnCommand(split->FindButton(Split::BulkButton));
    ASSERT_NE(split->multiplierInput, nullptr);
    EXPECT_EQ(split->height, 257);
    // The surface grows with the window, so that its lower part is painted.
    ASSERT_NE(split->surface, nullptr);
    EXPECT_GE(split->surface->height, 257);
    split->multiplierInput->SetText("99");
    split->Paint();
    EXPECT_EQ(split->multiplierInput->text, "30");
    split->multiplierInput->SetText("0");
    split->OnSubmit();
    auto* box = core->Find<Message>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "Make sure the stack amount is at least 1.");
    EXPECT_TRUE(Listed(split));
}

// Removed from outside (a trade or a shop ending), as on its own "ok" or close.
TEST_F(SplitTest, TheSliderAndTheFieldsGoWithTheWindow) {
    Split* split = Open(25, true, 1000);
    split->OnCommand(split->FindButton(Split::BulkButton));
    const std::vector<Window*> controls = {split->slider, split->amountInput,
                                           split->multiplierInput};
    for (Window* control : controls) ASSERT_TRUE(Listed(control));
    core->RemoveWindow(split);
    for (Window* control : controls) EXPECT_FALSE(Listed(control));
}

// The window at (291, 202), 218 x 197, takes the clicks inside it except those on its slider at
// (33, 120), 152 long: the slider is a window of its own and takes those.
TEST_F(SplitTest, ClicksOnTheSliderAreTheSlidersNotTheWindows) {
    Split* split = Open(40);
    struct Case {
        int32_t x, y;
        bool taken;
    };
    for (const Case& c :
         {Case{301, 302, true}, Case{291 + 32, 202 + 125, true}, Case{291 + 33, 202 + 125, false},
          Case{291 + 110, 202 + 125, false}, Case{291 + 184, 202 + 125, false},
          Case{291 + 186, 202 + 125, true}, Case{290, 300, false}, Case{291 + 218, 300, false},
          Case{400, 202 + 197, false}})
        EXPECT_EQ(split->HitTest(c.x, c.y), c.taken) << c.x << "," << c.y;
}

TEST_F(SplitTest, AShopChoiceIsNeverBulk) {
    stack = new Item(core.get(), Coins, 0, 0, 0, 0, 5, ItemIdle);
    core->drag.useItemX = ItemPlace::ShopSlot;
    core->drag.useItemY = 249;
    Split split(core.get(), stack, 1, true);
    EXPECT_EQ(split.name, "Select items");
    EXPECT_EQ(split.bulk, 0);
    EXPECT_EQ(split.FindButton(Split::BulkButton), nullptr);
    delete stack;
}

// Container 249 is an ordinary one: its stack is split and moved, not offered to the shop.
TEST_F(SplitTest, AStackOfContainer249IsMoved) {
    auto* bag = new Container(core.get(), nullptr, 249, 6);
    core->AddWindow(bag);
    stack = new Item(core.get(), Coins, 0, 0, 0, 0, 5, ItemIdle);
    bag->PutItem(stack, 0);
    Split* split = OpenHeld(ItemPlace::ContainerSlot, 249, 0, false);
    EXPECT_EQ(split->name, "Split stack");
    Type(split, "2");
    split->OnSubmit();
    EXPECT_EQ(Moves(),
              (std::vector<std::vector<uint8_t>>{{114, 249, 0, 0, DropSlot, Coins, 0, 2}}));
}

TEST_F(SplitTest, NoBundleFitsTheStockAndABundleOfZeroCountsAsOne) {
    Split* split = Open(25, true, 10);
    EXPECT_EQ(split->maximum, 0u);
    EXPECT_EQ(split->stayItem->amount, 0);
    split->Close();
    Split* empty = Open(0, true, 10);
    EXPECT_EQ(empty->bundle, 1u);
    EXPECT_EQ(empty->maximum, 10u);
}

TEST_F(SplitTest, AStackTheServerTookAwayIsNotMoved) {
    Split* split = Open(5);
    delete equipment->ClearSlot(HeldSlot);
    split->OnSubmit();
    EXPECT_TRUE(Moves().empty());
    EXPECT_FALSE(Listed(split));
    // A stack whose count changed is not the one chosen from either.
    Split* changed = Open(5);
    stack->count = 3;
    changed->OnSubmit();
    EXPECT_TRUE(Moves().empty());
}

TEST_F(SplitTest, AStackTheServerRemovesWhileTheWindowIsOpenIsNotMoved) {
    Split* split = Open(5);
    ASSERT_TRUE(Deliver(std::vector<uint8_t>{83, 0, HeldSlot}));
    EXPECT_EQ(equipment->ItemAt(HeldSlot), nullptr);
    split->OnSubmit();
    EXPECT_TRUE(Moves().empty());
    EXPECT_FALSE(Listed(split));
}

}  // namespace
