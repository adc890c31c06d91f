/*
 * Drives the screen's window procedure on a started core and checks what each message changes in
 * the core: display size and maximised state, focus, pings, quitting and input routing. Send calls
 * the procedure directly with the core's own window handle, so a test can check state as soon as
 * the call returns. QuitPosted takes a pending WM_QUIT off the thread's queue. Because of that,
 * each check also clears the quit for the next one, and tests call DrainMessages first when a
 * leftover quit could pass a check. EventProbe, a modal window added to the core, logs each event
 * it receives as text so it can be compared against a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "core/screen.h"
#include "support/startup.h"
#include "windows/toolkit/window.h"

namespace {

class WindowProcedure : public StartedCore {
protected:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        // The call goes straight to WindowProc, not through the message queue, so any state it
        // changes is already visible when Send returns its result.
        return core->screen->WindowProc(core->hwnd, message, wParam, lParam);
    }
    static bool QuitPosted() {
        MSG message;
        // PM_REMOVE takes the quit off the queue, so a second call returns true only if another
        // WM_QUIT was posted in between.
        return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    }
};

TEST_F(WindowProcedure, SizeMessagesTrackTheClientAreaAndTheMaximisedState) {
    DrainMessages();
    EXPECT_EQ(Send(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1200, 900)), 0);
    EXPECT_EQ(core->display.maximized, 1);
    EXPECT_EQ(core->display.clientWidth, 1200u);
    EXPECT_EQ(core->screen->height, 900u);

    Send(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(core->display.maximized, 1);  // other kinds leave the state
    // A minimised message carries lParam 0, and the client width follows it down to 0, so the
    // width is taken from every kind of size message.
    EXPECT_EQ(core->display.clientWidth, 0u);

    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(900, 650));
    EXPECT_EQ(core->display.maximized, 0);
    // Only the restored case is checked against configWidth and configHeight, the windowed size,
    // while the maximised case is checked against clientWidth and the screen height.
    EXPECT_EQ(core->display.configWidth, 900u);
    EXPECT_EQ(core->display.configHeight, 650u);
}

// Back in a window, the frame round the drawing area is centred on the screen.
TEST_F(WindowProcedure, TheWindowedFrameIsCentredOnTheScreen) {
    core->screen->SetWindowedStyle(900, 700);
    RECT frame = {}, client = {};
    GetWindowRect(core->hwnd, &frame);
    GetClientRect(core->hwnd, &client);
    EXPECT_EQ(client.right - client.left, 900);
    // The frame is centred when left + right equals the screen width, for example 1920 on a
    // 1920-pixel screen. The tolerance of 1 allows for odd differences that cannot be split
    // evenly.
    EXPECT_NEAR(frame.left + frame.right, GetSystemMetrics(SM_CXSCREEN), 1);
    EXPECT_NEAR(frame.top + frame.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
}

TEST_F(WindowProcedure, WindowCannotShrinkBelow800By600) {
    MINMAXINFO info = {};
    // The procedure writes the limits into the MINMAXINFO that lParam points to, so the zeroed
    // struct shows what it set.
    Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 800);
    EXPECT_EQ(info.ptMinTrackSize.y, 600);
}

TEST_F(WindowProcedure, ClosingOnTheMainScreenQuits) {
    DrainMessages();
    // Each message is checked on its own because QuitPosted removes the quit, so every one of the
    // three must post a fresh one.
    Send(WM_CLOSE);
    EXPECT_TRUE(QuitPosted());
    Send(WM_DESTROY);
    EXPECT_TRUE(QuitPosted());
    Send(WM_USERCHANGED);
    EXPECT_TRUE(QuitPosted());
}

// A modal window on top, which every pointer event reaches, noting what reached it.
class EventProbe : public Window {
public:
    explicit EventProbe(Core* owner) {
        core = owner;
        modal = 1;
    }
    void OnMouseDown(int32_t mx, int32_t my) override { Note("down", mx, my); }
    void OnMouseUp(int32_t mx, int32_t my) override { Note("up", mx, my); }
    void OnDoubleClick(int32_t mx, int32_t my) override { Note("double", mx, my); }
    void OnRightDown(int32_t mx, int32_t my) override { Note("right down", mx, my); }
    void OnRightClick(int32_t mx, int32_t my) override { Note("right click", mx, my); }
    void OnHover(int32_t mx, int32_t my) override { Note("hover", mx, my); }
    void OnWheel(int32_t, int32_t, int32_t delta) override {
        events.push_back("wheel " + std::to_string(delta));
    }
    void OnChar(uint32_t c) override { events.push_back("char " + std::string(1, char(c))); }
    void OnBackspace() override { events.push_back("backspace"); }
    void OnDelete() override { events.push_back("delete"); }
    void OnSubmit() override { events.push_back("submit"); }

    std::vector<std::string> events;

private:
    // Formats "name x,y", so the expected strings in the case table can be compared as they stand.
    void Note(const char* event, int32_t mx, int32_t my) {
        events.push_back(std::string(event) + " " + std::to_string(mx) + "," + std::to_string(my));
    }
};

// Mouse messages reach the windows through the mouse, keys and characters through the keyboard
// handler; the system keys as well, so that Alt never reaches the default handling.
TEST_F(WindowProcedure, InputMessagesReachTheWindows) {
    auto* probe = static_cast<EventProbe*>(core->AddWindow(new EventProbe(core)));
    // Keyboard-derived events reach the probe only through focusedInput, which is cleared at the
    // end so that no later test keeps this probe focused.
    core->focusedInput = probe;
    const LPARAM at = MAKELPARAM(30, 40);
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* event;
    } cases[] = {{WM_LBUTTONDOWN, MK_LBUTTON, at, "down 30,40"},
                 {WM_LBUTTONUP, 0, at, "up 30,40"},
                 {WM_LBUTTONDBLCLK, MK_LBUTTON, at, "double 30,40"},
                 {WM_RBUTTONDOWN, MK_RBUTTON, at, "right down 30,40"},
                 {WM_RBUTTONUP, 0, at, "right click 30,40"},
                 {WM_MOUSEMOVE, 0, at, "hover 30,40"},
                 {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at, "wheel 120"},
                 {WM_CHAR, 'q', 0x100001, "char q"},
                 {WM_KEYDOWN, VK_BACK, 0xE0001, "backspace"},
                 {WM_SYSKEYDOWN, VK_DELETE, 0x1530001, "delete"},
                 {WM_SYSKEYDOWN, VK_RETURN, 0x1C0001, "submit"}};
    // Each case clears the log and then expects exactly one event, so a message that produced none
    // or two fails; SCOPED_TRACE labels a failure with the expected event.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        probe->events.clear();
        EXPECT_EQ(Send(c.message, c.wParam, c.lParam), 0);
        EXPECT_EQ(probe->events, std::vector<std::string>{c.event});
    }
    // Undoes any mouse capture that the button-down messages may have taken, so it does not
    // outlast the test.
    ReleaseCapture();
    core->focusedInput = nullptr;
}

TEST_F(WindowProcedure, FullscreenIgnoresSystemCommands) {
    DrainMessages();
    core->screen->fullscreen = 1;
    // With fullscreen set, SC_CLOSE is swallowed, so no close request follows and no quit is
    // posted.
    Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(QuitPosted());
    core->screen->fullscreen = 0;
    Send(WM_SYSCOMMAND, SC_CLOSE);  // default handling closes: the close request quits
    EXPECT_TRUE(QuitPosted());
}

TEST_F(WindowProcedure, FocusMessagesSetTheFocusedByte) {
    Send(WM_SETFOCUS);
    EXPECT_EQ(core->screen->focused, 1);
    Send(WM_KILLFOCUS);
    EXPECT_EQ(core->screen->focused, 0);
}

TEST_F(WindowProcedure, OnlyTimerOneDrivesThePing) {
    // inGame is set only around the timer messages and cleared afterwards, so later tests start
    // outside a game.
    core->inGame = 1;
    Send(WM_TIMER, 2);
    EXPECT_TRUE(core->latency.pingTimes.empty());
    // Timer id 2 added no ping time, and SecondTimer adds exactly one.
    Send(WM_TIMER, SecondTimer);
    EXPECT_EQ(core->latency.pingTimes.size(), 1u);
    core->inGame = 0;
}

TEST_F(WindowProcedure, AfterTheScreenIsGoneMessagesGetDefaultHandling) {
    Screen* screen = core->screen;
    // With the instance cleared, Entry has no screen to forward to. The minimum preset to 1,1
    // stays unchanged, which shows the 800x600 limits were not written. The instance is put back
    // so the fixture still finds its screen.
    Screen::instance = nullptr;
    MINMAXINFO info = {};
    info.ptMinTrackSize = {1, 1};
    Screen::Entry(core->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 1);
    Screen::instance = screen;
}

}  // namespace
