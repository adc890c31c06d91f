/*
 * Tests the toolkit's modal boxes against a test core: the message box, the status box as notice
 * or progress box, and the question box with or without an item grid. The checks cover their size
 * and centring in the client area, what they paint through a recording driver, and what their
 * buttons and Enter do. They also check which opcodes reach a recording connection and which
 * windows stay listed on the core. The fixture swaps the global web page opener for one that
 * records addresses and pins the frame clock, then restores the opener afterwards. Tests that
 * paint install the recording driver, take its log and go back to the null driver before they
 * check anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/dialogs/look.h"
#include "windows/dialogs/shop.h"
#include "windows/front/avatars.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/weblink.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

// Each address the boxes ask to open, in order; SetUp empties it so counts start at zero in each
// test.
std::vector<std::string> openedPages;
void RecordPage(const std::string& address) { openedPages.push_back(address); }

// An item whose deletion the test can see.
class ProbeItem : public Item {
public:
    // Passes its flag pointer on so the destructor below can report when whoever owns the item
    // deletes it.
    ProbeItem(Core* core, bool* deleted) : Item(core, 1, 0, 0, 0, 0, 1, 0), deleted(deleted) {}
    ~ProbeItem() override { *deleted = true; }
    bool* deleted;
};

class BoxTest : public ::testing::Test {
protected:
    // Runs before each test, after the members below are initialised.
    void SetUp() override {
        openedPages.clear();
        // From here on, opening a web page only appends the address to openedPages.
        webPageOpener = RecordPage;
        // A fixed clock start; the progress test adds its offsets to this same value.
        core->frameTimeMs = 100000;
    }
    // Puts back the opener captured in `saved` when the fixture was built, so later tests see the
    // real one.
    void TearDown() override { webPageOpener = saved; }

    // Adds the box to the core's window list and hands back the same pointer with its own type, so
    // tests can reach box-specific members.
    template <class Box>
    Box* Open(Box* box) {
        core->AddWindow(box);
        return box;
    }
    // Whether the window is still in the core's list; boxes that close can leave the list at once
    // or only with the next frame.
    bool Listed(Window* window) {
        return std::find(core->windows.begin(), core->windows.end(), window) != core->windows.end();
    }
    // Each call replaces the previous recording connection, which is then destroyed, and returns
    // the new connection's protocol.
    Protocol* Connect() {
        recording = std::make_unique<RecordingConnection>(core.get());
        return recording->protocol;
    }
    // The opcodes recorded on the connection so far, passing on the count the test expects at
    // least.
    std::vector<uint8_t> Sent(size_t atLeast = 0) { return recording->SentOpcodes(atLeast); }
    // Static so that the capture-free lambdas in the late-answer test can call it; the ASSERT
    // returns from this helper only, and the caller goes on.
    static void Press(Window* box, uint32_t id) {
        Button* button = box->FindButton(id);
        ASSERT_NE(button, nullptr) << id;
        box->OnCommand(button);
    }

    // Initialised when the fixture is built, which is before SetUp replaces the opener.
    WebPageOpener saved = webPageOpener;
    std::unique_ptr<Core> core = MakeTestCore();
    std::unique_ptr<RecordingConnection> recording;
};

// "first second" is 12 characters on one line, while "first\nsecond" splits into two lines of 5
// and 6, so the second box is narrower but one line taller. Both are centred on (400, 300) of the
// default 800 x 600 area.
TEST_F(BoxTest, AMessageOfTwoLinesIsOneLineTaller) {
    Message one(core.get(), "Title", "first second", 0);
    Message two(core.get(), "Title", "first\nsecond", 0);
    EXPECT_EQ(two.height - one.height, TestLineHeight);
    EXPECT_EQ(one.height, TestLineHeight + 108);
    EXPECT_EQ(one.width, 12 * TestCharWidth + 64);
    EXPECT_EQ(two.width, 6 * TestCharWidth + 64);  // the widest line
    EXPECT_EQ(one.x, 400 - one.width / 2);
    EXPECT_EQ(one.y, 300 - one.height / 2);
    EXPECT_TRUE(one.modal);
    EXPECT_EQ(one.titleHeight, 22);
}

// Every box paints its corner pixels, its title band with the line under it and its title
// centred at the top in 0xCEFFFFFF; the message and the questions paint their text at (32, 51)
// in 0xC0FFFFFF, below the item grid for an item question; a notice paints it in 0xE0E0E0E0,
// and a progress box draws it live, with its dots, in the same grey.
TEST_F(BoxTest, EachBoxPaintsItsTitleAndTextInItsColours) {
    // The grid and the item question need an item; it lives on the stack here, and the flag is
    // never checked.
    bool deleted = false;
    ProbeItem item(core.get(), &deleted);
    // One stack, so the item question shows a single cell and no grid.
    core->drag.moveMultiplier = 1;
    // The title's expected place: half the box width less half the text width, at y 7. For
    // example, "Note" in a box 200 wide with 8-pixel characters starts at 100 - 16 = 84.
    const auto centred = [](int32_t width, const std::string& title) {
        return DrawnText{width / 2 - int32_t(title.size()) * TestCharWidth / 2, 7, 0xCEFFFFFF,
                         title};
    };
    using Opener = std::function<Window*()>;
    // One row per kind of box; textTop is where the body text is painted, and drawnLive marks the
    // progress box, whose text is drawn each frame instead of painted.
    const struct {
        const char* name;
        Opener open;
        int32_t textTop;
        uint32_t textColour;
        bool drawnLive;
    } boxes[] = {
        {"message", [&] { return new Message(core.get(), "Note", "Hello", 0); }, 51, 0xC0FFFFFF,
         false},
        {"notice", [&] { return new Status(core.get(), "Note", "Hello", 0); }, 51, 0xE0E0E0E0,
         false},
        {"progress", [&] { return new Status(core.get(), "Note", "Hello", Status::Connecting); },
         51, 0xE0E0E0E0, true},
        {"question", [&] { return new Sure(core.get(), "Note", "Hello", Sure::Logout); }, 51,
         0xC0FFFFFF, false},
        {"item question",
         [&] { return new Sure(core.get(), "Note", "Hello", Sure::Buy, &item, 0); }, 78 + 40,
         0xC0FFFFFF, false},
    };
    // Each box is painted onto its surface once and then drawn, and the two driver logs are kept
    // apart.
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        std::unique_ptr<Window> window(box.open());
        const int32_t w = window->width, h = window->height;
        RecordingDriver::Install();
        window->Paint();
        const std::vector<std::string> painted = RecordingDriver::Take();
        window->Draw();
        const std::vector<std::string> drawn = RecordingDriver::Take();
        UseNullDriver();

        // The title is always painted; the body text is only painted when it is not drawn live.
        std::vector<DrawnText> texts{centred(w, "Note")};
        if (!box.drawnLive) texts.push_back({32, box.textTop, box.textColour, "Hello"});
        std::vector<DrawnText> paintedTexts;
        // White texts are left out, since the item question paints its count label in white.
        for (const DrawnText& text : DrawnTexts(painted))
            if (text.colour != 0xFFFFFFFF) paintedTexts.push_back(text);  // not an item's count
        EXPECT_EQ(paintedTexts, texts);
        // The progress text is drawn at screen coordinates, the window origin plus (32, 51). With
        // the clock at its start it carries two dots.
        const std::vector<DrawnText> live =
            box.drawnLive
                ? std::vector<DrawnText>{{window->x + 32, window->y + 51, 0xE0E0E0E0, "Hello.."}}
                : std::vector<DrawnText>{};
        // Only the grey texts are kept, so the title and the buttons' captions do not count here.
        std::vector<DrawnText> drawnTexts;
        for (const DrawnText& text : DrawnTexts(drawn))
            if (text.colour == 0xE0E0E0E0) drawnTexts.push_back(text);
        EXPECT_EQ(drawnTexts, live);

        // The four one-pixel corners, the 19-pixel title band and the one-pixel line at y 20 under
        // it, each painted exactly once.
        for (const std::string& fill : {RecordingDriver::FillLine(0, 0, 1, 1, 0x20000000),
                                        RecordingDriver::FillLine(w - 1, 0, 1, 1, 0x20000000),
                                        RecordingDriver::FillLine(0, h - 1, 1, 1, 0x80000000),
                                        RecordingDriver::FillLine(w - 1, h - 1, 1, 1, 0x80000000),
                                        RecordingDriver::FillLine(2, 2, w - 4, 19, 0x40000000),
                                        RecordingDriver::FillLine(2, 20, w - 4, 1, 0x60000000)})
            EXPECT_EQ(std::count(painted.begin(), painted.end(), fill), 1) << fill;
    }
}

TEST_F(BoxTest, OkOpensTheLinkOnceAndClosesTheBox) {
    // With no link set, Ok only closes the box.
    Message* box = Open(new Message(core.get(), "Store", "Visit the store.", 0));
    Press(box, ButtonId::Ok);
    EXPECT_TRUE(openedPages.empty());
    EXPECT_TRUE(core->windows.empty());

    // A fresh box each time, since a box that closes leaves the core's window list.
    box = Open(new Message(core.get(), "Store", "Visit the store.", 0));
    box->link = "https://store.example/";
    Press(box, ButtonId::Ok);
    EXPECT_EQ(openedPages, std::vector<std::string>{"https://store.example/"});
    EXPECT_TRUE(core->windows.empty());

    box = Open(new Message(core.get(), "Store", "Visit the store.", 0));
    box->link = "https://store.example/";
    // Enter acts like Ok and opens the link, making it the second address recorded and the first
    // from this case.
    box->OnSubmit();
    EXPECT_EQ(openedPages.size(), 1u);
    EXPECT_TRUE(core->windows.empty());

    // The close button closes it without opening the page.
    box = Open(new Message(core.get(), "Store", "Visit the store.", 0));
    box->link = "https://store.example/";
    Press(box, ButtonId::Close);
    EXPECT_EQ(openedPages.size(), 1u);
    EXPECT_TRUE(core->windows.empty());
}

// Half the client size less half the box size, each halved with integer division.
TEST_F(BoxTest, AStatusBoxIsCentredWithEachHalfRoundedDown) {
    const struct {
        uint32_t clientWidth, clientHeight;
        const char* text;
        int32_t kind;
        int32_t x, y;
    } cases[] = {
        {800, 600, "a", 0, 400 - 71 / 2, 300 - 120 / 2},                   // 71 x 120
        {800, 600, "a", Status::Connecting, 400 - 79 / 2, 300 - 120 / 2},  // 8 wider
        {1025, 769, "ab\ncd", 0, 512 - 78 / 2, 384 - 132 / 2},             // 78 x 132
    };
    // Changing the client size on the shared core before construction is enough, because each box
    // centres itself when it is built.
    for (const auto& c : cases) {
        core->display.clientWidth = c.clientWidth;
        core->display.clientHeight = c.clientHeight;
        Status box(core.get(), "Note", c.text, c.kind);
        EXPECT_EQ(box.x, c.x) << c.clientWidth << " " << c.kind;
        EXPECT_EQ(box.y, c.y) << c.clientWidth << " " << c.kind;
    }
}

// The dots step every 250 ms through 2, 3, 0 and 1 and repeat every second: at 1250 ms the fifth
// step gives 3 dots again.
TEST_F(BoxTest, AProgressBoxCyclesItsDotsOnceASecond) {
    Status* box = Open(new Status(core.get(), "Connecting", "Trying", Status::Connecting));
    const struct {
        uint64_t after;
        const char* shown;
    } frames[] = {{0, "Trying.."},    {249, "Trying.."},   {250, "Trying..."}, {499, "Trying..."},
                  {500, "Trying"},    {749, "Trying"},     {750, "Trying."},   {999, "Trying."},
                  {1000, "Trying.."}, {1250, "Trying..."}, {1500, "Trying"}};
    for (const auto& frame : frames) {
        core->frameTimeMs = 100000 + frame.after;
        EXPECT_EQ(box->ShownText(), frame.shown) << frame.after;
    }
    // The progress box's Ok button reads "cancel", while a notice keeps "ok".
    EXPECT_EQ(box->FindButton(ButtonId::Ok)->caption, "cancel");
    Status plain(core.get(), "Note", "Trying", 0);
    EXPECT_EQ(plain.ShownText(), "Trying");
    EXPECT_EQ(plain.FindButton(ButtonId::Ok)->caption, "ok");
    // The 8 extra pixels match the 71 and 79 of the status centring cases.
    EXPECT_EQ(box->width, plain.width + 8);
}

TEST_F(BoxTest, ClosingAProgressBoxCancelsTheConnectionAttempt) {
    Protocol* connection = Connect();
    // A plain notice closed with Enter leaves the connection open.
    Status* plain = Open(new Status(core.get(), "Note", "Done.", 0));
    plain->OnSubmit();
    EXPECT_FALSE(connection->closed);
    EXPECT_FALSE(Listed(plain));

    // The cancelled connection is let go of, so that the next attempt starts afresh.
    Status* box = Open(new Status(core.get(), "Connecting", "Trying", Status::Connecting));
    // Enter on a progress box closes the connection and clears both connection pointers on the
    // core.
    box->OnSubmit();  // Enter
    EXPECT_TRUE(connection->closed);
    EXPECT_FALSE(Listed(box));
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_EQ(core->activeConnection, nullptr);

    // The close button does the same on a fresh connection.
    connection = Connect();
    box = Open(new Status(core.get(), "Connecting", "Trying", Status::Connecting));
    Press(box, ButtonId::Close);
    EXPECT_TRUE(connection->closed);
    EXPECT_EQ(core->activeConnection, nullptr);
    EXPECT_TRUE(core->windows.empty());
}

TEST_F(BoxTest, ADiscordTextGetsTheInviteButton) {
    // A capitalised service name in the text adds a third button at x 12. Pressing it opens one
    // page and keeps the box listed.
    Status* box = Open(new Status(core.get(), "Veltor", "Ask us on Discord.", 0));
    ASSERT_NE(box->FindButton(ButtonId::Discord), nullptr);
    EXPECT_EQ(box->FindButton(ButtonId::Discord)->caption, "discord");
    EXPECT_EQ(box->FindButton(ButtonId::Discord)->x, 12);
    Press(box, ButtonId::Discord);
    EXPECT_EQ(openedPages.size(), 1u);
    EXPECT_TRUE(Listed(box));  // the box stays

    // The match is case-sensitive: with the word in lower case only the usual two buttons appear.
    Status lower(core.get(), "Veltor", "Ask us on discord.", 0);
    EXPECT_EQ(lower.FindButton(ButtonId::Discord), nullptr);
    EXPECT_EQ(lower.buttons.size(), 2u);
}

// The expected columns and rows come from this table: up to 7 stacks fit one row, while 8 give a 4
// x 2 grid and 20 give 8 x 3. Each cell adds 40 pixels, and the grid adds 27 pixels below.
TEST_F(BoxTest, ItemBoxesGrowAGridForSeveralStacks) {
    const struct {
        uint8_t stacks, columns, rows;
    } cases[] = {{1, 1, 1},  {5, 5, 1},  {7, 7, 1},  {8, 4, 2}, {9, 5, 2},
                 {12, 6, 2}, {15, 8, 2}, {16, 8, 2}, {20, 8, 3}};
    for (const auto& c : cases) {
        // The question reads the stack count from the core's drag state, not from an argument.
        core->drag.moveMultiplier = c.stacks;
        Sure box(core.get(), "Buying", "Buy?", Sure::Buy, nullptr, 0);
        EXPECT_EQ(box.showGrid, c.stacks > 1) << int(c.stacks);
        EXPECT_EQ(box.gridColumns, c.columns) << int(c.stacks);
        EXPECT_EQ(box.gridRows, c.rows) << int(c.stacks);
        // The text area is the wider of the 4-character question and the grid: 8 columns give 320
        // pixels, then 64 more for the frame.
        const int32_t textWidth = std::max(4 * TestCharWidth, c.columns * 40);
        EXPECT_EQ(box.width, textWidth + 64) << int(c.stacks);
        EXPECT_EQ(box.height, TestLineHeight + 108 + c.rows * 40 + 27) << int(c.stacks);
    }
    core->drag.moveMultiplier = 20;
    // A logout question ignores the drag's stack count and keeps its one-line height.
    Sure plain(core.get(), "Logout", "Leave?", Sure::Logout);
    EXPECT_EQ(plain.height, TestLineHeight + 108);
    EXPECT_EQ(plain.gridColumns, 1);
}

// More stacks than the client area has rows for: the grid shows the rows that fit above one line
// of the question, and the box stays inside the area less its margin of 5.
TEST_F(BoxTest, AGridTallerThanTheClientAreaShowsTheRowsThatFit) {
    // Rows of 40 pixels follow the client height: 600 holds 11 rows and 400 holds 6, so 200 fewer
    // pixels take 5 rows away, and 200 leaves a single row.
    const struct {
        uint32_t clientHeight;
        uint8_t stacks, rows;
    } cases[] = {{600, 80, 10},  {600, 88, 11}, {600, 96, 11},
                 {600, 255, 11}, {400, 255, 6}, {200, 255, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stacks) + " stacks in " + std::to_string(c.clientHeight));
        core->display.clientHeight = c.clientHeight;
        core->drag.moveMultiplier = c.stacks;
        // The long question must still be wrapped to some text, since fittedText stays non-empty.
        Sure box(core.get(), "Buying", "Do you want to buy these items?", Sure::Buy, nullptr, 0);
        EXPECT_EQ(box.gridColumns, 8);
        EXPECT_EQ(box.gridRows, c.rows);
        EXPECT_NE(box.fittedText, "");
        EXPECT_GE(box.y, 5);
        EXPECT_LE(box.y + box.height, int32_t(c.clientHeight) - 5);
        EXPECT_EQ(box.height, TestLineHeight + 108 + c.rows * 40 + 27);
    }
}

TEST_F(BoxTest, TheGridShowsOneSlotPerStackAndEmptySlotsAfter) {
    // Image 1 is given a real size so the grid's draw calls naming it are recorded.
    core->render->GetImage(1) = GFX_CreateImage(512, 512, nullptr, 0, 0, 1);
    bool deleted = false;
    ProbeItem item(core.get(), &deleted);
    const struct {
        uint8_t stacks;
        size_t filled, empty;
    } cases[] = {{1, 1, 0}, {5, 5, 0}, {12, 12, 0}, {20, 20, 4}};
    // Filled and empty slots are told apart by their source rectangle in image 1, both 36 x 36.
    for (const auto& c : cases) {
        core->drag.moveMultiplier = c.stacks;
        Sure box(core.get(), "Buying", "Buy?", Sure::Buy, &item, 0);
        RecordingDriver::Install();
        box.Paint();
        size_t filled = 0, empty = 0;
        for (const std::string& call : RecordingDriver::Take()) {
            // Counts filled slots by the source rectangle at (256, 56).
            filled += call.find(",256,56,36,36,img:1)") != std::string::npos;
            // Counts empty slots by the source rectangle at (256, 16).
            empty += call.find(",256,16,36,36,img:1)") != std::string::npos;
        }
        UseNullDriver();
        EXPECT_EQ(filled, c.filled) << int(c.stacks);
        EXPECT_EQ(empty, c.empty) << int(c.stacks);
    }
    // The single cell sits in the middle: its slot at (width / 2 - 18, 58).
    core->drag.moveMultiplier = 1;
    Sure box(core.get(), "Buying", "Buy?", Sure::Buy, &item, 0);
    RecordingDriver::Install();
    box.Paint();
    // A 36-pixel slot centred in the box starts at half its width less 18.
    const std::string slot = "DrawImagePart(" + std::to_string(box.width / 2 - 18) + ",58,256,56,";
    const std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [&](const std::string& call) { return call.rfind(slot, 0) == 0; }),
              1);
    // The grid's frame around it: its top-left corner at (width / 2 - 20 - 4, 52).
    const std::string corner =
        "DrawImagePart(" + std::to_string(box.width / 2 - 24) + ",52,87,27,8,8,img:1)";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), corner), 1) << corner;
}

// The item of the shop's own sale shows its amount ("K" for thousands), that of the other
// questions its count, in white at the item's bottom right.
TEST_F(BoxTest, TheShopsSaleShowsTheAmountAndTheOthersTheCount) {
    // Every item gets both a count of 3 and an amount of 1500, so the box's action alone picks
    // which one is shown. The lambda returns the white texts painted.
    const auto labels = [this](uint32_t action, Item* item) {
        item->count = 3;
        item->amount = 1500;
        core->drag.moveMultiplier = 1;
        // This Sure is destroyed when the lambda returns, which is what frees the sale's item.
        Sure box(core.get(), "Trading", "Sure?", action, item, 0);
        RecordingDriver::Install();
        box.Paint();
        const std::vector<std::string> log = RecordingDriver::Take();
        UseNullDriver();
        return DrawnTextsIn(log, 0xFFFFFFFF);
    };
    bool soldDeleted = false, boughtDeleted = false;
    // The sale's box owns the item it asks about.
    EXPECT_EQ(labels(Sure::Sell, new ProbeItem(core.get(), &soldDeleted)),
              std::vector<std::string>{"1K"});
    ProbeItem bought(core.get(), &boughtDeleted);
    EXPECT_EQ(labels(Sure::Buy, &bought), std::vector<std::string>{"3"});
}

// Long server texts: every box stays inside the 800 x 600 client area less the margin of 5,
// centred, with its lines wrapped and the ones below the limit cut.
TEST_F(BoxTest, BoxesOfLongTextsStayCentredInsideTheClientArea) {
    const struct {
        std::string text;
        bool fillsTheWidth;
    } cases[] = {{std::string(3000, 'W'), true},
                 {std::string(20000, 'W'), true},
                 {std::string(20000, 'W') + "\nend", true},
                 {std::string(3000, '\n'), false}};
    // Each text goes through a message, a notice, a progress box and a logout question.
    for (const auto& [text, fillsTheWidth] : cases) {
        std::unique_ptr<Window> boxes[] = {
            std::make_unique<Message>(core.get(), "Error", text, 0),
            std::make_unique<Status>(core.get(), "Error", text, 0),
            std::make_unique<Status>(core.get(), "Connecting", text, Status::Connecting),
            std::make_unique<Sure>(core.get(), "Sure?", text, Sure::Logout)};
        for (const auto& box : boxes) {
            SCOPED_TRACE(box->name + " of " + std::to_string(text.size()));
            EXPECT_GE(box->x, 5);
            EXPECT_GE(box->y, 5);
            // 795 and 595 are the 800 x 600 area less its margin of 5.
            EXPECT_LE(box->x + box->width, 795);
            EXPECT_LE(box->y + box->height, 595);
            EXPECT_EQ(box->x, 400 - box->width / 2);
            EXPECT_EQ(box->y, 300 - box->height / 2);
            // A string of newlines only makes the box tall, so width is only checked for the long
            // words.
            if (fillsTheWidth) {
                EXPECT_GT(box->width, 700);
            }
            // Surfaces are kept within 1024 pixels wide.
            EXPECT_LE(box->surfaceWidth, 1024);
            box->Paint();
            // A null frame target; the check is only that drawing queues no driver error.
            GFX_BeginFrame(nullptr);
            box->Draw();
            GFX_EndFrame();
            EXPECT_EQ(GFX_ErrorCount(), 0);
        }
    }
}

// Every window whose size follows a text or a count from the server or the player, at the
// largest the message can carry, in client areas of several sizes: inside the area less its
// margin of 5, drawn without a driver error.
TEST_F(BoxTest, WindowsSizedByOutsideTextsAndCountsStayInsideTheClientArea) {
    // A 65535-character text and a 255-character name, used for every window below.
    const std::string longest16(65535, 'W'), longestName(255, 'W');
    using Opener = std::function<std::unique_ptr<Window>(Core*)>;
    const struct {
        const char* name;
        Opener open;
    } windows[] = {
        {"message of the longest text",
         [&](Core* c) { return std::make_unique<Message>(c, "Veltor", longest16, 0); }},
        {"message of the most lines",
         [&](Core* c) {
             return std::make_unique<Message>(c, "Veltor", std::string(65535, '\n'), 0);
         }},
        {"error status",
         [&](Core* c) { return std::make_unique<Status>(c, "Veltor - Error", longest16, 0); }},
        {"progress status",
         [&](Core* c) {
             return std::make_unique<Status>(c, "Connecting", longest16, Status::Connecting);
         }},
        {"question of the longest avatar name",
         [&](Core* c) -> std::unique_ptr<Window> {
             // The delete-or-restore question opens on the core's window list. It is taken off the
             // list here so the returned pointer is its only owner.
             Avatars avatars(c);
             AvatarEntry entry;
             entry.name = longestName;
             avatars.SetAvatarList({entry, entry});
             avatars.ConfirmDeleteRestore();
             Window* question = c->windows.back();
             c->windows.pop_back();
             return std::unique_ptr<Window>(question);
         }},
        {"item question of the most stacks",
         [&](Core* c) {
             // The largest stack count the 8-bit field holds.
             c->drag.moveMultiplier = 255;
             return std::make_unique<Sure>(c, "Buying", "Buy " + longestName + "?", Sure::Buy,
                                           nullptr, 0);
         }},
    };
    // The same windows are built in three client sizes, set on the core before each one is opened.
    const struct { uint32_t width, height; } areas[] = {{800, 600}, {640, 480}, {1280, 1024}};
    for (const auto& area : areas) {
        for (const auto& window : windows) {
            SCOPED_TRACE(std::string(window.name) + " in " + std::to_string(area.width) + " x " +
                         std::to_string(area.height));
            core->display.clientWidth = area.width;
            core->display.clientHeight = area.height;
            const std::unique_ptr<Window> opened = window.open(core.get());
            // Checks the rectangle the window reports instead of its fields.
            const WindowRect rect = opened->GetRect();
            EXPECT_GE(rect.x, 5);
            EXPECT_GE(rect.y, 5);
            EXPECT_LE(rect.x + rect.w, int32_t(area.width) - 5);
            EXPECT_LE(rect.y + rect.h, int32_t(area.height) - 5);
            opened->Paint();
            GFX_BeginFrame(nullptr);
            opened->Draw();
            GFX_EndFrame();
            EXPECT_EQ(GFX_ErrorCount(), 0);
        }
    }
}

TEST_F(BoxTest, ALongWordWrapsWithHyphensAndTheLinesBelowTheLimitAreCut) {
    Message box(core.get(), "Error", std::string(20000, 'W'), 0);
    // The line width is the 790 pixels inside the margins less the box frame.
    const int32_t lineWidth = 790 - BoxFrameWidth;
    // One character's width is held back for the hyphen, so a broken word fills perLine characters
    // and then a "-".
    const size_t perLine = static_cast<size_t>((lineWidth - TestCharWidth) / TestCharWidth);
    // Only as many lines as fit in 590 pixels less the frame are kept; the rest are cut.
    const size_t lines = static_cast<size_t>((590 - BoxFrameHeight) / TestLineHeight);
    EXPECT_EQ(box.fittedText.substr(0, perLine + 2), std::string(perLine, 'W') + "-\n");
    // The kept lines carry one fewer newline than their count.
    EXPECT_EQ(std::count(box.fittedText.begin(), box.fittedText.end(), '\n'), lines - 1);
    EXPECT_EQ(box.height, static_cast<int32_t>(lines) * TestLineHeight + BoxFrameHeight);
    EXPECT_EQ(box.text, std::string(20000, 'W'));  // the text itself is kept
    // Words wrap at their spaces.
    std::string words;
    // 300 words of 5 characters each; wrapping at spaces means no hyphen is added.
    for (int k = 0; k < 300; ++k) words += "word ";
    Message wrapped(core.get(), "Error", words, 0);
    EXPECT_EQ(wrapped.fittedText.find('-'), std::string::npos);
    EXPECT_EQ(wrapped.fittedText.substr(0, 10), "word word ");
    EXPECT_LE(wrapped.x + wrapped.width, 795);
}

// A driver that cannot hold any render target queues why, as the real drivers do.
void RefuseTarget(GfxRenderTarget*) { GFX_PUSH_ERROR("render target too large for a texture"); }

// The filled rectangles on the screen, with the draw origin applied.
std::vector<std::string> placedFills;
// Moves the point by the current draw origin, so a fill done without a surface is recorded at its
// screen position.
void RecordPlacedFill(float x, float y, float w, float h, uint32_t, uint32_t) {
    GFX_TranslatePoint(x, y);
    placedFills.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)) + "," +
                          std::to_string(int(w)) + "," + std::to_string(int(h)));
}

TEST_F(BoxTest, ABoxWhoseSurfaceTheDeviceCannotHoldIsDrawnWithoutIt) {
    Message box(core.get(), "Error", "Too many avatars.", 0);
    // Added to the core so RenderFrame draws it; the list is cleared before the stack box goes out
    // of scope.
    core->AddWindow(&box);
    RecordingDriver::Install();
    // Replaced after Install so the recorded hooks stay and only these two change: every render
    // target is refused with a queued error, and each fill's placed rectangle is recorded.
    GfxDriver::CreateTarget = RefuseTarget;
    GfxDriver::FillRect = RecordPlacedFill;
    placedFills.clear();
    core->RenderFrame();
    const std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    core->windows.clear();
    // The error that the refused target queued must not be left counted after the frame.
    EXPECT_EQ(GFX_ErrorCount(), 0);
    EXPECT_EQ(box.surface, nullptr);
    // The text and the push button caption reach the screen without a surface in between.
    const auto drawn = [&](const std::string& prefix) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    };
    // With no surface, nothing is copied from a target and no frame begins on one.
    EXPECT_EQ(drawn("DrawTargetPart("), 0);
    // The 17 characters of "Too many avatars." each make one tinted glyph draw at the least; the
    // button captions add more.
    EXPECT_GE(drawn("DrawImagePartTinted("), 17);
    EXPECT_EQ(drawn("BeginFrame(rt:"), 0);
    // The title band lands at the box's place on the screen.
    const std::string band = std::to_string(box.x + 2) + "," + std::to_string(box.y + 2) + "," +
                             std::to_string(box.width - 4) + ",19";
    EXPECT_EQ(std::count(placedFills.begin(), placedFills.end(), band), 1);
}

TEST_F(BoxTest, TheSteamBoxSaysLinkAndSkip) {
    // The linking action renames the two buttons.
    Sure linking(core.get(), "Link Account to Steam", "Link?", Sure::LinkSteam);
    EXPECT_EQ(linking.FindButton(ButtonId::Yes)->caption, "link");
    EXPECT_EQ(linking.FindButton(ButtonId::No)->caption, "skip");
    Sure plain(core.get(), "Logout", "Leave?", Sure::Logout);
    EXPECT_EQ(plain.FindButton(ButtonId::Yes)->caption, "yes");
    EXPECT_EQ(plain.FindButton(ButtonId::No)->caption, "no");
    // No sits at the left margin of 12, and Yes is placed 66 from the right edge.
    EXPECT_EQ(plain.FindButton(ButtonId::No)->x, 12);
    EXPECT_EQ(plain.FindButton(ButtonId::Yes)->x, plain.width - 66);
}

TEST_F(BoxTest, YesIsRefusedWhileThePlayerMayNotLogOut) {
    core->inGame = 1;
    // A screen is needed so the refusal hint can be placed at the mouse.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->screen->mouse->x = 321;
    core->screen->mouse->y = 123;
    // The seventh status effect is the one checked here: while it is active, Yes is refused.
    core->statusEffects.resize(7);
    core->statusEffects[6].active = 1;
    Protocol* connection = Connect();
    Sure* box =
        Open(new Sure(core.get(), "Logout", "Are you sure you want to logout?", Sure::Logout));

    Press(box, ButtonId::Yes);
    ASSERT_TRUE(Listed(box));
    // The refused box stays, moves to state 1, keeps the connection and opens a 2500 ms hint at
    // the mouse. It also sets the mouse to swallow the next release.
    EXPECT_EQ(box->state, 1u);
    EXPECT_EQ(core->activeConnection, connection);
    auto* hint = dynamic_cast<Look*>(core->windows.back());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->title, "You cannot logout while in combat.");
    EXPECT_EQ(hint->text, "");
    EXPECT_EQ(hint->lifetimeMs, 2500);
    EXPECT_EQ(hint->hintStyle, 1);
    EXPECT_EQ(hint->x, 321);
    EXPECT_EQ(core->screen->mouse->swallowRelease, 1);

    // Allowed: the connections close, the game is left and the box is gone.
    core->statusEffects[6].active = 0;
    // With the effect cleared, the same box answers Yes and leaves the game for the desktop
    // window.
    Press(box, ButtonId::Yes);
    EXPECT_FALSE(Listed(box));
    EXPECT_EQ(core->activeConnection, nullptr);
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_NE(core->FindWindow(WindowType::Desktop), nullptr);
}

TEST_F(BoxTest, TheServersSellQuestionAnswersAndOwnsItsItem) {
    bool deleted = false;
    Connect();
    Sure* box = Open(new Sure(core.get(), "Selling", "Sell?", Sure::SellQuestion,
                              new ProbeItem(core.get(), &deleted), 0));
    // The first Enter sends opcode 221 and sets state 3. The item is kept until the box leaves the
    // list with the next frame.
    box->OnSubmit();
    box->OnSubmit();  // a second Enter before the box goes answers nothing
    EXPECT_EQ(Sent(1), std::vector<uint8_t>{221});
    EXPECT_EQ(box->state, 3u);
    EXPECT_FALSE(deleted);
    core->RenderFrame();
    EXPECT_FALSE(Listed(box));
    EXPECT_TRUE(deleted);

    deleted = false;
    box = Open(new Sure(core.get(), "Selling", "Sell?", Sure::SellQuestion,
                        new ProbeItem(core.get(), &deleted), 0));
    // Closing sends opcode 222 and frees the item at once, without waiting for a frame.
    Press(box, ButtonId::Close);
    EXPECT_EQ(Sent(2), (std::vector<uint8_t>{221, 222}));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(Listed(box));
}

TEST_F(BoxTest, ABoxThatSaidYesAnswersNothingElseInTheSameFrame) {
    // Each late answer comes after a Yes in the same frame, and none of them may add an opcode.
    const struct {
        const char* name;
        void (*late)(Core* core, Sure* box);
    } lateAnswers[] = {
        {"no", [](Core*, Sure* box) { Press(box, ButtonId::No); }},
        {"close", [](Core*, Sure* box) { Press(box, ButtonId::Close); }},
        {"escape", [](Core* core, Sure*) { core->OnEscape(); }},
        {"yes again", [](Core*, Sure* box) { Press(box, ButtonId::Yes); }},
    };
    Connect();
    size_t answers = 0;
    // A new box and item each round. One 221 is added per round, so round n expects n of them.
    for (const auto& late : lateAnswers) {
        bool deleted = false;
        Sure* box = Open(new Sure(core.get(), "Selling", "Sell?", Sure::SellQuestion,
                                  new ProbeItem(core.get(), &deleted), 0));
        Press(box, ButtonId::Yes);
        late.late(core.get(), box);
        ++answers;
        // Passes the running count, so each round's expected list is one 221 longer.
        EXPECT_EQ(Sent(answers), std::vector<uint8_t>(answers, 221)) << late.name;
        EXPECT_TRUE(Listed(box)) << late.name;  // removed with the next frame
        core->RenderFrame();
        EXPECT_FALSE(Listed(box)) << late.name;
        EXPECT_TRUE(deleted) << late.name;
    }
}

TEST_F(BoxTest, TheShopsOwnSaleConfirmsThroughTheShop) {
    bool deleted = false;
    Connect();
    // The shop entry whose shape the sold item copies, so the box finds it.
    auto* entry = new ShopEntry(core.get(), 143, 0, 0, 0, 0, 1, 1, 7, ItemIdle);
    Open(new Shop(core.get(), "Trader", {}, {entry}));
    // The drag state the shop's sale reads; the values are taken as they stand.
    core->drag.useItemX = 0xFFFC, core->drag.useItemY = 249, core->drag.useItemZ = 0,
    core->drag.moveCount = 1;
    auto* asked = new ProbeItem(core.get(), &deleted);
    asked->shapeId = entry->shapeId;
    Sure* box = Open(new Sure(core.get(), "Selling", "Sell?", Sure::Sell, asked, 0));
    Press(box, ButtonId::Yes);
    // Yes on the shop's own sale sends opcode 219 before 221.
    EXPECT_EQ(Sent(2), (std::vector<uint8_t>{219, 221}));
    // The closed box goes at the next frame, and the record asked about with it.
    core->RenderFrame();
    EXPECT_FALSE(Listed(box));
    EXPECT_TRUE(deleted);

    bool secondDeleted = false;
    box = Open(new Sure(core.get(), "Selling", "Sell?", Sure::Sell,
                        new ProbeItem(core.get(), &secondDeleted), 0));
    // No frees the item at once and sends nothing.
    Press(box, ButtonId::No);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(Sent(2), (std::vector<uint8_t>{219, 221}));  // no answer for the shop's own sale
}

TEST_F(BoxTest, CancellingABuyRestoresTheShopStack) {
    bool deleted = false;
    ProbeItem item(core.get(), &deleted);
    item.count = 3;
    // The stack size before the buy, which No puts back on the item.
    core->drag.moveStackCount = 40;
    // Unlike the sale boxes, this box does not free the item given to it.
    Sure* box = Open(new Sure(core.get(), "Buying", "Buy?", Sure::Buy, &item, 1));
    Press(box, ButtonId::No);
    EXPECT_EQ(item.count, 40u);
    EXPECT_FALSE(deleted);  // the shop's item
    EXPECT_TRUE(core->windows.empty());
}

TEST_F(BoxTest, AvatarQuestionsActOnTheOpenAvatarList) {
    Sure* box = Open(new Sure(core.get(), "Delete Avatar", "Delete?", Sure::DeleteAvatar));
    // With no avatar list open the box still reaches state 3.
    box->OnSubmit();  // no avatar list: the step is skipped, the box still closes
    EXPECT_EQ(box->state, 3u);

    Avatars* avatars = Open(new Avatars(core.get()));
    AvatarEntry aria, bob;
    aria.name = "Aria";
    bob.name = "Bob";
    // Two avatars, and Select(1) picks the second one.
    avatars->SetAvatarList({aria, bob});
    avatars->list->Select(1);
    // Delete marks the selected entry, and Restore clears the mark again.
    Open(new Sure(core.get(), "Delete Avatar", "Delete?", Sure::DeleteAvatar))->OnSubmit();
    EXPECT_EQ(avatars->list->marks, (std::vector<bool>{false, true}));
    Open(new Sure(core.get(), "Restore Avatar", "Restore?", Sure::RestoreAvatar))->OnSubmit();
    EXPECT_EQ(avatars->list->marks, (std::vector<bool>{false, false}));

    Connect();
    // Linking closes the avatar list and the connection, and opens the link window.
    Open(new Sure(core.get(), "Link Account to Steam", "Link?", Sure::LinkSteam))->OnSubmit();
    EXPECT_EQ(core->FindWindow(WindowType::Avatars), nullptr);
    EXPECT_EQ(core->activeConnection, nullptr);
    EXPECT_NE(core->FindWindow(WindowType::Link), nullptr);
}

}  // namespace
