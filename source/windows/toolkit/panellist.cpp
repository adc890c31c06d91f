/*
 * Implements the side-column window that Panel stacks: it builds its own frame and scroll bar,
 * paints into a cached surface, and turns mouse input into drags, resizes, collapses and closes.
 * Height changes go through the column first (ApplyHeightChange, MakeRoom, Close), and the window
 * changes itself only when the column agrees. The window and its column share state both ways:
 * `panel` and `homeY` here, and `normal`, `bottom`, `topReserve` and the free rectangle there. A
 * drag runs OnMouseDown, then OnDrag (which moves y and calls Reorder), then OnMouseUp, which puts
 * y back to homeY.
 */
#include "windows/toolkit/panellist.h"

#include <algorithm>
#include <utility>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"
#include "world/notification.h"

namespace {

// The bottom rows of a window that start a resize.
constexpr int32_t ResizeBand = 5;
constexpr int32_t ScrollStep = 7;
// The scroll bar of Build: at (3, 19), as long as the window less 23, showing the window less 27.
constexpr int32_t ScrollTop = 19, ScrollInset = 23, ScrollVisibleInset = 27;
// The later scroll bar of a container is a little shorter.
constexpr int32_t ContainerScrollInset = 25, ContainerScrollVisibleInset = 28;
// The collapse button's looks: the collapse row and the expand row of the skin.
constexpr int32_t CollapseSkinY = 96, ExpandSkinY = 112;
constexpr uint32_t TitleColour = 0xFFFFFFFF;
constexpr int32_t TitleX = 8, TitleY = 6;
constexpr uint32_t TitleBandColour = 0x40000000, TitleLineColour = 0x60000000;
// The scroll track: 18 pixels wide, from y 33 down to the height less 21.
constexpr int32_t TrackTop = 33, TrackBottomInset = 21, TrackWidth = 18;
constexpr int32_t TrackSkinX = 260, TrackTopSkinY = 227, TrackMiddleSkinY = 231,
                  TrackBottomSkinY = 234;

}  // namespace

Panellist::Panellist(Core* core, Window* owner) : Window(core) {
    this->owner = owner;
    typeId = TypeId;
    titleHeight = TitleBand;
}

// Both column lists are purged so the column keeps no pointer to a deleted window; scroll is
// nulled before its removal so the field never points at a removed window.
Panellist::~Panellist() {
    if (panel) {
        for (std::vector<Panellist*>* list : {&panel->normal, &panel->bottom})
            list->erase(std::remove(list->begin(), list->end(), this), list->end());
    }
    if (core) core->RemoveWindow(std::exchange(scroll, nullptr));
}

void Panellist::MoveToColumnTop() {
    // A column's rectangle is its free area, so the window lands at the top of the free space,
    // just below the last normal window.
    auto* column = panel ? panel : dynamic_cast<Panel*>(owner);
    const WindowRect area = column ? column->GetRect() : WindowRect{0, 0, Panel::ColumnWidth, 0};
    x = area.x;
    y = homeY = area.y;
    width = area.w;
}

void Panellist::ResetKeepingColumn() {
    // `panel` is saved before the resets and written back after them, so the window stays linked
    // to its column whatever they change.
    Panel* column = panel;
    ResetLayout();
    ClearButtons();
    panel = column;
}

void Panellist::BuildFixedFrame(const char* frameName, uint32_t frameTypeId) {
    // minHeight becomes the built height, so a later SetHeightClamped below it closes the window
    // instead of shrinking it.
    homeY = y;
    CreateSurface();
    name = frameName;
    typeId = frameTypeId;
    font = core->GetFont(FontId::Small);
    movable = panel ? 1 : 0;
    pinned = 0;
    minHeight = height;
}

void Panellist::Build() {
    // The height is set before the surface and scroll bar are made so both use 150; the bar then
    // gets length 127 and visible 123. Any previous bar is removed first so a rebuild leaves one
    // bar, not two.
    ResetLayout();
    ClearButtons();
    MoveToColumnTop();
    height = DefaultHeight;
    movable = resizable = 1;
    pinned = pinnedBottom = 0;
    CreateSurface();
    name = "Panel";
    typeId = TypeId;
    windowId = 0xFF;
    titleHeight = TitleBand;
    minHeight = MinHeight;
    scrollTotal = 0;
    contentX = 0;
    scrollGutter = ScrollGutter;
    font = core->GetFont(FontId::Small);
    core->RemoveWindow(std::exchange(scroll, nullptr));
    scroll = new Scroll(core, this, 3, ScrollTop, height - ScrollInset, height - ScrollVisibleInset,
                        scrollTotal, ScrollStep, 1);
    AddCloseButton();
    AddCollapseButton();
}

void Panellist::AddScrollBar() {
    if (scroll) return;
    // A container of height 150 gets length 125 and visible 122; the std::max keeps the length at
    // 0 or more for a very short window.
    const bool container = typeId == WindowType::Container;
    const int32_t inset = container ? ContainerScrollInset : ScrollInset;
    const int32_t visibleInset = container ? ContainerScrollVisibleInset : ScrollVisibleInset;
    scroll = new Scroll(core, this, ScrollEdgeX(), ScrollTop, std::max(0, height - inset),
                        height - visibleInset, scrollTotal, ScrollStep, 1);
    PlaceScrollBar();
}

int32_t Panellist::ScrollEdgeX() const {
    // With the 156-pixel column width this is x 135 on the right; a window without a column uses
    // 3.
    return panel && panel->side == Panel::Right ? width - 21 : 3;
}

void Panellist::PlaceScrollBar() {
    if (!scroll || !panel) return;
    scroll->x = ScrollEdgeX();
    // The left column's bar sits at x 3 over the content's left edge, so the content moves right
    // by the gutter there.
    contentX = panel->side == Panel::Left ? scrollGutter : 0;
}

void Panellist::Paint() {
    PaintCached([this] {
        DrawTitle();
        if (collapsed) return;
        DrawContentBackground();
        DrawBorder();
        if (scroll) DrawScrollTrack();
    });
}

void Panellist::DrawTitle() {
    // The 1-pixel line is drawn over the band's last row: y 20 for the 22-pixel band.
    const int32_t h = VisibleHeight();
    render->DrawFrame2(0, 0, width, h);
    render->FillRect(2, 2, width - 4, titleHeight - 3, TitleBandColour);
    render->FillRect(2, titleHeight - 2, width - 4, 1, TitleLineColour);
    if (font) font->DrawText(TitleX, TitleY, name, TitleColour);
}

// The border in DrawBorder starts 2 pixels further out on every side; in a 156-wide left-column
// window the content runs from x 23 for 128 pixels.
WindowRect Panellist::ContentArea() const { return {contentX + 5, 21, width - 28, height - 27}; }

void Panellist::DrawContentBackground() {
    // The tiling is offset by the scroll position so the background moves with the rows; a
    // negative position counts as 0.
    const int32_t position = scroll ? std::max(0, scroll->position) : 0;
    const WindowRect area = ContentArea();
    render->DrawSkinTiled(area.x, area.y, area.w, area.h, 0, position, SkinBackgroundImage);
}

void Panellist::PaintList(const std::function<void()>& paintRows) {
    PaintCached([this, &paintRows] {
        DrawTitle();
        if (collapsed) return;
        DrawContentBackground();
        const float offset = float(scroll ? scroll->position : 0);
        const WindowRect area = ContentArea();
        // The clip is pushed and popped around the rows so the border and track drawn after them
        // are not clipped.
        GFX_PushClip();
        GFX_SetClip(float(area.x), float(area.y), float(area.w), float(area.h));
        GFX_SetOrigin(0, -offset);
        paintRows();
        GFX_SetOrigin(0, offset);
        GFX_PopClip();
        DrawBorder();
        DrawScrollTrack();
    });
}

void Panellist::DrawBorder() { render->DrawFrame3Edges(contentX + 3, 19, width - 24, height - 23); }

void Panellist::DrawScrollTrack() {
    const int32_t trackX = ScrollEdgeX();
    // A 3-row top cap at y 33, the 2-row middle tiled below it, and a 3-row bottom cap; for height
    // 150 the bottom cap is at 129 and the middle fills 93 rows.
    const int32_t bottomY = height - TrackBottomInset;
    render->DrawSkinPart(trackX, TrackTop, TrackSkinX, TrackTopSkinY, TrackWidth, 3, SkinAtlasId);
    render->DrawSkinPartTiled(trackX, TrackTop + 3, TrackWidth, bottomY - TrackTop - 3, 0, 0,
                              TrackSkinX, TrackMiddleSkinY, TrackWidth, 2, SkinAtlasId);
    render->DrawSkinPart(trackX, bottomY, TrackSkinX, TrackBottomSkinY, TrackWidth, 3, SkinAtlasId);
}

void Panellist::DrawDragLine() {
    // While the window is dragged, y follows the mouse, but the line stays under the slot the
    // window will snap back to.
    const int32_t lineY = (dragging ? homeY : y) + VisibleHeight();
    render->DrawSkinTiled(x, lineY, width, 1, 0, 0, SkinBandImage);
}

void Panellist::DrawDragSlot() {
    if (dragging)
        render->DrawSkinTiled(x, homeY, width, VisibleHeight() + Panel::Gap, 0, 0, SkinBandImage);
    else DrawDragLine();
}

void Panellist::Draw() {
    if (!core->options.widescreen || core->options.inventory) DrawDragLine();
    DrawSurface();
    DrawButtons();
    if (!collapsed && scroll) scroll->OnMouseMove(x, y);
}

void Panellist::OnMouseDown(int32_t mx, int32_t my) {
    if (movable && my >= y && my < y + titleHeight) {
        dragging = 1;
        // The anchors keep the grabbed point under the cursor. For a resize, anchorY = my -
        // height, so OnResize gets the height back as my - anchorY: with y 100 and a click at 247
        // on a 150-high window, anchorY is 97, and the mouse at 267 gives 170.
        anchorX = mx - x;
        anchorY = my - y;
    }
    if (resizable && !collapsed && my >= y + height - ResizeBand && my < y + height) {
        resizing = 1;
        anchorY = my - height;
        core->SetCursor(SizingCursor);
    }
}

void Panellist::OnMouseUp(int32_t, int32_t) {
    dragging = resizing = 0;
    y = homeY;
}

void Panellist::OnHover(int32_t, int32_t my) {
    // No sizing cursor while an input mode is armed or something is being dragged.
    const bool busy = core->InputModeArmed() || IsDragging();
    if (resizable && !busy && my >= y + height - ResizeBand && my < y + height)
        core->SetCursor(SizingCursor);
}

void Panellist::OnDrag(int32_t, int32_t my) {
    if (!dragging || !panel) return;
    // y stays between the bottom of the top-pinned windows and the highest y where the window plus
    // its gap still ends at the free area's top. For example, free y 400 and visible height 150
    // give a lowest y of 249.
    const WindowRect free = panel->GetRect();
    const int32_t lowest = free.y - VisibleHeight() - Panel::Gap;
    y = std::min(std::max(std::max(panel->topReserve, 0), my - anchorY), lowest);
    panel->Reorder(this);
}

void Panellist::OnResize(int32_t, int32_t my) {
    if (!resizing) return;
    // The std::max means a resize drag never goes below minHeight, so it never reaches the close
    // path.
    SetHeightClamped(std::max(my - anchorY, minHeight));
}

void Panellist::SetHeightClamped(int32_t h) {
    if (h < minHeight) {
        if (FindButton(ButtonId::Close) && panel) panel->Close(this, false);
        return;
    }
    // A collapsed window keeps its place in the column: only its full height changes.
    if (panel && !collapsed && !panel->ApplyHeightChange(this, h)) return;
    SetHeight(h);
    if (panel && pinned) panel->Place(core->ScreenWidth(), core->ScreenHeight());
    Refresh();
}

void Panellist::SetHeight(int32_t newHeight) {
    const int32_t oldHeight = height;
    // The bar grows by the height difference but never shrinks past zero length: a bar of length
    // 10 on a 30-pixel drop grows by -10.
    height = std::max(newHeight, titleHeight);
    // The bar follows the height, never shorter than nothing.
    if (scroll) scroll->Grow(std::max(height - oldHeight, -scroll->Length()));
}

void Panellist::Place(int32_t, int32_t) {
    // Only x follows the column; the column sets y through the slot.
    if (panel) x = panel->x;
}

bool Panellist::HitTest(int32_t px, int32_t py) {
    // Returning false leaves a point on the bar to the scroll bar, which is its own window.
    if (scroll && !collapsed && scroll->HitTest(px, py)) return false;
    return Window::HitTest(px, py);
}

void Panellist::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
            // Deletes this window: nothing may touch it afterwards.
            if (panel) panel->Close(this, true);
            else core->RemoveWindow(this);
            return;
        case ButtonId::Collapse: ToggleMinimise(button); return;
        case ButtonId::Expand: Expand(button); return;
        default: Window::OnCommand(button); return;
    }
}

void Panellist::SetCollapsed(Button* button, bool collapse) {
    if (button) {
        // Swapping the id sends the next click to the opposite case in OnCommand.
        button->id = collapse ? ButtonId::Expand : ButtonId::Collapse;
        const int32_t skinY = collapse ? ExpandSkinY : CollapseSkinY;
        button->SetSkin(0, skinY, 18, skinY, 36, skinY, 18, 16);
    }
    // The column gets the title height when collapsing and the full height when expanding.
    if (panel) panel->ApplyHeightChange(this, collapse ? titleHeight : height);
    collapsed = collapse;
    if (panel) panel->Place(core->ScreenWidth(), core->ScreenHeight());
    Refresh();
}

void Panellist::ToggleMinimise(Button* button) {
    // A null button is found by the current state: Expand when collapsed, Collapse when not.
    if (!button) button = FindButton(collapsed ? ButtonId::Expand : ButtonId::Collapse);
    SetCollapsed(button, !collapsed);
}

void Panellist::Expand(Button* button) {
    if (panel) {
        const int32_t free = panel->GetRect().h;
        // The window takes titleHeight while collapsed, so expanding to minHeight needs minHeight
        // - titleHeight more pixels with MinFree left over. With free 20, title 22 and min 70: 20
        // + 22 - 6 = 36 < 70, so the column is asked for 34 pixels.
        if (free + titleHeight - Panel::MinFree < minHeight &&
            !panel->MakeRoom(this, minHeight - titleHeight - free + Panel::MinFree)) {
            core->AddNotification(NoteRefusal, NoRoomText());
            return;
        }
    }
    SetCollapsed(button, false);
}

const char* Panellist::NoRoomText() const { return "Not enough space to maximise this panel."; }

std::vector<PanelMenuRow> Panellist::PanelMenuRows() const {
    if (!panel) return {};
    if (pinned) return {{PanelAction::Unpin, "Unpin"}};
    std::vector<PanelMenuRow> rows{{PanelAction::MoveToOtherPanel, panel->side == Panel::Left
                                                                       ? "Move to Right Panel"
                                                                       : "Move to Left Panel"}};
    // Only the first window below the top-pinned ones can be pinned to the top, and only the last
    // normal window to the bottom.
    if (y == panel->topReserve) rows.push_back({PanelAction::PinToTop, "Pin to Top"});
    if (!panel->normal.empty() && panel->normal.back() == this)
        rows.push_back({PanelAction::PinToBottom, "Pin to Bottom"});
    return rows;
}

std::string Panellist::Serialize() {
    // A top-pinned, expanded window of full height 150 ends its entry with ",1,0,150".
    const char* pin = !pinned ? "0" : pinnedBottom ? "2" : "1";
    return std::to_string(typeId) + "," + std::to_string(windowId) + "," + pin + "," +
           (collapsed ? "1" : "0") + "," + std::to_string(GetRect().h);
}

// Does nothing here; derived windows override it.
void Panellist::OnColumnClose() {}
