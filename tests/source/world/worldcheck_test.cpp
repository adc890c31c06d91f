#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/creatureworld.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/layer.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

constexpr Position Centre{20, 20, 7};

class WorldCheck : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        FloorAround(Centre.x, Centre.y, 4);
        FloorAround(Centre.x, Centre.y, 2, 6);
    }
    Tile* TileAt(Position p) { return world->GetTileXY(p.x, p.y, p.z); }
    std::string Check() { return world->CheckConsistency(); }
};

TEST_F(WorldCheck, ASoundWorldPassesAtEveryStageOfAStep) {
    SpawnPlayer(Centre);
    for (uint32_t direction = 0; direction < 8; ++direction) {
        Creature* rat = Spawn(Position{uint16_t(Centre.x + 2), uint16_t(Centre.y + 2), 7});
        rat->Step(direction, 0, 0, 0, 0, 0);
        EXPECT_EQ(Check(), "") << "direction " << direction;
        Frame(400);
        EXPECT_EQ(Check(), "") << "direction " << direction;
        Frame(5000);
        EXPECT_EQ(Check(), "") << "direction " << direction;
        world->RemoveCreature(rat);
        At(0);
    }
}

// What a case may break the rules with: a rat standing beside the player, a creature and an item
// the world does not hold.
struct Subjects {
    Creature* rat;
    Creature* stranger;
    Item* loose;
};

// Each case breaks one rule of a sound world.
TEST_F(WorldCheck, EachBrokenRuleIsNamed) {
    const struct {
        const char* what;
        std::function<void(const Subjects&)> breakIt;
        std::string expected;
    } cases[] = {
        {"a tile lists a creature the world does not hold",
         [&](const Subjects& s) { TileAt(Centre)->creatures.push_back(s.stranger); },
         "tile (20, 20, 7) lists in its creatures a creature the world does not hold"},
        {"a walker the world does not hold",
         [&](const Subjects& s) { TileAt(Centre)->walkers.push_back(s.stranger); },
         "tile (20, 20, 7) lists in its walkers a creature the world does not hold"},
        {"listed twice",
         [&](const Subjects& s) { TileAt(s.rat->position)->creatures.push_back(s.rat); },
         "creature 2 at (21, 20, 7) is listed 2 times on the tile it stands on, (21, 20, 7)"},
        {"listed on another tile",
         [&](const Subjects& s) {
             TileAt(Position{22, 20, 7})->creatures.push_back(s.rat);
         },
         "creature 2 at (21, 20, 7) is listed as standing on tile (22, 20, 7), not on (21, 20, 7)"},
        {"not listed at all",
         [&](const Subjects& s) { TileAt(s.rat->position)->creatures.clear(); },
         "creature 2 at (21, 20, 7) is listed 0 times on the tile it stands on, (21, 20, 7)"},
        {"a walker that does not walk",
         [&](const Subjects& s) { TileAt(s.rat->position)->walkers.push_back(s.rat); },
         "creature 2 at (21, 20, 7) is listed among the walkers of tile (21, 20, 7) where it is "
         "not drawn"},
        {"a followed creature the world does not hold",
         [&](const Subjects& s) { core->followTarget = s.stranger; },
         "the Core's followed creature is not a creature the world holds"},
        {"a target the world does not hold",
         [&](const Subjects& s) { core->targets.push_back(s.stranger); },
         "the Core's targets name a creature the world does not hold"},
        {"a picked thing that is on no tile",
         [&](const Subjects& s) { core->drag.dragFrom = s.loose; },
         "the Core's picked thing is not on a tile"},
        // Last: it is not mended. Slot 0 is the first the check reads.
        {"a tile in the first slot, of another position",
         [&](const Subjects&) {
             Layer* layer = world->GetLayer(Centre.z);
             std::swap(layer->slots[0], layer->slots[SlotIndex(Centre.x, Centre.y)]);
         },
         "tile (20, 20, 7) is in the slot of another position"},
    };
    for (const auto& c : cases) {
        SpawnPlayer(Centre);
        Creature* rat = Spawn(Position{21, 20, 7});
        Creature stranger(core.get(), 99, SampleShape::Person, 0, {}, Centre, "Stranger", 100, 100,
                          0);
        Item loose(core.get(), SampleShape::StoneFloor, 0, 0, 0, 0, 1, ItemIdle);
        ASSERT_EQ(Check(), "") << c.what;
        c.breakIt(Subjects{rat, &stranger, &loose});
        EXPECT_EQ(Check(), c.expected) << c.what;
        // Mend it again before the creatures go.
        for (Layer* layer : world->layers)
            for (Tile* tile : layer->slots)
                if (tile) tile->creatures.clear(), tile->walkers.clear();
        core->followTarget = nullptr;
        core->targets.clear();
        core->drag.dragFrom = nullptr;
        world->DetachCreatures();
        nextId = 1;
    }
}

// A creature and the tiles that list it must agree both ways: which walker list holds a step
// follows the step's own geometry (a diagonal step going north-east or south-west is drawn from
// the between walkers of the tile beside both ends), and the creature's pointers to its tiles
// name exactly the tiles that list it. Each case breaks one of these with the rat of (21, 20).
TEST_F(WorldCheck, EachMisplacedListingIsNamed) {
    constexpr int32_t Standing = -1;
    const struct {
        const char* what;
        int32_t direction;  // of the rat's step, or Standing
        std::function<void(Creature* rat, Tile* stray)> breakIt;
        std::string expected;
    } cases[] = {
        {"a straight step listed among the between walkers too", 2,
         [&](Creature* rat, Tile*) {
             TileAt(Position{22, 20, 7})->betweenWalkers.push_back(rat);
         },
         "creature 2 at (21, 20, 7) is listed among the between walkers of tile (22, 20, 7), but "
         "its step is drawn among the walkers"},
        {"a step north-east told by its tile to the walkers", 1,
         [&](Creature* rat, Tile*) {
             TileAt(Position{22, 20, 7})->AddWalker(rat);
         },
         "creature 2 at (21, 20, 7) is listed among the walkers of tile (22, 20, 7), but its "
         "step is drawn among the between walkers"},
        {"a straight step told by its tile to the between walkers", 2,
         [&](Creature* rat, Tile*) {
             TileAt(Position{22, 20, 7})->AddBetweenWalker(rat);
         },
         "creature 2 at (21, 20, 7) is listed among the between walkers of tile (22, 20, 7), but "
         "its step is drawn among the walkers"},
        {"standing on one tile, pointing at another", Standing,
         [&](Creature* rat, Tile*) {
             rat->standingTile = TileAt(Position{22, 20, 7});
         },
         "creature 2 at (21, 20, 7) takes for the tile it stands on tile (22, 20, 7), which does "
         "not list it"},
        {"standing on a tile, pointing at none", Standing,
         [&](Creature* rat, Tile*) { rat->standingTile = nullptr; },
         "creature 2 at (21, 20, 7) takes for the tile it stands on no tile, though tile (21, 20, "
         "7) lists it"},
        {"drawn from a tile the world does not hold", 2,
         [&](Creature* rat, Tile* stray) { rat->drawTile = stray; },
         "creature 2 at (21, 20, 7) takes for the tile drawing it a tile the world does not hold"},
        {"a finished step still pointing at a drawing tile", Standing,
         [&](Creature* rat, Tile*) { rat->drawTile = TileAt(Centre); },
         "creature 2 at (21, 20, 7) takes for the tile drawing it tile (20, 20, 7), which does "
         "not list it"},
    };
    for (const auto& c : cases) {
        SpawnPlayer(Centre);
        Creature* rat = Spawn(Position{21, 20, 7});
        if (c.direction != Standing) rat->Step(uint32_t(c.direction), 0, 0, 0, 0, 0);
        Tile stray(core.get(), 22, 20, 7);
        ASSERT_EQ(Check(), "") << c.what;
        c.breakIt(rat, &stray);
        EXPECT_EQ(Check(), c.expected) << c.what;
        // Mend it again before the creatures go.
        for (Layer* layer : world->layers)
            for (Tile* tile : layer->slots)
                if (tile)
                    tile->creatures.clear(), tile->walkers.clear(), tile->betweenWalkers.clear();
        for (Creature* creature : world->creatures)
            creature->standingTile = creature->drawTile = nullptr;
        world->DetachCreatures();
        nextId = 1;
    }
}

// Removal in mid-step, whichever way the creature goes and whoever removes it: the server (op 98
// through the world), its tile (Tile::DropCreature), a step out of view or the player's move.
TEST_F(WorldCheck, ACreatureRemovedInMidStepLeavesNothingBehind) {
    using Remove = std::function<void(Creature*)>;
    const std::pair<const char*, Remove> removals[] = {
        {"by the world", [&](Creature* rat) { world->RemoveCreature(rat); }},
        {"by its tile", [&](Creature* rat) { TileAt(rat->position)->DropCreature(rat); }},
        {"by the player's move",
         [&](Creature*) {
             world->Shift(Position{40, 20, 7});
         }},
    };
    SpawnPlayer(Centre);
    for (const auto& [how, remove] : removals) {
        for (uint32_t direction = 0; direction < 8; ++direction) {
            for (uint64_t ms : {0, 300, 900}) {
                Creature* rat = Spawn(Position{uint16_t(Centre.x + 2), uint16_t(Centre.y + 1), 7});
                rat->Step(direction, 0, 0, 0, 0, 0);
                rat->Step(direction, 0, 0, 0, 0, 0);
                Frame(ms);
                remove(rat);
                EXPECT_EQ(Check(), "") << how << ", direction " << direction << ", " << ms << " ms";
                At(0);
            }
        }
    }
}

TEST_F(WorldCheck, ACreatureIsListedAgainWhenItsTileIsMadeAnew) {
    Creature* player = SpawnPlayer(Centre);
    Creature* walker = Spawn(Position{22, 21, 7});
    walker->Step(2, 0, 0, 0, 0, 0);
    // The area is read anew: every tile goes, and comes back with its things.
    for (Layer* layer : world->layers)
        for (Tile* tile : layer->slots)
            if (tile) layer->DeleteTile(tile->x, tile->y);
    EXPECT_EQ(Check(), "");
    FloorAround(Centre.x, Centre.y, 4);
    EXPECT_EQ(Check(), "");
    EXPECT_EQ(TileAt(Centre)->creatures, std::vector<Creature*>{player});
    EXPECT_EQ(TileAt(Position{23, 21, 7})->walkers, std::vector<Creature*>{walker});
}

// The player's move keeps the creatures the server still has in view, wherever their steps are
// drawn: the server goes on sending their steps.
TEST_F(WorldCheck, TheServersViewDecidesWhoLeavesOnAShift) {
    SpawnPlayer(Centre);
    FloorAround(Centre.x - 10, Centre.y, 2);
    // The player steps east to (21, 20), whose view begins at x = 10.
    Creature* arriving = Spawn(Position{9, 20, 7});
    Creature* departing = Spawn(Position{10, 21, 7});
    arriving->Step(2, 0, 0, 0, 0, 0);
    departing->Step(6, 0, 0, 0, 0, 0);
    world->Shift(Position{21, 20, 7});
    EXPECT_EQ(world->GetCreature(arriving->id), arriving);
    EXPECT_EQ(world->GetCreature(departing->id), nullptr);
    EXPECT_EQ(Check(), "");
}

// A slot of the layer holds one of 27 x 23 positions: a creature walking 27 columns away from a
// tile of the view must not replace that tile with its own.
TEST_F(WorldCheck, ACreatureFarOutsideTheViewLeavesTheViewsTilesAlone) {
    SpawnPlayer(Centre);
    Tile* inView = TileAt(Position{22, 20, 7});
    Creature* straggler = Spawn(Position{48, 20, 7});
    straggler->Step(2, 0, 0, 0, 0, 0);  // to (49, 20), the slot of (22, 20)
    EXPECT_EQ(TileAt(Position{22, 20, 7}), inView);
    EXPECT_EQ(inView->things.size(), 1u);
    EXPECT_EQ(Check(), "");
}

}  // namespace
