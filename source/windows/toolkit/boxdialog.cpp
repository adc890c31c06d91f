/*
 * Builds a titled dialog around a block of text. BuildBox loads the descriptor's font, fits the
 * text to a minimum width and the frame size, builds the frame at the fitted size and sets the
 * title height. PaintText then draws the fitted text, so BuildBox must run before it. Without a
 * font nothing is drawn.
 */
#include "windows/toolkit/boxdialog.h"

#include "core/core.h"
#include "render/font.h"

namespace {
constexpr int32_t BoxTitleHeight = 22;
}  // namespace

BoxDialog::BoxDialog(Core* core, const DialogDescriptor& descriptor, std::string title,
                     std::string text)
    : Dialog(core, descriptor), text(std::move(text)) {
    name = std::move(title);
}

void BoxDialog::BuildBox(int32_t minTextWidth, int32_t frameWidth, int32_t frameHeight) {
    // The text is measured in the box's font before the frame is built around it.
    font = core->GetFont(descriptor.fontId);
    FittedText fitted = FitBoxText(text, minTextWidth, frameWidth, frameHeight);
    fittedText = std::move(fitted.text);
    BuildFrame(fitted.width, fitted.height);
    titleHeight = BoxTitleHeight;
}

void BoxDialog::PaintText(int32_t top, uint32_t colour) {
    if (font) font->DrawText(TextLeft, top, fittedText, colour);
}
