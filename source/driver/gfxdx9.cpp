// The Direct3D 9 driver: quads and lines queued in runs and drawn from a dynamic vertex buffer
// (from user memory without one) on a device over the bound window, coloured by the texture
// stages, or where the device runs pixel shaders 2.0 by small shaders doing the stages' work.
// "d3d9.dll" is loaded at run time, so the program runs where it is missing. Render targets are
// render-target textures; the overlay is drawn either by a second texture stage or with colours
// sampled on the processor. Its parts are listed in driver/gfxdx9.h; this file keeps the device's
// life: loading, configuration and resets, frames and presentation, and the table it installs.
#include "driver/gfxdx9.h"

#include <algorithm>
#include <cstring>

Dx9State dx9;

namespace {

// Loaded once and kept: unloading the driver does not unload the library.
HMODULE d3d9Library = nullptr;

D3DPRESENT_PARAMETERS Dx9PresentParameters(int32_t width, int32_t height) {
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = UINT(std::max(width, 0));  // 0: the window's client size
    parameters.BackBufferHeight = UINT(std::max(height, 0));
    parameters.BackBufferFormat = D3DFMT_UNKNOWN;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = GfxDriver::window;
    parameters.Windowed = TRUE;
    parameters.PresentationInterval =
        dx9.vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    return parameters;
}

void Dx9SetFixedState() {
    IDirect3DDevice9* device = dx9.device;
    // A reset unbinds every texture and puts back the default states.
    dx9.boundTexture = nullptr;
    dx9.overlayTexture = nullptr;
    dx9.texturing = true;
    dx9.shader = nullptr;
    dx9.minimum = false;
    dx9.cut = {};
    dx9.surface = nullptr;
    dx9.projectionWidth = dx9.projectionHeight = 0;
    device->SetVertexShader(nullptr);
    device->SetFVF(Dx9VertexFormat);
    Dx9CreateVertexBuffer();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_LOCALVIEWER, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    Dx9SetNormalBlending();
    device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, FALSE);
    device->SetRenderState(D3DRS_LASTPIXEL, FALSE);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    // The world moves by half a pixel so that texel and pixel centres meet.
    D3DMATRIX world = {};
    world._11 = world._22 = world._33 = world._44 = 1;
    world._41 = -0.5f;
    world._42 = -0.5f;
    device->SetTransform(D3DTS_WORLD, &world);
    Dx9SetFilter(dx9.linear);
    device->SetSamplerState(0, D3DSAMP_BORDERCOLOR, GfxWhite);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    if (dx9.multitexture) {
        device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        dx9.overlayStageOn = true;  // not known after a reset: switched off for certain
        Dx9SetOverlayStage(nullptr);
        dx9.overlay = nullptr;
        Dx9InstallSlots(GfxWay::Plain);
    }
    Dx9SetPixelShader();
}

// The copy of the presented frame lives in the default pool, beside the back buffer. Without
// it the screen read-back gives zeros.
void Dx9CreatePresentedCopy() {
    D3DSURFACE_DESC description;
    if (FAILED(dx9.backBuffer->GetDesc(&description))) return;
    if (FAILED(dx9.device->CreateRenderTarget(description.Width, description.Height,
                                              description.Format, D3DMULTISAMPLE_NONE, 0, FALSE,
                                              &dx9.presented, nullptr))) {
        dx9.presented = nullptr;
    }
}

enum class Dx9Reset { Ready, Lost, Failed };

// Resets the device to the configured size. Render targets and the presented copy live in the
// default pool and go first; images and overlays are managed and survive.
Dx9Reset Dx9ResetDevice() {
    IDirect3DDevice9* device = dx9.device;
    if (dx9.backBuffer) device->SetRenderTarget(0, dx9.backBuffer);
    dx9.surface = nullptr;
    Dx9Forget(dx9.boundTexture);
    Dx9Forget(dx9.overlayTexture);
    for (GfxRenderTarget* target = gfxState.targets; target; target = target->next) {
        if (target->driverObject) Dx9DeleteTarget(target);
    }
    Dx9Release(dx9.backBuffer);
    Dx9Release(dx9.presented);
    Dx9Release(dx9.vertexBuffer);
    dx9.presentedValid = false;
    D3DPRESENT_PARAMETERS parameters = Dx9PresentParameters(dx9.width, dx9.height);
    const HRESULT reset = device->Reset(&parameters);
    dx9.lost = reset == D3DERR_DEVICELOST;
    if (dx9.lost) return Dx9Reset::Lost;
    if (FAILED(reset) || FAILED(device->GetRenderTarget(0, &dx9.backBuffer))) {
        GFX_Unload();
        return Dx9Reset::Failed;
    }
    Dx9SetFixedState();
    Dx9CreatePresentedCopy();
    return Dx9Reset::Ready;
}

void Dx9ApplyConfig(int32_t width, int32_t height, uint32_t clearColour, uint32_t) {
    dx9.width = width;
    dx9.height = height;
    dx9.clearColour = clearColour;
    Dx9ResetDevice();
}

// The clip is set with the first shape drawn under it.
void Dx9SetClip(float x0, float y0, float x1, float y1) {
    dx9.batch.next.clip = {true, {x0, y0, x1, y1}};
}

// A lost device is reset at the start of a frame of the screen once it can be. Until then
// frames draw nothing; a target keeps asking to be redrawn.
Dx9Reset Dx9Recover(GfxRenderTarget* target) {
    if (target || dx9.device->TestCooperativeLevel() != D3DERR_DEVICENOTRESET) {
        return Dx9Reset::Lost;
    }
    return Dx9ResetDevice();
}

// Draws into `surface` of the given size: pixel (0, 0) is its top-left corner and y grows
// downwards. Sets only what changed since the frame before; false when the device refuses.
bool Dx9SetSurface(IDirect3DSurface9* surface, float width, float height) {
    if (surface != dx9.surface) {
        if (FAILED(dx9.device->SetRenderTarget(0, surface))) return false;
        dx9.surface = surface;
    }
    if (width == dx9.projectionWidth && height == dx9.projectionHeight) return true;
    D3DMATRIX projection = {};
    projection._11 = 2 / width;
    projection._22 = -2 / height;
    projection._33 = 1;
    projection._41 = -1;
    projection._42 = 1;
    projection._44 = 1;
    if (FAILED(dx9.device->SetTransform(D3DTS_PROJECTION, &projection))) return false;
    dx9.projectionWidth = width;
    dx9.projectionHeight = height;
    return true;
}

void Dx9BeginFrame(GfxRenderTarget* target) {
    Dx9Flush();
    dx9.batch.next.clip = {};  // a frame begins unclipped
    if (dx9.multitexture) Dx9ApplyMultitextureOverlay(nullptr);
    else Dx9ApplySampledOverlay(nullptr);
    dx9.target = target;
    if (dx9.lost) {
        const Dx9Reset recovered = Dx9Recover(target);
        if (recovered == Dx9Reset::Failed) {  // unloaded: the frame goes on under the null driver
            GFX_BeginFrame(target);
            return;
        }
        dx9.skipFrame = recovered == Dx9Reset::Lost;
        if (dx9.skipFrame) return;
    }
    IDirect3DDevice9* device = dx9.device;
    IDirect3DSurface9* surface = dx9.backBuffer;
    float surfaceWidth = float(dx9.width), surfaceHeight = float(dx9.height);
    uint32_t clearColour = dx9.clearColour;
    bool clear = true;
    if (target) {
        auto* object = static_cast<Dx9Target*>(target->driverObject);
        const bool wasInvalid = object->needsRedraw;
        object->needsRedraw = false;
        surface = object->surface;
        surfaceWidth = float(object->textureWidth);
        surfaceHeight = float(object->textureHeight);
        clearColour = target->clearColour;
        clear = wasInvalid || !(target->flags & GfxFlagKeep);
        Dx9Forget(object->texture);  // a texture cannot be read while it is drawn into
    }
    bool ready = Dx9SetSurface(surface, surfaceWidth, surfaceHeight);
    if (ready && clear) {
        ready = SUCCEEDED(device->Clear(0, nullptr, D3DCLEAR_TARGET, clearColour, 0, 0));
    }
    if (!ready || FAILED(device->BeginScene())) {
        GFX_Unload();
        GFX_BeginFrame(target);
    }
}

// Copies the finished back buffer into the presented copy while the layer keeps presented
// frames; otherwise the copy no longer shows the last frame and the read-back gives zeros.
void Dx9KeepPresentedFrame() {
    dx9.presentedValid = gfxState.keepPresentedFrames && dx9.presented &&
                         SUCCEEDED(dx9.device->StretchRect(dx9.backBuffer, nullptr, dx9.presented,
                                                           nullptr, D3DTEXF_NONE));
}

void Dx9EndFrame() {
    const bool screen = !dx9.target;
    dx9.target = nullptr;
    if (dx9.skipFrame) {
        Dx9Flush();
        dx9.skipFrame = false;
        return;
    }
    Dx9Flush();
    dx9.device->EndScene();
    if (!screen) return;
    Dx9KeepPresentedFrame();
    const HRESULT presented = dx9.device->Present(nullptr, nullptr, nullptr, nullptr);
    if (presented == D3DERR_DEVICELOST) dx9.lost = true;
    else if (FAILED(presented)) GFX_Unload();
}

// The block (x, y, w, h) of the last presented frame, bottom row first; pixels outside it are 0.
void Dx9ReadScreen(int32_t x, int32_t y, int32_t w, int32_t h, void* destination, int32_t stride) {
    if (w <= 0 || h <= 0) return;
    auto* out = static_cast<uint8_t*>(destination);
    for (int32_t row = 0; row < h; ++row) {
        std::memset(out + ptrdiff_t(row) * stride, 0, size_t(w) * 4);
    }
    if (!dx9.presentedValid) return;
    Dx9ReadSurface(dx9.presented, [&](const uint8_t* rows, ptrdiff_t pitch,
                                      const D3DSURFACE_DESC& frame) {
        const bool opaque = frame.Format == D3DFMT_X8R8G8B8;
        if (!opaque && frame.Format != D3DFMT_A8R8G8B8) return;
        const int64_t left = std::max<int64_t>(x, 0);
        const int64_t right = std::min<int64_t>(int64_t(x) + w, frame.Width);
        for (int32_t row = 0; row < h; ++row) {
            const int64_t frameRow = int64_t(y) + row;
            if (frameRow < 0 || frameRow >= int64_t(frame.Height) || left >= right) continue;
            auto* pixel = out + ptrdiff_t(h - 1 - row) * stride + (left - x) * 4;
            std::memcpy(pixel, rows + frameRow * pitch + left * 4, size_t(right - left) * 4);
            for (int64_t column = left; opaque && column < right; ++column, pixel += 4) {
                pixel[3] = 0xFF;
            }
        }
    });
}

void Dx9Unload() {
    dx9.shaders.Release();
    Dx9Release(dx9.vertexBuffer);
    Dx9Release(dx9.indexBuffer);
    Dx9Release(dx9.presented);
    Dx9Release(dx9.backBuffer);
    Dx9Release(dx9.device);
    Dx9Release(dx9.d3d);
    dx9 = Dx9State{};
}

using Direct3DCreate9Fn = IDirect3D9*(WINAPI*)(UINT);

bool Dx9CreateDevice(uint32_t flags) {
    if (!GfxDriver::window) return false;
    if (!d3d9Library) d3d9Library = LoadLibraryA("d3d9.dll");
    if (!d3d9Library) return false;
    const auto create = reinterpret_cast<Direct3DCreate9Fn>(
        reinterpret_cast<void (*)()>(GetProcAddress(d3d9Library, "Direct3DCreate9")));
    if (!create || !(dx9.d3d = create(D3D_SDK_VERSION))) return false;
    D3DPRESENT_PARAMETERS parameters = Dx9PresentParameters(0, 0);
    if (FAILED(dx9.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GfxDriver::window,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                     &parameters, &dx9.device))) {
        dx9.device = nullptr;
        return false;
    }
    D3DCAPS9 caps = {};
    if (FAILED(dx9.device->GetDeviceCaps(&caps)) || caps.MaxUserClipPlanes < 4 ||
        !(caps.TextureCaps & D3DPTEXTURECAPS_ALPHA)) {
        return false;
    }
    dx9.multitexture = !(flags & GfxInitDx9NoMultitexture) && caps.MaxTextureBlendStages >= 2;
    dx9.borderAddress = caps.TextureAddressCaps & D3DPTADDRESSCAPS_BORDER;
    dx9.textureLimits = {caps.MaxTextureWidth, caps.MaxTextureHeight};
    Dx9CreateIndexBuffer();
    if (!(flags & GfxInitDx9NoPixelShader) && caps.PixelShaderVersion >= D3DPS_VERSION(2, 0)) {
        dx9.shaders.Create(dx9.device);
    }
    return true;
}

void Dx9Install() {
    GfxDriver::GetDriverId = [] { return DriverDirectX; };
    GfxDriver::ReadScreen = Dx9ReadScreen;
    GfxDriver::Unload = Dx9Unload;
    GfxDriver::ApplyConfig = Dx9ApplyConfig;
    GfxDriver::SetClip = Dx9SetClip;
    GfxDriver::ReadTarget = Dx9ReadTarget;
    GfxDriver::CheckTarget = Dx9CheckTarget;
    GfxDriver::CreateTarget = Dx9CreateTarget;
    GfxDriver::DeleteTarget = Dx9DeleteTarget;
    GfxDriver::BeginFrame = Dx9BeginFrame;
    GfxDriver::EndFrame = Dx9EndFrame;
    GfxDriver::UpdateImage = Dx9UpdateImage;
    GfxDriver::DeleteImage = Dx9DeleteImage;
    if (dx9.multitexture) {
        GfxDriver::CreateOverlay = Dx9CreateOverlay;
        GfxDriver::SetOverlayRect = Dx9SetOverlayRect;
        GfxDriver::UpdateOverlay = Dx9UpdateOverlay;
        GfxDriver::ApplyOverlay = Dx9ApplyMultitextureOverlay;
        GfxDriver::DeleteOverlay = Dx9DeleteOverlay;
    } else {
        GFX_InstallSampledOverlayOps();
        GfxDriver::ApplyOverlay = Dx9ApplySampledOverlay;
    }
    Dx9InstallSlots(GfxWay::Plain);
}

}  // namespace

IDirect3DDevice9* DX9_Device() { return dx9.device; }

void DX9_Init(uint32_t flags) {
    dx9.vsync = flags & GfxInitVsync;
    if (!Dx9CreateDevice(flags)) {
        Dx9Unload();
        return;
    }
    Dx9Install();
}
