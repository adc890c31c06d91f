/*
 * Tests the avatar-list window, Avatars, on a core from MakeTestCore. They cover its layout, which
 * depends on core->nobleDaysLeft, and the painted expiry line, preview frame and level text. They
 * also cover the list contents, the enabled state of play and create, and how play, close, create
 * and delete/restore change core->windows and the recorded connection. Open adds the window before
 * filling it, so windows opened while the list fills land above it. Payloads are read from a
 * RecordingConnection that Connect makes. Drawing is checked by installing RecordingDriver, taking
 * its call log and switching back with UseNullDriver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/front/avatars.h"
#include "windows/front/create.h"
#include "windows/front/frontbuttons.h"
#include "windows/front/link.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The level is fixed at 7 so every entry has a known level; ThePreviewNamesTheChosenAvatarsLevel
// overrides it per entry.
AvatarEntry Entry(uint32_t id, std::string name) {
    AvatarEntry entry;
    entry.id = id;
    entry.name = std::move(name);
    entry.level = 7;
    return entry;
}

// Ids start at 1001 and names at "A0", so Entries(2) gives {1001, "A0"} and {1002, "A1"}. A count
// of 0 gives an empty list, the case that opens the creation dialog.
std::vector<AvatarEntry> Entries(uint32_t count) {
    std::vector<AvatarEntry> entries;
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back(Entry(1001 + i, "A" + std::to_string(i)));
    return entries;
}

class AvatarsTest : public ::testing::Test {
protected:
    // Runs before each test, on the core the member initializer has just made.
    void SetUp() override { core->RegisterBoxAnswers(); }

    // The list as the avatar-list message opens it: added, then filled.
    Avatars* Open(const std::vector<AvatarEntry>& entries) {
        // The window is added first so that any window SetAvatarList opens, such as the creation
        // dialog for an empty list, comes after it in core->windows.
        auto* avatars = new Avatars(core.get());
        core->AddWindow(avatars);
        avatars->SetAvatarList(entries);
        return avatars;
    }
    // Only tests that read payloads call this; elsewhere recording stays null, so Sent must not be
    // called without Connect first.
    void Connect() { recording = std::make_unique<RecordingConnection>(core.get()); }
    std::vector<Bytes> Sent(size_t atLeast = 0) { return recording->SentPayloads(atLeast); }
    // This calls OnCommand directly rather than simulating a mouse click, so it fires even for a
    // disabled button. An ASSERT inside a void helper only returns from the helper, so the test
    // goes on after a missing button, though it is already marked failed.
    static void Press(Window* window, uint32_t id) {
        Button* button = window->FindButton(id);
        ASSERT_NE(button, nullptr) << id;
        window->OnCommand(button);
    }
    // The FindButton result is dereferenced unchecked, so the id must name a button of that
    // window.
    static bool Enabled(Window* window, uint32_t id) { return window->FindButton(id)->enabled; }
    // The types are listed in core->windows order, which these tests read bottom first: Avatars,
    // then Create, then Input.
    std::vector<uint32_t> Types() {
        std::vector<uint32_t> types;
        for (Window* window : core->windows) types.push_back(window->typeId);
        return types;
    }

    std::unique_ptr<Core> core = MakeTestCore();
    std::unique_ptr<RecordingConnection> recording;
};

// The window is centred on the default 800 x 600 client. Without noble days it is 249 high, so y =
// 300 - 124 = 176; with them it is 269 high, so y = 300 - 134 = 166. The x position is 400 - 356 /
// 2 = 222 in both cases.
TEST_F(AvatarsTest, TheListIsCentredAndTallerWithNobleDays) {
    for (uint32_t days : {0u, 1u}) {
        SCOPED_TRACE(days);
        core->nobleDaysLeft = days;
        Avatars avatars(core.get());
        const int32_t height = days ? 269 : 249;
        EXPECT_EQ(avatars.width, 356);
        EXPECT_EQ(avatars.height, height);
        EXPECT_EQ(avatars.x, 400 - 178);
        EXPECT_EQ(avatars.y, 300 - height / 2);
        EXPECT_TRUE(avatars.modal && avatars.movable);
        EXPECT_EQ(avatars.name, "Avatar List");
        EXPECT_EQ(avatars.list->x, avatars.x + 38);
        EXPECT_EQ(avatars.list->y, avatars.y + 57);
        EXPECT_EQ(avatars.list->width, 192);
        EXPECT_EQ(avatars.list->height, 128);
        EXPECT_EQ(avatars.font, core->GetFont(2));
        // Play and create look, when disabled, like their normal look: the 54 x 16 part at
        // (219, 253) of the skin.
        const struct {
            uint32_t id;
            const char* caption;
            int32_t x, y;
            bool disabledLook;
        } buttons[] = {{Avatars::PlayButton, "play", 290, height - 28, true},
                       {ButtonId::Close, "", 335, 3, false},
                       {FrontButton::Create, "create", 12, height - 28, true}};
        // No list has been set yet, so every button is still in its constructed, enabled state.
        for (const auto& expected : buttons) {
            const Button* button = avatars.FindButton(expected.id);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->caption, expected.caption);
            EXPECT_EQ(button->x, expected.x);
            EXPECT_EQ(button->y, expected.y);
            EXPECT_TRUE(button->enabled);
            if (expected.disabledLook) {
                EXPECT_EQ((std::vector<int32_t>{button->disabledSkin.sx, button->disabledSkin.sy,
                                                button->disabledSkin.width,
                                                button->disabledSkin.height}),
                          (std::vector<int32_t>{219, 253, 54, 16}));
            }
        }
    }
}

// Only a count of 1 takes the singular "day".
TEST_F(AvatarsTest, TheExpiryLineCountsTheNobleDays) {
    EXPECT_EQ(Avatars::ExpiryLine(1), "Noble account expires in 1 day.");
    EXPECT_EQ(Avatars::ExpiryLine(2), "Noble account expires in 2 days.");
    EXPECT_EQ(Avatars::ExpiryLine(30), "Noble account expires in 30 days.");
}

// The line is painted in surface coordinates at y = height - 67. That is 202 for the 269-high
// window, while the 249-high one is checked at 182 and must not have it.
TEST_F(AvatarsTest, TheExpiryLineIsPaintedOnlyWithNobleDays) {
    RecordingDriver::Install();
    // The first letter's glyph of the test font (the one of 'N' at 6 x 14, 9 x 4 in its image).
    auto paintsExpiry = [&](int32_t lineY) {
        const std::string glyph =
            "DrawImagePartTinted(42," + std::to_string(lineY) + ",84,36,5,8,0xCEFFFFFF,img:2)";
        // Reads only the calls made since the previous Take, which is why the loop takes once
        // before Paint.
        const std::vector<std::string> calls = RecordingDriver::Take();
        return std::find(calls.begin(), calls.end(), glyph) != calls.end();
    };
    for (uint32_t days : {0u, 1u}) {
        SCOPED_TRACE(days);
        core->nobleDaysLeft = days;
        Avatars avatars(core.get());
        // This discards whatever construction recorded, so only Paint's calls are searched.
        RecordingDriver::Take();
        avatars.Paint();
        EXPECT_EQ(paintsExpiry(avatars.height - 67), days > 0);
    }
    UseNullDriver();
}

// The preview stands in a skinned frame (250, 57, 68, 68) of the surface: its top-left corner is
// the 3 x 3 part at (54, 20) of skin image 1, its bottom-right one the part at (67, 33).
TEST_F(AvatarsTest, ThePreviewStandsInASkinnedFrame) {
    // The skin needs an image in slot 1 for the frame's DrawImagePart calls to be recorded. The
    // bottom-right corner is the last 3 x 3 of the 68-square frame: 250 + 68 - 3 = 315 and 57 + 68
    // - 3 = 122.
    core->render->images[1] = GFX_CreateImage(128, 128, nullptr, 0, 0, 1);
    Avatars avatars(core.get());
    RecordingDriver::Install();
    avatars.Paint();
    const std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    for (const char* corner :
         {"DrawImagePart(250,57,54,20,3,3,img:1)", "DrawImagePart(315,122,67,33,3,3,img:1)"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), corner), calls.end()) << corner;
}

// Under the preview, the chosen avatar's level, centred at (284, 133) of the window; nothing
// while no avatar is listed.
TEST_F(AvatarsTest, ThePreviewNamesTheChosenAvatarsLevel) {
    // Two lengths of level text are used, so the centring is checked with two widths.
    std::vector<AvatarEntry> entries = {Entry(5, "Aria"), Entry(6, "Bo")};
    entries[0].level = 7;
    entries[1].level = 123;
    Avatars* avatars = Open(entries);
    RecordingDriver::Install();
    const auto levels = [&] {
        // This drops earlier calls so that each call of levels sees one Draw only. The rfind(...,
        // 0) == 0 test keeps texts that start with "Level".
        RecordingDriver::Take();
        avatars->Draw();
        std::vector<DrawnText> shown;
        for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
            if (text.text.rfind("Level", 0) == 0) shown.push_back(text);
        return shown;
    };
    // The test font's characters are 7 pixels wide.
    const auto centred = [&](const std::string& text) {
        // The width is halved with integer division. "Level 7" is 7 characters, so 49 / 2 = 24 and
        // x = x + 260; "Level 123" gives 63 / 2 = 31 and x = x + 253.
        return DrawnText{avatars->x + 284 - int32_t(text.size()) * TestCharWidth / 2,
                         avatars->y + 133, 0xCEFFFFFF, text};
    };
    EXPECT_EQ(levels(), std::vector<DrawnText>{centred("Level 7")});
    avatars->list->Select(1);
    EXPECT_EQ(levels(), std::vector<DrawnText>{centred("Level 123")});
    core->RemoveWindow(avatars);

    // An empty list also opens the creation dialog, but only texts that start with "Level" are
    // compared, and none is drawn.
    avatars = Open({});
    EXPECT_EQ(levels(), std::vector<DrawnText>{});
    UseNullDriver();
}

// Place centres on the new client size, giving x = 512 - 178 = 334 and y = 384 - 124 = 260. The
// list keeps its (38, 57) offset from the window.
TEST_F(AvatarsTest, ThePlacementFollowsTheClientAreaAndTakesTheListAlong) {
    Avatars* avatars = Open(Entries(2));
    avatars->Place(1024, 768);
    EXPECT_EQ(avatars->x, 512 - 178);
    EXPECT_EQ(avatars->y, 384 - 124);
    EXPECT_EQ(avatars->list->x, avatars->x + 38);
    EXPECT_EQ(avatars->list->y, avatars->y + 57);
}

// A non-empty list selects its first entry, enables play and opens no other window.
TEST_F(AvatarsTest, NamesFillTheListInArrivalOrder) {
    Avatars* avatars = Open({Entry(5, "Aria"), Entry(6, "Bo")});
    EXPECT_EQ(avatars->list->items, (std::vector<std::string>{"Aria", "Bo"}));
    EXPECT_EQ(avatars->list->selected, 0);
    EXPECT_TRUE(Enabled(avatars, Avatars::PlayButton));
    EXPECT_EQ(Types(), (std::vector<uint32_t>{WindowType::Avatars}));
}

// Create turns off from 10 avatars without noble days and from 20 with them. Each count is reached
// two ways, by the initial list and by AddAvatar after count - 1 entries, and both must agree.
TEST_F(AvatarsTest, TheLastAvatarTheAccountMayHaveDisablesCreate) {
    const struct {
        uint32_t nobleDays;
        uint32_t count;
        bool createEnabled;
    } cases[] = {{0, 9, true},  {0, 10, false}, {0, 11, false},
                 {5, 10, true}, {5, 19, true},  {5, 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nobleDays) + " days, " + std::to_string(c.count));
        core->nobleDaysLeft = c.nobleDays;
        Avatars* listed = Open(Entries(c.count));
        EXPECT_EQ(Enabled(listed, FrontButton::Create), c.createEnabled);
        core->RemoveWindow(listed);

        // The same count reached by an avatar created later.
        Avatars* grown = Open(Entries(c.count - 1));
        grown->AddAvatar(Entry(9000, "New"));
        EXPECT_EQ(Enabled(grown, FrontButton::Create), c.createEnabled);
        EXPECT_EQ(grown->list->items.back(), "New");
        core->RemoveWindow(grown);
    }
}

// An empty list disables play, leaves create enabled and opens the creation dialog at once.
TEST_F(AvatarsTest, NoAvatarsDisablesPlayAndOpensTheNewAvatarDialog) {
    Avatars* avatars = Open({});
    EXPECT_FALSE(Enabled(avatars, Avatars::PlayButton));
    EXPECT_TRUE(Enabled(avatars, FrontButton::Create));
    // The dialog's name input is listed above it and has the focus.
    EXPECT_EQ(Types(),
              (std::vector<uint32_t>{WindowType::Avatars, WindowType::Create, WindowType::Input}));
    EXPECT_EQ(core->focusedInput, core->windows.back());

    // The first avatar the server adds makes play possible.
    avatars->AddAvatar(Entry(2000, "Red Dragon"));
    EXPECT_TRUE(Enabled(avatars, Avatars::PlayButton));
}

// With steamReady set, an empty list also opens a Sure question above the creation dialog and its
// input. Answering Yes closes both windows and the connection before the Link window opens.
TEST_F(AvatarsTest, NoAvatarsWithSteamAsksToLinkAndYesLeavesForTheLinkWindow) {
    core->steamReady = 1;
    Connect();
    Avatars* avatars = Open({});
    EXPECT_FALSE(Enabled(avatars, Avatars::PlayButton));
    ASSERT_EQ(Types(), (std::vector<uint32_t>{WindowType::Avatars, WindowType::Create,
                                              WindowType::Input, WindowType::Sure}));
    auto* question = static_cast<Sure*>(core->windows.back());
    EXPECT_EQ(question->name, "Link Account to Steam");
    EXPECT_EQ(question->text,
              "Do you already have an account?\n"
              "Link your account to Steam via the main screen > Account > Steam.");
    EXPECT_EQ(question->action, Sure::LinkSteam);

    Press(question, ButtonId::Yes);
    EXPECT_EQ(core->FindWindow(WindowType::Create), nullptr);
    EXPECT_EQ(core->FindWindow(WindowType::Avatars), nullptr);
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_EQ(core->activeConnection, nullptr);
    EXPECT_NE(core->Find<Link>(), nullptr);
    // Only the link dialog's own two inputs remain; the creation dialog's went with it.
    const std::vector<uint32_t> types = Types();
    EXPECT_EQ(std::count(types.begin(), types.end(), WindowType::Input), 2);
}

// Without an explicit selection, entry 0 is used. The payload is the byte 7 followed by the id low
// byte first, so 0x04030201 becomes 1, 2, 3, 4.
TEST_F(AvatarsTest, PlayWithoutChoosingPlaysTheFirstAvatar) {
    Connect();
    Open({Entry(0x04030201, "Aria"), Entry(6, "Bo")});
    Press(core->windows.back(), Avatars::PlayButton);
    EXPECT_EQ(Sent(1), (std::vector<Bytes>{{7, 1, 2, 3, 4}}));
    EXPECT_EQ(core->login.avatarName, "Aria");
    // The list made way for the progress box, which waits for the server.
    ASSERT_EQ(Types(), (std::vector<uint32_t>{WindowType::Status}));
    auto* progress = static_cast<Status*>(core->windows.back());
    EXPECT_EQ(progress->name, "Connecting");
    EXPECT_EQ(progress->text, "Connecting to the gameworld");
    EXPECT_EQ(progress->kind, Status::Connecting);
}

// Id 6 in the same layout gives 6, 0, 0, 0. The list window itself is removed once the request is
// sent.
TEST_F(AvatarsTest, EnterPlaysTheChosenAvatar) {
    Connect();
    Avatars* avatars = Open({Entry(5, "Aria"), Entry(6, "Bo")});
    avatars->list->Select(1);
    avatars->OnSubmit();
    EXPECT_EQ(Sent(1), (std::vector<Bytes>{{7, 6, 0, 0, 0}}));
    EXPECT_EQ(core->login.avatarName, "Bo");
    EXPECT_EQ(core->FindWindow(WindowType::Avatars), nullptr);
}

// The creation dialog is removed first so that the explanation is the top window. The list stays
// open and nothing is sent.
TEST_F(AvatarsTest, PlayWithoutAvatarsOnlyExplains) {
    Connect();
    Avatars* avatars = Open({});
    core->RemoveWindow(core->FindWindow(WindowType::Create));
    avatars->OnSubmit();
    auto* message = dynamic_cast<Message*>(core->windows.back());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->name, "Veltor");
    EXPECT_EQ(message->text, "You'll first need to create an avatar before you can play!");
    EXPECT_EQ(core->FindWindow(WindowType::Avatars), avatars);
    EXPECT_TRUE(Sent().empty());
}

// Close leaves no windows at all and clears both connection pointers.
TEST_F(AvatarsTest, CloseDropsTheConnectionAndTheList) {
    Connect();
    Avatars* avatars = Open(Entries(2));
    Press(avatars, ButtonId::Close);
    EXPECT_TRUE(core->windows.empty());
    EXPECT_EQ(core->connection1, nullptr);
    EXPECT_EQ(core->activeConnection, nullptr);
}

// windows[1] is the dialog; its name input, one above, takes the focus.
TEST_F(AvatarsTest, CreateOpensTheDialogAboveTheList) {
    Avatars* avatars = Open(Entries(3));
    Press(avatars, FrontButton::Create);
    EXPECT_EQ(Types(),
              (std::vector<uint32_t>{WindowType::Avatars, WindowType::Create, WindowType::Input}));
    EXPECT_EQ(static_cast<Window*>(static_cast<Create*>(core->windows[1])->nameInput),
              core->focusedInput);
}

// A local button with the delete/restore id is passed to OnCommand directly. The question's
// wording depends on whether the selected entry is already marked, and OnSubmit confirms it,
// toggling the mark.
TEST_F(AvatarsTest, DeletingAndRestoringMarkTheChosenAvatar) {
    Avatars* avatars = Open({Entry(5, "Aria"), Entry(6, "Bo")});
    avatars->list->Select(1);
    Button ask(core.get(), avatars, 0, 0, 0, 0, Avatars::DeleteRestoreButton);

    avatars->OnCommand(&ask);
    auto* question = static_cast<Sure*>(core->windows.back());
    EXPECT_EQ(question->name, "Delete Avatar");
    EXPECT_EQ(question->text,
              "Are you sure you want to delete Bo?\n"
              "It will take 30 days for the avatar to be deleted.");
    question->OnSubmit();
    EXPECT_EQ(avatars->list->marks, (std::vector<bool>{false, true}));

    avatars->OnCommand(&ask);
    question = static_cast<Sure*>(core->windows.back());
    EXPECT_EQ(question->name, "Restore Avatar");
    EXPECT_EQ(question->text, "Are you sure you want to restore Bo?");
    question->OnSubmit();
    EXPECT_EQ(avatars->list->marks, (std::vector<bool>{false, false}));
}

// With "Bo" selected at index 1, the mark lands on index 0, "bo", the first name equal to it when
// case is ignored.
TEST_F(AvatarsTest, TheMarkGoesToTheNameIgnoringLetterCase) {
    Avatars* avatars = Open({Entry(5, "bo"), Entry(6, "Bo")});
    avatars->list->Select(1);
    avatars->DeleteSelected();
    EXPECT_EQ(avatars->list->marks, (std::vector<bool>{true, false}));
}

}  // namespace
