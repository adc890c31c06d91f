#pragma once
#include "windows/dialogs/namepopup.h"
#include "windows/toolkit/windowtypes.h"

// The popup that invites a player into the party by name.
class Partypop : public NamePopup {
public:
    static constexpr uint32_t TypeId = WindowType::Partypop;
    explicit Partypop(Core* core);

protected:
    void SendRequest(Protocol& connection, const std::string& name) override;
};
