// The inspection tooltip: its size and place from the texts and tables, its line breaks, the
// colours of unmet requirements and bonuses, its life, and the copy written to the Info channel.
#include "windows/dialogs/look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/drawntext.h"
#include "support/gamemessages.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/game/channel.h"

namespace {

constexpr uint32_t UnmetColour = 0xA0FF8080, GainColour = 0xC080F580, LossColour = 0xC0FF8080;

class LookTest : public GameMessages {
protected:
    void SetUp() override {
        GameMessages::SetUp();
        RecordingDriver::Install();
        font = core->GetFont(FontId::Small);
        core->statTable = {{{15, 0, 0}}, {{10, 0, 0}}, {{10, 0, 0}}};
    }
    void TearDown() override {
        UseNullDriver();
        GameMessages::TearDown();
    }

    Look* Make(std::string title, std::string text, std::vector<TextSegment> attributes = {},
               std::vector<TextSegment> bonuses = {}, std::vector<Requirement> requirements = {},
               int32_t x = 100, int32_t y = 100) {
        auto* look = new Look(core.get(), std::move(title), std::move(text), std::move(attributes),
                              std::move(bonuses), std::move(requirements), 0, x, y, 0);
        core->AddWindow(look);
        return look;
    }

    std::vector<std::string> PaintLog(Look* look) {
        look->dirty = 1;
        RecordingDriver::Take();
        look->Paint();
        return RecordingDriver::Take();
    }

    std::vector<std::string> InfoLines() {
        std::vector<std::string> lines;
        if (Channel* info = ChannelOf(core.get(), ChannelId::Info))
            for (const std::string& line : info->rawLines) lines.push_back(line);
        return lines;
    }

    int32_t Width(const std::string& text) { return font->MeasureText(text); }

    Font* font = nullptr;
};

TEST_F(LookTest, ATextWithoutTitleIsAOneLineTooltipAsWideAsItsText) {
    for (const char* title : {"", " "}) {
        Look* look = Make(title, "Hi");
        EXPECT_EQ(look->title, "Hi");
        EXPECT_EQ(look->text, "");
        EXPECT_EQ(look->width, Width("Hi") + 20);
        EXPECT_EQ(look->height, 29);
        EXPECT_EQ(look->typeId, 61u);
    }
}

TEST_F(LookTest, ItOpensLeftAndAboveThePointOnceWhenItWouldLeaveTheScreen) {
    Look* look = Make("Sword", "", {}, {}, {}, 790, 590);
    EXPECT_EQ(look->x, 790 - look->width);
    EXPECT_EQ(look->y, 590 - look->height);
    Look* fits = Make("Sword", "", {}, {}, {}, 100, 100);
    EXPECT_EQ(fits->x, 100);
    EXPECT_EQ(fits->y, 100);
}

// A line broken at a space keeps it, and a wide tooltip grows to its widest line with it.
TEST_F(LookTest, TheSpaceAtABreakCountsInTheWidestLine) {
    // As many letters as fill the 180 pixels of a 200-pixel tooltip's line, then a space.
    size_t n = 1;
    while (font->MeasureText(std::string(n + 1, 'a')) <= 180) ++n;
    const std::string first = std::string(n, 'a') + " ";
    Look* look = Make("Sword", first + "bb");
    EXPECT_EQ(look->lines, (std::vector<std::string>{first, "bb"}));
    ASSERT_GT(font->MeasureText(first) + 20, 200);
    EXPECT_EQ(look->width, font->MeasureText(first) + 20);
}

TEST_F(LookTest, TextLinesGrowTheHeightAndAVerticalTabAddsAnEmptyOne) {
    Look* plain = Make("Sword", "one\ntwo");
    EXPECT_EQ(plain->lines, (std::vector<std::string>{"one\n", "two"}));
    EXPECT_EQ(plain->height, 41 + 24);
    Look* tab = Make("Sword", "one\vtwo");
    EXPECT_EQ(tab->lines, (std::vector<std::string>{"one\v", "", "two"}));
    EXPECT_EQ(tab->height, 41 + 36);
    // Tables add a separator row and a row each.
    Look* tables = Make("Sword", "", {{1, "12"}, {5, "40"}}, {{4, "+2"}});
    EXPECT_EQ(tables->height, 29 + 12 + 24 + 12 + 12);
    EXPECT_EQ(tables->width, 120);
}

// An item with a table: the width starts at 120 or the title's width + 20, whichever is more, and
// a text of 200 pixels or more (its one-line width + 20) widens it by a tenth of that. The text is
// wrapped at the width less 20, each line ending after its last space; a width of 200 or more grows
// to the widest line + 20. The height is 41, 12 for each line, and 12 + 12 a row for the table.
TEST_F(LookTest, AnItemWithATableIsWidenedByATenthOfALongText) {
    // 39 characters of the test font, 7 pixels each: 273 pixels, 293 with the margin.
    const std::string text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
    const int32_t d = 39 * TestCharWidth + 20;
    const struct {
        const char* name;
        std::string title, text;
        int32_t width;
        std::vector<std::string> lines;
        uint8_t hintStyle = 0;
    } cases[] = {
        // 120 + 29 = 149, lines of at most 129 pixels: 18 characters.
        {"a short title",
         "Sword",
         text,
         120 + d / 10,
         {"aaaa bbbb cccc ", "dddd eeee ffff ", "gggg hhhh"}},
        // A title of 22 characters: 174 + 29 = 203, lines of at most 183 pixels: 26 characters.
        {"a long title",
         "Sword of the Old Kings",
         text,
         22 * TestCharWidth + 20 + d / 10,
         {"aaaa bbbb cccc dddd eeee ", "ffff gggg hhhh"}},
        // 9 characters: 83 pixels, under 200: the width stays 120.
        {"a short text", "Sword", "aaaa bbbb", 120, {"aaaa bbbb"}},
        // A hint follows its text as a tooltip without tables does: 200 pixels for a text of 200
        // or more, lines of at most 180 pixels: 25 characters.
        {"a hint", "Sword", text, 200, {"aaaa bbbb cccc dddd eeee ", "ffff gggg hhhh"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* look =
            new Look(core.get(), c.title, c.text, {{1, "12"}}, {}, {}, 0, 100, 100, c.hintStyle);
        core->AddWindow(look);
        EXPECT_EQ(look->width, c.width);
        EXPECT_EQ(look->lines, c.lines);
        EXPECT_EQ(look->height, 41 + 12 * int32_t(c.lines.size()) + 12 + 12);
    }
}

TEST_F(LookTest, AWordWiderThanTheLineIsCutWithAHyphen) {
    Look* look = Make("Sword", std::string(60, 'x'));
    ASSERT_GE(look->lines.size(), 2u);
    EXPECT_EQ(look->lines[0].back(), '-');
    for (const std::string& line : look->lines) EXPECT_LE(Width(line), look->width - 20);
}

TEST_F(LookTest, LinesNeverBreakInsideAColourEscape) {
    const std::string red = MakeColorCode(255, 1, 1, 255);  // no zero past the lead byte
    std::string text;
    for (int i = 0; i < 20; ++i) text += "ab" + red + " \xe9t\xe9 ";
    Look* look = Make("Sword", text);
    ASSERT_GE(look->lines.size(), 2u);
    for (const std::string& line : look->lines) {
        // Every line is whole escapes and text: stripping the escapes leaves no zero byte.
        EXPECT_EQ(Font::PlainText(line).find('\0'), std::string::npos);
        const size_t zero = line.rfind('\0');
        if (zero != std::string::npos) {
            EXPECT_LE(zero + 5, line.size());
        }
    }
}

TEST_F(LookTest, AnUnmetRequirementTurnsEverythingRedAndNamesItself) {
    // 20 strength is more than the player's 15; 5 dexterity is met.
    Look* look = Make("Axe", "heavy", {{1, "12"}}, {{1, "+2"}}, {{0, 20}, {1, 5}});
    ASSERT_EQ(look->requirements.size(), 1u);
    EXPECT_EQ(look->title, "Axe" + MakeColorCode(255, 128, 128, 224) + "  (Str 20)");
    const std::vector<std::string> log = PaintLog(look);
    EXPECT_EQ(DrawnTextsIn(log, UnmetColour),
              (std::vector<std::string>{"heavy", "Attack", "12", "Strength", "+2"}));
}

TEST_F(LookTest, BonusesAreGreenUnlessTheyHoldAMinus) {
    Look* look = Make("Ring", "", {{202, "3 s"}, {8, "7"}}, {{1, "-2"}, {2, "+2"}, {99, "1"}});
    const std::vector<std::string> log = PaintLog(look);
    EXPECT_EQ(DrawnTextsIn(log, LossColour), std::vector<std::string>{"-2"});
    EXPECT_EQ(DrawnTextsIn(log, GainColour), (std::vector<std::string>{"+2", "1"}));
    // Code 202 is labelled, code 8 shows its value only.
    EXPECT_EQ(DrawnTextsIn(log, 0xC0FFFFFF),
              (std::vector<std::string>{"Cooldown", "Strength", "Dexterity"}));
    EXPECT_EQ(DrawnTextsIn(log, 0xC0FFFF00), (std::vector<std::string>{"3 s", "7"}));
}

// A 120-pixel tooltip with a title, a line of text and both tables: the rounded box, the title
// centred at 9, each table under its separator, labels at 10 and values right-aligned at 110.
TEST_F(LookTest, EachTextIsPaintedInItsPlaceAndColour) {
    Look* look = Make("Sword", "sharp", {{1, "12"}}, {{4, "+2"}});
    ASSERT_EQ(look->width, 120);
    ASSERT_EQ(look->height, 41 + 12 + 24 + 24);
    const std::vector<std::string> log = PaintLog(look);
    EXPECT_EQ(DrawnTexts(log), (std::vector<DrawnText>{
                                   {60 - 5 * TestCharWidth / 2, 9, 0xE0FFFFFF, "Sword"},
                                   {10, 33, 0xC0E0E0E0, "sharp"},
                                   {10, 57, 0xC0FFFFFF, "Attack"},
                                   {110 - 2 * TestCharWidth, 57, 0xC0FFFF00, "12"},
                                   {10, 81, 0xC0FFFFFF, "Melee"},
                                   {110 - 2 * TestCharWidth, 81, GainColour, "+2"},
                               }));
    using RecordingDriver::FillLine;
    std::vector<std::string> fills;
    for (const std::string& call : log)
        if (call.rfind("FillRect(", 0) == 0) fills.push_back(call);
    const int32_t w = 120, h = look->height;
    constexpr uint32_t Box = 0xA0000000, Line = 0x60FFFFFF;
    EXPECT_EQ(fills, (std::vector<std::string>{
                         FillLine(3, 0, w - 6, 3, Box), FillLine(0, 3, 3, h - 6, Box),
                         FillLine(3, h - 3, w - 6, 3, Box), FillLine(w - 3, 3, 3, h - 6, Box),
                         FillLine(1, 1, 2, 2, Box), FillLine(w - 3, 1, 2, 2, Box),
                         FillLine(1, h - 3, 2, 2, Box), FillLine(w - 3, h - 3, 2, 2, Box),
                         FillLine(3, 3, w - 6, h - 6, Box), FillLine(10, 26, w - 20, 1, Line),
                         FillLine(10, 50, w - 20, 1, Line), FillLine(10, 74, w - 20, 1, Line)}));
}

// Every code of both tables with its label, in the tooltip and in lower case in the Info copy;
// codes without one show their value alone.
TEST_F(LookTest, EveryCodeHasItsLabel) {
    OpenConsole(core.get());
    core->options.info = 1;
    std::vector<TextSegment> attributes, bonuses;
    for (uint8_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 200, 201, 202})
        attributes.push_back({code, "v"});
    for (uint8_t code = 0; code <= 14; ++code) bonuses.push_back({code, "b"});
    for (uint8_t twoHanded : {0, 1}) {
        SCOPED_TRACE(int(twoHanded));
        const std::string attack = twoHanded ? "Attack 2H" : "Attack";
        auto* look =
            new Look(core.get(), "Thing", "", attributes, bonuses, {}, twoHanded, 100, 100, 0);
        core->AddWindow(look);
        EXPECT_EQ(DrawnTextsIn(PaintLog(look), 0xC0FFFFFF),
                  (std::vector<std::string>{
                      "Volume",        attack,        "Defense",    "Armor",
                      "Interval",      "Weight",      "Level",      "Nutrition",
                      "Mana",          "Type",        "Cooldown",   "Strength",
                      "Dexterity",     "Wisdom",      "Melee",      "Distance",
                      "Nature",        "Destructive", "Protective", "Support",
                      "Magic Defense", "Hit Chance",  "Move Speed", "Physical Defense"}));
        ASSERT_FALSE(InfoLines().empty());
        EXPECT_EQ(Font::PlainText(InfoLines().back()),
                  "Thing: volume v, " + std::string(twoHanded ? "attack 2H" : "attack") +
                      " v, defense v, armor v, interval v, weight v, level v, nutrition v,  v, "
                      "mana v, type v,  v;  b, strength b, dexterity b, wisdom b, melee b, "
                      "distance b, nature b, destructive b, protective b, support b, magic "
                      "defense b, hit chance b, move speed b, physical defense b,  b.");
    }
}

// Each unmet requirement is named in the title's suffix, in the list's order.
TEST_F(LookTest, TheSuffixNamesEveryUnmetRequirement) {
    // The player has 15 strength, 10 dexterity and 10 wisdom.
    Look* look = Make("Staff", "", {{1, "3"}}, {}, {{2, 30}, {0, 16}, {1, 10}, {1, 12}});
    EXPECT_EQ(look->title,
              "Staff" + MakeColorCode(255, 128, 128, 224) + "  (Wis 30, Str 16, Dex 12)");
}

// The tooltip fades in over its first 256 ms and out over its last 256: the alpha of its tint is
// the milliseconds since it opened, 255 between, and the milliseconds left at the end.
TEST_F(LookTest, ItsTintFollowsItsAge) {
    At(0);
    Look* look = Make("Sword", "sharp");
    const uint64_t opened = core->frameTimeMs;
    ASSERT_NE(look->surface, nullptr);
    struct Frame {
        uint64_t at;
        const char* tint;
    };
    for (const Frame& frame : {Frame{64, "0x40FFFFFF"}, Frame{255, "0xFFFFFFFF"},
                               Frame{2500, "0xFFFFFFFF"}, Frame{4900, "0x64FFFFFF"}}) {
        At(opened - Start + frame.at);
        RecordingDriver::Take();
        look->Draw();
        const std::vector<std::string> calls = RecordingDriver::Take();
        ASSERT_EQ(calls.size(), 1u) << frame.at;
        EXPECT_NE(calls[0].find("," + std::string(frame.tint) + ","), std::string::npos)
            << frame.at << ": " << calls[0];
    }
}

TEST_F(LookTest, ItFadesInStaysAndFadesOut) {
    Look* look = Make("Sword", "sharp");
    const uint64_t opened = core->frameTimeMs;
    struct Frame {
        uint64_t at;
        uint32_t state;
    };
    for (const Frame& frame : {Frame{100, 1}, Frame{4800, 1}, Frame{4999, 1}, Frame{5000, 3}}) {
        At(opened - Start + frame.at);
        look->Draw();
        EXPECT_EQ(look->state, frame.state) << frame.at;
    }
    // A click fades it out within 256 ms.
    At(0);
    Look* clicked = Make("Sword", "sharp");
    At(1000);
    clicked->OnMouseUp(0, 0);
    clicked->Draw();
    EXPECT_NE(clicked->state, 3u);
    At(1256);
    clicked->Draw();
    EXPECT_EQ(clicked->state, 3u);
}

// A right click and a move of the screen fade it out as a click does; Enter removes it at once.
TEST_F(LookTest, ARightClickOrAPlacingFadesItOutAndEnterRemovesIt) {
    for (bool rightClick : {true, false}) {
        At(0);
        Look* look = Make("Sword", "sharp");
        At(1000);
        if (rightClick) look->OnRightClick(0, 0);
        else look->Place(800, 600);
        look->Draw();
        EXPECT_NE(look->state, 3u) << rightClick;
        At(1256);
        look->Draw();
        EXPECT_EQ(look->state, 3u) << rightClick;
    }
    At(0);
    Look* look = Make("Sword", "sharp");
    look->OnSubmit();
    EXPECT_EQ(std::find(core->windows.begin(), core->windows.end(), look), core->windows.end());
}

TEST_F(LookTest, LosingTheFocusFadesItOut) {
    Look* look = Make("Sword", "sharp");
    Make("Other", "");
    At(1000);
    look->Draw();
    At(1256);
    look->Draw();
    EXPECT_EQ(look->state, 3u);
}

TEST_F(LookTest, WithoutAConsoleTheInfoCopyIsLeftOut) {
    core->options.info = core->options.itemaps = 1;
    Look* look = Make("Bow", "", {{1, "12"}, {4, "20"}});
    EXPECT_TRUE(InfoLines().empty());
    EXPECT_EQ(look->attributes[0].value, "12");
}

// --- The Info copy -------------------------------------------------------------------------------

class InfoCopy : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        OpenConsole(core.get());
        core->options.info = 1;
    }
    static std::string W() { return MakeColorCode(255, 255, 255, 192); }
    static std::string Y() { return MakeColorCode(255, 255, 0, 192); }
    static std::string Head() { return MakeColorCode(255, 255, 255, 224); }
    static std::string R() { return MakeColorCode(255, 128, 128, 160); }
    std::vector<std::string> Copies() {
        std::vector<std::string> lines = InfoLines();
        // Each line starts with the channel's own colour escape.
        for (std::string& line : lines) line = line.substr(5);
        return lines;
    }
};

TEST_F(InfoCopy, NothingIsWrittenWithTheOptionOffOrWithoutAConsole) {
    core->options.info = 0;
    core->options.itemaps = 1;
    Look* look = Make("Sword", "", {{1, "12"}, {4, "20"}});
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(look->attributes[0].value, "12");
}

TEST_F(InfoCopy, TablesMakeOneLineEndingInAFullStop) {
    Make("Sword", "", {{1, "12"}, {202, "3 s"}}, {{4, "+2"}, {5, "-1"}});
    EXPECT_EQ(Copies(), std::vector<std::string>{
                            Head() + "Sword:" + " " + W() + "attack " + Y() + "12" + W() + ", " +
                            W() + " " + Y() + "3 s" + W() + ";" + " " + W() + "melee " +
                            MakeColorCode(128, 245, 128, 192) + "+2" + W() + ", " + W() +
                            "distance " + MakeColorCode(255, 128, 128, 192) + "-1" + W() + "."});
}

TEST_F(InfoCopy, ATitleAloneHasNoColonAndAShortTextJoinsTheLine) {
    Make("", "Health:  5 / 9");
    Make("Sword", "sharp");
    EXPECT_EQ(Copies(), (std::vector<std::string>{
                            Head() + "Health:  5 / 9",
                            Head() + "Sword: " + MakeColorCode(224, 224, 224, 160) + "sharp"}));
}

// With tables, a text of one line follows them in parentheses, in the text's colour.
TEST_F(InfoCopy, AOneLineTextFollowsTheTablesInParentheses) {
    Make("Sword", "sharp", {{1, "12"}});
    const std::string text = MakeColorCode(224, 224, 224, 160);
    EXPECT_EQ(Copies(), std::vector<std::string>{Head() + "Sword:" + " " + W() + "attack " + Y() +
                                                 "12" + text + " (" + text + "sharp)"});
}

// Each text line is a message of its own: the line feed it ended at goes, a vertical tab stays
// and adds an empty line.
TEST_F(InfoCopy, ALineFeedEndingALineIsDropped) {
    Make("Sword", "sharp\nold\vrusty");
    const std::string text = MakeColorCode(224, 224, 224, 160);
    EXPECT_EQ(Copies(), (std::vector<std::string>{Head() + "Sword:", text + "sharp", text + "old\v",
                                                  "", text + "rusty"}));
}

TEST_F(InfoCopy, AnUnmetRequirementWritesEverythingInRedWithoutColon) {
    Make("Axe", "", {{1, "12"}}, {}, {{0, 20}});
    EXPECT_EQ(Copies(), std::vector<std::string>{Head() + "Axe" +
                                                 MakeColorCode(255, 128, 128, 224) + " (Str 20)" +
                                                 " " + R() + "attack " + R() + "12" + R() + "."});
}

TEST_F(InfoCopy, TheAttackPerSecondReplacesTheAttack) {
    core->options.itemaps = 1;
    struct Case {
        const char *attack, *interval, *shown;
    };
    for (const Case& c : {Case{"12", "20", "0.6 / s"}, Case{"5", "4", "1.3 / s"},
                          Case{"-5", "4", "-1.3 / s"}, Case{"x", "10", "0 / s"}}) {
        Look* look = Make("Bow", "", {{1, c.attack}, {4, c.interval}});
        EXPECT_EQ(look->attributes[0].value, c.shown) << c.attack << "/" << c.interval;
    }
    // Without an interval the attack stays.
    EXPECT_EQ(Make("Bow", "", {{1, "12"}})->attributes[0].value, "12");
}

}  // namespace
