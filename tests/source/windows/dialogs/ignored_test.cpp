/*
 * Tests the muted-people window in a creature world. The fixture opens the window through the
 * core, types names into its field and presses its buttons. Each test then reads the core's muted
 * list, the window's list rows and any message box left behind. Box() removes the pending message
 * as it reads it, so each call reports only what happened since the previous one, and an empty
 * string means no box was shown.
 */
#include "windows/dialogs/ignored.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "support/creatureworld.h"
#include "support/storemessages.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"

namespace {

using Names = std::vector<std::string>;

class IgnoredTest : public CreatureWorld {
protected:
    Ignored* Open() {
        window = new Ignored(core.get());
        core->AddWindow(window);
        window->OnOpen();
        return window;
    }
    // The name as typed, bypassing the field's name formatting.
    void Add(const std::string& name) {
        window->input->SetText(name);
        // Pressing the Yes button adds the typed name.
        window->OnCommand(window->FindButton(ButtonId::Yes));
    }
    void Remove() { window->OnCommand(window->FindButton(ButtonId::No)); }
    std::string Box() {
        auto* box = core->Find<Message>();
        if (!box) return "";
        const std::string shown = box->name + ": " + box->text;
        core->RemoveWindow(box);
        return shown;
    }

    Ignored* window = nullptr;
};

TEST_F(IgnoredTest, OpensWithTheMutedNamesAndTheFocusInTheField) {
    core->muted = {"Ann", "Bob"};
    Open();
    EXPECT_EQ(window->name, "Muted People");
    EXPECT_EQ(window->width, 326);
    EXPECT_EQ(window->height, 308);
    EXPECT_EQ(window->names->items, (Names{"Ann", "Bob"}));
    EXPECT_EQ(core->focusedInput, window->input);
    // The list and the field are windows of their own on the screen.
    const auto& windows = core->windows;
    EXPECT_NE(std::find(windows.begin(), windows.end(), window->names), windows.end());
    EXPECT_NE(std::find(windows.begin(), windows.end(), window->input), windows.end());
    // The list and field sit at fixed offsets from the window, 38 across and 56 down.
    EXPECT_EQ(window->names->x, window->x + 38);
    EXPECT_EQ(window->input->y, window->y + 56);
    // The field takes up to 224 characters and writes what is typed as a name.
    EXPECT_EQ(window->input->maxLength, 224u);
    // Typing character by character runs the field's formatting: leading spaces are dropped, the
    // double space becomes one, and each word is capitalised with the rest lower-cased.
    for (char c : std::string("  bob  SMITH")) window->input->OnChar(uint8_t(c));
    EXPECT_EQ(window->input->text, "Bob Smith");
}

TEST_F(IgnoredTest, TheFirstNameAddedIsSelectedAndOtherCapitalsAreAnotherName) {
    Open();
    Add("Bob");
    EXPECT_EQ(core->muted, Names{"Bob"});
    EXPECT_EQ(window->names->selected, 0);
    EXPECT_EQ(window->input->text, "");
    // The muted list compares case exactly, so "bob" becomes a second entry, unlike the house
    // window's guest check.
    Add("bob");
    EXPECT_EQ(core->muted, (Names{"Bob", "bob"}));
    EXPECT_EQ(window->names->items, (Names{"Bob", "bob"}));
    EXPECT_EQ(Box(), "");
}

TEST_F(IgnoredTest, RefusalsLeaveTheListAsItWas) {
    // The player is spawned as Hero so that adding "Hero" meets the refusal for one's own name.
    SpawnPlayer(Position{100, 100, 7}, "Hero");
    core->muted = {"Ann"};
    Open();
    const struct {
        const char* name;
        const char* box;
    } refusals[] = {
        {"", "Muted List: No name has been entered. Make sure to enter a name."},
        {"Hero", "Muted List: You cannot mute yourself."},
        {"Ann", "Muted List: Ann is already muted."},
        {"Ann,Bob", "Muted List: A name with a comma cannot be muted."},
    };
    // Each refusal shows its box and adds nothing.
    for (const auto& refusal : refusals) {
        Add(refusal.name);
        EXPECT_EQ(Box(), refusal.box);
    }
    EXPECT_EQ(core->muted, Names{"Ann"});
    EXPECT_EQ(window->names->items, Names{"Ann"});
}

TEST_F(IgnoredTest, RemoveTakesTheSelectedRow) {
    core->muted = {"Bob", "bob"};
    Open();
    // Row 1 is "bob", so only that exact entry goes and "Bob" stays.
    window->names->Select(1);
    Remove();
    EXPECT_EQ(Box(), "Muted List: bob has been removed from the muted list.");
    EXPECT_EQ(core->muted, Names{"Bob"});
    EXPECT_EQ(window->names->items, Names{"Bob"});

    // With no selection, Remove shows nothing and keeps the list.
    window->names->selected = -1;
    Remove();
    EXPECT_EQ(Box(), "");
    EXPECT_EQ(core->muted, Names{"Bob"});
}

TEST_F(IgnoredTest, RemoveWithAnEmptyListDoesNothing) {
    Open();
    Remove();
    EXPECT_EQ(Box(), "");
}

// "add" and "remove" beside the field, "ok" bottom right and the title bar's button; "ok" and
// the title bar's button close the window with its list and field, adding nothing.
TEST_F(IgnoredTest, OkAndTheTitleBarButtonCloseWithoutAdding) {
    for (uint32_t id : {ButtonId::Ok, ButtonId::Close}) {
        SCOPED_TRACE(id);
        Open();
        // Each entry lists id, caption and position; the title bar's button has an empty caption,
        // hence the double space.
        EXPECT_EQ(ButtonList(window), (std::vector<std::string>{"25 add 176,57", "26 remove 234,57",
                                                                "34 ok 260,280", "9  305,3"}));
        window->input->SetText("Carl");
        window->OnCommand(window->FindButton(id));
        EXPECT_EQ(core->FindWindow(WindowType::Ignored), nullptr);
        EXPECT_EQ(core->FindWindow(WindowType::List), nullptr);
        EXPECT_EQ(core->FindWindow(WindowType::Input), nullptr);
        // The closed windows are no longer found even before deletion, which runs here before the
        // next pass opens another window.
        core->DeleteClosedWindows();
        EXPECT_EQ(core->muted, Names{});
    }
}

TEST_F(IgnoredTest, EnterClosesWithoutAdding) {
    Open();
    window->input->SetText("Carl");
    // Enter goes through the core's focused field, which opening set to this window's input.
    core->focusedInput->OnSubmit();
    EXPECT_EQ(core->FindWindow(WindowType::Ignored), nullptr);
    EXPECT_EQ(core->FindWindow(WindowType::List), nullptr);
    EXPECT_EQ(core->FindWindow(WindowType::Input), nullptr);
    core->DeleteClosedWindows();
    EXPECT_EQ(core->muted, Names{});
}

}  // namespace
