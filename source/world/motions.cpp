/*
 * Turns each reported number into a Motion fixed to the creature's tile, floor and elevation at
 * that moment, coloured by its kind and given a random sideways drift. Motions::Add appends it to
 * the effect list under Limit. Each frame, Motions::Update has every Motion draw itself against
 * the player's position and removes those whose Draw has set done.
 */
#include "world/motions.h"

#include <algorithm>
#include <cmath>

#include "core/core.h"
#include "core/platform.h"
#include "render/font.h"
#include "world/creature.h"
#include "world/fieldview.h"
#include "world/layer.h"

namespace {

// A number rises one pixel a step of 20 ms, 64 steps in all, and fades by the cube of the steps.
constexpr uint64_t StepMs = 20;
constexpr int32_t Steps = 64;
// 64 * 64 * 64 = 262144, so the fade term in Draw reaches the full 255 at the last step and the
// alpha falls to 0.
constexpr uint32_t FadeCube = uint32_t(Steps) * Steps * Steps;
// The drift: (r mod 80 - 40) / 100 of a pixel, spread over the steps by k * k / 64.
constexpr int DriftSpread = 80, DriftCentre = 40;
constexpr float DriftScale = 100;
// Numbers start a quarter tile right of the tile's left edge and 12 pixels under its top.
constexpr float QuarterTile = 0.25f;
constexpr float StartDrop = 12;

struct Rgb {
    uint8_t red, green, blue;
};
const Rgb KindColours[] = {
    {255, 255, 255}, {224, 224, 224}, {224, 64, 64},   {96, 224, 96},  {96, 96, 224},
    {128, 128, 128}, {196, 96, 224},  {230, 220, 0},   {224, 160, 64}, {183, 218, 226},
    {0, 180, 200},   {140, 180, 240}, {230, 160, 160},
};
constexpr Rgb OtherKindColour = {255, 255, 255};
constexpr Rgb WordColour = {230, 230, 230};
const char* const Words[] = {"trade", "job", "help", "quest", "sorvan"};

}  // namespace

Motion::Motion(Core* owner, const Creature& creature, uint8_t kind, int32_t value)
    : kind(kind),
      elevation(int32_t(creature.elevation) - (creature.seated ? Creature::SeatedLift : 0)),
      owner(owner),
      render(owner->render),
      font(owner->GetFont(FontId::SmallFiltered)),
      x(creature.position.x),
      y(creature.position.y),
      z(creature.position.z),
      text(std::to_string(value)) {
    Init();
}

void Motion::Init() {
    created = owner->frameTimeMs;
    drift = float(Random() % DriftSpread - DriftCentre) / DriftScale;
    Rgb colour = OtherKindColour;
    if (kind < std::size(KindColours)) colour = KindColours[kind];
    if (kind == WordMotionKind) {
        colour = WordColour;
        // The word kind keeps the word colour even though 100 lies past the table, and its text
        // replaces the value with one of the five words at random.
        text = Words[Random() % int(std::size(Words))];
    }
    red = colour.red;
    green = colour.green;
    blue = colour.blue;
}

void Motion::Draw(int32_t playerX, int32_t playerY, uint8_t playerZ, int32_t fieldX, int32_t fieldY,
                  int32_t fieldW, int32_t) {
    if (z != playerZ) return;
    // Counts whole 20 ms steps since creation, capped at 64: 700 ms gives 35.
    const int32_t k = int32_t(std::min<uint64_t>((owner->frameTimeMs - created) / StepMs, Steps));
    // At the last step the number is marked done yet still drawn once more, at alpha 0.
    if (k >= Steps) done = 1;
    if (!font) return;
    const Options& options = owner->options;
    const float s = FieldTileSize(fieldW, options.pixel, options.elastic);
    const float o = options.elastic ? -s / 2 : 0;
    const float e = float(elevation) * s / TilePixels;
    const float step = float(k);
    // The sideways drift grows with the square of the step: drift * 16 pixels at k = 32, drift *
    // 64 at k = 64. Elevation moves both coordinates by the same e.
    const float px = float(int32_t(x) - playerX + CentreColumn) * s + float(fieldX) + o +
                     s * QuarterTile - e - drift * step * step / Steps;
    const float py = float(int32_t(y) - playerY + CentreRow) * s + float(fieldY) + o -
                     s * QuarterTile + StartDrop - e - step;
    const uint32_t cube = uint32_t(k) * uint32_t(k) * uint32_t(k);
    // At k = 32, 255 * 32768 / 262144 = 31 by integer division, so alpha is 224; the cube keeps
    // the number nearly opaque early and fades it fast near the end.
    const uint32_t alpha = 255 - 255 * cube / FadeCube;
    font->DrawTextRightF(px, py, text,
                         alpha << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
}

void Motions::Add(Creature* creature, uint8_t kind, int32_t value) {
    Append(new Motion(owner, *creature, kind, value), Limit);
}

void Motions::Update(int32_t fieldX, int32_t fieldY, int32_t fieldW, int32_t fieldH) {
    const Creature* player = owner->player;
    if (!player) return;
    const Position& at = player->position;
    // Remove changes effects, so the loop walks a copy; the cast relies on every effect being a
    // Motion, as Add makes them.
    const std::vector<FieldEffect*> shown = effects;
    for (FieldEffect* effect : shown) {
        auto* motion = static_cast<Motion*>(effect);
        motion->Draw(at.x, at.y, at.z, fieldX, fieldY, fieldW, fieldH);
        if (motion->done) Remove(effect);
    }
}
