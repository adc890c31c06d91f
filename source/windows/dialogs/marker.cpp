/*
 * Lets the player pick a marker icon from a grid and give it a name, then hands kind and name to
 * the open world map window. The map adds a marker at the screen point given at construction or,
 * after EditMarker, changes an existing one. A click on a cell selects it and may fill the name
 * field with that icon's name, and Draw adds the chosen cell's highlight over the painted grid.
 * Submitting checks that a cell and a name are chosen, sets core->options.smarkers and has the map
 * redraw its marker layer before the dialog closes.
 */
#include "windows/dialogs/marker.h"

#include <string>

#include "core/core.h"
#include "core/startuptables.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/map.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Side of the square grid in pixels, columns times pitch; both the hit test in OnMouseDown and the
// grid frame use it.
constexpr int32_t GridSide = int32_t(MarkerGridColumns * MarkerCellPitch);  // 95
constexpr int32_t Pitch = int32_t(MarkerCellPitch);
constexpr int32_t Columns = int32_t(MarkerGridColumns);
constexpr int32_t IconSize = int32_t(MarkerIconSize);
// The cells' top-left inside the dialog, and the icons' inside their cells.
constexpr int32_t GridX = 33, GridY = 85;
// Offset of each icon from its cell's corner in PaintContent; the highlight in Draw starts at the
// cell's corner itself.
constexpr int32_t IconInset = 1;
// A name of up to 48 characters, typed in name format.
constexpr uint32_t MaxNameLength = 48;
// As wide as the grid frame drawn in PaintContent (GridSide + 10), so field and frame line up.
constexpr WindowRect NameRect = {28, 47, GridSide + 10, 18};
constexpr uint32_t White = 0xFFFFFFFF;
constexpr char Title[] = "Add Marker";
// The dialog is sized from the grid: GridSide + 66 wide and GridSide + 145 tall.
const DialogDescriptor& Descriptor =
    Dialog::Register({Title, Marker::TypeId, GridSide + 66, GridSide + 145, FontId::Text, 0, 1});

}  // namespace

// The point is stored unsigned because Map::AddMarker takes it that way.
Marker::Marker(Core* core, int32_t screenX, int32_t screenY)
    : Dialog(core, Descriptor), screenX(uint32_t(screenX)), screenY(uint32_t(screenY)) {
    Build();
}

void Marker::Build() {
    Dialog::Build();
    // A rebuilt dialog starts in add mode with no cell chosen; editId is left alone, but it is
    // only read while editing is set.
    editing = 0;
    selected = -1;
    // The name stays as typed: a marker may read "NPC camp" or "Lake 2".
    nameInput = Hold(new Input(core, this, MaxNameLength, NameRect, 0));
    // Captioned "add"; EditMarker relabels it "save".
    AddPushButton(width - 66, height - 28, ButtonId::Yes, "add");
    AddCloseButton();
}

void Marker::PaintContent() {
    PaintBoxBackground();
    render->DrawFrame1(GridX - 5, GridY - 5, GridSide + 10, GridSide + 9);
    // Cell i sits at column i % Columns and row i / Columns, while its image comes from strip slot
    // MarkerIconOrder[i], so grid order and strip order can differ. With 5 columns of pitch 19,
    // cell 7 is drawn at (2*19+33+1, 1*19+85+1) = (72, 105).
    for (int32_t cell = 0; cell < int32_t(MarkerIconCount); ++cell)
        render->DrawSkinPartTinted((cell % Columns) * Pitch + GridX + IconInset,
                                   (cell / Columns) * Pitch + GridY + IconInset,
                                   int32_t(MarkerIconOrder[cell]) * IconSize, 0, IconSize, IconSize,
                                   White, SkinMarkerIconsImage);
}

// PaintContent works in dialog coordinates; the highlight here adds x and y, since Draw works on
// the screen.
void Marker::Draw() {
    Dialog::Draw();
    if (selected >= 0 && selected < int32_t(MarkerIconCount))
        render->DrawBar(x + GridX + (selected % Columns) * Pitch,
                        y + GridY + (selected / Columns) * Pitch, Pitch, Pitch, White, White);
}

void Marker::OnMouseDown(int32_t mx, int32_t my) {
    // A press in the title band never selects a cell, and it only starts a drag when the dialog is
    // movable.
    if (my < y + titleHeight) {
        if (movable) {
            dragging = 1;
            anchorX = mx - x;
            anchorY = my - y;
        }
        return;
    }
    // Grid-relative press; for example gx 40, gy 30 with pitch 19 gives cell 30/19*5 + 40/19 = 5 +
    // 2 = 7.
    const int32_t gx = mx - x - GridX, gy = my - y - GridY;
    if (gx >= 0 && gx < GridSide && gy >= 0 && gy < GridSide)
        SelectCell(gy / Pitch * Columns + gx / Pitch);
}

// The name field follows the kind until the player types a name of their own.
void Marker::SelectCell(int32_t cell) {
    // The old cell's name is taken before selected changes, so the test can tell whether the field
    // still holds an automatic name.
    const std::string previous = MarkerIconName(selected);
    selected = cell;
    if (nameInput->text.empty() || nameInput->text == previous)
        nameInput->SetText(MarkerIconName(cell));
}

void Marker::OnDrag(int32_t mx, int32_t my) {
    Dialog::OnDrag(mx, my);
    // Keeps the name field in place when the dialog moves.
    nameInput->UpdatePosition();
}

void Marker::Place(int32_t screenWidth, int32_t screenHeight) {
    Dialog::Place(screenWidth, screenHeight);
    // nameInput is null until Build has created it.
    if (nameInput) nameInput->UpdatePosition();
}

void Marker::OnCommand(Button* button) {
    if (button->id == ButtonId::Close) Close();
    else if (button->id == ButtonId::Yes) OnSubmit();
}

void Marker::OnOpen() {
    ListControls();
    core->focusedInput = nameInput;
}

void Marker::Close() { CloseWithControls(); }

// The stored kind is MarkerIconOrder + 1, so the cell is found by searching for that value.
// Without an open map only editId is set and the dialog stays in add mode.
void Marker::EditMarker(int32_t id) {
    editId = id;
    if (auto* map = core->Find<Map>()) {
        const MapLabel marker = map->FindMarker(id);
        for (int32_t cell = 0; cell < int32_t(MarkerIconCount); ++cell) {
            // For example, a marker of icon 4 selects the cell whose MarkerIconOrder entry is 3;
            // with no match, selected keeps its value.
            if (MarkerIconOrder[cell] + 1 == marker.icon) {
                selected = cell;
                break;
            }
        }
        nameInput->SetText(marker.text);
        editing = 1;
        FindButton(ButtonId::Yes)->SetText("save");
    }
    // Runs in both branches, so the name field gets the focus either way.
    OnOpen();
}

void Marker::OnSubmit() {
    // The refusals for a missing cell or name leave the dialog open for another try; only a
    // missing map closes it.
    if (selected < 0) {
        core->ShowMessage(Title, "No marker selected.", 0);
        return;
    }
    const std::string text = nameInput->text;
    if (text.empty()) {
        core->ShowMessage(Title, "No name entered.", 0);
        return;
    }
    auto* map = core->Find<Map>();
    if (!map) {
        core->ShowMessage(Title, "No map found.", 0);
        Close();
        return;
    }
    // One-based kind from the strip slot, the inverse of the lookup in EditMarker.
    const uint8_t kind = uint8_t(MarkerIconOrder[selected] + 1);
    if (editing) map->EditMarker(editId, text, kind);
    else map->AddMarker(screenX, screenY, text, kind);
    core->options.smarkers = 1;
    // The layer is redrawn at once so the change shows without waiting for another redraw.
    map->RenderMarkerLayer();
    Close();
}
