/*
 * Tests Creature movement and appearance in a CreatureWorld: facing, health colour, server-driven
 * steps and their timing, the player walking ahead of the server with a one-step key queue,
 * refusals, cancels, turns, floor changes, following, light and colour counts, attached effects,
 * interception marks and the debug dump. Server steps arrive through Step, whose second argument
 * changes the floor, and the player's own walking through Walk. The requests sent are read back
 * from a RecordingConnection. Frame moves the world to a time that counts from Start, so
 * successive calls name moments rather than durations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "assets/shape.h"
#include "assets/shapes.h"
#include "core/platform.h"
#include "core/screen.h"
#include "support/creatureworld.h"
#include "support/fakeplatform.h"
#include "support/recordingconnection.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/tile.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using Request = std::vector<uint8_t>;
using Requests = std::vector<Request>;
using namespace SampleShape;

// Directions.
constexpr int32_t North = 0, East = 2, SouthEast = 3, South = 4, West = 6;

// Speed 125 on stone (ground speed 160): 40 ms a pixel, a straight step in 1280 ms.
constexpr uint64_t StepMs = 1280;
// One pixel takes 40 ms, and a tile's 32 pixels make 32 x 40 = 1280 ms.
constexpr uint64_t MsPerPixel = 40;

// The request the player sends on walking east: 32 followed by the direction.
const Request WalkEast{32, East};

class CreatureMove : public CreatureWorld {
protected:
    // Laying floor around (10, 10) gives the tests' steps ground to land on.
    void SetUp() override {
        CreatureWorld::SetUp();
        FloorAround(10, 10, 3);
    }
    // Packs the position to look up the tile; the floor defaults to 7, where the tests walk.
    Tile* TileAt(uint16_t x, uint16_t y, uint8_t z = 7) {
        return world->GetTile(Position{x, y, z}.Packed(), z);
    }
    static bool Holds(const std::vector<Creature*>& list, const Creature* creature) {
        return std::find(list.begin(), list.end(), creature) != list.end();
    }
    // Random numbers the platform gives, in order; 1 once they run out.
    static void RandomSequence(std::vector<int> values) {
        // The queue is static so the lambda can read it without captures. Each call replaces
        // whatever sequence was left from the call before.
        static std::vector<int> queue;
        queue = std::move(values);
        platform.random = [] {
            if (queue.empty()) return 1;
            const int value = queue.front();
            queue.erase(queue.begin());
            return value;
        };
    }
};

// Only the signs of the deltas count: (5, -3) faces 1 like (1, -1). Directions run clockwise from
// north as 0, and a zero delta faces south, 4.
TEST_F(CreatureMove, FacingFollowsTheStepDelta) {
    Creature* rat = Spawn({10, 10, 7});
    const struct {
        int32_t dx, dy;
        uint32_t direction;
    } cases[] = {{0, -1, 0}, {1, -1, 1},  {1, 0, 2}, {1, 1, 3},  {0, 1, 4},  {-1, 1, 5},
                 {-1, 0, 6}, {-1, -1, 7}, {0, 0, 4}, {5, -3, 1}, {-2, 0, 6}, {0, 9, 4}};
    for (const auto& c : cases) {
        rat->FaceStep(c.dx, c.dy);
        EXPECT_EQ(rat->direction, c.direction) << c.dx << "," << c.dy;
        EXPECT_EQ(rat->desiredDirection, c.direction) << c.dx << "," << c.dy;
    }
}

// Up to 100 the red channel stays at 0xB4 and green is 0xB4 x health / 100, with 0x28 as its
// floor: 50 gives 90, or 0x5A. Above 100, green stays at 0xB4 and red falls by the same rule: 150
// gives 0x5A, and 200 gives 0, raised to 0x28.
TEST_F(CreatureMove, HealthColourRunsFromRedThroughYellowToGreen) {
    Creature* rat = Spawn({10, 10, 7});
    const struct {
        uint8_t health;
        uint32_t colour;
    } cases[] = {{0, 0xFFB42828},   {50, 0xFFB45A28},  {99, 0xFFB4B228}, {100, 0xFFB4B428},
                 {150, 0xFF5AB428}, {200, 0xFF28B428}, {255, 0xFF28B428}};
    for (const auto& c : cases) {
        rat->SetHealth(c.health);
        EXPECT_EQ(rat->healthColour, c.colour) << int(c.health);
        EXPECT_EQ(rat->health, std::min(c.health, FullHealth));  // above 200 counts as 200
    }
}

TEST_F(CreatureMove, ANewCreatureStandsWhereTheServerPutsIt) {
    Creature* rat = Spawn({10, 11, 7}, "Rat", 50);
    // The requested speed of 50 is raised to 100.
    EXPECT_EQ(rat->speed, 100);  // below 100 counts as 100
    for (Position p : {rat->position, rat->drawPosition, rat->targetPosition, rat->goalPosition})
        EXPECT_EQ(p, (Position{10, 11, 7}));
    EXPECT_EQ(rat->direction, 4u);
    EXPECT_EQ(rat->pendingDirection, NoDirection);
    EXPECT_TRUE(rat->moveable);
    EXPECT_FALSE(rat->walking);
    // The idle frames of its south-facing shape.
    Shape* south = core->GetShape(Person + 1 + South);
    EXPECT_EQ(rat->directionShapes[South], south);
    EXPECT_EQ(rat->frames, south->FindEntry(0)->slots[SlotIdle]->views[0]->cells[0].get());
    rat->SetSitting(1);
    EXPECT_EQ(rat->frames, south->FindEntry(0)->slots[SlotSeated]->views[0]->cells[0].get());
}

TEST_F(CreatureMove, AnUnknownShapeEndsTheProgram) {
    // The fake platform records message boxes in a static list, so that list is cleared before
    // counting the one box expected.
    FakePlatform fake;
    FakePlatform::boxes.clear();
    EXPECT_THROW(Creature(core.get(), 9, 77777, 0, {}, Position{}, "Ghost", 100, 100, 0),
                 ProgramExit);
    ASSERT_EQ(FakePlatform::boxes.size(), 1u);
    EXPECT_EQ(FakePlatform::boxes[0].text, "Unknown shape id.");
}

// A server step moves the creature into the target tile's creatures and walkers at once. Its
// position only changes when the step ends.
TEST_F(CreatureMove, ACreatureWalksTheServersStepAcrossTheTile) {
    Creature* rat = Spawn({10, 10, 7});
    EXPECT_TRUE(rat->Step(East, 0, 0, 0, 0, 0));
    EXPECT_TRUE(rat->walking);
    EXPECT_FALSE(rat->moveable);
    EXPECT_EQ(rat->targetPosition, (Position{11, 10, 7}));
    // It stands on the target tile at once, and is drawn from it while it walks.
    EXPECT_FALSE(Holds(TileAt(10, 10)->creatures, rat));
    EXPECT_TRUE(Holds(TileAt(11, 10)->creatures, rat));
    EXPECT_TRUE(Holds(TileAt(11, 10)->walkers, rat));

    // Half of 1280 ms is 640 ms, which at 40 ms a pixel is 16 pixels.
    Frame(StepMs / 2);
    EXPECT_FLOAT_EQ(rat->offsetX, 16);
    EXPECT_FLOAT_EQ(rat->offsetY, 0);
    EXPECT_EQ(rat->position, (Position{10, 10, 7}));

    Frame(StepMs);
    EXPECT_EQ(rat->position, (Position{11, 10, 7}));
    EXPECT_EQ(rat->drawPosition, (Position{11, 10, 7}));
    EXPECT_FLOAT_EQ(rat->offsetX, 0);
    EXPECT_FALSE(rat->walking);
    EXPECT_TRUE(rat->serverSteps.empty());
    EXPECT_FALSE(Holds(TileAt(11, 10)->walkers, rat));
    // The moving flag is checked again a frame after the step's end and is then clear.
    Frame(StepMs + 20);
    EXPECT_FALSE(rat->moving);
}

TEST_F(CreatureMove, StepTimeFollowsSpeedGroundAndDiagonals) {
    // Speed 250 halves the step to 640 ms, so the creature is still walking at 639 and done at
    // 640.
    Creature* fast = Spawn({10, 10, 7}, "Fast", 250);  // twice the speed: half the time
    Creature* diagonal = Spawn({8, 8, 7});
    Floor(9, 12, 7, Grass);  // ground speed 150
    Creature* onGrass = Spawn({9, 11, 7});
    fast->Step(East, 0, 0, 0, 0, 0);
    diagonal->Step(SouthEast, 0, 0, 0, 0, 0);
    onGrass->Step(South, 0, 0, 0, 0, 0);
    EXPECT_EQ(onGrass->groundSpeed, 150);

    Frame(StepMs / 2 - 1);
    EXPECT_TRUE(fast->walking);
    Frame(StepMs / 2);
    EXPECT_FALSE(fast->walking);
    // 11313 / 8000 of a straight step: 1810 ms.
    Frame(StepMs);
    // At 1280 ms a diagonal pixel costs 40 x 11313 / 8000, about 56.57 ms, so each axis has moved
    // about 22.63 pixels.
    EXPECT_NEAR(diagonal->offsetX, 1280.0 * 200 / 11313, 0.01);
    EXPECT_FLOAT_EQ(diagonal->offsetX, diagonal->offsetY);
    Frame(1810);
    EXPECT_TRUE(diagonal->walking);
    Frame(1811);
    EXPECT_FALSE(diagonal->walking);
    // 125 x 150 / 100: 42.67 ms a pixel.
    EXPECT_FALSE(onGrass->walking);
    EXPECT_EQ(onGrass->position, (Position{9, 12, 7}));
}

TEST_F(CreatureMove, AQueuedStepStartsWhereTheLastOneOverran) {
    Creature* rat = Spawn({10, 10, 7});
    rat->Step(East, 0, 0, 0, 0, 0);
    rat->Step(East, 0, 0, 0, 0, 0);
    EXPECT_EQ(rat->serverSteps.size(), 2u);
    // The first step ends at 1280, and the second starts from that moment rather than from the
    // frame at 1380.
    Frame(StepMs + 100);
    EXPECT_EQ(rat->position, (Position{11, 10, 7}));
    EXPECT_EQ(rat->targetPosition, (Position{12, 10, 7}));
    EXPECT_EQ(rat->stepStart, Start + StepMs);
    Frame(StepMs + 100);
    // So at 1380 the second step is already 100 ms, or 2.5 pixels, in.
    EXPECT_FLOAT_EQ(rat->offsetX, 100.0f / MsPerPixel);
}

TEST_F(CreatureMove, AStepOutOfThePlayersViewRemovesTheCreature) {
    SpawnPlayer({10, 10, 7});
    Creature* staying = Spawn({22, 10, 7});
    Creature* leaving = Spawn({22, 11, 7});
    // Step returns whether the creature stays in view: 11 columns from the player it does, 13
    // columns away it does not.
    EXPECT_TRUE(staying->Step(West, 0, 0, 0, 0, 0));   // x + 11
    EXPECT_FALSE(leaving->Step(East, 0, 0, 0, 0, 0));  // x + 13
}

TEST_F(CreatureMove, AFloorChangeMovesTheCreatureAtOnce) {
    FloorAround(10, 10, 2, 6);
    Creature* rat = Spawn({10, 10, 7});
    // A floor change skips the walk: position, server position and tile lists switch at once, and
    // the old spot is kept in previousFloorPosition.
    rat->Step(East, -1, 0, 0, 0, 0);
    EXPECT_EQ(rat->position, (Position{11, 10, 6}));
    EXPECT_EQ(rat->serverPosition, (Position{11, 10, 6}));
    EXPECT_EQ(rat->previousFloorPosition, (Position{10, 10, 7}));
    EXPECT_FALSE(rat->walking);
    EXPECT_TRUE(Holds(TileAt(11, 10, 6)->creatures, rat));
    EXPECT_FALSE(Holds(TileAt(10, 10, 7)->creatures, rat));
}

TEST_F(CreatureMove, ThePlayerWalksAheadOfTheServer) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    // Walk sends the request and starts the animation at once, without waiting for the server's
    // step.
    player->Walk(East);
    EXPECT_EQ(connection.SentPayloads(1), Requests{WalkEast});
    EXPECT_TRUE(player->walking);
    // The player keeps its standing tile until the server confirms the step.
    EXPECT_TRUE(Holds(TileAt(10, 10)->creatures, player));
    EXPECT_TRUE(Holds(TileAt(11, 10)->walkers, player));

    Frame(StepMs / 2);
    EXPECT_FLOAT_EQ(player->offsetX, 16);
    // The server's step arriving mid-walk is queued, and it moves serverPosition ahead of the
    // drawn position.
    EXPECT_TRUE(player->Step(East, 0, 0, 0, 0, 0));
    EXPECT_EQ(player->serverSteps.size(), 1u);
    EXPECT_EQ(player->serverPosition, (Position{11, 10, 7}));

    Frame(StepMs);
    EXPECT_EQ(player->position, (Position{11, 10, 7}));
    EXPECT_FLOAT_EQ(player->offsetX, 0);
    // At the step's end the creature's 32-pixel offset passes to the camera and the weather layer.
    EXPECT_FLOAT_EQ(world->cameraX, 32);         // the camera takes over the step
    EXPECT_FLOAT_EQ(world->weather->windX, 32);  // and so does the weather's layer
    EXPECT_FLOAT_EQ(world->weather->windY, 0);
    EXPECT_TRUE(player->moveable);
    EXPECT_FALSE(player->walking);
    EXPECT_TRUE(Holds(TileAt(11, 10)->creatures, player));
    EXPECT_FALSE(Holds(TileAt(10, 10)->creatures, player));
}

TEST_F(CreatureMove, ThePlayerWaitsAtTheStepsEndForTheServer) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    player->Walk(East);
    // At 1780 ms the walk has reached the full 32 pixels and stops moving, but it stays walking
    // until the server's step comes.
    Frame(StepMs + 500);
    EXPECT_FLOAT_EQ(player->offsetX, 32);
    EXPECT_TRUE(player->walking);
    EXPECT_FALSE(player->moving);
    player->Step(East, 0, 0, 0, 0, 0);
    EXPECT_EQ(player->position, (Position{11, 10, 7}));
    EXPECT_FALSE(player->walking);
    EXPECT_TRUE(player->serverSteps.empty());
}

// A walking key still held when the player's step ends walks on at once, without waiting for
// the key to repeat; only while the main window has the focus.
TEST_F(CreatureMove, AWalkingKeyHeldAtTheStepsEndWalksOn) {
    // The screen supplies the focus flag the test toggles.
    FakePlatform fake;
    RecordingConnection connection(core.get());
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    Creature* player = SpawnPlayer({10, 10, 7});
    FakePlatform::heldKeys = {VK_RIGHT};
    for (const uint8_t focused : {0, 1}) {
        SCOPED_TRACE(int(focused));
        core->screen->focused = focused;
        player->Walk(East);
        player->Step(East, 0, 0, 0, 0, 0);
        // The second pass starts where the first ended, so its step ends at 2 x 1280. With focus
        // the held key then sends a second walk and targets x 13.
        Frame(StepMs * (focused + 1));
        EXPECT_EQ(player->walking, focused != 0);
        const Requests sent = focused ? Requests{WalkEast, WalkEast} : Requests{WalkEast};
        EXPECT_EQ(connection.SentSinceLastCall(), sent);
        if (focused) {
            EXPECT_EQ(player->targetPosition, (Position{13, 10, 7}));
        }
    }
}

// A key before 12 pixels of the step is dropped. From 12 pixels until 24 it queues a step, and a
// later key replaces that step. From 24 pixels the queued step is fixed.
TEST_F(CreatureMove, KeysDuringAStepAreIgnoredQueuedOrReplacedByDistance) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    player->Walk(East);
    Frame(11 * MsPerPixel);
    player->Walk(South);  // 11 pixels: too early
    EXPECT_EQ(player->pendingDirection, NoDirection);
    Frame(12 * MsPerPixel);
    player->Walk(South);  // queued
    EXPECT_EQ(player->pendingDirection, uint32_t(South));
    Frame(23 * MsPerPixel);
    player->Walk(SouthEast);  // another key before 24 pixels replaces it
    EXPECT_EQ(player->pendingDirection, uint32_t(SouthEast));
    Frame(24 * MsPerPixel);
    player->Walk(North);  // too late to change
    EXPECT_EQ(player->pendingDirection, uint32_t(SouthEast));
    // The replacing key sends a request that starts with a different first byte from a walk.
    EXPECT_EQ(connection.SentPayloads(3), (Requests{WalkEast, {32, South}, {33, SouthEast}}));

    // The queued step begins as soon as the server's step is applied, without another request.
    player->Step(East, 0, 0, 0, 0, 0);
    Frame(StepMs);
    EXPECT_EQ(player->position, (Position{11, 10, 7}));
    // The queued south-east step starts from (11, 10) at once and leads to (12, 11), and no third
    // request goes out.
    EXPECT_EQ(player->targetPosition, (Position{12, 11, 7}));
    EXPECT_TRUE(player->walking);
    EXPECT_EQ(player->pendingDirection, NoDirection);
    EXPECT_EQ(connection.SentPayloads(3).size(), 3u);
}

// The queued step would end on the wall at (12, 10), so it is neither kept nor sent.
TEST_F(CreatureMove, AQueuedStepOntoABlockedTileIsDropped) {
    RecordingConnection connection(core.get());
    Stack(TileAt(12, 10), Wall);
    Creature* player = SpawnPlayer({10, 10, 7});
    player->Walk(East);
    Frame(20 * MsPerPixel);
    player->Walk(East);
    EXPECT_EQ(player->pendingDirection, NoDirection);
    EXPECT_EQ(connection.SentPayloads(1), Requests{WalkEast});
}

// With two server steps already waiting, a key pressed mid-step queues nothing and sends nothing.
TEST_F(CreatureMove, TwoQueuedServerStepsIgnoreWalkingKeys) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    player->Walk(East);
    player->Step(East, 0, 0, 0, 0, 0);
    player->Step(East, 0, 0, 0, 0, 0);
    Frame(20 * MsPerPixel);
    player->Walk(South);
    EXPECT_EQ(player->pendingDirection, NoDirection);
    EXPECT_EQ(connection.SentPayloads(1), Requests{WalkEast});
}

TEST_F(CreatureMove, RefusedWalksAndTurnsTellWhy) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    Stack(TileAt(11, 10), Wall);
    // A walk into a wall still turns the player to face it.
    player->Walk(East);
    EXPECT_EQ(player->direction, uint32_t(East));
    EXPECT_FALSE(player->walking);
    Spawn({10, 11, 7});  // another creature blocks the tile too
    player->Walk(South);
    EXPECT_FALSE(player->walking);

    // The second refusal, against the creature, adds no second copy of the same message.
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"2:You cannot walk there."}));

    player->SetSitting(1);
    player->Walk(North);
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"2:You cannot walk there.",
                                                         "2:You cannot walk while sitting."}));
    player->Turn(North);
    // A turn while sitting is refused, so the direction stays south from the earlier blocked walk.
    EXPECT_EQ(player->direction, uint32_t(South));
    // The newest refusal replaces the one waiting behind the shown line.
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"2:You cannot walk there.",
                                                         "2:You cannot turn while sitting."}));
    // Only the turns went out.
    EXPECT_EQ(connection.SentPayloads(2), (Requests{{40, East}, {40, South}}));
}

TEST_F(CreatureMove, OffTheGroundOnlyAStairBelowCanBeWalkedTo) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    world->GetLayer(7)->DeleteTile(11, 10);
    world->GetLayer(7)->DeleteTile(9, 10);
    // With no tile there, the walk is reduced to a turn, and only that turn is sent.
    player->Walk(West);  // nothing there: only a turn
    EXPECT_FALSE(player->walking);
    Floor(12, 11, 6, Ladder);
    player->Walk(East);  // a ladder one floor down, one tile south-east
    EXPECT_TRUE(player->walking);
    EXPECT_EQ(connection.SentPayloads(2), (Requests{{40, West}, WalkEast}));
}

TEST_F(CreatureMove, ConstrainedMovementWaitsForTheServer) {
    RecordingConnection connection(core.get());
    // With this status set, Walk sends its request but waits for the server's Step before it
    // moves.
    SetStatus(29, true);
    Creature* player = SpawnPlayer({10, 10, 7});
    player->Walk(East);
    EXPECT_EQ(connection.SentPayloads(1), Requests{WalkEast});
    EXPECT_FALSE(player->walking);
    player->Step(East, 0, 0, 0, 0, 0);
    EXPECT_TRUE(player->walking);
    EXPECT_EQ(player->targetPosition, (Position{11, 10, 7}));
}

TEST_F(CreatureMove, ADrunkPlayerSometimesStaggersAndNeverChangesItsQueuedStep) {
    RecordingConnection connection(core.get());
    SetStatus(9, true);
    Creature* player = SpawnPlayer({10, 10, 7});
    RandomSequence({6, 3});  // one in six: west (2 x 3)
    player->Walk(East);
    EXPECT_EQ(player->targetPosition, (Position{9, 10, 7}));
    Frame(14 * MsPerPixel);
    RandomSequence({5});  // not this time
    // Random value 5 brings no stagger, so south is queued as asked.
    player->Walk(South);
    EXPECT_EQ(player->pendingDirection, uint32_t(South));
    player->Walk(North);  // would replace it when sober
    // While drunk, a queued step is never replaced by a later key.
    EXPECT_EQ(player->pendingDirection, uint32_t(South));
    EXPECT_EQ(connection.SentPayloads(2), (Requests{{32, West}, {32, South}}));
}

TEST_F(CreatureMove, AFullCancelSnapsThePlayerBack) {
    Creature* player = SpawnPlayer({10, 10, 7}, "Devwalk");
    player->Walk(East);
    // The cancel comes at 320 ms, 8 pixels into the step; the camera and weather take back those 8
    // pixels as -8.
    Frame(StepMs / 4);
    player->CancelWalk();
    EXPECT_FALSE(player->moving);  // stands with its idle frames at once
    EXPECT_EQ(
        player->frames,
        core->GetShape(Person + 1 + East)->FindEntry(0)->slots[SlotIdle]->views[0]->cells[0].get());
    EXPECT_EQ(player->position, (Position{10, 10, 7}));
    EXPECT_EQ(player->targetPosition, (Position{10, 10, 7}));
    EXPECT_EQ(player->drawPosition, (Position{10, 10, 7}));
    EXPECT_FLOAT_EQ(player->offsetX, 0);
    EXPECT_FLOAT_EQ(world->cameraX, -8);
    EXPECT_FLOAT_EQ(world->weather->windX, -8);
    EXPECT_FLOAT_EQ(world->weather->windY, 0);
    EXPECT_TRUE(player->moveable);
    EXPECT_FALSE(player->walking);
    EXPECT_FALSE(Holds(TileAt(11, 10)->walkers, player));
    Frame(StepMs);
    EXPECT_EQ(player->position, (Position{10, 10, 7}));

    // A refused queued step only forgets it; so does one refused while steps are queued.
    player->Walk(East);
    Frame(20 * MsPerPixel);
    player->Walk(East);
    player->Step(East, 0, 0, 0, 0, 0);
    // With a server step still queued, a cancel only drops the pending step, and the walk goes on.
    player->CancelWalk();
    EXPECT_EQ(player->pendingDirection, NoDirection);
    EXPECT_TRUE(player->walking);
    Frame(StepMs * 2);
    player->CancelWalk();
    // Each kind of cancel leaves its own notification, one full and one small.
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"1:Self - cancel walk (full)",
                                                         "1:Self - cancel walk (small)"}));
}

TEST_F(CreatureMove, TurningTellsTheServerOnlyOfChanges) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    // Repeating a direction sends no turn, and 99 counts as south.
    player->Turn(West);
    player->Turn(West);
    player->Turn(99);         // no direction: south
    player->SetDirection(8);  // the directions are 0 to 7: nothing
    player->SetDirection(North);
    player->SetDirection(North);
    EXPECT_EQ(player->direction, uint32_t(North));
    EXPECT_EQ(connection.SentPayloads(3), (Requests{{40, West}, {40, South}, {40, North}}));

    // While walking only the wish is kept, and the walk's end applies it.
    player->Walk(East);
    // During a walk the turn goes only to desiredDirection, and the walk's end applies it and
    // sends it.
    player->SetDirection(South);
    EXPECT_EQ(player->direction, uint32_t(East));
    EXPECT_EQ(player->desiredDirection, uint32_t(South));
    player->Step(East, 0, 0, 0, 0, 0);
    Frame(StepMs);
    EXPECT_EQ(player->direction, uint32_t(South));
    EXPECT_EQ(connection.SentPayloads(5),
              (Requests{{40, West}, {40, South}, {40, North}, WalkEast, {40, South}}));
}

TEST_F(CreatureMove, TheServersTurnWaitsForTheStepsEnd) {
    Creature* rat = Spawn({10, 10, 7});
    // Unlike FaceStep there are no diagonals: (-3, 5) faces west although the vertical distance is
    // larger, and (0, 0) keeps the current direction.
    rat->FaceDelta(-3, 5);
    EXPECT_EQ(rat->direction, 6u);
    rat->FaceDelta(0, -1);
    EXPECT_EQ(rat->direction, 0u);
    rat->FaceDelta(0, 0);
    EXPECT_EQ(rat->direction, 0u);
    rat->Step(East, 0, 0, 0, 0, 0);
    // During a step only the wish changes, so the direction stays east.
    rat->FaceDelta(0, 1);
    EXPECT_EQ(rat->direction, 2u);
    EXPECT_EQ(rat->desiredDirection, 4u);
}

TEST_F(CreatureMove, LightShapesAreCountedWhileCarried) {
    Shape* torch = core->GetShape(Torch);
    Creature* rat = Spawn({10, 10, 7});
    // Null entries are skipped, so the torch alone makes the count 1. The first carrier builds the
    // light mask, and the last one to drop it clears it.
    rat->SetLightShapes({torch, nullptr});
    EXPECT_EQ(torch->lightCounter, 1u);
    EXPECT_FALSE(torch->lights.front()->mask.empty());
    rat->SetLightShapes({});
    EXPECT_EQ(torch->lightCounter, 0u);
    EXPECT_TRUE(torch->lights.front()->mask.empty());
    {
        // A creature built with the torch counts it for as long as it lives.
        Creature carrier(core.get(), 50, Person, 0, {torch}, Position{12, 12, 7}, "Carrier", 100,
                         100, 0);
        EXPECT_EQ(torch->lightCounter, 1u);
    }
    EXPECT_EQ(torch->lightCounter, 0u);
}

TEST_F(CreatureMove, AReshapeKeepsImagesCountedOncePerLook) {
    Shape* south = core->GetShape(Person + 1 + South);
    const uint32_t first = 0x01020304, second = 0x05060708;
    {
        // colorCounts on the south-facing shape counts creatures per outfit colour. Reshape moves
        // the count from the old colour to the new one, and destruction removes it.
        Creature rat(core.get(), 50, Person, first, {}, Position{12, 12, 7}, "Rat", 100, 100, 0);
        EXPECT_EQ(south->colorCounts.at(first), 1u);
        rat.Reshape(Person, second);
        EXPECT_EQ(south->colorCounts.count(first), 0u);
        EXPECT_EQ(south->colorCounts.at(second), 1u);
        EXPECT_EQ(rat.outfit, second);
    }
    EXPECT_EQ(south->colorCounts.count(second), 0u);
}

TEST_F(CreatureMove, AttachedThingsOutsideTheBlockAreRefused) {
    Creature* rat = Spawn({10, 10, 7});
    auto* sparkle = new Item(core.get(), Sparkle, 0, 10, 10, 7, 1, ItemEffect);
    // attached is indexed at [dx + 1][dy + 1], so (0, 0) is the centre cell [1][1]. Offsets
    // outside -1..1, such as (2, 0) and (0, -5), are refused.
    rat->AddToDirectionList(0, 0, sparkle);
    EXPECT_EQ(rat->FindEffect(0, 0, sparkle), sparkle);
    EXPECT_EQ(rat->FindEffect(1, 0, sparkle), nullptr);
    rat->AddToDirectionList(2, 0, new Item(core.get(), Sparkle, 0, 10, 10, 7, 1, ItemEffect));
    rat->AddToDirectionList(0, -5, new Item(core.get(), Sparkle, 0, 10, 10, 7, 1, ItemEffect));
    size_t attached = 0;
    for (const auto& column : rat->attached)
        for (const AttachedCell& cell : column) attached += cell.things.size();
    EXPECT_EQ(attached, 1u);
    rat->RemoveFromDirectionList(0, 0, sparkle);
    EXPECT_TRUE(rat->attached[1][1].things.empty());
    EXPECT_TRUE(rat->attached[1][1].lower.empty());
}

TEST_F(CreatureMove, ThePlayerFollowsItsFollowTarget) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    Creature* rat = Spawn({13, 10, 7});
    core->followTarget = rat;
    // A player standing and free to move starts walking towards its follow target while being
    // drawn, one step at a time.
    player->Draw(100, 100);  // standing and free to move: it heads for the rat
    EXPECT_TRUE(player->walking);
    EXPECT_EQ(player->targetPosition, (Position{11, 10, 7}));
    EXPECT_EQ(connection.SentPayloads(1), Requests{WalkEast});

    // Beside it, it stays.
    player->Step(East, 0, 0, 0, 0, 0);
    player->Step(East, 0, 0, 0, 0, 0);
    Frame(StepMs);
    Frame(StepMs * 2);
    EXPECT_EQ(player->position, (Position{12, 10, 7}));
    EXPECT_FALSE(player->walking);
    EXPECT_EQ(connection.SentPayloads(1).size(), 1u);

    // Gone down where the player stands: the player climbs after it.
    Stack(TileAt(12, 10), Ladder);
    rat->Step(West, -1, 0, 0, 0, 0);
    EXPECT_EQ(rat->previousFloorPosition, (Position{13, 10, 7}));
    // The rat now appears to leave from the player's own tile, which holds a ladder, so the next
    // draw sends a climbing request instead of a walk.
    rat->previousFloorPosition = player->serverPosition;
    player->Draw(100, 100);
    const Requests sent = connection.SentPayloads(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].front(), 49);
}

// A floor change ends the player's walk along a path to a goal, which becomes where it stood, but
// not its following: the followed creature keeps setting the goal.
TEST_F(CreatureMove, AFloorChangeEndsAWalkToAGoalUnlessFollowing) {
    // Without a follow target, the floor change clears followingPath and resets the goal to (10,
    // 10, 7). With one, the path flag stays set.
    for (const bool following : {false, true}) {
        SCOPED_TRACE(following);
        Creature* player = SpawnPlayer({10, 10, 7});
        core->followTarget = following ? Spawn({14, 12, 7}) : nullptr;
        player->goalPosition = {13, 12, 7};
        player->followingPath = 1;
        const float windX = world->weather->windX, windY = world->weather->windY;
        player->Step(East, -1, 0, 0, 0, 0);
        EXPECT_EQ(player->position, (Position{11, 10, 6}));
        // A floor down moves the picture 32 pixels down and right: the weather's layer with it.
        EXPECT_FLOAT_EQ(world->weather->windX - windX, 32);
        EXPECT_FLOAT_EQ(world->weather->windY - windY, 32);
        EXPECT_EQ(player->followingPath, following ? 1 : 0);
        if (!following) {
            EXPECT_EQ(player->goalPosition, (Position{10, 10, 7}));
        }
    }
}

// The player's own change of floor lets go of its targets and tells the server so; a step on
// the floor, or another creature's change of floor, keeps them.
TEST_F(CreatureMove, ThePlayersFloorChangeLetsGoOfItsTargets) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    Creature* rat = Spawn({12, 10, 7});
    Creature* bat = Spawn({12, 11, 7}, "Bat");
    core->targets = {rat};
    // A floor change by another creature and the player's step along the floor both leave the
    // targets and send nothing.
    bat->Step(East, -1, 0, 0, 0, 0);
    player->Step(East, 0, 0, 0, 0, 0);
    EXPECT_EQ(core->targets, std::vector<Creature*>{rat});
    EXPECT_TRUE(connection.SentSinceLastCall().empty());
    Frame(StepMs);
    // The player's own floor change empties the targets and sends a single request that tells the
    // server so.
    player->Step(East, -1, 0, 0, 0, 0);
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(connection.SentSinceLastCall(), (Requests{{51, 0, 0, 0, 0, 0}}));
}

TEST_F(CreatureMove, TheMouseWalkSwitchKeepsOnlyAStandingPlayerFromFollowing) {
    RecordingConnection connection(core.get());
    Creature* player = SpawnPlayer({10, 10, 7});
    core->followTarget = Spawn({14, 10, 7});
    // The switch only stops a standing player from starting to follow.
    core->mouseWalkOff = 1;
    player->Draw(100, 100);
    EXPECT_FALSE(player->walking);
    EXPECT_TRUE(connection.SentPayloads().empty());

    // A step the server moves it ends in following all the same.
    player->Step(East, 0, 0, 0, 0, 0);
    // When the server's step ends, following resumes and sends a walk.
    Frame(StepMs);
    EXPECT_EQ(player->position, (Position{11, 10, 7}));
    EXPECT_TRUE(player->walking);
    EXPECT_EQ(connection.SentPayloads(1), Requests{WalkEast});
}

TEST_F(CreatureMove, AStepMarksAnInterceptionOnlyWhileTheCreatureMoves) {
    const struct {
        uint32_t flags;
        bool moving, forcedSpeed, intercepted;
    } cases[] = {
        {0x00010000, true, false, true},   {0x00FF0000, true, false, true},
        {0xFF00FFFF, true, false, false},  // the other bytes do not mark it
        {0x00010000, false, false, false}, {0x00010000, true, true, false},
    };
    // Only the byte under 0x00FF0000 marks an interception. The second Step must arrive while the
    // first is still moving, and the mark is not set when the forced speed is on.
    for (const auto& c : cases) {
        Creature* rat = Spawn({10, 10, 7});
        if (c.moving) rat->Step(East, 0, 0, 0, 0, 0);
        rat->forcedSpeedOn = c.forcedSpeed;
        rat->Step(East, 0, 0, 0, c.flags, 0);
        EXPECT_EQ(rat->intercepted, c.intercepted) << std::hex << c.flags << " " << c.moving;
    }
}

// The interception mark changes nothing of the walk: a step marked so, arriving halfway through
// the step before, is queued and walked as the same step unmarked.
TEST_F(CreatureMove, AStepMarkedInterceptedIsWalkedLikeAnyOther) {
    // Three rats start together on rows 9 to 11. Halfway through their first step each gets a
    // second step carrying a different mark.
    const uint32_t marks[] = {0, 0x00010000, 0x00FF0000};
    std::vector<Creature*> rats;
    for (uint16_t row = 0; row < 3; ++row) {
        rats.push_back(Spawn({10, uint16_t(9 + row), 7}));
        rats.back()->Step(East, 0, 0, 0, 0, 0);
    }
    Frame(StepMs / 2);
    for (size_t k = 0; k < rats.size(); ++k) {
        EXPECT_TRUE(rats[k]->Step(East, 0, 0, 0, marks[k], 0));
        EXPECT_EQ(rats[k]->serverSteps.size(), 2u);  // the one walked stays first until its end
    }
    // The second step starts at the end of the first; a quarter into it: 320 ms at 40 ms a
    // pixel.
    Frame(StepMs);
    // The second step begins at 1280, so at 1600 it is 320 ms, or 8 pixels, in for every mark.
    Frame(StepMs + StepMs / 4);
    for (size_t k = 0; k < rats.size(); ++k) {
        SCOPED_TRACE(marks[k]);
        const uint16_t y = uint16_t(9 + k);
        EXPECT_EQ(rats[k]->position, (Position{11, y, 7}));
        EXPECT_EQ(rats[k]->targetPosition, (Position{12, y, 7}));
        EXPECT_EQ(rats[k]->serverPosition, (Position{12, y, 7}));
        EXPECT_TRUE(rats[k]->walking);
        EXPECT_FLOAT_EQ(rats[k]->offsetX, 8);
    }
}

TEST_F(CreatureMove, TheDebugDumpNamesTheMovementState) {
    // A freshly spawned creature's dump shows it moveable, not moving, with an empty queue and
    // zero offsets and camera.
    Creature* rat = Spawn({10, 10, 7});
    std::ostringstream out;
    rat->DebugDump(out);
    EXPECT_EQ(
        out.str(),
        "moveable: 1, moving_to: 0, moving: 0, queue: 0, mem_dir: 255 - Moving  ; height: 0; dx: 0, dy: 0; "
        "camera: x: 0, y: 0");
}

}  // namespace
