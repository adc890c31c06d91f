/*
 * Exercises the toolkit's Window against a test core: surface sizing, centring, dragging and
 * resizing within the screen, collapsing, hit testing, the title buttons, and how windows and the
 * controls they hold are deleted. Plain builds the kind of window under test, and the fixture's
 * Open hands each one to the core, which deletes it from then on. Deletion is observed through a
 * flag the window sets in its destructor, never by touching the window afterwards. The screen
 * limits in the expectations come out as 800 by 600. The drawing tests install a recording driver
 * and compare the calls it captured as strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "driver/gfxcore.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/window.h"

namespace {

// A plain movable window with title-bar buttons, as the dialogs build themselves.
class Plain : public Window {
public:
    // Width and height are assigned before CreateSurface, so the surface is sized from them. The
    // close button is added before the collapse button, which ends up 18 pixels to its left.
    Plain(Core* core, int32_t x, int32_t y, int32_t w, int32_t h, bool* deleted = nullptr)
        : Window(core), deleted(deleted) {
        Build();
        this->x = x;
        this->y = y;
        width = w;
        height = h;
        movable = 1;
        CreateSurface();
        AddCloseButton();
        AddCollapseButton();
    }
    // Reports its own deletion through the caller's flag, so a test can see that the core deleted
    // it without reading freed memory.
    ~Plain() override {
        if (deleted) *deleted = true;
    }
    // May be null; when set, the flag belongs to the test and must outlive the window.
    bool* deleted;
};

class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<Core> core = MakeTestCore();

    // The window is allocated here but handed to the core, which deletes it on close, on
    // RemoveWindow or when the core itself is destroyed.
    Plain* Open(int32_t x, int32_t y, int32_t w, int32_t h, bool* deleted = nullptr) {
        auto* window = new Plain(core.get(), x, y, w, h, deleted);
        core->AddWindow(window);
        return window;
    }
};

// The result is always the next multiple of 64 strictly above the size, so an exact multiple still
// grows: 64 gives 128 and 128 gives 192, while 63 gives 64.
TEST(SurfaceSize, RoundsPastTheNextMultipleOf64) {
    const struct {
        int32_t size, rounded;
    } cases[] = {{1, 64}, {63, 64}, {64, 128}, {65, 128}, {100, 128}, {128, 192}};
    for (const auto& c : cases) EXPECT_EQ(RoundSurfaceSize(c.size), c.rounded) << c.size;
}

// A height of 30 rounds to 64 in every case, and a freshly created surface starts dirty.
TEST_F(WindowTest, SurfaceIsCreatedWithTheRoundedSize) {
    for (int32_t w : {63, 64, 65}) {
        Plain* window = Open(10, 10, w, 30);
        ASSERT_NE(window->surface, nullptr);
        EXPECT_EQ(window->surfaceWidth, w == 63 ? 64 : 128) << w;
        EXPECT_EQ(window->surfaceHeight, 64);
        EXPECT_TRUE(window->dirty);
    }
}

// Both halves are rounded down separately: 800/2 - 430/2 = 400 - 215 = 185, and 601/2 - 444/2 =
// 300 - 222 = 78, so the odd screen gives the same place.
TEST_F(WindowTest, CentringHalvesTheScreenAndTheWindowEachRoundedDown) {
    Plain* window = Open(0, 0, 430, 444);
    for (const auto& [screenWidth, screenHeight] : {std::pair{800, 600}, std::pair{801, 601}}) {
        window->PlaceCentred(screenWidth, screenHeight);
        EXPECT_EQ(window->x, 185) << screenWidth;
        EXPECT_EQ(window->y, 78) << screenHeight;
    }
}

// Refresh reuses the surface while the rounded size still fits: width 120 rounds to 128, the same
// as before, yet the window is still marked dirty.
TEST_F(WindowTest, RefreshKeepsTheSurfaceWithinTheRoundingSlack) {
    Plain* window = Open(10, 10, 100, 50);
    GfxRenderTarget* first = window->surface;
    window->dirty = 0;

    window->width = 120;
    window->Refresh();
    EXPECT_EQ(window->surface, first);
    EXPECT_EQ(window->surfaceWidth, 128);
    EXPECT_TRUE(window->dirty);

    // 130 rounds past 128 to 192, so the surface is sized again; only its size and presence are
    // checked, not whether the pointer changed.
    window->width = 130;
    window->Refresh();
    EXPECT_EQ(window->surfaceWidth, 192);
    ASSERT_NE(window->surface, nullptr);
}

// A zero width makes Refresh leave both the surface and the dirty flag as they were.
TEST_F(WindowTest, RefreshOfAnEmptyWindowChangesNothing) {
    Plain* window = Open(10, 10, 100, 50);
    GfxRenderTarget* first = window->surface;
    window->dirty = 0;
    window->width = 0;
    window->Refresh();
    EXPECT_EQ(window->surface, first);
    EXPECT_FALSE(window->dirty);
}

// Each edge keeps a margin of 5: x stays within [5, 800 - width - 5] and y within [5, 600 - height
// - 5].
TEST_F(WindowTest, DraggingKeepsFivePixelsFromEveryEdge) {
    const struct {
        int32_t toX, toY, x, y;
    } cases[] = {
        {-50, 100, 5, 100},    // past the left edge
        {100, -40, 100, 5},    // past the top edge
        {900, 100, 595, 100},  // past the right edge: 800 - 200 - 5
        {100, 700, 100, 495},  // past the bottom edge: 600 - 100 - 5
        {300, 200, 300, 200},  // inside
    };
    for (const auto& c : cases) {
        Plain* window = Open(100, 100, 200, 100);
        window->OnMouseDown(115, 115);  // in the title band, 15 pixels in
        ASSERT_TRUE(window->IsDragging());
        // The press was 15 pixels into the window, and the drag keeps that grab offset, so adding
        // 15 puts the window's corner at (toX, toY) before clamping.
        window->OnDrag(c.toX + 15, c.toY + 15);
        EXPECT_EQ(window->x, c.x) << c.toX << "," << c.toY;
        EXPECT_EQ(window->y, c.y) << c.toX << "," << c.toY;
        // Releasing anywhere ends the drag. Each case opens a fresh window at (100, 100), and the
        // earlier ones stay in the core.
        window->OnMouseUp(0, 0);
        EXPECT_FALSE(window->IsDragging());
    }
}

TEST_F(WindowTest, ATitlePressOfAnImmovableWindowDoesNotDrag) {
    Plain* window = Open(100, 100, 200, 100);
    window->movable = 0;
    // (150, 105) lies 5 pixels into the title band, which would start a drag on a movable window.
    window->OnMouseDown(150, 105);
    EXPECT_FALSE(window->IsDragging());
}

TEST_F(WindowTest, ResizeStopsAtTheMinimumAndTheScreenEdge) {
    Plain* window = Open(100, 100, 300, 300);
    window->resizable = 1;
    // The window spans 100..399, so the grip covers 395..399 on both axes.
    window->OnMouseDown(398, 398);  // inside the 5 x 5 grip
    ASSERT_TRUE(window->resizing);

    // The pointer only 20 and 10 pixels past the window's corner asks for less than the minimum,
    // and the size settles at 199 by 201.
    window->OnResize(120, 110);
    EXPECT_EQ(window->width, 199);
    EXPECT_EQ(window->height, 201);

    // The right and bottom edges stop 5 pixels inside the screen: 800 - 100 - 5 = 695 and 600 -
    // 100 - 5 = 495.
    window->OnResize(1000, 1000);
    EXPECT_EQ(window->width, 800 - 100 - 5);
    EXPECT_EQ(window->height, 600 - 100 - 5);

    // Near the edge the screen limit wins over the minimum.
    window->x = 700;
    // With x at 700 the screen allows only 800 - 700 - 5 = 95, which is below the minimum width of
    // 199, yet 95 is what results.
    window->OnResize(710, 500);
    EXPECT_EQ(window->width, 95);
}

TEST_F(WindowTest, TheGripIsOnlyTheBottomRightCorner) {
    Plain* window = Open(100, 100, 300, 300);
    window->resizable = 1;
    // x = 394 is one pixel left of the grip, so no resize starts even on a resizable window.
    window->OnMouseDown(394, 398);
    EXPECT_FALSE(window->resizing);
    // A collapsed window has no grip at all, even at the corner that worked above.
    window->collapsed = 1;
    window->OnMouseDown(398, 398);
    EXPECT_FALSE(window->resizing);
}

// The same button toggles: its id switches between Collapse and Expand, and the window's visible
// height switches between the 18-pixel title band and its full height.
TEST_F(WindowTest, CollapseFlipsTheButtonAndTheVisibleHeight) {
    Plain* window = Open(100, 560, 200, 300);
    Button* collapse = window->FindButton(ButtonId::Collapse);
    ASSERT_NE(collapse, nullptr);

    window->OnCommand(collapse);
    EXPECT_EQ(collapse->id, ButtonId::Expand);
    EXPECT_TRUE(window->collapsed);
    EXPECT_EQ(window->VisibleHeight(), 18);
    EXPECT_TRUE(window->HitTest(150, window->y + 17));
    EXPECT_FALSE(window->HitTest(150, window->y + 18));
    EXPECT_EQ(window->GetRect().h, 300);  // the full height, also when collapsed
    // 560 + 18 = 578 stays within the bottom limit of 600 - 5 = 595, so collapsing needs no move.
    EXPECT_EQ(window->y, 560);            // 18 pixels fit above the bottom margin

    window->OnCommand(collapse);
    EXPECT_EQ(collapse->id, ButtonId::Collapse);
    EXPECT_FALSE(window->collapsed);
    // On expanding, 560 + 300 would pass 595, so the window is pushed up to 595 - 300 = 295.
    EXPECT_EQ(window->y, 600 - 300 - 5);  // moved up to fit again
    EXPECT_TRUE(window->HitTest(150, window->y + 299));
}

// A window takes the points of [x, x + width) by [y, y + visible height).
TEST_F(WindowTest, HitTestTakesTheLeftAndTopEdgesButNotTheRightAndBottom) {
    // This window takes x from 100 to 299 and y from 50 to 349, so each pair of cases straddles
    // one edge.
    Plain* window = Open(100, 50, 200, 300);
    const struct {
        int32_t px, py;
        bool hit;
    } cases[] = {{100, 50, true},  {99, 50, false},   {100, 49, false},
                 {299, 349, true}, {300, 349, false}, {299, 350, false}};
    for (const auto& c : cases)
        EXPECT_EQ(window->HitTest(c.px, c.py), c.hit) << c.px << "," << c.py;
}

// The close button deletes the window during the command rather than at the next frame. The core's
// list then holds only the window below, which becomes active.
TEST_F(WindowTest, CloseButtonDeletesTheWindowAtOnce) {
    bool deleted = false;
    Plain* below = Open(10, 10, 100, 100);
    Plain* window = Open(50, 50, 200, 100, &deleted);
    window->OnCommand(window->FindButton(ButtonId::Close));
    EXPECT_TRUE(deleted);
    ASSERT_EQ(core->windows.size(), 1u);
    EXPECT_EQ(core->activeWindow, below);
}

TEST_F(WindowTest, TitleButtonsSitAtTheRightEdge) {
    Plain* window = Open(50, 50, 200, 100);
    Button* close = window->FindButton(ButtonId::Close);
    Button* collapse = window->FindButton(ButtonId::Collapse);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(collapse, nullptr);
    // 200 - 21 = 179 from the window's left and 3 from its top; collapse sits 18 further left.
    EXPECT_EQ(close->x, 179);
    EXPECT_EQ(close->y, 3);
    EXPECT_EQ(collapse->x, 161);
    // The hit rectangle starts one pixel to the right of the button's x, so screen x 50 + 179
    // misses while 50 + 180 hits.
    EXPECT_EQ(window->ButtonAt(50 + 180, 50 + 4), close);
    EXPECT_EQ(window->ButtonAt(50 + 179, 50 + 4), nullptr);  // outside the hit rectangle
}

TEST_F(WindowTest, RemoveButtonDeletesOnlyTheFirstMatch) {
    Plain* window = Open(50, 50, 200, 100);
    // Both push buttons get id 40, so the removal below has two candidates.
    window->AddPushButton(10, 60, 40, "a");
    window->AddPushButton(70, 60, 40, "b");
    window->RemoveButton(40);
    ASSERT_NE(window->FindButton(40), nullptr);
    EXPECT_EQ(window->FindButton(40)->caption, "b");
    window->RemoveButton(77);  // no such id
    // Close, collapse and "b" remain; an unknown id removes nothing.
    EXPECT_EQ(window->buttons.size(), 3u);
}

// RemoveWindow clears the core's pressed button when it belongs to the removed window, so the core
// keeps no pointer into deleted buttons.
TEST_F(WindowTest, DeletingAWindowForgetsItsPressedButton) {
    Plain* window = Open(50, 50, 200, 100);
    core->pressedButton = window->FindButton(ButtonId::Close);
    core->RemoveWindow(window);
    EXPECT_EQ(core->pressedButton, nullptr);
}

// Removing a window clears every owner pointer aimed at it, in the live list and among windows
// waiting for deletion alike, and leaves other ownerships alone.
TEST_F(WindowTest, DeletingAWindowLeavesTheWindowsItOwnedWithoutOwner) {
    Plain* owner = Open(50, 50, 200, 100);
    Plain* open = Open(60, 60, 100, 50);
    Plain* closing = Open(70, 70, 100, 50);
    Plain* other = Open(80, 80, 100, 50);
    open->owner = owner;
    // DetachWindow takes the window out of the live list without deleting it; pushing it onto
    // closedWindows by hand reproduces a close still waiting for the next frame.
    core->DetachWindow(closing);  // closed: waits for the next frame's deletion
    core->closedWindows.push_back(closing);
    closing->owner = owner;
    other->owner = open;
    core->RemoveWindow(owner);
    EXPECT_EQ(open->owner, nullptr);
    EXPECT_EQ(closing->owner, nullptr);
    EXPECT_EQ(other->owner, open);
}

// Compares addresses only, so it also answers for a window that has already been deleted.
bool Listed(const std::vector<Window*>& windows, const Window* window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// A held control goes with its window exactly once, wherever it is when the window goes; one that
// went before is not touched again.
TEST_F(WindowTest, AHeldControlIsDeletedOnceWhereverItIs) {
    // Each case drives the held control into one state before its holder is removed. goneBefore
    // says whether that step already deleted the control, which decides where the single deletion
    // is expected.
    const struct {
        const char* where;
        std::function<void(Core&, Window& holder, Window* control)> before;
        bool goneBefore;
    } cases[] = {
        {"never listed", [](Core&, Window&, Window*) {}, false},
        {"listed", [](Core&, Window& holder, Window*) { holder.ListControls(); }, false},
        {"waiting for the next frame",
         [](Core&, Window& holder, Window*) {
             holder.ListControls();
             holder.CloseControlsLater();
         },
         false},
        {"removed by the list",
         [](Core& core, Window& holder, Window* control) {
             holder.ListControls();
             core.RemoveWindow(control);
         },
         true},
        {"released", [](Core&, Window& holder, Window*) { holder.ReleaseControls(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Plain* holder = Open(50, 50, 200, 100);
        bool deleted = false;
        // Hold takes a control the core has not listed yet and returns the same pointer.
        Plain* control = holder->Hold(new Plain(core.get(), 60, 60, 50, 20, &deleted));
        c.before(*core, *holder, control);
        EXPECT_EQ(deleted, c.goneBefore);
        // Resetting the flag makes the next expectation count only deletions caused by removing
        // the holder.
        deleted = false;
        core->RemoveWindow(holder);
        EXPECT_EQ(deleted, !c.goneBefore);
        // The control may be freed here, so it is only compared by address.
        EXPECT_FALSE(Listed(core->windows, control));
        EXPECT_FALSE(Listed(core->closedWindows, control));
    }
}

// ListControls appends the held controls right after the holder, in the order they were held.
// CloseControlsLater moves them to closedWindows in that same order and leaves the holder in the
// live list.
TEST_F(WindowTest, HeldControlsAreListedAboveTheirWindowInTheirOrder) {
    Plain* holder = Open(50, 50, 200, 100);
    Plain* first = holder->Hold(new Plain(core.get(), 60, 60, 50, 20));
    Plain* second = holder->Hold(new Plain(core.get(), 60, 90, 50, 20));
    holder->ListControls();
    ASSERT_GE(core->windows.size(), 3u);
    EXPECT_EQ(*(core->windows.end() - 3), holder);
    EXPECT_EQ(*(core->windows.end() - 2), first);
    EXPECT_EQ(*(core->windows.end() - 1), second);
    holder->CloseControlsLater();
    EXPECT_EQ(core->windows.back(), holder);
    EXPECT_EQ(core->closedWindows, (std::vector<Window*>{first, second}));
}

// The next frame deletes the window and the controls it closed with it, each once.
TEST_F(WindowTest, ControlsClosedWithTheirWindowAreDeletedOnceAtTheNextFrame) {
    // Control and holder end up together in closedWindows, and one call of DeleteClosedWindows
    // must delete each and empty the list.
    bool controlDeleted = false, holderDeleted = false;
    Plain* holder = Open(50, 50, 200, 100, &holderDeleted);
    holder->Hold(new Plain(core.get(), 60, 60, 50, 20, &controlDeleted));
    holder->ListControls();
    holder->CloseControlsLater();
    core->CloseLater(holder);
    core->DeleteClosedWindows();
    EXPECT_TRUE(controlDeleted);
    EXPECT_TRUE(holderDeleted);
    EXPECT_TRUE(core->closedWindows.empty());
}

// A window that holds controls closes with them: out of the window list at once, both alive until
// the next frame (the close may come from the control's own handler), then deleted once.
TEST_F(WindowTest, AWindowClosingWithItsControlsKeepsThemUntilTheNextFrame) {
    // After CloseWithControls neither window is listed, but both flags stay false until
    // DeleteClosedWindows runs.
    bool controlDeleted = false, holderDeleted = false;
    Plain* holder = Open(50, 50, 200, 100, &holderDeleted);
    Plain* control = holder->Hold(new Plain(core.get(), 60, 60, 50, 20, &controlDeleted));
    holder->ListControls();
    holder->CloseWithControls();
    EXPECT_FALSE(Listed(core->windows, holder));
    EXPECT_FALSE(Listed(core->windows, control));
    EXPECT_FALSE(controlDeleted);
    EXPECT_FALSE(holderDeleted);
    core->DeleteClosedWindows();
    EXPECT_TRUE(controlDeleted);
    EXPECT_TRUE(holderDeleted);
    EXPECT_TRUE(core->closedWindows.empty());
}

// The clearing of the whole list deletes in list order: a control brought in front of its window
// goes first and must not be deleted again by the window.
TEST_F(WindowTest, ClearingTheListDeletesAControlBeforeItsWindowOnce) {
    bool controlDeleted = false, holderDeleted = false;
    Plain* holder = Open(50, 50, 200, 100, &holderDeleted);
    holder->Hold(new Plain(core.get(), 60, 60, 50, 20, &controlDeleted));
    holder->ListControls();
    core->ActivateWindow(holder);  // movable: now after its control
    ASSERT_EQ(core->windows.back(), holder);
    // Destroying the core deletes every listed window; the flags are locals, so they can still be
    // read afterwards.
    core.reset();
    EXPECT_TRUE(controlDeleted);
    EXPECT_TRUE(holderDeleted);
}

// For a window at (100, 50) of 200 by 120, the bottom band starts at y = 50 + 120 = 170 and spans
// x 103 over 194 pixels. The side bands sit at x 97 and 300 from y 55, 115 = 120 - 5 pixels tall.
// A one-pixel line lies at y 49. The count is these 4 calls plus 10 bottom-corner rows and 6
// top-corner columns.
TEST_F(WindowTest, TheShadowFollowsTheVisibleHeight) {
    Plain* window = Open(100, 50, 200, 120);
    RecordingDriver::Install();
    window->DrawFrame();
    std::vector<std::string> calls = RecordingDriver::Take();
    ASSERT_EQ(calls.size(), 4u + 10u + 6u);
    EXPECT_EQ(calls[0], "FillRectGradient(103,170,194,5,0xA8000000,0xA8000000,0x0,0x0,0x3)");
    EXPECT_EQ(calls[1], "FillRectGradient(97,55,3,115,0x0,0x50000000,0x0,0x50000000,0x3)");
    EXPECT_EQ(calls[2], "FillRectGradient(300,55,3,115,0x50000000,0x0,0x50000000,0x0,0x3)");
    EXPECT_EQ(calls[3], "FillRect(100,49,200,1,0x10000000,0x3)");

    // Collapsed, the visible height of 18 moves the bottom band to 50 + 18 = 68 and shortens the
    // sides to 18 - 5 = 13.
    window->collapsed = 1;
    window->DrawFrame();
    calls = RecordingDriver::Take();
    EXPECT_EQ(calls[0], "FillRectGradient(103,68,194,5,0xA8000000,0xA8000000,0x0,0x0,0x3)");
    EXPECT_EQ(calls[1], "FillRectGradient(97,55,3,13,0x0,0x50000000,0x0,0x50000000,0x3)");
    // Switches back to the null driver so that later tests draw nothing into the recorder.
    UseNullDriver();
}

// A gradient from the top to the bottom of a rectangle.
std::string VerticalGradient(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top,
                             uint32_t bottom) {
    // The top colour fills both top corners of the format and the bottom colour both bottom ones,
    // which matches how the driver records a vertical gradient.
    char call[128];
    snprintf(call, sizeof call, "FillRectGradient(%d,%d,%d,%d,0x%X,0x%X,0x%X,0x%X,0x3)", x, y, w, h,
             top, top, bottom, bottom);
    return call;
}

// The shadow's corners: five rows fading out under each bottom corner and three columns
// darkening towards the window at each top corner, for a window at (100, 50) of 200 x 120.
TEST_F(WindowTest, TheShadowsCornersFadeAwayFromTheWindow) {
    // The bottom-corner rows are 6 wide at x 97 and 297 for y 170..174. The top-corner columns are
    // 6 tall from y 49, at 97 + k on the left and 302 - k on the right.
    Plain* window = Open(100, 50, 200, 120);
    std::vector<std::string> expected;
    const uint32_t rows[5] = {0xA0000000, 0x70000000, 0x50000000, 0x30000000, 0x10000000};
    for (int32_t k = 0; k < 5; ++k) {
        expected.push_back(RecordingDriver::GradientLine(97, 170 + k, 6, 1, 0, rows[k]));
        expected.push_back(RecordingDriver::GradientLine(297, 170 + k, 6, 1, rows[k], 0));
    }
    const uint32_t columns[3] = {0x10000000, 0x28000000, 0x48000000};
    for (int32_t k = 0; k < 3; ++k) {
        expected.push_back(VerticalGradient(97 + k, 49, 1, 6, 0, columns[k]));
        expected.push_back(VerticalGradient(302 - k, 49, 1, 6, 0, columns[k]));
    }
    RecordingDriver::Install();
    window->DrawFrame();
    std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    ASSERT_EQ(calls.size(), 20u);
    calls.erase(calls.begin(), calls.begin() + 4);  // the bands and the top line
    // Both lists are sorted because only the set of corner calls is checked, not the order in
    // which they are drawn.
    std::sort(calls.begin(), calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);
}

}  // namespace
