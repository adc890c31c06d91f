// The shop window: its layout from the two lists, the sale question and the sale line, the
// refusals, the requests its clicks, drags and buttons send, and the server's messages that
// change, question and close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/drawntext.h"
#include "support/menurows.h"
#include "support/recordingdriver.h"
#include "support/storemessages.h"
#include "windows/dialogs/shop.h"
#include "windows/dialogs/split.h"
#include "windows/game/action.h"
#include "windows/game/channel.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/spell.h"

namespace {

using namespace StoreHex;

// UnknownShape must have no shape in the core, and the fatal-entry test asserts this before
// relying on it. Coins is the shape used for the goods sold in bundles.
constexpr uint16_t Coins = 130, Sword = 141, Key = 143, UnknownShape = 4242;
// Expected questions and sale lines put amounts in White and the words around them in Grey, so the
// strings below are built from these two escapes.
const std::string White = MakeColorCode(255, 255, 255, 255),
                  Grey = MakeColorCode(224, 224, 224, 224);

// A goods entry of a stackable shape, sold in bundles of `bundle` (a count below 16384, written
// as the message's 15-bit count).
std::string StackedGoods(uint16_t shapeId, uint16_t bundle, uint16_t stock, uint32_t price,
                         const std::string& name) {
    // The fields are joined in message order. The bundle goes through Varint rather than a fixed
    // width, so a bundle of 16384 or more would not fit the 15-bit count that the reading side
    // expects.
    return U16(shapeId) + Varint(bundle) + U16(stock) + U32(price) + Str(name);
}

// The helpers below work out screen points from the shop's own layout fields (x, y, columns,
// goodsRows), so the tests keep hitting the right cells when the layout changes.
class ShopTest : public StoreWindows {
protected:
    // EXPECT rather than ASSERT lets a failed delivery still return the lookup, which is then
    // null. Every caller therefore checks the result with ASSERT_NE before using it.
    Shop* Open(const std::vector<std::string>& goods, const std::vector<std::string>& offers,
               const std::string& title = "Bob the trader") {
        EXPECT_TRUE(Deliver(ShopOpen(title, goods, offers)));
        return core->Find<Shop>();
    }
    static std::vector<std::string> SomeGoods(int n, uint16_t stock = 5) {
        // The n entries are identical swords at price 40, which is enough for the tests that only
        // care about counts and layout.
        return std::vector<std::string>(size_t(n), Goods(Sword, stock, 40, "Sword"));
    }
    // The centre of a goods or an offer cell on the screen.
    static int32_t CellX(const Shop& shop, int32_t i) {
        // The grid starts 39 pixels in and cells are 40 wide; adding 18 reaches the cell's middle.
        // With 6 columns, i = 7 falls in column 1, giving x + 39 + 40 + 18 = x + 97, the point
        // used by the drag test.
        return shop.x + 39 + i % shop.columns * 40 + 18;
    }
    static int32_t GoodsY(const Shop& shop, int32_t i) {
        // The goods grid starts 78 pixels down, one row per 40 pixels. Index 0 gives y + 96.
        return shop.y + 78 + i / shop.columns * 40 + 18;
    }
    static int32_t OfferY(const Shop& shop, int32_t j) {
        // The offer grid starts below every goods row plus one extra 40-pixel band for the offers'
        // heading. With 3 goods rows, j = 0 gives y + 78 + 120 + 40 + 18 = y + 256.
        return shop.y + 78 + shop.goodsRows * 40 + 40 + j / shop.columns * 40 + 18;
    }
    // Find returns null when no confirmation box is open, which is how several tests check that a
    // question was withdrawn.
    Sure* Question() const { return core->Find<Sure>(); }
    // Asks to buy one of a goods entry, as a drag of it out of the shop does.
    bool AskToBuy(Shop* shop, uint8_t slot) {
        // The drag source 0xFFFC with 253 is where FindDraggedThing looks up goods, with the slot
        // in z (see the last test). ConfirmBuy then opens the buying question for that entry.
        core->drag.useItemX = 0xFFFC;
        core->drag.useItemY = 253;
        core->drag.useItemZ = slot;
        // Both counts are set to one, so the question covers a single item.
        core->drag.moveCount = core->drag.moveStackCount = 1;
        return core->ConfirmBuy(shop->goods[slot], false, 1);
    }
};

TEST_F(ShopTest, TheListsDecideTheLayout) {
    struct Case {
        int goods, offers;
        int32_t columns, goodsRows, offerRows, width, height;
    };
    // Width is 76 + 40 per column, so 6 columns give 316 and 8 give 396. Height is 139 + 40 per
    // row, plus 40 for the offers' heading when there are offers. Three goods rows and one offer
    // row give 139 + 160 + 40 = 339. Five and three rows give 139 + 320 + 40 = 499. Three goods
    // with no offers are still laid out in five rows.
    for (const Case& c : {Case{3, 0, 6, 5, 0, 316, 339}, Case{3, 1, 6, 3, 1, 316, 339},
                          Case{40, 20, 8, 5, 3, 396, 499}}) {
        Shop* shop = Open(SomeGoods(c.goods),
                          std::vector<std::string>(size_t(c.offers), Offer(Key, 1, 5, "Key")));
        ASSERT_NE(shop, nullptr);
        // Each failure names its case by its goods and offer counts.
        EXPECT_EQ(shop->columns, c.columns) << c.goods << "/" << c.offers;
        EXPECT_EQ(shop->goodsRows, c.goodsRows) << c.goods << "/" << c.offers;
        EXPECT_EQ(shop->offerRows, c.offerRows) << c.goods << "/" << c.offers;
        EXPECT_EQ(shop->width, c.width) << c.goods << "/" << c.offers;
        EXPECT_EQ(shop->height, c.height) << c.goods << "/" << c.offers;
    }
}

// The title comes in UTF-8 and is kept one byte a character; of the offer count only the low
// byte counts (257 offers are 1), and the message after the shop is read from its start.
TEST_F(ShopTest, TheTitleIsConvertedAndTheOfferCountIsItsLowByte) {
    // The title arrives as UTF-8 and "01" counts one goods entry. The offer count 257 is sent as a
    // varint, and one offer follows. The trailing message sets the bank balance, so the check at
    // the end proves the shop parser stopped exactly at its own bytes.
    ASSERT_TRUE(Deliver("db" + Str("Caf\xC3\xA9") + "01" + Goods(Sword, 5, 40, "Sword") +
                        Varint(257) + Offer(Key, 1, 5, "Key") + "94" + U32(77)));
    Shop* shop = core->Find<Shop>();
    ASSERT_NE(shop, nullptr);
    // The two-byte UTF-8 sequence collapses to the single byte E9.
    EXPECT_EQ(shop->name, "Caf\xE9");
    EXPECT_EQ(shop->goods.size(), 1u);
    ASSERT_EQ(shop->offer.size(), 1u);
    EXPECT_EQ(shop->offer[0]->name, "Key");
    EXPECT_EQ(core->bankBalance, 77u);
}

// The title differs in case from the other learning titles used below, yet it still switches
// learnMode on.
TEST_F(ShopTest, AGuildOfLearningKeepsTwoRowsAndStartsItsGridLower) {
    Shop* shop = Open(SomeGoods(30), std::vector<std::string>(20, Offer(Key, 1, 5, "Key")),
                      "The Guilds Of Learning");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->learnMode, 1);
    EXPECT_LE(shop->goodsRows, 2);
    EXPECT_LE(shop->offerRows, 2);
    // In learn mode the grid starts 20 pixels lower, at y + 98. A point at y + 80 therefore falls
    // on no cell, which GoodsSlotAt reports as 255.
    EXPECT_EQ(shop->GoodsSlotAt(shop->x + 39, shop->y + 98), 0);
    EXPECT_EQ(shop->GoodsSlotAt(shop->x + 39, shop->y + 80), 255);
}

// The coins the player holds (op 25's second number) at (41, 57), the learning hint at (41, 77),
// and the heading of the offers 19 pixels under the goods grid, in 0xE0E0E0E0 under the title.
TEST_F(ShopTest, TheTextsFollowTheGridsAndTheCoinsHeld) {
    // Positions here are relative to the window. In learn mode the offers' heading moves down by
    // the same 20 pixels and follows only one goods row.
    const struct {
        const char* title;
        std::vector<DrawnText> texts;  // after the title
    } cases[] = {
        {"Bob the trader",
         {{41, 57, 0xE0E0E0E0, "You hold 1,234 cc (copper coins)."},
          {41, 78 + 3 * 40 + 19, 0xE0E0E0E0, "Your sellable inventory:"}}},
        {"Guilds of Learning",
         {{41, 57, 0xE0E0E0E0, "You hold 1,234 cc (copper coins)."},
          {41, 77, 0xE0E0E0E0, "Drag an ability to your inventory to learn it."},
          {41, 98 + 1 * 40 + 19, 0xE0E0E0E0, "Your sellable inventory:"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Shop* shop = Open(SomeGoods(3), {Offer(Key, 1, 5, "Key")}, c.title);
        ASSERT_NE(shop, nullptr);
        // Clearing dirty first shows that the coins message alone marks the window for repainting.
        shop->dirty = 0;
        // Of the two varints, the second is what the shop shows as held, formatted with a
        // thousands separator.
        ASSERT_TRUE(Deliver("19" + Varint(2500) + Varint(1234)));
        EXPECT_EQ(shop->dirty, 1);
        std::vector<DrawnText> texts;
        for (const DrawnText& text : DrawnTexts(DrawnCalls(shop, true)))
            if (text.colour == 0xE0E0E0E0) texts.push_back(text);
        EXPECT_EQ(texts, c.texts);
        // Each case closes its shop so that the next Open starts from no window.
        shop->Close();
    }
}

TEST_F(ShopTest, AnOfferOfNoneLeftShrinksTheWindowAndMovesClose) {
    Shop* shop = Open(SomeGoods(3), {Offer(Key, 2, 5, "Key")});
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->height, 339);
    // A change that brings the offer at slot 0 down to zero items removes the entry instead of
    // keeping it with a count of 0.
    ASSERT_TRUE(Deliver("d6" + Varint(0) + Offer(Key, 0, 5, "Key")));
    EXPECT_TRUE(shop->offer.empty());
    // With no offers left, both the offer rows and the heading band go. The height falls to 139 +
    // 40 per goods row, that is 259 for the three rows kept.
    EXPECT_EQ(shop->height, 3 * 40 + 119 + 20);
    bool moved = false;
    // The loop keeps the result for the last button captioned "close", which is the bottom close
    // button.
    for (Button* button : shop->buttons)
        if (button->caption == "close") moved = button->y == shop->height - 28;
    EXPECT_TRUE(moved);
}

TEST_F(ShopTest, AnOfferChangeAtASlotPastTheByteRangeChangesNoOffer) {
    Shop* shop = Open(SomeGoods(1), {Offer(Key, 2, 5, "Key"), Offer(Key, 3, 5, "Key")});
    ASSERT_NE(shop, nullptr);
    // Each slot is sent once with zero items (which would remove an entry) and once with four
    // (which would change one). Neither may touch the two offers, because the slot does not fit in
    // a byte.
    for (uint32_t slot : {256u, 257u, 0x10000u}) {
        ASSERT_TRUE(Deliver("d6" + Varint(slot) + Offer(Sword, 0, 9, "Sword")));
        ASSERT_TRUE(Deliver("d6" + Varint(slot) + Offer(Sword, 4, 9, "Sword")));
        ASSERT_EQ(shop->offer.size(), 2u) << slot;
        EXPECT_EQ(shop->offer[0]->amount, 2) << slot;
        EXPECT_EQ(shop->offer[1]->amount, 3) << slot;
    }
    // The last slot of the range still reaches the list: past its end, the entry is added.
    ASSERT_TRUE(Deliver("d6" + Varint(255) + Offer(Sword, 4, 9, "Sword")));
    ASSERT_EQ(shop->offer.size(), 3u);
    EXPECT_EQ(shop->offer[2]->shapeId, Sword);
    // The message after an ignored change is read from its start.
    ASSERT_TRUE(Deliver("d6" + Varint(300) + Offer(Sword, 4, 9, "Sword") + "d6" + Varint(0) +
                        Offer(Key, 0, 5, "Key")));
    ASSERT_EQ(shop->offer.size(), 2u);
    EXPECT_EQ(shop->offer[0]->amount, 3);
}

TEST_F(ShopTest, TheSaleQuestionNamesTheCoins) {
    // The second line appears only when the total reaches at least one silver coin. A gold coin is
    // 1000 copper and a silver coin 100 copper.
    const auto ask = [](const std::string& total, const std::string& coins) {
        return "Do you want to sell this item for " + White + total + Grey + "?" +
               (coins.empty() ? "" : "\nYou will receive " + coins + ".");
    };
    struct Case {
        uint64_t total;
        std::string text;
    };
    for (const Case& c : {
             // Worked example for the last case: 12345 copper is 12 gold (12000), 3 silver (300)
             // and 45 copper, each unit plural unless it is 1.
             Case{1, ask("1 copper coin", "")},
             Case{99, ask("99 copper coins", "")},
             Case{250, ask("250 copper coins", "2 silver coins and 50 copper coins")},
             Case{1000, ask("1,000 copper coins", "1 gold coin")},
             Case{1050, ask("1,050 copper coins", "1 gold coin and 50 copper coins")},
             Case{1101, ask("1,101 copper coins", "1 gold coin, 1 silver coin and 1 copper coin")},
             Case{12345,
                  ask("12,345 copper coins", "12 gold coins, 3 silver coins and 45 copper coins")},
         })
        EXPECT_EQ(SaleQuestion(1, c.total), c.text) << c.total;
    // With a count above one, the question switches to "these ... items" and names the count in
    // White.
    EXPECT_EQ(SaleQuestion(1234, 1234), "Do you want to sell these " + White + "1,234" + Grey +
                                            " items for " + White + "1,234 copper coins" + Grey +
                                            "?\nYou will receive 1 gold coin, 2 silver coins " +
                                            "and 34 copper coins.");
    // Totals past 32 bits are told whole.
    EXPECT_NE(SaleQuestion(2, uint64_t(5000000000)).find("5,000,000,000 copper coins"),
              std::string::npos);
}

TEST_F(ShopTest, TheSaleLineNamesWhatWasSold) {
    struct Case {
        std::string name;
        uint32_t count;
        std::string said;
    };
    // The name is lowercased and given its article or count: "an" before a vowel, "es" after o,
    // and "Pair of" pluralised as "pairs of".
    for (const Case& c : {Case{"Apple", 1, "an apple"}, Case{"Sword", 1, "a sword"},
                          Case{"Pair of boots", 3, "3 pairs of boots"},
                          Case{"Potato", 2, "2 potatoes"}, Case{"Arrow", 3, "3 arrows"}}) {
        const std::string line = SoldLine(c.name, c.count, 5);
        const size_t said = line.find(c.said);
        EXPECT_NE(said, std::string::npos) << line;
        // rfind at position 0 is a starts-with test: every sale line opens with the grey "You've
        // sold " followed by the escape for the sold goods.
        EXPECT_EQ(line.rfind(Grey + "You've sold " + MakeColorCode(255, 255, 255, 224), 0), 0u);
    }
    // A total of one keeps "coin" singular, and the grey escape returns before the closing full
    // stop.
    EXPECT_NE(SoldLine("Coin", 1, 1).find("1 copper coin" + Grey + "."), std::string::npos);
}

TEST_F(ShopTest, RefusalsAreNotifiedAndSendNothing) {
    // The second entry has no stock, which is what triggers the sold-out refusal below.
    Shop* shop = Open({Goods(Sword, 5, 40, "Sword"), Goods(Sword, 0, 40, "Sword")}, {});
    ASSERT_NE(shop, nullptr);
    // The first call drains whatever the opening sent, so the final check sees only what the
    // refusals sent.
    Sent();
    // A drag from one goods cell onto another goods cell is refused.
    DragTo(shop, CellX(*shop, 0), GoodsY(*shop, 0), shop, CellX(*shop, 1), GoodsY(*shop, 1));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:Sorry, this is not possible."});
    ClearNotifications();
    shop->OnMouseDown(CellX(*shop, 1), GoodsY(*shop, 1));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:Sorry, this item is sold out."});
    EXPECT_TRUE(Sent().empty());
}

// At a guild of learning an ability counts as learned when a known spell bears the entry's name
// without its first nine characters; a learned one is refused when the player takes it up.
TEST_F(ShopTest, ALearnedAbilityIsRefusedAtAGuildOfLearning) {
    // Bolt is marked usable. Heal, below, is known but left unmarked, and counts as not learned.
    auto* bolt = new Spell(core.get(), 7, 0, "Bolt", "", "", "");
    bolt->usable = true;
    core->spells.push_back(bolt);
    auto* heal = new Spell(core.get(), 8, 0, "Heal", "", "", "");
    core->spells.push_back(heal);
    Shop* shop = Open({Goods(Sword, 5, 40, "Ability: Bolt"), Goods(Sword, 5, 40, "Ability: Heal"),
                       Goods(Sword, 5, 40, "Ability: Bolts"), Goods(Sword, 5, 40, "Bolt")},
                      {}, "guilds of learning");
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->learnMode, 1);
    struct Case {
        uint8_t index;
        bool learned;
    };
    // Removing the nine-character prefix "Ability: " must leave an exact spell name. "Bolts" does
    // not match Bolt, and the plain "Bolt" entry loses its own first nine characters and matches
    // nothing. A null entry gives false.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}})
        EXPECT_EQ(shop->IsAbilityLearned(shop->goods[c.index]), c.learned) << int(c.index);
    EXPECT_FALSE(shop->IsAbilityLearned(nullptr));

    // The point uses y + 98 + 18 because learn mode moves the grid down 20 pixels.
    shop->OnMouseDown(CellX(*shop, 0), shop->y + 98 + 18);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:You've already learned this ability."});
    // The learned ability is never taken up, so the picked-thing input mode stays 0. The unlearned
    // one sets it to 1.
    EXPECT_EQ(core->inputModes[InputThingPicked], 0);
    ClearNotifications();
    shop->OnMouseDown(CellX(*shop, 1), shop->y + 98 + 18);
    EXPECT_TRUE(Notifications().empty());
    EXPECT_EQ(core->inputModes[InputThingPicked], 1);
}

// The white frame with corners rounded by one step that marks a whole grid as a drop target.
std::vector<std::string> GridFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    using RecordingDriver::FillLine;
    constexpr uint32_t White = 0xFFFFFFFF;
    return {
        FillLine(x + 2, y, w - 4, 1, White),         FillLine(x + 1, y + 1, 1, 1, White),
        FillLine(x, y + 2, 1, h - 4, White),         FillLine(x + w - 2, y + 1, 1, 1, White),
        FillLine(x + 2, y + h - 1, w - 4, 1, White), FillLine(x + 1, y + h - 2, 1, 1, White),
        FillLine(x + w - 1, y + 2, 1, h - 4, White), FillLine(x + w - 2, y + h - 2, 1, 1, White)};
}

// Six columns, three rows of goods and one of offers: a drag over a grid its item did not come
// from frames the whole grid (6 x 40 + 9 wide, rows x 40 + 9 high); over its own grid it marks the
// cell.
TEST_F(ShopTest, ADragMarksTheCellOfItsOwnGridAndFramesTheOther) {
    Shop* shop = Open(SomeGoods(3), {Offer(Key, 1, 5, "Key")});
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->goodsRows, 3);
    const int32_t sx = shop->x, sy = shop->y;
    struct Case {
        const char* name;
        bool fromGoods;
        int32_t px, py;
        std::vector<std::string> marks;
    } cases[] = {
        {"an item over the goods", false, sx + 57, sy + 96, GridFrame(sx + 33, sy + 72, 249, 129)},
        {"an item over the offers", false, sx + 57, sy + 256,
         GridFrame(sx + 33, sy + 232, 249, 49)},
        {"goods over the goods", true, sx + 97, sy + 96, {DropMarkAt(sx + 79, sy + 78)}},
        {"goods over the offers", true, sx + 57, sy + 256, GridFrame(sx + 33, sy + 232, 249, 49)},
        {"an item beside the grids", false, sx + 10, sy + 96, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0xFFFC marks a drag that started in the shop's goods. 0xFFFF stands for an item coming
        // from elsewhere.
        core->drag.useItemX = c.fromGoods ? 0xFFFC : 0xFFFF;
        core->drag.useItemY = 253;
        core->drag.useItemZ = 0;
        // A point at x + 97 lies in goods column 1, so its own-grid mark sits at that cell's
        // corner, 39 + 40 = 79.
        EXPECT_EQ(DrawnForPointerAt(shop, c.px, c.py, true), c.marks);
    }
}

TEST_F(ShopTest, ClicksExamineAndCloseTellsTheServer) {
    Shop* shop = Open(SomeGoods(2), {Offer(Key, 1, 5, "Key"), Offer(Key, 1, 5, "Key")});
    ASSERT_NE(shop, nullptr);
    // This drains the opening's requests so that the expectation lists only the two clicks and the
    // close.
    Sent();
    Click(shop, CellX(*shop, 1), GoodsY(*shop, 1));
    Click(shop, CellX(*shop, 1), OfferY(*shop, 1));
    Press(shop, Shop::BottomCloseButton, "close");
    // The goods click names the 253 container, slot 1 and the sword's shape. The offer click names
    // the key's shape and offer index 1. Closing sends 220 on its own.
    EXPECT_EQ(Sent(), (Requests{{164, 253, 1, Sword, 0}, {217, Key, 0, 1}, {220}}));
    EXPECT_EQ(core->FindWindow(WindowType::Shop), nullptr);
    // The title bar's button closes it as well.
    shop = Open(SomeGoods(2), {});
    ASSERT_NE(shop, nullptr);
    Press(shop, ButtonId::Close);
    EXPECT_EQ(Sent(), (Requests{{220}}));
    EXPECT_EQ(core->FindWindow(WindowType::Shop), nullptr);
}

TEST_F(ShopTest, AnOfferOfOneAsksAtOnceAndYesSellsIt) {
    Shop* shop = Open(SomeGoods(2), {Offer(Key, 1, 1101, "Key")});
    ASSERT_NE(shop, nullptr);
    Sent();
    // Dropping the single offered key onto the goods opens the selling question straight away,
    // with no split window, since there is only one to sell.
    DragTo(shop, CellX(*shop, 0), OfferY(*shop, 0), shop, CellX(*shop, 0), GoodsY(*shop, 0));
    Sure* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->name, "Selling");
    EXPECT_EQ(question->text, "Do you want to sell this item for " + White + "1,101 copper coins" +
                                  Grey + "?\nYou will receive 1 gold coin, 1 silver coin and " +
                                  "1 copper coin.");
    EXPECT_TRUE(Sent().empty());
    Press(question, ButtonId::Yes);
    // Yes sends the sale of one key and then 221.
    EXPECT_EQ(Sent(), (Requests{{219, Key, 0, 0, 1}, {221}}));
}

TEST_F(ShopTest, AnOfferOfFiveAsksHowManyAndThenAsksToSellThose) {
    Shop* shop = Open(SomeGoods(2), {Offer(Key, 5, 20, "Key")});
    ASSERT_NE(shop, nullptr);
    Sent();
    DragTo(shop, CellX(*shop, 0), OfferY(*shop, 0), shop, CellX(*shop, 0), GoodsY(*shop, 0));
    auto* split = core->Find<Split>();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->name, "Select items");
    // The split window starts at the whole offered amount.
    EXPECT_EQ(split->amountInput->text, "5");
    split->amountInput->SetText("3");
    split->OnSubmit();
    EXPECT_EQ(core->Find<Split>(), nullptr);
    Sure* question = Question();
    ASSERT_NE(question, nullptr);
    // The price is the chosen count times the unit price: 3 × 20 = 60.
    EXPECT_EQ(question->text, "Do you want to sell these " + White + "3" + Grey + " items for " +
                                  White + "60 copper coins" + Grey + "?");
    EXPECT_TRUE(Sent().empty());
    Press(question, ButtonId::Yes);
    EXPECT_EQ(Sent(), (Requests{{219, Key, 0, 0, 3}, {221}}));
}

// A stackable good is bought in whole bundles: the split window chooses how many, the "Buying"
// question names that amount and its price, and yes moves that amount into the inventory while
// the shop keeps its bundle.
TEST_F(ShopTest, BuyingSeveralOfAStackableGoodAsksHowManyAndBuysThose) {
    Shop* shop = Open({StackedGoods(Coins, 10, 500, 40, "Coin")}, {Offer(Key, 1, 5, "Key")});
    ASSERT_NE(shop, nullptr);
    const auto buy = [](const std::string& amount, const std::string& price) {
        return "Do you want to buy these " + White + amount + Grey + " items for " + White + price +
               Grey + "?";
    };
    struct Case {
        std::string typed;
        uint8_t bought;
        std::string question;
    };
    for (const Case& c : {
             // Typing 25 is rounded up to whole bundles of ten, giving 30. The price is 30 / 10 ×
             // 40 = 120. The note converts that into 1 silver and 20 copper, while 40 copper gets
             // no note.
             Case{"10", 10, buy("10", "40 copper coins")},
             Case{"25", 30,
                  buy("30", "120 copper coins") +
                      "\nNote: value equals 1 silver coin and 20 copper coins"},
         }) {
        SCOPED_TRACE(c.typed);
        Sent();
        DragTo(shop, CellX(*shop, 0), GoodsY(*shop, 0), shop, CellX(*shop, 0), OfferY(*shop, 0));
        auto* split = core->Find<Split>();
        ASSERT_NE(split, nullptr);
        // Bulk is set because the entry is sold in bundles.
        EXPECT_EQ(split->bulk, 1);
        split->amountInput->SetText(c.typed);
        split->OnSubmit();
        EXPECT_EQ(core->Find<Split>(), nullptr);
        Sure* question = Question();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->name, "Buying");
        EXPECT_EQ(question->text, c.question);
        EXPECT_TRUE(Sent().empty());
        Press(question, ButtonId::Yes);
        // The move names the chosen amount, while the shop entry keeps its bundle of 10 (checked
        // next).
        EXPECT_EQ(Sent(), (Requests{{114, 253, 0, 0, 2, Coins, 0, c.bought}}));
        EXPECT_EQ(shop->goods[0]->count, 10u);
        // The answered box leaves with the next frame.
        EXPECT_EQ(question->state, 3);
        core->RemoveWindow(question);
    }
}

// A multiplier of three buys three bundles: yes repeats the move of one bundle for each.
TEST_F(ShopTest, YesOnABuyOfSeveralStacksRepeatsTheMove) {
    Shop* shop = Open({StackedGoods(Coins, 10, 500, 40, "Coin")}, {Offer(Key, 1, 5, "Key")});
    ASSERT_NE(shop, nullptr);
    DragTo(shop, CellX(*shop, 0), GoodsY(*shop, 0), shop, CellX(*shop, 0), OfferY(*shop, 0));
    auto* split = core->Find<Split>();
    ASSERT_NE(split, nullptr);
    split->amountInput->SetText("20");
    // The bulk button adds the multiplier field that the next step fills in.
    Press(split, Split::BulkButton);
    ASSERT_NE(split->multiplierInput, nullptr);
    split->multiplierInput->SetText("3");
    split->OnSubmit();
    Sure* question = Question();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->name, "Buying");
    Sent();
    Press(question, ButtonId::Yes);
    const std::vector<uint8_t> moveOfABundle = {114, 253, 0, 0, 2, Coins, 0, 20};
    // Three identical moves of a 20-item bundle, one for each unit of the multiplier.
    EXPECT_EQ(Sent(), Requests(3, moveOfABundle));
}

TEST_F(ShopTest, AQuestionWhoseEntryChangedSellsNothing) {
    Shop* shop = Open(SomeGoods(2), {Offer(Key, 1, 5, "Key")});
    ASSERT_NE(shop, nullptr);
    DragTo(shop, CellX(*shop, 0), OfferY(*shop, 0), shop, CellX(*shop, 0), GoodsY(*shop, 0));
    Sure* question = Question();
    ASSERT_NE(question, nullptr);
    // The slot the question was asked about now holds a different entry, so answering yes must
    // send nothing.
    ASSERT_TRUE(Deliver("d6" + Varint(0) + Offer(Sword, 1, 5, "Sword")));
    Sent();
    Press(question, ButtonId::Yes);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ShopTest, TheServersCloseWithdrawsItsQuestionWithoutAnswering) {
    core->drag.moveMultiplier = 3;
    // The sale question can arrive with no shop open. It carries a shape and a price, which is
    // stored as pendingSalePrice.
    ASSERT_TRUE(Deliver("de" + U16(Key) + U32(250)));
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->text, SaleQuestion(1, 250));
    EXPECT_EQ(core->pendingSalePrice, 250u);
    // The multiplier left over from an earlier drag is reset to one, so the answer sells a single
    // stack.
    EXPECT_EQ(core->drag.moveMultiplier, 1);  // the question covers one stack
    // The close message removes the question only together with a shop, so without one the
    // question stays.
    ASSERT_TRUE(Deliver("dc"));               // no shop: the question stays
    ASSERT_NE(Question(), nullptr);

    ASSERT_NE(Open(SomeGoods(1), {}), nullptr);
    Sent();
    ASSERT_TRUE(Deliver("dc"));
    EXPECT_EQ(core->FindWindow(WindowType::Shop), nullptr);
    EXPECT_EQ(Question(), nullptr);
    // Withdrawing the question sends neither a yes nor a no.
    EXPECT_TRUE(Sent().empty());
}

// The server's close takes the player's buy question with the shop, also when its own sale
// question stood first, and answers neither.
TEST_F(ShopTest, TheServersCloseWithdrawsABuyQuestion) {
    for (const bool saleAsked : {false, true}) {
        SCOPED_TRACE(saleAsked);
        Shop* shop = Open(SomeGoods(2), {});
        ASSERT_NE(shop, nullptr);
        if (saleAsked) {
            // When the sale question arrives first, Question() finds it before the buy question,
            // which is why the expected name depends on saleAsked.
            ASSERT_TRUE(Deliver("de" + U16(Key) + U32(250)));
        }
        ASSERT_TRUE(AskToBuy(shop, 0));
        ASSERT_EQ(Question()->name, saleAsked ? "Selling" : "Buying");
        Sent();
        ASSERT_TRUE(Deliver("dc"));
        EXPECT_EQ(core->FindWindow(WindowType::Shop), nullptr);
        EXPECT_EQ(Question(), nullptr);
        EXPECT_TRUE(Sent().empty());
    }
}

// An entry of a shape the client does not know cannot be read: the program ends with the shop's
// text, whichever of its messages carried it.
TEST_F(ShopTest, AnEntryOfAnUnknownShapeIsFatal) {
    ASSERT_EQ(core->GetShape(UnknownShape), nullptr);
    const std::string cases[] = {
        ShopOpen("Trader", {Goods(UnknownShape, 1, 5, "Odd")}, {}),
        ShopOpen("Trader", {Goods(Sword, 1, 5, "Sword")}, {Offer(UnknownShape, 1, 5, "Odd")}),
        "d6" + Varint(0) + Offer(UnknownShape, 1, 5, "Odd"),
        "de" + U16(UnknownShape) + U32(250),
    };
    for (const std::string& message : cases) {
        SCOPED_TRACE(message);
        // Each case starts from a fresh connection with the fatal text cleared. Whichever message
        // carries the unknown shape, the same text ends the program and leaves no shop or question
        // behind.
        Reconnect();
        fatalText.clear();
        Deliver(message);
        EXPECT_EQ(fatalText, "shop_open: unknown shape id.");
        EXPECT_EQ(core->FindWindow(WindowType::Shop), nullptr);
        EXPECT_EQ(Question(), nullptr);
    }
}

TEST_F(ShopTest, TheServerKeepsTheListsCurrent) {
    Shop* shop = Open(SomeGoods(2), {});
    ASSERT_NE(shop, nullptr);
    // The update names goods index 1 and sets its amount to 0 and its value to 77.
    ASSERT_TRUE(Deliver("dd 01" + U16(0) + U32(77)));
    EXPECT_EQ(shop->goods[1]->amount, 0);
    EXPECT_EQ(shop->goods[1]->value, 77u);
    // Index 9 is beyond the two goods entries, and the message must still be accepted.
    ASSERT_TRUE(Deliver("dd 09" + U16(0) + U32(77)));  // past the end: nothing

    // A second shop replaces the first.
    Shop* second = Open(SomeGoods(1), {}, "Alice");
    ASSERT_NE(second, nullptr);
    int shops = 0;
    // Counting by type id shows that the first shop was replaced, not left open beside the second.
    for (Window* window : core->windows) shops += window->typeId == WindowType::Shop;
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(second->name, "Alice");
}

TEST_F(ShopTest, QuestionsAboutAnEntryTheServerTakesAwayEndWithIt) {
    Shop* shop = Open(SomeGoods(2), {});
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(AskToBuy(shop, 0));
    ASSERT_NE(Question(), nullptr);
    // This message for the first goods entry ends the buy question about it.
    ASSERT_TRUE(Deliver("57fd00" + U16(Key)));
    EXPECT_EQ(Question(), nullptr);

    // z selects goods slot 1, which the split window opened next is about. The message after it
    // removes that split window.
    core->drag.useItemZ = 1;
    core->AddWindow(new Split(core.get(), shop->goods[1], 1, true))->OnOpen();
    ASSERT_NE(core->FindWindow(WindowType::Split), nullptr);
    ASSERT_TRUE(Deliver("53fd01"));
    EXPECT_EQ(core->FindWindow(WindowType::Split), nullptr);
}

// A right click on an entry opens a menu titled with its name: its price, what may be done with
// it, and for an offer of more than one item the sale of them all.
TEST_F(ShopTest, TheRightClickMenusFollowTheEntry) {
    // Prices are shown in this copper escape, and the offers' quantity row adds "per item".
    const std::string Copper = MakeColorCode(200, 150, 115, 255);
    const std::string PerItem = MakeColorCode(255, 255, 255, 224) + "per item";
    const struct {
        const char* name;
        std::string goods, offer;
        bool onOffer;
        // Each row is written as its code, label and hint. Code 0 marks rows that only show
        // information, such as the price, the quantity and the "-" separator.
        std::vector<std::string> rows;  // code, label and hint of each row
    } cases[] = {
        {"goods in stock",
         Goods(Sword, 5, 40, "Sword"),
         Offer(Key, 1, 7, "Key"),
         false,
         {"0 Price " + Copper + "40 copper coins", "0 - ", "200 Buy item ", "133 Examine LMB"}},
        {"goods sold in bundles of ten",
         StackedGoods(Coins, 10, 5, 40, "Sword"),
         Offer(Key, 1, 7, "Key"),
         false,
         {"0 Price " + Copper + "40 copper coins",
          "0 Quantity " + MakeColorCode(255, 255, 255, 224) + "per 10", "0 - ", "200 Buy item ",
          "133 Examine LMB"}},
        {"goods sold out at one coin",
         Goods(Sword, 0, 1, "Sword"),
         Offer(Key, 1, 7, "Key"),
         false,
         {"0 Price " + Copper + "1 copper coin", "0 - ", "133 Examine LMB"}},
        {"one offered at one coin",
         Goods(Sword, 5, 40, "Key"),
         Offer(Key, 1, 1, "Key"),
         true,
         {"0 Offer " + Copper + "1 copper coin", "0 - ", "205 Sell item ", "207 Examine LMB"}},
        {"two offered",
         Goods(Sword, 5, 40, "Key"),
         Offer(Key, 2, 7, "Key"),
         true,
         {"0 Offer " + Copper + "7 copper coins", "0 Quantity " + PerItem, "0 - ",
          "206 Sell both items ", "205 Sell item ", "207 Examine LMB"}},
        {"three offered",
         Goods(Sword, 5, 40, "Key"),
         Offer(Key, 3, 7, "Key"),
         true,
         {"0 Offer " + Copper + "7 copper coins", "0 Quantity " + PerItem, "0 - ",
          "206 Sell all 3 items ", "205 Sell item ", "207 Examine LMB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop* shop = Open({c.goods}, {c.offer});
        ASSERT_NE(shop, nullptr);
        shop->OnRightClick(CellX(*shop, 0), c.onOffer ? OfferY(*shop, 0) : GoodsY(*shop, 0));
        auto* menu = core->Find<Action>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title, c.onOffer ? "Key" : "Sword");
        const std::vector<std::string> rows = MenuRows(*menu);
        EXPECT_EQ(rows, c.rows);
        // The menu and the shop are removed in each case, so the next Open and Find start from no
        // window.
        core->RemoveWindow(menu);
        shop->Close();
    }
}

// At a guild of learning the goods' menu learns; an ability already learned offers only its
// examination, and its picture is darkened by 0xA0000000.
TEST_F(ShopTest, AtAGuildOfLearningWhatIsKnownIsDarkenedAndNotLearnedAgain) {
    auto* bolt = new Spell(core.get(), 7, 0, "Bolt", "", "", "");
    bolt->usable = true;
    core->spells.push_back(bolt);
    Shop* shop = Open({Goods(Sword, 5, 40, "Ability: Heal"), Goods(Sword, 5, 40, "Ability: Bolt")},
                      {}, "Guilds of Learning");
    ASSERT_NE(shop, nullptr);
    const std::string Copper = MakeColorCode(200, 150, 115, 255);
    const struct {
        int32_t slot;
        std::vector<std::string> rows;
    } cases[] = {
        {0,
         {"0 Price " + Copper + "40 copper coins", "0 - ", "200 Learn ability ",
          "133 Examine LMB"}},
        {1, {"133 Examine LMB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        shop->OnRightClick(CellX(*shop, c.slot), shop->y + 98 + 18);
        auto* menu = core->Find<Action>();
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> rows = MenuRows(*menu);
        EXPECT_EQ(rows, c.rows);
        core->RemoveWindow(menu);
    }
    const std::vector<std::string> painted = DrawnCalls(shop, true);
    const auto darkened = [&](int32_t cellX) {
        // Painting is recorded relative to the window. The darkening covers the 30 × 30 picture, 3
        // pixels inside the cell, whose top is at 98 in learn mode.
        const std::string fill = RecordingDriver::FillLine(cellX + 3, 98 + 3, 30, 30, 0xA0000000);
        return std::find(painted.begin(), painted.end(), fill) != painted.end();
    };
    // Slot 0 (x 39) holds Heal and is not darkened. Slot 1 (x 79) holds Bolt and is.
    EXPECT_FALSE(darkened(39));
    EXPECT_TRUE(darkened(79));
}

TEST_F(ShopTest, APlainItemPutIntoTheGoodsBecomesAnEntryOfItsShapeAndCount) {
    Shop* shop = Open(SomeGoods(2), {});
    ASSERT_NE(shop, nullptr);
    // Putting an item at 1 inserts it, so the second sword moves to index 2 and the goods grow
    // from two to three.
    shop->PutItem(new Item(core.get(), Key, 0, 0, 0, 0, 3, ItemIdle), 1);
    auto* entry = new ShopEntry(core.get(), Key, 0, 0, 0, 0, 4, ItemIdle);
    // Replacing slot 0 with a ShopEntry stores that very object, while a plain Item is turned into
    // an entry.
    shop->ReplaceItem(entry, 0);
    ASSERT_EQ(shop->goods.size(), 3u);
    EXPECT_EQ(shop->goods[0], entry);  // an entry is kept as it is
    ASSERT_NE(shop->ItemAt(1), nullptr);
    EXPECT_EQ(shop->ItemAt(1)->shapeId, Key);
    EXPECT_EQ(shop->ItemAt(1)->count, 3u);
    EXPECT_EQ(shop->ItemAt(2)->shapeId, Sword);
}

TEST_F(ShopTest, MenusSellWithoutAskingAndSayWhatWasSoldInInfo) {
    Shop* shop = Open(SomeGoods(1), {Offer(Key, 3, 7, "Key")});
    ASSERT_NE(shop, nullptr);
    Sent();
    shop->OnRightClick(CellX(*shop, 0), OfferY(*shop, 0));
    // The index chooses the menu row: 0 sells one key and 1 sells all three, in both cases without
    // a question.
    shop->SellSelected(0);  // without a console: no line, the sale all the same
    OpenConsole(core.get());
    shop->SellSelected(1);
    EXPECT_EQ(Sent(), (Requests{{219, Key, 0, 0, 1}, {219, Key, 0, 0, 3}}));
    Channel* info = ChannelOf(core.get(), ChannelId::Info);
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->rawLines.empty());
    // The sale line names the count and its total of 3 × 7 = 21 copper.
    EXPECT_EQ(info->rawLines.back(), SoldLine("Key", 3, 21));
    EXPECT_EQ(Font::PlainText(info->rawLines.back()), "You've sold 3 keys for 21 copper coins.");
}

}  // namespace

namespace {

TEST_F(ShopTest, TheCoreFindsTheEntriesHeld) {
    Shop* shop = Open(SomeGoods(2), {Offer(Key, 1, 5, "Key")});
    ASSERT_NE(shop, nullptr);
    // 0xFFFC with 253 looks up goods by slot, and with 249 it looks up offers. An offer index past
    // the single offer gives null.
    EXPECT_EQ(core->FindDraggedThing(0xFFFC, 253, 1), shop->goods[1]);
    EXPECT_EQ(core->FindDraggedThing(0xFFFC, 249, 0), shop->offer[0]);
    EXPECT_EQ(core->FindDraggedThing(0xFFFC, 249, 1), nullptr);
}

}  // namespace
