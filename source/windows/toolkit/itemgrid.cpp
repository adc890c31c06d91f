#include "windows/toolkit/itemgrid.h"

#include "render/render.h"
#include "world/item.h"

namespace ItemGrid {
namespace {

// Skin pieces of the frame (image 1): 8 x 8 junctions, 32-pixel edges.
struct SkinPiece {
    int32_t sx, sy, w, h;
};
constexpr SkinPiece TopLeft = {87, 27, 8, 8}, TopJoin = {95, 27, 8, 8}, TopRight = {103, 27, 8, 8},
                    LeftJoin = {87, 35, 8, 8}, Cross = {95, 35, 8, 8}, RightJoin = {103, 35, 8, 8},
                    BottomLeft = {87, 43, 8, 8}, BottomJoin = {95, 43, 8, 8},
                    BottomRight = {103, 43, 8, 8};
constexpr SkinPiece TopEdge = {85, 59, 32, 6}, RowSeparator = {85, 66, 32, 4},
                    BottomEdge = {85, 71, 32, 6};
constexpr SkinPiece LeftEdge = {54, 41, 6, 32}, ColumnSeparator = {61, 41, 4, 32},
                    RightEdge = {66, 41, 6, 32};
constexpr SkinPiece FilledSlot = {256, 56, 36, 36}, EmptySlot = {256, 96, 36, 36},
                    DropMark = {256, 136, 36, 36};
// How far the hit box of a slot reaches past its 36 pixels.
constexpr int32_t HitMargin = 2;
// An item's 32-pixel picture lies in the middle of its 36-pixel slot.
constexpr int32_t ItemInset = 2;
constexpr uint8_t HoverAlpha = 90;

void DrawPiece(Render* render, int32_t x, int32_t y, const SkinPiece& piece) {
    render->DrawSkinPart(x, y, piece.sx, piece.sy, piece.w, piece.h, SkinAtlasId);
}

// The junction piece at grid line (column c of k, row r of n).
const SkinPiece& Junction(int32_t c, int32_t k, int32_t r, int32_t n) {
    if (r == 0) return c == 0 ? TopLeft : c == k ? TopRight : TopJoin;
    if (r == n) return c == 0 ? BottomLeft : c == k ? BottomRight : BottomJoin;
    return c == 0 ? LeftJoin : c == k ? RightJoin : Cross;
}

// The junctions and edge pieces along horizontal grid line r of n, whose top is lineY. The cells
// end 2 pixels into a line and start 6 pixels into it: the top edge takes the line's outer 6
// pixels and the others start at the cells' foot, so that an edge closes the line on its outer
// side and nothing of a cell cut off under it shows beyond it.
void PaintLine(Render* render, int32_t left, int32_t lineY, int32_t columns, int32_t r, int32_t n) {
    for (int32_t c = 0; c <= columns; ++c)
        DrawPiece(render, left + c * Cell, lineY, Junction(c, columns, r, n));
    const SkinPiece& edge = r == 0 ? TopEdge : r == n ? BottomEdge : RowSeparator;
    const int32_t edgeY = r == 0 ? lineY : lineY + 2;
    for (int32_t c = 0; c < columns; ++c) DrawPiece(render, left + 8 + c * Cell, edgeY, edge);
}

}  // namespace

void PaintFrame(Render* render, int32_t left, int32_t top, int32_t columns, int32_t rows) {
    for (int32_t r = 0; r <= rows; ++r) PaintLine(render, left, top + r * Cell, columns, r, rows);
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t edgeY = top + 8 + r * Cell;
        DrawPiece(render, left + 2, edgeY, LeftEdge);
        for (int32_t c = 1; c < columns; ++c)
            DrawPiece(render, left + c * Cell + 2, edgeY, ColumnSeparator);
        DrawPiece(render, left + columns * Cell, edgeY, RightEdge);
    }
}

void PaintTopEdge(Render* render, int32_t left, int32_t top, int32_t columns) {
    PaintLine(render, left, top, columns, 0, 1);
}

void PaintBottomEdge(Render* render, int32_t left, int32_t lineY, int32_t columns) {
    PaintLine(render, left, lineY, columns, 1, 1);
}

void PaintSlot(Render* render, int32_t x, int32_t y, bool filled) {
    DrawPiece(render, x, y, filled ? FilledSlot : EmptySlot);
}

void PaintDropMark(Render* render, int32_t x, int32_t y) { DrawPiece(render, x, y, DropMark); }

void DrawSlotItem(Item* item, int32_t x, int32_t y, Font* font, SlotLabel label) {
    if (label == SlotLabel::Amount) item->DrawIconAmount(x + ItemInset, y + ItemInset, font);
    else item->DrawIcon(x + ItemInset, y + ItemInset, font);
}

void DrawHoverMark(Item* item, int32_t x, int32_t y, Font* font, SlotLabel label) {
    item->DrawSlotOutline(x + ItemInset, y + ItemInset, HoverAlpha);
    if (label == SlotLabel::Amount) item->DrawAmountText(x + ItemInset, y + ItemInset, font);
    else item->DrawCountText(x + ItemInset, y + ItemInset, font);
}

uint8_t SlotAt(const std::vector<SlotRect>& slots, int32_t px, int32_t py) {
    for (const SlotRect& slot : slots) {
        if (px >= slot.x - HitMargin && px < slot.x + slot.width + HitMargin &&
            py >= slot.y - HitMargin && py < slot.y + slot.height + HitMargin)
            return slot.index;
    }
    return NoSlot;
}

}  // namespace ItemGrid
