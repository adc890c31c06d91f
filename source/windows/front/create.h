#pragma once
#include <cstdint>

#include "windows/toolkit/dialog.h"
#include "windows/toolkit/windowtypes.h"

class Input;

// The "New Avatar" dialog above the avatar list: a name input in name mode and a gender pair
// (exactly one of male and female is on, and that one is disabled). Submitting a name asks the
// server to create the avatar; the server adds it to the list below.
class Create : public Dialog {
public:
    static constexpr uint32_t TypeId = WindowType::Create;
    static constexpr uint32_t MaleButton = 37;
    static constexpr uint32_t FemaleButton = 38;

    explicit Create(Core* core);

    void Build() override;
    void OnSubmit() override;
    void OnCommand(Button* button) override;
    // Lists the name input and gives it the focus.
    void OnOpen() override;
    // Closes with its controls (Window::CloseWithControls).
    void Close() override;

    void Submit();
    bool IsMale();

    Input* nameInput = nullptr;

private:
    void PaintContent() override;
    // The chosen gender under the dialog's face.
    void DrawLive() override;
    // The pressed button of the pair is on: the other goes off and can be chosen again.
    void ChooseGender(Button* chosen);
};
