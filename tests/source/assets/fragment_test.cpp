/*
 * Checks that shapes loaded from the generated sample data build frame images and light masks
 * matching, pixel for pixel, the expectation files the tools write, and that building and
 * releasing images per colour key balance out. Bytes reads those files as little-endian fields,
 * and the helpers walk a shape's ranges, slots, views, cells, layers and keyframes to reach a
 * keyframe or count them. Images must be built for a key before they are read, and each build is
 * paired with one release.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/shapes.h"
#include "driver/gfxcore.h"
#include "support/spritedata.h"

namespace {

// Shape ids in the sample data, looked up with Find.
constexpr uint32_t EveryField = 1000, TinySprite = 1005, WideSprite = 1006;

// Little-endian fields of the tools' expectation files.
class Bytes {
public:
    explicit Bytes(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(file), {});
    }
    bool More() const { return at < data.size(); }
    // Assembles size bytes low byte first, so bytes 0x34 0x12 with size 2 give 0x1234; data.at
    // throws if the file is shorter than the fields read.
    uint32_t Take(int size) {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i) value |= uint32_t(uint8_t(data.at(at++))) << (8 * i);
        return value;
    }
    std::vector<uint32_t> Pixels(size_t count) {
        std::vector<uint32_t> pixels(count);
        for (uint32_t& pixel : pixels) pixel = Take(4);
        return pixels;
    }

private:
    std::vector<char> data;
    size_t at = 0;
};

ShapeAnimation* AnimationOfSlot(const ShapeRange& range, uint32_t slot) {
    // Slots at or past SlotCount address the range's extras, so slot SlotCount + 1 is extras[1];
    // at throws on a slot beyond them.
    return slot < SlotCount ? range.slots[slot] : range.extras.at(slot - SlotCount).get();
}

// Counts keyframes only in animations the range holds itself: slots flagged borrowed are skipped
// and extras always count. The main test needs this total to equal the frame records listed for
// each built key.
size_t OwnedKeyframes(const Shape& shape) {
    size_t count = 0;
    for (const auto& range : shape.ranges) {
        std::vector<const ShapeAnimation*> animations;
        for (uint32_t slot = 0; slot < SlotCount; ++slot)
            if (range->slots[slot] && !range->borrowed[slot])
                animations.push_back(range->slots[slot]);
        for (const auto& extra : range->extras) animations.push_back(extra.get());
        for (const ShapeAnimation* animation : animations)
            for (const auto& view : animation->views)
                for (const auto& cell : view->cells)
                    for (const auto& layer : cell->layers) count += layer->keyframes.size();
    }
    return count;
}

// Follows index 0 at every level under the idle slot; images.at throws if the key was never built.
GfxImage* FirstImage(const Shape& shape, uint32_t key) {
    return shape.ranges[0]->slots[SlotIdle]->views[0]->cells[0]->layers[0]->keyframes[0]->images.at(
        key);
}

using FrameImagesTest = SpriteData;

// Every frame image of the generated data, for a few colour keys, as the tools compose it.
TEST_F(FrameImagesTest, EqualTheToolsCompositionPixelForPixel) {
    auto shapes = Load("sample");
    Bytes frames(TestDataPath("sprites/sample/frames.bin"));
    // Each record is id, key, range, slot, view (one byte each after the two 4-byte fields), a
    // 2-byte cell, one-byte layer and keyframe, 2-byte width and height, then width times height
    // 4-byte pixels.
    const uint32_t total = frames.Take(4);
    // Keeps an empty or truncated expectation file from passing with nothing compared.
    ASSERT_GT(total, 500u);
    std::map<std::pair<uint32_t, uint32_t>, size_t> compared;
    for (uint32_t n = 0; n < total; ++n) {
        const uint32_t id = frames.Take(4), key = frames.Take(4);
        const uint32_t range = frames.Take(1), slot = frames.Take(1), view = frames.Take(1);
        const uint32_t cell = frames.Take(2), layer = frames.Take(1), keyframe = frames.Take(1);
        const uint32_t width = frames.Take(2), height = frames.Take(2);
        const std::vector<uint32_t> expected = frames.Pixels(size_t(width) * height);
        const std::string where = "shape " + std::to_string(id) + " key " + std::to_string(key) +
                                  " at " + std::to_string(range) + "/" + std::to_string(slot) +
                                  "/" + std::to_string(view) + "/" + std::to_string(cell) + "/" +
                                  std::to_string(layer) + "/" + std::to_string(keyframe);
        Shape* shape = shapes->Find(id);
        ASSERT_NE(shape, nullptr) << where;
        // Builds only on a key's first record; a second build would need a second release before
        // the release loop could empty colorCounts.
        if (compared[{id, key}]++ == 0) shape->BuildImages(key);
        const ShapeAnimation* animation = AnimationOfSlot(*shape->ranges.at(range), slot);
        const ShapeKeyframe& frame =
            *animation->views.at(view)->cells.at(cell)->layers.at(layer)->keyframes.at(keyframe);
        GfxImage* image = frame.images.at(key);
        ASSERT_EQ(GFX_ImageWidth(image), int32_t(width)) << where;
        ASSERT_EQ(GFX_ImageHeight(image), int32_t(height)) << where;
        const uint32_t* pixels = GFX_ImagePixels(image);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(pixels[i], expected[i])
                << where << " pixel " << i % width << "," << i / width;
    }
    // Every byte of the expectation file must be consumed, so the field layout above stays in step
    // with the tools.
    EXPECT_FALSE(frames.More());
    for (const auto& [shapeAndKey, count] : compared)
        EXPECT_EQ(count, OwnedKeyframes(*shapes->Find(shapeAndKey.first)))
            << "shape " << shapeAndKey.first;

    Bytes lights(TestDataPath("sprites/sample/lights.bin"));
    // Light records are id, one-byte light index, 2-byte width and height, then the mask pixels.
    for (uint32_t n = lights.Take(4); n > 0; --n) {
        const uint32_t id = lights.Take(4), index = lights.Take(1), width = lights.Take(2),
                       height = lights.Take(2);
        const ShapeLight& light = *shapes->Find(id)->lights.at(index);
        EXPECT_EQ(light.width, width);
        EXPECT_EQ(light.height, height);
        EXPECT_EQ(light.mask, lights.Pixels(size_t(width) * height))
            << "light " << index << " of " << id;
    }

    for (const auto& [shapeAndKey, count] : compared)
        shapes->Find(shapeAndKey.first)->ReleaseImages(shapeAndKey.second);
    for (const auto& [shapeAndKey, count] : compared)
        EXPECT_TRUE(shapes->Find(shapeAndKey.first)->colorCounts.empty());
    EXPECT_TRUE(shapes->Find(EveryField)->lights.at(0)->mask.empty());
}

// The 3 x 3 sprite's block is the last thing in the pixel file: reading it takes 36 bytes
// rounded up to 40, deciphered as five blocks, and leaves nothing behind.
TEST_F(FrameImagesTest, ThreeByThreeSpriteReadsFortyBytes) {
    auto shapes = Load("sample");
    Shape* tiny = shapes->Find(TinySprite);
    tiny->BuildImages(0);
    EXPECT_TRUE(shapes->shapesFile->Finished());
    const uint32_t* pixels = GFX_ImagePixels(FirstImage(*tiny, 0));
    // Rows here are 32 pixels wide: row 31 column 31 is the bottom-right corner, and row 28 column
    // 28 lies just outside a 3 x 3 block ending there.
    EXPECT_EQ(pixels[31 * 32 + 31] >> 24,
              255u);  // the ninth pixel, deciphered from the padded block
    EXPECT_EQ(pixels[28 * 32 + 28], 0u);
    tiny->ReleaseImages(0);
}

TEST_F(FrameImagesTest, WideSpriteFillsTheBottomRightOfTwoTiles) {
    auto shapes = Load("sample");
    Shape* wide = shapes->Find(WideSprite);
    wide->BuildImages(0);
    GfxImage* image = FirstImage(*wide, 0);
    ASSERT_EQ(GFX_ImageWidth(image), 64);
    ASSERT_EQ(GFX_ImageHeight(image), 32);
    const uint32_t* pixels = GFX_ImagePixels(image);
    // Opaque at column 31 row 12 but empty at row 11 and column 30, the sprite spans columns 31 to
    // 63 and rows 12 to 31, crossing the 32-pixel tile line.
    EXPECT_EQ(pixels[31 * 64 + 63] >> 24, 255u);
    EXPECT_EQ(pixels[12 * 64 + 31] >> 24, 255u);
    EXPECT_EQ(pixels[11 * 64 + 63], 0u);
    EXPECT_EQ(pixels[31 * 64 + 30], 0u);
    wide->ReleaseImages(0);
}

TEST_F(FrameImagesTest, AColourKeyBuiltTwiceNeedsTwoReleases) {
    auto shapes = Load("sample");
    Shape* wide = shapes->Find(WideSprite);
    const auto& images =
        wide->ranges[0]->slots[SlotIdle]->views[0]->cells[0]->layers[0]->keyframes[0]->images;
    wide->BuildImages(7);
    // Each key is reference counted: the image survives the first release and is removed only on
    // the second.
    GfxImage* first = images.at(7);
    wide->BuildImages(7);
    EXPECT_EQ(images.at(7), first);  // built once
    wide->ReleaseImages(7);
    EXPECT_EQ(images.count(7), 1u);
    wide->ReleaseImages(7);
    EXPECT_EQ(images.count(7), 0u);
    wide->ReleaseImages(7);  // a key nobody holds is left alone
    EXPECT_TRUE(wide->colorCounts.empty());
}

TEST(LayOver, BlendRule) {
    // The first colour is laid over the second: white at alpha 0x80 over opaque black gives 0x80
    // in each channel; an opaque top wins; two transparent colours give zero.
    EXPECT_EQ(LayOver(0x80FFFFFF, 0xFF000000), 0xFF808080u);
    EXPECT_EQ(LayOver(0xFF123456, 0xFFABCDEF), 0xFF123456u);
    EXPECT_EQ(LayOver(0x00FFFFFF, 0x00123456), 0u);
    EXPECT_EQ(LayOver(0x40FF0000, 0), 0x40FF0000u);
}

}  // namespace
