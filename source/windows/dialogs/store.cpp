/*
 * Shows the noble account's state from core->nobleDaysLeft, next to three purchase buttons and a
 * list of benefits. A purchase button sends a store purchase for 30, 90 or 180 days when a
 * connection exists, shows a message asking for approval in the Steam overlay and closes the
 * window. Ok, close and submit only close it.
 */
#include "windows/dialogs/store.h"

#include <string>

#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// The days each purchase button buys, in button order.
constexpr uint32_t PurchaseDays[] = {30, 90, 180};
// Each button's pictures sit in a 64-pixel column of the skin at x = 448 + 64·i, so the third
// button uses x = 576 at rows 0, 64, 128 and 192.
constexpr int32_t PurchaseButtonSize = 64;
constexpr uint32_t TextColour = 0xE0E0E0E0, White = 0xFFFFFFFF, BoxFill = 0x40000000;

const DialogDescriptor& Descriptor =
    Dialog::Register({"Store", Store::TypeId, 316, 381, FontId::Text, 1, 1});

}  // namespace

Store::Store(Core* core) : Dialog(core, Descriptor) { Build(); }

void Store::Build() {
    Dialog::Build();
    smallFont = core->GetFont(FontId::Small);
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
    // The buttons sit at x = 46, 126 and 206; adding half their 64-pixel width gives 78, 158 and
    // 238, the centres of the "+days" labels below them.
    for (uint32_t i = 0; i < 3; ++i) {
        const int32_t skinX = 448 + int32_t(i) * PurchaseButtonSize;
        Button* purchase =
            AddButton(46 + int32_t(i) * 80, 124, FirstPurchaseButton + i, skinX, 0, skinX, 64,
                      skinX, 128, PurchaseButtonSize, PurchaseButtonSize, {1, 1, 62, 62}, "", 0, 0);
        purchase->SetGeometry(1, skinX, 192, PurchaseButtonSize, PurchaseButtonSize, 1);
    }
}

void Store::PaintContent() {
    PaintBoxBackground();
    render->DrawBox(33, 53, 250, 163, 0);
    render->FillRect(33, 53, 250, 163, BoxFill);
    render->DrawBox(33, 235, 250, 84, 0);
    render->FillRect(33, 235, 250, 84, BoxFill);
    if (!font) return;
    const uint32_t days = core->nobleDaysLeft;
    font->DrawTextCentered(158, 66, "Noble Account", White);
    font->DrawText(46, 86, "Status", TextColour);
    font->DrawText(46, 100, "Days remaining", TextColour);
    // Any nonzero count reads as "Active", and 0 reads as "Expired".
    font->DrawTextRight(270, 86, days != 0 ? "Active" : "Expired", TextColour);
    // Only exactly 1 uses the singular "day".
    font->DrawTextRight(270, 100, std::to_string(days) + (days == 1 ? " day" : " days"),
                        TextColour);
    font->DrawTextCentered(78, 192, "+30 days", TextColour);
    font->DrawTextCentered(158, 192, "+90 days", TextColour);
    font->DrawTextCentered(238, 192, "+180 days", TextColour);
    font->DrawTextCentered(158, 248, "Noble Benefits", White);
    font->DrawText(46, 268, "\x95 World fast-travel via boats", TextColour);
    font->DrawText(46, 282, "\x95 Rent a house", TextColour);
    font->DrawText(46, 296, "\x95 Blessing to prevent death loss", TextColour);
}

void Store::OnSubmit() { core->RemoveWindow(this); }

void Store::OnCommand(Button* button) {
    if (button->id == ButtonId::Close || button->id == ButtonId::Ok) {
        core->RemoveWindow(this);
        return;
    }
    // Ids outside 99 to 101 are ignored.
    if (button->id < FirstPurchaseButton || button->id >= FirstPurchaseButton + 3) return;
    // Button 100 buys PurchaseDays[1], which is 90 days. Without a connection nothing is sent, but
    // the message still appears and the window closes.
    if (core->activeConnection)
        core->activeConnection->SendStorePurchase(PurchaseDays[button->id - FirstPurchaseButton]);
    core->ShowMessage("Store",
                      "Your order has been requested. Please approve the order via the Steam "
                      "overlay.\nIf the Steam overlay does not appear, change your video driver "
                      "to OpenGL.",
                      0);
    core->RemoveWindow(this);
}
