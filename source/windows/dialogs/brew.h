#pragma once
#include <cstdint>
#include <vector>

#include "windows/toolkit/dialog.h"
#include "windows/toolkit/itemgrid.h"
#include "windows/toolkit/itemslots.h"
#include "windows/toolkit/windowtypes.h"

class Font;
class Item;
class Protocol;

// What tells the brewing window from its twin, the crafting window.
struct BrewKind {
    const DialogDescriptor& descriptor;
    const char* actionCaption;
    const char* mainLabel;  // the main slot holds the bottle or the tool
    int32_t pictureSy, pictureHeight;
    uint16_t container;  // the server's container number
    uint16_t itemX;      // the slot position of the held item
    void (Protocol::*sendAction)();
    void (Protocol::*sendClose)();
};

// The brewing window: a bottle and up to nine components, and the request to brew them. The
// server opens and closes it and reports its slots as container 251.
class Brew : public Dialog, public ItemSlots {
public:
    static constexpr uint32_t TypeId = WindowType::Brew;
    static constexpr uint8_t SlotCount = 10;
    static const BrewKind Brewing;

    explicit Brew(Core* core);
    ~Brew() override;

    void Build() override;
    void OnMouseDown(int32_t mx, int32_t my) override;
    void OnMouseUp(int32_t mx, int32_t my) override;
    // The player's close: the server is told.
    void OnSubmit() override;
    void OnCommand(Button* button) override;

    // The server's changes. An item for a slot of 10 or more is freed; a stored item, put or
    // replacing, frees the one it replaces.
    Item* ItemAt(uint8_t slot) const override;
    void PutItem(Item* item, uint8_t slot) override;
    void ReplaceItem(Item* item, uint8_t slot) override;
    void RemoveItem(uint8_t slot) override;
    // The slot under a screen point, or 255.
    uint8_t SlotAt(int32_t px, int32_t py) const;

    const BrewKind& kind;
    Font* countFont = nullptr;
    std::vector<ItemGrid::SlotRect> slotRects;
    std::vector<Item*> slots;

protected:
    Brew(Core* core, const BrewKind& kind);

private:
    void PaintContent() override;
    // The animated items and the drop mark.
    void DrawLive() override;
};

// The crafting window: the brewing window's twin with a tool, as container 252.
class Craft : public Brew {
public:
    static constexpr uint32_t TypeId = WindowType::Craft;
    static const BrewKind Crafting;
    explicit Craft(Core* core);
};
