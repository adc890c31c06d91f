// The trade window: its offer lists, the acceptances that any change of an offer withdraws, the
// full offer, and the requests its clicks and buttons send.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/core.h"
#include "support/drawntext.h"
#include "support/storemessages.h"
#include "support/testcore.h"
#include "windows/dialogs/trade.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

using namespace StoreHex;

// Two distinct shapes, so each check can tell which item ended up in which offer.
constexpr uint16_t Sword = 141, Key = 143;

class TradeTest : public StoreWindows {
protected:
    // Delivers the message that opens a trade with the given partner's name and returns the Trade
    // window the core then holds, or null if there is none.
    Trade* Open(const std::string& partner = "Bob") {
        EXPECT_TRUE(Deliver("58" + Str(partner)));
        return core->Find<Trade>();
    }
    Item* NewItem(uint16_t shapeId = Sword) {
        return new Item(core.get(), shapeId, 0, 0, 0, 0, 1, ItemIdle);
    }
    // Each cell is 40 pixels. The +18 puts the pointer inside the cell, not on its edge. For
    // example, cell 9 (column 1, row 1) gives x + 97 and own y + 129.
    static int32_t CellX(const Trade& trade, int32_t i) { return trade.x + 39 + i % 8 * 40 + 18; }
    static int32_t OwnY(const Trade& trade, int32_t i) { return trade.y + 71 + i / 8 * 40 + 18; }
    // The partner's grid starts at y 232, 161 pixels below the own grid's 71. The own grid's three
    // rows end at 191.
    static int32_t PartnerY(const Trade& trade, int32_t i) {
        return trade.y + 232 + i / 8 * 40 + 18;
    }
};

// Putting at 200 lies past the end and appends, while putting at 0 shifts the rest back. The own
// offer's lookup by number 255, index 1 then finds items[0], proving indices follow the shifted
// order. A replace at 7 on an empty partner list appends.
TEST_F(TradeTest, InsertsMoveLaterEntriesAndReplacesPastTheEndInsert) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    std::vector<Item*> items{NewItem(), NewItem(), NewItem()};
    for (Item* item : items) trade->ownSlots.PutItem(item, 200);
    Item* first = NewItem(Key);
    trade->ownSlots.PutItem(first, 0);
    EXPECT_EQ(trade->own, (std::vector<Item*>{first, items[0], items[1], items[2]}));
    EXPECT_EQ(core->FindDraggedThing(0xFFFD, 255, 1), items[0]);
    Item* last = NewItem(Key);
    trade->partnerSlots.ReplaceItem(last, 7);
    EXPECT_EQ(trade->partnerOffer, std::vector<Item*>{last});
    trade->partnerSlots.RemoveItem(3);  // past the end: nothing
    EXPECT_EQ(trade->partnerOffer.size(), 1u);
}

// The first Sent() clears what opening the trade sent, so only the accept request (89) remains. An
// item put into the partner's offer withdraws both acceptances.
TEST_F(TradeTest, AcceptanceLastsUntilAnOfferChanges) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    Sent();
    Press(trade, Trade::AcceptButton);
    EXPECT_EQ(Sent(), (Requests{{89}}));
    EXPECT_EQ(trade->ownAccepted, 1);
    ASSERT_TRUE(Deliver("59"));
    EXPECT_EQ(trade->partnerAccepted, 1);
    // A repaint of a lost surface keeps both.
    trade->dirty = 1;
    trade->Paint();
    EXPECT_EQ(trade->ownAccepted, 1);
    EXPECT_EQ(trade->partnerAccepted, 1);
    trade->partnerSlots.PutItem(NewItem(), 0);
    EXPECT_EQ(trade->ownAccepted, 0);
    EXPECT_EQ(trade->partnerAccepted, 0);
}

TEST_F(TradeTest, TheStatusesShowTheAcceptancesWithoutARepaint) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    trade->Paint();
    // The statuses of both sides, top first: those accepted, those still preparing.
    const auto statuses = [&] {
        const std::vector<std::string> calls = DrawnCalls(trade, false);
        return std::make_pair(DrawnTextsIn(calls, 0xC080F580), DrawnTextsIn(calls, 0xC0FFFFFF));
    };
    using Texts = std::vector<std::string>;
    const Texts none, preparing{"Preparing Offer"}, accepted{"Accepted"};
    EXPECT_EQ(statuses(), std::make_pair(none, Texts{"Preparing Offer", "Preparing Offer"}));
    Press(trade, Trade::AcceptButton);
    EXPECT_EQ(statuses(), std::make_pair(accepted, preparing));
    ASSERT_TRUE(Deliver("59"));
    // dirty stays 0 after the partner's acceptance, yet the next statuses differ. The statuses are
    // therefore drawn without waiting for a full repaint.
    EXPECT_EQ(trade->dirty, 0);
    EXPECT_EQ(statuses(), std::make_pair(Texts{"Accepted", "Accepted"}, none));
    // An item arriving in the partner's offer (254) withdraws both acceptances, and both sides
    // show "Preparing Offer" again.
    ASSERT_TRUE(Deliver("52fe0001" + U16(Key)));
    EXPECT_EQ(statuses(), std::make_pair(none, Texts{"Preparing Offer", "Preparing Offer"}));
}

// The title, the player's name over the own offer and the partner's over theirs; each side's
// status right-aligned 39 pixels from the right edge on its name's line; the buttons at the
// bottom corners and the title bar's right end.
TEST_F(TradeTest, TheNamesStatusesAndButtonsAreInTheirPlaces) {
    Trade* trade = Open("Bob");
    ASSERT_NE(trade, nullptr);
    // The title is centred on 197, half the 394-pixel width used below.
    EXPECT_EQ(DrawnTexts(DrawnCalls(trade, true)),
              (std::vector<DrawnText>{{197 - 7 * TestCharWidth / 2, 7, 0xCEFFFFFF, "Trading"},
                                      {40, 52, 0xFFFFFFFF, "Hero"},
                                      {40, 213, 0xFFFFFFFF, "Bob"}}));
    Press(trade, Trade::AcceptButton);
    std::vector<DrawnText> statuses;
    for (const DrawnText& text : DrawnTexts(DrawnCalls(trade, false)))
        if (text.colour == 0xC080F580 || text.colour == 0xC0FFFFFF) statuses.push_back(text);
    // The status's right end is 39 pixels in from the right edge: "Accepted", 8 characters, starts
    // 8 widths left of it.
    const int32_t right = trade->x + 394 - 39;
    EXPECT_EQ(statuses,
              (std::vector<DrawnText>{
                  {right - 8 * TestCharWidth, trade->y + 52, 0xC080F580, "Accepted"},
                  {right - 15 * TestCharWidth, trade->y + 213, 0xC0FFFFFF, "Preparing Offer"}}));
    // Each entry is "id caption x,y". The close button (9) has no caption, hence the double space.
    EXPECT_EQ(ButtonList(trade),
              (std::vector<std::string>{"56 cancel 12,385", "57 accept 328,385", "9  373,3"}));
}

TEST_F(TradeTest, AFullOfferTakesNoMoreButMovesWithin) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    // Trade::Cells items fill every cell of the own offer.
    for (int i = 0; i < Trade::Cells; ++i) trade->ownSlots.PutItem(NewItem(), uint8_t(i));
    core->drag.useItemX = 0xFFFF;  // an item of a container
    core->drag.useItemY = 3;
    core->drag.dragTo = trade->own[0];
    core->inputModes[InputClickArmed] = 1;
    // Releasing an item from a container over the full offer is refused with a notification.
    trade->OnMouseUp(CellX(*trade, 5), OwnY(*trade, 5));
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:You've got no more trade slots."});
    ClearNotifications();
    // Dragging an entry already in the offer is still allowed when it is full. The drop goes to
    // 0xFFFD with the target index 5 in dropZ.
    DragTo(trade, CellX(*trade, 0), OwnY(*trade, 0), trade, CellX(*trade, 5), OwnY(*trade, 5));
    EXPECT_TRUE(Notifications().empty());
    EXPECT_EQ(core->drag.dropX, 0xFFFD);
    EXPECT_EQ(core->drag.dropZ, 5);
}

// With 23 entries the last cell still takes an item from a container.
TEST_F(TradeTest, TheLastCellTakesAnItemWhileTheOfferHoldsTwentyThree) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    // Cells - 1 items leave exactly one free cell, the last one.
    for (int i = 0; i < Trade::Cells - 1; ++i) trade->ownSlots.PutItem(NewItem(), uint8_t(i));
    core->drag.useItemX = 0xFFFF;
    core->drag.useItemY = 3;
    // dropZ is preset to 0, so reading 23 afterwards shows the release set it.
    core->drag.dropZ = 0;
    core->inputModes[InputClickArmed] = 1;
    trade->OnMouseUp(CellX(*trade, 23), OwnY(*trade, 23));
    EXPECT_TRUE(Notifications().empty());
    EXPECT_EQ(core->drag.dropX, 0xFFFD);
    EXPECT_EQ(core->drag.dropY, 255);
    EXPECT_EQ(core->drag.dropZ, 23);
}

// The partner's items are examined, never taken up.
TEST_F(TradeTest, ThePartnersItemsCannotBeTakenUp) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    trade->partnerSlots.PutItem(NewItem(Key), 0);
    // A press on the partner's cell neither enters the picked state nor sets a dragged item.
    trade->OnMouseDown(CellX(*trade, 0), PartnerY(*trade, 0));
    EXPECT_EQ(core->inputModes[InputThingPicked], 0);
    EXPECT_EQ(core->drag.dragTo, nullptr);
}

// While an item is dragged over the own offer, the cell under the pointer gets the drop mark:
// cell i at (39 + 40 (i mod 8), 71 + 40 (i div 8)). The hit area starts 2 pixels above the cells
// and is 8 x 3 cells of 40 pixels; the partner's offer takes no drop.
TEST_F(TradeTest, ADraggedItemMarksTheOwnCellUnderThePointer) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    // Relative to the window, the hit area runs from x 37 to 356 and from y 69 to 188: 2 pixels
    // left of and above cell 0, then 8 and 3 cells of 40. So y 68, y 189 and x 357 each fall just
    // outside it.
    const int32_t tx = trade->x, ty = trade->y;
    const struct {
        const char* name;
        int32_t px, py;
        bool dragging;
        std::vector<std::string> marks;
    } cases[] = {
        {"cell 0", CellX(*trade, 0), OwnY(*trade, 0), true, {DropMarkAt(tx + 39, ty + 71)}},
        {"cell 9", CellX(*trade, 9), OwnY(*trade, 9), true, {DropMarkAt(tx + 79, ty + 111)}},
        {"cell 23", CellX(*trade, 23), OwnY(*trade, 23), true, {DropMarkAt(tx + 319, ty + 151)}},
        {"2 pixels above cell 0", tx + 37, ty + 69, true, {DropMarkAt(tx + 39, ty + 71)}},
        {"3 pixels above cell 0", tx + 37, ty + 68, true, {}},
        {"below the own offer", tx + 37, ty + 189, true, {}},
        {"right of the own offer", tx + 357, ty + 100, true, {}},
        {"the partner's offer", CellX(*trade, 0), PartnerY(*trade, 0), true, {}},
        {"nothing dragged", CellX(*trade, 0), OwnY(*trade, 0), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawnForPointerAt(trade, c.px, c.py, c.dragging), c.marks);
    }
}

TEST_F(TradeTest, ClicksExamineAndCancelEndsTheTrade) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    trade->ownSlots.PutItem(NewItem(), 0);
    trade->partnerSlots.PutItem(NewItem(Key), 0);
    // Clears the requests sent on opening. Each click sends 164 with the offer's number (255 own,
    // 254 partner), the index 0 and the item's shape.
    Sent();
    Click(trade, CellX(*trade, 0), OwnY(*trade, 0));
    Click(trade, CellX(*trade, 0), PartnerY(*trade, 0));
    EXPECT_EQ(Sent(), (Requests{{164, 255, 0, Sword, 0}, {164, 254, 0, Key, 0}}));
    // Enter ends the trade by sending 90 and closing the window. The cancel button (56) sends the
    // same request.
    trade->OnSubmit();
    EXPECT_EQ(Sent(), (Requests{{90}}));
    EXPECT_EQ(core->FindWindow(WindowType::Trade), nullptr);

    trade = Open();
    ASSERT_NE(trade, nullptr);
    Press(trade, 56, "cancel");
    EXPECT_EQ(Sent(), (Requests{{90}}));
}

TEST_F(TradeTest, ASecondOpenGivesANewEmptyWindow) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    trade->ownSlots.PutItem(NewItem(), 0);
    // Opening again while a trade is open gives a window for the new partner with an empty own
    // offer. The item put into the first window does not carry over.
    Trade* second = Open("Alice");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->own.empty());
    EXPECT_EQ(second->partner, "Alice");
    ASSERT_TRUE(Deliver("5a"));
    EXPECT_EQ(core->FindWindow(WindowType::Trade), nullptr);
}

}  // namespace

TEST_F(TradeTest, ContainerMessagesOfNumbers254And255ChangeTheOffers) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    // Op 82 into the own offer (255) and the partner's (254).
    ASSERT_TRUE(Deliver("52ff0001" + U16(Sword)));
    ASSERT_TRUE(Deliver("52fe0001" + U16(Key)));
    ASSERT_EQ(trade->own.size(), 1u);
    EXPECT_EQ(trade->own[0]->shapeId, Sword);
    ASSERT_EQ(trade->partnerOffer.size(), 1u);
    EXPECT_EQ(trade->partnerOffer[0]->shapeId, Key);
    // Op 87 replaces, and with shape 0 empties; op 83 removes.
    ASSERT_TRUE(Deliver("57ff00" + U16(Key)));
    ASSERT_EQ(trade->own.size(), 1u);
    EXPECT_EQ(trade->own[0]->shapeId, Key);
    ASSERT_TRUE(Deliver("57ff00" + U16(0)));
    EXPECT_TRUE(trade->own.empty());
    ASSERT_TRUE(Deliver("53fe00"));
    EXPECT_TRUE(trade->partnerOffer.empty());
}

TEST_F(TradeTest, ContainerMessagesForAClosedTradeChangeNothing) {
    // With no trade open, these messages are still handled without error, and none of them opens a
    // trade window.
    ASSERT_TRUE(Deliver("52ff0001" + U16(Sword)));
    ASSERT_TRUE(Deliver("57fe00" + U16(Sword)));
    ASSERT_TRUE(Deliver("53ff00"));
    EXPECT_EQ(core->Find<Trade>(), nullptr);
}

TEST_F(TradeTest, AHeldOfferItemTheServerReplacesIsNoLongerHeld) {
    Trade* trade = Open();
    ASSERT_NE(trade, nullptr);
    ASSERT_TRUE(Deliver("52ff0001" + U16(Sword)));
    // The press holds own[0] as the dragged item. The server's replacement must drop that hold, so
    // the drag never points at the replaced item.
    trade->OnMouseDown(CellX(*trade, 0), OwnY(*trade, 0));
    ASSERT_EQ(core->drag.dragTo, trade->own[0]);
    ASSERT_TRUE(Deliver("57ff00" + U16(Key)));
    EXPECT_EQ(core->drag.dragTo, nullptr);
}
