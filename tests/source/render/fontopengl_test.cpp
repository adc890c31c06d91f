// A line of text drawn with a sample font through the OpenGL driver into a render target and read
// back: glyph pixels where the layout puts them, in the text's colour, and nothing elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "support/packbytes.h"
#include "support/startup.h"

namespace {

constexpr int32_t TargetWidth = 200, TargetHeight = 24;
constexpr uint32_t Background = 0xFF000000, TextColour = 0xFF30C050;

class FontOpenGl : public StartedCore {
protected:
    void SetUp() override {
        StartedCore::SetUp();
        GFX_Init(DriverOpenGL, 0, 'F');
        GFX_Configure(640, 480, 0, 4);
        GFX_FlushConfig();
    }
    void TearDown() override {
        GFX_DeleteRenderTarget(target);
        StartedCore::TearDown();
    }

    std::vector<uint32_t> DrawAndReadBack(Font* font, int32_t x, int32_t y,
                                          const std::string& text) {
        target = GFX_CreateRenderTarget(TargetWidth, TargetHeight, Background, 0, 0);
        GFX_BeginFrame(target);
        font->DrawText(x, y, text, TextColour);
        GFX_EndFrame();
        std::vector<uint32_t> pixels(TargetWidth * TargetHeight);
        GFX_ReadRenderTarget(target, 0, 0, TargetWidth, TargetHeight, pixels.data(),
                             TargetWidth * 4);
        return pixels;
    }

    GfxRenderTarget* target = nullptr;
};

TEST_F(FontOpenGl, GlyphsLandWhereTheLayoutPutsThemInTheTextColour) {
    ASSERT_EQ(GfxDriver::GetDriverId(), DriverOpenGL) << "the OpenGL driver did not start";
    CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.font", "Veltor.font");
    core->render->LoadFonts();
    Font* font = core->GetFont(FontId::Small);
    ASSERT_NE(font, nullptr);

    const int32_t x = 3, y = 5;
    const std::string text = "Veltor: fog & 42 ways";
    const std::vector<uint32_t> drawn = DrawAndReadBack(font, x, y, text);
    ASSERT_EQ(GFX_ErrorCount(), 0);

    // What the glyphs should leave: each glyph's box blended over what is there in the order of
    // the text, a texel giving the text colour times its own colour at its alpha (the sample
    // font's ink is white, its rim black).
    std::vector<int> covered(drawn.size(), 0), alpha(drawn.size(), 0);
    std::vector<std::array<double, 3>> want(drawn.size(), {0, 0, 0});
    int32_t pen = x;
    for (unsigned char c : text) {
        const FontGlyph& g = font->glyphs[c];
        for (int j = 0; c >= 33 && j < g.height1 - 1; ++j) {
            for (int i = 0; i < g.width1 - 1; ++i) {
                const int px = pen + i, py = y + j;
                if (px < 0 || px >= TargetWidth || py < 0 || py >= TargetHeight) continue;
                const size_t p = size_t(py) * TargetWidth + px;
                const uint32_t texel =
                    font->image->pixels[(g.sy + j) * font->image->width + g.sx + i];
                const double a = (texel >> 24) / 255.0;
                for (int k = 0; k < 3; ++k) {
                    const int shift = 8 * k;
                    const double source =
                        ((TextColour >> shift) & 0xFF) * ((texel >> shift) & 0xFF) / 255.0;
                    want[p][k] = source * a + want[p][k] * (1 - a);
                }
                covered[p] = 1;
                alpha[p] = std::max<int>(alpha[p], texel >> 24);
            }
        }
        pen += font->CharWidth(c);
    }
    ASSERT_LT(pen, TargetWidth);

    // Over the opaque black target.
    int inked = 0;
    for (size_t p = 0; p < drawn.size(); ++p) {
        SCOPED_TRACE(testing::Message() << "pixel " << p % TargetWidth << "," << p / TargetWidth);
        if (!covered[p]) {
            ASSERT_EQ(drawn[p] & 0xFFFFFF, Background & 0xFFFFFF);
        }
        inked += alpha[p] >= 128;
        for (int k = 0; k < 3; ++k) {
            const int got = (drawn[p] >> (8 * k)) & 0xFF;
            ASSERT_LE(std::abs(got - want[p][k]), 2.5);
        }
    }
    EXPECT_GT(inked, 100);
}

}  // namespace
