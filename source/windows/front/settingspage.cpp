/*
 * Lays out the controls that settings pages share and handles moving between pages. Buttons are
 * placed from the page's width and height, so every page puts them in the same spots relative to
 * its edges. HandOver adds and opens the next window, then removes this page. Back, the default
 * target of "ok" and Enter, builds a new settings hub. Close removes the page along with its held
 * controls.
 */
#include "windows/front/settingspage.h"

#include <utility>

#include "core/core.h"
#include "windows/front/settings.h"
#include "windows/toolkit/button.h"

namespace {
constexpr int32_t PageButtonHalfWidth = 44;
constexpr int32_t FirstPageButtonY = 57;
constexpr int32_t PageButtonSpacing = 28;
}  // namespace

DialogDescriptor SettingsPageDescriptor(uint32_t typeId, const char* title, int32_t width,
                                        int32_t height, uint8_t movable) {
    return {title, typeId, width, height, FontId::Text, 1, movable};
}

SettingsPage::SettingsPage(Core* core, const DialogDescriptor& descriptor)
    : Dialog(core, descriptor) {}

Button* SettingsPage::AddPageButton(int32_t row, uint32_t id, std::string caption) {
    // A centred column: on the 184-wide hub, row 3 lands at x 92 - 44 = 48 and y 57 + 84 = 141.
    return AddMenuButton(width / 2 - PageButtonHalfWidth,
                         FirstPageButtonY + PageButtonSpacing * row, id, std::move(caption));
}

Button* SettingsPage::AddOkButton() {
    // The top-left corner sits 66 pixels from the right edge and 28 from the bottom, for example
    // (193, 114) on the 259 by 142 network page.
    return AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
}

Button* SettingsPage::AddLeftButton(uint32_t id, std::string caption) {
    return AddPushButton(12, height - 28, id, std::move(caption));
}

Button* SettingsPage::AddCheckBox(int32_t bx, int32_t by, uint32_t id, uint8_t ticked,
                                  int32_t hitWidth) {
    // A 14 by 14 box whose click area starts at the box and runs hitWidth wide, so a click on the
    // label beside it also counts.
    return AddButton(bx, by, id, 65, 236, 65, 236, 79, 236, 14, 14, {0, 0, hitWidth, 14}, "",
                     ticked, 1);
}

// Every page is opened alike: only the pages with controls of their own (video, network, key
// bindings) do anything when opened; the others keep the base's empty OnOpen.
void SettingsPage::HandOver(Window* next) {
    // The next window is added and opened before this page is removed, because removal deletes
    // this object and its core member could no longer be read.
    core->AddWindow(next)->OnOpen();
    core->RemoveWindow(this);
}

// Builds a new hub each time, because the previous hub was removed when it handed over to this
// page.
Window* SettingsPage::Back() { return new Settings(core); }

void SettingsPage::OnSubmit() { HandOver(Back()); }

void SettingsPage::OnCommand(Button* button) {
    if (button->id == ButtonId::Ok) HandOver(Back());
    else if (button->id == ButtonId::Close) core->RemoveWindow(this);
}

void SettingsPage::Close() { CloseWithControls(); }
