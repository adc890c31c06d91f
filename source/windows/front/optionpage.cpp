/*
 * Gives option pages their shared behaviour. Each OptionRow becomes a check box at a fixed pitch,
 * ticked from the option byte it reaches through a member pointer, with a label drawn beside it. A
 * click on a row's id goes to Toggle, which subclasses may override to refuse the change through
 * Refuse or to do more. Other ids fall back to the settings page's "ok" and close handling.
 */
#include "windows/front/optionpage.h"

#include <utility>

#include "core/core.h"
#include "render/font.h"
#include "windows/toolkit/button.h"

DialogDescriptor OptionPageDescriptor(uint32_t typeId, const char* title, int32_t width,
                                      int32_t height) {
    // The 1 makes every option page movable.
    return SettingsPageDescriptor(typeId, title, width, height, 1);
}

OptionPage::OptionPage(Core* core, const DialogDescriptor& descriptor, std::vector<OptionRow> rows)
    : SettingsPage(core, descriptor), rows(std::move(rows)) {}

void OptionPage::Build() {
    SettingsPage::Build();
    for (size_t k = 0; k < rows.size(); ++k) {
        const OptionRow& row = rows[k];
        // Each row sits 20 pixels below the one before, so row 2 is at y 47 + 40 = 87. A hitWidth
        // of zero stretches the click area to the page width less 40.
        AddCheckBox(BoxX, FirstBoxY + RowSpacing * static_cast<int32_t>(k), row.id,
                    core->options.*row.option, row.hitWidth ? row.hitWidth : width - 40);
    }
    AddOkButton();
    AddCloseButton();
}

std::string OptionPage::Label(const OptionRow& row) const { return row.label; }

void OptionPage::PaintContent() {
    SettingsPage::PaintContent();
    if (!font) return;
    for (size_t k = 0; k < rows.size(); ++k)
        font->DrawText(LabelX, FirstLabelY + RowSpacing * static_cast<int32_t>(k), Label(rows[k]),
                       LabelColour);
}

void OptionPage::Flip(const OptionRow& row) {
    uint8_t& value = core->options.*row.option;
    // Any non-zero byte counts as set and becomes 0; a 0 becomes 1.
    value = value ? 0 : 1;
}

void OptionPage::Toggle(const OptionRow& row, Button*) { Flip(row); }

void OptionPage::Refuse(Button* box, const std::string& title, const std::string& text) {
    // Undoes the tick the box gave itself on the click, so the box again matches the unchanged
    // option.
    box->pressed = box->pressed ? 0 : 1;
    core->ShowMessage(title, text, 0);
}

void OptionPage::OnCommand(Button* button) {
    // The first row with a matching id wins; ids in no row, such as "ok" and close, go to the
    // base.
    for (const OptionRow& row : rows) {
        if (row.id == button->id) {
            Toggle(row, button);
            return;
        }
    }
    SettingsPage::OnCommand(button);
}
