/*
 * Tests the spell code: tag markup turned into colour escapes, the icon pulse and countdown
 * helpers, the description cut and layout, the server flag bits, and the cooldown and cast state
 * that the frame clock drives. The SpellTest fixture pins the Core's frame time to Now, so every
 * cooldown start and remaining time below is a fixed number. SpellFileTest loads the sample spell
 * file and hand-built files through Core::LoadSpells. SpellDrawTest puts in the generated sample
 * shapes, a test font and a recording driver, then checks the exact draw calls a slot or book icon
 * makes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/gfxcore.h"
#include "render/font.h"
#include "support/hexbytes.h"
#include "support/packbytes.h"
#include "support/recordingdriver.h"
#include "support/spritedata.h"
#include "world/spell.h"

namespace {

// Large enough that the starts set below, such as Now - 8000, stay above zero on this unsigned
// clock.
constexpr uint64_t Now = 5'000'000;
constexpr uint32_t IconShape = 1002;     // a single 32 x 32 frame in the generated sprite data
constexpr uint32_t MissingShape = 9999;  // no such shape
constexpr uint32_t GlyphImage = 7;       // user value of the test font's image

// Splits the 32-bit colour into its byte at bits 16-23, then 8-15, then 0-7, with the top byte
// passed last, so the tables can write each expected colour as a single hex value.
std::string Escape(uint32_t colour) {
    return MakeColorCode(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour),
                         uint8_t(colour >> 24));
}

// The five zero bytes that each closing tag becomes in the expected strings.
const std::string PopEscape(5, '\0');

// Font 2 with every glyph 10 pixels wide, so that 25 characters fill the 250-pixel description
// width; a glyph is drawn from source x = its code, which tells the drawn characters apart.
void AddTestFont(Core* core) {
    // Each glyph record takes its source x from its own code, which is what lets DrawnText turn a
    // draw call back into a character.
    std::vector<FontGlyphRecord> glyphs;
    for (uint16_t code = 32; code < 256; ++code) glyphs.push_back({code, {code, 0, 2, 2, 10}});
    const uint32_t pixel = 0xFFFFFFFF;
    GfxImage* image = GFX_CreateImage(1, 1, &pixel, 4, 0, GlyphImage);
    core->AddFont(FontId::Text, new Font(core, FontId::Text, image, 0, 12, glyphs));
}

TEST(SpellMarkup, TagsBecomeColourEscapes) {
    const struct {
        std::string text, marked;
    } cases[] = {
        {"<Distance>3</Distance> or <Distance>4</Distance>",
         Escape(0xFFFFFFFF) + "3" + PopEscape + " or " + Escape(0xFFFFFFFF) + "4" + PopEscape},
        {"<PhysicalDamage>40</PhysicalDamage>", Escape(0xC0FF8080) + "40" + PopEscape},
        {"<MagicalDamage>1</MagicalDamage><MoveSpeed>2</MoveSpeed>",
         Escape(0xC08080FF) + "1" + PopEscape + Escape(0xC0FFFF80) + "2" + PopEscape},
        {"<PercentageHealth>", Escape(0xC080F580)},
        {"<DurationSeconds>5</DurationSeconds>", Escape(0xFFFFFFFF) + "5" + PopEscape},
        // Every other tag, with its colour.
        {"<DurationMillis>1</DurationMillis><Duration>2</Duration>",
         Escape(0xFFFFFFFF) + "1" + PopEscape + Escape(0xFFFFFFFF) + "2" + PopEscape},
        {"<RestoreHealth>1</RestoreHealth><RestoreMana>2</RestoreMana>",
         Escape(0xC0FF8080) + "1" + PopEscape + Escape(0xC08080FF) + "2" + PopEscape},
        {"<AutoAttackSpeed>1</AutoAttackSpeed><PhysicalAttackBonus>2</PhysicalAttackBonus>",
         Escape(0xFFFFFFFF) + "1" + PopEscape + Escape(0xC0FFC080) + "2" + PopEscape},
        {"<MagicalAttackBonus>1</MagicalAttackBonus><GlobalDefenseBonus>2</GlobalDefenseBonus>",
         Escape(0xFFFFFFFF) + "1" + PopEscape + Escape(0xFFFFFFFF) + "2" + PopEscape},
        {"<PhysicalDefenseBonus>1</PhysicalDefenseBonus><MagicalDefenseBonus>2</MagicalDefenseBonus>",
         Escape(0xFFFFFFFF) + "1" + PopEscape + Escape(0xFFFFFFFF) + "2" + PopEscape},
        {"<PercentageDamage>1</PercentageDamage><PercentageChance>2</PercentageChance>",
         Escape(0xC0FFC080) + "1" + PopEscape + Escape(0xFFFFFFFF) + "2" + PopEscape},
        {"<<Distance>>", "<" + Escape(0xFFFFFFFF) + ">"},
        // Unknown or malformed tags stay as they are.
        {"<Warmth>+3</Warmth> <distance> <Distance </ Distance>",
         "<Warmth>+3</Warmth> <distance> <Distance </ Distance>"},
        {"", ""},
    };
    // The cases show that tags match case-sensitively and need both brackets, that a lone opening
    // tag still gives its escape with no pop, and that in "<<Distance>>" only the inner tag is
    // replaced and the outer brackets stay.
    for (const auto& c : cases) EXPECT_EQ(ReplaceSpellTags(c.text), c.marked) << c.text;
}

// Builds 256 empty Distance pairs and expects only the first 255 to be replaced, so the 256th pair
// stays as raw text.
TEST(SpellMarkup, AtMost255OfEachTag) {
    std::string text;
    for (int i = 0; i < 256; ++i) text += "<Distance></Distance>";
    std::string expected;
    for (int i = 0; i < 255; ++i) expected += Escape(0xFFFFFFFF) + PopEscape;
    expected += "<Distance></Distance>";
    EXPECT_EQ(ReplaceSpellTags(text), expected);
}

TEST(SpellSlot, ArmedIconPulsesOverOneSecond) {
    const struct {
        uint64_t elapsed;
        uint8_t alpha;
    } cases[] = {{0, 127},   {128, 135}, {256, 191},  {384, 247},  {512, 255},
                 {640, 247}, {768, 191}, {1023, 127}, {1024, 127}, {1024 + 128, 135}};
    for (const auto& c : cases) EXPECT_EQ(ArmedPulseAlpha(c.elapsed), c.alpha) << c.elapsed;
}

TEST(SpellSlot, CountdownInTenthsOfASecond) {
    const struct {
        int64_t remaining;
        const char* text;
    } cases[] = {{12000, "12.0"}, {3550, "3.5"},   {99, ""}, {100, "0.1"},
                 {1000, "1.0"},   {65535, "65.5"}, {0, ""},  {-500, ""}};
    for (const auto& c : cases) EXPECT_EQ(CountdownText(c.remaining), c.text) << c.remaining;
}

class SpellTest : public StartedCore {
protected:
    void SetUp() override {
        StartedCore::SetUp();
        core->frameTimeMs = Now;
    }
    std::unique_ptr<Spell> Make(const std::string& description = "", uint16_t id = 1) {
        // The test sets only the id and the description; the icon is the 32 x 32 sample shape and
        // the other texts are fixed.
        return std::make_unique<Spell>(core, id, IconShape, "Name", description, "5", "Attack");
    }
};

TEST_F(SpellTest, CooldownPartIsCutFromTheDescription) {
    const struct {
        std::string text, description, cooldown;
    } cases[] = {
        {"Heals you. [Cooldown 12 s]", "Heals you. ", "12 s"},
        {"No cooldown here.", "No cooldown here.", ""},
        {"[Cooldown 5 s] starts with it.", "[Cooldown 5 s] starts with it.", ""},
        {"Quick.[Cooldown:30s]", "Quick.", "Cooldown:30s"},
        {"Open [Cooldown 3 s", "Open ", "3 s"},
        {"A [Cooldown 1 s] tail", "A ", "1 s"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        auto spell = Make(c.text);
        EXPECT_EQ(spell->description, c.description) << c.text;
        EXPECT_EQ(spell->cooldownText, c.cooldown) << c.text;
    }
}

TEST_F(SpellTest, DescriptionIsLaidOutWithFontTwo) {
    AddTestFont(core);
    // Tags stay as they are at construction.
    auto spell = Make("<Distance>3</Distance> [Cooldown 1 s]");
    // At construction the description is laid out without replacing its tags, and the cooldown
    // part is already cut off.
    EXPECT_EQ(spell->descriptionLines, std::vector<std::string>{"<Distance>3</Distance> "});

    // A new description: coloured, laid out 25 characters a line, the colour carried on.
    std::string words;
    for (int i = 0; i < 6; ++i) words += "word ";
    // BuildDescription marks the text and wraps it, but it leaves the description field as it was.
    // At 10 pixels a glyph, five "word " fit the 250-pixel line, the sixth wraps, and the open
    // colour escape is repeated at the start of the second line.
    spell->BuildDescription("<PhysicalDamage>" + words + "</PhysicalDamage>end");
    EXPECT_EQ(spell->description, "<Distance>3</Distance> ");
    ASSERT_EQ(spell->descriptionLines.size(), 2u);
    EXPECT_EQ(spell->descriptionLines[0], Escape(0xC0FF8080) + "word word word word word ");
    EXPECT_EQ(spell->descriptionLines[1], Escape(0xC0FF8080) + "word " + PopEscape + "end");
}

TEST_F(SpellTest, WithoutFontTwoTheDescriptionIsOneLine) {
    // No font was added, so font stays null and the whole marked text becomes one line, however
    // long; an empty text gives no lines at all.
    auto spell = Make("A description far longer than two hundred and fifty pixels of any font.");
    EXPECT_EQ(spell->font, nullptr);
    spell->BuildDescription("<MoveSpeed>fast</MoveSpeed>");
    EXPECT_EQ(spell->descriptionLines,
              std::vector<std::string>{Escape(0xC0FFFF80) + "fast" + PopEscape});
    spell->BuildDescription("");
    EXPECT_TRUE(spell->descriptionLines.empty());
}

TEST_F(SpellTest, ServerFlagBits) {
    auto spell = Make();
    const struct {
        uint8_t flags;
        bool targetsSelf, flag1, flag2, flag3, stays, armed, usable;
    } cases[] = {
        {0x00, 0, 0, 0, 0, 0, 0, 1}, {0x01, 1, 0, 0, 0, 0, 0, 1}, {0x02, 0, 1, 0, 0, 0, 0, 1},
        {0x04, 0, 0, 1, 0, 0, 0, 1}, {0x08, 0, 0, 0, 1, 0, 0, 1}, {0x10, 0, 0, 0, 0, 0, 0, 1},
        {0x20, 0, 0, 0, 0, 1, 0, 1}, {0x40, 0, 0, 0, 0, 0, 1, 1}, {0x80, 0, 0, 0, 0, 0, 0, 0},
        {0xFF, 1, 1, 1, 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        spell->SetFlags(c.flags);
        EXPECT_EQ(spell->flags, c.flags);
        EXPECT_EQ(spell->targetsSelf, c.targetsSelf) << int(c.flags);
        EXPECT_EQ(spell->flag1, c.flag1) << int(c.flags);
        EXPECT_EQ(spell->flag2, c.flag2) << int(c.flags);
        EXPECT_EQ(spell->flag3, c.flag3) << int(c.flags);
        EXPECT_EQ(spell->stays, c.stays) << int(c.flags);
        EXPECT_EQ(spell->armed, c.armed) << int(c.flags);
        EXPECT_EQ(spell->usable, c.usable) << int(c.flags);
    }
}

TEST_F(SpellTest, CooldownRunsOnTheFrameClock) {
    auto spell = Make();
    spell->cooldownTotal = 10000;
    // With a total of 10000 and 4000 left, the start is put 6000 ms in the past, so the cooldown
    // ends at Now + 4000, which the next checks probe from both sides.
    spell->SetCooldownLeft(4000);
    EXPECT_EQ(spell->cooldownStart, Now - 6000);
    core->frameTimeMs = Now + 3999;
    EXPECT_TRUE(spell->IsCoolingDown());
    core->frameTimeMs = Now + 4000;
    EXPECT_FALSE(spell->IsCoolingDown());

    // State 0 ends it at once and clears the cast state.
    spell->SetCooldownLeft(9000);
    spell->sent = spell->armed = true;
    // Reached at frame time Now + 4000, which is also the start that state 1 gives below.
    spell->SetState(0);
    EXPECT_FALSE(spell->IsCoolingDown());
    EXPECT_FALSE(spell->sent || spell->armed);

    // State 1 starts it now.
    spell->sent = spell->armed = true;
    spell->SetState(1);
    EXPECT_EQ(spell->cooldownStart, Now + 4000);
    EXPECT_FALSE(spell->sent || spell->armed);
    // Still cooling one millisecond before the start plus the 10000 ms total.
    core->frameTimeMs = Now + 4000 + 9999;
    EXPECT_TRUE(spell->IsCoolingDown());
}

TEST_F(SpellTest, StateTwoStartsTheCooldownOnlyWhenNotArmed) {
    auto spell = Make();
    spell->cooldownTotal = 1000;
    spell->cooldownStart = 123;
    spell->armed = spell->sent = true;
    // Armed, so state 2 only clears sent and leaves the old start of 123 and the armed flag as
    // they were.
    spell->SetState(2);
    EXPECT_EQ(spell->cooldownStart, 123u);
    EXPECT_TRUE(spell->armed);
    EXPECT_FALSE(spell->sent);

    spell->armed = false;
    spell->sent = true;
    spell->SetState(2);
    EXPECT_EQ(spell->cooldownStart, Now);
    EXPECT_FALSE(spell->sent);

    // Other states change nothing.
    spell->sent = true;
    spell->SetState(3);
    EXPECT_TRUE(spell->sent);
    EXPECT_EQ(spell->cooldownStart, Now);
}

TEST_F(SpellTest, CoreUpdatesEverySpellOfTheIdAndResetsThemAll) {
    // The raw pointers go straight into the Core's list; two entries share id 4, so FindSpell
    // returning the first one is checked.
    core->spells = {Make("", 4).release(), Make("", 9).release(), Make("", 4).release()};
    EXPECT_EQ(core->FindSpell(4), core->spells[0]);
    EXPECT_EQ(core->FindSpell(9), core->spells[1]);
    EXPECT_EQ(core->FindSpell(5), nullptr);

    // Every spell with id 4 takes the flags 0x21 (targetsSelf and stays), the total of 8000 and a
    // start of Now - 5000, since 3000 ms are left; an unknown id is ignored.
    core->UpdateSpell(4, 0x21, 8000, 3000);
    core->UpdateSpell(5, 0x80, 1, 1);  // no such spell
    for (Spell* spell : {core->spells[0], core->spells[2]}) {
        EXPECT_EQ(spell->flags, 0x21);
        EXPECT_TRUE(spell->targetsSelf && spell->stays && spell->usable);
        EXPECT_EQ(spell->cooldownTotal, 8000u);
        EXPECT_EQ(spell->cooldownStart, Now - 5000);
    }
    EXPECT_EQ(core->spells[1]->flags, 0);
    EXPECT_EQ(core->spells[1]->cooldownTotal, 0u);

    core->spells[1]->SetFlags(0x7F);
    core->spells[1]->sent = true;
    // After it, each spell has zero flags, no flag set, no outstanding cast and a zero cooldown.
    core->ResetSpells();
    for (Spell* spell : core->spells) {
        EXPECT_EQ(spell->flags, 0);
        EXPECT_FALSE(spell->targetsSelf || spell->flag1 || spell->flag2 || spell->flag3 ||
                     spell->stays || spell->armed || spell->usable || spell->sent);
        EXPECT_EQ(spell->cooldownTotal, 0u);
        EXPECT_EQ(spell->cooldownStart, 0u);
    }
}

TEST_F(SpellTest, CastsArmSpellsThatStayAndClearTheTargetingSpell) {
    auto staying = Make();
    staying->SetFlags(0x20);
    core->targetingSpell = staying.get();
    // A spell with the 0x20 bit is armed by its first cast instead of sent, and every cast form
    // clears the targeting spell.
    staying->Cast(3);
    EXPECT_TRUE(staying->armed);
    EXPECT_FALSE(staying->sent);
    EXPECT_EQ(core->targetingSpell, nullptr);
    // The second use fires it.
    core->targetingSpell = staying.get();
    staying->CastOnCreature(3, 77);
    EXPECT_FALSE(staying->armed);
    EXPECT_TRUE(staying->sent);
    EXPECT_EQ(core->targetingSpell, nullptr);

    auto once = Make();
    core->targetingSpell = once.get();
    // Without that bit a single cast sends at once and never arms.
    once->CastAtPosition(0, {-1, 2, 0});
    EXPECT_TRUE(once->sent);
    EXPECT_FALSE(once->armed);
    EXPECT_EQ(core->targetingSpell, nullptr);
}

TEST_F(SpellTest, ToggleArmedFiresOnlyAnArmedSpell) {
    auto spell = Make();
    spell->SetFlags(0x20);
    // The return value is true only when the call fired an armed spell; a spell without the 0x20
    // bit is sent at once, yet the call returns false.
    EXPECT_FALSE(spell->ToggleArmed(1));
    EXPECT_TRUE(spell->armed);
    EXPECT_TRUE(spell->ToggleArmed(1));
    EXPECT_FALSE(spell->armed);
    EXPECT_TRUE(spell->sent);

    auto plain = Make();
    EXPECT_FALSE(plain->ToggleArmed(1));
    EXPECT_FALSE(plain->armed);
    EXPECT_TRUE(plain->sent);
}

// --- Loading data/Veltor.spells -------------------------------------------------------------

// The lines tools/datagen/spells.py writes for the sample, built from what was loaded.
std::vector<std::string> Summary(uint32_t revision, const std::vector<Spell*>& spells) {
    // Writing each text as hex keeps escapes and other bytes comparable line for line with the
    // expected file.
    const auto hex = [](const std::string& text) {
        return ToHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    std::vector<std::string> lines = {"revision " + std::to_string(revision) + " count " +
                                      std::to_string(spells.size())};
    for (Spell* s : spells) {
        lines.push_back("spell " + std::to_string(s->id) + " icon " + std::to_string(s->iconShape));
        lines.push_back(" name " + hex(s->name));
        lines.push_back(" description " + hex(s->description));
        lines.push_back(" cooldown " + hex(s->cooldownText));
        lines.push_back(" mana " + hex(s->manaText));
        lines.push_back(" type " + hex(s->typeText));
        // Also records the tag-marked form, so the expected file checks ReplaceSpellTags on real
        // descriptions as well.
        lines.push_back(" marked " + hex(ReplaceSpellTags(s->description)));
    }
    return lines;
}

using SpellFileTest = SpellTest;

TEST_F(SpellFileTest, LoadsTheGeneratedSpellsFieldByField) {
    CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.spells", "Veltor.spells");
    const uint32_t versionBefore = core->dataVersion;
    ASSERT_TRUE(core->spells.empty());
    core->LoadSpells();
    const std::vector<std::string> expected = ReadLines(TestDataPath("spells/sample.txt"));
    ASSERT_FALSE(expected.empty());
    // The revision is taken as the change in dataVersion that the load caused.
    EXPECT_EQ(Summary(core->dataVersion - versionBefore, core->spells), expected);
    for (Spell* spell : core->spells) {
        // A loaded spell starts unusable, with nothing sent or armed and no slot icon built yet.
        EXPECT_FALSE(spell->usable || spell->sent || spell->armed);
        EXPECT_EQ(spell->slotIcon, nullptr);
    }
}

// Two records: id 3 with icon 40, then id 4 with a description of `descriptionLength` claimed.
std::vector<uint8_t> TwoSpells(uint16_t count, uint16_t descriptionLength = 4) {
    PackBytes file;
    file.U32(21).U16(count);
    // Record layout: a 16-bit id, a 32-bit icon shape, a name with a one-byte length, a
    // description with a 16-bit length, then mana and type texts with one-byte lengths. This
    // record has an empty description, mana "9" and an empty type.
    file.U16(3).U32(40).Raw({2, 'H', 'i'}).U16(0).Raw({1, '9', 0});
    // The description bytes are always the four of "Desc", so any claimed length above 4 runs into
    // the bytes that follow and then past the end.
    file.U16(4).U32(41).Raw({1, 'Z'}).U16(descriptionLength).Raw({'D', 'e', 's', 'c'});
    file.Raw({2, '1', '0', 3, 'B', 'u', 'f'});
    return file.bytes;
}

TEST_F(SpellFileTest, ReadsOnlyTheRecordsTheCountNames) {
    std::vector<uint8_t> file = TwoSpells(1);
    // A trailing byte after the counted record is ignored.
    file.push_back(0xEE);
    WriteDataFile("Veltor.spells", file);
    core->LoadSpells();
    ASSERT_EQ(core->spells.size(), 1u);
    EXPECT_EQ(core->spells[0]->id, 3u);
    EXPECT_EQ(core->spells[0]->iconShape, 40u);
    EXPECT_EQ(core->spells[0]->name, "Hi");
    EXPECT_EQ(core->spells[0]->manaText, "9");
    EXPECT_EQ(core->spells[0]->typeText, "");

    WriteDataFile("Veltor.spells", TwoSpells(2));
    core->LoadSpells();
    // Three, not two: a second load adds its records to those already in the list.
    ASSERT_EQ(core->spells.size(), 3u);
    EXPECT_EQ(core->spells[2]->description, "Desc");
    EXPECT_EQ(core->spells[2]->typeText, "Buf");
}

TEST_F(SpellFileTest, ShortOrLyingFilesEndTheProgram) {
    // A count above the records present, an over-long description length, and below them every
    // shorter prefix of a whole file, from zero bytes up.
    std::vector<std::vector<uint8_t>> damaged = {TwoSpells(3), TwoSpells(2, 5),
                                                 TwoSpells(2, 0xFFFF)};
    const std::vector<uint8_t> whole = TwoSpells(2);
    for (size_t size = 0; size < whole.size(); ++size)
        damaged.emplace_back(whole.begin(), whole.begin() + size);
    for (const std::vector<uint8_t>& file : damaged) {
        WriteDataFile("Veltor.spells", file);
        // Cleared for each file, so every failing load must show exactly one message box.
        fake.boxes.clear();
        const uint32_t versionBefore = core->dataVersion;
        try {
            core->LoadSpells();
            ADD_FAILURE() << "loaded " << ToHex(file);
        } catch (const ProgramExit& exit) {
            EXPECT_NE(exit.code, 0u);
        }
        ASSERT_EQ(fake.boxes.size(), 1u) << ToHex(file);
        EXPECT_EQ(fake.boxes[0].title, "Veltor - Error");
        EXPECT_EQ(fake.boxes[0].text, "Failed to load \"Veltor.spells\".");
        // A failed load leaves dataVersion unchanged, and the check after the loop shows that none
        // of its records stay in the list.
        EXPECT_EQ(core->dataVersion, versionBefore);
    }
    EXPECT_TRUE(core->spells.empty());
}

// --- Drawing ------------------------------------------------------------------------------------

// Spells drawn with the generated sample shapes as the Core's table.
class SpellDrawTest : public SpriteData {
protected:
    void SetUp() override {
        SpriteData::SetUp();
        sample = Load("sample");
        startUpShapes = core->shapes;
        // The fixture's own shape table is kept so that TearDown can put it back.
        core->shapes = sample.get();
        core->frameTimeMs = Now;
        AddTestFont(core);
        spell = std::make_unique<Spell>(core, 1, IconShape, "Name", "", "", "");
        spell->SetFlags(0);
        RecordingDriver::Install();
    }
    void TearDown() override {
        // The spell goes first, while the sample table is still in place, so its icons go before
        // the sample shapes do.
        spell.reset();
        core->shapes = startUpShapes;
        sample.reset();
        SpriteData::TearDown();
    }

    // The characters the test font drew in a colour, read back from the glyphs' source x.
    static std::string DrawnText(const std::vector<std::string>& calls, const std::string& position,
                                 uint32_t colour) {
        char tail[64];
        // The tail picks out the glyph calls of one colour from the test font's image.
        snprintf(tail, sizeof tail, ",0x%X,img:%u)", colour, GlyphImage);
        std::string text;
        bool first = true;
        for (const std::string& call : calls) {
            if (call.rfind("DrawImagePartTinted(", 0) != 0 || call.find(tail) == std::string::npos)
                continue;
            // Only the first matching call has to start at the given position; the ones after it
            // follow along the line.
            if (first && call.rfind("DrawImagePartTinted(" + position + ",", 0) != 0)
                return "starts elsewhere: " + call;
            first = false;
            // The source x is the third argument, after the second comma: a call starting
            // "DrawImagePartTinted(12,21,49," adds '1'.
            const size_t sx = call.find(',', call.find(',') + 1) + 1;
            text += char(std::stoi(call.substr(sx)));
        }
        return text;
    }

    std::unique_ptr<Shapes> sample;
    Shapes* startUpShapes = nullptr;
    std::unique_ptr<Spell> spell;
};

TEST_F(SpellDrawTest, ReadyUnusableAndArmedIcons) {
    spell->DrawSlot(10, 20);
    spell->SetFlags(0x80);
    spell->DrawSlot(10, 20);
    spell->SetFlags(0x40);
    // Armed with 256 ms gone since the start, the pulse alpha is 191, which gives the 0xBF in the
    // tint.
    spell->cooldownStart = Now - 256;
    spell->DrawSlot(10, 20);
    EXPECT_EQ(RecordingDriver::Take(),
              (std::vector<std::string>{"DrawImage(10,20,img:0)",
                                        "DrawImageTinted(10,20,0x64FF8080,img:0)",
                                        "DrawImageTinted(10,20,0xBFFFFFFF,img:0)"}));
}

TEST_F(SpellDrawTest, CoolingIconFillsFromTheBottom) {
    spell->cooldownTotal = 1000;
    // The top 24 rows are dimmed, the bottom 8 drawn at y = 20 + 24 = 44, and a one-pixel line
    // marks the edge at source row 24.
    spell->cooldownStart = Now - 250;  // 750 ms left: a quarter ready, 8 rows
    spell->DrawSlot(10, 20);
    EXPECT_EQ(RecordingDriver::Take(),
              (std::vector<std::string>{"FillRect(10,20,32,32,0xFF000000,0x3)",
                                        "DrawImagePartTinted(10,20,0,0,32,24,0x64FF8080,img:0)",
                                        "DrawImagePartTinted(10,44,0,24,32,8,0xE0FFA0A0,img:0)",
                                        "DrawImagePartTinted(10,44,0,24,32,1,0x80FFFFFF,img:0)"}));
}

TEST_F(SpellDrawTest, OutstandingCastShowsNothingReady) {
    // An outstanding cast with no cooldown draws the black box and the whole icon dimmed, with
    // nothing shown as ready.
    spell->sent = true;  // and no cooldown at all
    spell->DrawSlot(0, 0);
    EXPECT_EQ(RecordingDriver::Take(),
              (std::vector<std::string>{"FillRect(0,0,32,32,0xFF000000,0x3)",
                                        "DrawImagePartTinted(0,0,0,0,32,32,0x64FF8080,img:0)"}));
}

TEST_F(SpellDrawTest, CountdownWithTheTimerOption) {
    spell->cooldownTotal = 20000;
    spell->cooldownStart = Now - 8000;  // 12 s left
    spell->DrawSlot(10, 20);
    // The countdown is drawn only when the atimer option is on.
    EXPECT_EQ(DrawnText(RecordingDriver::Take(), "12,21", 0xE0FFFFFF), "");  // option off

    core->options.atimer = 1;
    core->options.push = 0;
    spell->DrawSlot(10, 20);
    std::vector<std::string> calls = RecordingDriver::Take();
    // A shadow in 0x80000000 is drawn one pixel right and down from the text.
    EXPECT_EQ(DrawnText(calls, "13,22", 0x80000000), "12.0");
    EXPECT_EQ(DrawnText(calls, "12,21", 0xE0FFFFFF), "12.0");

    core->options.push = 1;
    // 20000 - 8000 - 8450 leaves 3550 ms, truncated to "3.5"; with push on, the text sits 21
    // pixels lower.
    core->frameTimeMs = Now + 8450;  // 3.55 s left
    spell->DrawSlot(10, 20);
    calls = RecordingDriver::Take();
    EXPECT_EQ(DrawnText(calls, "13,43", 0x80000000), "3.5");
    EXPECT_EQ(DrawnText(calls, "12,42", 0xE0FFFFFF), "3.5");

    core->frameTimeMs = Now + 11901;  // 99 ms left
    spell->DrawSlot(10, 20);
    // 99 ms left gives no countdown text, as CountdownText shows.
    EXPECT_EQ(DrawnText(RecordingDriver::Take(), "12,42", 0xE0FFFFFF), "");
}

TEST_F(SpellDrawTest, CastOutstandingLongAfterItsCooldownShowsNoTime) {
    core->options.atimer = 1;
    spell->cooldownTotal = 2000;
    // The cooldown ended long before Now, so although the cast is still outstanding there is no
    // time to show.
    spell->cooldownStart = 1000;
    spell->sent = true;
    spell->DrawSlot(0, 0);
    EXPECT_EQ(RecordingDriver::Take().size(), 2u);  // the black box and the dimmed icon
}

TEST_F(SpellDrawTest, BookIconIsScaledIntoItsBox) {
    spell->DrawIcon(5, 6);
    spell->DrawIcon(5, 6);
    EXPECT_EQ(RecordingDriver::Take(),
              (std::vector<std::string>{"DrawImageScaled(5,6,32,32,img:0)",
                                        "DrawImageScaled(5,6,32,32,img:0)"}));
    // The book icon is kept after the first draw, and it is separate from the slot icon, which
    // DrawIcon never builds.
    EXPECT_NE(spell->bookIcon, nullptr);
    EXPECT_EQ(spell->slotIcon, nullptr);
}

TEST_F(SpellDrawTest, UnknownIconShapeDrawsNothing) {
    Spell unknown(core, 2, MissingShape, "Name", "", "", "");
    // A shape missing from the table makes both draws do nothing and leaves both icons unset.
    unknown.DrawSlot(0, 0);
    unknown.DrawIcon(0, 0);
    EXPECT_TRUE(RecordingDriver::Take().empty());
    EXPECT_EQ(unknown.slotIcon, nullptr);
    EXPECT_EQ(unknown.bookIcon, nullptr);
}

TEST_F(SpellDrawTest, GeneratedSpellsShowTheirIcons) {
    CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.spells", "Veltor.spells");
    core->LoadSpells();
    ASSERT_FALSE(core->spells.empty());
    for (Spell* loaded : core->spells) {
        loaded->SetFlags(0);
        loaded->DrawSlot(0, 0);
        EXPECT_FALSE(RecordingDriver::Take().empty()) << loaded->name;
    }
    // Their icon items go before the sample shapes do.
    for (Spell* loaded : core->spells) delete loaded;
    core->spells.clear();
}

}  // namespace
