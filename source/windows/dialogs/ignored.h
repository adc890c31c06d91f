#pragma once
#include <cstdint>

#include "windows/toolkit/dialog.h"
#include "windows/toolkit/windowtypes.h"

class Input;

// The muted people window: the player's list of muted names with an input to add one and a
// button to remove the selected one. The list is the client's own (Core::muted, kept in the
// settings file); nothing is sent to the server.
class Ignored : public Dialog {
public:
    static constexpr uint32_t TypeId = WindowType::Ignored;
    explicit Ignored(Core* core);

    void Build() override;
    // Enter closes the window; it adds no name.
    void OnSubmit() override;
    // Closes with its controls (Window::CloseWithControls).
    void Close() override;
    void OnCommand(Button* button) override;
    // Lists the list and the input, focuses the input and fills the list from Core::muted.
    void OnOpen() override;

    void AddName();
    void RemoveSelected();

    List* names = nullptr;
    Input* input = nullptr;
};
