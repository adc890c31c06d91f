/*
 * Builds the hotkey binding page as a single row at y 80: twelve F-key fields, then three
 * action-key fields, with a centred note above them. The fields carry no labels, so the note is
 * the only text drawn.
 */
#include "windows/front/controlshotkey.h"

#include <vector>

#include "core/config.h"
#include "render/font.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr int32_t RowY = 80;
constexpr int32_t Spacing = 29;

std::vector<BindingField> HotkeyFields() {
    std::vector<BindingField> fields;
    for (uint32_t i = 0; i < 12; ++i)
        fields.push_back({KeyF1 + i, 33 + Spacing * static_cast<int32_t>(i), RowY});
    for (uint32_t j = 0; j < 3; ++j)
        fields.push_back({KeyAction1 + j, 391 + Spacing * static_cast<int32_t>(j), RowY});
    return fields;
}

const DialogDescriptor& Descriptor =
    Dialog::Register(BindingPageDescriptor(ControlsHotkey::TypeId, "Hotkey Controls", 503, 157));

}  // namespace

ControlsHotkey::ControlsHotkey(Core* core) : BindingPage(core, Descriptor, HotkeyFields()) {
    Build();
}

void ControlsHotkey::PaintContent() {
    BindingPage::PaintContent();
    // The note is centred on the page's middle at y 54.
    if (font)
        font->DrawTextCentered(width / 2, 54,
                               "These are extra hotkeys when in 'push-to-talk' mode.", LabelColour);
}
