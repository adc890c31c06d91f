#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "windows/toolkit/dialog.h"
#include "windows/toolkit/itemgrid.h"
#include "windows/toolkit/itemslots.h"
#include "windows/toolkit/windowtypes.h"

class Font;
class Item;

// The player's bank while standing at one: the balance, 40 storage slots numbered down each
// column, and the mailbox slot whose item the "mailbox" button takes out. The server owns the
// contents and changes single slots as its container 250.
class Bank : public Dialog, public ItemSlots {
public:
    static constexpr uint32_t TypeId = WindowType::Bank;
    static constexpr uint8_t StorageSlots = 40, MailboxSlot = 40, SlotCount = 41;
    static constexpr uint32_t MailboxButton = 113;

    Bank(Core* core, std::string title);
    ~Bank() override;

    void Build() override;
    void OnMouseDown(int32_t mx, int32_t my) override;
    void OnMouseUp(int32_t mx, int32_t my) override;
    void OnRightClick(int32_t mx, int32_t my) override;
    // The player's close: the server is told, the split window closes too.
    void OnSubmit() override;
    void OnCommand(Button* button) override;

    // The server's changes: a put replaces the slot's item; a slot past the mailbox ends the
    // connection and the item is freed.
    Item* ItemAt(uint8_t slot) const override;
    void PutItem(Item* item, uint8_t slot) override;
    void ReplaceItem(Item* item, uint8_t slot) override;
    void RemoveItem(uint8_t slot) override;
    // The storage slot under a screen point, or 255.
    uint8_t SlotAt(int32_t px, int32_t py) const;

    std::vector<ItemGrid::SlotRect> slotRects;
    std::vector<Item*> slots;
    uint8_t mailbox = 0;
    Font* countFont = nullptr;

private:
    // False for a slot past the mailbox, after freeing the item that cannot be stored.
    bool CheckSlot(uint8_t slot, const char* operation, Item* unstored);
    // Makes the slot's item the held one, for a drag, a use-with or the right-click menu.
    void PickUp(uint8_t slot, Item* item);
    void PaintContent() override;
    // The animated items and what the pointer is over.
    void DrawLive() override;
    // The "mailbox" button shows, pressed and tinted, only while the mailbox holds an item, with
    // a notice beside it.
    void DrawDialogButtons() override;
};
