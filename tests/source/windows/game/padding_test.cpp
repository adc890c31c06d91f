#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "support/creatureworld.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "support/windowrect.h"
#include "windows/game/console.h"
#include "windows/game/field.h"
#include "windows/game/padding.h"
#include "windows/game/spellbar.h"
#include "world/creature.h"
#include "world/world.h"

namespace {

// The game screen's two windows under the console, as entering the game makes them.
class PaddingTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = MakeTestCore();
        console = static_cast<Console*>(core->AddWindow(new Console(core.get())));
        Open();
    }
    void Open() {
        padding = static_cast<Padding*>(core->AddWindow(new Padding(core.get(), console)));
        core->fieldWindow = padding->field;
    }
    void Resize(uint32_t width, uint32_t height) {
        core->display.clientWidth = width;
        core->display.clientHeight = height;
        padding->field->Place(int32_t(width), int32_t(height));
        padding->Place(int32_t(width), int32_t(height));
    }
    // The options of both layouts.
    void Below(bool pixel = false, bool elastic = false) {
        core->options.widescreen = 0;
        core->options.pixel = pixel;
        core->options.elastic = elastic;
    }
    void Wide(bool panel, bool inventory, bool widescale, bool pixel = false) {
        core->options.widescreen = 1;
        core->options.panel = panel;
        core->options.inventory = inventory;
        core->options.widescale = widescale;
        core->options.pixel = pixel;
    }

    std::unique_ptr<Core> core;
    Console* console = nullptr;
    Padding* padding = nullptr;
};

TEST_F(PaddingTest, EachFrameMakesOneFieldJustBelowIt) {
    ASSERT_NE(padding->field, nullptr);
    ASSERT_EQ(core->windows.size(), 3u);
    EXPECT_EQ(core->windows[1], padding->field);
    EXPECT_EQ(core->windows[2], padding);
    EXPECT_EQ(padding->field->padding, padding);
    padding->Build();
    EXPECT_EQ(core->windows.size(), 3u);

    // Whichever of the two goes first, the other forgets it.
    Field* field = padding->field;
    core->RemoveWindow(padding);
    EXPECT_EQ(field->padding, nullptr);
    Open();
    core->RemoveWindow(padding->field);
    EXPECT_EQ(padding->field, nullptr);
}

TEST_F(PaddingTest, At800By600TheConsoleIs220AndTheFieldSitsAboveIt) {
    Below();
    Resize(800, 600);
    const WindowRect field{164, 6, 471, 372};
    EXPECT_EQ(padding->fieldRect, field);
    EXPECT_EQ(padding->field->GetRect(), field);
    EXPECT_EQ(console->height, 220);
    // The frame reaches 2 pixels past the field on both sides and down to the console.
    EXPECT_EQ(padding->GetRect(), (WindowRect{162, 0, 475, 380}));
}

// Client size, the height the console asks for (0: its current one), options, field, console.
TEST_F(PaddingTest, TheSizesBelowTheConsole) {
    const struct {
        const char* name;
        int32_t width, height, requested;
        bool pixel, elastic;
        WindowRect field;
        int32_t console;
    } cases[] = {
        {"a taller console", 1024, 768, 300, false, false, {221, 6, 582, 460}, 300},
        {"the console stops 392 short", 1024, 768, 500, false, false, {269, 6, 486, 384}, 376},
        {"a narrow client limits by width", 700, 900, 0, false, false, {158, 6, 384, 303}, 589},
        {"pixel: the small size", 918, 702, 0, true, false, {158, 6, 602, 474}, 220},
        {"pixel: one pixel too narrow", 917, 702, 0, true, false, {158, 6, 600, 474}, 220},
        {"pixel: one pixel too low", 918, 701, 0, true, false, {159, 6, 599, 473}, 220},
        {"pixel: the large size", 1526, 1182, 0, true, false, {158, 6, 1210, 954}, 220},
        {"pixel: too low for the large size",
         1526,
         1181,
         0,
         true,
         false,
         {462, 245, 602, 474},
         220},
        {"pixel: too narrow for the large size",
         1525,
         1182,
         0,
         true,
         false,
         {461, 246, 602, 474},
         220},
        {"pixel: a console too tall for it shrinks",
         918,
         702,
         300,
         true,
         false,
         {158, 6, 602, 474},
         220},
        {"elastic: the small size", 890, 674, 0, true, true, {158, 6, 574, 446}, 220},
        {"elastic: one pixel too narrow", 889, 674, 0, true, true, {162, 6, 564, 446}, 220},
        {"elastic: the large size", 1466, 1122, 0, true, true, {158, 6, 1150, 894}, 220},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Below(c.pixel, c.elastic);
        core->display.clientWidth = uint32_t(c.width);
        core->display.clientHeight = uint32_t(c.height);
        console->height = 220;
        if (c.requested) padding->field->GiveConsoleRect(c.requested);
        else padding->field->Place(c.width, c.height);
        EXPECT_EQ(padding->fieldRect, c.field);
        EXPECT_EQ(padding->field->GetRect(), c.field);
        EXPECT_EQ(console->height, c.console);
    }
}

TEST_F(PaddingTest, TheWideLayouts) {
    const struct {
        const char* name;
        int32_t width, height;
        bool panel, inventory, widescale, pixel;
        WindowRect field, frame;
    } cases[] = {
        {"cropped at top and bottom",
         1280,
         720,
         true,
         true,
         false,
         false,
         {156, -22, 968, 764},
         {156, 0, 968, 720}},
        {"cropped, whole view pixels",
         1280,
         720,
         true,
         true,
         false,
         true,
         {32, -120, 1216, 960},
         {156, 0, 968, 720}},
        {"widescale keeps the whole view",
         1280,
         720,
         true,
         true,
         true,
         false,
         {184, 0, 912, 720},
         {184, 0, 912, 720}},
        {"no columns", 800, 600, false, false, false, false, {0, -15, 800, 631}, {0, 0, 800, 600}},
        {"cropped left and right",
         800,
         600,
         true,
         true,
         false,
         false,
         {20, 0, 760, 600},
         {156, 0, 488, 600}},
        {"cropped left and right, whole view pixels",
         800,
         600,
         true,
         true,
         false,
         true,
         {-208, -180, 1216, 960},
         {156, 0, 488, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wide(c.panel, c.inventory, c.widescale, c.pixel);
        console->height = 200;
        Resize(uint32_t(c.width), uint32_t(c.height));
        EXPECT_EQ(padding->fieldRect, c.field);
        EXPECT_EQ(padding->field->GetRect(), c.field);
        EXPECT_EQ(padding->GetRect(), c.frame);
        EXPECT_EQ(console->height, 200);  // the wide layout leaves the console alone
    }
}

// Notification lines stay on the screen, and off the console when it lies at the bottom of the
// wide layout, its tab strip along the screen's bottom edge.
TEST_F(PaddingTest, NotificationsKeepToTheSeenFieldAboveABottomConsole) {
    const struct {
        const char* name;
        bool wide, chatbottom;
        WindowRect area;
    } cases[] = {
        {"below the field", false, false, {164, 6, 471, 372}},
        {"wide, console at the top", true, false, {156, 0, 968, 720}},
        {"wide, console at the bottom", true, true, {156, 0, 968, 720 - 209}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wide) Wide(true, true, false);
        else Below();
        core->options.chatbottom = c.chatbottom;
        Resize(c.wide ? 1280 : 800, c.wide ? 720 : 600);
        console->Place(int32_t(core->display.clientWidth), int32_t(core->display.clientHeight));
        EXPECT_EQ(padding->NoticeArea(), c.area);
    }
    core->options.chatbottom = 0;
}

// Clicks on the field pass through the frame to the field below it; the frame's bands take theirs.
TEST_F(PaddingTest, ClicksOnTheFieldPassThroughTheFrame) {
    Below();
    Resize(800, 600);
    EXPECT_TRUE(padding->HitTest(163, 100));
    EXPECT_FALSE(padding->HitTest(164, 100));
    EXPECT_FALSE(padding->field->HitTest(163, 100));
    EXPECT_TRUE(padding->field->HitTest(164, 100));
    EXPECT_TRUE(padding->HitTest(300, 3));
    EXPECT_EQ(core->WindowAt(300, 100), padding->field);
    EXPECT_EQ(core->WindowAt(300, 3), padding);

    // Wide, with the field taller than the window (negative y): every click reaches the field.
    Wide(true, true, false);
    Resize(1280, 720);
    ASSERT_LT(padding->fieldRect.y, 0);
    const std::initializer_list<std::pair<int32_t, int32_t>> points = {
        {156, 0}, {640, 360}, {1123, 719}, {700, 5}};
    for (const auto& [px, py] : points) {
        EXPECT_FALSE(padding->HitTest(px, py)) << px << "," << py;
        EXPECT_TRUE(padding->field->HitTest(px, py)) << px << "," << py;
        EXPECT_EQ(core->WindowAt(px, py), padding->field) << px << "," << py;
    }
    EXPECT_FALSE(padding->field->HitTest(155, 360));  // over the left column
}

// --- Drawing -----------------------------------------------------------------------------------

class PaddingDrawing : public PaddingTest {
protected:
    void SetUp() override {
        PaddingTest::SetUp();
        RecordingDriver::Install();
        Below();
        Resize(800, 600);
    }
    void TearDown() override { UseNullDriver(); }

    std::vector<DrawnText> Draw() {
        RecordingDriver::Take();
        GFX_BeginFrame(nullptr);
        padding->Draw();
        GFX_EndFrame();
        return DrawnTexts(RecordingDriver::Take());
    }
    std::vector<std::string> DebugLabels() {
        std::vector<std::string> labels;
        for (const DrawnText& text : Draw())
            if (text.x == 164 + 471 - 107) labels.push_back(text.text);
        return labels;
    }
};

TEST_F(PaddingDrawing, TheDebugRowsCloseUp) {
    core->latency.pingAverage = 42;
    core->fpsText = "60";
    core->options.ping = 1;
    core->options.framerate = 0;
    const std::vector<DrawnText> texts = Draw();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (DrawnText{528, 9, 0xE0E0E0E0, "Ping"}));
    EXPECT_EQ(texts[1].text, "42");
    EXPECT_EQ(texts[1].y, 9);
    EXPECT_NEAR(texts[1].x + 2 * TestCharWidth, 164 + 471 - 7, TestCharWidth);  // right-aligned

    core->options.framerate = 1;
    core->showFrameTimes = 1;
    EXPECT_EQ(DebugLabels(), (std::vector<std::string>{"Framerate", "Ping", "Index", "Frame cur",
                                                       "Frame avg", "Frame min", "Frame max"}));

    // A screenshot of the field or without the HUD leaves them out.
    core->screenshotPending = 1;
    core->options.hudscreen = 1;
    EXPECT_TRUE(DebugLabels().empty());
    core->options.hudscreen = 0;
    EXPECT_EQ(DebugLabels().size(), 7u);
}

TEST_F(PaddingDrawing, TheScreenshotNoticeCountsItsDots) {
    core->screenshotBusy = 1;
    const struct {
        uint64_t ms;
        const char* text;
    } cases[] = {{0, "Rendering screenshot"},
                 {250, "Rendering screenshot."},
                 {749, "Rendering screenshot.."},
                 {1999, "Rendering screenshot..."}};
    for (const auto& c : cases) {
        core->frameTimeMs = c.ms;
        EXPECT_EQ(Draw(), (std::vector<DrawnText>{{168, 9, 0xFFFFFFFF, c.text}}));
    }
    core->screenshotBusy = 0;
}

// --- The frame's edge and the on-field ability bar ---------------------------------------------

std::string Hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    return "FillRect(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) +
           "," + std::to_string(h) + "," + Hex(colour) + ",0x3)";
}

std::string Gradient(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    const std::string c = Hex(colour);
    return "FillRectGradient(" + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(w) + "," + std::to_string(h) + "," + c + "," + c + "," + c + "," + c +
           ",0x3)";
}

// A 4 x 4 fill of the skin atlas at (sx, sy), tiled over the rectangle.
std::string SkinTiles(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) {
    const std::string white = "0xFFFFFFFF";
    return "DrawImagePartTiledGradient(" + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(w) + "," + std::to_string(h) + ",0,0,4,4," + std::to_string(sx) + "," +
           std::to_string(sy) + ",4,4," + white + "," + white + "," + white + "," + white +
           ",img:901)";
}

size_t Occurrences(const std::vector<std::string>& calls, const std::string& call) {
    return size_t(std::count(calls.begin(), calls.end(), call));
}

// The skin images the frame and the bar draw from are logged as img:901 (the atlas) and img:902
// (the frame's band), apart from the test fonts' images.
class PaddingBar : public PaddingDrawing {
protected:
    void SetUp() override {
        PaddingDrawing::SetUp();
        core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
        core->render->GetImage(2) = GFX_CreateImage(4, 4, nullptr, 0, 0, 902);
    }
    std::vector<std::string> Calls() {
        RecordingDriver::Take();
        GFX_BeginFrame(nullptr);
        padding->Draw();
        GFX_EndFrame();
        return RecordingDriver::Take();
    }
    // The wide layout of an 800 x 600 client without side columns: the bar's cells start at
    // (128, 545), its gauges at (128, 527).
    void WideScreen() {
        Wide(false, false, false);
        Resize(800, 600);
    }
    Spellbar* OpenSpellbar() {
        return static_cast<Spellbar*>(core->AddWindow(new Spellbar(core.get())));
    }
    // The left x of each 38 x 38 cell box drawn in the bar's row at y.
    std::vector<int32_t> CellsAt(const std::vector<std::string>& calls, int32_t y) {
        std::vector<int32_t> xs;
        for (int32_t x = 0; x < 800; ++x)
            if (Occurrences(calls, Fill(x + 1, y + 1, 36, 36, 0x50000000)) == 1) xs.push_back(x);
        return xs;
    }
};

TEST_F(PaddingBar, BelowTheConsoleTheFieldHasASunkenEdgeInsideTheBands) {
    const std::vector<std::string> calls = Calls();
    // The field (164, 6, 471, 372) in the frame (162, 0, 475, 380).
    for (const char* band :
         {"DrawImageTiled(162,0,2,380,0,0,img:902)", "DrawImageTiled(635,0,2,380,0,0,img:902)",
          "DrawImageTiled(164,0,471,6,0,0,img:902)", "DrawImageTiled(164,378,471,2,0,0,img:902)"})
        EXPECT_EQ(Occurrences(calls, band), 1u) << band;
    EXPECT_EQ(Occurrences(calls, Fill(163, 5, 473, 1, 0xFF0E0C0B)), 1u);
    EXPECT_EQ(Occurrences(calls, Fill(163, 6, 1, 372, 0xFF0E0C0B)), 1u);
    EXPECT_EQ(Occurrences(calls, Fill(163, 378, 473, 1, 0xFF3A3634)), 1u);
    EXPECT_EQ(Occurrences(calls, Fill(635, 6, 1, 372, 0xFF3A3634)), 1u);

    // The wide layout has neither.
    WideScreen();
    for (const std::string& call : Calls()) {
        EXPECT_EQ(call.find("img:902"), std::string::npos) << call;
        EXPECT_EQ(call.find("0xFF0E0C0B"), std::string::npos) << call;
        EXPECT_EQ(call.find("0xFF3A3634"), std::string::npos) << call;
    }
}

// The band behind the bar: 564 wide, 10 pixels round the cells (and the gauges when wide).
TEST_F(PaddingBar, TheBandLiesAtTheFootOfTheDrawArea) {
    for (const std::string& call : Calls())
        EXPECT_EQ(call.find("0x60000000"), std::string::npos) << "hidden bar: " << call;

    const struct {
        const char* name;
        bool wide;
        int32_t x, y, h;
    } cases[] = {
        {"below the console", false, 117, 321, 58},
        {"wide", true, 118, 517, 76},
    };
    padding->barVisible = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wide) WideScreen();
        const std::vector<std::string> calls = Calls();
        EXPECT_EQ(Occurrences(calls, Gradient(c.x, c.y, 564, c.h, 0x60000000)), 1u);
        EXPECT_EQ(Occurrences(calls, Fill(c.x, c.y, 564, 1, 0x1CFFFFFF)), 1u);
        EXPECT_EQ(Occurrences(calls, Fill(c.x, c.y + c.h - 1, 564, 1, 0x10FFFFFF)), 1u);
    }
}

TEST_F(PaddingBar, TheWideGaugesFillTowardsTheMiddleAndSayTheirValues) {
    padding->barVisible = 1;
    core->hp = 50;
    core->maxHp = 100;
    core->mana = 300;  // past its maximum: the gauge is full
    core->maxMana = 200;
    std::vector<std::string> calls = Calls();
    for (const std::string& call : calls)
        EXPECT_EQ(call.find(",228,2"), std::string::npos) << "below the console: " << call;

    WideScreen();
    calls = Calls();
    // Health ends at x0 + 265, mana starts at x0 + 279; both 3 pixels into their 268 x 10 box.
    EXPECT_EQ(Occurrences(calls, SkinTiles(262, 530, 131, 4, 228, 207)), 1u);
    EXPECT_EQ(Occurrences(calls, SkinTiles(407, 530, 262, 4, 228, 215)), 1u);
    EXPECT_EQ(Occurrences(calls, Fill(129, 528, 266, 8, 0x50000000)), 1u);
    EXPECT_EQ(Occurrences(calls, Fill(405, 528, 266, 8, 0x50000000)), 1u);
    // Each gauge says its value over its maximum, centred on the gauge (the other one's maximum
    // is 0 here, so that the two texts on one line are read apart).
    Font* font = core->GetFont(FontId::Small);
    const struct {
        int32_t hpMaximum, manaMaximum;
        int32_t centre;
        const char* text;
    } sayings[] = {{100, 0, 262, "50 / 100"}, {0, 200, 538, "300 / 200"}};
    for (const auto& c : sayings) {
        SCOPED_TRACE(c.text);
        core->maxHp = c.hpMaximum;
        core->maxMana = c.manaMaximum;
        calls = Calls();
        EXPECT_EQ(DrawnTexts(calls),
                  (std::vector<DrawnText>{
                      {c.centre - font->MeasureText(c.text) / 2, 527, 0xE0E0E0E0, c.text}}));
        // A gauge without a maximum shows its box only.
        EXPECT_EQ(Occurrences(calls, SkinTiles(262, 530, 131, 4, 228, 207)), c.hpMaximum ? 1u : 0u);
        EXPECT_EQ(Occurrences(calls, SkinTiles(407, 530, 262, 4, 228, 215)),
                  c.manaMaximum ? 1u : 0u);
        EXPECT_EQ(Occurrences(calls, Fill(129, 528, 266, 8, 0x50000000)), 1u);
        EXPECT_EQ(Occurrences(calls, Fill(405, 528, 266, 8, 0x50000000)), 1u);
    }
}

TEST_F(PaddingBar, TwelveCellsStandInARowWhileTheAbilityBarExists) {
    padding->barVisible = 1;
    EXPECT_TRUE(CellsAt(Calls(), 331).empty());
    std::vector<int32_t> xs;
    for (int32_t i = 0; i < 12; ++i) xs.push_back(127 + 46 * i);
    OpenSpellbar();
    EXPECT_EQ(CellsAt(Calls(), 331), xs);
    WideScreen();
    for (int32_t& x : xs) ++x;
    EXPECT_EQ(CellsAt(Calls(), 545), xs);
}

// The armed slot's edge pulses once a second from half to three quarters opaque and back.
TEST_F(PaddingBar, TheArmedSlotsEdgePulses) {
    padding->barVisible = 1;
    Spellbar* bar = OpenSpellbar();
    bar->page = 1;
    core->barSlot = 12 + 3;
    const int32_t cellX = 127 + 46 * 3, cellY = 331;
    auto pulses = [&](const std::vector<std::string>& calls) {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.rfind("FillRect(", 0) == 0 && call.find(",36,1,0x") != std::string::npos &&
                call.find("FFFFFF,0x3)") != std::string::npos &&
                call.find(",0x2CFFFFFF,") == std::string::npos &&
                call.find(",0x10FFFFFF,") == std::string::npos)
                found.push_back(call);
        return found;
    };
    EXPECT_TRUE(pulses(Calls()).empty());  // not armed

    core->inputModes[InputSpellTarget] = 1;
    const struct {
        uint64_t ms;
        uint32_t alpha;
    } cases[] = {{0, 128},   {100, 134},  {400, 185},  {500, 192},
                 {600, 185}, {1000, 128}, {1100, 134}, {10500, 192}};
    for (const auto& c : cases) {
        core->frameTimeMs = c.ms;
        EXPECT_EQ(pulses(Calls()),
                  std::vector<std::string>{Fill(cellX + 1, cellY, 36, 1, c.alpha << 24 | 0xFFFFFF)})
            << c.ms;
    }
    // The armed slot on another page lights no cell of this one.
    core->barSlot = 3;
    EXPECT_TRUE(pulses(Calls()).empty());
    core->inputModes[InputSpellTarget] = 0;
}

TEST_F(PaddingBar, KeyLabelsComeFromTheSkinOrTheKeyboard) {
    padding->barVisible = 1;
    OpenSpellbar();
    auto skinLabels = [](const std::vector<std::string>& calls) {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.rfind("DrawImagePartTinted(", 0) == 0 &&
                call.find("img:901") != std::string::npos)
                found.push_back(call);
        return found;
    };
    EXPECT_TRUE(skinLabels(Calls()).empty());  // the option is off

    core->options.keys = 1;
    std::vector<std::string> expected;
    for (int32_t i = 0; i < 12; ++i)
        expected.push_back("DrawImagePartTinted(" + std::to_string(127 + 46 * i + 20) + ",361,80," +
                           std::to_string(121 + 9 * i) + ",19,9,0xC0FFFFFF,img:901)");
    EXPECT_EQ(skinLabels(Calls()), expected);

    // With `push` the keyboard names the key bound to the slot, centred under the cell.
    core->options.push = 1;
    Font* font = core->GetFont(FontId::Small);
    const struct {
        int32_t slot;
        uint32_t key;
        const char* name;
    } bound[] = {{0, 0x3B, "F1"}, {4, 0x10, "Q"}, {11, 0x58, "F12"}};
    for (const auto& c : bound) {
        SCOPED_TRACE(c.name);
        for (uint32_t& key : core->keys) key = 0;
        core->keys[KeyF1 + c.slot] = c.key;
        const std::vector<std::string> calls = Calls();
        EXPECT_TRUE(skinLabels(calls).empty());
        EXPECT_EQ(DrawnTexts(calls),
                  (std::vector<DrawnText>{{127 + 46 * c.slot + 19 - font->MeasureText(c.name) / 2,
                                           331 + 31, 0xC0FFFFFF, c.name}}));
    }
}

// --- Creature frames ---------------------------------------------------------------------------

class CreatureFrames : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        core->AddFont(FontId::Medium, MakeTestFont(core.get(), FontId::Medium));
        console = static_cast<Console*>(core->AddWindow(new Console(core.get())));
        padding = static_cast<Padding*>(core->AddWindow(new Padding(core.get(), console)));
        core->fieldWindow = padding->field;
        SpawnPlayer({100, 100, 7});
        RecordingDriver::Install();
    }
    void TearDown() override {
        UseNullDriver();
        CreatureWorld::TearDown();
    }
    Creature* Flagged(const std::string& name, uint8_t z = 7) {
        Creature* creature = Spawn({uint16_t(100 + world->creatures.size()), 100, z}, name);
        world->flaggedCreatures.push_back(creature);
        return creature;
    }
    std::vector<std::string> DrawFrame() {
        RecordingDriver::Take();
        GFX_BeginFrame(nullptr);
        padding->Draw();
        GFX_EndFrame();
        return RecordingDriver::Take();
    }
    // The names drawn, each a word of one letter: names in a row and in one colour are read as
    // one text, so each letter is placed by its offset in it.
    std::vector<DrawnText> Names() {
        std::vector<DrawnText> names;
        for (const DrawnText& text : DrawnTexts(DrawFrame()))
            for (size_t i = 0; i < text.text.size(); ++i)
                if (text.text[i] != ' ')
                    names.push_back({text.x + int32_t(i) * TestCharWidth, text.y, text.colour,
                                     std::string(1, text.text[i])});
        return names;
    }
    // Draws a frame at the time and gives the names drawn, in order.
    std::vector<std::string> DrawAt(uint64_t ms) {
        At(ms);
        std::vector<std::string> names;
        for (const DrawnText& name : Names()) names.push_back(name.text);
        return names;
    }
    // The opacity of the first frame's name, 0 to 255.
    uint32_t NameAlpha() { return Names().at(0).colour >> 24; }

    Console* console = nullptr;
    Padding* padding = nullptr;
};

TEST_F(CreatureFrames, ASeventhFrameWaitsForAFreeOne) {
    std::vector<Creature*> flagged;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) flagged.push_back(Flagged(name));
    EXPECT_EQ(DrawAt(0), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));

    flagged[1]->position.z = 6;  // B leaves the floor and fades out
    EXPECT_EQ(DrawAt(600).size(), 6u);
    EXPECT_EQ(DrawAt(1099), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(DrawAt(1100), (std::vector<std::string>{"A", "C", "D", "E", "F", "G"}));
}

TEST_F(CreatureFrames, RowsOfThreeAreCentred) {
    std::vector<Creature*> flagged;
    for (const char* name : {"A", "B", "C", "D", "E"}) flagged.push_back(Flagged(name));
    At(0);
    const std::vector<DrawnText> texts = Names();
    ASSERT_EQ(texts.size(), 5u);
    // The field's centre is x 399; rows start an eighth down the field (y 52), 80 apart.
    const int32_t centres[] = {399 - 210, 399, 399 + 210, 399 - 105, 399 + 105};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_NEAR(texts[i].x + TestCharWidth / 2, centres[i], 1) << i;
        EXPECT_EQ(texts[i].y, i < 3 ? 52 : 132) << i;
    }
}

// A frame fades in over 500 ms; leaving during the fade-in fades it out from where it was, and
// coming back during the fade-out fades it in again from there.
TEST_F(CreatureFrames, AFadeTurnsBackWhereItIs) {
    Creature* rat = Flagged("Rat");
    DrawAt(0);
    At(250);
    const uint32_t halfway = NameAlpha();
    EXPECT_EQ(halfway, 127u);

    rat->position.z = 8;
    At(250);
    EXPECT_EQ(NameAlpha(), halfway);  // fading out from the same opacity
    ASSERT_EQ(padding->creatureFrames.size(), 1u);
    EXPECT_EQ(padding->creatureFrames[0].state, uint32_t(CreatureFrame::Hiding));
    At(350);
    const uint32_t lower = NameAlpha();
    EXPECT_LT(lower, halfway);

    rat->position.z = 7;
    At(350);
    EXPECT_EQ(NameAlpha(), lower);  // and in again from there
    EXPECT_EQ(padding->creatureFrames[0].state, uint32_t(CreatureFrame::Shown));
    At(700);
    EXPECT_EQ(NameAlpha(), 255u);
}

// A health above full fills the box and no more.
TEST_F(CreatureFrames, TheHealthFillNeverLeavesItsBox) {
    Creature* rat = Flagged("Rat");
    rat->health = 250;
    DrawAt(0);
    At(1000);
    const std::vector<std::string> log = DrawFrame();
    const std::string fill = "FillRect(322,91,154,8,0xA0F06000,0x3)";
    EXPECT_NE(std::find(log.begin(), log.end(), fill), log.end());
}

}  // namespace
