// The graphics layer under the null and the recording driver.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "driver/gfxcore.h"
#include "support/recordingdriver.h"

namespace {

using Calls = std::vector<std::string>;

// Holds "title|text" for each message box the layer raises; SetUp installs CaptureMessage as
// gfxMessageBox and clears the list, so nothing is shown on screen.
std::vector<std::string> shownMessages;

void CaptureMessage(const char* title, const char* text) {
    shownMessages.push_back(std::string(title) + "|" + text);
}

std::string OldestError() {
    char text[256];
    // GFX_LastError returns 0 when the queue is empty, which gives "". The 256-byte buffer holds
    // an entry cut to 255 characters plus its terminator.
    return GFX_LastError(text, sizeof text) ? text : "";
}

class GfxLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the recording driver is installed, the 640x480 configuration is
        // flushed, and then Take discards the calls this setup recorded, so each test sees only
        // its own calls.
        gfxMessageBox = CaptureMessage;
        shownMessages.clear();
        GFX_ClearErrors();
        RecordingDriver::Install();
        GFX_Configure(640, 480, 0, 4);
        GFX_FlushConfig();
        RecordingDriver::Take();
    }
    void TearDown() override {
        // Every record made through the helpers is deleted before the driver is unloaded. The
        // error queue and origin are then reset, so the next test starts from the same state.
        for (GfxRenderTarget* target : targets) GFX_DeleteRenderTarget(target);
        for (GfxImage* image : images) GFX_DeleteImage(image);
        for (GfxOverlay* overlay : overlays) GFX_DeleteOverlay(overlay);
        GFX_Unload();
        GFX_ClearErrors();
        GFX_RestoreOrigin();
    }

    GfxRenderTarget* Target(int32_t w, int32_t h, uint32_t colour, uint32_t flags, uint32_t user) {
        targets.push_back(GFX_CreateRenderTarget(w, h, colour, flags, user));
        return targets.back();
    }
    GfxImage* Image(int32_t w, int32_t h, const void* pixels, int32_t stride, uint32_t flags,
                    uint32_t user = 0) {
        GfxImage* image = GFX_CreateImage(w, h, pixels, stride, flags, user);
        // Only non-null images are kept, because some tests expect GFX_CreateImage to refuse a
        // size and return null; Target and Overlay keep whatever they get.
        if (image) images.push_back(image);
        return image;
    }
    GfxOverlay* Overlay(uint32_t user) {
        overlays.push_back(GFX_CreateOverlay(user));
        return overlays.back();
    }

    std::vector<GfxRenderTarget*> targets;
    std::vector<GfxImage*> images;
    std::vector<GfxOverlay*> overlays;
};

// --- error queue ---

TEST_F(GfxLayer, ErrorQueueKeepsTheFirstSixteenAndShowsTheOldest) {
    // Seventeen pushes into a queue that holds sixteen: the 17th is dropped, and the oldest is not
    // pushed out.
    for (int i = 1; i <= 17; ++i) {
        GFX_SetErrorSource(("error " + std::to_string(i)).c_str(), "src/driver/gfxdx9.cpp", i);
        GFX_PushError();
    }
    EXPECT_EQ(GFX_ErrorCount(), 16);
    EXPECT_EQ(OldestError(), "\nERROR\nerror 1 [gfxdx9.cpp:1]\n");
    // PopError removes the oldest entry and returns how many remain: 16 - 1 = 15.
    EXPECT_EQ(GFX_PopError(), 15);
    EXPECT_EQ(OldestError(), "\nERROR\nerror 2 [gfxdx9.cpp:2]\n");
    while (GFX_ErrorCount() > 1) GFX_PopError();
    EXPECT_EQ(OldestError(), "\nERROR\nerror 16 [gfxdx9.cpp:16]\n");  // the 17th was dropped
    EXPECT_EQ(GFX_PopError(), 0);
    EXPECT_EQ(GFX_PopError(), 0);
    // With the queue empty, the length query returns 0. With one entry it returns that entry's
    // length plus one, as the next tests show.
    EXPECT_EQ(GFX_LastError(nullptr, 0), 0);
}

TEST_F(GfxLayer, ErrorSourceKeepsOnlyTheFileName) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\build\\source/driver\\gfxopengl.cpp", "\nERROR\nfailed [gfxopengl.cpp:7]\n"},
        {"/home/dev/source/driver/gfxcore.cpp", "\nERROR\nfailed [gfxcore.cpp:7]\n"},
        {"gfxnull.cpp", "\nERROR\nfailed [gfxnull.cpp:7]\n"},
    };
    for (const auto& c : cases) {
        // Whether the path uses backslashes, slashes or both, or has no separator at all, only the
        // part after the last separator appears in the entry.
        GFX_SetErrorSource("failed", c.path, 7);
        GFX_PushError();
        EXPECT_EQ(OldestError(), c.expected) << c.path;
        GFX_PopError();
    }
}

TEST_F(GfxLayer, FormatErrorFillsThePlaceholderAndPrintsEveryOtherPercentAsItIs) {
    GFX_SetErrorSource("FramePreload (error) - %s", "gfxdx9.cpp", 3);
    // The %s in the source message is the placeholder for this argument, and percent signs inside
    // the argument are copied as text, not read as a format.
    GFX_FormatError("100% of %d %s %n");
    GFX_PushError();
    EXPECT_EQ(OldestError(), "\nERROR\nFramePreload (error) - 100% of %d %s %n [gfxdx9.cpp:3]\n");
    GFX_PopError();

    GFX_SetErrorSource("texture 50%d%n full", "gfxdx9.cpp", 4);  // no placeholder: unchanged
    GFX_FormatError("ignored");
    GFX_PushError();
    EXPECT_EQ(OldestError(), "\nERROR\ntexture 50%d%n full [gfxdx9.cpp:4]\n");
}

TEST_F(GfxLayer, LongErrorsAreCutTo255Characters) {
    const std::string message(400, 'x');
    GFX_SetErrorSource(message.c_str(), "a.cpp", 1);
    GFX_FormatError("y");
    GFX_PushError();
    const std::string text = OldestError();
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 8), "\nERROR\nx");
}

TEST_F(GfxLayer, LastErrorCutsToTheDestinationSize) {
    GFX_SetErrorSource("abc", "f.c", 1);  // entry "\nERROR\nabc [f.c:1]\n", 19 characters
    GFX_PushError();
    // Returns the size needed: the 19 characters plus the terminator, 20.
    EXPECT_EQ(GFX_LastError(nullptr, 0), 20);
    char text[8];
    std::memset(text, '#', sizeof text);
    // A size of 5 copies 4 characters plus the terminator and returns 5. Byte 5 keeps its '#', so
    // nothing is written past the given size.
    EXPECT_EQ(GFX_LastError(text, 5), 5);
    EXPECT_STREQ(text, "\nERR");
    EXPECT_EQ(text[5], '#');
    EXPECT_EQ(GFX_LastError(text, 0), 0);
    EXPECT_EQ(text[0], '\n');  // untouched
    char whole[20];
    EXPECT_EQ(GFX_LastError(whole, sizeof whole), 20);
    EXPECT_STREQ(whole, "\nERROR\nabc [f.c:1]\n");
}

// --- records ---

TEST_F(GfxLayer, RenderTargetAlphaModeComesFromFlagsAndClearColour) {
    // With flags 0, the mode follows the clear colour's alpha: 0xFF is opaque, 0x00 is cutout and
    // anything else is blended. An explicit opaque mode forces the alpha to 0xFF, so 0x00123456
    // becomes 0xFF123456. Cutout forces any nonzero alpha to 0xFF (0x01000000 becomes 0xFF000000)
    // and keeps an alpha of 0. Blended keeps the colour as given.
    const struct {
        uint32_t flags, colour, mode, storedColour;
    } cases[] = {
        {0, 0x80000000, GfxAlphaBlended, 0x80000000},
        {0, 0x00000000, GfxAlphaCutout, 0x00000000},
        {0, 0xFF000000, GfxAlphaOpaque, 0xFF000000},
        {0, 0x01123456, GfxAlphaBlended, 0x01123456},
        {GfxAlphaOpaque, 0x00123456, GfxAlphaOpaque, 0xFF123456},
        {GfxAlphaCutout, 0x01000000, GfxAlphaCutout, 0xFF000000},
        {GfxAlphaCutout, 0x00ABCDEF, GfxAlphaCutout, 0x00ABCDEF},
        {GfxAlphaBlended, 0x40ABCDEF, GfxAlphaBlended, 0x40ABCDEF},
    };
    for (const auto& c : cases) {
        const uint32_t otherFlags = GfxFlagLinear | GfxFlagKeep;
        const GfxRenderTarget* target = Target(8, 8, c.colour, c.flags | otherFlags, 0);
        // The other flags pass through beside the mode that was chosen.
        EXPECT_EQ(target->flags, c.mode | otherFlags) << std::hex << c.flags << " " << c.colour;
        EXPECT_EQ(target->clearColour, c.storedColour) << std::hex << c.flags << " " << c.colour;
    }
}

// A driver that cannot hold any render target: it queues why, as the real drivers do.
void RefuseTarget(GfxRenderTarget*) { GFX_PUSH_ERROR("render target too large for a texture"); }

TEST_F(GfxLayer, APreparedTargetTheDeviceCannotHoldLeavesTheQueueAsItWas) {
    GfxRenderTarget* target = Target(64, 64, 0, 0, 7);
    // A normal prepare creates the driver object and queues no error.
    EXPECT_TRUE(GFX_PrepareRenderTarget(target));
    EXPECT_NE(target->driverObject, nullptr);
    EXPECT_EQ(GFX_ErrorCount(), 0);

    GFX_PUSH_ERROR("earlier");
    GfxDriver::CreateTarget = RefuseTarget;
    GfxRenderTarget* refused = Target(1 << 20, 64, 0, 0, 8);
    // The refused prepare returns false and leaves no driver object. The driver's own error is
    // removed again, so only "earlier" is left in the queue.
    EXPECT_FALSE(GFX_PrepareRenderTarget(refused));
    EXPECT_EQ(refused->driverObject, nullptr);
    // The earlier error stays, and a later one queues behind it.
    EXPECT_EQ(GFX_ErrorCount(), 1);
    EXPECT_NE(OldestError().find("earlier"), std::string::npos);
    GFX_PUSH_ERROR("later");
    // One entry remains after the pop and it reads "later", which shows the new error was queued
    // behind "earlier" and not in front of it.
    EXPECT_EQ(GFX_PopError(), 1);
    EXPECT_NE(OldestError().find("later"), std::string::npos);
    // Painting into such a target is still the driver error it always was.
    GFX_ClearErrors();
    GFX_BeginFrame(refused);
    GFX_EndFrame();
    EXPECT_GT(GFX_ErrorCount(), 0);
}

TEST_F(GfxLayer, ImageAlphaModeIsScannedFromItsPixels) {
    // All alphas 0xFF give opaque. Alphas of only 0 and 0xFF give cutout, and any alpha in between
    // gives blended. With a stride of 12, only the first 8 bytes of each row are scanned. A 0x0
    // image is opaque, null pixels give blended, and an explicit flag overrides the scan.
    const uint32_t opaque[4] = {0xFF000000, 0xFFFFFFFF, 0xFF123456, 0xFF000001};
    const uint32_t oneHole[4] = {0xFF000000, 0x00FFFFFF, 0xFF123456, 0xFF000001};
    const uint32_t halfSeen[4] = {0xFF000000, 0x00FFFFFF, 0x80123456, 0xFF000001};
    // Rows of 2 pixels 12 bytes apart: the padding pixel's alpha 0x80 must not be read.
    const uint32_t padded[6] = {0xFF000000, 0xFF000000, 0x80000000,
                                0xFF000000, 0xFF000000, 0x80000000};
    const struct {
        int32_t w, h;
        const void* pixels;
        int32_t stride;
        uint32_t flags, mode;
    } cases[] = {
        {2, 2, opaque, 8, 0, GfxAlphaOpaque},
        {2, 2, oneHole, 8, 0, GfxAlphaCutout},
        {2, 2, halfSeen, 8, 0, GfxAlphaBlended},
        {2, 2, padded, 12, 0, GfxAlphaOpaque},
        {0, 0, opaque, 0, 0, GfxAlphaOpaque},
        {2, 2, nullptr, 0, 0, GfxAlphaBlended},
        {2, 2, halfSeen, 8, GfxAlphaOpaque, GfxAlphaOpaque},
    };
    for (const auto& c : cases) {
        const GfxImage* image = Image(c.w, c.h, c.pixels, c.stride, c.flags);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->flags & GfxFlagAlphaMode, c.mode) << c.w << "x" << c.h << " " << c.pixels;
    }
}

TEST_F(GfxLayer, ImageCopiesRowsByStrideOrStartsTransparent) {
    const uint32_t source[6] = {1, 2, 0xDEAD, 3, 4, 0xDEAD};
    // A stride of 12 bytes is three pixels per source row, so each 0xDEAD after two pixels is
    // skipped, leaving 1, 2, 3, 4.
    GfxImage* image = Image(2, 2, source, 12, 0);
    EXPECT_EQ(std::vector<uint32_t>(image->pixels, image->pixels + 4),
              (std::vector<uint32_t>{1, 2, 3, 4}));
    GfxImage* blank = Image(3, 1, nullptr, 0, 0);
    EXPECT_EQ(std::vector<uint32_t>(blank->pixels, blank->pixels + 3),
              (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(GFX_ImageWidth(image), 2);
    EXPECT_EQ(GFX_ImageHeight(image), 2);
    EXPECT_EQ(GFX_ImagePixels(image), image->pixels);
}

TEST_F(GfxLayer, ImageSizesThatCannotBeAllocatedAreRefused) {
    const struct {
        int32_t w, h;
    } refused[] = {{-1, 4},      {4, -1},         {65536, 65536},
                   {INT_MAX, 2}, {0x40000000, 1}, {INT_MAX, INT_MAX}};
    for (const auto& size : refused) {
        EXPECT_EQ(GFX_CreateImage(size.w, size.h, nullptr, 0, 0, 0), nullptr)
            << size.w << "x" << size.h;
    }
    // No refused image was linked into the layer's image list, and a 0x0 image is still accepted.
    EXPECT_EQ(gfxState.images, nullptr);
    EXPECT_NE(Image(0, 0, nullptr, 0, 0), nullptr);
}

TEST_F(GfxLayer, UpdateImageCopiesInsideTheImageOnly) {
    GfxImage* image = Image(4, 4, nullptr, 0, 0, 7);
    image->driverObject = reinterpret_cast<void*>(1);  // as if a driver had drawn it
    const uint32_t block[4] = {0xA, 0xB, 0xC, 0xD};
    // The block's stride of 8 is two pixels per row. Placed at x 2, y 1 in a 4-wide image, it
    // lands at indices 6, 7, 10 and 11.
    GFX_UpdateImage(image, 2, 1, 2, 2, block, 8);
    EXPECT_EQ(image->pixels[1 * 4 + 2], 0xAu);
    EXPECT_EQ(image->pixels[1 * 4 + 3], 0xBu);
    EXPECT_EQ(image->pixels[2 * 4 + 2], 0xCu);
    EXPECT_EQ(image->pixels[2 * 4 + 3], 0xDu);
    // Because the image has a driver object, the update is passed on with the user value 7 and the
    // rectangle.
    EXPECT_EQ(RecordingDriver::Take(), Calls{"UpdateImage(img:7,2,1,2,2)"});

    const struct {
        int32_t x, y, w, h;
    } outside[] = {{3, 3, 2, 2}, {-1, 0, 2, 2}, {0, 0, 5, 1}, {0, 0, -1, 1}, {INT_MAX, 0, 2, 1}};
    for (const auto& r : outside) GFX_UpdateImage(image, r.x, r.y, r.w, r.h, block, 8);
    EXPECT_EQ(RecordingDriver::Take(), Calls{});
    EXPECT_EQ(image->pixels[15], 0u);
}

// --- origin and clip ---

TEST_F(GfxLayer, ClipIntersectsWithTheOriginAppliedAndStaysEmptyAfterAMiss) {
    GFX_BeginFrame(nullptr);
    RecordingDriver::Take();
    // Origins add up, (10,20) plus (5,0) gives (15,20), and the driver receives corner coordinates
    // x0,y0,x1,y1.
    GFX_SetOrigin(10, 20);
    GFX_SetOrigin(5, 0);
    GFX_SetClip(0, 0, 100, 100);
    // (-20,-30,50,500) moves to -5,-10 up to 45,490, and intersecting that with 15,20,115,120
    // gives 15,20,45,120. The miss at 215 leaves the clip empty, and an empty clip stays empty
    // under any later intersection.
    GFX_SetClip(-20, -30, 50, 500);
    GFX_SetClip(200, 0, 10, 10);  // misses
    GFX_SetClip(0, 0, 100, 100);
    EXPECT_EQ(RecordingDriver::Take(), (Calls{"SetClip(15,20,115,120)", "SetClip(15,20,45,120)",
                                              "SetClip(0,0,0,0)", "SetClip(0,0,0,0)"}));
    // The reset returns the whole 640x480 surface, with no origin applied.
    GFX_ResetClip();
    EXPECT_EQ(RecordingDriver::Take(), Calls{"SetClip(0,0,640,480)"});
    GFX_EndFrame();
}

TEST_F(GfxLayer, ClipThatOnlyTouchesTheClipEdgeLetsNothingThrough) {
    GFX_BeginFrame(nullptr);
    const struct {
        float x, y, w, h;
        const char* applied;
    } cases[] = {
        {640, 10, 20, 20, "SetClip(0,0,0,0)"},           // right edge
        {-20, 10, 20, 20, "SetClip(0,0,0,0)"},           // left edge
        {10, 480, 20, 20, "SetClip(0,0,0,0)"},           // bottom edge
        {10, -20, 20, 20, "SetClip(0,0,0,0)"},           // top edge
        {639, 479, 20, 20, "SetClip(639,479,640,480)"},  // one pixel inside
    };
    for (const auto& c : cases) {
        GFX_ResetClip();
        RecordingDriver::Take();
        GFX_SetClip(c.x, c.y, c.w, c.h);
        EXPECT_EQ(RecordingDriver::Take(), Calls{c.applied}) << c.x << "," << c.y;
    }
    GFX_EndFrame();
}

TEST_F(GfxLayer, ClipStackRestoresInReverseOrderBeyondItsFirstCapacity) {
    GFX_BeginFrame(nullptr);
    // A hundred pushes go past the stack's first capacity. Each level i clips from x = i, so
    // popping level i restores the clip from level i - 1, and popping level 0 restores the start
    // at 0.
    for (int i = 0; i < 100; ++i) {
        GFX_PushClip();
        GFX_SetClip(float(i), 0, 1000, 400);  // each level narrows the left edge to i
    }
    for (int i = 99; i >= 0; --i) {
        GFX_PopClip();
        EXPECT_EQ(gfxState.clip.x0, i == 0 ? 0 : i - 1) << i;
    }
    // The right edge stayed at 640 throughout, because every 1000-wide clip was cut to the
    // surface.
    EXPECT_EQ(gfxState.clip.x1, 640);
    EXPECT_TRUE(gfxState.clipStack.empty());
    GFX_EndFrame();
}

TEST_F(GfxLayer, ResetClipTakesTheYoungestSavedClipWithoutRemovingIt) {
    GFX_BeginFrame(nullptr);
    GFX_SetClip(10, 10, 100, 100);
    GFX_PushClip();
    GFX_SetClip(20, 20, 10, 10);
    RecordingDriver::Take();
    GFX_ResetClip();
    GFX_ResetClip();
    // Both resets apply the saved 10,10,110,110 rather than the whole surface, and the saved clip
    // stays on the stack.
    EXPECT_EQ(RecordingDriver::Take(), (Calls{"SetClip(10,10,110,110)", "SetClip(10,10,110,110)"}));
    EXPECT_EQ(gfxState.clipStack.size(), 1u);
    GFX_PopClip();
    GFX_PopClip();  // unmatched: nothing to restore, nothing read
    EXPECT_EQ(RecordingDriver::Take(), Calls{"SetClip(10,10,110,110)"});
    GFX_EndFrame();
}

TEST_F(GfxLayer, BeginFrameResetsClipOriginAndStackToTheSurface) {
    GfxRenderTarget* target = Target(64, 32, 0, 0, 5);
    GFX_SetOrigin(3, 3);
    GFX_PushClip();
    GFX_BeginFrame(target);
    // The first frame on a target creates its driver object before beginning, and the origin and
    // pushed clip set before the frame are discarded.
    EXPECT_EQ(RecordingDriver::Take(), (Calls{"CreateTarget(rt:5)", "BeginFrame(rt:5)"}));
    EXPECT_TRUE(gfxState.clipStack.empty());
    EXPECT_EQ(gfxState.originX, 0);
    GFX_ResetClip();
    // Inside the frame, the reset clip is the target's 64x32, not the 640x480 screen.
    EXPECT_EQ(RecordingDriver::Take(), Calls{"SetClip(0,0,64,32)"});
    GFX_SetOrigin(1, 2);
    GFX_EndFrame();
    EXPECT_EQ(gfxState.originX, 0);
    EXPECT_EQ(gfxState.originY, 0);
    GFX_BeginFrame(target);  // created already
    GFX_EndFrame();
    // EndFrame also resets the origin set inside the frame, and the second frame on the target
    // begins without creating it again.
    EXPECT_EQ(RecordingDriver::Take(), (Calls{"EndFrame()", "BeginFrame(rt:5)", "EndFrame()"}));
}

TEST_F(GfxLayer, TilesStartAtTheScrollOffsetAndCoverTheRectangle) {
    const struct {
        float x, w, offset, tile;
        std::vector<float> starts;
    } cases[] = {
        {10, 25, 3, 10, {7, 17, 27}}, {10, 25, -3, 10, {3, 13, 23, 33}},
        {10, 20, 20, 10, {10, 20}},   {10, 20, 0, 0, {}},
        {10, 0, 0, 10, {}},
    };
    // The first start is x - offset moved by whole tiles to the largest value not above x, and
    // tiles follow while they start before x + w. For offset -3, 13 moves back to 3, and starts
    // run 3, 13, 23, 33 while they are below 35. For offset 20, -10 moves up to 10. A tile or
    // width of 0 gives no tiles.
    for (const auto& c : cases) {
        std::vector<float> starts;
        GFX_ForEachTile(c.x, 0, c.w, 1, c.offset, 0, c.tile, 5,
                        [&](float x, float) { starts.push_back(x); });
        EXPECT_EQ(starts, c.starts) << c.x << " " << c.w << " " << c.offset << " " << c.tile;
    }
}

// --- helpers ---

TEST_F(GfxLayer, ScratchBufferGrowsInKilobyteStepsAndRefusesTheImpossible) {
    GFX_FreeScratchBuffer();
    void* buffer = GFX_ScratchBuffer(1024);
    ASSERT_NE(buffer, nullptr);
    // Both sizes seen here, 1024 giving 2048 and 2049 giving 3072, match (n / 1024 + 1) * 1024.
    // Requests within the current size return the same buffer.
    EXPECT_EQ(gfxState.scratchSize, 2048u);
    EXPECT_EQ(GFX_ScratchBuffer(2000), buffer);
    EXPECT_EQ(GFX_ScratchBuffer(2048), buffer);
    ASSERT_NE(GFX_ScratchBuffer(2049), nullptr);
    EXPECT_EQ(gfxState.scratchSize, 3072u);
    EXPECT_EQ(GFX_ScratchBuffer(uint64_t(1) << 40), nullptr);
    EXPECT_EQ(GFX_ScratchBuffer(uint64_t(UINT32_MAX) * 4), nullptr);
    // After refusing impossible sizes, the layer still serves a small request.
    EXPECT_NE(GFX_ScratchBuffer(100), nullptr);
    GFX_FreeScratchBuffer();
    EXPECT_EQ(gfxState.scratchSize, 0u);
}

TEST(GfxNextPowerOfTwo, IsTheSmallestPowerNotBelow) {
    const struct {
        int32_t n, power;
    } cases[] = {{INT_MIN, 1},
                 {-5, 1},
                 {0, 1},
                 {1, 1},
                 {2, 2},
                 {3, 4},
                 {300, 512},
                 {640, 1024},
                 {1024, 1024},
                 {1025, 2048},
                 {0x40000000, 0x40000000},
                 {0x40000001, 0},
                 {INT_MAX, 0}};
    // Values of 0 or below give 1. Above 2^30 no int32 power of two fits, so the result is 0.
    for (const auto& c : cases) EXPECT_EQ(GFX_NextPowerOfTwo(c.n), c.power) << c.n;
}

// A texture's sides are powers of two, the picture in its top-left corner up to uMax, vMax.
TEST(GfxTextures, PicturesLieInTheTopLeftOfPowerOfTwoTextures) {
    const GfxPictureTexture image = GFX_PictureTexture(300, 200);
    EXPECT_EQ(image.textureWidth, 512);
    EXPECT_EQ(image.textureHeight, 256);
    // 300 in 512 gives 300 / 512 = 0.5859375, and 200 in 256 gives 0.78125. Both are exact in
    // float, so EXPECT_EQ is used.
    EXPECT_EQ(image.uMax, 0.5859375f);
    EXPECT_EQ(image.vMax, 0.78125f);
    const GfxPictureTexture exact = GFX_PictureTexture(64, 1);
    EXPECT_EQ(exact.textureWidth, 64);
    EXPECT_EQ(exact.uMax, 1.0f);
    EXPECT_EQ(exact.vMax, 1.0f);
    EXPECT_EQ(GFX_PictureTexture(0x40000001, 1).textureWidth, 0);  // no power of two holds it
}

// An overlay's texture holds its pixels at texel (1, 1) with outside colour around them: sides
// of the next powers of two of the pixel sizes plus 2; without pixels one texel of outside
// colour. A texture the device cannot take is refused and holds the outside colour alone.
TEST(GfxTextures, OverlayTexturesKeepABorderOfOutsideColour) {
    const GfxTextureLimits limits = {1024, 512};
    const uint32_t pixels[1] = {0xFF808080};
    const struct {
        int32_t width, height;
        const void* pixels;
        GfxOverlayTexture texture;
        bool tooLarge;
    } cases[] = {
        {30, 14, pixels, {0xFF102030, 30, 14, 32, 16}, false},
        {31, 15, pixels, {0xFF102030, 31, 15, 64, 32}, false},
        {1022, 510, pixels, {0xFF102030, 1022, 510, 1024, 512}, false},
        {1023, 10, pixels, {0xFF102030, 0, 0, 1, 1}, true},
        {10, 511, pixels, {0xFF102030, 0, 0, 1, 1}, true},
        {0, 0, pixels, {0xFF102030, 0, 0, 1, 1}, false},
        {30, 14, nullptr, {0xFF102030, 0, 0, 1, 1}, false},
    };
    // Each side is the next power of two of the size plus 2. So 30 + 2 = 32 fits in 32, but 31 + 2
    // = 33 needs 64. 1023 + 2 needs 2048, which is over the 1024 limit, and 511 + 2 needs 1024,
    // which is over 512. Both of those are refused as 1x1.
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected answer, so the test sees the call write
        // it in every case.
        bool tooLarge = !c.tooLarge;
        const GfxOverlayTexture texture =
            GFX_OverlayTexture(0xFF102030, c.width, c.height, c.pixels, limits, &tooLarge);
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(texture.outsideColour, c.texture.outsideColour) << name;
        EXPECT_EQ(texture.pixelWidth, c.texture.pixelWidth) << name;
        EXPECT_EQ(texture.pixelHeight, c.texture.pixelHeight) << name;
        EXPECT_EQ(texture.textureWidth, c.texture.textureWidth) << name;
        EXPECT_EQ(texture.textureHeight, c.texture.textureHeight) << name;
        EXPECT_EQ(tooLarge, c.tooLarge) << name;
    }
}

// An update of unchanged size and outside colour replaces only the pixel block's texels.
TEST(GfxTextures, OnlyNewPixelsOfTheSameSizeAndOutsideColourKeepAnOverlayTexture) {
    const uint32_t pixels[12] = {};
    bool tooLarge = false;
    const GfxOverlayTexture texture =
        GFX_OverlayTexture(0xFF000000, 4, 3, pixels, {64, 64}, &tooLarge);
    // Holds is true only for the same outside colour, the same size and non-null pixels, and an
    // empty texture never holds.
    EXPECT_TRUE(texture.Holds(0xFF000000, 4, 3, pixels));
    EXPECT_FALSE(texture.Holds(0xFF000001, 4, 3, pixels));
    EXPECT_FALSE(texture.Holds(0xFF000000, 3, 3, pixels));
    EXPECT_FALSE(texture.Holds(0xFF000000, 4, 4, pixels));
    EXPECT_FALSE(texture.Holds(0xFF000000, 4, 3, nullptr));
    const GfxOverlayTexture empty =
        GFX_OverlayTexture(0xFF000000, 0, 0, nullptr, {64, 64}, &tooLarge);
    EXPECT_FALSE(empty.Holds(0xFF000000, 0, 0, nullptr));
}

// The overlay's point x + i * w, y + j * h reads the centre of the texel holding pixel (i, j),
// texel (i + 1, j + 1); an overlay without area reads texel (0, 0), its outside colour.
TEST(GfxTextures, OverlayPixelsLieOnTheCentresOfTheirTexels) {
    GfxOverlay overlay = {};
    overlay.x = 20;
    overlay.y = 30;
    overlay.w = 16;
    overlay.h = 8;
    const GfxOverlayTexture texture = {0xFF000000, 6, 2, 8, 4};
    const GfxOverlayMapping map = GFX_OverlayMapping(&overlay, texture);
    for (const int i : {0, 2, 5}) {
        for (const int j : {0, 1}) {
            const float x = overlay.x + i * overlay.w, y = overlay.y + j * overlay.h;
            // For pixel 0, u is 1.5 / 8, the centre of texel 1. Each pixel step of w = 16 moves u
            // by 1 / 8, one texel.
            EXPECT_FLOAT_EQ(x * map.scaleU + map.offsetU, (i + 1.5f) / 8) << i << ", " << j;
            EXPECT_FLOAT_EQ(y * map.scaleV + map.offsetV, (j + 1.5f) / 4) << i << ", " << j;
        }
    }
    // A zero width makes both axes read texel (0,0) wherever the point lies, even though h is
    // still 8.
    overlay.w = 0;
    const GfxOverlayMapping flat = GFX_OverlayMapping(&overlay, texture);
    for (const float position : {-100.0f, 0.0f, 36.0f}) {
        EXPECT_FLOAT_EQ(position * flat.scaleU + flat.offsetU, 0.5f / 8) << position;
        EXPECT_FLOAT_EQ(position * flat.scaleV + flat.offsetV, 0.5f / 4) << position;
    }
}

TEST(GfxColours, WorkPerChannelAlphaIncluded) {
    EXPECT_EQ(GFX_LerpColor(0, 0x10203040, 0xFFFFFFFF), 0x10203040u);
    EXPECT_EQ(GFX_LerpColor(255, 0x10203040, 0xFFFFFFFF), 0xFFFFFFFFu);
    // The weight runs from 0 to 255. Weight 51 takes alpha from 0xFF to 0xCC and red from 0 to
    // 0x33.
    EXPECT_EQ(GFX_LerpColor(128, 0x00000000, 0xFFFFFFFF), 0x80808080u);
    EXPECT_EQ(GFX_LerpColor(51, 0xFF000000, 0x00FF0000), 0xCC330000u);
    // Per channel: (0xFF + 0x01) / 2 = 0x80, and (0 + 3) / 2 rounds down to 1.
    EXPECT_EQ(GFX_AverageColor(0xFF000000, 0x01020304), 0x80010102u);
    // Per channel product over 255: 0xFF * 0x80 gives 0x80, and 0x40 * 0x80 = 8192, which over 255
    // is 32, 0x20.
    EXPECT_EQ(GFX_MultiplyColor(0x80FF4000, 0xFF808080), 0x80802000u);
    EXPECT_EQ(GFX_MultiplyColor(0x12345678, 0xFFFFFFFF), 0x12345678u);
}

// --- overlays sampled on the processor ---

class GfxSampledOverlay : public GfxLayer {
protected:
    void SetUp() override {
        GfxLayer::SetUp();
        // The sampled operations go in before the overlay is made. Pixel (i, j) lies at 10 + 4i,
        // 20 + 2j, with outside colour 0xFF0000FF.
        GFX_InstallSampledOverlayOps();
        overlay = Overlay(1);
        GFX_SetOverlayRect(overlay, 10, 20, 4, 2);
        GFX_UpdateOverlay(overlay, 0xFF0000FF, 2, 2, pixels, 8);
        GFX_ApplyOverlay(overlay);
    }
    // Rows top first: (0,0) black, (1,0) white, (0,1) red, (1,1) green.
    const uint32_t pixels[4] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00};
    GfxOverlay* overlay = nullptr;
};

TEST_F(GfxSampledOverlay, SamplesPixelsOnCornersAndMixesBetween) {
    const struct {
        float x, y;
        uint32_t colour;
    } cases[] = {
        {10, 20, 0xFF000000},  // on pixel (0, 0)
        {14, 22, 0xFF00FF00},  // on pixel (1, 1)
        {12, 20, 0xFF7F7F7F},  // half way along x: weight 127
        {10, 21, 0xFF7F0000},  // half way along y
        {12, 21, 0xFF7F7F3F},  // both: rows mixed along x, then along y
        {8, 20, 0xFF000080},   // left of the overlay: outside colour mixed in
        {18, 20, 0xFF0000FF},  // right of it: outside only
        {11, 20.5f,
         GFX_LerpColor(63, GFX_LerpColor(63, 0xFF000000, 0xFFFFFFFF),
                       GFX_LerpColor(63, 0xFFFF0000, 0xFF00FF00))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GFX_SampleOverlay(c.x, c.y), c.colour) << c.x << "," << c.y;
    }
}

TEST_F(GfxSampledOverlay, FollowsTheAppliedOverlayOnly) {
    GfxOverlay* other = Overlay(2);
    GFX_UpdateOverlay(other, 0xFF123456, 0, 0, nullptr, 0);
    GFX_SetOverlayRect(other, 0, 0, 1, 1);
    EXPECT_EQ(GFX_SampleOverlay(10, 20), 0xFF000000u);  // `other` is not applied

    // SetOverlayRect applies the current origin: 20 - 10 and 40 - 20 give 10,20.
    GFX_SetOrigin(-10, -20);
    GFX_SetOverlayRect(overlay, 20, 40, 4, 2);  // the origin moves it back to (10, 20)
    GFX_RestoreOrigin();
    EXPECT_EQ(GFX_SampleOverlay(14, 22), 0xFF00FF00u);

    GFX_ApplyOverlay(other);
    EXPECT_EQ(GFX_SampleOverlay(10, 20), 0xFF123456u);  // no pixels: outside everywhere
    GFX_ApplyOverlay(nullptr);
    EXPECT_EQ(GFX_SampleOverlay(10, 20), 0xFFFFFFFFu);
    GFX_ApplyOverlay(overlay);
    // Deleting the applied overlay leaves none applied, so sampling gives white again. It is
    // erased from the list so TearDown does not delete it a second time.
    GFX_DeleteOverlay(overlay);
    overlays.erase(overlays.begin());
    EXPECT_EQ(GFX_SampleOverlay(10, 20), 0xFFFFFFFFu);
}

TEST_F(GfxSampledOverlay, NewPixelsOfTheAppliedOverlayTakeEffectAtOnce) {
    const uint32_t single = 0xFF804020;
    GFX_UpdateOverlay(overlay, 0xFF000000, 1, 1, &single, 4);
    EXPECT_EQ(GFX_SampleOverlay(10, 20), 0xFF804020u);
    // With a single pixel, x = 14 is one pixel step past it and reads only the outside colour.
    EXPECT_EQ(GFX_SampleOverlay(14, 20), 0xFF000000u);
    GFX_UpdateOverlay(overlay, 0xFFABCDEF, -3, 5, &single, 4);  // no usable size: outside only
    EXPECT_EQ(overlay->pixelWidth, 0);
    EXPECT_EQ(GFX_SampleOverlay(10, 20), 0xFFABCDEFu);
}

// --- drivers and frames ---

TEST_F(GfxLayer, UnknownDriverCodesLeaveTheNullDriver) {
    // Every listed code, DriverDirectX included, leaves the null driver here and marks the
    // configuration dirty.
    for (uint32_t code : {0u, 0x12345678u, DriverNull, DriverDirectX}) {
        GFX_Init(code, 0, 'F');
        EXPECT_EQ(GfxDriver::GetDriverId(), DriverNull) << std::hex << code;
        EXPECT_TRUE(gfxState.dirty);
    }
}

TEST(GfxInitGuard, AnythingButFEndsTheProcessAtOnce) {
    // EXPECT_EXIT runs the call in a child process, which must exit with code 1.
    EXPECT_EXIT(GFX_Init(DriverNull, 0, 'G'), ::testing::ExitedWithCode(1), "");
}

TEST_F(GfxLayer, DriverChangeReleasesEveryDriverObjectFirst) {
    GfxRenderTarget* target = Target(4, 4, 0, 0, 1);
    GfxImage* image = Image(1, 1, nullptr, 0, 0, 2);
    GfxOverlay* overlay = Overlay(3);
    GFX_BeginFrame(target);
    GFX_EndFrame();
    image->driverObject = reinterpret_cast<void*>(1);
    GFX_ApplyOverlay(overlay);
    RecordingDriver::Take();
    GFX_Init(0, 0, 'F');
    // Changing driver deletes target, image and overlay driver objects in that order, then
    // unloads. It clears each record's pointer, and the target then checks as undrawn again.
    EXPECT_EQ(RecordingDriver::Take(), (Calls{"DeleteTarget(rt:1)", "DeleteImage(img:2)",
                                              "DeleteOverlay(ov:3)", "Unload()"}));
    EXPECT_EQ(target->driverObject, nullptr);
    EXPECT_EQ(image->driverObject, nullptr);
    EXPECT_EQ(overlay->driverObject, nullptr);
    EXPECT_TRUE(GFX_CheckRenderTarget(target));
}

TEST_F(GfxLayer, NullDriverTakesTargetsAsDrawnAndReadsZeros) {
    GFX_Init(0, 0, 'F');
    GFX_FlushConfig();
    GfxRenderTarget* target = Target(16, 16, 0, 0, 0);
    EXPECT_TRUE(GFX_CheckRenderTarget(target));
    GFX_BeginFrame(target);
    GFX_EndFrame();
    // The check is true for a target not yet drawn and false once a frame has been drawn into it.
    EXPECT_FALSE(GFX_CheckRenderTarget(target));

    uint8_t screen[2 * 12];
    std::memset(screen, 0xAB, sizeof screen);
    GfxDriver::ReadScreen(0, 0, 2, 2, screen, 12);
    for (int row = 0; row < 2; ++row) {
        // Two pixels of 4 bytes zero 8 bytes per row. The last 4 bytes of each 12-byte row keep
        // 0xAB, so nothing is written past the width.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(screen[row * 12 + i], i < 8 ? 0 : 0xAB);
    }
    GfxOverlay* overlay = Overlay(0);
    GFX_ApplyOverlay(overlay);
    GFX_ApplyOverlay(nullptr);
    GFX_ApplyOverlay(nullptr);
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverNull);
}

TEST_F(GfxLayer, FrameWithoutFlushedConfigurationRunsOnTheNullDriver) {
    GFX_Configure(800, 600, 0, 4);
    // A frame begun on an unflushed configuration shows the message, runs on the null driver and
    // clears the dirty mark.
    GFX_BeginFrame(nullptr);
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverNull);
    EXPECT_FALSE(gfxState.dirty);
    EXPECT_EQ(shownMessages,
              std::vector<std::string>{
                  "Driver error.|Preparing frame without flushing the driver config."});
    GfxDriver::FillRect(0, 0, 1, 1, 0, 3);
    GFX_EndFrame();
    // The only recorded call is the recording driver's Unload, so neither the frame nor the
    // FillRect reached it.
    EXPECT_EQ(RecordingDriver::Take(), Calls{"Unload()"});
}

TEST_F(GfxLayer, ErrorsOfAFrameUnloadTheDriverAtItsEndAndStayQueued) {
    GFX_BeginFrame(nullptr);
    GFX_PUSH_ERROR("driver failed");
    EXPECT_EQ(GfxDriver::GetDriverId(), RecordingDriver::Id);
    // The error does not switch drivers in the middle of the frame. EndFrame unloads afterwards,
    // and the error stays queued, tagged with this file.
    GFX_EndFrame();
    EXPECT_EQ(RecordingDriver::Take(), (Calls{"BeginFrame(null)", "EndFrame()", "Unload()"}));
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverNull);
    EXPECT_EQ(GFX_ErrorCount(), 1);
    EXPECT_NE(OldestError().find("driver failed [gfxcore_test.cpp:"), std::string::npos);
}

TEST_F(GfxLayer, TargetThatCannotBeCreatedEndsTheFrameOnTheNullDriver) {
    // The lambda leaves driverObject null, which the layer treats as a failed creation.
    GfxDriver::CreateTarget = [](GfxRenderTarget*) {};  // a driver that fails to create it
    GfxRenderTarget* target = Target(4, 4, 0, 0, 9);
    GFX_BeginFrame(target);
    GfxDriver::FillRect(0, 0, 1, 1, 0, 3);
    GFX_EndFrame();
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverNull);
    EXPECT_EQ(GFX_ErrorCount(), 1);
    EXPECT_NE(OldestError().find("render target could not be created"), std::string::npos);
}

TEST_F(GfxLayer, BindRefusesWhatIsNoWindow) {
    // A handle that names no window is refused with a queued error. A null handle is accepted and
    // queues nothing.
    GFX_Bind(reinterpret_cast<HWND>(0x7FFF0));
    EXPECT_EQ(GfxDriver::window, nullptr);
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverNull);
    EXPECT_NE(OldestError().find("GFX_Bind: invalid window handle [gfxcore.cpp:"),
              std::string::npos);
    GFX_ClearErrors();
    GFX_Bind(nullptr);
    EXPECT_EQ(GFX_ErrorCount(), 0);
}

TEST_F(GfxLayer, ReadsOfATargetStayInsideIt) {
    GfxRenderTarget* target = Target(8, 4, 0, 0, 4);
    uint32_t pixels[32];
    GFX_ReadRenderTarget(target, 0, 0, 8, 4, pixels, 32);  // not drawn yet
    GFX_BeginFrame(target);
    GFX_EndFrame();
    RecordingDriver::Take();
    GFX_ReadRenderTarget(target, 0, 0, 8, 4, pixels, 32);
    GFX_ReadRenderTarget(target, 6, 2, 2, 2, pixels, 32);
    // Reading from x 7 with width 2 would pass the right edge at 8, and reads of zero width or
    // with x -1 are also refused. Only the two reads that fit inside 8x4 reach the driver.
    GFX_ReadRenderTarget(target, 7, 0, 2, 1, pixels, 32);
    GFX_ReadRenderTarget(target, 0, 0, 0, 4, pixels, 32);
    GFX_ReadRenderTarget(target, -1, 0, 1, 1, pixels, 32);
    EXPECT_EQ(RecordingDriver::Take(),
              (Calls{"ReadTarget(rt:4,0,0,8,4,ptr,32)", "ReadTarget(rt:4,6,2,2,2,ptr,32)"}));
}

}  // namespace
