/*
 * Tests the account dialogs built on AccountForm (New, Lost, Password, Link and Login) on a
 * FrontScreenTest core: their layout, the caps-lock warning, the checks that refuse a submit, the
 * submits that store fields and connect, and who deletes their input windows. Most tests run a
 * table of cases in one loop, and each case opens a dialog with Open, checks it, then empties the
 * window list with CloseAll so the next case starts from nothing. DialogTest types into inputs by
 * moving the core's focus, as Fill does, and reads the typed texts back with InputTexts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontscreen.h"
#include "support/allocations.h"
#include "support/drawntext.h"
#include "windows/front/link.h"
#include "windows/front/login.h"
#include "windows/front/lost.h"
#include "windows/front/new.h"
#include "windows/front/password.h"

namespace {

// Picks runs out of the draw log by colour: LabelColour for static labels and WarningColour for
// the caps-lock line; the title is drawn in 0xCEFFFFFF, so filtering on LabelColour leaves it out.
constexpr uint32_t LabelColour = 0xC0FFFFFF;
constexpr uint32_t WarningColour = 0xC0FF8080;

class DialogTest : public FrontScreenTest {
protected:
    // Types one text into each input, in order.
    void Fill(AccountForm* dialog, const std::vector<std::string>& texts) {
        // texts[i] goes to inputs[i], so texts may be shorter than inputs but never longer; the
        // focus is set directly rather than by a click, and Type asserts that it is not null.
        for (size_t i = 0; i < texts.size(); ++i) {
            core->focusedInput = dialog->inputs[i];
            Type(texts[i]);
        }
    }
    // Removes from the back until the list is empty; tests that index core->windows (windows[1 +
    // i]) rely on the next dialog landing at index 0.
    void CloseAll() {
        while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
    }
    std::vector<std::string> InputTexts(const AccountForm* dialog) {
        std::vector<std::string> texts;
        for (const Input* input : dialog->inputs) texts.push_back(input->text);
        return texts;
    }
};

// Expected shape of one dialog: inputs are in screen coordinates (the dialog's x and y plus an
// offset), labels in window coordinates, and masked holds one flag per input, compared with
// Input::password.
struct Layout {
    std::string title;
    uint32_t typeId;
    WindowRect rect;
    std::vector<WindowRect> inputs;  // on the screen
    std::vector<uint8_t> masked;
    std::vector<DrawnText> labels;  // in the window
    std::string action;             // "caption id", or "" for none
};

TEST_F(DialogTest, EachDialogHasItsTitleSizeInputsLabelsAndButtons) {
    // steam is written to core->steamReady before the dialog is built; Link appears twice because
    // with steamReady 1 it has a "link 98" button, while with 0 it has no action button and
    // instead a fifth label at height - 26 = 157.
    const struct {
        std::function<AccountForm*(Core*)> make;
        uint8_t steam;
        Layout layout;
    } cases[] = {
        {[](Core* core) { return new New(core); },
         0,
         {"Create Account",
          118,
          {262, 231, 276, 139},
          {{351, 278, 159, 18}, {351, 298, 159, 18}},
          {0, 0},
          {{31, 52, LabelColour, "Account"}, {31, 72, LabelColour, "E-mail"}},
          "create 24"}},
        {[](Core* core) { return new Lost(core); },
         0,
         {"Lost Account",
          116,
          {267, 241, 266, 119},
          {{346, 288, 159, 18}},
          {0},
          {{31, 52, LabelColour, "E-mail"}},
          "send 81"}},
        {[](Core* core) { return new Password(core); },
         0,
         {"Change Password",
          117,
          {268, 211, 264, 179},
          {{395, 258, 109, 18}, {395, 278, 109, 18}, {395, 298, 109, 18}, {395, 318, 109, 18}},
          {1, 1, 1, 1},
          {{31, 52, LabelColour, "Account"},
           {31, 72, LabelColour, "Password"},
           {31, 92, LabelColour, "New Password"},
           {31, 112, LabelColour, "New Password"}},
          "change 81"}},
        {[](Core* core) { return new Link(core); },
         1,
         {"Link account to Steam",
          100,
          {287, 209, 226, 183},
          {{385, 300, 100, 18}, {385, 320, 100, 18}},
          {1, 1},
          {{31, 52, LabelColour, "Fill in Veltor account details"},
           {31, 66, LabelColour, "to verify this Steam link."},
           {31, 96, LabelColour, "Account"},
           {31, 116, LabelColour, "Password"}},
          "link 98"}},
        {[](Core* core) { return new Link(core); },
         0,
         {"Link account to Steam",
          100,
          {287, 209, 226, 183},
          {{385, 300, 100, 18}, {385, 320, 100, 18}},
          {1, 1},
          {{31, 52, LabelColour, "Fill in Veltor account details"},
           {31, 66, LabelColour, "to verify this Steam link."},
           {31, 96, LabelColour, "Account"},
           {31, 116, LabelColour, "Password"},
           {12, 183 - 26, LabelColour, "Make sure to use Steam"}},
          ""}},
    };
    for (const auto& c : cases) {
        core->steamReady = c.steam;
        // Open adds the dialog to the core and calls OnOpen, which adds the inputs after it; e.g.
        // Create Account at (262, 231) has its first input at (351, 278), 89 right and 47 down
        // inside it.
        AccountForm* dialog = Open(c.make(core.get()));
        const Layout& layout = c.layout;
        SCOPED_TRACE(layout.title + (c.steam ? " with Steam" : ""));
        EXPECT_EQ(dialog->name, layout.title);
        EXPECT_EQ(dialog->typeId, layout.typeId);
        EXPECT_TRUE(dialog->modal);
        // Compared as vectors so a failure prints all four numbers at once.
        EXPECT_EQ(
            (std::vector<int32_t>{dialog->x, dialog->y, dialog->width, dialog->height}),
            (std::vector<int32_t>{layout.rect.x, layout.rect.y, layout.rect.w, layout.rect.h}));
        // ASSERT rather than EXPECT, because the loop below indexes dialog->inputs by the expected
        // count.
        ASSERT_EQ(dialog->inputs.size(), layout.inputs.size());
        for (size_t i = 0; i < layout.inputs.size(); ++i) {
            const Input* input = dialog->inputs[i];
            EXPECT_EQ((std::vector<int32_t>{input->x, input->y, input->width, input->height}),
                      (std::vector<int32_t>{layout.inputs[i].x, layout.inputs[i].y,
                                            layout.inputs[i].w, layout.inputs[i].h}))
                << i;
            EXPECT_EQ(input->password, layout.masked[i]) << i;
            // The dialog is windows[0] and its inputs follow in their own order from index 1.
            EXPECT_EQ(core->windows[1 + i], input);
        }
        std::vector<std::string> actions;
        for (const Button* button : dialog->buttons) {
            // Every other button must sit at (width - 66, height - 28), e.g. 276 - 66 = 210 and
            // 139 - 28 = 111 for Create Account.
            if (button->id == 9) continue;  // the title bar's close button
            actions.push_back(button->caption + " " + std::to_string(button->id));
            EXPECT_EQ(button->x, dialog->width - 66);
            EXPECT_EQ(button->y, dialog->height - 28);
        }
        // An empty action means the close button is the dialog's only button.
        EXPECT_EQ(actions, layout.action.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{layout.action});

        const std::vector<std::string> log = DrawLog(dialog);
        // Exactly one run in the title colour, and it is the title.
        EXPECT_EQ(DrawnTextsIn(log, 0xCEFFFFFF), std::vector<std::string>{layout.title});
        std::vector<DrawnText> labels;
        for (const DrawnText& text : DrawnTexts(log))
            if (text.colour == LabelColour) labels.push_back(text);
        EXPECT_EQ(labels, layout.labels);
        CloseAll();
    }
}

// With steamReady as the fixture core leaves it, the hint stands 183 - 26 = 157 below the top of
// the window.
TEST_F(DialogTest, TheHintWithoutSteamStandsAboveTheBottomEdge) {
    Link* link = Open(new Link(core.get()));
    const std::vector<DrawnText> texts = DrawnTexts(DrawLog(link));
    const DrawnText hint{12, 157, LabelColour, "Make sure to use Steam"};
    EXPECT_NE(std::find(texts.begin(), texts.end(), hint), texts.end());
}

// The warning follows the key's toggle state frame by frame, in the dialogs that ask for a
// password, whichever input has the focus.
TEST_F(DialogTest, TheCapsLockWarningShowsWhileCapsLockIsOn) {
    // warns is true for the dialogs whose layout masks a password input and false for New and
    // Lost, whose inputs are all unmasked.
    const struct {
        std::function<AccountForm*(Core*)> make;
        bool warns;
    } cases[] = {
        {[](Core* core) { return new Login(core); }, true},
        {[](Core* core) { return new Password(core); }, true},
        {[](Core* core) { return new Link(core); }, true},
        {[](Core* core) { return new New(core); }, false},
        {[](Core* core) { return new Lost(core); }, false},
    };
    for (const auto& c : cases) {
        AccountForm* dialog = Open(c.make(core.get()));
        SCOPED_TRACE(dialog->name);
        // With no input focused, the warning must still depend only on the key state.
        core->focusedInput = nullptr;
        // 15 right of the dialog's left edge and 24 above its bottom, on the screen; e.g. Change
        // Password at (268, 211, 264, 179) puts it at (283, 366).
        const DrawnText warning{dialog->x + 15, dialog->y + dialog->height - 24, WarningColour,
                                "Warning: CAPS Lock"};
        // Off, on, off shows that the warning appears and goes again from one frame to the next;
        // toggledKeys is static, so clearing it also leaves the next case starting with the key
        // off.
        for (bool on : {false, true, false}) {
            if (on) FakePlatform::toggledKeys.insert(VK_CAPITAL);
            else FakePlatform::toggledKeys.clear();
            const std::vector<DrawnText> texts = DrawnTexts(DrawLog(dialog));
            const bool shown = std::find(texts.begin(), texts.end(), warning) != texts.end();
            EXPECT_EQ(shown, on && c.warns) << on;
            // Counting every warning-coloured run also rules out a second copy drawn somewhere
            // else.
            EXPECT_EQ(DrawnTextsIn(DrawLog(dialog), WarningColour).size(), shown ? 1u : 0u);
        }
        // A held key that is not toggled is not CAPS Lock on.
        FakePlatform::heldKeys.insert(VK_CAPITAL);
        EXPECT_TRUE(DrawnTextsIn(DrawLog(dialog), WarningColour).empty());
        // heldKeys is static as well, so it is cleared before the next case.
        FakePlatform::heldKeys.clear();
        CloseAll();
    }
}

TEST_F(DialogTest, AFailedCheckShowsItsMessageAndKeepsTheDialog) {
    // typed fills the inputs in order; in each case one field is left empty, and that makes the
    // check fail.
    const struct {
        std::function<AccountForm*(Core*)> make;
        std::vector<std::string> typed;
        std::string message;
    } cases[] = {
        {[](Core* core) { return new New(core); },
         {"", "a@b.c"},
         "Account Information: Please fill in both account forms."},
        {[](Core* core) { return new New(core); },
         {"tester", ""},
         "Account Information: Please fill in both account forms."},
        {[](Core* core) { return new Lost(core); },
         {""},
         "Account Information: Please fill in your e-mail address."},
        {[](Core* core) { return new Password(core); },
         {"tester", "old", "", "new"},
         "Account Information: Please fill in all the forms."},
        {[](Core* core) { return new Password(core); },
         {"", "old", "new", "new"},
         "Account Information: Please fill in all the forms."},
        {[](Core* core) { return new Link(core); },
         {"tester", ""},
         "Login Information: Please fill in both login forms."},
        {[](Core* core) { return new Link(core); },
         {"", "secret"},
         "Login Information: Please fill in both login forms."},
    };
    for (const auto& c : cases) {
        AccountForm* dialog = Open(c.make(core.get()));
        SCOPED_TRACE(dialog->name);
        Fill(dialog, c.typed);
        dialog->OnSubmit();
        // The check's message box is the only one open, and the dialog, its texts, the connection
        // and connectKind stay as they were before the submit.
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(Listed(dialog));
        EXPECT_EQ(InputTexts(dialog), c.typed);
        EXPECT_EQ(core->connection1, nullptr);
        EXPECT_EQ(core->login.connectKind, 0u);
        CloseAll();
    }
}

TEST_F(DialogTest, AMismatchedNewPasswordEmptiesOnlyTheTwoNewInputs) {
    Password* dialog = Open(new Password(core.get()));
    // The two new passwords differ only in the case of one letter, so the comparison must be
    // case-sensitive to reject them.
    Fill(dialog, {"tester", "old", "new one", "new One"});
    // 81 is the "change" button, as the layout test shows.
    Press(dialog, 81);  // "change"
    EXPECT_EQ(InputTexts(dialog), (std::vector<std::string>{"tester", "old", "", ""}));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "Account Information: Please make sure the new password is matched."});
    EXPECT_EQ(core->connection1, nullptr);
    // The refused submit stores nothing, so the password stays empty.
    EXPECT_EQ(core->login.password, "");
}

TEST_F(DialogTest, ASubmitStoresItsFieldsAndConnectsWithItsKind) {
    const struct {
        std::function<AccountForm*(Core*)> make;
        uint8_t steam;
        std::vector<std::string> typed;
        uint32_t kind;
        // Each field the dialog does not write keeps "kept" from the preset; e.g. Lost writes only
        // loginExtra, while Password writes the old password to password and the new one to
        // loginExtra. Link uses kind 6 whatever steamReady is.
        std::vector<std::string> stored;  // login name, password, extra
    } cases[] = {
        {[](Core* core) { return new New(core); },
         0,
         {"newbie", "new@b.c"},
         2,
         {"newbie", "kept", "new@b.c"}},
        {[](Core* core) { return new Lost(core); },
         0,
         {"lost@b.c"},
         3,
         {"kept", "kept", "lost@b.c"}},
        {[](Core* core) { return new Password(core); },
         0,
         {"tester", "old", "new", "new"},
         4,
         {"tester", "old", "new"}},
        {[](Core* core) { return new Link(core); },
         1,
         {"tester", "secret"},
         6,
         {"tester", "secret", "kept"}},
        {[](Core* core) { return new Link(core); },
         0,
         {"tester", "secret"},
         6,
         {"tester", "secret", "kept"}},
    };
    for (const auto& c : cases) {
        core->steamReady = c.steam;
        // The preset is what shows which fields a submit leaves alone.
        core->login.loginName = core->login.password = core->login.loginExtra = "kept";
        AccountForm* dialog = Open(c.make(core.get()));
        SCOPED_TRACE(dialog->name + (c.steam ? " with Steam" : ""));
        Fill(dialog, c.typed);
        // Enter in the last input: it passes to the dialog, with or without an action button.
        dialog->inputs.back()->OnSubmit();
        EXPECT_EQ(core->login.connectKind, c.kind);
        EXPECT_EQ((std::vector<std::string>{core->login.loginName, core->login.password,
                                            core->login.loginExtra}),
                  c.stored);
        EXPECT_TRUE(ConnectingShown());
        EXPECT_TRUE(ServerReached());
        EXPECT_TRUE(Messages().empty());
        // The dialog and its inputs are gone; only the Connecting status box is left.
        EXPECT_EQ(core->windows.size(), 1u) << "only the progress box stays";
        // The connection is closed and deleted and the server side closed before the next case
        // connects again.
        core->CloseConnection(0);
        core->DeleteClosedConnections();
        server.Close();
        CloseAll();
    }
}

TEST_F(DialogTest, TheActionButtonSubmits) {
    core->steamReady = 1;
    Link* link = Open(new Link(core.get()));
    Fill(link, {"tester", "secret"});
    // With steamReady 1, Link has button 98, and pressing it submits just as Enter does.
    Press(link, 98);  // "link"
    EXPECT_EQ(core->login.connectKind, 6u);
    EXPECT_FALSE(Listed(link));
}

// The inputs are windows of their own that the dialog owns: each is deleted once, whether it
// goes before its dialog or with it.
TEST_F(DialogTest, InputsRemovedBeforeTheirDialogAreNotRemovedTwice) {
    const struct {
        const char* name;
        std::function<void()> run;
    } sequences[] = {
        // Taken off the window list one by one from the top (as the avatar list's arrival
        // does): the inputs go before their dialog; the focus on the first input goes to none,
        // as no input is left above the bottom window.
        {"cleared from the top",
         [this] {
             Password* dialog = Open(new Password(core.get()));
             const std::vector<Input*> inputs = dialog->inputs;
             ASSERT_EQ(inputs.size(), 4u);
             EXPECT_EQ(core->windows,
                       (std::vector<Window*>{dialog, inputs[0], inputs[1], inputs[2], inputs[3]}));
             // OnOpen gives the focus to the first input.
             EXPECT_EQ(core->focusedInput, inputs[0]);
             // left is the number of windows remaining after each removal; the focus stays on
             // inputs[0] until inputs[0] itself goes, when only the dialog (left 1) remains.
             for (size_t left = 4; left > 0; --left) {
                 core->RemoveWindow(core->windows.back());
                 EXPECT_EQ(core->windows.size(), left);
                 EXPECT_EQ(core->focusedInput, left > 1 ? inputs[0] : nullptr);
             }
             // Removing the dialog after its inputs must not delete them a second time.
             core->RemoveWindow(dialog);
             EXPECT_TRUE(core->windows.empty());
         }},
        // Never opened: the dialog deletes its inputs itself.
        {"never opened", [this] { delete new Password(core.get()); }},
    };
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        sequence.run();  // fills what is filled on first use
        // The count is taken after one run, so allocations made only on first use are not mistaken
        // for leaks in the second run.
        const long live = LiveAllocations();
        sequence.run();
        EXPECT_EQ(LiveAllocations(), live) << "blocks left behind (above 0) or deleted twice";
    }
}

}  // namespace
