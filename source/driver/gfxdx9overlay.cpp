// The Direct3D 9 driver's overlay: on a device with two texture stages the overlay is a managed
// texture that stage 1 multiplies in, addressed by the surface position through the stage's
// texture transform; on a device with one, its colours are sampled on the processor into the
// vertex colours (the layer's sampled operations).
#include "driver/gfxdx9.h"

#include <algorithm>
#include <cstring>

namespace {

// Maps a surface position to the texel of its overlay pixel (GFX_OverlayMapping).
void Dx9SetOverlayTransform(const GfxOverlay* overlay) {
    const auto* object = static_cast<const Dx9Overlay*>(overlay->driverObject);
    const GfxOverlayMapping map = GFX_OverlayMapping(overlay, *object);
    D3DMATRIX m = {};
    m._11 = map.scaleU;
    m._22 = map.scaleV;
    m._31 = map.offsetU;
    m._32 = map.offsetV;
    m._33 = 1;
    m._44 = 1;
    dx9.device->SetTransform(D3DTS_TEXTURE1, &m);
}

// Lays the overlay (null: none) on later drawing, once the queued shapes are drawn.
void Dx9SetMultitextureOverlay(GfxOverlay* overlay) {
    Dx9Flush();
    dx9.overlay = overlay;
    if (overlay) Dx9SetOverlayTransform(overlay);
    Dx9SetOverlayStage(overlay ? static_cast<Dx9Overlay*>(overlay->driverObject)->texture
                               : nullptr);
    Dx9InstallSlots(overlay ? GfxWay::Multitexture : GfxWay::Plain);
}

// Writes the whole overlay texture: the pixels at texel (1, 1), the outside colour elsewhere.
void Dx9FillOverlay(IDirect3DTexture9* texture, const GfxOverlayTexture& shape,
                    const uint8_t* pixels, int32_t stride) {
    Dx9WriteTexture(texture, nullptr, [&](uint8_t* rows, ptrdiff_t pitch) {
        for (int32_t row = 0; row < shape.textureHeight; ++row) {
            auto* texels = reinterpret_cast<uint32_t*>(rows + row * pitch);
            std::fill(texels, texels + shape.textureWidth, shape.outsideColour);
            if (row >= 1 && row <= shape.pixelHeight) {
                std::memcpy(texels + 1, pixels + ptrdiff_t(row - 1) * stride,
                            size_t(shape.pixelWidth) * 4);
            }
        }
    });
}

// Builds the overlay's texture again for new pixels, a new size or a new outside colour.
void Dx9RebuildOverlay(GfxOverlay* overlay, Dx9Overlay* object, uint32_t outsideColour,
                       int32_t width, int32_t height, const uint8_t* pixels, int32_t stride) {
    bool tooLarge = false;
    GfxOverlayTexture shape =
        GFX_OverlayTexture(outsideColour, width, height, pixels, dx9.textureLimits, &tooLarge);
    if (tooLarge) GFX_PUSH_ERROR("DX9: overlay too large for a texture");
    if (shape.textureWidth != object->textureWidth ||
        shape.textureHeight != object->textureHeight) {
        if (object->texture) Dx9Forget(object->texture);
        Dx9Release(object->texture);
        object->texture = Dx9CreateManagedTexture(shape.textureWidth, shape.textureHeight);
        if (!object->texture) {
            GFX_PUSH_ERROR("DX9: overlay texture could not be created");
            shape.textureWidth = shape.textureHeight = 0;
        }
    }
    static_cast<GfxOverlayTexture&>(*object) = shape;
    if (object->texture) Dx9FillOverlay(object->texture, shape, pixels, stride);
    if (overlay == dx9.overlay) Dx9SetMultitextureOverlay(overlay);
}

}  // namespace

void Dx9SetOverlayStage(IDirect3DTexture9* texture) {
    IDirect3DDevice9* device = dx9.device;
    if (texture && texture != dx9.overlayTexture) {
        device->SetTexture(1, texture);
        dx9.overlayTexture = texture;
    }
    const bool on = texture != nullptr;
    if (on == dx9.overlayStageOn) return;
    const DWORD operation = on ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    device->SetTextureStageState(1, D3DTSS_COLOROP, operation);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, operation);
    dx9.overlayStageOn = on;
    Dx9SetPixelShader();
}

// --- overlay by the second texture stage ---

void Dx9ApplyMultitextureOverlay(GfxOverlay* overlay) {
    if (overlay != dx9.overlay) Dx9SetMultitextureOverlay(overlay);
}

void Dx9CreateOverlay(GfxOverlay* overlay) {
    // Without a texture yet: the rebuild below makes its first one.
    auto* object = new Dx9Overlay{{overlay->outsideColour, 0, 0, 0, 0}, nullptr};
    overlay->driverObject = object;
    Dx9RebuildOverlay(overlay, object, overlay->outsideColour, 0, 0, nullptr, 0);
}

void Dx9UpdateOverlay(GfxOverlay* overlay, uint32_t outsideColour, int32_t width, int32_t height,
                      const void* pixels, int32_t stride) {
    Dx9Flush();  // queued shapes are lit by the overlay as it was
    auto* object = static_cast<Dx9Overlay*>(overlay->driverObject);
    const auto* source = static_cast<const uint8_t*>(pixels);
    if (!object->texture || !object->Holds(outsideColour, width, height, source)) {
        Dx9RebuildOverlay(overlay, object, outsideColour, width, height, source, stride);
        return;
    }
    const RECT block = {1, 1, width + 1, height + 1};
    Dx9WriteTexture(object->texture, &block, [&](uint8_t* rows, ptrdiff_t pitch) {
        for (int32_t row = 0; row < height; ++row) {
            std::memcpy(rows + row * pitch, source + ptrdiff_t(row) * stride, size_t(width) * 4);
        }
    });
}

void Dx9SetOverlayRect(GfxOverlay* overlay, float, float, float, float) {
    if (overlay != dx9.overlay) return;
    Dx9Flush();
    Dx9SetOverlayTransform(overlay);
}

void Dx9DeleteOverlay(GfxOverlay* overlay) {
    if (overlay == dx9.overlay) Dx9SetMultitextureOverlay(nullptr);
    auto* object = static_cast<Dx9Overlay*>(overlay->driverObject);
    if (object->texture) Dx9Forget(object->texture);
    Dx9Release(object->texture);
    delete object;
    overlay->driverObject = nullptr;
}

// --- overlay sampled on the processor ---

void Dx9ApplySampledOverlay(GfxOverlay* overlay) {
    dx9.overlay = overlay;
    GFX_ApplySampledOverlay(overlay, Dx9InstallSlots);
}
