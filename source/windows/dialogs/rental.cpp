/*
 * Builds the auctioneer's house list. The server's houses arrive one at a time through SetHouses,
 * and each is appended both to houses and as a row of the list, so a row's index is also its
 * house's index, which SelectedHouse relies on. UpdateAuction rewrites the bid, the holder and the
 * remaining time of every house with a given id, and a sale also fills in the owner. PaintContent
 * draws the fixed panels and labels in window coordinates. DrawLive redraws the selected house's
 * values at screen positions, including the bid button's visibility and caption and the countdown
 * to the auction's end.
 */
#include "windows/dialogs/rental.h"

#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/dialogs/bidding.h"
#include "windows/dialogs/housetexts.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr int32_t Width = 630, Height = 340;
constexpr WindowRect ListRect{38, 57, 270, 219};
constexpr int32_t LabelX = 346, ValueX = 576, BidValueX = 514, CentreX = 461;
constexpr int32_t DescriptionY = 170;
// The bid holder's text for a house nobody has bid on; DrawLive compares against it to choose
// between "make bid" and "outbid" and between "not started" and "closed".
constexpr const char* NoBidder = "-";
constexpr uint32_t SoldKind = 1;

const DialogDescriptor& Descriptor =
    Dialog::Register({"Auction", Rental::TypeId, Width, Height, FontId::Text, 1, 1});

// Estimates when a server message was sent as now minus half the average round trip: with an 80 ms
// ping, a message handled at 10,000 ms is dated 9,960 ms.
uint64_t HalfPingAgo(Core* core) { return WallClockMs() - core->latency.pingAverage / 2; }

}  // namespace

Rental::Rental(Core* core, std::string title) : Dialog(core, Descriptor) {
    name = std::move(title);
    Build();
}

// The server's title, when it sent one, stands for the descriptor's.
void Rental::Build() {
    // The name is saved before the base build and restored after it, so a title passed to the
    // constructor survives; an empty title leaves whatever the base build set.
    const std::string title = name;
    Dialog::Build();
    if (!title.empty()) name = title;
    // The window's own reference time; SetHouses dates each house from it.
    referenceTime = HalfPingAgo(core);
    HostList(new List(core, this, ListRect.x, ListRect.y, ListRect.w, ListRect.h));
    bidButton = AddPushButton(width - 66, height - 124, BidButtonId, "bid");
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
}

void Rental::SetHouses(HouseEntry entry) {
    entry.typeName = HouseTypeName(entry.type, "Clanhall");
    entry.rowText =
        entry.nameFirst + " " + entry.nameSecond + " (" + std::to_string(entry.size) + "sqm)";
    if (entry.bidHolder.empty()) entry.bidHolder = NoBidder;
    // The window's time already has half the ping taken off; the house's takes it once more.
    entry.referenceTime = referenceTime - core->latency.pingAverage / 2;
    entry.hasOwner = entry.owner.empty() ? 0 : 1;
    // The row and the house are appended together, so the list's row index equals the index into
    // houses that SelectedHouse uses.
    list->AddItemValue(entry.rowText, entry.hasOwner);
    houses.push_back(std::move(entry));
}

void Rental::UpdateAuction(uint32_t houseId, uint32_t kind, uint32_t currentBid,
                           uint32_t auctionSeconds, const std::string& bidder) {
    // Every house with a matching id is updated, not only the first; an unknown id changes
    // nothing.
    for (HouseEntry& house : houses) {
        if (house.houseId != houseId) continue;
        house.currentBid = currentBid;
        house.auctionSeconds = auctionSeconds;
        // An update is dated from its arrival, with half the ping taken off only once.
        house.referenceTime = HalfPingAgo(core);
        house.bidHolder = bidder;
        // Any kind other than 1 leaves the owner as it was.
        if (kind != SoldKind) continue;
        house.owner = bidder;
        house.hasOwner = 1;
        list->FindItemNoCase(house.rowText, 1);
    }
}

const HouseEntry* Rental::SelectedHouse() const {
    // Without a list, nothing counts as selected; an index past the end of houses also answers
    // null.
    const int32_t selected = list ? list->selected : -1;
    if (selected < 0 || size_t(selected) >= houses.size()) return nullptr;
    return &houses[size_t(selected)];
}

void Rental::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
        // Both buttons close through OnSubmit, so the server is told either way.
        case ButtonId::Ok: OnSubmit(); break;
        case BidButtonId:
            if (const HouseEntry* house = SelectedHouse())
                core->AddWindow(new Bidding(core, *house))->OnOpen();
            break;
        default: break;
    }
}

void Rental::OnSubmit() {
    if (core->activeConnection) core->activeConnection->SendRentalClose();
    Close();
}

void Rental::Close() { core->RemoveWindow(this); }

std::vector<std::string> Rental::WrapDescription(const std::string& text) const {
    if (!font) return {};
    return font->LayoutParagraph2(text, DescriptionWidth);
}

void Rental::PaintContent() {
    PaintBoxBackground();
    PaintInfoPanel(render, 326, 56, 270, 116);
    PaintInfoPanel(render, 326, 190, 270, 86);
    if (!font) return;
    font->DrawTextCentered(CentreX, 66, "House", HeadingColour);
    const struct {
        int32_t y;
        const char* label;
    } labels[] = {{86, "Name"}, {100, "Town"}, {114, "Type"}, {128, "Size"}, {142, "Rent"}};
    for (const auto& label : labels) font->DrawText(LabelX, label.y, label.label, LabelColour);
    font->DrawText(15, height - 24, "House auction payments and the rent are taken from the bank",
                   0xC0E08080);
}

void Rental::DrawLive() {
    const HouseEntry* selected = SelectedHouse();
    if (!font || !selected) return;
    const HouseEntry house = *selected;
    const auto value = [&](int32_t valueY, const std::string& text) {
        font->DrawTextRight(x + ValueX, y + valueY, text, ValueColour);
    };
    value(86, house.nameFirst + " " + house.nameSecond);
    value(100, house.town);
    value(114, house.typeName);
    value(128, std::to_string(house.size));
    value(142, FormatNumber(house.rent) + " / 28 days");
    // The description is wrapped again on every call and the result kept in descriptionLines; its
    // lines stand 12 pixels apart below DescriptionY.
    descriptionLines = WrapDescription(house.description);
    for (size_t i = 0; i < descriptionLines.size(); ++i)
        font->DrawTextSmileys(x + LabelX, y + DescriptionY + 12 * int32_t(i), descriptionLines[i]);

    // A house with an owner shows only its owner, and the bid button stays hidden.
    if (!house.owner.empty()) {
        bidButton->visible = 0;
        font->DrawTextCentered(x + CentreX, y + 200, "Bidding closed", HeadingColour);
        font->DrawText(x + LabelX, y + 220, "Owner", LabelColour);
        value(220, house.owner);
        return;
    }
    const bool noBidder = house.bidHolder == NoBidder;
    // Bidding is open while time remains, or while nobody has bid on an auction that has not
    // started.
    const bool canBid = house.auctionSeconds > 0 || noBidder;
    font->DrawTextCentered(x + CentreX, y + 200, "Bidding", HeadingColour);
    font->DrawText(x + LabelX, y + 220, "Current bid", LabelColour);
    font->DrawText(x + LabelX, y + 234, "Bid holder", LabelColour);
    font->DrawText(x + LabelX, y + 248, "Auction end", LabelColour);
    // A bid of 0 leaves the value blank. While the button is shown, the value ends at BidValueX,
    // left of the button at BidButtonX, instead of at the panel's right edge.
    if (house.currentBid > 0)
        font->DrawTextRight(x + (canBid ? BidValueX : ValueX), y + 220,
                            FormatNumber(house.currentBid), ValueColour);
    bidButton->visible = canBid ? 1 : 0;
    if (canBid) {
        bidButton->x = BidButtonX;
        bidButton->SetText(noBidder ? "make bid" : "outbid");
    }
    value(234, house.bidHolder);
    std::string end;
    if (house.auctionSeconds == 0) {
        end = noBidder ? "not started" : "closed";
    } else {
        // Example: a house dated 50,000 ms with 90 seconds left ends at 140,000 ms, so at 80,000
        // ms the label shows ClockText(60). Once now reaches the end, the label stays at zero
        // instead of subtracting past it.
        const uint64_t endTime = house.referenceTime + uint64_t(house.auctionSeconds) * 1000;
        const uint64_t now = WallClockMs();
        end = now >= endTime ? "00:00:00" : ClockText((endTime - now) / 1000);
    }
    value(248, end);
}
