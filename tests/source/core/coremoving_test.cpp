/*
 * Tests of the core's drag and drop, pushing, use-with, shop buying, party death messages and
 * input tab cycling, run in a small creature world whose outgoing requests are recorded. Each case
 * places the drag source and target through From and To, calls one core method such as DropThing,
 * MoveThing, UseThing, ChooseMoveCount or ConfirmBuy, and then compares the recorded request
 * payloads and notification lines with the expected ones. Sent sends a use cancel as a marker and
 * returns every payload recorded between the previous marker and this one, so each case's requests
 * must be read with Sent before the next case runs. Held keys are simulated by a global table that
 * the platform's key-state hook reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/shape.h"
#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/creatureworld.h"
#include "support/recordingconnection.h"
#include "windows/dialogs/bank.h"
#include "windows/dialogs/split.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/container.h"
#include "windows/game/equipment.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

using Request = std::vector<uint8_t>;
using Requests = std::vector<Request>;
using Lines = std::vector<std::string>;
using namespace SampleShape;

// Drag coordinates with one of these x values name a window slot instead of a tile. The y and z
// then carry the window's place and the slot, as in From(ContainerSlot, 2, 4), which the slot-move
// test expects to be sent as the bytes 2, 4.
constexpr uint16_t BankSlot = 0xFFF0, ShopSlot = 0xFFFC, EquipmentSlot = 0xFFFE,
                   ContainerSlot = 0xFFFF;
const Request Marker{132};  // a use cancel sent after the case: everything before it was the case's

// A global, so it outlives each test. SetUp and the cases that hold keys clear it, so a key held
// in one case does not carry over into the next.
int16_t heldKeys[256];
// Key codes outside 0 to 255 read as not held, so no code can index past the table.
int16_t HeldKey(int key) { return key >= 0 && key < 256 ? heldKeys[key] : 0; }

// The player stands at (10, 10, 7) on a floor of radius 3; a chair lies on (11, 10) above the
// floor (stack index 1).
class Moving : public CreatureWorld {
protected:
    // The base setup runs first because the lines after it use core and world.
    void SetUp() override {
        CreatureWorld::SetUp();
        std::fill(std::begin(heldKeys), std::end(heldKeys), 0);
        // From here on, every key-state query the core makes is answered from heldKeys.
        platform.keyState = HeldKey;
        FloorAround(10, 10, 3);
        SpawnPlayer(Position{10, 10, 7});
        // The shape is shared by every chair item. The tests later change its pickupClass and
        // stackable to switch between a move and a push, or between a single item and a stack.
        chair = core->GetShape(Chair);
        chair->pickupClass = 1;  // movable
        chair->stackable = false;
        // With the floor from FloorAround below it, this chair takes stack index 1, which is the
        // default index that From uses.
        Stack(world->GetTileXY(11, 10, 7), Chair);
        // The connection is built last, after the core and the world it records for are ready.
        connection = std::make_unique<RecordingConnection>(core.get());
    }

    void TearDown() override {
        slotItem.reset();  // before the Core its shapes belong to
        CreatureWorld::TearDown();
    }

    // The value 0x8000 sets only the sign bit of the int16_t. Entries left at 0 read as keys that
    // are up.
    void Hold(int key) { heldKeys[key] = int16_t(0x8000); }
    // The defaults (z 7, index 1) point at a thing stacked on a floor tile. For a window slot, z
    // is the slot number instead.
    void From(uint16_t x, uint16_t y, uint8_t z = 7, uint8_t index = 1) {
        core->drag.useItemX = x, core->drag.useItemY = y, core->drag.useItemZ = z,
        core->drag.useItemIndex = index;
    }
    void To(uint16_t x, uint16_t y, uint8_t z = 7) {
        core->drag.dropX = x, core->drag.dropY = y, core->drag.dropZ = z;
    }
    // The requests sent since the last call.
    Requests Sent() {
        // The marker is sent after whatever the case queued, so it arrives last.
        core->activeConnection->SendUseCancel();
        // Every try reads the recorded payloads again. A read without a marker after the ones
        // already consumed is retried, up to 20 times, before the test fails.
        for (int tries = 0; tries < 20; ++tries) {
            const Requests all = connection->SentPayloads(consumed + 1);
            // The search start is clamped to the read's size, so a short read cannot begin past
            // its end.
            const auto marker =
                std::find(all.begin() + std::min(consumed, all.size()), all.end(), Marker);
            if (marker == all.end()) continue;
            Requests sent(all.begin() + consumed, marker);
            // Moving consumed one past the marker makes the next call skip both this case's
            // requests and its marker.
            consumed = size_t(marker - all.begin()) + 1;
            return sent;
        }
        ADD_FAILURE() << "the marker request never arrived";
        return {};
    }
    // A stack item that is not on a tile (a slot's item).
    Item* SlotItem(uint32_t count) {
        // Assigning here frees the item from any earlier call, so a pointer that an earlier
        // SlotItem call returned must no longer be used.
        slotItem = std::make_unique<Item>(core.get(), Chair, 0, 0, 0, 0, count, ItemIdle);
        return slotItem.get();
    }

    Shape* chair = nullptr;
    std::unique_ptr<RecordingConnection> connection;
    std::unique_ptr<Item> slotItem;
    // The number of recorded payloads already returned by Sent, markers included.
    size_t consumed = 0;
};

// One drop from a tile: the source and target coordinates, the exact requests expected, and the
// notification lines expected.
struct DropCase {
    const char* name;
    uint16_t fromX, fromY;
    uint16_t toX, toY;
    Requests sent;
    Lines lines;
};

// As the cases show, positions go out as byte offsets from the player at (10, 10). Dropping from
// (11, 10) on (12, 11) sends 1, 0 and 2, 1, while (9, 9) becomes 255, 255, that is -1 in a byte.
// The stack index and the chair's shape id (low byte first) are sent as well.
TEST_F(Moving, DropFromTileChecksRangeAndSendsOffsets) {
    const DropCase cases[] = {
        {"next tile to another", 11, 10, 12, 11, {{48, 1, 0, 1, 2, 1, 0, Chair, 0}}, {}},
        {"diagonal neighbour", 11, 11, 9, 9, {{48, 1, 1, 1, 255, 255, 0, Chair, 0}}, {}},
        {"two steps away", 12, 10, 11, 10, {}, {"2:Too far away."}},
        {"into a container slot", 11, 10, ContainerSlot, 3, {{112, 1, 0, 1, 3, 7, Chair, 0}}, {}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first and fourth cases drag the chair that SetUp placed on (11, 10). Every other
        // case stacks a chair of its own on its source tile.
        if (c.fromX != 11 || c.fromY != 10) Stack(world->GetTileXY(c.fromX, c.fromY, 7), Chair);
        ClearNotifications();
        From(c.fromX, c.fromY);
        To(c.toX, c.toY);
        core->DropThing();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Notifications(), c.lines);
    }
}

// Nothing lies at stack index 5 on (11, 10), so the drop is dropped without a request or a
// message.
TEST_F(Moving, DropOfAnEmptyStackIndexSendsNothing) {
    From(11, 10, 7, 5);
    To(12, 10);
    core->DropThing();
    EXPECT_EQ(Sent(), Requests{});
    EXPECT_EQ(Notifications(), Lines{});
}

// The first move stays between container slots (114, with both slots as y, z pairs). The second
// goes to the tile (13, 8, 7), sent as 3, 254, 0: the offsets 3, -2 and 0 from the player. Both
// requests come back from the one Sent call, in order.
TEST_F(Moving, SlotMovesSendTheContainerAndOffsets) {
    Item* item = SlotItem(1);
    From(ContainerSlot, 2, 4);
    To(ContainerSlot, 5, 6);
    core->MoveThing(item, true, false, 1);
    To(13, 8, 7);
    core->MoveThing(item, true, false, 2);
    EXPECT_EQ(Sent(), (Requests{{114, 2, 4, 5, 6, Chair, 0}, {113, 2, 4, 3, 254, 0, Chair, 0}}));
}

// One push: the creature's column on row 9, the target tile, the creature flags, and the opcode
// expected.
struct PushCase {
    const char* name;
    uint16_t fromX, toX, toY;
    bool blocked;   // the pushed creature is marked not pushable
    bool occupied;  // another creature stands on the drop tile
    Lines lines;
    uint8_t opcode;  // 0: nothing sent
};

// Range cases: the creature at (13, 9) is three steps from the player's x, and the creature at
// (12, 9) is two steps away at its source. Each is refused with its own message and sends nothing.
TEST_F(Moving, PushChecksBothRangesAndTheTargetCreature) {
    chair->pickupClass = 0;  // things that cannot be moved make a drag a push
    const PushCase cases[] = {
        {"to a free tile", 11, 12, 10, false, false, {}, 121},
        {"onto a creature", 11, 12, 10, false, true, {}, 123},
        {"three steps from the player",
         11,
         13,
         10,
         false,
         false,
         {"2:You cannot push that far."},
         0},
        {"from two steps away", 12, 11, 11, false, false, {"2:Too far away."}, 0},
        {"a creature that is not pushable", 11, 12, 10, true, false, {}, 0},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearNotifications();
        // A fresh creature is spawned in every case, and it is taken off its tile again at the end
        // of that case.
        Creature* rat = Spawn(Position{c.fromX, 9, 7});
        rat->notPushable = c.blocked;
        Creature* other = c.occupied ? Spawn(Position{c.toX, c.toY, 7}, "Bat") : nullptr;
        // The chair stacked on the creature's tile cannot be picked up (pickupClass 0), and that
        // is what makes the drag a push.
        Stack(world->GetTileXY(c.fromX, 9, 7), Chair);
        From(c.fromX, 9);
        To(c.toX, c.toY);
        core->DropThing();
        const Requests sent = Sent();
        EXPECT_EQ(Notifications(), c.lines);
        if (c.opcode == 0) {
            EXPECT_EQ(sent, Requests{});
        } else {
            // Only byte 0 (the opcode) and byte 1 (the low byte of the creature's id) are checked
            // in the head. Bytes 2 to 4 are not compared.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0][0], c.opcode);
            EXPECT_EQ(sent[0][1], uint8_t(rat->id));
            const Request target(sent[0].begin() + 5, sent[0].end());
            // On a free tile, the target is the tile's offset from the player, so (12, 10) gives
            // 2, 0, 0. On an occupied tile, the target is the other creature's id in four bytes,
            // whose three upper bytes the test expects to be zero.
            const Request expected =
                other ? Request{uint8_t(other->id), 0, 0, 0} : Request{uint8_t(c.toX - 10), 0, 0};
            EXPECT_EQ(target, expected);
        }
        // Off their tiles too: a creature left in a tile's list would be found again.
        world->GetTileXY(c.fromX, 9, 7)->DropCreature(rat);
        if (other) world->GetTileXY(c.toX, c.toY, 7)->DropCreature(other);
    }
}

// One count choice: the stack size, the nosplit option, the modifier key held, and the outcome
// expected.
struct CountCase {
    const char* name;
    uint32_t stack;
    bool nosplit;
    int key;           // 0: none
    bool splitWindow;  // the split window takes over
    uint32_t moved;    // the count chosen otherwise
};

// Per the cases, shift always moves 1 and alt moves the whole stack. With no key, nosplit moves
// the whole stack and otherwise opens the split window, while ctrl with nosplit opens the window.
// A single item moves 1 without asking.
TEST_F(Moving, StackCountFollowsModifiersAndTheNoSplitOption) {
    const CountCase cases[] = {
        {"no key", 10, false, 0, true, 0},        {"no key, nosplit", 10, true, 0, false, 10},
        {"alt", 10, false, VK_MENU, false, 10},   {"ctrl, nosplit", 10, true, VK_CONTROL, true, 0},
        {"shift", 10, false, VK_SHIFT, false, 1}, {"shift, nosplit", 10, true, VK_SHIFT, false, 1},
        {"a single item", 1, false, 0, false, 1},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(heldKeys), std::end(heldKeys), 0);
        if (c.key) Hold(c.key);
        core->options.nosplit = c.nosplit;
        // A count of 7 matches no case, so a case that leaves the count unchanged fails instead of
        // passing by chance.
        core->drag.moveCount = 7;  // what an earlier move left
        From(ContainerSlot, 2, 0);
        EXPECT_EQ(core->ChooseMoveCount(SlotItem(c.stack), true, 1), c.splitWindow);
        // The stack size is recorded whether or not the window takes over. The moved count is
        // checked only when no window opens.
        EXPECT_EQ(core->drag.moveStackCount, c.stack);
        if (!c.splitWindow) {
            EXPECT_EQ(core->drag.moveCount, c.moved);
        }
    }
}

TEST_F(Moving, AStackWaitingForTheSplitWindowSendsNothing) {
    From(ContainerSlot, 2, 0);
    To(12, 10);
    // Ten items with no key held wait for the split window, so the move sends nothing yet.
    core->MoveThing(SlotItem(10), true, false, 2);
    EXPECT_EQ(Sent(), Requests{});
}

// The shop's goods (0xFFFC, 253) and its offers (0xFFFC, 249) are the shop window's places: a
// thing on a tile in row 253 or 249 moves as in any other row. Each tile case has a column of its
// own: the player stands at (x, row - 1), the thing lies at (x + 1, row) and goes to (x + 2, row).
TEST_F(Moving, OnlyTheShopWindowsPlacesAreTheShop) {
    // The expected window names: the buy question and the two count choices.
    const std::string Buying = "Buying", SplitStack = "Split stack", SelectItems = "Select items";
    const struct {
        const char* name;
        uint16_t x, y;  // x 0: a tile in row y
        uint32_t stack;
        bool stackable;
        int key;            // 0: none
        Requests sent;      // at once, with no window
        std::string shown;  // the window that asks first: the buy question or the count choice
        bool bulk;          // a count choice in bundles of the shop's stack
    } cases[] = {
        {"a chair in row 253", 0, 253, 1, false, 0, {{48, 1, 1, 1, 2, 1, 0, Chair, 0}}, "", false},
        {"a chair in row 249", 0, 249, 1, false, 0, {{48, 1, 1, 1, 2, 1, 0, Chair, 0}}, "", false},
        {"one of a kind that stacks in row 253",
         0,
         253,
         1,
         true,
         0,
         {{48, 1, 1, 1, 2, 1, 0, Chair, 0, 1}},
         "",
         false},
        {"alt on a stack in row 253",
         0,
         253,
         10,
         true,
         VK_MENU,
         {{48, 1, 1, 1, 2, 1, 0, Chair, 0, 10}},
         "",
         false},
        {"a stack in row 253", 0, 253, 10, true, 0, {}, SplitStack, false},
        {"a stack in row 249", 0, 249, 10, true, 0, {}, SplitStack, false},
        {"one of the shop's goods", ShopSlot, 253, 1, false, 0, {}, Buying, false},
        {"the shop's goods that stack", ShopSlot, 253, 10, true, 0, {}, SelectItems, true},
        {"the same with alt", ShopSlot, 253, 10, true, VK_MENU, {}, SelectItems, true},
        {"an offer of the shop's", ShopSlot, 249, 10, true, 0, {}, SelectItems, false},
    };
    // Each tile case moves 10 columns further on. Its floor has radius 2 and spans 5 columns, so
    // the floors of two cases never overlap.
    uint16_t column = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(heldKeys), std::end(heldKeys), 0);
        if (c.key) Hold(c.key);
        chair->stackable = c.stackable;
        Item* item = SlotItem(c.stack);
        uint8_t mode = 1;  // from the shop into a container slot
        // Shop places use z 0. A tile case overwrites both source and target a few lines below.
        From(c.x, c.y, 0);
        To(ContainerSlot, 1, 0);
        if (c.x != ShopSlot) {
            mode = 4;  // tile to tile
            column += 10;
            // The floor centred on the player's tile, one row up, also covers the thing's row and
            // the target tile.
            FloorAround(column, uint16_t(c.y - 1), 2);
            core->player->position = Position{column, uint16_t(c.y - 1), 7};
            Tile* tile = world->GetTileXY(column + 1, c.y, 7);
            Stack(tile, Chair);
            // The chair just stacked is the last thing on the tile, so its count can be set to the
            // case's stack.
            item = static_cast<Item*>(tile->things.back());
            item->count = c.stack;
            // From (column + 1, row) to (column + 2, row), with the player at (column, row - 1),
            // gives the offsets 1, 1 and 2, 1 seen in the expected requests. A stackable kind adds
            // a trailing count byte: 1, or 10 with alt.
            From(uint16_t(column + 1), c.y);
            To(uint16_t(column + 2), c.y);
        }
        // Any window the move opens is added after the ones already shown, at this index.
        const size_t before = core->windows.size();
        core->MoveThing(item, true, false, mode);
        EXPECT_EQ(Sent(), c.sent);
        Window* shown = core->windows.size() > before ? core->windows[before] : nullptr;
        EXPECT_EQ(shown ? shown->name : "", c.shown);
        // A count window is closed through its own Close. Any other shown window is removed from
        // the core.
        if (auto* split = dynamic_cast<Split*>(shown)) {
            EXPECT_EQ(bool(split->bulk), c.bulk);
            split->Close();
        } else {
            core->RemoveWindow(shown);
        }
    }
}

// The count chosen in the split window comes with the move, which asks before buying.
TEST_F(Moving, ShopMoveAsksBeforeBuyingAndKeepsTheShopStack) {
    chair->stackable = true;
    Item* item = SlotItem(3);
    // The expected note gives 1,500 copper as 1 gold and 5 silver, which fits 1,000 copper to a
    // gold coin and 100 to a silver.
    item->value = 1500;  // copper for the stack of 3
    From(ShopSlot, 253, 0);
    To(ContainerSlot, 1, 0);
    // These counts stand for a choice already made in the split window: all 3 of the 3 in the
    // stack.
    core->drag.moveCount = core->drag.moveStackCount = 3;
    // Called with false in the third argument, the move shows the buy question and sends nothing.
    core->MoveThing(item, false, false, 1);
    ASSERT_FALSE(core->windows.empty());
    auto* box = dynamic_cast<Sure*>(core->windows.back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "Buying");
    const std::string white{'\0', '\xff', '\xff', '\xff', '\xff'},
        grey{'\0', '\xe0', '\xe0', '\xe0', '\xe0'};
    EXPECT_EQ(box->text, "Do you want to buy these " + white + "3" + grey + " items for " + white +
                             "1,500 copper coins" + grey +
                             "?\nNote: value equals 1 gold coin and 5 silver coins");
    EXPECT_EQ(Sent(), Requests{});

    item->count = 1;  // as a server update of the slot would leave it
    // Called with true, the move goes ahead and sends one container-slot request (114). The count
    // is restored to the 3 chosen, even though the slot was updated to 1 in between.
    core->MoveThing(item, false, true, 1);
    const Requests sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 114);
    EXPECT_EQ(item->count, 3u);
}

// A buy question case: the counts chosen, the stack's value, the stack multiplier, and the
// expected text.
struct BuyCase {
    const char* name;
    uint32_t moveCount, stackCount, value;
    uint8_t multiplier;
    std::string question;  // with the white and grey escapes written as [w] and [g]
};

// The prices fit value × moveCount ÷ stackCount × multiplier. For example, 1,000,000 × 2 ÷ 4 × 3
// gives 1,500,000, and 2 × 3 gives the 6 items. With a stack count of 0 the price is 0. Only the
// case with multiplier 3 ends with the cap note.
TEST_F(Moving, BuyQuestionNamesCountPriceAndCoins) {
    const BuyCase cases[] = {
        {"one item", 1, 1, 1, 1, "Do you want to buy this item for [w]1 copper coin[g]?"},
        {"gold, silver and copper", 1, 1, 2345, 1,
         "Do you want to buy this item for [w]2,345 copper coins[g]?"
         "\nNote: value equals 2 gold coins, 3 silver coins and 45 copper coins"},
        {"gold and copper", 1, 1, 1001, 1,
         "Do you want to buy this item for [w]1,001 copper coins[g]?\nNote: value equals 1 gold coin and 1 copper coin"},
        {"repeated stacks", 2, 4, 1000000, 3,
         "Do you want to buy these [w]6[g] items for [w]1,500,000 copper coins[g]?"
         "\nNote: value equals 1500 gold coins\n\nThe stack amount can be capped due to space limitations."},
        {"an empty shop stack prices nothing", 1, 0, 500, 1,
         "Do you want to buy this item for [w]0 copper coins[g]?"},
    };
    const std::string white{'\0', '\xff', '\xff', '\xff', '\xff'},
        grey{'\0', '\xe0', '\xe0', '\xe0', '\xe0'};
    From(ShopSlot, 253, 0);
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Item* item = SlotItem(1);
        item->value = c.value;
        core->drag.moveCount = c.moveCount, core->drag.moveStackCount = c.stackCount,
        core->drag.moveMultiplier = c.multiplier;
        // Not yet confirmed, ConfirmBuy opens the question and returns true. Called again as
        // confirmed, it returns false and the buy can go on.
        ASSERT_TRUE(core->ConfirmBuy(item, false, 1));
        std::string expected = c.question;
        // Each marker is replaced until none is left, so the colour escapes end up where the text
        // expects them.
        for (size_t at; (at = expected.find("[w]")) != std::string::npos;)
            expected.replace(at, 3, white);
        for (size_t at; (at = expected.find("[g]")) != std::string::npos;)
            expected.replace(at, 3, grey);
        auto* box = dynamic_cast<Sure*>(core->windows.back());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, expected);
        EXPECT_FALSE(core->ConfirmBuy(item, true, 1));
        // The box is detached before it is deleted, so the core's window list holds no pointer to
        // freed memory.
        core->DetachWindow(box);
        delete box;
    }
}

// One use-with: the source, the target, the opcode expected (0 for none), and the messages
// expected.
struct UseCase {
    const char* name;
    uint16_t fromX, fromY;
    uint16_t toX, toY;
    uint8_t opcode;
    Lines lines;
};

// Only the opcodes of the sent requests are compared: 50 for tile on tile and 83 for tile on slot.
// The refused cases send nothing and report their reason.
TEST_F(Moving, UseWithChecksRangeAndPlace) {
    const UseCase cases[] = {
        {"tile on tile", 11, 10, 12, 12, 50, {}},
        {"tile on slot", 11, 10, ContainerSlot, 1, 83, {}},
        {"tile out of range", 12, 10, 11, 10, 0, {"2:Out of range."}},
        {"nothing at the source", 13, 13, 11, 10, 0, {"2:Unable to locate the using item."}},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The out-of-range source (12, 10) gets a chair. On (13, 13) the floor has nothing at
        // index 1, hence the message about the using item.
        if (c.fromX == 12) Stack(world->GetTileXY(12, 10, 7), Chair);
        ClearNotifications();
        From(c.fromX, c.fromY);
        To(c.toX, c.toY);
        core->UseThing(Grass);
        const Requests sent = Sent();
        EXPECT_EQ(Notifications(), c.lines);
        Request opcodes;
        for (const Request& request : sent) opcodes.push_back(request[0]);
        EXPECT_EQ(opcodes, c.opcode ? Request{c.opcode} : Request{});
    }
}

// Using what lies in a window slot: a worn item or a container's on a tile (op 82) or on a slot
// (op 81); an item of the bank, crafting, brewing, shop or trade windows only on a slot.
TEST_F(Moving, UseWithFromAWindowSlot) {
    using Bytes = Request;
    // Bank slots are addressed as (BankSlot, 250, slot), and this item sits in slot 2.
    auto* bank = new Bank(core.get(), "Bank");
    core->AddWindow(bank);
    bank->PutItem(new Item(core.get(), Chair, 0, 0, 0, 0, 1, ItemIdle), 2);
    // The container's 5 is the y that the container-slot cases use. Its slot 4 stays empty for the
    // last case.
    auto* bag = new Container(core.get(), nullptr, 5, 6);
    core->AddWindow(bag);
    bag->PutItem(new Item(core.get(), Chair, 0, 0, 0, 0, 1, ItemIdle), 0);
    auto* equipment = new Equipment(core.get());
    core->AddWindow(equipment);
    core->equipmentWindow = equipment;
    // The worn item goes in slot 12, which the equipment cases address as (EquipmentSlot, 0, 12).
    equipment->ReplaceItem(new Item(core.get(), Chair, 0, 0, 0, 0, 1, ItemIdle), 12);
    core->drag.dragTo = SlotItem(1);  // the thing used: its shape id goes first
    struct Place {
        uint16_t x, y;
        uint8_t z;
    };
    const struct {
        const char* name;
        Place from, to;
        Requests sent;
        Lines lines;
    } cases[] = {
        {"container slot on a tile",
         {ContainerSlot, 5, 0},
         {12, 11, 7},
         {Bytes{82, 5, 0, 2, 1, Chair, 0, Grass, 0}},
         {}},
        {"worn item on a tile west",
         {EquipmentSlot, 0, 12},
         {9, 10, 7},
         {Bytes{82, 0, 12, 255, 0, Chair, 0, Grass, 0}},
         {}},
        {"worn item on a container slot",
         {EquipmentSlot, 0, 12},
         {ContainerSlot, 5, 3},
         {Bytes{81, 0, 12, 5, 3, Chair, 0, Grass, 0}},
         {}},
        {"bank slot on a container slot",
         {BankSlot, 250, 2},
         {ContainerSlot, 5, 3},
         {Bytes{81, 250, 2, 5, 3, Chair, 0, Grass, 0}},
         {}},
        {"bank slot on a tile",
         {BankSlot, 250, 2},
         {11, 10, 7},
         {},
         {"2:Unable to use this item."}},
        {"empty container slot",
         {ContainerSlot, 5, 4},
         {11, 10, 7},
         {},
         {"2:Unable to locate the using item."}},
    };
    // On a tile target only the x, y offsets follow the slot: (12, 11) gives 2, 1 and (9, 10)
    // gives 255, 0. The shape ids come next, Chair before Grass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearNotifications();
        From(c.from.x, c.from.y, c.from.z);
        To(c.to.x, c.to.y, c.to.z);
        core->UseThing(Grass);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Notifications(), c.lines);
    }
}

// A refused use is told with no connection as well; a use that is not refused sends nothing then.
TEST_F(Moving, UseRefusalsNeedNoConnection) {
    auto* bank = new Bank(core.get(), "Bank");
    core->AddWindow(bank);
    bank->PutItem(new Item(core.get(), Chair, 0, 0, 0, 0, 1, ItemIdle), 2);
    Stack(world->GetTileXY(12, 10, 7), Chair);
    const struct {
        const char* name;
        uint16_t fromX, fromY;
        uint8_t fromZ;
        Lines lines;
    } cases[] = {
        {"a tile out of range", 12, 10, 7, {"2:Out of range."}},
        {"a bank slot on a tile", BankSlot, 250, 2, {"2:Unable to use this item."}},
        {"a tile in range", 11, 10, 7, {}},
    };
    // The connection is taken away for the cases and put back before Sent, which sends its marker
    // through activeConnection.
    Protocol* connected = std::exchange(core->activeConnection, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearNotifications();
        From(c.fromX, c.fromY, c.fromZ);
        To(11, 11);
        core->UseThing(Grass);
        EXPECT_EQ(Notifications(), c.lines);
    }
    core->activeConnection = connected;
    // No case queued anything, not even the accepted use, so only the marker arrives.
    EXPECT_EQ(Sent(), Requests{});
}

TEST_F(Moving, DeathOfAPartyMemberIsToldInTheChat) {
    Console* console = OpenConsole(core.get());
    console->mainChatbox->OpenPartyChannel(ChannelId::Party);
    Channel* party = console->FindChannel(ChannelId::Party);
    ASSERT_NE(party, nullptr);
    party->Clear();
    // The party holds the player and member 77. A report for 99 matches no entry.
    core->party = {{core->player->id, "Hero", 1, 1, 1}, {77, "Ann", 1, 1, 0}};

    // Per the expectations, a report with 0 health writes a death line: the member's name for 77,
    // "You are dead." for the player. A report with health above 0 writes nothing but stores the
    // health and mana given.
    core->OnDeath(77, 0, 3);
    core->OnDeath(core->player->id, 0, 0);
    core->OnDeath(77, 2, 4);  // alive again: no line
    core->OnDeath(99, 0, 0);  // not in the party
    const std::string red = MakeColorCode(224, 96, 96, 224);
    EXPECT_EQ(party->rawLines,
              (std::vector<std::string>{red + "Ann is dead.", red + "You are dead."}));
    EXPECT_EQ(core->party[1].health, 2);
    EXPECT_EQ(core->party[1].mana, 4);
}

// A window with no behaviour of its own.
struct PlainWindow : Window {
    explicit PlainWindow(Core* core) : Window(core) {}
};

// Tab moves only among the inputs of the focused input's owner and wraps around: first goes to
// second, second back to first. The input owned by the other window is skipped.
TEST_F(Moving, TabCyclesTheInputsOfTheSameOwnerAndElseTheChatTabs) {
    Window* dialog = core->AddWindow(new PlainWindow(core.get()));
    Window* other = core->AddWindow(new PlainWindow(core.get()));
    auto input = [&](Window* owner) {
        Window* window = core->AddWindow(new PlainWindow(core.get()));
        window->typeId = WindowType::Input;
        window->owner = owner;
        return window;
    };
    Window* first = input(dialog);
    input(other);
    Window* second = input(dialog);
    core->focusedInput = first;
    core->FocusNextInput();
    EXPECT_EQ(core->focusedInput, second);
    core->FocusNextInput();
    EXPECT_EQ(core->focusedInput, first);
    core->FocusPreviousInput();
    EXPECT_EQ(core->focusedInput, second);

    auto* chat = new Chatbox(core.get(), nullptr, Chatbox::MainKind);
    core->chatBox = core->AddWindow(chat);
    chat->OpenChannel(0, "Main", 0);
    chat->OpenChannel(4, "NPC", 1);
    chat->OpenChannel(7, "Other", 1);
    // Since this input is the only one its owner has, Tab steps through the chatbox's channels
    // instead. The expected channels fit a wrapping order 0, 4, 7 that starts at Main: one step
    // back reaches 7, then two steps forward reach 4.
    core->focusedInput = input(chat);  // the only input of its owner
    core->FocusPreviousInput();
    EXPECT_EQ(chat->current, chat->FindChannel(7));
    core->FocusNextInput();
    core->FocusNextInput();
    EXPECT_EQ(chat->current, chat->FindChannel(4));
}

}  // namespace
