/*
 * Helpers for item slots. HoldSlotItem stores the slot's address and item in Core's drag state.
 * RightClickSlotItem calls it first, then either opens a menu (when a modifier is held) or acts at
 * once: it arms use-with mode, opens a container or uses the item.
 */
#include "windows/game/slotitem.h"

#include "assets/shape.h"
#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "windows/game/action.h"
#include "windows/toolkit/panel.h"
#include "world/item.h"

namespace {

constexpr uint8_t NoColumn = 0, RightColumn = 1, LeftColumn = 2;

}  // namespace

// Null gives 0, the right column 1 and any other side 2.
uint8_t OpenColumn(const Panel* panel) {
    if (!panel) return NoColumn;
    return panel->side == Panel::Right ? RightColumn : LeftColumn;
}

void HoldSlotItem(Core* core, SlotAddress address, Item* item) {
    // The slot index goes into both useItemZ and useItemIndex.
    core->drag.useItemX = address.placeX;
    core->drag.useItemY = address.container;
    core->drag.useItemZ = address.slot;
    core->drag.useItemIndex = address.slot;
    core->drag.dragTo = item;
}

void RightClickSlotItem(Core* core, Window* owner, SlotAddress address, Item* item, int32_t mx,
                        int32_t my, uint8_t column) {
    // item must not be null. Use-with takes precedence over opening, in both the menu and the
    // direct action.
    const bool useWith = item->shape && item->shape->useWith;
    const bool opens = item->shape && item->shape->container;
    HoldSlotItem(core, address, item);
    if (AnyModifierHeld()) {
        auto* menu = new Action(core, owner, "", column);
        if (useWith) menu->AddEntryWithHint(ActionCode::UseWith, "Use with..", "RMB");
        else if (opens) menu->AddEntryWithHint(ActionCode::OpenItem, "Open..", "RMB");
        else menu->AddEntryWithHint(ActionCode::UseItem, "Use", "RMB");
        menu->AddEntry(ActionCode::ExamineItem, "Examine");
        menu->Open(mx, my);
        core->AddWindow(menu);
        return;
    }
    Protocol* connection = core->activeConnection;
    const uint16_t id = uint16_t(item->shapeId);
    if (useWith) {
        // Use-with needs no connection: it arms two input modes and shows the cross cursor, and
        // the target comes from a later click.
        core->inputModes[InputUseWith] = core->inputModes[InputClickArmed] = 1;
        core->SetCursor(CrossCursor);
    } else if (!connection) {
        return;
    } else if (opens) {
        connection->SendOpenSlotItem(address.container, address.slot, id);
        // Records the click position, narrowed to 16 bits, and the column for the open request
        // just sent.
        connection->pendingOpens.push_back({uint16_t(mx), uint16_t(my), column});
    } else {
        connection->SendUseSlotItem(address.container, address.slot, id);
    }
}
