// The bank window: its slots down each column, the slot list of the open message with its
// skips and its broken slot numbers, the mailbox, the balance, the hit boxes, the right-click
// choices and the requests its clicks and buttons send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/shape.h"
#include "core/core.h"
#include "core/platform.h"
#include "support/drawntext.h"
#include "support/menurows.h"
#include "support/storemessages.h"
#include "windows/dialogs/bank.h"
#include "windows/game/action.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

using namespace StoreHex;

constexpr uint16_t Backpack = 140, Sword = 141, Key = 143, UnknownShape = 4242;

class BankTest : public StoreWindows {
protected:
    Bank* Open(const std::string& list) {
        EXPECT_TRUE(Deliver("90" + U16(0) + Str("Bank") + list));
        return core->Find<Bank>();
    }
    // The centre of a slot on the screen.
    static int32_t SlotX(const Bank& bank, uint8_t slot) {
        return bank.x + bank.slotRects[slot].x + 18;
    }
    static int32_t SlotY(const Bank& bank, uint8_t slot) {
        return bank.y + bank.slotRects[slot].y + 18;
    }
    static int16_t ShiftHeld(int key) { return key == VK_SHIFT ? int16_t(0x8000) : 0; }
    static int16_t NoneHeld(int) { return 0; }
    // Whether a call of the log contains the text.
    static bool Logged(const std::vector<std::string>& calls, const std::string& text) {
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find(text) != std::string::npos;
        });
    }
    // The white texts a repaint of the bank draws.
    std::vector<std::string> WhiteTexts(Bank* bank) {
        return DrawnTextsIn(DrawnCalls(bank, true), 0xCEFFFFFF);
    }
};

TEST_F(BankTest, SlotsRunDownEachColumn) {
    Bank* bank = Open("ff");
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->slotRects.size(), 40u);
    EXPECT_EQ(bank->slotRects[4].x, 39);
    EXPECT_EQ(bank->slotRects[4].y, 238);
    EXPECT_EQ(bank->slotRects[5].x, 79);
    EXPECT_EQ(bank->slotRects[5].y, 78);
    // The 4-pixel gap between slots 0 and 5 hits one of them.
    EXPECT_EQ(bank->SlotAt(bank->x + 39 + 37, bank->y + 90), 0);
    EXPECT_EQ(bank->SlotAt(bank->x + 39 + 38, bank->y + 90), 5);
    EXPECT_EQ(bank->SlotAt(bank->x + 10, bank->y + 10), 255);
}

TEST_F(BankTest, TheOpenMessageFillsTheSlots) {
    Bank* bank = Open("0000" + U16(Sword) + "ff");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->ItemAt(0), nullptr);
    ASSERT_NE(bank->ItemAt(1), nullptr);
    EXPECT_EQ(bank->ItemAt(1)->shapeId, Sword);

    bank = Open("fe" + VarStop(10) + U16(Sword) + "ff");
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(bank->ItemAt(10), nullptr);
    EXPECT_EQ(bank->ItemAt(9), nullptr);
    EXPECT_EQ(bank->ItemAt(uint8_t(bank->slots.size())), nullptr);  // one past the last slot
    EXPECT_EQ(core->FindDraggedThing(0xFFF0, 250, 10), bank->ItemAt(10));
    int banks = 0;
    for (Window* window : core->windows) banks += window->typeId == WindowType::Bank;
    EXPECT_EQ(banks, 1);

    // A run of 255 ends the list.
    bank = Open("fe" + VarStop(255));
    ASSERT_NE(bank, nullptr);
    for (Item* item : bank->slots) EXPECT_EQ(item, nullptr);
}

TEST_F(BankTest, RunsInARowLeaveAllTheirSlotsEmpty) {
    struct Case {
        std::string list;
        int swordSlot;  // -1: the list holds no sword
    };
    for (const Case& c : {
             Case{"fe" + VarStop(3) + "fe" + VarStop(4) + U16(Sword) + "ff", 7},
             Case{"fe" + VarStop(2) + "0000" + "fe" + VarStop(1) + "fe" + VarStop(1) + U16(Sword) +
                      "ff",
                  5},
             Case{"fe" + VarStop(30) + "fe" + VarStop(10) + U16(Sword) + "ff", 40},
             Case{"fe" + VarStop(3) + "fe" + VarStop(255), -1},  // a run of 255 still ends it
         }) {
        Bank* bank = Open(c.list);
        ASSERT_NE(bank, nullptr) << c.list;
        for (int slot = 0; slot < Bank::SlotCount; ++slot) {
            Item* item = bank->ItemAt(uint8_t(slot));
            if (slot == c.swordSlot) {
                ASSERT_NE(item, nullptr) << c.list;
                EXPECT_EQ(item->shapeId, Sword);
            } else {
                EXPECT_EQ(item, nullptr) << c.list << " slot " << slot;
            }
        }
    }
    // Runs that add up past the mailbox reach no slot near the start.
    EXPECT_FALSE(Deliver("90" + U16(0) + Str("Bank") + "fe" + VarStop(0x80000000u) + "fe" +
                         VarStop(0x80000000u) + U16(Sword) + "ff"));
    EXPECT_EQ(DisconnectText(), "Bank: the slot does not exist. (insert)");
}

// The bytes 250 to 253 mark nothing in the bank's list, and an item of a shape the client does
// not know cannot be read: either ends the program, and no bank opens.
TEST_F(BankTest, UnknownListBytesAndShapesAreFatal) {
    ASSERT_EQ(core->GetShape(UnknownShape), nullptr);
    const struct {
        std::string list;
        const char* text;
    } cases[] = {
        {"fa ff", "bank unknown data."},
        {"fb ff", "bank unknown data."},
        {"fc ff", "bank unknown data."},
        {U16(Sword) + "fd ff", "bank unknown data."},
        {U16(UnknownShape) + "ff", "bank: unknown shape id. (item)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Reconnect();
        fatalText.clear();
        Deliver("90" + U16(0) + Str("Bank") + c.list);
        EXPECT_EQ(fatalText, c.text);
        EXPECT_EQ(core->FindWindow(WindowType::Bank), nullptr);
    }
}

TEST_F(BankTest, ASlotPastTheMailboxEndsTheConnection) {
    EXPECT_FALSE(Deliver("90" + U16(0) + Str("Bank") + "fe" + VarStop(256) + U16(Sword) + "ff"));
    EXPECT_FALSE(Connected());
    EXPECT_EQ(DisconnectText(), "Bank: the slot does not exist. (insert)");
    EXPECT_EQ(core->FindWindow(WindowType::Bank), nullptr);
    EXPECT_TRUE(fatalText.empty());
}

TEST_F(BankTest, AServerChangePastTheMailboxEndsTheConnection) {
    Bank* bank = Open("ff");
    ASSERT_NE(bank, nullptr);
    Shape* shape = core->GetShape(Sword);
    ASSERT_NE(shape, nullptr);
    const uint32_t references = shape->colorCounts[0];
    bank->ReplaceItem(new Item(core.get(), Sword, 0, 0, 0, 0, 1, ItemIdle), 41);
    EXPECT_EQ(shape->colorCounts[0], references);  // the item that had no slot is freed
    EXPECT_FALSE(Connected());
    EXPECT_EQ(DisconnectText(), "Bank: the slot does not exist. (remove)");
}

TEST_F(BankTest, TheMailboxShowsWhileItHoldsAnItem) {
    Bank* bank = Open("ff");
    ASSERT_NE(bank, nullptr);
    // The "mailbox" button in its pressed look, tinted, and the notice under the slots.
    const std::string button = "219,285,54,16,0xC080F580",
                      notice = "there are items in your mailbox.";
    std::vector<std::string> calls = DrawnCalls(bank, false);
    EXPECT_FALSE(Logged(calls, button));
    EXPECT_EQ(DrawnTextsIn(calls, 0xCEFFFFFF), std::vector<std::string>{});
    bank->PutItem(new Item(core.get(), Key, 0, 0, 0, 0, 1, ItemIdle), Bank::MailboxSlot);
    EXPECT_EQ(bank->mailbox, 1);
    calls = DrawnCalls(bank, false);
    EXPECT_TRUE(Logged(calls, button));
    EXPECT_EQ(DrawnTextsIn(calls, 0xCEFFFFFF), std::vector<std::string>{notice});
    Sent();
    Press(bank, Bank::MailboxButton);
    EXPECT_EQ(Sent(), (Requests{{80, 0, 250, 40, Key, 0}}));
    bank->RemoveItem(Bank::MailboxSlot);
    EXPECT_EQ(bank->mailbox, 0);
    calls = DrawnCalls(bank, false);
    EXPECT_FALSE(Logged(calls, button));
    EXPECT_EQ(DrawnTextsIn(calls, 0xCEFFFFFF), std::vector<std::string>{});
    Press(bank, Bank::MailboxButton);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BankTest, AnInsertIntoAFilledSlotFreesTheOldItem) {
    Bank* bank = Open("ff");
    ASSERT_NE(bank, nullptr);
    Shape* shape = core->GetShape(Sword);
    ASSERT_NE(shape, nullptr);
    const uint32_t references = shape->colorCounts[0];
    bank->PutItem(new Item(core.get(), Sword, 0, 0, 0, 0, 1, ItemIdle), 3);
    EXPECT_EQ(shape->colorCounts[0], references + 1);
    bank->PutItem(new Item(core.get(), Sword, 0, 0, 0, 0, 1, ItemIdle), 3);
    EXPECT_EQ(shape->colorCounts[0], references + 1);
}

// The balance at (36, 52) and, while the mailbox holds an item, the notice at (75, h - 24), both
// in 0xCEFFFFFF; "mailbox" bottom left, "close" bottom right.
TEST_F(BankTest, TheBalanceAndTheNoticeAreInTheirPlaces) {
    Bank* bank = Open("ff");
    ASSERT_NE(bank, nullptr);
    bank->dirty = 0;
    ASSERT_TRUE(Deliver("94" + U32(25)));
    EXPECT_EQ(bank->dirty, 1);  // the new balance is painted with the next frame
    bank->PutItem(new Item(core.get(), Key, 0, 0, 0, 0, 1, ItemIdle), Bank::MailboxSlot);
    const auto at = [](const std::vector<DrawnText>& drawn, const std::string& text) {
        for (const DrawnText& run : drawn)
            if (run.text == text) return std::vector<int32_t>{run.x, run.y, int32_t(run.colour)};
        return std::vector<int32_t>{};
    };
    const std::string balance = "Your bank account contains 25 cc (copper coins).";
    EXPECT_EQ(at(DrawnTexts(DrawnCalls(bank, true)), balance),
              (std::vector<int32_t>{36, 52, int32_t(0xCEFFFFFF)}));
    EXPECT_EQ(at(DrawnTexts(DrawnCalls(bank, false)), "there are items in your mailbox."),
              (std::vector<int32_t>{bank->x + 75, bank->y + 339 - 24, int32_t(0xCEFFFFFF)}));
    EXPECT_EQ(ButtonList(bank),
              (std::vector<std::string>{"34 close 330,311", "9  375,3", "113 mailbox 12,311"}));
}

TEST_F(BankTest, TheBalanceIsGrouped) {
    ASSERT_NE(Open("ff"), nullptr);
    ASSERT_TRUE(Deliver("94" + U32(1234567)));
    EXPECT_EQ(core->bankBalance, 1234567u);
    EXPECT_EQ(WhiteTexts(core->Find<Bank>()),
              (std::vector<std::string>{
                  "Bank", "Your bank account contains 1,234,567 cc (copper coins)."}));
}

// With nothing dragged, the pointer over a filled slot makes the bank draw that slot's item once
// more (its hover look); over an empty slot or away from the slots nothing is added. While an item
// is dragged, the slot under the pointer (its hit box grown by 2 pixels) gets the drop mark
// instead.
TEST_F(BankTest, ThePointerRedrawsAHoveredItemOrMarksTheDropSlot) {
    Bank* bank = Open("fe" + VarStop(10) + U16(Sword) + "ff");
    ASSERT_NE(bank, nullptr);
    const int32_t bx = bank->x, by = bank->y;
    // Slot 10 is the first of the third column, at (39 + 2 x 40, 78); slot 3 at (39, 78 + 3 x 40).
    const struct {
        const char* name;
        int32_t px, py;
        bool dragging;
        bool hoverLook;
        std::vector<std::string> marks;
    } cases[] = {
        {"over the item", bx + 119 + 18, by + 78 + 18, false, true, {}},
        {"over an empty slot", bx + 39 + 18, by + 198 + 18, false, false, {}},
        {"beside the slots", bx + 20, by + 300, false, false, {}},
        {"dragged over the item",
         bx + 119 + 18,
         by + 78 + 18,
         true,
         false,
         {DropMarkAt(bx + 119, by + 78)}},
        {"dragged over an empty slot",
         bx + 39 + 18,
         by + 198 + 18,
         true,
         false,
         {DropMarkAt(bx + 39, by + 198)}},
        {"dragged into the gap right of slot 0",
         bx + 39 + 37,
         by + 90,
         true,
         false,
         {DropMarkAt(bx + 39, by + 78)}},
        {"dragged beside the slots", bx + 20, by + 300, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> added = DrawnForPointerAt(bank, c.px, c.py, c.dragging);
        if (c.hoverLook) {
            EXPECT_FALSE(added.empty());
            EXPECT_FALSE(Logged(added, ",256,136,36,36,"));
        } else {
            EXPECT_EQ(added, c.marks);
        }
    }
}

TEST_F(BankTest, ClicksExamineAndCloseTellsTheServer) {
    Bank* bank = Open("fe" + VarStop(10) + U16(Sword) + "ff");
    ASSERT_NE(bank, nullptr);
    Sent();
    Click(bank, SlotX(*bank, 10), SlotY(*bank, 10));
    Press(bank, ButtonId::Ok);
    EXPECT_EQ(Sent(), (Requests{{164, 250, 10, Sword, 0}, {145}}));
    EXPECT_EQ(core->FindWindow(WindowType::Bank), nullptr);
}

TEST_F(BankTest, RightClicksUseOrOfferChoices) {
    Bank* bank = Open(U16(Backpack) + U16(Key) + U16(Sword) + "ff");
    ASSERT_NE(bank, nullptr);
    const PlatformCalls before = platform;
    platform.keyState = ShiftHeld;
    // With a modifier held: the first row by the item's shape, then "Examine".
    const struct {
        uint8_t slot;
        std::vector<std::string> rows;  // code, label and hint of each row
    } menus[] = {
        {0, {"131 Open.. RMB", "133 Examine "}},
        {1, {"130 Use with.. RMB", "133 Examine "}},
        {2, {"132 Use RMB", "133 Examine "}},
    };
    for (const auto& c : menus) {
        SCOPED_TRACE(int(c.slot));
        bank->OnRightClick(SlotX(*bank, c.slot), SlotY(*bank, c.slot));
        auto* menu = dynamic_cast<Action*>(core->windows.back());
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> rows = MenuRows(*menu);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(core->drag.useItemZ, c.slot);
        core->RemoveWindow(menu);
    }
    // Without one, an item that is not used with another is used at once.
    platform.keyState = NoneHeld;
    Sent();
    bank->OnRightClick(SlotX(*bank, 2), SlotY(*bank, 2));
    EXPECT_EQ(Sent(), (Requests{{80, 0, 250, 2, Sword, 0}}));
    EXPECT_EQ(core->Find<Action>(), nullptr);

    platform.keyState = NoneHeld;
    bank->OnRightClick(SlotX(*bank, 1), SlotY(*bank, 1));
    platform = before;
    EXPECT_EQ(core->inputModes[InputUseWith], 1);
    EXPECT_EQ(core->drag.useItemZ, 1);
    bank->OnMouseDown(bank->x + 5, bank->y + 100);
    EXPECT_EQ(core->inputModes[InputUseWith], 0);
    EXPECT_EQ(core->inputModes[InputClickArmed], 0);
}

}  // namespace

TEST_F(BankTest, ContainerMessagesOfNumber250ChangeItsSlots) {
    Bank* bank = Open("ff");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(Deliver("52fa0301" + U16(Sword)));
    ASSERT_NE(bank->ItemAt(3), nullptr);
    EXPECT_EQ(bank->ItemAt(3)->shapeId, Sword);
    ASSERT_TRUE(Deliver("53fa03"));
    EXPECT_EQ(bank->ItemAt(3), nullptr);
}

TEST_F(BankTest, AHeldItemTheServerTakesAwayIsNoLongerHeld) {
    Bank* bank = Open("0000" + U16(Sword) + U16(Key) + "ff");
    ASSERT_NE(bank, nullptr);
    bank->OnMouseDown(SlotX(*bank, 1), SlotY(*bank, 1));
    ASSERT_EQ(core->drag.dragTo, bank->ItemAt(1));
    ASSERT_TRUE(Deliver("53fa01"));
    EXPECT_EQ(core->drag.dragTo, nullptr);

    // Closing the window deletes the held item with the others.
    bank->OnMouseDown(SlotX(*bank, 2), SlotY(*bank, 2));
    ASSERT_EQ(core->drag.dragTo, bank->ItemAt(2));
    core->RemoveWindow(bank);
    EXPECT_EQ(core->drag.dragTo, nullptr);
}
