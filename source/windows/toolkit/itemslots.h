#pragma once
// The numbered item slots of a window as the server's container messages change them: the
// ordinary containers, the equipment, the bank, the brewing and crafting windows, the shop's goods
// and each side of a trade. A slot number comes from the wire: every operation checks it, and a
// number past what the window holds never reads or writes past its list.
#include <cstdint>

class Item;

class ItemSlots {
public:
    // The item in the slot, or null for an empty slot or one past the end.
    virtual Item* ItemAt(uint8_t slot) const = 0;
    // Puts the item, which the slots now own, into the slot. A list (container, shop, trade)
    // inserts it there and moves the later items on; a slot at or past its end appends it. A
    // window of fixed slots stores it in place of the slot's old item. An item a window cannot
    // store (a slot past its fixed slots, or a put into the equipment, which the server only
    // replaces) is freed.
    virtual void PutItem(Item* item, uint8_t slot) = 0;
    // Frees the slot's item and puts the new one, owned from now on, in its place (as PutItem
    // for a slot past the end).
    virtual void ReplaceItem(Item* item, uint8_t slot) = 0;
    // Frees the slot's item; a list closes the gap. Nothing happens for an empty slot or one
    // past the end.
    virtual void RemoveItem(uint8_t slot) = 0;
    // The server's replace without an item: frees the slot's item as RemoveItem does, except
    // that a window may keep its size for the item the server sends next.
    virtual void EmptySlot(uint8_t slot) { RemoveItem(slot); }

protected:
    ~ItemSlots() = default;
};
