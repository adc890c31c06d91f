/*
 * Holds one ability's text and its server-driven state, and draws it. Construction cuts the
 * "[Cooldown ...]" part out of the description and lays the rest out in lines. Server messages set
 * the flags, the state and the time left. The cooldown is kept as a start time plus a total in
 * milliseconds, measured against Core::frameTimeMs each frame. Every cast request goes through
 * UseArmed before the caller's own request, and DrawSlot chooses among the disabled, armed, ready
 * and cooling looks, creating the icon items on first draw.
 */
#include "world/spell.h"

#include <algorithm>
#include <sstream>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"

namespace {

constexpr int32_t DescriptionWidth = 250;
constexpr size_t MaxTagReplacements = 255;  // of each opening and each closing tag

constexpr int32_t SlotSize = 32;
// Tints are ARGB words with the alpha in the top byte, the same form the armed pulse builds.
constexpr uint32_t DisabledTint = 0x64FF8080;
constexpr uint32_t ReadyTint = 0xE0FFA0A0;
constexpr uint32_t BoundaryTint = 0x80FFFFFF;
constexpr uint32_t CoolingBackground = 0xFF000000;
constexpr uint32_t CountdownShadow = 0x80000000;
constexpr uint32_t CountdownColour = 0xE0FFFFFF;
constexpr int32_t PushCountdownDrop = 21;  // below the key label the push layout shows

struct SpellTag {
    const char* name;
    uint32_t colour;
};

// Applied in this order.
constexpr SpellTag SpellTags[] = {
    {"DurationSeconds", 0xFFFFFFFF},
    {"DurationMillis", 0xFFFFFFFF},
    {"Duration", 0xFFFFFFFF},
    {"PhysicalDamage", 0xC0FF8080},
    {"MagicalDamage", 0xC08080FF},
    {"RestoreHealth", 0xC0FF8080},
    {"RestoreMana", 0xC08080FF},
    {"MoveSpeed", 0xC0FFFF80},
    {"Distance", 0xFFFFFFFF},
    {"AutoAttackSpeed", 0xFFFFFFFF},
    {"PhysicalAttackBonus", 0xC0FFC080},
    {"MagicalAttackBonus", 0xFFFFFFFF},
    {"GlobalDefenseBonus", 0xFFFFFFFF},
    {"PhysicalDefenseBonus", 0xFFFFFFFF},
    {"MagicalDefenseBonus", 0xFFFFFFFF},
    {"PercentageHealth", 0xC080F580},
    {"PercentageDamage", 0xC0FFC080},
    {"PercentageChance", 0xFFFFFFFF},
};

// Replaces the first 255 occurrences of `tag`, scanning on after each inserted escape.
void ReplaceTag(std::string& text, const std::string& tag, const std::string& escape) {
    size_t from = 0;
    for (size_t n = 0; n < MaxTagReplacements; ++n) {
        const size_t at = text.find(tag, from);
        if (at == std::string::npos) return;
        text.replace(at, tag.size(), escape);
        // Scanning resumes after the inserted escape, so nothing the escape contains is matched
        // again.
        from = at + escape.size();
    }
}

// Rows of the icon shown as ready: they grow from the bottom as the cooldown runs out.
int32_t ReadyHeight(int64_t remainingMs, uint32_t totalMs) {
    if (totalMs == 0) return 0;
    // With 12000 ms total and 3000 ms left: 32 - 3000 * 32 / 12000 = 24 rows ready. Time left
    // below zero clamps to all 32 rows, and more than the total clamps to none.
    return int32_t(std::clamp<int64_t>(SlotSize - remainingMs * SlotSize / totalMs, 0, SlotSize));
}

}  // namespace

std::string ReplaceSpellTags(const std::string& text) {
    std::string marked = text;
    for (const SpellTag& tag : SpellTags) {
        ReplaceTag(marked, std::string("<") + tag.name + ">", MakeColorCode(tag.colour));
        ReplaceTag(marked, std::string("</") + tag.name + ">", MakeColorCode(uint32_t(0)));
    }
    return marked;
}

uint8_t ArmedPulseAlpha(uint64_t elapsedMs) {
    const uint32_t phase = uint32_t(elapsedMs % 1024);
    // A triangle wave: s rises from 0 at phase 0 to 2 at phase 512 and falls back to 0 by 1024.
    const float s = float(phase < 512 ? phase : 1024 - phase) / 256.0f;  // 0 to 2
    // Cubic ease in up to s = 1 and ease out after it, so e runs from 0 to 128. Phase 128 gives 8
    // (alpha 135), 256 gives 64 (alpha 191) and 512 gives 128 (alpha 255).
    const float e = s < 1 ? 64 * s * s * s : 64 * ((s - 2) * (s - 2) * (s - 2) + 2);
    return uint8_t(127 + int32_t(e));
}

std::string CountdownText(int64_t remainingMs) {
    const int64_t tenths = remainingMs / 100;
    if (tenths <= 0) return "";
    std::ostringstream text;
    // 3450 ms gives 34 tenths and "3.4". 12000 ms gives 120 tenths, which the stream prints as
    // "12", so ".0" is appended.
    text << double(tenths) / 10;
    if (tenths % 10 == 0) text << ".0";
    return text.str();
}

Spell::Spell(Core* core, uint16_t id, uint32_t iconShape, std::string name, std::string description,
             std::string manaText, std::string typeText)
    : core(core),
      font(nullptr),
      id(id),
      iconShape(iconShape),
      name(std::move(name)),
      description(std::move(description)),
      manaText(std::move(manaText)),
      typeText(std::move(typeText)) {
    Init();
}

Spell::~Spell() = default;

// Cuts the cooldown part off the description and lays the rest out as it is.
void Spell::Init() {
    font = core->GetFont(FontId::Text);
    const size_t cut = description.find("[Cooldown");
    // A description that starts with the cooldown part stays whole.
    if (cut != std::string::npos && cut > 0) {
        // "Heals. [Cooldown 12 s]" is cut at the bracket, and the description keeps "Heals. " with
        // its trailing blank. The rest, "Cooldown 12 s]", loses the bracket and then everything up
        // to the first blank, leaving "12 s". Without "]" the text runs to the end, and without a
        // blank the word Cooldown stays.
        cooldownText = description.substr(cut + 1);
        description.resize(cut);
        cooldownText = cooldownText.substr(0, cooldownText.find(']'));
        const size_t blank = cooldownText.find(' ');
        if (blank != std::string::npos) cooldownText.erase(0, blank + 1);
    }
    LayOut(description);
}

void Spell::LayOut(const std::string& text) {
    if (font) {
        descriptionLines = font->LayoutParagraph2(text, DescriptionWidth);
    } else {
        // Without the font nothing can measure it: kept as one line.
        descriptionLines.clear();
        if (!text.empty()) descriptionLines.push_back(text);
    }
}

void Spell::BuildDescription(const std::string& text) { LayOut(ReplaceSpellTags(text)); }

void Spell::SetState(uint32_t state) {
    const uint64_t now = core->frameTimeMs;
    switch (state) {
        case 0:
            // Starting the cooldown one total ago makes IsCoolingDown false at once.
            cooldownStart = now - cooldownTotal;
            sent = armed = false;
            break;
        case 1:
            sent = armed = false;
            cooldownStart = now;
            break;
        case 2:
            sent = false;
            // An armed spell keeps its earlier start, which also sets the phase of its pulse.
            if (!armed) cooldownStart = now;
            break;
        default: break;
    }
}

void Spell::Reset() {
    sent = false;
    flags = 0;
    cooldownTotal = 0;
    targetsSelf = flag1 = flag2 = flag3 = stays = armed = false;
    usable = false;
    cooldownStart = 0;
}

// The difference is taken in 32 bits, as the server's values are.
void Spell::SetCooldownLeft(uint32_t leftMs) {
    // With a total of 12000 and 3000 left, start = now - 9000, so the cooldown ends 3000 ms from
    // now.
    cooldownStart = core->frameTimeMs - uint32_t(cooldownTotal - leftMs);
}

void Spell::SetFlags(uint8_t f) {
    flags = f;
    targetsSelf = f & 0x01;
    flag1 = f & 0x02;
    flag2 = f & 0x04;
    flag3 = f & 0x08;
    stays = f & 0x20;
    armed = f & 0x40;
    // The top bit set marks the spell unusable. Bit 0x10 goes into no member and is only kept in
    // flags.
    usable = !(f & 0x80);
}

bool Spell::IsCoolingDown() const { return core->frameTimeMs < cooldownStart + cooldownTotal; }

bool Spell::UseArmed(uint8_t slot) {
    if (!armed) {
        if (stays) armed = true;
        else sent = true;
        return false;
    }
    if (Protocol* connection = core->activeConnection) connection->SendCastArmed(slot);
    sent = true;
    armed = false;
    return true;
}

void Spell::Cast(uint8_t slot) {
    // A spell that stays and is not yet armed is armed by UseArmed, and this self request is still
    // sent. Its next use sends the armed request instead.
    if (!UseArmed(slot))
        if (Protocol* connection = core->activeConnection) connection->SendCastSelf(slot);
    core->targetingSpell = nullptr;
}

void Spell::CastOnCreature(uint8_t slot, uint32_t creatureId) {
    if (!UseArmed(slot))
        if (Protocol* connection = core->activeConnection)
            connection->SendCastCreature(slot, creatureId);
    core->targetingSpell = nullptr;
}

void Spell::CastAtPosition(uint8_t slot, TileOffset target) {
    if (!UseArmed(slot))
        if (Protocol* connection = core->activeConnection) connection->SendCastTile(slot, target);
    core->targetingSpell = nullptr;
}

// Unlike the cast requests, it sends no ordinary request and leaves Core::targetingSpell as it is.
bool Spell::ToggleArmed(uint8_t slot) { return UseArmed(slot); }

std::unique_ptr<Item> Spell::MakeIcon(uint32_t kind) {
    // Null while the shape is missing, so the draw methods try again on every frame until the
    // shape appears.
    if (!core->GetShape(iconShape)) return nullptr;
    return std::make_unique<Item>(core, iconShape, 0, 0, 0, 0, 1, kind);
}

void Spell::DrawIcon(int32_t x, int32_t y) {
    if (!bookIcon) bookIcon = MakeIcon(ItemIdle);
    if (bookIcon) bookIcon->DrawIcon(x, y, font);
}

void Spell::DrawImages(int32_t x, int32_t y, uint32_t tint) {
    for (const auto& part : slotIcon->parts)
        if (GfxImage* image = part->ImageAt(part->Elapsed()))
            core->render->DrawImageTinted(x, y, tint, image);
}

void Spell::DrawSlot(int32_t x, int32_t y) {
    if (!slotIcon) slotIcon = MakeIcon(ItemIcon);
    if (!slotIcon) return;
    // The checks run in this order. An unusable spell looks disabled even when armed or cooling,
    // and a sent request shows the cooling look even after the cooldown ends.
    if (!usable) {
        DrawImages(x, y, DisabledTint);
    } else if (armed) {
        DrawImages(x, y,
                   uint32_t(ArmedPulseAlpha(core->frameTimeMs - cooldownStart)) << 24 | 0xFFFFFF);
    } else if (!IsCoolingDown() && !sent) {
        for (const auto& part : slotIcon->parts)
            if (GfxImage* image = part->ImageAt(part->Elapsed()))
                core->render->DrawImagePtr(x, y, image);
    } else {
        DrawCooldown(x, y);
    }
}

// Cooling down or waiting for the server: the icon on black, dimmed above the ready rows, with
// the time left on it when the countdown option is on.
void Spell::DrawCooldown(int32_t x, int32_t y) {
    Render& render = *core->render;
    render.FillRect(x, y, SlotSize, SlotSize, CoolingBackground);
    // Signed, so that a cast still outstanding after its cooldown shows no time left.
    const int64_t remaining = int64_t(cooldownTotal) - int64_t(core->frameTimeMs - cooldownStart);
    // While a request is outstanding no row counts as ready, so the whole icon is dimmed.
    const int32_t ready = sent ? 0 : ReadyHeight(remaining, cooldownTotal);
    const int32_t waiting = SlotSize - ready;
    for (const auto& part : slotIcon->parts) {
        GfxImage* image = part->ImageAt(part->Elapsed());
        if (!image) continue;
        const int32_t width = GFX_ImageWidth(image);
        if (waiting > 0)
            render.DrawImagePartTinted(x, y, 0, 0, width, waiting, DisabledTint, image);
        if (ready > 0) {
            render.DrawImagePartTinted(x, y + waiting, 0, waiting, width, ready, ReadyTint, image);
            // A one-pixel line across the slot marks the top of the ready rows.
            render.DrawImagePartTinted(x, y + waiting, 0, waiting, SlotSize, 1, BoundaryTint,
                                       image);
        }
    }
    const std::string countdown = CountdownText(remaining);
    if (!core->options.atimer || countdown.empty() || !font) return;
    const int32_t drop = core->options.push ? PushCountdownDrop : 0;
    // The shadow is drawn one pixel right of and below the text, which is then drawn over it.
    font->DrawText(x + 3, y + 2 + drop, countdown, CountdownShadow);
    font->DrawText(x + 2, y + 1 + drop, countdown, CountdownColour);
}
