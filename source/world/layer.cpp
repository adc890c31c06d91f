/*
 * Owns one floor's tiles in the wrapped slot array and draws them. Each pass walks the view window
 * about the centre, keeps only tiles of exact position, and uses the World's cover and reveal
 * tables to choose which cells this floor shows.
 */
#include "world/layer.h"

#include "core/core.h"
#include "world/tile.h"
#include "world/world.h"

Layer::Layer(Core* owner, int32_t z) : owner(owner), world(owner->world), z(z) {}

Layer::~Layer() {
    for (Tile*& tile : slots) {
        delete tile;
        tile = nullptr;
    }
}

Tile* Layer::GetSlot(uint16_t x, uint16_t y) const { return slots[SlotIndex(x, y)]; }

Tile* Layer::GetTile(uint16_t x, uint16_t y) const {
    Tile* tile = GetSlot(x, y);
    // Positions 27 columns apart share a slot: (5, 5) asks slot 120, and a tile left there for
    // (32, 5) gives null.
    return tile && tile->x == x && tile->y == y ? tile : nullptr;
}

Tile* Layer::CreateTile(uint16_t x, uint16_t y) {
    Tile*& slot = slots[SlotIndex(x, y)];
    // The slot's previous occupant is deleted, whatever position it held.
    delete slot;
    slot = new Tile(owner, x, y, uint8_t(z));
    if (world) world->ListCreaturesOn(slot);
    return slot;
}

void Layer::DeleteTile(uint16_t x, uint16_t y) {
    Tile*& slot = slots[SlotIndex(x, y)];
    delete slot;
    slot = nullptr;
}

void Layer::MarkTileDirty(uint16_t x, uint16_t y) {
    if (Tile* tile = GetSlot(x, y)) tile->dirty = 1;
}

void Layer::UpdateHidden(Position centre) {
    // The layer starts hidden and turns visible at the first cell whose cover exceeds z and whose
    // tile is not CoverHidden; later cells are skipped.
    hidden = 1;
    ForEachViewCell(centre, [&](const ViewCell& cell) {
        if (!hidden || world->cover[cell.slot] <= z) return;
        const Tile* tile = GetTile(cell.x, cell.y);
        if (tile && tile->coverClass != CoverHidden) hidden = 0;
    });
}

template <typename Accept>
void Layer::DrawCells(Position centre, Accept drawn) {
    ForEachViewCell(centre, [&](const ViewCell& cell) {
        Tile* tile = GetTile(cell.x, cell.y);
        if (tile && drawn(cell.slot)) tile->Draw(cell.column * TilePixels, cell.row * TilePixels);
    });
}

void Layer::Draw(Position centre) {
    if (hidden) return;
    // While a reveal fades in, its cells come from the World's fade image instead.
    const bool revealing = world->revealedFlag != 0;
    DrawCells(centre, [&](uint32_t slot) {
        // A cell is drawn where its cover lies above this floor and, during a reveal, where its
        // reveal start also lies above it.
        return world->cover[slot] > z && (!revealing || world->revealedFrom[slot] > z);
    });
}

void Layer::DrawAll(Position centre) {
    DrawCells(centre, [](uint32_t) { return true; });
}

void Layer::DrawRevealed(Position centre) {
    // Only floors above the player's draw here, for cells whose reveal starts at or below z while
    // their cover lies above it.
    if (z <= centre.z) return;
    DrawCells(centre, [&](uint32_t slot) {
        return world->revealedFrom[slot] <= z && world->cover[slot] > z;
    });
}

void Layer::DrawNewlyCovered(Position centre) {
    if (z <= centre.z) return;
    DrawCells(centre, [&](uint32_t slot) {
        return world->coveredFrom[slot] <= z && world->coverPrev[slot] > z;
    });
}
