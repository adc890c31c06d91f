/*
 * Shows the guild founding page, a fixed text with one field for the new guild's name. Build adds
 * the field, uncapped and unframed so it reads as the end of the last page line, plus cancel and
 * found buttons. OnSubmit refuses an empty name and otherwise sends the name and closes. Cancel
 * and the close box tell the server before closing.
 */
#include "windows/dialogs/guildfound.h"

#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/dialogs/housetexts.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// The field's top at y 317 puts its text level with the last page line at 322, just after its
// words.
constexpr WindowRect InputRect{280, 317, 165, 18};
constexpr int32_t TextX = 38;

// heading picks the colour of a page line: ValueColour for headings, LabelColour otherwise.
struct PageLine {
    int32_t y;
    const char* text;
    bool heading;
};

const PageLine Page[] = {
    {56, "Guild", true},
    {70, "For a group of people for mutual aid or the pursuit of a common goal.", false},
    {84, "\x95 Bear a unifying guild name.", false},
    {98, "\x95 Use a private channel for communication.", false},
    {112, "\x95 Rent a shared guild hall.", false},
    {140, "Noble Requirements", true},
    {154, "\x95 The leader must hold nobleism.", false},
    {168, "\x95 It requires at least 2 noble patrons to become active.", false},
    {196, "Costs", true},
    {210, "\x95 Initial founding costs of 100,000 copper coins.", false},
    {224, "\x95 Monthly costs of a guild is 10,000 copper coins per 30 days.", false},
    {238, "\x95 The copper is taken from the leader's bank account.", false},
    {266, "Guild name", true},
    {280, "\x95 The name cannot be changed after the guild is founded.", false},
    {294, "\x95 Has a maximum of 25 characters", false},
    {322, "After founding, you will become Leader of", true},
};

const DialogDescriptor& Descriptor =
    Dialog::Register({"Guild Founding", Guildfound::TypeId, 475, 393, FontId::Text, 1, 1});

}  // namespace

Guildfound::Guildfound(Core* core) : InputDialog(core, Descriptor) { Build(); }

void Guildfound::Build() {
    InputDialog::Build();
    // Hold makes the field a window held by the dialog, so InputDialog lists it on open and closes
    // it with the dialog.
    input = Hold(new Input(core, this, MaxNameLength, InputRect, 1));
    // The name reads as the end of the page's last line.
    input->framed = 0;
    input->textColour = 0xFFFFFFFF;
    AddPushButton(12, height - 28, ButtonId::No, "cancel");
    AddPushButton(width - 66, height - 28, ButtonId::Yes, "found");
    AddCloseButton();
}

void Guildfound::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Yes: OnSubmit(); break;
        case ButtonId::Close:
        case ButtonId::No:
            // Without a connection the window just closes and nothing is sent.
            if (core->activeConnection) core->activeConnection->SendGuildFoundClose();
            Close();
            break;
        default: break;
    }
}

void Guildfound::OnSubmit() {
    // A copy, taken before Close can end the field.
    const std::string guildName = input->text;
    if (guildName.empty()) {
        core->ShowMessage(core->FriendsTitle(), "No name entered.", 0);
        // The field gets the keyboard back so the player can type a name right away.
        core->focusedInput = input;
        return;
    }
    // Without a connection the window still closes and the name is dropped.
    if (core->activeConnection) core->activeConnection->SendGuildFound(guildName);
    Close();
}

void Guildfound::PaintContent() {
    PaintBoxBackground();
    if (!font) return;
    for (const PageLine& line : Page)
        font->DrawText(TextX, line.y, line.text, line.heading ? ValueColour : LabelColour);
}
