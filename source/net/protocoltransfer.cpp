// Moving to another game server: the old connection learns where to go (op 245) and when the
// move is done (op 246); the new connection proves itself to the new server with the transfer key
// and token, then runs in game under that key.
#include <string>
#include <vector>

#include "assets/xtea.h"
#include "core/core.h"
#include "net/loginblock.h"
#include "net/protocol.h"
#include "world/notification.h"
#include "world/world.h"

namespace {

const uint8_t TransferOp = 245;
const uint8_t TransferDoneOp = 246;

}  // namespace

void Protocol::transfer_init() {
    const std::string host = inBuffer.GetString();
    const uint16_t port = inBuffer.GetU16();
    const uint32_t token = inBuffer.GetU32();
    uint32_t words[4];
    for (uint32_t& word : words) word = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    core->AddNotification(NoteAlert, "Client: Transfer init");
    core->transfer.host = host;
    core->transfer.port = port;
    core->transfer.token = token;
    XteaKeyFromWords(words, core->transfer.key.data());
    core->Connect(1);
}

void Protocol::Transfer() {
    core->AddNotification(NoteAlert, "Client: initiate transfer network");
    messageCounter = 0;
    state = StateLogin;
    closed = 0;
    encrypted = 0;
    const char* failure = nullptr;
    if (!initialse(core->hwnd, SocketMessage()))
        failure = "Transfer: unable to initialise transfer network listener";
    else if (!ConnectTo(core->transfer.port, core->transfer.host))
        failure = "Transfer: unable to connect to tansfer host";
    if (!failure) return;
    // The game goes on over the old connection; this one is let go, so that a later move finds
    // its slot free.
    core->AddNotification(NoteAlert, failure);
    core->CloseConnection(kind);
}

void Protocol::SendTransferHello() {
    SetSessionKey(core->transfer.key);
    std::vector<uint8_t> plaintext(sessionKey.begin(), sessionKey.end());
    for (int shift = 0; shift < 32; shift += 8)
        plaintext.push_back(uint8_t(core->transfer.token >> shift));
    SendLoginBlock(TransferOp, plaintext);
    if (closed) return;
    state = StateGame;
    encrypted = 1;
    core->AddNotification(NoteSocial, "Client: flush transfer data (wait for repsonse)");
}

void Protocol::transfer_done() {
    // The move ends on the active connection, and only to a new one that has said its hello.
    Protocol* next = kind == 1 ? core->connection2 : core->connection1;
    if (core->activeConnection != this || !next || next->closed || next->state != StateGame) {
        core->OnDisconnect("Transfer failed: no connection to the new server.");
        return;
    }
    core->AddNotification(NoteAlert, "Client: Transfer done");
    Send(TransferDoneOp);
    if (closed) return;  // the send failed and ended the game
    // Pings sent here are never answered.
    core->latency.pingOutstanding = 0;
    core->latency.pingTimes.clear();
    core->SwitchActiveConnection();
    core->AddNotification(NoteSocial, "Client: Transfer close connection");
    core->CloseConnection(kind);
}
