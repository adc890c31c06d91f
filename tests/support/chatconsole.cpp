/*
 * Opens a Console as the Core's console window and finds its channels by id; ChannelOf gives
 * nullptr when the console window is no Console.
 */
#include "support/chatconsole.h"

#include "core/core.h"
#include "windows/game/channel.h"
#include "windows/game/console.h"

Console* OpenConsole(Core* core) {
    auto* console = new Console(core);
    core->consoleWindow = core->AddWindow(console);
    console->OnOpen();
    return console;
}

Channel* ChannelOf(Core* core, unsigned id) {
    auto* console = dynamic_cast<Console*>(core->consoleWindow);
    return console ? console->FindChannel(id) : nullptr;
}
