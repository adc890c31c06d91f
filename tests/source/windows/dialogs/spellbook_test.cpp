/*
 * Tests for the spellbook dialog, which lists the known abilities, preselects the one in the slot
 * it was opened for, draws the chosen ability's name, description and detail rows, and hands the
 * choice to its owner on Ok or submit. The fixture adds spells to the test core with Learn and
 * opens a book owned by a RecordingBar, so each AssignSlot call is kept for checking. Text drawing
 * is checked by installing the recording driver around Paint, then putting the null driver back.
 */
#include "windows/dialogs/spellbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/game/spellbar.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"
#include "world/spell.h"

namespace {

using Names = std::vector<std::string>;
// The detail rows draw labels and values in these two colours, and the rows lambda keeps only text
// in them.
constexpr uint32_t LabelColour = 0xC0FFFFFF, ValueColour = 0xC0FFFF00;

// A bar that notes what the book gives its slot.
class RecordingBar : public Spellbar {
public:
    explicit RecordingBar(Core* core) : Spellbar(core) {}
    // Records every spell the book hands over, including nullptr when the slot is cleared, instead
    // of doing the bar's own assignment.
    void AssignSlot(Spell* spell) override { assigned.push_back(spell); }
    std::vector<Spell*> assigned;
};

class SpellbookTest : public ::testing::Test {
protected:
    Spell* Learn(const std::string& name, uint8_t flags = 0) {
        // Ids run from 1 upward by the current spell count, so each learned spell gets a different
        // id.
        auto* spell = new Spell(core.get(), uint16_t(core->spells.size() + 1), 0, name, "", "", "");
        spell->SetFlags(flags);
        core->spells.push_back(spell);
        return spell;
    }
    // The book is added to the core before OnOpen, so the list it opens is placed after it in
    // core->windows.
    Spellbook* Open(Window* owner, Spell* current) {
        book = new Spellbook(core.get(), owner, current);
        core->AddWindow(book);
        book->OnOpen();
        return book;
    }
    // FindButton must return a button with this id, since its result goes straight to OnCommand.
    void Click(uint32_t id) { book->OnCommand(book->FindButton(id)); }
    bool BookOpen() { return core->FindWindow(WindowType::Spellbook) != nullptr; }

    std::unique_ptr<Core> core = MakeTestCore();
    RecordingBar bar{core.get()};
    Spellbook* book = nullptr;
};

// In byte order capitals come first, so "Fireball" precedes "fireball"; "Secret" carries flag 0x80
// and is expected to be left out.
TEST_F(SpellbookTest, ListsTheKnownAbilitiesInByteOrder) {
    Learn("fireball");
    Learn("Fireball");
    Learn("Secret", 0x80);
    Learn("Fire");
    Learn("Arrow");
    Open(&bar, nullptr);
    EXPECT_EQ(book->name, "Abilities");
    EXPECT_EQ(book->width, 500);
    EXPECT_EQ(book->height, 441);
    EXPECT_EQ(book->abilities->items, (Names{"Arrow", "Fire", "Fireball", "fireball"}));
    EXPECT_EQ(book->abilities->selected, Spellbook::NoSelection);
    EXPECT_EQ(book->abilities->x, book->x + 38);
    // The list is a window of its own on the screen, over the book.
    const auto& windows = core->windows;
    const auto listed = std::find(windows.begin(), windows.end(), book->abilities);
    ASSERT_NE(listed, windows.end());
    // A positive distance means the list comes after the book in core->windows.
    EXPECT_GT(listed - std::find(windows.begin(), windows.end(), book), 0);
    EXPECT_EQ(book->abilities->width, 150);
}

// "Fire" sorts before "Heal", so Fire, the slot's ability, is at index 0.
TEST_F(SpellbookTest, TheSlotsAbilityIsSelectedWhenItIsKnown) {
    Learn("Heal");
    Spell* fire = Learn("Fire");
    Open(&bar, fire);
    EXPECT_EQ(book->abilities->selected, 0);
}

TEST_F(SpellbookTest, AnUnknownAbilityKeepsItsDetailsWithoutASelection) {
    Learn("Heal");
    Spell* forgotten = Learn("Old", 0x80);
    Open(&bar, forgotten);
    EXPECT_EQ(book->abilities->selected, Spellbook::NoSelection);
    EXPECT_EQ(book->selected, forgotten);
    // Passing NoSelection keeps the remembered spell; only a real index replaces it.
    book->OnListSelect(Spellbook::NoSelection);
    EXPECT_EQ(book->selected, forgotten);
    book->abilities->Select(0);
    book->OnListSelect(0);
    EXPECT_EQ(book->selected->name, "Heal");
}

TEST_F(SpellbookTest, TheDetailRowsFollowTheDescription) {
    Spell* heal = Learn("Heal");
    heal->descriptionLines = {"Mends wounds.", "Slowly."};
    heal->typeText = "Support";
    Open(&bar, heal);
    const auto rows = [&] {
        RecordingDriver::Install();
        // dirty is set before each Paint so the frame is drawn again after the spell's texts
        // change.
        book->dirty = 1;
        book->Paint();
        const std::vector<DrawnText> texts = DrawnTexts(RecordingDriver::Take());
        // Puts the null driver back so that later drawing is not recorded.
        UseNullDriver();
        std::vector<DrawnText> found;
        for (const DrawnText& text : texts)
            if (text.colour == LabelColour || text.colour == ValueColour) found.push_back(text);
        return found;
    };
    // Mana and cooldown empty: "Type:" right below the two lines.
    EXPECT_EQ(rows(), (std::vector<DrawnText>{{214, 240, LabelColour, "Type:"},
                                              {284, 240, ValueColour, "Support"}}));
    // With mana and cooldown filled in, their label and value pairs take y 240 and 252, which
    // moves "Type:" to row index 4 at y 264.
    heal->manaText = "20";
    heal->cooldownText = "3 s";
    EXPECT_EQ(rows().size(), 6u);
    EXPECT_EQ(rows()[4], (DrawnText{214, 264, LabelColour, "Type:"}));
}

// The chosen ability's name in white at (214, 180) and its description below it from y 204, a
// line every 12 pixels, in 0xE0E0E0E0.
TEST_F(SpellbookTest, TheNameAndTheDescriptionStandBesideTheList) {
    Spell* heal = Learn("Heal");
    heal->descriptionLines = {"Mends wounds.", "Slowly."};
    Open(&bar, heal);
    RecordingDriver::Install();
    book->dirty = 1;
    book->Paint();
    const std::vector<DrawnText> drawn = DrawnTexts(RecordingDriver::Take());
    UseNullDriver();
    for (const DrawnText& text :
         {DrawnText{214, 180, 0xFFFFFFFF, "Heal"}, DrawnText{214, 204, 0xE0E0E0E0, "Mends wounds."},
          DrawnText{214, 216, 0xE0E0E0E0, "Slowly."}})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}

// Ok with Fire at index 0 assigns fire and closes the book and its list, Clear assigns nullptr,
// and submit assigns the slot's fire again, while Close assigns nothing; hence {fire, nullptr,
// fire}.
TEST_F(SpellbookTest, AssignAndClearGoThroughTheOwnerBar) {
    Spell* heal = Learn("Heal");
    Spell* fire = Learn("Fire");
    Open(&bar, heal);
    book->abilities->Select(0);
    book->OnListSelect(0);
    Click(ButtonId::Ok);
    EXPECT_FALSE(BookOpen());
    EXPECT_EQ(core->FindWindow(WindowType::List), nullptr);
    Open(&bar, fire);
    Click(Spellbook::ClearButton);
    Open(&bar, fire);
    book->OnSubmit();
    Open(&bar, fire);
    Click(ButtonId::Close);
    EXPECT_EQ(bar.assigned, (std::vector<Spell*>{fire, nullptr, fire}));
    // Frees the books closed during the test.
    core->DeleteClosedWindows();
}

// The owner is a Message and not a Spellbar, so Ok closes the book without any AssignSlot call.
TEST_F(SpellbookTest, NothingIsAssignedWhenTheOwnerIsNoBar) {
    Spell* heal = Learn("Heal");
    Message other(core.get(), "Abilities", "Not a bar.", 0);
    Open(&other, heal);
    Click(ButtonId::Ok);
    EXPECT_FALSE(BookOpen());
    EXPECT_EQ(bar.assigned, std::vector<Spell*>{});
}

// With no slot ability and no selection, Ok still calls AssignSlot, passing nullptr.
TEST_F(SpellbookTest, AssigningNothingToAnEmptySlotLeavesItEmpty) {
    Learn("Heal");
    Open(&bar, nullptr);
    Click(ButtonId::Ok);
    EXPECT_EQ(bar.assigned, std::vector<Spell*>{nullptr});
}

}  // namespace
