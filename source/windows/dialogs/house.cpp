/*
 * Shows the rented house from Core::houseInfo together with its invitee list. ReloadGuests
 * rebuilds the rows and the guestNames vector beside them, in guest order, and keeps the selection
 * by name. AddInvitee checks the typed name, appends it to Core::houseInfo, reloads and tells the
 * server. RemoveInvitee does the reverse for the selected row. The cached painting leaves the due
 * date empty, and DrawLive writes the countdown there every frame.
 */
#include "windows/dialogs/house.h"

#include <algorithm>

#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/dialogs/housetexts.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr WindowRect ListRect{38, 269, 250, 150};
constexpr WindowRect InputRect{38, 236, 130, 18};
constexpr uint32_t MaxNameLength = 224;
// Guests with role 1 are listed as owners and cannot be removed.
constexpr uint32_t OwnerRole = 1;
constexpr int32_t LabelX = 58, ValueX = 268, DueY = 160;
constexpr const char* ListTitle = "Invitees List";
const DialogDescriptor& Descriptor =
    Dialog::Register({"House", House::TypeId, 326, 487, FontId::Text, 1, 0});

std::string RowText(const HouseGuest& guest) {
    return guest.role == OwnerRole ? guest.name + " (owner)" : guest.name;
}

}  // namespace

House::House(Core* core) : InputDialog(core, Descriptor) { Build(); }

void House::Build() {
    InputDialog::Build();
    HostList(new List(core, this, ListRect.x, ListRect.y, ListRect.w, ListRect.h));
    input = Hold(new Input(core, this, MaxNameLength, InputRect, 1));
    AddPushButton(234, 237, ButtonId::No, "remove");
    AddPushButton(176, 237, ButtonId::Yes, "add");
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
}

void House::OnOpen() {
    InputDialog::OnOpen();
    ReloadGuests();
}

void House::ReloadGuests() {
    const std::vector<HouseGuest>& guests = core->houseInfo.guests;
    // The selection is held by name because Clear drops it and the rows may shift.
    const int32_t selected = list->selected;
    std::string selectedName;
    // Both vectors are checked, so a selection outside either one keeps nothing.
    if (selected >= 0 && size_t(selected) < list->items.size() &&
        size_t(selected) < guestNames.size())
        selectedName = guestNames[size_t(selected)];
    list->Clear();
    guestNames.clear();
    for (const HouseGuest& guest : guests) {
        list->AddItem(RowText(guest));
        guestNames.push_back(guest.name);
    }
    // With a repeated name the first row of that name is reselected. An empty name selects
    // nothing, so nothing is reselected after a cleared selection.
    const auto kept = std::find(guestNames.begin(), guestNames.end(), selectedName);
    if (!selectedName.empty() && kept != guestNames.end())
        list->Select(int32_t(kept - guestNames.begin()));
    // Marks the cached content for repaint.
    dirty = 1;
}

void House::OnSubmit() { Close(); }

void House::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
        case ButtonId::Ok: OnSubmit(); break;
        case ButtonId::Yes: AddInvitee(); break;
        case ButtonId::No: RemoveInvitee(); break;
        default: break;
    }
}

void House::AddInvitee() {
    const std::string guest = input->text;
    if (guest.empty()) {
        core->ShowMessage(ListTitle,
                          "No name has been entered. Make sure to enter a friends' name.", 0);
        return;
    }
    if (core->IsOwnName(guest)) {
        core->ShowMessage(ListTitle, "You are already an invitee to this house.", 0);
        return;
    }
    // Friends match exactly, with case. The check for an already listed name further down ignores
    // case.
    const auto isFriend = [&](const FriendRecord& record) { return record.name == guest; };
    if (std::none_of(core->friends.begin(), core->friends.end(), isFriend)) {
        core->ShowMessage(
            ListTitle,
            "Could not find this name on your friends list. Make sure to enter a friends' name.",
            0);
        return;
    }
    if (list->HasItemNoCase(guest)) {
        core->ShowMessage(ListTitle, guest + " is already on the invitees list.", 0);
        return;
    }
    // Role 0 is a plain invitee. Core's record changes at once, before the server answers.
    core->houseInfo.guests.push_back({guest, 0});
    ReloadGuests();
    if (core->activeConnection)
        core->activeConnection->SendHouseInviteeAdd(core->houseInfo.houseId, guest);
    core->ShowMessage(
        ListTitle,
        guest + " has been added to your invitees list and has therefore access to your house.", 0);
    // The field empties only after a successful add; on a refusal the typed name stays for
    // correcting.
    input->SetText("");
}

void House::RemoveInvitee() {
    std::vector<HouseGuest>& guests = core->houseInfo.guests;
    const int32_t selected = list->selected;
    // The row index is used directly on guests, since ReloadGuests makes one row per guest in
    // guest order.
    if (list->items.empty() || selected < 0 || size_t(selected) >= guests.size()) return;
    // A copy, because the erase below would leave a reference dangling.
    const HouseGuest guest = guests[size_t(selected)];
    if (guest.role == OwnerRole) {
        core->ShowMessage(ListTitle, "You cannot remove an owner from the invitees list.", 0);
        return;
    }
    const auto named = [&](const HouseGuest& other) { return other.name == guest.name; };
    // The first guest with the selected name is erased.
    guests.erase(std::find_if(guests.begin(), guests.end(), named));
    ReloadGuests();
    if (core->activeConnection)
        core->activeConnection->SendHouseInviteeRemove(core->houseInfo.houseId, guest.name);
    core->ShowMessage("House - Invitees List",
                      guest.name +
                          " has been removed from the invitees list and has therefore no longer "
                          "access to this house.",
                      0);
}

std::string House::CountdownText(const HouseInfo& house, uint64_t now) {
    // receivedAt and now are in milliseconds and secondsToDue is in seconds. 90061 s left gives "1
    // days"; 3725 s gives ClockText's "01:02:05".
    const uint64_t due = house.receivedAt + uint64_t(house.secondsToDue) * 1000;
    if (now >= due) return "00:00:00";
    const uint64_t seconds = (due - now) / 1000;
    if (seconds / 86400 >= 1) return std::to_string(seconds / 86400) + " days";
    return ClockText(seconds);
}

void House::PaintContent() {
    PaintBoxBackground();
    if (!font) return;
    font->DrawTextCentered(163, 210, "Invitees", HeadingColour);
    PaintInfoPanel(render, 38, 56, 250, 134);
    // A copy of the house record, taken for this paint.
    const HouseInfo house = core->houseInfo;
    const struct {
        int32_t y;
        const char* label;
        std::string value;
    } rows[] = {
        {76, "Name", house.nameFirst + " " + house.nameSecond},
        {90, "Town", house.town},
        {104, "Type", HouseTypeName(house.type, "Guildhall")},
        {118, "Size", std::to_string(house.size) + " sqm"},
        {146, "Rent", FormatNumber(house.rent)},
        {DueY, "Due Date", ""},
    };
    for (const auto& row : rows) {
        font->DrawText(LabelX, row.y, row.label, LabelColour);
        font->DrawTextRight(ValueX, row.y, row.value, ValueColour);
    }
}

void House::DrawLive() {
    // ValueX and DueY are window-relative, so the window's position is added, matching the empty
    // due-date row.
    if (font)
        font->DrawTextRight(x + ValueX, y + DueY, CountdownText(core->houseInfo, WallClockMs()),
                            ValueColour);
}

void ReloadHouseGuests(Core& core) {
    // Does nothing when no House window is open.
    if (auto* house = core.Find<House>()) house->ReloadGuests();
}
