// The rental list's detail page in each auction state, its description lines, and the bidding
// window's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/font.h"
#include "support/dialogtest.h"
#include "windows/dialogs/bidding.h"
#include "windows/dialogs/rental.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr uint32_t LabelColour = 0xA0C0C0C0, ValueColour = 0xE0E0E0E0, HeadingColour = 0xFFFFFFFF;
// The width in pixels within which the house description is wrapped.
constexpr int32_t DescriptionWidth = 210;

HouseEntry MakeHouse(uint32_t currentBid, uint32_t auctionSeconds, const std::string& bidHolder,
                     const std::string& owner) {
    HouseEntry house;
    house.houseId = 5;
    house.type = 2;
    house.size = 80;
    house.rent = 2500;
    house.currentBid = currentBid;
    house.auctionSeconds = auctionSeconds;
    house.town = "Northport";
    house.nameFirst = "Elm";
    house.nameSecond = "Lane 3";
    house.description = "A flat.";
    house.bidHolder = bidHolder;
    house.owner = owner;
    return house;
}

class RentalTest : public DialogTest {
protected:
    Rental* OpenRental(const std::vector<HouseEntry>& houses, const std::string& title = "Houses") {
        auto* rental = Open(new Rental(core.get(), title));
        for (const HouseEntry& house : houses) rental->SetHouses(house);
        return rental;
    }
    // The values of the auction panel: current bid (when drawn), bid holder, auction end.
    std::vector<std::string> AuctionValues(Rental* rental) {
        std::vector<std::string> values = DrawnIn(rental, ValueColour);
        values.erase(values.begin(), values.begin() + 6);  // the house panel and description
        return values;
    }
};

TEST_F(RentalTest, AnOwnedHouseClosesTheBidding) {
    Rental* rental = OpenRental({MakeHouse(700, 0, "Bob", "Bob")});
    const std::vector<std::string> values = DrawnIn(rental, ValueColour);
    EXPECT_EQ(values, (std::vector<std::string>{"Elm Lane 3", "Northport", "Flat", "80",
                                                "2,500 / 28 days", "A flat.", "Bob"}));
    EXPECT_EQ(Find(Drawn(rental), "Bidding closed").colour, HeadingColour);
    const std::vector<std::string> labels = DrawnIn(rental, LabelColour);
    EXPECT_EQ(labels.back(), "Owner");
    EXPECT_TRUE(rental->list->marks[0]);
    EXPECT_EQ(rental->bidButton->visible, 0);
}

// The detail page: the "House" and "Bidding" headings in white centred at x 461, the labels at
// x 346, the values right-aligned at x 576, the description from (346, 170), and under the list
// the note on the bank in its own red. The static part is painted relative to the window, the
// house's part drawn live on the screen.
TEST_F(RentalTest, EveryTextOfTheDetailPageStandsInItsPlace) {
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        Rental* rental = OpenRental({MakeHouse(0, 0, "", owned ? "Bob" : "")});
        const std::vector<DrawnText> drawn = Drawn(rental);
        const auto width = [&](const std::string& text) { return rental->font->MeasureText(text); };
        const auto live = [&](int32_t x, int32_t y, uint32_t colour, const std::string& text) {
            return DrawnText{rental->x + x, rental->y + y, colour, text};
        };
        const auto heading = [&](int32_t y, const std::string& text) {
            return live(461 - width(text) / 2, y, HeadingColour, text);
        };
        const auto value = [&](int32_t y, const std::string& text) {
            return live(576 - width(text), y, ValueColour, text);
        };
        std::vector<DrawnText> expected = {
            {461 - width("House") / 2, 66, HeadingColour, "House"},
            {346, 86, LabelColour, "Name"},
            {346, 100, LabelColour, "Town"},
            {346, 114, LabelColour, "Type"},
            {346, 128, LabelColour, "Size"},
            {346, 142, LabelColour, "Rent"},
            {15, 340 - 24, 0xC0E08080,
             "House auction payments and the rent are taken from the bank"},
            value(86, "Elm Lane 3"),
            value(100, "Northport"),
            value(114, "Flat"),
            value(128, "80"),
            value(142, "2,500 / 28 days"),
        };
        if (owned) {
            expected.push_back(heading(200, "Bidding closed"));
            expected.push_back(live(346, 220, LabelColour, "Owner"));
            expected.push_back(value(220, "Bob"));
        } else {
            expected.push_back(heading(200, "Bidding"));
            expected.push_back(live(346, 220, LabelColour, "Current bid"));
            expected.push_back(live(346, 234, LabelColour, "Bid holder"));
            expected.push_back(live(346, 248, LabelColour, "Auction end"));
            expected.push_back(value(234, "-"));
            expected.push_back(value(248, "not started"));
        }
        for (const DrawnText& text : expected)
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
        const DrawnText description = Find(drawn, "A flat.");
        EXPECT_EQ(description.x, rental->x + 346);
        EXPECT_EQ(description.y, rental->y + 170);
        rental->OnSubmit();
    }
}

TEST_F(RentalTest, TheAuctionStates) {
    struct Case {
        uint32_t currentBid, auctionSeconds;
        const char* bidHolder;
        std::vector<std::string> values;
        int visible;
        const char* caption;
    } cases[] = {
        {0, 0, "", {"-", "not started"}, 1, "make bid"},
        {250, 3600, "Bob", {"250", "Bob", "01:00:00"}, 1, "outbid"},
        {250, 0, "Bob", {"250", "Bob", "closed"}, 0, nullptr},
        {1500, 30 * 3600, "Bob", {"1,500", "Bob", "30:00:00"}, 1, "outbid"},
    };
    for (const Case& c : cases) {
        Rental* rental = OpenRental({MakeHouse(c.currentBid, c.auctionSeconds, c.bidHolder, "")});
        SCOPED_TRACE(c.values.back());
        EXPECT_EQ(AuctionValues(rental), c.values);
        EXPECT_EQ(rental->bidButton->visible, c.visible);
        if (c.caption) {
            EXPECT_EQ(rental->bidButton->caption, c.caption);
            EXPECT_EQ(rental->bidButton->x, 522);  // within the window
        }
        if (c.currentBid > 0) {
            // Left of the button while it shows, else at the panel's right edge.
            const DrawnText bid = Find(Drawn(rental), c.values[0]);
            const int32_t right = bid.x + rental->font->MeasureText(bid.text) - rental->x;
            EXPECT_NEAR(right, c.visible ? 514 : 576, 1);
        }
        rental->OnSubmit();
    }
}

// The window's clock starts half the average ping before it was built, a listed house's half a
// ping before that, and an auction update's half a ping before it arrived.
TEST_F(RentalTest, TheCountdownsStartHalfAPingEarlier) {
    core->latency.pingAverage = 600;
    FakePlatform::wallClockStep = 0;
    const uint64_t now = FakePlatform::wallClock;
    Rental* rental = OpenRental({MakeHouse(250, 10, "Bob", "")});
    EXPECT_EQ(rental->referenceTime, now - 300);
    ASSERT_EQ(rental->houses.size(), 1u);
    EXPECT_EQ(rental->houses[0].referenceTime, now - 600);
    FakePlatform::wallClock += 5000;
    rental->UpdateAuction(5, 0, 350, 10, "Ann");
    EXPECT_EQ(rental->houses[0].referenceTime, now + 5000 - 300);
}

TEST_F(RentalTest, TheCountdownEndsAtZero) {
    Rental* rental = OpenRental({MakeHouse(250, 10, "Bob", "")});
    FakePlatform::wallClock += 20'000;
    EXPECT_EQ(AuctionValues(rental).back(), "00:00:00");
    EXPECT_EQ(rental->bidButton->visible, 1);
}

// The house panel (326, 56, 270, 116) and the auction panel (326, 190, 270, 86): each a sunken
// bevel, dark at the top and left and light at the right and bottom, under a 0x40000000 fill.
TEST_F(RentalTest, TheTwoPanelsAreSunkenShadedBoxes) {
    Rental* rental = OpenRental({MakeHouse(0, 3600, "", "")});
    rental->Refresh();
    RecordingDriver::Take();
    rental->Paint();
    const std::vector<std::string> calls = RecordingDriver::Take();
    using RecordingDriver::FillLine;
    for (const std::vector<int32_t>& panel :
         {std::vector<int32_t>{326, 56, 270, 116}, std::vector<int32_t>{326, 190, 270, 86}}) {
        const int32_t x = panel[0], y = panel[1], w = panel[2], h = panel[3];
        SCOPED_TRACE(y);
        const std::vector<std::string> expected = {FillLine(x + 1, y, w - 2, 1, 0x60000000),
                                                   FillLine(x, y, 1, h - 1, 0x60000000),
                                                   FillLine(x + w - 1, y, 1, h - 1, 0x30FFFFFF),
                                                   FillLine(x, y + h - 1, w, 1, 0x30FFFFFF),
                                                   FillLine(x, y, w, h, 0x40000000)};
        EXPECT_NE(std::search(calls.begin(), calls.end(), expected.begin(), expected.end()),
                  calls.end());
    }
}

TEST_F(RentalTest, AnEmptyListLeavesThePageBlank) {
    Rental* rental = OpenRental({}, "");
    EXPECT_EQ(rental->name, "Auction");
    EXPECT_TRUE(DrawnIn(rental, ValueColour).empty());
    EXPECT_EQ(rental->bidButton->caption, "bid");
    rental->OnCommand(rental->bidButton);
    EXPECT_EQ(core->FindWindow(WindowType::Bidding), nullptr);
    // A selection past the houses draws nothing either.
    rental->SetHouses(MakeHouse(0, 0, "", ""));
    rental->list->selected = 3;
    EXPECT_TRUE(DrawnIn(rental, ValueColour).empty());
}

TEST_F(RentalTest, TypeFiveIsAClanhall) {
    HouseEntry house = MakeHouse(0, 0, "", "");
    house.type = 5;
    Rental* rental = OpenRental({house});
    EXPECT_EQ(DrawnIn(rental, ValueColour)[2], "Clanhall");
}

TEST_F(RentalTest, ClosingTellsTheServer) {
    Rental* rental = OpenRental({});
    rental->OnCommand(rental->FindButton(ButtonId::Ok));
    EXPECT_EQ(core->FindWindow(WindowType::Rental), nullptr);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"9c"}));
}

TEST_F(RentalTest, DescriptionLinesKeepEscapesWholeAndWordsInsideThePanel) {
    Rental* rental = OpenRental({});
    const Font* font = rental->font;
    // An escape whose red byte is a blank, right where the line would break.
    const std::string escape = MakeColorCode(32, 200, 200, 255);
    std::string text(27, 'a');  // 27 x 7 = 189 pixels
    text += " bb" + escape + "cc dd";
    const std::vector<std::string> lines = rental->WrapDescription(text);
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_LE(font->MeasureText(line), DescriptionWidth);
        // Every escape of a line is whole.
        for (size_t i = line.find('\0'); i != std::string::npos; i = line.find('\0', i + 5))
            EXPECT_LE(i + 5, line.size()) << "an escape cut at the line's end";
    }
    EXPECT_EQ(Font::PlainText(lines[0]), std::string(27, 'a') + " ");
    EXPECT_EQ(lines[1], "bb" + escape + "cc dd");

    // A word longer than the panel is cut with a hyphen inside the panel's width.
    const std::vector<std::string> cut = rental->WrapDescription(std::string(40, 'w'));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].back(), '-');
    EXPECT_LE(font->MeasureText(cut[0]), DescriptionWidth);
    EXPECT_EQ(cut[0].size() - 1 + cut[1].size(), 40u);
}

// A line break (11) ends its line and stays at its end, and an empty line follows that line:
// also when the break opens the text or follows another break. The colour in force goes on.
TEST_F(RentalTest, EveryLineBreakInTheDescriptionLeavesAnEmptyLine) {
    Rental* rental = OpenRental({});
    const std::string red = MakeColorCode(255, 0, 0, 255);
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\x0btwo", {"one\x0b", "", "two"}},
        {"\x0bone", {"\x0b", "", "one"}},
        {"one\x0b\x0btwo", {"one\x0b", "", "\x0b", "", "two"}},
        {"\x0b\x0b", {"\x0b", "", "\x0b", ""}},
        {red + "ab\x0b"
               "cd",
         {red + "ab\x0b", "", red + "cd"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rental->WrapDescription(c.text), c.lines) << Font::PlainText(c.text);
}

class BiddingTest : public RentalTest {
protected:
    Bidding* OpenBidding(uint32_t currentBid, const std::string& owner = "") {
        for (uint32_t type : {WindowType::Bidding, WindowType::Rental})
            while (Window* open = core->FindWindow(type)) open->Close();
        Rental* rental = OpenRental({MakeHouse(currentBid, 3600, currentBid ? "Bob" : "", owner)});
        rental->OnCommand(rental->bidButton);
        auto* bidding = core->Find<Bidding>();
        Sent();
        return bidding;
    }
    // Submits the typed bid: the window goes on every path.
    void Submit(Bidding* bidding, const std::string& typed) {
        bidding->input->SetText(typed);
        bidding->OnSubmit();
        EXPECT_EQ(core->FindWindow(WindowType::Bidding), nullptr);
        EXPECT_EQ(core->FindWindow(WindowType::Input), nullptr);
    }
};

TEST_F(BiddingTest, TheFieldStartsAHundredAboveTheCurrentBid) {
    Bidding* first = OpenBidding(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->input->text, "100");
    EXPECT_EQ(first->input->digitsOnly, 1);
    // The field is a window of its own, listed over the bidding window, and has the focus.
    EXPECT_EQ(core->windows.back(), first->input);
    EXPECT_EQ(core->focusedInput, first->input);
    first->Close();
    EXPECT_EQ(OpenBidding(250)->input->text, "350");
    // Near the top of 32 bits the sum does not wrap.
    EXPECT_EQ(OpenBidding(0xFFFFFFF0u)->input->text, "4294967380");
}

// Both windows are centred on the 800 x 600 client area and modal; the list (630 x 340) can be
// moved, the bidding window (175 x 119) cannot.
TEST_F(BiddingTest, TheListAndTheBiddingWindowAreCentredModalBoxes) {
    Bidding* bidding = OpenBidding(0);
    ASSERT_NE(bidding, nullptr);
    Rental* rental = core->Find<Rental>();
    ASSERT_NE(rental, nullptr);
    const struct {
        Window* window;
        std::vector<int32_t> rect;
        bool movable;
    } cases[] = {{rental, {85, 130, 630, 340}, true}, {bidding, {313, 241, 175, 119}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window->name);
        EXPECT_EQ(
            (std::vector<int32_t>{c.window->x, c.window->y, c.window->width, c.window->height}),
            c.rect);
        EXPECT_TRUE(c.window->modal);
        EXPECT_EQ(c.window->movable != 0, c.movable);
    }
}

TEST_F(BiddingTest, TheChecksAndTheirTexts) {
    const std::string title = "House Bidding: ";
    struct Case {
        uint32_t currentBid, balance;
        const char* owner;
        const char* typed;
        std::string box;  // "" when the bid is sent
    } cases[] = {
        {0, 1000, "", "99", "You can only start a bidding with a minimal bid of 100 copper coins."},
        {0, 1000, "", "100", ""},
        {250, 1000, "", "349",
         "Make sure to add a bidding 100 copper coins higher than the previous bid."},
        {250, 350, "", "350", ""},
        {250, 1234, "", "2000", "You cannot bid more than you have on your bank account (1,234)."},
        {250, 1000, "", "", "No bid entered."},
        {250, 1000, "Bob", "500", "This house is no longer available for rent."},
        {0xFFFFFFF0u, 0xFFFFFFFFu, "", "4294967295",
         "Make sure to add a bidding 100 copper coins higher than the previous bid."},
        {250, 0xFFFFFFFEu, "", "99999999999",
         "You cannot bid more than you have on your bank account (4,294,967,294)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        core->bankBalance = c.balance;
        Bidding* bidding = OpenBidding(c.currentBid, c.owner);
        ASSERT_NE(bidding, nullptr);
        CloseBoxes();
        Submit(bidding, c.typed);
        if (c.box.empty()) {
            EXPECT_EQ(LastBox(), "");
            EXPECT_EQ(Sent(), (std::vector<std::string>{"9b" + U32(5) + U32(std::stoul(c.typed))}));
        } else {
            EXPECT_EQ(LastBox(), title + c.box);
            EXPECT_TRUE(Sent().empty());
        }
        CloseBoxes();
    }
}

TEST_F(BiddingTest, CancelSendsNothing) {
    core->bankBalance = 1000;
    Bidding* bidding = OpenBidding(0);
    bidding->OnCommand(bidding->FindButton(ButtonId::No));
    EXPECT_EQ(core->FindWindow(WindowType::Bidding), nullptr);
    EXPECT_EQ(core->FindWindow(WindowType::Input), nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(LastBox(), "");
}

}  // namespace
