/*
 * Tests the New Avatar dialog, Create: its layout, how the name input reformats typing, the
 * male/female toggle pair, the create request it sends, and how its name input, a window of its
 * own, is cleaned up. SetUp makes the RecordingConnection first, then adds the dialog and calls
 * OnOpen, which places the name input above it and gives it the focus. Typing goes through
 * core->focusedInput, and requests are read back from the recording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "support/allocations.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/front/create.h"
#include "windows/front/frontbuttons.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The request is the byte 6, the gender byte, the name length in one byte, then the name's
// characters. For example, (0x80, "Bo") gives 6, 0x80, 2, 'B', 'o'.
Bytes CreateRequest(uint8_t gender, const std::string& name) {
    Bytes payload = {6, gender, static_cast<uint8_t>(name.size())};
    for (char c : name) payload.push_back(static_cast<uint8_t>(c));
    return payload;
}

class CreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        recording = std::make_unique<RecordingConnection>(core.get());
        dialog = new Create(core.get());
        core->AddWindow(dialog);
        dialog->OnOpen();
    }

    // Each byte goes through unsigned char so that bytes above 127 reach OnChar as 128 to 255, not
    // as negative values. A focused input must exist.
    void Type(const std::string& text) {
        for (char c : text) core->focusedInput->OnChar(static_cast<unsigned char>(c));
    }
    // A click on a toggle, as the mouse gives it: an enabled one flips, then fires.
    void Click(uint32_t id) {
        Button* button = dialog->FindButton(id);
        if (!button->enabled) return;
        button->pressed = !button->pressed;
        dialog->OnCommand(button);
    }
    std::vector<Bytes> Sent(size_t atLeast = 0) { return recording->SentPayloads(atLeast); }
    bool DialogOpen() { return core->FindWindow(WindowType::Create) != nullptr; }

    std::unique_ptr<Core> core = MakeTestCore();
    std::unique_ptr<RecordingConnection> recording;
    Create* dialog = nullptr;
};

// The dialog is centred on 800 x 600: x = 400 - 218 / 2 = 291 and y = 300 - 145 / 2 = 228, with
// integer division.
TEST_F(CreateTest, TheDialogIsCentredWithItsInputAndButtons) {
    EXPECT_EQ(dialog->width, 218);
    EXPECT_EQ(dialog->height, 145);
    EXPECT_EQ(dialog->x, 400 - 109);
    EXPECT_EQ(dialog->y, 300 - 72);
    EXPECT_EQ(dialog->name, "New Avatar");
    EXPECT_TRUE(dialog->modal);
    Input* input = dialog->nameInput;
    EXPECT_EQ(core->focusedInput, input);
    EXPECT_EQ(input->x, dialog->x + 71);
    EXPECT_EQ(input->y, dialog->y + 47);
    EXPECT_EQ(input->width, 119);
    EXPECT_EQ(input->maxLength, 64u);
    EXPECT_TRUE(input->nameFormat);
    const struct {
        uint32_t id;
        int32_t x, y;
        const char* caption;
    } buttons[] = {{FrontButton::Create, 152, 117, "create"},
                   {Create::MaleButton, 71, 75, "male"},
                   {Create::FemaleButton, 136, 75, "female"},
                   {ButtonId::Close, 197, 3, ""}};
    for (const auto& expected : buttons) {
        const Button* button = dialog->FindButton(expected.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->x, expected.x);
        EXPECT_EQ(button->y, expected.y);
        EXPECT_EQ(button->caption, expected.caption);
    }
    // The input's label, painted in the surface.
    RecordingDriver::Install();
    dialog->dirty = 1;
    dialog->Paint();
    const std::vector<DrawnText> painted = DrawnTexts(RecordingDriver::Take());
    UseNullDriver();
    // The label position (31, 52) is in surface coordinates and is not offset by the dialog's
    // position.
    const DrawnText label{31, 52, 0xC0FFFFFF, "Name"};
    EXPECT_NE(std::find(painted.begin(), painted.end(), label), painted.end());
}

TEST_F(CreateTest, EnterSendsTheTypedNameAsANameAndMale) {
    // The typed text shows the input dropping the leading spaces and the digit, collapsing the run
    // of spaces and capitalising each word.
    Type("  rED   dragon9");
    EXPECT_EQ(dialog->nameInput->text, "Red Dragon");
    dialog->nameInput->OnSubmit();
    EXPECT_EQ(Sent(1), (std::vector<Bytes>{CreateRequest(0x80, "Red Dragon")}));
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(core->FindWindow(WindowType::Input), nullptr);
    EXPECT_EQ(core->focusedInput, nullptr);
}

// The male button starts pressed, and whichever button is on is disabled, so exactly one stays on.
// For example, Female then Female leaves female on, because the second click hits a disabled
// button.
TEST_F(CreateTest, TheGenderPairKeepsOneOnAndSendsIt) {
    const struct {
        std::vector<uint32_t> clicks;
        uint8_t sent;
    } cases[] = {
        {{}, 0x80},
        {{Create::FemaleButton}, 0x00},
        {{Create::FemaleButton, Create::MaleButton}, 0x80},
        // The button that is on is disabled: clicking it changes nothing.
        {{Create::MaleButton}, 0x80},
        {{Create::FemaleButton, Create::FemaleButton}, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks.size());
        for (uint32_t id : c.clicks) Click(id);
        const bool male = c.sent == 0x80;
        EXPECT_EQ(dialog->IsMale(), male);
        EXPECT_EQ(dialog->FindButton(Create::MaleButton)->pressed, male);
        EXPECT_EQ(dialog->FindButton(Create::MaleButton)->enabled, !male);
        EXPECT_EQ(dialog->FindButton(Create::FemaleButton)->pressed, !male);
        EXPECT_EQ(dialog->FindButton(Create::FemaleButton)->enabled, male);
        Type("Bo");
        dialog->OnCommand(dialog->FindButton(FrontButton::Create));
        EXPECT_EQ(Sent(1).back(), CreateRequest(c.sent, "Bo"));
        // Clearing what the server received makes Sent(1).back() this case's request alone.
        recording->server.received.clear();
        // The dialog closed itself on create, so each case starts from a fresh one with male on.
        dialog = static_cast<Create*>(core->AddWindow(new Create(core.get())));
        dialog->OnOpen();
    }
}

// Under the buttons the dialog says which gender is chosen, at (15, h - 24), following each
// choice at once.
TEST_F(CreateTest, TheGenderLineFollowsTheChoice) {
    // The line is drawn at y + 145 - 24 = y + 121. A click id of 0 means the first step draws the
    // initial state.
    RecordingDriver::Install();
    const auto line = [&] {
        RecordingDriver::Take();
        dialog->Draw();
        std::vector<DrawnText> shown;
        for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
            if (text.text.rfind("Gender", 0) == 0) shown.push_back(text);
        return shown;
    };
    const auto at = [&](const std::string& text) {
        return std::vector<DrawnText>{{dialog->x + 15, dialog->y + 145 - 24, 0xCEFFFFFF, text}};
    };
    const struct {
        uint32_t click;
        const char* shown;
    } steps[] = {{0, "Gender: male"},
                 {Create::FemaleButton, "Gender: female"},
                 {Create::FemaleButton, "Gender: female"},
                 {Create::MaleButton, "Gender: male"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        if (step.click) Click(step.click);
        EXPECT_EQ(line(), at(step.shown));
    }
    UseNullDriver();
}

// The input still shows the trailing space; only the request leaves it out.
TEST_F(CreateTest, OneSpaceAtTheEndIsLeftOut) {
    Type("Red ");
    EXPECT_EQ(dialog->nameInput->text, "Red ");
    dialog->OnSubmit();
    EXPECT_EQ(Sent(1), (std::vector<Bytes>{CreateRequest(0x80, "Red")}));
}

// Nothing is sent, and the dialog stays open under the message.
TEST_F(CreateTest, AnEmptyNameAsksForOneAndTheDialogStays) {
    dialog->OnCommand(dialog->FindButton(FrontButton::Create));
    auto* message = dynamic_cast<Message*>(core->windows.back());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->name, "Avatar Information");
    EXPECT_EQ(message->text, "Please fill in a name.");
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CreateTest, TheCloseButtonRemovesTheInputAndTheDialog) {
    dialog->OnCommand(dialog->FindButton(ButtonId::Close));
    EXPECT_TRUE(core->windows.empty());
    EXPECT_EQ(core->focusedInput, nullptr);
    EXPECT_TRUE(Sent().empty());
}

// With connection 0 closed, submitting still removes the dialog and its input.
TEST_F(CreateTest, WithoutAConnectionASubmitOnlyCloses) {
    core->CloseConnection(0);
    Type("Bo");
    dialog->OnSubmit();
    EXPECT_TRUE(core->windows.empty());
}

// The name input is a window of its own that the dialog owns: it is deleted once, with the
// dialog or before it.
TEST_F(CreateTest, TheDialogRemovedWithoutClosingTakesItsInputAlong) {
    // The dialog from SetUp, removed directly, takes its input with it and clears the focus.
    core->RemoveWindow(dialog);
    EXPECT_TRUE(core->windows.empty());
    EXPECT_EQ(core->focusedInput, nullptr);

    const struct {
        const char* name;
        bool inputFirst;
    } removals[] = {{"the dialog alone", false}, {"the input, then the dialog", true}};
    for (const auto& removal : removals) {
        SCOPED_TRACE(removal.name);
        // Runs one whole open and remove cycle, so that LiveAllocations can be compared before and
        // after an identical second cycle.
        const auto openAndRemove = [&] {
            auto* opened = static_cast<Create*>(core->AddWindow(new Create(core.get())));
            opened->OnOpen();
            ASSERT_EQ(core->windows, (std::vector<Window*>{opened, opened->nameInput}));
            // A clearing of the list from the top removes the input first; the focus goes to
            // none, as no input is left above the bottom window.
            if (removal.inputFirst) {
                core->RemoveWindow(opened->nameInput);
                EXPECT_EQ(core->windows, std::vector<Window*>{opened});
                EXPECT_EQ(core->focusedInput, nullptr);
            }
            core->RemoveWindow(opened);
            EXPECT_TRUE(core->windows.empty());
            EXPECT_EQ(core->focusedInput, nullptr);
        };
        // The second cycle is measured after the first has made its one-time allocations. A
        // different count then comes from the cycle itself: higher if blocks were kept, lower if
        // one was freed twice.
        openAndRemove();  // fills what is filled on first use
        const long live = LiveAllocations();
        openAndRemove();
        EXPECT_EQ(LiveAllocations(), live) << "blocks left behind (above 0) or deleted twice";
    }
}

}  // namespace
