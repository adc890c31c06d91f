/*
 * Lists the spells the player can use, sorted by name, and paints the chosen one's icon, name,
 * description lines and non-empty details beside the list. Build creates the list and the buttons,
 * OnOpen fills the list and marks the row of the spell the book was opened with, and OnListSelect
 * maps a clicked row's text back to a spell by name. "assign", "clear" and submit all go through
 * AssignAndClose, which hands the spell, or null, to the owner only when the owner is a Spellbar.
 */
#include "windows/dialogs/spellbook.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/core.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/game/spellbar.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"
#include "world/spell.h"

namespace {

constexpr WindowRect ListRect = {38, 57, 150, 320};
constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t LineColour = 0xE0E0E0E0;
constexpr uint32_t LabelColour = 0xC0FFFFFF;
constexpr uint32_t ValueColour = 0xC0FFFF00;
constexpr int32_t DetailsX = 214, ValuesX = 284, RowPitch = 12;
const DialogDescriptor& Descriptor =
    Dialog::Register({"Abilities", Spellbook::TypeId, 500, 441, FontId::Text, 1, 0});

}  // namespace

// Build runs here, so the list that OnOpen fills already exists.
Spellbook::Spellbook(Core* core, Window* owner, Spell* current) : Dialog(core, Descriptor) {
    this->owner = owner;
    selected = current;
    Build();
}

void Spellbook::Build() {
    Dialog::Build();
    abilities = Hold(new List(core, this, ListRect.x, ListRect.y, ListRect.w, ListRect.h));
    AddPushButton(12, height - 28, ClearButton, "clear");
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "assign");
    AddCloseButton();
}

void Spellbook::OnOpen() {
    ListControls();
    std::vector<Spell*> known;
    // Spells whose usable flag is clear are not listed at all.
    for (Spell* spell : core->spells)
        if (spell->usable) known.push_back(spell);
    // Byte order, a name before the longer names it begins.
    std::stable_sort(known.begin(), known.end(),
                     [](const Spell* a, const Spell* b) { return a->name < b->name; });
    // The row stays NoSelection when the current spell is null or not usable, so nothing is
    // highlighted.
    int32_t row = NoSelection;
    for (size_t k = 0; k < known.size(); ++k) {
        abilities->AddItem(known[k]->name);
        // The row index is k because names are added in the sorted order of known.
        if (known[k] == selected) row = int32_t(k);
    }
    abilities->selected = row;
}

void Spellbook::OnListSelect(int32_t) {
    // This reads the list's own selection rather than the argument, and ignores NoSelection or an
    // index past the items.
    const int32_t row = abilities->selected;
    if (row != NoSelection && row >= 0 && size_t(row) < abilities->items.size()) {
        const std::string& chosen = abilities->items[size_t(row)];
        // All spells are searched, and the first one in core order with that name wins when names
        // repeat.
        for (Spell* spell : core->spells) {
            if (spell->name == chosen) {
                selected = spell;
                break;
            }
        }
    }
    // The book is marked for repainting even when no spell matched.
    dirty = 1;
}

void Spellbook::PaintContent() {
    PaintBoxBackground();
    render->DrawBox(213, 57, 98, 98, 0);
    if (!selected || !font) return;
    selected->DrawIcon(278, 122);
    font->DrawText(DetailsX, 180, selected->name, White);
    int32_t rowY = 204;
    for (const std::string& line : selected->descriptionLines) {
        font->DrawTextFaded(DetailsX, rowY, line, LineColour);
        rowY += RowPitch;
    }
    // Details start one blank row below the description: with 2 lines, those lines sit at 204 and
    // 216 and the first detail sits at 216 + 24 = 240.
    rowY = 216 + RowPitch * int32_t(selected->descriptionLines.size());
    const struct {
        const char* label;
        const std::string& value;
    } details[] = {{"Mana:", selected->manaText},
                   {"Cooldown:", selected->cooldownText},
                   {"Type:", selected->typeText}};
    for (const auto& detail : details) {
        // An empty value skips its row, and the rows after it move up.
        if (detail.value.empty()) continue;
        font->DrawText(DetailsX, rowY, detail.label, LabelColour);
        font->DrawText(ValuesX, rowY, detail.value, ValueColour);
        rowY += RowPitch;
    }
}

void Spellbook::Close() { CloseWithControls(); }

void Spellbook::AssignAndClose(Spell* spell) {
    // Any other owner gets nothing and the book only closes.
    if (auto* bar = dynamic_cast<Spellbar*>(owner)) bar->AssignSlot(spell);
    Close();
}

void Spellbook::OnSubmit() { AssignAndClose(selected); }

void Spellbook::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close: Close(); return;
        case ButtonId::Ok: AssignAndClose(selected); return;
        case ClearButton: AssignAndClose(nullptr); return;
        default: return;
    }
}
