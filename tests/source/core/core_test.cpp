/*
 * Tests for Core's start-up and shut-down, run against fakes instead of real platform calls.
 * FakePlatform records message boxes and graphics-driver requests, and TemporaryFolder holds the
 * data files that WriteStartupData writes from a map of file names to versions. Each test sets
 * these up before it constructs Core, because the constructor reads the files and calls the
 * platform hooks. A failed start throws ProgramExit and is followed by DiscardFailedStart. A
 * successful start ends with deleting the Core and then calling DrainMessages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/core.h"
#include "driver/gfxdriver.h"
#include "support/loopbackserver.h"
#include "support/startup.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Builds a Core for the running executable with its window hidden. patchedFlag goes straight to
// the constructor; the notice tests pass 1 to get the "Patched" box.
Core* StartCore(uint8_t patchedFlag = 0) {
    return new Core(GetModuleHandleA(nullptr), SW_HIDE, patchedFlag);
}

// With all eight files present, start-up leaves exactly one window, the active main screen. It
// also registers the window class and title that the failure tests below depend on, and it shows
// no platform box.
TEST(StartUp, ReadsEveryDataFileAndShowsTheMainScreen) {
    FakePlatform fake;
    TemporaryFolder folder;
    WriteStartupData(StartupDataVersions());
    Core* core = StartCore();

    EXPECT_EQ(core->dataVersion, 255u);  // one bit from each of the eight files
    EXPECT_EQ(core->clientVersion, 0u);  // test programs carry no version resource
    EXPECT_EQ(core->steamReady, 0);
    EXPECT_EQ(core->display.engine, DriverOpenGL);
    ASSERT_EQ(core->statusEffects.size(), 31u);
    EXPECT_EQ(core->statusEffects[6].name, "Fighting");
    EXPECT_EQ(core->statusEffects[30].name, "Blessed");
    ASSERT_EQ(core->windows.size(), 1u);
    EXPECT_EQ(core->windows[0]->typeId, 1u);  // the main screen
    EXPECT_EQ(core->activeWindow, core->windows[0]);

    char className[32], title[32];
    GetClassNameA(core->hwnd, className, sizeof className);
    GetWindowTextA(core->hwnd, title, sizeof title);
    EXPECT_STREQ(className, "Quarvel");
    EXPECT_STREQ(title, "Veltor");
    EXPECT_TRUE(fake.boxes.empty());

    delete core;
    DrainMessages();
}

// One parameter case: the data file left out, and the exact text its error box must show.
struct MissingFile {
    const char* name;
    const char* message;
};

class MissingDataFile : public ::testing::TestWithParam<MissingFile> {};

// Each case erases one name before the files are written, so only that file is missing. The
// messages show that shapes and data are looked for under data/ and the other six files at the
// folder root.
TEST_P(MissingDataFile, EndsStartUpWithAnErrorBox) {
    FakePlatform fake;
    TemporaryFolder folder;
    auto versions = StartupDataVersions();
    versions.erase(GetParam().name);
    WriteStartupData(versions);

    try {
        StartCore();
        FAIL() << "start-up went on without " << GetParam().name;
    } catch (const ProgramExit& exit) {
        EXPECT_NE(exit.code, 0u);
    }
    // Runs after the throw has been caught and before any assertion, on every failed-start path in
    // this file.
    DiscardFailedStart();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].title, "Veltor - Error");
    EXPECT_EQ(fake.boxes[0].text, GetParam().message);
    // No owner window is expected, since start-up failed before any window could own the box.
    EXPECT_EQ(fake.boxes[0].owner, nullptr);
    EXPECT_EQ(fake.boxes[0].type, UINT(MB_OK));
}

INSTANTIATE_TEST_SUITE_P(
    EveryFile, MissingDataFile,
    ::testing::Values(MissingFile{"Veltor.shapes", "Failed to load \"data/Veltor.shapes\"."},
                      MissingFile{"Veltor.data", "Failed to load \"data/Veltor.data\"."},
                      MissingFile{"Veltor.maps", "Failed to load \"Veltor.maps\"."},
                      MissingFile{"Veltor.books", "Failed to load \"Veltor.books\"."},
                      MissingFile{"Veltor.quests", "Failed to load \"Veltor.quests\"."},
                      MissingFile{"Veltor.skin", "Failed to load \"Veltor.skin\"."},
                      MissingFile{"Veltor.font", "Failed to load \"Veltor.font\"."},
                      MissingFile{"Veltor.spells", "Failed to load \"Veltor.spells\"."}));

// When messageBox reports failure with -1, the same title and text are written to the error output
// as "title: text" followed by a newline.
TEST(StartUp, AnErrorBoxThatCannotBeShownLeavesItsTextOnTheErrorOutput) {
    FakePlatform fake;
    // The box cannot be made: there is no display to show it on.
    platform.messageBox = [](HWND, const char*, const char*, UINT) { return -1; };
    TemporaryFolder folder;
    auto versions = StartupDataVersions();
    versions.erase("Veltor.skin");
    WriteStartupData(versions);

    ::testing::internal::CaptureStderr();
    EXPECT_THROW(StartCore(), ProgramExit);
    const std::string output = ::testing::internal::GetCapturedStderr();
    DiscardFailedStart();
    EXPECT_EQ(output, "Veltor - Error: Failed to load \"Veltor.skin\".\n");
}

// OpenGL is requested first. When it fails, DirectX is requested next, and both the loaded driver
// and display.engine report DirectX.
TEST(StartUp, FallsBackToTheOtherDriverWhenTheConfiguredOneFails) {
    FakePlatform fake;
    TemporaryFolder folder;
    WriteStartupData(StartupDataVersions());
    fake.drivers[DriverOpenGL] = DriverOutcome::Fails;
    Core* core = StartCore();

    EXPECT_EQ(fake.driverRequests, (std::vector<uint32_t>{DriverOpenGL, DriverDirectX}));
    EXPECT_EQ(LoadedDriverId(), DriverDirectX);
    EXPECT_EQ(core->display.engine, DriverDirectX);
    delete core;
    DrainMessages();
}

// With no driver available, both are still tried in the same order before the driver error box
// ends start-up.
TEST(StartUp, WithoutAnyDriverEndsWithTheDriverErrorBox) {
    FakePlatform fake;
    TemporaryFolder folder;
    WriteStartupData(StartupDataVersions());
    fake.drivers.clear();

    try {
        StartCore();
        FAIL() << "start-up went on without a graphics driver";
    } catch (const ProgramExit& exit) {
        EXPECT_NE(exit.code, 0u);
    }
    DiscardFailedStart();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].title, "Veltor - Graphic Driver Error");
    EXPECT_EQ(fake.driverRequests, (std::vector<uint32_t>{DriverOpenGL, DriverDirectX}));
}

// RegisterClassA fails for a name already registered with the same instance. The ASSERT makes sure
// this registration succeeded, so the later failure is Core's own.
TEST(StartUp, AWindowClassThatCannotBeRegisteredIsFatal) {
    FakePlatform fake;
    TemporaryFolder folder;
    WriteStartupData(StartupDataVersions());
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = GetModuleHandleA(nullptr);
    taken.lpszClassName = "Quarvel";
    ASSERT_NE(RegisterClassA(&taken), 0);

    EXPECT_THROW(StartCore(), ProgramExit);
    DiscardFailedStart();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Failed to register class.");
    EXPECT_EQ(fake.boxes[0].title, "Veltor - Error");
}

// name becomes the test-name suffix. A false winsockStarts replaces the startWinsock hook with one
// that fails.
struct StartupNotice {
    const char* name;
    uint8_t patchedFlag;
    bool winsockStarts;
    const char* title;
    const char* text;
};

class StartupNotices : public ::testing::TestWithParam<StartupNotice> {};

// Start-up's notices are status boxes over the main screen; start-up goes on behind them.
TEST_P(StartupNotices, ShowAStatusBoxOverTheMainScreen) {
    const StartupNotice& c = GetParam();
    FakePlatform fake;
    TemporaryFolder folder;
    WriteStartupData(StartupDataVersions());
    if (!c.winsockStarts) platform.startWinsock = [] { return false; };
    Core* core = StartCore(c.patchedFlag);

    // A notice does not stop start-up. The main screen stays at index 0, the status box follows at
    // index 1, and no platform box appears.
    ASSERT_EQ(core->windows.size(), 2u);
    EXPECT_EQ(core->windows[0]->typeId, 1u);  // the main screen
    auto* box = dynamic_cast<Status*>(core->windows[1]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, c.title);
    EXPECT_EQ(box->text, c.text);
    EXPECT_EQ(box->kind, 0);
    EXPECT_TRUE(fake.boxes.empty());
    delete core;
    DrainMessages();
}

// Two cases: patched flag 1 gives the "Patched" box, and a Winsock failure gives the "Internet"
// box. The lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(Notices, StartupNotices,
                         ::testing::Values(StartupNotice{"Patched", 1, true, "Patched",
                                                         "Veltor has successively been patched."},
                                           StartupNotice{"NoWinsock", 0, false, "Internet",
                                                         "Failed to initialise WSA."}),
                         [](const ::testing::TestParamInfo<StartupNotice>& info) {
                             return std::string(info.param.name);
                         });

// FatalError must never return. It shows an ownerless MB_OK box with the given text and throws
// ProgramExit with a nonzero code.
TEST_F(StartedCore, FatalErrorShowsTheTextAndEndsWithAFailureCode) {
    try {
        core->FatalError("Invalid book id.");
        FAIL() << "FatalError returned";
    } catch (const ProgramExit& exit) {
        EXPECT_NE(exit.code, 0u);
    }
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Invalid book id.");
    EXPECT_EQ(fake.boxes[0].title, "Veltor - Error");
    EXPECT_EQ(fake.boxes[0].owner, nullptr);
    EXPECT_EQ(fake.boxes[0].type, UINT(MB_OK));
}

// A second AddFont under the same id overwrites the first. Looking up an unknown id returns null
// but leaves an entry behind, as the count check shows.
TEST_F(StartedCore, AddFontReplacesAnEntryAndUnknownIdsGiveNull) {
    // Stand-in pointers: the fonts are only stored and compared here, never used.
    int first = 0, second = 0;
    Font* a = reinterpret_cast<Font*>(&first);
    Font* b = reinterpret_cast<Font*>(&second);
    core->AddFont(7, a);
    EXPECT_EQ(core->GetFont(7), a);
    core->AddFont(7, b);
    EXPECT_EQ(core->GetFont(7), b);
    EXPECT_EQ(core->GetFont(99), nullptr);
    EXPECT_EQ(core->fonts.count(99), 1u);  // the look-up leaves an empty entry
    // Removes the entry that points at locals of this test before the fixture's Core outlives
    // them.
    core->fonts.erase(7);
}

TEST_F(StartedCore, ToggleStatusShownFlipsKnownIndexesOnly) {
    // Index 3 starts shown: the first toggle gives 0 and the second gives 1 again.
    core->ToggleStatusShown(3);
    EXPECT_EQ(core->statusEffects[3].shown, 0);
    core->ToggleStatusShown(3);
    EXPECT_EQ(core->statusEffects[3].shown, 1);
    // 31 equals the table size, so the call changes nothing and does not grow the table.
    core->ToggleStatusShown(31);  // past the table: nothing
    EXPECT_EQ(core->statusEffects.size(), 31u);
}

// Records what still exists when a window of the list is deleted at shut-down.
struct ShutdownProbe : Window {
    bool* shapesAlive;
    explicit ShutdownProbe(Core* owner, bool* shapesAlive) : shapesAlive(shapesAlive) {
        core = owner;
    }
    // Runs while Core deletes its window list. It records whether shapes was still non-null at
    // that moment.
    ~ShutdownProbe() override { *shapesAlive = core->shapes != nullptr; }
};

// shapesAlive starts false, so only the probe's destructor can make it true. A pass therefore
// shows that Core deleted the added window, and that it did so while shapes was still set.
TEST(Shutdown, DeletesTheWindowsBeforeTheShapeTable) {
    FakePlatform fake;
    TemporaryFolder folder;
    WriteStartupData(StartupDataVersions());
    Core* core = StartCore();
    bool shapesAlive = false;
    core->AddWindow(new ShutdownProbe(core, &shapesAlive));
    delete core;
    DrainMessages();
    EXPECT_TRUE(shapesAlive);
}

}  // namespace

namespace {

// The test client connects at once, and takes avatar auto_character and leaves the next one for
// the next client, also after this client writes its settings again at exit. Its server is the
// test's own: one on the settings' default port may be another program's.
TEST(StartUp, TestClientAdvancesTheAvatarForTheNextRun) {
    FakePlatform fake;
    TemporaryFolder folder;
    LoopbackServer server;
    WriteStartupData(StartupDataVersions());
    {
        // The block closes the stream so the file is complete before Core reads it. The leading
        // spaces and CRLF line endings match how the settings file is written.
        std::ofstream config("data/Veltor.config", std::ios::binary);
        config << "      testing = true\r\n auto_username = tess\r\n auto_password = pw9\r\n"
               << "auto_character = 2\r\nauto_increment = 3\r\n"
               << "      host = 127.0.0.1\r\n      port = " << server.port << "\r\n";
    }
    Core* core = new Core(GetModuleHandleA(nullptr), SW_HIDE, 0);
    EXPECT_EQ(core->testWalker.runCharacter, 2);
    EXPECT_EQ(core->targetFps, 5u);
    // It logs in with the test account at once, to the configured server.
    EXPECT_EQ(core->login.loginName, "tess");
    EXPECT_EQ(core->login.password, "pw9");
    EXPECT_EQ(core->login.connectKind, 1u);
    EXPECT_NE(core->activeConnection, nullptr);
    bool reached = false;
    // The connection may finish after the constructor returns. Accept is therefore polled up to
    // 200 times, 5 ms apart, about one second in all.
    for (int tries = 0; tries < 200 && !reached; ++tries) {
        reached = server.Accept();
        if (!reached) Sleep(5);
    }
    EXPECT_TRUE(reached);
    delete core;
    DrainMessages();

    // Read only after the Core is deleted and messages are drained, because the settings are
    // written back at exit.
    std::ifstream written("data/Veltor.config", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("auto_character = 0\r\n"), std::string::npos) << text;
}

}  // namespace
