/*
 * Shows one open container as a grid of three 40-pixel columns, in one of two modes chosen by
 * whether a panel column was given. Docked in the column, it has a title bar, buttons, resizing
 * and a scroll bar; floating, it is a loot window at the mouse that sizes itself to its items and
 * fades out on a timer. The window owns its Item objects, and the put, remove and replace calls
 * keep slotCount and the content height in step with them. Mouse handlers map a point to a slot
 * through SlotAt and pass picks, drops, use-with targets and looks on to Core's drag state and the
 * connection. Paint caches the frame and cells into a surface, and Draw adds animated items and
 * the hover mark each frame under the same clip and scroll offset.
 */
#include "windows/game/container.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "assets/shape.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/platform.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/game/action.h"
#include "windows/game/equipment.h"
#include "windows/game/slotitem.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/itemgrid.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/itemplace.h"
#include "world/notification.h"

namespace {

using ItemPlace::ContainerSlot;
using ItemPlace::EquipmentSlot;

// Cell is the pitch between cells; CellImage is the 36-pixel skin image drawn in each.
constexpr int32_t Columns = 3, Cell = 40, CellImage = 36;
// A row of cells, and what the frame adds around the rows of a panel window.
constexpr int32_t PanelFrame = 34, ShrunkFrame = 31, LootFrame = 22, LootWidth = 156;
constexpr int32_t ScrollInset = 28, ScrollPadding = 6;
// The content area of a panel window: below the title band, above the bottom edge.
constexpr int32_t ContentTop = 20, ContentBottomInset = 6;
// The grid's frame lies 6 pixels outside the cells; its bottom line is 8 pixels high.
constexpr int32_t GridInset = 6, GridLine = 8;
// The ".." button shows the arrow of the skin column the ability bar's previous-page arrow uses.
constexpr int32_t ParentSkinX = 160;
// Title width kept clear for the buttons, the extra room when the ".." button is shown, and how
// much narrower a cut title is made so the ".." it gains still fits.
constexpr int32_t TitleRoom = 51, ParentRoom = 18, CutSlack = 6;
// A press or hover within this many pixels of the bottom edge resizes the window.
constexpr int32_t ResizeBand = 6;
// The picked item goes to this equipment slot: the bag the loot is moved into.
constexpr uint8_t BagSlot = 2;
constexpr uint8_t MoveToSlotMode = 1;
// A full container still takes a drop onto a matching stack whose count is at most this.
constexpr uint32_t MaxStackBelowFull = 999;
// Skin atlas coordinates of the cell images: filled, empty, past the slot count, and the
// drop-target frame.
constexpr int32_t CellSkinX = 256, FilledSkinY = 56, EmptySkinY = 96, DisabledSkinY = 16,
                  TargetSkinY = 136;
constexpr uint32_t TitleColour = 0xFFFFFFFF;
constexpr uint32_t WideFill = 0xA0000000, LootShade = 0xA0000000, LootGlow = 0x50FFFFFF;
// The loot window's life: fade in, stay, fade out, end; hovering holds it at HoldMs.
constexpr uint64_t FadeMs = 256, HoldMs = 9000, FadeOutMs = 9744, LifeMs = 10000;
// Pixels of the sideways shake that Highlight starts.
constexpr int32_t ShakeAmplitude = 5;
constexpr double Pi = 3.14159265358979323846;
// Offset of the first loot cell from the loot window's corner.
constexpr int32_t LootCellOrigin = 13;

const char* const FullText = "This container is full.";
const char* const NoBagText = "No container to move the loot to.";
const char* const UseWithText = "You need to select an item to use it with.";
const char* const NoPickText = "Unable to pick an container item.";

// Rounds up: 7 slots need 3 rows, 0 slots none.
int32_t Rows(uint32_t slots) { return int32_t((slots + Columns - 1) / Columns); }

uint16_t ItemId(const Item* item) { return uint16_t(item->shapeId); }

}  // namespace

// A window from the saved layout: restored stays set, so its close sends nothing until Reopen ties
// it to a container the server has opened. It starts with no items.
Container::Container(Core* core, Panel* panel, uint8_t index, uint8_t slotCount)
    : Panellist(core, panel),
      containerIndex(index),
      slotCount(slotCount),
      openedSlotCount(slotCount),
      restored(1) {
    this->panel = panel;
    Build();
}

// Takes ownership of items; with a null panel, Build makes a floating loot window.
Container::Container(Core* core, Panel* panel, uint8_t index, uint32_t iconShapeId,
                     uint8_t hasParent, uint8_t slotCount, std::string title,
                     std::vector<Item*> items)
    : Panellist(core, panel),
      containerIndex(index),
      slotCount(slotCount),
      openedSlotCount(slotCount),
      hasParent(hasParent),
      iconShapeId(iconShapeId),
      items(std::move(items)) {
    this->panel = panel;
    name = std::move(title);
    Build();
}

Container::~Container() {
    // A menu of this window outlives it: it no longer acts on it.
    for (Window* window : core->windows)
        if (window->owner == this && window->typeId == WindowType::Action) {
            window->owner = nullptr;
            window->state = 3;
        }
    // An armed click whose used item came from this container stops pointing dragTo at it, since
    // ClearItems deletes this container's items just below.
    if (core->inputModes[InputClickArmed] && core->drag.useItemX == ContainerSlot &&
        core->drag.useItemY == containerIndex)
        core->drag.dragTo = nullptr;
    ClearItems();
    delete std::exchange(icon, nullptr);
}

// 20 slots make 7 rows: 7 * 40 + 34 = 314.
int32_t Container::HeightForSlots(uint32_t slots) { return Rows(slots) * Cell + PanelFrame; }

void Container::Build() {
    const int32_t h = HeightForSlots(slotCount);
    // The panel pointer is kept across ResetLayout, ClearButtons and the scroll bar's removal,
    // then set back, since it decides between docked and floating below.
    Panel* column = panel;
    ResetLayout();
    ClearButtons();
    core->RemoveWindow(std::exchange(scroll, nullptr));
    panel = column;
    if (panel) {
        MoveToColumnTop();
    } else {
        // A loot window opens at the mouse, or at 0, 0 without one.
        const Mouse* mouse = core->GetMouse();
        x = mouse ? mouse->x : 0;
        y = mouse ? mouse->y : 0;
        width = LootWidth;
    }
    height = h;
    homeY = y;
    movable = resizable = panel ? 1 : 0;
    floating = panel ? 0 : 1;
    pinned = pinnedBottom = 0;
    contentX = 0;
    delete std::exchange(icon, nullptr);

    if (name.empty()) name = "Container";
    contentHeight = h;
    scrollTotal = h - ScrollInset;
    typeId = TypeId;
    windowId = containerIndex;
    titleHeight = TitleBand;
    minHeight = MinimumHeight;
    openedAt = core->frameTimeMs;

    const int32_t itemCount = int32_t(items.size());
    // When at least a whole row would stay empty, the window starts shorter: 20 slots with 5 items
    // give 2 * 40 + 31 = 111, kept at or above MinimumHeight.
    if (itemCount <= int32_t(slotCount) - Columns)
        height = std::min(height, std::max(MinimumHeight, Rows(itemCount) * Cell + ShrunkFrame));
    // The limit option caps the starting height at slotLimit rows; the 64-bit product keeps a
    // large limit from overflowing.
    if (core->options.limit) {
        const int64_t limitHeight = int64_t{core->slotLimit} * Cell + ShrunkFrame;
        height = int32_t(std::min<int64_t>(height, std::max<int64_t>(MinimumHeight, limitHeight)));
    }

    CreateSurface();
    BuildIcon();
    font = core->GetFont(FontId::Small);
    // Loot windows get no scroll bar, buttons or title treatment.
    if (floating) return;
    scrollTotal = contentHeight - ScrollInset;
    AddScrollBar();
    // Close, minimise and maximise wear the looks of every title bar: rows 80, 96 and 112 of the
    // skin atlas, normal, hover and pressed side by side at x 0, 18 and 36. Read as skin columns
    // at x 80 and 96 with the looks at rows 18 and 36, they would be cut from the pieces of the
    // skinned frame this very window is painted with (its corners at (93, 18) and (108, 18), its
    // bottom edge at (96, 19)); the ".." arrow's column at x 160 is free and is read that way.
    AddCloseButton();
    AddCollapseButton();
    ApplyTitle();
}

void Container::BuildIcon() {
    // The icon is made only for a shape Core finds; Build, Reopen and the destructor delete it.
    if (iconShapeId != 0 && core->GetShape(iconShapeId))
        icon = new Item(core, iconShapeId, 0, 0, 0, 0, 1, ItemIdle);
}

void Container::ApplyTitle() {
    if (name.empty()) name = "Container";
    RemoveButton(ParentButton);
    // The ".." button is removed and added again on each call, so its place follows the current
    // width.
    if (hasParent) AddArrowButton(width - 57, 3, ParentButton, ParentSkinX, 18, 16, {1, 1, 16, 14});
    bool wordStart = true;
    // Capitalises each word in name itself, so "golden bag" stays "Golden Bag" afterwards.
    for (char& c : name) {
        if (wordStart) c = char(std::toupper(uint8_t(c)));
        wordStart = c == ' ';
    }
    if (!font) return;
    const int32_t room = width - TitleRoom - (hasParent ? ParentRoom : 0);
    // A title that does not fit room is cut to what fits in 6 fewer pixels, plus "..". At width
    // 176 with a parent, room is 107 and the cut part fits 101 pixels.
    if (font->LastFitIndex(name, room) < int32_t(name.size()) - 1)
        name = name.substr(0, size_t(std::max(0, font->LastFitIndex(name, room - CutSlack) + 1))) +
               "..";
}

std::string Container::Serialize() {
    // The slot count is appended after the panel's own fields.
    return Panellist::Serialize() + "," + std::to_string(slotCount);
}

void Container::OnColumnClose() { TellServerOfClose(); }

// A window of the saved layout that the server has not opened is no container of the server's,
// and its close says nothing: the server may be opening that number just then (the backpack it
// opens on entering, after the first area has closed the restored windows), and a close request
// reaching it after that opening would close the container the client goes on showing.
void Container::TellServerOfClose() {
    if (!restored && core->activeConnection)
        core->activeConnection->SendContainerClose(containerIndex);
}

// --- Items ---------------------------------------------------------------------------------------

void Container::ClearItems() {
    // The vector is emptied before the deletes, so items never holds a deleted pointer.
    for (Item* item : std::exchange(items, {})) delete item;
}

void Container::Reopen(uint32_t newIconShapeId, uint8_t newHasParent, uint8_t newSlotCount,
                       const std::string& newTitle) {
    // Reuses this window for a container the server has opened: restored is cleared, so its close
    // is sent from now on.
    ClearItems();
    delete std::exchange(icon, nullptr);
    restored = 0;
    slotCount = openedSlotCount = newSlotCount;
    name = newTitle;
    iconShapeId = newIconShapeId;
    hasParent = newHasParent;
    contentHeight = HeightForSlots(slotCount);
    // The window is only shrunk here, never grown, and a height below MinimumHeight closes a
    // docked window through ApplyContentHeight.
    if (contentHeight < height) ApplyContentHeight(contentHeight);
    scrollTotal = contentHeight - ScrollInset;
    if (scroll) scroll->SetTotal(scrollTotal);
    BuildIcon();
    if (!floating) ApplyTitle();
    Refresh();
}

void Container::AddItem(Item* item) { PutItem(item, 0); }

void Container::PutItem(Item* item, uint8_t index) {
    if (!item) return;
    // An index past the end appends.
    items.insert(items.begin() + std::min<size_t>(index, items.size()), item);
    dirty = 1;
    if (floating) {
        FitToItems();
        return;
    }
    // A docked window grows its slot count to the item count, at most 255. Eight slots and a ninth
    // item give 9 slots, still 3 rows, so FollowItemCount finds the height unchanged.
    if (items.size() > slotCount) {
        slotCount = uint8_t(std::min<size_t>(items.size(), 255));
        FollowItemCount();
    }
}

void Container::FollowItemCount() {
    const int32_t needed = HeightForSlots(slotCount);
    if (needed == contentHeight) return;
    contentHeight = needed;
    // When the new height is below MinimumHeight, the window has been closed and the scroll bar is
    // left as it was.
    if (!ApplyContentHeight(contentHeight)) return;
    // Rows * 40 + 6 equals contentHeight - ScrollInset, the total used elsewhere.
    scrollTotal = Rows(slotCount) * Cell + ScrollPadding;
    if (scroll) scroll->SetTotal(scrollTotal);
}

void Container::RemoveItem(uint8_t index) {
    if (index >= items.size()) return;
    delete RemoveItemAt(index);
    if (floating) {
        FitToItems();
        return;
    }
    // The slot count falls back with the items but never below the opened count. Opened at 8 and
    // grown to 10, removing one gives 9; below 8 items it stays 8.
    if (items.size() >= openedSlotCount) {
        slotCount = uint8_t(items.size());
        FollowItemCount();
    }
}

// In place, not a removal and an insertion: removing the only item of a loot window would start
// its fade-out, and the window would close with the new item in it.
void Container::ReplaceItem(Item* item, uint8_t index) {
    if (!item) return;
    if (index >= items.size()) {
        PutItem(item, index);
        return;
    }
    delete std::exchange(items[index], item);
    dirty = 1;
}

// Unlike RemoveItem, leaves slotCount, the height and a loot window's size alone.
void Container::EmptySlot(uint8_t index) { delete RemoveItemAt(index); }

// The caller owns the returned item; an index past the end gives null.
Item* Container::RemoveItemAt(uint8_t index) {
    if (index >= items.size()) return nullptr;
    Item* item = items[index];
    items.erase(items.begin() + index);
    dirty = 1;
    return item;
}

Item* Container::ItemAt(uint8_t index) const {
    return index < items.size() ? items[index] : nullptr;
}

void Container::FitToItems() {
    const uint32_t n = uint32_t(items.size());
    if (n == 0) {
        // A loot window that lost its last item goes from state 1 to 2, which DrawLoot treats as
        // fading out.
        if (state == 1) state = 2;
        return;
    }
    slotCount = openedSlotCount = uint8_t(std::min<uint32_t>(n, 255));
    // With 5 items: width 3 * 40 + 22 = 142, height 2 * 40 + 22 = 102.
    width = int32_t(std::min<uint32_t>(n, Columns)) * Cell + LootFrame;
    height = Rows(n) * Cell + LootFrame;
    contentHeight = height;
    Refresh();
}

void Container::SetGeometry(int32_t px, int32_t py) {
    x = px;
    y = homeY = py;
    // Restarts the loot window's life clock.
    openedAt = core->frameTimeMs;
    FitToItems();
}

bool Container::ApplyContentHeight(int32_t newHeight) {
    // Returns false when the height is too low, after closing a docked window that is not
    // collapsed; without a panel, nothing is resized.
    if (newHeight < MinimumHeight) {
        if (!collapsed && panel) panel->Close(this, false);
        return false;
    }
    if (panel) SetHeightClamped(newHeight);
    return true;
}

void Container::Highlight() {
    // Only loot windows shake; DrawLoot reads flashStart.
    if (!floating) return;
    flashActive = 1;
    flashStart = core->frameTimeMs;
}

uint8_t Container::SlotAt(int32_t px, int32_t py) const {
    int32_t dx, dy;
    // Each mode first rejects points outside its cell area, with its own margins.
    if (floating) {
        dx = px - x - contentX - 12;
        dy = py - y - 8;
        if (dx < 0 || dx >= width - 25 || dy < 0 || dy >= height - 21) return NoSlot;
    } else {
        dx = px - x - contentX - 11;
        dy = py - y - 21;
        if (dx < 0 || dx >= width - Cell || dy < 0 || dy >= height - ScrollInset) return NoSlot;
    }
    // Six pixels are taken off and the scroll position added, so rows scrolled out of view still
    // count.
    const int32_t row = dy - 6 + ScrollPosition();
    if (row < 0) return NoSlot;
    // Docked at scroll 0, a point 85 pixels right of x + contentX + 11 and 50 below y + 21 gives
    // row 44, so slot 1 * 3 + 2 = 5. Slots past the items are returned too; callers check.
    const int32_t slot = row / Cell * Columns + dx / Cell;
    return slot < NoSlot ? uint8_t(slot) : NoSlot;
}

int32_t Container::ScrollPosition() const { return scroll ? std::max(0, scroll->position) : 0; }

// The bottom edge takes the content area's last grid line of height. A window as high as whole
// rows and ShrunkFrame is 3 pixels short of the grid's own line under its last row: the edge
// lies on that line instead, over no part of the row or of the counts drawn at its foot.
int32_t Container::BottomEdgeTop() const {
    const int32_t inside = height - ContentBottomInset - GridLine;
    // With 3 rows, height 151 and scroll 0: inside is 137, and ((20 - 137) % 40 + 40) % 40 is 3,
    // within the 3-pixel allowance, so the edge sits at 140.
    const int32_t toGridLine = ((ContentTop - ScrollPosition() - inside) % Cell + Cell) % Cell;
    return toGridLine <= PanelFrame - ShrunkFrame ? inside + toGridLine : inside;
}

// --- Title-bar buttons ---------------------------------------------------------------------------

void Container::OnCommand(Button* button) {
    Protocol* connection = core->activeConnection;
    switch (button->id) {
        case ButtonId::Close:
            if (panel) {
                // Deletes this window, and sends the close through OnColumnClose.
                panel->Close(this, true);
                return;
            }
            // A loot window sends its own close and marks itself and its scroll bar with state 3.
            TellServerOfClose();
            state = 3;
            if (scroll) scroll->state = 3;
            return;
        case ParentButton:
            if (connection) connection->SendContainerUp(containerIndex);
            return;
        case ButtonId::Collapse:
        case ButtonId::Expand: Panellist::OnCommand(button); return;
        default: return;
    }
}

const char* Container::NoRoomText() const { return "Not enough space to maximise this container."; }

// --- Mouse ---------------------------------------------------------------------------------------

void Container::Pick(uint8_t slot) {
    Item* item = ItemAt(slot);
    if (!item) return;
    // The item is held under its container place, index and slot. InputThingPicked lets OnMouseUp
    // treat a release on it as a click.
    HoldSlotItem(core, {ContainerSlot, containerIndex, slot}, item);
    core->inputModes[InputThingPicked] = 1;
}

void Container::OnMouseDown(int32_t mx, int32_t my) {
    uint8_t* modes = core->inputModes;
    // Clicks are ignored while a spell awaits its target.
    if (modes[InputSpellTarget]) return;
    const uint8_t slot = SlotAt(mx, my);
    if (floating) {
        Pick(slot);
        return;
    }
    const bool busy = collapsed || dragging || resizing;
    if (modes[InputUseWith]) {
        // The use-with mode ends on this click, whatever it hits.
        modes[InputUseWith] = modes[InputClickArmed] = 0;
        if (busy) return;
        // A click on an empty cell ends the mode silently; a point outside the cells or past
        // slotCount gets the refusal note.
        if (slot >= items.size() && slot != NoSlot && slot < slotCount) return;  // an empty cell
        if (Item* item = ItemAt(slot)) {
            core->drag.dropX = ContainerSlot;
            core->drag.dropY = containerIndex;
            core->drag.dropZ = slot;
            core->UseThing(ItemId(item));
        } else {
            core->AddNotification(NoteRefusal, UseWithText);
        }
        return;
    }
    if (modes[InputTarget]) {
        modes[InputTarget] = modes[InputClickArmed] = 0;
        Protocol* connection = core->activeConnection;
        // A collapsed, dragged or resized window gives no item, so the use is refused and
        // cancelled with the server.
        Item* item = busy ? nullptr : ItemAt(slot);
        if (item) {
            if (connection) connection->SendUseWithSlot(containerIndex, slot, ItemId(item));
            return;
        }
        core->AddNotification(NoteRefusal, NoPickText);
        if (connection) connection->SendUseCancel();
        return;
    }
    // A press on the title band starts a drag even when collapsed; resizing and picking need the
    // window open.
    if (movable && mx >= x && mx < x + width && my >= y && my < y + TitleBand) {
        dragging = 1;
        anchorX = mx - x;
        anchorY = my - y;
    }
    if (collapsed) return;
    if (resizable && my >= y + height - ResizeBand && my < y + height) {
        resizing = 1;
        // anchorY keeps the pointer's offset from the bottom, so OnResize sets the height to my -
        // anchorY.
        anchorY = my - height;
        core->SetCursor(SizingCursor);
    }
    if (dragging || resizing) return;
    Pick(slot);
}

void Container::OnMouseUp(int32_t mx, int32_t my) {
    dragging = resizing = 0;
    // The window's y goes back to homeY on release.
    y = homeY;
    if (collapsed) return;
    const uint8_t* modes = core->inputModes;
    const uint8_t slot = SlotAt(mx, my);
    // Without an armed click, releasing over an item after a pick counts as a click on it; with
    // one, the held thing is dropped on the slot.
    if (!modes[InputClickArmed] || modes[InputSpellTarget]) {
        if (modes[InputThingPicked] && ItemAt(slot)) ClickItem(slot);
        return;
    }
    if (core->drag.dragTo) DropOn(slot);
}

void Container::ClickItem(uint8_t slot) {
    // Callers pass a slot that holds an item.
    Item* item = ItemAt(slot);
    // Space in a docked window drops the held thing into the equipment's bag slot.
    if (!floating && KeyHeld(VK_SPACE)) {
        core->drag.dropX = EquipmentSlot;
        core->drag.dropY = 0;
        core->drag.dropZ = BagSlot;
        core->DropThing();
        return;
    }
    if (floating && !AnyModifierHeld()) {
        auto* equipment = dynamic_cast<Equipment*>(core->equipmentWindow);
        // The move goes ahead without an equipment window, when the bag slot is filled, or when
        // the item is itself a container. Only a non-container with an empty bag slot is refused,
        // with a shake.
        if (!equipment || equipment->ItemAt(BagSlot) || (item->shape && item->shape->container)) {
            core->drag.moveCount = item->count;
            core->drag.dropX = EquipmentSlot;
            core->drag.dropY = 0;
            core->drag.dropZ = BagSlot;
            core->MoveThing(item, false, false, MoveToSlotMode);
            return;
        }
        Highlight();
        core->AddNotification(NoteRefusal, NoBagText);
        return;
    }
    // Any other click, or a modified click in a loot window, asks the server to look at the item.
    if (Protocol* connection = core->activeConnection)
        connection->SendLookSlotItem(containerIndex, slot, ItemId(item));
}

void Container::DropOn(uint8_t slot) {
    // Past the cells the drop names no slot, and Core's drop position would still be the last one.
    if (slot >= slotCount) return;
    const auto* held = static_cast<const Item*>(core->drag.dragTo);
    const bool full = items.size() >= slotCount;
    // A full container refuses unless the held item's source index is this container's and the
    // item count equals slotCount. Otherwise the drop must merge into a same-shape stack of at
    // most 999, or go into a container item.
    if (full && (core->drag.useItemY != containerIndex || items.size() != slotCount)) {
        const Item* target = ItemAt(slot);
        if (!target) return;
        const bool stacks = held->shapeId == target->shapeId && target->shape &&
                            target->shape->stackable && target->count <= MaxStackBelowFull;
        if (!stacks && !(target->shape && target->shape->container)) {
            core->AddNotification(NoteRefusal, FullText);
            return;
        }
    }
    core->drag.dropX = ContainerSlot;
    core->drag.dropY = containerIndex;
    core->drag.dropZ = slot;
    core->DropThing();
}

void Container::OnDoubleClick(int32_t mx, int32_t my) {
    // Acts only on a docked window's title band.
    if (floating || mx < x || mx >= x + width || my < y || my >= y + TitleBand) return;
    if (Button* button = FindButton(collapsed ? ButtonId::Expand : ButtonId::Collapse))
        OnCommand(button);
}

void Container::OnRightClick(int32_t mx, int32_t my) {
    // A right-click on a docked title band opens the window menu, an Action window the destructor
    // detaches when it is owned by this one.
    if (!floating && my >= y && my < y + TitleBand) {
        auto* menu = new Action(core, this, name, containerIndex);
        menu->AddEntry(ActionCode::StackContainer, "Auto-Stack Contents");
        menu->AddEntry(ActionCode::None, "-");
        AddPanelMenu(menu);
        menu->Open(mx, my);
        core->AddWindow(menu);
        return;
    }
    const uint8_t slot = SlotAt(mx, my);
    Item* item = ItemAt(slot);
    if (!item) {
        // A right-click on an empty part of a loot window goes through to the field window.
        if (floating && slot >= items.size() && core->fieldWindow)
            core->fieldWindow->OnRightClick(mx, my);
        return;
    }
    RightClickSlotItem(core, this, {ContainerSlot, containerIndex, slot}, item, mx, my,
                       OpenColumn(panel));
}

void Container::OnHover(int32_t, int32_t my) {
    if (floating) return;
    const uint8_t* modes = core->inputModes;
    // The sizing cursor is not shown while any selection mode is active.
    if (modes[InputClickArmed] || modes[InputSpellTarget] || modes[InputUseWith] ||
        modes[InputTradeSelect] || modes[InputPartySelect])
        return;
    if (my >= y + height - ResizeBand && my < y + height) core->SetCursor(SizingCursor);
}

void Container::OnResize(int32_t, int32_t my) {
    if (!resizing || floating) return;
    // The height stays between MinimumHeight and the full content height.
    SetHeightClamped(std::min(contentHeight, std::max(MinimumHeight, my - anchorY)));
}

void Container::OnWheel(int32_t, int32_t, int32_t delta) {
    if (!scroll) return;
    // Any non-positive delta scrolls down.
    if (delta > 0) scroll->StepUp();
    else scroll->StepDown();
}

// --- Painting and drawing ------------------------------------------------------------------------

int32_t Container::CellX(uint32_t slot) const {
    // Docked cells start 12 pixels into the content, loot cells at 13. Slot 4 is column 1, row 1,
    // so in a loot window it sits at 53, 53.
    const int32_t left = floating ? LootCellOrigin : contentX + 2 * GridInset;
    return left + int32_t(slot % Columns) * Cell;
}

int32_t Container::CellY(uint32_t slot) const {
    const int32_t top = floating ? LootCellOrigin : ContentTop + GridInset;
    return top + int32_t(slot / Columns) * Cell;
}

void Container::PaintCells() {
    const uint32_t cells = uint32_t(Rows(slotCount) * Columns);
    for (uint32_t slot = 0; slot < cells; ++slot) {
        const int32_t cx = CellX(slot), cy = CellY(slot);
        if (slot < items.size()) {
            render->DrawSkinPart(cx, cy, CellSkinX, FilledSkinY, CellImage, CellImage, SkinAtlasId);
            Item* item = items[slot];
            // Docked windows leave animated items out of the cached surface; DrawAnimatedItems
            // draws them each frame.
            if (floating || !item->animated) ItemGrid::DrawSlotItem(item, cx, cy, font);
        } else if (slot < slotCount) {
            render->DrawSkinPart(cx, cy, CellSkinX, EmptySkinY, CellImage, CellImage, SkinAtlasId);
        } else if (!floating || slotCount >= 4) {
            render->DrawSkinPart(cx, cy, CellSkinX, DisabledSkinY, CellImage, CellImage,
                                 SkinAtlasId);
        }
    }
}

void Container::Paint() {
    // Draws into the cached surface, in window coordinates.
    PaintCached([this] {
        if (floating) {
            render->DrawGradientBox(0, 0, width, height, LootShade, LootShade);
            render->DrawGradientBox2(0, 0, width, height, LootGlow, LootGlow);
            PaintCells();
            return;
        }
        // Without the widescreen option, or with inventory set, the full frame is drawn; otherwise
        // edges over a translucent fill.
        if (!core->options.widescreen || core->options.inventory) {
            render->DrawFrame3(0, 0, width, VisibleHeight());
        } else {
            render->DrawFrame3Edges(0, 0, width, VisibleHeight());
            render->FillRect(3, 3, width - 6, VisibleHeight() - 6, WideFill);
        }
        if (font) font->DrawText(8, 6, name, TitleColour);
        if (collapsed) return;
        const int32_t gridLeft = contentX + GridInset;
        // The grid and cells are clipped to the content area and moved up by the scroll position.
        GFX_PushClip();
        GFX_SetClip(float(gridLeft), float(ContentTop), float(width - ScrollInset),
                    float(height - ContentTop - ContentBottomInset));
        GFX_SetOrigin(0, float(-ScrollPosition()));
        ItemGrid::PaintFrame(render, gridLeft, ContentTop, Columns, Rows(slotCount));
        PaintCells();
        GFX_SetOrigin(0, float(ScrollPosition()));
        GFX_PopClip();
        // The rows scrolled or cut off end under a closed edge.
        ItemGrid::PaintTopEdge(render, gridLeft, ContentTop, Columns);
        ItemGrid::PaintBottomEdge(render, gridLeft, BottomEdgeTop(), Columns);
        if (scroll) DrawScrollTrack();
    });
}

void Container::DrawAnimatedItems(int32_t shift) {
    // Draws in screen coordinates, moved sideways by shift during a loot window's shake.
    for (size_t slot = 0; slot < items.size(); ++slot)
        if (items[slot]->animated)
            ItemGrid::DrawSlotItem(items[slot], x + shift + CellX(uint32_t(slot)),
                                   y + CellY(uint32_t(slot)), font);
}

void Container::DrawHoverMark() {
    const Mouse* mouse = core->GetMouse();
    if (!mouse || !IsUnderMouse()) return;
    const uint8_t slot = SlotAt(mouse->x, mouse->y);
    if (slot == NoSlot) return;
    const int32_t cx = x + CellX(slot), cy = y + CellY(slot);
    // While a drop is armed, and always in a loot window, any cell within slotCount gets the
    // target frame, empty or not.
    if (floating || core->inputModes[InputClickArmed]) {
        if (slot < slotCount)
            render->DrawSkinPart(cx, cy, CellSkinX, TargetSkinY, CellImage, CellImage, SkinAtlasId);
        return;
    }
    if (Item* item = ItemAt(slot)) ItemGrid::DrawHoverMark(item, cx, cy, font);
}

void Container::Draw() {
    // Nothing is drawn during a test walk or once closed.
    if (core->testWalker.testing || state == 3) return;
    if (floating) {
        DrawLoot();
        return;
    }
    if (!core->options.widescreen || core->options.inventory) DrawDragLine();
    DrawSurface();
    if (!collapsed) {
        GFX_PushClip();
        // Uses the same clip and scroll offset as Paint, so live items line up with the cached
        // cells.
        GFX_SetClip(float(x + contentX + GridInset), float(y + ContentTop),
                    float(width - ScrollInset), float(height - ContentTop - ContentBottomInset));
        GFX_SetOrigin(0, float(-ScrollPosition()));
        DrawAnimatedItems(0);
        DrawHoverMark();
        GFX_SetOrigin(0, float(ScrollPosition()));
        GFX_PopClip();
    }
    DrawButtons();
    if (!collapsed && scroll) scroll->OnMouseMove(x, y);
}

void Container::CloseLoot() {
    TellServerOfClose();
    state = 3;
}

void Container::DrawLoot() {
    const uint64_t now = core->frameTimeMs;
    // The age never goes below zero, even when openedAt lies ahead of now.
    const auto age = [&] { return now - std::min(now, openedAt); };
    bool fading = state == 2;
    if (!fading) {
        // Hovering holds the age at 9000 ms. This runs only when not fading, so hovering after the
        // fade has begun by time alone, at age 9800 for example, sets it back to 9000.
        if (IsUnderMouse() && age() > HoldMs) openedAt = now - HoldMs;
        // Activating the field window starts the fade at once.
        fading = core->activeWindow && core->activeWindow->typeId == WindowType::Field;
    }
    // Fading jumps the age to 9744 unless it is already later, leaving 256 ms of fade.
    if (fading && age() < FadeOutMs) openedAt = now - FadeOutMs;
    if (age() >= LifeMs) {
        CloseLoot();
        return;
    }
    int32_t shift = 0;
    if (flashActive) {
        const uint64_t elapsed = now - std::min(now, flashStart);
        if (elapsed > flashDuration) {
            flashActive = 0;
        } else {
            const double step = double(flashDuration) / double(flashSteps);
            // Each step of flashDuration / flashSteps is half a sine period, so the shake swings
            // up to 5 pixels and is back at 0 at each step's end.
            shift = int32_t(std::sin(double(elapsed) / step * Pi) * ShakeAmplitude);
        }
    }
    const uint64_t t = age();
    // Alpha climbs from 0 to 255 over the first 256 ms, holds, then is 10000 - t capped at 255,
    // reaching 0 as the window closes.
    const uint32_t alpha = t < FadeMs      ? uint32_t(t)
                           : t < FadeOutMs ? 255
                                           : uint32_t(std::min<uint64_t>(255, LifeMs - t));
    if (surface)
        GfxDriver::DrawTargetTinted(float(x + shift), float(y), alpha << 24 | 0xFFFFFF, surface);
    // Animated items and the hover mark are drawn only at full opacity.
    if (t >= FadeMs && t < FadeOutMs) {
        DrawAnimatedItems(shift);
        DrawHoverMark();
    }
}
