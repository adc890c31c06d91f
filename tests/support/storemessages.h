#pragma once
// Server messages of the shops, the bank and the item windows written as hexadecimal text, and
// the pointer actions a player makes on a window.
#include <cstdint>
#include <string>
#include <vector>

#include "support/gamemessages.h"

class Window;

namespace StoreHex {
// A u8-counted string.
std::string Str(const std::string& text);
std::string U16(uint16_t value);
std::string U32(uint32_t value);
std::string Varint(uint32_t value);
// Goods and offer entries of a shape that is neither stackable nor of several palettes.
std::string Goods(uint16_t shapeId, uint16_t stock, uint32_t price, const std::string& name);
std::string Offer(uint16_t shapeId, uint32_t amount, uint32_t price, const std::string& name);
// Op 219 with the entries as written.
std::string ShopOpen(const std::string& title, const std::vector<std::string>& goods,
                     const std::vector<std::string>& offers);
}  // namespace StoreHex

class StoreWindows : public GameMessages {
protected:
    using Requests = std::vector<std::vector<uint8_t>>;

    // A press and release at a screen point, with no drag between them.
    void Click(Window* window, int32_t px, int32_t py);
    // A press on one window and a release, as a drop, on another.
    void DragTo(Window* from, int32_t fromX, int32_t fromY, Window* to, int32_t toX, int32_t toY);
    // Fires a window's button whose id and caption match.
    void Press(Window* window, uint32_t id, const std::string& caption = "");
    // The requests sent since the last call.
    Requests Sent();
    // The driver calls of one frame that draws the window through the recording driver; with
    // `repaint` its cached surface is painted afresh (as when it is dirty) instead. The skin
    // atlas is there to draw from.
    std::vector<std::string> DrawnCalls(Window* window, bool repaint);
    // The driver calls that the pointer at a screen point adds to a frame of the window (against a
    // frame with the pointer away from every window), while an item is dragged or not.
    std::vector<std::string> DrawnForPointerAt(Window* window, int32_t px, int32_t py,
                                               bool dragging);

private:
    std::vector<std::string> FrameWithPointerAt(Window* window, int32_t px, int32_t py,
                                                bool dragging);
};

// A window's buttons in their order, each as "id caption x,y" (window-relative).
std::vector<std::string> ButtonList(const Window* window);

// The skin part (256, 136) of skin image 1, 36 x 36, drawn at a screen point: the drop mark of the
// item dialogs.
std::string DropMarkAt(int32_t x, int32_t y);
