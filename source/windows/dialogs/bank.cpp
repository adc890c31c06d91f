/*
 * Runs the bank window: a grid of 40 storage cells plus a mailbox slot, held in slots and filled
 * or emptied by the server through PutItem, RemoveItem and ReplaceItem. Build lays out slotRects
 * column by column and resets all 41 slots to empty. Painting is split between PaintContent, drawn
 * through the dialog's cached paint, for the balance, the grid and still items, and DrawLive for
 * animated items and the hover or drop mark. The mouse handlers turn clicks into pick-ups,
 * use-with targets, drops, and look or use requests, each naming the bank by ItemPlace::BankNumber
 * and a slot.
 */
#include "windows/dialogs/bank.h"

#include "assets/shape.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/platform.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/game/action.h"
#include "windows/game/actioncodes.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/itemplace.h"

namespace {

// GridLeft and GridTop are the first cell's place within the window; the grid frame is painted 6
// pixels further out.
constexpr int32_t Columns = 8, Rows = 5, GridLeft = 39, GridTop = 78;
constexpr uint32_t TitleColour = 0xCEFFFFFF, MailboxTint = 0xC080F580;
// Titled by the server.
const DialogDescriptor& Descriptor =
    Dialog::Register({nullptr, Bank::TypeId, 396, 339, FontId::Text, 0, 1});

}  // namespace

Bank::Bank(Core* core, std::string title) : Dialog(core, Descriptor) {
    name = std::move(title);
    Build();
}

// The window owns its items: each is freed here, when Build resets the slots, or when a slot's
// item is replaced or removed.
Bank::~Bank() {
    for (Item* item : slots) delete item;
}

void Bank::Build() {
    Dialog::Build();
    mailbox = 0;
    countFont = core->GetFont(FontId::Small);
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "close");
    AddCloseButton();
    AddPushButton(12, height - 28, MailboxButton, "mailbox");
    slotRects.clear();
    // Columns are the outer loop, so index = column * 5 + row: slot 5 is the top cell of the
    // second column. Each rect's index equals its place in slotRects.
    for (int32_t c = 0; c < Columns; ++c)
        for (int32_t r = 0; r < Rows; ++r)
            slotRects.push_back({GridLeft + c * ItemGrid::Cell, GridTop + r * ItemGrid::Cell, 36,
                                 36, uint8_t(slotRects.size())});
    for (Item* item : slots) delete item;
    slots.assign(SlotCount, nullptr);
}

// A slot out of range, such as the 255 SlotAt gives off the grid, reads as empty. The mailbox slot
// 40 does return its item, so callers test against StorageSlots themselves.
Item* Bank::ItemAt(uint8_t slot) const { return slot < slots.size() ? slots[slot] : nullptr; }

// Ending the connection may delete this window: nothing of it is touched afterwards.
bool Bank::CheckSlot(uint8_t slot, const char* operation, Item* unstored) {
    if (slot < SlotCount) return true;
    delete unstored;
    Core* app = core;
    // The unstorable item is freed first, while this window still exists, and the call goes
    // through a local Core pointer.
    app->OnDisconnect(std::string("Bank: the slot does not exist. (") + operation + ")");
    return false;
}

void Bank::PutItem(Item* item, uint8_t slot) {
    if (!CheckSlot(slot, "insert", item)) return;
    delete slots[slot];
    slots[slot] = item;
    // The mailbox flag follows whether slot 40 holds an item, which decides how DrawDialogButtons
    // shows the mailbox button.
    if (slot == MailboxSlot) mailbox = 1;
    dirty = 1;
}

void Bank::RemoveItem(uint8_t slot) {
    // Removing from an already empty slot changes nothing, not even dirty.
    if (!CheckSlot(slot, "remove", nullptr) || !slots[slot]) return;
    delete slots[slot];
    slots[slot] = nullptr;
    if (slot == MailboxSlot) mailbox = 0;
    dirty = 1;
}

void Bank::ReplaceItem(Item* item, uint8_t slot) {
    // Checking here with the item frees it for a bad slot. PutItem alone would also replace the
    // item; RemoveItem first clears the mailbox flag, and PutItem sets it again.
    if (!CheckSlot(slot, "remove", item)) return;
    RemoveItem(slot);
    PutItem(item, slot);
}

uint8_t Bank::SlotAt(int32_t px, int32_t py) const {
    // The lookup runs on window-relative coordinates, so the screen point is shifted by the
    // window's place.
    return ItemGrid::SlotAt(slotRects, px - x, py - y);
}

void Bank::PaintContent() {
    PaintBoxBackground();
    ItemGrid::PaintFrame(render, GridLeft - 6, GridTop - 6, Columns, Rows);
    if (font)
        font->DrawText(36, 52,
                       "Your bank account contains " + FormatNumber(core->bankBalance) +
                           " cc (copper coins).",
                       TitleColour);
    for (const ItemGrid::SlotRect& rect : slotRects) {
        Item* item = slots[rect.index];
        ItemGrid::PaintSlot(render, rect.x, rect.y, item != nullptr);
        // Animated items are left to DrawLive, which draws them on every frame at screen
        // positions.
        if (item && !item->animated) ItemGrid::DrawSlotItem(item, rect.x, rect.y, countFont);
    }
}

void Bank::DrawLive() {
    for (const ItemGrid::SlotRect& rect : slotRects)
        if (Item* item = slots[rect.index]; item && item->animated)
            ItemGrid::DrawSlotItem(item, x + rect.x, y + rect.y, countFont);
    if (const Mouse* mouse = core->GetMouse()) {
        const uint8_t slot = SlotAt(mouse->x, mouse->y);
        // Marks appear only over storage cells; 255 and the mailbox slot are excluded.
        if (slot < StorageSlots) {
            const ItemGrid::SlotRect& rect = slotRects[slot];
            // While a click is armed, for a drop or a use-with, the cell shows the drop mark
            // instead of the item's hover mark.
            if (core->inputModes[InputClickArmed]) {
                ItemGrid::PaintDropMark(render, x + rect.x, y + rect.y);
            } else if (Item* item = slots[slot]) {
                ItemGrid::DrawHoverMark(item, x + rect.x, y + rect.y, countFont);
            }
        }
    }
}

void Bank::DrawDialogButtons() {
    for (Button* button : buttons) {
        if (button->id != MailboxButton) button->Draw(x, y, width, VisibleHeight());
        else if (mailbox) button->DrawPressed(x, y, width, VisibleHeight(), MailboxTint);
    }
    if (mailbox && font)
        font->DrawText(x + 75, y + height - 24, "there are items in your mailbox.", TitleColour);
}

void Bank::PickUp(uint8_t slot, Item* item) {
    // The source that later drop or use calls read: the bank's slot place, its number, the slot,
    // and the held item.
    core->drag.useItemX = ItemPlace::BankSlot;
    core->drag.useItemY = ItemPlace::BankNumber;
    core->drag.useItemZ = slot;
    core->drag.dragTo = item;
}

void Bank::OnMouseDown(int32_t mx, int32_t my) {
    const uint8_t slot = SlotAt(mx, my);
    Item* item = ItemAt(slot);
    // A pending use-with ends on this click: the modes, the cursor and the mouse capture are reset
    // first, so a click off any item cancels it. A hit targets this slot and uses the item's shape
    // id.
    if (core->inputModes[InputUseWith]) {
        core->inputModes[InputUseWith] = core->inputModes[InputClickArmed] = 0;
        core->SetCursor(ArrowCursor);
        ReleaseCapture();
        if (dragging || resizing || !item || slot >= StorageSlots) return;
        core->drag.dropX = ItemPlace::BankSlot;
        core->drag.dropY = ItemPlace::BankNumber;
        core->drag.dropZ = slot;
        core->UseThing(uint16_t(item->shapeId));
        return;
    }
    // The base handling runs first; when it starts a window drag or resize, the item is not picked
    // up.
    Window::OnMouseDown(mx, my);
    if (dragging || resizing || !item || slot >= StorageSlots) return;
    PickUp(slot, item);
    // The flag lets OnMouseUp tell a plain click on an item from no pick-up at all.
    core->inputModes[InputThingPicked] = 1;
}

void Bank::OnMouseUp(int32_t mx, int32_t my) {
    Window::OnMouseUp(mx, my);
    // With an armed click the held thing is dropped on this cell. Otherwise a picked item released
    // over a cell sends a look request for the item under the pointer, which may be another
    // cell's.
    const bool dropping = core->inputModes[InputClickArmed];
    if (!dropping && !core->inputModes[InputThingPicked]) return;
    const uint8_t slot = SlotAt(mx, my);
    if (slot >= StorageSlots) return;
    if (dropping) {
        core->drag.dropX = ItemPlace::BankSlot;
        core->drag.dropY = ItemPlace::BankNumber;
        core->drag.dropZ = slot;
        core->DropThing();
    } else if (Item* item = ItemAt(slot); item && core->activeConnection) {
        core->activeConnection->SendLookSlotItem(ItemPlace::BankNumber, slot,
                                                 uint16_t(item->shapeId));
    }
}

void Bank::OnRightClick(int32_t mx, int32_t my) {
    const uint8_t slot = SlotAt(mx, my);
    Item* item = slot < StorageSlots ? ItemAt(slot) : nullptr;
    if (!item) return;
    const Shape* shape = item->shape;
    const bool useWith = shape && shape->useWith, container = shape && shape->container;
    // A plain right-click acts at once; holding Alt, Ctrl or Shift opens the menu instead.
    if (!KeyHeld(VK_MENU) && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_SHIFT)) {
        if (useWith) {
            PickUp(slot, item);
            // Both modes are armed, so the next OnMouseDown completes the use-with on whatever is
            // clicked.
            core->inputModes[InputUseWith] = core->inputModes[InputClickArmed] = 1;
            core->SetCursor(CrossCursor);
        } else if (core->activeConnection) {
            core->activeConnection->SendUseSlotItem(ItemPlace::BankNumber, slot,
                                                    uint16_t(item->shapeId));
        }
        return;
    }
    // The menu entries act on the item held through PickUp; the first entry follows the shape,
    // with use-with taking precedence over container.
    PickUp(slot, item);
    auto* menu = new Action(core, this, "", 0);
    if (useWith) menu->AddEntryWithHint(ActionCode::UseWith, "Use with..", "RMB");
    else if (container) menu->AddEntryWithHint(ActionCode::OpenItem, "Open..", "RMB");
    else menu->AddEntryWithHint(ActionCode::UseItem, "Use", "RMB");
    menu->AddEntry(ActionCode::ExamineItem, "Examine");
    menu->Open(mx, my);
    core->AddWindow(menu);
}

void Bank::OnCommand(Button* button) {
    if (button->id == ButtonId::Close || button->id == ButtonId::Ok) {
        OnSubmit();
    } else if (button->id == MailboxButton && mailbox) {
        Item* item = slots[MailboxSlot];
        if (item && core->activeConnection)
            core->activeConnection->SendUseSlotItem(ItemPlace::BankNumber, MailboxSlot,
                                                    uint16_t(item->shapeId));
    }
}

void Bank::OnSubmit() {
    if (core->activeConnection) core->activeConnection->SendBankClose();
    core->RemoveWindow(this);
    if (Window* split = core->FindWindow(WindowType::Split)) split->Close();
}
