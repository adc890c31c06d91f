// The consistency check of the world model: what every message and frame must leave true. Tests
// and the fuzz harness run it after each message; the client itself never does.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/itempart.h"
#include "core/core.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

std::string Where(const Tile* tile) {
    std::ostringstream text;
    text << "(" << tile->x << ", " << tile->y << ", " << int(tile->z) << ")";
    return text.str();
}

std::string Where(Position p) {
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ", " << int(p.z) << ")";
    return text.str();
}

std::string Named(const Creature* creature) {
    return "creature " + std::to_string(creature->id) + " at " + Where(creature->position);
}

// The lists of a tile that may name a creature.
enum Listing { Standing, Walker, BetweenWalker, ListingCount };
const char* const ListingNames[ListingCount] = {"creatures", "walkers", "between walkers"};

}  // namespace

// Checks run in a fixed order and the first broken rule ends the check with its message; an empty
// string means every rule held. Tiles, things and parts are gathered before anything that relies
// on them, so later checks can test a pointer against these sets instead of following it.
std::string World::CheckConsistency() const {
    const std::set<const Creature*> held(creatures.begin(), creatures.end());
    // A repeated pointer shrinks the set: three entries naming two creatures give a set of size 2,
    // which differs from 3.
    if (held.size() != creatures.size()) return "the world holds a creature twice";

    // Every live tile, thing and image part; and where each creature is listed. Nothing a tile
    // names is read before it is known to be held.
    std::set<const Tile*> tiles;
    std::set<const Thing*> things;
    std::set<const ItemPart*> parts;
    std::map<const Creature*, std::vector<std::pair<const Tile*, Listing>>> listed;
    for (const Layer* layer : layers) {
        for (int32_t slot = 0; slot < LayerSlotCount; ++slot) {
            const Tile* tile = layer->slots[slot];
            if (!tile) continue;
            // A tile is valid only in the slot that SlotIndex gives for its own x and y, in the
            // layer of its own z.
            if (tile->z != layer->z || SlotIndex(tile->x, tile->y) != uint32_t(slot))
                return "tile " + Where(tile) + " is in the slot of another position";
            tiles.insert(tile);
            for (const Thing* thing : tile->things) {
                things.insert(thing);
                // Each thing's image parts are collected so the Core's hovered part can be checked
                // against them at the end.
                for (const auto& part : static_cast<const Item*>(thing)->parts)
                    parts.insert(part.get());
            }
            const std::vector<Creature*>* lists[ListingCount] = {&tile->creatures, &tile->walkers,
                                                                 &tile->betweenWalkers};
            for (int listing = 0; listing < ListingCount; ++listing) {
                for (const Creature* creature : *lists[listing]) {
                    // The creature is tested against the held set before it is recorded, so later
                    // steps read only held creatures.
                    if (!held.count(creature))
                        return "tile " + Where(tile) + " lists in its " + ListingNames[listing] +
                               " a creature the world does not hold";
                    // A creature that appears twice in one list of one tile gets two equal entries
                    // here; the count lambda later reports that as 2.
                    listed[creature].push_back({tile, Listing(listing)});
                }
            }
            for (const Overhang& overhang : tile->overhangs)
                if (!held.count(overhang.creature))
                    return "tile " + Where(tile) + " has an overhang of a creature the world " +
                           "does not hold";
        }
    }

    for (const Creature* creature : creatures) {
        // Things attached to a creature count as existing, so a light source or picked thing held
        // there passes the checks below.
        for (const auto& cell : creature->attached)
            for (const auto& row : cell)
                for (const Thing* thing : row.things) things.insert(thing);
        // operator[] adds an empty entry for a creature that no tile lists, so its loop below does
        // nothing.
        const auto& entries = listed[creature];
        auto count = [&](const Tile* tile, Listing listing) {
            return std::count(entries.begin(), entries.end(), std::make_pair(tile, listing));
        };
        const Position standing = creature->StandingPosition();
        const Layer* layer = FindLayer(standing.z);
        // With no layer or no tile at the standing position this is null, and the exactly-once
        // check below is skipped.
        const Tile* standingTile = layer ? layer->GetTile(standing.x, standing.y) : nullptr;
        // A step is drawn from the walker list its own geometry picks: a diagonal step going
        // north-east or south-west from the between walkers, every other from the walkers.
        const Listing walker = creature->between ? BetweenWalker : Walker;
        const Tile* listedStanding = nullptr;
        const Tile* listedWalking = nullptr;
        // Each entry must match the creature's state. The loop keeps the last standing tile and
        // the last walking tile seen, for the back-pointer comparison.
        for (const auto& [tile, listing] : entries) {
            if (listing == Standing && tile != standingTile)
                return Named(creature) + " is listed as standing on tile " + Where(tile) +
                       ", not on " + Where(standing);
            // Any walker-list entry requires the creature to be walking and the tile to sit at its
            // draw position.
            if (listing != Standing &&
                (!creature->walking || tile->GetPosition() != creature->drawPosition))
                return Named(creature) + " is listed among the " + ListingNames[listing] +
                       " of tile " + Where(tile) + " where it is not drawn";
            if (listing != Standing && listing != walker)
                return Named(creature) + " is listed among the " + ListingNames[listing] +
                       " of tile " + Where(tile) + ", but its step is drawn among the " +
                       ListingNames[walker];
            (listing == Standing ? listedStanding : listedWalking) = tile;
        }
        // The count must be exactly 1. If the tile lists the creature twice, the message reports
        // 2.
        if (standingTile && count(standingTile, Standing) != 1)
            return Named(creature) + " is listed " + std::to_string(count(standingTile, Standing)) +
                   " times on the tile it stands on, " + Where(standing);
        if (creature->walking) {
            const Position drawn = creature->drawPosition;
            const Layer* drawLayer = FindLayer(drawn.z);
            const Tile* drawTile = drawLayer ? drawLayer->GetTile(drawn.x, drawn.y) : nullptr;
            // The same exactly-once rule applies to the drawing tile, using the walker list chosen
            // from between.
            if (drawTile && count(drawTile, walker) != 1)
                return Named(creature) + " walks but is listed " +
                       std::to_string(count(drawTile, walker)) + " times among the " +
                       ListingNames[walker] + " of its drawing tile " + Where(drawn);
        }
        // The creature's own pointers name exactly the tiles that list it; one it holds is
        // compared, never followed, until it is known to be a live tile.
        const std::pair<const Tile*, const Tile*> backPointers[] = {
            {creature->standingTile, listedStanding}, {creature->drawTile, listedWalking}};
        const char* const backPointerNames[] = {"the tile it stands on", "the tile drawing it"};
        for (int which = 0; which < 2; ++which) {
            const auto [pointer, listed] = backPointers[which];
            // Equal pointers pass, including both null for a creature that stands nowhere listed
            // or is not walking.
            if (pointer == listed) continue;
            const std::string named =
                Named(creature) + " takes for " + backPointerNames[which] + " ";
            if (!pointer) return named + "no tile, though tile " + Where(listed) + " lists it";
            // The pointer is not in the live set, so it is not passed to Where, which would read
            // through it.
            if (!tiles.count(pointer)) return named + "a tile the world does not hold";
            // The pointer is a live tile, but the tile that lists the creature is another one, or
            // there is none.
            return named + "tile " + Where(pointer) + ", which does not list it";
        }
    }

    for (const Creature* creature : flaggedCreatures)
        if (!held.count(creature))
            return "the flagged list names a creature the world does not hold";
    // A light source must still be a thing on a tile or attached to a creature. ComputeLight reads
    // every entry.
    for (const Thing* thing : lightSources)
        if (!things.count(thing)) return "a light source is a thing that no longer exists";

    // The Core's pointers into the world must also name only live objects; owner must be set for
    // this to run.
    const Core& core = *owner;
    const std::pair<const Creature*, const char*> pointers[] = {
        {core.player, "player"},
        {core.followTarget, "followed creature"},
        {core.hover.creature, "hovered creature"}};
    // A null player, followed or hovered creature is allowed. Only a non-null pointer must be
    // held.
    for (const auto& [creature, name] : pointers)
        if (creature && !held.count(creature))
            return std::string("the Core's ") + name + " is not a creature the world holds";
    for (const Creature* creature : core.targets)
        if (!held.count(creature))
            return "the Core's targets name a creature the world does not hold";
    if (core.hover.tile && !tiles.count(core.hover.tile))
        return "the Core's hovered tile no longer exists";
    // The picked thing is checked against the same thing set, so one attached to a creature also
    // counts.
    if (core.drag.dragFrom && !things.count(core.drag.dragFrom))
        return "the Core's picked thing is not on a tile";
    if (core.hover.part && !parts.count(core.hover.part))
        return "the Core's hovered image part is not on a tile";
    // Every rule held.
    return "";
}
