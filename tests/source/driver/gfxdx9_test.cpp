// What only the Direct3D 9 driver does: its textures, its lines, its pixel shaders, a device
// reset on a new configuration, and the error of a render target it cannot create. What both
// drivers draw alike is in gfxdrivers_test.cpp.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "driver/gfxdx9.h"
#include "support/drivertest.h"

namespace {

using namespace DriverTest;

class Direct3D9 : public DriverFixture, public ::testing::WithParamInterface<uint32_t> {
public:
    Direct3D9() : DriverFixture({"Direct3D9", DriverDirectX, GetParam()}) {}
};

// Every driver feature, and each of the init flags' fall-backs alone and together: no second
// texture stage (bit 24), the fixed-function stages instead of pixel shaders (bit 25).
std::string FeatureName(uint32_t flags) {
    std::string name;
    if (flags & GfxInitDx9NoMultitexture) name += "NoMultitexture";
    if (flags & GfxInitDx9NoPixelShader) name += "FixedFunction";
    return name.empty() ? "AllFeatures" : name;
}

INSTANTIATE_TEST_SUITE_P(, Direct3D9,
                         ::testing::Values(0, GfxInitDx9NoMultitexture, GfxInitDx9NoPixelShader,
                                           GfxInitDx9NoMultitexture | GfxInitDx9NoPixelShader),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return FeatureName(info.param);
                         });

TEST_P(Direct3D9, LinesCoverThePixelsFromTheirStartUpToTheirEnd) {
    DrawScreen([] {
        GfxDriver::DrawLine(0, 0, 10, 0, 0xFFFFFFFF, 3);
        GfxDriver::DrawLine(30, 10, 30, 20, 0xFFFFFFFF, 3);
        GFX_SetOrigin(100, 100);
        GfxDriver::DrawLineGradient(0, 0, 4, 0, 0xFF000000, 0xFFFFFFFF, 3);
    });
    const Pixels screen = Screen();
    const auto lit = [](int x, int y) {
        const bool horizontal = y == 0 && x < 10;
        const bool vertical = x == 30 && y >= 10 && y < 20;
        return horizontal || vertical ? 0xFFFFFFFF : ClearColour;
    };
    EXPECT_TRUE(BlockIs(screen, 0, 0, 40, 30, lit));
    // The gradient runs from its start colour towards its end colour over pixels 100 to 103.
    EXPECT_EQ(screen.at(100, 100), 0xFF000000u);
    EXPECT_LT(screen.at(101, 100) & 0xFF, screen.at(103, 100) & 0xFF);
    EXPECT_EQ(screen.at(104, 100), ClearColour);
}

TEST_P(Direct3D9, Image100x30GetsA128x32TextureTransparentBeyondTheImage) {
    std::vector<uint32_t> pixels(100 * 30);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = 0xFF000000 | uint32_t(i * 2654435761u >> 8);  // opaque, scattered colours
    }
    GfxImage* image = Image(100, 30, pixels);
    DrawScreen([&] {
        GfxDriver::DrawImage(0, 0, image);
        // Texels beyond the image: the part right of it and below it draws nothing.
        GfxDriver::DrawImagePart(200, 0, 100, 0, 28, 32, image);
        GfxDriver::DrawImagePart(200, 100, 0, 30, 128, 2, image);
    });
    // The image's texture: the one the frame drew with last, still bound to the device.
    IDirect3DBaseTexture9* bound = nullptr;
    ASSERT_EQ(DX9_Device()->GetTexture(0, &bound), D3D_OK);
    ASSERT_NE(bound, nullptr);
    auto* texture = static_cast<IDirect3DTexture9*>(bound);
    D3DSURFACE_DESC level = {};
    texture->GetLevelDesc(0, &level);
    std::vector<uint32_t> texels;
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < level.Height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        texels.insert(texels.end(), row, row + level.Width);
    }
    texture->UnlockRect(0);
    bound->Release();
    ASSERT_EQ(level.Width, 128u);
    ASSERT_EQ(level.Height, 32u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 128; ++x) {
            const uint32_t expected = x < 100 && y < 30 ? pixels[y * 100 + x] : 0;
            ASSERT_EQ(texels[y * 128 + x], expected) << "texel (" << x << ", " << y << ")";
        }
    }
    const Pixels screen = Screen();
    EXPECT_TRUE(BlockIs(screen, 0, 0, 100, 30, [&](int x, int y) { return pixels[y * 100 + x]; }));
    EXPECT_TRUE(BlockIs(screen, 100, 0, WindowWidth, WindowHeight, ClearColour));
    EXPECT_TRUE(BlockIs(screen, 0, 30, 100, WindowHeight, ClearColour));
}

class Direct3D9Shaders : public DriverFixture, public ::testing::WithParamInterface<uint32_t> {
public:
    Direct3D9Shaders() : DriverFixture({"Direct3D9", DriverDirectX, GetParam()}) {}

    // The pixel shader the device has after a frame of `draw`, null for none.
    static IDirect3DPixelShader9* ShaderAfter(const std::function<void()>& draw) {
        DrawScreen(draw);
        IDirect3DPixelShader9* shader = nullptr;
        DX9_Device()->GetPixelShader(&shader);
        if (shader) shader->Release();  // the driver holds it
        return shader;
    }

    // The shaders of a frame of one image and of a frame of one fill.
    std::pair<IDirect3DPixelShader9*, IDirect3DPixelShader9*> ShadersOfTwoFrames(GfxImage* image) {
        return {ShaderAfter([&] { GfxDriver::DrawImage(0, 0, image); }),
                ShaderAfter([] { GfxDriver::FillRect(0, 0, 1, 1, 0xFFFFFFFF, 3); })};
    }
};

INSTANTIATE_TEST_SUITE_P(, Direct3D9Shaders,
                         ::testing::Values(0, GfxInitDx9NoPixelShader,
                                           GfxInitDx9NoMultitexture | GfxInitDx9NoPixelShader),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return info.param == 0 ? "PixelShaders" : FeatureName(info.param);
                         });

// Textured and untextured shapes are drawn by pixel shaders of their own, which a device reset
// sets again; bit 25 of the flags leaves the fixed-function stages alone.
TEST_P(Direct3D9Shaders, EachStageStateHasItsPixelShaderUnlessSwitchedOff) {
    GfxImage* image = Image(1, 1, {0xFFFFFFFF});
    const auto shaders = ShadersOfTwoFrames(image);
    if (GetParam() & GfxInitDx9NoPixelShader) {
        EXPECT_EQ(shaders.first, nullptr);
        EXPECT_EQ(shaders.second, nullptr);
        return;
    }
    EXPECT_NE(shaders.first, nullptr);
    EXPECT_NE(shaders.second, nullptr);
    EXPECT_NE(shaders.first, shaders.second);
    GFX_Configure(300, 200, 0xFF000080, 4);  // resets the device
    GFX_FlushConfig();
    EXPECT_EQ(ShadersOfTwoFrames(image), shaders);
}

TEST_P(Direct3D9, NewConfigurationResetsTargetsAndKeepsImageTextures) {
    GfxRenderTarget* target = Target(16, 16, 0xFF00FF00, 0);
    GfxImage* image = Image(2, 1, {0xFFFF0000, 0xFF0000FF});
    DrawTarget(target, [&] { GfxDriver::DrawImage(0, 0, image); });
    const void* texture = image->driverObject;
    ASSERT_NE(texture, nullptr);

    GFX_Configure(300, 200, 0xFF000080, 4);
    GFX_FlushConfig();
    EXPECT_EQ(target->driverObject, nullptr);  // redrawn by its owner on its next use
    EXPECT_TRUE(GFX_CheckRenderTarget(target));
    EXPECT_EQ(image->driverObject, texture);

    DrawTarget(target, [&] { GfxDriver::DrawImage(0, 0, image); });
    DrawScreen([&] { GfxDriver::DrawTarget(10, 10, target); });
    const Pixels screen = Screen();  // 400 x 300 asked, 300 x 200 drawn
    const auto scene = [](int x, int y) {
        if (x < 10 || y < 10 || x >= 26 || y >= 26) return 0xFF000080u;
        if (y > 10) return 0xFF00FF00u;
        return x == 10 ? 0xFFFF0000u : x == 11 ? 0xFF0000FFu : 0xFF00FF00u;
    };
    EXPECT_TRUE(BlockIs(screen, 0, 0, 300, 200, scene));
    EXPECT_TRUE(BlockIs(screen, 300, 0, WindowWidth, WindowHeight, 0));
    EXPECT_TRUE(BlockIs(screen, 0, 200, 300, WindowHeight, 0));
}

TEST_P(Direct3D9, TargetThatCannotBeCreatedQueuesWhyAndTheFrameEndUnloads) {
    GfxRenderTarget* huge = Target(1 << 20, 1 << 20, 0xFF000000, 0);
    DrawTarget(huge, [] { GfxDriver::FillRect(0, 0, 10, 10, 0xFFFFFFFF, 3); });
    const std::string error = OldestError();
    EXPECT_EQ(error.rfind("\nERROR\nDX9::FramePreload (error) - ", 0), 0u) << error;
    EXPECT_NE(error.find(" [gfxdx9textures.cpp:"), std::string::npos) << error;
    EXPECT_EQ(huge->driverObject, nullptr);
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverNull);
    GFX_ClearErrors();
}

// The reason the error of a render target the device refused gives for each refusal.
TEST(Direct3D9Errors, ARefusedTargetSaysWhy) {
    const struct {
        HRESULT result;
        const char* reason;
    } cases[] = {{HRESULT(0x8007000E), "out of system memory"},
                 {HRESULT(0x8876017C), "out of video memory"},
                 {HRESULT(0x8876086C), "internal error"},
                 {HRESULT(0x80004005), "unknown error"}};
    for (const auto& c : cases) EXPECT_STREQ(Dx9CreationFailure(c.result), c.reason) << c.reason;
}

// Stands in for the device's own TestCooperativeLevel, Reset and Present while it lives, so
// that a test can lose the device: the device's table of methods is swapped for a copy with
// these three replaced (their places in the IDirect3DDevice9 interface: 3, 16 and 17).
class LosableDevice {
public:
    explicit LosableDevice(IDirect3DDevice9* device) : device(device) {
        original = *reinterpret_cast<void***>(device);
        table.assign(original, original + MethodCount);
        table[TestCooperativeLevelSlot] = reinterpret_cast<void*>(&TestCooperativeLevel);
        table[ResetSlot] = reinterpret_cast<void*>(&Reset);
        table[PresentSlot] = reinterpret_cast<void*>(&Present);
        current = this;
        *reinterpret_cast<void***>(device) = table.data();
    }
    ~LosableDevice() {
        *reinterpret_cast<void***>(device) = original;
        current = nullptr;
    }
    LosableDevice(const LosableDevice&) = delete;
    LosableDevice& operator=(const LosableDevice&) = delete;

    HRESULT presentResult = D3D_OK;  // what Present answers
    HRESULT cooperation = D3D_OK;    // what TestCooperativeLevel answers
    HRESULT resetResult = D3D_OK;    // what Reset answers; D3D_OK resets the device for real
    int resets = 0;                  // the calls of Reset

private:
    static constexpr size_t MethodCount = 119, TestCooperativeLevelSlot = 3, ResetSlot = 16,
                            PresentSlot = 17;
    using ResetFn = HRESULT(STDMETHODCALLTYPE*)(IDirect3DDevice9*, D3DPRESENT_PARAMETERS*);
    using PresentFn = HRESULT(STDMETHODCALLTYPE*)(IDirect3DDevice9*, const RECT*, const RECT*, HWND,
                                                  const RGNDATA*);

    static HRESULT STDMETHODCALLTYPE TestCooperativeLevel(IDirect3DDevice9*) {
        return current->cooperation;
    }
    static HRESULT STDMETHODCALLTYPE Reset(IDirect3DDevice9* self, D3DPRESENT_PARAMETERS* at) {
        ++current->resets;
        if (current->resetResult != D3D_OK) return current->resetResult;
        current->cooperation = D3D_OK;
        return reinterpret_cast<ResetFn>(current->original[ResetSlot])(self, at);
    }
    static HRESULT STDMETHODCALLTYPE Present(IDirect3DDevice9* self, const RECT* from,
                                             const RECT* to, HWND window, const RGNDATA* dirty) {
        const HRESULT presented = reinterpret_cast<PresentFn>(
            current->original[PresentSlot])(self, from, to, window, dirty);
        return current->presentResult != D3D_OK ? current->presentResult : presented;
    }

    static LosableDevice* current;
    IDirect3DDevice9* device;
    void** original = nullptr;
    std::vector<void*> table;
};

LosableDevice* LosableDevice::current = nullptr;

// A lost device is not an error: frames go on without drawing (the screen keeps showing the
// last frame presented) until the device can be reset, which the next frame of the screen does;
// render targets are then made again and ask their owners to be redrawn.
TEST_P(Direct3D9, ALostDeviceDrawsNothingUntilItCanBeResetAtAFrameOfTheScreen) {
    constexpr uint32_t Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00FF00;
    GfxRenderTarget* target = Target(16, 16, Green, 0);
    DrawTarget(target, [] { GfxDriver::FillRect(0, 0, 4, 4, 0xFFFF0000, 3); });
    ASSERT_FALSE(GFX_CheckRenderTarget(target));
    LosableDevice device(DX9_Device());

    device.presentResult = D3DERR_DEVICELOST;
    DrawScreen([] { GfxDriver::FillRect(0, 0, 10, 10, Red, 3); });
    device.presentResult = D3D_OK;
    device.cooperation = D3DERR_DEVICELOST;  // lost, and not yet to be reset
    DrawScreen([] { GfxDriver::FillRect(0, 0, 10, 10, Blue, 3); });
    DrawTarget(target, [] { GfxDriver::FillRect(0, 0, 4, 4, Blue, 3); });
    EXPECT_EQ(device.resets, 0);
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverDirectX);
    EXPECT_TRUE(BlockIs(Screen(), 0, 0, 10, 10, Red));

    device.cooperation = D3DERR_DEVICENOTRESET;
    DrawTarget(target, [] { GfxDriver::FillRect(0, 0, 4, 4, Blue, 3); });
    EXPECT_EQ(device.resets, 0);  // only a frame of the screen resets the device
    DrawScreen([] { GfxDriver::FillRect(0, 0, 10, 10, Green, 3); });
    EXPECT_EQ(device.resets, 1);
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverDirectX);
    EXPECT_TRUE(BlockIs(Screen(), 0, 0, 10, 10, Green));
    EXPECT_TRUE(BlockIs(Screen(), 10, 0, 20, 10, ClearColour));
    EXPECT_TRUE(GFX_CheckRenderTarget(target));
    EXPECT_EQ(OldestError(), "");
}

// A new configuration met by a lost device leaves it lost, not unloaded; the frame of the screen
// that can reset it again draws.
TEST_P(Direct3D9, AConfigurationThatFindsTheDeviceLostWaitsForTheReset) {
    LosableDevice device(DX9_Device());
    device.resetResult = D3DERR_DEVICELOST;
    device.cooperation = D3DERR_DEVICELOST;
    GFX_Configure(WindowWidth, WindowHeight, ClearColour, 4);
    GFX_FlushConfig();
    EXPECT_EQ(device.resets, 1);
    EXPECT_EQ(GfxDriver::GetDriverId(), DriverDirectX);
    DrawScreen([] { GfxDriver::FillRect(0, 0, 10, 10, 0xFF0000FF, 3); });
    device.resetResult = D3D_OK;
    device.cooperation = D3DERR_DEVICENOTRESET;
    DrawScreen([] { GfxDriver::FillRect(0, 0, 10, 10, 0xFF00FF00, 3); });
    EXPECT_EQ(device.resets, 2);
    EXPECT_TRUE(BlockIs(Screen(), 0, 0, 10, 10, 0xFF00FF00));
    EXPECT_EQ(OldestError(), "");
}

}  // namespace
