/*
 * Parses fragment trees from the data file and renders them into positioned images with alpha in
 * the top byte. ReadFragment reads a type byte, then the node's fields, then its children in
 * order, with type 0 standing for an absent child. Render walks the tree: sprite leaves read their
 * pixels from the shapes file at a stored offset. Inner nodes shift, tint, layer or multiply their
 * children's images. Images of different sizes are matched cell by cell through PixelAt.
 */
#include "assets/fragment.h"

#include <algorithm>
#include <string>

#include "assets/fileio.h"
#include "assets/shape.h"
#include "driver/gfxcore.h"
#include "render/render.h"

FragmentImage FragmentImage::Blank(int32_t x, int32_t y, int32_t width, int32_t height) {
    FragmentImage image;
    image.x = x;
    image.y = y;
    image.width = width;
    image.height = height;
    // The two spare pixels leave 8 bytes beyond width × height pixels, room for a read rounded up
    // to a multiple of 8 bytes; a zero or negative size gets no pixels.
    if (width > 0 && height > 0) image.pixels.assign(size_t(width) * size_t(height) + 2, 0);
    return image;
}

const uint32_t* FragmentImage::PixelAt(const FragmentImage& frame, int32_t c, int32_t r) const {
    // x and y count leftward and upward, so the frame's right and bottom edges fix the mapping.
    // For a frame with x = 0 and width = 10, an image with x = 2 and width = 4 covers frame
    // columns 4–7; anything else returns null.
    const int32_t column = c - (frame.x + frame.width) + (x + width);
    const int32_t row = r - (frame.y + frame.height) + (y + height);
    if (column < 0 || column >= width || row < 0 || row >= height) return nullptr;
    return &pixels[size_t(row) * size_t(width) + size_t(column)];
}

uint32_t LayOver(uint32_t above, uint32_t below) {
    const uint32_t pa = above >> 24, qa = below >> 24;
    // Source-over weights: the upper pixel counts pa × 255 and the lower qa × (255 − pa), and
    // their sum over 255 gives the result's alpha.
    const uint32_t wa = pa * 255, wb = qa * (255 - pa), sum = wa + wb;
    const uint32_t alpha = sum / 255;
    // Only a zero sum gives zero alpha, so returning here also avoids dividing by zero below.
    if (alpha == 0) return 0;
    uint32_t result = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t p = (above >> shift) & 255, q = (below >> shift) & 255;
        // An opaque upper pixel (pa = 255) makes wb zero and keeps its colours. pa = 128 over an
        // opaque pixel weighs the two 32 640 to 32 385, with alpha 255.
        result |= ((q * wb + p * wa) / sum) << shift;
    }
    return result;
}

FragmentImage SpriteFragment::Render(FileReader& shapesFile, const TintColors&) const {
    // Offset 0 means the sprite has no pixels.
    if (offset == 0) return FragmentImage();
    FragmentImage image =
        FragmentImage::Blank(int32_t(x), int32_t(y), int32_t(width), int32_t(height));
    // Rounds up to a multiple of 8 (12 → 16); the spare pixels from Blank hold the excess.
    const uint32_t padded = (image.size() + 7) & ~7u;
    shapesFile.Seek(offset);
    // On a failed read, ReadBytes writes nothing and the pixels stay transparent zeros.
    shapesFile.ReadBytes(image.pixels.data(), padded);
    ::Render::DecipherPixels(reinterpret_cast<uint8_t*>(image.pixels.data()), image.size());
    return image;
}

FragmentImage OffsetFragment::Render(FileReader& shapesFile, const TintColors& tints) const {
    if (!child) return FragmentImage();
    FragmentImage image = child->Render(shapesFile, tints);
    image.x += int32_t(dx);
    image.y += int32_t(dy);
    return image;
}

FragmentImage ColorFragment::Render(FileReader& shapesFile, const TintColors& tints) const {
    if (!child) return FragmentImage();
    FragmentImage image = child->Render(shapesFile, tints);
    const size_t count = size_t(image.width) * size_t(image.height);
    // An empty child has no pixels, so the loop does nothing.
    for (size_t i = 0; i < count; ++i) image.pixels[i] = GFX_MultiplyColor(image.pixels[i], color);
    return image;
}

FragmentImage BlendFragment::Render(FileReader& shapesFile, const TintColors& tints) const {
    // With one child missing, the other renders alone, unchanged.
    if (!below || !above) {
        const Fragment* only = below ? below.get() : above.get();
        return only ? only->Render(shapesFile, tints) : FragmentImage();
    }
    const FragmentImage under = below->Render(shapesFile, tints);
    const FragmentImage over = above->Render(shapesFile, tints);
    // The result covers the union of both images' bounds.
    const int32_t x = std::min(under.x, over.x), y = std::min(under.y, over.y);
    FragmentImage result =
        FragmentImage::Blank(x, y, std::max(under.x + under.width, over.x + over.width) - x,
                             std::max(under.y + under.height, over.y + over.height) - y);
    for (int32_t r = 0; r < result.height; ++r) {
        for (int32_t c = 0; c < result.width; ++c) {
            const uint32_t* p = over.PixelAt(result, c, r);
            const uint32_t* q = under.PixelAt(result, c, r);
            uint32_t& out = result.pixels[size_t(r) * size_t(result.width) + size_t(c)];
            // Where only the lower image has a pixel it is copied; where neither has one, the
            // blank zero stays.
            if (p) out = LayOver(*p, q ? *q : 0);
            else if (q) out = *q;
        }
    }
    return result;
}

FragmentImage PaletteFragment::Render(FileReader& shapesFile, const TintColors& tints) const {
    if (!image || !mask) {
        const Fragment* only = image ? image.get() : mask.get();
        return only ? only->Render(shapesFile, tints) : FragmentImage();
    }
    FragmentImage result = image->Render(shapesFile, tints);
    const FragmentImage marks = mask->Render(shapesFile, tints);
    // The result keeps the image's bounds; mask pixels outside them are ignored.
    for (int32_t r = 0; r < result.height; ++r) {
        for (int32_t c = 0; c < result.width; ++c) {
            const uint32_t* mark = marks.PixelAt(result, c, r);
            if (!mark) continue;
            uint32_t& pixel = result.pixels[size_t(r) * size_t(result.width) + size_t(c)];
            // Each matching key applies its tint, so with duplicate keys a pixel is multiplied
            // more than once.
            for (int i = 0; i < 4; ++i)
                if (*mark == keys[i]) pixel = GFX_MultiplyColor(pixel, tints[i]);
        }
    }
    return result;
}

FragmentImage MixFragment::Render(FileReader& shapesFile, const TintColors& tints) const {
    if (!first || !second) return FragmentImage();
    const FragmentImage a = first->Render(shapesFile, tints);
    const FragmentImage b = second->Render(shapesFile, tints);
    // Takes the intersection of the bounds, where both PixelAt calls return a pixel; disjoint or
    // empty images give an empty result.
    const int32_t x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const int32_t width = std::min(a.x + a.width, b.x + b.width) - x;
    const int32_t height = std::min(a.y + a.height, b.y + b.height) - y;
    if (width <= 0 || height <= 0) return FragmentImage();
    FragmentImage result = FragmentImage::Blank(x, y, width, height);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c)
            result.pixels[size_t(r) * size_t(width) + size_t(c)] =
                GFX_MultiplyColor(*a.PixelAt(result, c, r), *b.PixelAt(result, c, r));
    return result;
}

namespace {

std::unique_ptr<Fragment> ReadSprite(FileReader& data, const ShapeLoading& loading) {
    auto sprite = std::make_unique<SpriteFragment>();
    sprite->offset = data.ReadU32();
    if (sprite->offset == 0) return sprite;
    sprite->x = data.ReadU8();
    sprite->y = data.ReadU8();
    // Sizes are stored minus one, so they range from 1 to 256.
    sprite->width = data.ReadU8() + 1u;
    sprite->height = data.ReadU8() + 1u;
    // Computed in 64 bits, so offset plus block size cannot wrap.
    const uint64_t padded = (uint64_t(sprite->width) * sprite->height * 4 + 7) & ~uint64_t(7);
    if (sprite->offset + padded > loading.pixelFileSize)
        loading.Fail(ShapesFileName, "sprite block past the end of the file");
    return sprite;
}

}  // namespace

std::unique_ptr<Fragment> ReadFragment(FileReader& data, const ShapeLoading& loading,
                                       uint32_t depth) {
    const uint8_t type = data.ReadU8();
    // Type 0 marks an absent child and reads nothing more.
    if (type == 0) return nullptr;
    // depth counts nesting from the caller's start value, and the check comes after the type byte
    // is read.
    if (depth > MaxFragmentDepth)
        loading.Fail(DataFileName, "fragment tree deeper than " + std::to_string(MaxFragmentDepth));
    switch (type) {
        case 1: return ReadSprite(data, loading);
        case 2: {
            auto node = std::make_unique<OffsetFragment>();
            node->dx = data.ReadU8();
            node->dy = data.ReadU8();
            node->child = ReadFragment(data, loading, depth + 1);
            return node;
        }
        case 3: {
            auto node = std::make_unique<ColorFragment>();
            node->color = data.ReadU32();
            node->child = ReadFragment(data, loading, depth + 1);
            return node;
        }
        case 4: {
            auto node = std::make_unique<BlendFragment>();
            // Children follow in file order: below before above, just as type 5 reads its keys,
            // then image, then mask.
            node->below = ReadFragment(data, loading, depth + 1);
            node->above = ReadFragment(data, loading, depth + 1);
            return node;
        }
        case 5: {
            auto node = std::make_unique<PaletteFragment>();
            for (uint32_t& key : node->keys) key = data.ReadU32();
            node->image = ReadFragment(data, loading, depth + 1);
            node->mask = ReadFragment(data, loading, depth + 1);
            return node;
        }
        case 6: {
            auto node = std::make_unique<MixFragment>();
            node->first = ReadFragment(data, loading, depth + 1);
            node->second = ReadFragment(data, loading, depth + 1);
            return node;
        }
        default: loading.Fail(DataFileName, "unknown fragment type " + std::to_string(type));
    }
}
