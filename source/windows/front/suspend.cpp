/*
 * Builds the suspended-server notice with "logout" and close buttons, both of which ask Core to
 * confirm a logout. Each frame it draws a waiting text whose trailing dots follow the frame time.
 */
#include "windows/front/suspend.h"

#include "core/core.h"
#include "render/font.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {
constexpr uint32_t TextColour = 0xE0E0E0E0;
constexpr uint64_t MsPerDot = 250;
constexpr uint64_t DotCycleMs = 1000;
const DialogDescriptor& Descriptor =
    Dialog::Register(ServerNoticeDescriptor(Suspend::TypeId, "Server Suspended"));
}  // namespace

Suspend::Suspend(Core* core) : ServerNotice(core, Descriptor) { Build(); }

void Suspend::Build() {
    ServerNotice::Build();
    AddPushButton(width - 66, height - 28, ButtonId::Logout, "logout");
    AddCloseButton();
}

std::string Suspend::WaitingText(uint64_t frameTimeMs) {
    // The dots cycle from 0 to 3 each second: at 1,730 ms, 730 / 250 gives 2 dots.
    const uint64_t dots = frameTimeMs % DotCycleMs / MsPerDot;
    return "Please wait while the server is being updated" + std::string(dots, '.');
}

void Suspend::DrawLive() {
    if (font) font->DrawText(x + 32, y + 52, WaitingText(core->frameTimeMs), TextColour);
}

void Suspend::OnCommand(Button* button) {
    // Any other button id is ignored, so the notice stays open until the server closes it.
    if (button->id == ButtonId::Logout || button->id == ButtonId::Close) core->ConfirmLogout();
}
