// The Steam login and the store's purchases against the stand-in Steam library beside this test
// program (tests/support/steamstub), scripted through its control file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/core.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "net/sessioncallback.h"
#include "support/hexbytes.h"
#include "support/recordingconnection.h"
#include "support/startup.h"
#include "support/steamscript.h"
#include "support/testkey.h"
#include "windows/toolkit/status.h"

namespace {

using Bytes = std::vector<uint8_t>;

// MD5(MD5("secret") XOR the challenge 0x01020304), computed with Python's hashlib.
const char* const SessionKey = "2650312987baa0b41c6f97000c56e738";
// The server's challenge, set on connection1 in SetUp; the expected SessionKey is built from it.
const uint32_t Challenge = 0x01020304;
const char* const SteamId = "76561197960287930";  // 0x01100001000056ba
// The same id as SteamId, least significant byte first, as the request carries it.
const char* const SteamIdBytes = "ba56000001001001";
const char* const Ticket = "0a0b0c0d0e";
// The control script: init result, SteamId, ticket handle 7, ticket result 1 and the Ticket bytes.
// Tests append lines to vary one of these.
const std::string Steam = "init 1\nsteam_id " + std::string(SteamId) +
                          "\nticket_handle 7\nticket_result 1\nticket " + Ticket + "\n";

// The fields of a Steam login request (op 8 or 9).
struct SteamLoginRequest {
    uint8_t op = 0;
    std::string steamId;   // hex, as sent
    std::string language;  // with its count byte, hex
    Bytes ticket;
    Bytes plaintext;  // of the RSA block
};

// Splits a login payload laid out as op, 8-byte id, 3-byte language, 2-byte ticket size, the
// ticket, then a 128-byte RSA block. On a short or mis-sized payload it records a failure and
// returns what it has read so far.
SteamLoginRequest ReadSteamLogin(const Bytes& payload) {
    SteamLoginRequest request;
    // 1 + 8 + 3 + 2 = 14 bytes come before the ticket, so a 5-byte ticket gives a payload of 14 +
    // 5 + 128 = 147 bytes.
    const size_t fixed = 1 + 8 + 3 + 2;
    if (payload.size() < fixed + 128) {
        ADD_FAILURE() << "a request of " << payload.size() << " bytes";
        return request;
    }
    request.op = payload[0];
    request.steamId = ToHex(payload.data() + 1, 8);
    request.language = ToHex(payload.data() + 9, 3);
    // The ticket size is little-endian: bytes 05 00 give 5.
    const size_t size = payload[12] | payload[13] << 8;
    EXPECT_EQ(payload.size(), fixed + size + 128) << "ticket size field " << size;
    if (payload.size() != fixed + size + 128) return request;
    request.ticket.assign(payload.begin() + fixed, payload.begin() + fixed + size);
    // DecipherLoginBlock reads the 128 bytes that follow the ticket.
    const Bytes encoded = DecipherLoginBlock(payload.data() + fixed + size);
    // PKCS#1 type 2: 00 02, the non-zero padding, 00, the plaintext.
    size_t separator = 2;
    while (separator < encoded.size() && encoded[separator] != 0) ++separator;
    // With no zero separator the plaintext stays empty, so the comparison with the expected key
    // fails.
    if (separator < encoded.size())
        request.plaintext.assign(encoded.begin() + separator + 1, encoded.end());
    return request;
}

class SteamLogin : public StartedCore {
protected:
    void SetUp() override {
        // The control file and settings are written before StartedCore::SetUp, since start-up
        // reads them.
        script.Rewrite(Control());
        WriteSettings();
        StartedCore::SetUp();
        // The recording connection needs core, so it is made only after start-up.
        connection.emplace(core);
        core->login.connectKind = 5;
        core->login.loginName = "tester";
        core->login.password = "secret";
        // Fixed so that the session key sent matches SessionKey.
        core->connection1->challenge = Challenge;
    }

    // SteamNotStarted overrides this to start from a different script.
    virtual std::string Control() { return Steam; }
    // The settings file start-up reads; none: the defaults, with Steam on.
    virtual void WriteSettings() {}

    // The server's hello reached the connection.
    void Hello() { core->connection1->OnConnect(); }

    // One frame of the main loop, which runs Steam's callbacks, and the window messages they
    // posted.
    void Frame() {
        // Tick runs Steam's callbacks, and the loop then dispatches the messages they posted. One
        // Frame thus takes an answer through to its handling.
        core->Tick();
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }

    // The texts of the open status boxes with the title.
    std::vector<std::string> Notices(const std::string& title) {
        std::vector<std::string> texts;
        for (Window* window : core->windows) {
            // Only Status windows count; other windows in core->windows are skipped.
            auto* status = dynamic_cast<Status*>(window);
            if (status && status->name == title) texts.push_back(status->text);
        }
        return texts;
    }

    // Starts empty; SetUp rewrites it with Control().
    SteamScript script{""};
    // Optional so that it can be made after the core exists, and made again, as SteamNotStarted
    // does.
    std::optional<RecordingConnection> connection;
};

struct LoginCase {
    uint32_t kind;
    uint8_t op;
    const char* nameField;  // the plaintext after the session key, hex
};

class SteamLoginKinds : public SteamLogin, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(SteamLoginKinds, SendTheSteamIdTheLanguageTheTicketAndTheBlock) {
    // Set before Hello so that the kind picks the op and the name field.
    core->login.connectKind = GetParam().kind;
    Hello();
    EXPECT_EQ(script.Count("GetAuthTicketForWebApi gameserver 7"), 1);
    ASSERT_NE(core->connection1->pending, nullptr);
    // Hello only asks for a ticket. The request goes out once the ticket answer arrives on a later
    // Frame.
    EXPECT_TRUE(connection->SentPayloads().empty()) << "the request waits for the ticket";

    Frame();
    const auto payloads = connection->SentPayloads(1);
    ASSERT_EQ(payloads.size(), 1u);
    const SteamLoginRequest request = ReadSteamLogin(payloads[0]);
    EXPECT_EQ(request.op, GetParam().op);
    EXPECT_EQ(request.steamId, SteamIdBytes);
    EXPECT_EQ(request.language, "02656e");
    EXPECT_EQ(ToHex(request.ticket), Ticket);
    // The plaintext is the 16-byte session key followed by the kind's name field; kind 5 sends a
    // single zero byte.
    EXPECT_EQ(ToHex(request.plaintext), std::string(SessionKey) + GetParam().nameField);
    EXPECT_EQ(ToHex(core->connection1->sessionKey.data(), 16), SessionKey);
    // The answer is used up: the callbacks are gone and the connection waits for the server.
    EXPECT_EQ(core->connection1->pending, nullptr);
    EXPECT_EQ(script.Count("SteamAPI_UnregisterCallback 168"), 1);
    EXPECT_EQ(script.Count("SteamAPI_UnregisterCallback 152"), 1);
    EXPECT_TRUE(Notices("Veltor").empty());
}

INSTANTIATE_TEST_SUITE_P(Protocol, SteamLoginKinds,
                         ::testing::Values(LoginCase{5, 8, "00"},
                                           LoginCase{6, 9, "06746573746572"}));

TEST_F(SteamLogin, ATicketFillingTheWholeAnswerIsSentWhole) {
    Bytes whole(SteamTicketAnswer::TicketCapacity);
    // i * 7 + 1 wraps at 256, giving a varied pattern so that a dropped, shifted or truncated byte
    // shows up.
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = uint8_t(i * 7 + 1);
    script.Rewrite(Steam + "ticket " + ToHex(whole) + "\n");
    Hello();
    Frame();
    const auto payloads = connection->SentPayloads(1);
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(ReadSteamLogin(payloads[0]).ticket, whole);
}

struct RefusedTicket {
    const char* name;
    const char* control;
};

class SteamTicketRefused : public SteamLogin,
                           public ::testing::WithParamInterface<RefusedTicket> {};

// The connection stays open and sends nothing; the player may try again.
TEST_P(SteamTicketRefused, ShowsAuthorisationFailedAndSendsNothing) {
    script.Rewrite(Steam + GetParam().control);
    Hello();
    Frame();
    // A refusal shows a box titled "Veltor", unlike the "Veltor - Error" of an ended attempt, and
    // connection1 stays the active connection.
    EXPECT_EQ(Notices("Veltor"), std::vector<std::string>{"Steam Authorisation Failed"});
    EXPECT_TRUE(connection->SentPayloads().empty());
    EXPECT_EQ(core->connection1, core->activeConnection);
    EXPECT_EQ(core->connection1->pending, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, SteamTicketRefused,
    ::testing::Values(RefusedTicket{"ResultTwo", "ticket_result 2\n"},
                      RefusedTicket{"ResultZero", "ticket_result 0\n"},
                      RefusedTicket{"SizePastTheBuffer", "ticket_size 2561\n"},
                      RefusedTicket{"SizePastTheWireField", "ticket_size 65536\n"},
                      RefusedTicket{"NegativeSize", "ticket_size -1\n"}),
    [](const ::testing::TestParamInfo<RefusedTicket>& info) { return info.param.name; });

TEST_F(SteamLogin, NoTicketHandleEndsTheAttempt) {
    // A zero handle fails at Hello itself, without any Frame: no callback is registered and
    // connection1 is removed.
    script.Rewrite(Steam + "ticket_handle 0\n");
    Hello();
    EXPECT_EQ(Notices("Veltor - Error"), std::vector<std::string>{"Steam Authorisation Failed"});
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_EQ(script.Count("SteamAPI_RegisterCallback 168"), 0);
    EXPECT_TRUE(connection->SentPayloads().empty());
}

// Linking an account whose name does not fit the login block ends the attempt unsent.
TEST_F(SteamLogin, ALinkWithANameTooLongForTheBlockEndsTheAttempt) {
    core->login.connectKind = 6;
    // A 128-byte PKCS#1 type 2 block carries at most 117 bytes of plaintext. After the 16-byte
    // session key that leaves at most 101 bytes for the name field, and this 101-letter name's
    // field does not fit.
    core->login.loginName = std::string(101, 'n');
    Hello();
    Frame();
    EXPECT_EQ(Notices("Veltor - Error"), std::vector<std::string>{"Encryption error."});
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_TRUE(connection->SentPayloads().empty());
}

// A purchase answer that arrives with the ticket posts a second message: by the time it is
// handled the login used the callbacks up.
TEST_F(SteamLogin, ALateAnswerShowsCallbackErrorAndSendsNothingMore) {
    // The purchase answer is delivered in the same Frame as the ticket.
    script.Rewrite(Steam + "purchase 99 1\n");
    Hello();
    Frame();
    EXPECT_EQ(script.Count("deliver 168"), 1);
    EXPECT_EQ(script.Count("deliver 152"), 1);
    EXPECT_EQ(Notices("Veltor"), std::vector<std::string>{"Steam Callback Error."});
    const auto payloads = connection->SentPayloads(1);
    ASSERT_EQ(payloads.size(), 1u);
    // Only the login request went out: op 8, for connect kind 5.
    EXPECT_EQ(payloads[0][0], 8);
}

TEST_F(SteamLogin, AMessageWithNoRequestWaitingShowsCallbackError) {
    // Posts a purchase-answer message straight to the window while nothing is pending.
    PostMessageA(core->hwnd, SteamMessage, 1, SessionCallback::PurchaseAnswer);
    Frame();
    EXPECT_EQ(Notices("Veltor"), std::vector<std::string>{"Steam Callback Error."});
    EXPECT_TRUE(connection->SentPayloads().empty());
}

// C15: Steam's callbacks run only while the active connection waits for Steam.
TEST_F(SteamLogin, CallbacksRunOnlyWhileTheConnectionWaitsForSteam) {
    // Before Hello nothing is pending, so Tick does not run Steam's callbacks.
    Frame();
    EXPECT_EQ(script.Count("SteamAPI_RunCallbacks"), 0);
    Hello();
    Frame();
    EXPECT_EQ(script.Count("SteamAPI_RunCallbacks"), 1);
    ASSERT_EQ(core->connection1->pending, nullptr);
    // Once the ticket answer is used, pending is null again and Tick stops calling RunCallbacks.
    Frame();
    EXPECT_EQ(script.Count("SteamAPI_RunCallbacks"), 1);
}

struct Closing {
    const char* name;
    bool ticketDelivered;
    int cancelled;
};

class SteamTicketCancel : public SteamLogin, public ::testing::WithParamInterface<Closing> {};

// The ticket is withdrawn with its connection once the login used it.
TEST_P(SteamTicketCancel, WhenTheConnectionGoes) {
    Hello();
    if (GetParam().ticketDelivered) Frame();
    // CloseConnection only marks the connection. The ticket is cancelled when
    // DeleteClosedConnections deletes it, and only if the ticket had arrived.
    core->CloseConnection(0);
    EXPECT_EQ(script.Count("CancelAuthTicket 7"), 0) << "the connection still exists";
    core->DeleteClosedConnections();
    EXPECT_EQ(script.Count("CancelAuthTicket 7"), GetParam().cancelled);
}

INSTANTIATE_TEST_SUITE_P(Protocol, SteamTicketCancel,
                         ::testing::Values(Closing{"AfterTheLogin", true, 1},
                                           Closing{"BeforeTheTicketArrived", false, 0}),
                         [](const ::testing::TestParamInfo<Closing>& info) {
                             return info.param.name;
                         });

struct PurchaseCase {
    const char* answer;  // order id and authorisation, as the player gave them to Steam
    const char* request;
};

class StorePurchase : public SteamLogin, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(StorePurchase, TheAnswerGoesToTheServerOnce) {
    // Starts a purchase of 90 that waits for Steam's answer; the first of the two payloads checked
    // below comes from here.
    core->connection1->SendStorePurchase(90);
    Frame();
    EXPECT_EQ(script.Count("deliver 152"), 0) << "no answer yet";
    ASSERT_NE(core->connection1->pending, nullptr);

    // Steam answers only now, and the two Frames take the answer through to the second payload.
    script.Rewrite(Steam + "purchase " + GetParam().answer + "\n");
    Frame();
    Frame();
    const auto payloads = connection->SentPayloads(2);
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(ToHex(payloads[0]), "e15a000000");
    EXPECT_EQ(ToHex(payloads[1]), GetParam().request);
    EXPECT_EQ(core->connection1->pending, nullptr);
    EXPECT_TRUE(Notices("Veltor").empty());
}

INSTANTIATE_TEST_SUITE_P(Protocol, StorePurchase,
                         ::testing::Values(PurchaseCase{"1234567890123 0", "e2cb04fb711f01000000"},
                                           PurchaseCase{"5 1", "e2050000000000000001"},
                                           PurchaseCase{"18446744073709551615 7",
                                                        "e2ffffffffffffffff07"}));

struct NotStartedCase {
    const char* name;
    const char* control;
    const char* settings;
    std::vector<std::string> calls;
};

class SteamNotStarted : public SteamLogin, public ::testing::WithParamInterface<NotStartedCase> {
protected:
    std::string Control() override { return GetParam().control; }
    void WriteSettings() override {
        // Written before start-up reads it; an empty string leaves the defaults.
        std::filesystem::create_directories("data");
        std::ofstream("data/Veltor.config") << GetParam().settings;
    }
};

TEST_P(SteamNotStarted, NothingMoreIsAskedOfTheLibrary) {
    // steamReady stays 0 in both cases.
    EXPECT_EQ(core->steamReady, 0);
    Hello();
    EXPECT_EQ(Notices("Veltor - Error"), std::vector<std::string>{"Steam Authorisation Failed"});

    connection.emplace(core);
    // A purchase still reaches the server without Steam, as opcode 225 alone.
    core->connection1->SendStorePurchase(30);
    Frame();
    EXPECT_EQ(connection->SentOpcodes(1), Bytes{225});
    // Deleting the core ends the run, so the log is complete before it is compared.
    delete core;
    core = nullptr;
    EXPECT_EQ(script.Log(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, SteamNotStarted,
    ::testing::Values(
        NotStartedCase{
            "InitFails", "init 0\nticket_handle 7\n", "", {"SteamAPI_Init 0", "SteamAPI_Shutdown"}},
        NotStartedCase{
            "SwitchedOffInTheSettings", "init 1\nticket_handle 7\n", "steam = false\n", {}}),
    [](const ::testing::TestParamInfo<NotStartedCase>& info) { return info.param.name; });

}  // namespace
