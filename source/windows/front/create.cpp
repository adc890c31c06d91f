/*
 * Builds the "New Avatar" dialog and sends its request. Build adds the name input, the create
 * button and the male and female toggle pair, with male on. The pair works through the buttons'
 * own pressed and enabled flags, and IsMale reads them back. Submit checks the name, trims one
 * trailing space, sends the name with the gender byte over the active connection and closes the
 * dialog with its controls.
 */
#include "windows/front/create.h"

#include <string>
#include <utility>

#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/front/frontbuttons.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr uint32_t MaxNameLength = 64;
constexpr WindowRect NameRect = {71, 47, 119, 18};
constexpr uint32_t GenderColour = 0xCEFFFFFF;
// The gender byte sent with the create request; IsMale picks between the two.
constexpr uint8_t MaleChoice = 0x80;
constexpr uint8_t FemaleChoice = 0x00;
constexpr int32_t GenderRow = 75;
const DialogDescriptor& Descriptor =
    Dialog::Register({"New Avatar", Create::TypeId, 218, 145, FontId::Text, 1, 0});

// A toggle with the push button's looks; the one that is on is disabled.
void AddGenderButton(Window& dialog, int32_t bx, uint32_t id, std::string caption, bool on) {
    // The button that starts on is also disabled, so the player can never click the pair into
    // having both off.
    Button* button = dialog.AddPushButton(bx, GenderRow, id, std::move(caption));
    button->toggle = 1;
    button->pressed = on;
    button->enabled = !on;
}

}  // namespace

Create::Create(Core* core) : Dialog(core, Descriptor) { Build(); }

void Create::Build() {
    Dialog::Build();
    nameInput = Hold(new Input(core, this, MaxNameLength, NameRect, 1));

    AddPushButton(width - 66, height - 28, FrontButton::Create, "create");
    AddGenderButton(*this, width - 147, MaleButton, "male", true);
    AddGenderButton(*this, width - 82, FemaleButton, "female", false);
    AddCloseButton();
}

void Create::PaintContent() {
    Dialog::PaintContent();
    if (font) font->DrawText(31, 52, "Name", BoxTextColour);
}

// Drawn before the buttons, as every dialog's live part is: the line lies clear of them all.
void Create::DrawLive() {
    if (font)
        font->DrawText(x + 15, y + height - 24, IsMale() ? "Gender: male" : "Gender: female",
                       GenderColour);
}

void Create::OnSubmit() { Submit(); }

void Create::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close: Close(); return;
        case FrontButton::Create: Submit(); return;
        case MaleButton:
        case FemaleButton: ChooseGender(button); return;
        default: return;
    }
}

void Create::ChooseGender(Button* chosen) {
    // Only the other button is reset here; the chosen one is disabled so it cannot be clicked off
    // again.
    Button* other = FindButton(chosen->id == MaleButton ? FemaleButton : MaleButton);
    other->pressed = 0;
    other->enabled = 1;
    chosen->enabled = 0;
}

// Only the male button is read: when it is off the pair means female.
bool Create::IsMale() { return FindButton(MaleButton)->pressed != 0; }

void Create::OnOpen() {
    ListControls();
    core->focusedInput = nameInput;
}

void Create::Close() { CloseWithControls(); }

void Create::Submit() {
    std::string text = nameInput->text;
    if (text.empty()) {
        // The dialog stays open after an empty name so the player can type one and submit again.
        core->AddWindow(new Message(core, "Avatar Information", "Please fill in a name.", 0));
        return;
    }
    // Typing in name mode leaves at most one space at the end.
    if (text.back() == ' ') text.pop_back();
    // Without an active connection nothing is sent, yet the dialog still closes below.
    if (Protocol* connection = core->activeConnection)
        connection->SendCreateAvatar(IsMale() ? MaleChoice : FemaleChoice, text);
    Close();
}
