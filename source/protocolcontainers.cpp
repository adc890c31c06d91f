// The container messages: the server opens, fills and empties the copies of the containers the
// player can reach (ops 80, 82, 83 and 87). Container 0 is the equipment, 1 to 249 are ordinary
// container windows; the numbers above name the bank, crafting, shop and trade lists.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core.h"
#include "item.h"
#include "protocol.h"
#include "windows/dialogs/bank.h"
#include "windows/dialogs/brew.h"
#include "windows/dialogs/look.h"
#include "windows/dialogs/shop.h"
#include "windows/dialogs/trade.h"
#include "windows/game/container.h"
#include "windows/game/equipment.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// 0 is the equipment, which only replace and remove reach; insert ignores it.
constexpr uint8_t EquipmentNumber = 0, LastContainerNumber = 249;
// The lists of the dialogs: the bank, brewing, crafting, the shop's goods and both trade offers.
constexpr uint8_t BankNumber = 250, BrewNumber = 251, CraftNumber = 252, ShopNumber = 253,
                  PartnerOfferNumber = 254, OwnOfferNumber = 255;
// Where the window of an open request goes: the columns, or the clicked point for loot.
constexpr uint8_t RightColumn = 1, LeftColumn = 2, FieldPlacement = 255;
// Bit 7 of the flags byte.
constexpr uint8_t HasParentFlag = 0x80;
constexpr int32_t EmptyLootLifetimeMs = 2500;
// Markers of the item lists of containers and the bank; below FirstMarker a byte starts an item.
constexpr uint8_t FirstMarker = 250, BadMarker = 250, RunMarker = 254, EndMarker = 255;

// True for 1 to 249.
bool IsContainerNumber(uint8_t number) {
    return number != EquipmentNumber && number <= LastContainerNumber;
}

// Null when the equipment window is not an Equipment.
Equipment* EquipmentOf(Core* core) { return dynamic_cast<Equipment*>(core->equipmentWindow); }

template <class Dialog>
Dialog* OpenDialog(Core* core, uint16_t type) {
    // Null when no window of that type is open or it is not of the class.
    return dynamic_cast<Dialog*>(core->FindWindow(type));
}

// The brewing window for 251, the crafting window for 252.
Brew* BrewOf(Core* core, uint8_t number) {
    return OpenDialog<Brew>(core, number == BrewNumber ? WindowType::Brew : WindowType::Craft);
}

Trade* TradeOf(Core* core) { return OpenDialog<Trade>(core, WindowType::Trade); }

// Takes the record's shape, sub id and count as NewItem does, built as a ShopEntry for the shop's
// lists.
ShopEntry* NewShopEntry(Core* core, const ItemRecord& record) {
    return new ShopEntry(core, record.shapeId, record.subId, 0, 0, 0, record.count, ItemIdle);
}

}  // namespace

// Reads items until the end marker, a run marker with a value of at least 1, or a failed read; the
// caller checks Failed afterwards. Returns false when the connection is already closed, and after
// failing it on an unknown shape or the bad marker. The unique_ptrs free whatever was read if the
// caller gives up.
bool Protocol::ReadItemList(std::vector<std::unique_ptr<Item>>& items, const char* unknownShape,
                            const char* badMarker) {
    while (!closed) {
        const uint8_t marker = inBuffer.GetByte();
        if (inBuffer.Failed() || marker == EndMarker) return true;
        if (marker < FirstMarker) {
            ItemRecord item;
            // The marker is the shape id's low byte: 0x34 followed by 0x12 gives shape 0x1234.
            item.shapeId = uint16_t(marker | inBuffer.GetByte() << 8);
            if (!ReadItemRest(item)) {
                FailFatally(unknownShape);
                return false;
            }
            items.emplace_back(NewItem(item));
        } else if (marker == BadMarker) {
            FailFatally(badMarker);
            return false;
        } else if (marker == RunMarker && int32_t(inBuffer.GetVarStop()) >= 1) {
            return true;
        }
    }
    return false;
}

Item* Protocol::NewItem(const ItemRecord& record) {
    return new Item(core, record.shapeId, record.subId, 0, 0, 0, record.count, ItemIdle);
}

// Fields: container number, flags (bit 7: it lies in another container), slot count, icon
// shape id, title, item list.
void Protocol::container_attach() {
    // Replies come in request order, so the oldest queued placement belongs to this message.
    // Without one, kind 0 sends the window to the container panel.
    PendingOpen place{0, 0, 0};
    if (!pendingOpens.empty()) {
        place = pendingOpens.front();
        pendingOpens.pop_front();
    }
    // Placement at the clicked point needs the lootcont option; otherwise the window goes to the
    // left column.
    if (place.kind == FieldPlacement && !core->options.lootcont) place.kind = LeftColumn;
    const uint8_t number = inBuffer.GetByte();
    const uint8_t hasParent = (inBuffer.GetByte() & HasParentFlag) ? 1 : 0;
    const uint8_t slots = inBuffer.GetByte();
    const uint16_t iconShapeId = inBuffer.GetU16();
    const std::string title = inBuffer.GetString();
    std::vector<std::unique_ptr<Item>> read;
    // Nothing is built on a failed list or a short message, and read frees its items.
    if (!ReadItemList(read, "container_attach: unknown shape id. (item)",
                      "container_attach: failed to read the container data.") ||
        inBuffer.Failed())
        return;
    std::vector<Item*> items;
    // From here each path must hand the raw items to a window or delete them.
    for (std::unique_ptr<Item>& item : read) items.push_back(item.release());

    const bool loot = place.kind == FieldPlacement;
    Container* window = nullptr;
    // Loot, and the widescreen layout without the inventory, both get a free window in core's
    // window list. Otherwise an open window with the same number is reused.
    if (loot || (core->options.widescreen && !core->options.inventory)) {
        window =
            new Container(core, nullptr, number, iconShapeId, 0, slots, title, std::move(items));
        core->AddWindow(window);
    } else if (Container* open = core->FindContainerWindow(number)) {
        open->Reopen(iconShapeId, hasParent, slots, title);
        for (auto it = items.rbegin(); it != items.rend(); ++it) open->AddItem(*it);
    } else {
        // Kinds other than 1 and 2, including 0 for no request, go to the container panel.
        Window* column = place.kind == RightColumn  ? core->rightPanel
                         : place.kind == LeftColumn ? core->leftPanel
                                                    : core->containerPanel;
        auto* panel = dynamic_cast<Panel*>(column);
        // The items have no window to go to, so they are freed here.
        if (!panel) {
            for (Item* item : items) delete item;
            return;
        }
        auto* created = new Container(core, panel, number, iconShapeId, hasParent, slots, title,
                                      std::move(items));
        panel->Add(created);
    }
    // Only a loot window goes on; in the widescreen case window is set but is not loot.
    if (!loot) return;

    // An empty loot container is closed on the server and its window removed. In its place, a Look
    // reading "empty" stands at the clicked point for 2.5 seconds.
    if (window->items.empty()) {
        SendContainerClose(number);
        core->RemoveWindow(window);
        auto* look = new Look(core, title, "empty", place.x, place.y, 0);
        look->lifetimeMs = EmptyLootLifetimeMs;
        core->AddWindow(look);
        return;
    }
    window->SetGeometry(place.x, place.y);
    // Every other floating container in state 1 moves to state 2.
    for (Window* other : core->windows) {
        auto* container = dynamic_cast<Container*>(other);
        if (container && container != window && container->floating && container->state == 1)
            container->state = 2;
    }
}

// Dialog numbers reach the open dialog of their kind, and 1 to 249 reach container windows. When
// nothing matches, no Item is created.
void Protocol::InsertContainerItem(uint8_t number, uint8_t slot, const ItemRecord& record) {
    switch (number) {
        case BankNumber:
            if (Bank* bank = OpenDialog<Bank>(core, WindowType::Bank))
                bank->InsertItem(NewItem(record), slot);
            return;
        case BrewNumber:
        case CraftNumber:
            if (Brew* brew = BrewOf(core, number)) brew->SetItem(NewItem(record), slot);
            return;
        case ShopNumber:
            if (Shop* shop = OpenDialog<Shop>(core, WindowType::Shop))
                shop->InsertItem(NewShopEntry(core, record), slot);
            return;
        case PartnerOfferNumber:
            if (Trade* trade = TradeOf(core)) trade->InsertItemB(NewItem(record), slot);
            return;
        case OwnOfferNumber:
            if (Trade* trade = TradeOf(core)) trade->InsertItemA(NewItem(record), slot);
            return;
        default: break;
    }
    Container* container = IsContainerNumber(number) ? core->FindContainerWindow(number) : nullptr;
    if (container) container->InsertItem(NewItem(record), slot);
}

// Unlike insert, replace also reaches the equipment through number 0.
void Protocol::ReplaceContainerItem(uint8_t number, uint8_t slot, const ItemRecord& record) {
    switch (number) {
        case EquipmentNumber:
            if (Equipment* equipment = EquipmentOf(core))
                equipment->ReplaceSlot(NewItem(record), slot);
            return;
        case BankNumber:
            if (Bank* bank = OpenDialog<Bank>(core, WindowType::Bank))
                bank->ReplaceItem(NewItem(record), slot);
            return;
        case BrewNumber:
        case CraftNumber:
            if (Brew* brew = BrewOf(core, number)) brew->ReplaceItem(NewItem(record), slot);
            return;
        case ShopNumber:
            if (Shop* shop = OpenDialog<Shop>(core, WindowType::Shop))
                shop->ReplaceItem(NewShopEntry(core, record), slot);
            return;
        case PartnerOfferNumber:
            if (Trade* trade = TradeOf(core)) trade->ReplaceItemB(NewItem(record), slot);
            return;
        case OwnOfferNumber:
            if (Trade* trade = TradeOf(core)) trade->ReplaceItemA(NewItem(record), slot);
            return;
        default: break;
    }
    Container* container = IsContainerNumber(number) ? core->FindContainerWindow(number) : nullptr;
    if (container) container->ReplaceItem(NewItem(record), slot);
}

// keepRows picks between Container's two removal calls; the dialogs and the equipment ignore it.
void Protocol::RemoveContainerItem(uint8_t number, uint8_t slot, bool keepRows) {
    switch (number) {
        case EquipmentNumber:
            // ClearSlot hands back the item it took out, which is freed here.
            if (Equipment* equipment = EquipmentOf(core)) delete equipment->ClearSlot(slot);
            return;
        case BankNumber:
            if (Bank* bank = OpenDialog<Bank>(core, WindowType::Bank)) bank->RemoveItem(slot);
            return;
        case BrewNumber:
        case CraftNumber:
            if (Brew* brew = BrewOf(core, number)) brew->RemoveItem(slot);
            return;
        case ShopNumber:
            if (Shop* shop = OpenDialog<Shop>(core, WindowType::Shop)) shop->RemoveItem(slot);
            return;
        case PartnerOfferNumber:
            if (Trade* trade = TradeOf(core)) trade->RemoveItemB(slot);
            return;
        case OwnOfferNumber:
            if (Trade* trade = TradeOf(core)) trade->RemoveItemA(slot);
            return;
        default: break;
    }
    Container* container = IsContainerNumber(number) ? core->FindContainerWindow(number) : nullptr;
    if (!container) return;
    // The item taken out by RemoveItemAt is freed here.
    if (keepRows) delete container->RemoveItemAt(slot);
    else container->DeleteItem(slot, false);
}

// Fields: container number, slot, count n, then n item records, each inserted at the slot.
void Protocol::container_insert() {
    const uint8_t number = inBuffer.GetByte();
    const uint8_t slot = inBuffer.GetByte();
    const uint8_t count = inBuffer.GetByte();
    // A bank slot past its list ends the connection: nothing more is read then.
    for (uint8_t i = 0; i < count && !inBuffer.Failed() && !closed; ++i) {
        // All count records go to the same slot; a count of 0 reads nothing more.
        ItemRecord record;
        if (!ReadItem(record)) {
            FailFatally("container_insert: unknown shape id. (item)");
            return;
        }
        if (!inBuffer.Failed()) InsertContainerItem(number, slot, record);
    }
}

// Fields: container number, slot.
void Protocol::container_remove() {
    const uint8_t number = inBuffer.GetByte();
    const uint8_t slot = inBuffer.GetByte();
    if (!inBuffer.Failed()) RemoveContainerItem(number, slot, false);
}

// Fields: container number, slot, shape id and, unless it is 0, the rest of the item record.
void Protocol::container_replace() {
    const uint8_t number = inBuffer.GetByte();
    const uint8_t slot = inBuffer.GetByte();
    ItemRecord record;
    record.shapeId = inBuffer.GetU16();
    // Shape 0 empties the slot, removed with keepRows set, and no more of the record is read.
    if (closed) return;
    if (record.shapeId == 0) {
        RemoveContainerItem(number, slot, true);
        return;
    }
    if (!ReadItemRest(record)) {
        FailFatally("container_replace: unknown shape id. (item)");
        return;
    }
    if (!inBuffer.Failed()) ReplaceContainerItem(number, slot, record);
}
