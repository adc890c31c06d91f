#pragma once
#include <cstdint>
#include <string>

#include "windows/toolkit/dialog.h"

// A message-style box: a modal dialog sized by its text, which wraps and is cut to fit the
// client area, under the caller's title, with the boxes' taller title band.
class BoxDialog : public Dialog {
public:
    std::string text;
    // The text as drawn: wrapped and cut to fit the client area.
    std::string fittedText;

protected:
    // Where the text starts inside a box that shows nothing above it.
    static constexpr int32_t TextLeft = 32, TextTop = 51;

    BoxDialog(Core* core, const DialogDescriptor& descriptor, std::string title, std::string text);
    // Fits the text at least `minTextWidth` wide, with `frameWidth` and `frameHeight` around it,
    // and builds the box at that size.
    void BuildBox(int32_t minTextWidth, int32_t frameWidth, int32_t frameHeight);
    // Paints the fitted text from (TextLeft, top) in surface coordinates.
    void PaintText(int32_t top, uint32_t colour);
};
