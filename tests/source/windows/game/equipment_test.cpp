// The equipment window: its health bar, the slots under points with their margins, the status
// strip and its menu, and the ownership of the items in its slots.
#include "windows/game/equipment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/shape.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "net/protocolstate.h"
#include "render/font.h"
#include "render/render.h"
#include "support/creatureworld.h"
#include "support/drawntext.h"
#include "support/hoverrecorder.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/slotmodes.h"
#include "support/testcore.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

constexpr uint32_t Coins = 130;
// Pictures of 64 x 64 and of 32 x 64, the second lifted high over its tile.
constexpr uint32_t GreatAxe = 144, Orb = 145;

class EquipmentTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        core->screen = new Screen(core.get(), 800, 600, 32, 0);
        core->options.widescreen = core->options.inventory = 1;
        equipment = new Equipment(core.get());
        core->AddWindow(equipment);
        equipment->Place(800, 600);
        core->equipmentWindow = equipment;
    }

    Item* NewCoins() { return new Item(core.get(), Coins, 0, 0, 0, 0, 3, ItemIdle); }

    uint32_t ImageUsers() {
        uint32_t users = 0;
        for (const auto& entry : core->GetShape(Coins)->colorCounts) users += entry.second;
        return users;
    }

    template <typename W>
    W* Newest() {
        return dynamic_cast<W*>(core->windows.back());
    }

    Equipment* equipment = nullptr;
};

TEST_F(EquipmentTest, TheHealthBarFillsItsShare) {
    EXPECT_EQ(Equipment::HealthFill(50, 200), 34);
    EXPECT_EQ(Equipment::HealthFill(300, 200), 138);
    EXPECT_EQ(Equipment::HealthFill(-5, 200), 0);
    EXPECT_EQ(Equipment::HealthFill(50, 0), 0);
}

// In the HUD layout the health bar's caps stand at x 5 and x 147, each of three skin parts: 4 x 4
// at y 5, 4 x 9 at y 9 and 4 x 4 at y 18, from skin x 233 on the left and 246 on the right.
TEST_F(EquipmentTest, TheHudHealthBarHasACapAtEachEnd) {
    core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
    RecordingDriver::Install();
    equipment->Refresh();
    equipment->Paint();
    const std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    for (const char* part :
         {"DrawImagePart(5,5,233,153,4,4,img:901)", "DrawImagePart(5,9,233,157,4,9,img:901)",
          "DrawImagePart(5,18,233,166,4,4,img:901)", "DrawImagePart(147,5,246,153,4,4,img:901)",
          "DrawImagePart(147,9,246,157,4,9,img:901)", "DrawImagePart(147,18,246,166,4,4,img:901)"})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), part), 1) << part;
}

// hp 50 of 200 fills 34 of the 138 pixels from (9, 9), tiled from the 4 x 9 skin part at
// (222, 191); the empty rest from the 100 x 9 skin part at (101, 142).
TEST_F(EquipmentTest, TheHudHealthBarTilesItsEmptyRestFromTheWholeEmptyBar) {
    core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
    core->hp = 50;
    core->maxHp = 200;
    RecordingDriver::Install();
    equipment->Refresh();
    equipment->Paint();
    const std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    using RecordingDriver::SkinTilesLine;
    for (const std::string& part : {SkinTilesLine(9, 9, 34, 9, 222, 191, 4, 9, 901),
                                    SkinTilesLine(43, 9, 104, 9, 101, 142, 100, 9, 901)})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), part), 1) << part;
}

// The skinned frame (its corner pieces from (93, 3) and (108, 18)) and the health bar belong to
// the HUD layout alone; the plain layout's window shows neither.
TEST_F(EquipmentTest, OnlyTheHudLayoutHasTheFrameAndTheHealthBar) {
    core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
    const auto painted = [this] {
        RecordingDriver::Install();
        equipment->Refresh();
        equipment->Paint();
        std::vector<std::string> calls = RecordingDriver::Take();
        UseNullDriver();
        return calls;
    };
    const std::string frameCorner = "DrawImagePart(0,0,93,3,3,3,img:901)";
    const std::string barCap = "DrawImagePart(5,5,233,153,4,4,img:901)";
    const std::vector<std::string> hud = painted();
    EXPECT_EQ(std::count(hud.begin(), hud.end(), frameCorner), 1);
    EXPECT_EQ(std::count(hud.begin(), hud.end(), barCap), 1);
    core->options.widescreen = 0;
    for (const int inventory : {1, 0}) {
        core->options.inventory = uint8_t(inventory);
        const std::vector<std::string> plain = painted();
        EXPECT_EQ(std::count(plain.begin(), plain.end(), frameCorner), 0) << inventory;
        EXPECT_EQ(std::count(plain.begin(), plain.end(), barCap), 0) << inventory;
    }
}

// In a side column the window stands at the column's x whatever the screen's size.
TEST_F(EquipmentTest, InAColumnTheWindowTakesTheColumnsX) {
    auto* column =
        static_cast<Panel*>(core->AddWindow(new Panel(core.get(), nullptr, Panel::Left)));
    column->x = 37;
    auto* panelled = static_cast<Equipment*>(core->AddWindow(new Equipment(core.get())));
    panelled->panel = column;
    panelled->x = 500;
    panelled->Place(800, 600);
    EXPECT_EQ(panelled->x, 37);
}

TEST_F(EquipmentTest, TheHealthTooltipSaysWhenThePlayerIsDead) {
    core->hp = 50;
    core->maxHp = 200;
    equipment->OnMouseUp(equipment->x + 40, equipment->y + 10);
    auto* look = Newest<Look>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, "Health:  50 / 200");
    EXPECT_EQ(look->hintStyle, 1);
    core->maxHp = 0;
    equipment->OnMouseUp(equipment->x + 40, equipment->y + 10);
    ASSERT_NE(Newest<Look>(), nullptr);
    EXPECT_EQ(Newest<Look>()->title, "You seem to be dead.");
}

TEST_F(EquipmentTest, EverySlotHasTwoPixelsOfMargin) {
    const int32_t left = equipment->x + equipment->contentX, top = equipment->y + 26;
    struct Hit {
        int32_t dx, dy;
        uint8_t slot;
    };
    for (const Hit& hit :
         {Hit{12, 0, 0}, Hit{10, -2, 0}, Hit{9, 0, Equipment::NoSlot}, Hit{49, 0, 0}, Hit{50, 0, 1},
          Hit{12, 37, 0}, Hit{12, 38, 3}, Hit{129, 0, 2}, Hit{130, 0, Equipment::NoSlot},
          Hit{92, 160, 14}, Hit{92, 198, Equipment::NoSlot}})
        EXPECT_EQ(equipment->SlotAt(left + hit.dx, top + hit.dy), hit.slot)
            << hit.dx << ", " << hit.dy;
}

TEST_F(EquipmentTest, TheStatusRowsNameTheActiveEffects) {
    SetStatus(3, true);
    SetStatus(7, true);
    core->options.hudstatus = 1;
    const int32_t u = equipment->x + equipment->width - 19, v = equipment->y + 8 + 19;
    EXPECT_EQ(equipment->StatusAt(u + 3, v + 2), 3);
    EXPECT_EQ(equipment->StatusAt(u + 3, v + 16), 7);
    EXPECT_EQ(equipment->StatusAt(u + 3, v + 30), -1);

    const bool shown = core->statusEffects[7].shown, otherShown = core->statusEffects[3].shown;
    equipment->OnRightClick(u + 3, v + 16);
    auto* menu = Newest<Action>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, core->statusEffects[7].name);
    ASSERT_EQ(menu->entries.size(), 1u);
    EXPECT_EQ(menu->entries[0].label, shown ? "Hide from HUD" : "Show on HUD");
    menu->Execute(0);
    EXPECT_NE(core->statusEffects[7].shown, shown);
    EXPECT_EQ(core->statusEffects[3].shown, otherShown);
}

// The status rows lie 8 pixels below the window's top, 19 more in the HUD layout (widescreen
// and inventory both on, the health bar above them); a row names the next active effect, and a
// release on it shows the effect's name.
struct StatusRowCase {
    const char* name;
    uint8_t widescreen, inventory;
    int32_t firstRow;
};

class EquipmentStatusRows : public EquipmentTest,
                            public ::testing::WithParamInterface<StatusRowCase> {};

TEST_P(EquipmentStatusRows, StartBelowTheHealthBarOnlyInTheHudLayout) {
    const StatusRowCase& c = GetParam();
    core->options.widescreen = c.widescreen;
    core->options.inventory = c.inventory;
    SetStatus(3, true);
    SetStatus(7, true);
    const int32_t u = equipment->x + equipment->width - 19 + 3, v = equipment->y + c.firstRow;
    EXPECT_EQ(equipment->StatusAt(u, v - 1), -1);
    EXPECT_EQ(equipment->StatusAt(u, v), 3);
    EXPECT_EQ(equipment->StatusAt(u, v + 13), 3);
    EXPECT_EQ(equipment->StatusAt(u, v + 14), 7);
    EXPECT_EQ(equipment->StatusAt(u, v + 28), -1);

    equipment->OnMouseUp(u, v + 14);
    auto* look = Newest<Look>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, core->statusEffects[7].name);
}

INSTANTIATE_TEST_SUITE_P(EquipmentTest, EquipmentStatusRows,
                         ::testing::Values(StatusRowCase{"HudLayout", 1, 1, 27},
                                           StatusRowCase{"WideWithoutInventory", 1, 0, 8},
                                           StatusRowCase{"NormalLayout", 0, 1, 8}),
                         [](const ::testing::TestParamInfo<StatusRowCase>& info) {
                             return info.param.name;
                         });

// Presses with an input mode armed: the held thing is a key in slot 5, slot 2 holds coins.
// Presses land on slot 2's coins, on the empty slot 7, or off every slot.
constexpr uint32_t Key = 143;

class EquipmentModes : public EquipmentTest, public ::testing::WithParamInterface<SlotModeCase> {
protected:
    void SetUp() override {
        EquipmentTest::SetUp();
        connection = std::make_unique<RecordingConnection>(core.get(), StateGame);
        SpawnPlayer({100, 100, 7});
        Item* key = new Item(core.get(), Key, 0, 0, 0, 0, 1, ItemIdle);
        equipment->ReplaceItem(key, 5);
        equipment->ReplaceItem(NewCoins(), 2);
        core->drag.useItemX = 0xFFFE;
        core->drag.useItemY = 0;
        core->drag.useItemZ = 5;
        core->drag.dragTo = key;
    }
    void TearDown() override {
        connection.reset();
        EquipmentTest::TearDown();
    }
    // The HUD layout's cells start 26 pixels down, 12 in; 40 apart.
    void ExpectServed(uint8_t mode) {
        ExpectSlotModeServed(
            core.get(), *connection, mode, GetParam(),
            [this](SlotSpot spot) {
                const int32_t left = equipment->x + equipment->contentX + 12 + 5,
                              top = equipment->y + 26 + 5;
                if (spot == SlotSpot::OffTheSlots)
                    equipment->OnMouseDown(equipment->x + 2, top + 50);
                else if (spot == SlotSpot::Item) equipment->OnMouseDown(left + 80, top);
                else equipment->OnMouseDown(left + 40, top + 80);
            },
            [this] { return Notifications(); });
    }

    std::unique_ptr<RecordingConnection> connection;
};

// With the use-with mode armed a press on an item uses the held thing on it (op 81 from slot to
// slot, container 0 being the equipment); an empty slot does nothing, a point off the slots is
// refused. The mode ends either way.
class EquipmentUseWith : public EquipmentModes {};

TEST_P(EquipmentUseWith, UsesTheHeldThingOnTheItem) { ExpectServed(InputUseWith); }

INSTANTIATE_TEST_SUITE_P(
    EquipmentTest, EquipmentUseWith,
    ::testing::Values(
        SlotModeCase{"OnAnItem", SlotSpot::Item, {{81, 0, 5, 0, 2, 143, 0, 130, 0}}, {}},
        SlotModeCase{"OnAnEmptySlot", SlotSpot::EmptySlot, {}, {}},
        SlotModeCase{"OffTheSlots",
                     SlotSpot::OffTheSlots,
                     {},
                     {"2:You need to select an item to use it with."}}),
    [](const ::testing::TestParamInfo<SlotModeCase>& info) { return info.param.name; });

// The server's target mode: a press on an item answers with op 134 (0, slot, item id); anywhere
// else it is refused and the use cancelled (op 132).
class EquipmentTarget : public EquipmentModes {};

TEST_P(EquipmentTarget, AnswersWithTheItemOrCancels) { ExpectServed(InputTarget); }

INSTANTIATE_TEST_SUITE_P(
    EquipmentTest, EquipmentTarget,
    ::testing::Values(SlotModeCase{"OnAnItem", SlotSpot::Item, {{134, 0, 2, 130, 0}}, {}},
                      SlotModeCase{"OnAnEmptySlot",
                                   SlotSpot::EmptySlot,
                                   {{132}},
                                   {"2:Unable to pick an equipment item."}},
                      SlotModeCase{"OffTheSlots",
                                   SlotSpot::OffTheSlots,
                                   {{132}},
                                   {"2:Unable to pick an equipment item."}}),
    [](const ::testing::TestParamInfo<SlotModeCase>& info) { return info.param.name; });

// The gestures on the slots, with equipment positions: a click on a held item looks at it
// (op 164: 0, slot, item id), a drop names the slot, and a plain right click uses the item
// (op 80: 0, 0, slot, item id), opens a bag (op 167: 0, 0, slot, item id; asking for no column)
// or holds a key for its use.
TEST_F(EquipmentModes, GesturesOnTheSlotsUseTheEquipmentPositions) {
    const int32_t left = equipment->x + equipment->contentX + 12 + 5, top = equipment->y + 26 + 5;
    const auto cell = [&](uint8_t slot) {
        return std::make_pair(left + 40 * (slot % 3), top + 40 * (slot / 3));
    };
    equipment->ReplaceItem(new Item(core.get(), 140, 0, 0, 0, 0, 1, ItemIdle), 6);
    connection->SentSinceLastCall();

    auto [x, y] = cell(2);
    equipment->OnMouseDown(x, y);
    EXPECT_EQ(core->inputModes[InputThingPicked], 1);
    equipment->OnMouseUp(x, y);
    EXPECT_EQ(connection->SentSinceLastCall(),
              (std::vector<std::vector<uint8_t>>{{164, 0, 2, 130, 0}}));

    core->inputModes[InputClickArmed] = 1;
    std::tie(x, y) = cell(7);
    equipment->OnMouseUp(x, y);
    EXPECT_EQ(core->drag.dropX, 0xFFFE);
    EXPECT_EQ(core->drag.dropY, 0);
    EXPECT_EQ(core->drag.dropZ, 7);
    core->inputModes[InputClickArmed] = 0;
    connection->SentSinceLastCall();

    std::tie(x, y) = cell(2);
    equipment->OnRightClick(x, y);
    EXPECT_EQ(connection->SentSinceLastCall(),
              (std::vector<std::vector<uint8_t>>{{80, 0, 0, 2, 130, 0}}));
    std::tie(x, y) = cell(6);
    connection->protocol->pendingOpens.clear();
    equipment->OnRightClick(x, y);
    EXPECT_EQ(connection->SentSinceLastCall(),
              (std::vector<std::vector<uint8_t>>{{167, 0, 0, 6, 140, 0}}));
    ASSERT_EQ(connection->protocol->pendingOpens.size(), 1u);
    EXPECT_EQ(connection->protocol->pendingOpens.back().kind, 0);
    std::tie(x, y) = cell(5);
    equipment->OnRightClick(x, y);
    EXPECT_EQ(core->inputModes[InputUseWith], 1);
    EXPECT_EQ(core->drag.useItemX, 0xFFFE);
    EXPECT_EQ(core->drag.useItemZ, 5);
    EXPECT_TRUE(connection->SentSinceLastCall().empty());
}

// The status rows offer their menu only with the option hudstatus on.
TEST_F(EquipmentTest, TheStatusMenuNeedsTheHudStatusOption) {
    SetStatus(3, true);
    core->options.hudstatus = 0;
    const size_t windows = core->windows.size();
    equipment->OnRightClick(equipment->x + equipment->width - 19 + 3, equipment->y + 8 + 19 + 2);
    EXPECT_EQ(core->windows.size(), windows);
}

TEST_F(EquipmentTest, ItemsTheWindowDoesNotKeepAreDestroyed) {
    const uint32_t none = ImageUsers();
    equipment->ReplaceItem(NewCoins(), 2);
    equipment->ReplaceItem(NewCoins(), 2);
    equipment->ReplaceItem(NewCoins(), 15);
    equipment->ReplaceItem(NewCoins(), 200);
    equipment->PutItem(NewCoins(), 3);  // the server only replaces
    ASSERT_NE(equipment->ItemAt(2), nullptr);
    EXPECT_EQ(equipment->ItemAt(15), nullptr);
    EXPECT_EQ(equipment->ItemAt(3), nullptr);
    EXPECT_EQ(ImageUsers(), none + 1);

    core->drag.dragTo = equipment->ItemAt(2);
    delete equipment->ClearSlot(2);
    EXPECT_EQ(core->drag.dragTo, nullptr);
    EXPECT_EQ(equipment->ItemAt(2), nullptr);
    EXPECT_EQ(ImageUsers(), none);
}

TEST_F(EquipmentTest, TheGridHasLinesBetweenItsCells) {
    RecordingDriver::Install();
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    ASSERT_EQ(equipment->contentX, 0);
    equipment->dirty = 1;
    equipment->Paint();
    const std::vector<std::string> log = RecordingDriver::Take();
    for (const char* piece : {
             "DrawImagePart(6,20,87,27,8,8,img:1)",      // the top-left corner
             "DrawImagePart(46,60,95,35,8,8,img:1)",     // the crossing below the first cell
             "DrawImagePart(48,28,61,41,4,32,img:1)",    // the line between the first two cells
             "DrawImagePart(14,62,85,66,32,4,img:1)",    // the line between the first rows
             "DrawImagePart(126,220,103,43,8,8,img:1)",  // the bottom-right corner
         })
        EXPECT_TRUE(std::find(log.begin(), log.end(), piece) != log.end()) << piece;
}

TEST_F(EquipmentTest, TheHoveredItemIsDrawnAgainWithItsCount) {
    RecordingDriver::Install();
    equipment->ReplaceItem(NewCoins(), 4);
    const EquipmentCell& cell = equipment->cells[4];
    core->screen->mouse->x = equipment->x + cell.x + 10;
    core->screen->mouse->y = equipment->y + cell.y + 10;
    RecordingDriver::Take();
    equipment->Draw();
    EXPECT_EQ(DrawnTextsIn(RecordingDriver::Take(), 0xFFFFFFFF), std::vector<std::string>{"3"});
}

// In the layout with the health bar the cells' 36 x 36 pictures stand at (12 + 40 x column,
// 26 + 40 x row), and each item is drawn at its cell + (2, 2): scaled into 32 x 32 pixels when
// larger. The hovered item gets its outline, one pixel around that square, in 0xE0E0E0 at
// alpha 90, and is not drawn over again.
TEST_F(EquipmentTest, ItemsStayInsideTheirCellsAndTheHoveredOneIsOutlined) {
    RecordingDriver::Install();
    equipment->ReplaceItem(new Item(core.get(), GreatAxe, 0, 0, 0, 0, 1, ItemIdle), 4);
    equipment->ReplaceItem(new Item(core.get(), Orb, 0, 0, 0, 0, 1, ItemIdle), 0);
    equipment->ReplaceItem(NewCoins(), 5);
    ASSERT_EQ(equipment->contentX, 0);
    RecordingDriver::Take();
    equipment->dirty = 1;
    equipment->Paint();
    EXPECT_EQ(RecordingDriver::ShapePictures(RecordingDriver::Take()),
              (std::vector<std::string>{"DrawImageScaled(30,28,16,32,img:0)",
                                        "DrawImageScaled(54,68,32,32,img:0)",
                                        "DrawImageScaled(94,68,32,32,img:0)"}));
    core->screen->mouse->x = equipment->x + 92 + 10;
    core->screen->mouse->y = equipment->y + 66 + 10;
    equipment->Draw();
    EXPECT_EQ(RecordingDriver::ShapePictures(RecordingDriver::Take()),
              std::vector<std::string>{"DrawImageTinted(" + std::to_string(equipment->x + 93) +
                                       "," + std::to_string(equipment->y + 67) +
                                       ",0x5AE0E0E0,img:0)"});
}

TEST_F(EquipmentTest, TheLastThreeSlotsCarryTheActionKeysNames) {
    RecordingDriver::Install();
    // Scan codes of Q, W and E.
    core->keys[KeyAction1] = 0x10, core->keys[KeyAction1 + 1] = 0x11,
    core->keys[KeyAction1 + 2] = 0x12;
    const auto labels = [this] {
        RecordingDriver::Take();
        equipment->Draw();
        std::vector<DrawnText> names;
        for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
            if (text.colour == 0xC0FFFFFF) names.push_back(text);
        return names;
    };
    const std::vector<DrawnText> names = labels();
    ASSERT_EQ(names.size(), 3u);
    const Font* font = core->GetFont(FontId::Small);
    for (uint32_t i = 0; i < 3; ++i) {
        const EquipmentCell& cell = equipment->cells[12 + i];
        EXPECT_EQ(names[i].text, std::string(1, "QWE"[i]));
        // Right-aligned 2 pixels in from the cell's right edge, 1 pixel below its top.
        EXPECT_EQ(names[i].x + font->MeasureText(names[i].text),
                  equipment->x + equipment->contentX + cell.x + 36 - 2);
        EXPECT_EQ(names[i].y, equipment->y + cell.y + 1);
    }
    // A new binding shows its own name.
    core->keys[KeyAction1 + 1] = 0x13;
    EXPECT_EQ(labels()[1].text, "R");
}

// The bar's text, hp " / " maxHp centred on x 78 at y 8 in 0xE0E0E0E0; none while maxHp is 0.
TEST_F(EquipmentTest, TheHealthBarShowsItsFiguresOnlyWithAMaximum) {
    const Font* font = core->GetFont(FontId::Small);
    const auto painted = [this] {
        RecordingDriver::Install();
        equipment->Refresh();
        equipment->Paint();
        std::vector<DrawnText> texts;
        for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
            if (text.colour == 0xE0E0E0E0) texts.push_back(text);
        return texts;
    };
    core->hp = 50;
    core->maxHp = 200;
    const std::vector<DrawnText> texts = painted();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "50 / 200");
    EXPECT_EQ(texts[0].y, 8);
    EXPECT_NEAR(texts[0].x + font->MeasureText("50 / 200") / 2.0, 78, 1);
    core->maxHp = 0;
    EXPECT_TRUE(painted().empty());
}

// Each cell's 36 x 36 picture from skin (256, 56); an empty cell of slots 0 to 11 shows its own
// picture from (295 + 36 x column, 36 x row), one of slots 12 to 14 the plain cell at (256, 96).
// The status strip shows the icons of the active effects, 12 x 12 from image 9 at
// (12 x (number - 1), 0), at (strip x + 2, top + 3 + 14 x k), the strip at x w - 21.
TEST_F(EquipmentTest, EmptySlotsShowTheirPicturesAndTheStripItsActiveIcons) {
    core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    core->render->images[9] = GFX_CreateImage(256, 16, nullptr, 0, 0, 9);
    equipment->ReplaceItem(NewCoins(), 5);
    SetStatus(3, true);
    SetStatus(7, true);
    RecordingDriver::Install();
    equipment->Refresh();
    equipment->Paint();
    const std::vector<std::string> log = RecordingDriver::Take();
    ASSERT_EQ(equipment->width, 156);
    for (const char* part : {
             "DrawImagePart(12,26,256,56,36,36,img:1)",    // slot 0's cell
             "DrawImagePart(12,26,295,0,36,36,img:1)",     // slot 0 empty
             "DrawImagePart(52,66,331,36,36,36,img:1)",    // slot 4 empty
             "DrawImagePart(92,66,256,56,36,36,img:1)",    // slot 5 holds the coins
             "DrawImagePart(92,146,367,108,36,36,img:1)",  // slot 11 empty
             "DrawImagePart(52,186,256,96,36,36,img:1)",   // slot 13 empty
             "DrawImagePart(137,29,24,0,12,12,img:9)",     // effect 3 in the first row
             "DrawImagePart(137,43,72,0,12,12,img:9)",     // effect 7 in the second
         })
        EXPECT_EQ(std::count(log.begin(), log.end(), part), 1) << part;
    EXPECT_EQ(std::count(log.begin(), log.end(), "DrawImagePart(92,66,367,36,36,36,img:1)"), 0);
}

// With widescreen on and inventory off the window draws nothing.
TEST_F(EquipmentTest, TheWideLayoutWithoutInventoryDrawsNothing) {
    core->options.inventory = 0;
    equipment->ReplaceItem(NewCoins(), 4);
    RecordingDriver::Install();
    equipment->Draw();
    EXPECT_TRUE(RecordingDriver::Take().empty());
    core->options.inventory = 1;
    equipment->Draw();
    EXPECT_FALSE(RecordingDriver::Take().empty());
}

// The hover goes to the window the equipment stands on.
TEST_F(EquipmentTest, AHoverGoesToTheOwner) {
    auto* owner = static_cast<HoverRecorder*>(core->AddWindow(new HoverRecorder(core.get())));
    Window* window = core->AddWindow(new Equipment(core.get(), owner));
    window->OnHover(123, 45);
    EXPECT_EQ(owner->hovers, (std::vector<std::pair<int32_t, int32_t>>{{123, 45}}));
}

}  // namespace
