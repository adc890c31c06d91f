/*
 * Implements a scroll bar window that maps an integer position from 0 to total - visible onto the
 * pixel offset of a thumb inside a track between two arrow buttons. Arrow presses, wheel turns,
 * thumb drags and the owner's direct calls move the position through StepUp, StepDown, MoveTo,
 * SetPosition or the drag code. Each of these asks the owner to refresh and either recomputes
 * thumbOffset or sets it from the drag. The owner draws the bar by calling OnMouseMove every
 * frame, and that call also drives arrow auto-repeat from lastStep and repeatDelay. An inverted
 * bar mirrors the thumb and the arrow and wheel directions, so position 0 sits at the far end.
 */
#include "windows/toolkit/scrollbar.h"

#include <algorithm>

#include "core/core.h"
#include "render/render.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/panellist.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// The size across the axis: the width of a vertical bar, the height of a horizontal one, and each
// arrow's size across.
constexpr int32_t Thickness = 18;
// Each arrow's size along the axis; Grow puts the far arrow this many pixels before the end.
constexpr int32_t ArrowLength = 14;
// The track starts this far from the start of the bar and is this much shorter than the bar.
constexpr int32_t TrackStart = 15;
// Subtracted from Length in both UpdateThumbLength and ThumbRange: a 200-pixel bar has a 170-pixel
// track.
constexpr int32_t TrackSlack = 30;
// The floor for thumbLength, also used as is when total is zero or negative.
constexpr int32_t MinThumbLength = 12;
// Thumb pieces are this wide across the bar, one pixel in from its edge.
constexpr int32_t ThumbAcross = 16;

// Skin positions (x, y) of the thumb's pieces.
struct ThumbSkin {
    // Each pair is an (x, y) in the skin atlas; DrawThumb supplies the piece sizes.
    int32_t startCap[2], endCap[2], grip[2], smallGrip[2], filler[2];
};
constexpr ThumbSkin VerticalThumb = {{280, 263}, {280, 267}, {280, 224}, {280, 227}, {280, 221}};
constexpr ThumbSkin HorizontalThumb = {{282, 305}, {286, 305}, {263, 305}, {266, 305}, {260, 305}};

}  // namespace

// Geometry is set before Build, because Build's UpdateThumbLength reads Length() from width or
// height. repeatDelay is set only here; Build does not reset it.
Scroll::Scroll(Core* core, Window* owner, int32_t x, int32_t y, int32_t length, int32_t visible,
               int32_t total, int32_t step, uint8_t vertical)
    : Window(core),
      vertical(vertical),
      step(step),
      visible(visible),
      total(total),
      repeatDelay(vertical ? 100 : 300) {
    this->owner = owner;
    this->x = x;
    this->y = y;
    width = vertical ? Thickness : length;
    height = vertical ? length : Thickness;
    Build();
}

// The back-pointer is cleared only while it still names this bar, so a list that has since taken
// another bar keeps that one.
Scroll::~Scroll() {
    auto* panelWindow = dynamic_cast<Panellist*>(owner);
    if (panelWindow && panelWindow->scroll == this) panelWindow->scroll = nullptr;
}

// ResetLayout zeroes typeId and movable, so both are set again after it. The thumb length must be
// known before UpdateThumb maps the position onto the track.
void Scroll::Build() {
    ResetLayout();
    ClearButtons();
    name.clear();
    typeId = TypeId;
    repeating = 0;
    // The thumb drag uses the window drag flag, so that Core sends OnDrag while it lasts.
    movable = 1;
    // Only a bar owned by a Channel window is inverted; the flag is recomputed on every Build.
    inverted = owner && owner->typeId == WindowType::Channel;
    UpdateThumbLength();
    position = 0;
    // An inverted bar shows position 0 at its far end.
    UpdateThumb();
    // The far arrow is added second, so it is the last entry in buttons; Grow relies on that when
    // it moves the far arrow to the new end.
    if (vertical) {
        AddButton(0, 0, UpArrow, 0, 0, 18, 0, 36, 0, Thickness, ArrowLength, {1, 1, 16, 13}, "", 0,
                  0);
        AddButton(0, height - ArrowLength, DownArrow, 0, 16, 18, 16, 36, 16, Thickness, ArrowLength,
                  {1, 0, 16, 13}, "", 0, 0);
    } else {
        AddButton(0, 0, LeftArrow, 209, 304, 209, 322, 209, 340, ArrowLength, Thickness,
                  {1, 1, 13, 16}, "", 0, 0);
        AddButton(width - ArrowLength, 0, RightArrow, 225, 304, 225, 322, 225, 340, ArrowLength,
                  Thickness, {0, 1, 13, 16}, "", 0, 0);
    }
}

void Scroll::Paint() {}
void Scroll::Draw() {}

int32_t Scroll::Length() const { return vertical ? height : width; }

// Without an owner the origin is (0, 0), so x and y act as screen coordinates.
void Scroll::OwnerOrigin(int32_t& ox, int32_t& oy) {
    ox = oy = 0;
    if (!owner) return;
    const WindowRect rect = owner->GetRect();
    ox = rect.x;
    oy = rect.y;
}

// The owner-relative x and y, shifted by the owner's screen origin.
WindowRect Scroll::GetRect() {
    int32_t ox, oy;
    OwnerOrigin(ox, oy);
    return {ox + x, oy + y, width, height};
}

bool Scroll::HitTest(int32_t px, int32_t py) {
    // A bar left closing by its list has lost its owner: it takes no input until it is removed.
    // Nor does the bar of a collapsed window, which is not shown.
    if (state == 3 || (owner && owner->collapsed)) return false;
    const WindowRect rect = GetRect();
    // VisibleHeight limits the hit area of a bar that is itself collapsed to its titleHeight.
    return px >= rect.x && px < rect.x + width && py >= rect.y && py < rect.y + VisibleHeight();
}

// Length 200 and thumbLength 40 give 200 - 40 - 30 = 130 pixels of travel; a thumb that fills the
// track gives 0.
int32_t Scroll::ThumbRange() const { return std::max(0, Length() - thumbLength - TrackSlack); }

void Scroll::UpdateThumbLength() {
    if (total <= 0) {
        thumbLength = MinThumbLength;
        return;
    }
    // The track is scaled by the visible fraction, in 64 bits so the product cannot overflow. A
    // 170-pixel track with 10 of 40 visible gives 42; 1 of 1000 gives 0, which is raised to 12.
    const int64_t length = int64_t(Length() - TrackSlack) * visible / total;
    thumbLength = static_cast<int32_t>(std::max<int64_t>(MinThumbLength, length));
}

// When everything fits, position is forced to 0 and the thumb rests at the track start, on an
// inverted bar too.
void Scroll::UpdateThumb() {
    if (visible >= total) {
        position = 0;
        thumbOffset = 0;
        return;
    }
    const int32_t range = ThumbRange();
    // Range 130, position 15 and total - visible 30 give offset 65; the inverted offset is 130 -
    // 65 = 65. Position 0 on an inverted bar gives offset 130, the far end.
    const auto offset = static_cast<int32_t>(int64_t(range) * position / (total - visible));
    thumbOffset = inverted ? range - offset : offset;
}

void Scroll::TellOwner() {
    if (owner) owner->Refresh();
}

void Scroll::MoveTo(int32_t newPosition) {
    // An unchanged position returns early, so the owner is not refreshed for nothing.
    if (newPosition == position) return;
    position = newPosition;
    TellOwner();
    UpdateThumb();
}

void Scroll::StepDown() {
    if (visible >= total) return;
    // Clamped to the last full page: total 40, visible 10, step 3 and position 29 give 32, which
    // is cut to 30.
    int32_t next = position + step;
    if (next + visible > total) next = total - visible;
    MoveTo(next);
    // Stamped on every step, so auto-repeat waits a full repeatDelay after this step.
    lastStep = core->frameTimeMs;
}

void Scroll::StepUp() {
    if (visible >= total) return;
    // Stops at 0; lastStep is stamped below even when MoveTo changes nothing.
    MoveTo(std::max(0, position - step));
    lastStep = core->frameTimeMs;
}

void Scroll::SetPosition(int32_t p) {
    if (visible >= total) return;
    // Negative requests become 0. With total 40, visible 10 and step 3, a request of 28 snaps to
    // 30 because 28 + 3 + 10 > 40.
    int32_t next = std::max(p, 0);
    // The sum is taken in 64 bits so a very large p does not overflow. Unlike the step methods,
    // this does not touch lastStep.
    if (int64_t(next) + step + visible > total) next = total - visible;
    MoveTo(next);
}

// These two skip the visible >= total check and tell the owner even when the position stays the
// same.
void Scroll::ScrollToStart() {
    position = 0;
    UpdateThumb();
    TellOwner();
}

void Scroll::ScrollToEnd() {
    // total - visible is negative when everything fits; UpdateThumb then resets position to 0
    // before the owner is told.
    position = total - visible;
    UpdateThumb();
    TellOwner();
}

void Scroll::SetTotal(int32_t t) {
    total = t;
    // The thumb length is recomputed first, because UpdateThumb maps the position through
    // ThumbRange, which depends on it.
    UpdateThumbLength();
    position = std::min(position, total - visible);
    UpdateThumb();
}

void Scroll::Grow(int32_t delta) {
    // The same delta is added to the visible count and to the bar's length, and a negative delta
    // shrinks both.
    visible += delta;
    (vertical ? height : width) += delta;
    UpdateThumbLength();
    position = std::min(position, total - visible);
    UpdateThumb();
    // With no buttons there is no far arrow to move.
    if (buttons.empty()) return;
    Button* farArrow = buttons.back();
    (vertical ? farArrow->y : farArrow->x) = Length() - ArrowLength;
}

// Ids other than the four arrows are ignored. On an inverted bar the directions swap, so the thumb
// still moves toward the arrow that was pressed.
void Scroll::ArrowStep(const Button* button) {
    bool back;
    switch (button->id) {
        case UpArrow:
        case LeftArrow: back = true; break;
        case DownArrow:
        case RightArrow: back = false; break;
        default: return;
    }
    if (inverted) back = !back;
    back ? StepUp() : StepDown();
}

void Scroll::OnCommand(Button* button) {
    // A hold that has already auto-repeated adds no extra step when it ends.
    if (!repeating) ArrowStep(button);
}

void Scroll::OnSubmit() {
    if (owner) owner->OnSubmit();
}

void Scroll::OnWheel(int32_t, int32_t, int32_t delta) {
    // The != between the two flags acts as an exclusive or. A positive delta steps back on a
    // normal bar and forward on an inverted one.
    const bool back = (delta > 0) != (inverted != 0);
    back ? StepUp() : StepDown();
}

void Scroll::OnMouseDown(int32_t mx, int32_t my) {
    // A press starts a drag only on the thumb itself. Presses on the bare track, and all presses
    // while everything fits, do nothing.
    if (!movable || visible >= total) return;
    int32_t ox, oy;
    OwnerOrigin(ox, oy);
    // Along and across the bar's axis, relative to the owner.
    const int32_t along = vertical ? my - oy : mx - ox;
    const int32_t across = vertical ? mx - ox : my - oy;
    const int32_t start = vertical ? y : x;
    const int32_t side = vertical ? x : y;
    const int32_t thickness = vertical ? width : height;
    const int32_t thumbStart = start + TrackStart + thumbOffset;
    // The across test insets the thumb's hit area one pixel from the near side and two from the
    // far side.
    if (across < side + 1 || across >= side + thickness - 2) return;
    if (along < thumbStart || along >= thumbStart + thumbLength) return;
    (vertical ? anchorY : anchorX) = along - thumbOffset;
    dragging = 1;
}

void Scroll::OnDrag(int32_t mx, int32_t my) {
    // Computed here, without ThumbRange's floor, so that a thumb filling the track (range <= 0)
    // ends the call before range is used as a divisor.
    const int32_t range = Length() - thumbLength - TrackSlack;
    if (!dragging || range <= 0 || visible >= total) return;
    int32_t ox, oy;
    OwnerOrigin(ox, oy);
    // The new offset is clamped to the track and turned back into a position. With range 130 and
    // total - visible 30, offset 65 gives position 15; inverted, offset 100 gives 30 * 30 / 130 =
    // 6.
    const int32_t moved = vertical ? my - oy - anchorY : mx - ox - anchorX;
    const int32_t t = std::min(std::max(moved, 0), range);
    // During a drag the thumb follows the mouse pixel by pixel, not the rounded position, until
    // UpdateThumb next sets it from the position.
    thumbOffset = t;
    const auto next =
        static_cast<int32_t>(int64_t(inverted ? range - t : t) * (total - visible) / range);
    if (next == position) return;
    position = next;
    TellOwner();
}

void Scroll::OnMouseUp(int32_t, int32_t) { dragging = 0; }

// While any arrow is pressed and more than repeatDelay ms have passed since lastStep, the arrow
// steps again, and each step restamps lastStep. When no arrow is held, lastStep follows the frame
// time, so the first repeat of a new press waits a full delay.
void Scroll::OnMouseMove(int32_t ox, int32_t oy) {
    DrawThumb(ox, oy);
    bool held = false;
    for (Button* button : buttons) {
        // Buttons are drawn at the bar's screen origin: the owner origin plus x and y.
        button->Draw(ox + x, oy + y, width, height);
        if (!button->pressed) continue;
        held = true;
        if (lastStep + static_cast<uint64_t>(repeatDelay) < core->frameTimeMs) {
            repeating = 1;
            ArrowStep(button);
        }
    }
    if (!held) {
        lastStep = core->frameTimeMs;
        repeating = 0;
    }
}

void Scroll::DrawThumb(int32_t ox, int32_t oy) {
    if (visible >= total) return;
    const ThumbSkin& skin = vertical ? VerticalThumb : HorizontalThumb;
    // Pieces start one pixel in from the bar's near side and TrackStart pixels into the bar, in
    // screen coordinates.
    const int32_t across = vertical ? ox + x + 1 : oy + y + 1;
    const int32_t start = (vertical ? oy + y : ox + x) + TrackStart + thumbOffset;
    // One piece `length` pixels long at `at` along the bar.
    auto piece = [&](const int32_t(&part)[2], int32_t at, int32_t length) {
        if (vertical)
            render->DrawSkinPart(across, at, part[0], part[1], ThumbAcross, length, SkinAtlasId);
        else render->DrawSkinPart(at, across, part[0], part[1], length, ThumbAcross, SkinAtlasId);
    };
    // The one-pixel filler repeated over `length` pixels from `at`.
    auto fill = [&](int32_t at, int32_t length) {
        const int32_t sx = skin.filler[0], sy = skin.filler[1];
        if (vertical)
            render->DrawSkinPartTiled(across, at, ThumbAcross, length, 0, 0, sx, sy, ThumbAcross, 1,
                                      SkinAtlasId);
        else
            render->DrawSkinPartTiled(at, across, length, ThumbAcross, 0, 0, sx, sy, 1, ThumbAcross,
                                      SkinAtlasId);
    };

    // Each end gets a 3-pixel cap and the grip sits near the middle. For a 40-pixel thumb the
    // large grip is at 40 / 2 - 5 = 15 and is 11 long; filler covers 3 to 15 and 26 to 37.
    const int32_t length = thumbLength;
    piece(skin.startCap, start, 3);
    piece(skin.endCap, start + length - 3, 3);
    // A thumb longer than 16 pixels gets the large grip, a shorter one the small grip.
    const bool large = length > 16;
    const int32_t gripLength = large ? 11 : 5;
    const int32_t grip = length / 2 - (large ? 5 : 2);
    piece(large ? skin.grip : skin.smallGrip, start + grip, gripLength);
    // Thumbs of up to 17 pixels with the large grip, or up to 12 with the small one, get no
    // filler.
    if (length <= (large ? 17 : 12)) return;
    if (grip > 3) fill(start + 3, grip - 3);
    const int32_t after = length - grip - gripLength;
    if (after > 3) fill(start + grip + gripLength, after - 3);
}
