// The Steam login (connect kinds 5 and 6) and the store's purchases: the two exchanges of a
// connection that wait for Steam's answer.
#include "core/core.h"
#include "net/loginblock.h"
#include "net/protocol.h"
#include "net/sessioncallback.h"
#include "net/steam.h"
#include "windows/game/paneltop.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// The same text serves as the disconnect reason and as the status line.
const char* const AuthorisationFailed = "Steam Authorisation Failed";
// The identity the game server checks the ticket against.
const char* const TicketIdentity = "gameserver";
const uint8_t SteamLogin = 8;
// Sent instead of SteamLogin when the connect kind is 6. That message also carries the login name
// in its block.
const uint8_t SteamLink = 9;
const uint8_t StorePurchase = 225;
const uint8_t StoreAuthorisation = 226;

}  // namespace

void Protocol::RequestSteamTicket() {
    SteamUser* user = Steam::User();
    // A zero handle, from a missing user or a failed ticket, ends the connection. Otherwise any
    // earlier pending callback is replaced by a new one, which collects Steam's answer.
    ticketHandle = user ? user->GetAuthTicketForWebApi(TicketIdentity) : 0;
    if (ticketHandle == 0) {
        core->OnDisconnect(AuthorisationFailed);
        return;
    }
    delete pending;
    pending = new SessionCallback(core);
    ClearPending();
}

void Protocol::OnSteamCallback(WPARAM, LPARAM lParam) {
    if (!pending) {
        core->ShowStatus("Veltor", "Steam Callback Error.");
        return;
    }
    // lParam picks which answer arrives. The pending callback is deleted and cleared in every
    // case, even for an lParam matching neither answer.
    if (lParam == SessionCallback::TicketAnswer) SendSteamLogin(*pending);
    else if (lParam == SessionCallback::PurchaseAnswer) SendStoreAuthorisation(*pending);
    delete pending;
    pending = nullptr;
}

void Protocol::SendSteamLogin(const SessionCallback& answer) {
    ticketPending = 1;
    SteamUser* user = Steam::User();
    if (answer.ticketResult != 1 || !answer.ticket || !user) {
        core->ShowStatus("Veltor", AuthorisationFailed);
        return;
    }
    // The session key has to be set before enciphering, because the login block carries it.
    SetSessionKey(MakeSessionKey(core->login.password, challenge));
    const bool linking = core->login.connectKind == 6;
    uint8_t block[LoginBlockSize];
    if (!EncipherLoginBlock(LoginPlaintext(sessionKey, linking ? core->login.loginName : ""),
                            block)) {
        core->OnDisconnect("Encryption error.");
        return;
    }
    NetworkMessage message;
    // Layout: kind byte, 64-bit Steam id, the C string "en", the ticket length as u16, the ticket
    // bytes, then the enciphered block.
    message.AddByte(linking ? SteamLink : SteamLogin);
    message.AddU64(user->GetSteamID());
    message.AddCString("en");
    message.AddU16(uint16_t(answer.ticket->size()));
    for (uint8_t byte : *answer.ticket) message.AddByte(byte);
    for (uint8_t byte : block) message.AddByte(byte);
    flush(message);
}

void Protocol::SendStorePurchase(uint32_t days) {
    Send(StorePurchase, days);
    delete pending;
    // The new pending callback collects the purchase answer. OnSteamCallback then sends the
    // authorisation from it.
    pending = new SessionCallback(core);
}

void Protocol::SendStoreAuthorisation(const SessionCallback& answer) {
    Send(StoreAuthorisation, answer.orderId, answer.authorised);
}

// The server's count of the player's noble days, which a purchase raises.
void Protocol::noble_days() {
    const uint32_t days = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    // The message appears only when the count rose. For example, 10 to 40 shows it, while 40 to 39
    // is stored silently.
    if (days > core->nobleDaysLeft)
        core->ShowMessage("Store", "Congratulations! You've purchased extra noble days.", 0);
    core->nobleDaysLeft = days;
    core->MarkWindowsDirty(WindowType::Store);
    UpdateHouseWarning(*core);
}
