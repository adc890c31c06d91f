/*
 * Keeps the visible world's floors, creatures and effect owners together. Floors are created on
 * demand and kept in ascending z, so lookups and inserts are linear walks of that order. Creatures
 * are owned: every removal goes through RemoveCreature, which also updates the flagged list and
 * its timer, clears the Core's player pointer and drops the creature's overhang entries before
 * deleting it. The remaining functions empty the effect lists, creatures, floors and tiles when a
 * full-map or world-modify message resets the world.
 */
#include "world/world.h"

#include <algorithm>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "world/creature.h"
#include "world/motions.h"
#include "world/notification.h"
#include "world/paragraphs.h"
#include "world/throws.h"
#include "world/tile.h"
#include "world/weather.h"

namespace {

// The flagged list's timer: how long an emptied list lingers, and where a list filled again
// starts.
constexpr uint64_t FlaggedLingerMs = 5000;
// With an emptied list still lingering, a refill moves the timer back by this much. Once the
// linger has passed, a refill sets the timer this far into the past instead.
constexpr uint64_t FlaggedResumeMs = 255;
constexpr uint64_t FlaggedRestartMs = 1000;

}  // namespace

// ResetView runs before the sub-objects exist. The fade images are made at once when the layers
// option is on.
World::World(Core* owner) : createdAt(owner->frameTimeMs), owner(owner) {
    ResetView();
    paragraphs = new Paragraphs(owner);
    motions = new Motions(owner);
    throws = new Throws(owner);
    notification = new Notification(owner);
    weather = new Weather(owner);
    lightOverlay = GFX_CreateOverlay(0);
    if (owner->options.layers) SetSmoothRendering(true);
}

// Each owner is deleted and nulled, so ClearEffects, which skips null lists, touches none of them
// afterwards. The floors, and the tiles they hold, go last.
World::~World() {
    DeleteFadeTargets();
    delete throws;
    throws = nullptr;
    delete motions;
    motions = nullptr;
    delete paragraphs;
    paragraphs = nullptr;
    delete notification;
    notification = nullptr;
    delete weather;
    weather = nullptr;
    ClearLayers();
    GFX_DeleteOverlay(lightOverlay);
    previousCentre = viewCentre = Position{0, 0, 0};
}

// Both pointers are reset, so the check in SetSmoothRendering sees no images and can make them
// again.
void World::DeleteFadeTargets() {
    GFX_DeleteRenderTarget(fadeInTarget);
    GFX_DeleteRenderTarget(fadeOutTarget);
    fadeInTarget = fadeOutTarget = nullptr;
}

// Switching off also ends any running fade and recomputes occlusion without it. Switching on while
// the images exist does nothing.
void World::SetSmoothRendering(bool on) {
    if (!on) {
        DeleteFadeTargets();
        // A fade under way ends: its cells are the layers' own again.
        fadeIn.active = fadeOut.active = 0;
        revealedFlag = coveredFlag = 0;
        ComputeOcclusion();
        return;
    }
    if (fadeInTarget) return;
    viewJumped = 1;
    fadeInTarget = GFX_CreateRenderTarget(FadeWidth, FadeHeight, 0, 0, 0);
    fadeOutTarget = GFX_CreateRenderTarget(FadeWidth, FadeHeight, 0, 0, 0);
}

// Takes int32_t, so a z outside 0..255 simply finds nothing.
Layer* World::FindLayer(int32_t z) const {
    auto at = std::find_if(layers.begin(), layers.end(),
                           [&](const Layer* layer) { return layer->z == z; });
    return at == layers.end() ? nullptr : *at;
}

// Inserts before the first floor with a greater z, keeping the order. For example, with floors 5
// and 7, z 6 lands between them.
Layer* World::GetLayer(uint8_t z) {
    if (Layer* layer = FindLayer(z)) return layer;
    auto above = std::find_if(layers.begin(), layers.end(),
                              [&](const Layer* layer) { return layer->z > z; });
    return *layers.insert(above, new Layer(owner, z));
}

// The low 16 bits are x and the high 16 are y: 0x00030002 gives x 2, y 3.
Tile* World::GetTile(uint32_t packed, uint8_t z) {
    return GetTileXY(uint16_t(packed), uint16_t(packed >> 16), z);
}

Tile* World::GetTileXY(uint16_t x, uint16_t y, uint8_t z) { return GetLayer(z)->GetTile(x, y); }

// Returns the slot as it is, possibly null, but the floor itself is still created through
// GetLayer.
Tile* World::GetTileIfExists(uint32_t packed, uint8_t z) {
    return GetLayer(z)->GetSlot(uint16_t(packed), uint16_t(packed >> 16));
}

Tile* World::CreateTile(Position position) {
    return GetLayer(position.z)->CreateTile(position.x, position.y);
}

// Guards against an absent floor and against coordinates outside the 16-bit map range before
// narrowing them.
Tile* World::TileAt(const Layer* layer, int32_t x, int32_t y) {
    if (!layer || x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return nullptr;
    return layer->GetTile(uint16_t(x), uint16_t(y));
}

bool World::HasThings(const Tile* tile) { return tile && !tile->things.empty(); }

const Position* World::PlayerPosition() const {
    return owner->player ? &owner->player->position : nullptr;
}

void World::AddCreature(Creature* creature) {
    creatures.push_back(creature);
    if (!creature->flagged) return;
    flaggedCreatures.push_back(creature);
    if (flaggedCreatures.size() > 1) return;
    // The list fills again: the timer starts anew, or a list emptied a moment ago takes up
    // about where it was.
    const uint64_t now = owner->frameTimeMs;
    // Only the first flagged creature reaches this point. Example: a list emptied at 10000 ms has
    // time 15000. Refilled at 14900, the gap is 100 < 255, so time becomes 14745. Refilled at
    // 14700, the gap is 300, so time becomes 13700.
    if (flaggedTimer.state != FlaggedTimer::Emptied) flaggedTimer.time = now;
    else if (flaggedTimer.time >= now && flaggedTimer.time - now < FlaggedResumeMs)
        flaggedTimer.time -= FlaggedResumeMs;
    else flaggedTimer.time = now - FlaggedRestartMs;
    flaggedTimer.state = FlaggedTimer::Filled;
}

// A creature that is not flagged is not found, and nothing changes. Emptying the list starts the
// 5000 ms linger.
void World::RemoveFlaggedCreature(Creature* creature) {
    auto at = std::find(flaggedCreatures.begin(), flaggedCreatures.end(), creature);
    if (at == flaggedCreatures.end()) return;
    flaggedCreatures.erase(at);
    if (!flaggedCreatures.empty()) return;
    flaggedTimer.state = FlaggedTimer::Emptied;
    flaggedTimer.time = owner->frameTimeMs + FlaggedLingerMs;
}

// Every list entry and pointer is cleared before the delete, so nothing the world holds names
// freed memory.
void World::RemoveCreature(Creature* creature) {
    auto at = std::find(creatures.begin(), creatures.end(), creature);
    if (at == creatures.end()) return;  // not the world's to delete
    creatures.erase(at);
    RemoveFlaggedCreature(creature);
    if (owner->player == creature) owner->player = nullptr;
    DropOverhangs(creature);
    delete creature;  // which also takes it off the target list and out of hover and follow
}

// One creature can land on both the standing list and a walker list. The between flag picks which
// walker list is used.
void World::ListCreaturesOn(Tile* tile) {
    const Position at = tile->GetPosition();
    for (Creature* creature : creatures) {
        if (creature->StandingPosition() == at) tile->AddCreature(creature);
        if (!creature->walking || creature->drawPosition != at) continue;
        if (creature->between) tile->AddBetweenWalker(creature);
        else tile->AddWalker(creature);
    }
}

void World::Shift(Position centre) {
    std::vector<Creature*> leaving;
    // The server's view decides, so where the server has each creature counts, not where its
    // step is drawn.
    for (Creature* creature : creatures)
        if (creature != owner->player && !IsNearView(creature->serverPosition, centre))
            leaving.push_back(creature);
    // Removal happens after the scan, because RemoveCreature erases from creatures and would break
    // the loop over it.
    for (Creature* creature : leaving) RemoveCreature(creature);
    viewJumped = 1;  // the next view rebuild makes no fade comparison
}

void World::DropOverhangs(const Creature* creature) {
    for (Layer* layer : layers) {
        for (Tile* tile : layer->slots) {
            if (!tile) continue;
            std::vector<Overhang>& entries = tile->overhangs;
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [&](const Overhang& entry) {
                                             // A null creature matches every entry.
                                             return !creature || entry.creature == creature;
                                         }),
                          entries.end());
        }
    }
}

Creature* World::GetCreature(uint32_t id) const {
    auto at = std::find_if(creatures.begin(), creatures.end(),
                           [&](const Creature* creature) { return creature->id == id; });
    return at == creatures.end() ? nullptr : *at;
}

void World::AddLightThing(Thing* thing) { lightSources.push_back(thing); }

void World::RemoveLightThing(Thing* thing) {
    auto at = std::find(lightSources.begin(), lightSources.end(), thing);
    if (at != lightSources.end()) lightSources.erase(at);
    // A light thing that leaves also stops being the drag target.
    if (owner->drag.dragTo == thing) owner->drag.dragTo = nullptr;
}

// Weather and notification are not effect lists and keep their state.
void World::ClearEffects() {
    for (EffectList* list :
         {static_cast<EffectList*>(motions), static_cast<EffectList*>(paragraphs),
          static_cast<EffectList*>(throws)})
        if (list) list->Clear();
}

// Each creature leaves as any removal takes it; the flagged list's bookkeeping that this runs
// shows nowhere on screen.
void World::DetachCreatures() {
    while (!creatures.empty()) RemoveCreature(creatures.back());
}

void World::ClearLayers() {
    for (Layer* layer : layers) delete layer;
    layers.clear();
}

// Each slot's tile is deleted from the floor cellFloor names for it. A floor missing there is
// created first by GetLayer.
void World::DeleteTiles() {
    for (uint16_t column = 0; column < LayerColumns; ++column)
        for (uint16_t row = 0; row < LayerRows; ++row)
            GetLayer(cellFloor[SlotIndex(column, row)])->DeleteTile(column, row);
}
