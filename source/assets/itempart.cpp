/*
 * ItemPart draws one image layer of an item. It picks the keyframe image for a time and places it
 * so its far corner meets the tile's, lifted up and left by the elevation. Effect items are timed
 * from their creation and, unless looping, are marked expired once the layer's total duration has
 * passed; other items follow the global clock or their creation time. Outline images are built on
 * the first outline drawing, one per keyframe, and freed by the destructor; outline calls may hand
 * the drawing to the item's outline part.
 */
#include "assets/itempart.h"

#include <algorithm>

#include "assets/shape.h"
#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "world/item.h"
#include "world/tile.h"

namespace {

constexpr uint16_t LastPosition = 65535;  // an outline at the position of the previous one
constexpr uint32_t OutlineColour = 0xE0E0E0;
constexpr uint32_t PreviewColour = 0x60FFFFFF;
constexpr uint32_t OpaqueAlpha = 10;      // a source pixel above this alpha counts as opaque
constexpr int32_t SlotOutlineLimit = 34;  // only one-tile items are outlined in slots

// Whether any of the images is opaque at column c, row r of an area w x h, all of them anchored
// at its bottom-right corner.
bool Opaque(const std::vector<GfxImage*>& images, int32_t w, int32_t h, int32_t c, int32_t r) {
    // Cells outside the area count as transparent, so the outline's one-pixel margin sees
    // transparent neighbours beyond the edge.
    if (c < 0 || c >= w || r < 0 || r >= h) return false;
    for (GfxImage* image : images) {
        const int32_t iw = GFX_ImageWidth(image), ih = GFX_ImageHeight(image);
        // Images smaller than the area share its bottom-right corner. With w = 40 and iw = 32,
        // column c = 10 maps to ic = 2, and columns below 8 lie outside this image.
        const int32_t ic = c - (w - iw), ir = r - (h - ih);
        if (ic >= 0 && ir >= 0 && (GFX_ImagePixels(image)[ir * iw + ic] >> 24) > OpaqueAlpha)
            return true;
    }
    return false;
}

}  // namespace

GfxImage* MakeOutline(const std::vector<GfxImage*>& images) {
    if (images.empty()) return nullptr;
    int32_t w = 0, h = 0;
    for (GfxImage* image : images) {
        w = std::max(w, GFX_ImageWidth(image));
        h = std::max(h, GFX_ImageHeight(image));
    }
    // The one-pixel margin makes room for the ring around edge pixels; outline pixel (i, j) traces
    // area cell (i - 1, j - 1).
    const int32_t ow = w + 2, oh = h + 2;
    std::vector<uint32_t> pixels(size_t(ow) * oh);
    for (int32_t j = 0; j < oh; ++j) {
        for (int32_t i = 0; i < ow; ++i) {
            uint32_t alpha = 0;
            const bool inner = i > 0 && j > 0 && i < ow - 1 && j < oh - 1;
            // Opaque cells of the traced images stay at alpha 0. A transparent pixel is shaded by
            // how many of its 3 x 3 neighbours are opaque: one gives 128, two or more give 255.
            if (!(inner && Opaque(images, w, h, i - 1, j - 1))) {
                int neighbours = 0;
                for (int32_t dj = -1; dj <= 1; ++dj)
                    for (int32_t di = -1; di <= 1; ++di)
                        neighbours += Opaque(images, w, h, i - 1 + di, j - 1 + dj);
                alpha = neighbours == 0 ? 0 : neighbours == 1 ? 128 : 255;
            }
            pixels[size_t(j) * ow + i] = alpha << 24 | 0xFFFFFF;
        }
    }
    return GFX_CreateImage(ow, oh, pixels.data(), ow * 4, GfxFlagLinear, 0);
}

IconPlacement PlaceIcon(int32_t width, int32_t height) {
    // A square image fills the whole slot, whatever its size.
    if (width == height) return {0, 0, TileSize, TileSize};
    // The factor is the integer quotient of the longer side by TileSize. On a 32-pixel tile, a 64
    // x 32 image gives factor 2 and is drawn at 32 x 16, placed at (0, 16).
    const int32_t factor = std::max(width, height) / TileSize;
    // Smaller than a slot both ways: drawn as it is, in the bottom-right corner.
    const int32_t w = factor ? width / factor : width, h = factor ? height / factor : height;
    return {TileSize - w, TileSize - h, w, h};
}

size_t KeyframeAt(const std::vector<ItemKeyframe>& keyframes, uint32_t total, uint64_t elapsed) {
    return KeyframeIndex(keyframes, total, elapsed,
                         [](const ItemKeyframe& keyframe) { return keyframe.duration; });
}

ItemPart::ItemPart(Core* owner, Item* item, ShapeLayer* layer, uint32_t subId)
    : owner(owner), item(item), layer(layer) {
    // Each layer keyframe gets an entry, even without an image for subId, so indices keep matching
    // the layer's durations and totalDuration.
    for (const auto& keyframe : layer->keyframes) {
        auto image = keyframe->images.find(subId);
        keyframes.push_back(
            {keyframe->duration, image == keyframe->images.end() ? nullptr : image->second});
    }
}

ItemPart::~ItemPart() {
    for (GfxImage* outline : outlines) GFX_DeleteImage(outline);
}

uint64_t ItemPart::Elapsed() const {
    // Items on the global clock all share the frame clock's phase; other items start their
    // animation when they are created.
    return item->globalClock ? owner->frameTimeMs : SinceCreated();
}

uint64_t ItemPart::SinceCreated() const { return owner->frameTimeMs - item->created; }

bool ItemPart::IsUpper() const { return layer->flagBit0; }

uint32_t ItemPart::IndexAt(uint64_t elapsed) const {
    return uint32_t(KeyframeAt(keyframes, layer->totalDuration, elapsed));
}

GfxImage* ItemPart::ImageAt(uint64_t elapsed) const {
    return keyframes.empty() ? nullptr : keyframes[IndexAt(elapsed)].image;
}

bool ItemPart::CheckExpired() {
    // Once set, expired is never cleared here, so later calls return true at once.
    if (SinceCreated() >= layer->totalDuration && !item->looping) item->expired = 1;
    return item->expired;
}

int32_t ItemPart::FieldAnchor(int32_t at, int32_t size) const {
    // With at = 100, size = 64, elevation = 8 and TileSize = 32, the image starts at 60 and ends
    // at 124, which is 100 + 32 - 8.
    return at - elevation - size + TileSize;
}

void ItemPart::DrawAtField(int32_t x, int32_t y, GfxImage* image) {
    if (!image) return;
    owner->render->DrawImagePtr(FieldAnchor(x, GFX_ImageWidth(image)),
                                FieldAnchor(y, GFX_ImageHeight(image)), image);
}

void ItemPart::Draw(int32_t x, int32_t y) {
    if (!item->effect) {
        DrawAtField(x, y, ImageAt(Elapsed()));
        return;
    }
    // An expired effect draws nothing.
    if (!item->expired) DrawOnce(x, y);
}

void ItemPart::DrawOnce(int32_t x, int32_t y) {
    if (CheckExpired()) return;
    DrawAtField(x, y, ImageAt(SinceCreated()));
}

void ItemPart::DrawOnTile(int32_t x, int32_t y, uint8_t coverClass) {
    if (item->effect) {
        if (item->expired || CheckExpired()) return;
        if (coverClass == 0) DrawOnce(x, y);
        else DrawCovered(x, y, coverClass, ImageAt(SinceCreated()));
        return;
    }
    const uint32_t lastDuration = keyframes.empty() ? 0 : keyframes.back().duration;
    // An enter item is flagged expired as soon as its last keyframe begins, but this call still
    // draws it.
    if (item->kind == ItemEnter && SinceCreated() >= uint64_t(layer->totalDuration) - lastDuration)
        item->expired = 1;
    if (coverClass == 0) Draw(x, y);
    else DrawCovered(x, y, coverClass, ImageAt(Elapsed()));
}

// Under a floor above, only images that reach beyond their own tile (class 2) or beyond two
// tiles (class 3) show.
void ItemPart::DrawCovered(int32_t x, int32_t y, uint8_t coverClass, GfxImage* image) {
    if (!image) return;
    // Class 2 needs 33 pixels and class 3 needs 65, counting the elevation; any other class needs
    // none. At elevation 0, a 32 x 32 image under class 2 is hidden, while a 32 x 64 image shows.
    const int32_t reach = coverClass == 2 ? 33 : coverClass == 3 ? 65 : 0;
    if (elevation + GFX_ImageWidth(image) < reach && elevation + GFX_ImageHeight(image) < reach)
        return;
    DrawAtField(x, y, image);
}

void ItemPart::DrawPreview(int32_t x, int32_t y) {
    GfxImage* image = ImageAt(Elapsed());
    if (!image) return;
    owner->render->DrawImageTinted(FieldAnchor(x, GFX_ImageWidth(image)),
                                   FieldAnchor(y, GFX_ImageHeight(image)), PreviewColour, image);
}

void ItemPart::DrawTinted(int32_t x, int32_t y, uint8_t alpha) {
    GfxImage* image = ImageAt(Elapsed());
    if (!image) return;
    owner->render->DrawImageTinted(FieldAnchor(x, GFX_ImageWidth(image)),
                                   FieldAnchor(y, GFX_ImageHeight(image)),
                                   uint32_t(alpha) << 24 | 0xFFFFFF, image);
}

void ItemPart::BuildOutlines() {
    for (const ItemKeyframe& keyframe : keyframes)
        outlines.push_back(keyframe.image ? MakeOutline({keyframe.image}) : nullptr);
}

void ItemPart::DrawOutlineImage(int32_t x, int32_t y, uint8_t alpha, uint64_t elapsed, bool slot) {
    // The position is stored before the keyframe check, so a later call that passes LastPosition
    // reuses it even if nothing was drawn.
    if (x == LastPosition) x = int32_t(lastOutlineX);
    else lastOutlineX = uint32_t(x);
    if (y == LastPosition) y = int32_t(lastOutlineY);
    else lastOutlineY = uint32_t(y);
    if (keyframes.empty()) return;
    // Outline entries are null where a keyframe has no image, so IndexAt indexes outlines the same
    // way it indexes keyframes.
    if (outlines.empty()) BuildOutlines();
    GfxImage* outline = outlines[IndexAt(elapsed)];
    if (!outline) return;
    const int32_t w = GFX_ImageWidth(outline), h = GFX_ImageHeight(outline);
    // A 32-pixel image gives a 34-pixel outline, which is the largest allowed here.
    if (slot && (w > SlotOutlineLimit || h > SlotOutlineLimit)) return;
    // The outline is a pixel wider all round than the image it traces.
    owner->render->DrawImageTinted(FieldAnchor(x, w) + 1, FieldAnchor(y, h) + 1,
                                   uint32_t(alpha) << 24 | OutlineColour, outline);
}

void ItemPart::DrawOutline(int32_t x, int32_t y, uint8_t alpha) {
    ItemPart* outlinePart = item->outlinePart.get();
    // The item's outline part traces in place of this layer and borrows its elevation, but keeps
    // its own clock. Layers flagged outlineOnly draw their own outline.
    if (!layer->outlineOnly && outlinePart) {
        outlinePart->elevation = elevation;
        outlinePart->DrawOutlineImage(x, y, alpha, outlinePart->Elapsed(), false);
        return;
    }
    DrawOutlineImage(x, y, alpha, Elapsed(), false);
}

void ItemPart::DrawSlotOutline(int32_t x, int32_t y, uint8_t alpha) {
    ItemPart* outlinePart = item->outlinePart.get();
    ItemPart* drawn = !layer->outlineOnly && outlinePart ? outlinePart : this;
    // Slot outlines run on the raw frame clock, not on the item's creation time.
    drawn->DrawOutlineImage(x, y, alpha, owner->frameTimeMs, true);
}

void ItemPart::DrawIcon(int32_t x, int32_t y) { DrawIconImage(x, y, ImageAt(owner->frameTimeMs)); }

void ItemPart::DrawIconImage(int32_t x, int32_t y, GfxImage* image) {
    if (!image) return;
    const IconPlacement place = PlaceIcon(GFX_ImageWidth(image), GFX_ImageHeight(image));
    // PlaceIcon gives offsets from the slot's corner and the scaled size.
    owner->render->DrawImageScaledPtr(x + place.x, y + place.y, place.width, place.height, image);
}
