/*
 * Checks how Core's window list and Mouse send pointer input. This covers hit testing with modal
 * windows and owner families, push and toggle buttons, drags and drops, the modes a press or right
 * press clears, activation and input focus, and removing, detaching and finding windows. Probe
 * windows log each handler call. The fixture opens them with AddWindow, so each later window lies
 * above the earlier ones. Mouse is driven with Win32-style flags and an LPARAM packed by At.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/mouse.h"
#include "support/fakeplatform.h"
#include "support/recordingconnection.h"
#include "support/testcore.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"
#include "world/spell.h"

namespace {

// A window that logs the calls the mouse makes on it, and notes its deletion.
class Probe : public Window {
public:
    // The rectangle is assigned after Build(), so the window has exactly the geometry the test
    // gives.
    Probe(Core* core, int32_t x, int32_t y, int32_t w, int32_t h, bool* deleted)
        : Window(core), deleted(deleted) {
        Build();
        this->x = x;
        this->y = y;
        width = w;
        height = h;
    }
    // Handlers that forward to Window keep its base handling, such as pressed buttons and ending a
    // drag, which the tests check. Hover, right press, right click and wheel only log.
    void OnMouseDown(int32_t mx, int32_t my) override {
        log.push_back("down");
        Window::OnMouseDown(mx, my);
    }
    void OnMouseUp(int32_t mx, int32_t my) override {
        log.push_back("up");
        Window::OnMouseUp(mx, my);
    }
    void OnHover(int32_t, int32_t) override { log.push_back("hover"); }
    void OnDoubleClick(int32_t mx, int32_t my) override {
        // The coordinates are logged, so a test can see that a window at 100,100 still gets
        // 150,160 as given and not relative to itself.
        log.push_back("double " + std::to_string(mx) + "," + std::to_string(my));
        Window::OnDoubleClick(mx, my);
    }
    void OnRightDown(int32_t, int32_t) override { log.push_back("rightdown"); }
    void OnRightClick(int32_t, int32_t) override { log.push_back("rightclick"); }
    void OnWheel(int32_t, int32_t, int32_t delta) override {
        log.push_back("wheel " + std::to_string(delta));
    }
    void OnCommand(Button* button) override {
        // Logs the button's id, so AddPushButton with id 40 shows as "command 40".
        log.push_back("command " + std::to_string(button->id));
        Window::OnCommand(button);
    }
    ~Probe() override {
        // A test that passes a flag can tell when the core deleted the window; a null flag means
        // no one is watching.
        if (deleted) *deleted = true;
    }
    std::vector<std::string> log;
    bool* deleted;
};

// Packs x and y as the low and high 16-bit words, as Win32 mouse messages carry the point.
LPARAM At(int32_t x, int32_t y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class WindowListTest : public ::testing::Test {
protected:
    std::unique_ptr<Core> core = MakeTestCore();
    Mouse mouse{core.get()};

    // The core takes the window. Later windows go on top, and the core deletes a window when it is
    // removed.
    Probe* Open(int32_t x, int32_t y, int32_t w, int32_t h, bool* deleted = nullptr) {
        auto* window = new Probe(core.get(), x, y, w, h, deleted);
        core->AddWindow(window);
        return window;
    }
    void Click(int32_t x, int32_t y) {
        // A full click is a press with MK_LBUTTON and a release with no button flags at the same
        // point.
        mouse.OnLeftDown(MK_LBUTTON, At(x, y));
        mouse.OnLeftUp(0, At(x, y));
    }
};

TEST_F(WindowListTest, AModalTopWindowTakesClicksOutsideItsRectangle) {
    Probe* below = Open(0, 0, 800, 600);
    Probe* box = Open(300, 250, 200, 100);
    // With a modal window on top, WindowAt gives that window even for a point outside it, and the
    // window below gets neither the press nor the release.
    box->modal = 1;
    EXPECT_EQ(core->WindowAt(10, 10), box);
    Click(10, 10);
    EXPECT_TRUE(below->log.empty());
    EXPECT_EQ(box->log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(WindowListTest, WhileTheTopWindowsOwnerIsModalOnlyItsFamilyGetsInput) {
    Probe* other = Open(0, 0, 800, 600);
    Probe* dialog = Open(100, 100, 400, 300);
    dialog->modal = 1;
    // The sibling and the control are opened after the dialog, so they lie above it. Giving them
    // the dialog as owner makes them its family. The point 450,350 is inside the dialog but
    // outside both of them, so it goes to the dialog.
    Probe* sibling = Open(120, 300, 50, 20);
    sibling->owner = dialog;
    Probe* control = Open(120, 150, 100, 20);
    control->owner = dialog;
    EXPECT_EQ(core->WindowAt(130, 155), control);
    EXPECT_EQ(core->WindowAt(130, 305), sibling);
    EXPECT_EQ(core->WindowAt(450, 350), dialog);
    EXPECT_EQ(core->WindowAt(700, 550), control);  // over `other`: the top window takes it
    EXPECT_NE(core->WindowAt(700, 550), other);
}

TEST_F(WindowListTest, NoWindowUnderThePointer) {
    EXPECT_EQ(core->WindowAt(5, 5), nullptr);
    Open(100, 100, 50, 50);
    EXPECT_EQ(core->WindowAt(5, 5), nullptr);
    EXPECT_EQ(core->ButtonAt(5, 5), nullptr);
}

TEST_F(WindowListTest, APressedButtonFiresOnlyWhenReleasedOverIt) {
    Probe* window = Open(100, 100, 300, 200);
    Button* button = window->AddPushButton(20, 20, 40, "go");  // hit (121..172, 121..134)

    // The first press is dragged off the button and released there. Leaving the button unpresses
    // it, the release clears pressedButton, and no command fires.
    mouse.OnLeftDown(MK_LBUTTON, At(130, 125));
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(core->pressedButton, button);
    mouse.OnMove(MK_LBUTTON, At(200, 180));
    EXPECT_FALSE(button->pressed);
    mouse.OnLeftUp(0, At(200, 180));
    EXPECT_EQ(core->pressedButton, nullptr);
    EXPECT_EQ(std::count(window->log.begin(), window->log.end(), "command 40"), 0);

    // Coming back over the button presses it again, and a release there fires the command once.
    mouse.OnLeftDown(MK_LBUTTON, At(130, 125));
    mouse.OnMove(MK_LBUTTON, At(200, 180));
    mouse.OnMove(MK_LBUTTON, At(150, 128));
    EXPECT_TRUE(button->pressed);
    mouse.OnLeftUp(0, At(150, 128));
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(std::count(window->log.begin(), window->log.end(), "command 40"), 1);
    // A press on a button is not a press on the window.
    EXPECT_EQ(std::count(window->log.begin(), window->log.end(), "down"), 0);
}

TEST_F(WindowListTest, AToggleFiresOnThePressAndKeepsItsState) {
    Probe* window = Open(100, 100, 300, 200);
    Button* toggle =
        window->AddButton(20, 20, 41, 0, 0, 0, 0, 0, 0, 16, 16, {0, 0, 16, 16}, "", 0, 1);
    // The toggle fires its command on the press itself and leaves no pressed button behind, so the
    // release neither fires again nor unpresses it.
    mouse.OnLeftDown(MK_LBUTTON, At(125, 125));
    EXPECT_TRUE(toggle->pressed);
    EXPECT_EQ(window->log.back(), "command 41");
    EXPECT_EQ(core->pressedButton, nullptr);
    mouse.OnLeftUp(0, At(125, 125));
    EXPECT_TRUE(toggle->pressed);
    EXPECT_EQ(std::count(window->log.begin(), window->log.end(), "command 41"), 1);
}

TEST_F(WindowListTest, DisabledAndTargetingPressesDoNothing) {
    Probe* window = Open(100, 100, 300, 200);
    Button* button = window->AddPushButton(20, 20, 40, "go");
    button->enabled = 0;
    // A press on a disabled button reaches neither the button nor the window; only the release is
    // logged.
    Click(130, 125);
    EXPECT_FALSE(button->pressed);
    EXPECT_TRUE(window->log == std::vector<std::string>{"up"});

    button->enabled = 1;
    core->inputModes[InputSpellTarget] = 1;
    mouse.OnLeftDown(MK_LBUTTON, At(130, 125));
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(core->inputModes[InputSpellTarget], 0);  // every press clears it
}

TEST_F(WindowListTest, AButtonThatCloseItsWindowIsNotTouchedAfterwards) {
    Open(0, 0, 800, 600);
    Probe* window = Open(100, 100, 300, 200);
    window->AddCloseButton();
    // 384 = the window's right edge (400) - 21 + 5, a point inside the close button. The click
    // deletes the window, and the release must leave pressedButton null rather than reach the
    // deleted button.
    Click(100 + 300 - 21 + 5, 105);
    EXPECT_EQ(core->windows.size(), 1u);
    EXPECT_EQ(core->pressedButton, nullptr);
}

TEST_F(WindowListTest, TheReleaseGoesToTheActiveWindowUnlessADropIsUnderWay) {
    Probe* left = Open(0, 0, 200, 200);
    Probe* right = Open(400, 0, 200, 200);
    // The press activates the left window, so the release at the right window still goes to the
    // left one.
    mouse.OnLeftDown(MK_LBUTTON, At(50, 50));
    mouse.OnLeftUp(0, At(450, 50));
    EXPECT_EQ(left->log.back(), "up");
    EXPECT_TRUE(right->log.empty());

    // With a click armed, the release goes to the window under the pointer instead, and the mode
    // is then cleared.
    core->inputModes[InputClickArmed] = 1;
    mouse.OnLeftUp(0, At(450, 50));
    EXPECT_EQ(right->log.back(), "up");
    EXPECT_EQ(core->inputModes[InputClickArmed], 0);
}

// What the player pressed gets the release: a window that opened on top meanwhile (a server's
// answer read in the same frame) never had the press.
TEST_F(WindowListTest, TheReleaseGoesBackToTheWindowThatTookThePress) {
    enum Start { Press, DoubleClick, NoPress };
    enum Receiver { Pressed, OpenedOnTop, None };
    const struct {
        const char* name;
        Start start;
        bool pressedCloses;
        Receiver receiver;
    } cases[] = {
        {"a window opened on top since the press", Press, false, Pressed},
        {"a window opened on top since the double click", DoubleClick, false, Pressed},
        {"the pressed window closed since", Press, true, None},
        {"a release without a press in the client area", NoPress, false, OpenedOnTop},
    };
    // True once a probe has logged a release.
    const auto released = [](const Probe* probe) {
        return std::count(probe->log.begin(), probe->log.end(), "up") > 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* below = Open(0, 0, 800, 600);
        Probe* pressed = Open(100, 100, 300, 200);
        if (c.start == Press) mouse.OnLeftDown(MK_LBUTTON, At(150, 150));
        if (c.start == DoubleClick) mouse.OnDoubleClick(MK_LBUTTON, At(150, 150));
        // RemoveWindow deletes the pressed probe, so it is not looked at afterwards.
        if (c.pressedCloses) core->RemoveWindow(pressed);
        // The new window covers 120..220 on both axes, so it lies under the pointer at 150,150
        // when the release comes.
        Probe* opened = Open(120, 120, 100, 100);
        mouse.OnLeftUp(0, At(150, 150));

        EXPECT_EQ(released(opened), c.receiver == OpenedOnTop);
        if (!c.pressedCloses) {
            EXPECT_EQ(released(pressed), c.receiver == Pressed);
        }
        EXPECT_FALSE(released(below));
        // Iterates over a copy, because RemoveWindow changes core->windows. This leaves an empty
        // list for the next case.
        for (Window* window : std::vector<Window*>(core->windows)) core->RemoveWindow(window);
    }
}

// The system's double click goes to the window under the pointer alone, at the pointer; a
// window's own handling ends any move or resize of it.
TEST_F(WindowListTest, ADoubleClickGoesToTheWindowUnderThePointer) {
    Probe* below = Open(0, 0, 800, 600);
    Probe* top = Open(100, 100, 300, 200);
    // Both are set so the check can show that the window's own double click handling clears them.
    top->dragging = top->resizing = 1;
    mouse.OnDoubleClick(MK_LBUTTON, At(150, 160));
    EXPECT_EQ(top->log, (std::vector<std::string>{"double 150,160"}));
    EXPECT_EQ(top->dragging, 0);
    EXPECT_EQ(top->resizing, 0);
    EXPECT_TRUE(below->log.empty());
    // Outside the top window the double click goes to the one below, and the top window gets
    // nothing more.
    mouse.OnDoubleClick(MK_LBUTTON, At(50, 40));
    EXPECT_EQ(below->log, (std::vector<std::string>{"double 50,40"}));
    EXPECT_EQ(top->log.size(), 1u);
}

TEST_F(WindowListTest, TheSwallowedReleaseOnlyFinishesThePressedButton) {
    Probe* window = Open(100, 100, 300, 200);
    Button* button = window->AddPushButton(20, 20, 40, "go");
    mouse.OnLeftDown(MK_LBUTTON, At(130, 125));
    // Set after the press, so the release ends the button's press and fires its command, but the
    // window logs no "up" and the flag is reset.
    mouse.swallowRelease = 1;
    mouse.OnLeftUp(0, At(130, 125));
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(window->log, (std::vector<std::string>{"command 40"}));
    EXPECT_EQ(mouse.swallowRelease, 0);
}

TEST_F(WindowListTest, AnArmedDragStartsAtThreePixels) {
    Open(0, 0, 800, 600);
    const struct { int32_t dx, dy; } cases[] = {{2, 0}, {0, -2}, {2, 2}, {3, 0}, {0, 3}, {-3, 1}};
    for (const auto& c : cases) {
        mouse.OnLeftDown(MK_LBUTTON, At(300, 300));
        // The mode is set after the press. A move then arms a click once either axis has moved 3
        // pixels: (2,2) does not arm, and (-3,1) does. The release always clears the picked mode.
        core->inputModes[InputThingPicked] = 1;
        mouse.OnMove(MK_LBUTTON, At(300 + c.dx, 300 + c.dy));
        EXPECT_EQ(core->inputModes[InputClickArmed] != 0,
                  std::abs(c.dx) >= 3 || std::abs(c.dy) >= 3)
            << c.dx << "," << c.dy;
        mouse.OnLeftUp(0, At(300 + c.dx, 300 + c.dy));
        EXPECT_EQ(core->inputModes[InputThingPicked], 0);
    }
}

// A drag shows the four-arrow cursor from its start; a right press brings the arrow back.
TEST_F(WindowListTest, ADragShowsTheDragCursorAndARightPressTheArrow) {
    Open(0, 0, 800, 600);
    core->options.cursor = 0;  // the system's cursors, which a test can tell apart
    core->SetCursor(0);
    mouse.OnLeftDown(MK_LBUTTON, At(300, 300));
    core->inputModes[InputThingPicked] = 1;
    mouse.OnMove(MK_LBUTTON, At(302, 300));
    // At 2 pixels the cursor is still the arrow; at 3 pixels the drag has begun and it becomes the
    // four-arrow cursor.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    mouse.OnMove(MK_LBUTTON, At(303, 300));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEALL));
    mouse.OnRightDown(MK_RBUTTON, At(303, 300));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

// A move with the button up ends a drop in progress, unless Shift is held; then the next
// release still goes to the window under the pointer.
TEST_F(WindowListTest, AMoveWithTheButtonUpEndsADropUnlessShiftIsHeld) {
    FakePlatform fake;
    Probe* left = Open(0, 0, 200, 200);
    Probe* right = Open(400, 0, 200, 200);
    core->ActivateWindow(left);
    core->inputModes[InputClickArmed] = 1;
    // heldKeys is static and global, so the test empties it again before it ends. The MK_SHIFT
    // flag is passed as well.
    FakePlatform::heldKeys = {VK_SHIFT};
    mouse.OnMove(MK_SHIFT, At(450, 50));
    EXPECT_EQ(core->inputModes[InputClickArmed], 1);
    EXPECT_EQ(right->log.back(), "hover");
    FakePlatform::heldKeys = {};
    // Without Shift the move ends the drop, so the release then goes to the active left window and
    // not the right one under the pointer.
    mouse.OnMove(0, At(450, 60));
    EXPECT_EQ(core->inputModes[InputClickArmed], 0);
    mouse.OnLeftUp(0, At(450, 60));
    EXPECT_EQ(left->log.back(), "up");
    EXPECT_NE(right->log.back(), "up");
}

TEST_F(WindowListTest, MovesDragTheActiveWindowOrHover) {
    Probe* window = Open(100, 100, 300, 200);
    window->movable = 1;
    mouse.OnMove(0, At(150, 150));
    EXPECT_EQ(window->log.back(), "hover");
    mouse.OnLeftDown(MK_LBUTTON, At(110, 105));  // in the title band
    // The window moves with the pointer by (50,50), from 100,100 to 150,150.
    mouse.OnMove(MK_LBUTTON, At(160, 155));
    EXPECT_EQ(window->x, 150);
    EXPECT_EQ(window->y, 150);
}

TEST_F(WindowListTest, RemovingTheFocusedInputNeverFocusesTheBottomWindow) {
    Probe* bottom = Open(0, 0, 10, 10);
    bottom->typeId = WindowType::Input;
    Open(20, 0, 10, 10);
    Probe* top = Open(40, 0, 10, 10);
    top->typeId = WindowType::Input;
    core->focusedInput = top;
    // The only other input window is the bottom one, which is never focused, so focus is left
    // empty.
    core->RemoveWindow(top);
    EXPECT_EQ(core->focusedInput, nullptr);

    Probe* middle = Open(60, 0, 10, 10);
    middle->typeId = WindowType::Input;
    Probe* last = Open(80, 0, 10, 10);
    last->typeId = WindowType::Input;
    Open(100, 0, 10, 10);
    // The list is now bottom, plain, middle, last, plain. Removing `last` hands the focus to
    // `middle`, the input window below it.
    core->focusedInput = last;
    core->RemoveWindow(last);
    EXPECT_EQ(core->focusedInput, middle);
}

TEST_F(WindowListTest, ActivationRaisesOnlyMovableWindowsAndFocusesInputs) {
    Probe* first = Open(0, 0, 10, 10);
    Probe* second = Open(20, 0, 10, 10);
    // A window that is not movable becomes active but is not raised, so `second` stays on top.
    core->ActivateWindow(first);
    EXPECT_EQ(core->windows.back(), second);
    EXPECT_EQ(core->activeWindow, first);

    first->movable = 1;
    first->typeId = WindowType::Input;
    // A movable window is raised to the top without being listed twice. Being an input window, it
    // also takes the focus.
    core->ActivateWindow(first);
    EXPECT_EQ(core->windows.back(), first);
    EXPECT_EQ(core->windows.size(), 2u);
    EXPECT_EQ(core->focusedInput, first);
}

TEST_F(WindowListTest, RemovingTheLastWindowLeavesNoActiveWindow) {
    Probe* only = Open(0, 0, 10, 10);
    core->RemoveWindow(only);
    EXPECT_EQ(core->activeWindow, nullptr);
}

TEST_F(WindowListTest, RemovingNoWindowChangesNothing) {
    bool deleted = false;
    // Both probes share one flag, so any deletion fails the check.
    Probe* below = Open(0, 0, 10, 10, &deleted);
    Probe* input = Open(20, 0, 10, 10, &deleted);
    input->typeId = WindowType::Input;
    // Neither with no active window and no focus (a null window is not taken for either) nor
    // with both set.
    const struct { Window *active, *focused; } cases[] = {{nullptr, nullptr}, {below, input}};
    for (const auto& c : cases) {
        core->activeWindow = c.active;
        core->focusedInput = c.focused;
        core->RemoveWindow(nullptr);
        EXPECT_EQ(core->windows, (std::vector<Window*>{below, input}));
        EXPECT_EQ(core->activeWindow, c.active);
        EXPECT_EQ(core->focusedInput, c.focused);
        EXPECT_FALSE(deleted);
    }
}

TEST_F(WindowListTest, DetachLeavesTheWindowAliveAndRemovingItThenDeletesIt) {
    bool deleted = false;
    Probe* kept = Open(0, 0, 10, 10, &deleted);
    // Detaching takes the window out of the list but leaves it alive; a later RemoveWindow still
    // deletes it.
    core->DetachWindow(kept);
    EXPECT_TRUE(core->windows.empty());
    EXPECT_FALSE(deleted);
    core->RemoveWindow(kept);  // not in the list: still deleted
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(core->windows.empty());
}

TEST_F(WindowListTest, FindWindowSearchesFromTheBottom) {
    Probe* a = Open(0, 0, 10, 10);
    a->typeId = 100;
    Probe* b = Open(0, 0, 10, 10);
    b->typeId = 100;
    // Both probes carry the id; the first one opened, the lowest in the list, is returned.
    EXPECT_EQ(core->FindWindow(100), a);
    EXPECT_EQ(core->FindWindow(101), nullptr);
}

TEST_F(WindowListTest, FindGivesTheWindowOfAClassByItsTypeId) {
    EXPECT_EQ(core->Find<Message>(), nullptr);
    // A window of another class and id is not taken for a message.
    auto* status = new Status(core.get(), "Please wait", "Connecting.", 0);
    core->AddWindow(status);
    EXPECT_EQ(core->Find<Message>(), nullptr);
    EXPECT_EQ(core->Find<Status>(), status);
    // Nor is a window of another class that carries the message's id.
    Probe* impostor = Open(0, 0, 10, 10);
    impostor->typeId = Message::TypeId;
    // Find<T> needs the class as well as the id, so a Probe carrying Message::TypeId is not
    // returned.
    EXPECT_EQ(core->Find<Message>(), nullptr);
    impostor->typeId = 0;
    auto* message = new Message(core.get(), "Title", "Text.", 0);
    core->AddWindow(message);
    EXPECT_EQ(core->Find<Message>(), message);
    EXPECT_EQ(core->Find<Status>(), status);
}

TEST_F(WindowListTest, AMessageOfTheActiveMessagesTextIsNotOpenedTwice) {
    core->ShowMessage("Title", "Same text.", 0);
    // The text matches the active message, so nothing opens even under another title. A different
    // text opens a second message on top.
    core->ShowMessage("Other title", "Same text.", 0);
    ASSERT_EQ(core->windows.size(), 1u);
    core->ShowMessage("Title", "Another text.", 0);
    EXPECT_EQ(core->windows.size(), 2u);
    EXPECT_EQ(core->windows.back()->typeId, WindowType::Message);
}

TEST_F(WindowListTest, RightClicksActivateOnRelease) {
    Probe* below = Open(0, 0, 200, 200);
    Probe* above = Open(300, 0, 200, 200);
    // A right press goes to the window under the pointer without activating it; the release
    // activates it.
    mouse.OnRightDown(MK_RBUTTON, At(50, 50));
    EXPECT_EQ(below->log.back(), "rightdown");
    EXPECT_EQ(core->activeWindow, above);
    mouse.OnRightUp(0, At(50, 50));
    EXPECT_EQ(below->log.back(), "rightclick");
    EXPECT_EQ(core->activeWindow, below);
}

// A right press disarms what the next left click was armed for: the ability chosen for
// targeting, the trade, party and use-with selections, and a drag.
TEST_F(WindowListTest, ARightPressDisarmsTheAbilityAndTheSelections) {
    Open(0, 0, 800, 600);
    Spell fireball(core.get(), 1, 0, "Fireball", "", "", "");
    const uint32_t modes[] = {InputClickArmed, InputSpellTarget, InputTradeSelect, InputPartySelect,
                              InputUseWith};
    // Every mode and the chosen spell are set, so one right press has to clear each of them.
    for (uint32_t mode : modes) core->inputModes[mode] = 1;
    core->targetingSpell = &fireball;
    mouse.OnRightDown(MK_RBUTTON, At(50, 50));
    EXPECT_EQ(core->targetingSpell, nullptr);
    for (uint32_t mode : modes) EXPECT_EQ(core->inputModes[mode], 0) << "mode " << mode;
}

TEST_F(WindowListTest, TheWheelDeltaIsSigned) {
    Probe* window = Open(0, 0, 800, 600);
    // The delta is the high word of wParam. -120 stored as a WORD comes out as -120, which shows
    // Mouse reads it signed.
    mouse.OnWheel(MAKEWPARAM(0, static_cast<WORD>(-120)), At(50, 50));
    mouse.OnWheel(MAKEWPARAM(0, 120), At(50, 50));
    ASSERT_EQ(window->log.size(), 2u);
    EXPECT_EQ(window->log[0], "wheel -120");
    EXPECT_EQ(window->log[1], "wheel 120");
}

TEST_F(WindowListTest, APressInTargetModeCancelsTheServersUseMode) {
    RecordingConnection connection(core.get());
    Open(0, 0, 800, 600);
    core->inputModes[InputTarget] = 1;
    // A left press and, below, a right press in target mode each clear the mode and send opcode
    // 132 once. The final click, with nothing armed, adds no send.
    Click(50, 50);
    EXPECT_EQ(core->inputModes[InputTarget], 0);
    core->inputModes[InputTarget] = 1;
    mouse.OnRightDown(MK_RBUTTON, At(50, 50));
    EXPECT_EQ(core->inputModes[InputTarget], 0);
    Click(50, 50);  // nothing armed: nothing sent
    EXPECT_EQ(connection.SentOpcodes(2), (std::vector<uint8_t>{132, 132}));
}

}  // namespace
