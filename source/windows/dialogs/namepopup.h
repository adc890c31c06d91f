#pragma once
#include <cstdint>
#include <string>

#include "windows/dialogs/inputdialog.h"

class Protocol;

// The small popup that asks for one name and sends one request with it. The members differ in
// their descriptor (window type, title), button caption and request; the checks and the layout
// are shared.
class NamePopup : public InputDialog {
public:
    void Build() override;
    // Checks the name, sends the request and closes, also after a refusal.
    void OnSubmit() override;
    void OnCommand(Button* button) override;

protected:
    NamePopup(Core* core, const DialogDescriptor& descriptor, std::string caption);
    virtual void SendRequest(Protocol& connection, const std::string& name) = 0;

private:
    std::string caption;
};

// The descriptor of a name popup with the given type id and title.
DialogDescriptor NamePopupDescriptor(uint32_t typeId, const char* title);
