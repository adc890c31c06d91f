/*
 * Shows the server-crash notice and carries the player's answer back. Build adds a logout button
 * at the bottom left and a proceed button at the bottom right to the notice's base layout.
 * PaintContent centres the question in the face. OnCommand sends Logout to the core's logout
 * confirmation, while Yes and Close both send the proceed answer over the active connection.
 */
#include "windows/front/crash.h"

#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(ServerNoticeDescriptor(Crash::TypeId, "Server Crashed"));
}  // namespace

Crash::Crash(Core* core) : ServerNotice(core, Descriptor) { Build(); }

void Crash::Build() {
    ServerNotice::Build();
    AddPushButton(12, height - 28, ButtonId::Logout, "logout");
    AddPushButton(width - 66, height - 28, ButtonId::Yes, "proceed");
    AddCloseButton();
}

void Crash::PaintContent() {
    Dialog::PaintContent();
    // Without a font the question is left out and the buttons still show.
    if (font)
        font->DrawTextCentered(width / 2, 52, "The server crashed, do you want to proceed?",
                               BoxTextColour);
}

void Crash::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Logout: core->ConfirmLogout(); return;
        case ButtonId::Yes:
        // Closing counts as an answer, so the notice never goes away without telling the server to
        // go on.
        case ButtonId::Close: Proceed(); return;
        default: return;
    }
}

// The answer goes out although the game is halted; the halt stands again afterwards.
void Crash::Proceed() {
    // With no active connection nothing is sent and the click has no effect.
    if (Protocol* connection = core->activeConnection) connection->SendCrashProceed();
}
