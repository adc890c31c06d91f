/*
 * The game field renders the world into a fixed 608 x 480 render target in Paint every frame. Draw
 * then stretches that target over the viewport that `padding` lays out, offset by the scroll's
 * fraction or cropped in the elastic mode, and draws the world's overlays and a fade-in from black
 * on top. A weather shake shifts the origin in both passes, and Draw scales the shake recorded in
 * Paint to screen pixels. The field and its Padding point at each other, and the destructor
 * unlinks the field.
 */
#include "windows/game/field.h"

#include <algorithm>
#include <cmath>

#include "core/core.h"
#include "core/platform.h"
#include "driver/gfxcore.h"
#include "driver/gfxdriver.h"
#include "render/render.h"
#include "windows/game/padding.h"
#include "windows/toolkit/windowtypes.h"
#include "world/tile.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

// With `elastic` the field shows the view less half a tile on every side.
constexpr int32_t ElasticWidth = Field::SurfaceWidth - TileSize;
constexpr int32_t ElasticHeight = Field::SurfaceHeight - TileSize;
constexpr float ElasticInset = TileSize / 2;
// The surface is drawn 3 pixels larger on every side than the viewport.
constexpr int32_t Bleed = 3;
// The fade's alpha is 255 - elapsed / 2, so it is 127 at 256 ms and ends near 510 ms.
constexpr uint64_t FadeInMs = 512;

}  // namespace

Field::Field(Core* core, Padding* padding) : Window(core), padding(padding) { Build(); }

Field::~Field() {
    // The link is cleared only while the padding still points at this field.
    if (padding && padding->field == this) padding->field = nullptr;
}

void Field::Build() {
    ResetLayout();
    // The client size is clamped before the signed cast so that a huge unsigned value cannot turn
    // negative.
    if (padding)
        SetRect(
            padding->Layout(int32_t(std::min<uint32_t>(core->display.clientWidth, INT32_MAX)),
                            int32_t(std::min<uint32_t>(core->display.clientHeight, INT32_MAX))));
    typeId = TypeId;
    font = core->GetFont(FontId::Small);
    StartFadeIn();
    CreateSurface();
}

void Field::StartFadeIn() {
    builtAt = core->frameTimeMs;
    fadeIn = 1;
}

void Field::SetRect(const WindowRect& rect) {
    x = rect.x;
    y = rect.y;
    width = rect.w;
    height = rect.h;
}

// Any old target is deleted before a new one is made. The `pixel` option chooses whether linear
// filtering is used.
void Field::CreateSurface() {
    dirty = 1;
    surfaceWidth = SurfaceWidth;
    surfaceHeight = SurfaceHeight;
    if (surface) GFX_DeleteRenderTarget(surface);
    surface = GFX_CreateRenderTarget(SurfaceWidth, SurfaceHeight, 0,
                                     core->options.pixel ? 0 : GfxFlagLinear, 0);
}

void Field::ApplyEsthetics() { CreateSurface(); }

void Field::Place(int32_t screenWidth, int32_t screenHeight) {
    if (padding) SetRect(padding->Layout(screenWidth, screenHeight));
}

void Field::GiveConsoleRect(int32_t requestedHeight) {
    if (padding) SetRect(padding->LayoutForConsole(requestedHeight));
}

bool Field::HitTest(int32_t px, int32_t py) {
    return padding && padding->drawArea.Contains(px, py);
}

// Painted every frame, whatever the dirty flag says.
void Field::Paint() {
    World* world = core->world;
    NeedsPaint();  // lets go of a surface the device cannot hold
    dirty = 0;
    if (!world || !surface) return;
    // Creatures are updated before the world draws them.
    world->UpdateCreatures();
    GFX_BeginFrame(surface);
    ApplyShake();
    world->Draw();
    // The origin is restored only when ApplyShake set one.
    if (shaking) GFX_RestoreOrigin();
    GFX_EndFrame();
}

void Field::ApplyShake() {
    const World* world = core->world;
    const int32_t amplitude = world && world->weather ? world->weather->GetShakeAmplitude() : 0;
    shaking = amplitude > 0;
    if (!shaking) return;
    // The random offsets centre on zero, and they are kept in `shakeX` and `shakeY` so that Draw
    // can shift the overlays by the same amount.
    shakeX = float(Random() % (amplitude + 1) - amplitude / 2);
    shakeY = float(Random() % (amplitude + 1) - amplitude / 2);
    GFX_SetOrigin(shakeX, shakeY);
}

void Field::Draw() {
    World* world = core->world;
    const bool elastic = core->options.elastic != 0;
    const float w = float(width), h = float(height);
    if (surface && world && width > 0 && height > 0) {
        // The world is drawn at whole pixels of its scroll; the rest moves the picture.
        const float camX = world->scrollX, camY = world->scrollY;
        // The elastic mode shows the part of the surface half a tile in from each side, starting
        // at the scroll, and spreads it over the viewport plus a 3-pixel bleed.
        if (elastic)
            GfxDriver::DrawTargetPartScaled(float(x - Bleed), float(y - Bleed), w + 2 * Bleed,
                                            h + 2 * Bleed, camX + ElasticInset, camY + ElasticInset,
                                            ElasticWidth, ElasticHeight, surface);
        else
            GfxDriver::DrawTargetScaled(
                float(x - Bleed) + (std::floor(camX) - camX) * w / SurfaceWidth,
                float(y - Bleed) + (std::floor(camY) - camY) * w / SurfaceWidth, w + 2 * Bleed,
                h + 2 * Bleed, surface);
    }
    if (world) {
        // The factor from surface pixels to screen pixels, so the overlays shake as far as the
        // scaled world does.
        const float scale = w / float(elastic ? ElasticWidth : SurfaceWidth);
        if (shaking) GFX_SetOrigin(shakeX * scale, shakeY * scale);
        world->Tick(x, y, width, height);
        if (shaking) GFX_RestoreOrigin();
    }
    if (fadeIn) {
        const uint64_t elapsed = core->frameTimeMs - builtAt;
        if (elapsed < FadeInMs)
            render->FillRect(x, y, width, height,
                             uint32_t(255 - std::min<uint64_t>(255, elapsed / 2)) << 24);
        else fadeIn = 0;
    }
}
