// The Direct3D 9 driver's textures of images and render targets: an image is a managed texture
// built from the layer's pixel copy on first use, a render target a render-target texture in the
// default pool, drawn into through its level-0 surface.
#include "driver/gfxdx9.h"

#include <cstring>

namespace {

// Copies the block (x, y, w, h) of the image's pixel copy into rows `pitch` bytes apart.
void CopyImageBlock(const GfxImage* image, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint8_t* rows, ptrdiff_t pitch) {
    // Image rows lie image->width pixels apart, 4 bytes each; block (2, 3, 5, 1) of a 10-wide
    // image copies 20 bytes starting at pixel 3 * 10 + 2 = 32.
    for (int32_t row = 0; row < h; ++row) {
        std::memcpy(rows + row * pitch, image->pixels + (ptrdiff_t(y + row) * image->width + x),
                    size_t(w) * 4);
    }
}

// Sets the error's source first, then formats the reason into the error, then pushes it; each
// target failure below goes through here.
void Dx9PushTargetError(const char* reason) {
    GFX_SetErrorSource("DX9::FramePreload (error) - %s", __FILE__, __LINE__);
    GFX_FormatError(reason);
    GFX_PushError();
}

}  // namespace

// Turns a creation result into the reason text of a target error; any result not listed reads as
// unknown.
const char* Dx9CreationFailure(HRESULT result) {
    switch (result) {
        case E_OUTOFMEMORY: return "out of system memory";
        case D3DERR_OUTOFVIDEOMEMORY: return "out of video memory";
        case D3DERR_INVALIDCALL: return "internal error";
        default: return "unknown error";
    }
}

// One level, no usage flags, 32-bit ARGB, in the managed pool, which Direct3D restores itself
// after a lost device; answers null on failure.
IDirect3DTexture9* Dx9CreateManagedTexture(int32_t width, int32_t height) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(dx9.device->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, &texture, nullptr))) {
        return nullptr;
    }
    return texture;
}

// --- images ---

const Dx9Image* Dx9CreateImageTexture(GfxImage* image) {
    // The texture takes the picture's texture size, which can exceed the image, and the limits are
    // checked before anything is created.
    const GfxPictureTexture picture = GFX_PictureTexture(image->width, image->height);
    if (!dx9.textureLimits.Fit(picture.textureWidth, picture.textureHeight)) {
        GFX_PUSH_ERROR("DX9: image too large for a texture");
        return nullptr;
    }
    IDirect3DTexture9* texture =
        Dx9CreateManagedTexture(picture.textureWidth, picture.textureHeight);
    // The whole texture is zeroed before the image goes into its top-left corner, so texels past
    // the picture read as zero; a null texture also ends as unwritten.
    const bool written =
        texture && Dx9WriteTexture(texture, nullptr, [&](uint8_t* rows, ptrdiff_t pitch) {
            for (int32_t row = 0; row < picture.textureHeight; ++row) {
                std::memset(rows + row * pitch, 0, size_t(picture.textureWidth) * 4);
            }
            CopyImageBlock(image, 0, 0, image->width, image->height, rows, pitch);
        });
    if (!written) {
        Dx9Release(texture);
        GFX_PUSH_ERROR("DX9: image texture could not be created");
        return nullptr;
    }
    // The object is attached only after a successful upload, so on failure driverObject stays
    // unset.
    auto* object = new Dx9Image{picture, texture};
    image->driverObject = object;
    return object;
}

void Dx9UpdateImage(GfxImage* image, int32_t x, int32_t y, int32_t w, int32_t h) {
    const auto* object = static_cast<const Dx9Image*>(image->driverObject);
    // An empty or negative block writes nothing and flushes nothing.
    if (w <= 0 || h <= 0) return;
    Dx9Flush();  // queued shapes show the image as it was
    // RECT right and bottom are exclusive: block (2, 3, 4, 5) spans x 2 to 5 and y 3 to 7.
    const RECT block = {x, y, x + w, y + h};
    if (!Dx9WriteTexture(object->texture, &block, [&](uint8_t* rows, ptrdiff_t pitch) {
            CopyImageBlock(image, x, y, w, h, rows, pitch);
        })) {
        GFX_PUSH_ERROR("DX9: image texture could not be updated");
    }
}

void Dx9DeleteImage(GfxImage* image) {
    auto* object = static_cast<Dx9Image*>(image->driverObject);
    // Flushes runs that may still draw this texture and unbinds it from stages 0 and 1 before it
    // is released.
    Dx9Forget(object->texture);
    Dx9Release(object->texture);
    delete object;
    image->driverObject = nullptr;
}

// --- render targets ---

void Dx9CreateTarget(GfxRenderTarget* target) {
    const GfxPictureTexture picture = GFX_PictureTexture(target->width, target->height);
    if (picture.textureWidth == 0 || picture.textureHeight == 0) {  // no power of two fits
        Dx9PushTargetError(Dx9CreationFailure(D3DERR_INVALIDCALL));
        return;
    }
    // Render-target textures must live in the default pool, unlike image textures.
    IDirect3DTexture9* texture = nullptr;
    const HRESULT created =
        dx9.device->CreateTexture(UINT(picture.textureWidth), UINT(picture.textureHeight), 1,
                                  D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                  nullptr);
    if (FAILED(created)) {
        Dx9PushTargetError(Dx9CreationFailure(created));
        return;
    }
    IDirect3DSurface9* surface = nullptr;
    // The level-0 surface is kept for drawing into; on failure the texture is released and
    // driverObject stays unset.
    if (FAILED(texture->GetSurfaceLevel(0, &surface))) {
        Dx9PushTargetError(Dx9CreationFailure(D3DERR_INVALIDCALL));
        texture->Release();
        return;
    }
    target->driverObject = new Dx9Target{picture, texture, surface, true};
}

void Dx9DeleteTarget(GfxRenderTarget* target) {
    auto* object = static_cast<Dx9Target*>(target->driverObject);
    Dx9Forget(object->texture);
    // The surface reference came from the texture, so it is released before the texture.
    Dx9Release(object->surface);
    Dx9Release(object->texture);
    delete object;
    target->driverObject = nullptr;
}

bool Dx9CheckTarget(GfxRenderTarget* target) {
    const auto* object = static_cast<const Dx9Target*>(target->driverObject);
    // A target without a driver object, as after a failed creation, also answers that it needs
    // drawing.
    return !object || object->needsRedraw;
}

void Dx9ReadTarget(GfxRenderTarget* target, int32_t x, int32_t y, int32_t w, int32_t h,
                   void* destination, int32_t stride) {
    // Queued runs reach the surface before it is read.
    Dx9Flush();
    const auto* object = static_cast<const Dx9Target*>(target->driverObject);
    auto* out = static_cast<uint8_t*>(destination);
    const bool read = Dx9ReadSurface(object->surface, [&](const uint8_t* rows, ptrdiff_t pitch,
                                                          const D3DSURFACE_DESC&) {
        // The surface pitch can exceed width * 4; block x = 2, y = 1 starts reading at pitch + 8
        // bytes.
        for (int32_t row = 0; row < h; ++row) {
            std::memcpy(out + ptrdiff_t(row) * stride, rows + (y + row) * pitch + ptrdiff_t(x) * 4,
                        size_t(w) * 4);
        }
    });
    if (!read) GFX_PUSH_ERROR("DX9: a render target could not be read back");
}
