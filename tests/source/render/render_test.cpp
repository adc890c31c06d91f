/*
 * Checks that Render's shape, frame and image draws reach the graphics driver as exact call
 * sequences. SetUp installs a RecordingDriver, which logs every driver call as one text line. Each
 * test compares RecordingDriver::Take with a list built by hand or with Fill, so both the order of
 * the calls and every coordinate must match. Images enter Render's table by id through AddImage
 * and are logged as img:<id>. The last tests show that a lookup of an id missing from the table
 * leaves an empty entry, and that the draw needing it is skipped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/recordingdriver.h"

namespace {

using Calls = std::vector<std::string>;

// Builds the recorder's line for one FillRect, ending in the 0x3 that every rectangle here is
// logged with, so an expected list can be written from coordinates and colour alone; colours print
// as unpadded upper-case hex.
std::string Fill(int x, int y, int w, int h, uint32_t colour) {
    char line[96];
    snprintf(line, sizeof line, "FillRect(%d,%d,%d,%d,0x%X,0x3)", x, y, w, h, unsigned(colour));
    return line;
}

class RenderDrawing : public ::testing::Test {
protected:
    // The recorder is installed before every test and the driver is unloaded after it, so no
    // test's log starts with another test's calls.
    void SetUp() override { RecordingDriver::Install(); }
    void TearDown() override { GFX_Unload(); }

    // An image of the table, logged by the recorder as img:<id>.
    void AddImage(uint16_t id) { render.GetImage(id) = GFX_CreateImage(4, 4, nullptr, 0, 0, id); }

    Render render{nullptr};
};

// With x 10, y 20, w 30, h 40 the top row starts one pixel in and spans w - 2 = 28, the side
// columns at x 10 and x + w - 1 = 39 span h - 1 = 39 rows from y, and the bottom row at y + h - 1
// = 59 spans all 30; the flag 1 gives top and left the light colour, 0 gives it to bottom and
// right.
TEST_F(RenderDrawing, BoxRaisedAndSunkenSwapTheirBevelColours) {
    render.DrawBox(10, 20, 30, 40, 1);
    EXPECT_EQ(RecordingDriver::Take(),
              (Calls{Fill(11, 20, 28, 1, 0x30FFFFFF), Fill(10, 20, 1, 39, 0x30FFFFFF),
                     Fill(39, 20, 1, 39, 0x60000000), Fill(10, 59, 30, 1, 0x60000000)}));
    render.DrawBox(10, 20, 30, 40, 0);
    EXPECT_EQ(RecordingDriver::Take(),
              (Calls{Fill(11, 20, 28, 1, 0x60000000), Fill(10, 20, 1, 39, 0x60000000),
                     Fill(39, 20, 1, 39, 0x30FFFFFF), Fill(10, 59, 30, 1, 0x30FFFFFF)}));
}

// For 5 x 4 each side, going clockwise, takes one pixel less than its length: 4 + 3 + 4 + 3 = 14,
// the perimeter 2 * (5 + 4) - 4, so no corner is blended twice under the half-transparent colour.
TEST_F(RenderDrawing, RectOutlineCoversEveryPixelOnce) {
    render.DrawRect(0, 0, 5, 4, 0x80FF0000);
    EXPECT_EQ(RecordingDriver::Take(),
              (Calls{Fill(0, 0, 4, 1, 0x80FF0000), Fill(4, 0, 1, 3, 0x80FF0000),
                     Fill(1, 3, 4, 1, 0x80FF0000), Fill(0, 1, 1, 3, 0x80FF0000)}));
}

// Each outline, bevel and box is a fixed list of blended filled rectangles, drawn in its order.
TEST_F(RenderDrawing, OutlinesAndBoxesAreTheirListsOfRectangles) {
    // The four colours are distinct, so any rectangle given the wrong colour fails its case; the
    // last case, 3 x 2, shows nothing is clamped: w - 4 = -1 and h - 4 = -2 reach the driver as
    // negative sizes.
    const uint32_t edge = 0xFF112233, fill = 0x80445566, light = 0x40FFFFFF, dark = 0xA0000000;
    const struct {
        const char* shape;
        std::function<void()> draw;
        Calls expected;
    } cases[] = {
        {"bevel: the top-left pixel light, the top-right and bottom-left dark",
         [&] { render.DrawBevel(10, 20, 30, 40, light, dark); },
         {Fill(11, 20, 28, 1, light), Fill(39, 20, 1, 39, dark), Fill(10, 59, 30, 1, dark),
          Fill(10, 20, 1, 39, light)}},
        {"outline without its four corner pixels",
         [&] { render.DrawBoxStyle2Outline(10, 20, 30, 40, edge); },
         {Fill(11, 20, 28, 1, edge), Fill(10, 21, 1, 38, edge), Fill(11, 59, 28, 1, edge),
          Fill(39, 21, 1, 38, edge)}},
        {"the same outline round its inside",
         [&] { render.DrawBoxStyle2(10, 20, 30, 40, edge, fill); },
         {Fill(11, 20, 28, 1, edge), Fill(10, 21, 1, 38, edge), Fill(11, 59, 28, 1, edge),
          Fill(39, 21, 1, 38, edge), Fill(11, 21, 28, 38, fill)}},
        {"outline with corners rounded by one step",
         [&] { render.DrawBoxStyle3(10, 20, 30, 40, edge); },
         {Fill(12, 20, 26, 1, edge), Fill(11, 21, 1, 1, edge), Fill(10, 22, 1, 36, edge),
          Fill(38, 21, 1, 1, edge), Fill(12, 59, 26, 1, edge), Fill(11, 58, 1, 1, edge),
          Fill(39, 22, 1, 36, edge), Fill(38, 58, 1, 1, edge)}},
        {"outline with corners of radius 3",
         [&] { render.DrawBoxStyle4(10, 20, 30, 40, edge); },
         {Fill(13, 20, 24, 1, edge), Fill(10, 23, 1, 34, edge), Fill(13, 59, 24, 1, edge),
          Fill(39, 23, 1, 34, edge), Fill(11, 21, 2, 1, edge), Fill(11, 22, 1, 1, edge),
          Fill(37, 21, 2, 1, edge), Fill(38, 22, 1, 1, edge), Fill(11, 57, 1, 1, edge),
          Fill(11, 58, 2, 1, edge), Fill(38, 57, 1, 1, edge), Fill(37, 58, 2, 1, edge)}},
        {"panel with corners of radius 5: a 5-pixel border, its corner fillings, the inside",
         [&] { render.DrawRoundedPanel(10, 20, 30, 40, edge, fill); },
         {Fill(15, 20, 20, 5, edge), Fill(10, 25, 5, 30, edge), Fill(15, 55, 20, 5, edge),
          Fill(35, 25, 5, 30, edge), Fill(13, 21, 2, 1, edge), Fill(12, 22, 3, 1, edge),
          Fill(11, 23, 4, 2, edge), Fill(35, 21, 2, 1, edge), Fill(35, 22, 3, 1, edge),
          Fill(35, 23, 4, 2, edge), Fill(13, 58, 2, 1, edge), Fill(12, 57, 3, 1, edge),
          Fill(11, 55, 4, 2, edge), Fill(35, 55, 4, 2, edge), Fill(35, 57, 3, 1, edge),
          Fill(35, 58, 2, 1, edge), Fill(15, 25, 20, 30, fill)}},
        {"a shape smaller than its corners passes its rectangles on as they are",
         [&] { render.DrawBoxStyle3(0, 0, 3, 2, edge); },
         {Fill(2, 0, -1, 1, edge), Fill(1, 1, 1, 1, edge), Fill(0, 2, 1, -2, edge),
          Fill(1, 1, 1, 1, edge), Fill(2, 1, -1, 1, edge), Fill(1, 0, 1, 1, edge),
          Fill(2, 2, 1, -2, edge), Fill(1, 0, 1, 1, edge)}},
    };
    // Take hands back the calls logged since the previous Take and empties the log, as the box
    // test's second list relies on, so each case is compared alone.
    for (const auto& c : cases) {
        c.draw();
        EXPECT_EQ(RecordingDriver::Take(), c.expected) << c.shape;
    }
}

// The width 4 is drawn as 6: the right side lands at x + 6 - 3 = 3, and the top, bottom and inside
// get 6 - 6 = 0 columns. The height 10 keeps 10 - 6 = 4 rows of sides and inside, and the corners
// are 2 x 2 blocks one pixel inside the 3-pixel border.
TEST_F(RenderDrawing, StyledBoxIsAtLeastSixPixelsWide) {
    const uint32_t edge = 0xFF112233, fill = 0x80445566;
    render.DrawBoxStyled(0, 0, 4, 10, edge, fill);
    EXPECT_EQ(RecordingDriver::Take(),
              (Calls{Fill(3, 0, 0, 3, edge), Fill(0, 3, 3, 4, edge), Fill(3, 7, 0, 3, edge),
                     Fill(3, 3, 3, 4, edge), Fill(1, 1, 2, 2, edge), Fill(3, 1, 2, 2, edge),
                     Fill(1, 7, 2, 2, edge), Fill(3, 7, 2, 2, edge), Fill(3, 3, 0, 4, fill)}));
}

// The balloon draws its rounded panel in the fill colour, then its outline, then the bottom side;
// only the bottom side depends on the tail size.
TEST_F(RenderDrawing, BalloonHangsItsTailUnderAGapInTheBottomSide) {
    const uint32_t fill = 0xC0FFFFFF, edge = 0xFF000000;
    // The rounded panel (10, 20) 40 x 20 in the fill colour: its 5-pixel border, the corner
    // fillings and the inside.
    const Calls panel = {
        Fill(15, 20, 30, 5, fill), Fill(10, 25, 5, 10, fill), Fill(15, 35, 30, 5, fill),
        Fill(45, 25, 5, 10, fill), Fill(13, 21, 2, 1, fill),  Fill(12, 22, 3, 1, fill),
        Fill(11, 23, 4, 2, fill),  Fill(45, 21, 2, 1, fill),  Fill(45, 22, 3, 1, fill),
        Fill(45, 23, 4, 2, fill),  Fill(13, 38, 2, 1, fill),  Fill(12, 37, 3, 1, fill),
        Fill(11, 35, 4, 2, fill),  Fill(45, 35, 4, 2, fill),  Fill(45, 37, 3, 1, fill),
        Fill(45, 38, 2, 1, fill),  Fill(15, 25, 30, 10, fill)};
    // The outline's top, left and right sides and its twelve corner rectangles.
    const Calls outline = {
        Fill(15, 20, 30, 1, edge), Fill(10, 25, 1, 10, edge), Fill(49, 25, 1, 10, edge),
        Fill(13, 21, 2, 1, edge),  Fill(12, 22, 1, 1, edge),  Fill(11, 23, 1, 2, edge),
        Fill(45, 21, 2, 1, edge),  Fill(47, 22, 1, 1, edge),  Fill(48, 23, 1, 2, edge),
        Fill(13, 38, 2, 1, edge),  Fill(12, 37, 1, 1, edge),  Fill(11, 35, 1, 2, edge),
        Fill(48, 35, 1, 2, edge),  Fill(47, 37, 1, 1, edge),  Fill(45, 38, 2, 1, edge)};
    // With no tail the bottom side is one row at y + h - 1 = 39, from x + 5 over w - 10 = 30
    // columns.
    const Calls straight = {Fill(15, 39, 30, 1, edge)};
    // Tail offset 5, size 3: t = 5 + 10 - 3 = 12; rows 3, 2 and 1 pixels wide ending in column 29.
    const Calls tail = {Fill(15, 39, 12, 1, edge), Fill(30, 39, 15, 1, edge),
                        Fill(27, 40, 3, 1, fill),  Fill(27, 40, 1, 1, edge),
                        Fill(28, 41, 2, 1, fill),  Fill(28, 41, 1, 1, edge),
                        Fill(29, 42, 1, 1, fill),  Fill(29, 42, 1, 1, edge),
                        Fill(29, 39, 1, 3, edge)};
    const struct {
        int32_t tailSize;
        const Calls& bottom;
    } cases[] = {{3, tail}, {0, straight}};
    // Tail size 3 splits the bottom row into columns 15 to 26 and 30 to 44. This leaves columns 27
    // to 29 open above the three tail rows, and each tail row has its fill drawn before its left
    // edge pixel.
    for (const auto& c : cases) {
        Calls expected = panel;
        expected.insert(expected.end(), outline.begin(), outline.end());
        expected.insert(expected.end(), c.bottom.begin(), c.bottom.end());
        render.DrawBalloon(10, 20, 40, 20, 5, c.tailSize, fill, edge);
        EXPECT_EQ(RecordingDriver::Take(), expected) << "tail size " << c.tailSize;
    }
}

// The three skinned frames: a tiled centre image, 3 x 3 corners and 2-pixel edges of the atlas.
TEST_F(RenderDrawing, FramesCutTheirStylesPiecesFromTheAtlas) {
    // All three frames take their corners and edges from image 1; style 1 tiles image 4 in the
    // centre, and styles 2 and 3 tile image 3.
    AddImage(1);
    AddImage(3);
    AddImage(4);
    // Ending of every edge call: four white corner colours, then the atlas.
    const std::string white = "0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,img:1)";
    // Styles 2 and 3 share their centre and their 12-pixel edges.
    const Calls sharedEdges = {"DrawImagePartTiledGradient(13,20,24,2,0,0,12,2,96,3,12,2," + white,
                               "DrawImagePartTiledGradient(13,58,24,2,0,0,12,2,96,19,12,2," + white,
                               "DrawImagePartTiledGradient(10,23,2,34,0,0,2,12,93,6,2,12," + white,
                               "DrawImagePartTiledGradient(38,23,2,34,0,0,2,12,109,6,2,12," +
                                   white};
    // Appends the shared edge calls after a style's centre and corners, which is the order the
    // frames draw them in.
    const auto withEdges = [&](Calls calls, const Calls& edges) {
        calls.insert(calls.end(), edges.begin(), edges.end());
        return calls;
    };
    // For (10, 20) 30 x 40, each frame tiles its centre inset by 2 (26 x 36 from (12, 22)). It
    // puts its 3 x 3 corners at x 10 and 37 = 10 + 30 - 3 and at y 20 and 57. Its 2-pixel edges
    // are tiled over the 24 = 30 - 6 and 34 = 40 - 6 pixels between the corners. The styles differ
    // in the centre image, the centre offset, the atlas positions and the edge piece length (10
    // for style 1, 12 for the others).
    const struct {
        const char* style;
        void (Render::*draw)(int32_t, int32_t, int32_t, int32_t);
        Calls expected;
    } cases[] = {
        {"1",
         &Render::DrawFrame1,
         {"DrawImageTiled(12,22,26,36,0,0,img:4)", "DrawImagePart(10,20,54,20,3,3,img:1)",
          "DrawImagePart(37,20,67,20,3,3,img:1)", "DrawImagePart(10,57,54,33,3,3,img:1)",
          "DrawImagePart(37,57,67,33,3,3,img:1)",
          "DrawImagePartTiledGradient(13,20,24,2,0,0,10,2,57,20,10,2," + white,
          "DrawImagePartTiledGradient(13,58,24,2,0,0,10,2,57,34,10,2," + white,
          "DrawImagePartTiledGradient(10,23,2,34,0,0,2,10,54,23,2,10," + white,
          "DrawImagePartTiledGradient(38,23,2,34,0,0,2,10,68,23,2,10," + white}},
        {"2", &Render::DrawFrame2,
         withEdges({"DrawImageTiled(12,22,26,36,2,2,img:3)", "DrawImagePart(10,20,75,3,3,3,img:1)",
                    "DrawImagePart(37,20,78,3,3,3,img:1)", "DrawImagePart(10,57,75,6,3,3,img:1)",
                    "DrawImagePart(37,57,78,6,3,3,img:1)"},
                   sharedEdges)},
        {"3",
         static_cast<void (Render::*)(int32_t, int32_t, int32_t, int32_t)>(&Render::DrawFrame3),
         withEdges({"DrawImageTiled(12,22,26,36,2,2,img:3)", "DrawImagePart(10,20,93,3,3,3,img:1)",
                    "DrawImagePart(37,20,108,3,3,3,img:1)", "DrawImagePart(10,57,93,18,3,3,img:1)",
                    "DrawImagePart(37,57,108,18,3,3,img:1)"},
                   sharedEdges)},
    };
    // Calls each case's member function through its pointer on the same render with the same
    // rectangle.
    for (const auto& c : cases) {
        (render.*c.draw)(10, 20, 30, 40);
        EXPECT_EQ(RecordingDriver::Take(), c.expected) << "style " << c.style;
    }
}

// Each draw hands its arguments, in their order, to its drawing slot; rectangles are blended.
TEST_F(RenderDrawing, EachDrawPassesItsArgumentsToItsSlot) {
    // The image draws take this pointer, while the skin draws take id 7 and look it up, so both
    // kinds must log img:7.
    AddImage(7);
    GfxImage* image = render.GetImage(7);
    const struct {
        std::function<void()> draw;
        std::string expected;
    } cases[] = {
        {[&] { render.DrawImagePtr(1, 2, image); }, "DrawImage(1,2,img:7)"},
        {[&] { render.DrawImagePtrF(1.5f, 2.25f, image); }, "DrawImage(1.5,2.25,img:7)"},
        {[&] { render.DrawImageScaledPtr(1, 2, 30, 40, image); },
         "DrawImageScaled(1,2,30,40,img:7)"},
        {[&] { render.DrawImagePartPtr(1.5f, 2, 3, 4, 5, 6, image); },
         "DrawImagePart(1.5,2,3,4,5,6,img:7)"},
        {[&] { render.DrawImageTinted(1, 2, 0x80FF0000, image); },
         "DrawImageTinted(1,2,0x80FF0000,img:7)"},
        {[&] { render.DrawImageTintedF(1.5f, 2, 0x80FF0000, image); },
         "DrawImageTinted(1.5,2,0x80FF0000,img:7)"},
        {[&] { render.DrawImagePartTinted(1, 2, 3, 4, 5, 6, 0x80FF0000, image); },
         "DrawImagePartTinted(1,2,3,4,5,6,0x80FF0000,img:7)"},
        {[&] { render.DrawImagePartTintedF(1.5f, 2, 3, 4, 5, 6, 0x80FF0000, image); },
         "DrawImagePartTinted(1.5,2,3,4,5,6,0x80FF0000,img:7)"},
        {[&] { render.DrawSkin(1.5f, 2, 7); }, "DrawImage(1.5,2,img:7)"},
        {[&] { render.DrawSkinScaled(1, 2, 30, 40, 7); }, "DrawImageScaled(1,2,30,40,img:7)"},
        {[&] { render.DrawSkinPart(1, 2, 3, 4, 5, 6, 7); }, "DrawImagePart(1,2,3,4,5,6,img:7)"},
        {[&] { render.DrawSkinPartTinted(1, 2, 3, 4, 5, 6, 0x80FF0000, 7); },
         "DrawImagePartTinted(1,2,3,4,5,6,0x80FF0000,img:7)"},
        {[&] { render.DrawSkinPartTintedF(1.5f, 2, 3, 4, 5, 6, 0x80FF0000, 7); },
         "DrawImagePartTinted(1.5,2,3,4,5,6,0x80FF0000,img:7)"},
        {[&] { render.DrawSkinTiled(1, 2, 30, 40, 5, 6, 7); },
         "DrawImageTiled(1,2,30,40,5,6,img:7)"},
        {[&] { render.DrawSkinTiledF(1, 2, 30, 40, 5.5f, 6.5f, 7); },
         "DrawImageTiled(1,2,30,40,5.5,6.5,img:7)"},
        {[&] { render.DrawSkinPartTiled(1, 2, 30, 40, 5, 6, 9, 10, 11, 12, 7); },
         "DrawImagePartTiledGradient(1,2,30,40,5,6,11,12,9,10,11,12,0xFFFFFFFF,0xFFFFFFFF,"
         "0xFFFFFFFF,0xFFFFFFFF,img:7)"},
        {[&] {
             // The tinted part tile has its own tile size 7, 8 apart from the part size 11, 12,
             // and spreads its one tint over all four corner colours.
             render.DrawSkinPartTiledTinted(1, 2, 30, 40, 5, 6, 7, 8, 9, 10, 11, 12, 0x80FF0000, 7);
         },
         "DrawImagePartTiledGradient(1,2,30,40,5,6,7,8,9,10,11,12,0x80FF0000,0x80FF0000,"
         "0x80FF0000,0x80FF0000,img:7)"},
        {[&] { render.FillRect(1, 2, 30, 40, 0x80FF0000); }, "FillRect(1,2,30,40,0x80FF0000,0x3)"},
        {[&] { render.FillRectF(1.5f, 2, 30, 40, 0x80FF0000); },
         "FillRect(1.5,2,30,40,0x80FF0000,0x3)"},
        {[&] {
             // The four corner colours keep their order, so swapping any two would show in the
             // log.
             render.FillGradientRect(1, 2, 30, 40, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004);
         },
         "FillRectGradient(1,2,30,40,0xFF000001,0xFF000002,0xFF000003,0xFF000004,0x3)"},
    };
    // Each draw must log exactly one call carrying its arguments; the untinted DrawSkinPartTiled
    // puts its part size 11, 12 where a tile size goes and adds white corners.
    for (const auto& c : cases) {
        c.draw();
        EXPECT_EQ(RecordingDriver::Take(), Calls{c.expected});
    }
}

// Image 4, style 1's centre, is not in the table, so only the corner and edge calls appear, in the
// same order as when it is present.
TEST_F(RenderDrawing, FrameWithoutItsCentreImageDrawsCornersAndEdges) {
    AddImage(1);
    render.DrawFrame1(10, 20, 30, 40);
    const std::string white = "0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,img:1)";
    EXPECT_EQ(RecordingDriver::Take(),
              (Calls{"DrawImagePart(10,20,54,20,3,3,img:1)", "DrawImagePart(37,20,67,20,3,3,img:1)",
                     "DrawImagePart(10,57,54,33,3,3,img:1)", "DrawImagePart(37,57,67,33,3,3,img:1)",
                     "DrawImagePartTiledGradient(13,20,24,2,0,0,10,2,57,20,10,2," + white,
                     "DrawImagePartTiledGradient(13,58,24,2,0,0,10,2,57,34,10,2," + white,
                     "DrawImagePartTiledGradient(10,23,2,34,0,0,2,10,54,23,2,10," + white,
                     "DrawImagePartTiledGradient(38,23,2,34,0,0,2,10,68,23,2,10," + white}));
    // The lookup of the absent centre image left an empty entry.
    ASSERT_EQ(render.images.count(4), 1u);
    // The count is asserted first, so the entry read here is the one the draw left.
    EXPECT_EQ(render.images[4], nullptr);
}

// The atlas, image 1, is absent, so DrawFrame2 at (0, 0) 50 x 30 logs only its centre: inset by 2
// to 46 x 26 and tiled from offset 2, 2.
TEST_F(RenderDrawing, FrameWithoutTheSkinAtlasDrawsOnlyItsCentre) {
    AddImage(3);
    render.DrawFrame2(0, 0, 50, 30);
    EXPECT_EQ(RecordingDriver::Take(), (Calls{"DrawImageTiled(2,2,46,26,2,2,img:3)"}));
}

// Id 77 was never added, so both lookups find no image and the draws log nothing.
TEST_F(RenderDrawing, DrawsByAnAbsentIdDrawNothing) {
    render.DrawSkinPart(0, 0, 1, 2, 3, 4, 77);
    render.DrawSkin(0, 0, 77);
    EXPECT_TRUE(RecordingDriver::Take().empty());
    // at does not add entries, so what it finds is the empty entry left by the failed lookups.
    EXPECT_EQ(render.images.at(77), nullptr);
}

// A 4 x 4 part at (228, 207) tiled over 30 x 4 is given the part size as its tile size; the tinted
// call passes its 0x80FFFFFF to all four corners.
TEST_F(RenderDrawing, PartTilesUseThePartsOwnSizeAndWhiteCorners) {
    AddImage(1);
    render.DrawSkinPartTiled(1, 2, 30, 4, 0, 0, 228, 207, 4, 4, 1);
    render.DrawSkinPartTiledTinted(1, 2, 12, 12, 0, 0, 12, 12, 24, 372, 12, 12, 0x80FFFFFF, 1);
    EXPECT_EQ(RecordingDriver::Take(),
              (Calls{"DrawImagePartTiledGradient(1,2,30,4,0,0,4,4,228,207,4,4,0xFFFFFFFF,"
                     "0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,img:1)",
                     "DrawImagePartTiledGradient(1,2,12,12,0,0,12,12,24,372,12,12,0x80FFFFFF,"
                     "0x80FFFFFF,0x80FFFFFF,0x80FFFFFF,img:1)"}));
}

}  // namespace
