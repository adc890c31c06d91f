/*
 * Builds and runs a notice box on top of the shared box dialog: the text, an ok or cancel push
 * button, a close button, and an extra button that opens an invite page for texts containing a
 * given name. A connecting box (kind 2) paints no text into its cached surface. Instead DrawLive
 * draws the text every frame with the dots from ShownText. Closing a connecting box cancels the
 * attempt before the window is removed.
 */
#include "windows/toolkit/status.h"

#include "core/core.h"
#include "render/font.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/weblink.h"
#include "windows/toolkit/windowtypes.h"

namespace {
constexpr uint32_t TextColour = 0xE0E0E0E0;
const DialogDescriptor& Descriptor =
    Dialog::Register({nullptr, Status::TypeId, BoxFrameWidth, BoxFrameHeight, FontId::Text, 1, 0});
}  // namespace

Status::Status(Core* core, std::string title, std::string text, int32_t kind)
    : BoxDialog(core, Descriptor, std::move(title), std::move(text)), kind(kind) {
    Build();
}

void Status::Build() {
    // The connecting box has room for the dots.
    BuildBox(0, BoxFrameWidth + (kind == Connecting ? 8 : 0), BoxFrameHeight);
    // Half a second back, so that the first frame already shows two dots.
    animationStart = core->frameTimeMs - 500;
    AddPushButton(width - 66, height - 28, ButtonId::Ok, kind == Connecting ? "cancel" : "ok");
    // Only a text containing this name gets the extra button, placed at the box's left edge.
    if (text.find("Discord") != std::string::npos)
        AddPushButton(12, height - 28, ButtonId::Discord, "discord");
    AddCloseButton();
}

std::string Status::ShownText() const {
    if (kind != Connecting) return fittedText;
    // 700 ms after animationStart gives phase 700 and 700 / 250 = 2 dots; at 1000 ms the count
    // wraps back to none.
    const uint64_t phase = (core->frameTimeMs - animationStart) % 1000;
    return fittedText + std::string(phase / 250, '.');
}

void Status::PaintContent() {
    PaintBoxBackground();
    if (kind != Connecting) PaintText(TextTop, TextColour);
}

void Status::DrawLive() {
    if (kind == Connecting && font)
        font->DrawText(x + TextLeft, y + TextTop, ShownText(), TextColour);
}

// Enter closes the box, which for a connecting box also cancels the attempt.
void Status::OnSubmit() { Close(); }

void Status::OnCommand(Button* button) {
    if (button->id == ButtonId::Ok || button->id == ButtonId::Close) Close();
    else if (button->id == ButtonId::Discord) OpenWebPage(DiscordInvite);
}

void Status::Close() {
    if (kind == Connecting) core->CancelConnecting();
    core->RemoveWindow(this);
}
