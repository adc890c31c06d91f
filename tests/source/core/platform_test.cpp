#include "core/platform.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

// Wall-clock milliseconds are the seconds since 1 January 1970 times 1000 plus the milliseconds:
// the C library's seconds since then, read on either side, bound them.
TEST(RealPlatform, WallClockMillisecondsCountFrom1970) {
    const uint64_t before = uint64_t(std::time(nullptr));
    const uint64_t ms = realPlatform.wallClockMs();
    const uint64_t after = uint64_t(std::time(nullptr));
    EXPECT_GE(ms, before * 1000);
    EXPECT_LT(ms, (after + 1) * 1000);
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window of its own under the pointer, with the keyboard focus, that takes real input. The
// other test programs share the screen and the Wine session, and one of them can take the focus
// at any moment: a program that showed a window and then drew for a while takes it when it next
// reads its messages. Real input then goes partly to its window, so a test sends its input again
// until all of it has reached this window.
class RealInput : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = PlainWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "VeltorKeyStateTest";
        RegisterClassA(&windowClass);
        // Topmost and away from the corner where the other test programs' windows open.
        window = CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "keys",
                                 WS_POPUP | WS_VISIBLE, Left, Top, Size, Size, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { DestroyWindow(window); }

    // Brings the window forward with the keyboard focus and the pointer over it, and reads
    // messages until that is so or a second has passed.
    void TakeFocus() {
        SetForegroundWindow(window);
        SetFocus(window);
        SetCursorPos(Left + Size / 2, Top + Size / 2);
        const DWORD start = GetTickCount();
        while (!HasFocus() && GetTickCount() - start < 1000) PumpUntil(0, 10);
    }
    bool HasFocus() const {
        POINT pointer;
        return GetForegroundWindow() == window && GetFocus() == window && GetCursorPos(&pointer) &&
               WindowFromPoint(pointer) == window;
    }

    // Reads and handles messages until the window reads one of the kind (true) or the time runs
    // out (false), noting the window's key and right-button messages in `read`.
    bool PumpUntil(UINT kind, DWORD timeoutMs) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&message);
                if (message.hwnd != window) continue;
                if (message.message == WM_KEYDOWN || message.message == WM_KEYUP ||
                    message.message == WM_RBUTTONDOWN || message.message == WM_RBUTTONUP) {
                    read.push_back(message.message);
                }
                if (kind && message.message == kind) return true;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return false;
    }

    static bool ShiftHeld() { return (realPlatform.keyState(VK_SHIFT) & 0x8000) != 0; }

    static constexpr int Left = 1000, Top = 780, Size = 100;
    // Sends of the input before the test gives up on getting all of it to the window.
    static constexpr int Attempts = 10;
    HWND window = nullptr;
    std::vector<UINT> read;
};

TEST_F(RealInput, AClickReadAfterShiftWasLetGoStillHasShiftHeld) {
    INPUT inputs[4] = {};
    inputs[0].type = inputs[3].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[3].ki.wVk = VK_SHIFT;
    inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
    inputs[1].type = inputs[2].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    const std::vector<UINT> clickWithShift = {WM_KEYDOWN, WM_RBUTTONDOWN, WM_RBUTTONUP};
    for (int attempt = 1;; ++attempt) {
        ASSERT_LE(attempt, Attempts) << "another program kept taking the keyboard focus";
        TakeFocus();
        read.clear();
        // The whole click is made before the program reads any of it, as while a slow frame is
        // drawn.
        ASSERT_EQ(SendInput(4, inputs, sizeof(INPUT)), 4u);
        if (!PumpUntil(WM_RBUTTONUP, 5000) || read != clickWithShift) continue;
        const bool heldAtClick = ShiftHeld();
        if (!PumpUntil(WM_KEYUP, 5000)) continue;
        EXPECT_TRUE(heldAtClick);
        EXPECT_FALSE(ShiftHeld());
        return;
    }
}

}  // namespace
