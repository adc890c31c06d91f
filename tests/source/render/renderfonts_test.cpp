/*
 * Builds font packs byte by byte, writes them as Veltor.font and has the core load them. It then
 * checks what was registered: each font's spacing, line height and glyphs, the filtered copy 101
 * of font 1 and the image flags. It also checks the deciphered pixels, the error box and program
 * exit for a truncated pack, and that the sample font covers the full code page.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "support/packbytes.h"
#include "support/startup.h"

namespace {

// One font of a pack; the signed spacing and line height are written as 16-bit words.
struct PackFont {
    uint16_t id;
    int16_t letterSpacing, lineHeight;
    uint16_t width, height;
    std::vector<FontGlyphRecord> glyphs;
};

// Writes the version and font count, then each font's header, then its width * height * 4 pixel
// bytes from PatternBytes seeded by the id and padded up to a multiple of 8, then its glyph
// records of six 16-bit words each. For example, a 3 x 1 font's 12 pixel bytes become 16.
std::vector<uint8_t> FontPack(uint32_t version, const std::vector<PackFont>& fonts) {
    PackBytes pack;
    pack.U32(version).U16(uint16_t(fonts.size()));
    for (const PackFont& font : fonts) {
        const size_t size = size_t(font.width) * font.height * 4;
        pack.U16(font.id).U16(uint16_t(font.letterSpacing)).U16(uint16_t(font.lineHeight));
        pack.U16(font.width).U16(font.height).Raw(PatternBytes((size + 7) / 8 * 8, font.id));
        pack.U16(uint16_t(font.glyphs.size()));
        for (const FontGlyphRecord& r : font.glyphs) {
            pack.U16(r.code)
                .U16(r.glyph.sx)
                .U16(r.glyph.sy)
                .U16(r.glyph.width1)
                .U16(r.glyph.height1)
                .U16(r.glyph.advance);
        }
    }
    return pack.bytes;
}

// Compares byte for byte, so every field of the glyph counts.
bool SameGlyph(const FontGlyph& a, const FontGlyph& b) { return memcmp(&a, &b, sizeof a) == 0; }

class FontPackTest : public StartedCore {
protected:
    void LoadFonts() { core->render->LoadFonts(); }
};

// Font 1 is 3 x 2, so the copy's pixels are compared over 3 * 2 * 4 = 24 bytes; font 2's spacing
// of -1 checks that the sign survives the 16-bit word.
TEST_F(FontPackTest, RegistersEachFontAndAFilteredCopyOfFontOne) {
    const std::vector<PackFont> fonts = {
        {1, 1, 12, 3, 2, {{65, {0, 0, 4, 9, 5}}, {300, {7, 7, 7, 7, 7}}, {66, {4, 0, 3, 9, 4}}}},
        {2, -1, 16, 5, 1, {{65, {1, 1, 2, 2, 9}}}},
        {3, 0, 10, 1, 1, {}}};
    WriteDataFile("Veltor.font", FontPack(40, fonts));
    const uint32_t versionBefore = core->dataVersion;
    LoadFonts();

    // Loading adds the pack's version 40 to the data version instead of replacing it.
    EXPECT_EQ(core->dataVersion, versionBefore + 40);
    Font* one = core->GetFont(FontId::Small);
    Font* filtered = core->GetFont(FontId::SmallFiltered);
    Font* two = core->GetFont(FontId::Text);
    ASSERT_TRUE(one && filtered && two && core->GetFont(FontId::Large));
    EXPECT_EQ(one->letterSpacing, 1);
    EXPECT_EQ(two->letterSpacing, -1);
    EXPECT_EQ(two->lineHeight, 16);
    // Font 101 reads font 1's glyph table even though more fonts follow it in the pack.
    EXPECT_EQ(filtered->id, 101u);
    EXPECT_EQ(filtered->lineHeight, 12);
    for (int code = 0; code < 256; ++code) {
        EXPECT_TRUE(SameGlyph(filtered->glyphs[code], one->glyphs[code])) << code;
    }
    EXPECT_EQ(one->glyphs[66].advance, 4);
    EXPECT_EQ(one->glyphs[300 & 0xFF].advance, 0);  // the record with code 300 is ignored
    // Fonts 1 and 2 are created with flags 0: sampled as they are, the alpha mode left to the
    // pixels, whose alpha varies, so blended (3). The copy and the other fonts add linear
    // filtering (4).
    EXPECT_EQ(one->image->flags, 3u);
    EXPECT_EQ(two->image->flags, 3u);
    EXPECT_EQ(filtered->image->flags, 7u);
    EXPECT_EQ(core->GetFont(FontId::Large)->image->flags, 7u);
    ASSERT_NE(filtered->image, one->image);
    EXPECT_EQ(memcmp(filtered->image->pixels, one->image->pixels, 3 * 2 * 4), 0);
}

TEST_F(FontPackTest, GlyphPixelsAreDeciphered) {
    WriteDataFile("Veltor.font", FontPack(1, {{2, 0, 10, 3, 1, {}}}));
    LoadFonts();
    // The pack stored PatternBytes(16, 2) for the 3 x 1 font 2; deciphering the first 12 of the
    // same bytes gives what the loaded image must hold.
    std::vector<uint8_t> expected = PatternBytes(16, 2);
    Render::DecipherPixels(expected.data(), 12);
    EXPECT_EQ(memcmp(core->GetFont(FontId::Text)->image->pixels, expected.data(), 12), 0);
}

class BrokenFontPack : public FontPackTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(BrokenFontPack, EndsTheProgramWithTheLoadError) {
    // Cut the pack of one 3 x 1 font with two glyph records by the parameter's number of bytes:
    // into the glyph table, its count, the pixel padding and the font header.
    std::vector<uint8_t> pack =
        FontPack(1, {{1, 0, 10, 3, 1, {{65, {0, 0, 2, 2, 3}}, {66, {0, 0, 2, 2, 3}}}}});
    pack.resize(pack.size() - GetParam());
    WriteDataFile("Veltor.font", pack);
    EXPECT_THROW(LoadFonts(), ProgramExit);
    // The failed load must show exactly one message box naming the file before ProgramExit is
    // thrown.
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Failed to load \"Veltor.font\".");
}

// The whole pack is 58 bytes: 6 of version and count, 10 of font header, 16 pixel bytes, 2 of
// glyph count and 24 of records. So cuts of 1, 13, 25, 30, 40 and 48 leave it ending in the second
// record, the first record, the count, after the 12 real pixel bytes, inside the pixels and inside
// the header.
INSTANTIATE_TEST_SUITE_P(Cut, BrokenFontPack, ::testing::Values(1, 13, 25, 30, 40, 48));

TEST_F(FontPackTest, GeneratedFontsHoldEveryCodeOfTheCodePage) {
    CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.font", "Veltor.font");
    LoadFonts();
    for (uint32_t id : {1u, 2u, 101u}) {
        Font* font = core->GetFont(id);
        ASSERT_NE(font, nullptr) << id;
        EXPECT_GT(font->lineHeight, 0);
        // Every code from 32 to 255 needs a positive advance in fonts 1, 2 and 101 of the sample
        // font.
        for (int code = 32; code < 256; ++code) EXPECT_GT(font->glyphs[code].advance, 0) << code;
        EXPECT_GT(font->glyphs['A'].width1, 1);
    }
    // Font 2 (Text) must measure the same word wider than font 1 (Small).
    EXPECT_GT(core->GetFont(FontId::Text)->MeasureText("Veltor"),
              core->GetFont(FontId::Small)->MeasureText("Veltor"));
}

}  // namespace
