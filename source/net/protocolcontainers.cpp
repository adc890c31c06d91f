// The container messages: the server opens, fills, empties and closes the copies of the
// containers the player can reach (ops 80, 82, 83, 85 and 87) or refuses an open request (op 165).
// Container 0 is the equipment, 1 to 249 are ordinary container windows; the numbers above name
// the bank, crafting, shop and trade lists.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "net/protocol.h"
#include "net/streammarkers.h"
#include "windows/dialogs/look.h"
#include "windows/game/container.h"
#include "windows/toolkit/itemslots.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

// Where the window of an open request goes: the columns, or the clicked point for loot.
constexpr uint8_t RightColumn = 1, LeftColumn = 2, FieldPlacement = 255;
constexpr uint8_t HasParentFlag = 0x80;
constexpr int32_t EmptyLootLifetimeMs = 2500;
// The first marker is unknown in a container's list.
constexpr uint8_t BadMarker = FirstMarker;

}  // namespace

bool Protocol::ReadItemList(std::vector<std::unique_ptr<Item>>& items, const char* unknownShape,
                            const char* badMarker) {
    while (!closed) {
        const uint8_t marker = inBuffer.GetByte();
        if (inBuffer.Failed() || marker == EndMarker) return true;
        if (marker < FirstMarker) {
            ItemRecord item;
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
    PendingOpen place{0, 0, 0};
    if (!pendingOpens.empty()) {
        place = pendingOpens.front();
        pendingOpens.pop_front();
    }
    if (place.kind == FieldPlacement && !core->options.lootcont) place.kind = LeftColumn;
    const uint8_t number = inBuffer.GetByte();
    const uint8_t hasParent = (inBuffer.GetByte() & HasParentFlag) ? 1 : 0;
    const uint8_t slots = inBuffer.GetByte();
    const uint16_t iconShapeId = inBuffer.GetU16();
    const std::string title = inBuffer.GetString();
    std::vector<std::unique_ptr<Item>> read;
    if (!ReadItemList(read, "container_attach: unknown shape id. (item)",
                      "container_attach: failed to read the container data.") ||
        inBuffer.Failed())
        return;
    std::vector<Item*> items;
    for (std::unique_ptr<Item>& item : read) items.push_back(item.release());

    const bool loot = place.kind == FieldPlacement;
    Container* window = nullptr;
    if (loot || (core->options.widescreen && !core->options.inventory)) {
        window =
            new Container(core, nullptr, number, iconShapeId, 0, slots, title, std::move(items));
        core->AddWindow(window);
    } else if (Container* open = core->FindContainerWindow(number)) {
        open->Reopen(iconShapeId, hasParent, slots, title);
        for (auto it = items.rbegin(); it != items.rend(); ++it) open->AddItem(*it);
    } else {
        Window* column = place.kind == RightColumn  ? core->rightPanel
                         : place.kind == LeftColumn ? core->leftPanel
                                                    : core->containerPanel;
        auto* panel = dynamic_cast<Panel*>(column);
        if (!panel) {
            for (Item* item : items) delete item;
            return;
        }
        auto* created = new Container(core, panel, number, iconShapeId, hasParent, slots, title,
                                      std::move(items));
        panel->Add(created);
    }
    if (!loot) return;

    if (window->items.empty()) {
        SendContainerClose(number);
        core->RemoveWindow(window);
        auto* look = new Look(core, title, "empty", place.x, place.y, 0);
        look->lifetimeMs = EmptyLootLifetimeMs;
        core->AddWindow(look);
        return;
    }
    window->SetGeometry(place.x, place.y);
    for (Window* other : core->windows) {
        auto* container = dynamic_cast<Container*>(other);
        if (container && container != window && container->floating && container->state == 1)
            container->state = 2;
    }
}

// Fields: container number, slot, count n, then n item records, each inserted at the slot.
void Protocol::container_insert() {
    const uint8_t number = inBuffer.GetByte();
    const uint8_t slot = inBuffer.GetByte();
    const uint8_t count = inBuffer.GetByte();
    // A bank slot past its list ends the connection: nothing more is read then. The window is
    // looked up for each item, as a put may have closed it.
    for (uint8_t i = 0; i < count && !inBuffer.Failed() && !closed; ++i) {
        ItemRecord record;
        if (!ReadItem(record)) {
            FailFatally("container_insert: unknown shape id. (item)");
            return;
        }
        if (inBuffer.Failed()) return;
        if (ItemSlots* slots = core->FindItemSlots(number)) slots->PutItem(NewItem(record), slot);
    }
}

// Fields: container number, slot.
void Protocol::container_remove() {
    const uint8_t number = inBuffer.GetByte();
    const uint8_t slot = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    if (ItemSlots* slots = core->FindItemSlots(number)) slots->RemoveItem(slot);
}

// Fields: container number, slot, shape id and, unless it is 0, the rest of the item record.
void Protocol::container_replace() {
    const uint8_t number = inBuffer.GetByte();
    const uint8_t slot = inBuffer.GetByte();
    ItemRecord record;
    record.shapeId = inBuffer.GetU16();
    if (closed) return;
    if (record.shapeId == 0) {
        if (ItemSlots* slots = core->FindItemSlots(number)) slots->EmptySlot(slot);
        return;
    }
    if (!ReadItemRest(record)) {
        FailFatally("container_replace: unknown shape id. (item)");
        return;
    }
    if (inBuffer.Failed()) return;
    if (ItemSlots* slots = core->FindItemSlots(number)) slots->ReplaceItem(NewItem(record), slot);
}

void Protocol::container_closed() {
    const uint8_t number = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    if (Container* container = core->FindContainerWindow(number)) {
        // The container found, not the column's first window of that number: windows that are no
        // container carry number 255 too.
        if (container->panel) container->panel->Close(container, true);
        else if (container->state == 1) container->state = 2;
    }
    if (core->FindWindow(WindowType::Split) && core->drag.useItemX == 0xFFFF &&
        core->drag.useItemY == number)
        CloseSplit();
}

void Protocol::open_refused() {
    if (!pendingOpens.empty()) pendingOpens.pop_front();
}
