/*
 * Runs an ability bar that keeps up to 12 pages of 12 slots, each holding an ability from
 * Core::spells or an item in a container window. It lays itself out as a horizontal strip or as a
 * 3 x 4 grid with a mana bar, depending on whether it sits in a side column and on the widescreen
 * and panel options. OnOpen fills the pages from the server's slot list, CastSlot and the mouse
 * handlers act on the current page, and AssignSlot sends each change to the server and grows or
 * shrinks pageCount. Core::barSlot is shared with the abilities book and with Draw, which marks
 * the cell of a pending targeted cast. Paint caches the frame and the empty cells, and Draw puts
 * contents, key labels and buttons over them each frame.
 */
#include "windows/game/spellbar.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "assets/shape.h"
#include "core/core.h"
#include "core/keynames.h"
#include "core/mouse.h"
#include "core/platform.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/look.h"
#include "windows/dialogs/spellbook.h"
#include "windows/game/action.h"
#include "windows/game/container.h"
#include "windows/game/hudbar.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/itemgrid.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/notification.h"
#include "world/spell.h"

namespace {

// Outer sizes of the two layouts. The strip's 508 holds twelve 40-pixel cells starting 6 pixels
// in, with room at the right end for the page buttons placed at x 490.
constexpr int32_t GridWidth = 156, GridHeight = 199, StripWidth = 508, StripHeight = 48;
// The bar is centred on its x + 244 (246 while built); placed 23 pixels into its owner, or 53
// above the bottom in the wide layout.
constexpr int32_t HalfBar = 244, BuildHalfBar = 246, OwnerInset = 23, WideBottom = 53;
// The 3 columns by 4 rows give the 12 slots of a page. Cells step 40 pixels but their pictures are
// 36, and SlotAt treats the 4-pixel gaps as no slot.
constexpr int32_t GridColumns = 3, GridRows = 4, Cell = 40, CellSize = 36;
// Top-left of slot 0's picture relative to the window; CellX adds contentX to the grid offset but
// not to the strip offset.
constexpr int32_t GridLeft = 12, GridTop = 31, StripLeft = 6, StripTop = 6;
// A hit is tested one pixel before the grid's cell pictures, two past the strip's.
constexpr int32_t GridHitLeft = 11, GridHitTop = 30, StripHit = 8;
// A press in the top 22 rows starts a drag, and a press in the owner's top 6 rows resizes the
// owner. In the classic layout the page buttons hide when the owner is narrower than 845 pixels.
constexpr int32_t TitleDrag = 22, OwnerStrip = 6, MinOwnerWidthForButtons = 845;
// Source rectangles in the skin atlas: the empty cell picture and the marker of a pending targeted
// cast share one column.
constexpr int32_t CellSkinX = 256, EmptySkinY = 96, TargetSkinY = 136;
// The mana bar of the grid layout, filled from this skin column, and the band its tooltip
// answers in.
constexpr int32_t BarLeft = 9, BandTop = 5, BandBottom = 23, BandInset = 4;
// The mana bar's skin column, passed to PaintHudBar.
constexpr uint16_t ManaSkinX = 216;
// Refusal text shared by the self-targeted and the autocast paths of CastSlot.
const char* const CoolingText = "Please wait while cooling down.";

}  // namespace

// panel is the owner only when the owner is a Panel (a side column), and null otherwise; it must
// be set before Build, whose layout and button placement depend on it.
Spellbar::Spellbar(Core* core, Window* owner) : Panellist(core, owner) {
    panel = dynamic_cast<Panel*>(owner);
    Build();
}

// In a side column the bar takes the grid whatever the options: the column is 156 pixels wide,
// and a strip of twelve 40-pixel cells there would show three and a part of the fourth.
bool Spellbar::GridLayout() const {
    // Outside a column the grid is used only in widescreen with the panel option; widescreen
    // without it still gets the strip over the field.
    return panel || (core->options.widescreen && core->options.panel);
}

// Sets position and size for one of three layouts, builds the frame and the two page buttons, and
// empties every page; the pages stay empty until OnOpen fills them.
void Spellbar::Build() {
    ResetKeepingColumn();
    // Without an owner the strip is centred on the display's client width from origin 0.
    const int32_t ownerX = owner ? owner->x : 0, ownerY = owner ? owner->y : 0;
    const int32_t ownerW = owner ? owner->width : core->display.clientWidth;
    if (panel) {
        // In a column only the height is fixed here; the column decides x, y and width.
        MoveToColumnTop();
        height = GridHeight;
    } else if (core->options.widescreen && core->options.panel) {
        x = 0;
        y = core->display.clientHeight - GridHeight;
        width = GridWidth;
        height = GridHeight;
    } else {
        // Worked: an owner at x 0 that is 1000 wide gives 0 + 422 - 246 = 176, so the bar's
        // middle, 176 + 246, lands at 422.
        x = ownerX + (ownerW - GridWidth) / 2 - BuildHalfBar;
        y = core->options.widescreen ? core->display.clientHeight - WideBottom
                                     : ownerY + OwnerInset;
        width = StripWidth;
        height = StripHeight;
    }
    BuildFixedFrame("Abilities", TypeId);
    // Both arrows are created at 0,0 with their own skin columns (160 and 177); PlaceButtons then
    // moves them to the layout's position.
    for (uint32_t id : {PreviousPageButton, NextPageButton})
        AddArrowButton(0, 0, id, id == PreviousPageButton ? 160 : 177, 17, 18, {1, 1, 16, 15});
    PlaceButtons();
    page = 0;
    pageCount = 1;
    pages = {};
}

void Spellbar::FollowBarOption() {
    // With the option on, nothing happens when the bar already lives in a column or its owner is
    // not a Panel; otherwise the owner column takes it in and pins it.
    if (core->options.bar) {
        auto* column = dynamic_cast<Panel*>(owner);
        if (panel || !column) return;
        column->Insert(this);
        column->Pin(this, false);
    } else if (Panel* column = panel) {
        // Turning the option off takes the bar out and keeps the column as owner, so a later call
        // finds it again through the dynamic_cast above.
        column->TakeOut(this);
        owner = column;
    }
}

void Spellbar::PlaceButtons() {
    Button* previous = FindButton(PreviousPageButton);
    Button* next = FindButton(NextPageButton);
    // Returns quietly when called before the buttons exist.
    if (!previous || !next) return;
    // x is the column's scroll edge, 135 in the grid, or 490 at the strip's right end; the
    // next-page arrow sits 18 pixels below the previous one.
    const int32_t buttonX = panel ? ScrollEdgeX() : GridLayout() ? 135 : 490;
    const int32_t buttonY = GridLayout() ? 26 : 7;
    previous->x = next->x = buttonX;
    previous->y = buttonY;
    next->y = buttonY + 18;
}

void Spellbar::Place(int32_t screenWidth, int32_t screenHeight) {
    if (panel) {
        // In a column Panellist lays the bar out, and the buttons are placed again because the
        // scroll edge can move.
        Panellist::Place(screenWidth, screenHeight);
        PlaceButtons();
        return;
    }
    if (core->options.widescreen) {
        if (core->options.panel) {
            // The widescreen grid keeps the x of 0 set by Build and only follows the bottom edge.
            y = screenHeight - GridHeight;
        } else {
            x = screenWidth / 2 - HalfBar;
            y = screenHeight - WideBottom;
        }
    } else if (owner) {
        // Worked: an owner at x 10 on a 1000-wide screen gives 10 + 490 - 244 = 256, which centres
        // the bar on 500.
        x = owner->x + (screenWidth - 2 * owner->x) / 2 - HalfBar;
        y = owner->y + OwnerInset;
        // Button visibility changes only in this classic branch; the other layouts keep whatever
        // was set last.
        for (uint32_t id : {PreviousPageButton, NextPageButton})
            if (Button* button = FindButton(id))
                button->visible = owner->width >= MinOwnerWidthForButtons;
    }
}

void Spellbar::OnCommand(Button* button) {
    // The page is clamped to 0..pageCount-1, and any other button id still sets dirty.
    if (button->id == PreviousPageButton) page = std::max(0, page - 1);
    if (button->id == NextPageButton) page = std::min(pageCount - 1, page + 1);
    dirty = 1;
}

// The page count follows the highest slot the server names, one empty page after it; slots past
// the last page are ignored.
void Spellbar::OnOpen() {
    // An empty list leaves the current pages and page as they are.
    if (core->spellPairs.empty()) return;
    pages = {};
    int32_t highestPage = -1;
    for (const SpellBarEntry& pair : core->spellPairs) {
        // Slots at or past 144 (12 pages of 12) are dropped.
        if (pair.slot >= MaxPages * SlotsPerPage) continue;
        // Worked: slot 25 goes to page 2, position 1.
        BarEntry& entry = pages[pair.slot / SlotsPerPage][pair.slot % SlotsPerPage];
        // When no spell has the pair's value the entry stays unused, yet its page still counts
        // toward highestPage below.
        for (Spell* spell : core->spells) {
            if (spell->id != pair.value) continue;
            entry.ability = spell;
            entry.used = 1;
        }
        highestPage = std::max(highestPage, int32_t(pair.slot / SlotsPerPage));
    }
    // Worked: a highest page of 2 gives 4 pages, the last one empty; the count is capped at 12.
    pageCount = std::min(int32_t(MaxPages), highestPage + 2);
    // Keeps the page shown unless it now lies past the end.
    page = std::min(page, pageCount - 1);
    dirty = 1;
}

Spell* Spellbar::SpellAt(uint32_t slotOnPage) const {
    // Reads only the current page.
    if (slotOnPage >= SlotsPerPage) return nullptr;
    return pages[size_t(page)][slotOnPage].ability;
}

// --- Casting and assigning -----------------------------------------------------------------------

void Spellbar::CancelArmedTarget() {
    // Acts only while targeting is on, so the armed-click flag of an item drag alone is left
    // untouched.
    if (!core->inputModes[InputSpellTarget]) return;
    core->inputModes[InputSpellTarget] = core->inputModes[InputClickArmed] = 0;
    core->SetCursor(ArrowCursor);
}

void Spellbar::CastSlot(uint8_t slot, bool atCursor) {
    if (slot >= SlotsPerPage) return;
    const BarEntry& entry = pages[size_t(page)][slot];
    if (!entry.used) return;
    Spell* spell = entry.ability;
    if (!spell) {
        // An entry with no ability is an item. It is used only while its container window is found
        // and holds an item whose shape is not itself a container.
        Container* window = core->FindContainerWindow(entry.container);
        const Item* item = window ? window->ItemAt(entry.itemSlot) : nullptr;
        if (item && !(item->shape && item->shape->container) && core->activeConnection)
            core->activeConnection->SendUseSlotItem(entry.container, entry.itemSlot,
                                                    uint16_t(item->shapeId));
        return;
    }
    // Unusable abilities are refused before any targeting state changes.
    if (!spell->usable) {
        core->AddNotification(NoteRefusal, "This spell/feat is not useable.");
        return;
    }
    // A press while spell->sent is set does nothing.
    if (spell->sent) return;
    // barSlot is stored across pages: page 2, position 3 gives 27, and Draw divides it back to
    // find the cell to mark.
    core->barSlot = uint8_t(uint32_t(page) * SlotsPerPage + slot);
    core->targetingSpell = spell;
    uint8_t* modes = core->inputModes;
    // A toggled ability first drops any pending target, then is switched using the bar slot.
    if (spell->stays) {
        CancelArmedTarget();
        spell->ToggleArmed(core->barSlot);
        return;
    }
    // A self-targeted ability casts at once, or is refused while cooling down.
    if (spell->targetsSelf) {
        CancelArmedTarget();
        if (spell->IsCoolingDown()) core->AddNotification(NoteRefusal, CoolingText);
        else spell->Cast(core->barSlot);
        return;
    }
    Mouse* mouse = core->GetMouse();
    // With autocast a targeted ability fires at the pointer through a simulated click, unless it
    // is cooling down or an object is being moved.
    if (atCursor && core->options.autocast && mouse) {
        if (spell->IsCoolingDown()) {
            core->AddNotification(NoteRefusal, CoolingText);
        } else if (modes[InputClickArmed]) {
            core->AddNotification(NoteRefusal, "You cannot cast a spell while moving an object.");
        } else {
            modes[InputSpellTarget] = 1;
            mouse->SimulateLeftDown();
            mouse->SimulateLeftUp();
        }
        return;
    }
    // Otherwise targeting is armed with the cross cursor, and the next click picks the target.
    modes[InputSpellTarget] = modes[InputClickArmed] = 1;
    core->SetCursor(CrossCursor);
    core->AddNotification(NoteRefusal,
                          spell->TargetsCreature() ? "Select a creature." : "Select a target.");
}

void Spellbar::AssignSlot(Spell* spell) {
    // Set first, so every call repaints even when nothing changes.
    dirty = 1;
    // Here barSlot is a position on the current page, as OpenSpellbook stores it; values of 12 or
    // more do nothing.
    const uint8_t slot = core->barSlot;
    if (slot >= SlotsPerPage) return;
    BarEntry& entry = pages[size_t(page)][slot];
    // Assigning the ability already in the slot sends nothing.
    if (entry.ability == spell) return;
    // The server gets the slot counted across pages and the ability id, or 0 when clearing.
    if (Protocol* connection = core->activeConnection)
        connection->SendSpellbarSlot(uint8_t(uint32_t(page) * SlotsPerPage + slot),
                                     spell ? uint16_t(spell->id) : uint16_t(0));
    entry.ability = spell;
    entry.used = spell ? 1 : 0;
    // On the last page an assignment opens one more empty page, up to 12; clearing there keeps the
    // count.
    if (page == pageCount - 1) {
        if (spell && pageCount < int32_t(MaxPages)) ++pageCount;
        return;
    }
    // An assignment on an earlier page leaves the count alone.
    if (spell) return;
    // Clearing on an earlier page recounts from the last page with a used slot. A last used page
    // of 1 gives 3 pages, and no used slot at all gives 1.
    int32_t lastUsed = -1;
    for (int32_t p = 0; p < int32_t(MaxPages); ++p)
        for (const BarEntry& e : pages[size_t(p)])
            if (e.used) lastUsed = p;
    pageCount = std::min(int32_t(MaxPages), lastUsed + 2);
    // The page shown moves back if it now lies past the end.
    if (page >= pageCount) page = pageCount - 1;
}

void Spellbar::OpenSpellbook(uint8_t slot) {
    // Checked before the slot range, so the message shows for any slot.
    const bool anyUsable = std::any_of(core->spells.begin(), core->spells.end(),
                                       [](const Spell* spell) { return spell->usable; });
    if (!anyUsable) {
        core->ShowMessage("Abilities", "You have learned no abilities.", 0);
        return;
    }
    if (slot >= SlotsPerPage) return;
    // The book assigns through AssignSlot, which reads the slot from Core.
    core->barSlot = slot;
    // The book opens on the slot's current ability, or null for an empty slot.
    core->AddWindow(new Spellbook(core, this, SpellAt(slot)))->OnOpen();
}

// --- Mouse ---------------------------------------------------------------------------------------

uint8_t Spellbar::SlotAt(int32_t px, int32_t py) const {
    // Worked grid hit: dx 85 and dy 50 give column 2, row 1, slot 5. dx 38 falls in a gap (38 % 40
    // is at least 36) and gives NoSlot.
    if (GridLayout()) {
        const int32_t dx = px - x - contentX - GridHitLeft, dy = py - y - GridHitTop;
        if (dx < 0 || dy < 0 || dx % Cell >= CellSize || dy % Cell >= CellSize ||
            dx >= GridColumns * Cell || dy >= GridRows * Cell)
            return NoSlot;
        return uint8_t(dy / Cell * GridColumns + dx / Cell);
    }
    // Strip cells form a single row, so only dx picks the slot, and dy must fall within the
    // 36-pixel picture.
    const int32_t dx = px - x - StripHit, dy = py - y - StripHit;
    if (dx < 0 || dy < 0 || dx % Cell >= CellSize || dy >= CellSize ||
        dx >= int32_t(SlotsPerPage) * Cell)
        return NoSlot;
    return uint8_t(dx / Cell);
}

void Spellbar::OnMouseDown(int32_t mx, int32_t my) {
    // The drag anchor is the press point relative to the window.
    if (movable && mx >= x && mx < x + width && my >= y && my < y + TitleDrag) {
        dragging = 1;
        anchorX = mx - x;
        anchorY = my - y;
    }
    // Resizing the owner from the bar works only in the classic layout, and not while a click is
    // armed.
    if (core->inputModes[InputClickArmed] || core->options.widescreen || !owner) return;
    // A press in the owner's top strip starts the owner's resize, anchored to its right edge, and
    // makes the owner the active window.
    if (my > owner->y && my <= owner->y + OwnerStrip) {
        owner->resizing = 1;
        owner->anchorX = mx - (owner->x + owner->width);
        owner->anchorY = my - owner->y;
        core->activeWindow = owner;
        core->SetCursor(SizingCursor);
    }
}

void Spellbar::ShowTooltip(const std::string& title, const std::string& text,
                           std::vector<TextSegment> attributes) {
    // Without a mouse the tooltip opens at 0,0.
    const Mouse* mouse = core->GetMouse();
    core->AddWindow(new Look(core, title, text, std::move(attributes), {}, {}, 0,
                             mouse ? mouse->x : 0, mouse ? mouse->y : 0, 1));
}

void Spellbar::OnMouseUp(int32_t mx, int32_t my) {
    if (panel) {
        // In a column the bar snaps back to homeY on release, and a release that ends a drag does
        // nothing else.
        const bool dragged = dragging;
        dragging = resizing = 0;
        y = homeY;
        if (dragged) return;
    }
    // The mana tooltip answers where the grid draws the mana bar.
    const bool idle = !core->inputModes[InputClickArmed] && !(owner && owner->resizing);
    // Worked: with y at 100 the band answers for y 105 to 122, inset 4 pixels from each side.
    if (GridLayout() && idle && mx >= x + BandInset && mx < x + width - BandInset &&
        my >= y + BandTop && my < y + BandBottom) {
        // A maxMana below 1 shows the out-of-mana text instead of numbers.
        ShowTooltip("", core->maxMana >= 1 ? "Mana:  " + std::to_string(core->mana) + " / " +
                                                 std::to_string(core->maxMana)
                                           : "You are all out of mana.");
        return;
    }
    // Slot tooltips need a modifier key held.
    if (!AnyModifierHeld()) return;
    const uint8_t slot = SlotAt(mx, my);
    if (slot == NoSlot) return;
    const BarEntry& entry = pages[size_t(page)][slot];
    if (!entry.used) return;
    if (const Spell* spell = entry.ability) {
        std::vector<TextSegment> rows;
        // Rows whose value is empty are left out.
        for (const TextSegment& row : {TextSegment{Look::ManaCode, spell->manaText},
                                       TextSegment{Look::CooldownCode, spell->cooldownText},
                                       TextSegment{Look::TypeCode, spell->typeText}})
            if (!row.value.empty()) rows.push_back(row);
        ShowTooltip(spell->name, spell->description, std::move(rows));
        return;
    }
    // An item entry asks the server to look at the item instead of opening a tooltip here.
    Container* window = core->FindContainerWindow(entry.container);
    const Item* item = window ? window->ItemAt(entry.itemSlot) : nullptr;
    if (item && core->activeConnection)
        core->activeConnection->SendLookSlotItem(entry.container, entry.itemSlot,
                                                 uint16_t(item->shapeId));
}

void Spellbar::OnRightClick(int32_t mx, int32_t my) {
    // In a column, a right click on the title opens the panel menu; anywhere else it opens the
    // book for the slot under the pointer.
    if (panel && my >= y && my < y + titleHeight) {
        auto* menu = new Action(core, this, name, 0);
        AddPanelMenu(menu);
        menu->Open(mx, my);
        core->AddWindow(menu);
        return;
    }
    const uint8_t slot = SlotAt(mx, my);
    if (slot == NoSlot) return;
    core->barSlot = slot;
    OpenSpellbook(slot);
}

void Spellbar::OnHover(int32_t mx, int32_t my) {
    // Hover is handed on to the owner.
    if (owner) owner->OnHover(mx, my);
}

// --- Painting and drawing ------------------------------------------------------------------------

int32_t Spellbar::CellX(uint32_t slot) const {
    // Worked: slot 5 in the grid is column 2, so x is contentX + 12 + 80; in the strip it is 6 +
    // 200.
    return GridLayout() ? contentX + GridLeft + Cell * int32_t(slot % GridColumns)
                        : StripLeft + Cell * int32_t(slot);
}

int32_t Spellbar::CellY(uint32_t slot) const {
    // The row is slot / 3, so slot 5 gives 31 + 40 = 71; every strip cell has the same y.
    return GridLayout() ? GridTop + Cell * int32_t(slot / GridColumns) : StripTop;
}

void Spellbar::PaintManaBar() {
    // The bar spans the width less 9 pixels on each side, and negative mana or maxMana is clamped
    // to 0 before the fill width is computed.
    const int32_t barWidth = width - 2 * BarLeft;
    PaintHudBar(render, font, barWidth,
                FilledWidth(uint64_t(std::max(core->mana, 0)), uint64_t(std::max(core->maxMana, 0)),
                            barWidth),
                ManaSkinX, core->mana, core->maxMana);
}

void Spellbar::Paint() {
    // The cached part is the frame, the mana bar, the grid edge 6 pixels outside the first cell
    // and the twelve empty cells; Draw adds what changes from frame to frame.
    PaintCached([this] {
        if (GridLayout()) {
            render->DrawFrame3(0, 0, width, VisibleHeight());
            PaintManaBar();
            render->DrawFrame3Edges(contentX + GridLeft - 6, GridTop - 6, GridColumns * Cell,
                                    GridRows * Cell);
        } else {
            render->DrawFrame3Edges(0, 0, width, height);
        }
        for (uint32_t slot = 0; slot < SlotsPerPage; ++slot)
            render->DrawSkinPart(CellX(slot), CellY(slot), CellSkinX, EmptySkinY, CellSize,
                                 CellSize, SkinAtlasId);
    });
}

void Spellbar::DrawKeyLabel(uint32_t slot, int32_t cellX, int32_t cellY) {
    // Without the push option the skin's own label is drawn. With it, the name of the key bound to
    // F1 + slot is drawn, or nothing when there is no font.
    if (!core->options.push) {
        DrawSkinKeyLabel(render, cellX + 16, cellY + 26, slot);
        return;
    }
    if (!font) return;
    ::DrawKeyLabel(render, font, cellX + 33, cellY + 3,
                   keyNames[slot].Name(core->keys[KeyF1 + slot]));
}

void Spellbar::Draw() {
    // Nothing is drawn while the test walker runs.
    if (core->testWalker.testing) return;
    // In a column the drag line is drawn while dragging, even with the bar option off.
    if (panel && (core->options.bar || dragging)) DrawDragLine();
    if (!core->options.bar) return;
    DrawSurface();
    // Eleven marks, one over each boundary between cells, sit 28 pixels above the bar; they are
    // skipped in widescreen and while a screenshot is taken.
    if (!core->options.widescreen && !core->screenshotBusy)
        for (int32_t k = 1; k < int32_t(SlotsPerPage); ++k)
            render->DrawSkinPart(x + Cell * k, y - 28, 178, 1, 8, 7, SkinAtlasId);
    for (uint32_t slot = 0; slot < SlotsPerPage; ++slot) {
        const BarEntry& entry = pages[size_t(page)][slot];
        const int32_t cellX = x + CellX(slot), cellY = y + CellY(slot);
        // Abilities draw themselves 2 pixels into the cell, and an item is drawn only while its
        // container window still holds one in that slot.
        if (entry.ability) {
            entry.ability->DrawSlot(cellX + 2, cellY + 2);
        } else if (entry.used) {
            Container* window = core->FindContainerWindow(entry.container);
            if (Item* item = window ? window->ItemAt(entry.itemSlot) : nullptr) {
                ItemGrid::PaintSlot(render, cellX, cellY, true);
                ItemGrid::DrawSlotItem(item, cellX, cellY, font);
            }
        }
        if (core->options.keys) DrawKeyLabel(slot, cellX, cellY);
    }
    // The pending cast is marked on the page it was cast from.
    const uint32_t pending = core->barSlot;
    // The marker is hidden during a use-with. Worked: a barSlot of 27 marks position 3, and only
    // while page 2 is shown.
    if (core->inputModes[InputSpellTarget] && !core->inputModes[InputUseWith] &&
        pending / SlotsPerPage == uint32_t(page))
        render->DrawSkinPart(x + CellX(pending % SlotsPerPage), y + CellY(pending % SlotsPerPage),
                             CellSkinX, TargetSkinY, CellSize, CellSize, SkinAtlasId);
    // Buttons are drawn last, so they sit over the cells.
    DrawButtons();
}
