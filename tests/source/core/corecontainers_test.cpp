// The windows the server's container numbers reach: each number finds the slots of its own
// window, a held item of the window is found through them, and the container messages for a
// number whose window is not open change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assets/shape.h"
#include "core/core.h"
#include "support/storemessages.h"
#include "windows/dialogs/bank.h"
#include "windows/dialogs/brew.h"
#include "windows/dialogs/shop.h"
#include "windows/dialogs/trade.h"
#include "windows/game/container.h"
#include "windows/game/equipment.h"
#include "windows/toolkit/itemslots.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

using namespace StoreHex;

constexpr uint16_t Coins = 130;

class ItemSlotsLookup : public StoreWindows {
protected:
    static std::string Hex(uint8_t value) {
        const char digits[] = "0123456789abcdef";
        return {digits[value >> 4], digits[value & 15]};
    }
    // A stack of fewer than 128 coins as an item record.
    static std::string CoinsRecord(uint8_t count) { return U16(Coins) + Hex(count); }
    uint32_t CoinImageUsers() {
        uint32_t users = 0;
        for (const auto& entry : core->GetShape(Coins)->colorCounts) users += entry.second;
        return users;
    }
    // Every container message for the number: a put, a replace, a replace without an item and
    // a remove, at slot 0.
    void DeliverEveryChange(uint8_t number) {
        const std::string to = Hex(number) + "00";
        EXPECT_TRUE(Deliver("52" + to + "01" + CoinsRecord(4)));
        EXPECT_TRUE(Deliver("57" + to + CoinsRecord(5)));
        EXPECT_TRUE(Deliver("57" + to + "0000"));
        EXPECT_TRUE(Deliver("53" + to));
    }
    Trade* OpenTrade() {
        if (Trade* open = core->Find<Trade>()) return open;
        EXPECT_TRUE(Deliver("58" + Str("Bob")));
        return core->Find<Trade>();
    }
};

TEST_F(ItemSlotsLookup, EachNumberReachesItsWindowsSlotsAndNothingWithoutTheWindow) {
    struct Case {
        uint8_t number;
        uint16_t placeX;  // the x of an item held from the window
        std::function<Window*()> open;
        std::function<ItemSlots*(Window*)> slotsOf;
    };
    auto self = [](Window* window) { return dynamic_cast<ItemSlots*>(window); };
    auto openBy = [this](const std::string& message, uint32_t type) {
        return [this, message, type] {
            EXPECT_TRUE(Deliver(message));
            return core->FindWindow(type);
        };
    };
    const std::vector<Case> cases{
        {0, 0xFFFE,
         [this] {
             core->equipmentWindow = core->AddWindow(new Equipment(core.get()));
             return core->equipmentWindow;
         },
         self},
        {7, 0xFFFF,
         [this] {
             return core->AddWindow(new Container(core.get(), nullptr, 7, 0, 0, 4, "bag", {}));
         },
         self},
        {249, 0xFFFF,
         [this] {
             return core->AddWindow(new Container(core.get(), nullptr, 249, 0, 0, 4, "bag", {}));
         },
         self},
        {250, 0xFFF0, openBy("90" + U16(0) + Str("Bank") + "ff", WindowType::Bank), self},
        {251, 0xFFFB, openBy("5c", WindowType::Brew), self},
        {252, 0xFFFA, openBy("d4", WindowType::Craft), self},
        {253, 0xFFFC, openBy(ShopOpen("Odo", {}, {}), WindowType::Shop), self},
        {254, 0, [this] { return OpenTrade(); },
         [](Window* window) { return &static_cast<Trade*>(window)->partnerSlots; }},
        {255, 0xFFFD, [this] { return OpenTrade(); },
         [](Window* window) { return &static_cast<Trade*>(window)->ownSlots; }},
    };
    const uint32_t users = CoinImageUsers();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.number));
        EXPECT_EQ(core->FindItemSlots(c.number), nullptr);
        DeliverEveryChange(c.number);
        EXPECT_EQ(CoinImageUsers(), users);

        Window* window = c.open();
        ASSERT_NE(window, nullptr);
        ItemSlots* slots = c.slotsOf(window);
        ASSERT_NE(slots, nullptr);
        EXPECT_EQ(core->FindItemSlots(c.number), slots);
        ASSERT_TRUE(Deliver("57" + Hex(c.number) + "00" + CoinsRecord(c.number % 100 + 2)));
        Item* item = slots->ItemAt(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->count, c.number % 100 + 2u);
        // The partner's offer is never held.
        if (c.placeX) {
            EXPECT_EQ(core->FindDraggedThing(c.placeX, c.number, 0), item);
        }

        const uint32_t type = window->typeId;
        if (core->equipmentWindow == window) core->equipmentWindow = nullptr;
        core->RemoveWindow(window);
        EXPECT_EQ(core->FindItemSlots(c.number), nullptr);
        DeliverEveryChange(c.number);
        EXPECT_EQ(CoinImageUsers(), users);
        EXPECT_TRUE(Connected());
        EXPECT_EQ(core->FindWindow(type), nullptr);
    }
}

}  // namespace
