#pragma once
#include "windows/dialogs/namepopup.h"
#include "windows/toolkit/windowtypes.h"

// The popup that invites a player into the player's guild by name.
class Guildpop : public NamePopup {
public:
    static constexpr uint32_t TypeId = WindowType::Guildpop;
    explicit Guildpop(Core* core);

protected:
    void SendRequest(Protocol& connection, const std::string& name) override;
};
