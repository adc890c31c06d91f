/*
 * Drives Control with key-down messages, typed characters and polls of held keys. The tests check
 * what Control sends over a RecordingConnection, how it moves focus and submits windows, and what
 * Escape closes or quits. They also check what Ctrl hotkeys toggle and where the friends list
 * lands in the side columns. ControlTest builds a core with floor, key bindings, a type-300 dialog
 * with a focused input, and a new Control; FakePlatform answers which keys are held or toggled.
 * Since a connection cannot show that nothing was sent, walking tests send a turn request after
 * the key as an end marker.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "support/creatureworld.h"
#include "support/fakeplatform.h"
#include "support/recordingconnection.h"
#include "windows/dialogs/map.h"
#include "windows/game/console.h"
#include "windows/game/container.h"
#include "windows/game/equipment.h"
#include "windows/game/friendlist.h"
#include "windows/game/paneltop.h"
#include "windows/game/spellbar.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/panellist.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/notification.h"
#include "world/world.h"

namespace {

using Request = std::vector<uint8_t>;
using Requests = std::vector<Request>;

// Direction numbers as they appear in walk and turn requests; Ctrl with Left turning the player to
// 6 matches West.
constexpr uint8_t North = 0, NorthEast = 1, East = 2, SouthEast = 3, South = 4, SouthWest = 5,
                  West = 6, NorthWest = 7;

// Key codes of a US keyboard: scan codes, extended keys plus 256.
constexpr uint32_t CodeW = 0x11, CodeA = 0x1E, CodeS = 0x1F, CodeD = 0x20, CodeQ = 0x10;
constexpr uint32_t CodeP = 0x19, CodeM = 0x32, CodeI = 0x17, CodeF1 = 0x3B, CodeF5 = 0x3F;
// CodeUp and CodeKeypad8 share scan code 0x48. Only the added 256, the extended-key flag, tells
// the arrow from the keypad key, and the same holds for the other arrows and navigation keys.
constexpr uint32_t CodeUp = 0x148, CodeLeft = 0x14B, CodeRight = 0x14D, CodeKeypad8 = 0x48;
constexpr uint32_t CodeKeypad9 = 0x49, CodeEnter = 0x1C, CodeEscape = 0x01, CodeTab = 0x0F;
constexpr uint32_t CodeBackspace = 0x0E, CodeShift = 0x2A, CodeCtrl = 0x1D;
constexpr uint32_t Code1 = 0x02, Code2 = 0x03, Code3 = 0x04, CodeDown = 0x150, CodeKeypad2 = 0x50;
constexpr uint32_t CodePageUp = 0x149, CodePageDown = 0x151, CodeEnd = 0x14F, CodeHome = 0x147;
constexpr uint32_t CodeKeypad1 = 0x4F, CodeKeypad3 = 0x51, CodeKeypad4 = 0x4B, CodeKeypad5 = 0x4C;
constexpr uint32_t CodeKeypad6 = 0x4D, CodeKeypad7 = 0x47, CodeT = 0x14;

// The request a step sends: 32, then the direction. A turn request starts with 40 instead, as the
// Ctrl cases expect.
Request Walk(uint8_t direction) { return {32, direction}; }

// Builds a WM_KEYDOWN lParam: scan code in bits 16 to 23, the extended flag in bit 24, and a
// repeat count of 1. For CodeUp, 0x148, that is (0x48 << 16) | (1 << 24) | 1 = 0x01480001.
LPARAM Param(uint32_t keyCode) {
    return static_cast<LPARAM>(((keyCode & 0xFF) << 16) | ((keyCode & 256) ? 1u << 24 : 0) | 1);
}

// Takes any quit request off the thread's queue; true when there was one.
bool QuitPosted() {
    // PeekMessageA, filtered to WM_QUIT with PM_REMOVE, takes every quit message off this thread's
    // queue and leaves other messages alone, so a later call sees only new quit requests.
    MSG message;
    bool posted = false;
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) posted = true;
    return posted;
}

// A bare window with a chosen type id that counts submissions; Control decides by the type, among
// other things, whether Enter or Escape reaches it.
class Owner : public Window {
public:
    Owner(Core* core, uint32_t type) : Window(core) {
        Build();
        typeId = type;
        width = 300;
        height = 200;
    }
    // Counts each submission Control sends to this window, such as on Enter.
    void OnSubmit() override { ++submits; }
    // Deletes this window: nothing may touch it afterwards.
    void Close() override { core->RemoveWindow(this); }
    int submits = 0;
};

class ControlTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        // Drops any quit request an earlier test left on the queue.
        QuitPosted();
        // Lays floor around (10, 10), the tile where EnterGame spawns the player.
        FloorAround(10, 10, 2);
        // Movement goes on W, A, S and D, and hotkeys on F1, P, M and I, with the scan codes the
        // cases press.
        uint32_t* keys = core->keys;
        keys[KeyNorth] = CodeW;
        keys[KeyWest] = CodeA;
        keys[KeySouth] = CodeS;
        keys[KeyEast] = CodeD;
        keys[KeyF1] = CodeF1;
        keys[KeyPrint] = CodeP;
        keys[KeyMode] = CodeM;
        keys[KeyInvite] = CodeI;
        // The type-300 dialog owns the first input and gets Enter when nothing on top takes it.
        // Control is created last, after every window is in place.
        dialog = static_cast<Owner*>(core->AddWindow(new Owner(core.get(), 300)));
        field = AddInput(dialog);
        control = new Control(core.get());
    }
    void TearDown() override {
        // The Control is deleted before the base tears the core down. A quit posted by an Escape
        // is drained so the next test starts with an empty queue.
        delete control;
        QuitPosted();
        CreatureWorld::TearDown();
    }
    Input* AddInput(Window* owner) {
        // Each new input takes the focus, so the input added last is the focused one.
        auto* input = new Input(core.get(), owner, 40, {10, 10, 200, 18}, 0, 0);
        core->AddWindow(input);
        core->focusedInput = input;
        return input;
    }
    // The game with the chat line focused.
    Input* EnterGame() {
        // Spawns the player, marks the core as in the game, and gives the console a chat line,
        // which AddInput focuses.
        SpawnPlayer({10, 10, 7});
        core->inGame = 1;
        auto* console = new Console(core.get());
        core->AddWindow(console);
        core->consoleWindow = console;
        Input* line = AddInput(console);
        console->AttachChatLine(line);
        return line;
    }
    void Press(WPARAM virtualKey, uint32_t keyCode) {
        // Sends only the key-down, never a key-up; which other keys count as held comes from
        // FakePlatform::heldKeys.
        control->OnKeyDown(virtualKey, Param(keyCode));
    }
    // What a key press sent, waiting for `expected` requests: a turn request sent after the key
    // marks the end of what the key sent.
    Requests SentByKey(RecordingConnection& connection, WPARAM virtualKey, uint32_t keyCode,
                       size_t expected) {
        // Every request the key sends is queued before the turn marker. Waiting for expected + 1
        // payloads and dropping the last therefore leaves the key's own requests, and a key that
        // sent nothing leaves an empty list.
        Press(virtualKey, keyCode);
        core->activeConnection->SendTurn(South);
        Requests sent = connection.SentPayloads(expected + 1);
        if (sent.empty()) ADD_FAILURE() << "the marker request never arrived";
        else sent.pop_back();
        return sent;
    }
    void Type(const std::string& text) {
        // Casting through unsigned char keeps bytes above 127 from turning into negative codes.
        for (char c : text) control->OnChar(static_cast<unsigned char>(c), 0);
    }

    // The fake platform for the fixture's lifetime; tests set its static heldKeys and toggledKeys
    // and read its boxes.
    FakePlatform fake;
    Owner* dialog = nullptr;
    Input* field = nullptr;
    Control* control = nullptr;
};

// --- Walking ---------------------------------------------------------------------------------

struct WalkCase {
    // Becomes the test's name in the suite.
    const char* name;
    WPARAM virtualKey;
    uint32_t keyCode;
    // Virtual keys FakePlatform reports as held during the press; the pressed key is included when
    // a second key should pair with it.
    std::set<int> held;
    // Turns NumLock on, under which keypad 8 sends nothing.
    bool numLock;
    // Sets options.push, under which letter bindings walk until Enter starts typing.
    bool pushToTalk;
    // Requests expected before the turn marker, empty when the key sends nothing.
    Requests sent;
};

// Runs KeysWalkThePlayerOrNot once for each WalkCase below.
class ControlWalk : public ControlTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ControlWalk, KeysWalkThePlayerOrNot) {
    const WalkCase& c = GetParam();
    RecordingConnection connection(core.get());
    EnterGame();
    core->options.push = c.pushToTalk;
    // Set before the press so that Control sees the held keys when it pairs them into a diagonal.
    FakePlatform::heldKeys = c.held;
    if (c.numLock) FakePlatform::toggledKeys = {VK_NUMLOCK};
    EXPECT_EQ(SentByKey(connection, c.virtualKey, c.keyCode, c.sent.size()), c.sent);
}

// Arrows and keypad keys walk in either mode; letter bindings walk only in push-to-talk. Shift
// with an arrow sends nothing, and Ctrl turns the player instead of stepping. Two held keys of the
// same table pair into a diagonal, such as Left with Up into NorthWest. Each case's name becomes
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Keys, ControlWalk,
    ::testing::Values(
        WalkCase{"UpArrow", VK_UP, CodeUp, {}, false, false, {Walk(North)}},
        WalkCase{"Keypad9", VK_NUMPAD9, CodeKeypad9, {}, false, false, {Walk(NorthEast)}},
        WalkCase{
            "LeftWithUpHeld", VK_LEFT, CodeLeft, {VK_LEFT, VK_UP}, false, false, {Walk(NorthWest)}},
        WalkCase{"LeftHeldAlone", VK_LEFT, CodeLeft, {VK_LEFT}, false, false, {Walk(West)}},
        WalkCase{"ShiftLeft", VK_LEFT, CodeLeft, {VK_SHIFT}, false, false, {}},
        WalkCase{"CtrlUpTurnsOnly", VK_UP, CodeUp, {VK_CONTROL}, false, false, {{40, North}}},
        WalkCase{"Keypad8NumLockOff", VK_NUMPAD8, CodeKeypad8, {}, false, false, {Walk(North)}},
        WalkCase{"Keypad8NumLockOn", VK_NUMPAD8, CodeKeypad8, {}, true, false, {}},
        WalkCase{"LetterIsTyped", 'W', CodeW, {}, false, false, {}},
        WalkCase{"LetterBindingInPushToTalk", 'W', CodeW, {}, false, true, {Walk(North)}},
        WalkCase{"HeldBindingsPairUp", 'W', CodeW, {'W', 'A'}, false, true, {Walk(NorthWest)}},
        WalkCase{"ArrowInPushToTalk", VK_RIGHT, CodeRight, {}, false, true, {Walk(East)}},
        // The single keys of the arrow table.
        WalkCase{"PageUp", VK_PRIOR, CodePageUp, {}, false, false, {Walk(NorthEast)}},
        WalkCase{"PageDown", VK_NEXT, CodePageDown, {}, false, false, {Walk(SouthEast)}},
        WalkCase{"Keypad3", VK_NUMPAD3, CodeKeypad3, {}, false, false, {Walk(SouthEast)}},
        WalkCase{"End", VK_END, CodeEnd, {}, false, false, {Walk(SouthWest)}},
        WalkCase{"Keypad1", VK_NUMPAD1, CodeKeypad1, {}, false, false, {Walk(SouthWest)}},
        WalkCase{"Home", VK_HOME, CodeHome, {}, false, false, {Walk(NorthWest)}},
        WalkCase{"Keypad7", VK_NUMPAD7, CodeKeypad7, {}, false, false, {Walk(NorthWest)}},
        WalkCase{"Left", VK_LEFT, CodeLeft, {}, false, false, {Walk(West)}},
        WalkCase{"Keypad4", VK_NUMPAD4, CodeKeypad4, {}, false, false, {Walk(West)}},
        WalkCase{"Right", VK_RIGHT, CodeRight, {}, false, false, {Walk(East)}},
        WalkCase{"Keypad6", VK_NUMPAD6, CodeKeypad6, {}, false, false, {Walk(East)}},
        WalkCase{"Down", VK_DOWN, CodeDown, {}, false, false, {Walk(South)}},
        WalkCase{"Keypad2", VK_NUMPAD2, CodeKeypad2, {}, false, false, {Walk(South)}},
        WalkCase{"Keypad5", VK_NUMPAD5, CodeKeypad5, {}, false, false, {Walk(South)}},
        // Two held keys of the arrow table walk diagonally.
        WalkCase{"LeftWithDownHeld",
                 VK_LEFT,
                 CodeLeft,
                 {VK_LEFT, VK_DOWN},
                 false,
                 false,
                 {Walk(SouthWest)}},
        WalkCase{"RightWithUpHeld",
                 VK_RIGHT,
                 CodeRight,
                 {VK_RIGHT, VK_UP},
                 false,
                 false,
                 {Walk(NorthEast)}},
        WalkCase{"RightWithDownHeld",
                 VK_RIGHT,
                 CodeRight,
                 {VK_RIGHT, VK_DOWN},
                 false,
                 false,
                 {Walk(SouthEast)}},
        WalkCase{"Keypad4With8Held",
                 VK_NUMPAD4,
                 CodeKeypad4,
                 {VK_NUMPAD4, VK_NUMPAD8},
                 false,
                 false,
                 {Walk(NorthWest)}},
        WalkCase{"Keypad4With5Held",
                 VK_NUMPAD4,
                 CodeKeypad4,
                 {VK_NUMPAD4, VK_NUMPAD5},
                 false,
                 false,
                 {Walk(SouthWest)}},
        WalkCase{"Keypad6With8Held",
                 VK_NUMPAD6,
                 CodeKeypad6,
                 {VK_NUMPAD6, VK_NUMPAD8},
                 false,
                 false,
                 {Walk(NorthEast)}},
        WalkCase{"Keypad6With2Held",
                 VK_NUMPAD6,
                 CodeKeypad6,
                 {VK_NUMPAD6, VK_NUMPAD2},
                 false,
                 false,
                 {Walk(SouthEast)}},
        // The movement bindings while push-to-talk waits for Enter.
        WalkCase{"BindingSouth", 'S', CodeS, {}, false, true, {Walk(South)}},
        WalkCase{"BindingEast", 'D', CodeD, {}, false, true, {Walk(East)}},
        WalkCase{"BindingWest", 'A', CodeA, {}, false, true, {Walk(West)}},
        WalkCase{"HeldBindingsWestSouth", 'S', CodeS, {'A', 'S'}, false, true, {Walk(SouthWest)}},
        WalkCase{"HeldBindingsEastNorth", 'D', CodeD, {'D', 'W'}, false, true, {Walk(NorthEast)}},
        WalkCase{"HeldBindingsEastSouth", 'D', CodeD, {'D', 'S'}, false, true, {Walk(SouthEast)}},
        WalkCase{"UnboundLetterInPushToTalk", 'T', CodeT, {}, false, true, {}},
        WalkCase{"CtrlBindingInPushToTalkTurnsOnly",
                 'W',
                 CodeW,
                 {VK_CONTROL},
                 false,
                 true,
                 {{40, North}}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

struct PollCase {
    const char* name;
    // Keys held when PollKeys runs; no key message is sent.
    std::set<int> held;
    bool numLock;
    bool pushToTalk;
    Requests sent;
};

// Runs HeldKeysKeepWalking once for each PollCase below.
class ControlPoll : public ControlTest, public ::testing::WithParamInterface<PollCase> {};

// Held keys keep the player walking without a key message: the arrows and the keypad, or the
// movement bindings while push-to-talk waits for Enter.
TEST_P(ControlPoll, HeldKeysKeepWalking) {
    const PollCase& c = GetParam();
    RecordingConnection connection(core.get());
    EnterGame();
    core->options.push = c.pushToTalk;
    FakePlatform::heldKeys = c.held;
    if (c.numLock) FakePlatform::toggledKeys = {VK_NUMLOCK};
    // PollKeys reads the held keys itself, with no key message behind it.
    control->PollKeys();
    // Releases the keys before the marker, so nothing after the poll sees them held.
    FakePlatform::heldKeys.clear();
    core->activeConnection->SendTurn(South);
    Requests sent = connection.SentPayloads(c.sent.size() + 1);
    ASSERT_FALSE(sent.empty());
    sent.pop_back();
    EXPECT_EQ(sent, c.sent);
}

// Unlike a key message, a polled arrow does not walk in push-to-talk, and Shift or Ctrl held with
// an arrow stops it. A binding sends nothing while Enter, Escape, Backspace, Tab or Ctrl is held
// with it.
INSTANTIATE_TEST_SUITE_P(
    HeldKeys, ControlPoll,
    ::testing::Values(PollCase{"Right", {VK_RIGHT}, false, false, {Walk(East)}},
                      PollCase{"LeftAndUp", {VK_LEFT, VK_UP}, false, false, {Walk(NorthWest)}},
                      PollCase{"PageDown", {VK_NEXT}, false, false, {Walk(SouthEast)}},
                      PollCase{"Keypad8", {VK_NUMPAD8}, false, false, {Walk(North)}},
                      PollCase{"Keypad8WithNumLock", {VK_NUMPAD8}, true, false, {}},
                      PollCase{"WithShift", {VK_RIGHT, VK_SHIFT}, false, false, {}},
                      PollCase{"WithCtrl", {VK_RIGHT, VK_CONTROL}, false, false, {}},
                      PollCase{"LetterOutsidePushToTalk", {'S'}, false, false, {}},
                      PollCase{"BindingInPushToTalk", {'S'}, false, true, {Walk(South)}},
                      PollCase{
                          "BindingPairInPushToTalk", {'W', 'D'}, false, true, {Walk(NorthEast)}},
                      PollCase{"ArrowInPushToTalk", {VK_RIGHT}, false, true, {}},
                      PollCase{"BindingWithEnter", {'S', VK_RETURN}, false, true, {}},
                      PollCase{"BindingWithEscape", {'S', VK_ESCAPE}, false, true, {}},
                      PollCase{"BindingWithBackspace", {'S', VK_BACK}, false, true, {}},
                      PollCase{"BindingWithTab", {'S', VK_TAB}, false, true, {}},
                      PollCase{"BindingWithCtrl", {'S', VK_CONTROL}, false, true, {}}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

TEST_F(ControlTest, AHaltedGameNeitherWalksNorTypes) {
    RecordingConnection connection(core.get());
    Input* line = EnterGame();
    // While halted, a press, a poll and typing are each tried below.
    core->gameHalted = 1;
    Press(VK_UP, CodeUp);
    FakePlatform::heldKeys = {VK_UP};
    control->PollKeys();
    Type("hi");
    core->gameHalted = 0;  // a halted game sends nothing at all
    core->activeConnection->SendTurn(South);
    // Only the marker arrives, so neither the press nor the poll sent anything.
    EXPECT_EQ(connection.SentPayloads(1).size(), 1u);
    EXPECT_EQ(line->text, "");
}

TEST_F(ControlTest, AHaltedGameOffersOnlyEscapeAndTheScreenshotKey) {
    // A halted game outside the game screen, with the dialog's input focused.
    core->gameHalted = 1;
    Press(VK_BACK, CodeBackspace);
    Press(VK_RETURN, CodeEnter);
    // Backspace and Enter do nothing while halted, so the dialog is never submitted.
    EXPECT_EQ(dialog->submits, 0);
    Press('P', CodeP);
    // P alone is not the screenshot hotkey; Ctrl must be held with it.
    EXPECT_FALSE(core->screenshotPending);
    FakePlatform::heldKeys = {VK_CONTROL};
    Press('P', CodeP);
    EXPECT_TRUE(core->screenshotPending);
    // Nothing quit before Escape.
    EXPECT_FALSE(QuitPosted());
    Press(VK_ESCAPE, CodeEscape);  // outside the game the logout question is the quit
    EXPECT_TRUE(QuitPosted());
}

// --- Slot keys -------------------------------------------------------------------------------

struct ActionKeyCase {
    const char* name;
    WPARAM virtualKey;
    uint32_t keyCode;
    // Only with push-to-talk do the number keys use slots instead of typing.
    bool pushToTalk;
    // Requests expected before the turn marker.
    Requests sent;
};

class ControlActionKeys : public ControlTest,
                          public ::testing::WithParamInterface<ActionKeyCase> {};

// The three action keys use what is worn in the last three equipment slots, while the keys walk
// and use slots instead of typing (push-to-talk before Enter).
TEST_P(ControlActionKeys, UseTheItemWornInTheirEquipmentSlot) {
    using namespace SampleShape;
    const ActionKeyCase& c = GetParam();
    RecordingConnection connection(core.get());
    EnterGame();
    core->options.push = c.pushToTalk;
    // Numbers 1 to 3 are bound to the three action keys, which follow KeyAction1 in order.
    core->keys[KeyAction1] = Code1;
    core->keys[KeyAction1 + 1] = Code2;
    core->keys[KeyAction1 + 2] = Code3;
    auto* equipment = new Equipment(core.get());
    core->AddWindow(equipment);
    core->equipmentWindow = equipment;
    // Slots 12 and 13 hold a chair and a torch; the third action key's slot stays empty and gives
    // it nothing to use.
    equipment->ReplaceItem(new Item(core.get(), Chair, 0, 0, 0, 0, 1, ItemIdle), 12);
    equipment->ReplaceItem(new Item(core.get(), Torch, 0, 0, 0, 0, 1, ItemIdle), 13);
    EXPECT_EQ(SentByKey(connection, c.virtualKey, c.keyCode, c.sent.size()), c.sent);
}

// Each use request carries the slot number and the item's shape after its first three bytes. An
// empty slot, and a key pressed outside push-to-talk, send nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ControlActionKeys,
    ::testing::Values(
        ActionKeyCase{"First", '1', Code1, true, {{80, 0, 0, 12, SampleShape::Chair, 0}}},
        ActionKeyCase{"Second", '2', Code2, true, {{80, 0, 0, 13, SampleShape::Torch, 0}}},
        ActionKeyCase{"ThirdOnAnEmptySlot", '3', Code3, true, {}},
        ActionKeyCase{"TypedOutsidePushToTalk", '1', Code1, false, {}}),
    [](const ::testing::TestParamInfo<ActionKeyCase>& info) {
        return std::string(info.param.name);
    });

// --- Text input ------------------------------------------------------------------------------

TEST_F(ControlTest, TheFocusedInputGetsCharactersAndEditingKeys) {
    Type("abcd");
    // Backspace removes the last of the four typed characters.
    Press(VK_BACK, CodeBackspace);
    EXPECT_EQ(field->text, "abc");
    // With Shift held, Left moves the caret without selecting: two steps back from the end of
    // "abc" put it after "a", so X lands between a and b instead of replacing text.
    FakePlatform::heldKeys = {VK_SHIFT};
    Press(VK_LEFT, CodeLeft);
    Press(VK_LEFT, CodeLeft);
    FakePlatform::heldKeys = {};
    Type("X");
    EXPECT_EQ(field->text, "aXbc");
    // Enter submits the input's owner, the dialog.
    Press(VK_RETURN, CodeEnter);
    EXPECT_EQ(dialog->submits, 1);
}

// Delete goes to the focused input: without a selection the text stays, with one the field is
// emptied.
TEST_F(ControlTest, DeleteEmptiesTheFocusedInputOnlyWithASelection) {
    // Delete's scan code with the extended 256 added, as for the arrows.
    constexpr uint32_t CodeDelete = 0x153;
    Type("abcd");
    Press(VK_DELETE, CodeDelete);
    // Without a selection, Delete removes nothing, not even the character at the caret.
    EXPECT_EQ(field->text, "abcd");
    field->selectionStart = 0;  // all selected, as a dialog's field opens
    field->selectionEnd = 4;
    Press(VK_DELETE, CodeDelete);
    EXPECT_EQ(field->text, "");
}

TEST_F(ControlTest, TabCyclesTheFocusThroughTheInputs) {
    // AddInput focuses each new input, so third has the focus before the first Tab.
    Input* second = AddInput(dialog);
    Input* third = AddInput(dialog);
    // From third, Tab wraps around to field. Later, Shift+Tab steps back, and from field it wraps
    // around to third.
    Press(VK_TAB, CodeTab);
    EXPECT_EQ(core->focusedInput, field);
    Press(VK_TAB, CodeTab);
    EXPECT_EQ(core->focusedInput, second);
    FakePlatform::heldKeys = {VK_SHIFT};
    Press(VK_TAB, CodeTab);
    EXPECT_EQ(core->focusedInput, field);
    Press(VK_TAB, CodeTab);
    EXPECT_EQ(core->focusedInput, third);
}

// Enter goes to a yes/no box, a stack split, a bidding box or a shop on top of the others, not
// to the focused input's window.
TEST_F(ControlTest, EnterSubmitsTheBoxOnTop) {
    // Types 120, 160, 163 and 159 take Enter away from the dialog below. Type 140 does not, so
    // Enter goes on to the focused input's dialog.
    const struct {
        uint32_t type;
        bool boxSubmits;
    } cases[] = {{120, true}, {160, true}, {163, true}, {159, true}, {140, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto* box = static_cast<Owner*>(core->AddWindow(new Owner(core.get(), c.type)));
        dialog->submits = 0;
        Press(VK_RETURN, CodeEnter);
        EXPECT_EQ(box->submits, c.boxSubmits ? 1 : 0);
        EXPECT_EQ(dialog->submits, c.boxSubmits ? 0 : 1);
        // Removed each round so the next box is the only window on top.
        core->RemoveWindow(box);
    }
}

TEST_F(ControlTest, PushToTalkTypingStartsWithEnterAndAnEmptyEnterEndsIt) {
    Input* line = EnterGame();
    core->options.push = 1;
    core->options.widescreen = 1;
    // In push-to-talk, characters are not typed before Enter.
    Type("x");
    EXPECT_EQ(line->text, "");
    Press(VK_RETURN, CodeEnter);
    // Enter starts typing by setting talkLatch.
    EXPECT_EQ(control->talkLatch, 1);
    Type("x");
    EXPECT_EQ(line->text, "x");
    // Backspace empties the line, so the next Enter is an empty one, and an empty Enter ends
    // typing.
    Press(VK_BACK, CodeBackspace);
    Press(VK_RETURN, CodeEnter);
    EXPECT_EQ(control->talkLatch, 0);
    Type("y");
    EXPECT_EQ(line->text, "");
}

// Shift with up or down (or keypad 8 or 2) recalls the chat line's earlier lines, newest first;
// down past the newest empties the line.
TEST_F(ControlTest, ShiftWithUpAndDownRecallsTheChatHistory) {
    RecordingConnection connection(core.get());
    Input* line = EnterGame();
    // The newest line is last in history, so the first recall gives "third".
    static_cast<Console*>(core->consoleWindow)->history = {"first", "second", "third"};
    FakePlatform::heldKeys = {VK_SHIFT};
    // Up stops at the oldest line ("first" twice), and Down past the newest empties the line.
    // Keypad 8 and 2 act as Up and Down.
    const struct {
        WPARAM virtualKey;
        uint32_t keyCode;
        const char* text;
    } keys[] = {{VK_UP, CodeUp, "third"},      {VK_NUMPAD8, CodeKeypad8, "second"},
                {VK_UP, CodeUp, "first"},      {VK_UP, CodeUp, "first"},
                {VK_DOWN, CodeDown, "second"}, {VK_NUMPAD2, CodeKeypad2, "third"},
                {VK_DOWN, CodeDown, ""}};
    for (const auto& key : keys) {
        Press(key.virtualKey, key.keyCode);
        EXPECT_EQ(line->text, key.text) << "after " << key.virtualKey;
    }
    // Nothing walked meanwhile.
    core->activeConnection->SendTurn(South);
    // Only the marker should arrive; no request starting with 32, a step, may be among them.
    for (const Request& request : connection.SentPayloads(1)) EXPECT_NE(request.at(0), 32);
}

TEST_F(ControlTest, TheHistoryIsTheChatLinesOnly) {
    Input* line = EnterGame();
    static_cast<Console*>(core->consoleWindow)->history = {"hello"};
    // Without Shift the arrow walks and leaves the line alone.
    Press(VK_UP, CodeUp);
    EXPECT_EQ(line->text, "");
    // Another window's input keeps its text.
    core->focusedInput = field;
    // Shift+Up recalls only into the console's chat line, so the dialog's field stays empty.
    FakePlatform::heldKeys = {VK_SHIFT};
    Press(VK_UP, CodeUp);
    EXPECT_EQ(field->text, "");
}

TEST_F(ControlTest, KeyCaptureBindsOnlyKeysWithAOneCharacterName) {
    // A binding input for KeyNorth, showing "W".
    Input* binding = Input::KeyBinding(core.get(), dialog, 8, {10, 40, 60, 18}, "W", KeyNorth);
    core->AddWindow(binding);
    core->focusedInput = binding;
    // Typed characters do not change a binding input.
    Type("z");
    // F5's name is longer than one character, so it is not bound and the text stays "W".
    Press(VK_F5, CodeF5);
    EXPECT_EQ(core->keys[KeyNorth], CodeW);
    EXPECT_EQ(binding->text, "W");
    // Q binds: its scan code is stored and its name shown.
    Press('Q', CodeQ);
    EXPECT_EQ(core->keys[KeyNorth], CodeQ);
    EXPECT_EQ(binding->text, "Q");
    // Tab still moves the focus away instead of being bound.
    Press(VK_TAB, CodeTab);
    EXPECT_NE(core->focusedInput, binding);
}

TEST_F(ControlTest, OutsideTheGameTheArrowsMoveTheListSelection) {
    auto* list = new List(core.get(), dialog, 0, 0, 200, 100);
    for (const char* name : {"Ann", "Bo", "Cy"}) list->AddItem(name);
    core->AddWindow(list);
    // With no game, the arrows go to the list; 0x150 and 0x50 are the Down and keypad 2 codes.
    Press(VK_DOWN, 0x150);
    Press(VK_NUMPAD2, 0x50);
    // Two Down presses end on index 2, and Up goes back to 1.
    EXPECT_EQ(list->selected, 2);
    Press(VK_UP, CodeUp);
    EXPECT_EQ(list->selected, 1);
}

// --- Escape ----------------------------------------------------------------------------------

TEST_F(ControlTest, EscapeOutsideTheGameClosesAModalBoxElseQuits) {
    // Removing the input leaves the dialog as the top window.
    core->RemoveWindow(field);
    dialog->modal = 1;
    dialog->AddCloseButton();
    // A modal window with a close button is closed instead of quitting.
    Press(VK_ESCAPE, CodeEscape);
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(core->FindWindow(300), nullptr);
    // With no modal box left, Escape posts a quit.
    Press(VK_ESCAPE, CodeEscape);
    EXPECT_TRUE(QuitPosted());
}

// Outside the game a list and its scroll bar on top stand for the modal box that owns them: two
// steps from the top window at most, so a control three steps down is taken as itself and quits.
TEST_F(ControlTest, EscapeOutsideTheGameStepsFromControlsToTheirBoxAtMostTwice) {
    core->RemoveWindow(field);
    dialog->modal = 1;
    dialog->AddCloseButton();
    // A list owned by the dialog, with a scroll bar owned by the list on top of it.
    Window* list = core->AddWindow(new Owner(core.get(), WindowType::List));
    list->owner = dialog;
    Window* scroll = core->AddWindow(new Owner(core.get(), WindowType::Scroll));
    scroll->owner = list;
    // Two steps from the scroll bar reach the dialog, which is modal and closes.
    Press(VK_ESCAPE, CodeEscape);
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(core->FindWindow(300), nullptr);

    // A second dialog with three controls chained under it: list, scroll bar, input.
    dialog = static_cast<Owner*>(core->AddWindow(new Owner(core.get(), 300)));
    dialog->modal = 1;
    dialog->AddCloseButton();
    Window* parent = dialog;
    for (const uint32_t type : {WindowType::List, WindowType::Scroll, WindowType::Input}) {
        Window* control = core->AddWindow(new Owner(core.get(), type));
        control->owner = parent;
        parent = control;
    }
    // Two steps from the input reach only the list, which is not modal, so Escape quits and the
    // dialog stays.
    Press(VK_ESCAPE, CodeEscape);
    EXPECT_TRUE(QuitPosted());
    EXPECT_NE(core->FindWindow(300), nullptr);
}

TEST_F(ControlTest, EscapeInTheGameClosesTheTopDialogThenAsksToLogout) {
    // Both fixture windows are removed so only the game's windows remain.
    core->RemoveWindow(field);
    core->RemoveWindow(dialog);
    EnterGame();
    // A type-140 window with a close button, which the first Escape closes.
    core->AddWindow(new Owner(core.get(), 140))->AddCloseButton();
    Press(VK_ESCAPE, CodeEscape);
    EXPECT_EQ(core->FindWindow(WindowType::Help), nullptr);
    Press(VK_ESCAPE, CodeEscape);
    // With no dialog left, the second Escape puts a Sure box last in the window list, asking to
    // log out.
    auto* box = dynamic_cast<Sure*>(core->windows.back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->action, Sure::Logout);
    // Logging out is only asked, not done, so nothing quits.
    EXPECT_FALSE(QuitPosted());
}

// In the game Escape closes a modal window on top, whatever its type, before it asks to
// logout; the test client quits at once.
TEST_F(ControlTest, EscapeInTheGameClosesAModalWindowAndEndsTheTestClient) {
    core->RemoveWindow(field);
    core->RemoveWindow(dialog);
    EnterGame();
    // Type 30 has nothing special; being modal is what lets Escape close it.
    Window* box = core->AddWindow(new Owner(core.get(), 30));
    box->modal = 1;
    box->AddCloseButton();
    Press(VK_ESCAPE, CodeEscape);
    EXPECT_EQ(core->FindWindow(30), nullptr);
    // Closing the modal window uses up the press, so no logout box appears.
    EXPECT_EQ(core->Find<Sure>(), nullptr);

    // With the test client on, Escape leaves the game and quits without asking.
    core->testWalker.testing = 1;
    Press(VK_ESCAPE, CodeEscape);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(core->inGame, 0);
    EXPECT_EQ(core->world, nullptr);
    EXPECT_EQ(core->Find<Sure>(), nullptr);
    world = core->world = new World(core.get());  // leaving deleted the fixture's world
}

// While typing in push-to-talk mode Escape only stops the typing.
TEST_F(ControlTest, EscapeWhileTypingOnlyStopsTheTyping) {
    Input* line = EnterGame();
    core->options.push = 1;
    // Enter starts typing in push-to-talk.
    Press(VK_RETURN, CodeEnter);
    ASSERT_EQ(control->talkLatch, 1);
    // Escape clears talkLatch, and neither closes a window nor asks to log out.
    Press(VK_ESCAPE, CodeEscape);
    EXPECT_EQ(control->talkLatch, 0);
    EXPECT_EQ(core->Find<Sure>(), nullptr);
    // Typing is off again, so the character is dropped.
    Type("x");
    EXPECT_EQ(line->text, "");
}

// The logout question also disarms an ability waiting for its target.
TEST_F(ControlTest, TheLogoutQuestionDisarmsTheAbilityTarget) {
    core->RemoveWindow(field);
    core->RemoveWindow(dialog);
    EnterGame();
    // Both flags are set, as when an ability waits for its target.
    core->inputModes[InputClickArmed] = core->inputModes[InputSpellTarget] = 1;
    // The Escape that opens the logout question also clears both flags.
    Press(VK_ESCAPE, CodeEscape);
    auto* box = core->Find<Sure>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "Logout");
    EXPECT_EQ(box->text, "Are you sure you want to logout?");
    EXPECT_EQ(core->inputModes[InputClickArmed], 0);
    EXPECT_EQ(core->inputModes[InputSpellTarget], 0);
}

// Enter goes to the focused input's window, but to a modal window on top instead; while a key
// is being bound Enter keeps its work and binds nothing.
TEST_F(ControlTest, EnterGoesToAModalTopWindowBeforeTheFocusedInput) {
    // Type 301 is none of the box types from the Enter test, so only its modal flag draws Enter to
    // it.
    auto* box = static_cast<Owner*>(core->AddWindow(new Owner(core.get(), 301)));
    box->modal = 1;
    Press(VK_RETURN, CodeEnter);
    EXPECT_EQ(box->submits, 1);
    EXPECT_EQ(dialog->submits, 0);
    // No longer modal, the box is passed over and the dialog below is submitted.
    box->modal = 0;
    Press(VK_RETURN, CodeEnter);
    EXPECT_EQ(box->submits, 1);
    EXPECT_EQ(dialog->submits, 1);

    Input* binding = Input::KeyBinding(core.get(), dialog, 8, {10, 40, 60, 18}, "W", KeyNorth);
    core->AddWindow(binding);
    core->focusedInput = binding;
    // Enter still submits the dialog and is not bound to KeyNorth.
    Press(VK_RETURN, CodeEnter);
    EXPECT_EQ(dialog->submits, 2);
    EXPECT_EQ(core->keys[KeyNorth], CodeW);
    EXPECT_EQ(binding->text, "W");
}

// --- Hotkeys ---------------------------------------------------------------------------------

TEST_F(ControlTest, TheScreenshotHotkeyWaitsForTheLastScreenshot) {
    FakePlatform::heldKeys = {VK_CONTROL};
    // While a screenshot is busy, Ctrl+P is ignored; once busy clears, the next press sets it
    // pending.
    core->screenshotBusy = 1;
    Press('P', CodeP);
    EXPECT_FALSE(core->screenshotPending);
    core->screenshotBusy = 0;
    Press('P', CodeP);
    EXPECT_TRUE(core->screenshotPending);
}

// Ctrl with the paste key puts the clipboard's text into the focused input; an empty clipboard
// pastes nothing.
TEST_F(ControlTest, ThePasteHotkeyPastesTheClipboardText) {
    constexpr uint32_t CodeV = 0x2F;
    core->keys[KeyPaste] = CodeV;
    // An invisible STATIC window to open the clipboard with; EmptyClipboard then makes it the
    // clipboard's owner.
    HWND owner = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const char text[] = "pasted";
    // CF_TEXT needs movable global memory ending in a zero, and sizeof text includes that zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);
    // After SetClipboardData succeeds the system owns the block, so it is not freed here.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    FakePlatform::heldKeys = {VK_CONTROL};
    Press('V', CodeV);
    EXPECT_EQ(field->text, "pasted");
    ASSERT_TRUE(OpenClipboard(owner));
    // Emptying the clipboard leaves no text for the second paste.
    EmptyClipboard();
    CloseClipboard();
    Press('V', CodeV);
    // An empty clipboard adds nothing, so the text is unchanged.
    EXPECT_EQ(field->text, "pasted");
    DestroyWindow(owner);
}

TEST_F(ControlTest, HotkeysFlipPushToTalkAndPartySelect) {
    EnterGame();
    // These hotkeys act only with Ctrl held.
    FakePlatform::heldKeys = {VK_CONTROL};
    Press('M', CodeM);
    EXPECT_EQ(core->options.push, 1);
    Press('I', CodeI);
    EXPECT_EQ(core->inputModes[InputPartySelect], 1);
    EXPECT_EQ(core->inputModes[InputClickArmed], 1);
    Press('I', CodeI);
    EXPECT_EQ(core->inputModes[InputPartySelect], 0);
    // Switching push-to-talk and arming each post one notification; disarming posts none.
    EXPECT_EQ(Notifications(), (std::vector<std::string>{"2:Switched push-to-talk mode on.",
                                                         "2:Select a player to party with."}));
    ClearNotifications();
    Press('M', CodeM);
    EXPECT_EQ(core->options.push, 0);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:Switched push-to-talk mode off."});
}

// Ctrl with the trade or invite key arms the selection of a player with the cross cursor and a
// hint; the same keys again disarm it and bring the arrow back.
TEST_F(ControlTest, TheSelectHotkeysArmAndDisarmTheirMode) {
    constexpr uint32_t CodeR = 0x13;
    EnterGame();
    core->options.cursor = 0;  // the system's cursors, which a test can tell apart
    core->keys[KeyTrade] = CodeR;
    FakePlatform::heldKeys = {VK_CONTROL};
    const struct {
        WPARAM virtualKey;
        uint32_t code;
        uint32_t mode;
        const char* hint;
    } cases[] = {{'R', CodeR, InputTradeSelect, "2:Select a player to trade with."},
                 {'I', CodeI, InputPartySelect, "2:Select a player to party with."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        ClearNotifications();
        Press(c.virtualKey, c.code);
        EXPECT_EQ(core->inputModes[c.mode], 1);
        EXPECT_EQ(core->inputModes[InputClickArmed], 1);
        // While armed, the cursor is the system's cross.
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
        EXPECT_EQ(Notifications(), std::vector<std::string>{c.hint});
        Press(c.virtualKey, c.code);
        EXPECT_EQ(core->inputModes[c.mode], 0);
        EXPECT_EQ(core->inputModes[InputClickArmed], 0);
        // Disarmed, the arrow cursor is back.
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    }
    // Releases any mouse capture the armed mode took, so it does not outlast the test.
    ReleaseCapture();
}

TEST_F(ControlTest, TheBarHotkeyFlipsTheBarOption) {
    constexpr uint32_t CodeB = 0x30;
    EnterGame();
    core->keys[KeyBar] = CodeB;
    core->options.bar = 1;
    FakePlatform::heldKeys = {VK_CONTROL};
    // Each Ctrl press flips the bar option.
    Press('B', CodeB);
    EXPECT_EQ(core->options.bar, 0);
    Press('B', CodeB);
    EXPECT_EQ(core->options.bar, 1);
}

TEST_F(ControlTest, TheMapHotkeyClosesAnOpenWorldMap) {
    EnterGame();
    core->keys[KeyMap] = CodeM;
    // Mode is also on M from SetUp; unbinding it keeps Ctrl+M from switching push-to-talk as well.
    core->keys[KeyMode] = 0;
    core->AddWindow(new Map(core.get()));
    FakePlatform::heldKeys = {VK_CONTROL};
    // With a world map open, the hotkey closes it.
    Press('M', CodeM);
    EXPECT_EQ(core->FindWindow(WindowType::Map), nullptr);
    // No map is selected here: the hotkey opens nothing.
    Press('M', CodeM);
    EXPECT_EQ(core->FindWindow(WindowType::Map), nullptr);
}

TEST_F(ControlTest, TheJournalAndHelpHotkeysToggleTheirWindows) {
    constexpr uint32_t CodeJ = 0x24, CodeH = 0x23;
    EnterGame();
    core->keys[KeyJournal] = CodeJ;
    core->keys[KeyHelp] = CodeH;
    FakePlatform::heldKeys = {VK_CONTROL};
    const struct {
        WPARAM virtualKey;
        uint32_t code, type;
    } cases[] = {{'J', CodeJ, WindowType::Questlog}, {'H', CodeH, WindowType::Help}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The first press opens the window, the second closes it.
        Press(c.virtualKey, c.code);
        EXPECT_NE(core->FindWindow(c.type), nullptr);
        Press(c.virtualKey, c.code);
        EXPECT_EQ(core->FindWindow(c.type), nullptr);
    }
}

TEST_F(ControlTest, CtrlWithAnArrowTurnsThePlayer) {
    EnterGame();
    FakePlatform::heldKeys = {VK_CONTROL};
    Press(VK_LEFT, CodeLeft);
    // 6 is West among the direction constants above.
    EXPECT_EQ(core->player->direction, 6u);
}

TEST_F(ControlTest, TheStackHotkeyStacksTheContainerUnderThePointer) {
    constexpr uint32_t CodeK = 0x25;
    RecordingConnection connection(core.get());
    EnterGame();
    core->keys[KeyStack] = CodeK;
    // A screen with a mouse, so Control can tell where the pointer is.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    // The 7 given here comes back in the stack request {86, 7}.
    auto* bag = new Container(core.get(), nullptr, 7, 0, 0, 6, "bag", {});
    core->AddWindow(bag);
    bag->x = bag->y = 100;
    FakePlatform::heldKeys = {VK_CONTROL};
    Mouse* mouse = core->screen->mouse;
    // The pointer is inside the bag, which starts at (100, 100).
    mouse->x = mouse->y = 110;
    Press('K', CodeK);
    // Stacking posts no notification.
    EXPECT_TRUE(Notifications().empty());
    // At x = 90 the pointer is left of the bag, so only the hint appears.
    mouse->x = 90;
    Press('K', CodeK);
    EXPECT_EQ(Notifications(),
              std::vector<std::string>{"2:Hold your mouse over a container for auto stacking."});
    core->activeConnection->SendTurn(South);
    // Only the first press sent a request, and the marker follows it.
    EXPECT_EQ(connection.SentPayloads(2), (Requests{{86, 7}, {40, South}}));
}

TEST_F(ControlTest, TheFriendsHotkeyOpensTheFriendsList) {
    constexpr uint32_t CodeF = 0x21;
    EnterGame();
    core->keys[KeyFriends] = CodeF;
    auto* column =
        static_cast<Panel*>(core->AddWindow(new Panel(core.get(), nullptr, Panel::Left)));
    // The status panel sits in a left column, where the friends list can open.
    auto* statusPanel = new Paneltop(core.get(), column);
    column->Add(statusPanel);
    core->paneltopWindow = statusPanel;
    FakePlatform::heldKeys = {VK_CONTROL};
    // The second press neither opens a second list nor closes the first.
    Press('F', CodeF);
    Press('F', CodeF);
    int lists = 0;
    for (const Window* window : core->windows) lists += window->typeId == WindowType::Friendlist;
    EXPECT_EQ(lists, 1);
}

// The side columns of the wide layout, beside no console.
class ColumnControlTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The side columns exist only in the wide layout with panels on.
        core->options.widescreen = core->options.panel = 1;
        left = AddColumn(Panel::Left);
        right = AddColumn(Panel::Right);
        core->leftPanel = left;
        core->rightPanel = right;
    }
    Panel* AddColumn(int32_t side) {
        auto* column = static_cast<Panel*>(core->AddWindow(new Panel(core.get(), nullptr, side)));
        // Places the column for the current screen size, which fixes its free height.
        column->Place(core->ScreenWidth(), core->ScreenHeight());
        return column;
    }
    // A window of fixed height that leaves the column that much free height.
    Panellist* Fill(Panel* column, int32_t leaves) {
        // Its height is the column's free height minus leaves and one Panel::Gap, so afterwards
        // GetRect().h equals leaves. With resizable 0 it cannot shrink to make room.
        auto* window = new Panellist(core.get(), column);
        window->Build();
        window->resizable = 0;
        window->SetHeight(column->GetRect().h - leaves - Panel::Gap);
        column->Add(window);
        return window;
    }
    Window* FriendsList() { return core->FindWindow(WindowType::Friendlist); }
    std::string StatusLine() {
        // places is indexed from 0, and PlaceStatus counts from 1.
        return core->world->notification->places[Notification::PlaceStatus - 1].current.text;
    }

    Panel* left = nullptr;
    Panel* right = nullptr;
};

TEST_F(ColumnControlTest, TheBarOptionPutsTheAbilityBarIntoItsColumnAndTakesItOut) {
    core->options.bar = 1;
    auto* bar = new Spellbar(core.get(), left);
    left->Add(bar);
    left->Pin(bar, false);
    // The column's free height with the bar pinned at its bottom.
    const int32_t freeWithBar = left->GetRect().h;

    // Switching the option off detaches the bar from the column without deleting it.
    control->TogglePanelWindow();
    EXPECT_EQ(core->options.bar, 0);
    EXPECT_EQ(bar->panel, nullptr);
    EXPECT_TRUE(left->bottom.empty());
    EXPECT_EQ(left->bottomUsed, 0);
    // The freed height is the bar's height plus the gap that stood beside it.
    EXPECT_EQ(left->GetRect().h, freeWithBar + bar->height + Panel::Gap);
    // The bar stays among the core's windows, just outside its column.
    EXPECT_EQ(core->FindWindow(WindowType::Spellbar), bar);

    // Back on, it returns to the bottom of the column it left.
    control->TogglePanelWindow();
    EXPECT_EQ(core->options.bar, 1);
    EXPECT_EQ(bar->panel, left);
    EXPECT_EQ(left->bottom, std::vector<Panellist*>{bar});
    EXPECT_TRUE(bar->pinned);
    EXPECT_EQ(left->GetRect().h, freeWithBar);
    // The bar sits one gap below the column's free area.
    EXPECT_EQ(bar->y, left->GetRect().y + left->GetRect().h + Panel::Gap);
}

TEST_F(ColumnControlTest, TheFriendsListOpensInTheFirstColumnWithRoom) {
    auto* status = new Paneltop(core.get(), right);
    right->Add(status);
    core->paneltopWindow = status;
    // The status panel's column first.
    control->OpenFriendlist();
    // The list opened in the status panel's column.
    ASSERT_NE(FriendsList(), nullptr);
    EXPECT_EQ(static_cast<Panellist*>(FriendsList())->panel, right);
    // A second call opens no second list.
    control->OpenFriendlist();
    int lists = 0;
    for (const Window* window : core->windows) lists += window->typeId == WindowType::Friendlist;
    EXPECT_EQ(lists, 1);
}

TEST_F(ColumnControlTest, AFullColumnLeavesTheFriendsListToTheOtherOne) {
    // The least height and the margin kept beside it just do not fit; then they just do.
    Fill(left, Friendlist::LeastHeight + 6);
    // Right leaves exactly LeastHeight + 7, one more than left, so the list fits only there.
    Fill(right, Friendlist::LeastHeight + 7);
    control->OpenFriendlist();
    ASSERT_NE(FriendsList(), nullptr);
    EXPECT_EQ(static_cast<Panellist*>(FriendsList())->panel, right);
    // The list takes exactly its least height.
    EXPECT_EQ(FriendsList()->height, Friendlist::LeastHeight);
}

TEST_F(ColumnControlTest, AResizableWindowGivesRoomForTheFriendsList) {
    // Left keeps 180 free, and the resizable window then takes 150 plus the gap, 151, leaving 29.
    Fill(left, 180);
    auto* resizable = new Panellist(core.get(), left);
    resizable->Build();
    left->Add(resizable);
    ASSERT_EQ(left->GetRect().h, 180 - 151);
    Fill(right, 40);
    // It gives what the list's least height and the margin beside it lack.
    control->OpenFriendlist();
    ASSERT_NE(FriendsList(), nullptr);
    EXPECT_EQ(static_cast<Panellist*>(FriendsList())->panel, left);
    // The list needs LeastHeight + 7, and 29 is free, so the resizable window shrinks from 150 by
    // LeastHeight + 7 − 29.
    EXPECT_EQ(resizable->height, 150 - (Friendlist::LeastHeight + 7 - 29));
    EXPECT_EQ(FriendsList()->height, Friendlist::LeastHeight);
    // Placing the list succeeded, so no refusal appears on the status line.
    EXPECT_EQ(StatusLine(), "");
}

TEST_F(ColumnControlTest, NoRoomInEitherColumnRefusesTheFriendsList) {
    // Forty free in each column is less than the list needs, and neither filler can shrink.
    Fill(left, 40);
    Fill(right, 40);
    control->OpenFriendlist();
    EXPECT_EQ(FriendsList(), nullptr);
    // The refusal is shown on the status line.
    EXPECT_EQ(StatusLine(), "Not enough space to open friendlist.");
    // Each column still holds only its one filler window.
    EXPECT_EQ(left->normal.size(), 1u);
    EXPECT_EQ(right->normal.size(), 1u);
}

}  // namespace
