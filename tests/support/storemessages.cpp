/*
 * Writes shop server messages as hexadecimal text from little-endian fields, u8-counted strings
 * and varints, and drives test windows by pointer presses, drags and button commands. DrawnCalls
 * records the driver calls of one frame and then puts the null driver back. DrawnForPointerAt
 * draws a frame with the pointer away and one with it at the point, and keeps only what the second
 * adds.
 */
#include "support/storemessages.h"

#include <algorithm>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/hexbytes.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/window.h"

namespace StoreHex {

// A length byte, then the raw bytes: "ab" gives "026162".
std::string Str(const std::string& text) {
    std::vector<uint8_t> bytes{uint8_t(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return ToHex(bytes);
}

// Low byte first: 0x1234 gives "3412".
std::string U16(uint16_t value) { return ToHex({uint8_t(value), uint8_t(value >> 8)}); }

std::string U32(uint32_t value) {
    return ToHex({uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
}

// Seven bits per byte, low group first, with the top bit set on every byte but the last: 300 gives
// "ac02", and 127 gives "7f".
std::string Varint(uint32_t value) {
    std::vector<uint8_t> bytes;
    while (value >= 128) {
        bytes.push_back(uint8_t(value | 128));
        value >>= 7;
    }
    bytes.push_back(uint8_t(value));
    return ToHex(bytes);
}

// Goods use fixed-width stock and price, while an offer stores amount and price as varints.
std::string Goods(uint16_t shapeId, uint16_t stock, uint32_t price, const std::string& name) {
    return U16(shapeId) + U16(stock) + U32(price) + Str(name);
}

std::string Offer(uint16_t shapeId, uint32_t amount, uint32_t price, const std::string& name) {
    return U16(shapeId) + Varint(amount) + Varint(price) + Str(name);
}

std::string ShopOpen(const std::string& title, const std::vector<std::string>& goods,
                     const std::vector<std::string>& offers) {
    // "db" is op 219; the goods count is a single byte but the offers count is a varint, and
    // entries are appended exactly as given.
    std::string hex = "db" + Str(title) + ToHex({uint8_t(goods.size())});
    for (const std::string& entry : goods) hex += entry;
    hex += Varint(uint32_t(offers.size()));
    for (const std::string& entry : offers) hex += entry;
    return hex;
}

}  // namespace StoreHex

void StoreWindows::Click(Window* window, int32_t px, int32_t py) {
    // Both flags are cleared before and after, so an armed or picked state left by an earlier
    // action reaches neither this press nor the next action.
    core->inputModes[InputClickArmed] = core->inputModes[InputThingPicked] = 0;
    window->OnMouseDown(px, py);
    window->OnMouseUp(px, py);
    core->inputModes[InputClickArmed] = core->inputModes[InputThingPicked] = 0;
}

void StoreWindows::DragTo(Window* from, int32_t fromX, int32_t fromY, Window* to, int32_t toX,
                          int32_t toY) {
    core->inputModes[InputClickArmed] = core->inputModes[InputThingPicked] = 0;
    from->OnMouseDown(fromX, fromY);
    // Arming the click between press and release makes the release on `to` end a drag.
    core->inputModes[InputClickArmed] = 1;
    to->OnMouseUp(toX, toY);
    core->inputModes[InputClickArmed] = core->inputModes[InputThingPicked] = 0;
}

void StoreWindows::Press(Window* window, uint32_t id, const std::string& caption) {
    // Iterates a copy of the button list, so a command that changes the window's buttons cannot
    // disturb the loop; only the first match fires.
    for (Button* button : std::vector<Button*>(window->buttons)) {
        if (button->id == id && (caption.empty() || button->caption == caption)) {
            window->OnCommand(button);
            return;
        }
    }
    // Records a failure and lets the test go on.
    ADD_FAILURE() << "no button " << id << " " << caption;
}

std::vector<std::string> ButtonList(const Window* window) {
    std::vector<std::string> buttons;
    for (const Button* button : window->buttons)
        buttons.push_back(std::to_string(button->id) + " " + button->caption + " " +
                          std::to_string(button->x) + "," + std::to_string(button->y));
    return buttons;
}

StoreWindows::Requests StoreWindows::Sent() { return connection->SentSinceLastCall(); }

std::vector<std::string> StoreWindows::DrawnCalls(Window* window, bool repaint) {
    RecordingDriver::Install();
    // A reference into the image table, so an atlas made here stays for later frames.
    GfxImage*& atlas = core->render->images[SkinAtlasId];
    if (!atlas) atlas = GFX_CreateImage(1024, 512, nullptr, 0, 0, SkinAtlasId);
    GFX_BeginFrame(nullptr);
    if (repaint) {
        window->dirty = 1;
        window->Paint();
    } else {
        window->Draw();
    }
    GFX_EndFrame();
    // The null driver comes back after taking the calls, so later drawing is not recorded.
    std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    return calls;
}

std::vector<std::string> StoreWindows::FrameWithPointerAt(Window* window, int32_t px, int32_t py,
                                                          bool dragging) {
    PointAt(px, py);
    // The armed flag stands for a drag during this frame only.
    core->inputModes[InputClickArmed] = dragging ? 1 : 0;
    std::vector<std::string> calls = DrawnCalls(window, false);
    core->inputModes[InputClickArmed] = 0;
    return calls;
}

std::vector<std::string> StoreWindows::DrawnForPointerAt(Window* window, int32_t px, int32_t py,
                                                         bool dragging) {
    const std::vector<std::string> away = FrameWithPointerAt(window, 0, 0, dragging);
    std::vector<std::string> added = FrameWithPointerAt(window, px, py, dragging);
    // Each call of the away frame removes one matching call: a call drawn twice with the pointer
    // at the point and once away still appears once.
    for (const std::string& call : away) {
        const auto found = std::find(added.begin(), added.end(), call);
        if (found != added.end()) added.erase(found);
    }
    return added;
}

std::string DropMarkAt(int32_t x, int32_t y) {
    return "DrawImagePart(" + std::to_string(x) + "," + std::to_string(y) + ",256,136,36,36,img:1)";
}
