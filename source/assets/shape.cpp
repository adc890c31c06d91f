/*
 * Builds shapes from their records in the data file and manages the images and light masks made
 * from them. The constructor reads the flag word, the optional fields that flags switch on and the
 * light table, then ranges until one is open-ended. Each range holds animation slots and extras,
 * which nest views, cells, layers and keyframes. Empty slots borrow another slot's animation, and
 * the borrowed marks keep shared animations from being visited or deleted twice. Keyframe images
 * are built per colour key on the first request and freed on the last release, and light masks
 * follow their own counter.
 */
#include "assets/shape.h"

#include <algorithm>

#include "assets/fileio.h"
#include "assets/palettes.h"
#include "core/core.h"
#include "driver/gfxcore.h"

// Both names appear in the messages of ShapeLoading::Fail to tell which file held the bad data.
const char* const DataFileName = "data/Veltor.data";
const char* const ShapesFileName = "data/Veltor.shapes";

namespace {

constexpr uint8_t TagExtra = 6;
constexpr uint8_t TagSeated = 7;
constexpr uint8_t TagEnd = 255;
// A stored last of 255 becomes OpenLast. That range reaches from its first value upward and ends
// the chain of ranges.
constexpr uint8_t StoredOpenLast = 255;
constexpr uint16_t OpenLast = 32767;
constexpr uint32_t DefaultPaletteId = 1;
// Fills the one-cell ring around each light mask; only the interior is read from the shapes file.
constexpr uint32_t MaskBorder = 0xFF000000;

// The check a repeated tag fails, named after the slot it would fill twice.
const char* const RepeatedSlotChecks[SlotCount] = {"anim_icon == NULL",   "anim_idle == NULL",
                                                   "anim_move == NULL",   "anim_throw == NULL",
                                                   "anim_enter == NULL",  "anim_leave == NULL",
                                                   "anim_sitting == NULL"};

bool Bit(uint32_t word, int bit) { return (word >> bit) & 1; }

// Rounds up to a multiple of 32, never below 32: 0 gives 32, 32 gives 32 and 33 gives 64.
uint32_t RoundUpToTile(int32_t size) {
    return std::max<uint32_t>(32, (uint32_t(size) + 31) & ~31u);
}

// Sizes are stored less a bias: r and s less 1, width and height less 3. A stored width of 5 gives
// 8.
ShapeLight ReadLight(FileReader& data) {
    ShapeLight light;
    light.p = data.ReadU8();
    light.q = data.ReadU8();
    light.r = data.ReadU8() + 1u;
    light.s = data.ReadU8() + 1u;
    light.width = data.ReadU8() + 3u;
    light.height = data.ReadU8() + 3u;
    light.offset = data.ReadU32();
    return light;
}

}  // namespace

// The message names the file, the fault and the id the constructor recorded last, such as unknown
// animation tag 9 in shape 120.
void ShapeLoading::Fail(const char* file, const std::string& fault) const {
    core->FatalError(std::string("Failed to load \"") + file + "\": " + fault + " in shape " +
                     std::to_string(shapeId) + ".");
}

// The keyframe owns one image per colour key built, and any that remain are deleted with it.
ShapeKeyframe::~ShapeKeyframe() {
    for (auto& entry : images) GFX_DeleteImage(entry.second);
}

// Borrowed slots point at another slot's animation and are skipped, so each animation is deleted
// once.
ShapeRange::~ShapeRange() {
    for (uint32_t slot = 0; slot < SlotCount; ++slot)
        if (!borrowed[slot]) delete slots[slot];
}

Shape::Shape(FileReader& data, FileReader* shapesFile, Palettes* palettes, ShapeLoading& loading)
    : shapesFile(shapesFile), palettes(palettes) {
    id = data.ReadU32();
    // Recorded before anything else is read so that any failure below names this shape.
    loading.shapeId = id;
    ReadFlags(data.ReadU32());
    if (hasPaletteId) paletteId = data.ReadU8();
    palette = palettes->Find(hasPaletteId ? paletteId : DefaultPaletteId);
    if (!palette) loading.Fail(DataFileName, "unknown palette id " + std::to_string(paletteId));
    if (hasCodeByte) {
        const uint8_t code = data.ReadU8();
        // codeLow keeps the low three bits and codeHigh the byte shifted right by two. Code 13
        // gives 5 and 3; codes 0 to 3 give codeHigh 32.
        codeLow = code & 7;
        codeHigh = code < 4 ? 32 : code >> 2;
    }
    if (hasHeight) height = data.ReadU8();
    if (hasSink) sink = data.ReadU8();
    if (hasSpeed) speed = data.ReadU8();
    for (uint32_t& directionId : directionIds) directionId = hasDirectionIds ? data.ReadU32() : id;
    if (hasKind) {
        // Only values 1 to 5 set one of these; any other value leaves all five false.
        const uint8_t kind = data.ReadU8();
        kind1 = kind == 1;
        kind2 = kind == 2;
        kind3 = kind == 3;
        kind4 = kind == 4;
        seat = kind == 5;
    }
    if (hasLights) {
        const uint8_t count = data.ReadU8();
        for (uint8_t i = 0; i < count; ++i) {
            auto light = std::make_unique<ShapeLight>(ReadLight(data));
            // Only the interior of a mask is stored: stored bytes 5 and 2 give width 8 and height
            // 5, so 6 × 3 × 4 = 72 bytes from offset. Those bytes must end within the shapes file.
            const uint64_t stored = uint64_t(light->width - 2) * (light->height - 2) * 4;
            if (light->offset + stored > loading.pixelFileSize)
                loading.Fail(ShapesFileName, "light mask past the end of the file");
            lights.push_back(std::move(light));
        }
    }
    facing = data.ReadU8();
    uint8_t first = 0;
    // Each range starts one past the previous last, the first at 0. Stored lasts 3, 9 and 255 give
    // 0–3, 4–9 and 10–32767.
    do {
        ranges.push_back(ReadRange(data, first, loading));
        first = uint8_t(ranges.back()->last + 1);
    } while (ranges.back()->last != OpenLast);
    // Runs after facing and the direction ids are read, since seatDirection and previewShapeId
    // copy them.
    ApplyFlagMeanings();
}

Shape::~Shape() = default;

void Shape::ReadFlags(uint32_t word) {
    flagBits0 = word & 3;
    hasPaletteId = Bit(word, 2);
    stackable = Bit(word, 3);
    flagBit4 = Bit(word, 4);
    flagBit5 = Bit(word, 5);
    flagBit6 = Bit(word, 6);
    flagBit7 = Bit(word, 7);
    flagBits8 = (word >> 8) & 3;
    flagBits10 = (word >> 10) & 3;
    ground = Bit(word, 12);
    flagBit13 = Bit(word, 13);
    flagBit14 = Bit(word, 14);
    hasCodeByte = Bit(word, 15);
    hasSink = Bit(word, 23);
    hasHeight = Bit(word, 24);
    hasSpeed = Bit(word, 25);
    hasDirectionIds = Bit(word, 26);
    hasLights = Bit(word, 27);
    hasKind = Bit(word, 28);
    flagBit30 = Bit(word, 30);
}

// The one place that gives the flag fields their meanings in the game; the tools' shapeflags
// table says the same.
void Shape::ApplyFlagMeanings() {
    useWith = flagBits0 == 1;
    container = flagBits0 == 2;
    noUseEntry = flagBits0 == 3;
    pickupClass = flagBits8;
    seatDirection = facing;
    previewShapeId = directionIds[4];
    notPickable = flagBit6;
    avoidedByPaths = flagBit30;
}

std::unique_ptr<ShapeRange> Shape::ReadRange(FileReader& data, uint8_t first,
                                             const ShapeLoading& loading) {
    auto range = std::make_unique<ShapeRange>();
    range->first = first;
    const uint8_t stored = data.ReadU8();
    range->last = stored == StoredOpenLast ? OpenLast : stored;
    // Tag 6 adds an extra animation with its id and byte. Tags 0 to 5 fill the slot of that
    // number, and tag 7 fills the seated slot.
    for (uint8_t tag = data.ReadU8(); tag != TagEnd; tag = data.ReadU8()) {
        if (tag == TagExtra) {
            const uint32_t extraId = data.ReadU32();
            const uint8_t extraByte = data.ReadU8();
            range->extras.push_back(ReadAnimation(data, loading));
            range->extras.back()->extraId = extraId;
            range->extras.back()->extraByte = extraByte;
            continue;
        }
        if (tag > TagSeated)
            loading.Fail(DataFileName, "unknown animation tag " + std::to_string(tag));
        const uint32_t slot = tag == TagSeated ? uint32_t(SlotSeated) : tag;
        if (range->slots[slot])
            loading.Fail(DataFileName, "animation tag " + std::to_string(tag) + " repeated (" +
                                           RepeatedSlotChecks[slot] + ")");
        range->slots[slot] = ReadAnimation(data, loading).release();
    }
    ShapeAnimation** slots = range->slots;
    // Shares another slot's animation with an empty slot and marks it borrowed. Nothing happens
    // when the source is empty as well.
    auto borrow = [&](AnimationSlot to, AnimationSlot from) {
        if (slots[to] || !slots[from]) return;
        slots[to] = slots[from];
        range->borrowed[to] = true;
    };
    // Order matters, because idle is settled before move, throw and seated borrow from it. With
    // only an icon, idle takes the icon, move takes idle, and throw then finds move filled and
    // takes the same animation.
    borrow(SlotIcon, SlotIdle);
    borrow(SlotIdle, SlotIcon);
    borrow(SlotMove, slots[SlotThrow] ? SlotThrow : SlotIdle);
    borrow(SlotThrow, slots[SlotMove] ? SlotMove : SlotIdle);
    borrow(SlotSeated, SlotIdle);
    return range;
}

std::unique_ptr<ShapeAnimation> Shape::ReadAnimation(FileReader& data,
                                                     const ShapeLoading& loading) {
    auto animation = std::make_unique<ShapeAnimation>();
    // View counts and sizes are stored less one, so each runs from 1 to 256. Every view holds
    // width × height cells.
    const uint32_t viewCount = data.ReadU8() + 1u;
    for (uint32_t v = 0; v < viewCount; ++v) {
        auto view = std::make_unique<ShapeView>();
        view->width = data.ReadU8() + 1u;
        view->height = data.ReadU8() + 1u;
        for (uint32_t c = 0; c < view->width * view->height; ++c)
            view->cells.push_back(ReadCell(data, loading));
        animation->views.push_back(std::move(view));
    }
    return animation;
}

std::unique_ptr<ShapeCell> Shape::ReadCell(FileReader& data, const ShapeLoading& loading) {
    auto cell = std::make_unique<ShapeCell>();
    if (hasLights) {
        const uint8_t groups = data.ReadU8();
        for (uint8_t g = 0; g < groups; ++g) {
            ShapeLightGroup group;
            group.key = data.ReadU16();
            const uint8_t count = data.ReadU8();
            for (uint8_t i = 0; i < count; ++i) group.lights.push_back(ReadLight(data));
            cell->lightGroups.push_back(std::move(group));
        }
    }
    // Layers are read until one has bit 7 set, so every cell has at least one layer.
    do {
        auto layer = std::make_unique<ShapeLayer>();
        const uint8_t flags = data.ReadU8();
        layer->flagBit0 = Bit(flags, 0);
        layer->flagBit1 = Bit(flags, 1);
        layer->flagBit2 = Bit(flags, 2);
        layer->outlineOnly = Bit(flags, 3);
        layer->last = Bit(flags, 7);
        const uint8_t count = data.ReadU8();
        for (uint8_t k = 0; k < count; ++k) {
            auto keyframe = std::make_unique<ShapeKeyframe>();
            keyframe->duration = data.ReadU16();
            keyframe->fragment = ReadFragment(data, loading);
            layer->totalDuration += keyframe->duration;
            layer->keyframes.push_back(std::move(keyframe));
        }
        cell->layers.push_back(std::move(layer));
    } while (!cell->layers.back()->last);
    return cell;
}

ShapeRange* Shape::FindEntry(uint32_t value) const {
    for (const auto& range : ranges)
        if (range->Covers(value)) return range.get();
    return nullptr;
}

// Every keyframe that owns its images: borrowed slots are skipped, extras included.
template <typename Visit>
void Shape::ForEachOwnedKeyframe(Visit visit) {
    for (const auto& range : ranges) {
        // Borrowed slots are left out because they share another slot's animation, which would be
        // visited twice.
        std::vector<ShapeAnimation*> animations;
        for (uint32_t slot = 0; slot < SlotCount; ++slot)
            if (range->slots[slot] && !range->borrowed[slot])
                animations.push_back(range->slots[slot]);
        for (const auto& extra : range->extras) animations.push_back(extra.get());
        for (ShapeAnimation* animation : animations)
            for (const auto& view : animation->views)
                for (const auto& cell : view->cells)
                    for (const auto& layer : cell->layers)
                        for (const auto& keyframe : layer->keyframes) visit(*keyframe);
    }
}

void Shape::BuildImages(uint32_t colorKey) {
    // Only the first request of a colour key builds images; later requests only count. Each
    // request must be paired with one ReleaseImages.
    if (!colorCounts.count(colorKey)) {
        const uint8_t mask = palette->indexMask;
        // Each byte of the key, lowest first, picks one tint through the palette's mask. Key
        // 0x04030201 picks colours 1, 2, 3 and 4 when the mask keeps those bits.
        const TintColors tints = {palette->colors[colorKey & mask],
                                  palette->colors[(colorKey >> 8) & mask],
                                  palette->colors[(colorKey >> 16) & mask],
                                  palette->colors[(colorKey >> 24) & mask]};
        ForEachOwnedKeyframe(
            [&](ShapeKeyframe& keyframe) { BuildKeyframeImage(keyframe, colorKey, tints); });
    }
    ++colorCounts[colorKey];
    // Called on every request; LoadLights keeps its own count and reads the masks only on the
    // first.
    if (hasLights) LoadLights();
}

void Shape::BuildKeyframeImage(ShapeKeyframe& keyframe, uint32_t colorKey,
                               const TintColors& tints) {
    // Any image already stored under this key is deleted first so that the map entry cannot leak
    // it.
    auto stored = keyframe.images.find(colorKey);
    if (stored != keyframe.images.end()) {
        GFX_DeleteImage(stored->second);
        keyframe.images.erase(stored);
    }
    if (!keyframe.fragment) {
        // A keyframe without a fragment still gets a 1 × 1 image, so a lookup by colour key finds
        // one.
        keyframe.images[colorKey] = GFX_CreateImage(1, 1, nullptr, 4, GfxFlagLinear, 0);
        return;
    }
    const FragmentImage f = keyframe.fragment->Render(*shapesFile, tints);
    // A fragment at x 4 with width 40 gives width 64 and left 64 − 40 − 4 = 20. The fragment's x
    // and y become margins on the right and bottom, and the rounding slack goes left and top.
    const uint32_t width = RoundUpToTile(f.x + f.width), height = RoundUpToTile(f.y + f.height);
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    const uint32_t left = width - uint32_t(f.width) - uint32_t(f.x);
    const uint32_t top = height - uint32_t(f.height) - uint32_t(f.y);
    for (int32_t r = 0; r < f.height; ++r)
        std::copy_n(&f.pixels[size_t(r) * size_t(f.width)], f.width,
                    &pixels[(top + r) * size_t(width) + left]);
    keyframe.images[colorKey] = GFX_CreateImage(int32_t(width), int32_t(height), pixels.data(),
                                                int32_t(width * 4), GfxFlagLinear, 0);
}

void Shape::ReleaseImages(uint32_t colorKey) {
    auto counted = colorCounts.find(colorKey);
    // A key that was never built is ignored, and the light count is left untouched as well.
    if (counted == colorCounts.end()) return;  // "counter[color]": nothing of this key was built
    if (--counted->second == 0) {
        colorCounts.erase(counted);
        ForEachOwnedKeyframe([colorKey](ShapeKeyframe& keyframe) {
            auto image = keyframe.images.find(colorKey);
            if (image == keyframe.images.end()) return;
            GFX_DeleteImage(image->second);
            keyframe.images.erase(image);
        });
    }
    // Pairs with the LoadLights call in BuildImages.
    if (hasLights) ReleaseLights();
}

void Shape::LoadLights() {
    // Only the first user reads the masks; later users only raise the count.
    if (lightCounter++ > 0) return;
    for (const auto& light : lights) {
        light->mask.assign(size_t(light->width) * light->height, MaskBorder);
        shapesFile->Seek(light->offset);
        // Interior rows are read one after another from the light's offset. With width 8 and
        // height 5, rows 1 to 3 each take 24 bytes, starting at cell row × 8 + 1.
        for (uint32_t row = 1; row + 1 < light->height; ++row)
            shapesFile->ReadBytes(&light->mask[row * light->width + 1], (light->width - 2) * 4);
    }
}

void Shape::ReleaseLights() {
    // A release with no user left is ignored, so the count never wraps below zero.
    if (lightCounter == 0) return;  // "light_counter": no user holds the masks
    if (--lightCounter > 0) return;
    // Swapping with an empty vector frees the mask's memory, which clear() would keep.
    for (const auto& light : lights) std::vector<uint32_t>().swap(light->mask);
}
