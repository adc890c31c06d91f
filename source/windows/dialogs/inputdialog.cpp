/*
 * Base for dialogs with one text field. The field is a separate window, so the dialog lists it and
 * focuses it on open, moves it after every drag or placement, and closes it along with itself.
 */
#include "windows/dialogs/inputdialog.h"

#include "core/core.h"
#include "windows/toolkit/input.h"

InputDialog::InputDialog(Core* core, const DialogDescriptor& descriptor)
    : Dialog(core, descriptor) {}

void InputDialog::OnOpen() {
    ListControls();
    core->focusedInput = input;
}

void InputDialog::OnDrag(int32_t mx, int32_t my) {
    Dialog::OnDrag(mx, my);
    // The field keeps its own screen position, so it must be refreshed after the dialog moves or
    // it stays behind.
    if (input) input->UpdatePosition();
}

void InputDialog::Place(int32_t screenWidth, int32_t screenHeight) {
    Dialog::Place(screenWidth, screenHeight);
    if (input) input->UpdatePosition();
}

void InputDialog::Close() { CloseWithControls(); }
