#include "windows/dialogs/ignored.h"

#include <algorithm>
#include <string>

#include "core/core.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

constexpr uint32_t MaxNameLength = 224;
constexpr WindowRect NamesRect = {38, 89, 250, 152};
constexpr WindowRect NameRect = {38, 56, 130, 18};
const char* const BoxTitle = "Muted List";
const DialogDescriptor& Descriptor =
    Dialog::Register({"Muted People", Ignored::TypeId, 326, 308, FontId::Text, 1, 0});

}  // namespace

Ignored::Ignored(Core* core) : Dialog(core, Descriptor) { Build(); }

void Ignored::Build() {
    Dialog::Build();
    names = Hold(new List(core, this, NamesRect.x, NamesRect.y, NamesRect.w, NamesRect.h));
    input = Hold(new Input(core, this, MaxNameLength, NameRect, 1));
    AddPushButton(176, 57, ButtonId::Yes, "add");
    AddPushButton(234, 57, ButtonId::No, "remove");
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
}

void Ignored::OnOpen() {
    ListControls();
    core->focusedInput = input;
    for (const std::string& muted : core->muted) names->AddItem(muted);
}

// The controls leave in the order they are held, the list before the input: no window of the
// list is an input, so the focus ends the same either way.
void Ignored::OnSubmit() { Close(); }

void Ignored::Close() { CloseWithControls(); }

void Ignored::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
        case ButtonId::Ok: Close(); return;
        case ButtonId::Yes: AddName(); return;
        case ButtonId::No: RemoveSelected(); return;
        default: return;
    }
}

void Ignored::AddName() {
    const std::string text = input->text;
    const std::vector<std::string>& muted = core->muted;
    if (text.empty()) {
        core->ShowMessage(BoxTitle, "No name has been entered. Make sure to enter a name.", 0);
    } else if (core->player && text == core->player->name) {
        core->ShowMessage(BoxTitle, "You cannot mute yourself.", 0);
    } else if (std::find(muted.begin(), muted.end(), text) != muted.end()) {
        core->ShowMessage(BoxTitle, text + " is already muted.", 0);
    } else if (text.find(',') != std::string::npos) {
        // The settings file joins the names with commas.
        core->ShowMessage(BoxTitle, "A name with a comma cannot be muted.", 0);
    } else {
        core->AddMuted(text);
        names->AddItem(text);
        input->SetText("");
        if (names->items.size() == 1) names->Select(0);
    }
}

// By the row's index: the list finds texts regardless of case, and "Bob" and "bob" are two names.
void Ignored::RemoveSelected() {
    const int32_t row = names->selected;
    if (core->muted.empty() || row < 0 || size_t(row) >= names->items.size()) return;
    const std::string removed = names->items[size_t(row)];
    core->RemoveMuted(removed);
    names->RemoveEntry(size_t(row));
    core->ShowMessage(BoxTitle, removed + " has been removed from the muted list.", 0);
}
