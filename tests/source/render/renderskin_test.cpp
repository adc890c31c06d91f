/*
 * Tests Render::LoadSkin on data/Veltor.skin. Each test writes a pack built in memory or copied
 * from sample data, loads it into a new Render, and compares what GetImage returns with the
 * expected sizes, flags and pixels. The expected pixels come from running Render::DecipherPixels
 * over the same pattern bytes, so no key appears in the tests. The pack is a u32 version and a u16
 * image count, then for each image a u16 id, width and height followed by its pixel bytes padded
 * to whole 8-byte blocks. Broken or missing packs must end the program with a single error box.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/packbytes.h"
#include "support/startup.h"

namespace {

struct SkinImage {
    uint16_t id, width, height;
};

// A pack with a block of pattern bytes per image as its "enciphered" pixels. The key stays inside
// the client: the expected pixels are what Render::DecipherPixels makes of the same bytes.
std::vector<uint8_t> SkinPack(uint32_t version, const std::vector<SkinImage>& images) {
    PackBytes pack;
    pack.U32(version).U16(uint16_t(images.size()));
    for (const SkinImage& image : images) {
        const size_t size = size_t(image.width) * image.height * 4;
        pack.U16(image.id).U16(image.width).U16(image.height);
        // PatternBytes gets the image id, so ExpectedPixels can rebuild the same block for that
        // image.
        pack.Raw(PatternBytes((size + 7) / 8 * 8, image.id));
    }
    return pack.bytes;
}

std::vector<uint8_t> ExpectedPixels(const SkinImage& image) {
    const size_t size = size_t(image.width) * image.height * 4;
    // The whole padded block is made, but only its first size bytes are deciphered and kept,
    // matching what the loader stores.
    std::vector<uint8_t> block = PatternBytes((size + 7) / 8 * 8, image.id);
    Render::DecipherPixels(block.data(), uint32_t(size));
    block.resize(size);
    return block;
}

uint32_t PixelAt(const GfxImage* image, int x, int y) {
    // Row-major, no bounds check.
    return image->pixels[y * image->width + x];
}

size_t ImageRecordCount() {
    size_t count = 0;
    // Counts the records on gfxState.images, to see how many a load adds.
    for (GfxImage* image = gfxState.images; image; image = image->next) ++count;
    return count;
}

class SkinPackTest : public StartedCore {
protected:
    void TearDown() override {
        delete render;
        StartedCore::TearDown();
    }

    // Loads data/Veltor.skin into a fresh image table.
    void Load() {
        // A new Render for each load gives a fresh image table.
        render = new Render(core);
        render->LoadSkin();
    }

    Render* render = nullptr;
};

TEST_F(SkinPackTest, SmallImagesConsumeWholeBlocksAndTheNextRecordStillParses) {
    const std::vector<SkinImage> images = {{11, 1, 1}, {12, 2, 1}, {13, 3, 1}, {14, 1, 2}};
    const std::vector<uint8_t> pack = SkinPack(7, images);
    // 4 + 2 header bytes; 6 bytes of record header each; pixel blocks of 8, 8, 16 and 8 bytes.
    ASSERT_EQ(pack.size(), 6u + 4 * 6 + 8 + 8 + 16 + 8);
    WriteDataFile("Veltor.skin", pack);
    const uint32_t versionBefore = core->dataVersion;
    Load();

    // The pack's version 7 is added to dataVersion rather than replacing it.
    EXPECT_EQ(core->dataVersion, versionBefore + 7);
    for (const SkinImage& expected : images) {
        SCOPED_TRACE(expected.id);
        const GfxImage* image = render->GetImage(expected.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, expected.width);
        EXPECT_EQ(image->height, expected.height);
        const std::vector<uint8_t> pixels = ExpectedPixels(expected);
        EXPECT_EQ(memcmp(image->pixels, pixels.data(), pixels.size()), 0);
    }
}

TEST_F(SkinPackTest, LinearFilteringOnlyForTheIdsThatAskForIt) {
    WriteDataFile(
        "Veltor.skin",
        SkinPack(
            1, {{1, 2, 2}, {5, 2, 2}, {6, 2, 2}, {7, 2, 2}, {8, 2, 2}, {100, 2, 2}, {101, 2, 2}}));
    Load();
    // 500 is the generated disc mask, which is linear even though this pack has no image 500.
    for (uint16_t id : {5, 6, 7, 100, 101, 500}) {
        EXPECT_NE(render->GetImage(id)->flags & GfxFlagLinear, 0u) << id;
    }
    for (uint16_t id : {1, 8}) EXPECT_EQ(render->GetImage(id)->flags & GfxFlagLinear, 0u) << id;
}

TEST_F(SkinPackTest, EmptyPackStillHasTheDiscMask) {
    WriteDataFile("Veltor.skin", SkinPack(3, {}));
    Load();
    const GfxImage* disc = render->GetImage(500);
    ASSERT_NE(disc, nullptr);
    ASSERT_EQ(disc->width, 200);
    ASSERT_EQ(disc->height, 200);
    // Transparent inside the radius (distances 0 and 99), opaque black from 100 on.
    EXPECT_EQ(PixelAt(disc, 100, 100), 0x00000000u);
    EXPECT_EQ(PixelAt(disc, 199, 100), 0x00000000u);
    EXPECT_EQ(PixelAt(disc, 0, 100), 0xFF000000u);
    EXPECT_EQ(PixelAt(disc, 100, 0), 0xFF000000u);
    // The corners lie about 141 pixels from the centre, outside the radius.
    for (int corner : {0, 199}) EXPECT_EQ(PixelAt(disc, corner, corner), 0xFF000000u);
}

TEST_F(SkinPackTest, LaterImageOfAnIdWinsAndTheEarlierIsFreed) {
    WriteDataFile("Veltor.skin", SkinPack(1, {{3, 1, 1}, {3, 4, 2}, {500, 1, 1}}));
    const size_t recordsBefore = ImageRecordCount();
    Load();
    EXPECT_EQ(render->GetImage(3)->width, 4);
    EXPECT_EQ(render->GetImage(500)->width, 200);  // the generated mask replaces the pack's
    // Only two records are added: the later image 3, after the earlier one is freed, and the
    // generated 500, which replaces the pack's own.
    EXPECT_EQ(ImageRecordCount(), recordsBefore + 2);
}

struct BrokenPack {
    const char* what;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t drop) {
    // drop must not exceed the size.
    bytes.resize(bytes.size() - drop);
    return bytes;
}

class BrokenSkinPack : public SkinPackTest, public ::testing::WithParamInterface<BrokenPack> {};

TEST_P(BrokenSkinPack, EndsTheProgramWithTheLoadError) {
    WriteDataFile("Veltor.skin", GetParam().bytes);
    try {
        Load();
        FAIL() << "a broken pack was loaded";
    } catch (const ProgramExit& exit) {
        EXPECT_NE(exit.code, 0u);
    }
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Failed to load \"Veltor.skin\".");
    EXPECT_EQ(fake.boxes[0].title, "Veltor - Error");
}

// Counts: two 1x1 records make 6 + 2 * (6 + 8) = 34 bytes, and cutting 14 removes the second
// whole. One record makes 20, and cutting 10 leaves 4 bytes of its header. A 3x1 image has 12
// pixel bytes padded to 16, and cutting 4 leaves only the real bytes. The last pack claims
// 65535x65535 but carries 64 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSkinPack,
    ::testing::Values(
        BrokenPack{"empty file", {}}, BrokenPack{"no image count", PackBytes().U32(1).bytes},
        BrokenPack{"fewer records than counted", Cut(SkinPack(1, {{1, 1, 1}, {2, 1, 1}}), 14)},
        BrokenPack{"record header cut", Cut(SkinPack(1, {{1, 1, 1}}), 10)},
        BrokenPack{"padding of the last block missing", Cut(SkinPack(1, {{1, 3, 1}}), 4)},
        BrokenPack{
            "size far beyond the file",
            PackBytes().U32(1).U16(1).U16(1).U16(65535).U16(65535).Raw(PatternBytes(64, 1)).bytes}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'.
        for (char& c : name) c = isalnum(uint8_t(c)) ? c : '_';
        return name;
    });

TEST_F(SkinPackTest, MissingPackEndsTheProgram) {
    std::filesystem::remove("data/Veltor.skin");
    // A missing file also ends the program, with the same error box.
    EXPECT_THROW(Load(), ProgramExit);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Failed to load \"Veltor.skin\".");
}

TEST_F(SkinPackTest, GeneratedSkinLoadsItsImages) {
    CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.skin", "Veltor.skin");
    Load();
    const GfxImage* atlas = render->GetImage(1);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width, 1024);
    EXPECT_EQ(atlas->height, 512);
    EXPECT_EQ(atlas->flags & GfxFlagLinear, 0u);
    // The top-left pixel of the style-1 frame piece: the generator's light edge colour. It only
    // comes out right when the client's pixel key is the generator's.
    EXPECT_EQ(PixelAt(atlas, 54, 20), 0xFFD6C496u);
    EXPECT_EQ(PixelAt(atlas, 56, 22) >> 24, 0u);  // the frame block's clear inside
    const GfxImage* icons = render->GetImage(9);
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->width, 360);
    EXPECT_EQ(icons->height, 12);
    EXPECT_NE(render->GetImage(6)->flags & GfxFlagLinear, 0u);
    EXPECT_NE(render->GetImage(500), nullptr);
}

}  // namespace
