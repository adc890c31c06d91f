// Notification lines with the test font (7 px a character, lines 12 apart) as fonts 1 to 4, over
// a field of 800 x 600 at (0, 0) unless a test says otherwise.
#include "world/notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/core.h"
#include "core/screen.h"
#include "render/font.h"
#include "render/render.h"
#include "support/chatconsole.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// The colour an echo goes behind: a line without a speaker.
const std::string Grey = MakeColorCode(224, 224, 224, 224);

using Calls = std::vector<std::string>;
// The frame clock's base. At and DrawAt take offsets from it, and SetUp sets the clock to it
// before making the Notification, so an Add with no At before it is stamped at offset 0.
constexpr uint64_t Start = 100000;

// A window of the type of the game field's frame, or of the field itself, only for its width.
struct FieldWindow : Window {
    // Sets only the type id and the width after the base Window constructor; every other field
    // keeps what that constructor gives it.
    FieldWindow(Core* core, uint32_t type, int32_t w) : Window(core) {
        typeId = type;
        width = w;
    }
};

// Each test gets a fresh core with test fonts and a Notification bound to it. Tests read the
// per-place lines directly through places, and they drive all fading by drawing frames at chosen
// times.
class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = MakeTestCore();
        // Registers test fonts under the Large and Medium ids. Lines compare their font against
        // core->GetFont, so the font a kind picks must be one the core returns.
        for (uint32_t id : {FontId::Large, FontId::Medium})
            core->AddFont(id, MakeTestFont(core.get(), id));
        core->frameTimeMs = Start;
        notification = std::make_unique<Notification>(core.get());
    }

    // Moves the clock without drawing. It is used before an Add so the line is stamped at that
    // offset, since a line's states only change inside Draw.
    void At(uint64_t ms) { core->frameTimeMs = Start + ms; }
    // Draws a frame at the time over the field and returns the driver calls it made.
    Calls DrawAt(uint64_t ms, int32_t x = 0, int32_t y = 0, int32_t w = 800, int32_t h = 600) {
        At(ms);
        RecordingDriver::Install();
        // Every state change of a line happens in this call. For example, a line added at offset 0
        // stays StateFadingIn until a frame at 500 or later is drawn.
        notification->Draw(x, y, w, h);
        return RecordingDriver::Take();
    }
    // The driver calls of the given drawing, for comparison.
    template <typename DrawFn>
    Calls Expected(DrawFn draw) {
        // Runs the reference drawing through the same recording driver, so both sides of a
        // comparison are driver call strings made the same way.
        RecordingDriver::Install();
        draw();
        return RecordingDriver::Take();
    }
    const NotificationLine& Current(int32_t place) {
        // Place constants start at 1, hence the minus one. current is the line on screen; waiting
        // holds the one queued behind it.
        return notification->places[place - 1].current;
    }
    const NotificationLine& Waiting(int32_t place) {
        return notification->places[place - 1].waiting;
    }
    // Maps the font numbers 1 to 4 used in the expectations to the core's fonts.
    Font* FontOf(uint32_t id) { return core->GetFont(id); }

    std::unique_ptr<Core> core;
    // Declared after core, so it is destroyed first and never outlives the core it was built with.
    // Replacing it with make_unique destroys the old one at once.
    std::unique_ptr<Notification> notification;
};

TEST_F(NotificationTest, KindsChoosePlaceFontColourAndLifetime) {
    struct Case {
        NotificationKind kind;
        std::string text;
        int32_t place;
        uint32_t font;
        uint32_t colour;
        int32_t lifetime;
    } cases[] = {
        {NoteSocial, "a", Notification::PlaceCentre, 1, 0xE080FF80, 4000},
        {NoteAlert, "f", Notification::PlaceCentre, 1, 0xE0FF6060, 4000},
        {NoteRefusal, "b", Notification::PlaceStatus, 1, 0xE0E0E0E0, 3000},
        {NotePlain, "g", Notification::PlaceCentre, 1, 0xE0E0E0E0, 4000},
        {NoteAdvance, "h", Notification::PlaceCentre, 3, 0xE080FF80, 4000},
        {NoteDeath, "You are dead", Notification::PlaceCentre, 3, 0xE0FFFFFF, 600000},
        {NoteDeath, "You are dead.", Notification::PlaceCentre, 3, 0xE0FFFFFF, 4000},
        {NoteRedBanner, "i", Notification::PlaceCentre, 4, 0xE0FF6060, 4000},
        {NoteOrangeBanner, "c", Notification::PlaceCentre, 4, 0xE0FFC060, 4000},
        {NoteInfoBox, "One. Two. Three.", Notification::PlaceInfo, 1, 0xE0E0E0E0, 20000},
        {NoteInfoBox, "One.", Notification::PlaceInfo, 1, 0xE0E0E0E0, 10000},
        {NoteBlueBanner, "j", Notification::PlaceCentre, 4, 0xE06060FF, 4000},
        {NoteStatus, "d", Notification::PlaceStatus, 1, 0xE0E0E0E0, 3000},
        // The first kind past the last one, 13, and one far past it.
        {NotificationKind(14), "k", Notification::PlaceCentre, 1, 0xE0E0E0E0, 4000},
        {NotificationKind(200), "e", Notification::PlaceCentre, 1, 0xE0E0E0E0, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh Notification for each case. Adding to a place that already holds a line sends
        // the old one fading out and queues the new one, so Current would not show this case's
        // text.
        notification = std::make_unique<Notification>(core.get());
        notification->Add(c.kind, c.text);
        const NotificationLine& line = Current(c.place);
        EXPECT_EQ(line.text, c.text);
        // Add sets this state itself; no frame has been drawn yet.
        EXPECT_EQ(line.state, Notification::StateFadingIn);
        EXPECT_EQ(line.font, FontOf(c.font));
        EXPECT_EQ(line.colour, c.colour);
        EXPECT_EQ(line.lifetime, c.lifetime);
    }
}

// The cut comes after the space that follows a full stop, and only when at least two characters
// follow that space. In "a. b" only b follows, so it stays one line. In "a. bc", bc follows,
// giving "a. " and "bc". "End. ", with one character after the stop, stays whole.
TEST_F(NotificationTest, TextIsCutAfterFullStopsWithTwoMoreCharacters) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a. b", {"a. b"}},       {"a. bc", {"a. ", "bc"}},
        {"No stop", {"No stop"}}, {"One. Two. Three.", {"One. ", "Two. ", "Three."}},
        {"End. ", {"End. "}},
    };
    for (const Case& c : cases) {
        notification = std::make_unique<Notification>(core.get());
        notification->Add(NotePlain, c.text);
        EXPECT_EQ(Current(Notification::PlaceCentre).lines, c.lines) << c.text;
    }
}

TEST_F(NotificationTest, ManySentencesStopAtTheLineLimit) {
    std::string text;
    // Fifty four-character sentences and a three-character tail. Each sentence would start a line,
    // far more than the limit.
    for (int i = 0; i < 50; ++i) text += "Go. ";
    text += "end";
    notification->Add(NoteInfoBox, text);
    const NotificationLine& line = Current(Notification::PlaceInfo);
    ASSERT_EQ(line.lines.size(), Notification::MaxLines);
    // The last line takes all the text left after MaxLines - 1 sentences of 4 characters each, so
    // nothing is dropped at the limit. The lifetime matches the info box rule seen above, where
    // three lines gave 20000.
    EXPECT_EQ(line.lines.back().size(), text.size() - (Notification::MaxLines - 1) * 4);
    EXPECT_EQ(line.lifetime, int32_t(Notification::MaxLines - 1) * 10000);
}

TEST_F(NotificationTest, ALongTextIsShownCutShortAndEchoedWhole) {
    // The echo needs an open console; a later test shows the echo skipped once the console window
    // is removed.
    OpenConsole(core.get());
    Channel* info = ChannelOf(core.get(), ChannelId::Info);
    ASSERT_NE(info, nullptr);
    const std::string text(5000, 'x');
    notification->Add(NoteSocial, text);
    // On the field the text is cut to MaxTextLength characters on one line. The Info channel gets
    // all 5000 behind the grey prefix and the social kind's echo colour, which differs from its
    // field colour 0xE080FF80.
    EXPECT_EQ(Current(Notification::PlaceCentre).lines,
              std::vector<std::string>{std::string(Notification::MaxTextLength, 'x')});
    ASSERT_EQ(info->rawLines.size(), 1u);
    EXPECT_EQ(info->rawLines[0], Grey + MakeColorCode(128, 245, 128, 192) + text);
}

TEST_F(NotificationTest, TooWideTextStepsTheFontDown) {
    // The frame is measured, not the field inside it, which is narrower.
    core->AddWindow(new FieldWindow(core.get(), WindowType::Padding, 100));
    // Both windows go into the core, but only the 50-px one is stored as the field window. The fit
    // is still judged against the 100-px padding frame.
    core->fieldWindow = core->AddWindow(new FieldWindow(core.get(), WindowType::Field, 50));
    // 15 characters are 105 px: within 10 px of the frame; 16 are not.
    notification->Add(NoteAdvance, std::string(15, 'x'));
    EXPECT_EQ(Current(Notification::PlaceCentre).font, FontOf(3));
    // Font 4 is as wide here, so font 3 goes on down to font 1.
    notification = std::make_unique<Notification>(core.get());
    notification->Add(NoteAdvance, std::string(16, 'x'));
    EXPECT_EQ(Current(Notification::PlaceCentre).font, FontOf(1));
    notification = std::make_unique<Notification>(core.get());
    notification->Add(NoteRedBanner, std::string(16, 'x'));
    EXPECT_EQ(Current(Notification::PlaceCentre).font, FontOf(1));
}

// A 4000 ms social line: 500 ms of fade-in, shown to 500 + 4000 = 4500, 500 ms of fade-out to
// 5000, then empty. Alpha rises with time, so 250 of 500 ms gives 127. It is drawn in the kind's
// RGB at x 400 and y 300 - 6 for the single 12-px line.
TEST_F(NotificationTest, LineFadesInShowsFadesOutAndEmpties) {
    notification->Add(NoteSocial, "Hi");
    const NotificationLine& line = Current(Notification::PlaceCentre);
    Font* font = FontOf(1);
    const auto at = [&](uint32_t alpha) {
        return Expected([&] { font->DrawTextCentered(400, 294, "Hi", alpha << 24 | 0x80FF80); });
    };
    EXPECT_EQ(DrawAt(0), at(0));
    EXPECT_EQ(DrawAt(250), at(127));
    EXPECT_EQ(DrawAt(499), at(0xE0));  // capped by the colour's own alpha
    EXPECT_EQ(DrawAt(500), at(0xE0));
    EXPECT_EQ(line.state, Notification::StateShown);
    EXPECT_EQ(DrawAt(4500), at(0xE0));
    EXPECT_EQ(line.state, Notification::StateShown);
    EXPECT_EQ(DrawAt(4501), at(0xE0));  // the fade-out starts in this frame
    EXPECT_EQ(line.state, Notification::StateFadingOut);
    EXPECT_EQ(DrawAt(4751), at(127));
    // Past the fade-out the place is cleared and the frame draws nothing at all.
    EXPECT_EQ(DrawAt(5001), Calls{});
    EXPECT_EQ(line.state, Notification::StateEmpty);
    EXPECT_EQ(DrawAt(6000), Calls{});
}

// Refusals live 3000 ms. Shown from 500, the line would start fading after 3500. The same text
// added while shown queues nothing and restarts the lifetime from the repeat at 3000, so it stays
// shown to 6000 and fades from 6001.
TEST_F(NotificationTest, RepeatWhileShownRestartsTheLifetime) {
    notification->Add(NoteRefusal, "Too far away.");
    DrawAt(500);
    At(3000);
    notification->Add(NoteRefusal, "Too far away.");
    EXPECT_EQ(Waiting(Notification::PlaceStatus).state, Notification::StateEmpty);
    DrawAt(5999);
    EXPECT_EQ(Current(Notification::PlaceStatus).state, Notification::StateShown);
    DrawAt(6001);
    EXPECT_EQ(Current(Notification::PlaceStatus).state, Notification::StateFadingOut);
}

TEST_F(NotificationTest, RepeatWhileFadingOutFadesBackIn) {
    notification->Add(NoteRefusal, "Out of range.");
    DrawAt(500);
    DrawAt(3501);  // fade-out begins
    // The fade-out began at 3501, so the frame at 3751 is 250 ms into the renewed fade-in, giving
    // alpha 0x7F. Full view comes at 3501 + 500 = 4001. The status line's top stands at 600 - 12 -
    // 3.
    At(3700);
    notification->Add(NoteRefusal, "Out of range.");
    const NotificationLine& line = Current(Notification::PlaceStatus);
    EXPECT_EQ(line.state, Notification::StateFadingIn);
    // The fade-in counts from when the fade-out began.
    Font* font = FontOf(1);
    EXPECT_EQ(DrawAt(3751), Expected([&] {
                  font->DrawTextCentered(400, 600 - 12 - 3, "Out of range.", 0x7FE0E0E0);
              }));
    DrawAt(4001);
    EXPECT_EQ(line.state, Notification::StateShown);
}

// Adding to an occupied place sends the current line fading out and puts the new text in waiting.
// A third Add replaces the waiting second, which is never shown.
TEST_F(NotificationTest, ThreeTextsAtOnceShowTheFirstThenTheThird) {
    notification->Add(NoteAlert, "first");
    notification->Add(NoteAlert, "second");
    notification->Add(NoteAlert, "third");
    EXPECT_EQ(Current(Notification::PlaceCentre).text, "first");
    EXPECT_EQ(Current(Notification::PlaceCentre).state, Notification::StateFadingOut);
    EXPECT_EQ(Waiting(Notification::PlaceCentre).text, "third");
    EXPECT_EQ(DrawAt(500), Calls{});  // the first has faded out; the third takes its place
    EXPECT_EQ(Current(Notification::PlaceCentre).text, "third");
    EXPECT_EQ(Current(Notification::PlaceCentre).state, Notification::StateFadingIn);
    EXPECT_EQ(Waiting(Notification::PlaceCentre).state, Notification::StateEmpty);
    Font* font = FontOf(1);
    // The third took the place at 500, so by 1000 its 500 ms fade-in is done and it draws at full
    // alpha 0xE0.
    EXPECT_EQ(DrawAt(1000),
              Expected([&] { font->DrawTextCentered(400, 294, "third", 0xE0FF6060); }));
}

// Row centres by font group over a field at y 50 that is 600 high: font-1 kinds at half the height
// less 6, font-3 kinds at a quarter less 20, banners at a third less 12. Two lines start 12
// higher, so a social line's rows are at 332 and 344, centred at x 20 + 400 / 2 = 220.
TEST_F(NotificationTest, CentreRowsByKindAndSeveralLinesAroundTheTop) {
    struct Case {
        NotificationKind kind;
        uint32_t font;
        int32_t top;
        uint32_t colour;
    } cases[] = {{NoteSocial, 1, 50 + 300 - 6, 0xE080FF80},
                 {NoteAlert, 1, 50 + 300 - 6, 0xE0FF6060},
                 {NotePlain, 1, 50 + 300 - 6, 0xE0E0E0E0},
                 {NoteAdvance, 3, 50 + 150 - 20, 0xE080FF80},
                 {NoteDeath, 3, 50 + 150 - 20, 0xE0FFFFFF},
                 {NoteRedBanner, 4, 50 + 200 - 12, 0xE0FF6060},
                 {NoteOrangeBanner, 4, 50 + 200 - 12, 0xE0FFC060},
                 {NoteBlueBanner, 4, 50 + 200 - 12, 0xE06060FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The previous case left the clock at 700. Resetting it stamps this Add at 0, so the frame
        // at 600 finds the fade-in over.
        At(0);
        notification = std::make_unique<Notification>(core.get());
        notification->Add(c.kind, "One. Two.");
        DrawAt(600, 20, 50, 400, 600);  // fully shown
        Font* font = FontOf(c.font);
        const int32_t top = c.top - 2 * 12 / 2;
        EXPECT_EQ(DrawAt(700, 20, 50, 400, 600), Expected([&] {
                      font->DrawTextCentered(220, top, "One. ", c.colour);
                      font->DrawTextCentered(220, top + 12, "Two.", c.colour);
                  }));
    }
}

// Status lines stack upward from the bottom. The last line's top is 3 px plus one 12-px line above
// y + h, that is 205, and each earlier line stands 12 higher. x is the field centre, 10 + 300 / 2.
TEST_F(NotificationTest, StatusLinesEndThreePixelsAboveTheBottom) {
    notification->Add(NoteStatus, "One. Two. Six.");
    DrawAt(600, 10, 20, 300, 200);
    Font* font = FontOf(1);
    EXPECT_EQ(DrawAt(700, 10, 20, 300, 200), Expected([&] {
                  font->DrawTextCentered(160, 20 + 200 - 3 - 36, "One. ", 0xE0E0E0E0);
                  font->DrawTextCentered(160, 20 + 200 - 3 - 24, "Two. ", 0xE0E0E0E0);
                  font->DrawTextCentered(160, 20 + 200 - 3 - 12, "Six.", 0xE0E0E0E0);
              }));
}

TEST_F(NotificationTest, StatusLineWaitsWhileAScreenshotHidesTheHud) {
    notification->Add(NoteRefusal, "Hidden");
    core->options.hudscreen = 1;
    core->screenshotPending = 1;
    // With the hudscreen option on and a screenshot pending, the frame draws nothing and the
    // line's state does not move, even 5000 ms after the Add.
    EXPECT_EQ(DrawAt(5000), Calls{});
    EXPECT_EQ(Current(Notification::PlaceStatus).state, Notification::StateFadingIn);
    core->screenshotPending = 0;
    EXPECT_FALSE(DrawAt(5000).empty());  // the fade-in completes in this frame
    // The lifetime counts from the frame that completes the fade-in, so the 3000 ms start here at
    // 5000 rather than at the Add.
    EXPECT_EQ(Current(Notification::PlaceStatus).state, Notification::StateShown);
}

TEST_F(NotificationTest, InfoBoxDrawsBoxTextAndBlinkingMark) {
    Render* render = core->render;
    Font* font = FontOf(1);
    Font* mark = FontOf(3);
    notification->Add(NoteInfoBox, "Short. Longer line here");
    DrawAt(600, 5, 7, 800, 600);
    // The wider line is past the least width of 100; two lines: 28 px high.
    const int32_t widest = font->MeasureText("Longer line here");
    ASSERT_GT(widest, 100);
    // At field (5, 7) the text starts at x + 35, y + 15. The body begins 23 left of and 3 above
    // the text. It is the widest line plus 26 wide and 12 per line plus 4 high. Four 3-px strips
    // widen the sides, and four 2 x 2 squares fill the corners, all in 0xA0000000.
    const int32_t tx = 40, ty = 22, bx = tx - 23, by = ty - 3, bw = widest + 26, bh = 28;
    const uint32_t box = 0xA0000000, text = 0xE0E0E0E0;
    const auto boxAndText = [&] {
        render->FillRect(bx, by, bw, bh, box);
        render->FillRect(bx, by - 3, bw, 3, box);
        render->FillRect(bx, by + bh, bw, 3, box);
        render->FillRect(bx - 3, by, 3, bh, box);
        render->FillRect(bx + bw, by, 3, bh, box);
        render->FillRect(bx - 2, by - 2, 2, 2, box);
        render->FillRect(bx + bw, by - 2, 2, 2, box);
        render->FillRect(bx - 2, by + bh, 2, 2, box);
        render->FillRect(bx + bw, by + bh, 2, 2, box);
        font->DrawText(tx, ty, "Short. ", text);
        font->DrawText(tx, ty + 12, "Longer line here", text);
    };
    EXPECT_EQ(DrawAt(1000, 5, 7, 800, 600), Expected([&] {
                  boxAndText();
                  // The mark is i in font 3, centred 12 left of and 11 above the text. Its colour
                  // alternates, 0xC080F580 at 1000 and the text colour at 1500.
                  mark->DrawTextCentered(tx - 12, ty - 11, "i", 0xC080F580);
              }));
    EXPECT_EQ(DrawAt(1500, 5, 7, 800, 600), Expected([&] {
                  boxAndText();
                  mark->DrawTextCentered(tx - 12, ty - 11, "i", text);
              }));
}

TEST_F(NotificationTest, InfoBoxMovesDownInWidescreenWhenTheConsoleIsHidden) {
    // The text x is 7 px wide, so the box takes the least width 100, giving 126, and one line
    // gives 16 high. With wide screen, push-to-talk and the console hidden, the text top drops
    // from 15 to 15 + 35. Showing the console restores 15, and chatbottom changes nothing.
    notification->Add(NoteInfoBox, "x");
    core->options.widescreen = 1;
    core->options.push = 1;
    DrawAt(600);
    const Calls hidden = DrawAt(700);
    core->options.showchat = 1;  // the console in view, without a message view
    const Calls shown = DrawAt(700);
    core->options.chatbottom = 1;
    EXPECT_EQ(DrawAt(700), shown);
    ASSERT_FALSE(hidden.empty());
    // Only the first driver call, the box body, is compared. It fixes the text top, since the body
    // starts 3 above it.
    EXPECT_EQ(hidden[0],
              Expected([&] { core->render->FillRect(12, 15 + 35 - 3, 126, 16, 0xA0000000); })[0]);
    EXPECT_EQ(shown[0],
              Expected([&] { core->render->FillRect(12, 15 - 3, 126, 16, 0xA0000000); })[0]);
}

TEST_F(NotificationTest, InfoBoxGoesBelowTheConsolesMessageLinesWhileTheConsoleIsInView) {
    Console* console = OpenConsole(core.get());
    Channel* view = console->mainChatbox->current;
    ASSERT_TRUE(view);
    // The Screen provides a Control whose talkLatch stands for typing. The text top follows the
    // console's message lines: 15 + 12 per line + 3 + 38, so two lines give 80 and none gives 56.
    // When the lines outgrow the view it is 15 + view height - 13 + 38, which is 240 for a 200-px
    // view.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    Control* control = core->screen->control;
    ASSERT_TRUE(control);
    notification->Add(NoteInfoBox, "x");
    core->options.widescreen = 1;
    DrawAt(600);
    // The box body's top for the info text at a given top.
    const auto boxAt = [&](int32_t ty) {
        return Expected([&] { core->render->FillRect(12, ty - 3, 126, 16, 0xA0000000); })[0];
    };
    struct Case {
        uint8_t push, showchat, typing;
        size_t lines;
        int32_t viewHeight;
        int32_t top;
    };
    const Case cases[] = {
        // Few lines: the box follows the last of them.
        {0, 0, 0, 2, 200, 15 + 12 * 2 + 3 + 38},
        {1, 1, 0, 2, 200, 15 + 12 * 2 + 3 + 38},
        {1, 0, 1, 0, 200, 15 + 3 + 38},
        // More lines than the view holds: the box goes below the view.
        {0, 0, 0, 30, 200, 15 + 200 - 13 + 38},
        {1, 0, 1, 30, 100, 15 + 100 - 13 + 38},
        // Push-to-talk hides the console while the player does not type.
        {1, 0, 0, 2, 200, 15 + 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "push " << int(c.push) << " showchat " << int(c.showchat)
                                        << " typing " << int(c.typing) << " lines " << c.lines);
        core->options.push = c.push;
        core->options.showchat = c.showchat;
        control->talkLatch = c.typing;
        // Thirty lines need 360 px, more than either view height, so those cases take the
        // view-bottom rule.
        view->displayLines.assign(c.lines, "line");
        view->height = c.viewHeight;
        const Calls calls = DrawAt(700);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], boxAt(c.top));
    }
    control->talkLatch = 0;
}

// Each echo is the grey prefix, the kind's echo colour and the text. The social and info-only
// kinds go to the Info channel, console-only and console-error go to the Console channel, and the
// refusal appears in neither.
TEST_F(NotificationTest, EchoesGoToTheirChannelsWithTheColourEscape) {
    core->channelsPreset = "Console";
    OpenConsole(core.get());
    Channel* info = ChannelOf(core.get(), ChannelId::Info);
    Channel* console = ChannelOf(core.get(), ChannelId::Console);
    ASSERT_TRUE(info && console);
    // Cleared so that only the echoes below are counted in the Console channel.
    console->Clear();
    notification->Add(NoteSocial, "party");
    notification->Add(NoteRefusal, "refused");
    notification->Add(NoteConsoleOnly, "console");
    notification->Add(NoteConsoleError, "error");
    notification->Add(NoteInfoOnly, "info only");
    EXPECT_EQ(info->rawLines,
              (std::vector<std::string>{Grey + MakeColorCode(128, 245, 128, 192) + "party",
                                        Grey + MakeColorCode(224, 224, 224, 224) + "info only"}));
    EXPECT_EQ(console->rawLines,
              (std::vector<std::string>{Grey + MakeColorCode(170, 224, 170, 224) + "console",
                                        Grey + MakeColorCode(224, 96, 96, 224) + "error"}));
    core->RemoveWindow(core->consoleWindow);
    core->consoleWindow = nullptr;
    // With the console window gone the echo is dropped, but the field still takes the line: it
    // queues as waiting behind the party line on the centre place.
    notification->Add(NoteSocial, "no console");  // skipped silently
    // Kinds 11 to 13 leave the field alone.
    EXPECT_EQ(Current(Notification::PlaceCentre).text, "party");
    EXPECT_EQ(Waiting(Notification::PlaceCentre).text, "no console");
    EXPECT_EQ(Current(Notification::PlaceStatus).text, "refused");
    EXPECT_EQ(Current(Notification::PlaceInfo).state, Notification::StateEmpty);
}

}  // namespace
