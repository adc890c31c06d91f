/*
 * Builds a fixed night-time village for the world benchmark and moves it between frames. The
 * constructor enters the game and fills three floors of a 24 × 20 area with items: a house,
 * furniture, a path, and trees and bushes on grass. It places the player and twenty villagers,
 * then sets the camera, rebuilds the view and adds light, speech, a notification and motions. Walk
 * steps each villager whose time has come. walkers and nextStep stay index-aligned, and a removed
 * walker is left as null.
 */
#include "worldscene.h"

#include <string>

#include "core/core.h"
#include "core/platform.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/layer.h"
#include "world/motions.h"
#include "world/notification.h"
#include "world/paragraphs.h"
#include "world/steprecord.h"
#include "world/tile.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

// Shape ids of the generated sample art (tools/datagen/sprites.py).
constexpr uint32_t Grass = 100, Dirt = 101, StoneFloor = 103, Wall = 110, Tree = 112, Bush = 113;
constexpr uint32_t Chair = 150, Torch = 152, Chest = 153, Stairs = 154, Person = 200;
constexpr uint32_t PersonOutfit = 0x530A472C;  // the sample outfit of sprites.py

// The area of a full map message: its top-left tile, size and floors, the player at its centre.
constexpr uint16_t AreaLeft = 0x8FF4, AreaTop = 0x8FF6;
constexpr int32_t AreaColumns = 24, AreaRows = 20;
constexpr uint8_t GroundFloor = 128;
constexpr int32_t PlayerColumn = 11, PlayerRow = 9;
// The house, by area columns and rows of its walls; the door in the south wall.
constexpr int32_t HouseLeft = 13, HouseTop = 3, HouseRight = 20, HouseBottom = 8, DoorColumn = 16;

constexpr int32_t Walkers = 20;
constexpr uint32_t East = 2, West = 6;
constexpr uint64_t StepPeriodMs = 700;

// True on the rectangle's border, columns 13–20 and rows 3–8, except the door cell (16, 8); for
// example, (13, 5) and (14, 8) are walls.
bool HouseWall(int32_t column, int32_t row) {
    const bool edge =
        ((column == HouseLeft || column == HouseRight) && row >= HouseTop && row <= HouseBottom) ||
        ((row == HouseTop || row == HouseBottom) && column >= HouseLeft && column <= HouseRight);
    return edge && !(column == DoorColumn && row == HouseBottom);
}

// Strictly inside the walls: columns 14–19, rows 4–7.
bool InHouse(int32_t column, int32_t row) {
    return column > HouseLeft && column < HouseRight && row > HouseTop && row < HouseBottom;
}

// The things of an area cell on a floor, bottom first.
std::vector<uint32_t> CellShapes(int32_t column, int32_t row, uint8_t z) {
    const bool wall = HouseWall(column, row);
    // The floors above and below the ground hold only the house's walls and stone floor; outdoor
    // cells there are empty and get no tile.
    if (z != GroundFloor) {
        if (wall) return {StoneFloor, Wall};
        if (InHouse(column, row)) return {StoneFloor};
        return {};
    }
    if (wall) return {StoneFloor, Wall};
    // Furniture sits just inside the corners: the torch at (14, 4), the chair at (15, 5), the
    // chest at (19, 4), and the stairs at (19, 7) with no stone floor under them.
    if (column == HouseLeft + 1 && row == HouseTop + 1) return {StoneFloor, Torch};
    if (column == HouseLeft + 2 && row == HouseTop + 2) return {StoneFloor, Chair};
    if (column == HouseRight - 1 && row == HouseTop + 1) return {StoneFloor, Chest};
    if (column == HouseRight - 1 && row == HouseBottom - 1) return {Stairs};
    if (InHouse(column, row)) return {StoneFloor};
    // A dirt path runs south from the door, in column 16, rows 9–19.
    if (column == DoorColumn && row > HouseBottom) return {Dirt};
    // Trees and bushes fall where these sums divide evenly, for example a tree at (0, 0) and a
    // bush at (1, 19). The tree test comes first, and neither can land in the house or on the
    // path, which are tested earlier.
    if ((column * 7 + row * 13) % 23 == 0) return {Grass, Tree};
    if ((column * 5 + row * 3) % 31 == 0) return {Grass, Bush};
    return {Grass};
}

}  // namespace

WorldScene::WorldScene(Core* core) : core(core) {
    // Entering the game comes first, before any tile or creature is added.
    core->EnterGame();
    BuildFloors();
    AddPersons();
    World* world = core->world;
    world->cameraX = world->baseOffsetX;
    world->cameraY = world->baseOffsetY;
    world->scrollX = world->scrollY = 0;
    world->RebuildView(GroundFloor);
    core->ApplyResolution(core->display.clientWidth, core->display.clientHeight);
    // Night, with the torch and the lights the persons carry.
    if (world->weather) {
        world->weather->Update(100, 1);
        world->weather->SetLight(-100);
    }
    // Needs at least one walker; AddPersons adds twenty.
    Creature* speaker = walkers.front();
    if (world->paragraphs) world->paragraphs->Add("Good evening, traveller!", speaker);
    core->AddNotification(NoteRefusal, "You see a quiet village at night.");
    if (world->motions) {
        // Walkers 0, 5, 10 and 15 get a motion.
        for (size_t i = 0; i < walkers.size(); i += 5) world->motions->Add(walkers[i], 1, 17);
    }
}

void WorldScene::BuildFloors() {
    World* world = core->world;
    // Floors 127, 128 and 129.
    for (uint8_t z : {uint8_t(GroundFloor - 1), GroundFloor, uint8_t(GroundFloor + 1)}) {
        Layer* layer = world->GetLayer(z);
        for (int32_t row = 0; row < AreaRows; ++row) {
            for (int32_t column = 0; column < AreaColumns; ++column) {
                const std::vector<uint32_t> shapes = CellShapes(column, row, z);
                if (shapes.empty()) continue;
                const uint16_t x = uint16_t(AreaLeft + column), y = uint16_t(AreaTop + row);
                Tile* tile = layer->CreateTile(x, y);
                // Every cell with a tile on any of the three floors gets the same value, 129.
                world->cellFloor[SlotIndex(x, y)] = GroundFloor + 1;
                for (uint32_t shape : shapes) {
                    // One item per shape, added in CellShapes' bottom-first order.
                    tile->AddThing(new Item(core, shape, 0, x, y, z, 1, ItemIdle));
                }
            }
        }
    }
}

void WorldScene::AddPersons() {
    World* world = core->world;
    // Without the torch shape, no villager carries a light.
    Shape* torch = core->GetShape(Torch);
    const uint64_t now = WallClockMs();
    // i runs from 0 to 20 inclusive: the player plus twenty walkers.
    for (int32_t i = 0; i <= Walkers; ++i) {
        // The player first, at the area's centre; the others in rows south and west of the
        // house, every fourth carrying a light.
        const bool player = i == 0;
        // Walkers fill columns 2, 4, 6, 8 and 10 in rows 4, 7, 10 and 13: i = 1 stands at (2, 4),
        // i = 20 at (10, 13).
        const int32_t column = player ? PlayerColumn : 2 + (i - 1) % 5 * 2;
        const int32_t row = player ? PlayerRow : 4 + (i - 1) / 5 * 3;
        const Position at{uint16_t(AreaLeft + column), uint16_t(AreaTop + row), GroundFloor};
        std::vector<Shape*> lights;
        // Walkers 1, 5, 9, 13 and 17 carry the torch.
        if (i % 4 == 1 && torch) lights.push_back(torch);
        const std::string name = player ? "Wanderer" : "Villager " + std::to_string(i);
        const uint8_t health = uint8_t(player ? 100 : 10 + i * 4);
        auto* creature = new Creature(core, uint32_t(1000 + i), Person, PersonOutfit, lights, at,
                                      name, health, uint16_t(180 + i * 10), 0);
        // Ground cells already have tiles from BuildFloors; a tile is created only where none
        // exists.
        Tile* tile = world->GetTile(at.Packed(), at.z);
        if (!tile) tile = world->GetLayer(at.z)->CreateTile(at.x, at.y);
        world->AddCreature(creature);
        tile->AddCreature(creature);
        if (player) {
            core->player = creature;
            continue;
        }
        walkers.push_back(creature);
        // First steps are staggered 35 ms apart (700 / 20): walker 1 steps at now + 35, walker 20
        // at now + 700.
        nextStep.push_back(now + uint64_t(i) * StepPeriodMs / Walkers);
    }
}

void WorldScene::Walk() {
    const uint64_t now = WallClockMs();
    for (size_t i = 0; i < walkers.size(); ++i) {
        // Removed walkers stay as null entries and are skipped from then on.
        if (!walkers[i] || now < nextStep[i]) continue;
        // The next step counts from now, so a late frame does not make up for missed steps.
        nextStep[i] = now + StepPeriodMs;
        StepRecord step;
        // The direction follows the parity of the current x: even goes East, odd goes West.
        step.direction = walkers[i]->position.x % 2 == 0 ? East : West;
        // A step out of the player's view takes the creature out of the world.
        if (!walkers[i]->Step(step)) {
            core->world->RemoveCreature(walkers[i]);
            walkers[i] = nullptr;
        }
    }
}
