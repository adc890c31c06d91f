/*
 * Implements what the account dialogs share: the frame with its close button, inputs added in
 * order, the action button, the labels, the CAPS Lock warning, and routing Enter and the action
 * button to the subclass's Submit. SubmitLogin is the common check-and-connect path. It refuses
 * empty fields with a message box; otherwise it copies the texts into Core's login data, and
 * Connect starts the connection and closes the dialog with its inputs. OnOpen must run after the
 * inputs are added, since it lists them and focuses the first.
 */
#include "windows/front/accountform.h"

#include "core/core.h"
#include "core/platform.h"
#include "render/font.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"

namespace {

constexpr uint32_t CapsWarningColour = 0xC0FF8080;

}  // namespace

DialogDescriptor AccountFormDescriptor(uint32_t typeId, const char* title, int32_t width,
                                       int32_t height) {
    return {title, typeId, width, height, FontId::Text, 1, 0};
}

AccountForm::AccountForm(Core* core, const DialogDescriptor& descriptor)
    : Dialog(core, descriptor) {}

// The close button comes before each form's action button: the two lie apart and have their own
// ids, so their order changes neither the drawing nor which one a click or a look-up finds.
void AccountForm::Build() {
    Dialog::Build();
    AddCloseButton();
}

Input* AccountForm::AddInput(WindowRect rect, uint32_t maxLength, uint8_t masked) {
    // Each input is kept in inputs in the order it was added, and OnOpen focuses the first one.
    inputs.push_back(Hold(new Input(core, this, maxLength, rect, masked, 0)));
    return inputs.back();
}

void AccountForm::AddActionButton(uint32_t id, std::string caption) {
    // Remembering the id lets OnCommand tell the action button from the close button; a form that
    // adds no action button keeps 0.
    actionId = id;
    AddPushButton(width - 66, height - 28, id, std::move(caption));
}

void AccountForm::PaintContent() {
    Dialog::PaintContent();
    if (!font) return;
    for (const Label& label : labels) font->DrawText(label.x, label.y, label.text, BoxTextColour);
}

void AccountForm::DrawLive() {
    // This is checked on every live draw, so the warning follows the key state while the dialog is
    // open; only forms that set capsWarning show it.
    if (capsWarning && font && KeyToggled(VK_CAPITAL))
        font->DrawText(x + 15, y + height - 24, "Warning: CAPS Lock", CapsWarningColour);
}

void AccountForm::OnSubmit() { Submit(); }

void AccountForm::OnCommand(Button* button) {
    // Any other button id, and the action id of a form without an action button, is ignored.
    if (button->id == ButtonId::Close) Close();
    else if (button->id == actionId) Submit();
}

void AccountForm::OnOpen() {
    ListControls();
    if (!inputs.empty()) core->focusedInput = inputs.front();
}

void AccountForm::Close() { CloseWithControls(); }

void AccountForm::Refuse(const std::string& title, const std::string& text) {
    core->ShowMessage(title, text, 0);
}

void AccountForm::Connect(uint32_t kind) {
    // The kind goes into Core's login data before the connection starts, and the dialog closes
    // only after Connect returns.
    core->login.connectKind = kind;
    core->Connect(0);
    Close();
}

void AccountForm::SubmitLogin(const Input& account, const Input& password, uint32_t kind) {
    // Either empty field refuses the submit; the dialog keeps its texts and Core's login data
    // stays unchanged.
    if (account.text.empty() || password.text.empty()) {
        Refuse("Login Information", "Please fill in both login forms.");
        return;
    }
    core->login.loginName = account.text;
    core->login.password = password.text;
    Connect(kind);
}
