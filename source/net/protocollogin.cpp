// The login (state 0) and avatar-selection (state 1) messages of a connection, with the requests
// of both exchanges: the login, a new account, a lost or changed password, and the avatar's
// creation and choice.
#include "assets/shape.h"
#include "core/connectkind.h"
#include "core/core.h"
#include "net/loginblock.h"
#include "net/protocol.h"
#include "windows/front/avatars.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Builds the disconnect text for an unknown opcode: op 9 in state 0 under kind 2 gives "unknown
// header. (9, state: 0, protocol: 2)".
std::string UnknownHeader(uint8_t op, int state, uint32_t kind) {
    return "unknown header. (" + std::to_string(op) + ", state: " + std::to_string(state) +
           ", protocol: " + std::to_string(kind) + ")";
}

}  // namespace

// Each handler reads all of its fields first and acts only when they were all there; a short
// message is reported by the frame dispatcher.
uint8_t Protocol::ParseLogin() {
    // Counted as in the game state, and opcode 0 undoes the count the same way.
    ++messageCounter;
    const uint8_t op = inBuffer.GetByte();
    switch (op) {
        case 0: --messageCounter; break;
        case 1:
            // The challenge is stored before OnConnect because SendLogin and SendChangePassword
            // mix it into the session key.
            challenge = inBuffer.GetU32();
            if (!inBuffer.Failed()) OnConnect();
            break;
        case 2:
            // No body is read; the connection is marked encrypted and moves to avatar selection.
            encrypted = 1;
            state = StateAvatarSelection;
            break;
        case 3: login_reply(); break;
        case 4:
            // These bodies are read only to make sure the message is complete before
            // disconnecting; their values are not used.
            inBuffer.GetU32();
            if (!inBuffer.Failed()) core->OnDisconnect("Ip block");
            break;
        // Nothing follows this opcode, so it disconnects at once.
        case 5: core->OnDisconnect("Timeout"); break;
        case 6:
            inBuffer.GetU32();
            inBuffer.GetU16();
            if (!inBuffer.Failed()) core->OnDisconnect("Invalid login information.");
            break;
        // The three fields are consumed and ignored, and only a complete message disconnects with
        // the update notice.
        case 250:
            inBuffer.GetByte();
            inBuffer.GetString();
            inBuffer.GetString();
            if (!inBuffer.Failed())
                core->OnDisconnect(
                    "Please, download the latest client manually on the Veltor website or via Steam.");
            break;
        default: core->OnDisconnect(UnknownHeader(op, StateLogin, kind)); break;
    }
    return op;
}

uint8_t Protocol::ParseCharacter() {
    ++messageCounter;
    const uint8_t op = inBuffer.GetByte();
    switch (op) {
        case 0: --messageCounter; break;
        case 8: avatar_list(); break;
        case 9: avatar(); break;
        case 10: login_reply(); break;
        // No body; the connection moves to the game state.
        case 11: state = StateGame; break;
        case 12: {
            const std::string text = inBuffer.GetString();
            // The server's text becomes the fatal failure message, but only once it was fully
            // read.
            if (!inBuffer.Failed()) FailFatally(text);
            break;
        }
        default: core->OnDisconnect(UnknownHeader(op, StateAvatarSelection, kind)); break;
    }
    return op;
}

// The connect kind chosen at login picks the first request. Kinds 5 and 6 share the ticket
// request, and any other value disconnects.
void Protocol::OnConnect() {
    switch (core->login.connectKind) {
        case 1: SendLogin(); break;
        case 2: SendNewAccount(); break;
        case 3: SendLostPassword(); break;
        case 4: SendChangePassword(); break;
        case 5:
        case 6: RequestSteamTicket(); break;
        default: core->OnDisconnect("Failed to find proper connecting type."); break;
    }
}

// The plaintext is enciphered into a fixed-size block, then the opcode and every block byte are
// sent. If enciphering fails, nothing is sent and ClearPending is not reached.
void Protocol::SendLoginBlock(uint8_t opcode, const std::vector<uint8_t>& plaintext) {
    uint8_t block[LoginBlockSize];
    if (!EncipherLoginBlock(plaintext, block)) {
        core->OnDisconnect("Encryption error.");
        return;
    }
    NetworkMessage message;
    message.AddByte(opcode);
    for (uint8_t byte : block) message.AddByte(byte);
    flush(message);
    ClearPending();
}

void Protocol::SendLogin() {
    // SetSessionKey runs first, and the plaintext is then built from the sessionKey member.
    SetSessionKey(MakeSessionKey(core->login.password, challenge));
    SendLoginBlock(2, LoginPlaintext(sessionKey, core->login.loginName));
}

void Protocol::SendChangePassword() {
    SetSessionKey(MakeSessionKey(core->login.password, challenge));
    SendLoginBlock(5, PasswordChangePlaintext(sessionKey, core->login.loginExtra,
                                              core->login.loginName));
}

// This request and the lost-password one add their strings straight to the message, without
// EncipherLoginBlock.
void Protocol::SendNewAccount() {
    NetworkMessage message;
    message.AddByte(3);
    message.AddString(core->login.loginName);
    message.AddString(core->login.loginExtra);
    flush(message);
}

void Protocol::SendLostPassword() {
    NetworkMessage message;
    message.AddByte(4);
    message.AddString(core->login.loginExtra);
    flush(message);
}

void Protocol::login_reply() {
    // The text carries a 16-bit length.
    const std::string text = inBuffer.GetStringU16();
    if (inBuffer.Failed()) return;
    core->ShowMessage("Veltor", text, 0);
    // The answer flag is set only in the login state, and only when ConnectKind counts the connect
    // kind as an account request.
    if (state == StateLogin && ConnectKind::IsAccountRequest(core->login.connectKind))
        accountAnswered = 1;
}

// Reads one avatar entry; an unknown shape leaves the rest of the message unreadable (whether
// outfit colours follow depends on the shape) and ends the program.
bool Protocol::ReadAvatarEntry(AvatarEntry& entry) {
    entry.id = inBuffer.GetU32();
    entry.extraByte = inBuffer.GetByte();
    entry.shapeId = inBuffer.GetU16();
    if (inBuffer.Failed()) return false;
    const Shape* shape = core->GetShape(entry.shapeId);
    if (!shape) {
        FailFatally("Unknown shape id. (avatar)");
        return false;
    }
    // The sub id is present only for shapes with a palette id, which is why the unknown-shape case
    // must stop before this point.
    entry.subId = shape->hasPaletteId ? inBuffer.GetU32() : 0;
    entry.level = inBuffer.GetU16();
    entry.name = inBuffer.GetString();
    entry.extraWord = inBuffer.GetU32();
    return !inBuffer.Failed();
}

void Protocol::avatar_list() {
    const uint32_t accountId = inBuffer.GetU32();
    inBuffer.GetByte();
    const uint8_t count = inBuffer.GetByte();
    // The vector is sized from the count byte, so at most 255 entries. The first entry that fails
    // ends the handler, and nothing is applied.
    std::vector<AvatarEntry> entries(count);
    for (AvatarEntry& entry : entries)
        if (!ReadAvatarEntry(entry)) return;
    const std::string notice = inBuffer.GetStringU16();
    const uint32_t nobleDaysLeft = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    // The account id and noble days are stored only after the whole list and its trailing fields
    // parsed.
    core->accountId = accountId;
    core->nobleDaysLeft = nobleDaysLeft;

    // The test client plays the configured avatar at once; a number outside the list is not
    // used, and the list opens as usual.
    const int32_t automatic = core->testWalker.runCharacter;
    if (core->testWalker.testing && automatic >= 0 && automatic < int32_t(entries.size())) {
        SendSelectAvatar(entries[automatic].id);
        return;
    }

    // Every window above the desktop is removed from the top down; without a desktop window, none
    // are removed.
    if (Window* desktop = core->FindWindow(WindowType::Desktop))
        while (!core->windows.empty() && core->windows.back() != desktop)
            core->RemoveWindow(core->windows.back());
    Avatars* list = new Avatars(core);
    core->AddWindow(list);
    list->SetAvatarList(entries);
    if (!notice.empty()) core->ShowMessage("Message", notice, 0);
}

void Protocol::avatar() {
    AvatarEntry entry;
    if (!ReadAvatarEntry(entry)) return;
    // A single avatar is added only to an open avatar list; otherwise it is read and dropped.
    if (Avatars* list = core->Find<Avatars>()) list->AddAvatar(entry);
}

// The choice byte is sent as given, ahead of the name.
void Protocol::SendCreateAvatar(uint8_t choice, const std::string& name) {
    NetworkMessage message;
    message.AddByte(6);
    message.AddByte(choice);
    message.AddString(name);
    flush(message);
}

// Also used by the automatic test path, which passes the id of the chosen entry.
void Protocol::SendSelectAvatar(uint32_t id) {
    NetworkMessage message;
    message.AddByte(7);
    message.AddU32(id);
    flush(message);
}
