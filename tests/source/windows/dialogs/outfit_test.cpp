#include "windows/dialogs/outfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/shape.h"
#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/render.h"
#include "support/creatureworld.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

using Bytes = std::vector<std::vector<uint8_t>>;
constexpr uint32_t PlayerColours = 0x0A472C53;  // head 0x0A, feet 0x47, legs 0x2C, body 0x53

class OutfitTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        recording = std::make_unique<RecordingConnection>(core.get(), StateGame);
        player = SpawnPlayer(Position{100, 100, 7});
        player->Reshape(SampleShape::Person, PlayerColours);
    }
    Outfit* Open() {
        window = new Outfit(core.get());
        core->AddWindow(window);
        return window;
    }
    void Click(uint32_t id) { window->OnCommand(window->FindButton(id)); }
    // A press at (dx, dy) within the window.
    void PressAt(int32_t dx, int32_t dy) { window->OnMouseDown(window->x + dx, window->y + dy); }
    // A press in the middle of a palette cell, counted from the top-left one: the palette's
    // corner lies at (123, 84) within the window, its cells are 11 pixels square.
    void PressCell(int32_t column, int32_t row) {
        PressAt(123 + 11 * column + 5, 84 + 11 * row + 5);
    }

    std::unique_ptr<RecordingConnection> recording;
    Creature* player = nullptr;
    Outfit* window = nullptr;
};

TEST_F(OutfitTest, StartsFromThePlayersLookWithTheHeadSelected) {
    Open();
    EXPECT_EQ(window->typeId, WindowType::Outfit);
    EXPECT_EQ(window->width, 259);
    EXPECT_EQ(window->height, 332);
    EXPECT_EQ(window->colours, PlayerColours);
    EXPECT_EQ(window->head, 0x0A);
    EXPECT_EQ(window->body, 0x53);
    EXPECT_EQ(window->legs, 0x2C);
    EXPECT_EQ(window->feet, 0x47);
    EXPECT_EQ(window->markerIndex, 0x0A);
    EXPECT_TRUE(window->FindButton(Outfit::HeadButton)->pressed);
    ASSERT_NE(window->preview, nullptr);
}

// The player's name heads the preview in white: left-aligned at (48, 67) when it is 66 pixels wide
// or more, else centred at (81, 67). The test font's characters are 7 pixels wide.
TEST_F(OutfitTest, TheNameIsCentredOverThePreviewUnlessItIsWide) {
    const struct {
        const char* name;
        int32_t x;
    } cases[] = {
        {"Hero", 81 - 4 * 7 / 2},       // 28 pixels
        {"Christina", 81 - 9 * 7 / 2},  // 63 pixels
        {"Maximilian", 48},             // 70 pixels
        {"Bartholomew Jr", 48},
    };
    RecordingDriver::Install();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->name = c.name;
        Open();
        RecordingDriver::Take();
        window->dirty = 1;
        window->Paint();
        std::vector<DrawnText> names;
        for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
            if (text.text == c.name) names.push_back(text);
        EXPECT_EQ(names, (std::vector<DrawnText>{{c.x, 67, 0xFFFFFFFF, c.name}}));
        core->RemoveWindow(window);
    }
    UseNullDriver();
}

TEST_F(OutfitTest, PaletteCellsCountFromTheRightOfEachRow) {
    Open();
    const struct {
        int32_t column, row;
        uint8_t index;
    } cells[] = {{0, 0, 7}, {7, 0, 0}, {0, 15, 127}, {7, 15, 120}, {2, 1, 13}};
    for (const auto& cell : cells) {
        PressCell(cell.column, cell.row);
        EXPECT_EQ(window->markerIndex, cell.index);
        EXPECT_EQ(window->head, cell.index);
    }
}

TEST_F(OutfitTest, ThePaletteTakesPressesFrom123To210AcrossAnd84To259Down) {
    Open();
    const struct {
        int32_t dx, dy;
        int index;  // -1: off the palette, nothing changes
    } presses[] = {{123, 84, 7},  {210, 84, 0},   {123, 259, 127}, {210, 259, 120}, {133, 94, 7},
                   {134, 95, 14}, {122, 100, -1}, {211, 100, -1},  {150, 83, -1},   {150, 260, -1}};
    for (const auto& press : presses) {
        SCOPED_TRACE(std::to_string(press.dx) + ", " + std::to_string(press.dy));
        PressCell(3, 3);  // index 28 before each press
        PressAt(press.dx, press.dy);
        const uint8_t expected = press.index < 0 ? 28 : uint8_t(press.index);
        EXPECT_EQ(window->markerIndex, expected);
        EXPECT_EQ(window->head, expected);
    }
}

TEST_F(OutfitTest, APartButtonChoosesWhichColourThePaletteSets) {
    Open();
    Click(Outfit::LegsButton);
    EXPECT_FALSE(window->FindButton(Outfit::HeadButton)->pressed);
    EXPECT_TRUE(window->FindButton(Outfit::LegsButton)->pressed);
    EXPECT_EQ(window->markerIndex, 0x2C);
    PressCell(7, 0);
    EXPECT_EQ(window->colours, (PlayerColours & ~0xFF00u));
    PressCell(2, 1);  // index 13 goes to the legs' byte, bits 8 to 15
    EXPECT_EQ(window->colours, (PlayerColours & ~0xFF00u) | 0x0D00u);
    Click(Outfit::HeadButton);
    EXPECT_EQ(window->markerIndex, 0x0A);
    Click(Outfit::HeadButton);  // pressed again, it stays pressed
    EXPECT_TRUE(window->FindButton(Outfit::HeadButton)->pressed);
}

TEST_F(OutfitTest, ArrowsStepThroughTheChoicesAndWrap) {
    core->outfits = {SampleShape::Grass, SampleShape::Chair, SampleShape::Torch};
    Open();
    ASSERT_EQ(window->choiceIndex, -1);  // the player's shape is not among them
    Click(ButtonId::Right);
    EXPECT_EQ(window->shapeId, SampleShape::Grass);
    window->OnSubmit();
    Open();
    Click(ButtonId::Left);
    EXPECT_EQ(window->shapeId, SampleShape::Torch);
    Click(ButtonId::Right);
    EXPECT_EQ(window->shapeId, SampleShape::Grass);
}

TEST_F(OutfitTest, WithoutChoicesTheArrowsDoNothingAndUseSendsTheCurrentShape) {
    Open();
    const uint32_t shown = window->shapeId;
    Click(ButtonId::Right);
    Click(ButtonId::Left);
    EXPECT_EQ(window->shapeId, shown);
    Click(ButtonId::Ok);
    std::vector<uint8_t> request = {218, uint8_t(shown), uint8_t(shown >> 8)};
    const Shape* shape = core->GetShape(shown);
    // The player's shape has a palette: its colours go with it.
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(shape->hasPaletteId);
    for (int shift = 0; shift < 32; shift += 8) request.push_back(uint8_t(PlayerColours >> shift));
    EXPECT_EQ(recording->SentSinceLastCall(), Bytes{request});
    EXPECT_EQ(core->FindWindow(WindowType::Outfit), nullptr);
}

TEST_F(OutfitTest, AShapeWithoutPaletteSendsNoColours) {
    core->outfits = {SampleShape::Grass};
    Open();
    Click(ButtonId::Right);
    Click(ButtonId::Ok);
    EXPECT_EQ(recording->SentSinceLastCall(), (Bytes{{218, 100, 0}}));
}

TEST_F(OutfitTest, CancelSendsNothing) {
    Open();
    Click(ButtonId::Cancel);
    EXPECT_EQ(core->FindWindow(WindowType::Outfit), nullptr);
    EXPECT_EQ(recording->SentSinceLastCall(), Bytes{});
}

TEST_F(OutfitTest, AShapeTheDataLacksShowsNoPreview) {
    core->outfits = {9999};
    Open();
    Click(ButtonId::Right);
    EXPECT_EQ(window->shapeId, 9999u);
    EXPECT_EQ(window->preview, nullptr);
}

// The marker (skin part (215, 154), 12 x 12) stands on the chosen colour's cell: 11 pixels to the
// left for each step of the index within a row of eight, a row lower for each eight.
TEST_F(OutfitTest, TheMarkerStandsOnTheChosenColoursCell) {
    RecordingDriver::Install();
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    Open();
    const struct {
        int column, row;  // the cell pressed, counted from the top-left one
        int32_t dx, dy;   // where the marker then stands within the window
    } cells[] = {{7, 0, 200 - 11 * 0, 84},
                 {0, 0, 200 - 11 * 7, 84},
                 {5, 1, 200 - 11 * 2, 95},
                 {0, 15, 200 - 11 * 7, 84 + 11 * 15}};
    for (const auto& cell : cells) {
        PressCell(cell.column, cell.row);
        RecordingDriver::Take();
        window->Draw();
        const std::vector<std::string> log = RecordingDriver::Take();
        const std::string marker = "DrawImagePart(" + std::to_string(window->x + cell.dx) + "," +
                                   std::to_string(window->y + cell.dy) + ",215,154,12,12,img:1)";
        EXPECT_NE(std::find(log.begin(), log.end(), marker), log.end()) << marker;
    }
    UseNullDriver();
}

// The sample person (200) shows in its south-facing shape (205), and that shape is the one worn.
TEST_F(OutfitTest, AShapesPreviewShapeIsTheOneWorn) {
    Open();
    EXPECT_EQ(window->shapeId, 205u);
    Click(ButtonId::Ok);
    std::vector<uint8_t> request = {218, 205, 0};
    for (int shift = 0; shift < 32; shift += 8) request.push_back(uint8_t(PlayerColours >> shift));
    EXPECT_EQ(recording->SentSinceLastCall(), Bytes{request});
}

// Enter and the close button discard the choice.
TEST_F(OutfitTest, EnterAndTheCloseButtonSendNothing) {
    Open();
    PressCell(1, 1);
    window->OnSubmit();
    EXPECT_EQ(core->FindWindow(WindowType::Outfit), nullptr);
    Open();
    Click(ButtonId::Close);
    EXPECT_EQ(core->FindWindow(WindowType::Outfit), nullptr);
    EXPECT_EQ(recording->SentSinceLastCall(), Bytes{});
}

}  // namespace
