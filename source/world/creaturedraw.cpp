// Creature drawing: which tile draws a creature, where its body and attached pictures go, the
// target and hover markers, and the overlay of names, bars, status icons and the typing bubble.
#include <algorithm>
#include <cmath>

#include "assets/shape.h"
#include "core/core.h"
#include "core/platform.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/paragraphs.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

constexpr float Pi = 3.14159265358979f;
// Alpha of the outline drawn in the tile pass; DrawMarker shows the target circle only for alphas
// of 101 or more, so this value allows it.
constexpr uint8_t MarkerAlpha = 120;
// The player's typing flag is cleared once this long has passed since animationStamp.
constexpr uint64_t TypingTimeoutMs = 10000;
// Pixels the name and status icons move up when health and mana bars are drawn under them.
constexpr int32_t BarLift = 14;

// Signed difference of two unsigned coordinates, so 5 and 7 give -2 instead of wrapping round.
int32_t Difference(uint16_t a, uint16_t b) { return int32_t(a) - int32_t(b); }

// The height a stack lifts what stands on it.
float StackHeight(const Tile* tile) { return float(std::min(tile->height, MaxElevation)); }

// Whether a creature stands on this tile rather than on the floor below it: a tile with a solid
// thing does unless its bottom thing has bit 30. Not the other way round: then every plain floor
// would hand the step to the floor below and the walker would sink 16 pixels on each step. A
// bottom thing of unknown shape has no bits.
bool Carries(const Tile* tile) {
    // No tile, an empty tile or one without a solid thing never carries; the step then uses the
    // floor below.
    if (!tile || tile->things.empty() || !tile->HasSolidThing()) return false;
    const Shape* bottom = tile->things.front()->shape;
    return !(bottom && bottom->flagBit30);
}

// The keyframe of a layer that the clock has reached.
size_t FrameAtTime(const ShapeLayer& layer, uint64_t now) {
    return KeyframeIndex(layer.keyframes, layer.totalDuration, now,
                         [](const std::unique_ptr<ShapeKeyframe>& keyframe) {
                             return keyframe->duration;
                         });
}

// The alpha is clamped to 0..255 and replaces the colour's own top byte; for example an alpha of
// 128 * 0.5 = 64 gives 0x40FFFFFF from white.
uint32_t WithAlpha(uint32_t colour, float alpha) {
    return uint32_t(std::clamp(alpha, 0.0f, 255.0f)) << 24 | (colour & 0xFFFFFF);
}

}  // namespace

// --- Drawing tile and elevation ---------------------------------------------------------------

void Creature::PlaceOnDrawTile() {
    // Only the north-east or south-west case below sets between; every other call clears it.
    between = 0;
    // On a step between floors drawPosition keeps its old value.
    if (position.z == targetPosition.z) {
        // k orders the two ends: east or south gives k < 0 (drawn from the target), west or north
        // gives k > 0 (drawn from the start). For example (10,10) to (11,10) gives -1 - 0 = -1; to
        // (10,9) gives 0 - (-1) = 1; to (11,9) gives -1 - (-1) = 0.
        const int32_t k =
            Difference(position.x, targetPosition.x) - Difference(targetPosition.y, position.y);
        if (k < 0) {
            drawPosition = targetPosition;
        } else if (k > 0) {
            drawPosition = position;
        } else {
            // Going north-east or south-west: drawn from the tile beside both ends.
            drawPosition.x =
                uint16_t(std::max(Difference(targetPosition.y, position.y), 0) + targetPosition.x);
            // Trace: (10,10) to (11,9) draws from (11,10); (10,10) to (9,11) draws from (10,11).
            // With no step, target equals position and drawPosition becomes position with between
            // set.
            drawPosition.y =
                uint16_t(std::max(Difference(targetPosition.x, position.x), 0) + targetPosition.y);
            drawPosition.z = targetPosition.z;
            between = 1;
        }
    }
    // Runs even when the floors differ, so the tile lists are refreshed on every call.
    Relist();
}

void Creature::RegisterOverhangs() {
    // Elevation is brought up to date before the neighbouring tiles are told to draw the
    // overhangs.
    UpdateElevation();
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            // The centre cell is drawn by Draw itself. Only cells holding things are registered,
            // each at the tile beside drawPosition, with indices 0..2 as DrawOverhangLower and
            // DrawOverhangUpper expect.
            if ((dx == 0 && dy == 0) || attached[dx + 1][dy + 1].things.empty()) continue;
            const Position at{uint16_t(drawPosition.x + dx), uint16_t(drawPosition.y + dy),
                              drawPosition.z};
            if (Tile* tile = TileOrCreate(at)) tile->AddOverhang(this, dx + 1, dy + 1);
        }
    }
}

void Creature::UpdateElevation() {
    // Past the halfway point of a step, the stack under the target tile gives the resting values.
    const bool pastHalf = std::fabs(offsetX) > 16 || std::fabs(offsetY) > 16;
    const Tile* standing = TileAt(pastHalf ? targetPosition : position);
    if (standing && !standing->things.empty()) {
        elevation = StackHeight(standing);
        sink = float(standing->sink);
    } else {
        // An empty or unknown tile puts both height and sink one floor (32) down.
        elevation = sink = -32;
    }
    // A creature that is not walking keeps the stack values; a walking one interpolates between
    // the two ends of its step.
    if (!walking) return;

    // m is the step's progress in pixels, the larger of the two offsets.
    const float m = std::max(std::fabs(offsetX), std::fabs(offsetY));
    const bool changesTile = stepDx != 0 || stepDy != 0;
    // Height and sink of one end of the step; a tile that carries nothing hands over to the
    // floor below it.
    auto end = [&](Position p, bool targetSide, float& height, float& sinkValue) {
        const Tile* tile = TileAt(p);
        if (Carries(tile)) {
            height = StackHeight(tile);
            sinkValue = float(tile->sink);
            return;
        }
        // The floor below is looked up one tile south-east, at (x+1, y+1, z-1).
        const Tile* below = TileAt({uint16_t(p.x + 1), uint16_t(p.y + 1), uint8_t(p.z - 1)});
        if (!below) {
            // With no tile below either, the end counts as half a floor down.
            height = sinkValue = -16;
            return;
        }
        height = StackHeight(below) - 32;
        sinkValue = float(below->sink) - 32;
        // Over a flagged thing below, the sink follows the progress. The start side goes from -32
        // at m = 0 to -16 at m = 16. The target side stays 0 up to m = 16, then reaches -16 at m =
        // 24 and -32 at m = 32.
        if (below->HasFlaggedThing() && changesTile)
            sinkValue = targetSide ? (m > 16 ? (m - 16) * -2 : 0) : m - 32;
    };
    float h0, s0, h1, s1;
    end(position, false, h0, s0);
    end(targetPosition, true, h1, s1);

    const Tile* from = TileAt(position);
    const Tile* to = TileAt(targetPosition);
    const bool rampFrom = from && from->GetTopBit15Thing();
    // The height changes over a window of m: 0..32 between two ramp tiles (bit 15), 0..20 from a
    // ramp to a plain tile, 12..32 from a plain tile to a ramp, and 12..20 between plain tiles.
    // For example, between plain tiles at m = 16, f = (16 - 12) / 8 = 0.5.
    float start = rampFrom ? 0.0f : 12.0f;
    float length = rampFrom ? 32.0f : 20.0f;
    if (!(to && to->GetTopBit15Thing())) length -= 12;
    const float f = std::clamp((m - start) / length, 0.0f, 1.0f);
    // Rounded to hundredths of a pixel.
    elevation = std::round((h0 + (h1 - h0) * f) * 100) / 100;
    // The sink moves linearly over 32 pixels of progress: with s0 = 0, s1 = -32 and m = 16 it is
    // -16.
    sink = (s1 - s0) * m * 0.03125f + s0;
}

// --- Tile pass -------------------------------------------------------------------------------

// The body's top-left pixel for a drawing tile at (x, y).
Creature::BodyPoint Creature::BodyAt(int32_t x, int32_t y) const {
    const float lift = Lift();
    // While moving, the body is placed from the start tile plus the pixel offsets. At rest it is
    // placed from the target tile and, when seated, one more pixel up and left. For example, with
    // drawPosition one tile east of position, bx = x - lift - TileSize + offsetX.
    if (moving) {
        const int32_t bx = int32_t(x - lift + Difference(position.x, drawPosition.x) * TileSize);
        const int32_t by = int32_t(y - lift + Difference(position.y, drawPosition.y) * TileSize);
        return {bx + int32_t(offsetX), by + int32_t(offsetY)};
    }
    const int32_t seatedShift = seated ? 1 : 0;
    return {
        int32_t(x - lift + Difference(targetPosition.x, drawPosition.x) * TileSize) - seatedShift,
        int32_t(y - lift + Difference(targetPosition.y, drawPosition.y) * TileSize) - seatedShift};
}

void Creature::Draw(int32_t x, int32_t y) {
    const bool player = IsPlayer();
    // This check runs before the hidden test, so a hidden player still stops reporting typing
    // after the timeout.
    if (player && typing && owner->frameTimeMs - animationStamp >= TypingTimeoutMs) {
        typing = 0;
        if (owner->activeConnection) owner->activeConnection->SendTyping(false);
    }
    // A hidden creature draws nothing and keeps its expired attached things until shown again.
    if (hidden) return;
    // Other translucent creatures are not drawn, but their expired attachments are still dropped.
    if (translucent && !player) {
        RemoveExpiredAttached();
        return;
    }
    const BodyPoint at = BodyAt(x, y);
    // Order of layers: lower attachments, then the outline, then the body, then upper attachments
    // on top.
    DrawParts(attached[1][1].lower, at);
    DrawMarker(at.x, at.y, MarkerAlpha);
    DrawBody(at);
    DrawParts(attached[1][1].upper, at);
    // Auto-walk advances only for the player, with mouse walking on, at rest, moveable and with no
    // direction waiting.
    if (player && !owner->mouseWalkOff && !moving && moveable && pendingDirection == NoDirection)
        AutoWalk();
    RemoveExpiredAttached();
}

void Creature::DrawOverhangLower(int32_t column, int32_t row, int32_t x, int32_t y,
                                 uint8_t adjust) {
    // A cell outside the 3 x 3 block is ignored.
    if (hidden || (translucent && !IsPlayer()) || column < 0 || column > 2 || row < 0 || row > 2)
        return;
    // With adjust set, (x, y) is a tile origin and goes through BodyAt; otherwise it is already
    // the body point, and only then is the outline drawn here.
    const BodyPoint at = adjust ? BodyAt(x, y) : BodyPoint{x, y};
    DrawParts(attached[column][row].lower, at);
    if (!adjust) DrawMarker(at.x, at.y, MarkerAlpha);
}

void Creature::DrawOverhangUpper(int32_t column, int32_t row, int32_t x, int32_t y,
                                 uint8_t adjust) {
    if (hidden || (translucent && !IsPlayer()) || column < 0 || column > 2 || row < 0 || row > 2)
        return;
    const BodyPoint at = adjust ? BodyAt(x, y) : BodyPoint{x, y};
    DrawParts(attached[column][row].upper, at);
}

void Creature::DrawParts(const std::vector<ItemPart*>& parts, BodyPoint at) {
    for (ItemPart* part : parts) part->Draw(at.x, at.y);
}

// The image of one layer of the frame set: the walk frame while moving (the first when the
// layer has fewer), else the frame the clock has reached.
GfxImage* Creature::FrameImage(size_t layerIndex) const {
    const ShapeLayer& layer = *frames->layers[layerIndex];
    if (layer.keyframes.empty()) return nullptr;
    size_t index = 0;
    // A walk frame outside the layer falls back to frame 0.
    if (!moving) index = FrameAtTime(layer, owner->frameTimeMs);
    else if (walkFrame >= 0 && size_t(walkFrame) < layer.keyframes.size())
        index = size_t(walkFrame);
    const auto& images = layer.keyframes[index]->images;
    // Frames are keyed by outfit; a layer without the current outfit returns null and DrawBody
    // skips it.
    const auto found = images.find(outfit);
    return found == images.end() ? nullptr : found->second;
}

void Creature::DrawBody(BodyPoint at) {
    if (!visible || !frames) return;
    uint32_t tint = 0;
    if (lightOnly) {
        const uint32_t level =
            owner->world ? owner->world->GetLightAt(at.x + TileSize / 2, at.y + TileSize / 2) : 255;
        // With the lightOnly flag, the alpha is the square of the light level over 255, so a level
        // of 128 gives alpha 64 on white.
        tint = (level * level / 255) << 24 | 0xFFFFFF;
    } else if (translucent) {
        tint = 0x60E0E0E0;
    }
    for (size_t i = 0; i < frames->layers.size(); ++i) {
        GfxImage* image = FrameImage(i);
        if (!image) continue;
        // Each image is aligned by its bottom-right corner to a tile-sized box at the body point;
        // wider images reach further up and left.
        const int32_t px = at.x + TileSize - GFX_ImageWidth(image);
        const int32_t py = at.y + TileSize - GFX_ImageHeight(image);
        // Sub-pixel drawing is used only while moving; at rest the integer calls are used.
        if (moving) {
            if (tint) render->DrawImageTintedF(float(px), float(py), tint, image);
            else render->DrawImagePtrF(float(px), float(py), image);
        } else {
            if (tint) render->DrawImageTinted(px, py, tint, image);
            else render->DrawImagePtr(px, py, image);
        }
    }
}

void Creature::RemoveExpiredAttached() {
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            // A copy is iterated because RemoveFromDirectionList changes the vector being walked.
            const std::vector<Thing*> things = attached[dx + 1][dy + 1].things;
            for (Thing* thing : things)
                if (static_cast<Item*>(thing)->expired) RemoveFromDirectionList(dx, dy, thing);
        }
    }
}

// --- Marker ----------------------------------------------------------------------------------

void Creature::DrawMarker(int32_t x, int32_t y, uint8_t alpha) {
    if (!visible) return;
    // 0xFFFF reuses the last coordinate, so overlay callers can redraw the outline where the tile
    // pass put it.
    if (x == 0xFFFF) x = lastMarkerX;
    else lastMarkerX = x;
    if (y == 0xFFFF) y = lastMarkerY;
    else lastMarkerY = y;
    const Creature* player = owner->player;
    const bool target = owner->IsTarget(this);
    // A follow target gets its marker only on the player's floor.
    const bool followed = owner->followTarget == this && player && player->position.z == position.z;
    if (!target && !followed && owner->hover.creature != this) {
        // A creature that is no longer marked frees its outlines; they are rebuilt the next time
        // it is marked.
        ReleaseImages();
        return;
    }
    if (markerImages.empty()) BuildMarkerImages();
    GfxImage* outline = markerImages.empty() ? nullptr : markerImages[MarkerFrame()];
    if (!outline) return;
    const int32_t w = GFX_ImageWidth(outline), h = GFX_ImageHeight(outline);
    uint32_t colour = 0xE0E0E0;
    float shown = alpha;
    if (target || followed) {
        // A pulse over one second from the moment the creature was chosen.
        const uint64_t t = (owner->frameTimeMs - selectedAt) % 1000;
        const uint64_t u = t <= 500 ? t : 1000 - t;
        shown = float(alpha + 31 + int32_t(16 * (1 - std::cos(float(u) * Pi / 500))));
        colour = target ? 0xE04040 : 0x40E040;
        Item* circle = owner->interfaceItems.single[0];
        if (target && alpha >= 101 && owner->options.circle && circle) {
            // The circle sits 4 pixels further up and left for outlines no wider than a tile.
            if (w <= TileSize) circle->Draw(x - 4, y - 4);
            else circle->Draw(x, y);
        }
    }
    // The outline's bottom-right corner lands at (x + 33, y + 33).
    render->DrawImageTinted(x + 33 - w, y + 33 - h, WithAlpha(colour, shown), outline);
}

// The frame the body shows: the walk frame while moving, else the frame of the clock.
size_t Creature::MarkerFrame() const {
    if (moving)
        return walkFrame >= 0 && size_t(walkFrame) < markerImages.size() ? size_t(walkFrame) : 0;
    // At rest the outline follows the first layer's clock frame, matching how the outlines are
    // counted.
    return FrameAtTime(*frames->layers.front(), owner->frameTimeMs);
}

// One outline per frame of the first layer, around every layer's image of that frame.
void Creature::BuildMarkerImages() {
    if (!frames || frames->layers.empty()) return;
    // The outline count follows the first layer.
    const size_t count = frames->layers.front()->keyframes.size();
    for (size_t k = 0; k < count; ++k) {
        std::vector<GfxImage*> images;
        for (const auto& layer : frames->layers) {
            if (layer->keyframes.empty()) continue;
            // A layer with fewer frames repeats its last one: with 4 frames against 2, outlines 2
            // and 3 use that layer's frame 1.
            const auto& built = layer->keyframes[std::min(k, layer->keyframes.size() - 1)]->images;
            const auto found = built.find(outfit);
            if (found != built.end()) images.push_back(found->second);
        }
        // An outline is added for every frame, even with no images, so indexing by frame stays in
        // range.
        markerImages.push_back(MakeOutline(images));
    }
}

void Creature::ReleaseImages() {
    for (GfxImage* image : markerImages)
        if (image) GFX_DeleteImage(image);
    markerImages.clear();
}

// --- Overlay ---------------------------------------------------------------------------------

void Creature::DrawOverlay(float x, float y, uint8_t pass) {
    // Hidden, translucent, light-only and invisible creatures get no overlay in either pass.
    if (hidden || translucent || lightOnly || !visible) return;
    const float fade = FadeFactor();
    // Pass 0 draws only the name, at half alpha scaled by the fade, moved 12 pixels up when speeds
    // are shown. Any other pass value draws the full overlay.
    if (pass == 0) {
        if (owner->options.names)
            nameFont->DrawTextCenteredF(x, owner->showSpeeds ? y - 12 : y, OverlayText(),
                                        WithAlpha(0xFFFFFF, 128 * fade));
        return;
    }
    if (IsPlayer()) DrawPlayerOverlay(x, y);
    else DrawOtherOverlay(x, y, fade);
}

// The name, or with the console's speed display the name with the speed and the queued steps.
std::string Creature::OverlayText() const {
    if (!owner->showSpeeds) return name;
    // For example "Rat (220, 2)": speed 220 with two server steps still queued.
    return name + " (" + std::to_string(speed) + ", " + std::to_string(serverSteps.size()) + ")";
}

// Names fade while the player sinks into the ground (or rises out of it).
float Creature::FadeFactor() const {
    const Creature* player = owner->player;
    if (!player || player->sink == 0) return 1;
    // A negative sink is moved up by a floor first. With s = sink - 8, names fade out as s goes
    // 0..8 and back in as s goes 8..24. For example a sink of -20 or 12 gives s = 4 and a factor
    // of 0.5.
    const float s = (player->sink < 0 ? player->sink + 32 : player->sink) - 8;
    if (s > 0 && s < 8) return (8 - s) * 0.125f;
    if (s >= 8) return std::min((s - 8) * 0.0625f, 1.0f);
    return 1;
}

void Creature::DrawPlayerOverlay(float x, float y) {
    float lift = 0;
    if (owner->options.hudbars) {
        // A zero maximum shows an empty bar instead of dividing by zero.
        const float hp = owner->maxHp ? float(owner->hp) / float(owner->maxHp) : 0;
        const float mana = owner->maxMana ? float(owner->mana) / float(owner->maxMana) : 0;
        DrawBars(x, y, hp, mana);
        lift = BarLift;
    }
    // Without names the icons sit 2 pixels up, even when bars were drawn.
    if (owner->options.names) nameFont->DrawTextCenteredF(x, y - lift, OverlayText(), healthColour);
    else lift = 2;
    if (owner->options.hudstatus) DrawStatusIcons(x, y - lift - 15);
    // The hiccup is tried only on frames where fpsFrames is zero, and then with one chance in ten.
    if (owner->fpsFrames == 0 && owner->IsStatusActive(StatusDrunk) && Random() % 10 == 0) Hiccup();
}

void Creature::DrawOtherOverlay(float x, float y, float fade) {
    float lift = 0;
    if (partyMember && owner->options.hudbars) {
        const PartyMember member = owner->FindPartyMemberByName(name);
        // Party members' health and mana are out of 200, the full bar.
        DrawBars(x, y, member.health / 200.0f, member.mana / 200.0f);
        lift = BarLift;
    }
    if (typing) DrawTypingBubble(x, y - lift);
    if (owner->options.names)
        nameFont->DrawTextCenteredF(x, y - lift, name, WithAlpha(healthColour, 255 * fade));
}

// Shown and active status effects as a centred row of 12 x 12 icons, outlined in black.
void Creature::DrawStatusIcons(float x, float top) {
    std::vector<uint32_t> icons;
    const auto& effects = owner->statusEffects;
    for (uint32_t n = 1; n < effects.size(); ++n)  // entry 0 has no icon
        if (effects[n].shown && effects[n].active) icons.push_back(n);
    // Icons are 12 pixels wide with 2-pixel gaps, so the row is 14n - 2 wide; three icons give 40
    // pixels, starting at x - 20.
    const float left = x - float(14 * int32_t(icons.size()) - 2) / 2;
    static const int32_t outline[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (size_t i = 0; i < icons.size(); ++i) {
        const float px = left + 14.0f * float(i);
        // Icon n sits at column 12n - 12 of the status-icon skin; n = 3 starts at 24.
        const int32_t sx = 12 * int32_t(icons[i]) - 12;
        // Four black copies shifted by one pixel make the outline; the white-tinted icon goes on
        // top.
        for (const auto& off : outline)
            render->DrawSkinPartTintedF(px + off[0], top + off[1], sx, 0, 12, 12, 0xFF000000,
                                        SkinStatusIconsImage);
        render->DrawSkinPartTintedF(px, top, sx, 0, 12, 12, GfxWhite, SkinStatusIconsImage);
    }
}

// A small box right of the name with three dots that bounce in turn.
void Creature::DrawTypingBubble(float x, float y) {
    // The bubble starts 9 pixels past the right end of the centred name.
    const int32_t left = int32_t(x) + nameFont->MeasureText(name) / 2 + 9;
    const int32_t top = int32_t(y) - 9;
    render->DrawSkinPart(left - 7, top + 4, 251, 176, 7, 10, SkinAtlasId);
    render->DrawBoxStyle3(left, top, 20, 8, 0xFF000000);
    render->FillRect(left + 1, top + 1, 18, 6, 0x40000000);
    // In a 1125 ms cycle, dot k bounces while its phase is 0..399, starting at 400k ms. The last
    // dot has no upper limit, so it bounces from 800 ms to the cycle's end.
    const uint64_t t = owner->frameTimeMs % 1125;
    for (int32_t dot = 0; dot < 3; ++dot) {
        const int64_t phase = int64_t(t) - 400 * dot;
        const bool bouncing = phase >= 0 && (phase < 400 || dot == 2);
        const int32_t bounce =
            bouncing ? int32_t(std::lround(2 * std::sin(float(phase) * Pi / 400))) : 0;
        // The dot rises up to 2 pixels; a negative sine never moves it down.
        render->FillRect(left + 3 + 5 * dot, top + 2 - std::max(bounce, 0), 4, 4, GfxWhite);
    }
}

void Creature::Hiccup() {
    // The same text goes into local channel 0, to the server as talk, and into the speech
    // paragraphs over the creature.
    const std::string text = "*hiccup*";
    if (auto* chat = static_cast<Chatbox*>(owner->chatBox))
        if (Channel* channel = chat->FindChannel(0)) channel->AddNamedLine(this, text);
    if (owner->activeConnection) owner->activeConnection->SendTalk(0, text);
    if (owner->world && owner->world->paragraphs) owner->world->paragraphs->Add(text, this);
}

void Creature::DrawBars(float x, float y, float health, float mana) {
    // The fractions are clamped, so fill widths stay within 0..40 pixels; for example, half health
    // fills 20.
    health = std::clamp(health, 0.0f, 1.0f);
    mana = std::clamp(mana, 0.0f, 1.0f);
    // The rectangles draw in order: a dark frame, a red back for health (rows y..y+2), a blue back
    // for mana (rows y+4..y+6), half-transparent corners, then three shaded fill rows for each
    // bar.
    const struct {
        float x, y, w, h;
        uint32_t colour;
    } rects[] = {
        {x - 20, y - 1, 40, 1, 0xFF231913},
        {x - 20, y + 7, 40, 1, 0xFF231913},
        {x - 21, y + 3, 42, 1, 0xFF231913},
        {x - 21, y, 1, 7, 0xFF231913},
        {x + 20, y, 1, 7, 0xFF231913},
        {x - 20, y, 40, 3, 0xFF401913},
        {x - 20, y + 4, 40, 3, 0xFF231940},
        {x - 21, y - 1, 1, 1, 0x80231913},
        {x - 21, y + 7, 1, 1, 0x80231913},
        {x + 20, y - 1, 1, 1, 0x80231913},
        {x + 20, y + 7, 1, 1, 0x80231913},
        {x - 20, y, 40 * health, 1, 0xFFBA1A13},
        {x - 20, y + 1, 40 * health, 1, 0xFFEA241B},
        {x - 20, y + 2, 40 * health, 1, 0xFF951813},
        {x - 20, y + 4, 40 * mana, 1, 0xFF5E3EF6},
        {x - 20, y + 5, 40 * mana, 1, 0xFF8861FF},
        {x - 20, y + 6, 40 * mana, 1, 0xFF422ED8},
    };
    for (const auto& r : rects) render->FillRectF(r.x, r.y, r.w, r.h, r.colour);
}

// --- Light -----------------------------------------------------------------------------------

Creature::LightSpot Creature::LightSpotAt(Position centre) const {
    // The cell is counted from the centre position plus 12 columns and 10 rows. The point starts
    // in the middle of a 32-pixel cell and moves with the step offsets.
    LightSpot spot{Difference(position.x, centre.x) + 12, Difference(position.y, centre.y) + 10,
                   16 + int32_t(offsetX), 16 + int32_t(offsetY)};
    // Wrapped into the cell, carrying into the next one.
    auto wrap = [](int32_t& in, int32_t& cell) {
        while (in < 0) in += TileSize, --cell;
        while (in >= TileSize) in -= TileSize, ++cell;
    };
    // For example, offsetX = -20 gives x = -4, which becomes TileSize - 4 in the column to the
    // left.
    wrap(spot.x, spot.column);
    wrap(spot.y, spot.row);
    // The sink is added after wrapping, so the point may lie outside the cell.
    spot.x += int32_t(sink);
    spot.y += int32_t(sink);
    return spot;
}

void Creature::AddLights(Position centre) {
    World* world = owner->world;
    // Without a world no light is spread.
    if (!world) return;
    const LightSpot spot = LightSpotAt(centre);
    for (Shape* shape : lightShapes)
        world->SpreadCreatureLight(*this, spot.column, spot.row, position.z, spot.x, spot.y,
                                   shape->lights);
    // Only the centre cell's attached things contribute light, and only those whose shape has
    // lights.
    for (Thing* thing : attached[1][1].things)
        if (thing->shape && thing->shape->hasLights)
            world->SpreadCreatureLight(*this, spot.column, spot.row, position.z, spot.x, spot.y,
                                       thing->shape->lights);
}
