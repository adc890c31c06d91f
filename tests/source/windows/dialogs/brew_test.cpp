// The brewing and crafting windows: the component slots down each column, the main slot's
// placeholder, the requests their buttons and clicks send, and the server's open and close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core.h"
#include "support/drawntext.h"
#include "support/storemessages.h"
#include "support/testcore.h"
#include "windows/dialogs/brew.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

using namespace StoreHex;

constexpr uint16_t Sword = 141;

class BrewTest : public StoreWindows {
protected:
    Item* NewItem() { return new Item(core.get(), Sword, 0, 0, 0, 0, 1, ItemIdle); }
    // The places a repaint draws the main slot's placeholder picture at.
    std::vector<std::string> Placeholders(Brew* brew) {
        std::vector<std::string> places;
        for (const std::string& call : DrawnCalls(brew, true))
            if (call.find(",295,144,36,36,") != std::string::npos)
                places.push_back(call.substr(0, call.find(",295,144")));
        return places;
    }
};

// A window of the split window's type that notes its closing.
class SplitStandIn : public Window {
public:
    SplitStandIn(Core* core, bool& closed) : Window(core), closed(closed) {
        typeId = WindowType::Split;
    }
    void Close() override { closed = true; }
    bool& closed;
};

TEST_F(BrewTest, ComponentsRunDownEachColumn) {
    ASSERT_TRUE(Deliver("5c"));
    Brew* brew = core->Find<Brew>();
    ASSERT_NE(brew, nullptr);
    ASSERT_EQ(brew->slotRects.size(), 10u);
    EXPECT_EQ(brew->slotRects[0].x, 197);
    EXPECT_EQ(brew->slotRects[4].x, 84);
    EXPECT_EQ(brew->slotRects[4].y, 88);
    // A slot of 10 or more stores nothing; the item is freed. Nor does one hold anything.
    brew->PutItem(NewItem(), 12);
    for (Item* item : brew->slots) EXPECT_EQ(item, nullptr);
    brew->PutItem(NewItem(), 9);
    EXPECT_NE(brew->ItemAt(9), nullptr);
    EXPECT_EQ(brew->ItemAt(10), nullptr);
}

TEST_F(BrewTest, OnlyAnEmptyMainSlotShowsThePlaceholder) {
    for (uint8_t open : {92, 212}) {
        ASSERT_TRUE(Deliver(std::vector<uint8_t>{open}));
        Brew* window = open == 92 ? core->Find<Brew>() : core->Find<Craft>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Placeholders(window), std::vector<std::string>{"DrawImagePart(197,86"});
        window->PutItem(NewItem(), 0);
        EXPECT_TRUE(Placeholders(window).empty());
        window->RemoveItem(0);
        window->PutItem(NewItem(), 1);
        EXPECT_EQ(Placeholders(window), std::vector<std::string>{"DrawImagePart(197,86"});
    }
}

// Each kind's title, labels, picture and buttons: the main slot's label centred at (215, 58) and
// "Components" at (102, 58) in 0xE0E0E0E0, the picture from skin image 1 standing on the frame's
// bottom right, "cancel" and the action bottom left and right.
TEST_F(BrewTest, EachKindHasItsTextsPictureAndButtons) {
    const struct {
        uint8_t open;
        std::string title, label, picture;
        std::vector<std::string> buttons;
    } kinds[] = {
        {92,
         "Brewing",
         "Bottle",
         "DrawImagePart(164,34,640,0,180,199,img:1)",
         {"56 cancel 12,244", "34 brew 291,244", "9  336,3"}},
        {212,
         "Crafting",
         "Tool",
         "DrawImagePart(164,60,640,199,180,173,img:1)",
         {"56 cancel 12,244", "34 craft 291,244", "9  336,3"}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.title);
        ASSERT_TRUE(Deliver(std::vector<uint8_t>{kind.open}));
        Window* window = core->windows.back();
        const uint32_t type = window->typeId;
        const std::vector<std::string> calls = DrawnCalls(window, true);
        const int32_t w = TestCharWidth;
        EXPECT_EQ(DrawnTexts(calls),
                  (std::vector<DrawnText>{
                      {178 - int32_t(kind.title.size()) * w / 2, 7, 0xCEFFFFFF, kind.title},
                      {215 - int32_t(kind.label.size()) * w / 2, 58, 0xE0E0E0E0, kind.label},
                      {102 - 10 * w / 2, 58, 0xE0E0E0E0, "Components"}}));
        EXPECT_NE(std::find(calls.begin(), calls.end(), kind.picture), calls.end());
        EXPECT_EQ(ButtonList(window), kind.buttons);
        Press(window, ButtonId::Close);
        EXPECT_EQ(Sent().back(), std::vector<uint8_t>{uint8_t(kind.open + 1)});
        EXPECT_EQ(core->FindWindow(type), nullptr);
    }
}

// While an item is dragged, the slot under the pointer (its 36 x 36 box grown by 2 pixels) gets
// the drop mark, in both windows: the main slot at (197, 86), component slot 4 at (84, 88).
TEST_F(BrewTest, ADraggedItemMarksTheSlotUnderThePointer) {
    for (uint8_t open : {92, 212}) {
        SCOPED_TRACE(int(open));
        ASSERT_TRUE(Deliver(std::vector<uint8_t>{open}));
        Brew* window = open == 92 ? core->Find<Brew>() : core->Find<Craft>();
        ASSERT_NE(window, nullptr);
        const int32_t wx = window->x, wy = window->y;
        const struct {
            const char* name;
            int32_t px, py;
            bool dragging;
            std::vector<std::string> marks;
        } cases[] = {
            {"the main slot", wx + 197 + 18, wy + 86 + 18, true, {DropMarkAt(wx + 197, wy + 86)}},
            {"2 pixels above slot 4", wx + 100, wy + 86, true, {DropMarkAt(wx + 84, wy + 88)}},
            {"3 pixels above slot 4", wx + 100, wy + 85, true, {}},
            {"3 pixels left of slot 1", wx + 43, wy + 100, true, {}},
            {"nothing dragged", wx + 197 + 18, wy + 86 + 18, false, {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(DrawnForPointerAt(window, c.px, c.py, c.dragging), c.marks);
        }
        core->RemoveWindow(window);
    }
}

// The server's close of brewing, crafting, the trade or the bank removes its window and then
// closes an open split window; while that window is not open, the close does nothing and leaves
// the split window alone.
TEST_F(BrewTest, TheServersCloseTakesTheSplitWindowOnlyWithItsOwnWindow) {
    const struct {
        std::string open, close;
        uint32_t type;
    } windows[] = {{"5c", "5d", WindowType::Brew},
                   {"d4", "d5", WindowType::Craft},
                   {"58 03 426f62", "5a", WindowType::Trade},
                   {"90 0000 0442616e6b ff", "91", WindowType::Bank}};
    for (const auto& window : windows) {
        for (const bool open : {false, true}) {
            SCOPED_TRACE(window.close + (open ? " with its window" : " without its window"));
            bool closed = false;
            core->AddWindow(new SplitStandIn(core.get(), closed));
            if (open) {
                ASSERT_TRUE(Deliver(window.open));
                ASSERT_NE(core->FindWindow(window.type), nullptr);
            }
            ASSERT_TRUE(Deliver(window.close));
            EXPECT_EQ(closed, open);
            EXPECT_EQ(core->FindWindow(window.type), nullptr);
            core->RemoveWindow(core->FindWindow(WindowType::Split));
        }
    }
}

// The player's close of the trade, the bank or the shop closes an open split window with it; that
// of brewing or crafting leaves it to the server's close.
TEST_F(BrewTest, ThePlayersCloseTakesTheSplitWindowFromTheTradeBankAndShop) {
    const struct {
        std::string open;
        uint32_t type;
        bool closesSplit;
    } windows[] = {{"58 03 426f62", WindowType::Trade, true},
                   {"90 0000 0442616e6b ff", WindowType::Bank, true},
                   {ShopOpen("Odo", {Goods(Sword, 5, 40, "Sword")}, {}), WindowType::Shop, true},
                   {"5c", WindowType::Brew, false},
                   {"d4", WindowType::Craft, false}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.type);
        ASSERT_TRUE(Deliver(window.open));
        Window* opened = core->FindWindow(window.type);
        ASSERT_NE(opened, nullptr);
        bool closed = false;
        core->AddWindow(new SplitStandIn(core.get(), closed));
        Press(opened, ButtonId::Close);
        EXPECT_EQ(core->FindWindow(window.type), nullptr);
        EXPECT_EQ(closed, window.closesSplit);
        core->RemoveWindow(core->FindWindow(WindowType::Split));
    }
}

TEST_F(BrewTest, ButtonsAndClicksSendTheirRequests) {
    for (uint8_t open : {92, 212}) {
        ASSERT_TRUE(Deliver(std::vector<uint8_t>{open}));
        Brew* window = open == 92 ? core->Find<Brew>() : core->Find<Craft>();
        ASSERT_NE(window, nullptr);
        window->PutItem(NewItem(), 2);
        EXPECT_EQ(core->FindDraggedThing(open == 92 ? 0xFFFB : 0xFFFA, 0, 2), window->ItemAt(2));
        Sent();
        Press(window, ButtonId::Ok);
        Press(window, ButtonId::Ok);
        Click(window, window->x + window->slotRects[2].x + 10,
              window->y + window->slotRects[2].y + 10);
        const uint8_t container = open == 92 ? 251 : 252;
        EXPECT_EQ(Sent(), (Requests{{open}, {open}, {164, container, 2, Sword, 0}}));
        Press(window, 56, "cancel");
        EXPECT_EQ(Sent(), (Requests{{uint8_t(open + 1)}}));
    }
}

TEST_F(BrewTest, ASecondOpenReplacesTheWindowAndACloseWithoutOneDoesNothing) {
    ASSERT_TRUE(Deliver("5c"));
    core->Find<Brew>()->PutItem(NewItem(), 1);
    ASSERT_TRUE(Deliver("5c"));
    EXPECT_EQ(core->Find<Brew>()->ItemAt(1), nullptr);
    int brews = 0;
    for (Window* window : core->windows) brews += window->typeId == WindowType::Brew;
    EXPECT_EQ(brews, 1);
    ASSERT_TRUE(Deliver("5d"));
    EXPECT_EQ(core->FindWindow(WindowType::Brew), nullptr);
    ASSERT_TRUE(Deliver("5d"));
}

}  // namespace
