// What only the OpenGL driver does: its pixel format, texture sizes and pixel conversion, its
// lines, the entry points of its second texture unit and the overlay laid by it across frames,
// and how it reads the version and extension strings. What both drivers draw alike is in
// gfxdrivers_test.cpp.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "support/drivertest.h"

namespace {

using namespace DriverTest;

constexpr uint32_t AllFeatures = 0;
constexpr uint32_t Fallbacks =
    GfxInitOglNoMultitexture | GfxInitOglNoBgra | GfxInitOglNoFramebuffer;

class OpenGlDriver : public DriverFixture {
public:
    OpenGlDriver() : DriverFixture({"OpenGl", DriverOpenGL, AllFeatures}) {}
};

// Runs each test with every optional feature and with each of them switched off.
class OpenGl : public DriverFixture, public ::testing::WithParamInterface<uint32_t> {
public:
    OpenGl() : DriverFixture({"OpenGl", DriverOpenGL, GetParam()}) {}
};

INSTANTIATE_TEST_SUITE_P(, OpenGl, ::testing::Values(AllFeatures, Fallbacks),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return info.param == AllFeatures ? "AllFeatures" : "Fallbacks";
                         });

TEST_F(OpenGlDriver, RunsWithEightAlphaBits) {
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_EQ(alphaBits, 8);
}

TEST_F(OpenGlDriver, Image300x200GetsA512x256Texture) {
    GfxImage* image = Image(300, 200, std::vector<uint32_t>(300 * 200, 0xFF336699));
    GLint textureWidth = 0, textureHeight = 0;
    DrawScreen([&] {
        GfxDriver::DrawImage(0, 0, image);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    });
    EXPECT_EQ(textureWidth, 512);
    EXPECT_EQ(textureHeight, 256);
}

// Without BGRA transfer the pixels are converted on the processor, through the scratch buffer.
TEST_P(OpenGl, ImagesConvertThroughTheScratchBufferOnlyWithoutBgra) {
    GfxImage* image = Image(3, 2, std::vector<uint32_t>(6, 0xFF102030));
    GFX_FreeScratchBuffer();
    DrawScreen([&] { GfxDriver::DrawImage(10, 10, image); });
    EXPECT_EQ(gfxState.scratchSize > 0, GetParam() == Fallbacks);
    EXPECT_TRUE(BlockIs(Screen(), 10, 10, 13, 12, 0xFF102030));
}

TEST_P(OpenGl, LinesCoverThePixelsBetweenTheirEnds) {
    DrawScreen([] {
        GfxDriver::DrawLine(0, 0, 10, 0, 0xFFFFFFFF, 3);
        GfxDriver::DrawLine(5, 5, 5.5f, 5.9f, 0xFFFFFFFF, 3);
        GfxDriver::DrawLine(30, 10, 30, 20, 0xFFFFFFFF, 3);
        GfxDriver::DrawLineGradient(50, 50, 50.5f, 50.5f, 0xFF000000, 0xFFFFFFFF, 3);
    });
    const Pixels screen = Screen();
    const auto lit = [](int x, int y) {
        const bool horizontal = y == 0 && x <= 10;
        const bool dot = x == 5 && y == 5;
        const bool vertical = x == 30 && y >= 10 && y <= 20;
        return horizontal || dot || vertical ? 0xFFFFFFFF : ClearColour;
    };
    EXPECT_TRUE(BlockIs(screen, 0, 0, 40, 30, lit));
    EXPECT_EQ(screen.at(50, 50), 0xFF7F7F7Fu);  // a short gradient line is its average
    EXPECT_EQ(screen.at(51, 50), ClearColour);
}

// The entry points a test takes away: the driver's lookups of them answer null.
std::vector<std::string> hiddenEntryPoints;

PROC WINAPI LookUpUnlessHidden(LPCSTR name) {
    for (const std::string& hidden : hiddenEntryPoints) {
        if (hidden == name) return nullptr;
    }
    return wglGetProcAddress(name);
}

// The second texture unit is taken from OpenGL 1.3 or else from GL_ARB_multitexture, each with
// its glActiveTexture, glMultiTexCoord2f and glMultiTexCoord2i, and glClientActiveTexture, which
// the driver's vertex arrays need; without them the overlay is sampled on the processor.
TEST_F(OpenGlDriver, TheSecondTextureUnitNeedsAllItsEntryPoints) {
    const struct {
        std::vector<std::string> hidden;
        bool secondUnit;
    } cases[] = {
        {{}, true},
        {{"glMultiTexCoord2i"}, true},  // the extension's serve
        {{"glMultiTexCoord2i", "glMultiTexCoord2iARB"}, false},
        {{"glMultiTexCoord2f", "glMultiTexCoord2fARB"}, false},
        {{"glActiveTexture", "glActiveTextureARB"}, false},
        {{"glClientActiveTexture", "glClientActiveTextureARB"}, false},
    };
    oglGetProcAddress = LookUpUnlessHidden;
    for (const auto& c : cases) {
        hiddenEntryPoints = c.hidden;
        Load(DriverOpenGL, AllFeatures);
        GfxOverlay* overlay = Overlay();
        bool sampled = false;
        DrawScreen([&] {
            GFX_ApplyOverlay(overlay);
            sampled = gfxState.sampling.overlay == overlay;
            GFX_ApplyOverlay(nullptr);
        });
        EXPECT_EQ(!sampled, c.secondUnit) << ::testing::PrintToString(c.hidden);
    }
    oglGetProcAddress = wglGetProcAddress;
    hiddenEntryPoints.clear();
}

// Through the second texture unit an overlay left applied at a frame's end stays laid on the
// drawing until it is taken off, and follows a new rectangle given in a later frame.
TEST_F(OpenGlDriver, AnOverlayLeftAppliedFollowsItsRectangleInLaterFrames) {
    GfxOverlay* overlay = Overlay();
    const std::vector<uint32_t> white(4, 0xFFFFFFFF);
    GFX_SetOverlayRect(overlay, 0, 0, 16, 16);
    GFX_UpdateOverlay(overlay, 0xFF000000, 2, 2, white.data(), 8);
    DrawScreen([&] {
        GFX_ApplyOverlay(overlay);
        GfxDriver::FillRect(0, 0, 16, 16, 0xFFFFFFFF, 3);
    });
    ASSERT_EQ(gfxState.sampling.overlay, nullptr);  // laid by the second unit
    DrawScreen([&] {
        GFX_SetOverlayRect(overlay, 100, 100, 16, 16);
        GfxDriver::FillRect(100, 100, 16, 16, 0xFFFFFFFF, 3);  // inside the 2 x 2 pixels
        GfxDriver::FillRect(0, 0, 16, 16, 0xFFFFFFFF, 3);      // outside: the outside colour
        GFX_ApplyOverlay(nullptr);
        GfxDriver::FillRect(200, 100, 16, 16, 0xFFFFFFFF, 3);
    });
    const Pixels screen = Screen();
    EXPECT_TRUE(BlockIs(screen, 100, 100, 116, 116, 0xFFFFFFFF));
    EXPECT_TRUE(BlockIs(screen, 0, 0, 16, 16, 0xFF000000));
    EXPECT_TRUE(BlockIs(screen, 200, 100, 216, 116, 0xFFFFFFFF));
}

BOOL WINAPI RefuseToPresent(HDC) { return FALSE; }

// A frame the window refuses to present is said in a box, and the driver makes way for the null
// driver; the box names the framebuffer version of the render targets.
TEST_F(OpenGlDriver, AFrameThatCannotBePresentedUnloadsTheDriverWithABox) {
    static std::vector<std::string> boxes;
    gfxMessageBox = [](const char* title, const char* text) {
        boxes.push_back(std::string(title) + "|" + text);
    };
    oglSwapBuffers = RefuseToPresent;
    const struct {
        uint32_t flags;
        const char* box;
    } cases[] = {
        {AllFeatures, "Veltor - Graphic Driver Error|Unloading driver - PBO2"},
        {GfxInitOglNoFramebuffer, "Veltor - Graphic Driver Error|Unloading driver"},
    };
    for (const auto& c : cases) {
        Load(DriverOpenGL, c.flags);
        boxes.clear();
        DrawScreen([] { GfxDriver::FillRect(0, 0, 10, 10, 0xFFFFFFFF, 3); });
        EXPECT_EQ(boxes, std::vector<std::string>{c.box});
        EXPECT_EQ(GfxDriver::GetDriverId(), DriverNull) << c.box;
    }
    oglSwapBuffers = SwapBuffers;
}

TEST(OpenGlStrings, VersionsAreReadFromTheirStart) {
    const struct {
        const char* text;
        OglVersion version;
    } cases[] = {
        {"2.1 Mesa 7.0", {2, 1, 0}},
        {"4.6.0 NVIDIA 535.1", {4, 6, 0}},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", {4, 5, 0}},
        {"1.2.1", {1, 2, 1}},
        {"1.2.3.4", {0, 0, 0}},
        {"3", {0, 0, 0}},
        {"3.", {0, 0, 0}},
        {"3.0a", {0, 0, 0}},
        {"OpenGL ES 3.2", {0, 0, 0}},
        {"", {0, 0, 0}},
        {nullptr, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const OglVersion v = OGL_ParseVersion(c.text);
        EXPECT_EQ(v.major, c.version.major) << (c.text ? c.text : "null");
        EXPECT_EQ(v.minor, c.version.minor) << (c.text ? c.text : "null");
        EXPECT_EQ(v.release, c.version.release) << (c.text ? c.text : "null");
    }
}

TEST(OpenGlStrings, ExtensionNamesMatchWholeWordsOnly) {
    const struct {
        const char* list;
        bool listed;
    } cases[] = {
        {"GL_EXT_bgra", true},
        {"GL_EXT_bgra GL_ARB_multitexture", true},
        {"GL_ARB_multitexture GL_EXT_bgra", true},
        {"GL_A GL_EXT_bgra GL_B", true},
        {"GL_EXT_bgra_extended GL_B", false},
        {"XGL_EXT_bgra GL_B", false},
        {"GL_EXT_bgra2 GL_EXT_bgra", true},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OGL_ListsName(c.list, "GL_EXT_bgra"), c.listed) << (c.list ? c.list : "null");
    }
}

}  // namespace
