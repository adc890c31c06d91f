/*
 * Gives one item its look: the constructor applies the shape for the colour key, and SetKind
 * builds the parts, one per image layer of the cell that count, kind, floor and position select.
 * Refresh clears the parts and rebuilds them. The key applied last is the one released, on
 * re-resolve or on destruction. The icon draws add a count or amount label right-aligned at offset
 * (31, 22).
 */
#include "world/item.h"

#include "assets/shape.h"
#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/font.h"

namespace {

constexpr uint32_t LabelColour = 0xFFFFFFFF;
constexpr uint32_t NoAmountColour = 0xC0FF8080;
constexpr int32_t LabelRight = 31, LabelTop = 22;

}  // namespace

// Counts of 0 and 1 give an empty label, which DrawCountText leaves undrawn.
std::string CountLabel(uint32_t count) { return count > 1 ? std::to_string(count) : std::string(); }

ItemLabel AmountLabel(uint16_t amount) {
    // 2500 shows as "2K" because thousands are cut, not rounded; only 0 takes the no-amount
    // colour.
    if (amount == 0) return {"0", NoAmountColour};
    if (amount < 1000) return {std::to_string(amount), LabelColour};
    return {std::to_string(amount / 1000) + "K", LabelColour};
}

Item::Item(Core* owner, uint32_t shapeId, uint32_t subId, uint16_t x, uint16_t y, uint8_t z,
           uint32_t count, uint32_t kind)
    : Item(owner, shapeId, subId, x, y, z, count, 0, 0, kind) {}

Item::Item(Core* owner, uint32_t shapeId, uint32_t subId, uint16_t x, uint16_t y, uint8_t z,
           uint32_t count, uint16_t amount, uint32_t value, uint32_t kind)
    : shapeId(shapeId),
      subId(subId),
      count(count),
      amount(amount),
      value(value),
      created(owner->frameTimeMs),
      x(x),
      y(y),
      z(z),
      appliedKey(subId) {
    this->owner = owner;
    // appliedKey starts as subId, so the destructor releases exactly the key applied here unless
    // Refresh re-resolves.
    shape = owner->ApplyToShape(shapeId, subId);
    SetKind(kind);
}

Item::~Item() {
    // Every item window, the split window and the field share Core's held, picked and hovered
    // item: whichever deletes it, Core must not keep pointing at it.
    if (owner->drag.dragTo == this) owner->drag.dragTo = nullptr;
    if (owner->drag.dragFrom == this) owner->drag.dragFrom = nullptr;
    ClearParts();
    if (shape) shape->ReleaseImages(appliedKey);
}

void Item::SetKind(uint32_t newKind) {
    kind = newKind;
    BuildParts();
    // The size defaults to 32 × 32, then takes the last keyframe image of the first part if there
    // is one.
    width = height = 32;
    if (!parts.empty() && !parts.front()->keyframes.empty()) {
        if (GfxImage* image = parts.front()->keyframes.back().image) {
            width = uint32_t(GFX_ImageWidth(image));
            height = uint32_t(GFX_ImageHeight(image));
        }
    }
    // The item is movable when its shape has a pickup class or any of kind1, kind3 or kind4; no
    // shape means immovable.
    movable = shape && (shape->pickupClass != 0 || shape->kind1 || shape->kind3 || shape->kind4);
}

void Item::Refresh(uint8_t resolve) {
    // The parts go first because they were built with the old key.
    ClearParts();
    if (resolve) {
        Shape* previous = shape;
        const uint32_t previousKey = appliedKey;
        // The new key is applied before the old one is released, and appliedKey then follows so a
        // later release names the key now held.
        shape = owner->ApplyToShape(shapeId, subId);
        appliedKey = subId;
        if (previous) previous->ReleaseImages(previousKey);
    }
    BuildParts();
}

void Item::SetExtra(uint16_t newAmount, uint32_t newValue) {
    amount = newAmount;
    value = newValue;
}

void Item::SyncAnimation() {
    looping = 0;
    // A zero total duration returns early, which keeps the modulo off zero.
    if (parts.empty() || parts.front()->layer->totalDuration == 0) return;
    const uint64_t now = owner->frameTimeMs;
    // Keeps the phase and drops finished runs: duration 600, created 100 and now 1450 give 1350
    // mod 600 = 150, so created becomes 1300.
    created = now - (now - created) % parts.front()->layer->totalDuration;
}

void Item::ClearParts() {
    // The hover pointer is dropped before the parts it may name are freed.
    for (const auto& part : parts)
        if (owner->hover.part == part.get()) owner->hover.part = nullptr;
    parts.clear();
    outlinePart.reset();
    cell = nullptr;
    animated = 0;
}

// The range covering the count, the slot of the kind, the view of the floor and the cell of the
// position; nothing is built when no range covers the count or the slot is empty.
void Item::BuildParts() {
    ShapeRange* range = shape ? shape->FindEntry(count) : nullptr;
    if (!range) return;
    AnimationSlot slot = SlotIdle;
    switch (kind) {
        // An effect keeps the idle slot and only sets its flag.
        case ItemEffect: effect = 1; break;
        case ItemMove: slot = SlotMove; break;
        case ItemIcon: slot = SlotIcon; break;
        case ItemEnter:
            // Without an enter animation, the item falls back to the idle kind and slot.
            if (range->slots[SlotEnter]) {
                slot = SlotEnter;
                globalClock = 0;
                successor = 0;
            } else {
                kind = ItemIdle;
            }
            break;
        default: break;
    }
    ShapeAnimation* animation = range->slots[slot];
    if (!animation) return;
    cell = animation->ViewAt(z)->CellAt(x, y);
    for (const auto& layer : cell->layers) {
        auto part = std::make_unique<ItemPart>(owner, this, layer.get(), appliedKey);
        // Outline-only layers are kept apart from the drawn parts and are not counted for
        // animation; a later one replaces an earlier one.
        if (layer->outlineOnly) {
            outlinePart = std::move(part);
            continue;
        }
        if (layer->keyframes.size() > 1) animated = 1;
        parts.push_back(std::move(part));
    }
}

void Item::Draw(int32_t px, int32_t py) {
    for (const auto& part : parts) part->Draw(px, py);
}

void Item::DrawTinted(int32_t px, int32_t py, uint8_t alpha) {
    for (const auto& part : parts) part->DrawTinted(px, py, alpha);
}

void Item::DrawIcon(int32_t px, int32_t py, Font* font) {
    for (const auto& part : parts) part->DrawIcon(px, py);
    DrawCountText(px, py, font);
}

void Item::DrawIconAmount(int32_t px, int32_t py, Font* font) {
    for (const auto& part : parts) part->DrawIcon(px, py);
    DrawAmountText(px, py, font);
}

void Item::DrawCountText(int32_t px, int32_t py, Font* font) {
    const std::string label = CountLabel(count);
    if (!label.empty() && font)
        font->DrawTextRight(px + LabelRight, py + LabelTop, label, LabelColour);
}

void Item::DrawAmountText(int32_t px, int32_t py, Font* font) {
    const ItemLabel label = AmountLabel(amount);
    if (font) font->DrawTextRight(px + LabelRight, py + LabelTop, label.text, label.colour);
}

void Item::DrawSlotOutline(int32_t px, int32_t py, uint8_t alpha) {
    if (!parts.empty()) parts.front()->DrawSlotOutline(px, py, alpha);
}
