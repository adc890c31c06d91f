/*
 * Runs the house-bidding dialog: an input prefilled with the current bid plus BidStep, and bid and
 * cancel buttons. On submit, Refusal checks the house, the entry and the bank balance; a reason is
 * shown in a message box, otherwise the parsed bid is sent for the house.
 */
#include "windows/dialogs/bidding.h"

#include <limits>

#include "core/core.h"
#include "net/protocol.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr WindowRect InputRect{28, 47, 119, 18};
constexpr uint32_t MaxBidLength = 224;
const DialogDescriptor& Descriptor =
    Dialog::Register({"House Bidding", Bidding::TypeId, 175, 119, FontId::Text, 1, 0});

}  // namespace

Bidding::Bidding(Core* core, HouseEntry house)
    : InputDialog(core, Descriptor), entry(std::move(house)) {
    Build();
}

void Bidding::Build() {
    InputDialog::Build();
    // The sum is taken in 64 bits, so a current bid near the 32-bit maximum does not wrap the
    // prefilled text.
    input = Hold(new Input(core, this, MaxBidLength, InputRect,
                           std::to_string(uint64_t(entry.currentBid) + BidStep), 0, 1));
    AddPushButton(12, height - 28, ButtonId::No, "cancel");
    AddPushButton(width - 66, height - 28, ButtonId::Yes, "bid");
    AddCloseButton();
}

void Bidding::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Yes: OnSubmit(); break;
        case ButtonId::Close:
        case ButtonId::No: Close(); break;
        default: break;
    }
}

uint32_t Bidding::ReadBid(const std::string& digits) {
    constexpr uint64_t Largest = std::numeric_limits<uint32_t>::max();
    uint64_t bid = 0;
    for (char digit : digits) {
        // Non-digits are skipped: "1,500" reads as 1500, and text with no digits reads as 0.
        if (digit < '0' || digit > '9') continue;
        bid = bid * 10 + uint64_t(digit - '0');
        // A value past the 32-bit range stops at 4294967295, for example "99999999999".
        if (bid > Largest) return uint32_t(Largest);
    }
    return uint32_t(bid);
}

std::string Bidding::Refusal() const {
    if (entry.hasOwner) return "This house is no longer available for rent.";
    if (input->text.empty()) return "No bid entered.";
    const uint64_t bid = ReadBid(input->text);
    // The 64-bit sum keeps the minimum comparable even for the largest bids; a bid exactly at
    // current plus BidStep passes.
    if (bid < uint64_t(entry.currentBid) + BidStep)
        return entry.currentBid == 0
                   ? "You can only start a bidding with a minimal bid of 100 copper coins."
                   : "Make sure to add a bidding 100 copper coins higher than the previous bid.";
    if (bid > core->bankBalance)
        return "You cannot bid more than you have on your bank account (" +
               FormatNumber(core->bankBalance) + ").";
    // An empty refusal means the bid is accepted.
    return "";
}

void Bidding::OnSubmit() {
    const std::string refusal = Refusal();
    if (!refusal.empty()) core->ShowMessage("House Bidding", refusal, 0);
    else if (core->activeConnection)
        core->activeConnection->SendHouseBid(entry.houseId, ReadBid(input->text));
    // The dialog closes after a refusal too, once the message is shown.
    Close();
}
