/*
 * Checks a toolkit button against a recording graphics driver: where it is hit, where its caption
 * and skin piece are drawn, and which look each state picks. Every button is added to a Host
 * window fixed at (100, 50), 300 by 200, so each expected screen position is that corner plus the
 * button's offset. DrawLog empties the driver's log before a single Draw and returns only that
 * draw's calls, and CallsOf then keeps the calls of one drawing slot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/window.h"

namespace {

class Host : public Window {
public:
    explicit Host(Core* core) : Window(core) {
        Build();
        x = 100;
        y = 50;
        width = 300;
        height = 200;
    }
};

// The calls of one drawing slot, by name, from a recorded log.
std::vector<std::string> CallsOf(const std::vector<std::string>& log, const std::string& slot) {
    std::vector<std::string> found;
    for (const std::string& call : log)
        if (call.compare(0, slot.size() + 1, slot + "(") == 0) found.push_back(call);
    return found;
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skin image 1, so that the button looks are drawn and logged.
        core->render->GetImage(1) = GFX_CreateImage(512, 512, nullptr, 0, 0, 1);
        RecordingDriver::Install();
    }
    // Restores the null driver so that later tests are not recorded.
    void TearDown() override { UseNullDriver(); }

    std::vector<std::string> DrawLog(Button* button) {
        // This first Take discards whatever earlier draws logged, so the returned log holds this
        // Draw alone.
        RecordingDriver::Take();
        button->Draw(host->x, host->y, host->width, host->height);
        return RecordingDriver::Take();
    }

    std::unique_ptr<Core> core = MakeTestCore();
    Host* host = static_cast<Host*>(core->AddWindow(new Host(core.get())));
};

TEST_F(ButtonTest, TheHitRectangleFollowsTheOwner) {
    // With the Host at (100, 50) the hit area spans x 111 to 162 and y 71 to 84, both ends
    // included, as the checks just inside and just outside each edge show.
    Button* button = host->AddPushButton(10, 20, 40, "ok");  // hit (1, 1, 52, 14)
    EXPECT_TRUE(button->HitTest(111, 71));
    EXPECT_TRUE(button->HitTest(162, 84));
    EXPECT_FALSE(button->HitTest(110, 71));
    EXPECT_FALSE(button->HitTest(163, 84));
    EXPECT_FALSE(button->HitTest(111, 85));
    // The hit area follows the owner's position at test time: its left edge is now 0 + 10 + 1 =
    // 11.
    host->x = 0;
    EXPECT_TRUE(button->HitTest(11, 71));
    EXPECT_FALSE(button->HitTest(111, 71));
}

TEST_F(ButtonTest, AnInvisibleButtonIsNeitherHitNorDrawn) {
    Button* button = host->AddPushButton(10, 20, 40, "ok");
    button->visible = 0;
    EXPECT_FALSE(button->HitTest(120, 75));
    // The window's own lookup skips it too, though the point lies inside the button's rectangle.
    EXPECT_EQ(host->ButtonAt(120, 75), nullptr);
    EXPECT_TRUE(DrawLog(button).empty());
}

TEST_F(ButtonTest, TheCaptionIsCentredOnTheHitRectangle) {
    // "ok" is 14 pixels wide in the test font: centred at 100 + 10 + 52 / 2, top at 50 + 20 + 2.
    Button* button = host->AddPushButton(10, 20, 40, "ok");
    // Each caption character is one tinted part draw, so "ok" gives two.
    std::vector<std::string> glyphs = CallsOf(DrawLog(button), "DrawImagePartTinted");
    ASSERT_EQ(glyphs.size(), 2u);
    // The centre 136 less half of 14 gives the first glyph's left, 129.
    EXPECT_EQ(glyphs[0].substr(0, 27), "DrawImagePartTinted(129,72,");
    EXPECT_NE(glyphs[0].find("0xFFFFFFFF"), std::string::npos);

    // Pressed (or disabled): grey, one pixel right and down.
    button->pressed = 1;
    glyphs = CallsOf(DrawLog(button), "DrawImagePartTinted");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].substr(0, 27), "DrawImagePartTinted(130,73,");
    EXPECT_NE(glyphs[0].find("0xFF606060"), std::string::npos);

    // Disabled: grey and moved the same way.
    button->pressed = 0;
    button->enabled = 0;
    glyphs = CallsOf(DrawLog(button), "DrawImagePartTinted");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].substr(0, 27), "DrawImagePartTinted(130,73,");
    EXPECT_NE(glyphs[0].find("0xFF606060"), std::string::npos);

    // With a caption colour: moved only while pressed.
    RecordingDriver::Take();
    // A given colour replaces the grey: the button is still disabled here, yet its caption stays
    // at 129,72 in that colour.
    button->Draw(host->x, host->y, host->width, host->height, 0xFF00FF00);
    glyphs = CallsOf(RecordingDriver::Take(), "DrawImagePartTinted");
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].substr(0, 27), "DrawImagePartTinted(129,72,");
    EXPECT_NE(glyphs[0].find("0xFF00FF00"), std::string::npos);
}

TEST_F(ButtonTest, ASmallButtonsCaptionStandsTwoPixelsBelowItsTop) {
    // 18 x 16 with hit (1, 1, 16, 14): centre at offset + 8, top at offset y + 2.
    Button* button =
        host->AddButton(30, 3, 50, 0, 80, 18, 80, 36, 80, 18, 16, {1, 1, 16, 14}, "x", 0, 0);
    const std::vector<std::string> glyphs = CallsOf(DrawLog(button), "DrawImagePartTinted");
    ASSERT_EQ(glyphs.size(), 1u);
    // The centre is 100 + 30 + 8 = 138, less half of one character; the top is 50 + 3 + 2 = 55.
    const int32_t left = 100 + 30 + 8 - TestCharWidth / 2;
    EXPECT_EQ(glyphs[0].substr(0, 27), "DrawImagePartTinted(" + std::to_string(left) + ",55,");
}

TEST_F(ButtonTest, TheLookFollowsTheState) {
    Button* button = host->AddPushButton(10, 20, 40, "");
    // Each row sets the three flags and names the source position that the single skin piece must
    // come from; the empty caption keeps glyph draws out of the log, and the piece always lands at
    // 110,70, 54 by 16.
    const struct {
        uint8_t enabled, pressed, toggle;
        const char* piece;  // source position of the drawn part, or "" for nothing
    } cases[] = {
        {1, 0, 0, "219,253"},  // normal
        {1, 1, 0, "219,285"},  // pressed
        {0, 0, 0, ""},         // disabled, its look never set
        {0, 1, 1, "219,285"},  // a disabled toggle keeps its on look
        {0, 0, 1, "219,253"},  // and its off look
    };
    for (const auto& c : cases) {
        button->enabled = c.enabled;
        button->pressed = c.pressed;
        button->toggle = c.toggle;
        const std::vector<std::string> parts = CallsOf(DrawLog(button), "DrawImagePart");
        if (*c.piece == '\0') {
            EXPECT_TRUE(parts.empty());
        } else {
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_EQ(parts[0], std::string("DrawImagePart(110,70,") + c.piece + ",54,16,img:1)");
        }
    }
    button->enabled = 0;
    button->toggle = 0;
    // After this call the disabled, non-toggle button draws its look from 300,300.
    button->SetGeometry(1, 300, 300, 54, 16, 0);
    EXPECT_EQ(CallsOf(DrawLog(button), "DrawImagePart")[0],
              "DrawImagePart(110,70,300,300,54,16,img:1)");

    // Under the mouse an enabled button shows its hover look; a disabled one does not.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->screen->mouse->x = 120;
    core->screen->mouse->y = 75;
    EXPECT_EQ(CallsOf(DrawLog(button), "DrawImagePart"),
              std::vector<std::string>{"DrawImagePart(110,70,300,300,54,16,img:1)"});
    button->enabled = 1;
    EXPECT_EQ(CallsOf(DrawLog(button), "DrawImagePart"),
              std::vector<std::string>{"DrawImagePart(110,70,219,269,54,16,img:1)"});
    // x 50 is left of the hit area, so the normal look comes back.
    core->screen->mouse->x = 50;
    EXPECT_EQ(CallsOf(DrawLog(button), "DrawImagePart"),
              std::vector<std::string>{"DrawImagePart(110,70,219,253,54,16,img:1)"});
}

TEST_F(ButtonTest, SetSkinMovesTheLooksAndKeepsTheirImage) {
    Button* button = host->AddCollapseButton();
    // Only the source positions change: the hover row becomes 112 and the pressed column 36, while
    // the looks keep image 1.
    button->SetSkin(0, 112, 18, 112, 36, 112, 18, 16);
    EXPECT_EQ(button->hoverSkin.sy, 112);
    EXPECT_EQ(button->pressedSkin.sx, 36);
    EXPECT_EQ(button->normalSkin.imageId, 1u);
}

TEST_F(ButtonTest, ACollapsedWindowDrawsOnlyItsTitleBarButtons) {
    host->AddCloseButton();
    host->AddPushButton(10, 170, 40, "");
    RecordingDriver::Take();
    host->DrawButtons();
    // Expanded, the close button and the push button each draw one piece.
    EXPECT_EQ(CallsOf(RecordingDriver::Take(), "DrawImagePart").size(), 2u);
    // Collapsed, the push button at offset y 170 is skipped and only the close button's piece at
    // 379,53 is drawn.
    host->collapsed = 1;
    host->DrawButtons();
    const std::vector<std::string> parts = CallsOf(RecordingDriver::Take(), "DrawImagePart");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], "DrawImagePart(379,53,0,80,18,16,img:1)");
}

}  // namespace
