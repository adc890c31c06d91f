// The own-house window: its texts, the live countdown and the invitee list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/font.h"
#include "support/dialogtest.h"
#include "windows/dialogs/house.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Drives the own-house window through a fixture that fills the core's house record, friends list
// and guest rows before opening the window. The tests then check what the window paints, how the
// countdown reads, and what adding and removing invitees show and send. Painted texts are told
// apart by the two colour constants: labels use one, values the other, and DrawnIn collects the
// texts drawn in a given colour. Sent() is read once right after opening, so later checks see only
// what each test itself caused.
constexpr uint32_t LabelColour = 0xA0C0C0C0, ValueColour = 0xE0E0E0E0;

class HouseTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        core->hasHouse = 1;
        HouseInfo& house = core->houseInfo;
        house.houseId = 77;
        house.type = 1;
        house.size = 120;
        house.rent = 2500;
        // receivedAt equals the fake clock and three days remain, so the due date reads "3 days"
        // at opening.
        house.receivedAt = FakePlatform::wallClock;
        house.secondsToDue = 3 * 86400;
        house.town = "Northport";
        house.nameFirst = "Elm";
        house.nameSecond = "Lane 3";
        // The role-1 row is listed as "Hero (owner)"; Bob, with role 0, is listed by name alone.
        house.guests = {{"Hero", 1}, {"Bob", 0}};
        // Bob, Carl and Dora are friends, and only Carl and Dora are not yet guests, which the add
        // tests rely on.
        core->friends = {
            {1, 0, "Bob", 0, "", 0}, {2, 0, "Carl", 0, "", 0}, {3, 0, "Dora", 0, "", 0}};
        house_ = Open(new House(core.get()));
        // Sent() empties its queue each time it is read, as the empty check after the refused
        // owner removal shows, so this drains whatever opening the window sent.
        Sent();
    }

    void Add(const std::string& name) {
        // Types the name and calls AddInvitee directly instead of pressing a button.
        house_->input->SetText(name);
        house_->AddInvitee();
    }

    House* house_ = nullptr;
};

// 326 x 487, centred on the 800 x 600 client area, modal and not movable.
TEST_F(HouseTest, TheWindowIsACentredModalBoxThatStays) {
    // x is (800 - 326) / 2 = 237.
    EXPECT_EQ((std::vector<int32_t>{house_->x, house_->y, house_->width, house_->height}),
              (std::vector<int32_t>{237, 57, 326, 487}));
    EXPECT_TRUE(house_->modal);
    EXPECT_FALSE(house_->movable);
}

TEST_F(HouseTest, TheCountdownReadsDaysThenAClock) {
    HouseInfo house;
    house.receivedAt = 1'000'000;
    // A whole day or more reads as floored days, so 27 hours gives "1 days"; less reads as hours,
    // minutes and seconds; reaching or passing the due time stays at 00:00:00 instead of going
    // negative.
    struct Case {
        uint32_t secondsToDue;
        uint64_t elapsedMs;
        const char* text;
    } cases[] = {
        {86400 + 3 * 3600, 0, "1 days"},
        {3 * 86400, 0, "3 days"},
        {2 * 3600 + 5 * 60 + 9, 0, "02:05:09"},
        {2 * 3600 + 5 * 60 + 9, 999, "02:05:08"},
        {23 * 3600 + 59 * 60, 0, "23:59:00"},
        {10, 10'000, "00:00:00"},
        {10, 60'000, "00:00:00"},
    };
    for (const Case& c : cases) {
        house.secondsToDue = c.secondsToDue;
        // The clock is in milliseconds: 7509 s minus 999 ms leaves 7508.001 s, which is floored to
        // 02:05:08.
        EXPECT_EQ(House::CountdownText(house, house.receivedAt + c.elapsedMs), c.text)
            << c.secondsToDue << " s after " << c.elapsedMs << " ms";
    }
}

TEST_F(HouseTest, ThePanelShowsTheHouseAndTheRowsItsGuests) {
    // Rows follow the order of houseInfo.guests, and only the owner's row gets the suffix.
    EXPECT_EQ(house_->list->items, (std::vector<std::string>{"Hero (owner)", "Bob"}));
    EXPECT_EQ(core->focusedInput, house_->input);
    EXPECT_EQ(DrawnIn(house_, LabelColour),
              (std::vector<std::string>{"Name", "Town", "Type", "Size", "Rent", "Due Date"}));
    EXPECT_EQ(DrawnIn(house_, ValueColour),
              (std::vector<std::string>{"Elm Lane 3", "Northport", "House", "120 sqm", "2,500",
                                        "3 days"}));
    const std::vector<DrawnText> drawn = Drawn(house_);
    // The due date is placed against the window's own position, unlike the panel's painted rows,
    // because it is drawn live.
    const DrawnText due = Find(drawn, "3 days");
    EXPECT_EQ(due.y, house_->y + 160);
}

// The heading "Invitees" in white centred over the name field, the labels at x 58 and the values
// right-aligned at x 268 (painted, relative to the window), the due date drawn live at its row.
TEST_F(HouseTest, EveryTextOfThePanelStandsInItsPlace) {
    const std::vector<DrawnText> drawn = Drawn(house_);
    const auto width = [&](const std::string& text) { return house_->font->MeasureText(text); };
    const auto label = [&](int32_t y, const std::string& text) {
        // Labels start at x 58, while a value's x is 268 minus its measured width so that every
        // value ends at 268.
        return DrawnText{58, y, LabelColour, text};
    };
    const auto value = [&](int32_t y, const std::string& text) {
        return DrawnText{268 - width(text), y, ValueColour, text};
    };
    // 163 is half the width 326, so the heading's centre lies on the middle of the window.
    const std::vector<DrawnText> expected = {
        {163 - width("Invitees") / 2, 210, 0xFFFFFFFF, "Invitees"},
        label(76, "Name"),
        label(90, "Town"),
        label(104, "Type"),
        label(118, "Size"),
        label(146, "Rent"),
        label(160, "Due Date"),
        value(76, "Elm Lane 3"),
        value(90, "Northport"),
        value(104, "House"),
        value(118, "120 sqm"),
        value(146, "2,500"),
        {house_->x + 268 - width("3 days"), house_->y + 160, ValueColour, "3 days"},
    };
    // Only presence is checked, so the draw order may change without failing this test.
    for (const DrawnText& text : expected)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}

TEST_F(HouseTest, TypesAndRentsReadAsWords) {
    struct Case {
        uint16_t type;
        uint32_t rent;
        const char* typeText;
        const char* rentText;
    } cases[] = {{0, 999, "Undefined", "999"},
                 {5, 2500, "Guildhall", "2,500"},
                 {6, 1234567, "Undefined", "1,234,567"},
                 {4, 0, "Mansion", "0"}};
    // Types 1, 4 and 5 have words, while 0 and 6 read "Undefined"; rents group thousands with
    // commas and 0 stays "0". Among the six values, index 2 is the type and index 4 the rent.
    for (const Case& c : cases) {
        core->houseInfo.type = c.type;
        core->houseInfo.rent = c.rent;
        // Redrawing after each change shows that painting reads houseInfo anew every time.
        const std::vector<std::string> values = DrawnIn(house_, ValueColour);
        ASSERT_EQ(values.size(), 6u);
        EXPECT_EQ(values[2], c.typeText);
        EXPECT_EQ(values[4], c.rentText);
    }
}

TEST_F(HouseTest, RefusedNamesSendNothing) {
    const std::string title = "Invitees List: ";
    struct Case {
        const char* name;
        std::string box;
    } cases[] = {
        {"", title + "No name has been entered. Make sure to enter a friends' name."},
        {"Hero", title + "You are already an invitee to this house."},
        {"Zed",
         title +
             "Could not find this name on your friends list. Make sure to enter a friends' name."},
        {"carl",
         title +
             "Could not find this name on your friends list. Make sure to enter a friends' name."},
        {"Bob", title + "Bob is already on the invitees list."},
    };
    // Every refusal shows one box and keeps the typed name in the field; "carl" is refused because
    // the friends check matches case exactly, though Carl is a friend.
    for (const Case& c : cases) {
        Add(c.name);
        EXPECT_EQ(LastBox(), c.box) << c.name;
        EXPECT_EQ(house_->input->text, c.name);
        // Clears the box so the next case's LastBox shows only its own message.
        CloseBoxes();
    }
    // A friend whose row stands in another letter case.
    core->houseInfo.guests.push_back({"DORA", 0});
    house_->ReloadGuests();
    Add("Dora");
    EXPECT_EQ(LastBox(), title + "Dora is already on the invitees list.");
    EXPECT_TRUE(Sent().empty());
    // Two starting guests plus the pushed DORA row, so no refused name was added.
    EXPECT_EQ(core->houseInfo.guests.size(), 3u);
}

TEST_F(HouseTest, AddingAndRemovingTellTheServer) {
    // A successful add clears the field, appends a role-0 guest and a list row, and sends one
    // message carrying the house id 77 from SetUp and the name.
    Add("Carl");
    EXPECT_EQ(LastBox(),
              "Invitees List: Carl has been added to your invitees list and has "
              "therefore access to your house.");
    EXPECT_EQ(house_->input->text, "");
    ASSERT_EQ(core->houseInfo.guests.size(), 3u);
    EXPECT_EQ(core->houseInfo.guests[2].name, "Carl");
    EXPECT_EQ(core->houseInfo.guests[2].role, 0u);
    EXPECT_EQ(house_->list->items.back(), "Carl");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"92" + U32(77) + Str("Carl")}));

    // The owner's row cannot go.
    house_->list->Select(0);
    house_->RemoveInvitee();
    EXPECT_EQ(LastBox(), "Invitees List: You cannot remove an owner from the invitees list.");
    EXPECT_TRUE(Sent().empty());

    // Removal shows a box with a title different from the other invitee messages, and it drops
    // both the list row and the guest record, leaving Carl second.
    house_->list->Select(1);
    house_->RemoveInvitee();
    EXPECT_EQ(LastBox(),
              "House - Invitees List: Bob has been removed from the invitees list and "
              "has therefore no longer access to this house.");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"94" + U32(77) + Str("Bob")}));
    EXPECT_EQ(house_->list->items, (std::vector<std::string>{"Hero (owner)", "Carl"}));
    ASSERT_EQ(core->houseInfo.guests.size(), 2u);
    EXPECT_EQ(core->houseInfo.guests[1].name, "Carl");
}

// With no rows there is nothing to remove, so no box is shown and no message is sent.
TEST_F(HouseTest, RemoveWithoutRowsDoesNothing) {
    core->houseInfo.guests.clear();
    house_->ReloadGuests();
    house_->RemoveInvitee();
    EXPECT_EQ(LastBox(), "");
    EXPECT_TRUE(Sent().empty());
}

// "ok" (34) and the close button (9) close the window with its name field, add no one and send
// nothing.
TEST_F(HouseTest, OkAndCloseCloseTheWindow) {
    // The window is reopened when the previous pass closed it; closing also removes the name
    // field's window and drops the typed "Carl".
    for (uint32_t id : {ButtonId::Ok, ButtonId::Close}) {
        if (!core->FindWindow(WindowType::House)) house_ = Open(new House(core.get()));
        ASSERT_NE(core->FindWindow(WindowType::Input), nullptr);
        house_->input->SetText("Carl");
        house_->OnCommand(house_->FindButton(id));
        EXPECT_EQ(core->FindWindow(WindowType::House), nullptr) << id;
        EXPECT_EQ(core->FindWindow(WindowType::Input), nullptr) << id;
        EXPECT_EQ(core->houseInfo.guests.size(), 2u) << id;
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HouseTest, EnterInTheNameFieldClosesWithoutAdding) {
    Input* input = house_->input;
    input->SetText("Carl");
    // Submitting the field closes the window instead of adding the name.
    input->OnSubmit();
    EXPECT_EQ(core->FindWindow(WindowType::House), nullptr);
    EXPECT_EQ(core->FindWindow(WindowType::Input), nullptr);
    EXPECT_EQ(core->houseInfo.guests.size(), 2u);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
