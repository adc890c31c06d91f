// Speech texts over a world with the test font (7 px a character, so 35 characters fill a
// 250-px line), driven by the frame clock; the player stands at (100, 100, 7).
#include "world/paragraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/core.h"
#include "render/font.h"
#include "support/creatureworld.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "world/creature.h"
#include "world/paragraphs.h"
#include "world/world.h"

namespace {

using namespace std::string_literals;
using RecordingDriver::FillLine;

constexpr Position Home{100, 100, 7};
constexpr uint32_t TextColour = 0xE0E0E0E0;

// A text of `count` lines of 35 characters: 34-letter words, each with its space.
std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(34, char('a' + i)) + " ";
    return text;
}

// Whether a line ends at a piece boundary, walked from its start.
bool EndsBetweenPieces(const std::string& line) {
    size_t i = 0;
    while (i < line.size()) i += line[i] == '\0' ? 5 : line[i] == '\x01' ? 2 : 1;
    return i == line.size();
}

class ParagraphTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        player = SpawnPlayer(Home, "Hero");
        bob = Spawn(Position{101, 100, 7}, "Bob");
        speech = world->paragraphs;
    }

    // One frame of the speech texts at Start + ms over an 800 x 600 field; the calls it made.
    std::vector<std::string> DrawAt(uint64_t ms) {
        At(ms);
        RecordingDriver::Install();
        speech->Draw(0, 0, 800, 600);
        return RecordingDriver::Take();
    }
    // The alpha of the texts drawn at Start + ms in the speech colour; -1 when none were.
    int32_t TextAlphaAt(uint64_t ms) {
        for (const DrawnText& text : DrawnTexts(DrawAt(ms)))
            if ((text.colour & 0xFFFFFF) == (TextColour & 0xFFFFFF))
                return int32_t(text.colour >> 24);
        return -1;
    }
    Paragraph* Only() {
        const std::vector<Paragraph*> texts = speech->Texts();
        return texts.size() == 1 ? texts[0] : nullptr;
    }

    Creature* player = nullptr;
    Creature* bob = nullptr;
    Paragraphs* speech = nullptr;
};

TEST_F(ParagraphTest, AShortLineLivesTheShortestTimeWithFades) {
    speech->Add("hello", bob);
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->style, Paragraph::StyleBubble);
    EXPECT_EQ(text->lines, std::vector<std::string>{"hello"});
    EXPECT_EQ(text->lineEnds[0] - text->lineStarts[0], 2500u);
    EXPECT_EQ(TextAlphaAt(127), int32_t(224 * (127 / 255.0f)));  // fading in
    EXPECT_EQ(TextAlphaAt(1000), 224);
    EXPECT_EQ(TextAlphaAt(2400), int32_t(224 * (100 / 255.0f)));  // fading out
    EXPECT_EQ(speech->Texts().size(), 1u);
    DrawAt(2501);
    EXPECT_TRUE(speech->Texts().empty());
}

TEST_F(ParagraphTest, LinesTypeOutAtTheSpeakersSpeed) {
    speech->Add("hello", bob);
    const std::vector<DrawnText> drawn = DrawnTexts(DrawAt(52));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "hel");  // characters at 0, 26 and 52 ms
}

TEST_F(ParagraphTest, ALongTextShowsEightLinesAtATime) {
    speech->Add(Lines(12), bob);
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->lines.size(), 12u);
    const uint64_t interval = 26 * 35;
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text->lines[i], std::string(34, char('a' + i)) + " ");
        EXPECT_EQ(text->lineStarts[i], Start + i * interval);
        if (i + 8 < 12) {
            EXPECT_EQ(text->lineEnds[i], text->lineStarts[i + 8]);
        }
        // A line queued behind the text's life still shows.
        EXPECT_GE(text->lineEnds[i], text->lineStarts[i] + 2500);
    }
    for (uint64_t now = Start; now < Start + 14000; now += 10) {
        size_t showing = 0;
        for (size_t i = 0; i < 12; ++i)
            showing += text->lineStarts[i] <= now && now < text->lineEnds[i];
        ASSERT_LE(showing, 8u) << now - Start;
    }
}

TEST_F(ParagraphTest, TextAddedToAWaitingBubbleIsQueued) {
    speech->Add(Lines(2), bob);
    At(100);
    speech->Add("hi", bob);
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lineStarts.back(), Start + 2 * 26 * 35);

    speech->Clear();
    At(0);
    speech->Add(Lines(8), bob);
    At(100);
    speech->Add("hi", bob);
    text = Only();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lineStarts.back(), Start + 8 * 26 * 35 + 500);
}

TEST_F(ParagraphTest, TheOwnCharacterSpeaksTwiceAsFast) {
    speech->Add("hi", player);
    speech->Add("hi", bob);
    const std::vector<Paragraph*> texts = speech->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->msPerChar, 13u);
    EXPECT_EQ(texts[1]->msPerChar, 26u);
    // Before the player's creature exists, the avatar's name tells.
    core->player = nullptr;
    core->login.avatarName = "Bob";
    EXPECT_EQ(Paragraph(core.get(), bob, "hi").msPerChar, 13u);
}

TEST_F(ParagraphTest, NamelessSpeakersGetPlainGoldLines) {
    for (const std::string& name : {""s, " "s}) {
        SCOPED_TRACE(testing::PrintToString(name));
        speech->Clear();
        bob->name = name;
        speech->Add("hi", bob);
        Paragraph* text = Only();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->style, Paragraph::StylePlain);
        EXPECT_EQ(text->kind, 4);
        const std::vector<std::string> calls = DrawAt(10);
        EXPECT_EQ(DrawnTextsIn(calls, 0xFFE6BE1E), std::vector<std::string>{"hi"});
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("FillRect", 0) == 0;  // no bubble
        }));
    }
}

TEST_F(ParagraphTest, KindAndNpcColoursLeadTheLines) {
    const uint32_t byKind[] = {0xC0FF80FF, 0xC08080FF, 0xC0FF8080, 0xC080F580,
                               0xFFE6BE1E, 0xC0FFFF80, 0xFFE6BE1E};
    for (uint8_t kind = 0; kind < 7; ++kind)
        EXPECT_EQ(Paragraph(core.get(), bob, kind, "x").lines[0], MakeColorCode(byKind[kind]) + "x")
            << int(kind);
    bob->talk = 1;
    EXPECT_EQ(Paragraph(core.get(), bob, 2, "x").lines[0], MakeColorCode(0xE0C0A05A) + "x");
    EXPECT_EQ(Paragraph(core.get(), bob, "x").lines[0], MakeColorCode(0xE0C0A05A) + "x");
    bob->talk = 0;
    EXPECT_EQ(Paragraph(core.get(), bob, "x").lines[0], "x");
}

TEST_F(ParagraphTest, MarkupIsAppliedAndSmileysFollowTheOption) {
    core->options.smiley = 1;
    EXPECT_EQ(Paragraph(core.get(), bob, "{r: hi} :)").lines[0],
              "\0\xE0\0\0\0hi"s + std::string(5, '\0') + MakeSmileyMark(1));
    core->options.smiley = 0;
    EXPECT_EQ(Paragraph(core.get(), bob, "hi :)").lines[0], "hi :)");
}

TEST_F(ParagraphTest, WrappingCutsLongWordsAndEnds) {
    Paragraph word(core.get(), bob, std::string(40, 'w'));
    EXPECT_EQ(word.lines, (std::vector<std::string>{std::string(34, 'w') + "-", "wwwwww"}));

    // 35 characters fit exactly; the space after them ends the line.
    Paragraph exact(core.get(), bob, std::string(35, 'e') + " fff");
    EXPECT_EQ(exact.lines, (std::vector<std::string>{std::string(35, 'e') + " ", "fff"}));

    Paragraph huge(core.get(), bob, std::string(10000, 'h'));
    EXPECT_EQ(huge.lines.size(), 295u);  // 34 and a hyphen to a line
    EXPECT_EQ(huge.lineEnds.back() - huge.lineStarts.back(), 2500u);

    for (const std::string& text : {"ab \0"s, "ab \x01"s, "ab\0\x01\x02"s, "\0"s, "\x01"s}) {
        Paragraph cut(core.get(), bob, text);
        EXPECT_EQ(cut.lines.size(), 1u) << testing::PrintToString(text);
    }
}

TEST_F(ParagraphTest, LinesNeverEndInsideAnEscapeOrSmiley) {
    core->options.smiley = 1;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "{r:ab" + std::string(size_t(i % 7), 'c') + " \"( :)}";
    Paragraph paragraph(core.get(), bob, text);
    ASSERT_GT(paragraph.lines.size(), 3u);
    for (const std::string& line : paragraph.lines)
        EXPECT_TRUE(EndsBetweenPieces(line)) << testing::PrintToString(line);
}

TEST_F(ParagraphTest, TextsOfMarkBytesAndCodesAreLaidOutAndDrawn) {
    core->options.smiley = 1;
    const std::string alphabet = "\0\x01\n\x0b a{r:}\"(-"s;
    std::mt19937 random(15);
    for (int n = 0; n < 100; ++n) {
        std::string text(random() % 300, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        SCOPED_TRACE(testing::PrintToString(text));
        speech->Push(new Paragraph(core.get(), bob, uint8_t(n % 2 ? 1 : 0), text));
        speech->Add(text, bob);
        // Every line takes at least one byte; a vertical tab adds an empty line of its own.
        const size_t tabs = size_t(std::count(text.begin(), text.end(), '\v'));
        for (int32_t width : {1, 20, 250})
            EXPECT_LE(core->GetFont(FontId::Small)->LayoutParagraph2(text, width).size(),
                      text.size() + tabs);
    }
    // The bubble's queue of lines runs for several minutes.
    for (uint64_t ms = 0; ms < 4000000 && !speech->Texts().empty(); ms += 20000) DrawAt(ms);
    EXPECT_TRUE(speech->Texts().empty());
}

// A bubble's place over an 800 x 600 field by the options: its text block stands centred on
// half a tile left of and above the anchor, which lies a quarter tile into the speaker's tile
// (and, on the plain view, s / 80 right and s / 32 up, the own text 13 pixels higher on the wide
// screen); the block is a line high and its text's width, the balloon 10 pixels round it, a body
// of alpha 160 and a frame of alpha 44 once faded in.
TEST_F(ParagraphTest, ABubbleStandsOverItsSpeakersTileByTheOptions) {
    const int32_t width = core->GetFont(FontId::Small)->MeasureText("hello");
    const struct {
        const char* name;
        bool own, pixel, elastic, widescreen;
        int32_t anchorX, anchorY;  // the block's bottom middle
    } cases[] = {
        {"plain", false, false, false, false, 414, 275},
        {"pixel", false, true, false, false, 412, 273},
        {"elastic", false, false, true, false, 414, 268},
        {"wide screen", false, false, false, true, 414, 275},
        {"own on the wide screen", true, false, false, true, 371, 262},
        {"own", true, false, false, false, 371, 275},
        {"own on the elastic wide screen", true, false, true, true, 369, 268},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        speech->Clear();
        core->options.pixel = c.pixel;
        core->options.elastic = c.elastic;
        core->options.widescreen = c.widescreen;
        At(0);
        speech->Add("hello", c.own ? player : bob);
        const std::vector<std::string> calls = DrawAt(300);
        const int32_t boxX = c.anchorX - width / 2, boxY = c.anchorY - 12;
        const std::vector<DrawnText> texts = DrawnTexts(calls);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], (DrawnText{boxX, boxY, TextColour, "hello"}));
        // The body's top band, then the frame's top line.
        const std::string body = FillLine(boxX - 5, boxY - 10, width + 11, 5, 0xA0000000);
        const std::string frame = FillLine(boxX - 5, boxY - 10, width + 11, 1, 0x2CFFFFFF);
        EXPECT_NE(std::find(calls.begin(), calls.end(), body), calls.end());
        EXPECT_NE(std::find(calls.begin(), calls.end(), frame), calls.end());
    }
    core->options.pixel = core->options.elastic = core->options.widescreen = 0;
}

// The balloon fades in with its first 255 ms and out with the last 255 ms of its lines.
TEST_F(ParagraphTest, TheBalloonFadesWithItsText) {
    speech->Add("hello", bob);
    const struct {
        uint64_t ms;
        uint32_t body, frame;
    } frames[] = {
        {127, 0x4F000000, 0x15FFFFFF},  // 127 / 255 of 160 and of 44
        {1000, 0xA0000000, 0x2CFFFFFF},
        {2400, 0x3E000000, 0x11FFFFFF},  // 100 ms left
    };
    const int32_t width = core->GetFont(FontId::Small)->MeasureText("hello");
    for (const auto& f : frames) {
        const std::vector<std::string> calls = DrawAt(f.ms);
        const int32_t boxX = 414 - width / 2, boxY = 275 - 12;
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            FillLine(boxX - 5, boxY - 10, width + 11, 5, f.body)),
                  calls.end())
            << f.ms;
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            FillLine(boxX - 5, boxY - 10, width + 11, 1, f.frame)),
                  calls.end())
            << f.ms;
    }
}

// The pointer hangs under the middle of the block, at least 5 pixels in from the balloon's
// rounded corner: the bottom frame line runs from that corner to the pointer.
TEST_F(ParagraphTest, ThePointerHangsUnderTheMiddleOfTheBlock) {
    const struct {
        const char* text;
        int32_t pointer;  // 0: half the block's width
    } cases[] = {{"hello", 0}, {"h", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        speech->Clear();
        At(0);
        speech->Add(c.text, bob);
        const std::vector<std::string> calls = DrawAt(300);
        const int32_t width = core->GetFont(FontId::Small)->MeasureText(c.text);
        const int32_t boxX = 414 - width / 2, boxY = 275 - 12;
        const int32_t pointer = c.pointer ? c.pointer : (width + 1) / 2;
        // The balloon's bottom edge lies 10 pixels under the block of 10.
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            FillLine(boxX - 5, boxY + 19, pointer, 1, 0x2CFFFFFF)),
                  calls.end());
    }
}

// A bubble that gets a wider second line grows to it over 255 ms.
TEST_F(ParagraphTest, ABubbleGrowsToNewLinesOver255Ms) {
    const std::string second = "hello there, friends";
    Font* font = core->GetFont(FontId::Small);
    const int32_t narrow = font->MeasureText("hello"), wide = font->MeasureText(second);
    speech->Add("hello", bob);
    DrawAt(100);
    At(300);
    speech->Add(second, bob);
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->lines.size(), 2u);
    const struct {
        uint64_t ms;
        float t;
    } frames[] = {{300, 0}, {427, 127 / 255.0f}, {556, 1}, {700, 1}};
    for (const auto& f : frames) {
        DrawAt(f.ms);
        EXPECT_EQ(text->boxW, narrow + int32_t(float(wide - narrow) * f.t) + 1) << f.ms;
        EXPECT_EQ(text->boxH, 12 + int32_t(12 * f.t) - 2) << f.ms;
    }
}

// When the first of two lines ends, the bubble shrinks to the line left over 255 ms, that line
// standing at the bottom of the shrinking block.
TEST_F(ParagraphTest, ABubbleShrinksToTheLineLeftShowingItAtTheBottom) {
    speech->Add("hello", bob);  // ends at 2500
    At(1000);
    speech->Add("hel", bob);  // ends at 3500
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    DrawAt(2400);
    EXPECT_EQ(text->boxW, 5 * 7 + 1);
    DrawAt(2501);  // the first line goes
    DrawAt(2502);  // the shrink starts
    // Half-way the block is 12 + 12 * 128 / 255 pixels high, the line on its last 12.
    const std::vector<DrawnText> half = DrawnTexts(DrawAt(2629));
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].y, 275 - 12);
    EXPECT_EQ(text->boxH, 19 - 2);
    DrawAt(2800);
    DrawAt(2900);
    EXPECT_EQ(text->boxW, 3 * 7 + 1);
    EXPECT_EQ(text->boxH, 12 - 2);
}

// Speech goes on in the speaker's bubble while it stands on the bubble's tile; from another tile,
// or from another speaker, it starts a bubble of its own.
TEST_F(ParagraphTest, SpeechGoesOnInTheBubbleOfTheSameSpeakerAndTile) {
    Creature* ann = Spawn(Position{101, 100, 7}, "Ann");
    speech->Add("one", bob);
    speech->Add("two", bob);
    ASSERT_EQ(speech->Texts().size(), 1u);
    EXPECT_EQ(speech->Texts()[0]->lines, (std::vector<std::string>{"one", "two"}));
    speech->Add("three", ann);
    ASSERT_EQ(speech->Texts().size(), 2u);
    bob->position = Position{102, 100, 7};
    speech->Add("four", bob);
    const std::vector<Paragraph*> texts = speech->Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2]->lines, std::vector<std::string>{"four"});
    EXPECT_EQ(texts[2]->position, (Position{102, 100, 7}));
}

// Plain lines stand centred on the anchor, the last one a line above it, in the kind's colour.
TEST_F(ParagraphTest, PlainLinesStackAboveTheAnchor) {
    auto* text = new Paragraph(core.get(), bob, 3, Lines(2));
    speech->Push(text);
    const std::vector<std::string> lines = text->lines;
    const std::vector<DrawnText> texts = DrawnTexts(DrawAt(10));
    ASSERT_EQ(texts.size(), 2u);
    Font* font = core->GetFont(FontId::Small);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].y, 297 - 12 * int32_t(2 - i));
        EXPECT_NEAR(texts[i].x + font->MeasureText(lines[i]) / 2.0, 436, 1);
        EXPECT_EQ(texts[i].colour, 0xC080F580u);
    }
}

TEST_F(ParagraphTest, NeighbouringBubblesSeparateSideways) {
    Creature* ann = Spawn(Position{102, 100, 7}, "Ann");
    speech->Add("hello", bob);
    speech->Add("hello", ann);
    DrawAt(300);
    const std::vector<Paragraph*> texts = speech->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0]->overlapping && texts[1]->overlapping);
    EXPECT_LT(texts[0]->pushX, 0);
    EXPECT_EQ(texts[1]->pushX, -texts[0]->pushX);
    EXPECT_EQ(texts[0]->pushY, 0);
    EXPECT_EQ(texts[1]->boxX - texts[0]->boxX,
              texts[1]->anchorX - texts[0]->anchorX + 2 * texts[1]->pushX);
}

// Far more overlap across than up and down: the bubbles part vertically. The short one's centre
// (y 35) lies above the tall one's (y 50) although its top is lower: it is the upper one and
// moves up by the tall one's share of the overlap, 50 / 55 of 42, the tall one down by 5 / 55.
TEST_F(ParagraphTest, BubblesOneAboveTheOtherPartByTheirCentres) {
    Paragraph tall(core.get(), bob, "tall"), low(core.get(), player, "short");
    const struct {
        Paragraph* bubble;
        int32_t y, h;
    } places[] = {{&tall, 0, 100}, {&low, 30, 10}};
    for (const auto& place : places) {
        place.bubble->hitX = 0;
        place.bubble->hitW = place.bubble->boxW = 200;
        place.bubble->hitY = place.y;
        place.bubble->hitH = place.bubble->boxH = place.h;
    }
    speech->Separate(&tall, &low);
    EXPECT_EQ(low.pushY, -38);
    EXPECT_EQ(tall.pushY, 3);
}

// Overlapping 10 across and 3 up and down, two bubbles part sideways only when they hold more
// than six lines between them.
TEST_F(ParagraphTest, BubblesOfManyLinesLeanTowardsPartingSideways) {
    const struct {
        int32_t linesA, linesB;
        bool sideways;
    } cases[] = {{4, 3, true}, {3, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linesA + c.linesB);
        Paragraph a(core.get(), bob, Lines(c.linesA)), b(core.get(), player, Lines(c.linesB));
        const struct {
            Paragraph* bubble;
            int32_t x, y;
        } places[] = {{&a, 0, 0}, {&b, 92, 49}};
        for (const auto& place : places) {
            place.bubble->hitX = place.x;
            place.bubble->hitY = place.y;
            place.bubble->hitW = place.bubble->boxW = 100;
            place.bubble->hitH = place.bubble->boxH = 50;
        }
        speech->Separate(&a, &b);
        EXPECT_EQ(a.pushX, c.sideways ? -5 : 0);
        EXPECT_EQ(b.pushX, c.sideways ? 5 : 0);
        EXPECT_EQ(a.pushY, c.sideways ? 0 : -1);
        EXPECT_EQ(b.pushY, c.sideways ? 0 : 1);
    }
}

TEST_F(ParagraphTest, ThePointerFollowsTheSpeakerByItsId) {
    speech->Add("hello", bob);
    DrawAt(300);
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->tail, 10);
    world->RemoveCreature(bob);
    DrawAt(400);
    EXPECT_EQ(text->tail, 0);
    EXPECT_EQ(text->lines.size(), 1u);
}

// A speaker walking off the text's tile draws the pointer in, one walking onto it lets it out:
// a tenth of the pointer for every 3.2 pixels of the step. Speed 125 on tiles of the ground
// speed of 100 that a tile starts with walks a pixel every 8000 / 125 = 64 ms.
TEST_F(ParagraphTest, ThePointerShrinksAndGrowsWithTheSpeakersStep) {
    constexpr uint32_t East = 2, West = 6;
    speech->Add(Lines(3), bob);  // at (101, 100)
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    const struct {
        uint64_t ms;
        int32_t tail;
    } away[] = {{160, 9}, {640, 6}, {1600, 2}, {2100, 0}},
      back[] = {{2520, 1}, {3224, 5}, {4120, 9}, {4300, 10}};
    bob->Step(East, 0, 0, 0, 0, 0);
    for (const auto& c : away) {
        Frame(c.ms);
        DrawAt(c.ms);
        EXPECT_EQ(text->tail, c.tail) << c.ms << " ms";
    }
    At(2200);
    bob->Step(West, 0, 0, 0, 0, 0);
    for (const auto& c : back) {
        Frame(c.ms);
        DrawAt(c.ms);
        EXPECT_EQ(text->tail, c.tail) << c.ms << " ms";
    }
}

// A new separation offset is animated to unless the bubble is calm (it touches nothing, and its
// last push began less than 8000 ms ago or its speaker is not on its tile) or it would only move
// back by less than 20 pixels.
TEST_F(ParagraphTest, ABubbleKeepsItsPlaceOrMovesToTheNewPush) {
    const struct {
        const char* name;
        bool overlapping;
        int32_t pushX, pushY, settledX, settledY, tail;
        uint64_t sinceLastPush;
        bool moves;
    } cases[] = {
        {"pushed further", true, 30, 0, 0, 0, 10, 100, true},
        {"free again, just pushed", false, 0, 0, 30, 0, 10, 7999, false},
        {"free again, long after", false, 0, 0, 30, 0, 10, 8000, true},
        {"free again, speaker away", false, 0, 0, 30, 0, 9, 20000, false},
        {"a small retreat", true, 25, 0, 30, 0, 10, 100, false},
        {"a small retreat over both axes", true, 25, 10, 30, 0, 10, 100, false},
        {"a retreat of 20", true, 10, 0, 30, 0, 10, 100, true},
    };
    speech->Add("hello", bob);
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    DrawAt(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        At(100000);
        text->pushing = 0;
        text->settled = 1;
        text->pushStart = core->frameTimeMs - c.sinceLastPush;
        text->overlapping = c.overlapping;
        text->tail = c.tail;
        text->pushX = c.pushX;
        text->pushY = c.pushY;
        text->settledPushX = c.settledX;
        text->settledPushY = c.settledY;
        const int32_t boxX = text->boxX;
        text->Settle();
        EXPECT_EQ(text->pushing != 0, c.moves);
        // The first frame of a move still stands at the settled offset.
        EXPECT_EQ(text->pushX, c.settledX);
        EXPECT_EQ(text->boxX, boxX + c.settledX);
        text->boxX = boxX;
    }
}

TEST_F(ParagraphTest, LeavingTheFloorEndsTheText) {
    speech->Add(Lines(3), bob);
    DrawAt(100);
    player->position.z = player->targetPosition.z = 6;
    DrawAt(200);
    Paragraph* text = Only();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->hiddenByFloor);
    DrawAt(456);
    EXPECT_TRUE(speech->Texts().empty());
}

TEST_F(ParagraphTest, NothingIsDrawnWithoutTheOwnCharacter) {
    speech->Add("hello", bob);
    core->player = nullptr;
    EXPECT_EQ(DrawAt(300), std::vector<std::string>{});
    EXPECT_EQ(speech->Texts().size(), 1u);
    core->player = player;
    EXPECT_FALSE(DrawnTexts(DrawAt(300)).empty());
}

TEST_F(ParagraphTest, AWorldResetDeletesTheTexts) {
    speech->Add("a", bob);
    speech->Push(new Paragraph(core.get(), player, 3, "b"));
    ASSERT_EQ(speech->Texts().size(), 2u);
    world->ClearEffects();
    EXPECT_TRUE(speech->Texts().empty());
}

}  // namespace
