#pragma once
// Where a held item lies, as Core's use-item and drop positions and the requests name it: an x
// of 0xFFF0 or above 0xFFF9 names a slot of a window (the y then names the server's container,
// the z the slot in it) instead of a map tile; 0xFFF1 to 0xFFF9 are tiles.
#include <cstdint>

namespace ItemPlace {
constexpr uint16_t BankSlot = 0xFFF0, CraftSlot = 0xFFFA, BrewSlot = 0xFFFB, ShopSlot = 0xFFFC,
                   TradeSlot = 0xFFFD, EquipmentSlot = 0xFFFE, ContainerSlot = 0xFFFF;

inline bool IsTile(uint16_t x) { return x != BankSlot && x < CraftSlot; }

// The server's container numbers: 0 is the equipment, 1 to 249 are ordinary container windows,
// the numbers above name the lists of the bank, brewing, crafting, the shop's goods and both
// trade offers.
constexpr uint8_t EquipmentNumber = 0, LastContainerNumber = 249, BankNumber = 250,
                  BrewNumber = 251, CraftNumber = 252, ShopNumber = 253, PartnerOfferNumber = 254,
                  OwnOfferNumber = 255;
// The shop window's second list, what it buys of the player's things, is named by this y.
constexpr uint8_t ShopOfferRow = 249;

// The shop's goods and its offers are places of the shop window alone: a tile in row 253 or 249,
// or the ordinary container 249, is none of them.
inline bool IsShopGoods(uint16_t x, uint16_t y) { return x == ShopSlot && y == ShopNumber; }
inline bool IsShopOffer(uint16_t x, uint16_t y) { return x == ShopSlot && y == ShopOfferRow; }
}  // namespace ItemPlace
