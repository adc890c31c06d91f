#pragma once
#include "windows/toolkit/dialog.h"
#include "windows/toolkit/windowtypes.h"

// The account panel: a column of buttons that each open one account dialog and close the panel.
// With Steam the panel offers the account-name login, without it the new-account dialog. Every
// close writes the settings file.
class Account : public Dialog {
public:
    static constexpr uint32_t TypeId = WindowType::Account;
    explicit Account(Core* core);
    ~Account() override;

    void Build() override;
    void OnSubmit() override;
    void OnCommand(Button* button) override;

private:
    // Opens the dialog above the panel, then closes the panel.
    void OpenInstead(Window* dialog);
};
