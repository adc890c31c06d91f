/*
 * Implements the base window that the toolkit windows derive from: position and size, a list of
 * skinned buttons, an optional list that takes input first, moving by the title strip and resizing
 * from the bottom-right corner. Painted content can be cached in an off-screen surface. Refresh
 * marks it dirty and sizes it, PaintCached repaints it only when needed, and DrawCached or
 * DrawSurface draws it. A window can hold controls that are added to and removed from Core's
 * window lists along with it. The destructor clears every Core pointer and every owner link that
 * still names the window.
 */
#include "windows/toolkit/window.h"

#include <algorithm>
#include <utility>

#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"

namespace {

// The least distance a dragged or clamped window keeps from every screen edge.
constexpr int32_t ScreenMargin = 5;
// The smallest size a corner resize leaves, unless the screen edge leaves less room.
constexpr int32_t MinResizeWidth = 199;
constexpr int32_t MinResizeHeight = 201;
// The bottom-right square that starts a resize.
constexpr int32_t ResizeGrip = 5;

// Black with `alpha` in the top byte of the colour and the other bytes zero.
uint32_t Black(uint32_t alpha) { return alpha << 24; }

// Every occurrence of the pointer is removed, duplicates included.
void EraseWindow(std::vector<Window*>& windows, const Window* window) {
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

}  // namespace

// Adds 64 after rounding down to a multiple of 64: 100 gives 128, 128 gives 192 and 0 gives 64.
int32_t RoundSurfaceSize(int32_t size) { return size - size % 64 + 64; }

// render is null whenever core is.
Window::Window(Core* core) : core(core), render(core ? core->render : nullptr) { ResetLayout(); }

Window::~Window() {
    // Controls are released first: each has its holder cleared before it is removed, so its own
    // destructor does not reach back into this window's list.
    ReleaseControls();
    if (holder) EraseWindow(holder->heldControls, this);
    ClearButtons();
    if (surface) GFX_DeleteRenderTarget(surface);
    // A window deleted without Core::RemoveWindow must not stay active, focused or pressed.
    if (core && core->activeWindow == this) core->activeWindow = nullptr;
    if (core && core->focusedInput == this) core->focusedInput = nullptr;
    if (core && core->pressedWindow == this) core->pressedWindow = nullptr;
    // Nor stay one of the game screen's windows: leaving the game deletes them one by one, and
    // the destructors of the later ones still look for the earlier ones.
    if (core)
        for (Window** kept :
             {&core->consoleWindow, &core->leftPanel, &core->fieldWindow, &core->equipmentWindow,
              &core->rightPanel, &core->containerPanel, &core->paneltopWindow, &core->chatBox})
            if (*kept == this) *kept = nullptr;
    // Nor may a window it owns (a popup menu on it, a control) keep a pointer to it.
    if (core)
        for (const std::vector<Window*>* list : {&core->windows, &core->closedWindows})
            for (Window* window : *list)
                if (window->owner == this) window->owner = nullptr;
}

void Window::DeleteButton(Button* button) {
    // The mouse keeps the pressed button until the release: it must not outlive the button.
    if (core && core->pressedButton == button) core->pressedButton = nullptr;
    delete button;
}

// Deletes the surface and zeroes the base flags, typeId included, so a derived Build calls it
// first and sets its own flags afterwards.
void Window::ResetLayout() {
    typeId = 0;
    state = 1;
    dragging = movable = resizing = resizable = collapsed = modal = 0;
    list = nullptr;
    font = nullptr;
    if (surface) GFX_DeleteRenderTarget(surface);
    surface = nullptr;
    dirty = 0;
    surfaceWidth = surfaceHeight = 0;
    titleHeight = 18;
}

void Window::Build() {
    ResetLayout();
    name = "Window";
}

void Window::Paint() {}

void Window::Draw() {
    DrawFrame();
    DrawButtons();
}

bool Window::ListHit(int32_t px, int32_t py) { return list && list->HitTest(px, py); }

// The list takes a press that hits it and consumes it. Otherwise a press in the title strip starts
// a move, and one in the 5-pixel bottom-right square starts a resize. The move anchor is the
// offset into the window. The resize anchor is the point minus the size, so OnResize gets the new
// size as mouse minus anchor.
void Window::OnMouseDown(int32_t mx, int32_t my) {
    if (ListHit(mx, my)) {
        list->OnMouseDown(mx, my);
        return;
    }
    if (movable && mx >= x && mx < x + width && my >= y && my < y + titleHeight) {
        dragging = 1;
        anchorX = mx - x;
        anchorY = my - y;
    }
    if (resizable && !collapsed && mx >= x + width - ResizeGrip && mx < x + width &&
        my >= y + height - ResizeGrip && my < y + height) {
        resizing = 1;
        anchorX = mx - width;
        anchorY = my - height;
    }
}

void Window::OnMouseUp(int32_t mx, int32_t my) {
    dragging = resizing = 0;
    // A release off the list still ends a drag of its scroll bar's thumb.
    if (ListHit(mx, my) || (list && list->IsDragging())) list->OnMouseUp(mx, my);
}

// A double click ends any move or resize begun by its first press.
void Window::OnDoubleClick(int32_t, int32_t) { dragging = resizing = 0; }
void Window::OnRightClick(int32_t, int32_t) {}
void Window::OnRightDown(int32_t, int32_t) {}

// The list gets every drag, moved window or not, which carries a thumb drag of its scroll bar.
void Window::OnDrag(int32_t mx, int32_t my) {
    if (dragging) {
        const int32_t screenWidth = static_cast<int32_t>(core->display.clientWidth);
        const int32_t screenHeight = static_cast<int32_t>(core->display.clientHeight);
        // The window keeps ScreenMargin from each edge: with a screen 800 wide and a width of 200,
        // a drag to x 700 stops at 800 - 200 - 5 = 595. VisibleHeight lets a collapsed window sit
        // lower.
        x = std::min(std::max(mx - anchorX, ScreenMargin), screenWidth - width - ScreenMargin);
        y = std::min(std::max(my - anchorY, ScreenMargin),
                     screenHeight - VisibleHeight() - ScreenMargin);
        // The list is placed again so that it follows the moved window.
        if (list) list->Place(0, 0);
    }
    if (list) list->OnDrag(mx, my);
}

void Window::OnResize(int32_t mx, int32_t my) {
    const int32_t screenWidth = static_cast<int32_t>(core->display.clientWidth);
    const int32_t screenHeight = static_cast<int32_t>(core->display.clientHeight);
    // The minimum applies first and the screen limit last, so near an edge the size can drop below
    // the minimum: at x 700 on an 800-pixel screen the width is at most 95.
    width = std::min(std::max(mx - anchorX, MinResizeWidth), screenWidth - x - ScreenMargin);
    height = std::min(std::max(my - anchorY, MinResizeHeight), screenHeight - y - ScreenMargin);
}

void Window::OnWheel(int32_t mx, int32_t my, int32_t delta) {
    if (ListHit(mx, my)) list->OnWheel(mx, my, delta);
}

void Window::OnHover(int32_t, int32_t) {}
void Window::OnChar(uint32_t) {}
void Window::OnBackspace() {}
void Window::OnDelete() {}
void Window::Reserved16() {}
void Window::OnSubmit() {}
void Window::Reserved18() {}
void Window::Reserved19() {}
void Window::Place(int32_t, int32_t) {}

void Window::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
            // Deletes this window: nothing may touch it afterwards.
            core->RemoveWindow(this);
            return;
        case ButtonId::Collapse:
        case ButtonId::Expand:
            // The id swaps between Collapse and Expand, so the next press does the opposite.
            button->id = button->id == ButtonId::Collapse ? ButtonId::Expand : ButtonId::Collapse;
            collapsed = !collapsed;
            // Clamped after the toggle, so an expanded window's full height comes back on screen.
            ClampToScreen();
            core->ActivateWindow(this);
            return;
        default: return;
    }
}

void Window::SetHeight(int32_t) {}
void Window::OnOpen() {}
void Window::OnListSelect(int32_t) {}

bool Window::IsDragging() {
    if (dragging) return true;
    return list && list->IsDragging();
}

void Window::Close() {}

// Always recreates the surface, whereas Refresh keeps one whose rounded size is unchanged.
void Window::CreateSurface() {
    dirty = 1;
    surfaceWidth = RoundSurfaceSize(width);
    surfaceHeight = RoundSurfaceSize(height);
    if (surface) GFX_DeleteRenderTarget(surface);
    surface = GFX_CreateRenderTarget(surfaceWidth, surfaceHeight, 0, 0, 0);
}

void Window::Refresh() {
    // A window with no area keeps its old surface and dirty flag.
    if (width <= 0 || height <= 0) return;
    dirty = 1;
    const int32_t newWidth = RoundSurfaceSize(width);
    const int32_t newHeight = RoundSurfaceSize(height);
    // A size change within the same rounding reuses the surface: a width going from 100 to 120
    // stays in the 128-pixel surface.
    if (newWidth == surfaceWidth && newHeight == surfaceHeight && surface) return;
    if (surface) GFX_DeleteRenderTarget(surface);
    surfaceWidth = newWidth;
    surfaceHeight = newHeight;
    surface = GFX_CreateRenderTarget(surfaceWidth, surfaceHeight, 0, 0, 0);
}

bool Window::HitTest(int32_t px, int32_t py) {
    // A collapsed window is hit only in its title strip.
    return px >= x && px < x + width && py >= y && py < y + VisibleHeight();
}

WindowRect Window::GetRect() { return {x, y, width, height}; }

Button* Window::AddButton(int32_t bx, int32_t by, uint32_t id, int32_t sx0, int32_t sy0,
                          int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t skinWidth,
                          int32_t skinHeight, WindowRect hitRect, std::string caption,
                          uint8_t pressed, uint8_t toggle) {
    // The window owns the button: ClearButtons and RemoveButton free it through DeleteButton. The
    // three skin origins go to SetStateSkins in order, all with the same size.
    auto* button = new Button(core, this, bx, by, pressed, toggle, id);
    button->SetRect(hitRect);
    button->SetText(std::move(caption));
    button->SetStateSkins({sx0, sy0, skinWidth, skinHeight, 1},
                          {sx1, sy1, skinWidth, skinHeight, 1},
                          {sx2, sy2, skinWidth, skinHeight, 1});
    buttons.push_back(button);
    return button;
}

Button* Window::AddCloseButton() {
    // Placed from the current width, so it is added after the size is set; a later resize does not
    // move it.
    return AddButton(width - 21, 3, ButtonId::Close, 0, 80, 18, 80, 36, 80, 18, 16, {1, 1, 16, 14},
                     "", 0, 0);
}

Button* Window::AddArrowButton(int32_t bx, int32_t by, uint32_t id, int32_t skinX,
                               int32_t skinWidth, int32_t skinHeight, WindowRect hitRect) {
    constexpr int32_t NormalRow = 18, HoverRow = 36;
    // The third state reuses the normal row.
    return AddButton(bx, by, id, skinX, NormalRow, skinX, HoverRow, skinX, NormalRow, skinWidth,
                     skinHeight, hitRect, "", 0, 0);
}

Button* Window::AddCollapseButton() {
    return AddButton(width - 39, 3, ButtonId::Collapse, 0, 96, 18, 96, 36, 96, 18, 16,
                     {1, 1, 16, 14}, "", 0, 0);
}

Button* Window::AddPushButton(int32_t bx, int32_t by, uint32_t id, std::string caption) {
    return AddButton(bx, by, id, 219, 253, 219, 269, 219, 285, 54, 16, {1, 1, 52, 14},
                     std::move(caption), 0, 0);
}

Button* Window::AddMenuButton(int32_t bx, int32_t by, uint32_t id, std::string caption) {
    return AddButton(bx, by, id, 0, 251, 0, 269, 0, 287, 88, 18, {1, 1, 86, 16}, std::move(caption),
                     0, 0);
}

void Window::ClearButtons() {
    // Each button is deleted through DeleteButton, so Core's pressed button is cleared too.
    for (Button* button : buttons) DeleteButton(button);
    buttons.clear();
}

// Only the first button with the id is removed; an id that is not found does nothing.
void Window::RemoveButton(uint32_t id) {
    auto found = std::find_if(buttons.begin(), buttons.end(),
                              [id](const Button* button) { return button->id == id; });
    if (found == buttons.end()) return;
    Button* button = *found;
    buttons.erase(found);
    DeleteButton(button);
}

// The window's own buttons are searched first, then the list's.
Button* Window::FindButton(uint32_t id) {
    for (Button* button : buttons)
        if (button->id == id) return button;
    return list ? list->FindButton(id) : nullptr;
}

Button* Window::ButtonAt(int32_t px, int32_t py) {
    for (Button* button : buttons)
        if (button->HitTest(px, py)) return button;
    return list ? list->ButtonAt(px, py) : nullptr;
}

int32_t Window::VisibleHeight() const { return collapsed ? titleHeight : height; }

bool Window::IsUnderMouse() {
    const Mouse* mouse = core->GetMouse();
    return mouse && HitTest(mouse->x, mouse->y);
}

void Window::DrawButtons() {
    const WindowRect rect = GetRect();
    const int32_t visibleHeight = VisibleHeight();
    // A button is drawn only when its hit rectangle ends above the visible height, which hides the
    // body buttons of a collapsed window.
    for (Button* button : buttons)
        if (button->y + button->hitRect.h < visibleHeight)
            button->Draw(rect.x, rect.y, rect.w, rect.h);
}

void Window::DrawFrame() {
    // The shadow is drawn around the outside of the window in screen coordinates: a 5-pixel band
    // below, 3-pixel side bands fading outwards, a faint line above, and fading corner rows and
    // columns.
    const int32_t h = VisibleHeight();
    render->FillGradientRect(x + 3, y + h, width - 6, 5, Black(0xA8), Black(0xA8), 0, 0);
    render->FillGradientRect(x - 3, y + 5, 3, h - 5, 0, Black(0x50), 0, Black(0x50));
    render->FillGradientRect(x + width, y + 5, 3, h - 5, Black(0x50), 0, Black(0x50), 0);
    render->FillRect(x, y - 1, width, 1, Black(0x10));
    static const uint32_t CornerRows[5] = {0xA0, 0x70, 0x50, 0x30, 0x10};
    for (int32_t k = 0; k < 5; ++k) {
        const uint32_t c = Black(CornerRows[k]);
        render->FillGradientRect(x - 3, y + h + k, 6, 1, 0, c, 0, c);
        render->FillGradientRect(x + width - 3, y + h + k, 6, 1, c, 0, c, 0);
    }
    static const uint32_t CornerColumns[3] = {0x10, 0x28, 0x48};
    for (int32_t k = 0; k < 3; ++k) {
        const uint32_t c = Black(CornerColumns[k]);
        render->FillGradientRect(x - 3 + k, y - 1, 1, 6, 0, 0, c, c);
        render->FillGradientRect(x + width + 2 - k, y - 1, 1, 6, 0, 0, c, c);
    }
}

// Works in surface coordinates, unlike DrawFrame, so it belongs in a paint pass such as
// PaintBoxBackground.
void Window::DrawCorners() {
    render->FillRect(0, 0, 1, 1, Black(0x20));
    render->FillRect(width - 1, 0, 1, 1, Black(0x20));
    render->FillRect(0, height - 1, 1, 1, Black(0x80));
    render->FillRect(width - 1, height - 1, 1, 1, Black(0x80));
}

void Window::ClampToScreen() {
    const int32_t screenWidth = static_cast<int32_t>(core->display.clientWidth);
    const int32_t screenHeight = static_cast<int32_t>(core->display.clientHeight);
    // The same margins as a drag. When the window is wider than the screen, the upper limit wins
    // and x goes below the margin.
    x = std::min(std::max(x, ScreenMargin), screenWidth - width - ScreenMargin);
    y = std::min(std::max(y, ScreenMargin), screenHeight - VisibleHeight() - ScreenMargin);
    if (list) list->Place(0, 0);
}

// Does not clamp to the screen.
void Window::PlaceCentred(int32_t screenWidth, int32_t screenHeight) {
    x = screenWidth / 2 - width / 2;
    y = screenHeight / 2 - height / 2;
}

void Window::HoldControl(Window* control) {
    // A null control is ignored. A held control joins Core's window list only through
    // ListControls.
    if (!control) return;
    control->holder = this;
    heldControls.push_back(control);
}

void Window::ListControls() {
    for (Window* control : heldControls) core->AddWindow(control);
}

void Window::CloseControlsLater() {
    for (Window* control : heldControls) core->CloseLater(control);
}

// Each control leaves the held list before it is deleted, so its destructor finds nothing to
// take out; Core::RemoveWindow takes it out of whichever list has it.
void Window::ReleaseControls() {
    // std::exchange empties heldControls before the loop, so removals set off by the controls
    // cannot change the vector being walked.
    for (Window* control : std::exchange(heldControls, {})) {
        control->holder = nullptr;
        if (core) core->RemoveWindow(control);
        else delete control;
    }
}

void Window::CloseWithControls() {
    CloseControlsLater();
    core->CloseLater(this);
}

void Window::DrawSurface() {
    // Only the visible height is drawn, so a collapsed window shows just its title strip.
    if (surface)
        GfxDriver::DrawTargetPart(static_cast<float>(x), static_cast<float>(y), 0, 0,
                                  static_cast<float>(width), static_cast<float>(VisibleHeight()),
                                  surface);
}

bool Window::NeedsPaint() {
    // A surface the driver cannot prepare is dropped, and DrawCached then paints the content
    // directly. A prepared surface needs painting when it is dirty or when GFX_CheckRenderTarget
    // reports it.
    if (surface && !GFX_PrepareRenderTarget(surface)) {
        GFX_DeleteRenderTarget(surface);
        surface = nullptr;
    }
    return surface && (dirty || GFX_CheckRenderTarget(surface));
}

void Window::PaintCached(const std::function<void()>& paintContent) {
    if (!NeedsPaint()) return;
    GFX_BeginFrame(surface);
    paintContent();
    GFX_EndFrame();
    // dirty is cleared only after a paint pass has run.
    dirty = 0;
}

void Window::DrawCached(const std::function<void()>& paintContent) {
    if (surface) {
        DrawSurface();
        return;
    }
    // Without a surface the content is painted straight to the screen: the origin moves to the
    // window and the negated offset moves it back.
    GFX_SetOrigin(static_cast<float>(x), static_cast<float>(y));
    paintContent();
    GFX_SetOrigin(static_cast<float>(-x), static_cast<float>(-y));
}

// Zero or negative when the client area is no larger than the margins; FitBoxText and Sure::Build
// treat that as no limit.
ClientRoom Window::RoomInClientArea() const {
    return {static_cast<int32_t>(core->display.clientWidth) - 2 * ScreenMargin,
            static_cast<int32_t>(core->display.clientHeight) - 2 * ScreenMargin};
}

FittedText Window::FitBoxText(const std::string& text, int32_t minTextWidth, int32_t frameWidth,
                              int32_t frameHeight) const {
    // Without a font the text is returned as is, with only the minimum width and the frame as its
    // size.
    if (!font) return {text, minTextWidth + frameWidth, frameHeight};
    const int32_t textWidth = std::max(font->TextWidthCodes(text), minTextWidth);
    // The height is measured with a 1000-pixel wrap width.
    const int32_t textHeight = font->WrappedHeight(text, 1000);
    const ClientRoom room = RoomInClientArea();
    const int32_t widthLimit = room.width, heightLimit = room.height;
    const bool fits = (widthLimit <= 0 || textWidth + frameWidth <= widthLimit) &&
                      (heightLimit <= 0 || textHeight + frameHeight <= heightLimit);
    // Text that fits at its natural size is returned unchanged.
    if (fits) return {text, textWidth + frameWidth, textHeight + frameHeight};

    // Otherwise the text is wrapped to the room left by the frame, and lines beyond the height are
    // dropped, keeping at least one. Room 790 wide with a 40-pixel frame gives 750-pixel lines;
    // room 400 high with a 100-pixel frame and 15-pixel lines keeps 20.
    const int32_t lineWidth = widthLimit > 0 ? std::max(widthLimit - frameWidth, 1) : textWidth;
    std::vector<std::string> lines = font->LayoutParagraph2(text, lineWidth);
    if (heightLimit > 0) {
        const size_t room = static_cast<size_t>(
            std::max((heightLimit - frameHeight) / std::max(font->lineHeight, 1), 1));
        if (lines.size() > room) lines.resize(room);
    }
    // The width is the widest kept line, at least minTextWidth, plus the frame.
    FittedText fitted{"", minTextWidth, 0};
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) fitted.text += '\n';
        fitted.text += lines[k];
        fitted.width = std::max(fitted.width, font->MeasureText(lines[k]));
    }
    fitted.width += frameWidth;
    fitted.height = static_cast<int32_t>(lines.size()) * font->lineHeight + frameHeight;
    return fitted;
}

// Paints in surface coordinates: the corners, the outer frame, a darkened title strip with a line
// under it, the inner text box, and the name centred in the title.
void Window::PaintBoxBackground() {
    DrawCorners();
    render->DrawFrame2(0, 0, width, height);
    render->FillRect(2, 2, width - 4, 19, Black(0x40));
    render->FillRect(2, 20, width - 4, 1, Black(0x60));
    render->DrawBox(12, 31, width - 24, height - 69, 0);
    if (font) font->DrawTextCentered(width / 2, 7, name, 0xCEFFFFFF);
}
