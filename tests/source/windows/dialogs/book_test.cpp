#include "windows/dialogs/book.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/xtea.h"
#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "support/booksindex.h"
#include "support/drawntext.h"
#include "support/fakeplatform.h"
#include "support/recordingdriver.h"
#include "support/spritedata.h"
#include "support/startup.h"
#include "support/testcore.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"

namespace {

struct BookCase {
    uint32_t id;
    uint8_t key[XteaKeySize];
};

// The books the generator wrote (tools/datagen/bookcases.py), by case name.
std::map<std::string, BookCase> ReadCases() {
    std::map<std::string, BookCase> cases;
    std::ifstream file(TestDataPath("books/cases.txt"));
    std::string name;
    BookCase book{};
    uint32_t words[4];
    while (file >> name >> book.id >> std::hex >> words[0] >> words[1] >> words[2] >> words[3] >>
           std::dec) {
        XteaKeyFromWords(words, book.key);
        cases[name] = book;
    }
    return cases;
}

class BookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ReadBooksIndex(*core));
        ASSERT_EQ(cases.size(), 8u);
    }
    // Opens a case's book as the server's message does: the book, or the box saying why not.
    Book* Open(const std::string& name) {
        const BookCase& book = cases.at(name);
        Book::Open(core.get(), book.id, book.key);
        return core->Find<Book>();
    }
    std::string Box() {
        auto* box = core->Find<Message>();
        return box ? box->text : "";
    }
    bool Shown(Book* book, uint32_t id) {
        const Button* button = book->FindButton(id);
        return button && button->visible;
    }
    std::vector<std::string> Painted(Book* book, uint32_t colour) {
        RecordingDriver::Install();
        book->dirty = 1;
        book->Paint();
        const std::vector<std::string> texts = DrawnTextsIn(RecordingDriver::Take(), colour);
        UseNullDriver();
        return texts;
    }

    InFolder in{TestDataPath("books")};
    std::map<std::string, BookCase> cases = ReadCases();
    std::unique_ptr<Core> core = MakeTestCore();
};

TEST_F(BookTest, OneParagraphIsASinglePageWithoutButtons) {
    Book* book = Open("one");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->name, "One Page");
    EXPECT_EQ(book->width, 400);
    EXPECT_EQ(book->height, 474);
    EXPECT_EQ(book->x, 200);
    EXPECT_EQ(book->y, 63);
    EXPECT_EQ(book->FindButton(Book::PreviousButton), nullptr);
    EXPECT_EQ(book->FindButton(Book::NextButton), nullptr);
    EXPECT_EQ(book->pages, std::vector<std::string>{"A single page."});
    EXPECT_EQ(Painted(book, 0xE0E0E0E0), std::vector<std::string>{"A single page."});
    // Only the title: no page label.
    EXPECT_EQ(Painted(book, 0xCEFFFFFF), std::vector<std::string>{"One Page"});
}

// The words "<letter>0000" up to the one before `end`, from `first`, one space between them.
std::string Words(char letter, int first, int end) {
    std::string words;
    char word[8];
    for (int n = first; n < end; ++n) {
        snprintf(word, sizeof word, "%c%04d", letter, n);
        words += (n > first ? " " : "") + std::string(word);
    }
    return words;
}

TEST_F(BookTest, AnOverflowingParagraphContinuesOnAPageOfItsOwn) {
    // The generator's second paragraphs, and the two pages each becomes: 7 words of 5 letters a
    // line in the 314-pixel wrap width at the test font's 7 pixels a letter, and 31 lines a page
    // (the 32nd line lies 372 pixels down, past the 370 a page holds), so the first page ends
    // with the space after the 217th word. The long word is split where its line breaks; the
    // coloured words' second page starts with the colour in force there.
    const std::string colour("\0\xFF\x80\x80\xC0", 5);
    std::string pattern;
    for (int k = 0; k < 180; ++k) pattern += "abcdefghij";
    const struct {
        const char* name;
        std::string paragraph, firstPage, secondPage;  // no pages given: only their sum is known
    } cases[] = {
        {"three", Words('w', 0, 300), Words('w', 0, 217) + " ", Words('w', 217, 300)},
        {"hyphen", pattern, "", ""},
        {"colour", colour + Words('c', 0, 300), colour + Words('c', 0, 217) + " ",
         colour + Words('c', 217, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Book* book = Open(c.name);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->height, 500);
        ASSERT_EQ(book->pages.size(), 4u);
        EXPECT_EQ(book->pages[0], "First.");
        EXPECT_EQ(book->pages[3], "Third.");
        if (!c.firstPage.empty()) {
            EXPECT_EQ(book->pages[1], c.firstPage);
            EXPECT_EQ(book->pages[2], c.secondPage);
        } else {
            // The text once and whole: the second part starts where the first stops.
            EXPECT_FALSE(book->pages[1].empty());
            EXPECT_FALSE(book->pages[2].empty());
            EXPECT_EQ(book->pages[1] + book->pages[2], c.paragraph);
        }
        book->WrapPage(book->pages[1]);
        EXPECT_EQ(book->pageLines.size(), 31u);

        EXPECT_EQ(Painted(book, 0xCEFFFFFF), (std::vector<std::string>{book->name, "1 of 4"}));
        EXPECT_FALSE(Shown(book, Book::PreviousButton));
        EXPECT_TRUE(Shown(book, Book::NextButton));
        for (int k = 0; k < 3; ++k) book->OnCommand(book->FindButton(Book::NextButton));
        EXPECT_EQ(book->page, 3);
        EXPECT_TRUE(Shown(book, Book::PreviousButton));
        EXPECT_FALSE(Shown(book, Book::NextButton));
        EXPECT_EQ(Painted(book, 0xCEFFFFFF)[1], "4 of 4");
        book->OnCommand(book->FindButton(Book::PreviousButton));
        EXPECT_EQ(book->page, 2);
        EXPECT_TRUE(Shown(book, Book::NextButton));
        book->OnSubmit();
    }
}

TEST_F(BookTest, ABookWithoutParagraphsOpensEmptyAtTheSinglePageHeight) {
    Book* book = Open("empty");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->height, 474);
    EXPECT_EQ(book->buttons.size(), 1u);  // the close button
    EXPECT_EQ(Painted(book, 0xE0E0E0E0), std::vector<std::string>{});
    EXPECT_EQ(Painted(book, 0xCEFFFFFF), std::vector<std::string>{"Nothing"});
}

// The painted page lines of a book: their tops, from the page's first line.
std::vector<int32_t> LineTops(const std::vector<DrawnText>& texts) {
    std::vector<int32_t> tops;
    for (const DrawnText& text : texts) tops.push_back(text.y - texts.front().y);
    return tops;
}

TEST_F(BookTest, ALineEndingInAVerticalTabIsFollowedByAnEmptyLine) {
    auto* book = new Book(core.get(), BookText{"Verse", {"Roses\vViolets\nBlue"}});
    core->AddWindow(book);
    RecordingDriver::Install();
    book->dirty = 1;
    book->Paint();
    std::vector<DrawnText> lines;
    for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
        if (text.colour == 0xE0E0E0E0) lines.push_back(text);
    UseNullDriver();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].text, "Blue");
    // The tab's empty line lies between the first two; the line feed adds none.
    EXPECT_EQ(LineTops(lines), (std::vector<int32_t>{0, 24, 36}));
}

// A book of two pages: the title centred at 7 and the page label centred at the height less 24,
// both in 0xCEFFFFFF, the page's lines from (43, 62) 12 pixels apart, and the page buttons in the
// bottom corners.
TEST_F(BookTest, ThePageIsPaintedUnderItsTitleAndAboveItsLabel) {
    auto* book = new Book(core.get(), BookText{"Tome", {"one\ntwo", "three"}});
    core->AddWindow(book);
    ASSERT_EQ(book->height, 500);
    RecordingDriver::Install();
    book->dirty = 1;
    book->Paint();
    const std::vector<DrawnText> drawn = DrawnTexts(RecordingDriver::Take());
    UseNullDriver();
    EXPECT_EQ(drawn, (std::vector<DrawnText>{
                         {200 - 4 * TestCharWidth / 2, 7, 0xCEFFFFFF, "Tome"},
                         {200 - 6 * TestCharWidth / 2, 476, 0xCEFFFFFF, "1 of 2"},
                         {43, 62, 0xE0E0E0E0, "one"},
                         {43, 74, 0xE0E0E0E0, "two"},
                     }));
    const Button* previous = book->FindButton(Book::PreviousButton);
    const Button* next = book->FindButton(Book::NextButton);
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(std::vector<int32_t>({previous->x, previous->y, next->x, next->y}),
              std::vector<int32_t>({12, 472, 334, 472}));
    EXPECT_EQ(previous->caption, "previous");
    EXPECT_EQ(next->caption, "next");
}

// A single page shows its lines down to the first one more than 370 pixels below the first (the
// height less 104), and no more.
TEST_F(BookTest, ASinglePageStopsBelowItsTextArea) {
    std::string text;
    for (int k = 0; k < 40; ++k) text += "Line\n";
    auto* book = new Book(core.get(), BookText{"Long", {text}});
    core->AddWindow(book);
    RecordingDriver::Install();
    book->dirty = 1;
    book->Paint();
    std::vector<DrawnText> lines;
    for (const DrawnText& run : DrawnTexts(RecordingDriver::Take()))
        if (run.colour == 0xE0E0E0E0) lines.push_back(run);
    UseNullDriver();
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines.back().y, 62 + 31 * 12);
}

TEST_F(BookTest, TheEmptyLinesOfVerticalTabsCountWhenPaging) {
    // Sixteen short lines each ending in a tab are 32 lines with their empty ones: one more
    // than a page holds.
    std::string verse;
    for (int k = 0; k < 16; ++k) verse += "Line\v";
    auto* book = new Book(core.get(), BookText{"Verse", {verse + "End", "Last."}});
    core->AddWindow(book);
    ASSERT_EQ(book->pages.size(), 3u);
    EXPECT_EQ(book->pages[0], verse);
    EXPECT_EQ(book->pages[1], "End");
}

TEST_F(BookTest, ARecordThatFailsItsCheckOpensNothing) {
    cases["wrong key"] = cases["one"];
    cases["wrong key"].key[3] ^= 1;
    for (const char* name : {"wrong key", "short", "title", "paragraph"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Open(name), nullptr);
        EXPECT_EQ(Box(), "Invalid book key.");
        core->CloseWindowOfType(WindowType::Message);
    }
}

TEST_F(BookTest, AnUnknownIdOpensNothing) {
    cases["unknown"] = cases["one"];
    cases["unknown"].id = 999;
    EXPECT_EQ(Open("unknown"), nullptr);
    EXPECT_EQ(Box(), "Invalid book id.");
}

TEST(BookFile, AMissingBooksFileEndsTheProgram) {
    FakePlatform fake;
    TemporaryFolder folder;
    std::unique_ptr<Core> core = MakeTestCore();
    core->books.push_back({1, 8, 40});
    const uint8_t key[XteaKeySize] = {};
    EXPECT_THROW(Book::Open(core.get(), 1, key), ProgramExit);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Failed to load \"Veltor.books\".");
}

}  // namespace
