/*
 * Asks how much of a held stack a move takes. The constructor records where the stack was held
 * (core->drag.useItemX/Y/Z), the thing found there and the stack's count, then works out the
 * maximum. Build makes two preview items, a slider and a number field. Every Paint runs
 * ApplyAmount, which turns what was typed into a slider position, then turns the slider into
 * preview values and rewrites the field. OnSubmit checks that the stack is still the one held,
 * stores the count and multiplier in core->drag, and then either asks the shop to confirm a sale
 * or calls Core::MoveThing.
 */
#include "windows/dialogs/split.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/core.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/shop.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/itemgrid.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/itemplace.h"

namespace {

// The window grows to MultiplierHeight and the ok button moves to OkMultiplierY once the
// multiplier field is shown.
constexpr int32_t Width = 218, Height = 197, MultiplierHeight = 257, OkMultiplierY = 229;
constexpr uint32_t MaxStockShown = 1000, MaxMultiplier = 30;
// The top of the two preview cells: what stays, and what moves.
constexpr int32_t PreviewTop = 58;
constexpr uint32_t LabelColour = 0xE0E0E0E0;

const DialogDescriptor& Descriptor =
    Dialog::Register({nullptr, Split::TypeId, Width, Height, FontId::Small, 1, 0});

// A null field gives 0, and so does text that does not start with digits.
uint32_t ReadNumber(const Input* input) {
    return input ? uint32_t(std::strtoul(input->text.c_str(), nullptr, 10)) : 0;
}

}  // namespace

// Bulk mode is turned off when the held place is a shop offer, even when the caller asked for it.
Split::Split(Core* core, Item* source, uint8_t moveKind, bool bulk)
    : Dialog(core, Descriptor),
      source(source),
      moveKind(moveKind),
      bulk(bulk && !ItemPlace::IsShopOffer(core->drag.useItemX, core->drag.useItemY)),
      heldX(core->drag.useItemX),
      heldY(core->drag.useItemY),
      heldZ(core->drag.useItemZ),
      heldThing(core->FindDraggedThing(heldX, heldY, heldZ)),
      sourceCount(source->count) {
    if (this->bulk) {
        // A bundle of 0 counts as 1.
        bundle = std::max<uint32_t>(source->count, 1);
        // The amount is capped at 1000, then divided into whole bundles: an amount of 250 with a
        // count of 20 gives 12, and an amount of 5000 gives 50.
        maximum = std::min<uint32_t>(source->amount, MaxStockShown) / bundle;
    } else {
        maximum = source->count;
    }
    Build();
}

// Both previews are owned by this window.
Split::~Split() {
    delete stayItem;
    delete moveItem;
}

void Split::Build() {
    Dialog::Build();
    name = bulk || ItemPlace::IsShopOffer(heldX, heldY) ? "Select items" : "Split stack";
    // Build can run again, so the old previews are freed first.
    delete stayItem;
    delete moveItem;
    // These starting values match OnOpen's slider: in bulk mode one bundle moves and the rest
    // stays, and otherwise the whole stack moves.
    stayItem =
        new Item(core, source->shapeId, source->subId, 0, 0, 0, bulk ? source->count : 0, ItemIdle);
    moveItem = new Item(core, source->shapeId, source->subId, 0, 0, 0,
                        bulk ? source->count : maximum, ItemIdle);
    if (bulk) {
        stayItem->amount = uint16_t(maximum > 0 ? (maximum - 1) * bundle : 0);
        moveItem->amount = uint16_t(bundle);
    }
    secondFont = core->GetFont(FontId::Text);
    // The limit sets the field's width and digits: 250 gives 3 digits and a width of 30.
    const uint32_t limit = bulk ? std::max<uint32_t>(maximum, source->amount) : maximum;
    const int32_t inputWidth = limit < 100 ? 26 : limit < 1000 ? 30 : 32;
    const uint32_t digits = limit < 100 ? 2 : limit < 1000 ? 3 : 4;
    slider = Hold(new Scroll(core, this, 33, 120, Width - 66, 1, int32_t(maximum) + 1, 1, 0));
    std::string shown = std::to_string(moveItem->count);
    // In bulk mode the field starts at the bundle's amount only for small bundles of small stock:
    // a bundle of 5 with an amount of 300 shows "5", while a bundle of 20 shows the capped stock.
    if (bulk)
        shown = std::to_string(bundle <= 9 && source->amount < 500
                                   ? uint32_t(moveItem->amount)
                                   : std::min<uint32_t>(source->amount, MaxStockShown));
    amountInput = Hold(new Input(core, this, digits,
                                 {Width / 2 - inputWidth / 2, 67, inputWidth, 18}, shown, 0, 1));
    multiplierShown = 0;
    multiplier = 1;
    if (bulk) AddPushButton(12, Height - 28, BulkButton, "bulk");
    AddPushButton(Width - 66, Height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
}

void Split::OnOpen() {
    if (bulk) slider->SetPosition(1);
    else slider->ScrollToEnd();
    ListControls();
    // The field takes the keyboard with all its text selected, so the first key replaces it.
    core->focusedInput = amountInput;
    amountInput->selectionStart = 0;
    amountInput->selectionEnd = int32_t(amountInput->text.size());
}

uint32_t Split::MoveValue() const { return bulk ? moveItem->amount : moveItem->count; }

void Split::ApplyAmount() {
    uint32_t typed = ReadNumber(amountInput);
    // With bundles, anything above 1000 keeps its remainder and a nonzero value below one bundle
    // is multiplied by ten: with a bundle of 20, "2" becomes 20 and 1500 becomes 500.
    if (bundle > 1) {
        if (typed > MaxStockShown) typed %= MaxStockShown;
        if (typed != 0 && typed < bundle) typed *= 10;
    }
    // The slider moves only when the typed value differs from the preview, and bulk values round
    // up to whole bundles: 45 with a bundle of 20 gives position 3.
    if (typed != MoveValue())
        slider->SetPosition(int32_t(bulk ? (typed + bundle - 1) / bundle : typed));
    const uint32_t p = uint32_t(std::clamp<int32_t>(slider->position, 0, int32_t(maximum)));
    // With a maximum of 12, a bundle of 20 and position 3, the move preview shows 60 and the stay
    // preview shows 180.
    if (bulk && p * bundle != moveItem->amount) {
        moveItem->amount = uint16_t(p * bundle);
        moveItem->count = p * bundle;
        moveItem->Refresh(0);
        stayItem->amount = uint16_t(maximum * bundle - p * bundle);
    } else if (!bulk && p != moveItem->count) {
        moveItem->count = p;
        moveItem->Refresh(0);
        stayItem->count = maximum - p;
        stayItem->Refresh(0);
    }
    // The field is rewritten with the applied value, so a typed 45 turns into 60.
    amountInput->SetText(std::to_string(MoveValue()));
    if (multiplierShown) {
        // The multiplier is limited to as many moves as the stock allows, and to at most 30: an
        // amount of 250 with a move count of 60 allows 4.
        const uint32_t limit =
            std::min(moveItem->count ? source->amount / moveItem->count : 0, MaxMultiplier);
        multiplierInput->SetText(std::to_string(std::min(ReadNumber(multiplierInput), limit)));
    }
}

void Split::Paint() {
    // ApplyAmount runs first so the frame paints values that are already in step.
    ApplyAmount();
    Dialog::Paint();
}

void Split::PaintContent() {
    PaintBoxBackground();
    for (const int32_t cellX : {33, width - 81}) render->DrawFrame3Edges(cellX, 52, 48, 48);
    if (multiplierShown) render->DrawBox(33, 156, width - 66, 40, 0);
    render->DrawSkinPart(47, 120, 244, 304, 3, 18, SkinAtlasId);
    render->DrawSkinPartTiled(50, 120, width - 97, 18, 0, 0, 248, 304, 2, 18, SkinAtlasId);
    render->DrawSkinPart(width - 50, 120, 251, 304, 3, 18, SkinAtlasId);
}

void Split::DrawLive() {
    // The slider's thumb and arrows, and the steps of a held arrow.
    slider->OnMouseMove(x, y);
    if (bulk && multiplierShown && secondFont)
        secondFont->DrawText(x + 49, y + height - 85, "Stack amount", LabelColour);
    const struct {
        Item* item;
        int32_t cellX;
    } previews[] = {{stayItem, 39}, {moveItem, width - 75}};
    for (const auto& preview : previews) {
        // An empty preview keeps a blank cell, such as the stay side when the whole stack moves.
        if ((bulk ? preview.item->amount : preview.item->count) == 0) continue;
        ItemGrid::PaintSlot(render, x + preview.cellX, y + PreviewTop, true);
        ItemGrid::DrawSlotItem(preview.item, x + preview.cellX, y + PreviewTop, font,
                               bulk ? ItemGrid::SlotLabel::Amount : ItemGrid::SlotLabel::Count);
    }
}

void Split::ShowMultiplier() {
    multiplierShown = 1;
    height = MultiplierHeight;
    if (Button* ok = FindButton(ButtonId::Ok)) ok->y = OkMultiplierY;
    // The field starts at "1" with that digit selected, and it takes the keyboard from the amount
    // field.
    multiplierInput = Hold(new Input(core, this, 3, {width - 70, height - 90, 26, 18}, "1", 0, 1));
    core->AddWindow(multiplierInput);
    core->focusedInput = multiplierInput;
    multiplierInput->selectionStart = 0;
    multiplierInput->selectionEnd = 1;
    Refresh();
}

void Split::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close: Close(); break;
        case ButtonId::Ok: OnSubmit(); break;
        case BulkButton:
            // The field is added only once, and later presses do nothing.
            if (bulk && !multiplierShown) ShowMultiplier();
            break;
        default: break;
    }
}

bool Split::SourceUnchanged() {
    // The place, the thing found there and the count must all still match, and a null thing counts
    // as changed.
    return core->drag.useItemX == heldX && core->drag.useItemY == heldY &&
           core->drag.useItemZ == heldZ && heldThing &&
           core->FindDraggedThing(heldX, heldY, heldZ) == heldThing && source->count == sourceCount;
}

void Split::OnSubmit() {
    ApplyAmount();
    if (multiplierShown) {
        // ApplyAmount has just clamped the field to at most 30, so a byte holds the value; an
        // empty field reads as 0.
        multiplier = uint8_t(ReadNumber(multiplierInput));
        if (multiplier == 0) {
            core->ShowMessage("Select items", "Make sure the stack amount is at least 1.", 0);
            return;
        }
    }
    // The server may have taken the stack away or changed it while the window was open.
    if (moveItem->count == 0 || !SourceUnchanged()) {
        Close();
        return;
    }
    core->drag.moveMultiplier = multiplier;
    if (bulk) {
        if (moveItem->amount == 0) {
            Close();
            return;
        }
        // In bulk mode the source's count is overwritten with the chosen amount before the move.
        core->drag.moveCount = moveItem->amount;
        source->count = moveItem->amount;
    } else {
        core->drag.moveCount = moveItem->count;
    }
    if (ItemPlace::IsShopOffer(heldX, heldY)) {
        // A sale moves nothing here: the shop's confirmation reads the count stored in core->drag.
        if (auto* shop = core->Find<Shop>()) shop->AskSellConfirmation();
    } else {
        core->MoveThing(source, false, false, moveKind);
    }
    Close();
}

void Split::Close() { CloseWithControls(); }

bool Split::HitTest(int32_t px, int32_t py) {
    // The window catches clicks on its area except over the slider, or over the field when there
    // is no slider, so those controls get their own clicks.
    if (!Window::HitTest(px, py)) return false;
    Window* inner = slider ? static_cast<Window*>(slider) : amountInput;
    return !(inner && inner->HitTest(px, py));
}
