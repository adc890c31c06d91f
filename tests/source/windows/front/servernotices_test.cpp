/*
 * Tests the two server notices, Crash and Suspend, which share a ServerNotice base: their dimming,
 * which grows with the time since the notice was built, their fixed, centred, modal layout, the
 * crash notice's proceed answer to the server, the logout buttons' question or quit, and the
 * suspension notice's animated waiting text. NoticeTest puts notices in the window list without
 * calling OnOpen and captures drawing calls through RecordingDriver. Only after Connect does a
 * RecordingConnection exist, so the tests that call it can check the opcodes sent, and the test
 * that skips it checks what proceed does with no connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/front/crash.h"
#include "windows/front/suspend.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Formats as the recording driver writes colours, with an uppercase 0x prefix; e.g. 25 << 24 gives
// "0x19000000".
std::string Hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The black over the whole 800 x 600 client area.
std::string Dimming(uint32_t alpha) { return "FillRect(0,0,800,600," + Hex(alpha << 24) + ",0x3)"; }

class NoticeTest : public ::testing::Test {
protected:
    void SetUp() override { core->frameTimeMs = 50000; }
    // Put back the null driver, so that a recording driver installed by a test does not outlive
    // it.
    void TearDown() override { UseNullDriver(); }

    // Adds the notice to the core without calling OnOpen.
    template <class Notice>
    Notice* Open() {
        auto* notice = new Notice(core.get());
        core->AddWindow(notice);
        return notice;
    }
    void Connect() { recording = std::make_unique<RecordingConnection>(core.get()); }
    std::vector<uint8_t> Sent(size_t atLeast = 0) { return recording->SentOpcodes(atLeast); }
    static void Press(Window* window, uint32_t id) {
        Button* button = window->FindButton(id);
        ASSERT_NE(button, nullptr) << id;
        window->OnCommand(button);
    }
    // The first drawing call of a frame of the notice `elapsedMs` after it was built.
    std::string FirstCallAfter(Window* notice, uint64_t elapsedMs) {
        // The cast reaches builtAt, which Crash and Suspend both have through ServerNotice; the
        // frame time is moved forward so the notice has been open elapsedMs.
        core->frameTimeMs = static_cast<ServerNotice*>(notice)->builtAt + elapsedMs;
        // Throws away earlier calls, so that only this frame's calls are looked at.
        RecordingDriver::Take();
        notice->Draw();
        const std::vector<std::string> calls = RecordingDriver::Take();
        return calls.empty() ? "" : calls.front();
    }

    std::unique_ptr<Core> core = MakeTestCore();
    std::unique_ptr<RecordingConnection> recording;
};

// The table fits elapsed / 4 capped at 0x80: 3 gives 0, 4 gives 1, 100 gives 25, 511 gives 0x7F,
// and 512 and anything later give 0x80.
TEST(ServerNoticeDimming, DarkensToHalfOverTheFirst512Ms) {
    const struct {
        uint64_t elapsed;
        uint32_t alpha;
    } cases[] = {{0, 0},      {3, 0},      {4, 1},      {100, 25},
                 {511, 0x7F}, {512, 0x80}, {513, 0x80}, {3600000, 0x80}};
    for (const auto& c : cases)
        EXPECT_EQ(ServerNotice::DimmingAlpha(c.elapsed), c.alpha) << c.elapsed;
}

TEST_F(NoticeTest, BothNoticesDimTheWholeScreenFirst) {
    RecordingDriver::Install();
    for (Window* notice :
         {static_cast<Window*>(Open<Crash>()), static_cast<Window*>(Open<Suspend>())}) {
        SCOPED_TRACE(notice->name);
        // At 100 ms the first call is "FillRect(0,0,800,600,0x19000000,0x3)".
        EXPECT_EQ(FirstCallAfter(notice, 100), Dimming(25));
        EXPECT_EQ(FirstCallAfter(notice, 512), Dimming(0x80));
        EXPECT_EQ(FirstCallAfter(notice, 5000), Dimming(0x80));
    }
}

TEST_F(NoticeTest, TheNoticesAreCentredModalBoxes) {
    const struct {
        Window* notice;
        uint32_t type;
        const char* title;
        std::vector<std::pair<uint32_t, int32_t>> buttonsAtX;
    } cases[] = {
        {Open<Crash>(),
         WindowType::Crash,
         "Server Crashed",
         {{ButtonId::Logout, 12}, {ButtonId::Yes, 269}, {ButtonId::Close, 314}}},
        {Open<Suspend>(),
         WindowType::Suspend,
         "Server Suspended",
         {{ButtonId::Logout, 269}, {ButtonId::Close, 314}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.notice->typeId, c.type);
        EXPECT_EQ(c.notice->name, c.title);
        EXPECT_EQ(c.notice->width, 335);
        EXPECT_EQ(c.notice->height, 120);
        // 335 x 120 centred in 800 x 600: 400 - 167 = 233 and 300 - 60 = 240, with the half of 335
        // rounded down.
        EXPECT_EQ(c.notice->x, 400 - 167);
        EXPECT_EQ(c.notice->y, 300 - 60);
        EXPECT_TRUE(c.notice->modal);
        EXPECT_FALSE(c.notice->movable);
        EXPECT_EQ(c.notice->buttons.size(), c.buttonsAtX.size());
        for (const auto& [id, x] : c.buttonsAtX) {
            const Button* button = c.notice->FindButton(id);
            ASSERT_NE(button, nullptr) << id;
            EXPECT_EQ(button->x, x);
            // The close button sits in the title bar at y 3; the others sit at 120 - 28 = 92.
            EXPECT_EQ(button->y, id == ButtonId::Close ? 3 : 92);
        }
    }
}

// The crash notice asks its question in its surface, centred at (w/2, 52), and offers "logout" on
// the left and "proceed" on the right.
TEST_F(NoticeTest, TheCrashNoticeAsksWhetherToProceed) {
    Crash* crash = Open<Crash>();
    RecordingDriver::Install();
    crash->dirty = 1;
    crash->Paint();
    const std::string question = "The server crashed, do you want to proceed?";
    // The test font's characters are 7 pixels wide.
    const DrawnText expected{335 / 2 - int32_t(question.size()) * TestCharWidth / 2, 52, 0xC0FFFFFF,
                             question};
    const std::vector<DrawnText> drawn = DrawnTexts(RecordingDriver::Take());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), expected), drawn.end());

    const struct {
        uint32_t id;
        int32_t x, y;
        const char* caption;
    } buttons[] = {{4, 12, 92, "logout"}, {25, 269, 92, "proceed"}, {9, 314, 3, ""}};
    ASSERT_EQ(crash->buttons.size(), 3u);
    for (const auto& expectedButton : buttons) {
        const Button* button = crash->FindButton(expectedButton.id);
        ASSERT_NE(button, nullptr) << expectedButton.id;
        EXPECT_EQ(button->x, expectedButton.x);
        EXPECT_EQ(button->y, expectedButton.y);
        EXPECT_EQ(button->caption, expectedButton.caption);
    }
}

TEST_F(NoticeTest, ProceedAnswersTheServerEachTimeAndTheNoticeStays) {
    Connect();
    core->gameHalted = 1;
    Crash* crash = Open<Crash>();
    // Pressed twice to show that proceed is not used up by the first press: each press sends
    // opcode 248.
    Press(crash, ButtonId::Yes);
    Press(crash, ButtonId::Yes);
    EXPECT_EQ(Sent(2), (std::vector<uint8_t>{248, 248}));
    // The close button answers as proceed does.
    Press(crash, ButtonId::Close);
    EXPECT_EQ(Sent(3), (std::vector<uint8_t>{248, 248, 248}));
    EXPECT_EQ(core->windows, (std::vector<Window*>{crash}));
    // Proceed leaves the notice open, keeps its state at 1 and does not clear gameHalted.
    EXPECT_EQ(crash->state, 1u);
    EXPECT_EQ(core->gameHalted, 1);
}

// Without Connect there is no recording connection; the presses must leave the notice and
// gameHalted as they were.
TEST_F(NoticeTest, ProceedWithoutAConnectionDoesNothing) {
    core->gameHalted = 1;
    Crash* crash = Open<Crash>();
    Press(crash, ButtonId::Yes);
    Press(crash, ButtonId::Close);
    EXPECT_EQ(core->windows, (std::vector<Window*>{crash}));
    EXPECT_EQ(core->gameHalted, 1);
}

// In the game the logout buttons ask once whether to log out, and tell the server nothing; outside
// it they end the program.
TEST_F(NoticeTest, TheLogoutButtonsAskBeforeLeaving) {
    const struct {
        const char* name;
        bool crash;
        uint32_t button;
    } cases[] = {
        {"crash: logout", true, ButtonId::Logout},
        {"suspend: logout", false, ButtonId::Logout},
        {"suspend: close", false, ButtonId::Close},
    };
    // One connection serves all cases, so SentSinceLastCall shows only what each case sent.
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on each pass, because the end of the previous case cleared it.
        core->inGame = 1;
        Window* notice =
            c.crash ? static_cast<Window*>(Open<Crash>()) : static_cast<Window*>(Open<Suspend>());
        // Pressed twice, yet only one question box may open.
        Press(notice, c.button);
        Press(notice, c.button);
        std::vector<Sure*> questions;
        for (Window* window : core->windows)
            if (auto* box = dynamic_cast<Sure*>(window)) questions.push_back(box);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0]->action, uint32_t(Sure::Logout));
        EXPECT_EQ(questions[0]->name, "Logout");
        EXPECT_EQ(questions[0]->text, "Are you sure you want to logout?");
        EXPECT_EQ(notice->state, 1u);  // the notice stays behind the question
        EXPECT_TRUE(recording->SentSinceLastCall().empty());

        // Outside the game the program ends at once.
        core->inGame = 0;
        Press(notice, c.button);
        MSG message;
        // PM_REMOVE takes the WM_QUIT off the queue, so it cannot reach a later case or test.
        EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        // Iterates over a copy, because RemoveWindow changes core->windows.
        for (Window* window : std::vector<Window*>(core->windows)) core->RemoveWindow(window);
    }
}

// The waiting text stands at (32, 52) of the suspension notice in 0xE0E0E0E0, drawn over the
// surface each frame with the dots of the moment; "logout" sits at the bottom right.
TEST_F(NoticeTest, TheSuspensionNoticeWaitsWithItsTextAndOffersLogout) {
    Suspend* notice = Open<Suspend>();
    EXPECT_EQ(notice->FindButton(ButtonId::Logout)->caption, "logout");
    RecordingDriver::Install();
    // 70100 is 100 ms into its second, so no dots; 70800 is 800 ms in, so three dots. The text is
    // placed relative to the notice's screen position.
    for (const auto& [time, text] :
         {std::make_pair(uint64_t(70100), "Please wait while the server is being updated"),
          std::make_pair(uint64_t(70800), "Please wait while the server is being updated...")}) {
        core->frameTimeMs = time;
        RecordingDriver::Take();
        notice->Draw();
        std::vector<DrawnText> waiting;
        for (const DrawnText& run : DrawnTexts(RecordingDriver::Take()))
            if (run.colour == 0xE0E0E0E0) waiting.push_back(run);
        EXPECT_EQ(waiting,
                  (std::vector<DrawnText>{{notice->x + 32, notice->y + 52, 0xE0E0E0E0, text}}));
    }
}

TEST(SuspendText, GainsADotEveryQuarterSecondAndStartsAgainEachSecond) {
    const std::string base = "Please wait while the server is being updated";
    const struct {
        uint64_t time;
        const char* dots;
    } cases[] = {{0, ""},     {249, ""},    {250, "."},   {499, "."}, {500, ".."},
                 {749, ".."}, {750, "..."}, {999, "..."}, {1000, ""}, {123456, "."}};
    // Dots are (time mod 1000) / 250, so 123456 is 456 ms into its second and shows one dot.
    for (const auto& c : cases) EXPECT_EQ(Suspend::WaitingText(c.time), base + c.dots) << c.time;
}

}  // namespace
