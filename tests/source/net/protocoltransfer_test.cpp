// Moving the game to another server over a second connection, played against servers on the
// loopback interface; and the connection slots that the moves and cancelled attempts leave.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "assets/xtea.h"
#include "core/core.h"
#include "net/loginblock.h"
#include "net/protocol.h"
#include "support/hexbytes.h"
#include "support/serverend.h"
#include "support/startup.h"
#include "support/testkey.h"
#include "support/winsockstopped.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/windowtypes.h"
#include "world/notification.h"
#include "world/world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Four bytes server A sends after the first frame (01 then 04 03 02 01, little-endian), which
// MakeSessionKey combines with the password to key the game frames.
const uint32_t Challenge = 0x01020304;
// Error text shown when a move is finished while no new connection is ready.
const char* const TransferFailed = "Transfer failed: no connection to the new server.";

// A server's move ticket: a token and a 128-bit key as four words; Key turns the words into the
// Digest the receiving server end deciphers with.
struct Move {
    uint32_t token;
    uint32_t keyWords[4];

    Digest Key() const {
        Digest key;
        XteaKeyFromWords(keyWords, key.data());
        return key;
    }
};

// Two tickets with different tokens and keys, so a frame read under the wrong one would not match.
const Move ToB = {0xCAFEF00D, {0x11111111, 0x22222222, 0x33333333, 0x44444444}};
const Move ToC = {0x0BADBEEF, {0x01234567, 0x89ABCDEF, 0x76543210, 0xFEDCBA98}};

// Server op 245: host, port, token and the key as four words.
Bytes TransferMessage(uint16_t port, const Move& move, const std::string& host = "127.0.0.1") {
    // Layout: 245, host length byte, host bytes, port little-endian (4080 becomes F0 0F), token
    // little-endian, then each key word little-endian.
    Bytes message = {245, uint8_t(host.size())};
    for (char c : host) message.push_back(uint8_t(c));
    message.push_back(uint8_t(port));
    message.push_back(uint8_t(port >> 8));
    for (int shift = 0; shift < 32; shift += 8) message.push_back(uint8_t(move.token >> shift));
    for (uint32_t word : move.keyWords)
        for (int shift = 0; shift < 32; shift += 8) message.push_back(uint8_t(word >> shift));
    return message;
}

// The centre place's shown and waiting lines, which the steps of a move write, each with its
// kind before a colon when asked; emptied for the next step.
std::vector<std::string> TakeCentreLines(Core* core, bool withKinds = false) {
    // Place 0 is the centre place; its current and waiting lines hold the last two messages.
    Notification::Place& centre = core->world->notification->places[0];
    std::vector<std::string> lines;
    for (const NotificationLine* line : {&centre.current, &centre.waiting})
        if (line->state != Notification::StateEmpty)
            lines.push_back((withKinds ? std::to_string(line->kind) + ":" : "") + line->text);
    // Reset so that the next step's lines are counted alone.
    centre = Notification::Place{};
    return lines;
}

// Three loopback servers; the login points at `a` with connect kind 1, and moves go from one
// server to another.
class TransferTest : public StartedCore {
protected:
    void SetUp() override {
        StartedCore::SetUp();
        core->login.host = "127.0.0.1";
        core->login.port = std::to_string(a.server.port);
        core->login.connectKind = 1;
        core->login.loginName = "tester";
        core->login.password = "secret";
    }

    // Socket events go to the slot of their message, as the main window routes them. With `only`,
    // other messages wait.
    void PumpOnce(UINT only = 0) {
        MSG message;
        // When `only` is 0, PeekMessage takes every message; otherwise only that one, so the other
        // slot's socket events stay queued.
        while (PeekMessageA(&message, nullptr, only, only, PM_REMOVE)) {
            if (message.message == SocketMessage1 || message.message == SocketMessage2)
                core->OnSocketMessage(message.message, message.wParam, message.lParam);
            else DispatchMessageA(&message);
        }
        // The server ends are polled after each round, so they accept and read what the client
        // just wrote.
        for (ServerEnd* end : {&a, &b, &c}) end->Poll();
    }

    bool PumpUntil(const std::function<bool()>& done, UINT only = 0) {
        const DWORD start = GetTickCount();
        while (!done()) {
            // Gives up after 5 s; the unsigned subtraction stays right across a tick wrap.
            if (GetTickCount() - start > 5000) return false;
            PumpOnce(only);
            Sleep(1);
        }
        return true;
    }

    void PumpFor(DWORD ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            PumpOnce();
            Sleep(1);
        }
    }

    // Pumps until `end` yields a frame parsed with the given counter width and encipherment; on
    // timeout the failure is recorded and an empty frame returned.
    SentFrame NextFrame(ServerEnd& end, int counterBytes, bool enciphered) {
        std::optional<SentFrame> frame;
        EXPECT_TRUE(PumpUntil([&] {
            return (frame = end.TakeFrame(counterBytes, enciphered)).has_value();
        })) << "no client frame";
        return frame.value_or(SentFrame{});
    }

    // Logs in on server A and moves to the game state there; in game, so that pings go out.
    void PlayOnA() {
        // Login on A: first frame, challenge, login frame, then accept with 2, 11; A enciphers
        // only after that.
        core->Connect(0);
        NextFrame(a, 1, false);
        a.Deliver(FromHex("01 04030201"));
        NextFrame(a, 1, false);
        a.Deliver({2, 11});  // accepted, then straight into the game
        a.SetKey(MakeSessionKey("secret", Challenge));
        ASSERT_TRUE(PumpUntil([&] { return core->connection1->state == StateGame; }));
        // Set by hand, because pings go out only while in game.
        core->inGame = 1;
    }

    // The server `from` moves the player to `to`, which takes the hello; the new connection.
    Protocol* BeginMove(ServerEnd& from, ServerEnd& to, const Move& move) {
        Protocol* old = core->activeConnection;
        from.Deliver(TransferMessage(to.server.port, move));
        // The hello is 132 bytes on the wire: 129 of payload, opcode 245 and a 128-byte block.
        const SentFrame hello = NextFrame(to, 1, false);
        EXPECT_EQ(hello.wireSize, 132u);
        EXPECT_EQ(hello.payload.size(), 129u);
        // From here, `to` reads and writes under the move key.
        to.SetKey(move.Key());
        // Saying hello does not switch the active connection; only the completing 246 does.
        EXPECT_EQ(core->activeConnection, old);
        // The new connection takes whichever slot the old one does not use.
        return old == core->connection1 ? core->connection2 : core->connection1;
    }

    void CompleteMove(ServerEnd& from) {
        Protocol* old = core->activeConnection;
        // 246 completes the move; the test waits for the active connection to change, then for the
        // old server to see its socket close.
        from.Deliver({246});
        EXPECT_TRUE(PumpUntil([&] { return core->activeConnection != old; }));
        EXPECT_TRUE(PumpUntil([&] { return !from.Poll(); })) << "the old connection stays open";
    }

    // The text of the error box, or "" when none is open.
    std::string ErrorText() {
        for (Window* window : core->windows) {
            auto* status = dynamic_cast<Status*>(window);
            // The error box is recognised by its title.
            if (status && status->name == "Veltor - Error") return status->text;
        }
        return "";
    }

    std::vector<Status*> ConnectingBoxes() {
        std::vector<Status*> boxes;
        for (Window* window : core->windows) {
            auto* status = dynamic_cast<Status*>(window);
            if (status && status->kind == Status::Connecting) boxes.push_back(status);
        }
        return boxes;
    }

    ServerEnd a, b, c;
};

TEST_F(TransferTest, NewConnectionSaysHelloInClearWithTheKeyAndToken) {
    PlayOnA();
    Protocol* old = core->connection1;
    a.Deliver(TransferMessage(b.server.port, ToB));
    const SentFrame hello = NextFrame(b, 1, false);
    EXPECT_EQ(hello.wireSize, 132u);
    EXPECT_EQ(hello.sizeField, 128);
    EXPECT_EQ(hello.counter, 0);
    ASSERT_EQ(hello.payload.size(), 129u);
    EXPECT_EQ(hello.payload[0], 245);
    // The block is deciphered with the test key; its hex starts with 0002.
    const std::string encoded = ToHex(DecipherLoginBlock(hello.payload.data() + 1));
    EXPECT_EQ(encoded.substr(0, 4), "0002");
    // The last 21 bytes: a zero byte, the four key words, then the token little-endian (0xCAFEF00D
    // becomes 0df0feca).
    EXPECT_EQ(encoded.substr(2 * (128 - 21)),
              "00"
              "11111111222222223333333344444444"
              "0df0feca");

    Protocol* next = core->connection2;
    ASSERT_NE(next, nullptr);
    // The second slot carries kind 2 and is already in game and enciphered once the hello has gone
    // out.
    EXPECT_EQ(next->kind, 2u);
    EXPECT_EQ(next->state, StateGame);
    EXPECT_EQ(next->encrypted, 1);
    EXPECT_EQ(core->activeConnection, old);
    EXPECT_EQ(old->state, StateGame);
    EXPECT_EQ(core->transfer.host, "127.0.0.1");
    EXPECT_EQ(core->transfer.port, b.server.port);
}

TEST_F(TransferTest, OldConnectionPingsInGameUntilTheMoveIsDoneThenOnlyTheNewOne) {
    PlayOnA();
    Protocol* old = core->connection1;
    a.Deliver(TransferMessage(b.server.port, ToB));
    // The new connection starts at login; the old one stays in game and pings as before,
    // enciphered, with the two-byte counter.
    ASSERT_TRUE(PumpUntil([&] { return core->connection2 != nullptr; }, SocketMessage1));
    Protocol* next = core->connection2;
    EXPECT_EQ(next->state, StateLogin);
    EXPECT_EQ(old->state, StateGame);
    core->OnSecondTimer();
    const SentFrame ping = NextFrame(a, 2, true);
    // Size field 7 for the 8-byte ping payload, counted with the old connection's own counter.
    EXPECT_EQ(ping.sizeField, 7);
    EXPECT_EQ(ping.counter, old->messageCounter);
    EXPECT_EQ(ToHex(ping.payload), "f000000000000000");

    // Once it has said hello, the new server's frames are read under the transfer key by the
    // game dispatcher, and the old connection still pings in game.
    EXPECT_EQ(NextFrame(b, 1, false).wireSize, 132u);
    b.SetKey(ToB.Key());
    // A frame from B under the move key raises the new connection's counter to 1.
    b.Deliver(FromHex("f1 0100"));
    ASSERT_TRUE(PumpUntil([&] { return next->messageCounter == 1; }));
    core->OnSecondTimer();
    EXPECT_EQ(ToHex(NextFrame(a, 2, true).payload), "f000000000000000");
    // B received nothing more: the ping went to A alone.
    EXPECT_EQ(b.Untaken(), 0u);
    const uint16_t oldCounter = old->messageCounter;

    CompleteMove(a);
    const SentFrame done = NextFrame(a, 2, true);
    EXPECT_EQ(ToHex(done.payload), "f600000000000000");
    // The completing frame continues the old counter by one.
    EXPECT_EQ(done.counter, oldCounter + 1);
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_EQ(core->connection2, next);
    EXPECT_EQ(core->activeConnection, next);
    // Ping bookkeeping is cleared, so the first ping on the new server starts fresh.
    EXPECT_EQ(core->latency.pingOutstanding, 0);
    EXPECT_TRUE(core->latency.pingTimes.empty());

    core->OnSecondTimer();
    const SentFrame nextPing = NextFrame(b, 2, true);
    // The new connection's first ping carries counter 1, after the one frame it received.
    EXPECT_EQ(nextPing.counter, 1);
    EXPECT_EQ(ToHex(nextPing.payload), "f000000000000000");
    EXPECT_EQ(a.Untaken(), 0u);
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(TransferTest, SecondMoveLandsInTheFirstSlotAndCompletes) {
    PlayOnA();
    BeginMove(a, b, ToB);
    CompleteMove(a);
    Protocol* onB = core->connection2;

    // B to C: the first slot is free again, so C's connection goes there with kind 1.
    Protocol* onC = BeginMove(b, c, ToC);
    ASSERT_EQ(onC, core->connection1);
    EXPECT_EQ(onC->kind, 1u);
    EXPECT_EQ(onC->state, StateGame);
    CompleteMove(b);
    EXPECT_EQ(core->activeConnection, onC);
    EXPECT_EQ(core->connection2, nullptr);
    EXPECT_NE(onB, onC);

    c.Deliver(FromHex("f1 0100"));
    ASSERT_TRUE(PumpUntil([&] { return onC->messageCounter == 1; }));
    core->OnSecondTimer();
    EXPECT_EQ(ToHex(NextFrame(c, 2, true).payload), "f000000000000000");
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(TransferTest, EachStepIsToldInTheNotificationLinesWhenAWorldExists) {
    PlayOnA();
    // A world is made only here, because the notification lines live in it.
    core->world = new World(core);
    a.Deliver(TransferMessage(b.server.port, ToB));
    ASSERT_TRUE(PumpUntil([&] { return core->connection2 != nullptr; }, SocketMessage1));
    EXPECT_EQ(TakeCentreLines(core, true),
              (std::vector<std::string>{"1:Client: Transfer init",
                                        "1:Client: initiate transfer network"}));
    NextFrame(b, 1, false);
    EXPECT_EQ(TakeCentreLines(core, true),
              std::vector<std::string>{"0:Client: flush transfer data (wait for repsonse)"});
    CompleteMove(a);
    EXPECT_EQ(TakeCentreLines(core, true),
              (std::vector<std::string>{"1:Client: Transfer done",
                                        "0:Client: Transfer close connection"}));
}

TEST_F(TransferTest, NewServerThatCannotBeFoundLeavesTheGameOnTheOldAndItsSlotFree) {
    PlayOnA();
    core->world = new World(core);
    Protocol* old = core->connection1;
    a.Deliver(TransferMessage(b.server.port, ToB, "no-such-host.invalid"));
    // The unknown host fails the lookup; the second slot stays empty and the game stays on A.
    ASSERT_TRUE(PumpUntil([&] { return old->messageCounter == 4; }));
    EXPECT_EQ(core->connection2, nullptr);
    EXPECT_EQ(core->activeConnection, old);
    EXPECT_EQ(TakeCentreLines(core),
              (std::vector<std::string>{"Client: Transfer init",
                                        "Transfer: unable to connect to tansfer host"}));

    // A later move finds the slot free.
    BeginMove(a, b, ToB);
    CompleteMove(a);
    EXPECT_EQ(core->activeConnection, core->connection2);
    EXPECT_EQ(ErrorText(), "");
}

// A 246 ends the game both with no move at all and when it directly follows a 245 whose connection
// is not yet up: both slots empty, nothing active, out of game, and the transfer error shown.
TEST_F(TransferTest, DoneWithoutAReadyNewConnectionEndsTheGame) {
    const struct {
        const char* name;
        bool moveBegun;
    } cases[] = {{"no move", false}, {"new connection not yet connected", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayOnA();
        Bytes message = c.moveBegun ? TransferMessage(b.server.port, ToB) : Bytes{};
        message.push_back(246);
        a.Deliver(message);
        ASSERT_TRUE(PumpUntil([&] { return core->connection1 == nullptr; }));
        EXPECT_EQ(core->connection2, nullptr);
        EXPECT_EQ(core->activeConnection, nullptr);
        EXPECT_EQ(core->inGame, 0);
        EXPECT_EQ(ErrorText(), TransferFailed);

        // The error box is removed and A restarted, so the next case logs in from scratch.
        core->RemoveWindow(core->FindWindow(WindowType::Status));
        a.Restart();
    }
}

// Three attempts are each cancelled by closing their connecting box after A accepted; each leaves
// no connection, and a fourth logs in and leaves no error or closed connection behind.
TEST_F(TransferTest, EveryAttemptAfterACancelShowsItsBoxAndTheLastLogsIn) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        core->Connect(0);
        ASSERT_EQ(ConnectingBoxes().size(), 1u);
        ASSERT_NE(core->connection1, nullptr);
        EXPECT_EQ(core->connection2, nullptr);
        EXPECT_EQ(core->activeConnection, core->connection1);
        ASSERT_TRUE(PumpUntil([&] { return a.server.Connected(); }));
        ConnectingBoxes()[0]->Close();
        EXPECT_TRUE(ConnectingBoxes().empty());
        EXPECT_EQ(core->connection1, nullptr);
        EXPECT_EQ(core->activeConnection, nullptr);
        a.server.Close();
    }
    core->Connect(0);
    EXPECT_EQ(ConnectingBoxes().size(), 1u);
    EXPECT_EQ(NextFrame(a, 1, false).payload[0], 1);
    PumpFor(50);
    EXPECT_EQ(ErrorText(), "");
    EXPECT_EQ(core->closedConnections.size(), 0u);
}

// A move whose second connection cannot make its socket is told, and the game goes on over the
// old connection, which stays the active one.
class TransferWithoutASocket : public StartedCore {};

TEST_F(TransferWithoutASocket, IsToldAndTheGameGoesOnOverTheOldConnection) {
    core->world = new World(core);
    // An old connection in game is built by hand in the first slot, with no server behind it.
    Protocol* old = new Protocol(core, 1);
    old->closed = 0;
    old->state = StateGame;
    core->connection1 = core->activeConnection = old;
    {
        // While this scope lasts, sockets cannot be made, so the 245 fed in below fails at the
        // listener; port 4080 is never contacted.
        WinsockStopped stopped;
        const Bytes move = ServerFrame(TransferMessage(4080, ToB));
        old->TakeReceived(move.data(), move.size());
    }
    EXPECT_EQ(
        TakeCentreLines(core),
        (std::vector<std::string>{"Client: Transfer init",
                                  "Transfer: unable to initialise transfer network listener"}));
    EXPECT_EQ(core->connection2, nullptr);
    EXPECT_EQ(core->connection1, old);
    EXPECT_EQ(core->activeConnection, old);
}

}  // namespace
