/*
 * Builds the map window fixture. SetUp swaps a fresh map driver into the started Core, and
 * TearDown hands the Core's own driver back before the Core is deleted. Atlas fills that driver
 * with one world map holding one page and one part, and places the player. Open adds a map window
 * to the Core. Sent and the message lookups read back what happened.
 */
#include "support/mapwindow.h"

#include "assets/mappage.h"
#include "assets/mappart.h"
#include "assets/mapstruct.h"
#include "net/protocolstate.h"
#include "support/recordingdriver.h"
#include "windows/dialogs/map.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"

// Copies the arguments field by field; kind lands in icon and journal in flag, so expectations
// read those two fields under the other names.
MapLabel Label(uint16_t id, uint16_t x, uint16_t y, uint8_t kind, const std::string& text,
               uint8_t journal) {
    MapLabel label;
    label.id = id;
    label.x = x;
    label.y = y;
    label.icon = kind;
    label.text = text;
    label.flag = journal;
    return label;
}

std::vector<uint8_t> MarkerRequest(uint16_t id, uint16_t x, uint16_t y, uint8_t kind,
                                   const std::string& text) {
    // Opcode 72, then id, x and y each low byte first, the kind byte and a one-byte text length;
    // id 0x0102 gives the bytes 0x02, 0x01.
    std::vector<uint8_t> bytes = {72,
                                  uint8_t(id),
                                  uint8_t(id >> 8),
                                  uint8_t(x),
                                  uint8_t(x >> 8),
                                  uint8_t(y),
                                  uint8_t(y >> 8),
                                  kind,
                                  uint8_t(text.size())};
    // The text follows as raw bytes with no terminator.
    for (const char c : text) bytes.push_back(uint8_t(c));
    return bytes;
}

void MapWindowTest::SetUp() {
    StartedCore::SetUp();
    RecordingDriver::Install();
    // In the game state the frames carry a two-byte counter, which is how Sent parses them.
    connection = std::make_unique<RecordingConnection>(core, StateGame);
    // The Core's own driver is kept so TearDown can restore it; the test's driver stands in for
    // the test's whole life.
    startedDriver = core->mapDriver;
    driver = std::make_unique<MapDriver>(core);
    core->mapDriver = driver.get();
}

void MapWindowTest::TearDown() {
    // Restored before StartedCore::TearDown deletes the Core, so the Core goes with its own
    // driver; the test's driver is freed only afterwards.
    core->mapDriver = startedDriver;
    StartedCore::TearDown();
    driver.reset();
    connection.reset();
}

// The part belongs to the page, the page to the world map and the map to the driver's list, so the
// returned reference lives as long as the driver.
MapPart& MapWindowTest::Atlas(uint16_t pageWidth, uint16_t pageHeight, uint16_t px, uint16_t py) {
    auto world = std::make_unique<MapStruct>();
    world->id = 1;
    world->isWorld = 1;
    world->loaded = 1;
    world->name = "Veltor";
    auto page = std::make_unique<MapPage>();
    page->width = pageWidth;
    page->height = pageHeight;
    auto part = std::make_unique<MapPart>();
    part->pageRect = {0, 0, pageWidth, pageHeight};
    // One page pixel per world tile: a 200 by 100 page covers tiles 1000..1200 across and
    // 1000..1100 down.
    part->worldRect = {WorldX0, WorldY0, uint16_t(WorldX0 + pageWidth),
                       uint16_t(WorldY0 + pageHeight)};
    MapPart& shown = *part;
    page->parts.push_back(std::move(part));
    world->pages.push_back(std::move(page));
    driver->currentMap = driver->worldMap = world.get();
    driver->maps.push_back(std::move(world));
    // Zero picks the page's middle: a 200 by 100 page puts the player at (1100, 1050).
    driver->selection.x = px ? px : uint16_t(WorldX0 + pageWidth / 2);
    driver->selection.y = py ? py : uint16_t(WorldY0 + pageHeight / 2);
    return shown;
}

Map* MapWindowTest::Open() {
    auto* map = new Map(core);
    core->AddWindow(map);
    return map;
}

std::string MapWindowTest::ShownMessage() const {
    const auto* box = core->Find<Message>();
    // An empty string stands for no box, so a box with empty text reads the same as none.
    return box ? box->text : "";
}

std::string MapWindowTest::ShownMessageTitle() const {
    const Window* box = core->FindWindow(WindowType::Message);
    return box ? box->name : "";
}

std::vector<std::vector<uint8_t>> MapWindowTest::Sent() { return connection->SentSinceLastCall(); }
