// The container window and the container messages: the window's size for its slots and items,
// the loot window's size and life, the full-container rule, the title, every close sending the
// close request once, and the server's ops 80, 82, 83, 85 and 87 reaching the right window.
#include "windows/game/container.h"
#include "windows/toolkit/scrollbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/shape.h"
#include "assets/shapes.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/fakeplatform.h"
#include "support/gamemessages.h"
#include "support/recordingdriver.h"
#include "support/slotmodes.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/game/equipment.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/notification.h"

namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

constexpr uint32_t Coins = 130, Sword = 141, Backpack = 140, UnknownShape = 4242;
// Pictures of 64 x 64 and of 32 x 64, the second lifted high over its tile.
constexpr uint32_t GreatAxe = 144, Orb = 145;
constexpr int32_t ClientWidth = 800, ClientHeight = 600, ConsoleHeight = 220;

// The strip the columns stand on, as the console is.
class Strip : public Window {
public:
    explicit Strip(Core* core) : Window(core) {
        Build();
        y = ClientHeight - ConsoleHeight;
        width = ClientWidth;
        height = ConsoleHeight;
    }
};

std::string Hex16(uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x", value & 0xFF, (value >> 8) & 0xFF);
    return text;
}

std::string Hex8(uint32_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", value & 0xFF);
    return text;
}

// An item record: coins carry their count (one byte below 128, else two).
std::string Record(uint32_t shapeId, uint32_t count = 1) {
    std::string hex = Hex16(shapeId);
    if (shapeId != Coins) return hex;
    if (count < 128) return hex + Hex8(count);
    return hex + Hex8(128 + (count & 127)) + Hex8(count >> 7);
}

std::string Title(const std::string& text) {
    std::string hex = Hex8(uint32_t(text.size()));
    for (char c : text) hex += Hex8(uint8_t(c));
    return hex;
}

class Containers : public GameMessages {
protected:
    void SetUp() override {
        GameMessages::SetUp();
        core->screen = new Screen(core.get(), ClientWidth, ClientHeight, 32, 0);
        Window* strip = core->AddWindow(new Strip(core.get()));
        left = AddColumn(strip, Panel::Left);
        right = AddColumn(strip, Panel::Right);
        core->leftPanel = core->containerPanel = left;
        core->rightPanel = right;
        core->inGame = 1;
        connection->SentSinceLastCall();
    }

    Panel* AddColumn(Window* strip, int32_t side) {
        auto* column = new Panel(core.get(), strip, side);
        core->AddWindow(column);
        column->Place(ClientWidth, ClientHeight);
        return column;
    }

    std::vector<Item*> Items(uint32_t count, uint32_t shapeId = Sword) {
        std::vector<Item*> items;
        for (uint32_t i = 0; i < count; ++i)
            items.push_back(new Item(core.get(), shapeId, 0, 0, 0, 0, 1, ItemIdle));
        return items;
    }

    Container* InPanel(uint8_t index, uint8_t slots, std::vector<Item*> items,
                       const std::string& title = "bag") {
        auto* window = new Container(core.get(), left, index, 0, 0, slots, title, items);
        left->Add(window);
        return window;
    }

    Container* Loot(uint8_t index, std::vector<Item*> items) {
        auto* window =
            new Container(core.get(), nullptr, index, 0, 0, uint8_t(items.size()), "loot", items);
        core->AddWindow(window);
        window->SetGeometry(100, 100);
        return window;
    }

    void MouseAt(int32_t x, int32_t y) {
        core->screen->mouse->x = x;
        core->screen->mouse->y = y;
    }

    // Frames every 100 ms up to ms (from Start).
    void FramesUntil(Container* window, uint64_t from, uint64_t until) {
        for (uint64_t t = from; t <= until && window->state != 3; t += 100) {
            At(t);
            window->Draw();
        }
    }

    Payloads Closes() {
        Payloads closes;
        for (const std::vector<uint8_t>& payload : connection->SentSinceLastCall())
            if (!payload.empty() && payload[0] == 84) closes.push_back(payload);
        return closes;
    }

    // A screen point inside a panel window's cell.
    static std::pair<int32_t, int32_t> CellPoint(const Container& window, uint8_t slot) {
        return {window.x + window.contentX + 11 + 40 * (slot % 3) + 5,
                window.y + 27 + 40 * (slot / 3) + 5};
    }

    // The shape's image users: an item holds one while it lives.
    uint32_t ImageUsers(uint32_t shapeId) {
        uint32_t users = 0;
        for (const auto& entry : core->GetShape(shapeId)->colorCounts) users += entry.second;
        return users;
    }

    Panel* left = nullptr;
    Panel* right = nullptr;
};

struct HeightCase {
    uint8_t slots;
    uint32_t items;
    uint8_t limit;
    uint32_t slotLimit;
    int32_t height;
};

TEST_F(Containers, APanelWindowIsAsHighAsItsItemsNeedWithinTheRowLimit) {
    for (const HeightCase& c :
         {HeightCase{20, 5, 0, 0, 111}, HeightCase{20, 5, 1, 2, 111}, HeightCase{3, 3, 0, 0, 74},
          HeightCase{20, 20, 1, 2, 111}, HeightCase{6, 6, 0, 0, 114},
          // A limit of more rows than any container has limits nothing.
          HeightCase{6, 6, 1, 0xFFFFFFFF, 114}}) {
        core->options.limit = c.limit;
        core->slotLimit = c.slotLimit;
        Container* window = InPanel(9, c.slots, Items(c.items));
        EXPECT_EQ(window->height, c.height) << int(c.slots) << " slots, " << c.items << " items";
        EXPECT_EQ(window->contentHeight, (c.slots + 2) / 3 * 40 + 34);
        left->Close(window, true);
    }
}

TEST_F(Containers, ALootWindowFitsItsItems) {
    Container* four = Loot(3, Items(4));
    EXPECT_EQ(four->width, 142);
    EXPECT_EQ(four->height, 102);
    EXPECT_EQ(four->x, 100);
    Container* one = Loot(4, Items(1));
    EXPECT_EQ(one->width, 62);
    EXPECT_EQ(one->height, 62);
}

TEST_F(Containers, RemovingKeepsTheOpenedGridAndInsertingPastTheSlotsGrowsIt) {
    Container* window = InPanel(9, 6, Items(6));
    window->RemoveItem(5);
    window->RemoveItem(0);
    EXPECT_EQ(window->items.size(), 4u);
    EXPECT_EQ(window->slotCount, 6);
    EXPECT_EQ(window->contentHeight, 114);

    for (Item* item : Items(3)) window->PutItem(item, 0);
    EXPECT_EQ(window->slotCount, 7);
    EXPECT_EQ(window->contentHeight, 154);
    EXPECT_EQ(window->height, 154);
}

TEST_F(Containers, AFullContainerTakesOnlyAStackOfAtMost999OrAContainer) {
    std::vector<Item*> items = Items(1, Coins);
    items[0]->count = 999;
    items.push_back(new Item(core.get(), Coins, 0, 0, 0, 0, 1000, ItemIdle));
    items.push_back(new Item(core.get(), Sword, 0, 0, 0, 0, 1, ItemIdle));
    items.push_back(new Item(core.get(), Backpack, 0, 0, 0, 0, 1, ItemIdle));
    Container* window = InPanel(9, 4, items);
    Item held(core.get(), Coins, 0, 0, 0, 0, 5, ItemIdle);

    struct DropCase {
        uint8_t slot;
        bool refused;
    };
    for (const DropCase& c :
         {DropCase{0, false}, DropCase{1, true}, DropCase{2, true}, DropCase{3, false}}) {
        ClearNotifications();
        core->drag.dropZ = 77;
        core->drag.useItemX = 0xFFFF;
        core->drag.useItemY = 8;  // another container
        core->drag.dragTo = &held;
        core->inputModes[InputClickArmed] = 1;
        const auto [x, y] = CellPoint(*window, c.slot);
        window->OnMouseUp(x, y);
        const std::vector<std::string> lines = Notifications();
        const bool refused =
            std::find(lines.begin(), lines.end(), "2:This container is full.") != lines.end();
        EXPECT_EQ(refused, c.refused) << int(c.slot);
        EXPECT_EQ(core->drag.dropZ, c.refused ? 77 : c.slot);
    }
    core->drag.dragTo = nullptr;
}

TEST_F(Containers, TheTitleIsCapitalisedAndCutToItsRoom) {
    EXPECT_EQ(InPanel(9, 3, {}, "golden bag")->name, "Golden Bag");
    const std::string longTitle = "a very long title that cannot fit";
    const std::string shown = InPanel(10, 3, {}, longTitle)->name;
    EXPECT_EQ(shown.substr(shown.size() - 2), "..");
    EXPECT_LT(shown.size(), longTitle.size());
    EXPECT_EQ(InPanel(11, 3, {}, "")->name, "Container");
}

TEST_F(Containers, AHoveredLootWindowStaysAndClosesOnceLeftAlone) {
    Container* window = Loot(5, Items(2));
    MouseAt(window->x + 5, window->y + 5);
    FramesUntil(window, 0, 30000);
    EXPECT_EQ(window->state, 1u);
    EXPECT_TRUE(Closes().empty());

    MouseAt(700, 500);
    FramesUntil(window, 30100, 31100);
    EXPECT_EQ(window->state, 3u);
    EXPECT_EQ(Closes(), (Payloads{{84, 5}}));
}

// A press in a column's container is no press on the game field: the loot window stays open
// while a thing is pressed there and dragged onto it, and the drop goes to the loot's slot.
TEST_F(Containers, ALootWindowStaysWhileAThingIsDraggedOntoItFromAColumn) {
    Container* bag = InPanel(3, 6, Items(1, Coins));
    Container* loot = Loot(9, Items(1, Coins));
    loot->SetGeometry(400, 200);
    Mouse* mouse = core->screen->mouse;
    const auto [fromX, fromY] = CellPoint(*bag, 0);
    const int32_t toX = loot->x + 13 + 5, toY = loot->y + 13 + 5;  // the loot's first cell
    At(1000);
    mouse->OnMove(0, MAKELPARAM(fromX, fromY));
    mouse->OnLeftDown(MK_LBUTTON, MAKELPARAM(fromX, fromY));
    FramesUntil(loot, 1000, 1500);
    for (int32_t step = 1; step <= 4; ++step)
        mouse->OnMove(MK_LBUTTON, MAKELPARAM(fromX + (toX - fromX) * step / 4,
                                             fromY + (toY - fromY) * step / 4));
    FramesUntil(loot, 1600, 2500);
    mouse->OnLeftUp(0, MAKELPARAM(toX, toY));
    FramesUntil(loot, 2600, 3000);
    EXPECT_EQ(loot->state, 1u);
    Payloads moves;
    for (const std::vector<uint8_t>& request : connection->SentSinceLastCall())
        moves.emplace_back(request.begin(), request.begin() + std::min<size_t>(5, request.size()));
    EXPECT_EQ(moves, (Payloads{{114, 3, 0, 9, 0}}));
}

TEST_F(Containers, TheLastItemLeavingALootWindowFadesItOutWithOneClose) {
    Container* window = Loot(6, Items(1));
    MouseAt(700, 500);
    At(1000);
    ASSERT_TRUE(Deliver("53 06 00"));
    EXPECT_EQ(window->state, 2u);
    FramesUntil(window, 1000, 3000);
    EXPECT_EQ(window->state, 3u);
    window->Draw();
    EXPECT_EQ(Closes(), (Payloads{{84, 6}}));
}

TEST_F(Containers, EveryCloseOfAPanelWindowSendsTheCloseOnce) {
    Container* button = InPanel(3, 6, Items(2));
    button->OnCommand(button->FindButton(ButtonId::Close));
    EXPECT_EQ(Closes(), (Payloads{{84, 3}}));

    InPanel(4, 6, Items(2));
    ASSERT_TRUE(Deliver("55 04"));
    EXPECT_EQ(core->FindContainerWindow(4), nullptr);
    EXPECT_EQ(Closes(), (Payloads{{84, 4}}));

    Container* shrunk = InPanel(5, 6, Items(2));
    ASSERT_EQ(shrunk->panel, left);
    ASSERT_EQ(shrunk->height, 74);
    shrunk->Reopen(0, 0, 0, "bag");
    EXPECT_EQ(shrunk->state, 3u);
    EXPECT_EQ(Closes(), (Payloads{{84, 5}}));
}

// A window of the saved layout stands for no container of the server's until the server opens
// its number: closed before that, by Core or by its own button, it sends no close request. Once
// opened, its close says so like any other.
TEST_F(Containers, ARestoredWindowTellsTheServerOfItsCloseOnlyOnceTheServerOpenedIt) {
    auto* restored = new Container(core.get(), left, 7, 6);
    left->Add(restored);
    InPanel(8, 6, Items(1));
    core->CloseContainerWindows();
    EXPECT_EQ(restored->state, 3u);
    EXPECT_NE(core->FindContainerWindow(8), nullptr);
    EXPECT_TRUE(Closes().empty());

    auto* unopened = new Container(core.get(), left, 2, 6);
    left->Add(unopened);
    unopened->OnCommand(unopened->FindButton(ButtonId::Close));
    EXPECT_EQ(core->FindContainerWindow(2), nullptr);
    EXPECT_TRUE(Closes().empty());

    auto* opened = new Container(core.get(), left, 3, 6);
    left->Add(opened);
    ASSERT_TRUE(Deliver("50 03 00 06 0000 " + Title("bag") + Record(Sword) + "ff"));
    ASSERT_EQ(core->FindContainerWindow(3), opened);
    opened->OnCommand(opened->FindButton(ButtonId::Close));
    EXPECT_EQ(Closes(), (Payloads{{84, 3}}));
}

// A full area of 24 x 20 empty tiles on one floor: one run over every position.
std::string EmptyArea() { return "30 00000000 00 00 00 6400 fe" + VarStop(24 * 20 - 1); }

// The first area since entering the game closes the containers restored from the saved layout
// that the server has not opened; the ones it opened stay, and later areas close none.
TEST_F(Containers, TheFirstAreaClosesTheRestoredContainersTheServerHasNotOpened) {
    left->Add(new Container(core.get(), left, 3, 6));
    InPanel(8, 6, Items(1));
    auto* reopened = new Container(core.get(), left, 4, 6);
    left->Add(reopened);
    left->Add(new Container(core.get(), left, 5, 6));
    ASSERT_TRUE(Deliver("50 04 00 06 0000 " + Title("bag") + Record(Sword) + "ff"));
    ASSERT_TRUE(Deliver(EmptyArea()));
    EXPECT_EQ(core->FindContainerWindow(3), nullptr);
    EXPECT_EQ(core->FindContainerWindow(5), nullptr);
    EXPECT_NE(core->FindContainerWindow(8), nullptr);
    EXPECT_EQ(core->FindContainerWindow(4), reopened);
    EXPECT_TRUE(Closes().empty());

    auto* later = new Container(core.get(), left, 6, 6);
    left->Add(later);
    ASSERT_TRUE(Deliver(EmptyArea()));
    EXPECT_EQ(core->FindContainerWindow(6), later);
    EXPECT_EQ(later->state, 1u);
}

// The backpack of the saved layout, which the server opens on entering just after the first
// area (here in the same frame): the restored window leaves without a close request, which would
// reach the server after its opening and close the container that the client goes on showing.
// The closed window stays in the list until the next frame, but no longer stands for its
// container: the opening gets a window of its own, and the server has it open.
TEST_F(Containers, TheServersOpeningJustAfterTheFirstAreaStaysOpenOnBothSides) {
    left->Add(new Container(core.get(), left, 1, 6));
    ASSERT_TRUE(
        Deliver(EmptyArea() + "50 01 00 06 0000 " + Title("backpack") + Record(Sword) + "ff"));
    EXPECT_TRUE(Closes().empty());
    Container* backpack = core->FindContainerWindow(1);
    ASSERT_NE(backpack, nullptr);
    EXPECT_EQ(backpack->state, 1u);
    EXPECT_EQ(backpack->items.size(), 1u);

    // A close from the server for a restored window that has gone sends nothing either.
    left->Add(new Container(core.get(), left, 4, 6));
    core->CloseContainerWindows();
    ASSERT_TRUE(Deliver("55 04"));
    EXPECT_TRUE(Closes().empty());
}

TEST_F(Containers, ServerCloseFadesALootWindow) {
    Container* window = Loot(9, Items(2));
    MouseAt(700, 500);
    ASSERT_TRUE(Deliver("55 09"));
    EXPECT_EQ(window->state, 2u);
    FramesUntil(window, 0, 1000);
    EXPECT_EQ(Closes(), (Payloads{{84, 9}}));
}

TEST_F(Containers, TheTitleMenuStacksOnlyAnOpenContainer) {
    Container* window = InPanel(3, 6, Items(2));
    window->OnRightClick(window->x + 20, window->y + 5);
    auto* menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->entries[0].label, "Auto-Stack Contents");
    menu->Execute(0);
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{86, 3}}));

    window->OnRightClick(window->x + 20, window->y + 5);
    menu = dynamic_cast<Action*>(core->windows.back());
    ASSERT_NE(menu, nullptr);
    window->OnCommand(window->FindButton(ButtonId::Close));
    menu->Execute(0);
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{84, 3}}));
}

// --- The server's messages ----------------------------------------------------------------------

TEST_F(Containers, AnOpenWithoutAPendingPlaceGoesToTheContainerColumn) {
    ASSERT_TRUE(Deliver("50 03 00 06 0000 " + Title("golden bag") + Record(Sword) +
                        Record(Coins, 7) + "ff"));
    Container* window = core->FindContainerWindow(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->panel, left);
    EXPECT_EQ(window->name, "Golden Bag");
    ASSERT_EQ(window->items.size(), 2u);
    EXPECT_EQ(window->items[0]->shapeId, Sword);
    EXPECT_EQ(window->items[1]->count, 7u);
}

TEST_F(Containers, APendingPlaceChoosesTheColumn) {
    protocol->pendingOpens.push_back({10, 10, 1});
    ASSERT_TRUE(Deliver("50 03 80 06 0000 " + Title("bag") + "ff"));
    Container* window = core->FindContainerWindow(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->panel, right);
    EXPECT_NE(window->FindButton(Container::ParentButton),
              nullptr);  // it lies in another container
    EXPECT_TRUE(protocol->pendingOpens.empty());
}

TEST_F(Containers, APendingPlaceOfNoColumnOpensInTheContainerColumn) {
    core->options.lootcont = 1;
    core->containerPanel = right;
    protocol->pendingOpens.push_back({10, 10, 0});
    ASSERT_TRUE(Deliver("50 03 00 06 0000 " + Title("bag") + "ff"));
    Container* window = core->FindContainerWindow(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->panel, right);
    EXPECT_EQ(window->floating, 0);
}

TEST_F(Containers, MarkersAreSkippedAndAStopNumberEndsTheList) {
    // A stop number of 0 (0xfe 0x80) lets the list go on, one of 1 (0xfe 0x81) ends it.
    ASSERT_TRUE(Deliver("50 03 00 06 0000 " + Title("bag") + "fb" + Record(Sword) + "fc fd fe80" +
                        Record(Sword) + "fe81"));
    Container* window = core->FindContainerWindow(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->items.size(), 2u);
}

// An item's shape id is its first two bytes, low byte first: 300 is 2c 01.
TEST_F(Containers, AnItemOfAShapeIdAbove255IsReadWhole) {
    constexpr uint32_t Sparkle = 300;
    ASSERT_NE(core->GetShape(Sparkle), nullptr);
    ASSERT_TRUE(Deliver("50 05 00 06 0000 " + Title("bag") + "2c01" + Record(Sword) + "ff"));
    Container* window = core->FindContainerWindow(5);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->items.size(), 2u);
    std::vector<uint32_t> shapes;
    for (const Item* item : window->items) shapes.push_back(item->shapeId);
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(shapes, (std::vector<uint32_t>{Sword, Sparkle}));
}

TEST_F(Containers, AnOpenForAnOpenNumberRefillsTheSameWindow) {
    Container* window = InPanel(3, 6, Items(2));
    const int32_t x = window->x, y = window->y;
    ASSERT_TRUE(Deliver("50 03 00 09 0000 " + Title("chest") + Record(Coins, 1) + Record(Coins, 2) +
                        Record(Coins, 3) + "ff"));
    EXPECT_EQ(core->FindContainerWindow(3), window);
    EXPECT_EQ(window->panel, left);
    EXPECT_EQ(window->x, x);
    EXPECT_EQ(window->y, y);
    EXPECT_EQ(window->name, "Chest");
    EXPECT_EQ(window->slotCount, 9);
    ASSERT_EQ(window->items.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(window->items[i]->count, i + 1);
}

// An item of a shape the client does not know cannot be read (whether a count follows depends on
// the shape), and 250 is no marker of an open's list: the program ends with the handler's text.
TEST_F(Containers, UnreadableItemsAreFatal) {
    ASSERT_EQ(core->GetShape(UnknownShape), nullptr);
    const struct {
        std::string message;
        const char* text;
    } cases[] = {
        {"50 04 00 06 0000 " + Title("bag") + Record(Sword) + Record(UnknownShape) + "ff",
         "container_attach: unknown shape id. (item)"},
        {"50 04 00 06 0000 " + Title("bag") + Record(Sword) + "fa ff",
         "container_attach: failed to read the container data."},
        {"52 03 00 01" + Record(UnknownShape), "container_insert: unknown shape id. (item)"},
        {"57 03 00" + Record(UnknownShape), "container_replace: unknown shape id. (item)"},
    };
    Container* window = InPanel(3, 9, Items(2));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reconnect();
        fatalText.clear();
        Deliver(c.message);
        EXPECT_EQ(fatalText, c.text);
        EXPECT_EQ(core->FindContainerWindow(4), nullptr);
        EXPECT_EQ(window->items.size(), 2u);
    }
}

TEST_F(Containers, InsertedItemsTakeTheSlotInReverseWireOrder) {
    Container* window = InPanel(3, 9, Items(3));
    ASSERT_TRUE(Deliver("52 03 02 03" + Record(Coins, 1) + Record(Coins, 2) + Record(Coins, 3)));
    ASSERT_EQ(window->items.size(), 6u);
    EXPECT_EQ(window->items[2]->count, 3u);
    EXPECT_EQ(window->items[3]->count, 2u);
    EXPECT_EQ(window->items[4]->count, 1u);
    EXPECT_EQ(window->items[5]->shapeId, Sword);
}

TEST_F(Containers, AnEmptyReplacementShortensTheList) {
    Container* window = InPanel(3, 9, Items(3));
    ASSERT_TRUE(Deliver("57 03 01 0000"));
    EXPECT_EQ(window->items.size(), 2u);
    EXPECT_EQ(core->FindContainerWindow(3), window);
    ASSERT_TRUE(Deliver("57 03 00" + Record(Coins, 4)));
    EXPECT_EQ(window->items[0]->count, 4u);
    EXPECT_EQ(window->items.size(), 2u);
}

// Shape id 0 empties the slot and ends the message, even where the table holds a shape 0 whose
// item record would go on.
TEST_F(Containers, AnEmptyReplacementReadsNoItemRecord) {
    Container* window = InPanel(3, 9, Items(3));
    auto& table = core->shapes->table;
    table[0] = std::move(table.at(Coins));  // stackable: a count would follow
    const bool read = Deliver("57 03 01 0000");
    table[Coins] = std::move(table.at(0));
    table.erase(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(window->items.size(), 2u);
}

TEST_F(Containers, AnItemForASlotPastTheListGoesToItsEnd) {
    Container* window = InPanel(3, 9, Items(2, Coins));
    ASSERT_TRUE(Deliver("52 03 c8 01" + Record(Coins, 5)));
    ASSERT_EQ(window->items.size(), 3u);
    EXPECT_EQ(window->items[2]->count, 5u);
    // Replacing at the end, or past it, appends as well.
    ASSERT_TRUE(Deliver("57 03 03" + Record(Coins, 6)));
    ASSERT_TRUE(Deliver("57 03 c8" + Record(Coins, 7)));
    ASSERT_EQ(window->items.size(), 5u);
    EXPECT_EQ(window->items[3]->count, 6u);
    EXPECT_EQ(window->items[4]->count, 7u);
    EXPECT_EQ(window->items[0]->count, 1u);
}

TEST_F(Containers, ASlotPastTheListRemovesNothingAndAMissingWindowLeaksNothing) {
    Container* window = InPanel(3, 9, Items(2, Coins));
    const uint32_t users = ImageUsers(Coins);
    ASSERT_TRUE(Deliver("53 03 c8"));
    ASSERT_TRUE(Deliver("57 00 c8" + Record(Coins, 5)));
    EXPECT_EQ(window->items.size(), 2u);
    EXPECT_EQ(ImageUsers(Coins), users);
}

TEST_F(Containers, AnExpandWithoutRoomSaysSoForTheContainer) {
    Container* window = InPanel(9, 9, Items(9));
    window->OnCommand(window->FindButton(ButtonId::Collapse));
    ASSERT_TRUE(window->collapsed);
    // A window of fixed height takes all but 20 pixels of the column.
    auto* fixed = new Panellist(core.get(), left);
    fixed->Build();
    fixed->SetHeight(left->height - 20 - 2);
    fixed->resizable = 0;
    left->Add(fixed);
    ClearNotifications();
    window->OnCommand(window->FindButton(ButtonId::Expand));
    EXPECT_TRUE(window->collapsed);
    EXPECT_EQ(Notifications(),
              std::vector<std::string>{"2:Not enough space to maximise this container."});
}

TEST_F(Containers, ItemsForAMissingWindowAreDropped) {
    const uint32_t users = ImageUsers(Coins);
    ASSERT_TRUE(Deliver("52 0c 00 01" + Record(Coins, 5)));
    ASSERT_TRUE(Deliver("52 fd 00 01" + Record(Coins, 5)));
    ASSERT_TRUE(Deliver("57 fa 00" + Record(Coins, 5)));
    EXPECT_EQ(ImageUsers(Coins), users);
}

TEST_F(Containers, AnEmptyLootIsClosedAndSaysEmpty) {
    core->options.lootcont = 1;
    protocol->pendingOpens.push_back({120, 130, 255});
    ASSERT_TRUE(Deliver("50 07 00 04 0000 " + Title("dead rat") + "ff"));
    EXPECT_EQ(core->FindContainerWindow(7), nullptr);
    EXPECT_EQ(Closes(), (Payloads{{84, 7}}));
    auto* look = core->Find<Look>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, "dead rat");
    EXPECT_EQ(look->text, "empty");
    EXPECT_EQ(look->lifetimeMs, 2500);
    EXPECT_EQ(look->x, 120);
    EXPECT_EQ(look->y, 130);
}

TEST_F(Containers, ASecondLootWindowFadesTheFirstOnly) {
    core->options.lootcont = 1;
    Container* inColumn = InPanel(2, 6, Items(1));
    protocol->pendingOpens.push_back({120, 130, 255});
    ASSERT_TRUE(Deliver("50 07 00 04 0000 " + Title("rat") + Record(Sword) + "ff"));
    Container* first = core->FindContainerWindow(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->floating, 1);
    EXPECT_EQ(first->x, 120);
    protocol->pendingOpens.push_back({220, 230, 255});
    ASSERT_TRUE(Deliver("50 08 00 04 0000 " + Title("wolf") + Record(Sword) + "ff"));
    EXPECT_EQ(first->state, 2u);
    EXPECT_EQ(inColumn->state, 1u);
    EXPECT_EQ(core->FindContainerWindow(8)->state, 1u);
}

TEST_F(Containers, LootWithoutTheLootOptionOpensInTheLeftColumn) {
    core->options.lootcont = 0;
    core->containerPanel = right;
    protocol->pendingOpens.push_back({120, 130, 255});
    ASSERT_TRUE(Deliver("50 07 00 04 0000 " + Title("rat") + Record(Sword) + "ff"));
    Container* window = core->FindContainerWindow(7);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->panel, left);
}

TEST_F(Containers, DestroyingTheHeldItemLetsGoOfIt) {
    Container* window = InPanel(3, 9, Items(3));
    core->drag.dragTo = window->items[1];
    ASSERT_TRUE(Deliver("53 03 01"));
    EXPECT_EQ(core->drag.dragTo, nullptr);
    core->drag.dragTo = window->items[0];
    ASSERT_TRUE(Deliver("57 03 00 0000"));
    EXPECT_EQ(core->drag.dragTo, nullptr);
    core->drag.dragTo = window->items[0];
    window->Reopen(0, 0, 9, "bag");
    EXPECT_EQ(core->drag.dragTo, nullptr);
}

bool Has(const std::vector<std::string>& log, const std::string& call) {
    return std::find(log.begin(), log.end(), call) != log.end();
}

// A skin piece (sx, sy, w, h) drawn at (x, y) of a surface.
std::string Piece(int32_t x, int32_t y, const char* piece) {
    return "DrawImagePart(" + std::to_string(x) + "," + std::to_string(y) + "," + piece + ",img:1)";
}

TEST_F(Containers, ThePanelGridHasLinesBetweenItsCellsAndClosedEdges) {
    RecordingDriver::Install();
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    // Two rows of cells in a window one row high.
    Container* window = InPanel(9, 6, Items(2));
    ASSERT_EQ(window->height, 74);
    const int32_t left = window->contentX + 6;
    RecordingDriver::Take();
    window->dirty = 1;
    window->Paint();
    const std::vector<std::string> log = RecordingDriver::Take();
    for (const std::string& piece :
         {Piece(left, 20, "87,27,8,8"),          // the top-left corner
          Piece(left + 40, 60, "95,35,8,8"),     // the crossing below the first cell
          Piece(left + 42, 28, "61,41,4,32"),    // the line between the first two cells
          Piece(left + 8, 62, "85,66,32,4"),     // the line between the rows
          Piece(left + 120, 100, "103,43,8,8"),  // the grid's own bottom-right corner
          // The window's bottom edge closes the row it cuts off.
          Piece(left, 60, "87,43,8,8"), Piece(left + 8, 62, "85,71,32,6")})
        EXPECT_TRUE(Has(log, piece)) << piece;
}

// The cells are clipped to the content area (the grid's left, 20 down, the window less 28 across
// and 26 down), and the bottom edge closes that area: its 8-pixel junctions and its 6-pixel edge
// pieces, which start at the foot of the row above, reach down to where the area ends or past
// it, so that nothing of a row the window cuts off shows under the edge. A window as high as
// whole rows and 31 pixels (shrunk to its items) has the edge on the grid's line under its last
// row, clear of the row and of the counts drawn at its foot.
TEST_F(Containers, ThePanelGridsBottomEdgeClosesTheCellsItCutsOff) {
    RecordingDriver::Install();
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    const struct {
        const char* name;
        uint8_t slots, items;
        int32_t resizedTo;  // 0: as built
        int32_t height, edgeTop;
    } cases[] = {
        // 20 + 2 x 40: the line under the second row.
        {"shrunk to two rows of items", 12, 4, 0, 2 * 40 + 31, 100},
        {"as high as its two rows", 6, 6, 0, 2 * 40 + 34, 100},
        // The content area ends 6 pixels above the bottom, the edge 8 pixels above that.
        {"cutting its second row", 6, 6, 94, 94, 94 - 6 - 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Container* window = InPanel(9, c.slots, Items(c.items));
        if (c.resizedTo) window->SetHeightClamped(c.resizedTo);
        ASSERT_EQ(window->height, c.height);
        const int32_t gridLeft = window->contentX + 6;
        RecordingDriver::Take();
        window->dirty = 1;
        window->Paint();
        const std::vector<std::string> log = RecordingDriver::Take();
        // The clip as left, top, right and bottom.
        const auto clip = [&](int32_t x, int32_t y) {
            return "SetClip(" + std::to_string(x + gridLeft) + "," + std::to_string(y + 20) + "," +
                   std::to_string(x + gridLeft + window->width - 28) + "," +
                   std::to_string(y + window->height - 6) + ")";
        };
        EXPECT_TRUE(Has(log, clip(0, 0)));
        EXPECT_TRUE(Has(log, Piece(gridLeft, c.edgeTop, "87,43,8,8")));
        EXPECT_TRUE(Has(log, Piece(gridLeft + 8, c.edgeTop + 2, "85,71,32,6")));
        EXPECT_GE(c.edgeTop + 8, window->height - 6);
        // The items drawn every frame over the surface keep to the content area on the screen.
        window->Draw();
        EXPECT_TRUE(Has(RecordingDriver::Take(), clip(window->x, window->y)));
        left->Close(window, true);
    }
}

// A panel window paints its title in white at (8, 6), and per cell of its full rows: the cell
// image (skin 256, 56) under an item, the empty-cell image (256, 96) below the slot count and
// the disabled one (256, 16) for the cells that only complete the last row. In the wide layout
// without the inventory its frame is a translucent fill of 0xA0000000 inside 3-pixel edges.
TEST_F(Containers, APanelWindowPaintsItsTitleAndEachKindOfCell) {
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    RecordingDriver::Install();
    Container* window = InPanel(9, 4, Items(2));
    const int32_t left = window->contentX + 12;
    const auto painted = [window] {
        RecordingDriver::Take();
        window->dirty = 1;
        window->Paint();
        return RecordingDriver::Take();
    };
    const std::vector<std::string> log = painted();
    for (const std::string& cell :
         {Piece(left, 26, "256,56,36,36"), Piece(left + 40, 26, "256,56,36,36"),
          Piece(left + 80, 26, "256,96,36,36"), Piece(left, 66, "256,96,36,36"),
          Piece(left + 40, 66, "256,16,36,36"), Piece(left + 80, 66, "256,16,36,36")})
        EXPECT_EQ(std::count(log.begin(), log.end(), cell), 1) << cell;
    const std::vector<DrawnText> texts = DrawnTexts(log);
    EXPECT_NE(std::find(texts.begin(), texts.end(), DrawnText{8, 6, 0xFFFFFFFF, "Bag"}),
              texts.end());
    const std::string wideFill =
        RecordingDriver::FillLine(3, 3, window->width - 6, window->height - 6, 0xA0000000);
    EXPECT_FALSE(Has(log, wideFill));

    core->options.widescreen = 1;
    core->options.inventory = 0;
    EXPECT_TRUE(Has(painted(), wideFill));
}

// While a thing is dragged, the cell under the mouse below the slot count shows the target
// image (skin 256, 136); past the slot count nothing.
TEST_F(Containers, ADraggedThingMarksTheCellItWouldGoTo) {
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    RecordingDriver::Install();
    Container* window = InPanel(9, 4, Items(2));
    core->inputModes[InputClickArmed] = 1;
    const auto drawnOver = [&](uint8_t slot) {
        const auto [mx, my] = CellPoint(*window, slot);
        MouseAt(mx, my);
        RecordingDriver::Take();
        window->Draw();
        const std::vector<std::string> log = RecordingDriver::Take();
        return std::count_if(log.begin(), log.end(), [](const std::string& call) {
            return call.find(",256,136,36,36,img:1)") != std::string::npos;
        });
    };
    EXPECT_EQ(drawnOver(3), 1);
    RecordingDriver::Take();
    window->Draw();
    EXPECT_TRUE(Has(RecordingDriver::Take(),
                    Piece(window->x + window->contentX + 12, window->y + 66, "256,136,36,36")));
    EXPECT_EQ(drawnOver(4), 0);
    core->inputModes[InputClickArmed] = 0;
}

// A click on an item of a panel window looks at it (op 164: container, slot, item id); with
// Space held it goes to the bag on the back, equipment slot 2.
TEST_F(Containers, AClickLooksAndSpacePutsTheItemIntoTheBag) {
    Container* window = InPanel(3, 6, Items(2));
    const auto [x, y] = CellPoint(*window, 1);
    window->OnMouseDown(x, y);
    window->OnMouseUp(x, y);
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{164, 3, 1, 141, 0}}));

    FakePlatform::heldKeys.insert(VK_SPACE);
    window->OnMouseDown(x, y);
    window->OnMouseUp(x, y);
    FakePlatform::heldKeys.clear();
    EXPECT_EQ(core->drag.dropX, 0xFFFE);
    EXPECT_EQ(core->drag.dropY, 0);
    EXPECT_EQ(core->drag.dropZ, 2);
    Payloads heads;
    for (const std::vector<uint8_t>& request : connection->SentSinceLastCall())
        heads.emplace_back(request.begin(), request.begin() + std::min<size_t>(7, request.size()));
    EXPECT_EQ(heads, (Payloads{{114, 3, 1, 0, 2, 141, 0}}));
}

// The ".." button asks the server for the parent container (op 85 with the index).
TEST_F(Containers, TheParentButtonAsksForTheParent) {
    auto* window = new Container(core.get(), left, 4, 0, 1, 6, "bag", {});
    left->Add(window);
    connection->SentSinceLastCall();
    window->OnCommand(window->FindButton(Container::ParentButton));
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{85, 4}}));
}

// The loot window fades in with alpha t for its first 256 ms, stays opaque, and fades out over
// its last 256 ms with alpha min(255, 10000 - t); a shake moves it right by
// sin(elapsed / 50 x pi) x 5 pixels for 200 ms.
TEST_F(Containers, TheLootWindowFadesInAndOutAndShakes) {
    RecordingDriver::Install();
    MouseAt(700, 500);
    At(0);
    Container* loot = Loot(5, Items(2));
    const struct {
        uint64_t t;
        bool shake;
        const char* drawn;
    } cases[] = {
        {100, false, "DrawTargetTinted(100,100,0x64FFFFFF,"},
        {5000, false, "DrawTargetTinted(100,100,0xFFFFFFFF,"},
        {5025, true, "DrawTargetTinted(105,100,0xFFFFFFFF,"},
        {9800, false, "DrawTargetTinted(100,100,0xC8FFFFFF,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        At(c.t);
        if (c.shake) {
            At(c.t - 25);
            loot->Highlight();
            At(c.t);
        }
        RecordingDriver::Take();
        loot->Draw();
        const std::vector<std::string> log = RecordingDriver::Take();
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(),
                          [&](const std::string& call) { return call.rfind(c.drawn, 0) == 0; }),
            1);
    }
}

// The ".." arrow is read as the ability bar's page arrows are: one skin column, a row a look.
TEST_F(Containers, TheParentArrowStandsInOneSkinColumn) {
    auto* window = new Container(core.get(), left, 4, 0, 1, 6, "bag", {});
    left->Add(window);
    const Button* parent = window->FindButton(Container::ParentButton);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->x - window->x, window->width - 57);
    for (const ButtonSkin* skin : {&parent->normalSkin, &parent->hoverSkin, &parent->pressedSkin})
        EXPECT_EQ(skin->sx, 160);
    EXPECT_EQ(parent->normalSkin.sy, 18);
    EXPECT_EQ(parent->hoverSkin.sy, 36);
    EXPECT_EQ(parent->pressedSkin.sy, 18);
}

// Close, minimise and maximise are the title-bar buttons of every window: 18 x 16 looks side by
// side at x 0, 18 and 36 of the rows 80, 96 and 112, never a piece of the style-3 frame the
// window is painted with (its corners and edges cover x 93 to 110, y 3 to 20).
TEST_F(Containers, TheCloseAndMinimiseButtonsWearTheTitleBarLooks) {
    auto* window = new Container(core.get(), left, 4, 0, 1, 6, "bag", {});
    left->Add(window);
    const auto looks = [](const Button* button) {
        std::vector<int32_t> all;
        for (const ButtonSkin* skin :
             {&button->normalSkin, &button->hoverSkin, &button->pressedSkin})
            all.insert(all.end(), {skin->sx, skin->sy, skin->width, skin->height});
        return all;
    };
    const auto row = [](int32_t y) {
        return std::vector<int32_t>{0, y, 18, 16, 18, y, 18, 16, 36, y, 18, 16};
    };
    const Button* close = window->FindButton(ButtonId::Close);
    Button* minimise = window->FindButton(ButtonId::Collapse);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(minimise, nullptr);
    EXPECT_EQ(close->x - window->x, window->width - 21);
    EXPECT_EQ(minimise->x - window->x, window->width - 39);
    EXPECT_EQ(looks(close), row(80));
    EXPECT_EQ(looks(minimise), row(96));
    window->OnCommand(minimise);
    const Button* maximise = window->FindButton(ButtonId::Expand);
    ASSERT_NE(maximise, nullptr);
    EXPECT_EQ(looks(maximise), row(112));
}

TEST_F(Containers, TheLootWindowIsShadedAndEdgedInLight) {
    RecordingDriver::Install();
    Container* loot = Loot(3, Items(4));
    ASSERT_EQ(loot->width, 142);
    RecordingDriver::Take();
    loot->dirty = 1;
    loot->Paint();
    const std::vector<std::string> log = RecordingDriver::Take();
    const auto drawn = [&log](const std::string& start, const char* colour) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& call) {
            return call.find(start) != std::string::npos && call.find(colour) != std::string::npos;
        });
    };
    EXPECT_EQ(drawn("(0,0,142,102,", "0xA0000000"), 1);
    // The light is only the edge: its top line, not a second fill.
    EXPECT_EQ(drawn("(0,0,142,102,", "0x50FFFFFF"), 0);
    EXPECT_EQ(drawn("FillRect(0,0,142,1,", "0x50FFFFFF"), 1);
    EXPECT_EQ(drawn("FillRect(0,101,142,1,", "0x50FFFFFF"), 1);
}

TEST_F(Containers, TheHoveredItemIsDrawnAgainWithItsCount) {
    RecordingDriver::Install();
    std::vector<Item*> items = Items(1);
    items.insert(items.begin(), new Item(core.get(), Coins, 0, 0, 0, 0, 25, ItemIdle));
    Container* window = InPanel(9, 6, items);
    const auto [x, y] = CellPoint(*window, 0);
    MouseAt(x, y);
    const auto counts = [&] {
        RecordingDriver::Take();
        window->Draw();
        return DrawnTextsIn(RecordingDriver::Take(), 0xFFFFFFFF);
    };
    EXPECT_EQ(counts(), std::vector<std::string>{"25"});
    // An item of one shows no count, and neither does a cell without an item.
    const auto [swordX, swordY] = CellPoint(*window, 1);
    MouseAt(swordX, swordY);
    EXPECT_EQ(counts(), std::vector<std::string>{});
}

// A cell's 36 x 36 picture stands at (content offset + 12 + column x 40, 26 + row x 40) of the
// surface; its item is drawn in the 32 x 32 square in its middle, scaled into it when larger.
TEST_F(Containers, ItemsLargerThanATileStayInsideTheirCells) {
    RecordingDriver::Install();
    std::vector<Item*> items = {new Item(core.get(), GreatAxe, 0, 0, 0, 0, 1, ItemIdle),
                                new Item(core.get(), Orb, 0, 0, 0, 0, 1, ItemIdle)};
    Container* window = InPanel(9, 6, items);
    const int32_t left = window->contentX + 12;
    RecordingDriver::Take();
    window->dirty = 1;
    window->Paint();
    // The 64 x 64 axe at half its size; the orb's 32 x 64 picture 16 x 32 at the cell's right.
    EXPECT_EQ(RecordingDriver::ShapePictures(RecordingDriver::Take()),
              (std::vector<std::string>{
                  "DrawImageScaled(" + std::to_string(left + 2) + ",28,32,32,img:0)",
                  "DrawImageScaled(" + std::to_string(left + 40 + 2 + 16) + ",28,16,32,img:0)"}));
}

// The hovered item is marked by its outline in 0xE0E0E0 at alpha 90, one pixel around its
// 32 x 32 square; the item is not drawn over again.
TEST_F(Containers, TheHoveredItemIsOutlined) {
    RecordingDriver::Install();
    Container* window = InPanel(9, 6, Items(2));
    const auto [px, py] = CellPoint(*window, 1);
    MouseAt(px, py);
    RecordingDriver::Take();
    window->Draw();
    EXPECT_EQ(RecordingDriver::ShapePictures(RecordingDriver::Take()),
              std::vector<std::string>{"DrawImageTinted(" +
                                       std::to_string(window->x + window->contentX + 52 + 1) + "," +
                                       std::to_string(window->y + 26 + 1) + ",0x5AE0E0E0,img:0)"});
}

// --- Input modes and clicks on the cells ---------------------------------------------------------

constexpr uint32_t Key = 143;
using Notes = std::vector<std::string>;

// Container 3 of 6 slots holds a sword and coins; the held thing is the key in slot 1 of
// container 4. Presses land on slot 1's item, on the empty slot 2, or in the window above the
// cells.
class ContainerModes : public Containers, public ::testing::WithParamInterface<SlotModeCase> {
protected:
    void SetUp() override {
        Containers::SetUp();
        source = InPanel(4, 3, Items(2, Key));
        target = InPanel(3, 6, {Items(1, Sword)[0], Items(1, Coins)[0]});
        core->drag.useItemX = 0xFFFF;
        core->drag.useItemY = 4;
        core->drag.useItemZ = 1;
        core->drag.dragTo = source->items[1];
    }
    void ExpectServed(uint8_t mode) {
        ExpectSlotModeServed(
            core.get(), *connection, mode, GetParam(),
            [this](SlotSpot spot) {
                const auto [x, y] = spot == SlotSpot::OffTheSlots
                                        ? std::make_pair(target->x + 20, target->y + 23)
                                        : CellPoint(*target, spot == SlotSpot::Item ? 1 : 2);
                target->OnMouseDown(x, y);
            },
            [this] { return Notifications(); });
    }

    Container* source = nullptr;
    Container* target = nullptr;
};

// A press with the use-with mode armed uses the held thing on the item under it (op 81 from
// slot to slot); an empty cell does nothing, a point off the cells is refused. The mode ends
// either way.
class ContainerUseWith : public ContainerModes {};

TEST_P(ContainerUseWith, UsesTheHeldThingOnTheItem) { ExpectServed(InputUseWith); }

INSTANTIATE_TEST_SUITE_P(
    Containers, ContainerUseWith,
    ::testing::Values(
        SlotModeCase{"OnAnItem", SlotSpot::Item, {{81, 4, 1, 3, 1, 143, 0, 130, 0}}, {}},
        SlotModeCase{"OnAnEmptyCell", SlotSpot::EmptySlot, {}, {}},
        SlotModeCase{"OffTheCells",
                     SlotSpot::OffTheSlots,
                     {},
                     {"2:You need to select an item to use it with."}}),
    [](const ::testing::TestParamInfo<SlotModeCase>& info) { return info.param.name; });

// The server's target mode: a press on an item answers with op 134 (container, slot, item id);
// anywhere else it is refused and the use cancelled (op 132).
class ContainerTarget : public ContainerModes {};

TEST_P(ContainerTarget, AnswersWithTheItemOrCancels) { ExpectServed(InputTarget); }

INSTANTIATE_TEST_SUITE_P(
    Containers, ContainerTarget,
    ::testing::Values(SlotModeCase{"OnAnItem", SlotSpot::Item, {{134, 3, 1, 130, 0}}, {}},
                      SlotModeCase{"OnAnEmptyCell",
                                   SlotSpot::EmptySlot,
                                   {{132}},
                                   {"2:Unable to pick an container item."}},
                      SlotModeCase{"OffTheCells",
                                   SlotSpot::OffTheSlots,
                                   {{132}},
                                   {"2:Unable to pick an container item."}}),
    [](const ::testing::TestParamInfo<SlotModeCase>& info) { return info.param.name; });

// A plain click on a loot item moves it to the bag on the back (equipment slot 2, op 114 from
// slot to slot) when there is no equipment window, a bag on the back, or the item is a bag
// itself; otherwise the window shakes and says so. With Shift the click looks (op 164).
struct LootCase {
    const char* name;
    bool equipmentWindow, bagOnTheBack, shift;
    uint32_t shapeId;
    Payloads requests;  // the first 7 bytes of each
    Notes notes;
};

class LootClicks : public Containers, public ::testing::WithParamInterface<LootCase> {};

TEST_P(LootClicks, MoveTheItemToTheBagOnTheBack) {
    const LootCase& c = GetParam();
    if (c.equipmentWindow) {
        auto* equipment = static_cast<Equipment*>(core->AddWindow(new Equipment(core.get())));
        core->equipmentWindow = equipment;
        if (c.bagOnTheBack) equipment->ReplaceItem(Items(1, Backpack)[0], 2);
    }
    if (c.shift) FakePlatform::heldKeys.insert(VK_SHIFT);
    std::vector<Item*> items = Items(1, c.shapeId);
    items[0]->count = 1;
    Container* loot = Loot(9, items);
    const int32_t x = loot->x + 12 + 5, y = loot->y + 14 + 5;  // the first cell
    loot->OnMouseDown(x, y);
    loot->OnMouseUp(x, y);
    FakePlatform::heldKeys.clear();
    Payloads heads;
    for (const std::vector<uint8_t>& request : connection->SentSinceLastCall())
        heads.emplace_back(request.begin(), request.begin() + std::min<size_t>(7, request.size()));
    EXPECT_EQ(heads, c.requests);
    EXPECT_EQ(Notifications(), c.notes);
    EXPECT_EQ(loot->flashActive, c.notes.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, LootClicks,
    ::testing::Values(
        LootCase{"WithoutAnEquipmentWindow",
                 false,
                 false,
                 false,
                 Sword,
                 {{114, 9, 0, 0, 2, 141, 0}},
                 {}},
        LootCase{"WithABagOnTheBack", true, true, false, Sword, {{114, 9, 0, 0, 2, 141, 0}}, {}},
        LootCase{"ABagItself", true, false, false, Backpack, {{114, 9, 0, 0, 2, 140, 0}}, {}},
        LootCase{"NoBagOnTheBack",
                 true,
                 false,
                 false,
                 Sword,
                 {},
                 {"2:No container to move the loot to."}},
        LootCase{"WithShift", true, false, true, Sword, {{164, 9, 0, 141, 0}}, {}}),
    [](const ::testing::TestParamInfo<LootCase>& info) { return info.param.name; });

// A right click on a bag opens it (op 167) and asks for the new window in the column of this
// one: 1 for the right column, 2 for the left, 0 from a loot window.
struct OpenColumnCase {
    const char* name;
    int32_t side;  // 0: a loot window
    uint8_t column;
};

class OpenColumns : public Containers, public ::testing::WithParamInterface<OpenColumnCase> {};

TEST_P(OpenColumns, ABagOpensInTheColumnOfItsWindow) {
    const OpenColumnCase& c = GetParam();
    Container* window = nullptr;
    int32_t x = 0, y = 0;
    if (c.side == 0) {
        window = Loot(6, Items(1, Backpack));
        x = window->x + 12 + 5;
        y = window->y + 14 + 5;
    } else {
        Panel* column = c.side == Panel::Left ? left : right;
        window = new Container(core.get(), column, 6, 0, 0, 3, "bag", Items(1, Backpack));
        column->Add(window);
        std::tie(x, y) = CellPoint(*window, 0);
    }
    protocol->pendingOpens.clear();
    window->OnRightClick(x, y);
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{167, 0, 6, 0, 140, 0}}));
    ASSERT_EQ(protocol->pendingOpens.size(), 1u);
    const PendingOpen& open = protocol->pendingOpens.back();
    EXPECT_EQ((std::vector<int32_t>{open.x, open.y, open.kind}),
              (std::vector<int32_t>{x, y, c.column}));
}

INSTANTIATE_TEST_SUITE_P(Containers, OpenColumns,
                         ::testing::Values(OpenColumnCase{"FromTheRightColumn", Panel::Right, 1},
                                           OpenColumnCase{"FromTheLeftColumn", Panel::Left, 2},
                                           OpenColumnCase{"FromALootWindow", 0, 0}),
                         [](const ::testing::TestParamInfo<OpenColumnCase>& info) {
                             return info.param.name;
                         });

TEST_F(Containers, SlotsUnderPoints) {
    Container* window = InPanel(3, 9, Items(9));
    const auto [x0, y0] = CellPoint(*window, 0);
    EXPECT_EQ(window->SlotAt(x0, y0), 0);
    const auto [x4, y4] = CellPoint(*window, 4);
    EXPECT_EQ(window->SlotAt(x4, y4), 4);
    EXPECT_EQ(window->SlotAt(window->x + 1, window->y + 1), Container::NoSlot);
}

// A double click in the 22-pixel title bar minimises an open window and restores a minimised one.
TEST_F(Containers, ADoubleClickOnTheTitleBarMinimisesAndRestores) {
    Container* window = InPanel(9, 9, Items(9));
    window->OnDoubleClick(window->x + 40, window->y + 22);
    EXPECT_FALSE(window->collapsed);
    window->OnDoubleClick(window->x + 40, window->y + 21);
    EXPECT_TRUE(window->collapsed);
    window->OnDoubleClick(window->x + 40, window->y);
    EXPECT_FALSE(window->collapsed);
    window->OnDoubleClick(window->x + window->width, window->y + 5);
    EXPECT_FALSE(window->collapsed);
}

// Resizing follows the pointer within 74 pixels and the height the items need (9 items: three
// rows of 40 pixels and 34 more); the wheel then scrolls by steps of 7 pixels.
TEST_F(Containers, ResizingKeepsWithinItsLimitsAndTheWheelScrollsBySteps) {
    Container* window = InPanel(9, 9, Items(9));
    window->resizing = 1;
    window->anchorY = 10;
    const struct {
        int32_t pointerY, height;
    } cases[] = {{60, 74}, {124, 114}, {900, 154}, {10 + 120, 120}};
    for (const auto& c : cases) {
        window->OnResize(0, c.pointerY);
        EXPECT_EQ(window->height, c.height) << c.pointerY;
    }
    window->resizing = 0;
    window->OnResize(0, 900);
    EXPECT_EQ(window->height, 120);

    ASSERT_NE(window->scroll, nullptr);
    window->scroll->position = 14;
    struct Step {
        int32_t delta, position;
    };
    for (const Step& step : {Step{120, 7}, Step{1, 0}, Step{120, 0}, Step{-120, 7}, Step{0, 14}}) {
        window->OnWheel(0, 0, step.delta);
        EXPECT_EQ(window->scroll->position, step.position) << step.delta;
    }
}

}  // namespace
