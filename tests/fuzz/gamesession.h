#pragma once
// What the targets of the game state share: a connection in the game state with a world around
// the player, and the platform calls kept across a session.
#include "core/core.h"
#include "core/platform.h"
#include "support/gamemessages.h"

// A connection in the game state with a world around the player and one other creature. The
// Core deletes the world, whichever the input left.
class GameSession : public GameMessages {
public:
    GameSession() { SetUp(); }
    ~GameSession() override {
        FakePlatform::boxes.clear();
        core.reset();
    }
    void TestBody() override {}

    Core& GetCore() { return *core; }
    RecordingConnection& Connection() { return *connection; }
};

// The sessions restore the real platform calls when they end; the harness's fakes stay.
class KeepPlatform {
public:
    KeepPlatform() : saved_(platform) {}
    ~KeepPlatform() { platform = saved_; }

private:
    PlatformCalls saved_;
};
