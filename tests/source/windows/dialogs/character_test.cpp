/*
 * Tests the character sheet and the attribute-point window by driving them through a test core and
 * a recording graphics driver, then checking the logged draw calls, the texts those calls draw and
 * the messages sent. CharacterTest builds a creature world with fifteen zeroed stat entries and
 * opens the sheet. Each check forces a repaint and either parses the call log into drawn texts or
 * counts calls that begin with a tiled skin part built by Tiled. AttributeTest opens the attribute
 * window over a recording connection in the game state, then compares what its button clicks send,
 * the points left and the texts of one drawn frame. SheetMessages delivers a server message to an
 * open sheet and checks that the sheet is marked for repainting.
 */
#include "windows/dialogs/character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/shape.h"
#include "core/control.h"
#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "support/creatureworld.h"
#include "support/dialogtest.h"
#include "support/drawntext.h"
#include "support/fakeplatform.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/dialogs/attribute.h"
#include "windows/dialogs/look.h"
#include "windows/dialogs/outfit.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"

namespace {

// Colours as the drawn-text records carry them: White for box titles and the headline, Grey for
// labels and values, Green and Red for a positive and a negative bonus.
constexpr uint32_t White = 0xFFFFFFFF, Grey = 0xE0E0E0E0;
constexpr uint32_t Green = 0xC080F580, Red = 0xC0FF8080;
// Indices into the stat table. The expected layout puts the physical skills at stats 3 to 10 in
// rows 14 pixels apart from y 113, so Polearms at 5 is the third row, at y 141.
constexpr uint8_t Swords = 3, Polearms = 5;

// How many calls of the log begin with the text.
size_t Starting(const std::vector<std::string>& log, const std::string& begin) {
    return size_t(std::count_if(log.begin(), log.end(), [&](const std::string& call) {
        // An rfind that starts at position 0 can only match there, so this is a prefix test that
        // never scans the rest of the call.
        return call.rfind(begin, 0) == 0;
    }));
}

// A skin part repeated over a rectangle of the window's surface.
std::string Tiled(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
                  int32_t sh) {
    const auto n = [](int32_t v) { return std::to_string(v) + ","; };
    // Builds only the prefix of the recorded call: the destination rectangle, "0,0", the part's
    // size, then its source origin and size again, ending in a comma with no closing bracket.
    // Starting therefore matches it whatever the call records after it. For example,
    // Tiled(332,114,50,8,236,205,10,8) gives
    // "DrawImagePartTiledGradient(332,114,50,8,0,0,10,8,236,205,10,8,".
    return "DrawImagePartTiledGradient(" + n(x) + n(y) + n(w) + n(h) + "0,0," + n(sw) + n(sh) +
           n(sx) + n(sy) + n(sw) + n(sh);
}

class CharacterTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        // Each entry's bytes are, as these tests use them, the value, the progress and the bonus.
        // Fifteen entries cover the three attributes (0 to 2), the eight physical skills (3 to 10)
        // and the four magical ones (11 to 14).
        core->statTable.assign(15, StatEntry{{0, 0, 0}});
        // The driver is installed before the image is created, so the image and all later drawing
        // go through the recording driver.
        RecordingDriver::Install();
        core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    }
    void TearDown() override {
        // Puts the null driver back before the world is torn down, so no later test inherits a
        // recording driver.
        UseNullDriver();
        CreatureWorld::TearDown();
    }
    Character* Open() {
        sheet = new Character(core.get());
        // The sheet goes into the core's window list; the fixture keeps only the raw pointer in
        // sheet for later repaints.
        core->AddWindow(sheet);
        return sheet;
    }
    // The calls of one repaint of the sheet's surface.
    std::vector<std::string> PaintLog() {
        // Emptying the log first drops the calls made earlier, so the returned log holds this one
        // repaint and nothing else.
        RecordingDriver::Take();
        // Marks the sheet dirty so that Paint redraws the whole surface even when nothing has
        // changed since the last paint.
        sheet->dirty = 1;
        sheet->Paint();
        return RecordingDriver::Take();
    }
    // Repaints each time it is called, so a change to the core made between calls shows up in the
    // texts it returns.
    std::vector<DrawnText> TextsIn(uint32_t colour) {
        std::vector<DrawnText> found;
        for (const DrawnText& text : DrawnTexts(PaintLog()))
            if (text.colour == colour) found.push_back(text);
        return found;
    }
    int32_t Width(const std::string& text) {
        // Expected positions are worked out with the Text font; the only exception is the
        // experience numbers, which use the Small font.
        return core->GetFont(FontId::Text)->MeasureText(text);
    }

    Character* sheet = nullptr;
};

TEST_F(CharacterTest, TheSheetIsACentredModalWindowWithItsThreeButtons) {
    Open();
    EXPECT_EQ(sheet->typeId, WindowType::Character);
    EXPECT_EQ(sheet->name, "Character");
    EXPECT_EQ(sheet->width, 430);
    EXPECT_EQ(sheet->height, 444);
    // Centred on an 800 x 600 client area: (800 - 430) / 2 = 185 and (600 - 444) / 2 = 78.
    EXPECT_EQ(sheet->x, 185);
    EXPECT_EQ(sheet->y, 78);
    EXPECT_TRUE(sheet->modal);
    EXPECT_TRUE(sheet->movable);
    ASSERT_NE(sheet->FindButton(Character::OutfitButton), nullptr);
    EXPECT_EQ(sheet->FindButton(Character::OutfitButton)->caption, "outfit");
    // The Ok button sits 66 pixels in from the sheet's right edge, at x 364.
    EXPECT_EQ(sheet->FindButton(ButtonId::Ok)->x, 430 - 66);
}

TEST_F(CharacterTest, TheAttributesTitleCountsUnspentPoints) {
    Open();
    const auto titles = [&] {
        std::vector<std::string> texts;
        for (const DrawnText& text : TextsIn(White)) texts.push_back(text.text);
        return texts;
    };
    const std::vector<std::string> none = titles();
    EXPECT_NE(std::find(none.begin(), none.end(), "Attributes"), none.end());
    // Any unspent points add their count to the Attributes title; with 3 it reads "Attributes
    // (3)". The lambda repaints, so the second call sees the change.
    core->attributePoints = 3;
    const std::vector<std::string> three = titles();
    EXPECT_NE(std::find(three.begin(), three.end(), "Attributes (3)"), three.end());
}

// The statistics: each label at x 46 and its value, in decimal, right-aligned at x 160.
TEST_F(CharacterTest, TheStatisticsShowTheCoresValues) {
    core->playerLevel = 42;
    // Needs more than 32 bits, so the expected "12345678901" shows that the value is printed in
    // full.
    core->experience = 12345678901ull;  // beyond 32 bits
    core->hp = 85;
    core->maxHp = 120;
    core->mana = 0;
    core->maxMana = 0;
    Open();
    const std::vector<DrawnText> texts = TextsIn(Grey);
    const struct {
        const char* label;
        std::string value;
        int32_t y;
    } rows[] = {{"Level", "42", 183},
                {"Experience", "12345678901", 197},
                {"Health", "85/120", 211},
                {"Mana", "0/0", 225}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const auto drawn = [&](const std::string& text, int32_t x) {
            return std::find(texts.begin(), texts.end(), DrawnText{x, row.y, Grey, text}) !=
                   texts.end();
        };
        EXPECT_TRUE(drawn(row.label, 46));
        // Right-aligned means the text ends at x 160. Its left edge is therefore 160 minus its
        // measured width.
        EXPECT_TRUE(drawn(row.value, 160 - Width(row.value)));
    }
}

// Every text of the sheet besides the statistics: the box titles centred in white, the labels in
// grey at the left of their box and the values right-aligned at its right edge, and the
// experience numbers centred over the bar in the small font.
TEST_F(CharacterTest, EveryTextOfTheSheetStandsInItsPlaceAndColour) {
    // Stat k is given the value 20 + k, so every value text names the stat it belongs to.
    for (uint8_t stat = 0; stat < 15; ++stat)
        core->statTable[stat] = StatEntry{{uint8_t(20 + stat), 0, 0}};
    core->experience = 1500;
    core->experienceNext = 2000;
    Open();
    const std::vector<DrawnText> drawn = DrawnTexts(PaintLog());
    const auto centred = [&](int32_t centre, int32_t y, const std::string& text) {
        // The halving is integer division, so a text of odd width sits one pixel to the left of
        // true centre.
        return DrawnText{centre - Width(text) / 2, y, White, text};
    };
    const auto label = [](int32_t x, int32_t y, const std::string& text) {
        return DrawnText{x, y, Grey, text};
    };
    const auto value = [&](int32_t right, int32_t y, uint8_t stat) {
        const std::string text = std::to_string(20 + stat);
        return DrawnText{right - Width(text), y, Grey, text};
    };
    std::vector<DrawnText> expected = {
        centred(103, 163, "Statistics"),
        centred(103, 279, "Attributes"),
        centred(295, 93, "Physical"),
        centred(295, 265, "Magical"),
        label(46, 299, "Strength"),
        label(46, 313, "Dexterity"),
        label(46, 327, "Wisdom"),
        value(160, 299, 0),
        value(160, 313, 1),
        value(160, 327, 2),
    };
    const char* const physical[] = {"Swords",  "Daggers", "Polearms", "Hammers",
                                    "Defence", "Archery", "Throwing", "Firearms"};
    for (uint8_t k = 0; k < 8; ++k) {
        // The eight physical skills are stats 3 to 10. Row k stands at y 113 + 14k, with its label
        // at x 206 and its value ending at x 320.
        expected.push_back(label(206, 113 + 14 * k, physical[k]));
        expected.push_back(value(320, 113 + 14 * k, uint8_t(3 + k)));
    }
    const char* const magical[] = {"Nature", "Destruction", "Protection", "Support"};
    for (uint8_t k = 0; k < 4; ++k) {
        // The four magical skills are stats 11 to 14, in rows from y 285.
        expected.push_back(label(206, 285 + 14 * k, magical[k]));
        expected.push_back(value(320, 285 + 14 * k, uint8_t(11 + k)));
    }
    // The bar is 356 wide from x 37, its top at 368.
    const int32_t small = core->GetFont(FontId::Small)->MeasureText("1500 / 2000");
    // The bar's centre is 37 + 178 = 215, so the text starts at 215 minus half its Small-font
    // width, three pixels below the bar's top.
    expected.push_back({37 + 356 / 2 - small / 2, 368 + 3, Grey, "1500 / 2000"});
    for (const DrawnText& text : expected) {
        SCOPED_TRACE(text.text);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
    }
}

TEST_F(CharacterTest, AValueCarriesItsBonusInColourAtTheRightEdge) {
    Open();
    const struct {
        int8_t bonus;
        const char* text;
        uint32_t colour;
    } cases[] = {{2, "+2", Green}, {-1, "-1", Red}, {0, "", 0}};
    for (const auto& bonus : cases) {
        SCOPED_TRACE(bonus.text);
        // A bonus of -1 is stored as the byte 255; the test expects it drawn as "-1" in Red.
        core->statTable[Swords] = StatEntry{{12, 0, uint8_t(bonus.bonus)}};
        const std::vector<DrawnText> texts = DrawnTexts(PaintLog());
        const auto at = [&](const std::string& text) {
            return std::find_if(texts.begin(), texts.end(), [&](const DrawnText& drawn) {
                return drawn.text == text && drawn.y == 113;
            });
        };
        const auto value = at("12");
        ASSERT_NE(value, texts.end());
        EXPECT_EQ(value->colour, Grey);
        if (bonus.colour == 0) {
            // With no bonus, no bonus text is drawn and the value itself ends at the right edge.
            EXPECT_EQ(value->x, 320 - Width("12"));
            continue;
        }
        const auto shown = at(bonus.text);
        ASSERT_NE(shown, texts.end());
        EXPECT_EQ(shown->colour, bonus.colour);
        EXPECT_EQ(shown->x, 320 - Width(bonus.text));
        // A bonus takes the right edge and the value moves left by the bonus's width. For "+2" the
        // value starts at 320 - Width("+2") - Width("12").
        EXPECT_EQ(value->x, 320 - Width(bonus.text) - Width("12"));
    }
}

TEST_F(CharacterTest, ProgressFillsTheSkillBarRoundedUp) {
    Open();
    const struct {
        uint8_t progress;
        int32_t fill;
    } cases[] = {{0, 0}, {1, 1}, {99, 50}, {100, 50}, {200, 50}};
    for (const auto& row : cases) {
        SCOPED_TRACE(int(row.progress));
        core->statTable[Swords] = StatEntry{{10, row.progress, 0}};
        const std::vector<std::string> log = PaintLog();
        // The bar's trough is always there; the fill (228, 223) only when there is one.
        EXPECT_EQ(Starting(log, Tiled(332, 114, 50, 8, 236, 205, 10, 8)), 1u);
        // Every row draws the 50 x 8 trough at (332, 114). The fill is drawn 4 pixels high at
        // (332, 116), and it is left out entirely when its width is 0.
        EXPECT_EQ(Starting(log, Tiled(332, 116, row.fill, 4, 228, 223, 4, 4)), row.fill ? 1u : 0u);
    }
}

TEST_F(CharacterTest, TheExperienceBarFillsByItsShareOfTheNextLevel) {
    Open();
    core->experience = 1500;
    core->experienceNext = 2000;
    std::vector<std::string> log = PaintLog();
    // 1500 of 2000 is three quarters of the 356-pixel bar: 356 * 1500 / 2000 = 267 pixels filled.
    EXPECT_EQ(Starting(log, Tiled(37, 372, 267, 9, 228, 191, 4, 9)), 1u);
    // The empty part is the rest of the bar, 356 - 267 = 89 pixels starting at x 304, drawn from a
    // different skin part.
    EXPECT_EQ(Starting(log, Tiled(37 + 267, 372, 356 - 267, 9, 101, 142, 100, 9)), 1u);
    const std::vector<std::string> grey = DrawnTextsIn(log, Grey);
    EXPECT_NE(std::find(grey.begin(), grey.end(), "1500 / 2000"), grey.end());

    // Past the next level the bar is full; a product beyond 32 bits is not cut.
    core->experience = 40000000000ull;
    // 40 billion over 4 billion is ten times the next level. The product 40 billion * 356
    // overflows 32 bits, yet the bar is still expected to be exactly full.
    core->experienceNext = 4000000000u;
    EXPECT_EQ(Starting(PaintLog(), Tiled(37, 372, 356, 9, 228, 191, 4, 9)), 1u);
    // A next level of 0 fills nothing.
    core->experienceNext = 0;
    log = PaintLog();
    EXPECT_EQ(Starting(log, Tiled(37, 372, 356, 9, 101, 142, 100, 9)), 1u);
    // No fill call with a zero width may appear at the bar's start.
    EXPECT_EQ(Starting(log, "DrawImagePartTiledGradient(37,372,0,"), 0u);
}

TEST_F(CharacterTest, TheHeadlineNamesThePlayerAndTheVocation) {
    SpawnPlayer(Position{100, 100, 7}, "Hero");
    Open();
    const auto headline = [&] { return TextsIn(White).front(); };
    core->vocation = 10;
    // Vocation 10 gives "knight". The headline is the first white text, at (34, 52).
    EXPECT_EQ(headline(), (DrawnText{34, 52, White, "Hero, knight."}));
    core->vocation = 11;
    // For vocation 11 the vocation's name is empty, and the comma and full stop are still drawn
    // around it.
    EXPECT_EQ(headline().text, "Hero, .");
}

// The portrait shows the player with its 32 x 32 cell at (50, 98), in the shape that its shape
// names for previews: the torch names itself, then the grass.
TEST_F(CharacterTest, ThePortraitShowsThePlayersPreviewShape) {
    Creature* player = SpawnPlayer(Position{100, 100, 7});
    Open();
    const auto pictures = [&](uint32_t shapeId) {
        // An item of the shape, drawn at the portrait's cell, gives the reference pictures the
        // sheet's portrait must match.
        Item item(core.get(), shapeId, 0, 0, 0, 0, 1, ItemIdle);
        RecordingDriver::Take();
        item.Draw(50, 98);
        return RecordingDriver::ShapePictures(RecordingDriver::Take());
    };
    const std::vector<std::string> torch = pictures(SampleShape::Torch),
                                   grass = pictures(SampleShape::Grass);
    ASSERT_FALSE(torch.empty());
    // The two shapes must draw differently, or the checks that follow could not tell which shape
    // the portrait used.
    ASSERT_NE(torch, grass);  // the two draw apart
    Shape* torchShape = core->GetShape(SampleShape::Torch);
    ASSERT_NE(torchShape, nullptr);
    const uint32_t torchPreview = torchShape->previewShapeId;
    // The torch's preview names the torch itself, so the portrait draws just as a torch item does.
    player->Reshape(SampleShape::Torch, 0);
    EXPECT_EQ(RecordingDriver::ShapePictures(PaintLog()), torch);
    // Repointing the preview makes the portrait follow it. This shows that the sheet draws the
    // preview shape, not the player's own shape.
    torchShape->previewShapeId = SampleShape::Grass;
    EXPECT_EQ(RecordingDriver::ShapePictures(PaintLog()), grass);
    // Restores the preview, leaving the shared shape as it was found.
    torchShape->previewShapeId = torchPreview;
}

TEST_F(CharacterTest, WithoutPlayerOrStatsTheSheetPaintsItsFrameOnly) {
    core->statTable.clear();
    Open();
    const std::vector<std::string> grey = DrawnTextsIn(PaintLog(), Grey);
    // With no stat table and no player, the labels are still drawn.
    EXPECT_NE(std::find(grey.begin(), grey.end(), "Swords"), grey.end());
    // Of the values only level and experience, no stat value.
    EXPECT_EQ(std::count(grey.begin(), grey.end(), "0"), 2);
    // Nor does it draw any skill bar trough.
    EXPECT_EQ(Starting(PaintLog(), Tiled(332, 114, 50, 8, 236, 205, 10, 8)), 0u);
}

TEST_F(CharacterTest, AReleaseOnASkillBarShowsItsProgress) {
    Open();
    core->statTable[Polearms] = StatEntry{{20, 40, 0}};
    core->statTable[11] = StatEntry{{20, 7, 0}};
    const auto release = [&](int32_t column, int32_t row) -> std::string {
        // Columns and rows are offsets from the sheet's corner.
        sheet->OnMouseUp(sheet->x + column, sheet->y + row);
        auto* look = core->Find<Look>();
        // No Look window means the release showed nothing.
        if (!look) return "";
        const std::string title = look->title;
        // Removing the hint lets the next release be judged on its own.
        core->RemoveWindow(look);
        return title;
    };
    // Polearms' bar covers rows 142 to 150.
    EXPECT_EQ(release(329, 142), "");  // the value column
    // The bar spans columns 330 to 383 and rows 142 to 150, one row more than the 8-pixel trough
    // at the text's y + 1.
    EXPECT_EQ(release(330, 142), "The skill progression is at 40%");
    EXPECT_EQ(release(383, 150), "The skill progression is at 40%");
    EXPECT_EQ(release(383, 141), "");  // between two bars
    EXPECT_EQ(release(383, 151), "");
    EXPECT_EQ(release(384, 142), "");
    // Row 285 is the first magical row, stat 11, whose progress is 7.
    EXPECT_EQ(release(340, 285), "The skill progression is at 7%");
    // With this input mode armed, a release on a bar shows no progress.
    core->inputModes[InputClickArmed] = 1;
    EXPECT_EQ(release(340, 142), "");
}

// Ctrl with the key bound to the character sheet opens it, with the attribute window while
// points are unspent, and closes them both and an outfit window when the sheet is open.
TEST_F(CharacterTest, TheHotkeyOpensBothWindowsWhilePointsAreUnspent) {
    FakePlatform fake;
    SpawnPlayer(Position{100, 100, 7});
    constexpr uint32_t CodeC = 0x2E;
    // The key is bound by its code, and press passes that code in the message's bits 16 and up,
    // with a repeat count of 1.
    core->keys[KeyCharacter] = CodeC;
    Control control(core.get());
    // The held keys are static in the fake platform, so they are cleared at the end of the test.
    FakePlatform::heldKeys = {VK_CONTROL};
    const auto press = [&] { control.OnKeyDown('C', LPARAM(CodeC << 16 | 1)); };
    const auto open = [&](uint32_t type) { return core->FindWindow(type) != nullptr; };

    press();
    EXPECT_TRUE(open(WindowType::Character));
    // With no points unspent, only the sheet opens.
    EXPECT_FALSE(open(WindowType::Attribute));
    press();
    EXPECT_FALSE(open(WindowType::Character));

    core->attributePoints = 2;
    press();
    EXPECT_TRUE(open(WindowType::Character));
    // With points unspent, the attribute window opens on top of the sheet.
    EXPECT_EQ(core->windows.back()->typeId, WindowType::Attribute);
    core->AddWindow(new Outfit(core.get()));
    // A press while the sheet is open closes the sheet, the attribute window and the outfit window
    // together.
    press();
    EXPECT_FALSE(open(WindowType::Attribute));
    EXPECT_FALSE(open(WindowType::Character));
    EXPECT_FALSE(open(WindowType::Outfit));
    FakePlatform::heldKeys.clear();
}

TEST_F(CharacterTest, OutfitOpensOnlyWithAPlayer) {
    Open();
    sheet->OnCommand(sheet->FindButton(Character::OutfitButton));
    // With no player, the outfit button opens nothing.
    EXPECT_EQ(core->FindWindow(WindowType::Outfit), nullptr);
    SpawnPlayer(Position{100, 100, 7});
    sheet->OnCommand(sheet->FindButton(Character::OutfitButton));
    EXPECT_NE(core->FindWindow(WindowType::Outfit), nullptr);
    // Enter closes the sheet.
    sheet->OnSubmit();
    EXPECT_EQ(core->FindWindow(WindowType::Character), nullptr);
}

// The sheet over a game connection: the server's messages that change what it shows mark it
// for repainting.
class SheetMessages : public DialogTest {};

TEST_F(SheetMessages, AnExperienceGainRepaintsTheSheet) {
    core->experience = 2000;
    core->experienceNext = 4000;
    auto* sheet = core->AddWindow(new Character(core.get()));
    // Cleared first, so the check below can only pass if the message set it.
    sheet->dirty = 0;
    ASSERT_TRUE(Deliver("16 0100 05"));  // one point gained
    EXPECT_EQ(sheet->dirty, 1);
    // After the message the drawn experience is 2001, one above the 2000 set before.
    EXPECT_NE(Find(Drawn(sheet), "2001").text, "");
}

// The attribute window, with its requests going to a recording server.
class AttributeTest : public ::testing::Test {
protected:
    Attribute* Open(uint16_t points) {
        // The count is set before the window is built, because the construction depends on it. At
        // 9 the window has no ten-point button; at 25 it does.
        core->attributePoints = points;
        window = new Attribute(core.get());
        core->AddWindow(window);
        return window;
    }
    void Click(uint32_t id) { window->OnCommand(window->FindButton(id)); }
    bool Enabled(uint32_t id) { return window->FindButton(id)->enabled != 0; }
    bool TenShown() {
        const Button* ten = window->FindButton(Attribute::TenPointsButton);
        // Tolerates a window with no ten-point button at all.
        return ten && ten->visible;
    }
    // Returns only the messages sent since the last call, so each call also starts a fresh window
    // for the next check.
    std::vector<std::vector<uint8_t>> Sent() { return recording->SentSinceLastCall(); }
    // The texts one frame of the window draws.
    std::vector<DrawnText> DrawnFrame() {
        // Records only the one frame and then restores the null driver, so clicks outside a frame
        // are never logged.
        RecordingDriver::Install();
        GFX_BeginFrame(nullptr);
        window->Draw();
        GFX_EndFrame();
        std::vector<DrawnText> texts = DrawnTexts(RecordingDriver::Take());
        UseNullDriver();
        return texts;
    }
    std::string PointsLine() {
        // The runs of one colour each, the count in white.
        std::string line;
        for (const DrawnText& text : DrawnFrame()) {
            // The points line is every text drawn at the window's y + 52.
            if (text.y != window->y + 52) continue;
            if (!line.empty()) line += " ";
            // Texts are joined with spaces and white ones are wrapped in angle brackets, e.g. "You
            // have <8> attribute points to spend.".
            line += text.colour == 0xFFFFFFFF ? "<" + text.text + ">" : text.text;
        }
        return line;
    }

    // The core is declared before the connection, so it exists when the connection is built from
    // it.
    std::unique_ptr<Core> core = MakeTestCore();
    std::unique_ptr<RecordingConnection> recording =
        std::make_unique<RecordingConnection>(core.get(), StateGame);
    Attribute* window = nullptr;
};

using Bytes = std::vector<std::vector<uint8_t>>;

// 370 x 430, centred on the 800 x 600 client area, modal and movable.
TEST_F(AttributeTest, TheWindowIsACentredModalMovableBox) {
    // (800 - 370) / 2 = 215 and (600 - 430) / 2 = 85.
    Open(3);
    EXPECT_EQ((std::vector<int32_t>{window->x, window->y, window->width, window->height}),
              (std::vector<int32_t>{215, 85, 370, 430}));
    EXPECT_TRUE(window->modal);
    EXPECT_TRUE(window->movable);
}

TEST_F(AttributeTest, NinePointsAreSpentOneAtATime) {
    Open(9);
    EXPECT_EQ(window->name, "Increase Attributes");
    // Nine points are too few for the ten-point button, so it is absent.
    EXPECT_EQ(window->FindButton(Attribute::TenPointsButton), nullptr);
    Click(Attribute::DexterityButton);
    // Each Dexterity point sends the two bytes 18, 2 and lowers the count by one.
    EXPECT_EQ(Sent(), (Bytes{{18, 2}}));
    EXPECT_EQ(core->attributePoints, 8);
    EXPECT_EQ(PointsLine(), "You have <8> attribute points to spend.");
    for (int k = 0; k < 8; ++k) Click(Attribute::DexterityButton);
    EXPECT_EQ(Sent().size(), 8u);
    EXPECT_EQ(core->attributePoints, 0);
    for (uint32_t id :
         {Attribute::StrengthButton, Attribute::DexterityButton, Attribute::WisdomButton})
        EXPECT_FALSE(Enabled(id));
    EXPECT_EQ(PointsLine(), "You have no attribute points to spend.");
    Click(Attribute::WisdomButton);  // as a click that reaches it anyway
    // A click on a disabled button still sends nothing and spends nothing.
    EXPECT_EQ(Sent(), Bytes{});
    EXPECT_EQ(core->attributePoints, 0);
}

TEST_F(AttributeTest, TenPointModeSpendsTenAClickUntilFewerAreLeft) {
    Open(25);
    ASSERT_TRUE(TenShown());
    Click(Attribute::TenPointsButton);
    // Once switched on, the button's caption names the other mode.
    EXPECT_EQ(window->FindButton(Attribute::TenPointsButton)->caption, "per 1");
    Click(Attribute::StrengthButton);
    // One click in ten-point mode sends ten separate one-point requests.
    EXPECT_EQ(Sent(), Bytes(10, {18, 1}));
    EXPECT_EQ(core->attributePoints, 15);
    EXPECT_TRUE(TenShown());
    Click(Attribute::StrengthButton);
    EXPECT_EQ(Sent().size(), 10u);
    EXPECT_EQ(core->attributePoints, 5);
    // With 5 points left, fewer than ten, the button is hidden and the window drops back to
    // one-point mode.
    EXPECT_FALSE(TenShown());
    EXPECT_EQ(window->tenPointMode, 0);
    Click(Attribute::StrengthButton);
    // The next click therefore spends a single point.
    EXPECT_EQ(Sent(), (Bytes{{18, 1}}));
}

// In ten-point mode each raise button carries "[ +10 ]" in white, centred above its value; in
// one-point mode none does.
TEST_F(AttributeTest, TenPointModeMarksEachAttribute) {
    Open(25);
    core->statTable.assign(3, StatEntry{{0, 0, 0}});
    core->statTable[0].bytes[0] = 12;
    const auto marks = [&] {
        std::vector<DrawnText> found;
        for (const DrawnText& text : DrawnFrame())
            if (text.text == "[ +10 ]" || text.text == "12") found.push_back(text);
        return found;
    };
    const auto centredAt = [&](const std::string& text, int32_t dy) {
        const int32_t width = core->GetFont(FontId::Small)->MeasureText(text);
        // Marks and values are centred on x 65 in the Small font, at the window's y plus the given
        // offset.
        return DrawnText{window->x + 65 - width / 2, window->y + dy, White, text};
    };
    EXPECT_EQ(marks(), std::vector<DrawnText>{centredAt("12", 170)});
    Click(Attribute::TenPointsButton);
    EXPECT_EQ(marks(),
              (std::vector<DrawnText>{centredAt("12", 170), centredAt("[ +10 ]", 140),
                                      centredAt("[ +10 ]", 225), centredAt("[ +10 ]", 309)}));
    Click(Attribute::TenPointsButton);
    // Switching back removes the marks.
    EXPECT_EQ(marks(), std::vector<DrawnText>{centredAt("12", 170)});
}

// Beside each raise button a line in colours says what a point gives: the attribute in white, the
// health in red and the mana in blue (opaque blue for Dexterity), the rest in grey.
TEST_F(AttributeTest, EachAttributeSaysInColoursWhatAPointGives) {
    Open(3);
    RecordingDriver::Install();
    window->dirty = 1;
    // Paint draws into the window's surface, so positions are relative to the window.
    window->Paint();
    const std::vector<DrawnText> drawn = DrawnTexts(RecordingDriver::Take());
    UseNullDriver();
    constexpr uint32_t HealthRed = 0xC0FF8080, ManaBlue = 0xC08080FF;
    struct Piece {
        const char* text;
        uint32_t colour;
    };
    // The pieces of a line drawn one after another from (117, y), 7 pixels a character; the font
    // draws no space, so a piece shows without its spaces at either end.
    const auto line = [](int32_t y, const std::vector<Piece>& pieces) {
        std::vector<DrawnText> runs;
        int32_t x = 117;
        for (const Piece& piece : pieces) {
            const std::string text = piece.text;
            const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
            // The run starts at the first non-space character. For " (" after "Strength", x is 117
            // + 8 * 7 = 173, and the run "(" starts at 180.
            runs.push_back({x + int32_t(first) * TestCharWidth, y, piece.colour,
                            text.substr(first, last - first + 1)});
            // The pen advances by the whole piece, spaces included, which keeps the gaps that the
            // font does not draw.
            x += int32_t(text.size()) * TestCharWidth;
        }
        return runs;
    };
    const struct {
        int32_t y;
        std::vector<DrawnText> runs;
    } rows[] = {
        {135, line(135, {{"Strength", White},
                         {" (", Grey},
                         {"HP +10", HealthRed},
                         {" / ", Grey},
                         {"MP +1", ManaBlue},
                         {")", Grey}})},
        {201, line(201, {{"Dexterity", White},
                         {" (", Grey},
                         {"HP +3", HealthRed},
                         {" / ", Grey},
                         {"MP +1", 0xFF8080FF},
                         {")", Grey}})},
        {297, line(297, {{"Wisdom", White},
                         {" (", Grey},
                         {"HP +1", HealthRed},
                         {" / ", Grey},
                         {"MP +10", ManaBlue},
                         {")", Grey}})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.y);
        std::vector<DrawnText> runs;
        for (const DrawnText& text : drawn)
            if (text.y == row.y) runs.push_back(text);
        // Each row must draw exactly these runs, in this order, and nothing else at that y.
        EXPECT_EQ(runs, row.runs);
    }
}

// What each attribute gives, in grey lines at x 117 under its coloured line, and the instructions
// in grey at x 34: two above the buttons, one above the button row.
TEST_F(AttributeTest, TheDescriptionsAndInstructionsStandBesideTheButtons) {
    Open(3);
    RecordingDriver::Install();
    window->dirty = 1;
    window->Paint();
    std::vector<DrawnText> grey;
    for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
        if (text.colour == Grey) grey.push_back(text);
    UseNullDriver();
    const std::vector<DrawnText> expected = {
        {117, 149, Grey, "Increased melee combat damage."},
        {117, 215, Grey, "Increased distance combat damage;"},
        {117, 227, Grey, "increased all minimum combat damage;"},
        {117, 239, Grey, "increased defense and dodge chance;"},
        {117, 251, Grey, "faster base movement speed."},
        {117, 311, Grey, "Increased magical combat damage;"},
        {117, 323, Grey, "increased magical defence."},
        {34, 76, Grey, "Select the attribute(s) that you'd like to increase"},
        {34, 88, Grey, "with the buttons below."},
        {34, 430 - 68, Grey, "Level-up to gain more attribute points."},
    };
    for (const DrawnText& text : expected)
        EXPECT_NE(std::find(grey.begin(), grey.end(), text), grey.end()) << text;
}

// The points line at (34, 52) and each attribute's value, in white in the small font, centred
// at x 65 under its button: y 170, 255 and 339.
TEST_F(AttributeTest, ThePointsAndTheValuesStandUnderTheTitleAndTheButtons) {
    Open(3);
    core->statTable.assign(3, StatEntry{{0, 0, 0}});
    core->statTable[0].bytes[0] = 12;
    core->statTable[1].bytes[0] = 34;
    core->statTable[2].bytes[0] = 56;
    const std::vector<DrawnText> drawn = DrawnFrame();
    const auto centred = [&](const std::string& text, int32_t dy) {
        const int32_t width = core->GetFont(FontId::Small)->MeasureText(text);
        return DrawnText{window->x + 65 - width / 2, window->y + dy, White, text};
    };
    // Only the first run of the points line is checked here, grey at (34, 52).
    for (const DrawnText& text : {centred("12", 170), centred("34", 255), centred("56", 339),
                                  DrawnText{window->x + 34, window->y + 52, Grey, "You have"}})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}

TEST_F(AttributeTest, TheTenPointButtonNamesTheOtherMode) {
    Open(12);
    Click(Attribute::TenPointsButton);
    Click(Attribute::TenPointsButton);
    // Two toggles return the window to one-point mode.
    EXPECT_EQ(window->tenPointMode, 0);
    // The caption again names the mode a click would switch to.
    EXPECT_EQ(window->FindButton(Attribute::TenPointsButton)->caption, "per 10");
}

TEST_F(AttributeTest, ATenPointClickSpendsOnlyWhatTheServerLeft) {
    Open(25);
    Click(Attribute::TenPointsButton);
    // The server leaves 4 points after the window opened in ten-point mode.
    core->attributePoints = 4;
    Click(Attribute::WisdomButton);
    // Only the 4 points still held are sent, each as 18, 3 for Wisdom, and the Wisdom button is
    // then disabled.
    EXPECT_EQ(Sent(), Bytes(4, {18, 3}));
    EXPECT_EQ(core->attributePoints, 0);
    EXPECT_FALSE(Enabled(Attribute::WisdomButton));
}

TEST_F(AttributeTest, EnterAndOkClose) {
    Open(3);
    window->OnSubmit();
    EXPECT_EQ(core->FindWindow(WindowType::Attribute), nullptr);
    // A closed window can be opened again; the second open checks that the Ok button closes it
    // too.
    Open(3);
    Click(ButtonId::Ok);
    EXPECT_EQ(core->FindWindow(WindowType::Attribute), nullptr);
}

}  // namespace
