/*
 * Looks up skin images in the id-keyed table and turns every drawing helper into GfxDriver calls.
 * Images given by pointer are drawn as given, while those given by id draw nothing when the table
 * holds null. Boxes, bevels and balloons are built only from FillRect and FillGradientRect strips
 * laid out side by side. Skinned frames read a FrameStyle of atlas coordinates and draw a tiled
 * centre first, then corners and edges over it. The table owns its images, and the destructor
 * waits for any screenshot worker before deleting them.
 */
#include "render/render.h"

#include <algorithm>

#include "driver/gfxcore.h"

namespace {

// Packed colours: a faint white and a darker black, for the light and shaded sides of DrawBox.
constexpr uint32_t BevelLight = 0x30FFFFFF;
constexpr uint32_t BevelDark = 0x60000000;

// The top-left corner of a piece of skin image 1.
struct SkinPart {
    // Source coordinates inside the SkinAtlasId image; the piece's size comes from where it is
    // used.
    int32_t sx, sy;
};

}  // namespace

// The aggregate initialisers below fill the fields in this declared order, so reordering them
// changes every frame's look.
struct Render::FrameStyle {
    // Table id of the image tiled inside the frame; scrollX and scrollY are passed as its tile
    // offsets.
    uint16_t centreImage;
    int32_t scrollX, scrollY;
    SkinPart topLeft, topRight, bottomLeft, bottomRight;  // 3 by 3 each
    SkinPart top, bottom, left, right;
    int32_t edgeLength;  // the edges' tiles are edgeLength by 2 (top, bottom) or 2 by edgeLength
};

// Scales in 64 bits and clamps to the bar: value 30 of 120 on an 80-pixel bar gives 30*80/120 =
// 20, value 200 gives 133, clamped to 80. A bar width of zero or below also gives 0.
int32_t FilledWidth(uint64_t value, uint64_t max, int32_t barWidth) {
    if (max == 0 || barWidth <= 0) return 0;
    return int32_t(std::min<uint64_t>(uint64_t(barWidth), value * uint64_t(barWidth) / max));
}

// A null thread handle tells the destructor there is no worker to wait for.
Render::Render(Core* core)
    : core(core),
      screenshotPixels(nullptr),
      screenshotWidth(0),
      screenshotHeight(0),
      screenshotThread(nullptr) {}

Render::~Render() {
    // A screenshot still being written is finished first: its worker uses this object.
    if (screenshotThread) {
        // Deleting images or this object while the worker reads screenshotPixels and size fields
        // would leave it using freed state.
        WaitForSingleObject(screenshotThread, INFINITE);
        CloseHandle(screenshotThread);
    }
    // Every entry the table holds is passed to GFX_DeleteImage, including null entries GetImage
    // has added.
    for (auto& entry : images) GFX_DeleteImage(entry.second);
}

// std::map::operator[] inserts a null entry for an unknown id, so a lookup alone grows the table.
// The reference lets a loader store the image in place.
GfxImage*& Render::GetImage(uint16_t id) { return images[id]; }

// --- Images given by pointer --------------------------------------------------------------------

void Render::DrawImagePtr(int32_t x, int32_t y, GfxImage* image) {
    GfxDriver::DrawImage(float(x), float(y), image);
}

void Render::DrawImagePtrF(float x, float y, GfxImage* image) { GfxDriver::DrawImage(x, y, image); }

void Render::DrawImageScaledPtr(int32_t x, int32_t y, int32_t w, int32_t h, GfxImage* image) {
    GfxDriver::DrawImageScaled(float(x), float(y), float(w), float(h), image);
}

void Render::DrawImagePartPtr(float x, float y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                              GfxImage* image) {
    GfxDriver::DrawImagePart(x, y, float(sx), float(sy), float(w), float(h), image);
}

void Render::DrawImageTinted(int32_t x, int32_t y, uint32_t colour, GfxImage* image) {
    GfxDriver::DrawImageTinted(float(x), float(y), colour, image);
}

void Render::DrawImageTintedF(float x, float y, uint32_t colour, GfxImage* image) {
    GfxDriver::DrawImageTinted(x, y, colour, image);
}

void Render::DrawImagePartTinted(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                 uint32_t colour, GfxImage* image) {
    GfxDriver::DrawImagePartTinted(float(x), float(y), float(sx), float(sy), float(w), float(h),
                                   colour, image);
}

void Render::DrawImagePartTintedF(float x, float y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                  uint32_t colour, GfxImage* image) {
    GfxDriver::DrawImagePartTinted(x, y, float(sx), float(sy), float(w), float(h), colour, image);
}

// --- Table images given by id -------------------------------------------------------------------

void Render::DrawSkin(float x, float y, uint16_t id) {
    // A missing image is skipped silently; the other id-based helpers share this check.
    if (GfxImage* image = GetImage(id)) GfxDriver::DrawImage(x, y, image);
}

void Render::DrawSkinScaled(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t id) {
    if (GfxImage* image = GetImage(id)) DrawImageScaledPtr(x, y, w, h, image);
}

void Render::DrawSkinPart(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                          uint16_t id) {
    if (GfxImage* image = GetImage(id)) DrawImagePartPtr(float(x), float(y), sx, sy, w, h, image);
}

void Render::DrawSkinPartTinted(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                uint32_t colour, uint16_t id) {
    if (GfxImage* image = GetImage(id)) DrawImagePartTinted(x, y, sx, sy, w, h, colour, image);
}

void Render::DrawSkinPartTintedF(float x, float y, int32_t sx, int32_t sy, int32_t w, int32_t h,
                                 uint32_t colour, uint16_t id) {
    if (GfxImage* image = GetImage(id)) DrawImagePartTintedF(x, y, sx, sy, w, h, colour, image);
}

void Render::DrawSkinTiled(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy,
                           uint16_t id) {
    // Integer scroll offsets are converted to float and handled by the float variant.
    DrawSkinTiledF(x, y, w, h, float(ox), float(oy), id);
}

void Render::DrawSkinTiledF(int32_t x, int32_t y, int32_t w, int32_t h, float ox, float oy,
                            uint16_t id) {
    if (GfxImage* image = GetImage(id)) {
        GfxDriver::DrawImageTiled(float(x), float(y), float(w), float(h), ox, oy, image);
    }
}

void Render::DrawSkinPartTiled(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy,
                               int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint16_t id) {
    // The tile size is the source size, so each tile is the whole source piece at its own size.
    // The white tint draws it untinted.
    DrawSkinPartTiledTinted(x, y, w, h, ox, oy, sw, sh, sx, sy, sw, sh, GfxWhite, id);
}

void Render::DrawSkinPartTiledTinted(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox,
                                     int32_t oy, int32_t tw, int32_t th, int32_t sx, int32_t sy,
                                     int32_t sw, int32_t sh, uint32_t colour, uint16_t id) {
    if (GfxImage* image = GetImage(id)) {
        // Passing one colour for all four corners makes the gradient call a flat tint.
        GfxDriver::DrawImagePartTiledGradient(float(x), float(y), float(w), float(h), float(ox),
                                              float(oy), float(tw), float(th), float(sx), float(sy),
                                              float(sw), float(sh), colour, colour, colour, colour,
                                              image);
    }
}

// --- Filled rectangles --------------------------------------------------------------------------

void Render::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // Every rectangle helper below ends up here or in FillGradientRect, so all of them blend.
    GfxDriver::FillRect(float(x), float(y), float(w), float(h), colour, GfxAlphaBlended);
}

void Render::FillRectF(float x, float y, float w, float h, uint32_t colour) {
    GfxDriver::FillRect(x, y, w, h, colour, GfxAlphaBlended);
}

void Render::FillGradientRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t topLeft,
                              uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight) {
    GfxDriver::FillRectGradient(float(x), float(y), float(w), float(h), topLeft, topRight,
                                bottomLeft, bottomRight, GfxAlphaBlended);
}

// --- Outlines, bevels and boxes -----------------------------------------------------------------

void Render::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // The strips share no pixel. With w=4 and h=3, the top covers x..x+2 on row y, the right
    // covers column x+3 on rows y..y+1, the bottom covers x+1..x+3 on row y+2, and the left covers
    // column x on rows y+1..y+2.
    FillRect(x, y, w - 1, 1, colour);
    FillRect(x + w - 1, y, 1, h - 1, colour);
    FillRect(x + 1, y + h - 1, w - 1, 1, colour);
    FillRect(x, y + 1, 1, h - 1, colour);
}

void Render::DrawBevel(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t light, uint32_t dark) {
    // The top strip starts at x+1 and ends before the right column. The light left column takes
    // the top-left corner, the dark right column takes the top-right, and the full-width dark
    // bottom takes both lower corners.
    FillRect(x + 1, y, w - 2, 1, light);
    FillRect(x + w - 1, y, 1, h - 1, dark);
    FillRect(x, y + h - 1, w, 1, dark);
    FillRect(x, y, 1, h - 1, light);
}

void Render::DrawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t raised) {
    // A nonzero `raised` lights the top and left; zero swaps the two colours so the box looks
    // sunk.
    const uint32_t light = raised ? BevelLight : BevelDark;
    const uint32_t dark = raised ? BevelDark : BevelLight;
    FillRect(x + 1, y, w - 2, 1, light);
    FillRect(x, y, 1, h - 1, light);
    FillRect(x + w - 1, y, 1, h - 1, dark);
    FillRect(x, y + h - 1, w, 1, dark);
}

void Render::DrawBoxStyle2Outline(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // Sides and top/bottom are each inset by one pixel, so the four corner pixels stay empty,
    // giving a slightly rounded outline.
    FillRect(x + 1, y, w - 2, 1, colour);
    FillRect(x, y + 1, 1, h - 2, colour);
    FillRect(x + 1, y + h - 1, w - 2, 1, colour);
    FillRect(x + w - 1, y + 1, 1, h - 2, colour);
}

void Render::DrawBoxStyle2(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t edge,
                           uint32_t fill) {
    DrawBoxStyle2Outline(x, y, w, h, edge);
    // The fill covers exactly the pixels inside the one-pixel outline.
    FillRect(x + 1, y + 1, w - 2, h - 2, fill);
}

void Render::DrawGradientBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top,
                             uint32_t bottom) {
    FillGradientRect(x, y, w, h, top, top, bottom, bottom);
}

void Render::DrawGradientBox2(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top,
                              uint32_t bottom) {
    // Top and bottom rows are full width; the gradient sides run from y+1 for h-2 rows and so stop
    // short of them.
    FillRect(x, y, w, 1, top);
    FillRect(x, y + h - 1, w, 1, bottom);
    FillGradientRect(x, y + 1, 1, h - 2, top, top, bottom, bottom);
    FillGradientRect(x + w - 1, y + 1, 1, h - 2, top, top, bottom, bottom);
}

void Render::DrawBar(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom) {
    FillRect(x + 1, y, w - 2, 1, top);
    FillRect(x + 1, y + h - 1, w - 2, 1, bottom);
    FillGradientRect(x, y + 1, 1, h - 2, top, top, bottom, bottom);
    FillGradientRect(x + w - 1, y + 1, 1, h - 2, top, top, bottom, bottom);
}

void Render::DrawBoxStyle3(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // Straight sides are inset by two, and one diagonal pixel at each corner closes the gap. With
    // w=6 the top row covers x+2..x+3, and pixels x+1 and x+4 sit one row down.
    FillRect(x + 2, y, w - 4, 1, colour);
    FillRect(x + 1, y + 1, 1, 1, colour);
    FillRect(x, y + 2, 1, h - 4, colour);
    FillRect(x + w - 2, y + 1, 1, 1, colour);
    FillRect(x + 2, y + h - 1, w - 4, 1, colour);
    FillRect(x + 1, y + h - 2, 1, 1, colour);
    FillRect(x + w - 1, y + 2, 1, h - 4, colour);
    FillRect(x + w - 2, y + h - 2, 1, 1, colour);
}

void Render::DrawBoxStyle4(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // Sides are inset by three. Each corner adds a three-pixel L, for example (1,1), (2,1) and
    // (1,2) at the top left.
    FillRect(x + 3, y, w - 6, 1, colour);
    FillRect(x, y + 3, 1, h - 6, colour);
    FillRect(x + 3, y + h - 1, w - 6, 1, colour);
    FillRect(x + w - 1, y + 3, 1, h - 6, colour);
    FillRect(x + 1, y + 1, 2, 1, colour);
    FillRect(x + 1, y + 2, 1, 1, colour);
    FillRect(x + w - 3, y + 1, 2, 1, colour);
    FillRect(x + w - 2, y + 2, 1, 1, colour);
    FillRect(x + 1, y + h - 3, 1, 1, colour);
    FillRect(x + 1, y + h - 2, 2, 1, colour);
    FillRect(x + w - 2, y + h - 3, 1, 1, colour);
    FillRect(x + w - 3, y + h - 2, 2, 1, colour);
}

void Render::DrawBoxStyled(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t edge,
                           uint32_t fill) {
    // Raising w to 6 keeps w-6 from going negative; a narrower box is drawn 6 pixels wide with no
    // fill columns.
    if (w < 6) w = 6;
    FillRect(x + 3, y, w - 6, 3, edge);
    FillRect(x, y + 3, 3, h - 6, edge);
    FillRect(x + 3, y + h - 3, w - 6, 3, edge);
    FillRect(x + w - 3, y + 3, 3, h - 6, edge);
    // 2-by-2 squares fill the corners inside the 3-pixel edges, leaving the outermost corner pixel
    // empty.
    FillRect(x + 1, y + 1, 2, 2, edge);
    FillRect(x + w - 3, y + 1, 2, 2, edge);
    FillRect(x + 1, y + h - 3, 2, 2, edge);
    FillRect(x + w - 3, y + h - 3, 2, 2, edge);
    FillRect(x + 3, y + 3, w - 6, h - 6, fill);
}

// The twelve corner rectangles of the outline with corners of radius 5.
void Render::DrawRoundedCorners(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // At the top left, these are pixels (3,1)-(4,1), (2,2) and (1,3)-(1,4). They link the straight
    // edges, which begin five pixels from each corner.
    FillRect(x + 3, y + 1, 2, 1, colour);
    FillRect(x + 2, y + 2, 1, 1, colour);
    FillRect(x + 1, y + 3, 1, 2, colour);
    FillRect(x + w - 5, y + 1, 2, 1, colour);
    FillRect(x + w - 3, y + 2, 1, 1, colour);
    FillRect(x + w - 2, y + 3, 1, 2, colour);
    FillRect(x + 3, y + h - 2, 2, 1, colour);
    FillRect(x + 2, y + h - 3, 1, 1, colour);
    FillRect(x + 1, y + h - 5, 1, 2, colour);
    FillRect(x + w - 2, y + h - 5, 1, 2, colour);
    FillRect(x + w - 3, y + h - 3, 1, 1, colour);
    FillRect(x + w - 5, y + h - 2, 2, 1, colour);
}

void Render::DrawRoundedPanel(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t edge,
                              uint32_t fill) {
    // Edges are five thick. Each corner steps by row: row 1 covers columns 3-4, row 2 columns 2-4,
    // rows 3-4 columns 1-4, and row 0 starts at column 5.
    FillRect(x + 5, y, w - 10, 5, edge);
    FillRect(x, y + 5, 5, h - 10, edge);
    FillRect(x + 5, y + h - 5, w - 10, 5, edge);
    FillRect(x + w - 5, y + 5, 5, h - 10, edge);
    FillRect(x + 3, y + 1, 2, 1, edge);
    FillRect(x + 2, y + 2, 3, 1, edge);
    FillRect(x + 1, y + 3, 4, 2, edge);
    FillRect(x + w - 5, y + 1, 2, 1, edge);
    FillRect(x + w - 5, y + 2, 3, 1, edge);
    FillRect(x + w - 5, y + 3, 4, 2, edge);
    FillRect(x + 3, y + h - 2, 2, 1, edge);
    FillRect(x + 2, y + h - 3, 3, 1, edge);
    FillRect(x + 1, y + h - 5, 4, 2, edge);
    FillRect(x + w - 5, y + h - 5, 4, 2, edge);
    FillRect(x + w - 5, y + h - 3, 3, 1, edge);
    FillRect(x + w - 5, y + h - 2, 2, 1, edge);
    FillRect(x + 5, y + 5, w - 10, h - 10, fill);
}

void Render::DrawBalloon(int32_t x, int32_t y, int32_t w, int32_t h, int32_t tailOffset,
                         int32_t tailSize, uint32_t fill, uint32_t edge) {
    // The whole panel is first laid in the fill colour. One-pixel outline strips and the corner
    // curve are then drawn over it in the edge colour.
    DrawRoundedPanel(x, y, w, h, fill, fill);
    FillRect(x + 5, y, w - 10, 1, edge);
    FillRect(x, y + 5, 1, h - 10, edge);
    FillRect(x + w - 1, y + 5, 1, h - 10, edge);
    DrawRoundedCorners(x, y, w, h, edge);
    if (tailSize == 0) {
        FillRect(x + 5, y + h - 1, w - 10, 1, edge);
        return;
    }
    // The bottom side leaves a gap of s pixels under which the tail hangs: a right triangle
    // with a vertical right side and a diagonal left edge, one pixel narrower each row.
    const int32_t t = tailOffset + 10 - tailSize, s = tailSize;
    FillRect(x + 5, y + h - 1, t, 1, edge);
    FillRect(x + 5 + t + s, y + h - 1, w - t - s - 10, 1, edge);
    for (int32_t i = 0; i < s; ++i) {
        FillRect(x + 5 + t + i, y + h + i, s - i, 1, fill);
        FillRect(x + 5 + t + i, y + h + i, 1, 1, edge);
    }
    // The right side runs down column x+5+t+s-1 from the bottom row; drawn last, it covers each
    // tail row's rightmost fill pixel.
    FillRect(x + 5 + t + s - 1, y + h - 1, 1, s, edge);
}

// --- Skinned frames -----------------------------------------------------------------------------

void Render::DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h, const FrameStyle& style) {
    // The centre is inset by two and drawn before the edges, so the 3-by-3 corners are drawn over
    // its outer pixels rather than under them.
    DrawSkinTiled(x + 2, y + 2, w - 4, h - 4, style.scrollX, style.scrollY, style.centreImage);
    DrawFrameEdges(x, y, w, h, style);
}

void Render::DrawFrameEdges(int32_t x, int32_t y, int32_t w, int32_t h, const FrameStyle& style) {
    DrawSkinPart(x, y, style.topLeft.sx, style.topLeft.sy, 3, 3, SkinAtlasId);
    DrawSkinPart(x + w - 3, y, style.topRight.sx, style.topRight.sy, 3, 3, SkinAtlasId);
    DrawSkinPart(x, y + h - 3, style.bottomLeft.sx, style.bottomLeft.sy, 3, 3, SkinAtlasId);
    DrawSkinPart(x + w - 3, y + h - 3, style.bottomRight.sx, style.bottomRight.sy, 3, 3,
                 SkinAtlasId);
    // Each edge spans the gap between its corners (w-6 or h-6). Its tiles are n long with zero
    // offset, so the pattern starts afresh at each edge's inner end.
    const int32_t n = style.edgeLength;
    DrawSkinPartTiled(x + 3, y, w - 6, 2, 0, 0, style.top.sx, style.top.sy, n, 2, SkinAtlasId);
    DrawSkinPartTiled(x + 3, y + h - 2, w - 6, 2, 0, 0, style.bottom.sx, style.bottom.sy, n, 2,
                      SkinAtlasId);
    DrawSkinPartTiled(x, y + 3, 2, h - 6, 0, 0, style.left.sx, style.left.sy, 2, n, SkinAtlasId);
    DrawSkinPartTiled(x + w - 2, y + 3, 2, h - 6, 0, 0, style.right.sx, style.right.sy, 2, n,
                      SkinAtlasId);
}

void Render::DrawFrame1(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Positional in FrameStyle order: centre image 4 unscrolled, four corners, top, bottom, left
    // and right pieces, then an edge tile length of 10.
    static const FrameStyle style{4,        0,        0,        {54, 20}, {67, 20}, {54, 33},
                                  {67, 33}, {57, 20}, {57, 34}, {54, 23}, {68, 23}, 10};
    DrawFrame(x, y, w, h, style);
}

void Render::DrawFrame2(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Centre image 3 is tiled with offset (2, 2), and the edge tiles are 12 long.
    static const FrameStyle style{3,       2,       2,        {75, 3}, {78, 3},  {75, 6},
                                  {78, 6}, {96, 3}, {96, 19}, {93, 6}, {109, 6}, 12};
    DrawFrame(x, y, w, h, style);
}

// Frame 3 uses the same centre, scroll and edge pieces as frame 2 but its own corners.
const Render::FrameStyle Render::Frame3Style{
    3, 2, 2, {93, 3}, {108, 3}, {93, 18}, {108, 18}, {96, 3}, {96, 19}, {93, 6}, {109, 6}, 12};

void Render::DrawFrame3(int32_t x, int32_t y, int32_t w, int32_t h) {
    DrawFrame(x, y, w, h, Frame3Style);
}

void Render::DrawFrame3(int32_t x, int32_t y, int32_t w, int32_t h, int32_t patternY) {
    // A copy, so the shared style keeps its scrollY of 2 for the other Frame3 calls.
    FrameStyle style = Frame3Style;
    style.scrollY = patternY;
    DrawFrame(x, y, w, h, style);
}

void Render::DrawFrame3Edges(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Corners and edges only; whatever is already under the centre area stays visible.
    DrawFrameEdges(x, y, w, h, Frame3Style);
}
