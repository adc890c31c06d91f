/*
 * Runs server messages through a real client socket in game state: SetUp builds the creature
 * world, connects, and puts the player and a rat side by side on a 5 x 5 floor. Deliver frames a
 * payload, sends it from the recording server and pumps the Core's socket handler until the ping
 * it queued is answered, catching a ProgramExit as a fatal end. Reconnect drops status windows and
 * the old connection before making a new one.
 */
#include "support/gamemessages.h"

#include <winsock2.h>

#include <algorithm>

#include "core/core.h"
#include "net/protocol.h"
#include "net/protocolstate.h"
#include "support/hexbytes.h"
#include "windows/toolkit/status.h"
#include "world/creature.h"
#include "world/world.h"

void GameMessages::SetUp() {
    CreatureWorld::SetUp();
    Reconnect();
    FloorAround(PlayerX, PlayerY, 2, PlayerZ);
    player = SpawnPlayer(Position{PlayerX, PlayerY, PlayerZ});
    // The fixed ids replace the ones the spawn counter gave.
    player->id = PlayerId;
    rat = Spawn(Position{PlayerX + 1, PlayerY, PlayerZ});
    rat->id = RatId;
}

void GameMessages::Reconnect() {
    for (Window* window : std::vector<Window*>(core->windows))
        if (dynamic_cast<Status*>(window)) core->RemoveWindow(window);
    // A fatal end leaves its closed connection in place.
    delete core->connection1;
    core->connection1 = core->activeConnection = nullptr;
    connection = std::make_unique<RecordingConnection>(core.get(), StateGame);
    protocol = connection->protocol;
    u_long nonBlocking = 1;
    // Non-blocking reads let a pump find no data without waiting.
    ioctlsocket(protocol->socket, FIONBIO, &nonBlocking);
    protocol->playerId = PlayerId;
}

void GameMessages::TearDown() {
    FakePlatform::boxes.clear();
    CreatureWorld::TearDown();
}

bool GameMessages::Deliver(const std::string& hex) { return Deliver(FromHex(hex)); }

bool GameMessages::Deliver(const std::vector<uint8_t>& payload) {
    // Frames of these tests stay below 32 KiB: a two-byte header of the payload size - 1.
    const size_t size = payload.size();
    // A 5-byte payload makes 8 bytes: 05 00, the payload, then 240.
    std::vector<uint8_t> bytes(size + 3);
    bytes[0] = uint8_t(size);
    bytes[1] = uint8_t(size >> 8);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 2);
    bytes.back() = 240;
    // The loop below stops once the Core clears this outstanding ping, after at most 500 tries a
    // millisecond apart, or when the connection closes.
    core->latency.pingTimes.push_back(FakePlatform::wallClock);
    core->latency.pingOutstanding = 1;
    connection->server.Send(bytes);
    const SOCKET socket = protocol->socket;
    try {
        for (int tries = 0; tries < 500 && core->latency.pingOutstanding && Connected(); ++tries) {
            core->OnSocketMessage(SocketMessage1, WPARAM(socket), FD_READ);
            if (core->latency.pingOutstanding) Sleep(1);
        }
    } catch (const ProgramExit& exit) {
        exitCode = exit.code;
        if (!FakePlatform::boxes.empty()) fatalText = FakePlatform::boxes.back().text;
        FakePlatform::boxes.clear();
    }
    return core->latency.pingOutstanding == 0;
}

bool GameMessages::Connected() const { return core->connection1 == protocol && !protocol->closed; }

std::string GameMessages::DisconnectText() const {
    for (Window* window : core->windows) {
        auto* status = dynamic_cast<Status*>(window);
        if (status && status->name == "Veltor - Error") return status->text;
    }
    return "";
}

std::string VarStop(uint32_t value) {
    std::string hex;
    while (value >= 128) {
        hex += ToHex({uint8_t(value & 127)});
        value >>= 7;
    }
    // Seven bits per byte, low group first, the last byte with bit 128 set: 300 gives 2C 82.
    return hex + ToHex({uint8_t(value | 128)});
}
