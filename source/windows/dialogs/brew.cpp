/*
 * Runs the brewing window and its crafting twin from one class, each instance steered by a
 * BrewKind that supplies captions, picture, container number and the two requests to send. The
 * server fills and empties the ten owned slots through PutItem, ReplaceItem and RemoveItem. A
 * mouse press records a slot as a drag source in the Core. A release either drops onto a slot or
 * asks to look at its item.
 */
#include "windows/dialogs/brew.h"

#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/itemplace.h"

namespace {

constexpr int32_t MainX = 197, MainY = 86, ComponentX = 46, ComponentY = 88, ComponentStep = 38;
constexpr int32_t PictureWidth = 180;
constexpr uint32_t LabelColour = 0xE0E0E0E0;

void DrawSkin(Render* render, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) {
    render->DrawSkinPart(x, y, sx, sy, w, h, SkinAtlasId);
}

// The brewing and the crafting window differ in their title and type id only.
const DialogDescriptor& RegisterKind(const char* title, uint32_t typeId) {
    return Dialog::Register({title, typeId, 357, 272, FontId::Text, 0, 1});
}

}  // namespace

const BrewKind Brew::Brewing = {RegisterKind("Brewing", Brew::TypeId),
                                "brew",
                                "Bottle",
                                0,
                                199,
                                251,
                                ItemPlace::BrewSlot,
                                &Protocol::SendBrew,
                                &Protocol::SendBrewClose};
const BrewKind Craft::Crafting = {RegisterKind("Crafting", Craft::TypeId),
                                  "craft",
                                  "Tool",
                                  199,
                                  173,
                                  252,
                                  ItemPlace::CraftSlot,
                                  &Protocol::SendCraft,
                                  &Protocol::SendCraftClose};

Brew::Brew(Core* core) : Brew(core, Brewing) {}

Brew::Brew(Core* core, const BrewKind& kind) : Dialog(core, kind.descriptor), kind(kind) {
    Build();
}

Craft::Craft(Core* core) : Brew(core, Crafting) {}

Brew::~Brew() {
    for (Item* item : slots) delete item;
}

void Brew::Build() {
    Dialog::Build();
    countFont = core->GetFont(FontId::Small);
    AddPushButton(12, height - 28, ButtonId::Cancel, "cancel");
    AddPushButton(width - 66, height - 28, ButtonId::Ok, kind.actionCaption);
    AddCloseButton();
    // Slot 0 is the bottle or tool. The loops add components column by column, so index 1 sits at
    // (46, 88), 2 at (46, 126) and 4 at (84, 88), filling indices 1 to 9.
    slotRects = {{MainX, MainY, 36, 36, 0}};
    for (int32_t sx = ComponentX; sx < 160; sx += ComponentStep)
        for (int32_t sy = ComponentY; sy < 202; sy += ComponentStep)
            slotRects.push_back({sx, sy, 36, 36, uint8_t(slotRects.size())});
    // Rebuilding frees any stored items and leaves all ten slots empty.
    for (Item* item : slots) delete item;
    slots.assign(SlotCount, nullptr);
}

// An index of 255 from SlotAt, or any other index past the list, reads as no item.
Item* Brew::ItemAt(uint8_t slot) const { return slot < slots.size() ? slots[slot] : nullptr; }

void Brew::PutItem(Item* item, uint8_t slot) {
    if (slot >= SlotCount) {
        delete item;
        return;
    }
    // Deleting a null slot does nothing, so putting an item into an empty slot just stores it.
    delete slots[slot];
    slots[slot] = item;
    dirty = 1;
}

void Brew::RemoveItem(uint8_t slot) {
    if (slot >= SlotCount || !slots[slot]) return;
    delete slots[slot];
    slots[slot] = nullptr;
    dirty = 1;
}

void Brew::ReplaceItem(Item* item, uint8_t slot) {
    RemoveItem(slot);
    PutItem(item, slot);
}

uint8_t Brew::SlotAt(int32_t px, int32_t py) const {
    return ItemGrid::SlotAt(slotRects, px - x, py - y);
}

void Brew::PaintContent() {
    PaintBoxBackground();
    // The picture sits 39 pixels above the frame's bottom. With a height of 272 it starts at y 34
    // for brewing (199 high) and at y 60 for crafting (173 high).
    DrawSkin(render, width - 193, height - 39 - kind.pictureHeight, 640, kind.pictureSy,
             PictureWidth, kind.pictureHeight);
    if (font) {
        font->DrawTextCentered(215, 58, kind.mainLabel, LabelColour);
        font->DrawTextCentered(102, 58, "Components", LabelColour);
    }
    ItemGrid::PaintFrame(render, 38, 80, 3, 3);
    DrawSkin(render, 44, 86, 299, 240, 116, 116);
    ItemGrid::PaintFrame(render, MainX - 6, MainY - 6, 1, 1);
    ItemGrid::PaintSlot(render, MainX, MainY, true);
    for (const ItemGrid::SlotRect& rect : slotRects) {
        Item* item = slots[rect.index];
        // Animated items are left for DrawLive, which draws them every frame. An empty main slot
        // shows a placeholder picture instead.
        if (item && !item->animated) ItemGrid::DrawSlotItem(item, rect.x, rect.y, countFont);
        else if (!item && rect.index == 0) DrawSkin(render, rect.x, rect.y, 295, 144, 36, 36);
    }
}

void Brew::DrawLive() {
    for (const ItemGrid::SlotRect& rect : slotRects)
        if (Item* item = slots[rect.index]; item && item->animated)
            ItemGrid::DrawSlotItem(item, x + rect.x, y + rect.y, countFont);
    const Mouse* mouse = core->GetMouse();
    if (mouse && core->inputModes[InputClickArmed]) {
        const uint8_t slot = SlotAt(mouse->x, mouse->y);
        if (slot < SlotCount)
            ItemGrid::PaintDropMark(render, x + slotRects[slot].x, y + slotRects[slot].y);
    }
}

void Brew::OnMouseDown(int32_t mx, int32_t my) {
    // A press that started a move or a resize of the window does not pick an item.
    Window::OnMouseDown(mx, my);
    if (dragging || resizing) return;
    const uint8_t slot = SlotAt(mx, my);
    Item* item = ItemAt(slot);
    if (!item) return;
    // The pick is recorded as item place, container and slot, together with the item itself, for
    // the Core's later drop.
    core->drag.useItemX = kind.itemX;
    core->drag.useItemY = kind.container;
    core->drag.useItemZ = slot;
    core->drag.dragTo = item;
    core->inputModes[InputThingPicked] = 1;
}

void Brew::OnMouseUp(int32_t mx, int32_t my) {
    Window::OnMouseUp(mx, my);
    const uint8_t slot = SlotAt(mx, my);
    if (slot >= SlotCount) return;
    // With a click armed, the release is a drop onto this slot. Otherwise, a release over an item
    // while a thing is picked asks the server to look at it.
    if (core->inputModes[InputClickArmed]) {
        core->drag.dropX = kind.itemX;
        core->drag.dropY = kind.container;
        core->drag.dropZ = slot;
        core->DropThing();
    } else if (Item* item = ItemAt(slot);
               item && core->inputModes[InputThingPicked] && core->activeConnection) {
        core->activeConnection->SendLookSlotItem(uint8_t(kind.container), slot,
                                                 uint16_t(item->shapeId));
    }
}

void Brew::OnCommand(Button* button) {
    // Close and Cancel go through OnSubmit, so the server hears of the close as well.
    if (button->id == ButtonId::Close || button->id == ButtonId::Cancel) OnSubmit();
    else if (button->id == ButtonId::Ok && core->activeConnection)
        (core->activeConnection->*kind.sendAction)();
}

void Brew::OnSubmit() {
    if (core->activeConnection) (core->activeConnection->*kind.sendClose)();
    core->RemoveWindow(this);
}
