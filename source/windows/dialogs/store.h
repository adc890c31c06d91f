#pragma once
#include "windows/toolkit/dialog.h"
#include "windows/toolkit/windowtypes.h"

class Font;

// The noble-account store: the account's state, the noble days left, and three purchases of
// noble time through the store platform. The server later reports the new number of days.
class Store : public Dialog {
public:
    static constexpr uint32_t TypeId = WindowType::Store;
    // The purchase buttons' ids: this one and the next two.
    static constexpr uint32_t FirstPurchaseButton = 99;

    explicit Store(Core* core);

    void Build() override;
    void OnSubmit() override;
    void OnCommand(Button* button) override;

    Font* smallFont = nullptr;

private:
    void PaintContent() override;
};
