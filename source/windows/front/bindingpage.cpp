/*
 * Builds a key-binding page from its field list: one key-capture input per field, each showing the
 * name of the key now bound in Core::keys, with each field's label drawn right of its input.
 * fields and inputs run in the same order, and RestoreDefaults relies on that to pair index i of
 * both. Leaving with ok or Enter opens a new Controls hub, while close only closes.
 */
#include "windows/front/bindingpage.h"

#include <utility>

#include "core/config.h"
#include "core/core.h"
#include "core/keynames.h"
#include "render/font.h"
#include "windows/front/controls.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"

DialogDescriptor BindingPageDescriptor(uint32_t typeId, const char* title, int32_t width,
                                       int32_t height) {
    return SettingsPageDescriptor(typeId, title, width, height, 0);
}

BindingPage::BindingPage(Core* core, const DialogDescriptor& descriptor,
                         std::vector<BindingField> fields)
    : SettingsPage(core, descriptor), fields(std::move(fields)) {}

void BindingPage::Build() {
    SettingsPage::Build();
    AddOkButton();
    AddLeftButton(DefaultButton, "default");
    AddCloseButton();
    // The inputs are made after the buttons and in field order, so inputs[i] belongs to fields[i].
    for (const BindingField& field : fields)
        inputs.push_back(Hold(
            Input::KeyBinding(core, this, NameLength, {field.x, field.y, InputWidth, InputHeight},
                              KeyNameText(core->keys[field.keyIndex]), field.keyIndex)));
}

void BindingPage::PaintContent() {
    SettingsPage::PaintContent();
    if (!font) return;
    for (const BindingField& field : fields)
        font->DrawText(field.x + LabelOffsetX, field.y + LabelOffsetY, field.label, LabelColour);
}

void BindingPage::OnOpen() {
    // The inputs are listed as windows above the page, and the first one takes the focus so keys
    // can be captured at once.
    ListControls();
    if (!inputs.empty()) core->focusedInput = inputs.front();
}

void BindingPage::RestoreDefaults() {
    for (size_t i = 0; i < fields.size(); ++i) {
        const uint32_t index = fields[i].keyIndex;
        // Only Core::keys and the shown text change here; the input's text is rewritten so it
        // matches the restored key.
        core->keys[index] = DefaultKeyCode(index);
        inputs[i]->SetText(KeyNameText(core->keys[index]));
    }
}

// The Controls page is listed before the inputs leave: neither order leaves an input of this page
// or gives the Controls page one, so the windows and the focus end the same.
void BindingPage::OnSubmit() {
    core->AddWindow(new Controls(core));
    Close();
}

void BindingPage::OnCommand(Button* button) {
    switch (button->id) {
        // Ok goes through OnSubmit, so it behaves exactly like Enter.
        case ButtonId::Ok: OnSubmit(); break;
        case DefaultButton: RestoreDefaults(); break;
        case ButtonId::Close: Close(); break;
        default: break;
    }
}
