/*
 * Exercises the text input as a window of its own: its placement from an owner or from the
 * console, the editing keys and pastes with their length, digit, password and name rules, and the
 * caret, selection and scroll state that each edit leaves. Most tests build a 150 by 18 field at
 * offset (10, 20) of an Owner placed at (100, 50), so that the field stands at (110, 70). The
 * drawing tests install the recording driver around Draw or Paint and compare the calls they log.
 * Edits are judged by text, shownText, caret, firstVisible and caretPixel after each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// A window at (100, 50), 300 by 200, that counts the submits its fields pass on.
class Owner : public Window {
public:
    explicit Owner(Core* core) : Window(core) {
        Build();
        x = 100;
        y = 50;
        width = 300;
        height = 200;
    }
    void OnSubmit() override { ++submits; }
    int submits = 0;
};

class InputTest : public ::testing::Test {
protected:
    std::unique_ptr<Core> core = MakeTestCore();
    Owner* owner = static_cast<Owner*>(core->AddWindow(new Owner(core.get())));

    // Adds the field to the core so it is placed and drawn like any window; the password and digit
    // flags go straight to the constructor.
    Input* Field(uint32_t maxLength, uint8_t password = 0, uint8_t digitsOnly = 0) {
        auto* input =
            new Input(core.get(), owner, maxLength, {10, 20, 150, 18}, password, digitsOnly);
        core->AddWindow(input);
        return input;
    }
    Input* NameField() {
        auto* input = new Input(core.get(), owner, 20, {10, 20, 150, 18}, 1);
        core->AddWindow(input);
        return input;
    }
    static void Type(Input* input, const std::string& keys) {
        // The cast through unsigned char keeps bytes above 127 from arriving as negative codes.
        for (char c : keys) input->OnChar(static_cast<unsigned char>(c));
    }
};

TEST_F(InputTest, ItIsAWindowOfItsOwnPlacedFromItsOwner) {
    Input* input = Field(64);
    EXPECT_EQ(input->typeId, WindowType::Input);
    // 100 + 10 and 50 + 20: the owner's corner plus the field's offset.
    EXPECT_EQ(input->x, 110);
    EXPECT_EQ(input->y, 70);
    owner->x = 200;
    // Place reads the owner's new x, so the field follows it to 200 + 10.
    input->Place(0, 0);
    EXPECT_EQ(input->x, 210);
    // Submitting the field reaches the owner's OnSubmit.
    input->OnSubmit();
    EXPECT_EQ(owner->submits, 1);
}

TEST_F(InputTest, TypingStopsAtTheMaximumLength) {
    Input* input = Field(64);
    Type(input, std::string(64, 'a'));
    EXPECT_EQ(input->text.size(), 64u);
    // Cleared so the test can see that the refused key leaves the field unmarked.
    input->dirty = 0;
    input->OnChar('b');
    EXPECT_EQ(input->text, std::string(64, 'a'));
    EXPECT_FALSE(input->dirty);
}

TEST_F(InputTest, APasteIsCutAtTheMaximumLength) {
    Input* input = Field(64);
    // Only the first 64 of the 100 bytes are kept, and the caret ends after them.
    input->Paste(std::string(100, 'x'));
    EXPECT_EQ(input->text, std::string(64, 'x'));
    EXPECT_EQ(input->caret, 64u);
}

TEST_F(InputTest, PasswordModeShowsOneMaskByteForEveryCharacter) {
    Input* input = Field(64, 1);
    Type(input, "secret");
    input->Paste("12");
    // The text is now secret12 with the caret between 1 and 2, so Backspace removes the 1 and x
    // takes its place.
    input->MoveCaret(-1);
    input->OnBackspace();
    input->OnChar('x');
    EXPECT_EQ(input->text, "secretx2");
    // The mask keeps step through typing, pasting, caret moves and deletion, and SetText rebuilds
    // it as well.
    EXPECT_EQ(input->shownText, std::string(input->text.size(), '\x95'));
    input->SetText("ab");
    EXPECT_EQ(input->shownText, "\x95\x95");
    input->OnBackspace();
    input->OnBackspace();
    EXPECT_EQ(input->text.size(), input->shownText.size());
    EXPECT_TRUE(input->text.empty());
}

TEST_F(InputTest, DigitsOnlyRefusesLettersAndFiltersPastes) {
    Input* input = Field(10, 0, 1);
    // The letter is refused while the digits on either side still go in.
    Type(input, "4x2");
    EXPECT_EQ(input->text, "42");
    input->Paste("1a2b3");
    EXPECT_EQ(input->text, "42123");
}

TEST_F(InputTest, PastedControlBytesAreDropped) {
    Input* input = Field(64);
    // The explicit length 16 keeps the whole literal, the trailing tab included; carriage return,
    // line feed, the two low control bytes and the tab are all dropped.
    input->Paste(std::string("one\r\ntwo\x01\x05three\t", 16));
    EXPECT_EQ(input->text, "onetwothree");
}

TEST_F(InputTest, TypedControlCharactersInsertNothing) {
    Input* input = Field(64);
    // Tab and byte 1 are refused as keys, just as they are dropped from a paste.
    Type(input, "a\tb\x01");
    EXPECT_EQ(input->text, "ab");
}

TEST_F(InputTest, NameModeNormalisesAfterEveryCharacter) {
    Input* input = NameField();
    // The first letter is raised and the trailing space survives while typing.
    Type(input, "red ");
    EXPECT_EQ(input->text, "Red ");
    input->Clear();
    // Leading spaces go, the run of three collapses to one, each word is lowered and then
    // capitalised, and the digit is refused.
    Type(input, "  rED   dragon9");
    EXPECT_EQ(input->text, "Red Dragon");
    EXPECT_EQ(input->caret, input->text.size());
}

TEST_F(InputTest, NameModeNormalisesPastes) {
    Input* input = NameField();
    // The tab is dropped rather than turned into a space, which joins the first two words as
    // Theold; the digit in k1ng goes as well.
    input->Paste("  the\tOLD  k1ng");
    EXPECT_EQ(input->text, "Theold Kng");
}

TEST_F(InputTest, APreparedSelectionIsReplacedByTheNextKey) {
    // Each case starts from a fresh digits-only field holding 25, all of it selected because the
    // end 0xFFFF lies beyond the text; the key must leave only what it types.
    const struct {
        const char* name;
        void (*key)(Input*);
        const char* left;
    } cases[] = {
        {"digit", [](Input* input) { input->OnChar('3'); }, "3"},
        {"backspace", [](Input* input) { input->OnBackspace(); }, ""},
        {"delete", [](Input* input) { input->OnDelete(); }, ""},
    };
    for (const auto& c : cases) {
        Input* input = Field(10, 0, 1);
        input->SetText("25");
        input->selectionStart = 0;
        input->selectionEnd = 0xFFFF;
        c.key(input);
        EXPECT_EQ(input->text, c.left) << c.name;
        EXPECT_FALSE(input->HasSelection()) << c.name;
    }
}

TEST_F(InputTest, EditingKeysAtTheEdges) {
    Input* input = Field(64);
    // Both keys do nothing on an empty field.
    input->OnBackspace();
    input->OnDelete();
    EXPECT_TRUE(input->text.empty());

    input->SetText("a");
    input->OnBackspace();
    EXPECT_TRUE(input->text.empty());
    EXPECT_EQ(input->caret, 0u);

    input->SetText("abc");
    input->MoveCaret(-1);
    input->MoveCaret(-1);
    // Four moves left from the end of three characters stop at 0.
    input->MoveCaret(-1);
    input->MoveCaret(-1);
    EXPECT_EQ(input->caret, 0u);
    input->OnBackspace();
    EXPECT_EQ(input->text, "abc");
    input->OnDelete();  // no selection: Delete does nothing
    EXPECT_EQ(input->text, "abc");
    // One step right from 0 puts the x after the a.
    input->MoveCaret(1);
    input->OnChar('x');
    EXPECT_EQ(input->text, "axbc");
    input->MoveCaret(1);
    input->MoveCaret(1);
    // Moving right is capped at the text's length of 4.
    input->MoveCaret(1);
    EXPECT_EQ(input->caret, 4u);
}

TEST_F(InputTest, TheCaretBlinksOnceASecondInTheFocusedInputOnly) {
    Input* input = Field(64);
    Type(input, "ab");
    // The caret is a 1 by 10 bar, 4 pixels in from the field's corner plus the width of the two
    // typed characters.
    const std::string caret = "FillRect(" + std::to_string(input->x + 2 * TestCharWidth + 4) + "," +
                              std::to_string(input->y + 4) + ",1,10,0xE0FFFFFF,0x3)";
    RecordingDriver::Install();
    // In the focused field the caret shows for the first half of each second, 1000 to 1499, and
    // hides for the second half, 1500 to 1999; without focus it never shows.
    const struct {
        uint64_t time;
        bool focused, shown;
    } cases[] = {{1000, true, true},  {1499, true, true}, {1500, true, false},
                 {1999, true, false}, {2000, true, true}, {1000, false, false}};
    for (const auto& c : cases) {
        // The blink is read from the frame time set here, so each row draws once at its own
        // moment.
        core->frameTimeMs = c.time;
        core->focusedInput = c.focused ? input : nullptr;
        input->Draw();
        const std::vector<std::string> calls = RecordingDriver::Take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), caret), c.shown ? 1 : 0) << c.time;
    }

    // A selection shows as a band from the text's start to the caret in the focused input.
    const std::string band = "FillRect(" + std::to_string(input->x + 4) + "," +
                             std::to_string(input->y + 4) + "," +
                             std::to_string(2 * TestCharWidth + 1) + ",10,0x40FFFFFF,0x3)";
    // Selecting past the end covers both characters, so the band runs from the text's start at x +
    // 4 and is 2 * TestCharWidth + 1 wide.
    input->selectionStart = 0;
    input->selectionEnd = 0xFFFF;
    for (const bool focused : {true, false}) {
        core->focusedInput = focused ? input : nullptr;
        input->Draw();
        const std::vector<std::string> calls = RecordingDriver::Take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), band), focused ? 1 : 0) << focused;
    }
    UseNullDriver();
}

// The console owns the chat line and places it.
class Console : public Window {
public:
    // A console window at (0, 400), 500 by 200; its type is set after Build, and that type is what
    // lets it place the chat line.
    explicit Console(Core* core) : Window(core) {
        Build();
        typeId = WindowType::Console;
        x = 0;
        y = 400;
        width = 500;
        height = 200;
    }
};

TEST_F(InputTest, TheConsoleLineIsPlacedByTheConsole) {
    Window* console = core->AddWindow(new Console(core.get()));
    console->x = 10;
    // The chat line's left edge and width follow the widescreen option: 22 in and 179 narrower in
    // the normal layout, 4 in and 23 narrower in the wide one; both layouts sit 22 above the
    // console's bottom at 400 + 200 and are 18 tall.
    const struct {
        uint8_t widescreen;
        int32_t x, width;
    } layouts[] = {{0, 10 + 22, 500 - 179}, {1, 10 + 4, 500 - 23}};
    for (const auto& layout : layouts) {
        core->options.widescreen = layout.widescreen;
        // No rectangle is given here: the line's place comes from the console.
        auto* line = new Input(core.get(), console, 224);
        core->AddWindow(line);
        EXPECT_EQ(line->x, layout.x) << int(layout.widescreen);
        EXPECT_EQ(line->y, 600 - 22) << int(layout.widescreen);
        EXPECT_EQ(line->width, layout.width) << int(layout.widescreen);
        EXPECT_EQ(line->height, 18) << int(layout.widescreen);
        core->RemoveWindow(line);
    }
}

// With push-to-talk on, the chat line shows only while the player talks; other fields always.
TEST_F(InputTest, PushToTalkHidesTheChatLineUntilThePlayerTalks) {
    Window* console = core->AddWindow(new Console(core.get()));
    // A screen is needed because its control state holds the talk latch.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    auto* line = new Input(core.get(), console, 224);
    core->AddWindow(line);
    Input* field = Field(64);
    // Only the chat line answers to push-to-talk: with it on and nobody talking the line draws
    // nothing, while the ordinary field draws in every case.
    const struct {
        uint8_t push, talking;
        bool lineShown;
    } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.push) + std::to_string(c.talking));
        core->options.push = c.push;
        core->screen->control->talkLatch = c.talking;
        RecordingDriver::Install();
        line->Draw();
        EXPECT_EQ(RecordingDriver::Take().empty(), !c.lineShown);
        field->Draw();
        EXPECT_FALSE(RecordingDriver::Take().empty());
        UseNullDriver();
    }
}

// A field paints its frame over its whole width and its shown text at (5, 5) in 0xE0E0E0E0; the
// wide console line paints a frame only as wide as its text and 10 pixels more, and no text.
TEST_F(InputTest, AFieldPaintsItsFrameAndItsShownText) {
    // Skin image 1 exists so that the frame pieces are drawn and logged.
    core->render->GetImage(1) = GFX_CreateImage(512, 512, nullptr, 0, 0, 1);
    Window* console = core->AddWindow(new Console(core.get()));
    const struct {
        const char* name;
        uint8_t widescreen, password;
        int32_t frameWidth;
        std::vector<DrawnText> texts;
    } cases[] = {
        {"a field", 0, 0, 150, {{5, 5, 0xE0E0E0E0, "hi"}}},
        {"a password field", 0, 1, 150, {{5, 5, 0xE0E0E0E0, "\x95\x95"}}},
        {"the wide console line", 1, 0, 2 * TestCharWidth + 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core->options.widescreen = c.widescreen;
        // The wide case builds a console line and the others build a field at offset (10, 20).
        Input* input = c.widescreen
                           ? new Input(core.get(), console, 224)
                           : new Input(core.get(), owner, 64, {10, 20, 150, 18}, c.password, 0);
        core->AddWindow(input);
        Type(input, "hi");
        RecordingDriver::Install();
        // Paint works in the field's own coordinates, so its text sits at (5, 5) and its frame at
        // y 0.
        input->Paint();
        const std::vector<std::string> calls = RecordingDriver::Take();
        UseNullDriver();
        EXPECT_EQ(DrawnTexts(calls), c.texts);
        // The frame's top-right corner piece, 3 pixels wide, ends the frame.
        const std::string corner =
            "DrawImagePart(" + std::to_string(c.frameWidth - 3) + ",0,67,20,3,3,img:1)";
        // For "hi" the wide line's frame is 2 * TestCharWidth + 10 wide, so its corner starts 3
        // pixels before that, while a field's corner starts at 147.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), corner), 1) << corner;
        core->RemoveWindow(input);
    }
}

// A field draws its painted surface; only the console line of the wide layout draws its surface
// tinted and its text over it, at (x + 5, y + 5).
TEST_F(InputTest, OnlyTheWideConsoleLineDrawsItsTextOverATintedSurface) {
    Window* console = core->AddWindow(new Console(core.get()));
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "the wide console line" : "a field");
        core->options.widescreen = wide;
        Input* input = wide ? new Input(core.get(), console, 224) : Field(64);
        if (wide) core->AddWindow(input);
        Type(input, "hi");
        RecordingDriver::Install();
        input->Draw();
        const std::vector<std::string> calls = RecordingDriver::Take();
        UseNullDriver();
        const auto starting = [&calls](const std::string& start) {
            return std::count_if(calls.begin(), calls.end(), [&start](const std::string& call) {
                return call.rfind(start, 0) == 0;
            });
        };
        // Both kinds of drawing start at the field's screen corner.
        const std::string at = std::to_string(input->x) + "," + std::to_string(input->y) + ",";
        // The wide line lays down its surface with the 0x80FFFFFF tint and makes no plain copy of
        // it, while a field copies its whole width and height untinted.
        EXPECT_EQ(starting("DrawTargetTinted(" + at + "0x80FFFFFF,"), wide ? 1 : 0);
        EXPECT_EQ(starting("DrawTargetPart(" + at + "0,0," + std::to_string(input->width) + "," +
                           std::to_string(input->height) + ","),
                  wide ? 0 : 1);
        std::vector<DrawnText> texts;
        // Only the wide line draws its text during Draw, offset 5 from its corner; a field's text
        // comes from Paint.
        if (wide) texts.push_back({input->x + 5, input->y + 5, 0xE0E0E0E0, "hi"});
        EXPECT_EQ(DrawnTexts(calls), texts);
        core->RemoveWindow(input);
    }
}

TEST_F(InputTest, TheOwnersHookHearsEveryEditOfTheText) {
    Input* input = Field(64);
    std::vector<std::string> heard;
    // The hook receives the field itself, so it reads the text as it stands after each edit.
    input->onTextChanged = [&heard](Input& changed) { heard.push_back(changed.text); };
    Type(input, "hi");
    input->OnBackspace();
    input->Paste("yo");
    input->OnDelete();
    input->SetText("again");
    input->Clear();  // not an edit of the player's
    // Delete with no selection still calls the hook, so hyo is heard twice; Clear is the only call
    // here that stays silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"h", "hi", "h", "hyo", "hyo", "again"}));

    // Without a hook edits tell nobody.
    Type(Field(64), "quiet");
    EXPECT_EQ(heard.size(), 6u);
}

TEST_F(InputTest, TypingAtTheEndOfALongTextKeepsTheEndInView) {
    // The text must stay under width - 8, so a field 150 wide leaves 142 pixels for it.
    Input* input = Field(200);  // 150 wide: 142 pixels for the text
    Type(input, std::string(30, 'a'));
    EXPECT_EQ(input->caret, 30u);
    // After 30 characters the caret stands within one character of the limit: it is below 142, yet
    // one more character would reach it.
    EXPECT_LT(input->caretPixel, 150 - 8);
    EXPECT_GE(input->caretPixel + TestCharWidth, 150 - 8);
    EXPECT_EQ(input->caretPixel, static_cast<int32_t>(30 - input->firstVisible) * TestCharWidth);
    // With the caret at the end, the width of the drawn text equals the caret's offset.
    EXPECT_EQ(input->visibleWidth, input->caretPixel);

    // Deleting reveals the characters that scrolled out.
    for (int i = 0; i < 25; ++i) input->OnBackspace();
    EXPECT_EQ(input->firstVisible, 0u);
    EXPECT_EQ(input->caretPixel, 5 * TestCharWidth);

    // The caret moved back over the drawn part's start shows the hidden characters again.
    Type(input, std::string(25, 'b'));
    const uint32_t first = input->firstVisible;
    ASSERT_GT(first, 0u);
    while (input->caret > first) input->MoveCaret(-1);
    EXPECT_EQ(input->caretPixel, 0);
    // One more step left scrolls the view back by exactly one character and keeps the caret at
    // offset 0.
    input->MoveCaret(-1);
    EXPECT_EQ(input->firstVisible, first - 1);
    EXPECT_EQ(input->caretPixel, 0);

    // The text stays under width - 8: in a 78-wide field the tenth character (70 pixels) scrolls.
    auto* narrow = new Input(core.get(), owner, 200, {10, 20, 78, 18}, 0, 0);
    core->AddWindow(narrow);
    Type(narrow, std::string(9, 'c'));
    EXPECT_EQ(narrow->firstVisible, 0u);
    EXPECT_EQ(narrow->caretPixel, 9 * TestCharWidth);
    Type(narrow, "c");
    EXPECT_EQ(narrow->firstVisible, 1u);
    EXPECT_EQ(narrow->caretPixel, 9 * TestCharWidth);
    EXPECT_EQ(narrow->visibleWidth, 9 * TestCharWidth);
}

}  // namespace
