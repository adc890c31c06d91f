// A connection driven against a server played by the test on the loopback interface: framing
// both ways, the counter, XTEA, the login block, the login and avatar-selection states, and what
// the player is shown when a connection ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

#include "assets/xtea.h"
#include "core/core.h"
#include "net/protocol.h"
#include "support/hexbytes.h"
#include "support/loopbackserver.h"
#include "support/serverend.h"
#include "support/spritedata.h"
#include "support/startup.h"
#include "support/testkey.h"
#include "support/winsockstopped.h"
#include "windows/front/avatars.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/windowtypes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Follows most connection error texts; the 10049 text and the server's refusal texts go without
// it.
const char* const SupportLine =
    "\nIf the problem persists, please contact us on support@veltor.example, or on Discord.";
// MD5(MD5("secret") XOR the challenge 0x01020304), computed with Python's hashlib.
const char* const SessionKey = "2650312987baa0b41c6f97000c56e738";

// Joins byte vectors in order, to put several frames, or a header and its payload, into one send.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Shapes of the sample sprite data (tools/datagen/sprites.py): ground without outfit colours,
// and the person, whose images take them.
const uint16_t PlainShape = 100, ColouredShape = 200, UnknownShape = 4242;

// Hex of a 16-bit value low byte first, as the messages carry it: 0x1234 gives "3412".
std::string U16Hex(uint16_t value) { return ToHex({uint8_t(value), uint8_t(value >> 8)}); }

// Account 7 with two avatars (the second one's shape takes outfit colours), a notice and 30
// noble days.
const std::string AvatarListMessage =
    "08 07000000 00 02"
    " e9030000 00 " +
    U16Hex(PlainShape) +
    " 0500 0441726961 09000000"
    " ea030000 01 " +
    U16Hex(ColouredShape) +
    " 44332211 0600 02426f 00000000"
    " 0700 57656c636f6d65 1e000000";

// One frame as the client sent it. The size field is the payload length less one, the counter is
// one byte before the game state and two bytes in it, and the payload is deciphered only when
// NextClientFrame is asked to.
struct ClientFrame {
    uint16_t sizeField;
    uint16_t counter;
    Bytes payload;
};

// How the test server sends its frames: in one send, one byte per send with pumping between, with
// the acceptance and the enciphered avatar list joined in one send, or with four-byte long
// headers.
enum class Delivery { Whole, OneBytePerSend, JoinedFrames, LongHeaders };

// Drives the client's Core against a LoopbackServer on the same thread. PumpOnce hands the client
// its queued window messages and then gives the server its turn, and the helpers walk a connection
// through hello, login, avatar list and game. consumed marks how much of what the server received
// has already been cut into frames; cipher is the server's copy of the session cipher.
class ProtocolTest : public SpriteData {
protected:
    void SetUp() override {
        SpriteData::SetUp();
        // Connection kind 1 is the plain login, whose request carries the login block; kinds 2 to
        // 4 are the account requests tested further down.
        core->login.host = "127.0.0.1";
        core->login.port = std::to_string(server.port);
        core->login.connectKind = 1;
        core->login.loginName = "tester";
        core->login.password = "secret";
        // The client version appears in the hello as the u32 0e000000.
        core->clientVersion = 14;
        KnowShapes();
    }

    // The avatars' looks come from the sample sprite data.
    void KnowShapes() {
        sampleShapes = Load("sample");
        // The startup shapes are kept so TearDown can put them back before the sample set is
        // freed.
        startUpShapes = core->shapes;
        core->shapes = sampleShapes.get();
        // The avatar tests rely on these three facts about the sample data.
        ASSERT_FALSE(core->GetShape(PlainShape)->hasPaletteId);
        ASSERT_TRUE(core->GetShape(ColouredShape)->hasPaletteId);
        ASSERT_EQ(core->GetShape(UnknownShape), nullptr);
    }

    void TearDown() override {
        // Restored before the reset, so Core never points at freed shapes.
        core->shapes = startUpShapes;
        sampleShapes.reset();
        SpriteData::TearDown();
    }

    // Handles the client's messages and the server's socket once.
    void PumpOnce() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Socket events go to Core directly, so that a fatal end (an exception under the
            // fake platform) never unwinds through the system's dispatch.
            if (message.message == SocketMessage1)
                core->OnSocketMessage(message.message, message.wParam, message.lParam);
            else DispatchMessageA(&message);
        }
        // The server's turn comes after the client's messages, so each pump moves both ends
        // forward.
        server.Accept();
        server.Poll();
    }

    // Pumps both ends until done holds, or gives up after timeoutMs; the unsigned DWORD
    // subtraction stays right when the tick count wraps.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > timeoutMs) return false;
            PumpOnce();
            // The short sleep keeps the loop from spinning while bytes travel over the loopback.
            Sleep(1);
        }
        return true;
    }

    // Pumps for a fixed time, for checks that something did not happen.
    void PumpFor(DWORD ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            PumpOnce();
            Sleep(1);
        }
    }

    // The next frame the client sent, cut from what the server received; deciphered when
    // encryption is on. Waits for it.
    ClientFrame NextClientFrame(int counterBytes, bool enciphered = false) {
        ClientFrame frame{};
        // A frame is whole once its 2-byte size field, its counter bytes and size field + 1
        // payload bytes have arrived: size field 0004 with one counter byte needs 2 + 1 + 5 = 8
        // bytes.
        auto complete = [&] {
            const size_t held = server.received.size() - consumed;
            if (held < size_t(2 + counterBytes)) return false;
            const uint8_t* at = server.received.data() + consumed;
            return held >= size_t(2 + counterBytes + (at[0] | at[1] << 8) + 1);
        };
        EXPECT_TRUE(PumpUntil(complete)) << "no client frame";
        // After a timeout an empty frame is returned, so the test fails on its checks instead of
        // reading past the received bytes.
        if (!complete()) return frame;
        const uint8_t* at = server.received.data() + consumed;
        frame.sizeField = uint16_t(at[0] | at[1] << 8);
        frame.counter = counterBytes == 2 ? uint16_t(at[2] | at[3] << 8) : at[2];
        frame.payload.assign(at + 2 + counterBytes, at + 2 + counterBytes + frame.sizeField + 1);
        // The next call starts at the frame that follows.
        consumed += 2 + counterBytes + frame.payload.size();
        if (enciphered) {
            // An enciphered payload must be whole 8-byte blocks, since the padding makes it so.
            EXPECT_EQ(frame.payload.size() % 8, 0u);
            cipher.Decrypt(frame.payload.data(), frame.payload.size() / 8);
        }
        return frame;
    }

    // Lets 150 ms pass and reports whether the server received nothing beyond the frames already
    // taken.
    bool NoFurtherClientFrame() {
        PumpFor(150);
        return server.received.size() == consumed;
    }

    Bytes Enciphered(Bytes payload) {
        // Pads with zeros to whole 8-byte blocks, as the client's padding does: a one-byte message
        // becomes one block.
        payload.resize((payload.size() + 7) / 8 * 8, 0);
        cipher.Encrypt(payload.data(), payload.size() / 8);
        return payload;
    }

    // Byte-by-byte delivery pumps between bytes, so the client sees partial headers and payloads
    // and must wait for the rest.
    void Deliver(const Bytes& bytes, Delivery delivery = Delivery::Whole) {
        if (delivery != Delivery::OneBytePerSend) {
            server.Send(bytes);
            return;
        }
        for (uint8_t byte : bytes) {
            server.Send({byte});
            PumpFor(2);
        }
    }

    // Connects, checks the client's first request, says hello and reads the login block.
    void ConnectAndLogIn(Delivery delivery = Delivery::Whole) {
        core->Connect(0);
        ASSERT_NE(core->connection1, nullptr);
        // The greeting is the first frame and carries counter 0.
        const ClientFrame hello = NextClientFrame(1);
        EXPECT_EQ(hello.counter, 0);
        const uint32_t data = core->dataVersion;
        // Op 01, the client version as a u32, then the data version as two u16 halves, the low
        // half first.
        EXPECT_EQ(ToHex(hello.payload),
                  "01"
                  "0e000000" +
                      U16Hex(uint16_t(data)) + U16Hex(uint16_t(data >> 16)));

        // The server's hello: op 01 and the challenge 0x01020304 low byte first, the challenge
        // SessionKey was computed with.
        Deliver(ServerFrame(FromHex("01 04030201"), delivery == Delivery::LongHeaders), delivery);
        const ClientFrame login = NextClientFrame(1);
        EXPECT_EQ(login.counter, 1);
        // Op 02 and a 128-byte enciphered login block.
        ASSERT_EQ(login.payload.size(), 129u);
        EXPECT_EQ(login.payload[0], 2);
        const Bytes encoded = DecipherLoginBlock(login.payload.data() + 1);
        EXPECT_EQ(ToHex(encoded).substr(0, 4), "0002");
        // The last 24 bytes: the 00 separator, the 16-byte session key, the count 06 and the six
        // bytes of the name, 1 + 16 + 1 + 6 = 24.
        EXPECT_EQ(ToHex(encoded).substr(2 * (128 - 24)),
                  std::string("00") + SessionKey + "06" + "746573746572");
        // From here the server side enciphers and deciphers with the key the client derived.
        cipher.SetKey(FromHex(SessionKey).data());
    }

    // Logs in and delivers the acceptance with the avatar list.
    void LogInToAvatarList(Delivery delivery = Delivery::Whole) {
        ConnectAndLogIn(delivery);
        const bool longForm = delivery == Delivery::LongHeaders;
        if (delivery == Delivery::JoinedFrames) {
            // The acceptance comes in clear, the next frame of the same send already enciphered.
            Deliver(
                Concat({ServerFrame({2}), ServerFrame(Enciphered(FromHex(AvatarListMessage)))}));
        } else {
            // In one frame the avatar list follows the acceptance in clear; only the frames after
            // the acceptance's frame are enciphered.
            Deliver(ServerFrame(Concat({{2}, FromHex(AvatarListMessage)}), longForm), delivery);
        }
        // On a timeout the failure shows any error status text.
        ASSERT_TRUE(PumpUntil([&] { return core->FindWindow(WindowType::Avatars) != nullptr; }))
            << StatusText();
    }

    // Logs in, selects an avatar and delivers the move to the game state; the counter is then 4.
    void EnterGame() {
        LogInToAvatarList();
        // 1001 is the first avatar's id in AvatarListMessage.
        core->connection1->SendSelectAvatar(1001);
        // Message 11 moves the connection to the game state.
        Deliver(ServerFrame(Enciphered({11})));
        ASSERT_TRUE(PumpUntil([&] { return core->connection1->state == StateGame; }));
        // The counter counts the server's messages: hello, acceptance and avatar list make 3, the
        // entry into the game 4.
        ASSERT_EQ(core->connection1->messageCounter, 4);
    }

    // Connects, says hello and returns the client's answer to it.
    ClientFrame AnswerToHello() {
        core->Connect(0);
        NextClientFrame(1);  // the client's greeting
        Deliver(ServerFrame(FromHex("01 04030201")));
        return NextClientFrame(1);
    }

    // Ends the connection and takes away what the attempt left on the screen, for the next.
    void EndAttempt() {
        core->CloseConnection(0);
        core->DeleteClosedConnections();
        server.Close();
        // Whatever this attempt left at the server is skipped, so the next attempt's frames start
        // at consumed.
        consumed = server.received.size();
        // Every window above the main screen goes, so the next case starts from it.
        while (core->windows.back()->typeId != WindowType::Desktop)
            core->RemoveWindow(core->windows.back());
    }

    // The status box that shows a connection attempt, or null when none is open.
    Status* ConnectingBox() {
        for (Window* window : core->windows) {
            auto* status = dynamic_cast<Status*>(window);
            // The connecting box is told apart from error boxes by its kind.
            if (status && status->kind == Status::Connecting) return status;
        }
        return nullptr;
    }

    // The text of the error status box, or "" when none is open.
    std::string StatusText() {
        for (Window* window : core->windows) {
            auto* status = dynamic_cast<Status*>(window);
            // Error boxes are found by their title; only the first one's text is returned.
            if (status && status->name == "Veltor - Error") return status->text;
        }
        return "";
    }

    // Counts error boxes, to check that nothing was shown or that something was shown only once.
    int StatusCount() {
        return int(std::count_if(core->windows.begin(), core->windows.end(), [](Window* window) {
            auto* status = dynamic_cast<Status*>(window);
            return status && status->name == "Veltor - Error";
        }));
    }

    // Waits for the connection to end and returns what the player is shown.
    std::string DisconnectText() {
        // A finished disconnect leaves both slots and the closed list empty, and raises no system
        // message box, which is where the fatal tests expect their text.
        EXPECT_TRUE(PumpUntil([&] { return core->connection1 == nullptr; }));
        EXPECT_EQ(core->activeConnection, nullptr);
        EXPECT_TRUE(core->closedConnections.empty());
        EXPECT_TRUE(FakePlatform::boxes.empty());
        return StatusText();
    }

    LoopbackServer server;
    Xtea cipher;
    // Bytes of server.received already cut into frames by NextClientFrame.
    size_t consumed = 0;
    std::unique_ptr<Shapes> sampleShapes;
    // Core's own shapes, put back in TearDown.
    Shapes* startUpShapes = nullptr;
};

// Runs the whole login once for each Delivery.
class LoginDelivery : public ProtocolTest, public ::testing::WithParamInterface<Delivery> {};

TEST_P(LoginDelivery, LogsInSelectsAnAvatarAndEntersTheGame) {
    const Delivery delivery = GetParam();
    LogInToAvatarList(delivery);
    Protocol* connection = core->connection1;
    EXPECT_EQ(connection->state, StateAvatarSelection);
    // The acceptance turned encryption on.
    EXPECT_EQ(connection->encrypted, 1);
    // Hello, acceptance and avatar list each counted one.
    EXPECT_EQ(connection->messageCounter, 3);
    EXPECT_EQ(core->accountId, 7u);
    EXPECT_EQ(core->nobleDaysLeft, 30u);
    EXPECT_EQ(core->FindWindow(WindowType::Status),
              nullptr);  // the connecting box made way for the list

    auto* list = core->Find<Avatars>();
    ASSERT_EQ(list->avatars.size(), 2u);
    EXPECT_EQ(list->avatars[0].id, 1001u);
    EXPECT_EQ(list->avatars[0].name, "Aria");
    EXPECT_EQ(list->avatars[0].level, 5);
    EXPECT_EQ(list->avatars[0].subId, 0u);
    // The plain shape's avatar carries a zero sub id and the last u32 of its entry.
    EXPECT_EQ(list->avatars[0].extraWord, 9u);
    EXPECT_EQ(list->avatars[1].shapeId, ColouredShape);
    // The shape that takes outfit colours carries a sub id in its entry.
    EXPECT_EQ(list->avatars[1].subId, 0x11223344u);
    EXPECT_EQ(list->avatars[1].name, "Bo");
    // The list's notice opens as a message window on top.
    auto* notice = dynamic_cast<Message*>(core->windows.back());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->name, "Message");
    EXPECT_EQ(notice->text, "Welcome");

    connection->SendSelectAvatar(1002);
    const ClientFrame select = NextClientFrame(1, true);
    // The select message is 5 bytes padded to 8, so the size field is 7.
    EXPECT_EQ(select.sizeField, 7);
    // A client frame carries the counter as it stands, 3 after the avatar list.
    EXPECT_EQ(select.counter, 3);
    // Op 07, the avatar id 1002 as a u32, then three zero bytes of padding.
    EXPECT_EQ(ToHex(select.payload), "07ea030000000000");

    // Message 11 enters the game and counts as the fourth message.
    Deliver(ServerFrame(Enciphered({11}), delivery == Delivery::LongHeaders), delivery);
    ASSERT_TRUE(PumpUntil([&] { return connection->state == StateGame; }));
    EXPECT_EQ(connection->messageCounter, 4);

    // In game the counter travels as two bytes.
    connection->SendPing();
    const ClientFrame ping = NextClientFrame(2, true);
    EXPECT_EQ(ping.counter, 4);
    // The ping is the single op f0, padded to one block.
    EXPECT_EQ(ToHex(ping.payload), "f000000000000000");
}

INSTANTIATE_TEST_SUITE_P(Protocol, LoginDelivery,
                         ::testing::Values(Delivery::Whole, Delivery::OneBytePerSend,
                                           Delivery::JoinedFrames, Delivery::LongHeaders));

TEST_F(ProtocolTest, AKeepAliveBeforeTheHelloLeavesTheCounterAsItWas) {
    core->Connect(0);
    NextClientFrame(1);  // the client's greeting
    // A 00 keep-alive ahead of the hello is skipped without counting, so the login still carries
    // counter 1.
    Deliver(ServerFrame(FromHex("00 01 04030201")));
    const ClientFrame login = NextClientFrame(1);
    EXPECT_EQ(login.counter, 1);
    EXPECT_EQ(login.payload.size(), 129u);
}

// The messages after the entry into the game in the same frame are game-state messages: here a
// counter check that counts the entry and itself.
TEST_F(ProtocolTest, TheRestOfTheFrameThatEntersTheGameGoesToTheGameState) {
    LogInToAvatarList();
    Protocol* connection = core->connection1;
    // 0b enters the game and f1 0500 checks 5: 3 before, 4 with the entry, 5 with the check
    // itself.
    Deliver(ServerFrame(Enciphered(FromHex("0b f1 0500"))));
    ASSERT_TRUE(PumpUntil([&] { return connection->messageCounter == 5; }));
    EXPECT_EQ(connection->state, StateGame);
    // Time for a failed check to end the connection, which must not happen.
    PumpFor(50);
    EXPECT_EQ(core->connection1, connection);
    EXPECT_EQ(StatusCount(), 0);
    EXPECT_TRUE(FakePlatform::boxes.empty());
}

TEST_F(ProtocolTest, UnknownGameMessageEndsTheConnection) {
    EnterGame();
    Deliver(ServerFrame(Enciphered({250})));
    // In the game state 250 is unknown, though in the login state the same op is the
    // client-too-old refusal.
    EXPECT_EQ(DisconnectText(), "unknown header. (250, state 2, protocol: 1)");
}

TEST_F(ProtocolTest, GameMessagesWithoutFieldsKeepTheFrameInStep) {
    EnterGame();
    Protocol* connection = core->connection1;
    // A ping is marked outstanding so the reply has one to measure and PumpUntil has a state to
    // wait for.
    core->latency.pingTimes.push_back(FakePlatform::wallClock);
    core->latency.pingOutstanding = 1;
    // A keep-alive and six silent messages, then a counter check of 4 + 7 and a ping reply.
    Deliver(ServerFrame(Enciphered(FromHex("00 20 21 51 c8 c9 cf f1 0b00 f0"))));
    ASSERT_TRUE(PumpUntil([&] { return core->latency.pingOutstanding == 0; }));
    EXPECT_EQ(connection->messageCounter, 12);
    EXPECT_EQ(core->connection1, connection);
    EXPECT_EQ(StatusCount(), 0);
    EXPECT_TRUE(FakePlatform::boxes.empty());
}

TEST_F(ProtocolTest, PingReplyMeasuresTheOldestPing) {
    EnterGame();
    // Two pings, sent 35 ms and 5 ms ago: the reply must measure the older one.
    core->latency.pingTimes = {FakePlatform::wallClock - 35, FakePlatform::wallClock - 5};
    core->latency.pingOutstanding = 1;
    Deliver(ServerFrame(Enciphered({240})));
    ASSERT_TRUE(PumpUntil([&] { return core->latency.pingOutstanding == 0; }));
    // The sample is the 35 ms ping, which is removed, leaving one time.
    EXPECT_EQ(core->latency.pingSamples, (std::vector<uint32_t>{35}));
    EXPECT_EQ(core->latency.pingAverage, 35u);
    EXPECT_EQ(core->latency.pingTimes.size(), 1u);
    // The ping reply counts as one message: 4 becomes 5.
    EXPECT_EQ(core->connection1->messageCounter, 5);
}

TEST_F(ProtocolTest, CounterCheckCountsItself) {
    EnterGame();
    Protocol* connection = core->connection1;
    // The check states 5, the count it makes itself.
    Deliver(ServerFrame(Enciphered(FromHex("f1 0500"))));
    ASSERT_TRUE(PumpUntil([&] { return connection->messageCounter == 5; }));
    PumpFor(50);
    EXPECT_EQ(core->connection1, connection);
    EXPECT_TRUE(FakePlatform::boxes.empty());
}

TEST_F(ProtocolTest, CounterOutOfStepEndsTheProgram) {
    EnterGame();
    Protocol* connection = core->connection1;
    // The check states 4 while the counter with the check is 5.
    Deliver(ServerFrame(Enciphered(FromHex("f1 0400"))));
    uint32_t exitCode = 0;
    try {
        // The fatal path throws ProgramExit under the fake platform, and the wait's condition is
        // never true, so only the throw (or the 1000 ms timeout) ends it.
        PumpUntil([] { return false; }, 1000);
    } catch (const ProgramExit& exit) {
        exitCode = exit.code;
    }
    EXPECT_EQ(exitCode, 1u);
    ASSERT_EQ(FakePlatform::boxes.size(), 1u);
    EXPECT_EQ(FakePlatform::boxes[0].title, "Veltor - Error");
    EXPECT_EQ(FakePlatform::boxes[0].text, "Counter out of sync.");
    // The connection is closed before the program ends.
    EXPECT_EQ(connection->closed, 1);
    // The box is cleared so it does not carry over to the next test.
    FakePlatform::boxes.clear();
}

TEST_F(ProtocolTest, CipherPaddingCountsAsKeepAlives) {
    LogInToAvatarList();
    Protocol* connection = core->connection1;
    const uint16_t before = connection->messageCounter;
    // The three zero bytes of padding are read as keep-alives and do not count, so the counter
    // rises by one.
    Deliver(ServerFrame(Enciphered(FromHex("0a 0200 6869"))));  // a text of 5 bytes, 3 zeros
    ASSERT_TRUE(
        PumpUntil([&] { return dynamic_cast<Message*>(core->windows.back())->text == "hi"; }));
    // A server text opens as a message window, not as an error box.
    EXPECT_EQ(core->windows.back()->name, "Veltor");
    EXPECT_EQ(connection->messageCounter, before + 1);
}

// Only whole 8-byte blocks of an enciphered frame are deciphered: a shorter tail is read as it
// came.
TEST_F(ProtocolTest, AnEncipheredFramesTailShorterThanABlockIsReadAsReceived) {
    LogInToAvatarList();
    Protocol* connection = core->connection1;
    const uint16_t before = connection->messageCounter;
    // 8 enciphered bytes, then 5 clear ones that make no whole block.
    Deliver(ServerFrame(Concat({Enciphered(FromHex("0a 0200 6869")), FromHex("0a 0100 21")})));
    ASSERT_TRUE(PumpUntil([&] {
        auto* top = dynamic_cast<Message*>(core->windows.back());
        return top && top->text == "!";
    }));
    auto* first = dynamic_cast<Message*>(core->windows[core->windows.size() - 2]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "hi");
    // Both texts count; the padding zeros in the first block do not.
    EXPECT_EQ(connection->messageCounter, before + 2);
}

TEST_F(ProtocolTest, LongFrameWaitsForItsWholeHeaderAndPayload) {
    ConnectAndLogIn();
    // Op 03 with a u16 count of 0x7ffe, so the payload is 3 + 32766 = 32769 bytes.
    Bytes text = FromHex("03 fe7f");
    text.resize(3 + 0x7ffe, 'x');
    const Bytes frame = ServerFrame(text);
    // The size field 32768 needs more than 15 bits, so the long form is used: low word 0x8000 | 0
    // and high word 32768 >> 15 = 1.
    ASSERT_EQ(ToHex(Bytes(frame.begin(), frame.begin() + 4)), "00800100");
    // Three bytes are only part of the four-byte header.
    server.Send(Bytes(frame.begin(), frame.begin() + 3));
    PumpFor(50);
    // Everything but the last payload byte.
    server.Send(Bytes(frame.begin() + 3, frame.end() - 1));
    PumpFor(50);
    // Nothing is read until the whole payload is in.
    EXPECT_EQ(core->FindWindow(WindowType::Message), nullptr);
    server.Send({frame.back()});
    ASSERT_TRUE(PumpUntil([&] { return core->FindWindow(WindowType::Message) != nullptr; }));
    auto* message = core->Find<Message>();
    EXPECT_EQ(message->name, "Veltor");
    EXPECT_EQ(message->text, std::string(0x7ffe, 'x'));
}

// One refusal case: its test name, whether it comes in the avatar-selection state (and so
// enciphered), the message's hex and the text the player is shown.
struct Refusal {
    const char* name;
    bool inAvatarSelection;
    const char* message;
    const char* text;
};

class RefusalTest : public ProtocolTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, EndsTheConnectionWithItsTextAndTheClientGoesOn) {
    const Refusal& refusal = GetParam();
    // A refusal in the avatar-selection state must be enciphered, as every frame after the
    // acceptance is.
    if (refusal.inAvatarSelection) {
        LogInToAvatarList();
        Deliver(ServerFrame(Enciphered(FromHex(refusal.message))));
    } else {
        ConnectAndLogIn();
        Deliver(ServerFrame(FromHex(refusal.message)));
    }
    EXPECT_EQ(DisconnectText(), refusal.text);
    // No avatar list is left open, and an error box takes its place.
    EXPECT_EQ(core->FindWindow(WindowType::Avatars), nullptr);
    EXPECT_EQ(core->Find<Status>()->name, "Veltor - Error");
}

// 4d is 77 in the texts; the cut address block has three of its four bytes; the last case counts
// 200 bytes and its frame holds 4.
INSTANTIATE_TEST_SUITE_P(
    Protocol, RefusalTest,
    ::testing::Values(
        Refusal{"AddressBlocked", false, "04 00000000", "Ip block"},
        Refusal{"AddressBlockedCutShort", false, "04 000000",
                "Invalid message from the game server. (4, state: 0, protocol: 1: "
                "NetBuffer::GetU32 buffer too small!)"},
        Refusal{"TimeOut", false, "05", "Timeout"},
        Refusal{"InvalidLogin", false, "06 00000000 0000", "Invalid login information."},
        Refusal{"ClientTooOld", false, "fa 00 01 31 01 32",
                "Please, download the latest client manually on the Veltor website or via Steam."},
        Refusal{"UnknownLoginOp", false, "4d", "unknown header. (77, state: 0, protocol: 1)"},
        Refusal{"UnknownAvatarOp", true, "4d", "unknown header. (77, state: 1, protocol: 1)"},
        // A message that needs more bytes than its frame holds, before a frame it must not eat.
        Refusal{"MessagePastItsFrame", false, "03 c800 61626364",
                "Invalid message from the game server. (3, state: 0, protocol: 1: "
                "NetBuffer::GetStringU16 buffer too small!)"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, MessagePastItsFrameLeavesTheNextFrameUnread) {
    ConnectAndLogIn();
    // The second frame is a hello that, if read, would make the client send a login.
    Deliver(
        Concat({ServerFrame(FromHex("03 c800 61626364")), ServerFrame(FromHex("01 04030201"))}));
    EXPECT_NE(DisconnectText().find("GetStringU16 buffer too small"), std::string::npos);
    EXPECT_EQ(core->FindWindow(WindowType::Message), nullptr);
    EXPECT_TRUE(NoFurtherClientFrame());  // the second hello was never read
}

// The header of a frame of `payload` bytes, in the long form.
Bytes LongHeader(uint32_t payload) {
    // The size field holds payload - 1: the low word keeps its low 15 bits with the top bit
    // marking the long form, and the high word the bits above. For 32769 bytes: size 32768, low
    // 0x8000, high 1.
    const uint32_t size = payload - 1, low = 0x8000 | (size & 0x7FFF), high = size >> 15;
    return {uint8_t(low), uint8_t(low >> 8), uint8_t(high), uint8_t(high >> 8)};
}

// ffffffff gives 15 low bits 0x7fff and a high word 0xffff, a size field of 0x7fffffff, so
// 2147483648 bytes; the second case is one byte past MaxFramePayload, 4194305.
TEST_F(ProtocolTest, OversizedFrameHeaderEndsTheConnection) {
    const struct {
        Bytes header;
        std::string size;
    } cases[] = {{FromHex("ffffffff"), "2147483648"},
                 {LongHeader(Protocol::MaxFramePayload + 1), "4194305"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ConnectAndLogIn();
        // The header alone, with no payload, is enough for the client to end the connection.
        Deliver(c.header);
        EXPECT_EQ(DisconnectText(), "Invalid frame from the game server: " + c.size +
                                        " bytes is more than the client accepts." + SupportLine);
        // Resets the server end, the frame position and the error box for the next case.
        server.Close();
        consumed = server.received.size();
        core->RemoveWindow(core->FindWindow(WindowType::Status));
    }
}

TEST_F(ProtocolTest, FrameHeaderAtTheLimitWaitsForItsPayload) {
    ConnectAndLogIn();
    // A header exactly at the limit is accepted, and its payload is far from complete.
    Deliver(Concat({LongHeader(Protocol::MaxFramePayload), FromHex("03 0000")}));
    PumpFor(100);
    // The client is still connected and waiting, with nothing shown.
    EXPECT_NE(core->connection1, nullptr);
    EXPECT_EQ(StatusCount(), 0);
    EXPECT_EQ(core->FindWindow(WindowType::Message), nullptr);
}

TEST_F(ProtocolTest, ServerClosingTheConnectionIsShown) {
    ConnectAndLogIn();
    // The server hangs up after the login without answering.
    server.Close();
    EXPECT_EQ(DisconnectText(),
              std::string("Server disconnected. Please try again later.") + SupportLine);
}

TEST_F(ProtocolTest, RefusalSentJustBeforeTheCloseIsStillShown) {
    ConnectAndLogIn();
    Deliver(ServerFrame(FromHex("06 00000000 0000")));
    // The refusal arrives before the close and must still be read and shown.
    server.Close();
    EXPECT_EQ(DisconnectText(), "Invalid login information.");
}

TEST_F(ProtocolTest, NothingIsShownWhenTheServerEndedTheGame) {
    ConnectAndLogIn();
    // Marks the game as ended by the server.
    core->gameHalted = 1;
    server.Close();
    PumpFor(200);
    EXPECT_EQ(StatusCount(), 0);
    ASSERT_NE(core->connection1, nullptr);
    EXPECT_EQ(core->connection1->socket, INVALID_SOCKET);  // not left half open
    // Sending while halted must queue nothing.
    core->connection1->SendPing();                         // nothing is sent while halted
    EXPECT_EQ(core->connection1->outBuffer.GetLength(), 0);
}

// While the server has ended the game, a failed connect or a close with an error shows nothing.
TEST_F(ProtocolTest, SocketErrorsAreNotToldWhileTheServerHasEndedTheGame) {
    // The connect event and the close event each carry an error here.
    for (uint16_t event : {FD_CONNECT, FD_CLOSE}) {
        SCOPED_TRACE(event);
        core->Connect(0);
        NextClientFrame(1);  // connected
        Protocol* connection = core->connection1;
        core->gameHalted = 1;
        // WSAMAKESELECTREPLY packs the event and the error into lParam as a socket notification
        // does.
        core->OnSocketMessage(SocketMessage1, WPARAM(connection->socket),
                              WSAMAKESELECTREPLY(event, WSAECONNRESET));
        EXPECT_EQ(StatusCount(), 0);
        // The connection stays in its slot.
        EXPECT_EQ(core->connection1, connection);
        core->gameHalted = 0;
        // Cleared before EndAttempt, so the next case starts unhalted.
        EndAttempt();
    }
}

// What the socket did not take when a request was sent leaves with its next write event.
TEST_F(ProtocolTest, QueuedBytesLeaveOnTheNextWriteEvent) {
    ConnectAndLogIn();
    Protocol* connection = core->connection1;
    // Size field 0000 (one payload byte), counter 02 and the ping op f0.
    const Bytes held = FromHex("0000 02 f0");  // a ping the socket refused
    connection->outBuffer.Append(held.data(), int32_t(held.size()));
    // The write event is delivered straight to the connection's handler.
    connection->custom(WPARAM(connection->socket), FD_WRITE);
    // The held bytes were all written.
    EXPECT_EQ(connection->outBuffer.GetLength(), 0);
    const ClientFrame ping = NextClientFrame(1);
    // The queued frame reaches the server unchanged.
    EXPECT_EQ(ping.counter, 2);
    EXPECT_EQ(ToHex(ping.payload), "f0");
}

TEST_F(ProtocolTest, AHostThatCannotBeResolvedIsToldAsAnInvalidHost) {
    // Names under .invalid do not resolve.
    core->login.host = "no-such-host.invalid";
    core->Connect(0);
    EXPECT_EQ(
        DisconnectText(),
        std::string("Invalid host. Could not connect to game server. Please try again later.") +
            SupportLine);
}

TEST_F(ProtocolTest, RefusedConnectionShowsItsSocketError) {
    uint16_t unused;
    {
        LoopbackServer closedAgain;  // nothing listens on its port any more
        unused = closedAgain.port;
    }
    core->login.port = std::to_string(unused);
    core->Connect(0);
    // The refused connect ends with error 10061, whose text this is.
    EXPECT_EQ(DisconnectText(),
              std::string("Connection lost. Please try again later.") + SupportLine);
}

TEST_F(ProtocolTest, AnEndedAttemptTakesItsProgressBoxAndLeavesOlderNotices) {
    uint16_t unused;
    {
        LoopbackServer closedAgain;
        unused = closedAgain.port;
    }
    core->login.port = std::to_string(unused);
    // An error box from before the attempt.
    core->ShowStatus("Veltor - Error", "An earlier error.");
    core->Connect(0);
    ASSERT_TRUE(PumpUntil([&] { return core->connection1 == nullptr; }));
    std::vector<std::string> boxes;
    for (Window* window : core->windows)
        if (auto* status = dynamic_cast<Status*>(window))
            boxes.push_back(std::to_string(status->kind) + " " + status->text);
    // The connecting box (kind 2) is gone, and the earlier error stays under the new one.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "0 An earlier error.",
                         std::string("0 Connection lost. Please try again later.") + SupportLine}));
}

TEST_F(ProtocolTest, UnknownSocketErrorEndsTheConnectionNotTheProgram) {
    core->Connect(0);
    Protocol* connection = core->connection1;
    // 10065 has no text of its own.
    core->OnSocketMessage(SocketMessage1, WPARAM(connection->socket),
                          WSAMAKESELECTREPLY(FD_CONNECT, WSAEHOSTUNREACH));
    EXPECT_EQ(core->connection1, nullptr);
    // The generic text names the code and, after "in", the connection's kind.
    EXPECT_EQ(StatusText(), "Socket Error (10065 in 1) ");
    EXPECT_TRUE(FakePlatform::boxes.empty());
}

TEST_F(ProtocolTest, SecondSocketErrorOfAConnectionShowsNothing) {
    ConnectAndLogIn();
    Protocol* connection = core->connection1;
    connection->SocketError(WSAECONNRESET, "");
    // The first error shows its box; the second shows nothing.
    connection->SocketError(WSAECONNRESET, "");
    EXPECT_EQ(StatusCount(), 1);
    EXPECT_EQ(StatusText(), std::string("Connection Lost. Please try again later.") + SupportLine);
    // Frees the closed connection.
    core->DeleteClosedConnections();
}

TEST_F(ProtocolTest, ConnectionIsDeletedOnlyAfterItsHandlerReturns) {
    ConnectAndLogIn();
    Deliver(ServerFrame(FromHex("05")));
    Protocol* connection = core->connection1;
    MSG message;
    // Takes the read event before PumpOnce can dispatch it, so the test runs the handler itself.
    ASSERT_TRUE(PumpUntil([&] {
        return PeekMessageA(&message, nullptr, SocketMessage1, SocketMessage1, PM_REMOVE) &&
               WSAGETSELECTEVENT(message.lParam) == FD_READ;
    }));
    // The handler reports the message as handled.
    EXPECT_TRUE(connection->custom(message.wParam, message.lParam));
    // The handler asked Core to disconnect: the slot is empty, the object closed but alive.
    EXPECT_EQ(core->connection1, nullptr);
    ASSERT_EQ(core->closedConnections.size(), 1u);
    EXPECT_EQ(core->closedConnections[0], connection);
    EXPECT_EQ(connection->closed, 1);
    EXPECT_EQ(connection->socket, INVALID_SOCKET);
    EXPECT_EQ(StatusText(), "Timeout");
    // The object can be deleted only now, after its handler has returned.
    core->DeleteClosedConnections();
    EXPECT_TRUE(core->closedConnections.empty());
}

TEST_F(ProtocolTest, AccountNameOf100BytesIsSentAnd101Refused) {
    core->login.loginName = std::string(100, 'n');
    core->Connect(0);
    NextClientFrame(1);
    Deliver(ServerFrame(FromHex("01 04030201")));
    const ClientFrame login = NextClientFrame(1);
    ASSERT_EQ(login.payload.size(), 129u);
    const Bytes encoded = DecipherLoginBlock(login.payload.data() + 1);
    // 117 plaintext bytes put the 00 separator at byte 128 - 117 - 1 = 10.
    EXPECT_EQ(encoded[128 - 117 - 1], 0);
    // After 16 key bytes the count sits at byte 27 and holds 100.
    EXPECT_EQ(encoded[128 - 101], 100);

    // Ends the first attempt and skips what it sent.
    core->CloseConnection(0);
    core->DeleteClosedConnections();
    server.Close();
    consumed = server.received.size();
    core->login.loginName = std::string(101, 'n');
    core->Connect(0);
    NextClientFrame(1);
    Deliver(ServerFrame(FromHex("01 04030201")));
    // A 101-byte name makes a plaintext too long for the block.
    EXPECT_EQ(DisconnectText(), "Encryption error.");
    // The refused block is never sent.
    EXPECT_TRUE(NoFurtherClientFrame());
}

TEST_F(ProtocolTest, AnAvatarListWithoutAvatarsOrNoticeOpensAnEmptyListAlone) {
    ConnectAndLogIn();
    // Acceptance 02, then a list for account 7 with no avatars, an empty notice and no days.
    Deliver(ServerFrame(FromHex("02 08 07000000 00 00 0000 00000000")));
    ASSERT_TRUE(PumpUntil([&] { return core->FindWindow(WindowType::Avatars) != nullptr; }));
    auto* list = core->Find<Avatars>();
    EXPECT_TRUE(list->avatars.empty());
    // An empty notice opens no message window.
    EXPECT_EQ(core->FindWindow(WindowType::Message), nullptr);
}

TEST_F(ProtocolTest, AnUnknownConnectKindEndsTheAttemptWithoutARequest) {
    // Kinds outside 1 to 4, the ones the tests use.
    for (uint32_t kind : {0u, 7u}) {
        SCOPED_TRACE(kind);
        core->login.connectKind = kind;
        core->Connect(0);
        NextClientFrame(1);  // the client's greeting
        Deliver(ServerFrame(FromHex("01 04030201")));
        EXPECT_EQ(DisconnectText(), "Failed to find proper connecting type.");
        // No request follows the greeting.
        EXPECT_TRUE(NoFurtherClientFrame());
        EndAttempt();
    }
}

TEST_F(ProtocolTest, TestClientPlaysTheConfiguredAvatar) {
    // With testing on, the client selects the avatar at runCharacter without showing the list.
    core->testWalker.testing = 1;
    const struct {
        int32_t index;
        const char* select;
    } cases[] = {{0, "07e9030000000000"}, {1, "07ea030000000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        core->testWalker.runCharacter = c.index;
        ConnectAndLogIn();
        Deliver(ServerFrame(Concat({{2}, FromHex(AvatarListMessage)})));
        const ClientFrame select = NextClientFrame(1, true);
        // Index 0 selects 1001 (e9030000) and index 1 selects 1002 (ea030000).
        EXPECT_EQ(ToHex(select.payload), c.select);
        // No list is opened for the test client.
        EXPECT_EQ(core->FindWindow(WindowType::Avatars), nullptr);
        EXPECT_EQ(core->accountId, 7u);
        EndAttempt();
    }
}

TEST_F(ProtocolTest, TestClientAvatarOutsideTheListSendsNothingAndOpensTheList) {
    core->testWalker.testing = 1;
    // Index 2 lies past the two avatars of the list.
    core->testWalker.runCharacter = 2;
    LogInToAvatarList();
    EXPECT_EQ(core->Find<Avatars>()->avatars.size(), 2u);
    // No selection is sent; the list is shown instead.
    EXPECT_TRUE(NoFurtherClientFrame());
}

TEST_F(ProtocolTest, OneAvatarIsAddedToTheOpenList) {
    LogInToAvatarList();
    // The name is sent as UTF-8, so its count is 03 for two characters.
    core->connection1->SendCreateAvatar(3, "C\xE9");
    const ClientFrame create = NextClientFrame(1, true);
    EXPECT_EQ(ToHex(create.payload),
              "0603"
              "0343c3a9"
              "0000");
    // Message 09 adds one avatar with id 11 and the name "C".
    Deliver(ServerFrame(
        Enciphered(FromHex("09 0b000000 00 " + U16Hex(PlainShape) + " 0100 0143 00000000"))));
    auto* list = core->Find<Avatars>();
    // The new avatar is added at the end of the open list.
    ASSERT_TRUE(PumpUntil([&] { return list->avatars.size() == 3; }));
    EXPECT_EQ(list->avatars[2].id, 11u);
    EXPECT_EQ(list->avatars[2].name, "C");
}

TEST_F(ProtocolTest, FatalServerTextEndsTheProgramAfterTheDispatch) {
    const struct {
        std::string message;
        const char* text;
    } cases[] = {
        {"0c 0e 4163636f756e742062616e6e6564", "Account banned"},
        {"09 0b000000 00 " + U16Hex(UnknownShape) + " 0100 0143 00000000",
         "Unknown shape id. (avatar)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogInToAvatarList();
        Protocol* connection = core->connection1;
        Deliver(ServerFrame(Enciphered(FromHex(c.message))));
        bool ended = false;
        try {
            // The fatal path throws ProgramExit once the dispatch has returned; nothing else ends
            // this wait but the timeout.
            PumpUntil([] { return false; }, 1000);
        } catch (const ProgramExit&) {
            ended = true;
        }
        EXPECT_TRUE(ended);
        ASSERT_EQ(FakePlatform::boxes.size(), 1u);
        EXPECT_EQ(FakePlatform::boxes[0].title, "Veltor - Error");
        EXPECT_EQ(FakePlatform::boxes[0].text, c.text);
        // The connection is closed and its socket released before the program ends.
        EXPECT_EQ(connection->closed, 1);
        EXPECT_EQ(connection->socket, INVALID_SOCKET);

        // Cleared so that the next case's boxes count from zero.
        FakePlatform::boxes.clear();
        EndAttempt();
    }
}

// The login text "Request received." as the server sends it (op 3, a u16-counted string).
Bytes RequestReceived() {
    const std::string text = "Request received.";
    // Op 03, then the u16 count low byte first; 17 bytes fit in the low byte.
    return Concat({{3, uint8_t(text.size()), 0}, Bytes(text.begin(), text.end())});
}

// Each account request (a new account, a lost account, a password change) is answered with a
// server text, and then the server hangs up: the attempt's progress box stays under the answer
// until then, and the close ends the attempt without an error over the answer.
TEST_F(ProtocolTest, AfterTheAnswerToAnAccountRequestTheServersCloseShowsNoError) {
    const struct {
        uint32_t connectKind;
        uint8_t op;
    } cases[] = {{2, 3}, {3, 4}, {4, 5}};
    // The second text that the account requests carry.
    core->login.loginExtra = "newcomer@example.org";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connectKind);
        core->login.connectKind = c.connectKind;
        const ClientFrame request = AnswerToHello();
        ASSERT_FALSE(request.payload.empty());
        // Each kind sends its own op: kind + 1 here.
        EXPECT_EQ(request.payload[0], c.op);

        Deliver(ServerFrame(RequestReceived()));
        ASSERT_TRUE(PumpUntil([&] { return core->FindWindow(WindowType::Message) != nullptr; }));
        // The connecting box stays under the answer until the close.
        EXPECT_NE(ConnectingBox(), nullptr);
        EXPECT_NE(core->connection1, nullptr);

        server.Close();
        // The close after the answer shows no error.
        EXPECT_EQ(DisconnectText(), "");
        EXPECT_EQ(ConnectingBox(), nullptr);
        // The answer is all that is left over the main screen.
        ASSERT_GE(core->windows.size(), 2u);
        EXPECT_EQ(core->windows[core->windows.size() - 2]->typeId, WindowType::Desktop);
        auto* shown = dynamic_cast<Message*>(core->windows.back());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name, "Veltor");
        EXPECT_EQ(shown->text, "Request received.");
        EndAttempt();
    }
}

// A close that comes before an account request's answer, or after a text that answers a login,
// is a lost connection and is told as one.
TEST_F(ProtocolTest, ACloseBeforeAnAccountRequestsAnswerIsAFailure) {
    const struct {
        uint32_t connectKind;
        bool answered;
    } cases[] = {{2, false}, {3, false}, {4, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connectKind);
        core->login.connectKind = c.connectKind;
        AnswerToHello();
        // The login kind gets a text too, yet its close still counts as a failure.
        if (c.answered) {
            Deliver(ServerFrame(RequestReceived()));
            ASSERT_TRUE(
                PumpUntil([&] { return core->FindWindow(WindowType::Message) != nullptr; }));
        }
        server.Close();
        EXPECT_EQ(DisconnectText(),
                  std::string("Server disconnected. Please try again later.") + SupportLine);
        EXPECT_EQ(ConnectingBox(), nullptr);
        EndAttempt();
    }
}

// The account requests that need no login block travel in clear, their texts as UTF-8: a new
// account names the account and the second text, a lost account the second text alone.
TEST_F(ProtocolTest, AccountRequestsInClearCarryTheirTexts) {
    const struct {
        uint32_t connectKind;
        const char* payload;
    } cases[] = {
        {2, "03 06 4dc3a96c6961 09 6d406578616d706c65"},
        {3, "04 09 6d406578616d706c65"},
    };
    // The Latin-1 name becomes 6 bytes in UTF-8: M, c3 a9 and "lia".
    core->login.loginName = "M\xE9lia";
    core->login.loginExtra = "m@example";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connectKind);
        core->login.connectKind = c.connectKind;
        const ClientFrame request = AnswerToHello();
        // A request in clear still carries the counter, 1 after the hello.
        EXPECT_EQ(request.counter, 1);
        EXPECT_EQ(ToHex(request.payload), ToHex(FromHex(c.payload)));
        EndAttempt();
    }
}

// The password change proves the current password with the session key, as the login does, and
// carries the new password's digest before the account name.
TEST_F(ProtocolTest, APasswordChangeSendsTheKeyTheNewDigestAndTheName) {
    core->login.connectKind = 4;
    core->login.loginExtra = "newpass";
    const ClientFrame request = AnswerToHello();
    // The 129-byte payload less one.
    EXPECT_EQ(request.sizeField, 128);
    EXPECT_EQ(request.counter, 1);
    ASSERT_EQ(request.payload.size(), 129u);
    EXPECT_EQ(request.payload[0], 5);
    const Bytes encoded = DecipherLoginBlock(request.payload.data() + 1);
    // MD5("newpass"), computed with Python's hashlib.
    const std::string newDigest = "e6053eb8d35e02ae40beeeacef203c1a";
    EXPECT_EQ(ToHex(encoded).substr(0, 4), "0002");
    // The last 40 bytes: separator 1 + key 16 + new digest 16 + count 1 + name 6.
    EXPECT_EQ(ToHex(encoded).substr(2 * (128 - 40)),
              std::string("00") + SessionKey + newDigest + "06" + "746573746572");
}

// The socket's errors reach the player as the error status's text, with the support line below
// all but that of 10049.
TEST_F(ProtocolTest, SocketErrorsAreToldInWords) {
    const std::string supportLine = SupportLine;
    const struct {
        int code;
        std::string text;
    } cases[] = {
        {10049,
         "Cannot assign requested address. Check your connection, restart your computer and "
         "perhaps even your router."},
        {10050, "Network Down. Please try again later." + supportLine},
        {10051, "Network is unreachable. Please try again later." + supportLine},
        {10053, "Could not maintain connection to game server." + supportLine},
        {10054, "Connection Lost. Please try again later." + supportLine},
        {10058, "The network has been shut down. Please try again later." + supportLine},
        {10060, "Connection Time-Out. Please try again later." + supportLine},
        {10061, "Connection lost. Please try again later." + supportLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        core->Connect(0);
        Protocol* connection = core->connection1;
        ASSERT_NE(connection, nullptr);
        // The close event carries each code in turn as its error.
        core->OnSocketMessage(SocketMessage1, WPARAM(connection->socket),
                              WSAMAKESELECTREPLY(FD_CLOSE, c.code));
        EXPECT_EQ(DisconnectText(), c.text);
        EndAttempt();
    }
}

// A failed socket call tells the player of the connection's first error: the one it failed with
// when none came before, else the earlier one.
TEST_F(ProtocolTest, AFailedSocketCallIsToldByTheFirstError) {
    const std::string supportLine = SupportLine;
    const struct {
        uint32_t earlier;
        std::string text;
    } cases[] = {
        {0, "Connection Lost. Please try again later." + supportLine},
        {WSAENETDOWN, "Network Down. Please try again later." + supportLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier);
        core->Connect(0);
        Protocol* connection = core->connection1;
        ASSERT_NE(connection, nullptr);
        // The error a previous event left, or 0 for none.
        connection->lastError = c.earlier;
        // The error the failed call reports.
        WSASetLastError(WSAECONNRESET);
        connection->SocketFailure(true, "flush: !WSAEWOULDBLOCK");
        // The failure ends the connection and frees its slot.
        EXPECT_EQ(core->connection1, nullptr);
        EXPECT_EQ(StatusText(), c.text);
        EndAttempt();
    }
}

// The new-account request's strings are cut to their one-byte count after a whole character.
TEST_F(ProtocolTest, AccountRequestStringsAreCutToTheirCountByte) {
    core->login.connectKind = 2;
    core->login.loginName = std::string(300, 'n');
    core->login.loginExtra = std::string(254, 'm') + "\xE9";
    core->Connect(0);
    NextClientFrame(1);  // the client's greeting
    Deliver(ServerFrame(FromHex("01 04030201")));
    const ClientFrame request = NextClientFrame(1);
    // The name is cut to 255 bytes (ff); the second text would reach 256 with its two-byte
    // character, so it keeps 254 (fe).
    const std::string expected = "03ff" + ToHex(Bytes(255, 'n')) + "fe" + ToHex(Bytes(254, 'm'));
    EXPECT_EQ(ToHex(request.payload), expected);
}

TEST_F(ProtocolTest, StartAndCancel) {
    core->Connect(0);
    Protocol* connection = core->connection1;
    EXPECT_EQ(core->activeConnection, connection);
    EXPECT_EQ(core->Find<Status>()->name, "Connecting");
    EXPECT_EQ(core->Find<Status>()->text, "Trying to connect to the server");
    // Kind 2 marks the connecting box.
    EXPECT_EQ(core->Find<Status>()->kind, 2);
    EXPECT_EQ(connection->closed, 0);
    // Cancel closes the connection at once.
    connection->Cancel();
    EXPECT_EQ(connection->closed, 1);
    PumpFor(200);
    // A cancelled attempt leaves no error box.
    EXPECT_EQ(StatusCount(), 0);
}

TEST_F(ProtocolTest, SecondConnectionTakesTheSecondSlotAndSwitching) {
    core->Connect(0);
    Protocol* first = core->connection1;
    core->Connect(0);
    Protocol* second = core->connection2;
    ASSERT_NE(second, nullptr);
    // The second slot's connection has kind 2.
    EXPECT_EQ(second->kind, 2u);
    EXPECT_EQ(core->activeConnection, first);
    // The second connection is the other one while the first is active.
    EXPECT_TRUE(core->IsOtherConnectionActive(second));
    EXPECT_FALSE(core->IsOtherConnectionActive(first));
    // Switching makes the second connection active.
    core->SwitchActiveConnection();
    EXPECT_EQ(core->activeConnection, second);
    core->Connect(0);  // both slots taken: nothing happens
    EXPECT_EQ(core->connection1, first);
    // Closing the active connection leaves none active, even though the first is still open.
    core->CloseConnection(2);
    EXPECT_EQ(core->connection2, nullptr);
    EXPECT_EQ(core->activeConnection, nullptr);
    EXPECT_EQ(core->connection1, first);
    core->DeleteClosedConnections();
}

// Without Winsock no socket can be made: the attempt ends with its text, and the failure is
// logged to debug.txt in the working folder.
class WithoutWinsock : public StartedCore {
protected:
    // Winsock is stopped only after Core has started, and is brought back before Core's TearDown.
    void SetUp() override {
        StartedCore::SetUp();
        stopped.emplace();
    }

    void TearDown() override {
        stopped.reset();
        StartedCore::TearDown();
    }

    // Optional, so that it can be made in SetUp and destroyed in TearDown in that order.
    std::optional<WinsockStopped> stopped;
};

TEST_F(WithoutWinsock, ASocketThatCannotBeMadeEndsTheAttemptAndIsLogged) {
    core->login.host = "127.0.0.1";
    // No server is needed, since the socket cannot even be made.
    core->login.port = "4080";
    core->Connect(0);
    EXPECT_EQ(core->connection1, nullptr);
    const Status* status = core->Find<Status>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->name, "Veltor - Error");
    EXPECT_EQ(status->text,
              std::string("Failed to initialise the event and create the socket. Please try "
                          "again later.") +
                  SupportLine);
    std::ifstream log("debug.txt", std::ios::binary);
    // The log holds exactly this one line.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "invalid socket\n");
}

TEST(SocketErrorText, KnownCodesCarryTheSupportLineBut10049) {
    // 10060 has its own text and the support line.
    EXPECT_EQ(SocketErrorText(10060, 1, ""),
              std::string("Connection Time-Out. Please try again later.") + SupportLine);
    EXPECT_EQ(
        SocketErrorText(10049, 1, ""),
        "Cannot assign requested address. Check your connection, restart your computer and perhaps even "
        "your router.");
    // An unknown code gives the generic text with its code, the kind after "in", and the context
    // string.
    EXPECT_EQ(SocketErrorText(10065, 2, "flush: !WSAEWOULDBLOCK"),
              "Socket Error (10065 in 2) flush: !WSAEWOULDBLOCK");
}

}  // namespace
