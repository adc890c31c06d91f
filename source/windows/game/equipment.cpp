/*
 * The equipment window keeps one owned item pointer per slot in `items`, indexed by slot byte, and
 * one `EquipmentCell` per slot in `cells`, both laid out by Build. The server's changes reach the
 * slots through ReplaceItem and RemoveItem; PutItem only destroys what it is given. A press reads
 * `core->inputModes` in a fixed order: use-with, then use target, then spell targeting, then the
 * title drag, the owner's resize strip, and finally picking up the item under the pointer. The
 * release that follows drops, looks or shows a tooltip. Paint caches the static grid and the
 * status strip, and Draw adds the animated items, the action key labels and the hover mark each
 * frame. Build must run before Paint or Draw, because both index `items` by cell slot without a
 * bounds check.
 */
#include "windows/game/equipment.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/core.h"
#include "core/keynames.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/game/hudbar.h"
#include "windows/game/slotitem.h"
#include "windows/toolkit/itemgrid.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/itemplace.h"
#include "world/notification.h"

namespace {

using ItemPlace::EquipmentSlot;

// The window height in a column and, with neither column nor owner, the default; beside an owner
// it takes the owner's height instead.
constexpr int32_t HudHeight = 239;
// Cells are 36 pixels square on a 40-pixel pitch, and the 2-pixel Margin of SlotAt fills each
// 4-pixel gap exactly. Column 0's hit area spans 10 to 50 and column 1's spans 50 to 90, so no
// point falls between cells or lies in two of them.
constexpr int32_t Columns = 3, Rows = 5, Cell = 40, CellSize = 36, Margin = 2;
// In the HUD layout the grid starts 20 pixels lower than in the plain layout, which leaves room
// for the health bar above it.
constexpr int32_t CellLeft = 12, HudTop = 26, PlainTop = 6, GridInset = 6;
// The empty picture of the cell in column c and row r sits at (295 + 36c, 36r) in the skin atlas.
constexpr int32_t EmptySkinX = 295, EmptySkinStep = 36;
// The last row's empty slots show the plain empty cell instead of a picture of their own.
// Slots 12 to 14 hold what the three action keys use: their cells carry the keys' names, and
// an empty one shows a plain picture.
constexpr uint8_t FirstActionSlot = 12;
// Skin coordinates of the cell background, the plain empty cell, and the frame that marks a drop
// target.
constexpr int32_t CellSkinX = 256, FilledSkinY = 56, EmptySkinY = 96, TargetSkinY = 136;
// A press in the top 22 pixels starts a drag of a movable window; a press in the owner's top 6
// pixels resizes the owner.
constexpr int32_t TitleDrag = 22, OwnerStrip = 6;
// The health bar of the HUD layout, filled from this skin column.
constexpr int32_t BarWidth = 138;
constexpr uint16_t HealthSkinX = 222;
// The status strip: one 12 x 12 icon per 14-pixel row.
constexpr int32_t StripWidth = 16, StripHeight = 208, IconSize = 12, IconRow = 14;
// Only 164 of the strip's 208 pixels answer the mouse, so rows 0 to 11 can be hit, and row 11 only
// in part.
constexpr int32_t StatusHitWidth = 14, StatusHitHeight = 164;
// The top byte is alpha, as in Field's fade, so the strip gets a faint black wash.
constexpr uint32_t StripFill = 0x20000000;
const char* const UseWithText = "You need to select an item to use it with.";
const char* const NoPickText = "Unable to pick an equipment item.";

}  // namespace

// `panel` is null when the owner is not a Panel (such as the console) or there is no owner. Build
// runs at once so that the cells and the slot vector exist before any call.
Equipment::Equipment(Core* core, Window* owner) : Panellist(core, owner) {
    panel = dynamic_cast<Panel*>(owner);
    Build();
}

// The window owns every stored item; empty slots hold null.
Equipment::~Equipment() {
    for (Item* item : items) delete item;
}

bool Equipment::HudLayout() const { return core->options.widescreen && core->options.inventory; }

int32_t Equipment::Top() const { return HudLayout() ? HudTop : PlainTop; }

// Three placements: at the top of its column, at the right end of the owner, or free with a
// default size. Build can run again, so the cells are rebuilt for the current layout while the
// items are kept.
void Equipment::Build() {
    ResetKeepingColumn();
    if (panel) {
        MoveToColumnTop();
        height = HudHeight;
    } else if (owner) {
        x = owner->x + owner->width - Panel::ColumnWidth;
        y = owner->y;
        width = Panel::ColumnWidth;
        height = owner->height;
    } else {
        width = Panel::ColumnWidth;
        height = HudHeight;
    }
    BuildFixedFrame("Equipment", TypeId);
    contentX = 0;
    cells.clear();
    // Cells are pushed in slot order (slot = 3 x row + column), so `cells[slot].slot == slot`,
    // which Draw relies on. Row 4 gives slots 12 to 14, the action slots.
    for (int32_t row = 0; row < Rows; ++row)
        for (int32_t column = 0; column < Columns; ++column)
            cells.push_back({CellLeft + Cell * column, Top() + Cell * row, CellSize, CellSize,
                             EmptySkinX + EmptySkinStep * column, EmptySkinStep * row,
                             uint8_t(Columns * row + column)});
    // A rebuild keeps the stored items; only the first build creates the 15 empty slots.
    if (items.empty()) items.assign(SlotCount, nullptr);
}

void Equipment::Place(int32_t screenWidth, int32_t screenHeight) {
    if (panel) {
        Panellist::Place(screenWidth, screenHeight);
        return;
    }
    // Without a column, the HUD layout pins the window to the bottom right corner of the screen;
    // otherwise it follows the owner's right end.
    if (HudLayout()) {
        x = screenWidth - Panel::ColumnWidth;
        y = screenHeight - HudHeight;
        height = HudHeight;
    } else if (owner) {
        x = owner->x + owner->width - Panel::ColumnWidth;
        y = owner->y;
        height = owner->height;
    }
    Refresh();
}

void Equipment::OnCommand(Button*) {}

// --- Slots ---------------------------------------------------------------------------------------

void Equipment::PutItem(Item* item, uint8_t) { delete item; }

// Sets `dirty` so the cached paint is redone, then returns the old pointer and leaves null behind;
// slots past the grid return null and change nothing.
Item* Equipment::ClearSlot(uint8_t slot) {
    if (slot >= SlotCount) return nullptr;
    dirty = 1;
    return std::exchange(items[slot], nullptr);
}

// The new item is stored only after the old one is taken out and destroyed; a slot past the grid
// would have nowhere to hold it, so it is destroyed.
void Equipment::ReplaceItem(Item* item, uint8_t slot) {
    if (slot >= SlotCount) {
        delete item;
        return;
    }
    delete ClearSlot(slot);
    items[slot] = item;
}

void Equipment::RemoveItem(uint8_t slot) { delete ClearSlot(slot); }

// Bounds-checked, so NoSlot (255) from SlotAt yields null.
Item* Equipment::ItemAt(uint8_t slot) const { return slot < items.size() ? items[slot] : nullptr; }

// The point is made relative to the content area, and the first cell whose widened rectangle
// contains it wins.
uint8_t Equipment::SlotAt(int32_t px, int32_t py) const {
    const int32_t dx = px - x - contentX, dy = py - y;
    for (const EquipmentCell& cell : cells)
        if (dx >= cell.x - Margin && dx < cell.x + cell.w + Margin && dy >= cell.y - Margin &&
            dy < cell.y + cell.h + Margin)
            return cell.slot;
    return NoSlot;
}

// `u` is measured from 2 pixels inside the strip's left edge and `v` from 1 pixel above its first
// icon. For example, in the plain layout dy = 30 gives v = 22 and row 1, so the second active
// effect is the one hit.
int32_t Equipment::StatusAt(int32_t px, int32_t py) const {
    const int32_t dx = px - x - contentX, dy = py - y;
    const int32_t u = contentX == 0 ? dx - width + 19 : dx - 8;
    const int32_t v = dy - 8 - (HudLayout() ? 19 : 0);
    if (u < 0 || u >= StatusHitWidth || v < 0 || v >= StatusHitHeight) return -1;
    int32_t row = v / IconRow;
    // Entry 0 has no icon.
    for (size_t i = 1; i < core->statusEffects.size(); ++i)
        if (core->statusEffects[i].active && row-- == 0) return int32_t(i);
    return -1;
}

int32_t Equipment::HealthFill(int32_t hp, int32_t maxHp) {
    // Negative hp or maxHp counts as 0 before the unsigned conversion, so neither value can wrap.
    return FilledWidth(uint64_t(std::max(hp, 0)), uint64_t(std::max(maxHp, 0)), BarWidth);
}

// --- Mouse ---------------------------------------------------------------------------------------

void Equipment::OnMouseDown(int32_t mx, int32_t my) {
    uint8_t* modes = core->inputModes;
    const uint8_t slot = SlotAt(mx, my);
    Item* item = ItemAt(slot);
    // Use-with: a filled slot becomes the use target. An empty cell only ends the mode, and only a
    // press outside every cell explains itself.
    if (modes[InputUseWith]) {
        modes[InputUseWith] = modes[InputClickArmed] = 0;
        if (item) {
            core->drag.dropX = EquipmentSlot;
            core->drag.dropY = 0;
            core->drag.dropZ = slot;
            core->UseThing(uint16_t(item->shapeId));
        } else if (slot == NoSlot) {
            core->AddNotification(NoteRefusal, UseWithText);
        }
        return;
    }
    // The server is waiting for a target: either the slot item is sent, or the use is refused and
    // cancelled.
    if (modes[InputTarget]) {
        modes[InputTarget] = modes[InputClickArmed] = 0;
        Protocol* connection = core->activeConnection;
        if (item) {
            if (connection) connection->SendUseWithSlot(0, slot, uint16_t(item->shapeId));
            return;
        }
        core->AddNotification(NoteRefusal, NoPickText);
        if (connection) connection->SendUseCancel();
        return;
    }
    // Spell targeting is left armed; the press does nothing else here.
    if (modes[InputSpellTarget]) return;
    if (movable && mx >= x && mx < x + width && my >= y && my < y + TitleDrag) {
        dragging = 1;
        anchorX = mx - x;
        anchorY = my - y;
        return;
    }
    // A press in the owner's top strip resizes the owner, measured from its right edge; in
    // widescreen the press is swallowed instead.
    if (owner && !panel && my > owner->y && my <= owner->y + OwnerStrip) {
        if (core->options.widescreen) return;
        owner->resizing = 1;
        owner->anchorX = mx - (owner->x + owner->width);
        owner->anchorY = my - owner->y;
        core->activeWindow = owner;
        core->SetCursor(SizingCursor);
        return;
    }
    // The item under the press is held with its place (equipment, 0, slot), and InputThingPicked
    // tells the release that a thing is held.
    if (!item) return;
    HoldSlotItem(core, {EquipmentSlot, 0, slot}, item);
    modes[InputThingPicked] = 1;
}

void Equipment::ShowTooltip(const std::string& text) {
    const Mouse* mouse = core->GetMouse();
    core->AddWindow(new Look(core, "", text, mouse ? mouse->x : 0, mouse ? mouse->y : 0, 1));
}

void Equipment::OnMouseUp(int32_t mx, int32_t my) {
    // In a column a release ends any drag or resize and puts the window back at `homeY`; the
    // release that ends a drag does nothing more.
    if (panel) {
        const bool dragged = dragging;
        dragging = resizing = 0;
        y = homeY;
        if (dragged) return;
    }
    const uint8_t* modes = core->inputModes;
    const uint8_t slot = SlotAt(mx, my);
    // With no drop armed, or while a spell is being aimed, the release either shows a tooltip or,
    // when a thing was picked here, looks at the slot's item.
    if (!modes[InputClickArmed] || modes[InputSpellTarget]) {
        if (!modes[InputThingPicked]) {
            const int32_t dx = mx - x - contentX, dy = my - y;
            // The health bar's hit area spans dx 5 to width - 19 and dy 5 to 22.
            if (HudLayout() && dx > 4 && dx < width - 18 && dy >= 5 && dy < 23) {
                ShowTooltip(core->maxHp > 0 ? "Health:  " + std::to_string(core->hp) + " / " +
                                                  std::to_string(core->maxHp)
                                            : "You seem to be dead.");
                return;
            }
            const int32_t status = StatusAt(mx, my);
            if (status >= 0 && !core->statusEffects[size_t(status)].name.empty())
                ShowTooltip(core->statusEffects[size_t(status)].name);
            return;
        }
        if (Item* item = ItemAt(slot))
            if (Protocol* connection = core->activeConnection)
                connection->SendLookSlotItem(0, slot, uint16_t(item->shapeId));
        return;
    }
    // An armed drop outside every cell is ignored; inside a cell, the equipment slot becomes the
    // drop target.
    if (slot == NoSlot) return;
    core->drag.dropX = EquipmentSlot;
    core->drag.dropY = 0;
    core->drag.dropZ = slot;
    core->DropThing();
}

void Equipment::OnRightClick(int32_t mx, int32_t my) {
    if (panel && my >= y && my < y + titleHeight) {
        auto* menu = new Action(core, this, name, 0);
        AddPanelMenu(menu);
        menu->Open(mx, my);
        core->AddWindow(menu);
        return;
    }
    // Outside widescreen, a right click at or above the bottom of the owner's top strip is
    // ignored.
    if (!core->options.widescreen && owner && my <= owner->y + OwnerStrip) return;
    const uint8_t slot = SlotAt(mx, my);
    if (Item* item = ItemAt(slot)) {
        RightClickSlotItem(core, this, {EquipmentSlot, 0, slot}, item, mx, my, OpenColumn(panel));
        return;
    }
    // A status menu opens only where there is no cell and `hudstatus` is on. It carries the
    // effect's index and offers to toggle the effect's place on the HUD.
    if (slot != NoSlot || !core->options.hudstatus) return;
    const int32_t status = StatusAt(mx, my);
    if (status < 0) return;
    const StatusEffect& effect = core->statusEffects[size_t(status)];
    if (effect.name.empty()) return;
    auto* menu = new Action(core, this, effect.name, uint32_t(status));
    menu->AddEntry(ActionCode::ToggleConditionOnHud,
                   effect.shown ? "Hide from HUD" : "Show on HUD");
    menu->Open(mx, my);
    core->AddWindow(menu);
}

void Equipment::OnHover(int32_t mx, int32_t my) {
    // Hover is handed to the owner, if there is one.
    if (owner) owner->OnHover(mx, my);
}

// --- Painting and drawing ------------------------------------------------------------------------

void Equipment::PaintHealthBar() {
    PaintHudBar(render, font, BarWidth, HealthFill(core->hp, core->maxHp), HealthSkinX, core->hp,
                core->maxHp);
}

void Equipment::PaintStatusStrip() {
    // The strip lies at the right edge when the content starts at 0, and otherwise at x 6. Each
    // active effect takes the next 14-pixel row, and its icon is column `index - 1` of a strip of
    // 12-pixel icons.
    const int32_t stripX = contentX == 0 ? width - 21 : 6, top = Top();
    render->DrawBox(stripX, top, StripWidth, StripHeight, 0);
    render->FillRect(stripX + 1, top + 1, StripWidth - 2, StripHeight - 2, StripFill);
    int32_t row = 0;
    for (const StatusEffect& effect : core->statusEffects) {
        if (!effect.active || effect.index == 0) continue;  // entry 0 has no icon
        render->DrawSkinPart(stripX + 2, top + 3 + IconRow * row++,
                             IconSize * int32_t(effect.index - 1), 0, IconSize, IconSize,
                             SkinStatusIconsImage);
    }
}

void Equipment::Paint() {
    // Animated items are skipped here and drawn by Draw every frame, outside the cached picture.
    PaintCached([this] {
        if (HudLayout()) {
            render->DrawFrame3(0, 0, width, VisibleHeight());
            PaintHealthBar();
        }
        // The frame's pieces put its corner 6 pixels above and left of the first cell: drawn from
        // the cells' top, it would cut across the first row and gape under the last.
        ItemGrid::PaintFrame(render, contentX + CellLeft - GridInset, Top() - GridInset, Columns,
                             Rows);
        for (const EquipmentCell& cell : cells) {
            const int32_t cx = cell.x + contentX;
            render->DrawSkinPart(cx, cell.y, CellSkinX, FilledSkinY, CellSize, CellSize,
                                 SkinAtlasId);
            // Unchecked index: Build gives `items` all 15 slots.
            Item* item = items[cell.slot];
            if (!item) {
                // Slots 0 to 11 show their own empty picture; the action slots show the plain
                // empty cell.
                if (cell.slot < FirstActionSlot)
                    render->DrawSkinPart(cx, cell.y, cell.iconX, cell.iconY, CellSize, CellSize,
                                         SkinAtlasId);
                else
                    render->DrawSkinPart(cx, cell.y, CellSkinX, EmptySkinY, CellSize, CellSize,
                                         SkinAtlasId);
            } else if (!item->animated) {
                ItemGrid::DrawSlotItem(item, cx, cell.y, font);
            }
        }
        PaintStatusStrip();
    });
}

void Equipment::Draw() {
    // Nothing is drawn while the test walker runs. In widescreen without `inventory`, only the
    // drag line of the HUD layout can be drawn.
    if (core->testWalker.testing) return;
    if (HudLayout()) DrawDragLine();
    if (core->options.widescreen && !core->options.inventory) return;
    DrawSurface();
    DrawButtons();
    for (const EquipmentCell& cell : cells) {
        Item* item = items[cell.slot];
        if (item && item->animated)
            ItemGrid::DrawSlotItem(item, x + cell.x + contentX, y + cell.y, font);
    }
    // Slot 12 + a labels action a, bound to key KeyAction1 + a. The label is drawn at the cell's
    // right edge, 1 pixel down; slot 13, for example, shows the name of KeyAction1 + 1.
    if (font)
        for (const EquipmentCell& cell : cells) {
            if (cell.slot < FirstActionSlot) continue;
            const uint32_t action = cell.slot - FirstActionSlot;
            DrawKeyLabel(render, font, x + cell.x + contentX + CellSize, y + cell.y + 1,
                         actionKeyNames[action].Name(core->keys[KeyAction1 + action]));
        }
    const Mouse* mouse = core->GetMouse();
    if (!mouse || !IsUnderMouse()) return;
    const uint8_t slot = SlotAt(mouse->x, mouse->y);
    if (slot == NoSlot) return;
    // Valid because cells are stored in slot order.
    const EquipmentCell& cell = cells[slot];
    const int32_t cx = x + cell.x + contentX, cy = y + cell.y;
    // An armed drop marks the cell under the pointer as its target; otherwise a filled cell gets
    // the item's hover mark.
    if (core->inputModes[InputClickArmed]) {
        render->DrawSkinPart(cx, cy, CellSkinX, TargetSkinY, CellSize, CellSize, SkinAtlasId);
    } else if (Item* item = items[slot]) {
        ItemGrid::DrawHoverMark(item, cx, cy, font);
    }
}
