// The Steam login and the store without a Steam library beside the program, and the server's
// count of noble days.
#include <gtest/gtest.h>

#include <optional>

#include "core/core.h"
#include "net/protocol.h"
#include "net/steam.h"
#include "support/recordingconnection.h"
#include "support/startup.h"
#include "support/testcore.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Started core with no Steam library, plus a connection that records what the core sends; the
// connection is made only after the base SetUp, because it needs the started core.
class WithoutSteam : public StartedCore {
protected:
    void SetUp() override {
        StartedCore::SetUp();
        connection.emplace(core);
    }

    // Optional so that construction can wait until SetUp, when `core` exists.
    std::optional<RecordingConnection> connection;
};

TEST_F(WithoutSteam, SteamIsNotRunning) {
    // With no Steam library, readiness stays 0 and no Steam user handle is available.
    EXPECT_EQ(core->steamReady, 0);
    EXPECT_EQ(Steam::User(), nullptr);
}

class SteamKindWithoutSteam : public WithoutSteam,
                              public ::testing::WithParamInterface<uint32_t> {};

// For each connect kind given below, OnConnect ends the attempt at once: the first slot is
// emptied, an error Status opens and no payload goes out.
TEST_P(SteamKindWithoutSteam, EndsTheAttemptWithAuthorisationFailed) {
    core->login.connectKind = GetParam();
    core->connection1->OnConnect();
    EXPECT_EQ(core->connection1, nullptr);
    // The error box is the most recently added window, so it is the last in the list.
    auto* status = dynamic_cast<Status*>(core->windows.back());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->name, "Veltor - Error");
    EXPECT_EQ(status->text, "Steam Authorisation Failed");
    EXPECT_TRUE(connection->SentPayloads().empty());
}

// Connect kinds 5 and 6 both take the Steam path and must fail the same way.
INSTANTIATE_TEST_SUITE_P(Protocol, SteamKindWithoutSteam, ::testing::Values(5u, 6u));

// A store purchase does not depend on Steam: opcode 225 is recorded and `pending` stays set after
// a Tick instead of being failed; the connection is closed and deleted before the test ends.
TEST_F(WithoutSteam, APurchaseIsSentAndWaitsWithoutFailing) {
    core->connection1->SendStorePurchase(30);
    core->Tick();
    EXPECT_NE(core->connection1->pending, nullptr);
    EXPECT_EQ(connection->SentOpcodes(1), std::vector<uint8_t>{225});
    core->CloseConnection(0);
    core->DeleteClosedConnections();
}

// A window of the store's type.
class Store : public Window {
public:
    // Only the type matters: it makes this the window the noble-days message marks dirty, which
    // the test checks.
    explicit Store(Core* core) : Window(core) { typeId = WindowType::Store; }
};

// Days held before the message, days the server sends, and whether a congratulations box must
// open.
struct NobleDaysCase {
    uint32_t before;
    uint32_t received;
    bool congratulated;
};

class NobleDays : public ::testing::TestWithParam<NobleDaysCase> {
protected:
    // One server message of the game state, as the frame dispatcher hands it over.
    void Receive(Protocol& connection, const std::vector<uint8_t>& message) {
        // Feeds one whole message as a single frame, then checks that ParseGame read it without
        // failure and consumed every byte before the frame is closed.
        connection.inBuffer.Append(message.data(), int32_t(message.size()));
        connection.inBuffer.BeginFrame(int32_t(message.size()));
        connection.ParseGame();
        EXPECT_FALSE(connection.inBuffer.Failed());
        EXPECT_EQ(connection.inBuffer.GetRemaining(), 0);
        connection.inBuffer.EndFrame();
    }

    std::unique_ptr<Core> core = MakeTestCore();
};

TEST_P(NobleDays, AreStoredAndARiseIsCongratulated) {
    core->nobleDaysLeft = GetParam().before;
    Window* store = new Store(core.get());
    core->AddWindow(store);
    store->dirty = 0;
    Protocol connection(core.get(), 1);

    const uint32_t days = GetParam().received;
    // Opcode 225, then the days as four little-endian bytes; for example, 0x10001 is sent as 01 00
    // 01 00.
    Receive(connection,
            {225, uint8_t(days), uint8_t(days >> 8), uint8_t(days >> 16), uint8_t(days >> 24)});
    EXPECT_EQ(core->nobleDaysLeft, days);
    EXPECT_EQ(store->dirty, 1);
    auto* box = dynamic_cast<Message*>(core->windows.back());
    // A box opens only when the days rise: 30→120, 0→1 and 0x10000→0x10001 do, while 30→30 and
    // 30→10 open none, though the store is marked dirty in every case.
    ASSERT_EQ(box != nullptr, GetParam().congratulated);
    if (box) {
        EXPECT_EQ(box->name, "Store");
        EXPECT_EQ(box->text, "Congratulations! You've purchased extra noble days.");
    }
}

// The last case needs the third byte, so all four bytes must be read and stored.
INSTANTIATE_TEST_SUITE_P(Protocol, NobleDays,
                         ::testing::Values(NobleDaysCase{30, 120, true}, NobleDaysCase{0, 1, true},
                                           NobleDaysCase{30, 30, false},
                                           NobleDaysCase{30, 10, false},
                                           NobleDaysCase{0x10000, 0x10001, true}));

}  // namespace
