/*
 * A message box dialog sharing one registered descriptor of the box frame's size; Build adds an
 * "ok" push button and a close button. Either button and a submit remove the window, and "ok"
 * first opens the link when one is set.
 */
#include "windows/toolkit/message.h"

#include "core/core.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/weblink.h"
#include "windows/toolkit/windowtypes.h"

namespace {
// Registered once during static initialisation, so every message box shares this descriptor.
const DialogDescriptor& Descriptor =
    Dialog::Register({nullptr, Message::TypeId, BoxFrameWidth, BoxFrameHeight, FontId::Text, 1, 1});
}  // namespace

Message::Message(Core* core, std::string title, std::string text, int32_t kind)
    : BoxDialog(core, Descriptor, std::move(title), std::move(text)), kind(kind) {
    Build();
}

void Message::Build() {
    BuildBox(0, BoxFrameWidth, BoxFrameHeight);
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
}

void Message::PaintContent() {
    PaintBoxBackground();
    PaintText(TextTop, BoxTextColour);
}

void Message::OnSubmit() { core->RemoveWindow(this); }

void Message::OnCommand(Button* button) {
    if (button->id == ButtonId::Ok) {
        if (!link.empty()) OpenWebPage(link);
        core->RemoveWindow(this);
    } else if (button->id == ButtonId::Close) {
        core->RemoveWindow(this);
    }
}
