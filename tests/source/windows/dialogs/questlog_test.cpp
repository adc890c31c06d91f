// The journal window over topics held in the core: counts and filters, the finished states, the
// progress labels, the filter menu, and what closing keeps for the next opening.
#include "windows/dialogs/questlog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/mouse.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/menurows.h"
#include "support/packbytes.h"
#include "support/recordingdriver.h"
#include "support/startup.h"
#include "support/testcore.h"
#include "windows/game/action.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"

namespace {

QuestLine Entry(uint8_t state, uint8_t category, uint32_t count = 0, uint32_t goal = 0) {
    QuestLine line{};
    line.values[0] = state;
    line.values[2] = category;
    line.count = count;
    line.span = goal;
    line.text = "Go on.\\nThen come back.";
    return line;
}

QuestRecord Topic(uint16_t id, const std::string& title, std::vector<QuestLine> lines) {
    return {id, 1, title, std::move(lines), 0, {id}};
}

class Journal : public StartedCore {
protected:
    void SetUp() override {
        StartedCore::SetUp();
        RecordingDriver::Install();
        // The sample font: the entries' texts are laid out with its glyph widths.
        CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.font", "Veltor.font");
        core->render->LoadFonts();
        core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    }

    // The calls of one frame of the journal.
    std::vector<std::string> Frame(Questlog& journal) {
        RecordingDriver::Take();
        journal.Draw();
        return RecordingDriver::Take();
    }

    // Quests, a treasure, a discovery, and a topic of category 25 (none of the three).
    void SampleTopics() {
        core->quests = {
            Topic(1, "Rats", {Entry(1, 20)}),
            Topic(2, "Gold", {Entry(1, 31), Entry(4, 30)}),
            Topic(3, "Ruins", {Entry(5, 12)}),
            Topic(4, "Oddity", {Entry(1, 25)}),
            Topic(5, "Wolves", {Entry(8, 21, 2, 3)}),
        };
    }

    Questlog* Open() {
        auto* journal = new Questlog(core);
        core->AddWindow(journal);
        return journal;
    }

    bool IsOpen(const Window* window) const {
        return std::find(core->windows.begin(), core->windows.end(), window) != core->windows.end();
    }
};

// 630 x 504, centred on the client area, modal and movable.
TEST_F(Journal, TheWindowIsACentredModalMovableBox) {
    Questlog* journal = Open();
    const int32_t clientWidth = int32_t(core->display.clientWidth),
                  clientHeight = int32_t(core->display.clientHeight);
    EXPECT_EQ((std::vector<int32_t>{journal->x, journal->y, journal->width, journal->height}),
              (std::vector<int32_t>{clientWidth / 2 - 315, clientHeight / 2 - 252, 630, 504}));
    EXPECT_TRUE(journal->modal);
    EXPECT_TRUE(journal->movable);
}

// A click on an arrow of the topic list's bar steps the list by one row (12 pixels), as on any
// list.
TEST_F(Journal, AClickOnTheTopicListsArrowStepsIt) {
    for (uint16_t k = 1; k <= 40; ++k)
        core->quests.push_back(Topic(k, "Topic " + std::to_string(k), {Entry(1, 20)}));
    core->journalSelection = "Topic 1";
    Questlog* journal = Open();
    ASSERT_NE(journal->list->scroll, nullptr);
    ASSERT_EQ(journal->list->scroll->position, 0);
    // The list stands at (38, 99), 235 x 341; its bar's down arrow fills the bar's last 14 rows.
    const LPARAM downArrow = MAKELPARAM(journal->x + 38 + 235 - 10, journal->y + 99 + 341 - 7);
    Mouse* mouse = core->GetMouse();
    ASSERT_NE(mouse, nullptr);
    mouse->OnLeftDown(0, downArrow);
    mouse->OnLeftUp(0, downArrow);
    EXPECT_EQ(journal->list->scroll->position, 12);
    EXPECT_TRUE(IsOpen(journal));
}

TEST_F(Journal, CountsAndFilters) {
    SampleTopics();
    Questlog* journal = Open();
    EXPECT_EQ(journal->questCount, 2);
    EXPECT_EQ(journal->treasureCount, 1);
    EXPECT_EQ(journal->discoveryCount, 1);
    EXPECT_EQ(journal->finishedCount, 2);
    EXPECT_EQ(journal->unfinishedCount, 3);
    EXPECT_EQ(journal->totalCount, 5);
    const struct {
        uint8_t filter;
        std::vector<std::string> rows;
    } cases[] = {
        {Questlog::AllTopics, {"Rats", "Gold", "Ruins", "Oddity", "Wolves"}},
        {Questlog::Quests, {"Rats", "Wolves"}},
        {Questlog::Treasures, {"Gold"}},
        {Questlog::Discoveries, {"Ruins"}},
        {Questlog::Finished, {"Gold", "Ruins"}},
        {Questlog::Unfinished, {"Rats", "Oddity", "Wolves"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.filter));
        journal->SelectTab(c.filter);
        EXPECT_EQ(journal->list->items, c.rows);
        ASSERT_EQ(journal->shown.size(), c.rows.size());
        // Unfinished topics are marked in the list.
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(journal->list->marks[i],
                      !Questlog::IsFinished(journal->shown[i].lines.back()));
    }
}

TEST_F(Journal, FinishedStatesAndIcons) {
    EXPECT_FALSE(Questlog::IsFinished(Entry(3, 20)));
    EXPECT_TRUE(Questlog::IsFinished(Entry(4, 20)));
    EXPECT_TRUE(Questlog::IsFinished(Entry(5, 20)));
    EXPECT_EQ(Questlog::CategoryOf(Entry(1, 25)), Questlog::AllTopics);
    EXPECT_EQ(Questlog::IconOf(Entry(1, 25)), 0u);
    const struct {
        uint8_t category;
        uint32_t icon;
    } icons[] = {{10, 20}, {14, 12}, {17, 0},  {21, 7},  {24, 14},
                 {30, 24}, {33, 6},  {36, 14}, {35, 18}, {40, 0}};
    for (const auto& c : icons) EXPECT_EQ(Questlog::IconOf(Entry(1, c.category)), c.icon);
}

// State 4 gets the completed box; state 5, though finished, is drawn as any entry.
TEST_F(Journal, OnlyStateFourIsDrawnCompleted) {
    for (const uint8_t state : {4, 5}) {
        SCOPED_TRACE(int(state));
        core->quests = {Topic(1, "Done", {Entry(state, 20)})};
        Questlog* journal = Open();
        RecordingDriver::Take();
        journal->Draw();
        const std::vector<std::string> log = RecordingDriver::Take();
        const bool boxed = std::any_of(log.begin(), log.end(), [](const std::string& call) {
            return call.find(",310,") != std::string::npos &&
                   call.find("0x40000000") != std::string::npos;
        });
        EXPECT_EQ(boxed, state == 4);
        core->RemoveWindow(journal);
    }
}

// Each entry's mark beside its text: the current one (the last entry of an unfinished topic,
// unless in state 2) or the plain one; completed and greyed entries have none. Their text comes
// in the state's colour.
TEST_F(Journal, EntriesAreMarkedAndColouredByState) {
    constexpr const char* Current = "65,236,14,14,img:1)";
    constexpr const char* Plain = "79,236,14,14,img:1)";
    constexpr const char* None = "";
    const struct {
        const char* name;
        std::vector<uint8_t> states;
        std::vector<const char*> marks;  // per entry
        const char* colour;              // the text colour the last entry shows, if any
    } cases[] = {
        {"unfinished", {1, 1}, {Plain, Current}, nullptr},
        {"current in state 2", {1, 2}, {Plain, Plain}, nullptr},
        {"finished plain", {1, 5}, {Plain, Plain}, nullptr},
        {"completed", {1, 3}, {Plain, None}, "0xB4FFC060"},
        {"finished completed", {3, 4}, {None, None}, "0xB4FFC060"},
        {"greyed", {1, 6}, {Plain, None}, "0xA0E0E0E0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QuestLine> entries;
        for (const uint8_t state : c.states) entries.push_back(Entry(state, 20));
        core->quests = {Topic(1, "Rats", entries)};
        Questlog* journal = Open();
        const std::vector<std::string> log = Frame(*journal);
        // Marks stand left of the text, at x0 - 22.
        const std::string markStart =
            "DrawImagePart(" + std::to_string(journal->x + 313 - 22) + ",";
        std::vector<std::string> marks;  // the skin corner and size of each mark, in order
        for (const std::string& call : log)
            if (call.rfind(markStart, 0) == 0)
                marks.push_back(call.substr(call.find(',', markStart.size()) + 1));
        std::vector<std::string> expected;
        for (const char* mark : c.marks)
            if (*mark) expected.push_back(mark);
        EXPECT_EQ(marks, expected);
        for (const char* colour : {"0xB4FFC060", "0xA0E0E0E0"}) {
            const bool drawn = std::any_of(log.begin(), log.end(), [&](const std::string& call) {
                return call.find(colour) != std::string::npos;
            });
            EXPECT_EQ(drawn, c.colour && std::string(c.colour) == colour) << colour;
        }
        core->RemoveWindow(journal);
    }
}

// Entries follow one another from y 104 of the window: each starts 12 pixels below the last line
// of the one before (lines 12 pixels apart), 24 below a completed one (state 3 or 4), whose box
// reaches from 12 above its text to 12 below it. A mark stands 3 pixels above its entry's text.
TEST_F(Journal, EntriesAreSpacedAndCompletedOnesBoxed) {
    // Each entry's text is two lines: "Go on." and "Then come back.".
    core->quests = {Topic(1, "Rats", {Entry(1, 20), Entry(3, 20), Entry(1, 20), Entry(1, 20)})};
    Questlog* journal = Open();
    const std::vector<std::string> log = Frame(*journal);
    const int32_t markX = journal->x + 313 - 22, y0 = journal->y + 104;
    const auto at = [&](int32_t y) {
        return std::to_string(markX) + "," + std::to_string(y) + ",";
    };
    // The marks, as "x,y,sx": the first entry's, none for the completed one, then the third's,
    // 24 below the completed box, and the last entry's, the current one.
    std::vector<std::string> marks;
    for (const std::string& call : log)
        if (call.rfind("DrawImagePart(" + std::to_string(markX) + ",", 0) == 0)
            marks.push_back(call.substr(14, call.find(",236,") - 14));
    EXPECT_EQ(marks, (std::vector<std::string>{at(y0 - 3) + "79", at(y0 + 84 - 3) + "79",
                                               at(y0 + 120 - 3) + "65"}));
    // The completed entry's box: from 12 above its text, 2 lines + 24 high.
    const std::string box = "FillRect(" + at(y0 + 36 - 12) + "310,48,0x40000000";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& call) {
        return call.rfind(box, 0) == 0;
    })) << box;
}

TEST_F(Journal, ProgressLabels) {
    EXPECT_EQ(Questlog::ProgressText(Entry(8, 20, 2, 3)), "2 / 3");
    EXPECT_EQ(Questlog::ProgressText(Entry(7, 20, 2, 3)), "66 %");
    EXPECT_EQ(Questlog::ProgressFill(Entry(7, 20, 2, 3)), 180);
    EXPECT_EQ(Questlog::ProgressFill(Entry(7, 20, 3, 3)), 270);
    // A goal of 0 fills nothing and divides nothing.
    EXPECT_EQ(Questlog::ProgressText(Entry(8, 20, 0, 0)), "0 / 0");
    EXPECT_EQ(Questlog::ProgressText(Entry(7, 20, 0, 0)), "0 %");
    EXPECT_EQ(Questlog::ProgressFill(Entry(7, 20, 0, 0)), 0);
}

// The bar's pieces, all from skin image 1: caps and bands around a track of 270 pixels, filled
// from the left and empty beyond. A goal of 0 draws the empty bar.
TEST_F(Journal, TheProgressBarIsDrawnFromSkinPieces) {
    const auto part = [](int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) {
        return "DrawImagePart(" + std::to_string(x) + "," + std::to_string(y) + "," +
               std::to_string(sx) + "," + std::to_string(sy) + "," + std::to_string(w) + "," +
               std::to_string(h) + ",img:1)";
    };
    const auto tiled = [](int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh) {
        const auto n = [](int32_t v) { return std::to_string(v) + ","; };
        return "DrawImagePartTiledGradient(" + n(x) + n(y) + n(w) + n(h) + "0,0," + n(sw) + n(sh) +
               n(sx) + n(sy) + n(sw) + n(sh) + "0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,img:1)";
    };
    const struct {
        uint8_t state;
        uint32_t count, goal;
        int32_t fill;
    } cases[] = {{8, 2, 3, 180}, {7, 3, 3, 270}, {8, 0, 5, 0}, {7, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.goal);
        core->quests = {Topic(1, "Wolves", {Entry(c.state, 20, c.count, c.goal)})};
        Questlog* journal = Open();
        const std::vector<std::string> log = Frame(*journal);
        // The entry's two lines of text start at y + 104; the bar stands 2 pixels below them.
        const int32_t left = journal->x + 313, top = journal->y + 104 + 2 * 12 + 2;
        std::vector<std::string> expected = {
            part(left - 4, top, 233, 153, 4, 4),
            part(left - 4, top + 4, 233, 157, 4, 9),
            part(left - 4, top + 13, 233, 166, 4, 4),
            part(left + 270, top, 246, 153, 4, 4),
            part(left + 270, top + 4, 246, 157, 4, 9),
            part(left + 270, top + 13, 246, 166, 4, 4),
            tiled(left, top, 270, 4, 237, 153, 9, 4),
            tiled(left, top + 13, 270, 4, 237, 166, 9, 4),
        };
        if (c.fill > 0) expected.push_back(tiled(left, top + 4, c.fill, 9, 228, 191, 4, 9));
        if (c.fill < 270)
            expected.push_back(tiled(left + c.fill, top + 4, 270 - c.fill, 9, 101, 142, 100, 9));
        // Every skin part drawn where the bar stands (the label's glyphs come from the font).
        std::vector<std::string> bar;
        for (const std::string& call : log) {
            int32_t x = 0, y = 0;
            if (call.rfind("DrawImagePart", 0) == 0 && call.find("img:1)") != std::string::npos &&
                std::sscanf(call.c_str() + call.find('(') + 1, "%d,%d", &x, &y) == 2 &&
                x >= left - 4 && x <= left + 270 && y >= top && y <= top + 13)
                bar.push_back(call);
        }
        EXPECT_EQ(bar, expected);
        core->RemoveWindow(journal);
    }
}

TEST_F(Journal, TheFilterMenuCountsAndColoursUnfinished) {
    core->quests = {Topic(2, "Gold", {Entry(4, 30)})};
    Questlog* journal = Open();
    const WindowRect box = journal->filterBox;
    journal->OnMouseUp(journal->x + box.x + 10, journal->y + box.y + 10);
    auto* menu = core->Find<Action>();
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> rows = MenuRows(*menu);
    EXPECT_EQ(rows, (std::vector<std::string>{"151 Quests 0", "152 Treasures 1",
                                              "153 Discoveries 0", "0 - ", "154 Finished 1",
                                              "155 Unfinished 0", "0 - ", "150 All topics 1"}));
    core->RemoveWindow(menu);

    core->quests.push_back(Topic(1, "Rats", {Entry(1, 20)}));
    journal->SelectTab(Questlog::AllTopics);
    journal->OnMouseUp(journal->x + box.x + 10, journal->y + box.y + 10);
    menu = core->Find<Action>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->entries[5].hint, std::string("\0\xE0\xA0\x78\xFF", 5) + "1");
}

// The pointer over the filter box outlines its edge in 0x20FFFFFF; beside it, nothing.
TEST_F(Journal, ThePointerOverTheFilterBoxOutlinesIt) {
    Questlog* journal = Open();
    const WindowRect box = journal->filterBox;
    const std::string top =
        RecordingDriver::FillLine(journal->x + box.x, journal->y + box.y, box.w - 1, 1, 0x20FFFFFF);
    Mouse* mouse = core->GetMouse();
    ASSERT_NE(mouse, nullptr);
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over);
        mouse->x = journal->x + box.x + (over ? 10 : -10);
        mouse->y = journal->y + box.y + 10;
        const std::vector<std::string> calls = Frame(*journal);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), top), over ? 1 : 0);
    }
}

TEST_F(Journal, ReopeningShowsTheFilterAndTopicOfTheClose) {
    SampleTopics();
    Questlog* journal = Open();
    journal->SelectTab(Questlog::Quests);
    journal->list->Select(1);
    journal->OnSubmit();
    EXPECT_FALSE(IsOpen(journal));
    EXPECT_EQ(core->journalFilter, Questlog::Quests);
    EXPECT_EQ(core->journalSelection, "Wolves");

    journal = Open();
    EXPECT_EQ(journal->filter, Questlog::Quests);
    EXPECT_EQ(journal->list->selected, 1);
}

// The topic is kept by its whole title, spaces and all, and found again by it.
TEST_F(Journal, ATitleOfSeveralWordsIsKeptWhole) {
    core->quests = {Topic(1, "Rats", {Entry(8, 21, 2, 3)}),
                    Topic(2, "The Miller's Grain", {Entry(8, 21, 2, 5)})};
    Questlog* journal = Open();
    journal->list->Select(1);
    journal->OnSubmit();
    EXPECT_EQ(core->journalSelection, "The Miller's Grain");
    journal = Open();
    EXPECT_EQ(journal->list->selected, 1);
}

// "ok" (34) and the close button (9) keep the filter and the topic as Enter does.
TEST_F(Journal, OkAndCloseKeepTheFilterAndTopicAsEnterDoes) {
    SampleTopics();
    for (uint32_t id : {ButtonId::Ok, ButtonId::Close}) {
        core->journalFilter = 0;
        core->journalSelection.clear();
        Questlog* journal = Open();
        journal->SelectTab(Questlog::Quests);
        journal->list->Select(1);
        journal->OnCommand(journal->FindButton(id));
        EXPECT_FALSE(IsOpen(journal)) << id;
        EXPECT_EQ(core->journalFilter, Questlog::Quests) << id;
        EXPECT_EQ(core->journalSelection, "Wolves") << id;
    }
}

TEST_F(Journal, AFilterShowingNothingFallsBackToAllTopics) {
    SampleTopics();
    core->journalFilter = Questlog::Treasures;
    core->quests.erase(core->quests.begin() + 1);
    Questlog* journal = Open();
    EXPECT_EQ(journal->filter, Questlog::AllTopics);
    EXPECT_EQ(journal->shown.size(), 4u);
}

TEST_F(Journal, AnEmptyJournalKeepsTheSettings) {
    core->journalFilter = 2;
    core->journalSelection = "Gold";
    Questlog* journal = Open();
    journal->Draw();
    journal->OnSubmit();
    EXPECT_EQ(core->journalFilter, 2u);
    EXPECT_EQ(core->journalSelection, "Gold");
}

TEST_F(Journal, ASelectedTitleIsKeptWithoutControlBytes) {
    core->quests = {Topic(1, "Two\nlines\t", {Entry(1, 20)})};
    Open()->OnSubmit();
    EXPECT_EQ(core->journalSelection, "Twolines");
}

}  // namespace

namespace {

size_t LiveSurfaces() {
    size_t count = 0;
    for (const GfxRenderTarget* target = gfxState.targets; target; target = target->next) ++count;
    return count;
}

// The journal's list of topics goes with it.
TEST_F(Journal, ClosingLeavesNoSurfaceBehind) {
    SampleTopics();
    const size_t before = LiveSurfaces();
    Open()->OnSubmit();
    EXPECT_EQ(LiveSurfaces(), before);
}

// The texts of the journal drawn with the test font (drawntext.h), the title font too.
class JournalTexts : public ::testing::Test {
protected:
    void SetUp() override {
        core->AddFont(11, MakeTestFont(core.get(), 11));
        RecordingDriver::Install();
        core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
        core->render->images[10] = GFX_CreateImage(512, 16, nullptr, 0, 0, 10);
    }
    void TearDown() override { UseNullDriver(); }
    // One frame of the journal, its painted content drawn straight onto the screen.
    std::vector<std::string> Frame(Questlog& journal) {
        if (journal.surface) {
            GFX_DeleteRenderTarget(journal.surface);
            journal.surface = nullptr;
        }
        RecordingDriver::Take();
        journal.Draw();
        return RecordingDriver::Take();
    }
    static bool Has(const std::vector<DrawnText>& drawn, const DrawnText& text) {
        return std::find(drawn.begin(), drawn.end(), text) != drawn.end();
    }

    std::unique_ptr<Core> core = MakeTestCore();
};

// "Show" and the filter's name in the filter box; the topic's title over its page at (305, 51)
// in 0xE0FFFFFF, its icon from the marker strip (skin image 10) at (290, 62); a count label
// centred 136 pixels right of the entries' x 313.
TEST_F(JournalTexts, TheFilterTitleIconAndProgressStandInTheirPlaces) {
    core->quests = {Topic(1, "Gold", {Entry(8, 30, 2, 3)})};
    auto* journal = new Questlog(core.get());
    core->AddWindow(journal);
    const int32_t x = journal->x, y = journal->y;
    std::vector<std::string> log = Frame(*journal);
    std::vector<DrawnText> drawn = DrawnTexts(log);
    // The filter box is painted into the surface, relative to the window; the page is drawn live.
    EXPECT_TRUE(Has(drawn, {43, 66, 0xCEFFFFFF, "Show"}));
    EXPECT_TRUE(Has(drawn, {92, 66, 0xFFFFFFFF, "All topics"}));
    EXPECT_TRUE(Has(drawn, {x + 305, y + 51, 0xE0FFFFFF, "Gold"}));
    // Category 30 shows marker icon 24.
    const std::string icon = "DrawImagePart(" + std::to_string(x + 290) + "," +
                             std::to_string(y + 62) + "," + std::to_string(24 * 16) +
                             ",0,16,16,img:10)";
    EXPECT_NE(std::find(log.begin(), log.end(), icon), log.end()) << icon;
    const auto count = std::find_if(drawn.begin(), drawn.end(),
                                    [](const DrawnText& text) { return text.text == "2 / 3"; });
    ASSERT_NE(count, drawn.end());
    EXPECT_EQ(count->x, x + 313 + 136 - core->GetFont(2)->MeasureText("2 / 3") / 2);

    const struct {
        uint8_t filter;
        const char* name;
    } filters[] = {{1, "Quests"},   {2, "Treasures"},  {3, "Discoveries"},
                   {4, "Finished"}, {5, "Unfinished"}, {0, "All topics"}};
    for (const auto& filter : filters) {
        journal->SelectTab(filter.filter);
        EXPECT_TRUE(Has(DrawnTexts(Frame(*journal)), {92, 66, 0xFFFFFFFF, filter.name}))
            << filter.name;
    }
}

// An unfinished topic's row is drawn in the journal's own orange: 0xFFE0A078 while selected,
// 0xC0E0A078 otherwise.
TEST_F(JournalTexts, UnfinishedTopicsAreListedInOrange) {
    core->quests = {Topic(1, "Rats", {Entry(1, 20)}), Topic(2, "Gold", {Entry(4, 30)}),
                    Topic(3, "Bats", {Entry(1, 20)})};
    core->journalSelection = "Bats";
    auto* journal = new Questlog(core.get());
    core->AddWindow(journal);
    RecordingDriver::Take();
    journal->list->Draw();
    const std::vector<DrawnText> rows = DrawnTexts(RecordingDriver::Take());
    const auto colourOf = [&](const std::string& title) {
        for (const DrawnText& row : rows)
            if (row.text == title) return row.colour;
        return 0u;
    };
    EXPECT_EQ(colourOf("Rats"), 0xC0E0A078u);
    EXPECT_EQ(colourOf("Bats"), 0xFFE0A078u);
}

}  // namespace
