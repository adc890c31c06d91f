/*
 * Builds and drives the creature test world: SetUp makes a test Core with the sample sprites and
 * status effects, sets the clock to Start and gives the Core a new World. Tiles, floor items and
 * creatures go into that world through its own calls, Frame steps every creature's walk, and the
 * notification helpers read or reset the world's notification places. TearDown puts the real
 * platform back and detaches the creatures before the Core is reset.
 */
#include "support/creatureworld.h"

#include "core/mouse.h"
#include "core/platform.h"
#include "core/screen.h"
#include "support/spritedata.h"
#include "support/testcore.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/notification.h"
#include "world/tile.h"
#include "world/world.h"

void CreatureWorld::SetUp() {
    core = MakeTestCore();
    // release hands the loaded shapes to the Core as a raw pointer.
    core->shapes = LoadSpriteCase(core.get(), "sample").release();
    core->InitStatusEffects();
    core->frameTimeMs = Start;
    world = new World(core.get());
    core->world = world;
}

void CreatureWorld::TearDown() {
    platform = realPlatform;
    world->DetachCreatures();
    core.reset();
}

Tile* CreatureWorld::Floor(uint16_t x, uint16_t y, uint8_t z, uint32_t shapeId) {
    Tile* tile = world->CreateTile(Position{x, y, z});
    Stack(tile, shapeId);
    return tile;
}

void CreatureWorld::FloorAround(uint16_t x, uint16_t y, int32_t radius, uint8_t z) {
    for (int32_t dx = -radius; dx <= radius; ++dx)
        for (int32_t dy = -radius; dy <= radius; ++dy) Floor(uint16_t(x + dx), uint16_t(y + dy), z);
}

void CreatureWorld::Stack(Tile* tile, uint32_t shapeId) {
    tile->AddThing(new Item(core.get(), shapeId, 0, tile->x, tile->y, tile->z, 1, ItemIdle));
}

Creature* CreatureWorld::Spawn(Position at, const std::string& name, uint16_t speed) {
    auto* creature =
        new Creature(core.get(), nextId++, SampleShape::Person, 0, {}, at, name, 100, speed, 0);
    world->AddCreature(creature);
    Tile* tile = world->GetTile(at.Packed(), at.z);
    // A tile made here has no floor thing under the creature.
    if (!tile) tile = world->CreateTile(at);
    tile->AddCreature(creature);
    return creature;
}

Creature* CreatureWorld::SpawnPlayer(Position at, const std::string& name, uint16_t speed) {
    Creature* player = Spawn(at, name, speed);
    core->player = player;
    return player;
}

void CreatureWorld::PointAt(int32_t px, int32_t py) {
    if (!core->screen) core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->screen->mouse->x = px;
    core->screen->mouse->y = py;
}

void CreatureWorld::At(uint64_t ms) { core->frameTimeMs = Start + ms; }

void CreatureWorld::Frame(uint64_t ms) {
    At(ms);
    // The loop walks a copy of the list, so an update that changes world->creatures does not
    // disturb it.
    const std::vector<Creature*> creatures = world->creatures;
    for (Creature* creature : creatures) creature->UpdateWalk();
}

void CreatureWorld::SetStatus(uint8_t index, bool active) {
    // at throws std::out_of_range for an index past the status effects.
    core->statusEffects.at(index).active = active;
}

std::vector<std::string> CreatureWorld::Notifications() const { return NotificationLines(*world); }

std::vector<std::string> NotificationLines(const World& world) {
    std::vector<std::string> lines;
    for (const auto& place : world.notification->places)
        for (const NotificationLine* line : {&place.current, &place.waiting})
            if (line->state != Notification::StateEmpty)
                lines.push_back(std::to_string(line->kind) + ":" + line->text);
    return lines;
}

void CreatureWorld::ClearNotifications() {
    for (auto& place : world->notification->places) place = Notification::Place{};
}
