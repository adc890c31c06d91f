/*
 * Shared helpers for the house and guild dialogs: the darkened information panel, house type
 * names, and seconds shown as hh:mm:ss.
 */
#include "windows/dialogs/housetexts.h"

#include "render/render.h"
#include "render/textsplit.h"

void PaintInfoPanel(Render* render, int32_t x, int32_t y, int32_t w, int32_t h) {
    render->DrawBox(x, y, w, h, 0);
    // A translucent black fill inside the box darkens whatever lies beneath it.
    render->FillRect(x, y, w, h, 0x40000000);
}

std::string HouseTypeName(uint16_t type, const char* typeFive) {
    switch (type) {
        case 1: return "House";
        case 2: return "Flat";
        case 3: return "Shop";
        case 4: return "Mansion";
        // The caller names type 5; House passes "Guildhall". Types 0 and 6 or more read
        // "Undefined".
        case 5: return typeFive;
        default: return "Undefined";
    }
}

std::string ClockText(uint64_t seconds) {
    // Hours are not wrapped at a day: 3725 s gives hours 1, minutes 2, seconds 5, which reads
    // "01:02:05".
    const uint64_t hours = seconds / 3600, minutes = seconds % 3600 / 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds % 60);
}
