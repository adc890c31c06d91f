#pragma once
#include <cstdint>

#include "windows/front/servernotice.h"
#include "windows/toolkit/windowtypes.h"

// The notice of a crashed server: the player logs out or tells the server to go on ("proceed",
// as the close button does). It stays open until the client leaves the game.
class Crash : public ServerNotice {
public:
    static constexpr uint32_t TypeId = WindowType::Crash;
    explicit Crash(Core* core);

    void Build() override;
    void OnCommand(Button* button) override;

private:
    void PaintContent() override;
    void Proceed();
};
