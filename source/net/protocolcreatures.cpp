// Creature messages of the game state: the creature record, creatures coming and going, steps,
// turns, health, numbers, looks, speed, effects, sitting and typing marks, and the target list.
#include <algorithm>
#include <string>

#include "assets/shapes.h"
#include "core/core.h"
#include "net/protocol.h"
#include "render/converttext.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/layer.h"
#include "world/motions.h"
#include "world/notification.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

// The light shape list ends with this byte in the place of a low byte.
const uint8_t LightListEnd = 255;
// Creature moves that change floor: north-west one up, south-east one down.
const uint8_t StepUp = 16, StepDown = 32;
// The direction codes a floor-changing step is given in place of its own code: StepUp becomes
// NorthWest (7), StepDown becomes SouthEast (3).
const uint32_t NorthWest = 7, SouthEast = 3;

// Tests one bit, counting from 0 at the lowest, so Bit(0x84, 7) and Bit(0x84, 2) are true and
// every other bit of 0x84 is false.
bool Bit(uint8_t byte, int bit) { return (byte >> bit & 1) != 0; }

// Builds "<label>x, y : y, z : z", so PositionText(" x: ", {3, 4, 7}) gives " x: 3, y : 4, z : 7".
std::string PositionText(const char* label, Position at) {
    return std::string(label) + std::to_string(at.x) + ", y : " + std::to_string(at.y) +
           ", z : " + std::to_string(at.z);
}

// The diagnostic for a record whose id is already in the world.
std::string DuplicateText(const Creature& existing, uint16_t x, uint16_t y, uint8_t z,
                          uint32_t id) {
    // The name and the place the new record claims come first, then the id, then the existing
    // creature's own position, server position and target position.
    return "read_creature: creature already found. (" + existing.name +
           PositionText(" x: ", {x, y, z}) + ", id: " + std::to_string(id) +
           PositionText("; pos: x: ", existing.position) +
           PositionText("; from: x: ", existing.serverPosition) +
           PositionText("; to: x: ", existing.targetPosition) + ")";
}

// Bit 2 of flags goes to the constructor, bit 7 only says a second flag byte follows, and bit 2 of
// flags2 only says an effect list follows. With no second byte flags2 is 0, so the flags2 fields
// all end up false. Bit 0 of flags2 sets both playerFlag and notPushable.
void SetFlags(Creature& creature, uint8_t flags, uint8_t flags2) {
    creature.hidden = Bit(flags, 0);
    creature.playerFlag = Bit(flags, 1) || Bit(flags2, 0);
    creature.talk = Bit(flags, 3);
    creature.partyMember = Bit(flags, 4);
    creature.privileged = Bit(flags, 5);
    creature.typing = Bit(flags, 6);
    creature.notPushable = Bit(flags2, 0);
    creature.examineOnly = Bit(flags2, 3);
    creature.flagged = Bit(flags2, 1);
}

}  // namespace

// Reads little-endian shape ids until a low byte of 255. For example, bytes 0x10 0x02 0xFF give id
// 0x0210 and then end the list. Ids with no shape are skipped without error. Returns false when
// the buffer fails or the connection has closed, and the list then holds what was read so far.
bool Protocol::ReadLightShapes(std::vector<Shape*>& shapes) {
    while (!closed) {
        const uint8_t low = inBuffer.GetByte();
        if (inBuffer.Failed()) return false;
        if (low == LightListEnd) return true;
        const uint16_t id = uint16_t(low | inBuffer.GetByte() << 8);
        if (Shape* shape = core->GetShape(id)) shapes.push_back(shape);
    }
    return false;
}

// Reads the whole record before touching the world, so a failure part way leaves the world
// unchanged. The duplicate id and the unknown shape checks run before any further field is read.
// Returns false on failure, and the fatal cases have already reported themselves.
bool Protocol::read_creature(Tile*& tile, Layer* layer, uint16_t x, uint16_t y, uint8_t z) {
    const uint32_t id = inBuffer.GetU32();
    const uint16_t shapeId = inBuffer.GetU16();
    if (inBuffer.Failed()) return false;
    if (const Creature* existing = FindCreature(id)) {
        FailFatally(DuplicateText(*existing, x, y, z, id));
        return false;
    }
    const Shape* shape = core->GetShape(shapeId);
    if (!shape) {
        FailFatally("read_creature: unknown shape id.");
        return false;
    }
    // Only shapes with a palette id carry the 32-bit sub id; for the others it is 0.
    const uint32_t subId = shape->hasPaletteId ? inBuffer.GetU32() : 0;
    // Health values above FullHealth are clamped to it.
    const uint8_t health = std::min(inBuffer.GetByte(), FullHealth);
    const uint16_t speed = inBuffer.GetU16();
    const uint8_t flags = inBuffer.GetByte();
    const uint8_t flags2 = Bit(flags, 7) ? inBuffer.GetByte() : 0;
    std::string name = inBuffer.GetString();
    ConvertText(name);
    std::vector<Shape*> lights;
    if (!ReadLightShapes(lights)) return false;
    // The effects around the creature, read before the creature enters the world.
    struct DirectionEffect {
        int8_t dx;
        int8_t dy;
        ItemRecord item;
    };
    std::vector<DirectionEffect> effects;
    if (Bit(flags2, 2)) {
        const uint8_t count = inBuffer.GetByte();
        // The loop stops at the first buffer failure, and the check after the loop then rejects
        // the record.
        for (uint8_t i = 0; i < count && !inBuffer.Failed(); ++i) {
            DirectionEffect effect;
            // The offsets are signed bytes, so 0xFF means -1 and 0x01 means +1.
            effect.dx = int8_t(inBuffer.GetByteOrZero());
            effect.dy = int8_t(inBuffer.GetByteOrZero());
            if (!ReadItem(effect.item)) {
                FailFatally("read_creature_has_effect: unknown shape id.");
                return false;
            }
            effects.push_back(effect);
        }
    }
    if (inBuffer.Failed()) return false;

    // The tile is created only once every field has been read, and it is handed back through the
    // reference so the caller sees the new tile.
    if (!tile) tile = layer->CreateTile(x, y);
    auto* creature = new Creature(core, id, shapeId, subId, lights, Position{x, y, z}, name, health,
                                  speed, uint8_t(Bit(flags, 2)));
    SetFlags(*creature, flags, flags2);
    core->world->AddCreature(creature);
    tile->AddCreature(creature);
    // playerId comes from attach, so the player's own record becomes core->player as it arrives.
    if (id == playerId) core->player = creature;
    for (const DirectionEffect& effect : effects) {
        const ItemRecord& item = effect.item;
        auto* look = new Item(core, item.shapeId, item.subId, 0, 0, 0, item.count, ItemEffect);
        // Effects carried in the record loop, as those of creature_effect74 do.
        look->looping = 1;
        creature->AddToDirectionList(effect.dx, effect.dy, look);
    }
    return true;
}

// Unlike read_creature's other callers, this one needs the tile to exist already. A missing player
// or world disconnects. read_creature reports its own failures, so its result is not checked.
void Protocol::creature_appear() {
    const Position at = ReadRelative();
    if (!core->player || !core->world) {
        core->OnDisconnect("creature_appear: unknown player position.");
        return;
    }
    Layer* layer = core->world->GetLayer(at.z);
    Tile* tile = layer->GetTile(at.x, at.y);
    if (!tile) {
        core->OnDisconnect("creature_appear: unknown tile location.");
        return;
    }
    read_creature(tile, layer, at.x, at.y, at.z);
}

// Also when the creature's tile is gone: the world lets go of it in every case.
void Protocol::creature_remove() {
    // Ids with no creature are ignored here, while turn, move, status and the other updates
    // disconnect on them.
    const uint32_t id = inBuffer.GetU32();
    if (!NeedWorld("creature_remove: no world.")) return;
    if (Creature* creature = FindCreature(id)) core->world->RemoveCreature(creature);
}

// Turns for the player's own id are read and then dropped. Any other unknown id disconnects.
void Protocol::creature_turn() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t direction = inBuffer.GetByte();
    if (inBuffer.Failed() || id == playerId) return;
    Creature* creature = FindCreature(id);
    if (!creature) {
        core->OnDisconnect("creature_turn: unknown creature id.");
        return;
    }
    creature->FaceDelta(DirectionDeltaX(direction), DirectionDeltaY(direction));
}

// In the forced form the low four bits of the byte are the direction and bit 7 is the flag. For
// example, 0x83 gives direction 3 with forcedFlag 1. Masking with 15 means a forced step can never
// carry StepUp or StepDown.
void Protocol::creature_move(bool forced) {
    const uint32_t id = inBuffer.GetU32();
    StepRecord record;
    uint8_t direction;
    if (forced) {
        record.forced = 1;
        record.forcedValue = inBuffer.GetU16();
        const uint8_t byte = inBuffer.GetByte();
        direction = byte & 15;
        record.forcedFlag = uint8_t(byte >> 7);
    } else {
        direction = inBuffer.GetByte();
    }
    if (inBuffer.Failed() || id == playerId) return;
    Creature* creature = FindCreature(id);
    if (!creature) {
        core->OnDisconnect("creature_move: unknown creature id " + std::to_string(id) + "(" +
                           std::to_string(kind) + ")");
        return;
    }
    // 16 becomes NorthWest with floorChange 1, 32 becomes SouthEast with -1, and any other code
    // passes through with 0.
    record.direction = direction == StepUp     ? NorthWest
                       : direction == StepDown ? SouthEast
                                               : direction;
    record.floorChange = direction == StepUp ? 1 : direction == StepDown ? -1 : 0;
    // A creature whose step fails leaves the world.
    if (!creature->Step(record)) core->world->RemoveCreature(creature);
}

// Health is clamped to FullHealth as in read_creature.
void Protocol::creature_status() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t health = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    Creature* creature = FindCreature(id);
    if (!creature) {
        core->OnDisconnect("creature_status: unknown creature id.");
        return;
    }
    creature->SetHealth(std::min(health, FullHealth));
}

void Protocol::creature_damage() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t health = inBuffer.GetByte();
    const uint8_t numberKind = inBuffer.GetByte();
    const uint16_t value = inBuffer.GetU16();
    if (inBuffer.Failed()) return;
    Creature* creature = FindCreature(id);
    if (!creature) {
        core->OnDisconnect("creature_damage: unknown creature id.");
        return;
    }
    // Health changes even for hidden creatures; only the shown number is held back for them.
    creature->SetHealth(std::min(health, FullHealth));
    if (!creature->hidden) core->world->motions->Add(creature, numberKind, value);
}

void Protocol::creature_rename() {
    const uint32_t id = inBuffer.GetU32();
    const std::string name = inBuffer.GetString();
    // Ids with no creature are ignored.
    if (inBuffer.Failed() || !NeedWorld("creature_rename: no world.")) return;
    if (Creature* creature = FindCreature(id)) creature->name = name;
}

void Protocol::creature_reshape() {
    const uint32_t id = inBuffer.GetU32();
    ItemRecord look;
    look.shapeId = inBuffer.GetU16();
    // An unknown shape is fatal before the sub id or the buffer state is looked at.
    const Shape* shape = core->GetShape(look.shapeId);
    if (!shape) {
        FailFatally("creature_reshape: unknown shape id.");
        return;
    }
    look.subId = shape->hasPaletteId ? inBuffer.GetU32() : 0;
    if (inBuffer.Failed()) return;
    Creature* creature = FindCreature(id);
    if (!creature) {
        core->OnDisconnect("creature_reshape: unknown creature id.");
        return;
    }
    creature->Reshape(look.shapeId, look.subId);
    // Only the player's reshape marks the character windows for redraw.
    if (creature == core->player) core->MarkWindowsDirty(WindowType::Character);
}

void Protocol::creature_lights() {
    const uint32_t id = inBuffer.GetU32();
    std::vector<Shape*> lights;
    // The list is read in full before the world check, so the stream stays in step even when the
    // update is dropped.
    if (!ReadLightShapes(lights) || !NeedWorld("creature_lights: no world.")) return;
    if (Creature* creature = FindCreature(id)) creature->SetLightShapes(lights);
}

void Protocol::creature_respeed() {
    const uint32_t id = inBuffer.GetU32();
    const uint16_t speed = inBuffer.GetU16();
    if (inBuffer.Failed()) return;
    Creature* creature = FindCreature(id);
    if (!creature) {
        core->OnDisconnect("creature_respeed: unknown creature id.");
        return;
    }
    creature->speed = speed;
}

void Protocol::walk_refused() {
    core->AddNotification(NoteRefusal, "You cannot walk there.");
    // Without a player only the notice is given.
    if (core->player) core->player->CancelWalk();
}

void Protocol::target_lost() {
    const uint8_t mode = inBuffer.GetByte();
    const uint32_t id = inBuffer.GetU32();
    Creature* creature = FindCreature(id);
    // Mode 0 targets a known creature, or else, if any targets exist, clears them with a notice;
    // two or more targets give "targets". Mode 1 needs the creature in the world. Mode 2 looks the
    // id up among the targets instead. Other modes do nothing.
    switch (mode) {
        case 0:
            if (creature) {
                core->SelectTarget(0, creature);
            } else if (!core->targets.empty()) {
                const std::string plural = core->targets.size() > 1 ? "s" : "";
                core->AddNotification(NoteRefusal, "You've lost your target" + plural + ".");
                core->SelectTarget(0, nullptr);
            }
            break;
        case 1:
            if (creature) core->SelectTarget(1, creature);
            break;
        case 2:
            if (Creature* target = core->FindTargetById(id)) core->SelectTarget(2, target);
            break;
        default: break;
    }
}

void Protocol::creature_sitting() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t state = inBuffer.GetByte();
    if (!NeedWorld("creature_sitting: no world.")) return;
    Creature* creature = FindCreature(id);
    if (!creature) return;
    // Only state 1 means sitting; any other value means standing.
    const uint8_t sitting = state == 1;
    // For the player, sitReady is set on every message, and SetSitting is skipped when the seat
    // state already matches. Other creatures always get SetSitting.
    if (creature == core->player) {
        creature->sitReady = 1;
        if (sitting == creature->seated) return;
    }
    creature->SetSitting(sitting);
}

void Protocol::creature_number() {
    const uint32_t id = inBuffer.GetU32();
    const uint8_t numberKind = inBuffer.GetByte();
    const uint16_t value = inBuffer.GetU16();
    if (!NeedWorld("creature_number: no world.")) return;
    Creature* creature = FindCreature(id);
    // Numbers over hidden creatures or unknown ids are dropped.
    if (creature && !creature->hidden) core->world->motions->Add(creature, numberKind, value);
}

void Protocol::creature_typing(bool on) {
    const uint32_t id = inBuffer.GetU32();
    if (!NeedWorld("creature_typing: no world.")) return;
    if (Creature* creature = FindCreature(id)) creature->typing = on;
}

void Protocol::banned() {
    // The halt is set even with no player. attach later sees it, removes the crash window and
    // takes the game up again.
    core->gameHalted = 1;
    if (!core->player) return;
    core->player->banned = 1;
    core->AddNotification(NotePlain, "You have been banned.");
}

// On success returns the creature and a new effect item that the caller then owns. On any failure
// returns nullptr and leaves item as it was, which the callers set to nullptr.
Creature* Protocol::ReadCreatureEffect(int32_t& dx, int32_t& dy, Item*& item) {
    const uint32_t id = inBuffer.GetU32();
    dx = int8_t(inBuffer.GetByteOrZero());
    dy = int8_t(inBuffer.GetByteOrZero());
    ItemRecord record;
    if (!ReadItem(record)) {
        FailFatally("creature_effect: unknown shape id.");
        return nullptr;
    }
    if (inBuffer.Failed()) return nullptr;
    Creature* creature = FindCreature(id);
    if (!creature) {
        core->OnDisconnect("creature_effect: unknown creature id.");
        return nullptr;
    }
    item = new Item(core, record.shapeId, record.subId, 0, 0, 0, record.count, ItemEffect);
    return creature;
}

// A looping effect, deleted unused when the creature is hidden.
void Protocol::creature_effect74() {
    int32_t dx, dy;
    Item* item = nullptr;
    Creature* creature = ReadCreatureEffect(dx, dy, item);
    if (!creature) return;
    if (creature->hidden) {
        delete item;
        return;
    }
    item->looping = 1;
    creature->AddToDirectionList(dx, dy, item);
}

// The same as creature_effect74 but not looping.
void Protocol::creature_effect75() {
    int32_t dx, dy;
    Item* item = nullptr;
    Creature* creature = ReadCreatureEffect(dx, dy, item);
    if (!creature) return;
    if (creature->hidden) delete item;
    else creature->AddToDirectionList(dx, dy, item);
}

// The read item only identifies the effect already running at that offset, whose animation is
// synchronised. The item itself is deleted in every case.
void Protocol::creature_effect76() {
    int32_t dx, dy;
    Item* item = nullptr;
    Creature* creature = ReadCreatureEffect(dx, dy, item);
    if (!creature) return;
    if (auto* running = static_cast<Item*>(creature->FindEffect(dx, dy, item)))
        running->SyncAnimation();
    delete item;
}
