/*
 * Covers the front screen's account panel and the dialogs it opens. The panel's second button is
 * Login when Steam is ready and Create otherwise. Each button replaces the panel with its dialog,
 * and every way of closing the panel writes the settings. The Login dialog is checked for its
 * layout, its masked inputs, its refusal of empty fields and its connecting. A last test types 300
 * characters into each dialog's inputs to find each input's limit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frontscreen.h"
#include "support/drawntext.h"
#include "windows/front/account.h"
#include "windows/front/frontbuttons.h"
#include "windows/front/link.h"
#include "windows/front/login.h"
#include "windows/front/lost.h"
#include "windows/front/new.h"
#include "windows/front/password.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {

using AccountTest = FrontScreenTest;

TEST_F(AccountTest, ThePanelIsACentredColumnWhoseSecondButtonDependsOnSteam) {
    // The panel is built for both Steam states. Only the second button changes.
    for (uint8_t steam : {0, 1}) {
        SCOPED_TRACE(int(steam));
        core->steamReady = steam;
        Account panel(core.get());
        // The panel's centre is 308 + 184 / 2 = 400 across. Its column of buttons steps 28 pixels
        // down at x 48 (57, 85, 113, 141).
        EXPECT_EQ((std::vector<int32_t>{panel.x, panel.y, panel.width, panel.height}),
                  (std::vector<int32_t>{308, 189, 184, 223}));
        EXPECT_EQ(panel.name, "Account");
        EXPECT_EQ(panel.typeId, WindowType::Account);
        EXPECT_TRUE(panel.modal);
        std::vector<std::string> column;
        for (const Button* button : panel.buttons)
            column.push_back(button->caption + " " + std::to_string(button->id) + " " +
                             std::to_string(button->x) + "," + std::to_string(button->y));
        EXPECT_EQ(column, (std::vector<std::string>{"Steam 98 48,57",
                                                    steam ? "Login 17 48,85" : "Create 24 48,85",
                                                    "Lost 82 48,113", "Password 83 48,141",
                                                    "ok 34 118,195", " 9 163,3"}));
    }
}

// Each button opens its dialog above the main screen and closes the panel.
TEST_F(AccountTest, EachButtonOpensItsDialogInsteadOfThePanel) {
    // inputs is how many inputs the dialog adds as windows of their own. The check below expects 1
    // + inputs windows.
    const struct {
        uint32_t id;
        uint8_t steam;
        std::function<bool(Window*)> isExpected;
        size_t inputs;
    } cases[] = {
        {FrontButton::Login, 1, [](Window* w) { return dynamic_cast<Login*>(w) != nullptr; }, 2},
        {FrontButton::Create, 0, [](Window* w) { return dynamic_cast<New*>(w) != nullptr; }, 2},
        {FrontButton::Lost, 0, [](Window* w) { return dynamic_cast<Lost*>(w) != nullptr; }, 1},
        {FrontButton::Password, 0, [](Window* w) { return dynamic_cast<Password*>(w) != nullptr; },
         4},
        {FrontButton::Steam, 0, [](Window* w) { return dynamic_cast<Link*>(w) != nullptr; }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        core->steamReady = c.steam;
        Account* panel = Open(new Account(core.get()));
        Press(panel, c.id);
        // The panel is gone, and the dialog stands first in the window list with its inputs after
        // it.
        ASSERT_EQ(core->windows.size(), 1 + c.inputs);
        auto* dialog = dynamic_cast<AccountForm*>(core->windows[0]);
        ASSERT_TRUE(c.isExpected(dialog));
        // Opening a dialog focuses its first input.
        EXPECT_EQ(core->focusedInput, dialog->inputs[0]);
        dialog->Close();
        // Closing the dialog takes its inputs with it and leaves no window, since the panel was
        // already closed.
        EXPECT_TRUE(core->windows.empty());
    }
}

TEST_F(AccountTest, EveryWayOfClosingThePanelWritesTheSettings) {
    UseSettingsFile();
    // Opening a dialog counts as a closing too: the Lost button closes the panel as well.
    const std::vector<std::pair<std::string, std::function<void(Account*)>>> closings = {
        {"ok", [&](Account* panel) { Press(panel, ButtonId::Ok); }},
        {"close button", [&](Account* panel) { Press(panel, ButtonId::Close); }},
        {"Enter", [](Account* panel) { panel->OnSubmit(); }},
        {"a dialog", [&](Account* panel) { Press(panel, FrontButton::Lost); }},
    };
    for (const auto& [name, close] : closings) {
        SCOPED_TRACE(name);
        Account* panel = Open(new Account(core.get()));
        // Nothing is written while the panel stays open. The write happens only once it closes.
        EXPECT_FALSE(SettingsWritten());
        close(panel);
        EXPECT_FALSE(Listed(panel));
        EXPECT_TRUE(SettingsWritten());
        while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
    }
}

TEST_F(AccountTest, TheLoginWindowIsCentredWithMaskedInputs) {
    Login* login = Open(new Login(core.get()));
    EXPECT_EQ((std::vector<int32_t>{login->x, login->y, login->width, login->height}),
              (std::vector<int32_t>{287, 231, 226, 139}));
    EXPECT_EQ(login->name, "Login");
    EXPECT_EQ(login->typeId, WindowType::Login);
    ASSERT_EQ(login->inputs, (std::vector<Input*>{login->accountInput, login->passwordInput}));
    // The input positions are in screen coordinates: 385 is 98 right of the dialog's x 287. The
    // second input sits 20 pixels under the first.
    EXPECT_EQ((std::vector<int32_t>{login->accountInput->x, login->accountInput->y,
                                    login->passwordInput->x, login->passwordInput->y}),
              (std::vector<int32_t>{385, 278, 385, 298}));
    for (Input* input : login->inputs) {
        EXPECT_TRUE(input->password);
        EXPECT_EQ(input->maxLength, 64u);
    }
    // "login" at the bottom right, the close button in the title bar.
    const Button* submit = login->FindButton(FrontButton::Login);
    ASSERT_NE(submit, nullptr);
    EXPECT_EQ(submit->caption, "login");
    // The buttons' positions are relative to the dialog: the close button's 205 lies inside its
    // 226-pixel width.
    EXPECT_EQ((std::vector<int32_t>{submit->x, submit->y}), (std::vector<int32_t>{160, 111}));
    const Button* close = login->FindButton(ButtonId::Close);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ((std::vector<int32_t>{close->x, close->y}), (std::vector<int32_t>{205, 3}));
    const std::vector<DrawnText> texts = DrawnTexts(DrawLog(login));
    for (const DrawnText& expected :
         {DrawnText{96, 7, 0xCEFFFFFF, "Login"}, DrawnText{31, 52, 0xC0FFFFFF, "Account"},
          DrawnText{31, 72, 0xC0FFFFFF, "Password"}})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected.text;
}

TEST_F(AccountTest, ALoginWithAnEmptyFieldShowsAMessageAndConnectsNothing) {
    const struct {
        std::string account, password;
    } cases[] = {{"", "secret"}, {"tester", ""}, {"", ""}};
    // The cases cover an empty account, an empty password and both empty. Each refusal must keep
    // the dialog and the typed texts and leave the login state untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + "/" + c.password);
        Login* login = Open(new Login(core.get()));
        Type(c.account);
        core->focusedInput = login->passwordInput;
        Type(c.password);
        // Enter in the password input submits the whole dialog.
        login->passwordInput->OnSubmit();
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{"Login Information: Please fill in both login forms."});
        EXPECT_TRUE(Listed(login));
        EXPECT_EQ(login->accountInput->text, c.account);
        EXPECT_EQ(login->passwordInput->text, c.password);
        EXPECT_EQ(core->connection1, nullptr);
        EXPECT_EQ(core->login.connectKind, 0u);
        EXPECT_EQ(core->login.loginName, "");
        while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
    }
}

TEST_F(AccountTest, ALoginStoresTheTypedTextsConnectsAndCloses) {
    Login* login = Open(new Login(core.get()));
    // A lone space counts as filled, so the empty-field check tests only for no characters.
    Type(" ");  // a space is a name
    core->focusedInput = login->passwordInput;
    Type("Secret 1");
    // Each of the 8 characters of "Secret 1" is shown as one mask character.
    EXPECT_EQ(login->passwordInput->shownText, std::string(8, '\x95'));
    login->passwordInput->OnSubmit();
    EXPECT_EQ(core->login.loginName, " ");
    EXPECT_EQ(core->login.password, "Secret 1");
    EXPECT_EQ(core->login.connectKind, 1u);
    EXPECT_TRUE(ConnectingShown());
    EXPECT_TRUE(ServerReached());
    EXPECT_TRUE(Messages().empty());
    // After connecting, the only windows left are Status windows, so the Login dialog has closed.
    for (Window* window : core->windows) EXPECT_EQ(dynamic_cast<Status*>(window) != nullptr, true);
}

TEST_F(AccountTest, TheLoginButtonSubmitsAndTheCloseButtonClosesWithTheInputs) {
    Login* login = Open(new Login(core.get()));
    Type("tester");
    Press(login, FrontButton::Login);
    // With the password empty, the login button gives the same one refusal message as Enter. That
    // message is removed before the close is tested.
    EXPECT_EQ(Messages().size(), 1u);
    core->RemoveWindow(core->windows.back());
    Press(login, ButtonId::Close);
    EXPECT_TRUE(core->windows.empty());
    // Closing the dialog also clears the focus, which had pointed at one of its inputs.
    EXPECT_EQ(core->focusedInput, nullptr);
}

TEST_F(AccountTest, AnInputTakesNoMoreThanItsLongest) {
    // longest lists each input's limit in order: Lost's single input and New's second take 224,
    // and every other input takes 64.
    const struct {
        std::function<AccountForm*(Core*)> make;
        std::vector<size_t> longest;
    } cases[] = {
        {[](Core* core) { return new Login(core); }, {64, 64}},
        {[](Core* core) { return new New(core); }, {64, 224}},
        {[](Core* core) { return new Lost(core); }, {224}},
        {[](Core* core) { return new Password(core); }, {64, 64, 64, 64}},
        {[](Core* core) { return new Link(core); }, {64, 64}},
    };
    for (const auto& c : cases) {
        AccountForm* dialog = Open(c.make(core.get()));
        SCOPED_TRACE(dialog->name);
        ASSERT_EQ(dialog->inputs.size(), c.longest.size());
        for (size_t i = 0; i < c.longest.size(); ++i) {
            core->focusedInput = dialog->inputs[i];
            // 300 characters is more than any limit, so the resulting length is the input's limit.
            Type(std::string(300, 'a'));
            EXPECT_EQ(dialog->inputs[i]->text.size(), c.longest[i]);
        }
        dialog->Close();
    }
}

}  // namespace
