#pragma once
#include "windows/toolkit/dialog.h"

class Input;

// A dialog with one text field. The field is a window of its own, held by the dialog: listed
// while the dialog is open, and it goes with the dialog.
class InputDialog : public Dialog {
public:
    // Lists the field and gives it the keyboard.
    void OnOpen() override;
    // Closes with its controls (Window::CloseWithControls).
    void Close() override;
    // The field moves with the dialog.
    void OnDrag(int32_t mx, int32_t my) override;
    void Place(int32_t screenWidth, int32_t screenHeight) override;

    Input* input = nullptr;

protected:
    InputDialog(Core* core, const DialogDescriptor& descriptor);
};
