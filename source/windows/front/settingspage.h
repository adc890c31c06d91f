#pragma once
#include <cstdint>
#include <string>

#include "windows/toolkit/dialog.h"

// What every page of the settings window shares: a modal window centred on the client area,
// painted with the dialog face (frame, title band, sunken box, centred title), the standard
// buttons of the pages, and the controls (text inputs, lists) that live as windows of their own
// above the page while it is open. Pages move by replacement: the next page is added and the
// current one removed in the same command, so one settings page is open at a time. In the base
// "ok" and Enter lead to the page `Back` names; the close button removes the page only.
class SettingsPage : public Dialog {
public:
    static constexpr uint32_t DefaultButton = 35;
    static constexpr uint32_t LabelColour = BoxTextColour;
    static constexpr uint32_t HeadingColour = 0xFFFFFFFF;

    // Closes with its controls (Window::CloseWithControls).
    void Close() override;
    void OnSubmit() override;
    void OnCommand(Button* button) override;

protected:
    SettingsPage(Core* core, const DialogDescriptor& descriptor);

    // The window "ok" and Enter open in the page's place: the settings hub, unless the page
    // names another.
    virtual Window* Back();

    // The menu button of row `row` in the middle column: (w / 2 - 44, 57 + 28 row).
    Button* AddPageButton(int32_t row, uint32_t id, std::string caption);
    // "ok" (34) at the bottom right.
    Button* AddOkButton();
    // A small button at the bottom left ("default", "network").
    Button* AddLeftButton(uint32_t id, std::string caption);
    // A check box whose tick is `ticked`; its click area reaches `hitWidth` pixels to the right.
    Button* AddCheckBox(int32_t bx, int32_t by, uint32_t id, uint8_t ticked, int32_t hitWidth);
    // Adds the next window, calls its OnOpen, then removes (deletes) this page: the caller must
    // not touch the page afterwards.
    void HandOver(Window* next);
};

// The descriptor of a settings page with the given type id, title, size and movability.
DialogDescriptor SettingsPageDescriptor(uint32_t typeId, const char* title, int32_t width,
                                        int32_t height, uint8_t movable);
