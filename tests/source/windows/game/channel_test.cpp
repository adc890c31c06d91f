// Chat pages with the test font (7 px a character): the lines each add operation builds, the
// wrapping into display lines, the arrival stamps, the painted page, the selection copied to the
// clipboard and the speaker menu.
#include "windows/game/channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "support/chatconsole.h"
#include "support/drawntext.h"
#include "support/fakeplatform.h"
#include "support/recordingdriver.h"
#include "support/spritedata.h"
#include "support/testcore.h"
#include "windows/game/action.h"
#include "windows/game/console.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

const std::string White = MakeColorCode(255, 255, 255, 255);
const std::string Grey = MakeColorCode(224, 224, 224, 224);
const std::string NpcName = MakeColorCode(192, 160, 90, 255);
const std::string NpcText = MakeColorCode(192, 160, 90, 224);

// The rectangle a page takes its place from.
class Box : public Window {
public:
    Box(Core* core, int32_t boxWidth) : Window(core) {
        x = 40;
        y = 40;
        width = boxWidth;
        height = 300;
    }
};

// Whether a line ends at a piece boundary, walked from its start.
bool EndsBetweenPieces(const std::string& line) {
    size_t i = 0;
    while (i < line.size()) i += line[i] == '\0' ? 5 : line[i] == '\x01' ? 2 : 1;
    return i == line.size();
}

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override { core = MakeTestCore(); }

    // A page whose text may be `room` pixels wide (the page is 9 wider, its box 18 more).
    Channel* Page(int32_t room, uint32_t id = ChannelId::World) {
        page.reset();
        box = std::make_unique<Box>(core.get(), room + 9 + 18);
        page = std::make_unique<Channel>(core.get(), box.get(), id, "World", 1);
        return page.get();
    }

    // The drawing calls of a 200-pixel page holding "older" and "newest", painted with the skin
    // images 1 (img:901) and 4 (img:904).
    std::vector<std::string> PaintedTwoLinePage() {
        core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
        core->render->GetImage(4) = GFX_CreateImage(4, 4, nullptr, 0, 0, 904);
        Channel* world = Page(200);  // 209 x 284 at (58, 56), its box at (40, 40)
        world->AppendLine("older");
        world->AppendLine("newest");
        RecordingDriver::Install();
        world->Refresh();
        world->Paint();
        std::vector<std::string> calls = RecordingDriver::Take();
        UseNullDriver();
        return calls;
    }

    FakePlatform fake;
    std::unique_ptr<Core> core;
    std::unique_ptr<Box> box;
    std::unique_ptr<Channel> page;
};

TEST_F(ChannelTest, EachAddOperationBuildsItsLine) {
    core->shapes = LoadSpriteCase(core.get(), "sample").release();
    constexpr uint32_t Person = 200;  // the sample person (tools/datagen/sprites.py)
    Creature bob(core.get(), 1, Person, 0, {}, Position{}, "Bob", 100, 100, 0);
    Creature keeper(core.get(), 2, Person, 0, {}, Position{}, "Keeper", 100, 100, 0);
    keeper.talk = 1;
    Creature nameless(core.get(), 3, Person, 0, {}, Position{}, " ", 100, 100, 0);
    nameless.talk = 1;
    core->login.avatarName = "Hero";  // no player creature yet

    Channel* world = Page(300);
    world->AddLine(1, 2, 3, 4, "plain");
    world->AddJoinedLine(0, "on");
    world->AddJoinedLine(1, "off");
    world->AddJoinedLine(4, "note");
    world->AddJoinedLine(2, "dropped");
    world->AddNamedLine(&bob, "hi");
    world->AddNamedLine(&keeper, "buy");
    world->AddNamedLine(&nameless, "psst");
    world->AddSpeakerText("Ann", "yo");
    world->AddSpeakerText(" ", "system");
    EXPECT_EQ(world->rawLines,
              (std::vector<std::string>{
                  MakeColorCode(1, 2, 3, 4) + "plain", MakeColorCode(128, 245, 128, 192) + "on",
                  MakeColorCode(245, 128, 128, 192) + "off", Grey + "note",
                  White + "Bob" + Grey + ": hi", NpcName + "Keeper" + NpcText + ": buy",
                  NpcText + "psst", White + "Ann" + Grey + ": yo", Grey + "system"}));
    EXPECT_EQ(world->unread, 1);

    // In the NPC channel every speaker but the player is styled as an NPC.
    Channel* npc = Page(300, ChannelId::Npc);
    npc->AddSpeakerText("Trader", "welcome");
    npc->AddSpeakerText("Hero", "hello");
    EXPECT_EQ(npc->rawLines, (std::vector<std::string>{NpcName + "Trader" + NpcText + ": welcome",
                                                       White + "Hero" + Grey + ": hello"}));
}

TEST_F(ChannelTest, WordsWrapAtSpacesAndOverLongWordsTakeAHyphen) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        // Ten characters fit into 70 pixels.
        {"abcdefghijklmnop", {"abcdefghi-", "jklmnop"}},
        {"abcdefghij klm", {"abcdefghij ", "klm"}},
        {"abc defghijk lm", {"abc ", "defghijk ", "lm"}},
        {"short", {"short"}},
        {"two\nlines", {"two\n", "lines"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Channel* world = Page(70);
        world->AppendLine(c.text);
        EXPECT_EQ(world->displayLines, c.lines);
        EXPECT_EQ(world->contentHeight, int32_t(c.lines.size()) * 12 + 4);
    }
}

TEST_F(ChannelTest, ColourCodesGoOnIntoTheNextLine) {
    Channel* world = Page(70);
    world->AppendLine("{r:abcdefgh ijk} lm");
    const std::string red = MakeColorCode(224, 0, 0, 0);
    ASSERT_EQ(world->displayLines.size(), 2u);
    EXPECT_EQ(world->displayLines[0], red + "abcdefgh ");
    EXPECT_EQ(world->displayLines[1], red + "ijk" + MakeColorCode(0, 0, 0, 0) + "lm");
}

TEST_F(ChannelTest, HostileTextsWrapToTheirEnd) {
    Channel* narrow = Page(20 - 9);  // a 20-pixel page
    narrow->AppendLine(std::string(10000, 'w'));
    EXPECT_GE(narrow->displayLines.size(), 5000u);
    for (const std::string& line : narrow->displayLines) ASSERT_FALSE(line.empty());

    for (const std::string& text :
         {std::string("abc\x01"), std::string("abc\0", 4), std::string("abcdefghi\0\xFF\xFF", 12),
          std::string("{r:{g:{b:{y:{m:{c:abcdefghijklmnop} } } :) xD :):):):):):)"),
          std::string(300, '\x01'), std::string(300, '\0')}) {
        Channel* world = Page(70);
        world->AppendLine(text);
        // Only the text's own end may cut a mark short.
        for (size_t i = 0; i + 1 < world->displayLines.size(); ++i)
            EXPECT_TRUE(EndsBetweenPieces(world->displayLines[i]))
                << testing::PrintToString(world->displayLines[i]);
    }
}

TEST_F(ChannelTest, ARewrapWithTheTimeShowsTheArrivalStamps) {
    Channel* world = Page(300);
    FakePlatform::localTime = {2026, 3, 4, 5, 9, 5, 0, 0};
    world->AppendLine("early");
    FakePlatform::localTime = {2026, 3, 4, 5, 21, 40, 0, 0};
    world->AppendLine("late");
    core->options.time = 1;
    world->Rewrap();
    const std::string stamp = MakeColorCode(192, 192, 160, 224);
    EXPECT_EQ(world->displayLines,
              (std::vector<std::string>{stamp + "09:05 early", stamp + "21:40 late"}));
}

TEST_F(ChannelTest, SmileysFollowTheOption) {
    Channel* world = Page(300);
    world->AppendLine("a :) b");
    core->options.smiley = 1;
    world->AppendLine("a :) b");
    EXPECT_EQ(world->displayLines,
              (std::vector<std::string>{"a :) b", "a " + MakeSmileyMark(1) + " b"}));
}

// The normal layout: skin image 4 (img:904) under the page, a frame from the atlas (img:901) and
// the newest line on the baseline h - 13, each older one 12 pixels higher, in 0xE0E0E0E0.
TEST_F(ChannelTest, ThePagePaintsItsFrameAndItsLinesUpFromTheBottom) {
    const std::vector<std::string> calls = PaintedTwoLinePage();
    using RecordingDriver::SkinTilesLine;
    for (const std::string& call : {std::string("DrawImageTiled(2,2,205,280,20,18,img:904)"),
                                    std::string("DrawImagePart(0,0,54,20,3,3,img:901)"),
                                    std::string("DrawImagePart(0,281,54,33,3,3,img:901)"),
                                    std::string("DrawImagePart(206,0,67,20,3,3,img:901)"),
                                    std::string("DrawImagePart(206,281,67,33,3,3,img:901)"),
                                    SkinTilesLine(3, 0, 203, 2, 57, 20, 10, 2, 901),
                                    SkinTilesLine(3, 282, 203, 2, 57, 34, 10, 2, 901),
                                    SkinTilesLine(0, 3, 2, 278, 54, 23, 2, 10, 901),
                                    SkinTilesLine(207, 3, 2, 278, 68, 23, 2, 10, 901)}) {
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call), 1) << call;
    }
    EXPECT_EQ(DrawnTexts(calls), (std::vector<DrawnText>{{5, 271, 0xE0E0E0E0, "newest"},
                                                         {5, 259, 0xE0E0E0E0, "older"}}));
}

// The page's rectangle inside its box (at 40, 40, 300 high): 18 pixels right of the box's left
// for the scroll strip and 16 below its top for the tabs; the wide layout moves it 21 pixels
// left, and with the console at the bottom 16 up and 20 lower. A privileged player's Console
// page of the wide layout grows to the client height less 50 (and then takes the same 20 off at
// the bottom, moving up as far as it grew and 16 more).
TEST_F(ChannelTest, ThePageTakesItsPlaceInTheBoxByTheLayout) {
    core->shapes = LoadSpriteCase(core.get(), "sample").release();
    constexpr uint32_t Person = 200;  // the sample person (tools/datagen/sprites.py)
    Creature hero(core.get(), 1, Person, 0, {}, Position{}, "Hero", 100, 100, 0);
    core->player = &hero;
    const struct {
        const char* what;
        uint8_t wide, bottom, privileged;
        const char* name;
        int32_t x, y, h;
    } cases[] = {
        {"normal", 0, 0, 1, "Console", 58, 56, 284},
        {"wide", 1, 0, 0, "Console", 37, 56, 284},
        {"wide at the bottom", 1, 1, 0, "World", 37, 40, 264},
        {"privileged console", 1, 0, 1, "Console", 37, 56, 600 - 50},
        {"privileged other page", 1, 0, 1, "World", 37, 56, 284},
        // It grew by 600 - 284 - 50 = 266.
        {"privileged console at the bottom", 1, 1, 1, "Console", 37, 56 - 266 - 16, 600 - 50 - 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core->options.widescreen = c.wide;
        core->options.chatbottom = c.bottom;
        hero.privileged = c.privileged;
        page.reset();
        box = std::make_unique<Box>(core.get(), 200);
        page = std::make_unique<Channel>(core.get(), box.get(), ChannelId::Console, c.name, 1);
        page->Place(800, 600);
        EXPECT_EQ(page->x, c.x);
        EXPECT_EQ(page->y, c.y);
        EXPECT_EQ(page->width, 200 - 18);
        EXPECT_EQ(page->height, c.h);
    }
    page.reset();
    core->player = nullptr;
    core->options.widescreen = core->options.chatbottom = 0;
}

// The wide layout paints no frame: each shown line gets a box of skin image 4 from 2 pixels
// above its baseline, 13 high and 4 wider than its text, and the lines go to the text surface.
// A short page hangs from the top: its newest line on the baseline 12 x count - 4.
TEST_F(ChannelTest, TheWidePagePaintsABoxUnderEachLine) {
    core->options.widescreen = 1;
    const std::vector<std::string> calls = PaintedTwoLinePage();
    std::vector<std::string> skin;
    for (const std::string& call : calls)
        if (call.find("img:90") != std::string::npos) skin.push_back(call);
    EXPECT_EQ(skin, (std::vector<std::string>{"DrawImageTiled(3,18,46,13,3,18,img:904)",
                                              "DrawImageTiled(3,6,39,13,3,6,img:904)"}));
    EXPECT_EQ(DrawnTexts(calls),
              (std::vector<DrawnText>{{5, 20, 0xE0E0E0E0, "newest"}, {5, 8, 0xE0E0E0E0, "older"}}));
    page.reset();
    core->options.widescreen = 0;
}

// In the wide layout the page shows its boxes (tinted 0x80FFFFFF) and its text unless
// push-to-talk waits with the chat hidden, or a screenshot is taken with the field alone.
TEST_F(ChannelTest, TheWidePageHidesWhilePushToTalkWaitsOrAShotIsTaken) {
    core->options.widescreen = 1;
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    Channel* world = Page(200);
    world->AppendLine("text");
    const struct {
        const char* what;
        uint8_t push, showchat, typing, shot, field;
        bool shown;
    } cases[] = {
        {"no push-to-talk", 0, 0, 0, 0, 0, true},
        {"push-to-talk waiting", 1, 0, 0, 0, 0, false},
        {"push-to-talk typing", 1, 0, 1, 0, 0, true},
        {"chat shown", 1, 1, 0, 0, 0, true},
        {"a shot of the field", 0, 0, 0, 1, 1, false},
        {"a shot of the screen", 0, 0, 0, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core->options.push = c.push;
        core->options.showchat = c.showchat;
        core->screen->control->talkLatch = c.typing;
        core->screenshotPending = c.shot;
        core->options.field = c.field;
        RecordingDriver::Install();
        world->Draw();
        const std::vector<std::string> calls = RecordingDriver::Take();
        UseNullDriver();
        const auto drawn = [&](const std::string& start) {
            return std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
                return call.rfind(start, 0) == 0;
            });
        };
        EXPECT_EQ(drawn("DrawTargetTinted(" + std::to_string(world->x) + "," +
                        std::to_string(world->y) + ",0x80FFFFFF,"),
                  c.shown ? 1 : 0);
        EXPECT_EQ(drawn("DrawTargetPart("), c.shown ? 1 : 0);
    }
    core->screenshotPending = 0;
    core->options.widescreen = core->options.push = core->options.showchat = 0;
    core->options.field = 0;
}

// A chat line that counts how often it was placed.
class CountingInput : public Input {
public:
    explicit CountingInput(Core* core, Window* owner) : Input(core, owner, 224) {}
    void Place(int32_t, int32_t) override { ++places; }
    int places = 0;
};

TEST_F(ChannelTest, AShortPageMovesTheChatLineWithItsText) {
    Console* console = OpenConsole(core.get());
    auto* line = new CountingInput(core.get(), console);
    core->AddWindow(line);
    console->AttachChatLine(line);
    Channel* main = console->FindChannel(ChannelId::Main);
    ASSERT_NE(main, nullptr);
    while (main->displayLines.size() < 15) main->AppendLine("more");
    const int placed = line->places;
    main->AppendLine("no longer");
    EXPECT_EQ(line->places, placed);
    main->Clear();
    EXPECT_EQ(line->places, placed + 1);
    EXPECT_TRUE(main->rawLines.empty() && main->displayLines.empty() && main->stamps.empty());
}

// --- Selection and speaker menu -----------------------------------------------------------

class ChannelMouse : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        window =
            CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        core->hwnd = window;
        core->options.smiley = 1;
        core->login.avatarName = "Hero";
        world = Page(300);
    }
    void TearDown() override {
        core->hwnd = nullptr;
        DestroyWindow(window);
    }

    // The client point over character k of display line i (of the lines shown, newest last).
    int32_t X(int32_t k) const { return world->x + 3 + 7 * k + 1; }
    int32_t Y(size_t line) const {
        const int32_t last = int32_t(world->displayLines.size()) - 1;
        return world->y + world->height - 13 - 12 * (last - int32_t(line)) + 3;
    }

    std::string Clipboard() const {
        std::string text;
        if (!OpenClipboard(window)) return "(no clipboard)";
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }

    // The rows of the menu a right click at the point opens, as "code label" after the menu's
    // title; empty when none opens.
    std::vector<std::string> MenuAt(int32_t mx, int32_t my) {
        const size_t before = core->windows.size();
        world->OnRightDown(mx, my);
        world->OnRightClick(mx, my);
        std::vector<std::string> rows;
        if (core->windows.size() == before) return rows;
        auto* menu = dynamic_cast<Action*>(core->windows.back());
        if (!menu) return {"no menu"};
        rows.push_back(menu->title);
        for (const Action::Entry& entry : menu->entries)
            rows.push_back(std::to_string(entry.code) + " " + entry.label);
        EXPECT_EQ(menu->owner, world);
        core->RemoveWindow(menu);
        return rows;
    }

    HWND window = nullptr;
    Channel* world = nullptr;
};

TEST_F(ChannelMouse, ADragOverThreeLinesCopiesTailMiddleAndHead) {
    world->AddLine(255, 255, 255, 255, "first tail");
    world->AddLine(224, 224, 224, 224, "middle :)");
    world->AddLine(224, 224, 224, 224, "head last");
    world->OnMouseDown(X(6), Y(0));
    EXPECT_TRUE(world->dragging);
    world->OnDrag(X(4), Y(2));
    world->OnMouseUp(X(4), Y(2));
    EXPECT_FALSE(world->dragging);
    EXPECT_EQ(Clipboard(), "tail\nmiddle :)\nhead");

    // Backwards gives the same text; a click without a drag empties the clipboard.
    world->OnMouseDown(X(4), Y(2));
    world->OnDrag(X(6), Y(0));
    world->OnMouseUp(X(6), Y(0));
    EXPECT_EQ(Clipboard(), "tail\nmiddle :)\nhead");
    world->OnMouseDown(X(2), Y(1));
    world->OnMouseUp(X(2), Y(1));
    EXPECT_EQ(Clipboard(), "");
}

// The wheel scrolls one line: away from the player back to older lines, towards him forward,
// within the scroll bar's range (a page of 3 lines cannot scroll); a running selection follows
// to the line now under the pointer.
TEST_F(ChannelMouse, TheWheelScrollsALineAndASelectionFollows) {
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    for (int i = 0; i < 3; ++i) world->AddLine(224, 224, 224, 224, "line " + std::to_string(i));
    world->OnWheel(X(1), Y(2), 120);
    EXPECT_EQ(world->scroll->position, 0);

    for (int i = 3; i < 40; ++i) world->AddLine(224, 224, 224, 224, "line " + std::to_string(i));
    struct Step {
        int32_t delta, position;
    };
    for (const Step& step :
         {Step{120, 12}, Step{120, 24}, Step{-120, 12}, Step{-120, 0}, Step{-120, 0}}) {
        world->OnWheel(X(1), Y(39), step.delta);
        EXPECT_EQ(world->scroll->position, step.position) << step.delta;
    }

    // A selection started on the newest line: a step back puts the line before it under the
    // pointer, which has not moved.
    core->screen->mouse->x = X(2);
    core->screen->mouse->y = Y(39);
    world->OnMouseDown(X(2), Y(39));
    ASSERT_TRUE(world->dragging);
    EXPECT_EQ(world->selEndLine, 39);
    world->OnWheel(X(2), Y(39), 120);
    EXPECT_EQ(world->selStartLine, 39);
    EXPECT_EQ(world->selEndLine, 38);
}

// While the left button selects, the selection is lit with 0x40FFFFFF boxes 12 high from 2
// above each baseline: on one line from the first end to the second; over several lines the
// upper one from its end to the line's end (a pixel wider there), the lines between in full from
// 2 pixels before the text, and the lower one from 2 pixels before its text to its end.
TEST_F(ChannelMouse, TheSelectionIsLitWhileItRuns) {
    world->AppendLine("first tail");
    world->AppendLine("middle");
    world->AppendLine("head last");
    // The page is 309 x 284 at (58, 56): the newest line's baseline lies 271 below its top.
    const auto lit = [&](int32_t fromLine, int32_t fromChar, int32_t toLine, int32_t toChar) {
        world->dragging = 1;
        world->selStartLine = fromLine;
        world->selStartChar = fromChar;
        world->selEndLine = toLine;
        world->selEndChar = toChar;
        RecordingDriver::Install();
        world->Draw();
        std::vector<std::string> boxes;
        for (const std::string& call : RecordingDriver::Take())
            if (call.find("0x40FFFFFF") != std::string::npos) boxes.push_back(call);
        UseNullDriver();
        return boxes;
    };
    using RecordingDriver::FillLine;
    EXPECT_EQ(lit(1, 1, 1, 3), std::vector<std::string>{FillLine(70, 313, 14, 12, 0x40FFFFFF)});
    EXPECT_EQ(lit(0, 6, 2, 4), (std::vector<std::string>{FillLine(105, 301, 29, 12, 0x40FFFFFF),
                                                         FillLine(61, 313, 45, 12, 0x40FFFFFF),
                                                         FillLine(61, 325, 30, 12, 0x40FFFFFF)}));
    // Once the button is up the ends stay, unlit.
    world->dragging = 0;
    RecordingDriver::Install();
    world->Draw();
    const std::vector<std::string> idle = RecordingDriver::Take();
    UseNullDriver();
    EXPECT_EQ(std::count_if(idle.begin(), idle.end(),
                            [](const std::string& call) {
                                return call.find("0x40FFFFFF") != std::string::npos;
                            }),
              0);
}

// What the game field behind a wide page hears of the mouse: every press, and the releases that
// neither copied a text nor opened the speaker menu. The normal layout passes nothing on.
class FieldRecorder : public Window {
public:
    explicit FieldRecorder(Core* core) : Window(core) {}
    void OnMouseDown(int32_t, int32_t) override { heard.push_back("down"); }
    void OnMouseUp(int32_t, int32_t) override { heard.push_back("up"); }
    void OnRightDown(int32_t, int32_t) override { heard.push_back("right down"); }
    void OnRightClick(int32_t, int32_t) override { heard.push_back("right up"); }
    std::vector<std::string> heard;
};

TEST_F(ChannelMouse, TheWidePagePassesWhatItDoesNotUseToTheField) {
    FieldRecorder field(core.get());
    core->fieldWindow = &field;
    using Heard = std::vector<std::string>;
    for (const uint8_t wide : {1, 0}) {
        SCOPED_TRACE(int(wide));
        core->options.widescreen = wide;
        world = Page(300);
        world->AddSpeakerText("Bob", "hi there");
        // The one line: on the baseline 8 in the wide layout, 271 in the normal one.
        const int32_t lineY = world->y + (wide ? 8 : 271) + 3;
        const auto heard = [&](auto act) {
            field.heard.clear();
            act();
            return field.heard;
        };
        EXPECT_EQ(heard([&] {
                      world->OnMouseDown(X(1), lineY);
                      world->OnMouseUp(X(1), lineY);
                  }),
                  wide ? (Heard{"down", "up"}) : Heard{});
        EXPECT_EQ(heard([&] {
                      world->OnMouseDown(X(1), lineY);
                      world->OnDrag(X(5), lineY);
                      world->OnMouseUp(X(5), lineY);
                  }),
                  wide ? Heard{"down"} : Heard{});
        EXPECT_EQ(Clipboard(), "ob: ");
        EXPECT_EQ(heard([&] { EXPECT_EQ(MenuAt(X(1), lineY).size(), 3u); }),
                  wide ? Heard{"right down"} : Heard{});
        EXPECT_EQ(heard([&] { EXPECT_TRUE(MenuAt(X(7), lineY).empty()); }),
                  wide ? (Heard{"right down", "right up"}) : Heard{});
    }
    // A wide page hanging from the top selects nothing lower than 13 + 12 x (14 - lines) above
    // its bottom: 284 - 169 = 115 for its one line.
    core->options.widescreen = 1;
    world = Page(300);
    world->AddSpeakerText("Bob", "hi there");
    world->OnMouseDown(X(1), world->y + 115);
    EXPECT_TRUE(world->dragging);
    world->OnMouseUp(X(1), world->y + 115);
    field.heard.clear();
    world->OnMouseDown(X(1), world->y + 116);
    EXPECT_FALSE(world->dragging);
    EXPECT_EQ(field.heard, Heard{"down"});
    core->fieldWindow = nullptr;
    core->options.widescreen = 0;
}

TEST_F(ChannelMouse, SelectionEndsBeyondTheLinesAreClamped) {
    world->AddLine(255, 255, 255, 255, "one");
    world->AddLine(255, 255, 255, 255, "two");
    world->dragging = 1;
    world->selStartLine = 0;
    world->selStartChar = 0;
    world->selEndLine = 7;
    world->selEndChar = 900;
    world->Draw();
    EXPECT_EQ(world->SelectedText(), "one\ntwo");
    world->Clear();
    world->Draw();
    EXPECT_EQ(world->SelectedText(), "");
}

TEST_F(ChannelMouse, TheSpeakerMenuOpensOnAPlayersName) {
    core->friends = {{9, 0, "Ann", 0, "", 0}};
    world->AddSpeakerText("Bob", "hi: there");
    world->AddSpeakerText("Ann", "hello");
    world->AddSpeakerText("Hero", "me");
    world->AddLine(255, 255, 255, 255, "Welcome to the world channel!");
    using Rows = std::vector<std::string>;
    EXPECT_EQ(MenuAt(X(1), Y(0)), (Rows{"Bob", "30 Send private message", "34 Add to friendlist"}));
    EXPECT_EQ(MenuAt(X(1), Y(1)), (Rows{"Ann", "30 Send private message"}));  // a friend already
    EXPECT_TRUE(MenuAt(X(7), Y(0)).empty());                                  // the message text
    EXPECT_TRUE(MenuAt(X(1), Y(2)).empty());                                  // the own name
    EXPECT_TRUE(MenuAt(X(1), Y(3)).empty());  // no ":" after the name

    Channel* npc = Page(300, ChannelId::Npc);
    world = npc;
    npc->AddSpeakerText("Trader", "welcome");
    EXPECT_TRUE(MenuAt(X(1), Y(0)).empty());

    Channel* timed = Page(300);
    world = timed;
    core->options.time = 1;
    timed->AddSpeakerText("Bob", "hi");
    EXPECT_TRUE(MenuAt(X(1), Y(0)).empty());  // on the time prefix
    EXPECT_EQ(MenuAt(X(8), Y(0)), (Rows{"Bob", "30 Send private message", "34 Add to friendlist"}));
}

}  // namespace
