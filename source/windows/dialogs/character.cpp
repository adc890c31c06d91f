/*
 * Paints the character sheet from the Core's current values on every paint and opens the sheet's
 * side windows. Stat rows come from statTable, where byte 0 of an entry is shown as the value,
 * byte 1 as the progress percentage and byte 2 as a signed bonus. A release on a skill's bar opens
 * a Look tooltip with that progress. The outfit button opens the outfit window, and OpenCharacter
 * adds the attribute window after the sheet while points remain.
 */
#include "windows/dialogs/character.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/shape.h"
#include "core/core.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/attribute.h"
#include "windows/dialogs/look.h"
#include "windows/dialogs/outfit.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"

namespace {

constexpr int32_t SheetWidth = 430, SheetHeight = 444;
constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t Grey = 0xE0E0E0E0;
constexpr uint32_t BonusGreen = 0xC080F580;
constexpr uint32_t BonusRed = 0xC0FF8080;
constexpr uint32_t BoxFill = 0x40000000;
constexpr size_t StatCount = 15;

// Indexed by core->vocation. Any value past the eleven words shows an empty word.
const char* const VocationWords[] = {"citizen", "page",     "apprentice", "sorcerer",
                                     "shaman",  "wizard",   "cleric",     "ranger",
                                     "rogue",   "marksman", "knight"};

struct StatRow {
    const char* label;
    int32_t y;
};

// The attribute rows (stat entries 0 to 2), the physical skills (3 to 10) and the magical ones
// (11 to 14).
const StatRow AttributeRows[] = {{"Strength", 299}, {"Dexterity", 313}, {"Wisdom", 327}};
const StatRow PhysicalRows[] = {{"Swords", 113},   {"Daggers", 127}, {"Polearms", 141},
                                {"Hammers", 155},  {"Defence", 169}, {"Archery", 183},
                                {"Throwing", 197}, {"Firearms", 211}};
const StatRow MagicalRows[] = {
    {"Nature", 285}, {"Destruction", 299}, {"Protection", 313}, {"Support", 327}};
constexpr uint32_t FirstPhysical = 3, FirstMagical = 11;

// The bars' column and the rows a release on them counts for: a bar is 9 pixels of every 14.
constexpr int32_t BarLeft = 330, BarRight = 384, BarWidth = 50;
constexpr int32_t RowPitch = 14, BarRowHeight = 9;
struct BarBlock {
    int32_t top, bottom;
    uint32_t firstStat;
};
// Each block ends one row pitch per row below its top: 113 + 8 × 14 = 225 for the eight physical
// skills, and 285 + 4 × 14 = 341 for the four magical ones.
const BarBlock BarBlocks[] = {{113, 225, FirstPhysical}, {285, 341, FirstMagical}};

// The sunken boxes of the sheet, each with its centred title.
void PaintBox(Render* render, Font* font, int32_t bx, int32_t by, int32_t bw, int32_t bh,
              const std::string& title, int32_t titleY) {
    render->DrawBox(bx, by, bw, bh, 0);
    render->FillRect(bx, by, bw, bh, BoxFill);
    if (font) font->DrawTextCentered(bx + bw / 2, titleY, title, White);
}

const DialogDescriptor& Descriptor =
    Dialog::Register({"Character", Character::TypeId, SheetWidth, SheetHeight, FontId::Text, 1, 1});

}  // namespace

Character::Character(Core* core) : Dialog(core, Descriptor) { Build(); }

void Character::Build() {
    Dialog::Build();
    smallFont = core->GetFont(FontId::Small);
    AddPushButton(101, 99, OutfitButton, "outfit");
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
}

void Character::PaintContent() {
    PaintBoxBackground();
    PaintSheet();
    PaintExperienceBar();
}

void Character::PaintPortrait() {
    render->DrawBox(33, 82, 50, 50, 0);
    render->FillRect(33, 82, 50, 50, BoxFill);
    const Creature* player = core->player;
    if (!player) return;
    // A shape the data does not hold (the id comes from the server) leaves the box empty.
    const Shape* shape = core->GetShape(player->shapeId);
    if (!shape) return;
    // The shape's preview, when it has one, is drawn in place of the player's own shape, still
    // with the player's outfit.
    const uint32_t shown = shape->previewShapeId ? shape->previewShapeId : player->shapeId;
    // A temporary item is built for this one paint and destroyed when the method returns.
    Item portrait(core, shown, player->outfit, 0, 0, 0, 1, ItemIdle);
    portrait.Draw(50, 98);
}

void Character::PaintStatValue(uint32_t index, int32_t right, int32_t y) {
    if (!font || index >= core->statTable.size()) return;
    const StatEntry& entry = core->statTable[index];
    const std::string value = std::to_string(entry.bytes[0]);
    // The bonus byte is read as signed. 0x03 shows +3 in green, 0xFE shows -2 in red, and 0 shows
    // the value alone.
    const int32_t bonus = int8_t(entry.bytes[2]);
    if (bonus == 0) {
        font->DrawTextRight(right, y, value, Grey);
        return;
    }
    const std::string bonusText = (bonus > 0 ? "+" : "") + std::to_string(bonus);
    font->DrawTextRight(right, y, bonusText, bonus > 0 ? BonusGreen : BonusRed);
    // The value ends where the bonus begins: its right edge moves left by the bonus text's width.
    font->DrawTextRight(right - font->MeasureText(bonusText), y, value, Grey);
}

void Character::PaintProgressBar(uint32_t index, int32_t y) {
    if (index >= core->statTable.size()) return;
    render->DrawSkinPart(BarLeft, y + 1, 234, 205, 2, 8, SkinAtlasId);
    render->DrawSkinPartTiled(BarLeft + 2, y + 1, BarWidth, 8, 0, 0, 236, 205, 10, 8, SkinAtlasId);
    render->DrawSkinPart(BarLeft + 2 + BarWidth, y + 1, 247, 205, 2, 8, SkinAtlasId);
    // A progress byte past 100 (never sent) fills the bar and no more.
    const uint8_t progress = std::min<uint8_t>(core->statTable[index].bytes[1], 100);
    // Rounding up keeps any progress visible: 1% gives ceil(0.5) = 1 pixel, 33% gives ceil(16.5) =
    // 17, and 100% fills all 50.
    const int32_t fill = int32_t(std::ceil(progress * double(BarWidth) / 100.0));
    if (fill > 0)
        render->DrawSkinPartTiled(BarLeft + 2, y + 3, fill, 4, 0, 0, 228, 223, 4, 4, SkinAtlasId);
}

void Character::PaintSheet() {
    PaintPortrait();
    const Creature* player = core->player;
    if (player && font) {
        const char* word =
            core->vocation < std::size(VocationWords) ? VocationWords[core->vocation] : "";
        font->DrawText(34, 52, player->name + ", " + word + ".", White);
    }

    PaintBox(render, font, 33, 150, 140, 96, "Statistics", 163);
    const struct {
        const char* label;
        std::string value;
        int32_t y;
    } statistics[] = {
        {"Level", std::to_string(core->playerLevel), 183},
        {"Experience", std::to_string(core->experience), 197},
        {"Health", std::to_string(core->hp) + "/" + std::to_string(core->maxHp), 211},
        {"Mana", std::to_string(core->mana) + "/" + std::to_string(core->maxMana), 225},
    };
    for (const auto& row : statistics) {
        if (!font) break;
        font->DrawText(46, row.y, row.label, Grey);
        font->DrawTextRight(160, row.y, row.value, Grey);
    }

    std::string attributesTitle = "Attributes";
    // The title shows the unspent points, so 3 points reads "Attributes (3)".
    if (core->attributePoints != 0)
        attributesTitle += " (" + std::to_string(core->attributePoints) + ")";
    PaintBox(render, font, 33, 266, 140, 82, attributesTitle, 279);
    for (uint32_t k = 0; k < std::size(AttributeRows); ++k) {
        if (font) font->DrawText(46, AttributeRows[k].y, AttributeRows[k].label, Grey);
        PaintStatValue(k, 160, AttributeRows[k].y);
    }

    PaintBox(render, font, 193, 80, 204, 152, "Physical", 93);
    PaintBox(render, font, 193, 252, 204, 96, "Magical", 265);
    // The lambda takes either row table and the stat index of its first row, so both skill boxes
    // map row k to entry first + k.
    const auto paintSkills = [this](const auto& rows, uint32_t first) {
        for (uint32_t k = 0; k < std::size(rows); ++k) {
            if (font) font->DrawText(206, rows[k].y, rows[k].label, Grey);
            PaintStatValue(first + k, 320, rows[k].y);
            PaintProgressBar(first + k, rows[k].y);
        }
    };
    paintSkills(PhysicalRows, FirstPhysical);
    paintSkills(MagicalRows, FirstMagical);
}

void Character::PaintExperienceBar() {
    // With the 430 by 444 frame, the bar is 356 pixels wide at y 368, between 4-pixel caps at x 33
    // and x 393.
    const int32_t barWidth = width - 74, top = height - 76;
    const int32_t right = 37 + barWidth;
    for (const int32_t column : {233, 246}) {
        const int32_t at = column == 233 ? 33 : right;
        render->DrawSkinPart(at, top, column, 153, 4, 4, SkinAtlasId);
        render->DrawSkinPart(at, top + 4, column, 157, 4, 9, SkinAtlasId);
        render->DrawSkinPart(at, top + 13, column, 166, 4, 4, SkinAtlasId);
    }
    render->DrawSkinPartTiled(37, top, barWidth, 4, 0, 0, 237, 153, 9, 4, SkinAtlasId);
    render->DrawSkinPartTiled(37, top + 13, barWidth, 4, 0, 0, 237, 166, 9, 4, SkinAtlasId);

    // A next level of 0 (never sent) leaves the bar empty.
    const uint64_t next = core->experienceNext;
    const int32_t fill =
        next == 0 ? 0 : int32_t(std::min<uint64_t>(barWidth, core->experience * barWidth / next));
    if (fill > 0)
        render->DrawSkinPartTiled(37, top + 4, fill, 9, 0, 0, 228, 191, 4, 9, SkinAtlasId);
    // The rest of the bar past the fill is tiled from another skin piece.
    if (fill < barWidth)
        render->DrawSkinPartTiled(37 + fill, top + 4, barWidth - fill, 9, 0, 0, 101, 142, 100, 9,
                                  SkinAtlasId);
    if (smallFont)
        smallFont->DrawTextCentered(
            37 + barWidth / 2, top + 3,
            std::to_string(core->experience) + " / " + std::to_string(core->experienceNext), Grey);
}

void Character::OnMouseUp(int32_t mx, int32_t my) {
    // A release ends any move of the window here, not in Window::OnMouseUp. An armed click or a
    // resize keeps the release from counting as a click on a bar.
    dragging = 0;
    if (core->inputModes[InputClickArmed] || resizing) return;
    const int32_t column = mx - x, row = my - y;
    if (column < BarLeft || column >= BarRight) return;
    for (const BarBlock& block : BarBlocks) {
        if (row < block.top || row >= block.bottom) continue;
        // Rows start one pixel above their bar: the first pixel counts with the row above it.
        if ((row - block.top - 1) % RowPitch >= BarRowHeight) return;
        // For example, in the physical block a release at row 130 gives (130 - 113 - 1) % 14 = 2,
        // inside a bar, and stat 3 + 17 / 14 = 4, Daggers. Row 124 gives 10, the gap between bars,
        // and is ignored.
        const uint32_t index = block.firstStat + uint32_t((row - block.top) / RowPitch);
        // An index past statTable leaves the click without a tooltip.
        if (index >= core->statTable.size()) return;
        const std::string title =
            "The skill progression is at " + std::to_string(core->statTable[index].bytes[1]) + "%";
        core->AddWindow(new Look(core, title, "", mx, my, 1));
        return;
    }
}

void Character::OnSubmit() { Close(); }

void Character::Close() { core->RemoveWindow(this); }

void Character::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
        // Close and Ok both just remove the sheet; nothing is sent.
        case ButtonId::Ok: core->RemoveWindow(this); return;
        case OutfitButton:
            if (core->player) core->AddWindow(new Outfit(core));
            return;
        default: return;
    }
}

void OpenCharacter(Core* core) {
    core->AddWindow(new Character(core));
    // The attribute window is added after the sheet, and only while points remain to spend.
    if (core->attributePoints > 0) core->AddWindow(new Attribute(core));
}
