// The game-state messages of the dialogs the server opens and closes: books, the trade with the
// other player's request, brewing and crafting; and the use-with mode it arms for the next click.
// The windows they reach are looked up by type: the message is read whole either way.
#include <string>

#include "assets/xtea.h"
#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/dialogs/book.h"
#include "windows/dialogs/brew.h"
#include "windows/dialogs/trade.h"
#include "windows/game/action.h"
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/notification.h"
#include "world/world.h"

void Protocol::open_book() {
    const uint32_t bookId = inBuffer.GetU32();
    uint32_t words[4];
    for (uint32_t& word : words) word = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    uint8_t key[XteaKeySize];
    XteaKeyFromWords(words, key);
    Book::Open(core, bookId, key);
}

void Protocol::trade_opened() {
    const std::string partner = inBuffer.GetString();
    if (inBuffer.Failed()) return;
    RemoveOpenWindow(WindowType::Trade);
    core->AddWindow(new Trade(core, partner));
}

void Protocol::trade_request() {
    const uint32_t id = inBuffer.GetU32();
    const Creature* creature = core->world ? core->world->GetCreature(id) : nullptr;
    if (inBuffer.Failed() || !creature) return;
    core->AddNotification(NoteSocial, creature->name + " wants to trade with you.");
    auto* menu =
        new Action(core, nullptr,
                   ServerMenuTitle(creature->name, MakeColorCode(170, 224, 170, 224), "Trade"), id);
    menu->AddEntry(ActionCode::StartTrading, "Start trading");
    menu->AddEntry(ActionCode::RejectTrade, "Reject trade");
    OpenServerMenu(menu);
}

void Protocol::trade_accepted() {
    if (auto* trade = core->Find<Trade>()) trade->partnerAccepted = 1;
}

// The end of a trade, like that of a brewing or a crafting, closes the split window with the
// trade window; without one it leaves the split window alone.
void Protocol::trade_ended() { RemoveWindowThenSplit(WindowType::Trade); }

// A second open message replaces the window of its kind, as the trade, the bank and the shop do:
// the container and close messages reach one window only.
void Protocol::brew_opened() {
    RemoveOpenWindow(WindowType::Brew);
    core->AddWindow(new Brew(core));
}

void Protocol::craft_opened() {
    RemoveOpenWindow(WindowType::Craft);
    core->AddWindow(new Craft(core));
}

void Protocol::brew_closed() { RemoveWindowThenSplit(WindowType::Brew); }
void Protocol::craft_closed() { RemoveWindowThenSplit(WindowType::Craft); }

// Arms the next click as the menu's "Use with.." does; nothing is taken as held by it.
void Protocol::use_with_mode() {
    core->inputModes[InputUseWith] = 1;
    core->inputModes[InputClickArmed] = 1;
    core->SetCursor(CrossCursor);
}
