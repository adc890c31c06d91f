// Entering and leaving the game: the game screen, the old world and windows, the chat texts sent
// on entry, the side-panel records saved on leaving, and the logout question.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core.h"
#include "net/protocol.h"
#include "support/creatureworld.h"
#include "support/recordingconnection.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/container.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/panellist.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/spell.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

using Texts = std::vector<std::string>;

// Takes any quit request off the thread's queue; true when there was one.
bool QuitPosted() {
    MSG message;
    // Reading on after the first match removes every queued quit request, so a later check starts
    // from an empty queue.
    bool posted = false;
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) posted = true;
    return posted;
}

// A window that reports its deletion.
class ProbeWindow : public Window {
public:
    // Tests pass a WindowType id when the probe has to stand in for a window that Core finds by
    // type, such as the console or the field.
    ProbeWindow(Core* core, bool* deleted, uint32_t type = 300) : Window(core), deleted(deleted) {
        typeId = type;
    }
    // The destructor writes through the pointer, so the flag must outlive the window. Probes that
    // last until the Core goes use the fixture's lateDeleted, because TearDown resets the Core
    // while the fixture still exists.
    ~ProbeWindow() override { *deleted = true; }
    bool* deleted;
};

// A logout question with the real title, text and action. ConfirmLogout treats it as already open,
// so a test can press its buttons and watch when it is deleted.
class ProbeSure : public Sure {
public:
    ProbeSure(Core* core, bool* deleted)
        : Sure(core, "Logout", "Are you sure you want to logout?", Sure::Logout),
          deleted(deleted) {}
    ~ProbeSure() override { *deleted = true; }
    bool* deleted;
};

// Counts deletions rather than setting a flag, so a test can check that the creature is deleted
// exactly once.
class ProbeCreature : public Creature {
public:
    ProbeCreature(Core* core, uint32_t id, Position at, int* deletions)
        : Creature(core, id, SampleShape::Person, 0, {}, at, "Probe", 100, 125, 0),
          deletions(deletions) {}
    ~ProbeCreature() override { ++*deletions; }
    int* deletions;
};

class GameTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        // Drains any quit request left on this thread by an earlier test, so it is not read as
        // this test's.
        QuitPosted();
    }
    // The Core deletes the world, which leaving the game may have done already.
    void TearDown() override {
        // Drains the quit requests this test's ConfirmLogout may have posted, so they do not reach
        // the next test.
        QuitPosted();
        // Resetting here, before the fixture's fields go, means probes deleted by the Core's
        // destructor still write to live flags and counters.
        core.reset();
    }

    // In the game with the player "Ann" and a creature the player follows, both in the world.
    void InGame() {
        core->inGame = 1;
        FloorAround(10, 10, 1);
        SpawnPlayer({10, 10, 7}, "Ann");
        // Its destructor raises creatureDeletions, which the leaving and entering tests expect to
        // reach exactly 1.
        auto* followed = new ProbeCreature(core.get(), 99, {11, 10, 7}, &creatureDeletions);
        world->AddCreature(followed);
        world->GetTile(followed->position.Packed(), 7)->AddCreature(followed);
        // Pointing followTarget and targets at the creature lets the tests check that both are
        // cleared when the creature is deleted.
        core->followTarget = followed;
        core->targets = {followed};
    }

    Sure* LogoutBox() {
        // Keeps the last logout question in window order, or null when there is none.
        Sure* found = nullptr;
        for (Window* window : core->windows)
            if (auto* box = dynamic_cast<Sure*>(window); box && box->action == Sure::Logout)
                found = box;
        return found;
    }

    int LogoutBoxes() {
        // Counts every Sure box whatever its action, so a question of another kind would count as
        // well.
        return int(std::count_if(core->windows.begin(), core->windows.end(), [](Window* window) {
            return dynamic_cast<Sure*>(window) != nullptr;
        }));
    }

    int creatureDeletions = 0;
    // For the probes that live until the Core goes.
    bool lateDeleted = false;
};

// --- Leaving -----------------------------------------------------------------------------------

TEST_F(GameTest, LeavingDeletesTheGameAndLeavesOnlyTheMainScreen) {
    InGame();
    bool consoleDeleted = false, fieldDeleted = false;
    core->consoleWindow =
        core->AddWindow(new ProbeWindow(core.get(), &consoleDeleted, WindowType::Console));
    core->fieldWindow =
        core->AddWindow(new ProbeWindow(core.get(), &fieldDeleted, WindowType::Field));
    // With no active window, no probe is held back for the next tick, so LeaveGame deletes all of
    // them at once.
    core->activeWindow = nullptr;
    // Set so the test can check that leaving clears the halted state.
    core->gameHalted = 1;

    core->LeaveGame();
    EXPECT_TRUE(consoleDeleted);
    EXPECT_TRUE(fieldDeleted);
    ASSERT_EQ(core->windows.size(), 1u);
    // All that is left is a new desktop, and it becomes the active window.
    EXPECT_EQ(core->windows[0]->typeId, WindowType::Desktop);
    EXPECT_EQ(core->activeWindow, core->windows[0]);
    EXPECT_EQ(core->consoleWindow, nullptr);
    EXPECT_EQ(core->fieldWindow, nullptr);
    // The creatures leave the world before it goes, and nothing keeps pointing at them.
    EXPECT_EQ(core->world, nullptr);
    EXPECT_EQ(core->player, nullptr);
    EXPECT_EQ(creatureDeletions, 1);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(core->inGame, 0);
    EXPECT_EQ(core->gameHalted, 0);
}

// The leaving may run inside the active window's handler: it leaves the list at once and is
// deleted at the next tick.
TEST_F(GameTest, TheActiveWindowOutlivesLeavingAndTheNextTickDeletesIt) {
    InGame();
    bool otherDeleted = false, activeDeleted = false;
    core->AddWindow(new ProbeWindow(core.get(), &otherDeleted));
    // The test relies on this last-added probe being the active window when LeaveGame runs, which
    // is why it survives the call.
    core->AddWindow(new ProbeWindow(core.get(), &activeDeleted));

    core->LeaveGame();
    EXPECT_TRUE(otherDeleted);
    EXPECT_FALSE(activeDeleted);
    ASSERT_EQ(core->windows.size(), 1u);
    EXPECT_EQ(core->windows[0]->typeId, WindowType::Desktop);
    EXPECT_EQ(core->activeWindow, core->windows[0]);
    core->Tick();
    EXPECT_TRUE(activeDeleted);
    // After the tick, nothing remains waiting for deletion.
    EXPECT_TRUE(core->closedWindows.empty());
    EXPECT_EQ(core->windows.size(), 1u);
}

// A control taken out as the active window may still be deleted by its owner's destructor.
TEST_F(GameTest, AClosedWindowItsOwnerRemovesIsNotDeletedTwice) {
    InGame();
    class Owner : public Window {
    public:
        explicit Owner(Core* core) : Window(core) {}
        // Removes the control from the Core while the owner is being deleted, which happens in the
        // middle of LeaveGame.
        ~Owner() override { core->RemoveWindow(control); }
        Window* control = nullptr;
    };
    bool deleted = false;
    auto* owner = new Owner(core.get());
    core->AddWindow(owner);
    // Added last, the control is the window that LeaveGame sets aside as active, and it is also
    // the window the owner's destructor removes.
    owner->control = core->AddWindow(new ProbeWindow(core.get(), &deleted));
    core->LeaveGame();
    // The control is deleted once, through the owner, and is no longer held for the tick.
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(core->closedWindows.empty());
    // This tick must find nothing left to delete.
    core->Tick();
}

TEST_F(GameTest, TheCoreDeletesAWindowClosedBeforeTheNextTick) {
    InGame();
    // The probe is held back as the active window, and no tick ever runs, so only the Core's
    // destructor can delete it.
    core->AddWindow(new ProbeWindow(core.get(), &lateDeleted));
    core->LeaveGame();
    core.reset();
    EXPECT_TRUE(lateDeleted);
}

TEST_F(GameTest, OutsideTheGameLeavingOnlyAddsTheMainScreen) {
    // Outside the game no window is deleted. The desktop is added above this notice, and the
    // notice stays active.
    Window* notice = core->AddWindow(new ProbeWindow(core.get(), &lateDeleted));
    core->gameHalted = 1;
    core->LeaveGame();
    EXPECT_FALSE(lateDeleted);
    ASSERT_EQ(core->windows.size(), 2u);
    EXPECT_EQ(core->windows[1]->typeId, WindowType::Desktop);
    EXPECT_EQ(core->activeWindow, notice);  // the bottom window
    // The halted state is cleared even though no game was running.
    EXPECT_EQ(core->gameHalted, 0);
}

// Containers 7 and 2 on the right, the status panel pinned on top and container 5 pinned to the
// bottom (collapsed) on the left.
TEST_F(GameTest, LeavingSavesThePanelsWithTheContainersNumberedInOrder) {
    InGame();
    auto* right = new Panel(core.get(), nullptr, Panel::Right);
    auto* left = new Panel(core.get(), nullptr, Panel::Left);
    core->rightPanel = core->AddWindow(right);
    core->leftPanel = core->AddWindow(left);
    // Sets the window's height, adds it to the Core's window list and to the given column list, in
    // that order, so each column's list keeps the order in which windows were added.
    auto add = [&](Panellist* window, int32_t height, std::vector<Panellist*>& column) {
        window->height = height;
        core->AddWindow(window);
        column.push_back(window);
        return window;
    };
    add(new Container(core.get(), right, 7, 8), 150, right->normal);
    add(new Container(core.get(), right, 2, 4), 120, right->normal);
    Panellist* status = add(new Panellist(core.get()), 157, left->normal);
    // A plain Panellist becomes the status panel once it is given the Paneltop type, window id 2
    // and the pinned mark.
    status->typeId = WindowType::Paneltop;
    status->windowId = 2;
    status->pinned = 1;
    Panellist* pinned = add(new Container(core.get(), left, 5, 6), 100, left->bottom);
    pinned->pinned = 1;
    pinned->collapsed = 1;
    // Ann's old record must be replaced, and Bob's record must come through unchanged.
    core->panelRecords = {{"Ann", {"old"}, {}}, {"Bob", {"b1"}, {"b2"}}};

    core->LeaveGame();
    // Records are separated by '|'. Bob's untouched record comes first and Ann's rewritten one
    // last, without her old entry. The right column's two containers come before the left column's
    // status panel and pinned container.
    EXPECT_EQ(core->panelDataLayout,
              "Bob;1;b1;b2;|Ann;2;20,3,0,0,150,8;20,1,0,0,120,4;50,2,1,0,157;20,2,2,1,100,6;");

    // Read back, the same avatar gets its own layout and the other one keeps its record.
    core->panelRecords.clear();
    // The records are cleared first, so that everything below comes from parsing the saved string.
    core->ParsePanelData();
    core->login.avatarName = "Ann";
    // Per these expectations, false gives the right column's entries and true gives the left
    // column's.
    EXPECT_EQ(core->GetPanelData(false), "20,3,0,0,150,8;20,1,0,0,120,4;");
    EXPECT_EQ(core->GetPanelData(true), "50,2,1,0,157;20,2,2,1,100,6;");
    // A record was found for the avatar, so no fallback layout is used.
    EXPECT_EQ(core->panelLayoutFallback, 0);
    core->login.avatarName = "Bob";
    EXPECT_EQ(core->GetPanelData(false), "b1;");
    EXPECT_EQ(core->GetPanelData(true), "b2;");
}

TEST_F(GameTest, WithoutAPlayerNoLayoutIsSaved) {
    // In the game but with no player, so there is no avatar to save a layout for.
    core->inGame = 1;
    core->panelRecords = {{"Ann", {"a"}, {}}};
    core->panelDataLayout = "unchanged";
    core->LeaveGame();
    EXPECT_EQ(core->panelDataLayout, "unchanged");
    // The existing records are left as they were.
    ASSERT_EQ(core->panelRecords.size(), 1u);
}

TEST_F(GameTest, LeavingKeepsTheOpenChatChannelsForTheNextGame) {
    const struct {
        const char* what;
        bool widescreen;
        // The main and second chat boxes each get a list of channel ids and names to open.
        std::vector<std::pair<uint32_t, std::string>> main, second;
        std::string preset;
    } cases[] = {
        {"main and second box",
         false,
         {{0, "Main"}, {3, "World"}, {7, "Help"}, {240, "Info"}, {255, "Bob"}},
         {{240, "Info"}, {9, "NPC"}},
         "World,Help,NPC"},
        {"second box without chat channels", false, {{3, "World"}}, {{240, "Info"}}, "World"},
        {"widescreen", true, {{3, "World"}}, {{9, "NPC"}}, "World"},
        {"no chat channels", false, {{0, "Main"}}, {}, ""},
    };
    // Each case leaves the game, so every round builds a new console. The expected presets keep
    // the channels in order, main box first and then second box, and leave out ids 0, 240 and 255.
    // In widescreen the second box's channels are dropped.
    for (const auto& c : cases) {
        core->inGame = 1;
        core->options.widescreen = c.widescreen;
        // A preset is written before every case so the result shows what LeaveGame stored. The
        // last case's empty result shows that the preset is replaced, not kept.
        core->channelsPreset = "World,Help,NPC,Trade";
        auto* console = new Console(core.get());
        core->consoleWindow = core->AddWindow(console);
        // The chat boxes have the console as parent but are added to the Core's window list one by
        // one in the loop below.
        console->mainChatbox = new Chatbox(core.get(), console, Chatbox::MainKind);
        console->secondChatbox = new Chatbox(core.get(), console, Chatbox::SecondKind);
        for (auto [box, channels] : {std::pair{console->mainChatbox, &c.main},
                                     std::pair{console->secondChatbox, &c.second}}) {
            core->AddWindow(box);
            for (const auto& [id, name] : *channels) box->OpenChannel(id, name, 1);
        }
        core->LeaveGame();
        EXPECT_EQ(core->channelsPreset, c.preset) << c.what;
    }
}

// --- Entering ----------------------------------------------------------------------------------

TEST_F(GameTest, EnteringReplacesTheWindowsAndTheWorld) {
    InGame();
    bool oldDeleted = false;
    core->AddWindow(new ProbeWindow(core.get(), &oldDeleted));
    core->friends = {{1, 0, "Bo", 0, "", 0}};
    core->spells.push_back(new Spell(core.get(), 1, 0, "Heal", "", "5", "Support"));
    // A friend and a spell cooldown are set so the test can check that entering the game clears
    // both.
    core->spells[0]->cooldownTotal = 500;

    // Moves the fixture's clock, so the new world's creation time can be checked against Start +
    // 5000.
    At(5000);
    core->EnterGame();
    EXPECT_TRUE(oldDeleted);
    // The followed creature goes with the old world, and the new world starts with no creatures.
    EXPECT_EQ(creatureDeletions, 1);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(core->player, nullptr);
    ASSERT_NE(core->world, nullptr);
    EXPECT_EQ(core->world->createdAt, Start + 5000);
    EXPECT_TRUE(core->world->creatures.empty());
    EXPECT_EQ(core->inGame, 1);
    EXPECT_TRUE(core->friends.empty());
    // Entering resets each spell's cooldown total to zero.
    EXPECT_EQ(core->spells[0]->cooldownTotal, 0u);

    // At the bottom the game field the frame made and the frame above it, then the console and
    // the side columns with their windows; the console is the active window.
    ASSERT_GE(core->windows.size(), 5u);
    EXPECT_EQ(core->windows[0]->typeId, WindowType::Field);
    EXPECT_EQ(core->windows[1]->typeId, WindowType::Padding);
    EXPECT_EQ(core->windows[2]->typeId, WindowType::Console);
    EXPECT_EQ(core->windows[3]->typeId, WindowType::PanelRight);
    EXPECT_EQ(core->windows[4]->typeId, WindowType::PanelLeft);
    EXPECT_EQ(core->fieldWindow, core->windows[0]);
    EXPECT_EQ(core->consoleWindow, core->windows[2]);
    EXPECT_EQ(core->rightPanel, core->windows[3]);
    EXPECT_EQ(core->leftPanel, core->windows[4]);
    EXPECT_EQ(core->paneltopWindow, core->FindWindow(WindowType::Paneltop));
    EXPECT_EQ(core->equipmentWindow, core->FindWindow(WindowType::Equipment));
    EXPECT_NE(core->paneltopWindow, nullptr);
    EXPECT_EQ(core->activeWindow, core->consoleWindow);
    // The console's chat boxes with their first pages (Info, Main) and the pages' scroll bars
    // follow the columns' windows.
    std::vector<uint32_t> chatTypes;
    // Collects only the chat box and page windows, in window order, so their place after the
    // column windows can be compared.
    for (const Window* window : core->windows)
        if (window->typeId == WindowType::Chatbox || window->typeId == WindowType::Channel)
            chatTypes.push_back(window->typeId);
    EXPECT_EQ(chatTypes, (std::vector<uint32_t>{WindowType::Chatbox, WindowType::Chatbox,
                                                WindowType::Channel, WindowType::Channel}));
}

TEST_F(GameTest, EnteringSendsTheTestWalkersTextAndTheConsoleCommands) {
    const struct {
        bool testing;
        std::string commands;
        Texts sent;
    } cases[] = {
        {false, "", {}},
        {false, "join World;;join Trade;", {"join World", "join Trade"}},
        {true, "", {"teleport sorvan"}},
        {true, "join Help", {"teleport sorvan", "join Help"}},
        {false, ";", {}},
    };
    for (const auto& c : cases) {
        // A new recording connection for each case, so each case sees only its own sends.
        RecordingConnection connection(core.get());
        core->testWalker.testing = c.testing;
        core->enterCommands = c.commands;
        core->EnterGame();
        Texts sent;
        // Asks for as many recorded payloads as the case expects to have been sent.
        for (const std::vector<uint8_t>& payload : connection.SentPayloads(c.sent.size())) {
            // Console-channel chat: op 241 and a text of one length byte.
            ASSERT_GE(payload.size(), 2u) << c.commands;
            EXPECT_EQ(payload[0], 241) << c.commands;
            EXPECT_EQ(payload[1], payload.size() - 2) << c.commands;
            sent.emplace_back(payload.begin() + 2, payload.end());
        }
        EXPECT_EQ(sent, c.sent) << c.commands;
        // Closing and deleting the connection lets the next case record on a fresh one.
        core->CloseConnection(0);
        core->DeleteClosedConnections();
    }
}

// --- Closing the main window -------------------------------------------------------------------

TEST_F(GameTest, ClosingOutsideTheGameEndsTheProgram) {
    // Outside the game no question is asked: a quit request is posted straight away.
    core->ConfirmLogout();
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(LogoutBoxes(), 0);
}

TEST_F(GameTest, ClosingInTheGameAsksOnceWhileTheQuestionWaits) {
    InGame();
    core->ConfirmLogout();
    Sure* box = LogoutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "Logout");
    EXPECT_EQ(box->text, "Are you sure you want to logout?");
    // The new question becomes the active window.
    EXPECT_EQ(core->activeWindow, box);

    core->ConfirmLogout();
    EXPECT_EQ(LogoutBoxes(), 1);
    // Not even when something else has come over the box.
    core->AddWindow(new ProbeWindow(core.get(), &lateDeleted));
    core->ConfirmLogout();
    EXPECT_EQ(LogoutBoxes(), 1);
    EXPECT_FALSE(QuitPosted());

    // Once it said no, the next close request asks again.
    box->OnCommand(box->FindButton(ButtonId::No));
    EXPECT_EQ(LogoutBoxes(), 0);
    core->ConfirmLogout();
    EXPECT_EQ(LogoutBoxes(), 1);
}

TEST_F(GameTest, YesLeavesTheGameAndTheNextTickDeletesTheBox) {
    InGame();
    RecordingConnection connection(core.get());
    bool deleted = false;
    Sure* box = new ProbeSure(core.get(), &deleted);
    // With the question already open, ConfirmLogout must find it rather than add a second.
    core->AddWindow(box);
    core->ConfirmLogout();
    EXPECT_EQ(LogoutBoxes(), 1);

    // Yes marks the question as answered, leaves the game and closes the first connection. The box
    // itself is only taken out of the list and waits for the tick.
    box->OnCommand(box->FindButton(ButtonId::Yes));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(box->answered, 1);
    EXPECT_EQ(core->inGame, 0);
    EXPECT_EQ(core->connection1, nullptr);
    ASSERT_EQ(core->windows.size(), 1u);
    EXPECT_EQ(core->windows[0]->typeId, WindowType::Desktop);
    EXPECT_EQ(core->activeWindow, core->windows[0]);

    core->Tick();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(core->windows.size(), 1u);
}

TEST_F(GameTest, TheTestWalkerLeavesAndEndsAtOnce) {
    InGame();
    RecordingConnection connection(core.get());
    // A second connection shows that leaving closes both connections.
    core->connection2 = new Protocol(core.get(), 2);  // a move to another server under way
    core->testWalker.testing = 1;
    // With the test walker running, no question is asked. The game is left and quit is posted in
    // the same call.
    core->ConfirmLogout();
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(core->inGame, 0);
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_EQ(core->connection2, nullptr);
    EXPECT_EQ(LogoutBoxes(), 0);
    EXPECT_EQ(core->FindWindow(WindowType::Desktop), core->activeWindow);
}

// A lost connection in the game: the arrow comes back whatever the cursor was, the game is left,
// both connections go and a status box tells why.
TEST_F(GameTest, ALostConnectionLeavesTheGameWithTheArrowAndTellsWhy) {
    InGame();
    RecordingConnection connection(core.get());
    core->connection2 = new Protocol(core.get(), 2);
    core->SetCursor(CrossCursor);
    // The cursor is checked as the cross before the disconnect, so the later arrow check shows a
    // real change.
    ReleaseCapture();
    ASSERT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
    core->OnDisconnect("Connection lost.");
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(core->inGame, 0);
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_EQ(core->connection2, nullptr);
    EXPECT_EQ(core->activeConnection, nullptr);
    // The error box is the last window in the list.
    auto* box = dynamic_cast<Status*>(core->windows.back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "Veltor - Error");
    EXPECT_EQ(box->text, "Connection lost.");
}

// Both layouts, the client made taller from 480 to 1200 pixels and shorter again, with a layout
// that fills the columns: every window stays in its column, at least its title band high, and
// none overlaps another.
TEST_F(GameTest, AtEveryClientHeightTheColumnsHoldTheirWindowsApart) {
    InGame();
    // Turning the bar, panel and inventory options on gives the columns their full set of windows.
    core->options.bar = core->options.panel = core->options.inventory = 1;
    core->login.avatarName = "Ann";
    core->panelLeftLayout = "50,2,1,0,157;40,0,2,0,199";
    core->panelRightLayout = "21,41,2,0,200";
    // Heights from 480 to 1200 in steps of 24, which is 31 sizes.
    const std::vector<int32_t> upwards = [] {
        std::vector<int32_t> heights;
        for (int32_t h = 480; h <= 1200; h += 24) heights.push_back(h);
        return heights;
    }();
    for (const bool wide : {false, true}) {
        for (const bool taller : {true, false}) {
            SCOPED_TRACE(std::string(wide ? "wide" : "normal") +
                         (taller ? ", taller" : ", shorter"));
            core->options.widescreen = wide;
            // Rewritten on every pass, because entering and leaving may change the stored records.
            core->panelRecords = {
                {"Ann",
                 {"54,0,1,0,150", "52,0,0,0,200", "20,1,0,0,180,8", "21,41,2,0,200"},
                 {"50,2,1,0,157", "20,2,0,0,120,6", "40,0,2,0,199"}}};
            std::vector<int32_t> heights = upwards;
            if (!taller) std::reverse(heights.begin(), heights.end());
            // Entering the game at the first height means the layout is first built at that size
            // and then placed at every other one.
            core->display.clientHeight = uint32_t(heights.front());
            core->EnterGame();
            for (const int32_t h : heights) {
                SCOPED_TRACE(h);
                core->display.clientHeight = uint32_t(h);
                core->PlaceWindows();
                // In widescreen the columns reach the last pixel row; otherwise they stop above
                // the console.
                const int32_t bottom = h - 1 - (wide ? 0 : core->consoleWindow->height);
                for (Window* side : {core->leftPanel, core->rightPanel}) {
                    auto* column = static_cast<Panel*>(side);
                    std::vector<Panellist*> windows = column->AllWindows();
                    std::sort(windows.begin(), windows.end(),
                              [](const Panellist* a, const Panellist* b) { return a->y < b->y; });
                    // The first y that the next window may use; each window must start at or below
                    // it.
                    int32_t free = 0;
                    for (const Panellist* window : windows) {
                        EXPECT_EQ(window->x, column->x);
                        EXPECT_GE(window->y, free);
                        // The status panel alone may be lower: its rows and buttons set it.
                        EXPECT_GE(window->VisibleHeight(),
                                  std::min(Panellist::TitleBand, window->minHeight));
                        free = window->y + window->VisibleHeight() + Panel::Gap;
                    }
                    // The last window's bottom, with its trailing gap taken off, must not pass the
                    // column's limit.
                    EXPECT_LE(free - Panel::Gap, bottom);
                }
            }
        }
    }
    // Leaves the client height at 600 after the loop.
    core->display.clientHeight = 600;
}

}  // namespace
