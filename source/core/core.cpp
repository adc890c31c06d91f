/*
 * Builds and tears down the client's application object. The constructor hands everything to Init,
 * which clears the shared pointers and start values, then creates the settings, sprite data,
 * renderer and map driver. After that it loads the data tables, picks the display mode, creates
 * the main window and starts graphics, skin, fonts and spells, and finally shows the window. In
 * test-walker mode Init also logs in at once. The destructor frees the same objects in an order
 * where everything that draws goes before the shape table and the fonts.
 */
#include "core/core.h"

#include "assets/mapdriver.h"
#include "assets/shapes.h"
#include "core/config.h"
#include "core/errorbox.h"
#include "core/platform.h"
#include "core/screen.h"
#include "core/version.h"
#include "driver/gfxcore.h"
#include "net/steam.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/toolkit/window.h"
#include "world/spell.h"
#include "world/world.h"

namespace {

// AddStatusEffectName gives each entry its position as its id, so the order here is the id order
// and entry 0 is the empty name.
const char* const StatusEffectNames[] = {"",
                                         "Electrified",
                                         "Hasted by buff",
                                         "Paralysed",
                                         "Burning",
                                         "Poisoned",
                                         "Fighting",
                                         "Bleeding",
                                         "Sedative",
                                         "Drunk",
                                         "Frightened",
                                         "PVP-enabled area",
                                         "Sword (unused)",
                                         "Hasted by equipment",
                                         "Slowed by buff",
                                         "Slowed by equipment",
                                         "Defense buff",
                                         "Defense debuff",
                                         "Magic damage buff",
                                         "Magic damage debuff",
                                         "Physical damage buff",
                                         "Physical damage debuff",
                                         "Cursed",
                                         "Frozen",
                                         "Stunned",
                                         "Hungry",
                                         "Regeneration Buff",
                                         "Regeneration Debuff",
                                         "Recently in PVP combat",
                                         "Movement constrained",
                                         "Blessed"};

}  // namespace

Core::Core(HINSTANCE hInstance, int32_t nCmdShow, uint8_t patchedFlag)
    : hInstance(hInstance), nCmdShow(nCmdShow), patchedFlag(patchedFlag) {
    Init();
}

// Covers the session, login and measurement fields; Init clears the window and connection pointers
// itself. fpsWindowStart takes the current clock so the first frame-rate window starts now rather
// than at zero.
void Core::ResetDefaults() {
    clientVersion = 0;
    dataVersion = 0;
    steamEnabled = 1;
    steamReady = 0;
    drag.useItemX = drag.dropX = 4;
    drag.useItemY = drag.dropY = 4;
    drag.useItemZ = drag.dropZ = 7;
    login.connectKind = 0;
    login.loginName.clear();
    login.password.clear();
    latency.pingTimes.clear();
    latency.pingSamples.clear();
    latency.lastPingSent = 0;
    frameCounter = 0;
    fpsFrames = 0;
    frameTimeMs = 0;
    fpsWindowStart = WallClockMs();
    fps = 0;
    fpsText = "0";
    frameTimes.clear();
    frameStats = {};
    display.driverFlags = 0;
    screenshotDeadline = 0;
    screenshotBusy = 0;
    testWalker = {};
    hp = maxHp = 0;
    nobleDaysLeft = 0;
    gameHalted = 0;
    accountId = 0;
    followTarget = nullptr;
}

// Pointers are nulled before anything is created, so a FatalError partway through leaves no stale
// pointers for the destructor.
void Core::Init() {
    pressedButton = nullptr;
    activeWindow = focusedInput = nullptr;
    connection1 = connection2 = activeConnection = nullptr;
    world = nullptr;
    player = nullptr;
    consoleWindow = leftPanel = fieldWindow = equipmentWindow = rightPanel = paneltopWindow =
        nullptr;
    containerPanel = nullptr;
    drag.dragTo = drag.dragFrom = nullptr;
    targetingSpell = nullptr;
    targets.clear();
    inGame = latency.pingOutstanding = screenshotPending = 0;
    for (uint8_t& mode : inputModes) mode = 0;
    steamReady = 0;
    steamEnabled = 1;
    display.maximized = 0;
    frameSkipped = 0;

    ResetDefaults();
    RegisterBoxAnswers();
    // Must follow ResetDefaults, which sets clientVersion to 0.
    clientVersion = ReadClientVersion();
    InitStatusEffects();
    config = new Config(this, "data/Veltor.config");
    shapes = new Shapes(this);
    render = new Render(this);
    // steamEnabled is set to 1 just above, so only code running once Config exists can switch
    // Steam off before this check.
    if (steamEnabled) steamReady = Steam::Start();
    mapDriver = new MapDriver(this);
    CreateInterfaceItems();
    LoadBooksIndex();
    LoadQuests();

    EnumerateDisplayModes();
    SetResolution();
    // Uses the sizes and depth that SetResolution has just filled in, so it must come after it.
    screen = new Screen(this, display.clientWidth, display.clientHeight, display.depth,
                        display.fullscreen);
    if (!screen->RegisterClass(hInstance)) FatalError("Failed to register class.");
    if (!screen->PrepareScreen()) FatalError("Failed to prepare screen.");
    hwnd = screen->CreateMainWindow(hInstance);
    if (!hwnd) FatalError("Failed to create window.");

    // GFX_Bind needs the window handle, and the skin and fonts need a running driver, so this
    // order holds.
    StartGraphics();
    render->LoadSkin();
    render->LoadFonts();
    LoadSpells();
    LeaveGame();
    if (patchedFlag) ShowStatus("Patched", "Veltor has successively been patched.");
    StartWinsock();
    ShowWindow(hwnd, display.maximized ? SW_SHOWMAXIMIZED : nCmdShow);
    UpdateWindow(hwnd);

    if (testWalker.testing) {
        targetFps = 5;
        login.loginName = testWalker.autoUsername;
        login.password = testWalker.autoPassword;
        testWalker.runCharacter = testWalker.autoCharacter;
        // With autoCharacter 2 and autoIncrement 3, this run logs in as 2 and the settings store
        // 0. The int64_t sum keeps the +1 from overflowing at INT32_MAX.
        if (testWalker.autoIncrement != 0) {
            // The next test client takes the next avatar, also when this one writes the
            // settings again at exit; this run keeps its own.
            testWalker.autoCharacter = static_cast<int32_t>(
                (int64_t(testWalker.autoCharacter) + 1) % testWalker.autoIncrement);
            config->Write();
        }
        login.connectKind = 1;
        Connect(0);
    }
}

// Each interface item is built from a shape id of the sprite data's header list.
void Core::CreateInterfaceItems() {
    // Each item's shape id is the sprite header's value at headerIndex, and x and y place it in
    // its grid.
    auto build = [this](uint32_t headerIndex, uint16_t x, uint16_t y) {
        return new Item(this, shapes->GetHeaderValue(headerIndex), 0, x, y, 0, 1, 0);
    };
    for (uint32_t i = 0; i < 3; ++i) interfaceItems.single[i] = build(i, 0, 0);
    // When header value 5 is zero, slot 3 shares slot 1's item rather than owning one.
    interfaceItems.single[3] =
        shapes->GetHeaderValue(5) ? build(5, 0, 0) : interfaceItems.single[1];
    for (uint16_t i = 0; i < 4; ++i) {
        for (uint16_t j = 0; j < 4; ++j) {
            interfaceItems.gridA[i][j] = build(4, i, j);
            interfaceItems.gridB[i][j] = build(6, i, j);
        }
    }
}

// Binds the graphics layer and starts the configured driver, or the other one when it fails.
void Core::StartGraphics() {
    GFX_Bind(hwnd);
    // DriverNull is returned only when neither engine started, and ExitWithErrorBox ends the
    // program there.
    if (ReinitDriver(display.engine) == DriverNull) {
        ExitWithErrorBox("Failed to start a graphics driver.", "Veltor - Graphic Driver Error");
    }
}

// Networking is optional: without Winsock 2 the client still starts.
void Core::StartWinsock() {
    if (!platform.startWinsock()) ShowStatus("Internet", "Failed to initialise WSA.");
}

// Everything that draws or refers to sprites goes before the shape table and the fonts.
Core::~Core() {
    // Spells and windows go first, while the renderer, shapes and fonts they may refer to still
    // exist.
    for (Spell* spell : spells) delete spell;
    spells.clear();
    DeleteWindowsExcept(nullptr);
    DeleteClosedWindows();
    activeWindow = focusedInput = nullptr;

    // Slot 3 may be the same object as slot 1, so it is deleted only when it is its own item;
    // otherwise that item would be deleted twice.
    if (interfaceItems.single[3] != interfaceItems.single[1]) delete interfaceItems.single[3];
    for (uint32_t i = 0; i < 3; ++i) delete interfaceItems.single[i];
    for (auto& row : interfaceItems.gridA)
        for (Item* item : row) delete item;
    for (auto& row : interfaceItems.gridB)
        for (Item* item : row) delete item;
    // Nulls every pointer just freed, so nothing left in interfaceItems points to a deleted item.
    interfaceItems = {};

    delete render;
    render = nullptr;
    delete mapDriver;
    mapDriver = nullptr;
    delete screen;
    screen = nullptr;
    // Connections close before the world is deleted and before Steam and the graphics layer shut
    // down.
    CloseConnection(0);
    DeleteClosedConnections();
    DeleteWorld();
    delete shapes;
    shapes = nullptr;
    delete config;
    config = nullptr;

    Steam::Shutdown();
    for (auto& entry : fonts) delete entry.second;
    fonts.clear();
    ClearSessionLists();
    GFX_Unload();
    // The window is destroyed only after GFX_Unload has released the graphics bound to it.
    if (hwnd) DestroyWindow(hwnd);
    hwnd = nullptr;
    UnregisterClassA("Quarvel", hInstance);
}

void Core::FatalError(const std::string& text) { ExitWithErrorBox(text.c_str(), "Veltor - Error"); }

// operator[] inserts a null entry for an unknown id, so the result is null instead of an
// exception.
Font* Core::GetFont(uint32_t id) { return fonts[id]; }

void Core::AddFont(uint32_t id, Font* font) { fonts[id] = font; }

void Core::InitStatusEffects() {
    for (const char* name : StatusEffectNames) AddStatusEffectName(name);
}

void Core::AddStatusEffectName(const std::string& name) {
    statusEffects.push_back({static_cast<uint32_t>(statusEffects.size()), name, 1, 0});
}

void Core::ToggleStatusShown(uint32_t index) {
    // An index outside the list is ignored; the XOR turns 0 into 1 and 1 into 0.
    if (index < statusEffects.size()) statusEffects[index].shown ^= 1;
}

void Core::SetHost(const std::string& text) { login.host = text; }
void Core::SetPort(const std::string& text) { login.port = text; }
void Core::SetLanguage(const std::string& text) { language = text; }
