/*
 * Tests the front screen's Desktop window, built on FrontScreenTest. It covers the centred column
 * of four buttons, which starts with Login, or with Play when steamReady is set. It also covers
 * the backdrop that keeps its shape, the logo and shade images, the outlined box behind the
 * buttons, the screenshot notice, what each button opens, and the tip texts. Resize only writes
 * core->display, so it must come before a Desktop is constructed; Place lays out one that already
 * exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/gfxcore.h"
#include "frontscreen.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "windows/front/account.h"
#include "windows/front/desktop.h"
#include "windows/front/frontbuttons.h"
#include "windows/front/login.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Holds the part of a button the tests compare. A whole column can then be checked in one
// EXPECT_EQ, and operator<< prints a failing one.
struct Column {
    std::string caption;
    uint32_t id;
    int32_t x, y;
};

// The column is listed in desktop.buttons order, which is the order the expected columns use.
std::vector<Column> ColumnOf(const Desktop& desktop) {
    std::vector<Column> column;
    for (const Button* button : desktop.buttons)
        column.push_back({button->caption, button->id, button->x, button->y});
    return column;
}

bool operator==(const Column& a, const Column& b) {
    return a.caption == b.caption && a.id == b.id && a.x == b.x && a.y == b.y;
}

std::ostream& operator<<(std::ostream& out, const Column& c) {
    return out << c.caption << " " << c.id << " (" << c.x << ", " << c.y << ")";
}

class DesktopTest : public FrontScreenTest {
protected:
    void Resize(uint32_t width, uint32_t height) {
        core->display.clientWidth = width;
        core->display.clientHeight = height;
    }
    // The calls that draw skin image `id` scaled.
    std::vector<std::string> ScaledDraws(Desktop& desktop, uint16_t id) {
        std::vector<std::string> draws;
        const std::string suffix = ",img:" + std::to_string(id) + ")";
        for (const std::string& call : DrawLog(&desktop))
            if (call.rfind("DrawImageScaled(", 0) == 0 &&
                call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
                draws.push_back(call);
        return draws;
    }
};

// The x position is half the width minus half the 88-wide button: 400 - 44 = 356 and 512 - 44 =
// 468. The first y is half the height minus 50: 250 for 600 and 334 for 768. Each next button is
// 28 lower.
TEST_F(DesktopTest, TheColumnOfButtonsSitsInTheMiddleAndOffersLoginOrPlay) {
    const struct {
        uint32_t width, height;
        uint8_t steam;
        std::vector<Column> column;
    } cases[] = {
        {800,
         600,
         0,
         {{"Login", FrontButton::Login, 356, 250},
          {"Account", FrontButton::Account, 356, 278},
          {"Settings", ButtonId::Settings, 356, 306},
          {"Exit", FrontButton::Exit, 356, 334}}},
        {800,
         600,
         1,
         {{"Play", FrontButton::Play, 356, 250},
          {"Account", FrontButton::Account, 356, 278},
          {"Settings", ButtonId::Settings, 356, 306},
          {"Exit", FrontButton::Exit, 356, 334}}},
        {1024,
         768,
         0,
         {{"Login", FrontButton::Login, 468, 334},
          {"Account", FrontButton::Account, 468, 362},
          {"Settings", ButtonId::Settings, 468, 390},
          {"Exit", FrontButton::Exit, 468, 418}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Resize(c.width, c.height);
        core->steamReady = c.steam;
        Desktop desktop(core.get());
        EXPECT_EQ(ColumnOf(desktop), c.column);
        EXPECT_EQ(desktop.typeId, WindowType::Desktop);
        EXPECT_EQ(desktop.font, core->GetFont(1));
        EXPECT_EQ((std::vector<int32_t>{desktop.x, desktop.y, desktop.width, desktop.height}),
                  (std::vector<int32_t>{0, 0, int32_t(c.width), int32_t(c.height)}));
        // Every button uses the same skin column at sx 0, with rows 18 apart for the normal, hover
        // and pressed looks. Its hit rectangle is inset by 1 pixel, so 86 x 16 at (1, 1).
        for (const Button* button : desktop.buttons) {
            EXPECT_EQ((std::vector<int32_t>{button->normalSkin.sx, button->normalSkin.sy,
                                            button->hoverSkin.sy, button->pressedSkin.sy,
                                            button->normalSkin.width, button->normalSkin.height}),
                      (std::vector<int32_t>{0, 251, 269, 287, 88, 18}));
            EXPECT_EQ((std::vector<int32_t>{button->hitRect.x, button->hitRect.y, button->hitRect.w,
                                            button->hitRect.h}),
                      (std::vector<int32_t>{1, 1, 86, 16}));
        }
    }
}

TEST_F(DesktopTest, ANewClientSizeCentresTheColumnAgain) {
    Desktop desktop(core.get());
    desktop.Place(1024, 768);
    EXPECT_EQ(ColumnOf(desktop), (std::vector<Column>{{"Login", FrontButton::Login, 468, 334},
                                                      {"Account", FrontButton::Account, 468, 362},
                                                      {"Settings", ButtonId::Settings, 468, 390},
                                                      {"Exit", FrontButton::Exit, 468, 418}}));
    EXPECT_EQ(desktop.x, 0);
    EXPECT_EQ(desktop.width, 1024);
    EXPECT_EQ(desktop.height, 768);
}

// The backdrop keeps its shape: cut at the sides of a narrow screen, at top and bottom of a
// wide one.
TEST_F(DesktopTest, TheBackdropCoversTheScreenAtItsOwnShape) {
    // Any image in slot 100 is enough for the scaled draw to be recorded. The draw is centred by
    // its overflow: 1041 - 800 = 241 gives x = -120, and 1106 - 1080 = 26 gives y = -13.
    core->render->images[100] = GFX_CreateImage(16, 16, nullptr, 0, 0, 100);
    const struct {
        uint32_t width, height;
        std::string draw;
    } cases[] = {
        {800, 600, "DrawImageScaled(-120,0,1041,600,img:100)"},
        {1024, 768, "DrawImageScaled(-154,0,1333,768,img:100)"},
        {1920, 1080, "DrawImageScaled(0,-13,1920,1106,img:100)"},
        {1000, 400, "DrawImageScaled(0,-88,1000,576,img:100)"},
    };
    for (const auto& c : cases) {
        Resize(c.width, c.height);
        Desktop desktop(core.get());
        EXPECT_EQ(ScaledDraws(desktop, 100), std::vector<std::string>{c.draw});
    }
    // A resized screen is covered again.
    Resize(800, 600);
    Desktop desktop(core.get());
    desktop.Place(1920, 1080);
    EXPECT_EQ(ScaledDraws(desktop, 100),
              std::vector<std::string>{"DrawImageScaled(0,-13,1920,1106,img:100)"});
}

// Skin image 101 near the top-left corner, at its own size on a screen of any size; skin image 6
// stretched over the whole screen, and a resized screen too.
TEST_F(DesktopTest, TheLogoKeepsItsPlaceAndSizeAndTheShadeCoversTheScreen) {
    // The logo is checked at (40, 30), 250 x 109, on both sizes. The shade matches the client size
    // before and after Place.
    core->render->images[101] = GFX_CreateImage(16, 16, nullptr, 0, 0, 101);
    core->render->images[6] = GFX_CreateImage(16, 16, nullptr, 0, 0, 6);
    for (const auto& size : {std::make_pair(800u, 600u), std::make_pair(1920u, 1080u)}) {
        Resize(size.first, size.second);
        Desktop desktop(core.get());
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        EXPECT_EQ(ScaledDraws(desktop, 101),
                  std::vector<std::string>{"DrawImageScaled(40,30,250,109,img:101)"});
        EXPECT_EQ(ScaledDraws(desktop, 6),
                  std::vector<std::string>{"DrawImageScaled(0,0," + std::to_string(size.first) +
                                           "," + std::to_string(size.second) + ",img:6)"});
        desktop.Place(1024, 768);
        EXPECT_EQ(ScaledDraws(desktop, 6),
                  std::vector<std::string>{"DrawImageScaled(0,0,1024,768,img:6)"});
    }
}

// The box is centred on 800 x 600: 400 - 64 = 336 and 300 - 70 = 230. The dark outline is the same
// four pieces for the box shrunk by 1 on each side, (337, 231) and 126 x 138, so its top is 125
// wide.
TEST_F(DesktopTest, TheBoxBehindTheButtonsIsDarkWithTwoOutlines) {
    Desktop desktop(core.get());
    std::vector<std::string> fills;
    for (const std::string& call : DrawLog(&desktop))
        if (call.rfind("FillRect(", 0) == 0) fills.push_back(call);
    // The box at (336, 230), 128 x 140: the fill, then a light outline of four pieces and a dark
    // one inside it, each piece covering its pixels once: top (x, y, w - 1, 1), right
    // (x + w - 1, y, 1, h - 1), bottom (x + 1, y + h - 1, w - 1, 1), left (x, y + 1, 1, h - 1).
    using RecordingDriver::FillLine;
    // Nine fills are expected: the box itself, then four light pieces, then four dark ones.
    ASSERT_GE(fills.size(), 9u);
    EXPECT_EQ(fills[0], "FillRect(336,230,128,140,0x80000000,0x3)");
    for (size_t i = 1; i <= 4; ++i) EXPECT_NE(fills[i].find("0x2CFFFFFF"), std::string::npos);
    for (size_t i = 5; i <= 8; ++i) EXPECT_NE(fills[i].find("0x40000000"), std::string::npos);
    EXPECT_EQ(fills[5], "FillRect(337,231,125,1,0x40000000,0x3)");
    EXPECT_EQ(std::vector<std::string>(fills.begin() + 1, fills.begin() + 9),
              (std::vector<std::string>{
                  FillLine(336, 230, 127, 1, 0x2CFFFFFF), FillLine(463, 230, 1, 139, 0x2CFFFFFF),
                  FillLine(337, 369, 127, 1, 0x2CFFFFFF), FillLine(336, 231, 1, 139, 0x2CFFFFFF),
                  FillLine(337, 231, 125, 1, 0x40000000), FillLine(462, 231, 1, 137, 0x40000000),
                  FillLine(338, 368, 125, 1, 0x40000000), FillLine(337, 232, 1, 137, 0x40000000)}));
}

TEST_F(DesktopTest, WhileAScreenshotIsWrittenTheScreenSaysSoWithTurningDots) {
    Desktop desktop(core.get());
    // The notice is told apart from other text by its position (4, 3) and its opaque white colour.
    const auto noticeAt = [&](const std::vector<std::string>& log) {
        std::vector<std::string> notices;
        for (const DrawnText& run : DrawnTexts(log))
            if (run.x == 4 && run.y == 3 && run.colour == 0xFFFFFFFF) notices.push_back(run.text);
        return notices;
    };
    EXPECT_EQ(noticeAt(DrawLog(&desktop)), std::vector<std::string>{});
    // The listed times step from no dots at 1000 and 1249 ms up to three dots at 1999 ms.
    // screenshotBusy is reset at the end so it does not stay set.
    core->screenshotBusy = 1;
    const struct {
        uint64_t time;
        std::string text;
    } cases[] = {{1000, "Rendering screenshot"},
                 {1249, "Rendering screenshot"},
                 {1250, "Rendering screenshot."},
                 {1600, "Rendering screenshot.."},
                 {1999, "Rendering screenshot..."}};
    for (const auto& c : cases) {
        core->frameTimeMs = c.time;
        EXPECT_EQ(noticeAt(DrawLog(&desktop)), std::vector<std::string>{c.text}) << c.time;
    }
    core->screenshotBusy = 0;
}

// The desktop stays at windows[0]. Login opens above it with its two inputs, and Close removes all
// three of these windows.
TEST_F(DesktopTest, TheButtonsOpenTheirWindowsAboveTheScreen) {
    Desktop* desktop = Open(new Desktop(core.get()));

    Press(desktop, FrontButton::Login);
    auto* login = dynamic_cast<Login*>(core->windows[1]);
    ASSERT_NE(login, nullptr);
    // The login window's inputs are open above it, and the account name has the focus.
    ASSERT_EQ(core->windows.size(), 4u);
    EXPECT_EQ(core->windows[2], login->accountInput);
    EXPECT_EQ(core->windows[3], login->passwordInput);
    EXPECT_EQ(core->focusedInput, login->accountInput);
    login->Close();
    EXPECT_EQ(core->windows, std::vector<Window*>{desktop});

    Press(desktop, FrontButton::Account);
    ASSERT_EQ(core->windows.size(), 2u);
    EXPECT_NE(dynamic_cast<Account*>(core->windows[1]), nullptr);
    core->RemoveWindow(core->windows[1]);

    Press(desktop, ButtonId::Settings);
    ASSERT_EQ(core->windows.size(), 2u);
    EXPECT_EQ(core->windows[1]->typeId, WindowType::Settings);
    // Opening settings does not set connection1.
    EXPECT_EQ(core->connection1, nullptr);
}

TEST_F(DesktopTest, ExitAsksTheProgramToEndWithCodeZero) {
    Desktop* desktop = Open(new Desktop(core.get()));
    // Earlier queued messages are removed, so the peek can only find the WM_QUIT that Exit posts.
    DrainMessages();
    Press(desktop, FrontButton::Exit);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(core->windows, std::vector<Window*>{desktop});
}

// With steamReady set, the first button is Play. Pressing it sets connectKind to 5, shows the
// connecting box and reaches the server, while the desktop stays at the bottom.
TEST_F(DesktopTest, PlayConnectsForTheSteamLogin) {
    core->steamReady = 1;
    Desktop* desktop = Open(new Desktop(core.get()));
    Press(desktop, FrontButton::Play);
    EXPECT_EQ(core->login.connectKind, 5u);
    EXPECT_TRUE(ConnectingShown());
    EXPECT_TRUE(ServerReached());
    EXPECT_EQ(core->windows.front(), desktop);
}

TEST_F(DesktopTest, TheTipsAreEightBitTextsWithColourEscapes) {
    Desktop desktop(core.get());
    ASSERT_EQ(desktop.tips.size(), 4u);
    // The heading is five fixed bytes, the words and five zero bytes, built with an explicit
    // length because of the embedded zero bytes. The first three tips must begin with it; the
    // fourth starts directly with its text.
    const std::string heading =
        std::string("\0\xE0\xE0\xE0\xA0", 5) + "Did you know?" + std::string(5, '\0');
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(desktop.tips[i].rfind(heading, 0), 0u) << i;
    EXPECT_EQ(desktop.tips[2].substr(heading.size()),
              "  Veltor\x92 first ever test server went online on MONTH DAY, 2006/7.");
    EXPECT_EQ(desktop.tips[3].rfind("Did you know? You can pin", 0), 0u);
    EXPECT_NE(desktop.tips[3].find(" the \x93pin to\x94 option."), std::string::npos);
}

}  // namespace
