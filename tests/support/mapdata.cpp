/*
 * Reads the map test data and runs MapDriverTest around a map driver. SetUp gives a started Core a
 * World, the sample sprites in place of its own shapes, a player, the key of map 1 and a copy of
 * the maps file; TearDown undoes these in reverse order and gives the Core back its own driver
 * when StartAsCoresDriver replaced it. SelectWorld and Move feed selections to the driver, and
 * MaskAt reads its mask.
 */
#include "support/mapdata.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "support/creatureworld.h"
#include "support/packbytes.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

MapKey KeyFromHex(const std::string& hex) {
    MapKey key{};
    // Two hex digits make one byte; fewer than 32 digits leave the rest of the key zero and extra
    // digits are ignored: "0a1b" gives 0x0A, 0x1B, then fourteen zeros.
    for (size_t i = 0; i < key.size() && 2 * i + 1 < hex.size(); ++i)
        key[i] = uint8_t(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return key;
}

std::map<uint16_t, MapKey> SampleMapKeys() {
    std::map<uint16_t, MapKey> keys;
    for (const std::string& line : ReadLines(MAP_TESTDATA "/atlas.txt")) {
        std::istringstream words(line);
        std::string tag, keyTag, hex;
        unsigned id = 0;
        // Only lines of the form "map <id> <word> <hex>" count; others are skipped.
        if (words >> tag >> id >> keyTag >> hex && tag == "map")
            keys[uint16_t(id)] = KeyFromHex(hex);
    }
    return keys;
}

MapSelection Selection(uint16_t mapId, const MapKey& key, int32_t page, int32_t part, uint16_t x,
                       uint16_t y) {
    MapSelection selection;
    selection.mapId = mapId;
    std::copy(key.begin(), key.end(), selection.key);
    selection.page = page;
    selection.part = part;
    selection.x = x;
    selection.y = y;
    selection.z = 7;
    return selection;
}

void MapDriverTest::SetUp() {
    StartedCore::SetUp();
    world = std::make_unique<World>(core);
    startedShapes = core->shapes;
    core->shapes = LoadSpriteCase(core, "sample").release();
    player = std::make_unique<Creature>(core, 1, SampleShape::Person, 0, std::vector<Shape*>{},
                                        Position{}, "Player", 100, 100, 0);
    core->world = world.get();
    core->player = player.get();
    worldKey = SampleMapKeys()[1];
    CopyDataFile(MAP_TESTDATA "/Veltor.maps", "Veltor.maps");
}

void MapDriverTest::TearDown() {
    // The Core gets its own driver back before this one is destroyed, so it never holds the
    // deleted one.
    if (replacedCoresDriver) core->mapDriver = coresOwnDriver;
    driver.reset();
    core->player = nullptr;
    player.reset();
    delete core->shapes;
    core->shapes = startedShapes;
    core->world = nullptr;
    world.reset();
    StartedCore::TearDown();
}

MapDriver& MapDriverTest::Start() {
    driver = std::make_unique<MapDriver>(core);
    return *driver;
}

MapDriver& MapDriverTest::StartAsCoresDriver() {
    coresOwnDriver = core->mapDriver;
    replacedCoresDriver = true;
    core->mapDriver = &Start();
    return *driver;
}

bool MapDriverTest::SelectWorld(uint16_t x, uint16_t y) {
    const MapSelection selection = Selection(1, worldKey, 0, 0, x, y);
    return driver->SetMap(selection) && driver->UpdatePosition(selection);
}

bool MapDriverTest::Move(uint16_t x, uint16_t y) {
    MapSelection selection = driver->selection;
    selection.x = x;
    selection.y = y;
    return driver->UpdatePosition(selection);
}

uint8_t MapDriverTest::MaskAt(int32_t x, int32_t y) const {
    const int32_t cx = x - driver->worldRect.x0, cy = y - driver->worldRect.y0;
    // The mask is row-major with driver->width cells per row, counted from the world rectangle's
    // corner: with x0 = 100, y0 = 50 and width 64, tile (103, 52) reads cell 2 * 64 + 3 = 131.
    return driver->account->mask[size_t(cy) * size_t(driver->width) + size_t(cx)];
}

std::string MapDriverTest::ShownMessage() const {
    const Window* window = core->FindWindow(WindowType::Message);
    return window ? static_cast<const Message*>(window)->text : "";
}
