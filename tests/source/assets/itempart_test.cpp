#include "assets/itempart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/gfxcore.h"

namespace {

constexpr uint32_t Opaque = 0xFF808080, Clear = 0x00808080;

// The pixels of an image that show, row by row: '#' where the alpha is above 0, '.' elsewhere.
std::vector<std::string> Shown(GfxImage* image) {
    const int32_t w = GFX_ImageWidth(image), h = GFX_ImageHeight(image);
    const uint32_t* pixels = GFX_ImagePixels(image);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < h; ++y) {
        std::string row;
        for (int32_t x = 0; x < w; ++x) row += (pixels[y * w + x] >> 24) != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A marker rings every opaque pixel of the creature's images, all of them anchored at their
// bottom-right corners, with one pixel of room on every side; the opaque pixels stay clear.
TEST(MakeOutline, RingsTheOpaquePixelsOfEveryImageFromTheirTopRowsOn) {
    const uint32_t tall[6] = {Clear, Opaque, Clear, Clear, Clear, Clear};  // 3 x 2, top middle
    const uint32_t dot[1] = {Opaque};
    GfxImage* images[2] = {GFX_CreateImage(3, 2, tall, 12, 0, 0),
                           GFX_CreateImage(1, 1, dot, 4, 0, 0)};
    GfxImage* outline = MakeOutline({images[0], images[1]});
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(Shown(outline), (std::vector<std::string>{".###.", ".#.##", ".##.#", "..###"}));
    GFX_DeleteImage(outline);
    for (GfxImage* image : images) GFX_DeleteImage(image);
}

}  // namespace
