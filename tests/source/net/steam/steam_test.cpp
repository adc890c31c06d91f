// The client's Steam module against the stand-in Steam library beside this test program.
#include "net/steam.h"

#include <gtest/gtest.h>

#include "support/steamscript.h"

namespace {

// Counts the answers handed to it.
class Listener : public SteamCallbackBase {
public:
    // Counts each delivery; GetCallbackSizeBytes reports the size of the purchase answer.
    void Run(void*) override { ++runs; }
    int32_t GetCallbackSizeBytes() override { return int32_t(sizeof(SteamPurchaseAnswer)); }
    int runs = 0;
};

class SteamModule : public ::testing::Test {
protected:
    // Shutting down after each test leaves the library stopped for the next one, even when an
    // assertion ends a test early.
    void TearDown() override { Steam::Shutdown(); }
};

TEST_F(SteamModule, StartsTheLibraryAndReachesTheUserInterface) {
    SteamScript script("init 1\nsteam_id 12345\n");
    ASSERT_TRUE(Steam::Start());
    // A second Start returns true without calling SteamAPI_Init again; the log shows only one
    // call.
    EXPECT_TRUE(Steam::Start()) << "started once";
    SteamUser* user = Steam::User();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetSteamID(), 12345u);
    Steam::Shutdown();
    // After Shutdown, User returns null.
    EXPECT_EQ(Steam::User(), nullptr);
    EXPECT_EQ(script.Log(), (std::vector<std::string>{"SteamAPI_Init 1",
                                                      "SteamInternal_FindOrCreateUserInterface " +
                                                          std::string(SteamUserVersion),
                                                      "GetSteamID", "SteamAPI_Shutdown"}));
}

// The user interface belongs to the library that was loaded when it was asked for.
TEST_F(SteamModule, AStartAfterAShutdownAsksForTheInterfaceAnew) {
    SteamScript script("init 1\nsteam_id 5\n");
    ASSERT_TRUE(Steam::Start());
    ASSERT_NE(Steam::User(), nullptr);
    Steam::Shutdown();
    ASSERT_TRUE(Steam::Start());
    SteamUser* user = Steam::User();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetSteamID(), 5u);
    // The interface is asked for once per Start, so twice here.
    EXPECT_EQ(script.Count("SteamInternal_FindOrCreateUserInterface SteamUser023"), 2);
}

TEST_F(SteamModule, AFailedInitIsSteamNotRunning) {
    SteamScript script("init 0\n");
    EXPECT_FALSE(Steam::Start());
    EXPECT_EQ(Steam::User(), nullptr);
    Listener listener;
    // Without a started library Register fails. RunCallbacks and Unregister then make no library
    // calls, as the log holds only init and shutdown.
    EXPECT_FALSE(Steam::Register(&listener, SteamPurchaseAnswer::CallbackId));
    Steam::RunCallbacks();
    Steam::Unregister(&listener);
    Steam::Shutdown();
    EXPECT_EQ(script.Log(), (std::vector<std::string>{"SteamAPI_Init 0", "SteamAPI_Shutdown"}));
}

TEST_F(SteamModule, RegisteredCallbacksGetTheAnswersOfTheirIdUntilUnregistered) {
    SteamScript script("init 1\npurchase 3 1\n");
    ASSERT_TRUE(Steam::Start());
    Listener purchase, other;
    ASSERT_TRUE(Steam::Register(&purchase, SteamPurchaseAnswer::CallbackId));
    ASSERT_TRUE(Steam::Register(&other, SteamTicketAnswer::CallbackId));
    Steam::RunCallbacks();
    EXPECT_EQ(purchase.runs, 1);
    // other is registered for the ticket answer's id, so the purchase answer does not reach it.
    EXPECT_EQ(other.runs, 0);
    Steam::Unregister(&purchase);
    script.Rewrite("init 1\npurchase 4 1\n");
    Steam::RunCallbacks();
    // After Unregister, the next purchase answer is no longer delivered to this listener.
    EXPECT_EQ(purchase.runs, 1);
}

}  // namespace
