/*
 * Tests of the core's graphics driver switching, window sizing, fullscreen changes and cursors,
 * each run on a started core against a fake platform. ReinitDriver is checked with parameter rows
 * that give each fake driver an outcome and list the driver requests expected in order, so every
 * fallback path is traced. RealDriverSwitch puts back the real driver start, then draws an image
 * into a render target under each driver in turn to show that records made earlier still draw. The
 * Display tests set the display fields directly, call one core method, and read back the size, the
 * fullscreen flag and any Status window it opened.
 */
#include <gtest/gtest.h>

#include "core/core.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "support/startup.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// One ReinitDriver row: the driver loaded before the call, the one asked for, how each fake driver
// answers, the requests expected in order, and the driver that should end up loaded. A driver left
// out of the map does not start in these rows, as "NeitherStarts" shows.
struct DriverSwitch {
    const char* name;
    uint32_t previous;
    uint32_t requested;
    std::map<uint32_t, DriverOutcome> drivers;
    std::vector<uint32_t> attempts;
    uint32_t result;
};

class ReinitDriver : public StartedCore, public ::testing::WithParamInterface<DriverSwitch> {};

TEST_P(ReinitDriver, FallsBackToTheDriverThatWorked) {
    const DriverSwitch& c = GetParam();
    // The fake platform, the driver records and the core's engine field must all agree on the
    // previous driver before the switch.
    fake.loadedDriver = c.previous;
    fake.drivers = c.drivers;
    fake.driverRequests.clear();
    core->display.engine = c.previous;

    EXPECT_EQ(core->ReinitDriver(c.requested), c.result);
    EXPECT_EQ(fake.driverRequests, c.attempts);
    EXPECT_EQ(LoadedDriverId(), c.result);
    EXPECT_EQ(GFX_ErrorCount(), 0);  // a failed driver's errors are dropped
    // With the null driver as result, nothing is running, so the core's engine field is not
    // checked.
    if (c.result != DriverNull) {
        EXPECT_EQ(core->display.engine, c.result);
    }
}

using O = DriverOutcome;
const uint32_t DX = DriverDirectX, GL = DriverOpenGL, NUL = DriverNull;

// Example: "FailsBack" asks for DirectX while OpenGL runs; DirectX fails, so OpenGL is asked for
// again and stays. "SameDriverFailsOnce" asks for the running driver itself and makes only one
// attempt, ending on the null driver.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReinitDriver,
    ::testing::Values(
        DriverSwitch{"Switches", GL, DX, {{DX, O::Starts}, {GL, O::Starts}}, {DX}, DX},
        DriverSwitch{"FailsBack", GL, DX, {{DX, O::Fails}, {GL, O::Starts}}, {DX, GL}, GL},
        DriverSwitch{
            "QueuedErrorFailsBack", GL, DX, {{DX, O::QueuesError}, {GL, O::Starts}}, {DX, GL}, GL},
        DriverSwitch{
            "OtherIdFailsBack", DX, GL, {{GL, O::AnswersOpenGL}, {DX, O::Starts}}, {GL}, GL},
        DriverSwitch{
            "WrongIdFailsBack", GL, DX, {{DX, O::AnswersOpenGL}, {GL, O::Starts}}, {DX, GL}, GL},
        DriverSwitch{"NoneRunningTriesTheOther", NUL, DX, {{GL, O::Starts}}, {DX, GL}, GL},
        DriverSwitch{"NeitherStarts", NUL, GL, {}, {GL, DX}, NUL},
        DriverSwitch{"SameDriverFailsOnce", DX, DX, {}, {DX}, NUL}),
    [](const ::testing::TestParamInfo<DriverSwitch>& info) { return info.param.name; });

// The same switches with the real drivers on the core's window: the layer's records outlive each
// driver and draw alike under the next.
class RealDriverSwitch : public StartedCore {
protected:
    // Uses the real driver start and loaded-id hooks instead of the fake ones, so each switch
    // really creates a device on the core's window.
    void SetUp() override {
        StartedCore::SetUp();
        platform.startDriver = realPlatform.startDriver;
        platform.loadedDriverId = realPlatform.loadedDriverId;
    }
    // The image and target are deleted before the base teardown shuts the core down.
    void TearDown() override {
        GFX_DeleteImage(image);
        GFX_DeleteRenderTarget(target);
        StartedCore::TearDown();
    }

    GfxImage* image = nullptr;
    GfxRenderTarget* target = nullptr;
};

TEST_F(RealDriverSwitch, SwitchesBetweenOpenGlAndDirect3D9AndKeepsTheRecords) {
    const uint32_t pixels[2] = {0xFFFF0000, 0x800000FF};
    image = GFX_CreateImage(2, 1, pixels, 8, 0, 0);
    target = GFX_CreateRenderTarget(4, 1, 0xFF00FF00, 0, 0);
    // Going DirectX, OpenGL, DirectX means each driver in turn picks up records made while the
    // other one ran.
    for (const uint32_t code : {DriverDirectX, DriverOpenGL, DriverDirectX}) {
        ASSERT_EQ(core->ReinitDriver(code), code);
        EXPECT_EQ(core->display.engine, code);
        EXPECT_EQ(GFX_ErrorCount(), 0);
        // The 2x1 image drawn at x 1 on the 4x1 green target covers pixels 1 and 2 only, so pixels
        // 0 and 3 keep the clear colour.
        GFX_BeginFrame(target);
        GfxDriver::DrawImage(1, 0, image);
        GFX_EndFrame();
        uint32_t drawn[4] = {};
        GFX_ReadRenderTarget(target, 0, 0, 4, 1, drawn, 16);
        EXPECT_EQ(drawn[0], 0xFF00FF00u) << std::hex << code;
        EXPECT_EQ(drawn[1], 0xFFFF0000u) << std::hex << code;
        // Blue at alpha 0x80 over opaque green gives blue about 0xFF * 0x80 / 255 = 0x80 and green
        // about 0xFF - 0x80 = 0x7F; one step of rounding is allowed between the drivers.
        EXPECT_NEAR(int(drawn[2] & 0xFF), 0x80, 1) << std::hex << code;  // half blue over green
        EXPECT_NEAR(int(drawn[2] >> 8 & 0xFF), 0x7F, 1) << std::hex << code;
        EXPECT_EQ(drawn[3], 0xFF00FF00u) << std::hex << code;
    }
}

class Display : public StartedCore {};

// Every candidate mode is listed in this fixed order, and each is marked unavailable because none
// can be found at the asked depth.
TEST_F(Display, CandidateModesKeepTheirOrder) {
    core->display.depth = 7;  // no display offers this depth
    core->EnumerateDisplayModes();
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {1024, 768}, {1152, 864}, {1280, 768},  {1280, 800},  {1280, 1024}, {1366, 768},
        {1440, 900}, {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}};
    ASSERT_EQ(core->display.displayModes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(core->display.displayModes[i].width, expected[i].first);
        EXPECT_EQ(core->display.displayModes[i].height, expected[i].second);
        EXPECT_EQ(core->display.displayModes[i].unavailable, 1);
    }
}

TEST_F(Display, FullscreenTakesTheChosenAvailableMode) {
    core->display.displayModes = {{1024, 768, 0}, {1280, 1024, 0}};
    core->display.fullscreen = 1;
    // Resolution is an index into displayModes: 1 picks 1280x1024, and an available mode opens no
    // status window.
    core->display.resolution = 1;
    core->SetResolution();
    EXPECT_EQ(core->display.clientWidth, 1280u);
    EXPECT_EQ(core->display.clientHeight, 1024u);
    EXPECT_EQ(core->FindWindow(WindowType::Status), nullptr);
}

TEST_F(Display, UnavailableOrBadModeTurnsFullscreenOff) {
    // Index 0 points at an unavailable mode and index 5 is past the one-entry list; both cases end
    // in the windowed configured size.
    for (uint8_t index : {0, 5}) {
        core->display.displayModes = {{1024, 768, 1}};
        core->display.fullscreen = 1;
        core->display.resolution = index;
        core->display.configWidth = 900;
        core->display.configHeight = 700;
        core->SetResolution();
        EXPECT_EQ(core->display.fullscreen, 0);
        EXPECT_EQ(core->display.resolution, 0);
        EXPECT_EQ(core->display.clientWidth, 900u);
        EXPECT_EQ(core->display.clientHeight, 700u);
        auto* status = core->Find<Status>();
        ASSERT_NE(status, nullptr) << "index " << int(index);
        EXPECT_EQ(status->name, "Veltor");
        EXPECT_EQ(status->text, "Invalid resolution.");
        // The status is removed so the next pass finds only the one that pass opened.
        core->RemoveWindow(status);
    }
}

TEST_F(Display, WindowedSizeIsKeptForTheSettingsUnlessMaximised) {
    core->display.maximized = 0;
    // Only a normal windowed size is written to the config size: 1000x700 is kept, the maximised
    // 1280x1000 changes only the client size, and the minimised 0x0 changes neither config value.
    core->ApplyResolution(1000, 700);
    EXPECT_EQ(core->display.configWidth, 1000u);
    EXPECT_EQ(core->display.configHeight, 700u);

    core->display.maximized = 1;
    core->ApplyResolution(1280, 1000);
    EXPECT_EQ(core->display.clientWidth, 1280u);
    EXPECT_EQ(core->display.configWidth, 1000u);

    core->display.maximized = 0;
    core->ApplyResolution(0, 0);  // minimised
    EXPECT_EQ(core->display.clientWidth, 0u);
    EXPECT_EQ(core->display.configWidth, 1000u);
}

// A fullscreen the display refuses leaves the window, its size and the setting as they were.
TEST_F(Display, AFullscreenTheDisplayRefusesLeavesTheWindowAsItWas) {
    ASSERT_NE(core->screen, nullptr);
    // Depth 7 makes the display refuse the change, so ChangeScreenMode has to roll back both the
    // core's display fields and the screen's own.
    core->display.depth = 7;  // no display offers this depth
    core->display.displayModes = {{1680, 1050, 0}};
    core->display.resolution = 0;
    core->display.fullscreen = 0;
    core->display.clientWidth = 900;
    core->display.clientHeight = 700;
    core->ChangeScreenMode();
    EXPECT_EQ(core->display.fullscreen, 0);
    EXPECT_EQ(core->display.clientWidth, 900u);
    EXPECT_EQ(core->display.clientHeight, 700u);
    EXPECT_EQ(core->screen->fullscreen, 0);
    EXPECT_EQ(core->screen->width, 900u);
    EXPECT_EQ(core->screen->height, 700u);
    auto* status = core->Find<Status>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->name, "Veltor");
    EXPECT_EQ(status->text, "Failed to change screen mode.");
}

// Fullscreen at the desktop's own size: the window becomes a borderless popup over the screen,
// and the second switch brings back the framed window.
TEST_F(Display, FullscreenAtTheDesktopsSizeTakesTheScreenAndComesBack) {
    ASSERT_NE(core->screen, nullptr);
    // A mode at the desktop's own size and depth 32 is one the display accepts.
    const uint32_t desktopWidth = uint32_t(GetSystemMetrics(SM_CXSCREEN));
    const uint32_t desktopHeight = uint32_t(GetSystemMetrics(SM_CYSCREEN));
    core->display.depth = 32;
    core->display.displayModes = {{desktopWidth, desktopHeight, 0}};
    core->display.resolution = 0;
    core->display.fullscreen = 0;
    core->ChangeScreenMode();
    EXPECT_EQ(core->Find<Status>(), nullptr);
    EXPECT_EQ(core->display.fullscreen, 1);
    EXPECT_EQ(core->screen->fullscreen, 1);
    EXPECT_NE(GetWindowLongA(core->hwnd, GWL_STYLE) & WS_POPUP, 0);
    EXPECT_EQ(GetWindowLongA(core->hwnd, GWL_STYLE) & WS_CAPTION, 0);

    // A second call toggles back to windowed and restores the captioned frame style.
    core->ChangeScreenMode();
    EXPECT_EQ(core->Find<Status>(), nullptr);
    EXPECT_EQ(core->display.fullscreen, 0);
    EXPECT_EQ(GetWindowLongA(core->hwnd, GWL_STYLE) & WS_POPUP, 0);
    EXPECT_EQ(GetWindowLongA(core->hwnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
}

// Under the null driver the client size is still taken, but the config size is not stored and no
// frame is drawn, since frameCounter does not move.
TEST_F(Display, NullDriverLeavesTheLayoutAlone) {
    fake.loadedDriver = DriverNull;
    const uint32_t ticks = core->frameCounter;
    core->ApplyResolution(1000, 700);
    EXPECT_EQ(core->display.clientWidth, 1000u);
    EXPECT_NE(core->display.configWidth, 1000u);
    EXPECT_EQ(core->frameCounter, ticks);
}

TEST_F(Display, SystemCursorsWhenTheCustomCursorIsOff) {
    core->options.cursor = 0;
    // With the custom cursor off, indices 0 to 3 map to system cursors, and an index outside them,
    // such as 9, falls back to the arrow.
    EXPECT_EQ(core->LoadCursor(0), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(core->LoadCursor(1), LoadCursorA(nullptr, IDC_CROSS));
    EXPECT_EQ(core->LoadCursor(2), LoadCursorA(nullptr, IDC_SIZENS));
    EXPECT_EQ(core->LoadCursor(3), LoadCursorA(nullptr, IDC_SIZEALL));
    EXPECT_EQ(core->LoadCursor(9), LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace
