// Player messages of the game state: hit points, mana, experience, capacity, statistics, status
// effects, outfits, the abilities' texts, states and bar, and the place on the world map (the
// server's map markers are read and dropped).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "assets/mapdriver.h"
#include "assets/mappart.h"
#include "core/core.h"
#include "net/protocol.h"
#include "render/converttext.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/notification.h"
#include "world/spell.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

// The statistics of the player status record, and the end of its updates.
const int StatCount = 15;
// An update id of 255 ends the list, so stat 255 cannot be set through player_status.
const uint8_t StatUpdatesEnd = 255;
// Ability states carry their times in units of 10 ms.
const uint32_t StateTimeUnit = 10;

// The effects of the given indexes become active, all others inactive; indexes past the list
// are ignored.
void SetStatusEffects(Core& core, const std::vector<uint8_t>& activeIndexes) {
    for (StatusEffect& effect : core.statusEffects) effect.active = 0;
    // A repeated index just sets the same effect again.
    for (const uint8_t index : activeIndexes)
        if (index < core.statusEffects.size()) core.statusEffects[index].active = 1;
}

// Health is sent to the creature as a share of 200. For example, hp 75 with maxHp 150 gives
// 75*200/150 = 100, and hp 300 with maxHp 150 would give 400, which is clamped to 200. A maxHp of
// 0 skips the creature update so there is no division by zero.
void SetPoints(Core& core, uint16_t hp, uint16_t mana) {
    core.hp = hp;
    core.mana = mana;
    if (core.player && core.maxHp != 0)
        core.player->SetHealth(uint8_t(std::min(core.hp * 200 / core.maxHp, 200)));
    core.MarkPointsDirty();
}

// The player status record as read, applied only once the whole of it has arrived.
struct PlayerStatus {
    uint16_t maxHp, maxMana, speed, level;
    uint32_t experience, experienceNext, skillPool;
    uint16_t attributePoints;
    uint8_t vocation;
    uint32_t capacity;
    uint16_t hp, mana;
    // Holds StatCount entries whose third value starts at 0.
    std::vector<StatEntry> stats;
    // Pairs of (stat id, value), applied after the stat table has been replaced.
    std::vector<std::pair<uint8_t, uint8_t>> statUpdates;
    std::vector<uint8_t> activeEffects;
    std::vector<uint32_t> outfits;
    int8_t light;
};

}  // namespace

// Every field is read into a PlayerStatus first, and any read failure returns before core changes.
// When applying, the order matters: the stat table is replaced before the updates are written into
// it, and maxHp is set before SetPoints computes the health share.
void Protocol::player_status() {
    PlayerStatus status;
    status.maxHp = inBuffer.GetU16();
    status.maxMana = inBuffer.GetU16();
    status.speed = inBuffer.GetU16();
    status.level = inBuffer.GetU16();
    status.experience = inBuffer.GetU32();
    status.experienceNext = inBuffer.GetU32();
    status.skillPool = inBuffer.GetVarint();
    status.attributePoints = inBuffer.GetU16();
    status.vocation = inBuffer.GetByte();
    status.capacity = inBuffer.GetVarint();
    status.hp = inBuffer.GetU16();
    status.mana = inBuffer.GetU16();
    // Fixed part of the record: StatCount pairs of bytes.
    for (int i = 0; i < StatCount && !inBuffer.Failed(); ++i) {
        const uint8_t a = inBuffer.GetByte();
        const uint8_t b = inBuffer.GetByte();
        status.stats.push_back(StatEntry{{a, b, 0}});
    }
    // Variable part: id and value bytes until an id of 255. For example, the bytes 4, 9, 7, 2, 255
    // give the updates (4, 9) and (7, 2).
    while (!inBuffer.Failed()) {
        const uint8_t id = inBuffer.GetByte();
        // Checking for failure after reading the id keeps a half-read pair out of the list.
        if (id == StatUpdatesEnd || inBuffer.Failed()) break;
        status.statUpdates.emplace_back(id, inBuffer.GetByte());
    }
    status.activeEffects = ReadStatusEffects();
    const uint8_t outfitCount = inBuffer.GetByte();
    for (uint8_t i = 0; i < outfitCount && !inBuffer.Failed(); ++i)
        status.outfits.push_back(inBuffer.GetU16());
    status.light = int8_t(inBuffer.GetByteOrZero());
    if (inBuffer.Failed()) return;

    SetStatusEffects(*core, status.activeEffects);
    core->outfits = std::move(status.outfits);
    core->statTable = std::move(status.stats);
    core->maxHp = status.maxHp;
    core->maxMana = status.maxMana;
    // Speed is applied only when a player creature exists; the other values are stored on core
    // regardless.
    if (core->player) core->player->speed = status.speed;
    core->playerLevel = status.level;
    core->experience = status.experience;
    core->experienceNext = status.experienceNext;
    core->skillPool = status.skillPool;
    core->attributePoints = status.attributePoints;
    core->vocation = status.vocation;
    core->capacity = status.capacity;
    SetPoints(*core, status.hp, status.mana);
    for (const auto& [id, value] : status.statUpdates) core->SetStatValue2(id, value);
    // The light is applied only when both a world and its weather exist.
    if (core->world && core->world->weather) core->world->weather->SetLight(status.light);
}

void Protocol::player_points() {
    const uint16_t hp = inBuffer.GetU16();
    const uint16_t mana = inBuffer.GetU16();
    if (!inBuffer.Failed()) SetPoints(*core, hp, mana);
}

// One message sets two values of the same stat, and the character window is marked for redraw.
void Protocol::stat_first_third() {
    const uint8_t id = inBuffer.GetByte();
    const uint8_t first = inBuffer.GetByte();
    const uint8_t third = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    core->SetStatValue0(id, first);
    core->SetStatValue2(id, third);
    core->MarkWindowsDirty(WindowType::Character);
}

void Protocol::stat_second() {
    const uint8_t id = inBuffer.GetByte();
    const uint8_t second = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    core->SetStatValue1(id, second);
    core->MarkWindowsDirty(WindowType::Character);
}

// Reads a count byte, then one index byte per active effect, stopping once the buffer has failed.
// Both player_status and status_effects check for failure afterwards.
std::vector<uint8_t> Protocol::ReadStatusEffects() {
    std::vector<uint8_t> indexes;
    const uint8_t count = inBuffer.GetByte();
    for (uint8_t i = 0; i < count && !inBuffer.Failed(); ++i) indexes.push_back(inBuffer.GetByte());
    return indexes;
}

void Protocol::status_effects() {
    const std::vector<uint8_t> activeIndexes = ReadStatusEffects();
    if (inBuffer.Failed()) return;
    SetStatusEffects(*core, activeIndexes);
    core->MarkWindowsDirty(WindowType::Equipment);
}

// Both values are varints, and the shop window is marked for redraw.
void Protocol::carried_weight() {
    const uint32_t weight = inBuffer.GetVarint();
    const uint32_t shopValue = inBuffer.GetVarint();
    if (inBuffer.Failed()) return;
    core->carriedWeight = weight;
    core->shopValue = shopValue;
    core->MarkWindowsDirty(WindowType::Shop);
}

// Ability texts: records until a flags byte of 0.
void Protocol::creature_effect() {
    // Each record holds a flags byte, a spell id, an icon item when bit 0 is set, then one string
    // for each of bits 1 to 5, in bit order. The strings are read even for an unknown spell so the
    // next record starts in the right place.
    while (!closed) {
        const uint8_t flags = inBuffer.GetByte();
        if (flags == 0 || inBuffer.Failed()) return;
        Spell* spell = core->FindSpell(inBuffer.GetU16());
        if (flags & 1) {
            ItemRecord icon;
            // An icon that cannot be read leaves the rest of the message unreadable, so the
            // failure is fatal.
            if (!ReadItem(icon)) {
                FailFatally("creature_effect: unknown shape id.");
                return;
            }
        }
        std::string texts[5];
        // For example, flags 10 (bits 1 and 3) read texts[0] as the name and texts[2] as the mana
        // text.
        for (int bit = 1; bit <= 5; ++bit)
            if (flags >> bit & 1) texts[bit - 1] = inBuffer.GetStringVar();
        // An unknown spell's record is consumed and skipped. After a failure, the next flags read
        // fails as well and ends the loop.
        if (!spell || inBuffer.Failed()) continue;
        if (flags & 2) spell->name = texts[0];
        if (flags & 4) {
            ConvertText(texts[1]);
            spell->BuildDescription(texts[1]);
        }
        if (flags & 8) spell->manaText = texts[2];
        if (flags & 16) spell->cooldownText = texts[3];
    }
}

void Protocol::map_position() {
    // Starting from the current selection keeps the map id and key, which this message does not
    // carry.
    MapSelection next = core->mapDriver ? core->mapDriver->selection : MapSelection{};
    next.page = int8_t(inBuffer.GetByteOrZero());
    next.part = int8_t(inBuffer.GetByteOrZero());
    next.x = inBuffer.GetU16();
    next.y = inBuffer.GetU16();
    next.z = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    // The driver is checked only after the read, so a short message is ignored rather than causing
    // a disconnect.
    if (!core->mapDriver) {
        core->OnDisconnect("map driver error");
        return;
    }
    core->mapDriver->UpdatePosition(next);
}

// All fields are read first: a short message is a read failure, with or without a driver.
void Protocol::select_map() {
    MapSelection next = core->mapDriver ? core->mapDriver->selection : MapSelection{};
    next.mapId = inBuffer.GetU16();
    for (uint8_t& byte : next.key) byte = inBuffer.GetByte();
    next.page = int8_t(inBuffer.GetByteOrZero());
    next.part = int8_t(inBuffer.GetByteOrZero());
    next.x = inBuffer.GetU16();
    next.y = inBuffer.GetU16();
    next.z = inBuffer.GetByte();
    std::vector<MapLabel> markers;
    // The markers are read in full even when the driver is missing or refuses the map, so a short
    // message is caught as a read failure.
    const uint16_t count = inBuffer.GetU16();
    for (uint16_t i = 0; i < count && !inBuffer.Failed(); ++i) {
        MapLabel marker;
        marker.id = inBuffer.GetU16();
        marker.x = inBuffer.GetU16();
        marker.y = inBuffer.GetU16();
        marker.icon = inBuffer.GetByte();
        marker.text = inBuffer.GetString();
        markers.push_back(marker);
    }
    if (inBuffer.Failed()) return;
    if (!core->mapDriver) {
        core->OnDisconnect("select map: driver error");
        return;
    }
    // A selection the driver refuses (no such map, page or part) leaves the map as it was.
    if (!core->mapDriver->SetMap(next)) return;
    if (MapPart* part = core->mapDriver->SelectedPart()) {
        for (MapLabel& marker : markers) {
            // Markers are moved into the part's coordinates; the subtraction wraps in uint16_t.
            // For example, x 1030 with x0 1000 gives 30, and x 990 gives 65526.
            marker.x = uint16_t(marker.x - part->worldRect.x0);
            marker.y = uint16_t(marker.y - part->worldRect.y0);
        }
        // Markers are stored only when the driver has a selected part.
        part->markers = markers;
    }
    // The position is applied after SetMap so it refers to the new map.
    core->mapDriver->UpdatePosition(next);
    core->UpdateQuestMarkers();
}

void Protocol::spell_bar() { core->LoadSpellBar(inBuffer); }
void Protocol::spell_bar_slot() { core->LoadSpellBarSlot(inBuffer); }

void Protocol::spell_state() {
    const uint16_t id = inBuffer.GetU16();
    const uint8_t state = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    if (Spell* spell = core->FindSpell(id)) spell->SetState(state);
}

// Reads, in order: id, state, total and time left, the times in units of StateTimeUnit.
SpellStateRecord Protocol::ReadSpellState() {
    SpellStateRecord record;
    record.id = inBuffer.GetU16();
    record.state = inBuffer.GetByte();
    record.total = inBuffer.GetU16();
    record.left = inBuffer.GetU16();
    return record;
}

// Times are converted to milliseconds: a total of 150 becomes 1500.
void Protocol::ApplySpellState(const SpellStateRecord& record) {
    core->UpdateSpell(record.id, record.state, record.total * StateTimeUnit,
                      record.left * StateTimeUnit);
}

// The abilities are reset only once the whole list has been read.
void Protocol::spell_states() {
    const uint16_t count = inBuffer.GetU16();
    std::vector<SpellStateRecord> records;
    for (uint16_t i = 0; i < count && !inBuffer.Failed(); ++i) records.push_back(ReadSpellState());
    if (inBuffer.Failed()) return;
    // Reset happens only after every record has arrived, so a short list leaves the abilities
    // unchanged.
    core->ResetSpells();
    for (const SpellStateRecord& record : records) ApplySpellState(record);
}

void Protocol::spell_update() {
    const SpellStateRecord record = ReadSpellState();
    if (!inBuffer.Failed()) ApplySpellState(record);
}

void Protocol::new_outfit() {
    const uint16_t outfit = inBuffer.GetU16();
    if (inBuffer.Failed()) return;
    // Outfits are appended without checking for duplicates.
    core->outfits.push_back(outfit);
    core->AddNotification(NoteAlert, "You've received a new outfit!");
}

// Skips three bytes and one variable-length string.
void Protocol::marker_ignored() { ReadAndIgnore({FieldU8, FieldU8, FieldU8, FieldStrVar}); }
