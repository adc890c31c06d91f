// Moving, pushing and using things the player dragged: the source is (useItemX, useItemY,
// useItemZ) with useItemIndex on a tile, the target is (dropX, dropY, dropZ).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/shape.h"
#include "core/coins.h"
#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/dialogs/shop.h"
#include "windows/dialogs/split.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/container.h"
#include "windows/toolkit/itemslots.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/itemplace.h"
#include "world/notification.h"
#include "world/tile.h"
#include "world/world.h"

// Decimal with "," between groups of three digits.
std::string FormatNumber(uint32_t value) { return FormatLargeNumber(value); }

namespace {

using ItemPlace::ContainerSlot;
using ItemPlace::EquipmentSlot;
using ItemPlace::IsShopGoods;
using ItemPlace::IsShopOffer;
using ItemPlace::IsTile;
using ItemPlace::ShopSlot;

// The server's container whose slots a window's place names, whatever the y.
struct DialogPlace {
    // The x value that FindDraggedThing matches against drag.useItemX; number is what it passes to
    // FindItemSlots for the slots of that window.
    uint16_t x;
    uint8_t number;
};
// Searched by x alone, so the y of these places is ignored; tiles, shop offers and ContainerSlot
// are handled before this table is reached.
constexpr DialogPlace DialogPlaces[] = {
    {EquipmentSlot, ItemPlace::EquipmentNumber},
    {ItemPlace::BankSlot, ItemPlace::BankNumber},
    {ItemPlace::BrewSlot, ItemPlace::BrewNumber},
    {ItemPlace::CraftSlot, ItemPlace::CraftNumber},
    {ShopSlot, ItemPlace::ShopNumber},
    {ItemPlace::TradeSlot, ItemPlace::OwnOfferNumber},
};

// Casts without any check; count and shapeId are read through it for whatever thing was dragged.
Item* AsItem(Thing* thing) { return static_cast<Item*>(thing); }

// Both axes must be within reach and the floor must match. With the player at (100,100,7) and
// reach 1, (101,99,7) passes, while (102,100,7) and (100,100,8) fail.
bool Within(const Creature& player, uint16_t x, uint16_t y, uint8_t z, int32_t reach) {
    return std::abs(int32_t(x) - player.position.x) <= reach &&
           std::abs(int32_t(y) - player.position.y) <= reach && z == player.position.z;
}

// The first creature standing on a tile, or null.
Creature* FirstCreature(World* world, uint16_t x, uint16_t y, uint8_t z) {
    // Without a world or a tile the answer is null rather than an error.
    Tile* tile = world ? world->GetTileXY(x, y, z) : nullptr;
    return tile && !tile->creatures.empty() ? tile->creatures.front() : nullptr;
}

// Only a count of exactly 1 keeps the word as it is, so 0 gives "coins".
std::string Plural(const std::string& word, uint32_t count) {
    return count == 1 ? word : word + "s";
}

// "Do you want to buy ... for ... copper coins?" with the coin note.
std::string BuyQuestion(uint32_t total, uint32_t price, uint8_t multiplier) {
    // Numbers are drawn in white and the rest of the sentence in grey.
    const std::string white = MakeColorCode(255, 255, 255, 255),
                      grey = MakeColorCode(224, 224, 224, 224);
    std::string text = "Do you want to buy ";
    // A total of 0 or 1 reads "this item"; a total of 250 reads "these 250 items".
    text += total <= 1 ? "this item" : "these " + white + FormatNumber(total) + grey + " items";
    text += " for " + white + FormatNumber(price) + Plural(" copper coin", price) + grey + "?";
    // Only sums of a silver coin or more are told in coins.
    if (price >= 100) text += "\nNote: value equals " + CoinWords(price);
    // A multiplier above 1 marks a bulk buy, whose stack the server may make smaller.
    if (multiplier > 1) text += "\n\nThe stack amount can be capped due to space limitations.";
    return text;
}

// The split window asks for the amount; its "ok" makes the move.
bool OpenSplitWindow(Core* core, Thing* thing, uint8_t mode, bool bulk) {
    // Returning true tells ChooseMoveCount's caller that the move now waits for this window.
    auto* split = new Split(core, AsItem(thing), mode, bulk);
    core->AddWindow(split);
    split->OnOpen();
    return true;
}

// Tab and Shift+Tab: the next input (step 1) or the previous one (step -1) of the focused input's
// owner in window-list order, wrapping around; with none, the chat box changes its tab.
void FocusInput(Core* core, int32_t step) {
    // The cycle runs in window-list order and only visits inputs that share the focused input's
    // owner.
    const std::vector<Window*>& windows = core->windows;
    const auto focused = std::find(windows.begin(), windows.end(), core->focusedInput);
    if (focused != windows.end()) {
        // Adding count keeps the remainder non-negative when step is -1. With 5 windows and the
        // focus at 3, the loop visits 2, 1, 0 and 4, then stops back at 3.
        const int32_t count = int32_t(windows.size()), start = int32_t(focused - windows.begin());
        for (int32_t i = (start + step + count) % count; i != start;
             i = (i + step + count) % count) {
            Window* window = windows[size_t(i)];
            if (window->typeId == WindowType::Input && window->owner == core->focusedInput->owner) {
                core->focusedInput = window;
                return;
            }
        }
    }
    // This is reached when the focused input is not in the list or has no sibling input, so Tab
    // switches chat tabs instead.
    if (auto* chat = dynamic_cast<Chatbox*>(core->chatBox)) {
        if (step > 0) chat->SelectNextTab();
        else chat->SelectPreviousTab();
    }
}

}  // namespace

// On a tile the thing is picked by drag.useItemIndex rather than by a parameter. For a container,
// y is the container number and must fit in a byte. In every other window z is the slot.
Thing* Core::FindDraggedThing(uint16_t x, uint16_t y, uint8_t z) {
    if (IsTile(x)) {
        Tile* tile = world ? world->GetTileXY(x, y, z) : nullptr;
        return tile ? tile->GetThing(drag.useItemIndex) : nullptr;
    }
    // The shop's offer entries are no server container's; the shop's row names them.
    if (IsShopOffer(x, y)) {
        const auto* shop = Find<Shop>();
        return shop ? shop->GetOffer(z) : nullptr;
    }
    ItemSlots* slots = nullptr;
    if (x == ContainerSlot) {
        slots = y <= 0xFF ? FindContainerWindow(uint8_t(y)) : nullptr;
    } else {
        for (const DialogPlace& place : DialogPlaces)
            if (place.x == x) slots = FindItemSlots(place.number);
    }
    return slots ? slots->ItemAt(z) : nullptr;
}

// Picks the move mode from source and target: 1 is slot to slot, 2 slot to map, 3 map to slot, 4
// map to map. Shop offers cannot be dropped, and a tile thing with pickupClass 0 can only be
// pushed onto another tile.
void Core::DropThing() {
    Thing* thing = FindDraggedThing(drag.useItemX, drag.useItemY, drag.useItemZ);
    if (!thing || IsShopOffer(drag.useItemX, drag.useItemY)) return;
    const bool toTile = IsTile(drag.dropX);
    if (!IsTile(drag.useItemX)) {
        MoveThing(thing, true, false, toTile ? 2 : 1);
    } else if (thing->shape && thing->shape->pickupClass != 0) {
        MoveThing(thing, true, false, toTile ? 4 : 3);
    } else if (toTile) {
        PushThing(thing);
    }
}

void Core::MoveThing(Thing* thing, bool ask, bool confirmed, uint8_t mode) {
    // A stack counted as zero moves nothing.
    if (!thing || AsItem(thing)->count == 0 || !player) return;
    if ((mode == 3 || mode == 4) &&
        !Within(*player, drag.useItemX, drag.useItemY, drag.useItemZ, 1)) {
        AddNotification(NoteRefusal, "Too far away.");
        return;
    }
    // Either call may open a window and stop the move here; a true confirmed skips the buying
    // question.
    if (ChooseMoveCount(thing, ask, mode) || ConfirmBuy(thing, confirmed, mode)) return;

    Item* item = AsItem(thing);
    // The shape id is cut to 16 bits for the move messages.
    const uint16_t id = uint16_t(item->shapeId);
    // Offsets are taken relative to the player's position.
    const TileOffset source =
        OffsetFrom(player->position, drag.useItemX, drag.useItemY, drag.useItemZ);
    const TileOffset drop = OffsetFrom(player->position, drag.dropX, drag.dropY, drag.dropZ);
    // Without a connection nothing is sent, but the shop's count below is still restored.
    if (Protocol* connection = activeConnection) {
        switch (mode) {
            case 1:
                // Slot places send y cut to a byte as the container number, with z as the slot.
                connection->SendMoveSlotToSlot(uint8_t(drag.useItemY), drag.useItemZ,
                                               uint8_t(drag.dropY), drag.dropZ, id);
                break;
            case 2:
                connection->SendMoveSlotToMap(uint8_t(drag.useItemY), drag.useItemZ, drop, id);
                break;
            case 3:
                connection->SendMoveMapToSlot(source, drag.useItemIndex, uint8_t(drag.dropY),
                                              drag.dropZ, id);
                break;
            case 4: connection->SendMoveMapToMap(source, drag.useItemIndex, drop, id); break;
            default: break;
        }
    }
    // The shop keeps its stack: the count shown goes back to it.
    if (IsShopGoods(drag.useItemX, drag.useItemY)) {
        // moveStackCount is the count that ChooseMoveCount saved before the split changed it.
        item->count = drag.moveStackCount;
        item->Refresh(0);
    }
}

void Core::PushThing(Thing*) {
    if (!player) return;
    // A push needs the source within 1 tile and the target within 2, both on the player's floor.
    if (!Within(*player, drag.useItemX, drag.useItemY, drag.useItemZ, 1)) {
        AddNotification(NoteRefusal, "Too far away.");
        return;
    }
    if (!Within(*player, drag.dropX, drag.dropY, drag.dropZ, 2)) {
        AddNotification(NoteRefusal, "You cannot push that far.");
        return;
    }
    Creature* pushed = FirstCreature(world, drag.useItemX, drag.useItemY, drag.useItemZ);
    // A missing or unpushable creature is skipped without any notice.
    if (!pushed || pushed->notPushable || !activeConnection) return;
    Creature* onTarget = FirstCreature(world, drag.dropX, drag.dropY, drag.dropZ);
    // A pushable creature on the target makes this a push against that creature; otherwise the
    // push is toward the target's offset.
    if (onTarget && !onTarget->notPushable) {
        activeConnection->SendPushToCreature(pushed->id, onTarget->id);
    } else {
        activeConnection->SendPushCreature(pushed->id, OffsetFrom(player->position, drag.dropX,
                                                                  drag.dropY, drag.dropZ));
    }
}

// Returns true only when a split window opened. Shift, Alt and Ctrl each count as a modifier. With
// nosplit off, a held modifier skips asking; with nosplit on, holding none skips it. Example: with
// 30 items, nosplit off and Ctrl held, moveCount becomes 30 and no window opens.
bool Core::ChooseMoveCount(Thing* thing, bool ask, uint8_t mode) {
    if (!ask) return false;
    Item* item = AsItem(thing);
    drag.moveStackCount = item->count;
    drag.moveMultiplier = 1;
    const bool shift = KeyHeld(VK_SHIFT);
    const bool whole = shift || KeyHeld(VK_MENU) || KeyHeld(VK_CONTROL);
    // What the shop window holds always asks, whatever the keys.
    if (drag.useItemX != ShopSlot && whole != bool(options.nosplit)) {
        drag.moveCount = shift ? 1 : item->count;
        return false;
    }
    const bool goods = IsShopGoods(drag.useItemX, drag.useItemY),
               offer = IsShopOffer(drag.useItemX, drag.useItemY);
    // Stackable goods and every offer ask for a bulk amount. Other goods start at one and continue
    // below.
    if (goods || offer) {
        if ((thing->shape && thing->shape->stackable) || offer)
            return OpenSplitWindow(this, thing, mode, true);
        drag.moveCount = 1;
    }
    // A single thing moves whole, whatever count an earlier move left.
    if (item->count < 2) {
        drag.moveCount = item->count;
        return false;
    }
    // Shift takes one item from a larger stack.
    if (shift) {
        drag.moveCount = 1;
        return false;
    }
    return OpenSplitWindow(this, thing, mode, false);
}

// Asks only about unconfirmed shop goods. A multiplier of 0 counts as 1, and a total of 0 counts
// as 1.
bool Core::ConfirmBuy(Thing* thing, bool confirmed, uint8_t mode) {
    if (confirmed || !IsShopGoods(drag.useItemX, drag.useItemY)) return false;
    Item* item = AsItem(thing);
    const uint32_t total =
        std::max<uint32_t>(drag.moveCount * std::max<uint8_t>(drag.moveMultiplier, 1), 1);
    // The shop value prices the stack shown; an empty stack count prices nothing.
    const uint32_t price =
        drag.moveStackCount ? uint32_t(uint64_t(item->value) * total / drag.moveStackCount) : 0;
    Window* box = AddWindow(new Sure(this, "Buying", BuyQuestion(total, price, drag.moveMultiplier),
                                     Sure::Buy, item, mode));
    box->OnOpen();
    return true;
}

// targetId is passed through unchanged. The used id is taken from drag.dragTo's shape, or 0 when
// nothing is under the drop.
void Core::UseThing(uint16_t targetId) {
    Thing* thing = FindDraggedThing(drag.useItemX, drag.useItemY, drag.useItemZ);
    if (!thing) {
        AddNotification(NoteRefusal, "Unable to locate the using item.");
        return;
    }
    if (!player) return;
    const bool fromSlot = !IsTile(drag.useItemX), toTile = IsTile(drag.dropX);
    // Only a worn thing or a container's is used on the map from a slot.
    const bool worn = drag.useItemX == EquipmentSlot || drag.useItemX == ContainerSlot;
    // From a slot onto the map, only equipment and container slots are accepted.
    if (fromSlot && toTile && !worn) {
        AddNotification(NoteRefusal, "Unable to use this item.");
        return;
    }
    // Only map sources are range-checked; slot sources have no range limit here.
    if (!fromSlot && !Within(*player, drag.useItemX, drag.useItemY, drag.useItemZ, 1)) {
        AddNotification(NoteRefusal, "Out of range.");
        return;
    }
    Protocol* connection = activeConnection;
    if (!connection) return;
    const uint16_t usedId = drag.dragTo ? uint16_t(AsItem(drag.dragTo)->shapeId) : 0;
    const TileOffset source =
        OffsetFrom(player->position, drag.useItemX, drag.useItemY, drag.useItemZ);
    const TileOffset drop = OffsetFrom(player->position, drag.dropX, drag.dropY, drag.dropZ);
    if (fromSlot && toTile)
        connection->SendUseSlotOnMap(uint8_t(drag.useItemY), drag.useItemZ, drop, usedId, targetId);
    else if (fromSlot)
        connection->SendUseSlotOnSlot(uint8_t(drag.useItemY), drag.useItemZ, uint8_t(drag.dropY),
                                      drag.dropZ, usedId, targetId);
    else if (toTile) connection->SendUseMapOnMap(source, drag.useItemIndex, drop, usedId, targetId);
    else
        connection->SendUseMapOnSlot(source, drag.useItemIndex, uint8_t(drag.dropY), drag.dropZ,
                                     usedId, targetId);
}

// Only party members are updated; an unknown id changes nothing. Health 0 also writes a death line
// to the party channel, when that channel exists.
void Core::OnDeath(uint32_t id, uint8_t health, uint8_t mana) {
    auto member =
        std::find_if(party.begin(), party.end(), [id](const PartyMember& m) { return m.id == id; });
    if (member == party.end()) return;
    member->health = health;
    member->mana = mana;
    if (health != 0) return;
    auto* console = dynamic_cast<Console*>(consoleWindow);
    Channel* channel = console ? console->FindChannel(ChannelId::Party) : nullptr;
    if (!channel) return;
    // The player's own id gets "You are dead." and any other member is named.
    const bool self = player && player->id == id;
    channel->AddLine(224, 96, 96, 224, self ? "You are dead." : member->name + " is dead.");
}

// Tab moves the focus forward.
void Core::FocusNextInput() { FocusInput(this, 1); }

// Shift+Tab moves the focus back.
void Core::FocusPreviousInput() { FocusInput(this, -1); }
