// The ability bar: its pages as abilities are assigned and cleared and as the server's list
// fills them, the page buttons, the slots under points, casting by the slot keys and the
// requests that go out.
#include "windows/game/spellbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/fakeplatform.h"
#include "support/gamemessages.h"
#include "support/hoverrecorder.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/dialogs/look.h"
#include "windows/dialogs/spellbook.h"
#include "windows/game/container.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"
#include "world/spell.h"

namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

constexpr uint16_t Heal = 0x0102, Bolt = 7;
// Spell flag bits: the ability needs no target, aims at creatures; not usable.
constexpr uint8_t NoTarget = 0x01, AtCreature = 0x02, Unusable = 0x80;

class SpellbarTest : public GameMessages {
protected:
    void SetUp() override {
        GameMessages::SetUp();
        core->screen = new Screen(core.get(), 800, 600, 32, 0);
        heal = AddSpell(Heal, NoTarget);
        bolt = AddSpell(Bolt, AtCreature);
        bar = new Spellbar(core.get());
        core->AddWindow(bar);
        connection->SentSinceLastCall();
    }

    Spell* AddSpell(uint16_t id, uint8_t flags) {
        auto* spell = new Spell(core.get(), id, 0, "Spell " + std::to_string(id), "", "", "");
        spell->SetFlags(flags);
        core->spells.push_back(spell);
        return spell;
    }

    void Assign(int32_t page, uint8_t slot, Spell* spell) {
        bar->page = page;
        core->barSlot = slot;
        bar->AssignSlot(spell);
    }

    void Press(uint32_t id) { bar->OnCommand(bar->FindButton(id)); }

    Spell* heal = nullptr;
    Spell* bolt = nullptr;
    Spellbar* bar = nullptr;
};

TEST_F(SpellbarTest, AssigningOnTheLastPageAddsOneAndClearingDropsIt) {
    Assign(0, 4, heal);
    EXPECT_EQ(bar->pageCount, 2);
    EXPECT_EQ(bar->SpellAt(4), heal);
    Assign(0, 4, nullptr);
    EXPECT_EQ(bar->pageCount, 1);
    EXPECT_EQ(bar->SpellAt(4), nullptr);
    EXPECT_EQ(connection->SentSinceLastCall(),
              (Payloads{{216, 5, 0x02, 0x01}, {216, 5, 0x00, 0x00}}));
    // The same ability again sends nothing.
    Assign(0, 4, nullptr);
    EXPECT_TRUE(connection->SentSinceLastCall().empty());
}

TEST_F(SpellbarTest, ASlotOnALaterPageGoesOutAsPageTimesTwelvePlusOne) {
    bar->pageCount = 3;
    Assign(2, 5, bolt);
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{216, 30, Bolt, 0}}));
}

TEST_F(SpellbarTest, PagesStopAtTwelve) {
    for (int32_t page = 0; page < 12; ++page) Assign(page, 0, heal);
    EXPECT_EQ(bar->pageCount, 12);
    Assign(11, 1, bolt);
    EXPECT_EQ(bar->pageCount, 12);
    // Clearing the only ability of page 5 keeps the pages up to the last one in use.
    Assign(5, 0, nullptr);
    EXPECT_EQ(bar->pageCount, 12);
}

TEST_F(SpellbarTest, ClearingOnAnEarlierPageDropsTrailingEmptyPages) {
    Assign(0, 0, heal);
    Assign(1, 0, bolt);
    ASSERT_EQ(bar->pageCount, 3);
    bar->page = 2;
    Press(Spellbar::PreviousPageButton);
    EXPECT_EQ(bar->page, 1);
    Assign(1, 0, nullptr);
    EXPECT_EQ(bar->pageCount, 2);
    EXPECT_EQ(bar->page, 1);
}

TEST_F(SpellbarTest, PageButtonsStopAtTheEnds) {
    Assign(0, 0, heal);
    bar->page = 0;
    Press(Spellbar::PreviousPageButton);
    EXPECT_EQ(bar->page, 0);
    Press(Spellbar::NextPageButton);
    EXPECT_EQ(bar->page, 1);
    Press(Spellbar::NextPageButton);
    EXPECT_EQ(bar->page, 1);
}

TEST_F(SpellbarTest, TheServersListFillsThePagesUpToItsHighestSlot) {
    // Op 208: slot 30 holds Heal, the rest of the bar is empty; then op 209 puts Bolt in slot 2.
    ASSERT_TRUE(Deliver(std::vector<uint8_t>{208, 254, 30, 0x02, 0x01, 254, 223}));
    EXPECT_EQ(bar->pageCount, 4);
    ASSERT_TRUE(Deliver(std::vector<uint8_t>{209, 2, Bolt, 0}));
    EXPECT_EQ(bar->pageCount, 4);
    bar->page = 2;
    EXPECT_EQ(bar->SpellAt(6), heal);
    bar->page = 0;
    EXPECT_EQ(bar->SpellAt(2), bolt);
    // A slot past the last page is ignored.
    ASSERT_TRUE(Deliver(std::vector<uint8_t>{209, 200, Bolt, 0}));
    EXPECT_EQ(bar->pageCount, 4);
    core->spellPairs = {{143, Heal}};
    bar->OnOpen();
    EXPECT_EQ(bar->pageCount, 12);
    bar->page = 11;
    EXPECT_EQ(bar->SpellAt(11), heal);
}

TEST_F(SpellbarTest, GapsBetweenCellsHitNothing) {
    struct Hit {
        int32_t dx, dy;
        uint8_t slot;
    };
    // The strip: cells hit from x 8 and y 8, 36 pixels of every 40.
    for (const Hit& hit :
         {Hit{8, 8, 0}, Hit{7, 8, 255}, Hit{43, 43, 0}, Hit{44, 8, 255}, Hit{48, 20, 1},
          Hit{8, 44, 255}, Hit{8 + 11 * 40, 8, 11}, Hit{8 + 12 * 40, 8, 255}})
        EXPECT_EQ(bar->SlotAt(bar->x + hit.dx, bar->y + hit.dy), hit.slot)
            << "strip " << hit.dx << "," << hit.dy;
    core->options.widescreen = core->options.panel = 1;
    bar->Build();
    ASSERT_TRUE(bar->GridLayout());
    const int32_t left = bar->x + bar->contentX;
    for (const Hit& hit : {Hit{11, 30, 0}, Hit{10, 30, 255}, Hit{47, 30, 255}, Hit{51, 30, 1},
                           Hit{91, 150, 11}, Hit{131, 30, 255}, Hit{11, 190, 255}})
        EXPECT_EQ(bar->SlotAt(left + hit.dx, bar->y + hit.dy), hit.slot)
            << "grid " << hit.dx << "," << hit.dy;
}

TEST_F(SpellbarTest, ACoolingAbilityWithoutTargetSaysSoAndSendsNothing) {
    Assign(0, 3, heal);
    connection->SentSinceLastCall();
    heal->cooldownTotal = 5000;
    heal->cooldownStart = core->frameTimeMs;
    core->screen->control->UseSlot(3);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:Please wait while cooling down."});
    EXPECT_TRUE(connection->SentSinceLastCall().empty());
    // Once the cooldown is over the key casts it, with its bar slot.
    At(6000);
    core->screen->control->UseSlot(3);
    EXPECT_EQ(core->barSlot, 3);
    EXPECT_EQ(connection->SentSinceLastCall().size(), 1u);
}

// In the game the function keys F1 to F12 cast the slots 0 to 11 of the bar's page.
TEST_F(SpellbarTest, AFunctionKeyCastsItsSlot) {
    FakePlatform fake;
    Assign(0, 3, heal);
    core->barSlot = 0;
    connection->SentSinceLastCall();
    constexpr uint32_t CodeF4 = 0x3E;
    core->screen->control->OnKeyDown(VK_F4, LPARAM(CodeF4 << 16 | 1));
    EXPECT_EQ(core->barSlot, 3);
    EXPECT_EQ(connection->SentSinceLastCall().size(), 1u);
}

TEST_F(SpellbarTest, CastingChecksTheAbilityFirst) {
    Assign(0, 0, bolt);
    Assign(0, 1, heal);
    bar->page = 1;
    bar->CastSlot(0, false);  // an empty slot
    bar->page = 0;
    heal->SetFlags(NoTarget | Unusable);
    bar->CastSlot(1, false);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:This spell/feat is not useable."});
    ClearNotifications();
    bar->CastSlot(0, false);
    EXPECT_EQ(core->targetingSpell, bolt);
    EXPECT_EQ(core->inputModes[InputSpellTarget], 1);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:Select a creature."});
    connection->SentSinceLastCall();
    bar->CastSlot(12, true);  // past the page
    EXPECT_TRUE(connection->SentSinceLastCall().empty());
    // One aimed at tiles asks for a target.
    Assign(0, 2, AddSpell(11, 0x04));
    ClearNotifications();
    bar->CastSlot(2, false);
    EXPECT_EQ(Notifications(), std::vector<std::string>{"2:Select a target."});
}

// While an ability waits for its target (and no use-with), its cell shows the target picture
// (skin 256, 136) over the strip's cell at (6 + 40 i, 6).
TEST_F(SpellbarTest, TheArmedAbilitysCellIsMarked) {
    core->options.bar = 1;
    Assign(0, 5, bolt);
    bar->CastSlot(5, false);
    ASSERT_EQ(core->inputModes[InputSpellTarget], 1);
    RecordingDriver::Install();
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    const std::string mark = "DrawImagePart(" + std::to_string(bar->x + 6 + 200) + "," +
                             std::to_string(bar->y + 6) + ",256,136,36,36,img:1)";
    const auto marks = [&] {
        bar->Draw();
        const std::vector<std::string> log = RecordingDriver::Take();
        return std::count(log.begin(), log.end(), mark);
    };
    EXPECT_EQ(marks(), 1);
    core->inputModes[InputUseWith] = 1;
    EXPECT_EQ(marks(), 0);
    core->inputModes[InputUseWith] = core->inputModes[InputSpellTarget] = 0;
    EXPECT_EQ(marks(), 0);
    UseNullDriver();
}

// A slot naming an item of an open container uses it with its key (op 80: 0, container, slot,
// item id) and looks at it with a modifier click (op 164); a bag is not used from the bar.
TEST_F(SpellbarTest, AnItemSlotUsesAndLooksAtItsItem) {
    constexpr uint8_t Bag = 7;
    constexpr uint32_t Key = 143, Backpack = 140;
    core->AddWindow(new Container(core.get(), nullptr, Bag, 0, 0, 2, "bag",
                                  {new Item(core.get(), Key, 0, 0, 0, 0, 1, ItemIdle),
                                   new Item(core.get(), Backpack, 0, 0, 0, 0, 1, ItemIdle)}));
    bar->pages[0][3] = {1, nullptr, Bag, 0};
    bar->pages[0][4] = {1, nullptr, Bag, 1};
    connection->SentSinceLastCall();
    bar->CastSlot(3, false);
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{80, 0, Bag, 0, uint8_t(Key), 0}}));
    bar->CastSlot(4, false);
    EXPECT_TRUE(connection->SentSinceLastCall().empty());

    FakePlatform::heldKeys.insert(VK_SHIFT);
    const int32_t x = bar->x + 8 + 3 * 40 + 10, y = bar->y + 8 + 10;
    bar->OnMouseUp(x, y);
    FakePlatform::heldKeys.clear();
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{164, Bag, 0, uint8_t(Key), 0}}));
}

// A toggle ability (flag bit 5) ends an armed target mode; its key arms it and sends nothing,
// the key again fires it (op 215 with the bar slot, which goes out plus one) and disarms it;
// while that request is on its way the key does nothing.
TEST_F(SpellbarTest, AToggleAbilityIsArmedThenFired) {
    Spell* aura = AddSpell(9, 0x20);
    Assign(0, 0, bolt);
    Assign(0, 4, aura);
    connection->SentSinceLastCall();
    bar->CastSlot(0, false);
    ASSERT_EQ(core->inputModes[InputSpellTarget], 1);
    ClearNotifications();

    bar->CastSlot(4, false);
    EXPECT_EQ(core->inputModes[InputSpellTarget], 0);
    EXPECT_EQ(core->inputModes[InputClickArmed], 0);
    EXPECT_TRUE(aura->armed);
    EXPECT_EQ(core->barSlot, 4);
    EXPECT_TRUE(connection->SentSinceLastCall().empty());

    bar->CastSlot(4, false);
    EXPECT_EQ(connection->SentSinceLastCall(), (Payloads{{215, 5}}));
    EXPECT_FALSE(aura->armed);
    bar->CastSlot(4, false);
    EXPECT_TRUE(connection->SentSinceLastCall().empty());
    EXPECT_TRUE(Notifications().empty());
}

// A window that notes the presses and releases it gets, and whether an ability waited for its
// target at the press.
class PressProbe : public Window {
public:
    explicit PressProbe(Core* core) : Window(core) {
        Build();
        width = 800;
        height = 600;
    }
    void OnMouseDown(int32_t mx, int32_t my) override {
        events.push_back("down " + std::to_string(mx) + "," + std::to_string(my) + " armed " +
                         std::to_string(core->inputModes[InputSpellTarget]));
    }
    void OnMouseUp(int32_t mx, int32_t my) override {
        events.push_back("up " + std::to_string(mx) + "," + std::to_string(my));
    }
    std::vector<std::string> events;
};

// With the auto-cast option a targeted ability's key casts at the pointer at once: the target
// mode is armed and a press and a release are made where the pointer is, for the window there
// (the game field) to take the target. A cooling ability and a thing being moved are refused;
// without the option, or from no key, the ability waits for a click.
struct AutocastCase {
    const char* name;
    uint8_t autocast;
    bool atCursor, cooling, moving;
    std::vector<std::string> events;
    std::vector<std::string> notes;
};

class Autocast : public SpellbarTest, public ::testing::WithParamInterface<AutocastCase> {};

TEST_P(Autocast, CastsAtThePointerAtOnce) {
    const AutocastCase& c = GetParam();
    Assign(0, 2, bolt);
    core->options.autocast = c.autocast;
    if (c.cooling) {
        bolt->cooldownTotal = 5000;
        bolt->cooldownStart = core->frameTimeMs;
    }
    core->inputModes[InputClickArmed] = c.moving;
    auto* probe = static_cast<PressProbe*>(core->AddWindow(new PressProbe(core.get())));
    core->screen->mouse->x = 300;
    core->screen->mouse->y = 200;
    bar->CastSlot(2, c.atCursor);
    EXPECT_EQ(probe->events, c.events);
    EXPECT_EQ(Notifications(), c.notes);
    EXPECT_EQ(core->barSlot, 2);
}

INSTANTIATE_TEST_SUITE_P(
    SpellbarTest, Autocast,
    ::testing::Values(
        AutocastCase{
            "AtThePointer", 1, true, false, false, {"down 300,200 armed 1", "up 300,200"}, {}},
        AutocastCase{"Cooling", 1, true, true, false, {}, {"2:Please wait while cooling down."}},
        AutocastCase{"WhileMovingAThing",
                     1,
                     true,
                     false,
                     true,
                     {},
                     {"2:You cannot cast a spell while moving an object."}},
        AutocastCase{"WithoutTheOption", 0, true, false, false, {}, {"2:Select a creature."}},
        AutocastCase{"FromNoKey", 1, false, false, false, {}, {"2:Select a creature."}}),
    [](const ::testing::TestParamInfo<AutocastCase>& info) { return info.param.name; });

TEST_F(SpellbarTest, RightClickWithoutAbilitiesSaysNoneWereLearned) {
    for (Spell* spell : core->spells) spell->usable = false;
    bar->OnRightClick(bar->x + 10, bar->y + 10);
    auto* message = core->Find<Message>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "You have learned no abilities.");
    EXPECT_EQ(core->Find<Spellbook>(), nullptr);
    heal->usable = true;
    bar->OnRightClick(bar->x + 50, bar->y + 10);
    EXPECT_NE(core->Find<Spellbook>(), nullptr);
    EXPECT_EQ(core->barSlot, 1);
}

TEST_F(SpellbarTest, TheGridsManaBarTellsTheMana) {
    core->options.widescreen = core->options.panel = 1;
    bar->Build();
    core->mana = 30;
    core->maxMana = 80;
    bar->OnMouseUp(bar->x + 20, bar->y + 10);
    auto* look = dynamic_cast<Look*>(core->windows.back());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, "Mana:  30 / 80");
    core->maxMana = 0;
    bar->OnMouseUp(bar->x + 20, bar->y + 10);
    look = dynamic_cast<Look*>(core->windows.back());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, "You are all out of mana.");
    EXPECT_EQ(look->hintStyle, 1);
}

TEST_F(SpellbarTest, ALongAbilityDescriptionMakesTheTooltipAsWideAsAHint) {
    auto* storm = new Spell(core.get(), 9, 0, "Storm",
                            "Calls down a storm of lightning on every enemy standing near the "
                            "caster. [Cooldown 30 s]",
                            "50", "Air");
    core->spells.push_back(storm);
    Assign(0, 1, storm);
    FakePlatform::heldKeys = {VK_SHIFT};
    bar->OnMouseUp(bar->x + 50, bar->y + 10);
    FakePlatform::heldKeys.clear();
    auto* look = dynamic_cast<Look*>(core->windows.back());
    ASSERT_NE(look, nullptr);
    ASSERT_FALSE(look->attributes.empty());
    // A table tooltip would be 120 + a tenth of the text's width; a hint takes 200 at least.
    EXPECT_GE(look->width, 200);
}

TEST_F(SpellbarTest, AModifierClickShowsTheAbilityWithItsManaCooldownAndTypeAsATable) {
    RecordingDriver::Install();
    auto* mend =
        new Spell(core.get(), 9, 0, "Mend", "Closes wounds. [Cooldown 12 s]", "20", "Holy");
    core->spells.push_back(mend);
    Assign(0, 0, heal);  // without texts
    Assign(0, 1, mend);
    FakePlatform::heldKeys = {VK_SHIFT};
    // In the strip, slot 1 begins 48 pixels right of the bar.
    bar->OnMouseUp(bar->x + 50, bar->y + 10);
    auto* look = dynamic_cast<Look*>(core->windows.back());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, "Mend");
    EXPECT_EQ(look->text, "Closes wounds. ");
    // A hint: its width follows the text, tables or not.
    EXPECT_EQ(look->hintStyle, 1);
    look->dirty = 1;
    RecordingDriver::Take();
    look->Paint();
    const std::vector<std::string> log = RecordingDriver::Take();
    EXPECT_EQ(DrawnTextsIn(log, 0xC0FFFFFF),
              (std::vector<std::string>{"Mana", "Cooldown", "Type"}));
    EXPECT_EQ(DrawnTextsIn(log, 0xC0FFFF00), (std::vector<std::string>{"20", "12 s", "Holy"}));
    EXPECT_EQ(DrawnTextsIn(log, 0xC0E0E0E0), std::vector<std::string>{"Closes wounds."});

    // Only the texts an ability has make rows; without any there is no table.
    mend->typeText.clear();
    bar->OnMouseUp(bar->x + 50, bar->y + 10);
    look = dynamic_cast<Look*>(core->windows.back());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->attributes.size(), 2u);
    EXPECT_EQ(look->attributes.back().value, "12 s");
    bar->OnMouseUp(bar->x + 10, bar->y + 10);
    look = dynamic_cast<Look*>(core->windows.back());
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, "Spell 258");
    EXPECT_TRUE(look->attributes.empty());
    // Without a modifier a click shows nothing.
    FakePlatform::heldKeys.clear();
    const size_t windows = core->windows.size();
    bar->OnMouseUp(bar->x + 50, bar->y + 10);
    EXPECT_EQ(core->windows.size(), windows);
    UseNullDriver();
}

// A slot that names an item of an open container shows the filled cell picture and the item in
// the cell's middle 32 x 32 pixels, a 64 x 64 picture at half its size. The strip's cells stand
// at (6 + 40 i, 6).
TEST_F(SpellbarTest, AnItemSlotShowsItsItemInsideTheCell) {
    constexpr uint8_t Bag = 7;
    constexpr uint32_t GreatAxe = 144;
    core->AddWindow(new Container(core.get(), nullptr, Bag, 0, 0, 1, "bag",
                                  {new Item(core.get(), GreatAxe, 0, 0, 0, 0, 1, ItemIdle)}));
    core->options.bar = 1;
    bar->pages[0][3] = {1, nullptr, Bag, 0};
    RecordingDriver::Install();
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    bar->Draw();
    const std::vector<std::string> log = RecordingDriver::Take();
    UseNullDriver();
    const std::string cell = std::to_string(bar->x + 126) + "," + std::to_string(bar->y + 6);
    EXPECT_NE(std::find(log.begin(), log.end(), "DrawImagePart(" + cell + ",256,56,36,36,img:1)"),
              log.end());
    EXPECT_EQ(RecordingDriver::ShapePictures(log),
              std::vector<std::string>{"DrawImageScaled(" + std::to_string(bar->x + 128) + "," +
                                       std::to_string(bar->y + 8) + ",32,32,img:0)"});
}

// With the option `keys`, each cell of the strip (its picture at (6 + 40 i, 6)) shows the key of
// F1..F12 at the same position: the skin's 19 x 9 label, or with `push` the key's name boxed.
TEST_F(SpellbarTest, KeyLabelsComeFromTheSkinOrTheKeyboard) {
    core->options.bar = 1;
    core->options.keys = 1;
    RecordingDriver::Install();
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    auto draw = [this] {
        RecordingDriver::Take();
        bar->Draw();
        return RecordingDriver::Take();
    };
    auto skinLabels = [](const std::vector<std::string>& calls) {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.rfind("DrawImagePartTinted(", 0) == 0 &&
                call.find(",19,9,0xC0FFFFFF,") != std::string::npos)
                found.push_back(call);
        return found;
    };
    std::vector<std::string> expected;
    for (int32_t i = 0; i < 12; ++i)
        expected.push_back("DrawImagePartTinted(" + std::to_string(bar->x + 6 + 40 * i + 16) + "," +
                           std::to_string(bar->y + 6 + 26) + ",80," + std::to_string(121 + 9 * i) +
                           ",19,9,0xC0FFFFFF,img:1)");
    EXPECT_EQ(skinLabels(draw()), expected);

    core->options.push = 1;
    ASSERT_NE(bar->font, nullptr);
    const struct {
        int32_t slot;
        uint32_t key;
        const char* name;
    } bound[] = {{0, 0x3B, "F1"}, {4, 0x10, "Q"}, {11, 0x58, "F12"}};
    for (const auto& c : bound) {
        SCOPED_TRACE(c.name);
        for (uint32_t& key : core->keys) key = 0;
        core->keys[KeyF1 + c.slot] = c.key;
        const std::vector<std::string> calls = draw();
        EXPECT_TRUE(skinLabels(calls).empty());
        // The box's right edge is 33 pixels right of the cell, the name 2 pixels inside it.
        const int32_t right = bar->x + 6 + 40 * c.slot + 33;
        std::vector<DrawnText> names;
        for (const DrawnText& text : DrawnTexts(calls))
            if (text.text == c.name) names.push_back(text);
        EXPECT_EQ(names, (std::vector<DrawnText>{{right - 2 - bar->font->MeasureText(c.name),
                                                  bar->y + 6 + 3, 0xC0FFFFFF, c.name}}));
    }
    core->options.keys = 0;
    EXPECT_TRUE(DrawnTexts(draw()).empty());
    UseNullDriver();
}

// A press 1 to 6 pixels below the top of the window the bar stands on starts resizing that
// window, grabbed at the press's offset from its right edge and top.
TEST_F(SpellbarTest, APressJustBelowTheOwnersTopResizesTheOwner) {
    Window& owner = *core->AddWindow(new HoverRecorder(core.get()));
    owner.x = 100;
    owner.y = 200;
    owner.width = 300;
    auto* floating = core->AddWindow(new Spellbar(core.get(), &owner));
    const struct {
        int32_t y;
        uint8_t resizing;
    } cases[] = {{200, 0}, {201, 1}, {206, 1}, {207, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        owner.resizing = 0;
        core->activeWindow = nullptr;
        floating->OnMouseDown(350, c.y);
        EXPECT_EQ(owner.resizing, c.resizing);
        EXPECT_EQ(core->activeWindow, c.resizing ? &owner : nullptr);
        if (c.resizing) {
            EXPECT_EQ(owner.anchorX, 350 - 400);
            EXPECT_EQ(owner.anchorY, c.y - 200);
        }
    }
    // Neither while an object is carried nor in the wide layout.
    for (uint8_t* blocker : {&core->inputModes[InputClickArmed], &core->options.widescreen}) {
        owner.resizing = 0;
        *blocker = 1;
        floating->OnMouseDown(350, 203);
        EXPECT_EQ(owner.resizing, 0);
        *blocker = 0;
    }
}

// The hover goes to the window the spellbar stands on.
TEST_F(SpellbarTest, AHoverGoesToTheOwner) {
    auto* owner = static_cast<HoverRecorder*>(core->AddWindow(new HoverRecorder(core.get())));
    Window* window = core->AddWindow(new Spellbar(core.get(), owner));
    window->OnHover(123, 45);
    EXPECT_EQ(owner->hovers, (std::vector<std::pair<int32_t, int32_t>>{{123, 45}}));
}

}  // namespace
