#pragma once
// The item grids of the windows that hold items: the skinned frame around cells of 40 pixels, the
// slot backgrounds, the item in a slot and the mark of the one under the mouse, and the slot
// rectangles a window hit-tests its item slots with.
#include <cstdint>
#include <vector>

class Font;
class Item;
class Render;

namespace ItemGrid {

constexpr int32_t Cell = 40;
// What a grid of n rows or columns measures with its frame: n cells and the outer edges.
constexpr int32_t FramedSize(int32_t cells) { return cells * Cell + 9; }
constexpr uint8_t NoSlot = 255;

// A window-relative item slot.
struct SlotRect {
    int32_t x, y;
    uint8_t width = 36, height = 36;
    uint8_t index;
};

// The frame around columns x rows cells whose outer corner is (left, top); the first cell's
// slot lies at (left + 6, top + 6).
void PaintFrame(Render* render, int32_t left, int32_t top, int32_t columns, int32_t rows);
// The frame's top line alone, and its bottom line whose top is lineY: they close a grid that
// scrolls under them.
void PaintTopEdge(Render* render, int32_t left, int32_t top, int32_t columns);
void PaintBottomEdge(Render* render, int32_t left, int32_t lineY, int32_t columns);
// A filled or an empty slot background (36 x 36) at (x, y).
void PaintSlot(Render* render, int32_t x, int32_t y, bool filled);
// The mark of the slot an item would be dropped on.
void PaintDropMark(Render* render, int32_t x, int32_t y);

// What a slot shows under its item: the count (above 1), or the shop's amount.
enum class SlotLabel { Count, Amount };
// The item in the 36 x 36 slot whose top-left corner is (x, y): its picture scaled into the
// slot's middle 32 x 32 pixels whatever its size or lift on the field, and its label.
void DrawSlotItem(Item* item, int32_t x, int32_t y, Font* font, SlotLabel label = SlotLabel::Count);
// The mark of the item under the mouse in that slot: its outline (an item of one tile only) and
// its label drawn again over it.
void DrawHoverMark(Item* item, int32_t x, int32_t y, Font* font,
                   SlotLabel label = SlotLabel::Count);
// The index of the slot under the window-relative point, each slot's box grown by 2 pixels on
// every side so that the gap between cells still hits; NoSlot when none is.
uint8_t SlotAt(const std::vector<SlotRect>& slots, int32_t px, int32_t py);

}  // namespace ItemGrid
