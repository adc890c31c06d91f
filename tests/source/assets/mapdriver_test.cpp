// The world-map atlas and the explored-area save against the data the tools write
// (tools/datagen/maps.py, mapcases.py), under the null or the recording driver.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/mappart.h"
#include "assets/recordfile.h"
#include "driver/gfxcore.h"
#include "support/mapdata.h"
#include "support/packbytes.h"
#include "support/recordingdriver.h"
#include "windows/toolkit/windowtypes.h"
#include "world/weather.h"

namespace {

namespace fs = std::filesystem;

// The world rectangle the sample atlas gives map 1: 1360 - 1000 = 360 and 1240 - 1000 = 240, the
// width and height the driver and its targets are checked against.
constexpr uint16_t WorldX0 = 1000, WorldY0 = 1000, WorldX1 = 1360, WorldY1 = 1240;

using Offset = std::pair<int, int>;
using Offsets = std::vector<Offset>;

// Formats into a 512-byte buffer, so any output longer than 511 characters comes back cut short
// rather than overflowing.
std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Each byte becomes two lowercase hex digits; reading it as unsigned char keeps a byte such as
// 0xE9 as "e9" instead of letting a negative char print as "ffffffe9".
std::string Hex(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) text += Format("%02x", c);
    return text;
}

// Hashes all width x height x 4 bytes of the pixel data in memory order, XOR then multiply per
// byte; the size_t products keep large images from overflowing int.
uint32_t Fnv1a(const GfxImage* image) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(image->pixels);
    uint32_t value = 0x811C9DC5;
    for (size_t i = 0; i < size_t(image->width) * size_t(image->height) * 4; ++i)
        value = (value ^ bytes[i]) * 0x01000193;
    return value;
}

// A loaded map as the tools describe it (atlas.txt), line for line.
void Describe(const MapStruct& map, const MapKey& key, std::vector<std::string>& lines) {
    // One line per map, page, part and label in the text layout atlas.txt uses; names and label
    // text are hex-encoded so arbitrary bytes compare exactly.
    lines.push_back(Format("map %u key %s name %s", map.id,
                           Hex(std::string(key.begin(), key.end())).c_str(),
                           Hex(map.name).c_str()));
    for (const auto& page : map.pages) {
        // The texture is reduced to its hash, so a page line catches any changed pixel without
        // listing the pixels.
        lines.push_back(Format(" page %s %u %u %08x", Hex(page->name).c_str(), page->width,
                               page->height, Fnv1a(page->texture)));
        for (const auto& part : page->parts) {
            const MapRect& p = part->pageRect;
            const MapRect& w = part->worldRect;
            // Page rectangle first, then world rectangle, each as x0 y0 x1 y1.
            lines.push_back(Format("  part %u %u %u %u %u %u %u %u", p.x0, p.y0, p.x1, p.y1, w.x0,
                                   w.y0, w.x1, w.y1));
            for (const MapLabel& label : part->labels) {
                lines.push_back(Format("   label %u %u %u %s", label.x, label.y, label.icon,
                                       Hex(label.text).c_str()));
            }
        }
    }
}

// Keeps the order of driver.accounts, which the comparisons with fixed id lists rely on.
std::vector<uint32_t> AccountIds(const MapDriver& driver) {
    std::vector<uint32_t> ids;
    for (const auto& record : driver.accounts) ids.push_back(record->accountId);
    return ids;
}

// The stored bytes of an account's record in a save file.
std::vector<uint8_t> StoredRecord(const char* path, uint32_t accountId) {
    // The fclose deleter closes the file on every return path, the early empty return included.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path, "rb"), fclose);
    uint32_t version;
    std::vector<RecordEntry> entries;
    std::vector<uint8_t> bytes;
    // An unopenable file or an unreadable record directory yields an empty vector, as does an
    // account with no entry.
    if (!file || !ReadRecordDirectory(file.get(), 4, version, entries)) return bytes;
    for (const RecordEntry& entry : entries)
        if (entry.id == accountId) ReadFileRange(path, entry.offset, entry.end, bytes);
    return bytes;
}

// directory_iterator gives no fixed order, so the case folders are sorted to run, and fail, in the
// same order every time.
std::vector<fs::path> CaseFolders(const char* kind) {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(fs::path(MAP_TESTDATA) / kind))
        folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// --- The atlas -------------------------------------------------------------------------------

TEST_F(MapDriverTest, TheSampleAtlasLoadsEveryMapAsTheToolsDescribeIt) {
    // Loading the atlas must raise dataVersion by the 24-bit little-endian number in its first
    // three bytes; bytes 05 01 00 would mean a rise of 261.
    const uint32_t versionBefore = core->dataVersion;
    Start();
    const std::vector<uint8_t> atlas = ReadBytes("data/Veltor.maps");
    EXPECT_EQ(core->dataVersion - versionBefore,
              uint32_t(atlas[0] | atlas[1] << 8 | atlas[2] << 16));
    // Three maps, the last record ending exactly at the end of the file, and each record starting
    // where the one before ends, so the records leave no gap and do not overlap.
    ASSERT_EQ(driver->maps.size(), 3u);
    EXPECT_EQ(driver->maps.back()->recordEnd, atlas.size());
    for (size_t i = 0; i + 1 < driver->maps.size(); ++i)
        EXPECT_EQ(driver->maps[i]->recordEnd, driver->maps[i + 1]->recordOffset);

    std::vector<std::string> loaded;
    // Every sample map is selected with its own key; only map 1 is the world map.
    for (const auto& [id, key] : SampleMapKeys()) {
        ASSERT_TRUE(driver->SetMap(Selection(id, key, 0, 0, WorldX0, WorldY0))) << id;
        ASSERT_EQ(driver->currentMap->id, id);
        EXPECT_EQ(driver->currentMap->isWorld, id == 1);
        Describe(*driver->currentMap, key, loaded);
    }
    EXPECT_EQ(loaded, ReadLines(MAP_TESTDATA "/atlas.txt"));
    // Loading a good atlas must not raise any message box.
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(MapDriverTest, TheWorldMapOpensTheAccountOnceAndMapsStayLoaded) {
    // The account id is set before Start so the account the world map opens is 42.
    core->accountId = 42;
    Start();
    const auto keys = SampleMapKeys();
    // Selecting a non-world map, here page 0 part 1 of map 2, must neither open the account nor
    // set worldMap.
    ASSERT_TRUE(driver->SetMap(Selection(2, keys.at(2), 0, 1, 1210, 1070)));
    EXPECT_EQ(driver->accountOpened, 0);
    EXPECT_EQ(driver->worldMap, nullptr);
    EXPECT_EQ(driver->SelectedPart(), driver->currentMap->pages[0]->parts[1].get());

    // The first world-map selection opens the account exactly once.
    ASSERT_TRUE(SelectWorld(1100, 1100));
    EXPECT_EQ(driver->accountOpened, 1);
    ASSERT_NE(driver->account, nullptr);
    EXPECT_EQ(driver->account->accountId, 42u);
    EXPECT_EQ(driver->worldRect, (MapRect{WorldX0, WorldY0, WorldX1, WorldY1}));
    EXPECT_EQ(driver->width, 360);
    EXPECT_EQ(driver->height, 240);
    EXPECT_EQ(driver->baseImage, driver->worldMap->pages[0]->texture);
    // All three render targets take the world rectangle's size, 360 x 240.
    for (GfxRenderTarget* target :
         {driver->mapTarget, driver->cloudTarget1, driver->cloudTarget2}) {
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->width, 360);
        EXPECT_EQ(target->height, 240);
    }
    EXPECT_EQ(driver->cloudTarget1->flags, 15u);
    EXPECT_EQ(driver->mapTarget->clearColour, 0u);

    // Another account logging in later in the same run keeps the first one's record.
    MapStruct* mines = driver->maps[1].get();
    GameAccount* opened = driver->account;
    // A second account id after the first world selection does not open a new record; the driver
    // keeps the account it opened first.
    core->accountId = 43;
    // Map 2 is already loaded, so an empty key is accepted and the same MapStruct is reused.
    ASSERT_TRUE(driver->SetMap(Selection(2, {}, 0, 0, 1110, 1070)));  // loaded: no key needed
    EXPECT_EQ(driver->currentMap, mines);
    ASSERT_TRUE(SelectWorld(1101, 1100));
    EXPECT_EQ(driver->account, opened);
    EXPECT_EQ(driver->accounts.size(), 1u);
}

// Damaged and odd atlases (mapcases.py): what loading the directory and selecting maps does.
TEST_F(MapDriverTest, DamagedAtlasesEndTheProgramOddOnesRefuseTheSelection) {
    // Each folder holds a Veltor.maps and a case.txt saying what should happen with it.
    for (const fs::path& folder : CaseFolders("atlas")) {
        SCOPED_TRACE(folder.filename().string());
        // Cleared per folder so the box count checks only this case's messages.
        fake.boxes.clear();
        CopyDataFile((folder / "Veltor.maps").string(), "Veltor.maps");
        const std::vector<std::string> lines = ReadLines((folder / "case.txt").string());
        ASSERT_FALSE(lines.empty());
        // A first line "start <message>" means Start itself must end the program; substr(6) drops
        // "start ", so "start Bad header" expects the box text "Bad header".
        if (lines[0].rfind("start ", 0) == 0) {
            try {
                Start();
                ADD_FAILURE() << "the directory was accepted";
            } catch (const ProgramExit& exit) {
                EXPECT_NE(exit.code, 0u);
            }
            ASSERT_EQ(fake.boxes.size(), 1u);
            EXPECT_EQ(fake.boxes[0].title, "Veltor - Error");
            EXPECT_EQ(fake.boxes[0].text, lines[0].substr(6));
            continue;
        }
        Start();
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            std::istringstream words(line);
            std::string tag, hex, outcome;
            unsigned id;
            int page, part;
            // Every other line reads: tag, map id, key as hex, page, part, outcome, and for
            // "fatal" the rest of the line is the expected message.
            ASSERT_TRUE(words >> tag >> id >> hex >> page >> part >> outcome);
            const MapSelection before = driver->selection;
            MapStruct* mapBefore = driver->currentMap;
            // The position 12, 22 is the same for every case; only map, key, page and part vary.
            const MapSelection next = Selection(uint16_t(id), KeyFromHex(hex), page, part, 12, 22);
            if (outcome == "fatal") {
                std::string message;
                std::getline(words >> std::ws, message);
                EXPECT_THROW(driver->SetMap(next), ProgramExit);
                ASSERT_EQ(fake.boxes.size(), 1u);
                EXPECT_EQ(fake.boxes[0].text, message);
            } else if (outcome == "refused" || outcome == "unloaded") {
                EXPECT_FALSE(driver->SetMap(next));
                EXPECT_EQ(driver->selection.mapId, before.mapId);
                EXPECT_EQ(driver->selection.page, before.page);
                EXPECT_EQ(driver->currentMap, mapBefore);
                EXPECT_EQ(driver->accountOpened, 0);
                if (outcome == "unloaded") {
                    for (const auto& map : driver->maps) EXPECT_FALSE(map->loaded) << map->id;
                }
            } else {
                // Any other outcome must select the map and land on exactly the named page and
                // part.
                ASSERT_TRUE(driver->SetMap(next));
                EXPECT_TRUE(driver->currentMap->loaded);
                EXPECT_EQ(driver->SelectedPart(),
                          driver->currentMap->pages[size_t(page)]->parts[size_t(part)].get());
            }
        }
        // Dropping the driver before the next folder makes each case start from a fresh Start.
        driver.reset();
    }
}

// Out-of-range parts, page 0 part 1, page 3 and page -1, are refused: the position stays at 1100
// and the mask is unchanged, so nothing was revealed at 1200.
TEST_F(MapDriverTest, APositionOnAPartTheMapDoesNotHaveIsRefused) {
    Start();
    ASSERT_TRUE(SelectWorld(1100, 1100));
    const std::vector<uint8_t> mask = driver->account->mask;
    MapSelection next = driver->selection;
    next.x = 1200;
    for (auto [page, part] : Offsets{{0, 1}, {3, 0}, {-1, 0}}) {
        next.page = page;
        next.part = part;
        EXPECT_FALSE(driver->UpdatePosition(next));
        EXPECT_EQ(driver->selection.x, 1100);
    }
    EXPECT_EQ(driver->account->mask, mask);
}

// The lowest id from 1 up that no label uses; order is irrelevant ({3, 1, 2} gives 4) and distant
// ids such as 900 or 65535 do not matter.
TEST(MapMarkers, NextFreeIdIsTheLowestUnused) {
    auto labels = [](std::vector<uint16_t> ids) {
        std::vector<MapLabel> list;
        for (uint16_t id : ids) list.push_back({id, 0, 0, 1, "", 0});
        return list;
    };
    EXPECT_EQ(MapDriver::NextFreeMarkerId(labels({})), 1);
    EXPECT_EQ(MapDriver::NextFreeMarkerId(labels({1, 2, 4})), 3);
    EXPECT_EQ(MapDriver::NextFreeMarkerId(labels({2, 3})), 1);
    EXPECT_EQ(MapDriver::NextFreeMarkerId(labels({3, 1, 2})), 4);
    EXPECT_EQ(MapDriver::NextFreeMarkerId(labels({900, 1, 65535})), 2);
}

// --- Revealing -------------------------------------------------------------------------------

TEST_F(MapDriverTest, ARevealLowersTheMaskWithASoftEdge) {
    // The world selection reveals a disc centred on 1100, 1100.
    Start();
    ASSERT_TRUE(SelectWorld(1100, 1100));
    EXPECT_EQ(MaskAt(1100, 1100), 0);
    // Each offset lies at distance 20 (12² + 16² = 20²), which gives half alpha, 127.
    for (auto [dx, dy] : Offsets{{20, 0}, {0, -20}, {-12, 16}})
        EXPECT_EQ(MaskAt(1100 + dx, 1100 + dy), 127);
    // Distance 40 and beyond stays covered; (-29, -29) is about 41 away.
    for (auto [dx, dy] : Offsets{{40, 0}, {0, 40}, {-29, -29}, {60, 0}})
        EXPECT_EQ(MaskAt(1100 + dx, 1100 + dy), 255);
    EXPECT_EQ(MaskAt(1110, 1100), 15);   // 255 x 4 (1/4)³
    EXPECT_EQ(MaskAt(1130, 1100), 239);  // 255 x (1 - (1/2)³ / 2)
    // (28, 28) is about 39.6 away, just inside the radius of 40.
    EXPECT_EQ(MaskAt(1128, 1128), 254);  // just inside the radius

    // A cell already lower than the brush stays; the mask never rises.
    ASSERT_TRUE(Move(1110, 1100));
    // After moving to 1110: the new centre is 0, 1130 is now 20 away and drops from 239 to 127,
    // while 1090, 20 from the new centre, would get 127 but keeps its lower 15.
    EXPECT_EQ(MaskAt(1100, 1100), 0);
    EXPECT_EQ(MaskAt(1110, 1100), 0);
    EXPECT_EQ(MaskAt(1130, 1100), 127);
    EXPECT_EQ(MaskAt(1090, 1100), 15);
}

TEST_F(MapDriverTest, AtTheEdgeOnlyThePartOfTheBrushInsideTheWorldIsRevealed) {
    Start();
    // The player stands on the bottom-left cell, so only the quarter of the brush up and to the
    // right falls inside the world.
    ASSERT_TRUE(SelectWorld(WorldX0, WorldY1 - 1));
    size_t changed = 0;
    // Counts changed cells over the whole mask, so any brush cell written outside the quarter,
    // such as one wrapping into another row, would make the counts differ.
    for (uint8_t cell : driver->account->mask) changed += cell != 255;
    // Brush cells below 255 with dx >= 0 and dy <= 0: a quarter of the disc with its two radii.
    size_t expected = 0;
    for (int dx = 0; dx <= 40; ++dx)
        for (int dy = -40; dy <= 0; ++dy) expected += MaskAt(WorldX0 + dx, WorldY1 - 1 + dy) != 255;
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(MaskAt(WorldX0, WorldY1 - 1), 0);
    EXPECT_EQ(MaskAt(WorldX0 + 20, WorldY1 - 1), 127);

    // A player off the world reveals nothing and touches nothing outside the mask.
    const std::vector<uint8_t> before = driver->account->mask;
    // Positions past the right edge beyond the radius, at 0, 0 and at 65535, 65535, must each
    // leave the mask as it was.
    ASSERT_TRUE(Move(WorldX1 + 41, WorldY0 - 50));
    ASSERT_TRUE(Move(0, 0));
    ASSERT_TRUE(Move(65535, 65535));
    EXPECT_EQ(driver->account->mask, before);
}

TEST_F(MapDriverTest, NothingIsRevealedInTheDarkWithoutAPlayerOrBeforeTheWorldMap) {
    struct Light {
        uint32_t value;
        bool reveals;
    };
    // Low 7 bits modulo 9 above 3 is dark; bit 7 is a flag.
    const Light lights[] = {{0, true},   {3, true},          {4, false},      {8, false},
                            {9, true},   {13, false},        {128 + 9, true}, {128 + 4, false},
                            {127, true}, {0x7FFFFF04, false}};
    Start();
    ASSERT_TRUE(SelectWorld(1100, 1100));
    // Each step moves 30 cells right along row 1200, so a cell is 0 only if this move revealed it.
    uint16_t x = 1000;
    for (const Light& light : lights) {
        SCOPED_TRACE(light.value);
        world->weather->lightValue = light.value;
        x += 30;  // inside the last reveal, but not under it
        ASSERT_TRUE(Move(x, 1200));
        EXPECT_EQ(MaskAt(x, 1200) == 0, light.reveals);
    }
    world->weather->lightValue = 0;
    // Without a player a move reveals nothing and the cell stays 255.
    core->player = nullptr;
    ASSERT_TRUE(Move(1300, 1100));
    EXPECT_EQ(MaskAt(1300, 1100), 255);
    core->player = player.get();
    // Without a world the light check is skipped and the move reveals.
    core->world = nullptr;  // no world: no light to consult
    ASSERT_TRUE(Move(1300, 1100));
    EXPECT_EQ(MaskAt(1300, 1100), 0);
    core->world = world.get();

    // Positions on another map before the world map was ever selected reveal nothing.
    driver.reset();
    // On a fresh driver, moving on map 3 without ever selecting the world map opens no account, so
    // there is no mask to reveal into.
    Start();
    ASSERT_TRUE(driver->SetMap(Selection(3, SampleMapKeys()[3], 0, 0, 1450, 1050)));
    ASSERT_TRUE(Move(1460, 1050));
    EXPECT_EQ(driver->account, nullptr);
}

// --- The explored-area save ------------------------------------------------------------------

// Saves written for other world rectangles keep their explored cells at the same world places.
TEST_F(MapDriverTest, ASavedMaskIsCarriedOverToTheWorldRectangleByPosition) {
    // The carry save holds five accounts written for other world rectangles.
    CopyDataFile(MAP_TESTDATA "/carry/Veltor.game", "Veltor.game");
    for (uint32_t accountId : {501u, 502u, 503u, 504u, 505u}) {
        SCOPED_TRACE(accountId);
        core->accountId = accountId;
        Start();
        // Every account in the save is listed, in the same order, whichever one logs in.
        EXPECT_EQ(AccountIds(*driver), (std::vector<uint32_t>{501, 502, 503, 504, 505}));
        const MapSelection selection = Selection(1, worldKey, 0, 0, 1100, 1100);
        ASSERT_TRUE(driver->SetMap(selection));
        ASSERT_NE(driver->account, nullptr);
        // The opened record takes the current world rectangle, and its mask is the expected
        // carried-over mask.
        EXPECT_EQ(driver->account->rect, driver->worldRect);
        EXPECT_EQ(driver->account->mask,
                  ReadBytes(MAP_TESTDATA "/carry/" + std::to_string(accountId) + ".mask"));
        EXPECT_EQ(ShownMessage(), "");
        // Dropping the driver writes the save, so the original file is copied back for the next
        // account.
        driver.reset();
        CopyDataFile(MAP_TESTDATA "/carry/Veltor.game", "Veltor.game");
    }
}

// Damaged saves (mapcases.py): the player is told, plays on, and nothing is lost: the next save
// holds every account it can, unreadable records as they were stored, and the damaged file is
// kept as Veltor.game.bak.
TEST_F(MapDriverTest, ADamagedSaveIsReportedKeptAndNeverFatal) {
    for (const fs::path& folder : CaseFolders("save")) {
        SCOPED_TRACE(folder.filename().string());
        while (Window* message = core->FindWindow(WindowType::Message)) core->RemoveWindow(message);
        // Removed so the existence check below reflects this case only.
        fs::remove("data/Veltor.game.bak");
        const std::string original = (folder / "Veltor.game").string();
        CopyDataFile(original, "Veltor.game");
        // Each case.txt line is "key value", split at the first space; the keys used are account,
        // message and kept, and message "-" means no message.
        std::map<std::string, std::string> expect;
        for (const std::string& line : ReadLines((folder / "case.txt").string())) {
            const size_t space = line.find(' ');
            expect[line.substr(0, space)] = line.substr(space + 1);
        }
        core->accountId = uint32_t(std::stoul(expect["account"]));
        const std::string message = expect["message"] == "-" ? "" : expect["message"];

        Start();
        ASSERT_TRUE(SelectWorld(1150, 1150));
        EXPECT_EQ(ShownMessage(), message);
        // The world selection still reveals at 1150, 1150 whatever happened to the save.
        EXPECT_EQ(MaskAt(1150, 1150), 0);
        if (!message.empty()) {
            EXPECT_EQ(MaskAt(1300, 1230), 255);  // a fresh mask
        }
        // The mask as played, compared after the save is written and read back.
        const std::vector<uint8_t> played = driver->account->mask;
        driver.reset();
        // Writing the save on teardown must not end in an error box.
        EXPECT_TRUE(fake.boxes.empty());

        std::vector<uint32_t> kept;
        std::istringstream ids(expect["kept"]);
        for (uint32_t id; ids >> id;) kept.push_back(id);
        // Only the intact folder expects no backup; every other one must keep the damaged file
        // byte for byte as Veltor.game.bak.
        const bool damaged = folder.filename() != "intact";
        EXPECT_EQ(fs::exists("data/Veltor.game.bak"), damaged);
        if (damaged) {
            EXPECT_EQ(ReadBytes("data/Veltor.game.bak"), ReadBytes(original));
        }
        // Account 8's unreadable record must be written out exactly as it was stored.
        if (folder.filename() == "other-account-damaged") {
            EXPECT_EQ(StoredRecord("data/Veltor.game", 8), StoredRecord(original.c_str(), 8));
        }
        // No temporary file may be left behind after a save.
        EXPECT_FALSE(fs::exists("data/Veltor.game.new"));

        // Reloading lists exactly the kept accounts, and the played mask comes back unchanged.
        Start();
        EXPECT_EQ(AccountIds(*driver), kept);
        ASSERT_TRUE(driver->SetMap(Selection(1, worldKey, 0, 0, 1150, 1150)));
        EXPECT_EQ(driver->account->mask, played);
        driver.reset();
    }
}

// The save disappears after Start but before the world selection, so opening the account reports a
// load failure.
TEST_F(MapDriverTest, ASaveRemovedWhileRunningIsReportedAndWrittenAnew) {
    CopyDataFile(MAP_TESTDATA "/save/intact/Veltor.game", "Veltor.game");
    core->accountId = 7;
    Start();
    fs::remove("data/Veltor.game");
    ASSERT_TRUE(SelectWorld(1150, 1150));
    EXPECT_EQ(ShownMessage(), "Failed to load \"Veltor.game\".");
    // Teardown writes a new save without an error box, and with no damaged file there is no
    // backup.
    driver.reset();
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_FALSE(fs::exists("data/Veltor.game.bak"));

    Start();
    EXPECT_EQ(AccountIds(*driver), (std::vector<uint32_t>{7}));
}

// A directory where the temporary file would go makes the save fail on teardown: one error box,
// and the old file stays byte for byte.
TEST_F(MapDriverTest, ASaveThatCannotBeWrittenLeavesTheOldOneAndSaysSo) {
    const std::string original = MAP_TESTDATA "/save/intact/Veltor.game";
    CopyDataFile(original, "Veltor.game");
    core->accountId = 7;
    Start();
    ASSERT_TRUE(SelectWorld(1150, 1150));
    fs::create_directories("data/Veltor.game.new");  // the temporary file cannot be made
    driver.reset();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Failed to save \"Veltor.game\".");
    EXPECT_EQ(fake.boxes[0].title, "Veltor - Error");
    EXPECT_EQ(ReadBytes("data/Veltor.game"), ReadBytes(original));
}

// With only map 2 selected no account was opened, so teardown writes no save.
TEST_F(MapDriverTest, NoSaveIsWrittenUnlessTheWorldMapWasSelected) {
    Start();
    ASSERT_TRUE(driver->SetMap(Selection(2, SampleMapKeys()[2], 0, 0, 1110, 1070)));
    driver.reset();
    EXPECT_FALSE(fs::exists("data/Veltor.game"));

    // An existing save is left unchanged when the world map is never selected.
    CopyDataFile(MAP_TESTDATA "/save/intact/Veltor.game", "Veltor.game");
    Start();
    driver.reset();
    EXPECT_EQ(ReadBytes("data/Veltor.game"), ReadBytes(MAP_TESTDATA "/save/intact/Veltor.game"));
}

// One session of mapcases.py's scenario. With VELTOR_MAPSAVE_DIR set (the end-to-end test
// tests/e2e/test_map_save.py) the session's data comes from there and the save it wrote goes
// back there as written.game, for the tools' reader to check.
TEST_F(MapDriverTest, SessionScenarioSaveReadsBack) {
    // With the variable set, the scenario reads its data from that directory and copies the
    // written save back there.
    const char* exportDir = std::getenv("VELTOR_MAPSAVE_DIR");
    const std::string source = exportDir ? exportDir : MAP_TESTDATA "/scenario";
    CopyDataFile(source + "/Veltor.maps", "Veltor.maps");
    CopyDataFile(source + "/Veltor.game", "Veltor.game");
    Start();
    // moves.txt tags: account and light set state, select chooses a map and position, move
    // reveals; other tags are ignored.
    for (const std::string& line : ReadLines(source + "/moves.txt")) {
        SCOPED_TRACE(line);
        std::istringstream words(line);
        std::string tag, hex;
        words >> tag;
        unsigned id, x, y;
        int page, part;
        if (tag == "account") {
            words >> core->accountId;
        } else if (tag == "light") {
            words >> world->weather->lightValue;
        } else if (tag == "select") {
            // A select both sets the map and updates the position, so the reveal happens where it
            // lands.
            ASSERT_TRUE(words >> id >> hex >> page >> part >> x >> y);
            const MapSelection selection =
                Selection(uint16_t(id), KeyFromHex(hex), page, part, uint16_t(x), uint16_t(y));
            ASSERT_TRUE(driver->SetMap(selection));
            ASSERT_TRUE(driver->UpdatePosition(selection));
        } else if (tag == "move") {
            // page and part are read only to consume the line; Move uses x and y.
            ASSERT_TRUE(words >> page >> part >> x >> y);
            ASSERT_TRUE(Move(uint16_t(x), uint16_t(y)));
        }
    }
    ASSERT_NE(driver->account, nullptr);
    const std::vector<uint8_t> played = driver->account->mask;
    const size_t accounts = driver->accounts.size();
    driver.reset();
    // Teardown has written data/Veltor.game, which is exported as written.game.
    if (exportDir)
        fs::copy_file("data/Veltor.game", source + "/written.game",
                      fs::copy_options::overwrite_existing);

    // Reloading must give the same account count and the same played mask.
    Start();
    EXPECT_EQ(driver->accounts.size(), accounts);
    ASSERT_TRUE(driver->SetMap(Selection(1, worldKey, 0, 0, 1100, 1100)));
    EXPECT_EQ(driver->account->mask, played);
}

// --- Composition -----------------------------------------------------------------------------

class MapComposition : public MapDriverTest {
protected:
    // The recording driver is installed before Start so the driver objects are made through it.
    void SetUp() override {
        MapDriverTest::SetUp();
        RecordingDriver::Install();
        Start();
        EXPECT_TRUE(SelectWorld(1100, 1100));
        // Name the records in the log: targets 1 to 3, the world pages 10 to 12, the brush 13.
        driver->mapTarget->user = 1;
        driver->cloudTarget1->user = 2;
        driver->cloudTarget2->user = 3;
        driver->baseImage->user = 10;
        driver->cloudImage1->user = 11;
        driver->cloudImage2->user = 12;
        driver->brushImage->user = 13;
        // Discards the setup's log so each test sees only its own calls.
        RecordingDriver::Take();
    }
};

// The frames and drawing of a log: without the checks whether targets were lost and without
// the driver objects made again on demand.
std::vector<std::string> Drawing(const std::vector<std::string>& log) {
    // Keeps every line except those starting with "Create" or "CheckTarget".
    std::vector<std::string> drawing;
    for (const std::string& line : log)
        if (line.rfind("Create", 0) != 0 && line.rfind("CheckTarget", 0) != 0)
            drawing.push_back(line);
    return drawing;
}

// Base page, cloud layer 1, the shadow (cloud layer 2 tinted and shifted by 10, 10), then cloud
// layer 2 itself.
TEST_F(MapComposition, TheMapIsTheBasePageUnderBothCloudLayersAndTheShadow) {
    driver->Render();
    EXPECT_EQ(Drawing(RecordingDriver::Take()),
              (std::vector<std::string>{"BeginFrame(rt:1)", "DrawImage(0,0,img:10)",
                                        "DrawTarget(0,0,rt:2)",
                                        "DrawTargetTinted(10,10,0x64000000,rt:3)",
                                        "DrawTarget(0,0,rt:3)", "EndFrame()"}));
    // With the clouds hidden only the base page is drawn.
    driver->cloudShown = 0;
    driver->Render();
    EXPECT_EQ(
        Drawing(RecordingDriver::Take()),
        (std::vector<std::string>{"BeginFrame(rt:1)", "DrawImage(0,0,img:10)", "EndFrame()"}));
}

// The brush is 81 wide and centred on the player: 1150 - 1000 - 40 = 110 and 1120 - 1000 - 40 =
// 80.
TEST_F(MapComposition, AMoveDrawsTheBrushOnBothCloudTargetsThenRecomposes) {
    ASSERT_TRUE(Move(1150, 1120));
    const std::vector<std::string> log = Drawing(RecordingDriver::Take());
    // Six calls draw the brush on both cloud targets, and six more recompose the map.
    ASSERT_EQ(log.size(), 12u);
    const std::vector<std::string> start(log.begin(), log.begin() + 6);
    EXPECT_EQ(start, (std::vector<std::string>{"BeginFrame(rt:2)", "DrawImageMin(110,80,img:13)",
                                               "EndFrame()", "BeginFrame(rt:3)",
                                               "DrawImageMin(110,80,img:13)", "EndFrame()"}));
    EXPECT_EQ(log[6], "BeginFrame(rt:1)");
}

TEST_F(MapComposition, LostTargetsAreRedrawnFromTheMask) {
    // After the release, Render must refill each cloud target in white and redraw its cloud image.
    GFX_ReleaseDriverObjects();  // a device loss: every target's contents are gone
    RecordingDriver::Take();
    driver->Render();
    const std::vector<std::string> log = Drawing(RecordingDriver::Take());
    ASSERT_GE(log.size(), 8u);
    const std::vector<std::string> clouds(log.begin(), log.begin() + 8);
    EXPECT_EQ(clouds,
              (std::vector<std::string>{"BeginFrame(rt:2)", "FillRect(0,0,360,240,0xFFFFFFFF,0x3)",
                                        "DrawImageMin(0,0,img:11)", "EndFrame()",
                                        "BeginFrame(rt:3)", "FillRect(0,0,360,240,0xFFFFFFFF,0x3)",
                                        "DrawImageMin(0,0,img:12)", "EndFrame()"}));
    // The cloud images carry the mask again: layer 1 as its alpha, layer 2 at most the mask.
    const uint32_t* fog = driver->cloudImage1->pixels;
    const uint32_t* clouds2 = driver->cloudImage2->pixels;
    for (size_t i = 0; i < driver->account->mask.size(); ++i) {
        ASSERT_EQ(fog[i] >> 24, driver->account->mask[i]) << i;
        ASSERT_LE(clouds2[i] >> 24, driver->account->mask[i]) << i;
    }
}

// 81 x 81 is the radius of 40 on each side of a centre cell: alpha is 0 at the centre (40, 40),
// 0x7F at distance 20 and 0xFF at 40 and in the corner.
TEST_F(MapComposition, TheBrushIsWhiteWithTheRevealAsAlpha) {
    const GfxImage* brush = driver->brushImage;
    ASSERT_EQ(brush->width, 81);
    ASSERT_EQ(brush->height, 81);
    EXPECT_EQ(brush->pixels[40 * 81 + 40], 0x00FFFFFFu);
    EXPECT_EQ(brush->pixels[40 * 81 + 60], 0x7FFFFFFFu);
    EXPECT_EQ(brush->pixels[40 * 81 + 80], 0xFFFFFFFFu);
    EXPECT_EQ(brush->pixels[0], 0xFFFFFFFFu);
    // The colour bits are white everywhere; only alpha varies.
    for (int i = 0; i < 81 * 81; ++i) ASSERT_EQ(brush->pixels[i] & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace

// The journal's markers go onto the selected part, relative to its world origin, numbered by
// their journal record; with no part selected nothing is placed.
TEST_F(MapDriverTest, JournalMarkersArePlacedOnTheSelectedPart) {
    Start();
    // The core's map driver is swapped for the test's one here and put back at the end.
    MapDriver* const started = core->mapDriver;
    core->mapDriver = driver.get();
    QuestLine line{};
    line.title = "Mill";
    line.markers = {{uint16_t(WorldX0 + 5), uint16_t(WorldY0 + 7), 6, "Mill"}};
    core->quests.push_back({1, 1, "Mill", {line}, 0, {1}});

    // Updating before the world selection places nothing on the part selected afterwards.
    core->UpdateQuestMarkers();
    ASSERT_TRUE(SelectWorld(1100, 1100));
    const MapPart* part = driver->SelectedPart();
    EXPECT_TRUE(part->journalMarkers.empty());

    core->UpdateQuestMarkers();
    // A second update rebuilds the list, so there is still one marker.
    core->UpdateQuestMarkers();  // rebuilt, not appended
    ASSERT_EQ(part->journalMarkers.size(), 1u);
    const MapLabel& label = part->journalMarkers[0];
    // Numbered 1 by its journal record.
    EXPECT_EQ(label.id, 1);
    // The position is made relative to the part's world origin; for a part starting at 1000, 1000
    // it is 5, 7.
    EXPECT_EQ(label.x, uint16_t(WorldX0 + 5 - part->worldRect.x0));
    EXPECT_EQ(label.y, uint16_t(WorldY0 + 7 - part->worldRect.y0));
    EXPECT_EQ(label.icon, 6);
    EXPECT_EQ(label.text, "Mill");
    EXPECT_EQ(label.flag, 1);
    core->mapDriver = started;
}
