/*
 * Checks the two built-in palettes that Palettes exposes through Find. Ids 0 and 1 exist and id 2
 * gives nullptr. ColorOfKeyByte ANDs the key byte with indexMask (127) before it indexes colors.
 * Because of that mask, entries 128 to 255 of the colour table can never be reached through a key
 * byte, and the tests check that those entries hold zero. Palette 1 is compared shade by shade
 * with RampColours. Palette 0 is checked as a keep-or-clear table.
 */
#include <gtest/gtest.h>

#include "assets/palettes.h"

namespace {

// Palette 1's colours 0 to 127: sixteen ramps of eight opaque shades, light to dark.
constexpr uint32_t RampColours[128] = {
    // 0-7
    0xFFFCFCFC,
    0xFFD5D5D5,
    0xFFB5B5B5,
    0xFF828282,
    0xFF5A5A5A,
    0xFF484848,
    0xFF282828,
    0xFF161616,
    // 8-15
    0xFFCBAD85,
    0xFFB3874D,
    0xFF966D38,
    0xFF7F5723,
    0xFF6D3A1B,
    0xFF5A2C10,
    0xFF441D06,
    0xFF301302,
    // 16-23
    0xFFEFD8C5,
    0xFFEEC09A,
    0xFFF2AF76,
    0xFFF78F39,
    0xFFF87120,
    0xFFC85B20,
    0xFF8C3C20,
    0xFF5F310B,
    // 24-31
    0xFFEEE5C5,
    0xFFECDB9A,
    0xFFEFD576,
    0xFFF2CB39,
    0xFFF1BF20,
    0xFFC39A20,
    0xFF886A20,
    0xFF5D4C0B,
    // 32-39
    0xFFE3E5C5,
    0xFFD6DB9A,
    0xFFCED576,
    0xFFC0CB39,
    0xFFAFBF20,
    0xFF8E9A20,
    0xFF616A20,
    0xFF474C0B,
    // 40-47
    0xFFD2E5C5,
    0xFFB4DB9A,
    0xFF9DD576,
    0xFF75CB39,
    0xFF4EBF20,
    0xFF3F9A20,
    0xFF276A20,
    0xFF254C0B,
    // 48-55
    0xFFCFE5DB,
    0xFFAEDBC5,
    0xFF94D5B6,
    0xFF67CB9B,
    0xFF3CBF81,
    0xFF319A68,
    0xFF1D6A45,
    0xFF1F4C36,
    // 56-63
    0xFFCFE5E5,
    0xFFAED8DA,
    0xFF94D2D4,
    0xFF67C6C9,
    0xFF3CB8BC,
    0xFF319497,
    0xFF1D6768,
    0xFF1F494B,
    // 64-71
    0xFFCFDBE5,
    0xFFAEC5DA,
    0xFF94B5D4,
    0xFF6799C9,
    0xFF3C7EBC,
    0xFF316597,
    0xFF1D4468,
    0xFF1F364B,
    // 72-79
    0xFFCFCEE5,
    0xFFAEACDA,
    0xFF9490D4,
    0xFF6760C9,
    0xFF3C33BC,
    0xFF312A97,
    0xFF1D1768,
    0xFF1F1D4B,
    // 80-87
    0xFFD6C5E5,
    0xFFBC9BDA,
    0xFFA977D4,
    0xFF863BC9,
    0xFF6403BC,
    0xFF510297,
    0xFF352068,
    0xFF2D0C4B,
    // 88-95
    0xFFE1C5E5,
    0xFFD19BDA,
    0xFFC777D4,
    0xFFB53BC9,
    0xFFA203BC,
    0xFF830297,
    0xFF592068,
    0xFF420C4B,
    // 96-103
    0xFFECC5E5,
    0xFFE79BDA,
    0xFFE877D4,
    0xFFE83BC9,
    0xFFE403BC,
    0xFFB80297,
    0xFF812068,
    0xFF580C4B,
    // 104-111
    0xFFEFC5D7,
    0xFFEE9BBE,
    0xFFF277AC,
    0xFFF73B8B,
    0xFFF8036B,
    0xFFC80256,
    0xFF8C2039,
    0xFF5F0C2F,
    // 112-119
    0xFFEFC5D0,
    0xFFEE9BAF,
    0xFFF27795,
    0xFFF73B68,
    0xFFF8033D,
    0xFFC80232,
    0xFF8C201F,
    0xFF5F0C20,
    // 120-127
    0xFFEFC7C5,
    0xFFEE9E9A,
    0xFFF27C76,
    0xFFF74239,
    0xFFF80C20,
    0xFFC80920,
    0xFF8C0120,
    0xFF5F0F0B,
};

// Find has no fallback for an unknown id. Id 2 yields nullptr rather than wrapping round to
// palette 0 or clamping to palette 1.
TEST(Palettes, FindsTheTwoBuiltInPalettesOnly) {
    const Palettes palettes;
    ASSERT_NE(palettes.Find(0), nullptr);
    ASSERT_NE(palettes.Find(1), nullptr);
    EXPECT_EQ(palettes.Find(1)->id, 1u);
    EXPECT_EQ(palettes.Find(2), nullptr);
}

// Each key byte is masked before the lookup. For 128, 128 & 127 = 0, so it gives colour 0, the
// lightest shade of the first ramp. For 255, 255 & 127 = 127, the darkest shade of the last ramp.
// For 44, the index stays 44, the fifth shade of ramp 40-47. colors[128] can be read directly from
// the array, but it holds zero.
TEST(Palettes, RampPaletteMasksTheKeyByte) {
    const Palettes palettes;
    const Palette& ramps = *palettes.Find(1);
    EXPECT_EQ(ramps.indexMask, 127);
    EXPECT_EQ(ramps.ColorOfKeyByte(0), 0xFFFCFCFCu);
    EXPECT_EQ(ramps.ColorOfKeyByte(128), 0xFFFCFCFCu);
    EXPECT_EQ(ramps.ColorOfKeyByte(255), 0xFF5F0F0Bu);
    EXPECT_EQ(ramps.ColorOfKeyByte(44), 0xFF4EBF20u);
    EXPECT_EQ(ramps.colors[128], 0u);
}

// The loop covers all 128 indices. Each index is tried directly and again with the top bit set.
// The loop also checks that the matching upper-half entry, colors[128 + i], is zero. Together
// these show the upper half of the 256-entry table is unused.
TEST(Palettes, RampPaletteHoldsEveryShadeAndNothingPastThem) {
    const Palettes palettes;
    const Palette& ramps = *palettes.Find(1);
    for (int i = 0; i < 128; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ramps.colors[i], RampColours[i]);
        EXPECT_EQ(ramps.ColorOfKeyByte(uint8_t(i)), RampColours[i]);
        EXPECT_EQ(ramps.ColorOfKeyByte(uint8_t(128 + i)), RampColours[i]);  // the top bit masked
        EXPECT_EQ(ramps.colors[128 + i], 0u);
    }
}

// Palette 0 uses the same mask of 127. So ColorOfKeyByte(128) reads index 0 and yields 0, just as
// key byte 0 does.
TEST(Palettes, PaletteZeroKeepsOrClears) {
    const Palettes palettes;
    const Palette& keep = *palettes.Find(0);
    EXPECT_EQ(keep.indexMask, 127);
    EXPECT_EQ(keep.ColorOfKeyByte(0), 0u);
    EXPECT_EQ(keep.ColorOfKeyByte(1), 0xFFFFFFFFu);
    EXPECT_EQ(keep.ColorOfKeyByte(127), 0xFFFFFFFFu);
    EXPECT_EQ(keep.ColorOfKeyByte(128), 0u);
    // Colour 0 clears, 1 to 127 keep, 128 to 255 are clear.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(keep.colors[i], i >= 1 && i <= 127 ? 0xFFFFFFFFu : 0u) << "colour " << i;
}

}  // namespace
