#include "core/mouse.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/window.h"

namespace {

// A press followed by a move of this many pixels on either axis starts an armed item drag.
constexpr int32_t DragThreshold = 3;

int32_t PointerX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
int32_t PointerY(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

// The one-shot modes that every left or right press cancels.
void ClearPressModes(Core* core) {
    core->inputModes[InputSpellTarget] = 0;
    core->inputModes[InputTradeSelect] = 0;
    core->inputModes[InputPartySelect] = 0;
    core->inputModes[InputUseWith] = 0;
}

}  // namespace

Mouse::Mouse(Core* core) : core(core) {}

Mouse::~Mouse() = default;

void Mouse::CancelTargetMode() {
    if (!core->inputModes[InputTarget]) return;
    if (core->activeConnection) core->activeConnection->SendUseCancel();
    core->inputModes[InputTarget] = 0;
}

void Mouse::PressAtPointer() {
    if (Window* window = core->WindowAt(x, y)) {
        core->ActivateWindow(window);
        Button* button = window->ButtonAt(x, y);
        if (!button) {
            window->OnMouseDown(x, y);
        } else if (button->enabled && !core->inputModes[InputSpellTarget]) {
            if (button->toggle) {
                button->pressed = !button->pressed;
                button->Fire();  // may delete the window and the button
            } else {
                button->pressed = 1;
                core->pressedButton = button;
            }
        }
    }
    ClearPressModes(core);
    CancelTargetMode();
    NotePress();
}

void Mouse::NotePress() {
    core->pressedWindow = core->activeWindow;
    pressOpen = 1;
}

// The window the press left active, as long as it is still listed: a window opened since (a
// server's answer, an invitation) never had the press. A release without a press in the client
// area goes to the active window.
Window* Mouse::ReleaseReceiver() {
    Window* pressed = std::exchange(core->pressedWindow, nullptr);
    if (!std::exchange(pressOpen, 0)) return core->activeWindow;
    const auto& windows = core->windows;
    return std::find(windows.begin(), windows.end(), pressed) != windows.end() ? pressed : nullptr;
}

void Mouse::ReleaseAtPointer() {
    if (Button* button = core->pressedButton) {
        if (!button->toggle) button->pressed = 0;
        core->pressedButton = nullptr;
        // The command may delete the window and the button: forget the button before firing.
        if (core->ButtonAt(x, y) == button) button->Fire();
    }
    // Read after the button's command, which may have closed the pressed window.
    Window* pressed = ReleaseReceiver();
    if (swallowRelease) {
        swallowRelease = 0;
        return;
    }
    Window* receiver = core->inputModes[InputClickArmed] ? core->WindowAt(x, y) : pressed;
    if (receiver) receiver->OnMouseUp(x, y);
    core->inputModes[InputClickArmed] = 0;
    core->inputModes[InputThingPicked] = 0;
    if (core->inputModes[InputSpellTarget]) core->inputModes[InputClickArmed] = 1;
}

void Mouse::OnMove(WPARAM wParam, LPARAM lParam) {
    x = PointerX(lParam);
    y = PointerY(lParam);
    shiftHeld = (wParam & MK_SHIFT) != 0;
    controlHeld = (wParam & MK_CONTROL) != 0;
    leftHeld = (wParam & MK_LBUTTON) != 0;

    if (Button* button = core->pressedButton) {
        button->pressed = button->HitTest(x, y);
        return;
    }
    if (Window* active = core->activeWindow) {
        const bool dragged = active->IsDragging();
        if (dragged) active->OnDrag(x, y);
        if (active->resizing) active->OnResize(x, y);
        if (dragged) return;
    }
    if (leftHeld) {
        if (core->inputModes[InputThingPicked] &&
            (std::abs(x - pressX) >= DragThreshold || std::abs(y - pressY) >= DragThreshold)) {
            core->inputModes[InputClickArmed] = 1;
            core->SetCursor(DragCursor);
        }
        return;
    }
    if (!KeyHeld(VK_SHIFT)) core->inputModes[InputClickArmed] = 0;
    if (Window* window = core->WindowAt(x, y)) window->OnHover(x, y);
}

void Mouse::OnLeftDown(WPARAM, LPARAM lParam) {
    x = pressX = PointerX(lParam);
    y = pressY = PointerY(lParam);
    PressAtPointer();
}

void Mouse::OnLeftUp(WPARAM, LPARAM lParam) {
    x = PointerX(lParam);
    y = PointerY(lParam);
    shiftHeld = controlHeld = leftHeld = 0;
    ReleaseAtPointer();
}

void Mouse::OnDoubleClick(WPARAM, LPARAM lParam) {
    x = PointerX(lParam);
    y = PointerY(lParam);
    if (Window* window = core->WindowAt(x, y)) window->OnDoubleClick(x, y);
    NotePress();
}

void Mouse::OnRightDown(WPARAM, LPARAM lParam) {
    x = PointerX(lParam);
    y = PointerY(lParam);
    if (Window* window = core->WindowAt(x, y)) window->OnRightDown(x, y);
    rightPressTime = core->frameTimeMs;
    ClearPressModes(core);
    core->inputModes[InputClickArmed] = 0;
    core->targetingSpell = nullptr;
    CancelTargetMode();
    core->SetCursor(ArrowCursor);
}

void Mouse::OnRightUp(WPARAM, LPARAM lParam) {
    x = PointerX(lParam);
    y = PointerY(lParam);
    if (Window* window = core->WindowAt(x, y)) {
        core->ActivateWindow(window);
        window->OnRightClick(x, y);
    }
}

void Mouse::OnWheel(WPARAM wParam, LPARAM lParam) {
    POINT origin = {0, 0};
    ClientToScreen(core->hwnd, &origin);
    const int32_t wheelX = PointerX(lParam) - origin.x;
    const int32_t wheelY = PointerY(lParam) - origin.y;
    // Signed, so that a notch towards the user arrives as -120 for every receiver's "delta > 0".
    const int32_t delta = static_cast<int16_t>(HIWORD(wParam));
    if (Window* window = core->WindowAt(wheelX, wheelY)) window->OnWheel(wheelX, wheelY, delta);
}

void Mouse::SimulateLeftDown() {
    pressX = x;
    pressY = y;
    PressAtPointer();
}

void Mouse::SimulateLeftUp() { ReleaseAtPointer(); }
