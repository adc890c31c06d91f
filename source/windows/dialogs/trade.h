#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "windows/toolkit/dialog.h"
#include "windows/toolkit/itemslots.h"
#include "windows/toolkit/windowtypes.h"

class Font;
class Item;

// A trade with another player: the player's own offer (the server's container 255) above, the
// partner's (254) below, and whether each side has accepted. Any change of either offer makes
// both sides accept again. The server owns the trade and ends it.
class Trade : public Dialog {
public:
    static constexpr uint32_t TypeId = WindowType::Trade;
    static constexpr uint8_t Cells = 24;
    static constexpr uint32_t AcceptButton = 57;

    Trade(Core* core, std::string partner);
    ~Trade() override;

    void Build() override;
    void OnMouseDown(int32_t mx, int32_t my) override;
    void OnMouseUp(int32_t mx, int32_t my) override;
    // Cancels the trade: Enter, "cancel" and the close button.
    void OnSubmit() override;
    void OnCommand(Button* button) override;

    // One side's offer as the server changes it: a list whose every change withdraws both
    // acceptances.
    class Offer : public ItemSlots {
    public:
        Offer(Trade& trade, std::vector<Item*>& items) : trade(trade), items(items) {}
        Item* ItemAt(uint8_t slot) const override;
        void PutItem(Item* item, uint8_t slot) override;
        void ReplaceItem(Item* item, uint8_t slot) override;
        void RemoveItem(uint8_t slot) override;

    private:
        void Changed();

        Trade& trade;
        std::vector<Item*>& items;
    };

    // The own cell under a screen point, or 255.
    uint8_t OwnSlotAt(int32_t px, int32_t py) const;
    uint8_t PartnerSlotAt(int32_t px, int32_t py) const;

    std::string partner;
    std::vector<Item*> own;
    std::vector<Item*> partnerOffer;
    Offer ownSlots{*this, own};
    Offer partnerSlots{*this, partnerOffer};
    uint8_t ownAccepted = 0;
    uint8_t partnerAccepted = 0;
    Font* countFont = nullptr;

private:
    void PaintContent() override;
    // The acceptances, the drop mark and the animated items of both offers.
    void DrawLive() override;
    void DrawOffer(const std::vector<Item*>& offer, int32_t top, bool animated, int32_t originX,
                   int32_t originY);
};
