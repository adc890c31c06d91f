// The dialogs that hold items draw each in the middle 32 x 32 pixels of its 36 x 36 slot, scaled
// into it when its picture is larger than a tile, and mark the item under the mouse with its
// outline instead of drawing it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "support/recordingdriver.h"
#include "support/storemessages.h"
#include "windows/dialogs/bank.h"
#include "windows/dialogs/brew.h"
#include "windows/dialogs/shop.h"
#include "windows/dialogs/trade.h"
#include "windows/toolkit/itemslots.h"
#include "world/item.h"

namespace {

using namespace StoreHex;
using RecordingDriver::ShapePictures;

// A 64 x 64 picture, and a 32 x 32 one (tools/datagen/sprites.py).
constexpr uint32_t GreatAxe = 144, Sword = 141;

class ItemWindows : public StoreWindows {
protected:
    void SetUp() override {
        StoreWindows::SetUp();
        core->screen = new Screen(core.get(), 800, 600, 32, 0);
    }

    Item* NewItem(uint32_t shapeId) {
        return new Item(core.get(), shapeId, 0, 0, 0, 0, 1, ItemIdle);
    }

    // The window the server's message opens, holding a 64 x 64 item in the slot of the
    // container number.
    Window* OpenHolding(const std::string& open, uint8_t number, uint8_t slot) {
        EXPECT_TRUE(Deliver(open));
        ItemSlots* slots = core->FindItemSlots(number);
        if (!slots) return nullptr;
        slots->PutItem(NewItem(GreatAxe), slot);
        return core->windows.back();
    }
};

TEST_F(ItemWindows, ALargeItemIsScaledIntoItsSlot) {
    // Each slot's top-left corner in its window; the item lies 2 pixels inside it.
    const struct {
        const char* window;
        std::string open;
        uint8_t number, slot;
        int32_t slotX, slotY;
    } cases[] = {
        {"bank", "90" + U16(0) + Str("Bank") + "ff", 250, 6, 39 + 40, 78 + 40},
        {"brewing", "5c", 251, 0, 197, 86},
        {"crafting", "d4", 252, 1, 46, 88},
        {"shop", ShopOpen("Odo", {Goods(Sword, 5, 40, "Sword")}, {}), 253, 1, 39 + 40, 78},
        {"partner's offer", "58" + Str("Bob"), 254, 0, 39, 232},
        {"own offer", "58" + Str("Bob"), 255, 0, 39, 71},
    };
    for (const auto& c : cases) {
        Window* window = OpenHolding(c.open, c.number, c.slot);
        ASSERT_NE(window, nullptr) << c.window;
        const std::vector<std::string> pictures = ShapePictures(DrawnCalls(window, true));
        const std::string axe = "DrawImageScaled(" + std::to_string(c.slotX + 2) + "," +
                                std::to_string(c.slotY + 2) + ",32,32,img:0)";
        EXPECT_EQ(std::count(pictures.begin(), pictures.end(), axe), 1) << c.window;
        // Nothing is drawn at its size on the field.
        for (const std::string& call : pictures)
            EXPECT_EQ(call.rfind("DrawImage(", 0), std::string::npos) << c.window << ": " << call;
        window->Close();
    }
}

TEST_F(ItemWindows, TheHoveredItemIsOutlined) {
    // The outline of a 32 x 32 picture is 34 x 34, one pixel around it, in 0xE0E0E0 at alpha 90.
    const struct {
        const char* window;
        std::string open;
        int32_t slotX, slotY;
    } cases[] = {
        {"bank", "90" + U16(0) + Str("Bank") + U16(Sword) + "ff", 39, 78},
        {"shop", ShopOpen("Odo", {Goods(Sword, 5, 40, "Sword")}, {}), 39, 78},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Deliver(c.open)) << c.window;
        Window* window = core->windows.back();
        core->screen->mouse->x = window->x + c.slotX + 18;
        core->screen->mouse->y = window->y + c.slotY + 18;
        EXPECT_EQ(ShapePictures(DrawnCalls(window, false)),
                  std::vector<std::string>{
                      "DrawImageTinted(" + std::to_string(window->x + c.slotX + 1) + "," +
                      std::to_string(window->y + c.slotY + 1) + ",0x5AE0E0E0,img:0)"})
            << c.window;
        window->Close();
    }
}

}  // namespace
