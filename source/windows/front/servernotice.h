#pragma once
#include <cstdint>

#include "windows/toolkit/dialog.h"

// What the server-crashed and server-suspended notices share: a modal box centred on the client
// area with the standard frame, drawn over the whole screen darkened behind it, from clear to
// half dark over the first 512 ms after the notice was built.
class ServerNotice : public Dialog {
public:
    // The frame of the descriptor, then the build time.
    void Build() override;
    // The darkened screen, then the dialog.
    void Draw() override;

    // The alpha of the black over the screen `elapsedMs` after the notice was built.
    static uint32_t DimmingAlpha(uint64_t elapsedMs);

    // Core's frame time when the notice was built.
    uint64_t builtAt = 0;

protected:
    ServerNotice(Core* core, const DialogDescriptor& descriptor);
};

// The descriptor of a server notice with the given type id and title.
DialogDescriptor ServerNoticeDescriptor(uint32_t typeId, const char* title);
