/*
 * Holds what all name popups share: one text field and a button whose caption comes from the
 * subclass. Submitting refuses an empty name or the player's own, and otherwise passes the name to
 * the subclass's SendRequest over the active connection. The window closes after every submit.
 */
#include "windows/dialogs/namepopup.h"

#include <utility>

#include "core/core.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "world/creature.h"

namespace {

constexpr uint32_t MaxNameLength = 224;
constexpr WindowRect NameRect = {28, 47, 119, 18};

}  // namespace

// Every name popup gets the same 175 x 119 size and text font; only type id and title differ.
DialogDescriptor NamePopupDescriptor(uint32_t typeId, const char* title) {
    return {title, typeId, 175, 119, FontId::Text, 1, 1};
}

NamePopup::NamePopup(Core* core, const DialogDescriptor& descriptor, std::string caption)
    : InputDialog(core, descriptor), caption(std::move(caption)) {
    Build();
}

void NamePopup::Build() {
    InputDialog::Build();
    input = Hold(new Input(core, this, MaxNameLength, NameRect, 1));
    AddPushButton(width - 66, height - 28, ButtonId::Yes, caption);
    AddCloseButton();
}

void NamePopup::OnCommand(Button* button) {
    if (button->id == ButtonId::Close) Close();
    else if (button->id == ButtonId::Yes) OnSubmit();
}

void NamePopup::OnSubmit() {
    // Without a field the text is empty, so the first refusal applies.
    const std::string text = input ? input->text : "";
    if (text.empty()) {
        core->ShowMessage(core->FriendsTitle(), "No name entered.", 0);
    } else if (core->player && text == core->player->name) {
        core->ShowMessage(core->FriendsTitle(), "You cannot add your own name.", 0);
    } else if (Protocol* connection = core->activeConnection) {
        SendRequest(*connection, text);
    }
    Close();
}
