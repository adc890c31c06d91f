/*
 * Runs a merchant's trading window: a grid of goods to buy and, below it, a grid of the player's
 * sellable items, each an owned list of ShopEntry pointers that the destructor frees.
 * ComputeLayout fixes the columns and goods rows at build time; later changes to the offer move
 * only the offer rows and the window's height. A press records the entry's list, slot and pointer
 * in Core's drag state, and the release, ConfirmSell and SellSelected read that state back.
 * Dropping goods onto the offer grid buys into an equipment slot, and dropping an offer entry onto
 * goods sells after a count choice or a Sure question. Removing an entry first closes any question
 * or split window that points at it.
 */
#include "windows/dialogs/shop.h"

#include <algorithm>
#include <cmath>

#include "core/coins.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "render/textsplit.h"
#include "windows/dialogs/split.h"
#include "windows/game/action.h"
#include "windows/game/actioncodes.h"
#include "windows/game/channel.h"
#include "windows/game/console.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/itemgrid.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/itemplace.h"
#include "world/notification.h"
#include "world/spell.h"

namespace {

using ItemGrid::Cell;

// The server's container numbers of the two lists while an entry is held.
constexpr uint16_t GoodsRow = ItemPlace::ShopNumber, OfferRow = ItemPlace::ShopOfferRow;
// The inventory slot a purchase goes to: equipment slot 2.
constexpr uint8_t BuySlot = 2;
// Goods of a guild of learning are abilities named "Ability: <name>".
constexpr size_t AbilityPrefixLength = 9;
// Sale questions and count choices name at most this many items of one stack.
constexpr uint32_t MostShown = 1000;
// Grid positions in window coordinates; a guild of learning's grid starts 20 pixels lower, under
// its second hint line.
constexpr int32_t GridLeft = 39, GridTopTrade = 78, GridTopLearn = 98, HintHeight = 20;
constexpr int32_t MinColumns = 6, MinLearnColumns = 7;
// What the window adds to its grids: the margins, the coins line, a hint and the button row.
constexpr int32_t FrameWidth = 76, FrameHeight = 119 + HintHeight;
constexpr uint32_t TextColour = 0xE0E0E0E0, DarkenColour = 0xA0000000;

// A total of exactly 1 takes the singular "coin"; every other total, 0 included, takes "coins".
std::string CopperCoins(uint64_t total) {
    return FormatLargeNumber(total) + " copper coin" + (total == 1 ? "" : "s");
}

std::string PriceHint(uint32_t price) {
    return MakeColorCode(200, 150, 115, 255) + CopperCoins(price);
}

// "a pair of boots" sells as "pairs of boots", "potato" as "potatoes".
std::string Plural(std::string name) {
    // The search starts at index 1, so only an " of " after the first character counts; "bag of
    // apples" becomes "bags of apples". An empty name becomes just "s".
    const size_t of = name.find(" of ", 1);
    if (of != std::string::npos) return name.insert(of, "s");
    if (!name.empty() && name.back() == 'o') name += "e";
    return name + "s";
}

bool IsLearnShop(const std::string& name) {
    return Lower(name).find("guilds of learning") != std::string::npos;
}

template <typename List>
ShopEntry* EntryAt(const List& list, uint8_t slot) {
    // Any slot past the end answers null, so callers may pass NoSlot or a slot that no longer
    // holds an entry.
    return slot < list.size() ? list[slot] : nullptr;
}

// The buy question and the split window that show an entry end with it.
void ForgetEntry(Core* core, const ShopEntry* entry) {
    // Runs before an entry is deleted, so neither window is left holding a pointer to freed
    // memory; only the first matching Sure box is closed.
    for (Window* window : core->windows) {
        auto* box = dynamic_cast<Sure*>(window);
        if (box && box->item == entry) {
            core->RemoveWindow(box);
            break;
        }
    }
    auto* split = core->Find<Split>();
    if (split && split->source == entry) split->Close();
}

void DeleteAt(Core* core, std::vector<ShopEntry*>& list, uint8_t slot) {
    if (slot >= list.size()) return;
    // Windows pointing at the entry close first, then it is freed and erased; a slot past the end
    // is ignored.
    ForgetEntry(core, list[slot]);
    delete list[slot];
    list.erase(list.begin() + slot);
}

// A plain item becomes an entry of its shape, colour and count, and is freed.
ShopEntry* AsEntry(Core* core, Item* item) {
    // An item that is already a ShopEntry is kept as it is; otherwise the caller's pointer is
    // freed here and must not be used afterwards.
    if (auto* entry = dynamic_cast<ShopEntry*>(item)) return entry;
    auto* entry = new ShopEntry(core, item->shapeId, item->subId, item->x, item->y, item->z,
                                item->count, item->amount, item->value, item->kind);
    delete item;
    return entry;
}

void InsertAt(std::vector<ShopEntry*>& list, ShopEntry* item, uint8_t slot) {
    // A slot past the end appends: slot 9 in a list of 4 entries lands at index 4.
    list.insert(list.begin() + std::min<size_t>(slot, list.size()), item);
}

// Example: 6 columns give six cells of width plus 76 pixels of frame.
int32_t ShopWidth(int32_t columns) { return columns * Cell + FrameWidth; }

// The offer's grid stands a row below the goods'; a guild of learning has one more hint.
int32_t ShopHeight(int32_t goodsRows, int32_t offerRows, bool learnMode) {
    // The extra cell of height exists only when there is an offer; it holds the gap with the "Your
    // sellable inventory:" line between the two grids.
    return goodsRows * Cell + (offerRows > 0 ? (offerRows + 1) * Cell : 0) + FrameHeight +
           (learnMode ? HintHeight : 0);
}

// Titled by the merchant; the smallest shop has one row of goods and nothing to buy.
const DialogDescriptor& Descriptor = Dialog::Register(
    {nullptr, Shop::TypeId, ShopWidth(MinColumns), ShopHeight(1, 0, false), FontId::Text, 0, 1});

}  // namespace

// Example: a count of 1 reads "this item" and a count of 5 reads "these 5 items", with the number
// and the total in white and the rest in grey.
std::string SaleQuestion(uint32_t count, uint64_t total) {
    const std::string white = MakeColorCode(255, 255, 255, 255),
                      grey = MakeColorCode(224, 224, 224, 224);
    std::string text = "Do you want to sell ";
    text += count < 2 ? "this item" : "these " + white + FormatNumber(count) + grey + " items";
    text += " for " + white + CopperCoins(total) + grey + "?";
    // Only sums of a silver coin or more are told in coins.
    if (total >= 100) text += "\nYou will receive " + CoinWords(total) + ".";
    return text;
}

std::string SoldLine(const std::string& name, uint32_t count, uint64_t total) {
    const std::string lower = Lower(name), grey = MakeColorCode(224, 224, 224, 224);
    std::string amount = std::to_string(count);
    // One item takes "an" when its lowercased name starts with a vowel, and "a" otherwise,
    // including for an empty name. More than one shows the count and the plural, as in "You've
    // sold 3 apples for ...".
    if (count == 1)
        amount =
            !lower.empty() && std::string("aeiou").find(lower[0]) != std::string::npos ? "an" : "a";
    return grey + "You've sold " + MakeColorCode(255, 255, 255, 224) + amount + " " +
           (count > 1 ? Plural(lower) : lower) + grey + " for " +
           MakeColorCode(200, 150, 115, 255) + CopperCoins(total) + grey + ".";
}

// The shop takes ownership of every entry in both lists; the destructor deletes them.
Shop::Shop(Core* core, std::string name, std::vector<ShopEntry*> goods,
           std::vector<ShopEntry*> offer)
    : Dialog(core, Descriptor), goods(std::move(goods)), offer(std::move(offer)) {
    this->name = std::move(name);
    Build();
}

Shop::~Shop() {
    for (ShopEntry* item : goods) delete item;
    for (ShopEntry* item : offer) delete item;
}

void Shop::Build() {
    // Learn mode is read from the name first, because ComputeLayout and ShopHeight both depend on
    // it.
    learnMode = IsLearnShop(name);
    ComputeLayout();
    // The frame is sized from the layout just computed.
    BuildFrame(ShopWidth(columns), ShopHeight(goodsRows, offerRows, learnMode));
    smallFont = core->GetFont(FontId::Small);
    AddCloseButton();
    AddPushButton(12, height - 28, BottomCloseButton, "close");
}

// Searches upward from the minimum column count for the first width at which the rows fit. Goods
// rows and offer rows are each the count divided by the columns, rounded up. side is at least 8,
// and limit caps each grid's rows: 2 in a guild of learning, side − 3 elsewhere. Example: 20 goods
// and 10 offers give half 15, side 8 and limit 5; at 6 columns the goods take 4 rows and the offer
// 2, and 6 ≤ 8, so the layout is 6 × 4 over 6 × 2.
void Shop::ComputeLayout() {
    const int32_t goodsCount = int32_t(goods.size()), offerCount = int32_t(offer.size());
    const int32_t half = (goodsCount + offerCount) / 2;
    const int32_t side = std::max(8, int32_t(std::ceil(std::sqrt(double(half)))));
    const int32_t limit = learnMode ? 2 : side - 3;
    // The loop has no bound of its own; it ends once the counts divided by the columns fall within
    // limit and side.
    for (int32_t c = learnMode ? MinLearnColumns : MinColumns;; ++c) {
        int32_t g = std::max(1, (goodsCount + c - 1) / c);
        const int32_t o = (offerCount + c - 1) / c;
        // Short shops are padded toward limit rows. With 5 goods and no offer at 6 columns, g is
        // 1, so it becomes 5 − 0 − 1 = 4, and then 5 because there is no offer; with an offer, the
        // two grids together take one row less than limit.
        if (g + o < limit) {
            g = std::max(1, limit - o - 1);
            if (o == 0) ++g;
        }
        if (g + o <= side && g <= limit && o <= limit) {
            columns = c;
            goodsRows = g;
            offerRows = o;
            break;
        }
    }
    // Every slot test is bounded by these counts, so a slot at or past goodsCells or offerCells is
    // outside its grid even when the list holds an entry there.
    goodsCells = columns * goodsRows;
    offerCells = columns * offerRows;
}

int32_t Shop::GridTop() const { return learnMode ? GridTopLearn : GridTopTrade; }
// The offer grid begins one cell below the bottom of the goods grid.
int32_t Shop::OfferTop() const { return GridTop() + goodsRows * Cell + Cell; }

void Shop::OnCommand(Button* button) {
    if (button->id == ButtonId::Close || button->id == BottomCloseButton) Close();
}

void Shop::Close() {
    // Any split window is closed along with the shop, and the server is told before the window is
    // removed.
    if (Window* split = core->FindWindow(WindowType::Split)) split->Close();
    if (core->activeConnection) core->activeConnection->SendShopClose();
    core->RemoveWindow(this);
}

ShopEntry* Shop::ItemAt(uint8_t slot) const { return EntryAt(goods, slot); }
ShopEntry* Shop::GetOffer(uint8_t slot) const { return EntryAt(offer, slot); }

void Shop::PutItem(Item* item, uint8_t slot) {
    InsertAt(goods, AsEntry(core, item), slot);
    // The goods grid is not laid out again, so an entry pushed past goodsCells stays in the list
    // but has no cell.
    dirty = 1;
}

void Shop::RemoveItem(uint8_t slot) {
    DeleteAt(core, goods, slot);
    dirty = 1;
}

void Shop::ReplaceItem(Item* item, uint8_t slot) {
    // Deleting first closes any window tied to the old entry; the new one takes the same slot.
    DeleteAt(core, goods, slot);
    PutItem(item, slot);
}

void Shop::UpdateItem(uint8_t slot, uint16_t stock, uint32_t price) {
    // A slot with no entry is ignored, though the window is still marked for repaint.
    if (ShopEntry* entry = ItemAt(slot)) entry->SetExtra(stock, price);
    dirty = 1;
}

void Shop::SetOfferItem(ShopEntry* item, uint8_t slot) {
    const size_t before = offer.size();
    // Any old entry at the slot goes first. A new entry with amount 0 is freed instead of stored,
    // so the call takes ownership of item either way.
    DeleteAt(core, offer, slot);
    if (item->amount != 0) InsertAt(offer, item, slot);
    else delete item;
    // Offer rows follow the offer's size at the fixed column count: with 6 columns, 7 entries need
    // 2 rows and 6 need 1.
    offerRows = int32_t((offer.size() + size_t(columns) - 1) / size_t(columns));
    offerCells = offerRows * columns;
    // The height and the bottom close button move only when the number of entries changed; a
    // replacement in place keeps the layout.
    if (offer.size() != before) {
        height = ShopHeight(goodsRows, offerRows, learnMode);
        if (Button* close = FindButton(BottomCloseButton)) close->y = height - 28;
        Refresh();
    }
    dirty = 1;
}

bool Shop::IsAbilityLearned(const ShopEntry* item) const {
    // Names shorter than the prefix never count as learned; the prefix itself is skipped, not
    // checked.
    if (!item || item->name.size() < AbilityPrefixLength) return false;
    const std::string ability = item->name.substr(AbilityPrefixLength);
    // An ability counts as learned when a usable spell with exactly the remaining name exists.
    return std::any_of(core->spells.begin(), core->spells.end(), [&](const Spell* spell) {
        return spell && spell->usable && spell->name == ability;
    });
}

uint8_t Shop::GoodsSlotAt(int32_t px, int32_t py) const {
    // Screen coordinates are made relative to the grid, whose hit area starts 2 pixels left of and
    // above the first cell.
    const int32_t dx = px - x - (GridLeft - 2), dy = py - y - (GridTop() - 2);
    if (dx < 0 || dx >= columns * Cell || dy < 0 || dy >= goodsRows * Cell) return ItemGrid::NoSlot;
    // Example: with 6 columns, a point in the third cell of the second row gives 2 + 1 × 6 = 8.
    // Results above NoSlot are capped to it, so the uint8_t cannot wrap around to a real slot.
    return uint8_t(std::min(dx / Cell + dy / Cell * columns, int32_t(ItemGrid::NoSlot)));
}

uint8_t Shop::OfferSlotAt(int32_t px, int32_t py) const {
    const int32_t dx = px - x - (GridLeft - 2), dy = py - y - (OfferTop() - 2);
    if (dx < 0 || dx >= columns * Cell || dy < 0 || dy >= offerRows * Cell) return ItemGrid::NoSlot;
    return uint8_t(std::min(dx / Cell + dy / Cell * columns, int32_t(ItemGrid::NoSlot)));
}

void Shop::PaintContent() {
    PaintBoxBackground();
    const int32_t top = GridTop();
    ItemGrid::PaintFrame(render, GridLeft - 6, top - 6, columns, goodsRows);
    if (!offer.empty())
        ItemGrid::PaintFrame(render, GridLeft - 6, OfferTop() - 6, columns, offerRows);
    if (font) {
        font->DrawText(41, 57, "You hold " + FormatNumber(core->shopValue) + " cc (copper coins).",
                       TextColour);
        if (learnMode)
            font->DrawText(41, 77, "Drag an ability to your inventory to learn it.", TextColour);
    }
    // Every cell of the grid gets a slot frame, filled or empty; animated goods are left to
    // DrawOverlay, which draws them from DrawLive.
    for (int32_t i = 0; i < goodsCells; ++i) {
        const int32_t cellX = GridLeft + i % columns * Cell, cellY = top + i / columns * Cell;
        ShopEntry* entry = i < int32_t(goods.size()) ? goods[size_t(i)] : nullptr;
        ItemGrid::PaintSlot(render, cellX, cellY, entry != nullptr);
        if (entry && !entry->animated) DrawGoodsItem(entry, cellX, cellY);
    }
    if (offer.empty()) return;
    if (font)
        font->DrawText(41, top + goodsRows * Cell + 19, "Your sellable inventory:", TextColour);
    // Only the offer's slot frames are painted here; DrawOverlay draws the offer items themselves.
    for (int32_t j = 0; j < offerCells; ++j)
        ItemGrid::PaintSlot(render, GridLeft + j % columns * Cell, OfferTop() + j / columns * Cell,
                            j < int32_t(offer.size()));
}

void Shop::DrawGoodsItem(ShopEntry* item, int32_t cellX, int32_t cellY) {
    // Trade goods show their amount label; guild goods show none, and a learned ability is dimmed
    // by a dark box over its cell's 32-pixel interior.
    if (!learnMode) {
        ItemGrid::DrawSlotItem(item, cellX, cellY, smallFont, ItemGrid::SlotLabel::Amount);
        return;
    }
    ItemGrid::DrawSlotItem(item, cellX, cellY, smallFont);
    if (IsAbilityLearned(item))
        render->DrawBoxStyle2(cellX + 2, cellY + 2, 32, 32, DarkenColour, DarkenColour);
}

void Shop::DrawLive() {
    DrawOverlay();
    // The hover mark shows only while InputClickArmed is off; while it is on, DrawOverlay's marks
    // take its place.
    if (!core->inputModes[InputClickArmed]) DrawHovered();
}

void Shop::DrawOverlay() {
    const Mouse* mouse = core->GetMouse();
    // True when the held thing was picked up in this shop; mark then compares its list with the
    // grid under the pointer.
    const bool held = core->drag.useItemX == ItemPlace::ShopSlot;
    if (mouse && core->inputModes[InputClickArmed]) {
        // Over the grid the held item came from, the cell's drop mark; over a grid it may be
        // dropped into, that grid's outline.
        const auto mark = [&](int32_t slot, uint16_t row, int32_t top, int32_t rows) {
            if (held && core->drag.useItemY == row)
                ItemGrid::PaintDropMark(render, x + GridLeft + slot % columns * Cell,
                                        y + top + slot / columns * Cell);
            else
                render->DrawBoxStyle3(x + GridLeft - 6, y + top - 6, ItemGrid::FramedSize(columns),
                                      ItemGrid::FramedSize(rows), 0xFFFFFFFF);
        };
        const uint8_t goodsSlot = GoodsSlotAt(mouse->x, mouse->y);
        const uint8_t offerSlot = OfferSlotAt(mouse->x, mouse->y);
        // The goods grid is tested before the offer grid, and the slot must fall within that
        // grid's cells.
        if (goodsSlot < goodsCells) mark(goodsSlot, GoodsRow, GridTop(), goodsRows);
        else if (offerSlot < offerCells) mark(offerSlot, OfferRow, OfferTop(), offerRows);
    }
    // Only entries that have a cell are drawn.
    for (int32_t i = 0; i < std::min<int32_t>(goodsCells, int32_t(goods.size())); ++i)
        if (goods[size_t(i)]->animated)
            DrawGoodsItem(goods[size_t(i)], x + GridLeft + i % columns * Cell,
                          y + GridTop() + i / columns * Cell);
    // All offer entries that have a cell are drawn here at screen positions, with their amounts.
    for (int32_t j = 0; j < std::min<int32_t>(offerCells, int32_t(offer.size())); ++j)
        ItemGrid::DrawSlotItem(offer[size_t(j)], x + GridLeft + j % columns * Cell,
                               y + OfferTop() + j / columns * Cell, smallFont,
                               ItemGrid::SlotLabel::Amount);
}

// The entry under the pointer stands out.
void Shop::DrawHovered() {
    const Mouse* mouse = core->GetMouse();
    if (!mouse) return;
    int32_t cellX = 0, cellY = 0;
    ShopEntry* entry = nullptr;
    // Goods are tested before the offer; a cell without an entry gives no mark.
    if (const uint8_t slot = GoodsSlotAt(mouse->x, mouse->y); slot < goodsCells && ItemAt(slot)) {
        entry = ItemAt(slot);
        cellX = x + GridLeft + slot % columns * Cell;
        cellY = y + GridTop() + slot / columns * Cell;
    } else if (const uint8_t slot = OfferSlotAt(mouse->x, mouse->y);
               slot < offerCells && GetOffer(slot)) {
        entry = GetOffer(slot);
        cellX = x + GridLeft + slot % columns * Cell;
        cellY = y + OfferTop() + slot / columns * Cell;
    }
    if (!entry) return;
    ItemGrid::DrawHoverMark(entry, cellX, cellY, smallFont, ItemGrid::SlotLabel::Amount);
}

void Shop::PickUp(uint16_t row, uint8_t slot, ShopEntry* item) {
    // Records the source in Core's drag state: X marks a pick from the shop, Y the list, Z the
    // slot and dragTo the entry. OnMouseUp, AskSellConfirmation, ConfirmSell and SellSelected read
    // it back, and OnRightClick writes it before opening its menu.
    core->drag.useItemX = ItemPlace::ShopSlot;
    core->drag.useItemY = row;
    core->drag.useItemZ = slot;
    core->drag.dragTo = item;
}

void Shop::OnMouseDown(int32_t mx, int32_t my) {
    Window::OnMouseDown(mx, my);
    // A press that moves or resizes the window picks nothing up.
    if (dragging || resizing) return;
    const uint8_t goodsSlot = GoodsSlotAt(mx, my), offerSlot = OfferSlotAt(mx, my);
    if (ShopEntry* entry = goodsSlot < goodsCells ? ItemAt(goodsSlot) : nullptr) {
        // Sold-out goods, and abilities already learned in a guild of learning, are refused with a
        // notice and not picked up; offer entries are always picked up.
        if (entry->amount == 0)
            return core->AddNotification(NoteRefusal, "Sorry, this item is sold out.");
        if (learnMode && IsAbilityLearned(entry))
            return core->AddNotification(NoteRefusal, "You've already learned this ability.");
        PickUp(GoodsRow, goodsSlot, entry);
        // Marks that a goods press picked something; the plain-click branch of OnMouseUp reads
        // this mark.
        core->inputModes[InputThingPicked] = 1;
    } else if (ShopEntry* held = offerSlot < offerCells ? GetOffer(offerSlot) : nullptr) {
        PickUp(OfferRow, offerSlot, held);
        core->inputModes[InputThingPicked] = 1;
    }
}

void Shop::OnMouseUp(int32_t mx, int32_t my) {
    Window::OnMouseUp(mx, my);
    Protocol* connection = core->activeConnection;
    const uint8_t goodsSlot = GoodsSlotAt(mx, my), offerSlot = OfferSlotAt(mx, my);
    // With InputClickArmed off, the release is a plain click that sends a look request. A goods
    // entry is looked at only when InputThingPicked is set or the entry is sold out; otherwise the
    // offer cell is tried.
    if (!core->inputModes[InputClickArmed]) {
        ShopEntry* entry = goodsSlot < goodsCells ? ItemAt(goodsSlot) : nullptr;
        ShopEntry* offered = offerSlot < offerCells ? GetOffer(offerSlot) : nullptr;
        if (!connection) return;
        if (entry && (core->inputModes[InputThingPicked] || entry->amount == 0))
            connection->SendLookSlotItem(uint8_t(GoodsRow), goodsSlot, uint16_t(entry->shapeId));
        else if (offered) connection->SendLookShopItem(uint16_t(offered->shapeId), offerSlot);
        return;
    }
    const bool fromShop = core->drag.useItemX == ItemPlace::ShopSlot;
    // On the goods grid, a drop from goods is refused and a drop from the offer starts a sale.
    // Anything from elsewhere goes to Core's DropThing with the goods cell as its target.
    if (goodsSlot < goodsCells) {
        core->drag.dropX = ItemPlace::ShopSlot;
        core->drag.dropY = GoodsRow;
        core->drag.dropZ = goodsSlot;
        if (fromShop && core->drag.useItemY == GoodsRow) {
            core->AddNotification(NoteRefusal, "Sorry, this is not possible.");
        } else if (fromShop && core->drag.useItemY == OfferRow) {
            ShopEntry* held = GetOffer(core->drag.useItemZ);
            if (!held || !core->drag.dragTo) return;
            core->drag.moveCount = 1;
            // A stack of more than one asks for a count first. The record's amount is capped at
            // MostShown, so 2,500 items offer a choice of up to 1,000. countRecord holds the
            // record, so the pointer handed to ChooseMoveCount stays valid until the next sale
            // replaces it.
            if (held->amount > 1) {
                countRecord =
                    std::make_unique<Item>(core, held->shapeId, held->subId, 0, 0, 0,
                                           std::min<uint32_t>(held->amount, MostShown), ItemIdle);
                core->ChooseMoveCount(countRecord.get(), true, 0);
            } else {
                // A single item skips the count and goes straight to the sale question.
                AskSellConfirmation();
            }
        } else {
            core->DropThing();
        }
    } else if (offerSlot < offerCells && fromShop && core->drag.useItemY == GoodsRow) {
        core->drag.dropX = ItemPlace::EquipmentSlot;
        core->drag.dropY = 0;
        core->drag.dropZ = BuySlot;
        core->DropThing();
    }
}

void Shop::OnRightClick(int32_t mx, int32_t my) {
    const uint8_t goodsSlot = GoodsSlotAt(mx, my), offerSlot = OfferSlotAt(mx, my);
    ShopEntry* entry = goodsSlot < goodsCells ? ItemAt(goodsSlot) : nullptr;
    ShopEntry* offered = offerSlot < offerCells ? GetOffer(offerSlot) : nullptr;
    if (!entry && !offered) return;
    // The menu is titled with the entry's name, and goods win when both grids hit.
    auto* menu = new Action(core, this, entry ? entry->name : offered->name, 0);
    if (entry) {
        // The entry is recorded in the drag state before the menu opens, just as a press would
        // record it.
        PickUp(GoodsRow, goodsSlot, entry);
        const bool learned = learnMode && IsAbilityLearned(entry);
        // A learned ability shows no price, quantity or separator.
        if (!learned) {
            menu->AddEntryWithHint(0, "Price", PriceHint(entry->value));
            if (entry->count > 1)
                menu->AddEntryWithHint(0, "Quantity",
                                       MakeColorCode(255, 255, 255, 224) + "per " +
                                           std::to_string(entry->count));
            menu->AddEntry(0, "-");
        }
        // Buying is offered only while the item is in stock and not already learned.
        if (entry->amount != 0 && !learned)
            menu->AddEntry(ActionCode::BuyItem, learnMode ? "Learn ability" : "Buy item");
        menu->AddEntryWithHint(ActionCode::ExamineItem, "Examine", "LMB");
    } else {
        PickUp(OfferRow, offerSlot, offered);
        menu->AddEntryWithHint(0, "Offer", PriceHint(offered->value));
        if (offered->amount > 1)
            menu->AddEntryWithHint(0, "Quantity", MakeColorCode(255, 255, 255, 224) + "per item");
        menu->AddEntry(0, "-");
        // Selling everything is offered only for stacks: two items read "Sell both items", five
        // read "Sell all 5 items".
        if (offered->amount > 1)
            menu->AddEntry(ActionCode::SellAll,
                           offered->amount == 2
                               ? "Sell both items"
                               : "Sell all " + std::to_string(offered->amount) + " items");
        menu->AddEntry(ActionCode::SellItem, "Sell item");
        menu->AddEntryWithHint(ActionCode::ExamineOffer, "Examine", "LMB");
    }
    menu->Open(mx, my);
    core->AddWindow(menu);
}

void Shop::AskSellConfirmation() {
    // Reads the held entry and the count from the drag state; without an entry, no question is
    // asked.
    const Item* held = static_cast<const Item*>(core->drag.dragTo);
    if (!held) return;
    const uint32_t count = core->drag.moveCount;
    // The total lives in the question only: the sale that Yes sends names the slot and the
    // count, and nothing reads a total afterwards, so Core's move state does not keep one.
    const uint64_t total = uint64_t(held->value) * count;
    auto* record = new Item(core, held->shapeId, held->subId, 0, 0, 0, std::min(count, MostShown),
                            uint16_t(count), held->value, ItemIdle);
    // A sale is one stack: a multiplier left from a purchase would show the box a grid of cells.
    core->drag.moveMultiplier = 1;
    // ConfirmSell later compares a record's shape with the held offer entry before anything is
    // sent.
    core->AddWindow(new Sure(core, "Selling", SaleQuestion(count, total), Sure::Sell, record, 0));
}

bool Shop::ConfirmSell(const Item* asked) {
    // The sale goes ahead only if the drag state still names an offer slot whose entry has the
    // asked item's shape. If the offer changed while the question was open, nothing is sent and
    // the answer is false.
    ShopEntry* entry = core->drag.useItemX == ItemPlace::ShopSlot && core->drag.useItemY == OfferRow
                           ? GetOffer(core->drag.useItemZ)
                           : nullptr;
    if (!entry || !asked || entry->shapeId != asked->shapeId || !core->activeConnection)
        return false;
    core->activeConnection->SendShopSell(uint16_t(entry->shapeId), core->drag.useItemZ,
                                         core->drag.moveCount);
    return true;
}

void Shop::SellSelected(uint8_t all) {
    ShopEntry* entry = core->drag.useItemY == OfferRow ? GetOffer(core->drag.useItemZ) : nullptr;
    if (!entry || !core->activeConnection) return;
    // With all set, the whole stack is sold; otherwise one item. Example: a value of 25 and an
    // amount of 4 with all set give a count of 4 and a total of 100.
    const uint32_t count = all ? entry->amount : 1;
    core->activeConnection->SendShopSell(uint16_t(entry->shapeId), core->drag.useItemZ, count);
    auto* console = dynamic_cast<Console*>(core->consoleWindow);
    // The sale is sent in any case; the line is written only when a console with an Info channel
    // exists.
    if (Channel* info = console ? console->FindChannel(ChannelId::Info) : nullptr)
        info->AppendLine(SoldLine(entry->name, count, uint64_t(entry->value) * count));
}
