/*
 * Lets the player choose a shape from the core's outfit list and a palette colour for each of
 * head, body, legs and feet, with a preview item built from the current shape and packed colours.
 * Four toggle buttons pick which part the palette edits. A press on the palette writes that part's
 * colour, repacks the four colours and rebuilds the preview, and the arrow buttons cycle through
 * the shapes with wrap-around. "use" sends shape and colours on the active connection and removes
 * the window; cancel and close remove it without sending.
 */
#include "windows/dialogs/outfit.h"

#include <string>

#include "assets/shape.h"
#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

constexpr int32_t DialogWidth = 259, DialogHeight = 332;
constexpr uint32_t White = 0xFFFFFFFF;
constexpr uint32_t PreviewFill = 0x40000000;
constexpr int32_t PaletteColumns = 8, PaletteRows = 16;
// Names this wide or wider are drawn left-aligned at x 48, narrower ones centred on x 81.
constexpr int32_t NameCentreLimit = 66;

// Head in bits 24-31, feet 16-23, legs 8-15, body 0-7.
uint32_t PackColours(uint8_t head, uint8_t body, uint8_t legs, uint8_t feet) {
    return uint32_t(head) << 24 | uint32_t(feet) << 16 | uint32_t(legs) << 8 | body;
}

const DialogDescriptor& Descriptor =
    Dialog::Register({"Outfit", Outfit::TypeId, DialogWidth, DialogHeight, FontId::Text, 1, 1});

}  // namespace

Outfit::Outfit(Core* core) : Dialog(core, Descriptor) { Build(); }

void Outfit::Build() {
    Dialog::Build();
    // choices keeps its own copy of the allowed shape ids.
    choices = core->outfits;
    const Creature* player = core->player;
    shapeId = player ? player->shapeId : 0;
    colours = player ? player->outfit : 0;
    // Unpacks in the layout PackColours writes.
    head = uint8_t(colours >> 24);
    feet = uint8_t(colours >> 16);
    legs = uint8_t(colours >> 8);
    body = uint8_t(colours);
    // The palette marker starts on the head colour because the head button starts pressed.
    markerIndex = head;
    selectedPart = HeadButton;
    // The search below runs after RebuildPreview, so it looks for the id left after any
    // preview-shape swap. It keeps the last match; with none, choiceIndex stays -1 and a first
    // Right step lands on index 0.
    RebuildPreview();
    choiceIndex = -1;
    for (size_t k = 0; k < choices.size(); ++k)
        if (choices[k] == shapeId) choiceIndex = int32_t(k);

    AddPushButton(12, height - 28, ButtonId::Cancel, "cancel");
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "use");
    AddCloseButton();
    const struct {
        uint32_t id;
        const char* caption;
        int32_t y;
    } parts[] = {{HeadButton, "head", 190},
                 {BodyButton, "body", 208},
                 {LegsButton, "legs", 226},
                 {FeetButton, "feet", 244}};
    // Toggle buttons; only head starts pressed, matching selectedPart.
    for (const auto& part : parts) {
        Button* button = AddPushButton(54, part.y, part.id, part.caption);
        button->toggle = 1;
        button->pressed = part.id == HeadButton;
    }
    AddButton(47, 164, ButtonId::Left, 0, 144, 18, 144, 36, 144, 18, 16, {1, 1, 16, 14}, "", 0, 0);
    AddButton(97, 164, ButtonId::Right, 0, 128, 18, 128, 36, 128, 18, 16, {1, 1, 16, 14}, "", 0, 0);
}

void Outfit::RebuildPreview() {
    // The old preview is dropped first, so an unknown shape leaves none.
    preview.reset();
    // A shape the data does not hold (the ids come from the server) shows no preview.
    const Shape* shape = core->GetShape(shapeId);
    if (!shape) return;
    // shapeId itself takes the preview id, so that is the id Ok sends.
    if (shape->previewShapeId) shapeId = shape->previewShapeId;
    preview = std::make_unique<Item>(core, shapeId, colours, 0, 0, 0, 1, ItemIdle);
}

void Outfit::PaintContent() {
    PaintBoxBackground();
    render->DrawSkinPart(124, 85, 120, 155, 89, 180, SkinAtlasId);
    render->DrawBox(30, 50, 198, 227, 0);
    render->DrawBox(47, 85, 68, 68, 0);
    render->FillRect(47, 85, 68, 68, PreviewFill);
    if (!font || !core->player) return;
    const std::string& playerName = core->player->name;
    if (font->MeasureText(playerName) >= NameCentreLimit) font->DrawText(48, 67, playerName, White);
    else font->DrawTextCentered(81, 67, playerName, White);
}

void Outfit::Draw() {
    DrawFrame();
    // The static parts come from the cached paint, while preview, palette marker and buttons are
    // drawn fresh on top each frame.
    DrawCached([this] { PaintContent(); });
    if (preview) preview->Draw(x + 75, y + 113);
    // Palette columns run right to left: index 10 (column 2, row 1) puts the marker at (x + 178, y
    // + 95).
    render->DrawSkinPart(x + 200 - PaletteCell * (markerIndex % PaletteColumns),
                         y + PaletteY + PaletteCell * (markerIndex / PaletteColumns), 215, 154, 12,
                         12, SkinAtlasId);
    DrawButtons();
}

void Outfit::OnMouseDown(int32_t mx, int32_t my) {
    const int32_t cx = mx - x, cy = my - y;
    // Unlike Marker, the title band drags here without checking movable.
    if (cx >= 0 && cx < width && cy >= 0 && cy < titleHeight) {
        dragging = 1;
        anchorX = cx;
        anchorY = cy;
        return;
    }
    // Column counts from the left but the index from the right, mirroring Draw: a press at cx 125,
    // cy 90 is column 0, row 0, index 7.
    const int32_t column = (cx - PaletteX) / PaletteCell, row = (cy - PaletteY) / PaletteCell;
    if (cx < PaletteX || cy < PaletteY || column >= PaletteColumns || row >= PaletteRows) return;
    markerIndex = uint8_t(row * PaletteColumns + PaletteColumns - 1 - column);
    PartColour(selectedPart) = markerIndex;
    colours = PackColours(head, body, legs, feet);
    RebuildPreview();
}

// Returns a reference so callers write the part's colour through it; any id that is not body, legs
// or feet maps to head.
uint8_t& Outfit::PartColour(uint32_t part) {
    switch (part) {
        case BodyButton: return body;
        case LegsButton: return legs;
        case FeetButton: return feet;
        default: return head;
    }
}

void Outfit::OnSubmit() { Close(); }

// Removes the window without sending anything.
void Outfit::Close() { core->RemoveWindow(this); }

// Wraps both ways: with 3 choices, index 2 plus 1 becomes 0, and index 0 minus 1 becomes 2.
void Outfit::StepChoice(int32_t step) {
    if (choices.empty()) return;
    const int32_t count = int32_t(choices.size());
    choiceIndex += step;
    if (choiceIndex < 0) choiceIndex = count - 1;
    if (choiceIndex >= count) choiceIndex = 0;
    shapeId = choices[size_t(choiceIndex)];
    RebuildPreview();
}

// Every other button loses its pressed state, and the palette marker moves to the newly selected
// part's colour.
void Outfit::SelectPart(Button* pressed) {
    pressed->pressed = 1;
    for (Button* button : buttons)
        if (button != pressed) button->pressed = 0;
    selectedPart = pressed->id;
    markerIndex = PartColour(selectedPart);
}

void Outfit::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
        case ButtonId::Cancel: core->RemoveWindow(this); return;
        case ButtonId::Left: StepChoice(-1); return;
        case ButtonId::Right: StepChoice(1); return;
        case ButtonId::Ok:
            // The shape id goes out as 16 bits. Without a connection nothing is sent, but the
            // window is still removed.
            if (Protocol* connection = core->activeConnection)
                connection->SendOutfit(uint16_t(shapeId), colours);
            core->RemoveWindow(this);
            return;
        case HeadButton:
        case BodyButton:
        case LegsButton:
        case FeetButton: SelectPart(button); return;
        default: return;
    }
}
