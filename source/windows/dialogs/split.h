#pragma once
#include <cstdint>

#include "windows/toolkit/dialog.h"
#include "windows/toolkit/windowtypes.h"

class Input;
class Item;
class Scroll;
class Thing;

// Asks how many items of a stack a move takes: what stays and what moves side by side, a slider
// and a number field. In bulk mode (items picked from a shop) the amount moves in bundles of the
// item's count, and a multiplier field takes several bundles at once.
class Split : public Dialog {
public:
    static constexpr uint32_t TypeId = WindowType::Split;
    static constexpr uint32_t BulkButton = 134;

    // The move kind is handed back to Core::MoveThing on "ok".
    Split(Core* core, Item* source, uint8_t moveKind, bool bulk);
    ~Split() override;

    // Titled by what is chosen: items of a shop or a part of a stack.
    void Build() override;
    // Keeps the field, the slider and the previews in step every frame, then repaints.
    void Paint() override;
    void OnSubmit() override;
    void OnCommand(Button* button) override;
    // Lists the slider and the field and gives the field the keyboard.
    void OnOpen() override;
    // Closes with its controls (Window::CloseWithControls).
    void Close() override;
    bool HitTest(int32_t px, int32_t py) override;

    Item* stayItem = nullptr;
    Item* moveItem = nullptr;
    Item* source;
    Scroll* slider = nullptr;
    uint32_t maximum = 0;
    uint8_t moveKind;
    uint32_t bundle = 1;
    uint8_t multiplier = 1;
    uint8_t bulk;
    uint8_t multiplierShown = 0;
    Input* amountInput = nullptr;
    Input* multiplierInput = nullptr;
    Font* secondFont = nullptr;

private:
    void PaintContent() override;
    // The slider's thumb and arrows, the multiplier's label and the previews.
    void DrawLive() override;
    // The move preview's value: its amount in bulk mode, else its count.
    uint32_t MoveValue() const;
    // Brings the slider, the previews and the fields in line with what was typed or slid since:
    // each frame, and on "ok", so keys handled before the next frame count.
    void ApplyAmount();
    void ShowMultiplier();
    // The held stack is still the one the window was opened for.
    bool SourceUnchanged();

    // Where the stack was held, what was found there and the stack's count then, to find it
    // again on "ok". A sale's amount is chosen on a scratch record of the shop's offer: what is
    // held there is the offer, not the record.
    uint16_t heldX, heldY;
    uint8_t heldZ;
    const Thing* heldThing;
    uint32_t sourceCount;
};
