// Player messages: the ability bar, hit points, the player status record and the map selection;
// every view of hit points and mana following each message that changes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/mappart.h"
#include "core/core.h"
#include "net/protocol.h"
#include "support/drawntext.h"
#include "support/gamemessages.h"
#include "support/hexbytes.h"
#include "support/mapdata.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/dialogs/character.h"
#include "windows/game/console.h"
#include "windows/game/padding.h"
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/spell.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using PlayerMessages = GameMessages;

TEST_F(PlayerMessages, AbilityBarSkipsAndPlaces) {
    ASSERT_TRUE(Deliver("d0 fe0a 0500 ff 0701 fef1"));
    ASSERT_EQ(core->spellPairs.size(), 2u);
    EXPECT_EQ(core->spellPairs[0].slot, 10u);
    EXPECT_EQ(core->spellPairs[0].value, 5u);
    EXPECT_EQ(core->spellPairs[1].slot, 12u);
    EXPECT_EQ(core->spellPairs[1].value, 263u);
}

// Op 71's record: flags, the ability's id, then a text for each flag bit from bit 1. Bit 3 gives
// the third text (the mana text), bit 4 the fifth (the cooldown text), bit 5's is dropped.
TEST_F(PlayerMessages, AbilityTextsReplaceTheManaAndCooldownTexts) {
    auto* bolt = new Spell(core.get(), 5, 0, "Bolt", "Hits hard. [Cooldown 4 s]", "3", "Fire");
    core->spells.push_back(bolt);
    ASSERT_EQ(bolt->cooldownText, "4 s");
    // 0x38: bits 3, 4 and 5; "12", "8 s", "x".
    ASSERT_TRUE(Deliver("47 38 0500 02 3132 03 382073 01 78 00"));
    EXPECT_EQ(bolt->name, "Bolt");
    EXPECT_EQ(bolt->manaText, "12");
    EXPECT_EQ(bolt->cooldownText, "8 s");
    EXPECT_EQ(bolt->typeText, "Fire");
}

// Bit 1 gives the ability's name, bit 2 its description, taken from UTF-8 and laid out anew.
TEST_F(PlayerMessages, AbilityTextsReplaceTheNameAndDescription) {
    auto* bolt = new Spell(core.get(), 5, 0, "Bolt", "Hits hard.", "3", "Fire");
    core->spells.push_back(bolt);
    ASSERT_TRUE(Deliver("47 06 0500 04 4e6f7661 05 436166c3a9 00"));
    EXPECT_EQ(bolt->name, "Nova");
    std::string description;
    for (const std::string& line : bolt->descriptionLines) description += line;
    EXPECT_NE(description.find("Caf\xE9"), std::string::npos) << description;
    EXPECT_EQ(description.find("Hits hard."), std::string::npos) << description;
}

// An ability record whose icon is of a shape the client does not know ends the program.
TEST_F(PlayerMessages, AnAbilityIconOfAnUnknownShapeIsFatal) {
    Deliver("47 01 0500 9210 00");
    EXPECT_EQ(fatalText, "creature_effect: unknown shape id.");
    EXPECT_EQ(exitCode, 1u);
}

TEST_F(PlayerMessages, ANewOutfitIsListedAndAnnounced) {
    core->outfits = {3};
    ClearNotifications();
    ASSERT_TRUE(Deliver("da 0501 da 0700"));
    EXPECT_EQ(core->outfits, (std::vector<uint32_t>{3, 0x105, 7}));
    const std::vector<std::string> lines = Notifications();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_EQ(line, "1:You've received a new outfit!");
}

TEST_F(PlayerMessages, PointsSetTheHealthBarOnlyWithAMaximum) {
    core->maxHp = 200;
    ASSERT_TRUE(Deliver("13 3200 0a00"));
    EXPECT_EQ(core->hp, 50);
    EXPECT_EQ(core->mana, 10);
    EXPECT_EQ(player->health, 50);
    core->maxHp = 0;
    ASSERT_TRUE(Deliver("13 6400 0a00"));
    EXPECT_EQ(core->hp, 100);
    EXPECT_EQ(player->health, 50);
}

// Maximum hit points 200, mana 50, speed 300, level 5, experience 16 of 32, skill pool 7,
// attribute points 3, value 2, capacity 128, points 100 / 30.
const std::string StatusFields =
    "12 c800 3200 2c01 0500 10000000 20000000 07 0300 02 8001 6400 1e00"
    "0102 0304 0506 0708 090a 0b0c 0d0e 0f10 1112 1314 1516 1718 191a 1b1c 1d1e"
    "1209 ff 02 01 03 01 0500";

TEST_F(PlayerMessages, StatusRecordStoresEveryField) {
    core->outfits = {99};
    core->statusEffects.at(0).active = 1;
    ASSERT_TRUE(Deliver(StatusFields + " 9c"));
    EXPECT_EQ(core->maxHp, 200);
    EXPECT_EQ(core->maxMana, 50);
    EXPECT_EQ(player->speed, 300);
    EXPECT_EQ(core->playerLevel, 5u);
    EXPECT_EQ(core->experience, 16u);
    EXPECT_EQ(core->experienceNext, 32u);
    EXPECT_EQ(core->skillPool, 7u);
    EXPECT_EQ(core->attributePoints, 3);
    EXPECT_EQ(core->vocation, 2);
    EXPECT_EQ(core->capacity, 128u);
    EXPECT_EQ(core->hp, 100);
    EXPECT_EQ(core->mana, 30);
    EXPECT_EQ(player->health, 100);
    ASSERT_EQ(core->statTable.size(), 15u);
    EXPECT_EQ(core->statTable[1].bytes[0], 3);
    EXPECT_EQ(core->statTable[1].bytes[1], 4);
    EXPECT_EQ(core->statTable[1].bytes[2], 9);  // stat id 18 is the second entry
    EXPECT_FALSE(core->statusEffects[0].active);
    EXPECT_TRUE(core->statusEffects[1].active);
    EXPECT_TRUE(core->statusEffects[3].active);
    EXPECT_EQ(core->outfits, (std::vector<uint32_t>{5}));
    world->weather->Render();
    EXPECT_EQ(world->weather->mode, Weather::NightMode);
    EXPECT_EQ(world->weather->ambientColour, 0xFF303040u);
}

// A window that only stands for its type, to see it marked for repainting.
class Marked : public Window {
public:
    Marked(Core* core, uint32_t type) : Window(core) {
        Build();
        typeId = type;
    }
};

// Op 21 sets the first and third byte of a statistic, op 24 its second; op 23 names the active
// status effects. The windows showing them are marked for repainting.
TEST_F(PlayerMessages, StatisticsAndStatusEffectsFollowTheirMessages) {
    ASSERT_TRUE(Deliver(StatusFields + " 9c"));
    Window* character = core->AddWindow(new Marked(core.get(), WindowType::Character));
    Window* equipment = core->AddWindow(new Marked(core.get(), WindowType::Equipment));
    character->dirty = equipment->dirty = 0;
    ASSERT_TRUE(Deliver("15 12 2a 2b"));  // stat id 18, the second entry: 42 and 43
    EXPECT_EQ(core->statTable[1].bytes[0], 42);
    EXPECT_EQ(core->statTable[1].bytes[1], 4);
    EXPECT_EQ(core->statTable[1].bytes[2], 43);
    EXPECT_EQ(character->dirty, 1);
    character->dirty = 0;
    ASSERT_TRUE(Deliver("18 12 2c"));
    EXPECT_EQ(core->statTable[1].bytes[1], 44);
    EXPECT_EQ(character->dirty, 1);
    EXPECT_EQ(equipment->dirty, 0);
    ASSERT_TRUE(Deliver("17 01 02"));
    EXPECT_FALSE(core->statusEffects[1].active);
    EXPECT_TRUE(core->statusEffects[2].active);
    EXPECT_EQ(equipment->dirty, 1);
}

TEST_F(PlayerMessages, DaylightLightsTheWorldWhite) {
    world->weather->ambientColour = 0;
    ASSERT_TRUE(Deliver(StatusFields + " 64"));  // light 100
    world->weather->Render();
    EXPECT_EQ(world->weather->ambientColour, 0xFFFFFFFFu);
}

TEST_F(PlayerMessages, LightZeroIsFatal) {
    Deliver(StatusFields + " 00");
    EXPECT_EQ(fatalText, "unknown light value: 0");
}

TEST_F(PlayerMessages, WorldMapWithoutDriverEndsTheConnection) {
    ASSERT_EQ(core->mapDriver, nullptr);
    EXPECT_FALSE(Deliver("4d 00 00 6400 6400 07"));
    EXPECT_EQ(DisconnectText(), "map driver error");
    Reconnect();
    EXPECT_FALSE(Deliver("4e 0100 000102030405060708090a0b0c0d0e0f 00 00 6400 6400 07 0000"));
    EXPECT_EQ(DisconnectText(), "select map: driver error");
}

// Ability states carry their cooldown's length and what is left of it in tens of milliseconds:
// op 216 resets every ability first, op 217 changes one alone; op 215 sets a state: 1 starts the
// cooldown now and disarms.
TEST_F(PlayerMessages, AbilityStatesSetTheCooldowns) {
    auto* bolt = new Spell(core.get(), 5, 0, "Bolt", "Hits hard.", "3", "Fire");
    auto* heal = new Spell(core.get(), 6, 0, "Heal", "Heals.", "2", "Light");
    core->spells.push_back(bolt);
    core->spells.push_back(heal);
    heal->SetFlags(7);
    heal->cooldownTotal = 3000;
    const uint64_t now = core->frameTimeMs;

    ASSERT_TRUE(Deliver("d8 0100 0500 01 6400 3200"));  // 1000 ms, 500 left
    EXPECT_EQ(bolt->flags, 1);
    EXPECT_EQ(bolt->cooldownTotal, 1000u);
    EXPECT_EQ(bolt->cooldownStart, now - 500);
    EXPECT_EQ(heal->flags, 0);
    EXPECT_EQ(heal->cooldownTotal, 0u);

    ASSERT_TRUE(Deliver("d9 0600 02 c800 c800"));  // 2000 ms, all of it left
    EXPECT_EQ(heal->flags, 2);
    EXPECT_EQ(heal->cooldownTotal, 2000u);
    EXPECT_EQ(heal->cooldownStart, now);
    EXPECT_EQ(bolt->cooldownTotal, 1000u);

    bolt->armed = true;
    core->frameTimeMs = now + 700;
    ASSERT_TRUE(Deliver("d7 0500 01 d7 6300 01"));
    EXPECT_FALSE(bolt->armed);
    EXPECT_EQ(bolt->cooldownStart, now + 700);
    EXPECT_EQ(heal->cooldownStart, now);
}

// Op 25: the carried weight, and the value the shop window shows, which it repaints.
TEST_F(PlayerMessages, WeightAndTheShopsValue) {
    Window* shop = core->AddWindow(new Marked(core.get(), WindowType::Shop));
    shop->dirty = 0;
    ASSERT_TRUE(Deliver("19 05 8001"));
    EXPECT_EQ(core->carriedWeight, 5u);
    EXPECT_EQ(core->shopValue, 128u);
    EXPECT_EQ(shop->dirty, 1);
}

// Every view of the player's hit points and mana shows, in the frame after a message that
// changes them, what the message left: in the layout below the console its bars and the
// character sheet; in the wide layout the equipment's health bar, the ability bar's mana bar,
// the on-field bar's gauges and the character sheet; in both the bars over the player's figure.
struct Points {
    int32_t hp, maxHp, mana, maxMana;
};

struct PointsMessage {
    const char* name;
    std::string hex;
    Points after;
};

// Before each message: 150 of 150 hit points and 60 of 60 mana, every view painted with them.
constexpr Points Before{150, 150, 60, 60};

const PointsMessage PointsMessages[] = {
    {"points (op 19)", "13 5a00 1e00", {90, 150, 30, 60}},
    {"damage line (op 20)", "14 05000000 05 3c00", {90, 150, 60, 60}},
    // Maxima 200 and 80, speed 300, level 5, experience 16 of 32, skill pool 7, no attribute
    // points, vocation 2, capacity 128, points 120 and 20, the statistics, no update, no status
    // effect, no outfit, light 100.
    {"player status (op 18)",
     "12 c800 5000 2c01 0500 10000000 20000000 07 0000 02 8001 7800 1400"
     "0102 0304 0506 0708 090a 0b0c 0d0e 0f10 1112 1314 1516 1718 191a 1b1c 1d1e ff 00 00 64",
     {120, 200, 20, 80}},
};

std::string Share(int32_t value, int32_t maximum, const char* between = " / ") {
    return std::to_string(value) + between + std::to_string(maximum);
}

// What of the points each view shows.
std::vector<std::string> HealthShare(const Points& p) { return {Share(p.hp, p.maxHp)}; }
std::vector<std::string> ManaShare(const Points& p) { return {Share(p.mana, p.maxMana)}; }
std::vector<std::string> BothShares(const Points& p) {
    return {Share(p.hp, p.maxHp), Share(p.mana, p.maxMana)};
}
std::vector<std::string> SheetRows(const Points& p) {
    return {Share(p.hp, p.maxHp, "/"), Share(p.mana, p.maxMana, "/")};
}
// The top rows of the bars over the figure, 40 pixels wide when full.
std::vector<std::string> FigureBars(const Points& p) {
    return {RecordingDriver::FillLine(180, 100, 40 * p.hp / p.maxHp, 1, 0xFFBA1A13),
            RecordingDriver::FillLine(180, 104, 40 * p.mana / p.maxMana, 1, 0xFF5E3EF6)};
}

// A view: what it draws in one frame, and what of that must follow the points.
struct PointsView {
    const char* name;
    std::function<void()> frame;
    std::vector<std::string> (*shows)(const Points&);
};

class PointViews : public GameMessages, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameMessages::SetUp();
        RecordingDriver::Install();
        core->options.widescreen = core->options.panel = core->options.inventory = GetParam();
        core->options.bar = core->options.hudbars = 1;
        auto* console = static_cast<Console*>(core->AddWindow(new Console(core.get())));
        core->consoleWindow = console;
        console->CreatePanels();
        auto* padding = static_cast<Padding*>(core->AddWindow(new Padding(core.get(), console)));
        padding->barVisible = 1;
        core->AddWindow(new Character(core.get()));
        core->PlaceWindows();
    }
    void TearDown() override {
        UseNullDriver();
        GameMessages::TearDown();
    }

    // A window's part of a frame: painted when dirty, then drawn.
    std::function<void()> WindowFrame(uint32_t type) {
        return [this, type] {
            Window* window = core->FindWindow(type);
            ASSERT_NE(window, nullptr) << type;
            window->Paint();
            window->Draw();
        };
    }

    // What a view shows: the calls and texts last painted into its window's surface, which stay
    // until the window paints it again, and those its last frame drew live.
    struct Shown {
        std::vector<std::string> surface, live;

        bool Holds(const std::string& expected) const {
            for (const std::vector<std::string>* part : {&surface, &live})
                for (const std::string& drawn : *part)
                    if (drawn.find(expected) != std::string::npos) return true;
            return false;
        }
    };

    static std::vector<std::string> WithTexts(std::vector<std::string> calls) {
        for (const DrawnText& text : DrawnTexts(calls)) calls.push_back(text.text);
        return calls;
    }

    // One frame of the view.
    static void Frame(const PointsView& view, Shown& shown) {
        RecordingDriver::Take();
        view.frame();
        std::vector<std::string> painted, live;
        bool painting = false, repainted = false;
        for (const std::string& call : RecordingDriver::Take()) {
            if (call.rfind("BeginFrame(rt:", 0) == 0) painting = repainted = true;
            else if (painting && call == "EndFrame()") painting = false;
            else (painting ? painted : live).push_back(call);
        }
        if (repainted) shown.surface = WithTexts(painted);
        shown.live = WithTexts(live);
    }

    std::vector<PointsView> Views() {
        std::vector<PointsView> views;
        if (GetParam()) {
            views.push_back(
                {"equipment's health bar", WindowFrame(WindowType::Equipment), HealthShare});
            views.push_back(
                {"ability bar's mana bar", WindowFrame(WindowType::Spellbar), ManaShare});
            views.push_back(
                {"on-field bar's gauges", WindowFrame(WindowType::Padding), BothShares});
        } else {
            views.push_back({"console's bars", WindowFrame(WindowType::Console), BothShares});
        }
        views.push_back({"character sheet", WindowFrame(WindowType::Character), SheetRows});
        views.push_back(
            {"bars over the figure", [this] { player->DrawOverlay(200, 100, 1); }, FigureBars});
        return views;
    }
};

TEST_P(PointViews, EveryViewFollowsEveryMessageThatChangesThePoints) {
    const std::vector<PointsView> views = Views();
    std::vector<Shown> shown(views.size());
    for (const PointsMessage& message : PointsMessages) {
        SCOPED_TRACE(message.name);
        core->hp = Before.hp;
        core->maxHp = Before.maxHp;
        core->mana = Before.mana;
        core->maxMana = Before.maxMana;
        for (Window* window : core->windows) window->dirty = 1;
        for (size_t i = 0; i < views.size(); ++i) Frame(views[i], shown[i]);

        ASSERT_TRUE(Deliver(message.hex));
        for (size_t i = 0; i < views.size(); ++i) {
            Frame(views[i], shown[i]);
            for (const std::string& expected : views[i].shows(message.after))
                EXPECT_TRUE(shown[i].Holds(expected))
                    << views[i].name << " does not show " << expected;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PointViews, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& layout) {
                             return std::string(layout.param ? "Wide" : "BelowTheConsole");
                         });

// The map selection read by the game dispatcher, with a map driver on the sample atlas.
class MapSelectionMessage : public MapDriverTest {
protected:
    void SetUp() override {
        MapDriverTest::SetUp();
        StartAsCoresDriver();
        connection = std::make_unique<Protocol>(core, 1);
    }
    void TearDown() override {
        connection.reset();
        MapDriverTest::TearDown();
    }

    void Receive(const std::string& hex, uint8_t op = 78) {
        const std::vector<uint8_t> bytes = FromHex(hex);
        connection->inBuffer.Append(bytes.data(), int32_t(bytes.size()));
        EXPECT_EQ(connection->ParseGame(), op);
        EXPECT_EQ(connection->inBuffer.GetUnread(), 0);
    }

    // The markers of a part as "id x y icon text flag".
    static std::vector<std::string> Markers(const MapPart& part) {
        std::vector<std::string> markers;
        for (const MapLabel& m : part.markers)
            markers.push_back(std::to_string(m.id) + " " + std::to_string(m.x) + " " +
                              std::to_string(m.y) + " " + std::to_string(m.icon) + " " + m.text +
                              " " + std::to_string(m.flag));
        return markers;
    }

    std::unique_ptr<Protocol> connection;  // made once the Core is
};

// The mines (map 2): page 0 holds part 0 at world (1100, 1060) and part 1 at (1200, 1060).
// Markers come in world tiles and are kept relative to the selected part's origin, in place of
// the markers it had; the other part keeps its own.
TEST_F(MapSelectionMessage, MarkersGoOntoTheSelectedPartRelativeToItsOrigin) {
    const std::string mines = "4e 0200 " + ToHex(SampleMapKeys()[2].data(), 16);
    Receive(mines +
            " 00 00 5604 2e04 07"                     // page 0, part 0, at (1110, 1070)
            " 0100 0500 5604 2e04 04 055368616674");  // 5 there, icon 4, "Shaft"
    ASSERT_EQ(driver->currentMap->id, 2);
    const MapPart* first = driver->SelectedPart();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Markers(*first), (std::vector<std::string>{"5 10 10 4 Shaft 0"}));

    const std::string secondPart = mines + " 00 01 ce04 4c04 07";  // part 1, at (1230, 1100)
    Receive(secondPart +
            " 0200"
            " 0700 ce04 4c04 09 05466f726765"  // 7 at (1230, 1100), icon 9, "Forge"
            " 0800 b504 2704 00 0448616c6c");  // 8 at (1205, 1063), icon 0, "Hall"
    const MapPart* second = driver->SelectedPart();
    ASSERT_NE(second, first);
    EXPECT_EQ(Markers(*second), (std::vector<std::string>{"7 30 40 9 Forge 0", "8 5 3 0 Hall 0"}));

    Receive(secondPart + " 0100 0900 c804 3c04 03 034f7265");  // 9 at (1224, 1084), "Ore"
    EXPECT_EQ(Markers(*second), (std::vector<std::string>{"9 24 24 3 Ore 0"}));
    EXPECT_EQ(Markers(*first), (std::vector<std::string>{"5 10 10 4 Shaft 0"}));
}

// Op 77 moves the player within the selected map: page, part and place change, the map and its
// key stay.
TEST_F(MapSelectionMessage, APositionKeepsTheMapAndItsKey) {
    const MapKey key = SampleMapKeys()[2];
    Receive("4e 0200 " + ToHex(key.data(), 16) + " 00 00 5604 2e04 07 0000");
    Receive("4d 00 01 ce04 4c04 06", 77);
    const MapSelection& at = driver->selection;
    EXPECT_EQ(at.mapId, 2);
    EXPECT_TRUE(std::equal(key.begin(), key.end(), at.key));
    EXPECT_EQ(at.page, 0);
    EXPECT_EQ(at.part, 1);
    EXPECT_EQ(at.x, 1230);
    EXPECT_EQ(at.y, 1100);
    EXPECT_EQ(at.z, 6);
}

}  // namespace
