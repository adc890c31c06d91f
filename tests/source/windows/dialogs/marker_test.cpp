// The map marker dialog over the world map window on an in-memory atlas: choosing a kind and the
// name that follows it, editing, and the checks of a submit.
#include "windows/dialogs/marker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/mappart.h"
#include "core/core.h"
#include "core/startuptables.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/mapwindow.h"
#include "support/recordingdriver.h"
#include "windows/dialogs/map.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// A signed copy of the cell pitch, so cell arithmetic mixes with int32_t window coordinates
// without unsigned promotion.
constexpr int32_t Pitch = int32_t(MarkerCellPitch);

class MarkerDialog : public MapWindowTest {
protected:
    // sx, sy is the screen point the marker is placed for: the adding test passes a point 40,60
    // into a map view scrolled to 0,0, and the request carries 1040,1060.
    Marker* OpenDialog(int32_t sx = 300, int32_t sy = 250) {
        auto* dialog = new Marker(core, sx, sy);
        core->AddWindow(dialog)->OnOpen();
        return dialog;
    }

    // A press on the grid cell showing the kind of the name.
    static void ClickKind(Marker& dialog, const std::string& kindName) {
        // Looks the kind up by its name among the grid cells and presses 3 pixels inside that
        // cell. The grid starts at offset 33,85 in the dialog and has 5 columns, so cell 9 is
        // column 4, row 1.
        for (int32_t cell = 0; cell < int32_t(MarkerIconCount); ++cell) {
            if (MarkerIconName(cell) != kindName) continue;
            dialog.OnMouseDown(dialog.x + 33 + (cell % 5) * Pitch + 3,
                               dialog.y + 85 + (cell / 5) * Pitch + 3);
            return;
        }
        // FAIL() only returns from this helper, so an unknown name marks the test failed while the
        // caller runs on.
        FAIL() << kindName;
    }

    // Compares addresses only, so it can be asked about a dialog that has already closed itself.
    bool IsOpen(const Window* window) const {
        for (const Window* listed : core->windows)
            if (listed == window) return true;
        return false;
    }
};

TEST_F(MarkerDialog, TheNameFollowsTheKindUntilTyped) {
    Marker* dialog = OpenDialog();
    EXPECT_EQ(dialog->width, 161);
    EXPECT_EQ(dialog->height, 240);
    ClickKind(*dialog, "Cave");
    EXPECT_EQ(dialog->nameInput->text, "Cave");
    ClickKind(*dialog, "Dock");
    EXPECT_EQ(dialog->nameInput->text, "Dock");
    // selected holds a cell index, not a kind; MarkerIconOrder maps it to the kind, and Dock's
    // cell maps to kind 5.
    EXPECT_EQ(MarkerIconOrder[dialog->selected], 5u);

    // Once the name no longer matches a kind's name, choosing another kind leaves it alone.
    dialog->nameInput->SetText("My boat");
    ClickKind(*dialog, "Castle");
    EXPECT_EQ(dialog->nameInput->text, "My boat");
    EXPECT_EQ(dialog->selected, 4);
}

// Cell c of the grid shows, white, the icon of its kind from the marker strip (skin image 10,
// 16 pixels an icon) at ((c mod 5) x 19 + 34, (c div 5) x 19 + 86); the chosen cell is outlined
// in white, its top edge 17 pixels from one pixel right of the cell's corner.
TEST_F(MarkerDialog, TheGridShowsEveryKindAndOutlinesTheChosenCell) {
    // The marker strip, named by its id in the drawing log.
    if (!core->render->images[10])
        core->render->images[10] = GFX_CreateImage(512, 16, nullptr, 0, 0, 10);
    Marker* dialog = OpenDialog();
    // The kind shown in each cell, which is also the icon's index in the strip. Cell 4 shows icon
    // 12, so the strip order is not the grid order. Cell 7 is expected at 2*19+34 = 72, 1*19+86 =
    // 105, with source x 6*16 = 96.
    const uint32_t kinds[25] = {0,  1,  2,  3,  12, 4,  5,  6,  7,  13, 8,  9, 10,
                                11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    dialog->dirty = 1;
    // Called and discarded so that the log read next holds only this Paint's calls.
    RecordingDriver::Take();
    dialog->Paint();
    std::vector<std::string> icons;
    for (const std::string& call : RecordingDriver::Take())
        if (call.rfind("DrawImagePartTinted(", 0) == 0 && call.find("img:10)") != std::string::npos)
            icons.push_back(call);
    std::vector<std::string> expected;
    for (int32_t cell = 0; cell < 25; ++cell)
        expected.push_back("DrawImagePartTinted(" + std::to_string(cell % 5 * 19 + 34) + "," +
                           std::to_string(cell / 5 * 19 + 86) + "," +
                           std::to_string(kinds[cell] * 16) + ",0,16,16,0xFFFFFFFF,img:10)");
    EXPECT_EQ(icons, expected);

    ClickKind(*dialog, "Fletcher");  // the second row's last cell
    RecordingDriver::Take();
    dialog->Draw();
    const std::vector<std::string> log = RecordingDriver::Take();
    // Fletcher is cell 9, so the top edge starts at x+33+76+1 = x+110 and y+85+19 = y+104, and it
    // is 17 wide and 1 high.
    const std::string top = "FillRect(" + std::to_string(dialog->x + 33 + 4 * 19 + 1) + "," +
                            std::to_string(dialog->y + 85 + 19) + ",17,1,0xFFFFFFFF";
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& call) {
        return call.rfind(top, 0) == 0;
    })) << top;

    // The grid's very corner is the first cell's, which is outlined as any other.
    dialog->OnMouseDown(dialog->x + 33, dialog->y + 85);
    EXPECT_EQ(dialog->selected, 0);
    RecordingDriver::Take();
    dialog->Draw();
    const std::vector<std::string> first = RecordingDriver::Take();
    const std::string firstTop = "FillRect(" + std::to_string(dialog->x + 33 + 1) + "," +
                                 std::to_string(dialog->y + 85) + ",17,1,0xFFFFFFFF";
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const std::string& call) {
        return call.rfind(firstTop, 0) == 0;
    })) << firstTop;
}

TEST_F(MarkerDialog, TheGridFrameOutsideTheCellsSelectsNothing) {
    Marker* dialog = OpenDialog();
    ClickKind(*dialog, "Bank");
    const int32_t selected = dialog->selected;
    // These points sit one pixel outside the grid on each side: x 32 is left of it, x 128 = 33+95
    // is right of five 19-pixel cells, y 84 is above it, and y 180 is below it.
    for (const auto& point : {std::pair{32, 90}, {33 + 95, 90}, {60, 84}, {60, 85 + 95}}) {
        dialog->OnMouseDown(dialog->x + point.first, dialog->y + point.second);
        EXPECT_EQ(dialog->selected, selected) << point.first << "," << point.second;
    }
    // The name is unchanged too, because no click outside the grid counted as a kind choice.
    EXPECT_EQ(dialog->nameInput->text, "Bank");
}

TEST_F(MarkerDialog, AddingStoresTheMarkerAndShowsCustomMarkers) {
    MapPart& part = Atlas(2000, 1500);
    Map* map = Open();
    // Zeroing the scroll makes the screen-to-map mapping depend only on the view offset.
    map->baseScroll = map->scroll = {0, 0};
    core->options.smarkers = 0;
    const int32_t sx = map->x + map->view.x + 40, sy = map->y + map->view.y + 60;
    Marker* dialog = OpenDialog(sx, sy);
    ClickKind(*dialog, "Cave");
    dialog->OnSubmit();
    EXPECT_FALSE(IsOpen(dialog));
    ASSERT_EQ(part.markers.size(), 1u);
    EXPECT_EQ(part.markers[0].icon, 2);
    EXPECT_EQ(part.markers[0].text, "Cave");
    EXPECT_EQ(core->options.smarkers, 1);
    // In the request, 1 is the new marker's id and 2 is the stored icon of Cave.
    EXPECT_EQ(Sent(), std::vector<std::vector<uint8_t>>{MarkerRequest(1, 1040, 1060, 2, "Cave")});
}

// "add" (25) adds the marker as Enter does; the close button (9) closes and adds nothing.
TEST_F(MarkerDialog, AddStoresTheMarkerAndCloseDropsIt) {
    MapPart& part = Atlas(2000, 1500);
    Open();
    Marker* dropped = OpenDialog();
    ClickKind(*dropped, "Cave");
    dropped->OnCommand(dropped->FindButton(ButtonId::Close));
    EXPECT_FALSE(IsOpen(dropped));
    // Closing drops the chosen kind: nothing is stored locally and nothing is sent.
    EXPECT_TRUE(part.markers.empty());
    EXPECT_TRUE(Sent().empty());

    Marker* added = OpenDialog();
    ClickKind(*added, "Cave");
    added->OnCommand(added->FindButton(ButtonId::Yes));
    EXPECT_FALSE(IsOpen(added));
    ASSERT_EQ(part.markers.size(), 1u);
    EXPECT_EQ(part.markers[0].text, "Cave");
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(MarkerDialog, TheTypedNameIsKeptAsTyped) {
    MapPart& part = Atlas(2000, 1500);
    Open();
    Marker* dialog = OpenDialog();
    ClickKind(*dialog, "Cave");
    dialog->nameInput->SetText("");
    // Typed a character at a time through OnChar, so the field's own handling of capitals and
    // double spaces is what gets checked.
    for (char c : std::string("NPC camp  2")) dialog->nameInput->OnChar(uint8_t(c));
    EXPECT_EQ(dialog->nameInput->text, "NPC camp  2");
    dialog->OnSubmit();
    ASSERT_EQ(part.markers.size(), 1u);
    EXPECT_EQ(part.markers[0].text, "NPC camp  2");
}

TEST_F(MarkerDialog, SubmitChecksTheKindAndTheName) {
    Atlas(2000, 1500);
    Open();
    Marker* dialog = OpenDialog();
    dialog->OnSubmit();
    EXPECT_EQ(ShownMessage(), "No marker selected.");
    EXPECT_EQ(ShownMessageTitle(), "Add Marker");
    EXPECT_TRUE(IsOpen(dialog));
    // The box is removed so that ShownMessage further down reports only the next refusal.
    core->RemoveWindow(core->FindWindow(WindowType::Message));

    ClickKind(*dialog, "Tree");
    dialog->nameInput->SetText("");
    dialog->OnSubmit();
    EXPECT_EQ(ShownMessage(), "No name entered.");
    EXPECT_TRUE(IsOpen(dialog));
}

TEST_F(MarkerDialog, EditingAKindOfNoCellAsksForOne) {
    MapPart& part = Atlas(2000, 1500);
    Map* map = Open();
    // Kind 77 matches no grid cell, while kind 6 does.
    part.markers = {Label(4, 100, 100, 77, "Odd"), Label(5, 120, 100, 6, "Harbour")};
    auto* dialog = new Marker(core, 10, 10);
    core->AddWindow(dialog);
    // Called without OnOpen. EditMarker alone fills the name, focuses the field and relabels the
    // Yes button.
    dialog->EditMarker(4);
    EXPECT_EQ(dialog->editing, 1);
    // A kind with no cell leaves the selection empty, so saving is refused until a kind is picked.
    EXPECT_EQ(dialog->selected, -1);
    EXPECT_EQ(dialog->nameInput->text, "Odd");
    EXPECT_EQ(dialog->FindButton(ButtonId::Yes)->caption, "save");
    EXPECT_EQ(core->focusedInput, dialog->nameInput);
    dialog->OnSubmit();
    EXPECT_EQ(ShownMessage(), "No marker selected.");
    core->RemoveWindow(core->FindWindow(WindowType::Message));
    core->RemoveWindow(dialog);

    dialog = new Marker(core, 10, 10);
    core->AddWindow(dialog);
    dialog->EditMarker(5);
    EXPECT_EQ(MarkerIconOrder[dialog->selected], 5u);
    dialog->nameInput->SetText("Old harbour");
    dialog->OnSubmit();
    EXPECT_EQ(map->FindMarker(5).text, "Old harbour");
    // The edit sends two messages: first a two-byte one ending in the marker's id, then the full
    // request. Map point 120,100 goes out as 1120,1100, the same +1000 as in the adding test.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{
                          {73, 5}, MarkerRequest(5, 1120, 1100, 6, "Old harbour")}));
}

TEST_F(MarkerDialog, WithoutAMapTheDialogCloses) {
    Marker* dialog = OpenDialog();
    ClickKind(*dialog, "Key");
    // Without an atlas or map window, the submit reports the error and closes the dialog instead
    // of leaving it open.
    dialog->OnSubmit();
    EXPECT_EQ(ShownMessage(), "No map found.");
    EXPECT_EQ(ShownMessageTitle(), "Add Marker");
    EXPECT_FALSE(IsOpen(dialog));
    EXPECT_TRUE(Sent().empty());
}

// A new screen size centres the dialog (x = W/2 - width/2, y = H/2 - height/2), its name field
// with it.
TEST_F(MarkerDialog, ANewScreenSizeCentresTheDialog) {
    Marker* dialog = OpenDialog();
    // 161/2 truncates to 80 and 240/2 is 120, so the dialog lands at 432,180. The name field keeps
    // its 28,47 offset.
    dialog->Place(1024, 600);
    EXPECT_EQ(dialog->x, 512 - 80);
    EXPECT_EQ(dialog->y, 300 - 120);
    EXPECT_EQ(dialog->nameInput->x, dialog->x + 28);
    EXPECT_EQ(dialog->nameInput->y, dialog->y + 47);
}

TEST_F(MarkerDialog, TheNameFieldFollowsADrag) {
    Marker* dialog = OpenDialog();
    // A press at 20,5 falls in the dialog's top strip and starts a drag.
    dialog->OnMouseDown(dialog->x + 20, dialog->y + 5);
    ASSERT_EQ(dialog->dragging, 1);
    // A drag far off screen is stopped at 5,5, and the name field moves by the same amount.
    dialog->OnDrag(-500, -500);
    EXPECT_EQ(dialog->x, 5);
    EXPECT_EQ(dialog->y, 5);
    EXPECT_EQ(dialog->nameInput->x, 5 + 28);
    EXPECT_EQ(dialog->nameInput->y, 5 + 47);
}

}  // namespace
