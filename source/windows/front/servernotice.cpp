/*
 * Gives the server notices their descriptor and the screen dimming. Build records Core's frame
 * time. Each Draw then fills the whole client area with black, whose alpha grows with the time
 * since that moment, and draws the dialog on top.
 */
#include "windows/front/servernotice.h"

#include "core/core.h"
#include "render/render.h"

namespace {

constexpr int32_t Width = 335;
constexpr int32_t Height = 120;
// The dimming reaches half dark at this age and stays there.
constexpr uint64_t FullDimmingMs = 512;
constexpr uint32_t FullDimmingAlpha = 0x80;
constexpr uint64_t MsPerAlphaStep = 4;

}  // namespace

DialogDescriptor ServerNoticeDescriptor(uint32_t typeId, const char* title) {
    // Every notice is 335 by 120; the final 0 makes it not movable, as the movable argument does
    // for settings pages.
    return {title, typeId, Width, Height, FontId::Text, 1, 0};
}

ServerNotice::ServerNotice(Core* core, const DialogDescriptor& descriptor)
    : Dialog(core, descriptor) {}

uint32_t ServerNotice::DimmingAlpha(uint64_t elapsedMs) {
    if (elapsedMs >= FullDimmingMs) return FullDimmingAlpha;
    // One alpha step every 4 ms, so 100 ms gives 25. At 512 ms the ramp would reach 128, which
    // equals the cap 0x80, so it meets the cap without a jump.
    return static_cast<uint32_t>(elapsedMs / MsPerAlphaStep);
}

void ServerNotice::Build() {
    Dialog::Build();
    builtAt = core->frameTimeMs;
}

void ServerNotice::Draw() {
    const uint32_t alpha = DimmingAlpha(core->frameTimeMs - builtAt);
    render->FillRect(0, 0, static_cast<int32_t>(core->display.clientWidth),
                     static_cast<int32_t>(core->display.clientHeight), alpha << 24);
    Dialog::Draw();
}
