// Creature messages: the creature record, steps, health and numbers, removal, light shapes and
// the target list.
#include <gtest/gtest.h>

#include "assets/shapes.h"
#include "core/core.h"
#include "net/protocol.h"
#include "support/gamemessages.h"
#include "windows/dialogs/character.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/motions.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

using CreatureMessages = GameMessages;

// A creature record of the person (sub-id 0) with these health, flags (and flags2) and lights.
std::string Record(uint32_t id, const std::string& healthFlagsNameLights) {
    char idHex[9];
    snprintf(idHex, sizeof idHex, "%02x%02x%02x%02x", id & 255, id >> 8 & 255, id >> 16 & 255,
             id >> 24);
    return std::string(idHex) + " c800 00000000 " + healthFlagsNameLights;
}

TEST_F(CreatureMessages, LightListIsReadLowByteFirstAndSkipsUnknownShapes) {
    // Torch (152), then 16, which the sample shapes do not have.
    ASSERT_TRUE(Deliver("75 05000000 9800 1000 ff"));
    EXPECT_EQ(rat->lightShapes, (std::vector<Shape*>{core->GetShape(SampleShape::Torch)}));
    ASSERT_TRUE(Deliver("75 05000000 ff"));
    EXPECT_TRUE(rat->lightShapes.empty());
}

TEST_F(CreatureMessages, RecordReadsFlags2AndEffectsAfterFlagBit7) {
    // Flags 0x84: flags2 follows, and bit 2 goes to the constructor (seated); flags2 0x06: in
    // the flagged list, with one effect.
    ASSERT_TRUE(Deliver("60 000000 " + Record(9, "64 6400 84 06 03526174 9800 ff 01 01 00 2c01")));
    Creature* creature = world->GetCreature(9);
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->seated, 1);
    EXPECT_EQ(creature->name, "Rat");
    EXPECT_EQ(creature->lightShapes.size(), 1u);
    EXPECT_EQ(world->flaggedCreatures, (std::vector<Creature*>{creature}));
    EXPECT_EQ(creature->attached[2][1].things.size(), 1u);
    EXPECT_EQ(creature->position, (Position{PlayerX, PlayerY, PlayerZ}));
}

// Each flag bit of the record reaches its own mark of the creature. The marks, in this order:
// hidden, player, talks, party member, named by a common noun, typing, flags2 bit 0, flagged,
// not targetable.
TEST_F(CreatureMessages, EachFlagBitSetsItsOwnMark) {
    const struct {
        const char* flags;  // flags, and flags2 after bit 7
        const char* marks;
    } cases[] = {
        {"00", "000000000"},    {"01", "100000000"},    {"02", "010000000"}, {"08", "001000000"},
        {"10", "000100000"},    {"20", "000010000"},    {"40", "000001000"}, {"80 01", "010000100"},
        {"80 02", "000000010"}, {"80 08", "000000001"},
    };
    uint32_t id = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        ASSERT_TRUE(
            Deliver("60 000000 " + Record(id, std::string("64 6400 ") + c.flags + " 00 ff")));
        const Creature* creature = world->GetCreature(id++);
        ASSERT_NE(creature, nullptr);
        std::string marks;
        for (const uint8_t mark : {creature->hidden, creature->playerFlag, creature->talk,
                                   creature->partyMember, creature->privileged, creature->typing,
                                   creature->notPushable, creature->flagged, creature->examineOnly})
            marks += mark ? '1' : '0';
        EXPECT_EQ(marks, c.marks);
    }
    // The name comes in UTF-8 and is kept one byte a character.
    ASSERT_TRUE(Deliver("60 000000 " + Record(id, "64 6400 00 04 4a6fc3a9 ff")));
    EXPECT_EQ(world->GetCreature(id)->name, "Jo\xE9");
}

// A record whose creature or effect shape the client does not know ends the program.
TEST_F(CreatureMessages, UnknownShapesOfARecordAreFatal) {
    const struct {
        const char* record;
        const char* text;
    } cases[] = {
        {"09000000 9210 64 6400 00 00 ff", "read_creature: unknown shape id."},
        {"09000000 c800 00000000 64 6400 80 04 00 ff 01 00 00 9210",
         "read_creature_has_effect: unknown shape id."},
    };
    for (const auto& c : cases) {
        Reconnect();
        Deliver(std::string("60 000000 ") + c.record);
        EXPECT_EQ(fatalText, c.text);
        fatalText.clear();
    }
    // So does a new look of an unknown shape.
    Reconnect();
    Deliver("73 09000000 9210");
    EXPECT_EQ(fatalText, "creature_reshape: unknown shape id.");
    fatalText.clear();
}

// A creature appearing on a position without a tile ends the connection.
TEST_F(CreatureMessages, AppearingWhereNoTileIsEndsTheConnection) {
    EXPECT_FALSE(Deliver("60 0a0000 " + Record(9, "64 6400 00 00 ff")));
    EXPECT_EQ(DisconnectText(), "creature_appear: unknown tile location.");
    EXPECT_EQ(world->GetCreature(9), nullptr);
}

TEST_F(CreatureMessages, RecordOfThePlayersIdBecomesThePlayer) {
    world->RemoveCreature(player);
    ASSERT_EQ(core->player, nullptr);
    ASSERT_TRUE(Deliver("30 00000000 00 00 00 6400 fc " + Record(PlayerId, "c8 6400 00 00 ff") +
                        " ff fe" + VarStop(478)));
    ASSERT_NE(core->player, nullptr);
    EXPECT_EQ(core->player->id, PlayerId);
}

TEST_F(CreatureMessages, HealthAbove200CountsAs200) {
    ASSERT_TRUE(Deliver("60 000000 " + Record(9, "ff 6400 00 00 ff")));
    EXPECT_EQ(world->GetCreature(9)->health, 200);
    ASSERT_TRUE(Deliver("69 05000000 fa"));
    EXPECT_EQ(rat->health, 200);
}

TEST_F(CreatureMessages, DuplicateIdIsFatal) {
    Deliver("60 000000 " + Record(RatId, "64 6400 00 00 ff"));
    EXPECT_EQ(fatalText.rfind("read_creature: creature already found. (Rat x: 100, y : 100, z : 7, "
                              "id: 5; pos: x: 101, y : 100, z : 7",
                              0),
              0u)
        << fatalText;
}

TEST_F(CreatureMessages, StepUpAFloorGoesNorthWest) {
    ASSERT_TRUE(Deliver("68 05000000 10"));
    EXPECT_EQ(rat->serverPosition, (Position{PlayerX, PlayerY - 1, PlayerZ + 1}));
    ASSERT_TRUE(Deliver("68 05000000 20"));
    EXPECT_EQ(rat->serverPosition, (Position{PlayerX + 1, PlayerY, PlayerZ}));
}

TEST_F(CreatureMessages, StepOutOfViewRemovesTheCreature) {
    rat->serverPosition = rat->position = Position{PlayerX + 12, PlayerY, PlayerZ};
    core->followTarget = rat;
    core->hover.creature = rat;
    ASSERT_TRUE(Deliver("68 05000000 02"));
    EXPECT_EQ(world->GetCreature(RatId), nullptr);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(core->hover.creature, nullptr);
}

// A pushed creature's step (op 107) goes in the direction of the low four bits of its byte.
TEST_F(CreatureMessages, APushGoesTheDirectionOfTheLowBits) {
    ASSERT_TRUE(Deliver("6b 05000000 0a00 84"));
    EXPECT_EQ(rat->serverPosition, (Position{PlayerX + 1, PlayerY + 1, PlayerZ}));
}

TEST_F(CreatureMessages, UnknownIdOfAStepEndsTheConnection) {
    EXPECT_FALSE(Deliver("68 4d000000 02"));
    EXPECT_EQ(DisconnectText(), "creature_move: unknown creature id 77(1)");
}

TEST_F(CreatureMessages, HiddenCreatureShowsNoNumber) {
    ASSERT_TRUE(Deliver("6a 05000000 32 01 0a00"));
    ASSERT_EQ(world->motions->effects.size(), 1u);
    EXPECT_EQ(static_cast<Motion*>(world->motions->effects[0])->text, "10");
    rat->hidden = 1;
    ASSERT_TRUE(Deliver("6a 05000000 28 01 0a00 c2 05000000 01 0a00"));
    EXPECT_EQ(rat->health, 40);
    EXPECT_EQ(world->motions->effects.size(), 1u);
    // A number alone (op 194) shows over a creature that is not hidden.
    rat->hidden = 0;
    ASSERT_TRUE(Deliver("c2 05000000 01 0b00"));
    ASSERT_EQ(world->motions->effects.size(), 2u);
    EXPECT_EQ(static_cast<Motion*>(world->motions->effects[1])->text, "11");
}

// Effects on the cells around a creature: op 74 adds one that lasts (it loops), op 75 one that
// plays once, neither on a hidden creature; op 76 lets the lasting effect of its shape on its
// cell play out once more, and adds nothing.
TEST_F(CreatureMessages, EffectsLastPlayOnceOrPlayOut) {
    const std::string Lasting = "4a 09000000 01 ff 2c01", Once = "4b 09000000 01 ff 2c01";
    const struct {
        const char* name;
        uint8_t hidden;
        std::string messages;
        std::vector<int> looping;  // the marks of the effects on the cell east and north
    } cases[] = {
        {"a lasting effect", 0, Lasting, {1}},
        {"an effect played once", 0, Once, {0}},
        {"neither on a hidden creature", 1, Lasting + Once, {}},
        {"the end lets it play out", 0, Lasting + "4c 09000000 01 ff 2c01", {0}},
        {"an end on another cell", 0, Lasting + "4c 09000000 00 ff 2c01", {1}},
        {"an end of another shape", 0, Lasting + "4c 09000000 01 ff 6400", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Creature* creature = Spawn(Position{PlayerX, PlayerY + 1, PlayerZ});
        creature->id = 9;
        creature->hidden = c.hidden;
        ASSERT_TRUE(Deliver(c.messages));
        std::vector<int> looping;
        for (const Thing* thing : creature->attached[2][0].things)
            looping.push_back(static_cast<const Item*>(thing)->looping);
        EXPECT_EQ(looping, c.looping);
        world->RemoveCreature(creature);
    }
}

// The small updates of a creature by its id: its facing, name, look, speed and typing mark. An
// id not in the world leaves every creature as it was.
TEST_F(CreatureMessages, TurnsNamesLooksSpeedsAndTypingMarks) {
    Window* sheet = core->AddWindow(new Character(core.get()));
    const struct {
        const char* message;
        uint32_t direction;
        const char* name;
        uint32_t outfit;
        uint16_t speed;
        uint8_t typing;
        uint8_t sheetRepainted;
    } cases[] = {
        {"64 05000000 02", 2, "Rat", 0, 125, 0, 0},
        {"64 05000000 04", 4, "Rat", 0, 125, 0, 0},
        {"64 05000000 07", 6, "Rat", 0, 125, 0, 0},  // north-west faces west
        {"72 05000000 03426f62", 4, "Bob", 0, 125, 0, 0},
        {"72 63000000 03416e6e", 4, "Rat", 0, 125, 0, 0},
        {"73 05000000 c800 07000000", 4, "Rat", 7, 125, 0, 0},
        {"76 05000000 3200", 4, "Rat", 0, 50, 0, 0},  // no lower bound here
        {"c4 05000000", 4, "Rat", 0, 125, 1, 0},
        {"c4 05000000 c5 05000000", 4, "Rat", 0, 125, 0, 0},
        {"c4 63000000", 4, "Rat", 0, 125, 0, 0},
        {"73 e8030000 c800 07000000", 4, "Rat", 0, 125, 0, 1},  // the player's own look
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        rat->FaceDelta(0, 1);
        rat->name = "Rat";
        rat->Reshape(SampleShape::Person, 0);
        rat->speed = 125;
        rat->typing = 0;
        sheet->dirty = 0;
        ASSERT_TRUE(Deliver(c.message));
        EXPECT_EQ(rat->direction, c.direction);
        EXPECT_EQ(rat->name, c.name);
        EXPECT_EQ(rat->outfit, c.outfit);
        EXPECT_EQ(rat->speed, c.speed);
        EXPECT_EQ(rat->typing, c.typing);
        EXPECT_EQ(sheet->dirty, c.sheetRepainted);
    }
    EXPECT_EQ(player->outfit, 7u);
}

TEST_F(CreatureMessages, RemovalReachesACreatureWithoutItsTile) {
    core->SelectTarget(0, rat);
    core->followTarget = core->hover.creature = rat;
    world->GetLayer(PlayerZ)->DeleteTile(PlayerX + 1, PlayerY);
    ASSERT_TRUE(Deliver("62 05000000"));
    EXPECT_EQ(world->GetCreature(RatId), nullptr);
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(core->hover.creature, nullptr);
    ASSERT_TRUE(Deliver("62 05000000"));  // already gone: nothing
}

TEST_F(CreatureMessages, LosingTheTargetsOfAnUnknownId) {
    Creature* other = Spawn(Position{PlayerX, PlayerY + 1, PlayerZ});
    core->SelectTarget(0, rat);
    core->SelectTarget(1, other);
    ASSERT_TRUE(Deliver("a1 00 4d000000"));
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"2:You've lost your targets."}));
    ClearNotifications();
    ASSERT_TRUE(Deliver("a1 00 4d000000"));
    EXPECT_TRUE(Notifications().empty());
    ASSERT_TRUE(Deliver("a1 00 05000000 a1 01 4d000000"));
    EXPECT_EQ(core->targets, (std::vector<Creature*>{rat}));
    ASSERT_TRUE(Deliver("a1 02 05000000"));
    EXPECT_TRUE(core->targets.empty());
}

// A refused walk is told and takes back the step the player had begun.
TEST_F(CreatureMessages, ARefusedWalkTakesThePlayerBack) {
    const uint32_t South = 4;
    player->Walk(South);
    ASSERT_EQ(player->targetPosition, (Position{PlayerX, PlayerY + 1, PlayerZ}));
    ClearNotifications();
    ASSERT_TRUE(Deliver("a0"));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:You cannot walk there."});
    EXPECT_EQ(player->targetPosition, player->serverPosition);
    EXPECT_EQ(player->position, player->serverPosition);
    EXPECT_FALSE(player->walking);
    // Without the own creature only the line is shown.
    core->player = nullptr;
    ClearNotifications();
    ASSERT_TRUE(Deliver("a0"));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:You cannot walk there."});
    core->player = player;
}

TEST_F(CreatureMessages, OnlyStateOneSitsDown) {
    const struct {
        const char* name;
        bool ofPlayer;
        uint8_t state, seatedBefore, seatedAfter;
    } cases[] = {
        {"another sits down", false, 1, 0, 1},      {"another stands up", false, 0, 1, 0},
        {"any other state stands", false, 2, 1, 0}, {"the player sits down", true, 1, 0, 1},
        {"the player stands up", true, 0, 1, 0},    {"the player stays seated", true, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Creature* creature = c.ofPlayer ? player : rat;
        creature->SetSitting(c.seatedBefore);
        player->sitReady = 0;
        const uint32_t id = creature->id;
        char message[32];
        snprintf(message, sizeof message, "a2 %02x%02x%02x%02x %02x", id & 255, id >> 8 & 255,
                 id >> 16 & 255, id >> 24, c.state);
        ASSERT_TRUE(Deliver(message));
        EXPECT_EQ(creature->seated, c.seatedAfter);
        // The player's own state is confirmed by every answer.
        EXPECT_EQ(player->sitReady, c.ofPlayer ? 1 : 0);
    }
    // An unknown creature is left alone.
    ASSERT_TRUE(Deliver("a2 63000000 01"));
    EXPECT_TRUE(Connected());
}

TEST_F(CreatureMessages, ABanHaltsTheGameAndTellsThePlayer) {
    ClearNotifications();
    ASSERT_TRUE(Deliver("e0"));
    EXPECT_EQ(core->gameHalted, 1);
    EXPECT_EQ(player->banned, 1);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"3:You have been banned."});

    // Before the own creature arrives the game halts all the same, without a line.
    core->gameHalted = 0;
    core->player = nullptr;
    ClearNotifications();
    ASSERT_TRUE(Deliver("e0"));
    EXPECT_EQ(core->gameHalted, 1);
    EXPECT_TRUE(Notifications().empty());
    core->player = player;
}

TEST_F(CreatureMessages, WithoutAWorldTheyEndTheConnection) {
    World* kept = world;
    core->world = nullptr;
    core->player = nullptr;
    const struct {
        const char* message;
        const char* text;
    } cases[] = {
        {"64 05000000 02", "creature_turn: unknown creature id."},
        {"68 05000000 02", "creature_move: unknown creature id 5(1)"},
        {"69 05000000 32", "creature_status: unknown creature id."},
        {"6a 05000000 32 01 0a00", "creature_damage: unknown creature id."},
        {"76 05000000 6400", "creature_respeed: unknown creature id."},
        {"62 05000000", "creature_remove: no world."},
        {"72 05000000 03526174", "creature_rename: no world."},
        {"c4 05000000", "creature_typing: no world."},
        {"60 000000", "creature_appear: unknown player position."},
        {"4a 05000000 00 00 6400", "creature_effect: unknown creature id."},
    };
    for (const auto& c : cases) {
        Reconnect();
        EXPECT_FALSE(Deliver(c.message)) << c.message;
        EXPECT_EQ(DisconnectText(), c.text);
    }
    core->world = kept;
}

// Before the own creature arrives, its turns and steps are still the player's own: read and let
// pass, not an unknown creature.
TEST_F(CreatureMessages, TheOwnIdNeedsNoCreature) {
    world->RemoveCreature(player);
    player = nullptr;
    ASSERT_TRUE(Deliver("64 e8030000 02"));
    ASSERT_TRUE(Deliver("68 e8030000 02"));
    EXPECT_TRUE(Connected());
    EXPECT_EQ(DisconnectText(), "");
}

}  // namespace
