// World messages of the game state: the full area, the steps and floor changes with their new
// strips of tiles, the area re-read, things entering, leaving and changing on tiles, effects and
// missiles. All positions are relative to the player's.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "assets/shapes.h"
#include "core/control.h"
#include "core/core.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "net/streammarkers.h"
#include "windows/game/field.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/layer.h"
#include "world/throws.h"
#include "world/tile.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

// The view is 24 x 20 tiles; the player stands at column 11, row 9.
const uint8_t AreaColumns = 24, AreaRows = 20;
// Subtracting these from the player's position gives the view's top-left tile: a player at x 1000,
// y 500 sees from x 989, y 491.
const int32_t PlayerColumn = 11, PlayerRow = 9;
// A fresh area's frame: the top-left tile before the message's offsets, and the player's floor.
const uint16_t AreaLeft = 0x8FF4, AreaTop = 0x8FF6;
const uint8_t AreaFloor = 128;

// Directions run clockwise from 0, which brings in the top row, so 7 adds the top row and left
// column and 3 the right column and bottom row; the floor changes are read as these diagonal
// steps.
const uint32_t NorthWest = 7, SouthEast = 3;

// The strips of tiles a step in a direction brings into view, a row before a column; (left,
// top) is the new view's top-left tile.
std::vector<TileRect> StepStrips(uint32_t direction, uint16_t left, uint16_t top) {
    // The last column and row of the new view; the casts wrap modulo 65536 like every other tile
    // coordinate here.
    const uint16_t right = uint16_t(left + AreaColumns - 1), bottom = uint16_t(top + AreaRows - 1);
    const TileRect topRow{left, top, AreaColumns, 1}, bottomRow{left, bottom, AreaColumns, 1};
    // A diagonal step's column is one tile shorter because its row strip already holds the shared
    // corner tile. Strips are read from the message in the returned order: a row first for the
    // northern diagonals, the column first for the southern ones.
    const uint8_t shortColumn = AreaRows - 1;
    switch (direction) {
        case 0: return {topRow};
        case 1: return {topRow, TileRect{right, uint16_t(top + 1), 1, shortColumn}};
        case 2: return {TileRect{right, top, 1, AreaRows}};
        case 3: return {TileRect{right, top, 1, shortColumn}, bottomRow};
        case 4: return {bottomRow};
        case 5: return {TileRect{left, top, 1, shortColumn}, bottomRow};
        case 6: return {TileRect{left, top, 1, AreaRows}};
        // Only 7 reaches here, since world_transition refuses any direction above 7 before calling
        // this.
        default: return {topRow, TileRect{left, uint16_t(top + 1), 1, shortColumn}};
    }
}

}  // namespace

// The light word is consumed even without a world or weather; map_full applies its light with the
// flag set to 1, this message with 0.
void Protocol::world_light() {
    const uint16_t word = inBuffer.GetU16();
    if (inBuffer.Failed()) return;
    if (core->world && core->world->weather) core->world->weather->Update(word, 0);
}

void Protocol::world_shake() {
    const uint8_t amplitude = inBuffer.GetByte();
    const uint16_t duration = inBuffer.GetU16();
    if (inBuffer.Failed()) return;
    if (core->world && core->world->weather) core->world->weather->AddShake(amplitude, 0, duration);
}

// The header is read and checked before anything changes; the tiles then go into the emptied world
// as they are read, and the area's light is applied once all of them were there.
void Protocol::map_full() {
    const uint32_t tag = inBuffer.GetU32();
    // The offsets byte is present only when the tag is nonzero. Its low nibble shifts the left
    // edge and its high nibble the top, each by 0 to 15: 0x21 moves the area one tile right and
    // two down.
    const uint8_t offsets = tag != 0 ? inBuffer.GetByte() : 0;
    const uint8_t viewOffset = inBuffer.GetByte();
    const uint8_t up = inBuffer.GetByte();
    const uint8_t down = inBuffer.GetByte();
    const uint16_t light = inBuffer.GetU16();
    if (inBuffer.Failed() || !NeedWorld("map_full: no world.")) return;
    World* world = core->world;
    // A later full area replaces the whole world, so every pointer the core keeps into creatures,
    // tiles and parts is dropped before the layers they point into are cleared.
    if (mapReceived) {
        world->ClearEffects();
        world->DetachCreatures();
        world->ClearLayers();
        core->SelectTarget(0, nullptr);
        core->followTarget = nullptr;
        core->drag.dragTo = nullptr;
        core->hover.creature = nullptr;
        core->hover.tile = nullptr;
        core->hover.part = nullptr;
        if (auto* field = dynamic_cast<::Field*>(core->fieldWindow)) field->StartFadeIn();
    }
    // This floor is stamped on every tile read below: with up 7, tiles get floor 135.
    topFloor = uint8_t(AreaFloor + up);
    const TileRect area{uint16_t(AreaLeft + (offsets & 15)), uint16_t(AreaTop + (offsets >> 4)),
                        AreaColumns, AreaRows};
    // On failure the connection has already been ended by ReadFloors or ReadPosition, so nothing
    // more is done.
    if (!ReadFloors("map_full", AreaFloor, up, down, {area}, true)) return;
    if (world->weather) world->weather->Update(light, 1);

    // The camera jumps rather than scrolls to the new place, and the view is built for the floor
    // the message names relative to 128.
    world->JumpCamera();
    world->viewJumped = 1;
    world->RebuildView(uint8_t(AreaFloor + viewOffset));
    // The first area only sets the layout up and returns; the step clearing and key polling below
    // apply to later areas.
    if (!mapReceived) {
        core->ApplyResolution(core->display.clientWidth, core->display.clientHeight);
        mapReceived = 1;
        // The containers the saved layout restored stand in for the game's first openings:
        // those the server has not opened by the first area go.
        core->CloseContainerWindows();
        return;
    }
    // Steps queued for the old place would move the player from the wrong tile.
    if (core->player) core->player->serverSteps.clear();
    // Walking keys held through the move go on walking from the new place.
    if (core->screen && core->screen->focused) core->screen->control->PollKeys();
}

// Floors are read from the base up to base + up, then downward from base - 1 to base - down: base
// 128, up 2, down 1 reads 128, 129, 130, 127. Every rectangle of one floor is read before the next
// floor.
bool Protocol::ReadFloors(const char* handler, int32_t base, uint8_t up, uint8_t down,
                          const std::vector<TileRect>& rects, bool deleteFirst) {
    // The sums are taken in int32_t, so an out-of-range floor is caught here rather than wrapping
    // in uint8_t.
    if (base + up > 255 || base - down < 0) {
        core->OnDisconnect(std::string(handler) + ": floors out of range.");
        return false;
    }
    // One skip count runs across all rectangles and floors, so a run of empty positions can carry
    // over the end of a strip or a floor.
    int32_t skip = 0;
    auto readFloor = [&](int32_t z) {
        for (const TileRect& rect : rects)
            if (!read_tiles(rect, skip, uint8_t(z), deleteFirst)) return false;
        return true;
    };
    for (int32_t z = base; z <= base + up; ++z)
        if (!readFloor(z)) return false;
    for (int32_t z = base - 1; z >= base - down; --z)
        if (!readFloor(z)) return false;
    return true;
}

// Positions go row by row, left to right. With deleteFirst every position loses its tile, even one
// covered by a run, so a skipped position ends up empty.
bool Protocol::read_tiles(TileRect rect, int32_t& skip, uint8_t z, bool deleteFirst) {
    Layer* layer = core->world->GetLayer(z);
    for (int32_t row = 0; row < rect.h; ++row) {
        for (int32_t column = 0; column < rect.w; ++column) {
            const uint16_t x = uint16_t(rect.x + column), y = uint16_t(rect.y + row);
            if (deleteFirst) layer->DeleteTile(x, y);
            // A skipped position reads nothing from the message and gets no tile.
            if (skip > 0) {
                --skip;
            } else if (!ReadPosition(x, y, z, layer, skip)) {
                return false;
            }
        }
    }
    return true;
}

// The markers of one position, up to the one that ends it.
bool Protocol::ReadPosition(uint16_t x, uint16_t y, uint8_t z, Layer* layer, int32_t& skip) {
    // The tile is made at the first item only; a position holding just a creature gives
    // read_creature a null tile.
    Tile* tile = nullptr;
    // If the connection is closed while reading, the position is left unfinished and reading
    // stops.
    while (!closed) {
        const uint8_t marker = inBuffer.GetByte();
        if (inBuffer.Failed()) return false;
        // A byte below FirstMarker is the low byte of a shape id, and the next byte is the high
        // one: 0x34 then 0x12 is shape 0x1234.
        if (marker < FirstMarker) {
            ItemRecord item;
            item.shapeId = uint16_t(marker | inBuffer.GetByte() << 8);
            if (!ReadItemRest(item)) {
                FailFatally("read_item: unknown shape id. (item)");
                return false;
            }
            if (!tile) {
                tile = layer->CreateTile(x, y);
                core->world->cellFloor[SlotIndex(x, y)] = topFloor;
            }
            tile->AddThing(new Item(core, item.shapeId, item.subId, x, y, z, item.count, ItemIdle));
        } else if (marker == CreatureMarker) {
            if (!read_creature(tile, layer, x, y, z)) return false;
        } else if (marker == DirtyRunMarker || marker == RunMarker) {
            if (marker == DirtyRunMarker) layer->MarkTileDirty(x, y);
            skip = int32_t(std::min<uint32_t>(inBuffer.GetVarStop(), INT32_MAX));
            return !inBuffer.Failed();
        } else if (marker == EndMarker) {
            return true;
        } else {
            FailFatally("read_tile: failed to read the world data.");
            return false;
        }
    }
    return false;
}

// The record is reset first, so a failed call leaves a default record. The world is shifted to the
// new position before the strips are read, because the strips are placed around that position. For
// example, a step east (2) to x 1001, y 1000 reads the column x 1013 for rows 991 to 1010.
bool Protocol::world_transition(StepRecord& out, uint32_t direction, int32_t floorChange) {
    out = StepRecord{};
    out.direction = direction;
    out.floorChange = floorChange;
    if (direction > 7) {
        core->OnDisconnect("unknown direction in world transition");
        return false;
    }
    if (!core->player || !core->world) {
        core->OnDisconnect("world_transition: unknown player position.");
        return false;
    }
    Position at = StepFrom(core->player->serverPosition, direction);
    const int32_t z = at.z + floorChange;
    if (z < 0 || z > 255) {
        core->OnDisconnect("world_transition: floors out of range.");
        return false;
    }
    at.z = uint8_t(z);
    core->world->Shift(at);

    // These fields are read only after the checks above; on a disconnect the message is left
    // unread.
    const uint8_t viewOffset = inBuffer.GetByte();
    const uint8_t up = inBuffer.GetByte();
    const uint8_t down = inBuffer.GetByte();
    out.stepValue = inBuffer.GetU16();
    topFloor = uint8_t(at.z + up);
    const std::vector<TileRect> strips =
        StepStrips(direction, uint16_t(at.x - PlayerColumn), uint16_t(at.y - PlayerRow));
    const bool read = ReadFloors("world_transition", at.z, up, down, strips, true);
    // The view floor is set even when reading failed, but StepPlayer steps the player only on
    // success.
    out.viewFloor = uint32_t(viewOffset + at.z);
    return read;
}

// The player is checked again because the transition can end the game.
void Protocol::StepPlayer(uint32_t direction, int32_t floorChange) {
    StepRecord record;
    if (world_transition(record, direction, floorChange) && core->player)
        core->player->Step(record);
}

// The direction byte is taken unchecked here; world_transition ends the game when it is above 7.
void Protocol::world_step() { StepPlayer(inBuffer.GetByte(), 0); }
void Protocol::world_floor_up() { StepPlayer(NorthWest, 1); }
void Protocol::world_floor_down() { StepPlayer(SouthEast, -1); }

// The low four bits of the byte give the direction and its top bit the forced flag. A low nibble
// above 7 ends the game through world_transition.
void Protocol::world_move_force() {
    if (!core->player) {
        FailFatally("world_move_force: unknown creature");
        return;
    }
    const uint16_t value = inBuffer.GetU16();
    const uint8_t byte = inBuffer.GetByte();
    StepRecord record;
    if (!world_transition(record, byte & 15, 0) || !core->player) return;
    record.forced = 1;
    record.forcedValue = value;
    record.forcedFlag = uint8_t(byte >> 7);
    core->player->Step(record);
}

// The whole view is read again around the player's current tile, with no step. Tiles are deleted
// first in one pass, so ReadFloors is told not to delete.
void Protocol::world_modify() {
    if (!core->player) {
        FailFatally("world_modify: unknown creature");
        return;
    }
    const uint8_t up = inBuffer.GetByte();
    const uint8_t down = inBuffer.GetByte();
    const Position at = core->player->serverPosition;
    // topFloor is set before the range check; on an out-of-range floor the game ends before it is
    // used.
    topFloor = uint8_t(at.z + up);
    if (at.z + up > 255 || at.z - down < 0) {
        core->OnDisconnect("world_modify: floors out of range.");
        return;
    }
    core->world->DeleteTiles();
    const TileRect area{uint16_t(at.x - PlayerColumn), uint16_t(at.y - PlayerRow), AreaColumns,
                        AreaRows};
    ReadFloors("world_modify", at.z, up, down, {area}, false);
}

// The item is read before the tile is looked up, so a missing tile still leaves the message
// consumed. The index is where the thing goes in the tile's stack.
void Protocol::shape_enter() {
    const Position at = ReadRelative();
    const uint8_t index = inBuffer.GetByte();
    ItemRecord item;
    if (!ReadItem(item)) {
        FailFatally("shape_enter: Unknown shape id.");
        return;
    }
    Tile* tile = core->player && core->world ? core->world->GetTileXY(at.x, at.y, at.z) : nullptr;
    if (!tile) {
        core->OnDisconnect("shape_enter: unknown tile location for enter shape.");
        return;
    }
    tile->InsertThing(index, new Item(core, item.shapeId, item.subId, at.x, at.y, at.z, item.count,
                                      ItemEnter));
}

void Protocol::shape_leave() {
    const Position at = ReadRelative();
    const uint8_t index = inBuffer.GetByte();
    Tile* tile = core->player && core->world ? core->world->GetTileXY(at.x, at.y, at.z) : nullptr;
    if (!tile) {
        core->OnDisconnect("shape_leave: Unknown tile location for leave shape.");
        return;
    }
    tile->RemoveThing(index);
}

// Occlusion is recomputed after a replacement, unlike after an enter or a leave.
void Protocol::reshape() {
    const Position at = ReadRelative();
    const uint8_t index = inBuffer.GetByte();
    ItemRecord item;
    if (!ReadItem(item)) {
        FailFatally("reshape: unknown shape id ");
        return;
    }
    Tile* tile = core->player && core->world ? core->world->GetTileXY(at.x, at.y, at.z) : nullptr;
    if (!tile) {
        core->OnDisconnect("reshape: unknown tile location for reshape shape.");
        return;
    }
    tile->ReplaceThing(index, new Item(core, item.shapeId, item.subId, at.x, at.y, at.z, item.count,
                                       ItemEnter));
    core->world->ComputeOcclusion();
}

// Unlike enter, leave and reshape, a missing player, world or tile here is passed over silently
// rather than ending the game.
void Protocol::change_sub_id() {
    const Position at = ReadRelative();
    const uint8_t index = inBuffer.GetByte();
    const uint32_t subId = inBuffer.GetU32();
    if (!core->player || !core->world) return;
    if (Tile* tile = core->world->GetTileXY(at.x, at.y, at.z)) tile->ChangeThingSubId(index, subId);
}

void Protocol::change_count() {
    const Position at = ReadRelative();
    const uint8_t index = inBuffer.GetByte();
    const uint16_t count = inBuffer.GetVar15();
    if (!core->player || !core->world) return;
    if (Tile* tile = core->world->GetTileXY(at.x, at.y, at.z)) tile->ChangeThingCount(index, count);
}

// An effect may land on an empty position, so a missing tile is created rather than ending the
// game.
void Protocol::world_effect() {
    const Position at = ReadRelative();
    ItemRecord item;
    if (!ReadItem(item)) {
        FailFatally("world_effect: unknown shape id.");
        return;
    }
    if (!core->player || !core->world) {
        core->OnDisconnect("world_effect: unknown tile location for the effect.");
        return;
    }
    Tile* tile = core->world->GetTileXY(at.x, at.y, at.z);
    if (!tile) tile = core->world->CreateTile(at);
    tile->AddThing(
        new Item(core, item.shapeId, item.subId, at.x, at.y, at.z, item.count, ItemEffect));
}

namespace {

// The eight-way direction of a flight: straight when one axis clearly dominates, else diagonal
// (a ratio of exactly 2 : 1 is diagonal).
uint32_t FlightDirection(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    // Worked cases, from (0, 0): to (5, -2) has difference 3 > 2, so it flies straight east (2).
    // To (2, -1) has difference 1, not above 1, so it flies diagonally north-east (1). When y
    // dominates, ady <= difference holds only if the x values are equal, so the flight falls
    // through to north or south.
    const int32_t adx = std::abs(fromX - toX), ady = std::abs(fromY - toY);
    const int32_t difference = std::abs(adx - ady);
    if (difference > std::min(adx, ady)) {
        if (ady <= difference && fromX != toX) return fromX < toX ? 2 : 6;
        return fromY > toY ? 0 : 4;
    }
    if (fromY < toY) return fromX < toX ? 3 : 5;
    return fromX < toX ? 1 : 7;
}

}  // namespace

// Every offset is a signed byte from the player's position, and dz moves both ends. The missile's
// image is the shape's picture for its flight direction. Its own position stays 0 because the
// throws list carries both ends.
void Protocol::throw_effect() {
    if (!core->player) {
        FailFatally("throw effect: no reference position");
        return;
    }
    const int8_t fromDx = int8_t(inBuffer.GetByteOrZero());
    const int8_t fromDy = int8_t(inBuffer.GetByteOrZero());
    const int8_t toDx = int8_t(inBuffer.GetByteOrZero());
    const int8_t toDy = int8_t(inBuffer.GetByteOrZero());
    const int8_t dz = int8_t(inBuffer.GetByteOrZero());
    const uint8_t reach = inBuffer.GetByte();
    ItemRecord item;
    if (!ReadItem(item)) {
        FailFatally("throw effect: unknown shape id.");
        return;
    }
    // A negative offset wraps in uint16_t, which gives the tile to the left or above.
    const Position& centre = core->player->serverPosition;
    const Position from{uint16_t(centre.x + fromDx), uint16_t(centre.y + fromDy),
                        uint8_t(centre.z + dz)};
    const Position to{uint16_t(centre.x + toDx), uint16_t(centre.y + toDy), from.z};
    // The item has already been read, so a throw onto its own tile is dropped with the message
    // consumed.
    if (from == to || !core->world) return;
    const Shape* shape = core->GetShape(item.shapeId);
    // The direction comes from the offsets, whose differences are the same as those of the
    // absolute positions.
    const uint32_t direction = FlightDirection(fromDx, fromDy, toDx, toDy);
    auto* missile =
        new Item(core, shape->directionIds[direction], item.subId, 0, 0, 0, item.count, ItemEffect);
    core->world->throws->Add(from, from.z, to, to.z, reach, missile);
}
