// The Direct3D 9 driver's own parts, shared by its files and by nothing else: its one state, the
// objects it keeps in the layer's records, and what each of its files offers the others.
//
// - gfxdx9.cpp: the device's life (loading, configuration and resets, frames, presentation, the
//   screen's read-back) and the table it installs;
// - gfxdx9queue.cpp: the draw queue (shapes gathered in runs, drawn from the vertex buffer), the
//   state it sets and the drawing sets of slots;
// - gfxdx9textures.cpp: the textures of images and render targets;
// - gfxdx9overlay.cpp: the overlay, by the second texture stage or sampled on the processor;
// - gfxdx9shaders.cpp: the pixel shaders doing the texture stages' work.
//
// Every function here runs on the main thread while the driver is loaded (dx9.device set), as the
// table's operations do (driver/gfxdriver.h).
#pragma once

#include "driver/gfxdx9shaders.h"
#include "driver/gfxslots.h"

#include <d3d9.h>

#include <vector>

// Driver object of an image: a managed texture with the image in its top-left corner.
struct Dx9Image : GfxPictureTexture {
    IDirect3DTexture9* texture;
};

// Driver object of a render target: a render-target texture and its level-0 surface.
struct Dx9Target : GfxPictureTexture {
    IDirect3DTexture9* texture;
    IDirect3DSurface9* surface;
    bool needsRedraw;  // created, not drawn since
};

// Driver object of an overlay drawn by the second texture stage, as last written. Its texture is
// null (and its sides 0) when it could not be made.
struct Dx9Overlay : GfxOverlayTexture {
    IDirect3DTexture9* texture;
};

// A vertex of the queued shapes: position, colour, the texture's coordinates and the position
// again for the overlay stage (read only while an overlay is applied). One format for every way.
struct Dx9Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
    float overlayU, overlayV;
};
constexpr DWORD Dx9VertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// Vertices the dynamic vertex buffer holds: a whole number of quads (4) and of lines (2).
constexpr UINT Dx9BufferQuads = 4096;
constexpr UINT Dx9BufferVertices = 4 * Dx9BufferQuads;

using Dx9Batch = GfxBatch<Dx9Vertex, IDirect3DBaseTexture9*>;

// An ended run: what it is drawn with and where its vertices lie among the pending ones.
struct Dx9Run {
    Dx9Batch::Run run;
    UINT first, count;
};

struct Dx9State {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;
    bool vsync = false;
    bool multitexture = false;   // the overlay is drawn by texture stage 1
    Dx9PixelShaders shaders;     // none where the device runs none
    bool borderAddress = false;  // textures can read a border colour outside
    GfxTextureLimits textureLimits = {};

    int32_t width = 0, height = 0;  // configured drawing size: the back buffer's
    uint32_t clearColour = 0;
    GfxRenderTarget* target = nullptr;  // current surface; null for the screen
    GfxOverlay* overlay = nullptr;      // applied overlay
    bool lost = false;                  // the device was lost and is not reset yet
    bool skipFrame = false;             // the frame begun last draws nothing (device lost)

    // What is set, so that every state is set only when it changes.
    IDirect3DBaseTexture9* boundTexture = nullptr;  // stage 0
    bool texturing = true;  // stage 0 takes the texture; off: the vertex colour alone
    bool linear = false;    // stage-0 filter (and addressing)
    IDirect3DBaseTexture9* overlayTexture = nullptr;  // stage 1
    bool overlayStageOn = false;
    IDirect3DPixelShader9* shader = nullptr;          // the pixel shader set
    bool minimum = false;                             // minimum blending
    GfxCut cut = {};                                  // the clip planes
    IDirect3DSurface9* surface = nullptr;             // the render target; null: not known
    float projectionWidth = 0, projectionHeight = 0;  // the surface size projected; 0: none

    // The shapes queued, drawn a run at a time from the dynamic vertex buffer, which is filled
    // on from `bufferUsed` and started anew when full; quads through the index buffer, which
    // holds the quad index list and is made with the device.
    Dx9Batch batch;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    UINT bufferUsed = 0;
    // Runs ended and not drawn yet, with their vertices one after another.
    std::vector<Dx9Run> pendingRuns;
    std::vector<Dx9Vertex> pendingVertices;

    // A copy of the back buffer taken before Present while the layer asks for the presented
    // frames to be kept: the back buffer is undefined afterwards, and the screen read-back must
    // give what the player saw.
    IDirect3DSurface9* presented = nullptr;
    bool presentedValid = false;
};

// The driver's state, defined in gfxdx9.cpp; empty while the driver is not loaded.
extern Dx9State dx9;

// Releases a COM object held in `object`, if any, and sets it to null.
template <class Object>
void Dx9Release(Object*& object) {
    if (object) object->Release();
    object = nullptr;
}

// --- the draw queue (gfxdx9queue.cpp) ---

// Installs the drawing set of one way (plain, overlay by the second stage, overlay sampled).
void Dx9InstallSlots(GfxWay way);
// Draws every queued shape: before a texture, the overlay or the surface changes under them.
void Dx9Flush();
// Unbinds a texture about to be released or drawn into, so that the device lets go of it and a
// new texture at the same address is bound again. Queued shapes that show it are drawn first.
void Dx9Forget(IDirect3DBaseTexture9* texture);
// Sets what the device's states are not known to be, after the device was made or reset: the
// stage-0 filter as last set, the normal blending and the pixel shader of the stages' state.
void Dx9SetFilter(bool linear);
void Dx9SetNormalBlending();
void Dx9SetPixelShader();
// The quad index list in a managed index buffer, made once with the device; without it shapes
// are drawn from user memory.
void Dx9CreateIndexBuffer();
// The dynamic vertex buffer, made anew after every reset (it lives in the default pool) and set
// as the stream with the index buffer; without it shapes are drawn from user memory.
void Dx9CreateVertexBuffer();

// --- textures of images and render targets (gfxdx9textures.cpp) ---

// A managed A8R8G8B8 texture of one level; null when it cannot be made.
IDirect3DTexture9* Dx9CreateManagedTexture(int32_t width, int32_t height);

// Runs `write(row pointer, pitch)` on level 0 of a locked texture (the whole texture or `rect`);
// false when it cannot be locked.
template <class Write>
bool Dx9WriteTexture(IDirect3DTexture9* texture, const RECT* rect, Write write) {
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, rect, 0))) return false;
    write(static_cast<uint8_t*>(locked.pBits), ptrdiff_t(locked.Pitch));
    texture->UnlockRect(0);
    return true;
}

// Reads a render-target surface into system memory and runs `read(rows, pitch, description)` on
// it; false when it cannot be read.
template <class Read>
bool Dx9ReadSurface(IDirect3DSurface9* surface, Read read) {
    D3DSURFACE_DESC description;
    if (FAILED(surface->GetDesc(&description))) return false;
    IDirect3DSurface9* copy = nullptr;
    if (FAILED(dx9.device->CreateOffscreenPlainSurface(description.Width, description.Height,
                                                       description.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                       nullptr))) {
        return false;
    }
    D3DLOCKED_RECT locked;
    const bool readable = SUCCEEDED(dx9.device->GetRenderTargetData(surface, copy)) &&
                          SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    if (readable) {
        read(static_cast<const uint8_t*>(locked.pBits), ptrdiff_t(locked.Pitch), description);
        copy->UnlockRect();
    }
    copy->Release();
    return readable;
}

// Builds the texture of an image without one from its pixel copy: the image in the top-left
// corner, every other texel 0 (transparent). Null, with an error queued, when it cannot be.
const Dx9Image* Dx9CreateImageTexture(GfxImage* image);

// The image's texture, built on first use; null when it cannot be.
inline const Dx9Image* Dx9ImageTexture(GfxImage* image) {
    if (image->driverObject) return static_cast<const Dx9Image*>(image->driverObject);
    return Dx9CreateImageTexture(image);
}

// Why a render target could not be made, as its error tells the player: the reason for the
// result of the failed call.
const char* Dx9CreationFailure(HRESULT result);

// The table's operations on images and render targets (driver/gfxdriver.h).
void Dx9UpdateImage(GfxImage* image, int32_t x, int32_t y, int32_t w, int32_t h);
void Dx9DeleteImage(GfxImage* image);
void Dx9CreateTarget(GfxRenderTarget* target);
void Dx9DeleteTarget(GfxRenderTarget* target);
bool Dx9CheckTarget(GfxRenderTarget* target);
void Dx9ReadTarget(GfxRenderTarget* target, int32_t x, int32_t y, int32_t w, int32_t h,
                   void* destination, int32_t stride);

// --- the overlay (gfxdx9overlay.cpp) ---

// Stage 1 modulates by the overlay's texture, or is switched off without one (null); a
// switched-off stage keeps its texture, which the next overlay often is again.
void Dx9SetOverlayStage(IDirect3DTexture9* texture);
// The table's overlay operations (driver/gfxdriver.h) by the second texture stage, for a device
// with two stages.
void Dx9CreateOverlay(GfxOverlay* overlay);
void Dx9SetOverlayRect(GfxOverlay* overlay, float x, float y, float w, float h);
void Dx9UpdateOverlay(GfxOverlay* overlay, uint32_t outsideColour, int32_t width, int32_t height,
                      const void* pixels, int32_t stride);
void Dx9ApplyMultitextureOverlay(GfxOverlay* overlay);
void Dx9DeleteOverlay(GfxOverlay* overlay);
// ApplyOverlay for a device with one stage, beside the layer's processor-sampled operations.
void Dx9ApplySampledOverlay(GfxOverlay* overlay);
