/*
 * Paints two 8-by-3 grids: the player's offer on top and the partner's below, each with its
 * owner's name and an "Accepted" or "Preparing Offer" status. Offer edits its item list by slot,
 * and every put or remove clears both acceptances. A mouse down on an own cell records that cell
 * as the drag source in core->drag. A mouse up drops into the own offer while a click is armed,
 * and otherwise sends a look request for the item clicked. Accept sends an acceptance; cancel,
 * close and submit close any Split window, send a cancel and remove the window.
 */
#include "windows/dialogs/trade.h"

#include <algorithm>

#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/itemgrid.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/itemplace.h"
#include "world/notification.h"

namespace {

constexpr int32_t Columns = 8, Rows = 3, GridLeft = 39, OwnTop = 71, PartnerTop = 232;
constexpr int32_t OwnNameY = 52, PartnerNameY = 213;
constexpr uint32_t White = 0xFFFFFFFF, AcceptedColour = 0xC080F580, PreparingColour = 0xC0FFFFFF;

// Cells fill row by row: cell 10 lies in column 2 of row 1.
int32_t CellX(int32_t i) { return GridLeft + i % Columns * ItemGrid::Cell; }
int32_t CellY(int32_t top, int32_t i) { return top + i / Columns * ItemGrid::Cell; }

// The cell of a grid under a window-relative point whose hit area starts at `top`, or 255.
uint8_t CellAt(int32_t dx, int32_t dy) {
    // A point beyond the 8 columns or 3 rows, or before the start, gives NoSlot.
    if (dx < 0 || dy < 0 || dx >= Columns * ItemGrid::Cell || dy >= Rows * ItemGrid::Cell)
        return ItemGrid::NoSlot;
    return uint8_t(dy / ItemGrid::Cell * Columns + dx / ItemGrid::Cell);
}

void DrawStatus(Font* font, int32_t x, int32_t y, uint8_t accepted) {
    if (font)
        font->DrawTextRight(x, y, accepted ? "Accepted" : "Preparing Offer",
                            accepted ? AcceptedColour : PreparingColour);
}

const DialogDescriptor& Descriptor =
    Dialog::Register({"Trading", Trade::TypeId, 394, 413, FontId::Text, 0, 1});

}  // namespace

Trade::Trade(Core* core, std::string partner)
    : Dialog(core, Descriptor), partner(std::move(partner)) {
    Build();
}

// Items of both lists are owned here.
Trade::~Trade() {
    for (Item* item : own) delete item;
    for (Item* item : partnerOffer) delete item;
}

void Trade::Build() {
    Dialog::Build();
    // Rebuilding clears both acceptances.
    ownAccepted = partnerAccepted = 0;
    countFont = core->GetFont(FontId::Small);
    AddPushButton(12, height - 28, ButtonId::Cancel, "cancel");
    AddPushButton(width - 66, height - 28, AcceptButton, "accept");
    AddCloseButton();
}

Item* Trade::Offer::ItemAt(uint8_t slot) const {
    return slot < items.size() ? items[slot] : nullptr;
}

void Trade::Offer::PutItem(Item* item, uint8_t slot) {
    // A slot past the end appends, and items at or after the slot shift back: slot 7 in a 3-item
    // list inserts at index 3.
    items.insert(items.begin() + std::min<size_t>(slot, items.size()), item);
    Changed();
}

void Trade::Offer::RemoveItem(uint8_t slot) {
    // An empty or out-of-range slot leaves the list as it is and keeps both acceptances.
    if (slot >= items.size() || !items[slot]) return;
    delete items[slot];
    items.erase(items.begin() + slot);
    Changed();
}

void Trade::Offer::ReplaceItem(Item* item, uint8_t slot) {
    // On an occupied slot both steps clear the acceptances, and on an empty slot this only
    // inserts.
    RemoveItem(slot);
    PutItem(item, slot);
}

// Every change of an offer withdraws both acceptances.
void Trade::Offer::Changed() {
    trade.ownAccepted = trade.partnerAccepted = 0;
    trade.dirty = 1;
}

uint8_t Trade::OwnSlotAt(int32_t px, int32_t py) const {
    // The own grid's hit area starts 2 pixels left of and above its cells, while the partner's
    // starts 2 pixels to the left only.
    return CellAt(px - x - (GridLeft - 2), py - y - (OwnTop - 2));
}

uint8_t Trade::PartnerSlotAt(int32_t px, int32_t py) const {
    return CellAt(px - x - (GridLeft - 2), py - y - PartnerTop);
}

void Trade::PaintContent() {
    PaintBoxBackground();
    if (font) {
        if (core->player) font->DrawText(40, OwnNameY, core->player->name, White);
        font->DrawText(40, PartnerNameY, partner, White);
    }
    for (int32_t top : {OwnTop, PartnerTop}) {
        ItemGrid::PaintFrame(render, GridLeft - 6, top - 6, Columns, Rows);
        const std::vector<Item*>& offer = top == OwnTop ? own : partnerOffer;
        for (int32_t i = 0; i < Cells; ++i)
            ItemGrid::PaintSlot(render, CellX(i), CellY(top, i), i < int32_t(offer.size()));
        // Only items that are not animated are drawn here; DrawLive draws the animated ones each
        // frame at the window's position.
        DrawOffer(offer, top, false, 0, 0);
    }
}

// Only the entries that have a cell are drawn.
void Trade::DrawOffer(const std::vector<Item*>& offer, int32_t top, bool animated, int32_t originX,
                      int32_t originY) {
    // Entries beyond the last cell are not drawn.
    const int32_t shown = std::min<int32_t>(Cells, int32_t(offer.size()));
    for (int32_t i = 0; i < shown; ++i) {
        Item* item = offer[size_t(i)];
        if (item && bool(item->animated) == animated)
            ItemGrid::DrawSlotItem(item, originX + CellX(i), originY + CellY(top, i), countFont);
    }
}

void Trade::DrawLive() {
    DrawStatus(font, x + width - 39, y + OwnNameY, ownAccepted);
    DrawStatus(font, x + width - 39, y + PartnerNameY, partnerAccepted);
    const Mouse* mouse = core->GetMouse();
    // The drop mark shows only while a click is armed and the pointer is over an own cell.
    if (mouse && core->inputModes[InputClickArmed]) {
        const uint8_t cell = OwnSlotAt(mouse->x, mouse->y);
        if (cell < Cells) ItemGrid::PaintDropMark(render, x + CellX(cell), y + CellY(OwnTop, cell));
    }
    DrawOffer(own, OwnTop, true, x, y);
    DrawOffer(partnerOffer, PartnerTop, true, x, y);
}

void Trade::OnMouseDown(int32_t mx, int32_t my) {
    Window::OnMouseDown(mx, my);
    // Moving or resizing the window takes precedence over picking an item.
    if (dragging || resizing) return;
    const uint8_t cell = OwnSlotAt(mx, my);
    Item* item = ownSlots.ItemAt(cell);
    if (!item) return;
    core->drag.useItemX = ItemPlace::TradeSlot;
    core->drag.useItemY = ItemPlace::OwnOfferNumber;
    core->drag.useItemZ = cell;
    core->drag.dragTo = item;
    core->inputModes[InputThingPicked] = 1;
}

void Trade::OnMouseUp(int32_t mx, int32_t my) {
    Window::OnMouseUp(mx, my);
    Protocol* connection = core->activeConnection;
    // An armed click is a drop into the own offer, and it needs no connection.
    if (core->inputModes[InputClickArmed]) {
        const uint8_t cell = OwnSlotAt(mx, my);
        if (cell >= Cells) return;
        core->drag.dropX = ItemPlace::TradeSlot;
        core->drag.dropY = ItemPlace::OwnOfferNumber;
        core->drag.dropZ = cell;
        const bool withinOffer =
            core->drag.useItemX == ItemPlace::TradeSlot && core->drag.useItemY == core->drag.dropY;
        // A full offer refuses drops, except a move within the own offer when it holds exactly
        // Cells items.
        if (own.size() >= Cells && !(withinOffer && own.size() == Cells)) {
            core->AddNotification(NoteRefusal, "You've got no more trade slots.");
            return;
        }
        core->DropThing();
        return;
    }
    if (!connection) return;
    const uint8_t ownCell = OwnSlotAt(mx, my), partnerCell = PartnerSlotAt(mx, my);
    // A picked item on the own grid is looked at; otherwise a filled partner cell under the
    // pointer is.
    if (core->inputModes[InputThingPicked]) {
        if (Item* item = ownSlots.ItemAt(ownCell))
            connection->SendLookSlotItem(ItemPlace::OwnOfferNumber, ownCell,
                                         uint16_t(item->shapeId));
    } else if (partnerCell < partnerOffer.size() && partnerOffer[partnerCell]) {
        connection->SendLookSlotItem(ItemPlace::PartnerOfferNumber, partnerCell,
                                     uint16_t(partnerOffer[partnerCell]->shapeId));
    }
}

void Trade::OnCommand(Button* button) {
    if (button->id == ButtonId::Close || button->id == ButtonId::Cancel) {
        OnSubmit();
    } else if (button->id == AcceptButton) {
        // The acceptance is set before the server answers, and any later change to either offer
        // clears it.
        ownAccepted = 1;
        if (core->activeConnection) core->activeConnection->SendTradeAccept();
    }
}

void Trade::OnSubmit() {
    // Any Split window still open, such as one choosing a count, closes first.
    if (Window* split = core->FindWindow(WindowType::Split)) split->Close();
    if (core->activeConnection) core->activeConnection->SendTradeCancel();
    core->RemoveWindow(this);
}
