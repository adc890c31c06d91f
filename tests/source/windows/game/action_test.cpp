// The popup menu: its size and place, its painted rows and mouse marks, the hover highlight, the
// rows chosen by a click, its life time with the fades, and what closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/mouse.h"
#include "core/platform.h"
#include "core/screen.h"
#include "render/font.h"
#include "support/drawntext.h"
#include "support/fakeplatform.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/game/action.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {

using Log = std::vector<std::string>;

// The fake wall clock, in milliseconds, that SetUp sets; tests give times as offsets from it, so a
// menu opened without moving the clock has openedAt equal to Start.
constexpr uint64_t Start = 1000000;
// A row whose effect a test can see: the code flips the map's scroll direction.
constexpr uint32_t InvertScrolling = ActionCode::InvertScrolling;

// Decimal text of a pixel value, so built calls match the recorded call strings character for
// character.
std::string Px(int32_t value) { return std::to_string(value); }

// The exact logged text of one fill; every expected fill in these tests ends in the same last
// argument, so only the rectangle and the colour vary between them.
std::string FillRect(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& colour) {
    return "FillRect(" + Px(x) + "," + Px(y) + "," + Px(w) + "," + Px(h) + "," + colour + ",0x3)";
}

// Counts exact matches only, so a call drawn twice gives 2 and one with any differing argument
// gives 0; the tests use this to check that a shape is drawn once.
size_t Count(const Log& log, const std::string& call) {
    return size_t(std::count(log.begin(), log.end(), call));
}

// Each test gets a fresh core with an 800 x 600 screen and the clock at Start; the placement
// expectations below depend on that screen size.
class ActionMenu : public ::testing::Test {
protected:
    void SetUp() override {
        core = MakeTestCore();
        core->screen = new Screen(core.get(), 800, 600, 32, 0);
        SetClock(Start);
    }

    // The step of zero keeps the fake clock from moving between reads, and UpdateFrameRate then
    // runs on the core so the next frame is drawn at this time.
    void SetClock(uint64_t ms) {
        FakePlatform::wallClock = ms;
        FakePlatform::wallClockStep = 0;
        core->UpdateFrameRate();
    }

    // Label widths come from the small font, so expected sizes follow the font instead of fixed
    // numbers.
    int32_t Width(const std::string& text) {
        return core->GetFont(FontId::Small)->MeasureText(text);
    }

    // A menu of the rows (code, label) added to Core, opened at the point.
    Action* Open(const std::string& title, std::vector<Action::Entry> rows, int32_t x = 300,
                 int32_t y = 200, bool keepOpen = false) {
        auto* menu = new Action(core.get(), nullptr, title, 7);
        menu->keepOpen = keepOpen;
        for (const Action::Entry& row : rows) menu->AddEntryWithHint(row.code, row.label, row.hint);
        // Open places the menu before it is added to the core, and openedAt takes the clock at
        // this call.
        menu->Open(x, y);
        core->AddWindow(menu);
        return menu;
    }

    // A menu in the closing state stays listed until a frame takes it out, while OnSubmit and the
    // close buttons remove it at once.
    bool Listed(const Window* window) const {
        return std::find(core->windows.begin(), core->windows.end(), window) != core->windows.end();
    }

    // The calls of one frame's drawing of the menu at the time.
    Log DrawAt(Action* menu, uint64_t elapsed) {
        // The clock is set first, because both the fade tint and the hover highlight depend on the
        // time the frame sees.
        SetClock(Start + elapsed);
        RecordingDriver::Install();
        menu->Draw();
        Log log = RecordingDriver::Take();
        // The null driver goes back in so calls made outside this frame are not recorded into the
        // next log.
        UseNullDriver();
        return log;
    }

    // The tint the menu's surface was drawn with, or "" when it was not drawn.
    static std::string Tint(const Log& log) {
        // Takes the first tinted draw and returns its second-to-last comma-separated argument: for
        // a call ending in ,0x64FFFFFF,x) it returns 0x64FFFFFF.
        for (const std::string& call : log)
            if (call.rfind("DrawTargetTinted(", 0) == 0) {
                const size_t end = call.rfind(',');
                return call.substr(call.rfind(',', end - 1) + 1,
                                   end - call.rfind(',', end - 1) - 1);
            }
        return "";
    }

    // Moves the pointer without sending an event; the menu reads the position when it draws, so
    // hover tests call DrawAt afterwards.
    void PointAt(int32_t x, int32_t y) {
        core->screen->mouse->x = x;
        core->screen->mouse->y = y;
    }

    FakePlatform fake;
    std::unique_ptr<Core> core;
};

// Heights trace as 11 px of margins, 20 px per row and 38 px for a title band: three rows give 11
// + 60 = 71, under a title 71 + 38 = 109, a title alone 11 + 38 = 49. Widths are at least 120,
// otherwise the widest label plus 20, plus the hint's width and 30 more when a row has a hint.
TEST_F(ActionMenu, SizeFollowsTheTitleAndTheWidestRow) {
    const std::string longLabel = "Transfer Leadership to a friend";
    const struct {
        const char* name;
        std::string title;
        std::vector<Action::Entry> rows;
        int32_t width, height;
    } cases[] = {
        {"three short rows",
         "",
         {{112, "Examine", ""}, {0, "-", ""}, {110, "Attack", ""}},
         120,
         71},
        {"three rows under a title",
         "Rat",
         {{112, "Examine", ""}, {0, "-", ""}, {110, "Attack", ""}},
         120,
         109},
        {"a long row", "", {{1, longLabel, ""}}, Width(longLabel) + 20, 31},
        {"a row with a hint",
         "",
         {{1, longLabel, "RMB"}},
         Width(longLabel) + 30 + Width("RMB"),
         31},
        {"a long title", longLabel + "!", {}, Width(longLabel + "!") + 20, 49},
        {"no rows", "", {}, 120, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's menu stays in the core; only the newest menu is read, so the cases do not
        // disturb each other.
        Action* menu = Open(c.title, c.rows);
        EXPECT_EQ(menu->width, c.width);
        EXPECT_EQ(menu->height, c.height);
        EXPECT_EQ(menu->typeId, WindowType::Action);
        // SetUp left the clock at Start, so that is the time Open stamps.
        EXPECT_EQ(menu->openedAt, Start);
        ASSERT_NE(menu->surface, nullptr);
        // The surface only has to be at least the menu's size; it may be larger.
        EXPECT_GE(menu->surfaceWidth, menu->width);
        EXPECT_GE(menu->surfaceHeight, menu->height);
    }
    // The long-label cases need a label wider than the 120 px minimum, otherwise they would only
    // test the minimum again.
    EXPECT_GT(Width(longLabel) + 20, 120);
}

// Three rows without a title are 120 x 71 and two under a title are 120 x 89. A menu hangs right
// and down from the point and flips to the other side where it would leave the 800 x 600 screen: x
// 790 gives 790 - 120 = 670, 675 stays because 675 + 120 = 795 fits, and y 560 gives 560 - 71 =
// 489. A centred menu puts its middle on the point, 400 - 60 = 340 and 150 - 44 = 106, and near
// the top it is held 5 px below the edge.
TEST_F(ActionMenu, PlacementHangsFromThePointFlipsAtTheEdgesOrCentres) {
    const std::vector<Action::Entry> threeRows = {{1, "a", ""}, {2, "b", ""}, {3, "c", ""}};
    const std::vector<Action::Entry> twoRows = {{1, "a", ""}, {2, "b", ""}};
    const struct {
        const char* name;
        std::string title;
        std::vector<Action::Entry> rows;
        bool centred;
        int32_t atX, atY, x, y;
    } cases[] = {
        {"inside the client", "", threeRows, false, 300, 200, 300, 200},
        {"10 px from the right edge", "", threeRows, false, 790, 200, 670, 200},
        {"just fitting on the right", "", threeRows, false, 675, 200, 675, 200},
        {"near the bottom", "", threeRows, false, 300, 560, 300, 489},
        {"in the bottom right corner", "", threeRows, false, 790, 590, 670, 519},
        {"centred", "Party", twoRows, true, 400, 150, 340, 106},
        {"centred near the top", "Party", twoRows, true, 400, 30, 340, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* menu = new Action(core.get(), nullptr, c.title, 0);
        menu->centred = c.centred;
        for (const Action::Entry& row : c.rows) menu->AddEntry(row.code, row.label);
        menu->Open(c.atX, c.atY);
        // These menus are never added to the core; the unique_ptr deletes each one when its case
        // ends.
        std::unique_ptr<Action> owned(menu);
        EXPECT_EQ(menu->x, c.x);
        EXPECT_EQ(menu->y, c.y);
    }
}

// Paint draws into the menu's surface and clears the dirty flag; the log is taken from that one
// call.
TEST_F(ActionMenu, PaintDrawsTitleRowsSeparatorsAndMouseMarks) {
    Action* menu = Open(
        "Chest",
        {{131, "Open..", "RMB"}, {130, "Use with..", "LMB"}, {0, "-", "+"}, {52, "Zoom in", "+"}});
    const int32_t w = menu->width;
    RecordingDriver::Install();
    menu->Paint();
    const Log log = RecordingDriver::Take();
    UseNullDriver();
    EXPECT_FALSE(menu->dirty);

    // The dark rounded background over the whole surface, its inside first filled from (3, 3),
    // and the faint outline along its top and left edges.
    const int32_t h = menu->height;
    EXPECT_EQ(Count(log, FillRect(3, 3, w - 6, h - 6, "0xA0000000")), 1u);
    EXPECT_EQ(Count(log, FillRect(3, 0, w - 6, 3, "0xA0000000")), 1u);
    EXPECT_EQ(Count(log, FillRect(3, 0, w - 6, 1, "0x2CFFFFFF")), 1u);
    EXPECT_EQ(Count(log, FillRect(0, 3, 1, h - 6, "0x2CFFFFFF")), 1u);

    // RMB and LMB are drawn as marks, not text, and of the two "+" hints only the one on Zoom in
    // is drawn, so the separator row draws no text at all.
    EXPECT_EQ(DrawnTextsIn(log, 0xE0FFFFFF), (std::vector<std::string>{"Chest"}));
    EXPECT_EQ(DrawnTextsIn(log, 0xC0E0E0E0),
              (std::vector<std::string>{"Open..", "Use with..", "Zoom in", "+"}));
    const std::vector<DrawnText> texts = DrawnTexts(log);
    const auto at = [&](const std::string& text) {
        for (const DrawnText& drawn : texts)
            if (drawn.text == text) return std::make_pair(drawn.x, drawn.y);
        return std::make_pair(-1, -1);
    };
    EXPECT_EQ(at("Open..").first, 10);
    EXPECT_EQ(at("Zoom in").first, 10);
    EXPECT_EQ(at("+").first, w - 10 - Width("+"));
    // Zoom in is the fourth row, three rows of 20 px below Open...
    EXPECT_EQ(at("Zoom in").second - at("Open..").second, 60);

    // The line under the title, and the separator's line in place of its row's text.
    EXPECT_EQ(Count(log, FillRect(10, 33, w - 20, 1, "0x60FFFFFF")), 1u);
    // The separator is the third row, and its line is drawn 62 px under the title's line instead
    // of any text.
    EXPECT_EQ(Count(log, FillRect(10, 95, w - 20, 1, "0x60FFFFFF")), 1u);
    // The marks: the right button lit on the first row, the left one on the second.
    const int32_t mx = w - 17;
    EXPECT_EQ(Count(log, FillRect(mx + 4, 51, 3, 4, "0xFFE0E0E0")), 1u);
    EXPECT_EQ(Count(log, FillRect(mx + 3, 50, 1, 5, "0xFF000000")), 1u);
    EXPECT_EQ(Count(log, FillRect(mx + 1, 71, 3, 4, "0xFFE0E0E0")), 1u);
    EXPECT_EQ(Count(log, FillRect(mx + 4, 70, 1, 5, "0xFF000000")), 1u);
    // Exactly two lit blocks appear in the whole log, so the "+" hints draw no mark.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& call) {
                                return call.find(",0xFFE0E0E0,0x3)") != std::string::npos;
                            }),
              2);
}

// The menu sits at (300, 200), and its rows have text tops 20 px apart from 210, so 235 falls on
// the separator and 255 on the information row. Only the first row has a nonzero code and lights
// up; for the others, the margins and points outside, Draw makes no fill at all.
TEST_F(ActionMenu, HoverMarksOnlyRowsWithACode) {
    Action* menu =
        Open("", {{InvertScrolling, "Invert scrolling", "+"}, {0, "-", ""}, {0, "Info", ""}});
    const int32_t w = menu->width;
    const struct {
        const char* name;
        int32_t px, py;
        int32_t highlightedTop;  // the row's text top on screen, or 0 for none
    } cases[] = {
        {"the first row", 320, 210, 210}, {"the first row's last pixel", 300 + w - 5, 224, 210},
        {"the separator", 320, 235, 0},   {"the information row", 320, 255, 0},
        {"the left margin", 305, 210, 0}, {"the top margin", 320, 205, 0},
        {"outside", 200, 210, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(c.px, c.py);
        const Log log = DrawAt(menu, 1000);
        const size_t top = Count(log, FillRect(306, c.highlightedTop - 4, w - 12, 1, "0x60FFFFFF"));
        const std::vector<std::string> white = DrawnTextsIn(log, 0xFFFFFFFF);
        if (c.highlightedTop) {
            EXPECT_EQ(top, 1u);
            EXPECT_EQ(Count(log, FillRect(305, c.highlightedTop - 3, 1, 17, "0x60FFFFFF")), 1u);
            EXPECT_EQ(Count(log, FillRect(300 + w - 6, c.highlightedTop - 3, 1, 17, "0x60FFFFFF")),
                      1u);
            // The lit row draws its label and its "+" hint in white instead of the usual grey.
            EXPECT_EQ(white, (std::vector<std::string>{"Invert scrolling", "+"}));
        } else {
            EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                    [](const std::string& call) {
                                        return call.rfind("FillRect(", 0) == 0;
                                    }),
                      0);
            EXPECT_TRUE(white.empty());
        }
    }
    // No highlight while the menu fades in.
    PointAt(320, 210);
    // At 100 ms the menu is still fading in, with a tint of 0x64FFFFFF in the fade test, and hover
    // is ignored.
    EXPECT_TRUE(DrawnTextsIn(DrawAt(menu, 100), 0xFFFFFFFF).empty());
}

// A hint naming a mouse button is its mark, not a text, on the lit row too: one button alone.
TEST_F(ActionMenu, AHoveredRowDrawsAMouseHintAsNoText) {
    // The rows are at y 210 and 230; on either row only the label turns white, because the button
    // hint stays a mark.
    Action* menu = Open("", {{131, "Open..", "RMB"}, {130, "Use with..", "LMB"}});
    PointAt(320, 210);
    EXPECT_EQ(DrawnTextsIn(DrawAt(menu, 1000), 0xFFFFFFFF), std::vector<std::string>{"Open.."});
    PointAt(320, 230);
    EXPECT_EQ(DrawnTextsIn(DrawAt(menu, 1000), 0xFFFFFFFF), std::vector<std::string>{"Use with.."});
}

TEST_F(ActionMenu, HoverUnderATitleSkipsTheTitleBand) {
    Action* menu = Open("Rat", {{InvertScrolling, "Invert scrolling", ""}});
    PointAt(320, 246);  // 46 px below the top: still the band
    // The title band reaches 46 px below the menu's top, so the first row's hover area starts at
    // 247, and its highlight's top line is drawn at 246.
    EXPECT_TRUE(DrawnTextsIn(DrawAt(menu, 1000), 0xFFFFFFFF).empty());
    PointAt(320, 247);
    const Log log = DrawAt(menu, 1000);
    EXPECT_EQ(DrawnTextsIn(log, 0xFFFFFFFF), (std::vector<std::string>{"Invert scrolling"}));
    EXPECT_EQ(Count(log, FillRect(306, 246, menu->width - 12, 1, "0x60FFFFFF")), 1u);
}

// A release inside a row closes the menu (state 3) whatever its code, but only a row with a code
// runs: InvertScrolling flips options.inverse from 0 to 1. Margins, the title band and the space
// below the last row leave the menu open (state 1). Without a title the menu is 71 px high, so 267
// lies in its bottom margin; with one it is 109 px, so the last row ends at 304.
TEST_F(ActionMenu, AClickOnARowClosesTheMenuAndRunsIt) {
    const struct {
        const char* name;
        std::string title;
        int32_t px, py;
        bool closes;
        uint8_t inverse;
    } cases[] = {
        {"the row", "", 320, 215, true, 1},
        {"the separator", "", 320, 235, true, 0},
        {"the information row", "", 320, 255, true, 0},
        {"the top margin", "", 320, 205, false, 0},
        {"the left margin", "", 305, 215, false, 0},
        {"below the last row", "", 320, 267, false, 0},
        {"the title band", "Map", 320, 246, false, 0},
        {"the row under the title", "Map", 320, 247, true, 1},
        // 109 px high with the title: 5 px above the bottom still is the last row.
        {"the last row's lowest pixel under the title", "Map", 320, 304, true, 0},
        {"the bottom margin under the title", "Map", 320, 305, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so each case sees only the flip caused by its own click.
        core->options.inverse = 0;
        Action* menu = Open(
            c.title, {{InvertScrolling, "Invert scrolling", ""}, {0, "-", ""}, {0, "Info", ""}});
        menu->OnMouseUp(c.px, c.py);
        EXPECT_EQ(menu->state, c.closes ? 3u : 1u);
        EXPECT_EQ(core->options.inverse, c.inverse);
        // Each case's menu is removed so the next one is the only menu in the core.
        core->RemoveWindow(menu);
    }
}

// The press on a row, and a window the server opens on top (an invitation over the menu) read
// before the release, in the same frame or later: the menu stays while the press holds it, the
// release runs the row, and the invitation gets nothing.
TEST_F(ActionMenu, APressedRowRunsOnItsReleaseWhenAWindowOpensOnTopMeanwhile) {
    // Runs once with the release in the same frame and once a second later. The full tint and the
    // unchanged openedAt show that the held press keeps the menu from the jump to fade-out that
    // another active window otherwise causes.
    for (const uint64_t heldFor : {uint64_t(0), uint64_t(1000)}) {
        SCOPED_TRACE(heldFor);
        core->options.inverse = 0;
        SetClock(Start);
        Action* menu = Open("", {{InvertScrolling, "Invert scrolling", ""}});
        Mouse& mouse = *core->screen->mouse;
        mouse.OnLeftDown(MK_LBUTTON, MAKELPARAM(320, 215));
        Action* invitation = Open("", {{0, "Wren invites you", ""}}, 300, 200, true);
        if (heldFor) {
            EXPECT_EQ(Tint(DrawAt(menu, heldFor)), "0xFFFFFFFF");
            EXPECT_EQ(menu->openedAt, Start);
        }
        // The release at the pressed point runs the held row, even though the invitation now lies
        // on top of that point.
        mouse.OnLeftUp(0, MAKELPARAM(320, 215));
        EXPECT_EQ(core->options.inverse, 1);
        EXPECT_EQ(menu->state, 3u);
        // The invitation is not taken as clicked and stays open.
        EXPECT_EQ(invitation->state, 1u);
        core->RemoveWindow(menu);
        core->RemoveWindow(invitation);
    }
}

// The tint's alpha follows the time: it rises 1 per ms up to 255, stays full, then falls over the
// last 256 ms of the ten seconds, so 9800 gives 10000 - 9800 = 200, which is 0xC8. At 10000 ms the
// menu draws nothing and its state becomes 3.
TEST_F(ActionMenu, LeftAloneTheMenuFadesInAndOutWithinTenSeconds) {
    Action* menu = Open("", {{InvertScrolling, "Invert scrolling", ""}});
    const struct {
        uint64_t elapsed;
        const char* tint;
    } frames[] = {
        {0, "0xFFFFFF"},      {100, "0x64FFFFFF"},  {255, "0xFFFFFFFF"},  {256, "0xFFFFFFFF"},
        {9743, "0xFFFFFFFF"}, {9744, "0xFFFFFFFF"}, {9800, "0xC8FFFFFF"}, {9999, "0x1FFFFFF"},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.elapsed);
        EXPECT_EQ(Tint(DrawAt(menu, frame.elapsed)), frame.tint);
        EXPECT_EQ(menu->state, 1u);
    }
    EXPECT_TRUE(DrawAt(menu, 10000).empty());
    EXPECT_EQ(menu->state, 3u);
    // The closed menu stays listed until the next rendered frame takes it out.
    core->RenderFrame();
    EXPECT_FALSE(Listed(menu));
}

TEST_F(ActionMenu, AnotherActiveWindowMakesTheMenuFadeAtOnceUnlessKeptOpen) {
    Action* menu = Open("", {{1, "a", ""}});
    Action* invitation = Open("Party", {{170, "Accept & join", ""}}, 300, 200, true);
    // The invitation is active: the first menu jumps to its fade-out.
    EXPECT_EQ(Tint(DrawAt(menu, 1000)), "0xFFFFFFFF");
    // openedAt moves back so that the current time is 9744 ms into the menu's ten seconds, the
    // start of its fade-out.
    EXPECT_EQ(menu->openedAt, Start + 1000 - 9744);
    // At 1100 the menu counts as 9844 ms old: alpha 10000 - 9844 = 156, which is 0x9C.
    EXPECT_EQ(Tint(DrawAt(menu, 1100)), "0x9CFFFFFF");
    // 1256 is 10000 ms into the shifted life, so the menu closes.
    DrawAt(menu, 1256);
    EXPECT_EQ(menu->state, 3u);

    // A window above the invitation does not end it before its ten seconds.
    auto* other = Open("", {{1, "b", ""}});
    EXPECT_EQ(Tint(DrawAt(invitation, 5000)), "0xFFFFFFFF");
    EXPECT_EQ(invitation->openedAt, Start);
    // The kept invitation keeps its own clock: 9900 ms gives alpha 100, which is 0x64.
    EXPECT_EQ(Tint(DrawAt(invitation, 9900)), "0x64FFFFFF");
    DrawAt(invitation, 10000);
    EXPECT_EQ(invitation->state, 3u);
    // The invitation's end does not close the newer menu above it.
    EXPECT_EQ(other->state, 1u);

    // The fading state ends a kept menu too.
    Action* kept = Open("", {{1, "c", ""}}, 300, 200, true);
    // State 2 is the fading state, and it starts the fade-out jump even though keepOpen is set.
    kept->state = 2;
    kept->openedAt = Start + 19000;
    DrawAt(kept, 20000);
    // From its openedAt the menu would be 1000 ms old, but the fade moves openedAt so that now is
    // 9744 ms in.
    EXPECT_EQ(kept->openedAt, Start + 20000 - 9744);
}

// A right click, a changed size, a submit and the Close or Ok button each end the menu; another
// button id does not.
TEST_F(ActionMenu, RightClickResizeEnterAndTheCloseButtonsEndTheMenu) {
    Action* menu = Open("", {{1, "a", ""}});
    menu->OnRightClick(320, 215);
    EXPECT_EQ(menu->state, 3u);

    // The system reports the size also when it stayed.
    menu = Open("", {{1, "a", ""}});
    // The width is still 800, so the menu stays open.
    core->OnResize();
    EXPECT_EQ(menu->state, 1u);
    // A changed client width closes the menu; the width goes back to 800 afterwards so the later
    // menus open on the same screen.
    core->display.clientWidth = 1024;
    core->OnResize();
    EXPECT_EQ(menu->state, 3u);
    core->display.clientWidth = 800;

    menu = Open("", {{1, "a", ""}});
    // Submit takes the menu out of the core at once, not only into state 3.
    menu->OnSubmit();
    EXPECT_FALSE(Listed(menu));

    for (uint32_t id : {ButtonId::Close, ButtonId::Ok}) {
        menu = Open("", {{1, "a", ""}});
        Button* button = menu->AddPushButton(0, 0, id, "");
        menu->OnCommand(button);
        EXPECT_FALSE(Listed(menu)) << id;
    }
    menu = Open("", {{1, "a", ""}});
    // Button id 5 is neither Close nor Ok, so the menu stays listed.
    menu->OnCommand(menu->AddPushButton(0, 0, 5, ""));
    EXPECT_TRUE(Listed(menu));
}

}  // namespace
