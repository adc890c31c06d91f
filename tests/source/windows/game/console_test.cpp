#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/control.h"
#include "core/core.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "net/protocolstate.h"
#include "render/render.h"
#include "support/creatureworld.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/spritedata.h"
#include "support/testcore.h"
#include "windows/dialogs/look.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/panelmap.h"
#include "windows/game/paneltop.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/panellist.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

constexpr uint32_t PersonShape = 200;  // the sample person (tools/datagen/sprites.py)

TEST(ConsoleTest, TheChatLineSendsTypingNotices) {
    std::unique_ptr<Core> core = MakeTestCore();
    core->shapes = LoadSpriteCase(core.get(), "sample").release();
    Creature player(core.get(), 1, PersonShape, 0, {}, Position{}, "Hero", 100, 100, 0);
    core->player = &player;
    RecordingConnection connection(core.get());
    auto* console = static_cast<Console*>(core->AddWindow(new Console(core.get())));
    auto* line = new Input(core.get(), console, 224);
    core->AddWindow(line);
    console->AttachChatLine(line);
    const auto type = [](Input* input, const std::string& keys) {
        for (char c : keys) input->OnChar(static_cast<unsigned char>(c));
    };

    type(line, "hi");
    EXPECT_EQ(connection.SentOpcodes(1), std::vector<uint8_t>{196});
    EXPECT_TRUE(player.typing);
    line->OnBackspace();
    line->OnBackspace();
    EXPECT_EQ(connection.SentOpcodes(2), (std::vector<uint8_t>{196, 197}));
    EXPECT_FALSE(player.typing);
    line->OnBackspace();
    line->SetText("again");
    line->Clear();
    line->OnDelete();
    EXPECT_EQ(connection.SentOpcodes(4), (std::vector<uint8_t>{196, 197, 196, 197}));

    // Other inputs never tell.
    auto* field = new Input(core.get(), console, 64, {10, 20, 150, 18}, 0, 0);
    core->AddWindow(field);
    type(field, "quiet");
    EXPECT_EQ(connection.SentOpcodes().size(), 4u);
    core->player = nullptr;
}

}  // namespace

namespace {

const char* const DefaultLeft = "50,2,1,0,157;40,0,2,0,199";
const char* const DefaultRight = "21,41,2,0,200";

class ConsolePanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = MakeTestCore();
        core->panelLeftLayout = DefaultLeft;
        core->panelRightLayout = DefaultRight;
        core->options.bar = 1;
    }

    void Wide() { core->options.widescreen = core->options.panel = core->options.inventory = 1; }

    void Open() {
        console = static_cast<Console*>(core->AddWindow(new Console(core.get())));
        console->CreatePanels();
        left = static_cast<Panel*>(core->leftPanel);
        right = static_cast<Panel*>(core->rightPanel);
    }

    Panellist* Find(uint32_t type) { return dynamic_cast<Panellist*>(core->FindWindow(type)); }

    static std::vector<uint32_t> Types(const std::vector<Panellist*>& windows) {
        std::vector<uint32_t> types;
        for (const Panellist* window : windows) types.push_back(window->typeId);
        return types;
    }

    std::unique_ptr<Core> core;
    Console* console = nullptr;
    Panel* left = nullptr;
    Panel* right = nullptr;
};

TEST_F(ConsolePanelsTest, TheDefaultLayoutsFillBothColumnsInTheWideLayout) {
    Wide();
    Open();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->typeId, WindowType::PanelLeft);
    EXPECT_EQ(right->typeId, WindowType::PanelRight);

    // The status panel at the top of the left column, pinned, and the ability bar at its bottom.
    Panellist* status = Find(WindowType::Paneltop);
    Panellist* bar = Find(WindowType::Spellbar);
    ASSERT_EQ(left->normal, std::vector<Panellist*>{status});
    ASSERT_EQ(left->bottom, std::vector<Panellist*>{bar});
    // The status panel takes the height of its rows and buttons, not the layout's 157.
    EXPECT_EQ(status->y, 0);
    EXPECT_TRUE(status->pinned);
    EXPECT_EQ(left->topReserve, status->height + 1);
    EXPECT_EQ(bar->height, 199);
    EXPECT_EQ(bar->y + bar->height, 600 - 1);
    EXPECT_EQ(left->y, status->height + 1);
    EXPECT_EQ(left->y + left->height + 1, bar->y);

    // The minimap, which no layout brought, pinned on top of the right column, the equipment at
    // its bottom.
    EXPECT_EQ(Types(right->normal), std::vector<uint32_t>{WindowType::Panelmap});
    EXPECT_EQ(Types(right->bottom), std::vector<uint32_t>{WindowType::Equipment});
    EXPECT_TRUE(right->normal[0]->pinned);
    EXPECT_EQ(right->normal[0]->y, 0);
    // The equipment keeps its own height in a column, whatever the layout says.
    EXPECT_EQ(right->bottom[0]->height, 239);
    EXPECT_EQ(right->x, 800 - 156);
    for (Panellist* window : {status, bar}) EXPECT_EQ(window->x, 0);
}

TEST_F(ConsolePanelsTest, InTheNormalLayoutEquipmentAndAbilityBarStandBesideTheConsole) {
    Open();
    Panellist* status = Find(WindowType::Paneltop);
    ASSERT_EQ(left->normal, std::vector<Panellist*>{status});
    EXPECT_EQ(left->topReserve, status->height + 1);
    EXPECT_TRUE(left->bottom.empty());
    EXPECT_EQ(Types(right->normal), std::vector<uint32_t>{WindowType::Panelmap});
    for (uint32_t type : {WindowType::Equipment, WindowType::Spellbar}) {
        Panellist* window = Find(type);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->panel, nullptr);
        EXPECT_EQ(window->owner, console);
    }
    // The equipment stands at the console's right end, as high as the console.
    Panellist* equipment = Find(WindowType::Equipment);
    EXPECT_EQ(equipment->x, console->x + console->width - 156);
    EXPECT_EQ(equipment->y, console->y);
}

TEST_F(ConsolePanelsTest, EntriesAreRestoredWithTheirHeightCollapseAndPin) {
    Wide();
    core->login.avatarName = "Ann";
    core->panelRecords = {{"Ann",
                           {"52,255,0,1,120", "20,5,0,0,110,8", "53,0,0,0,100", "99,1,1,1,100",
                            "21,41,2,0", "20,300,0,0,90,8", "20,6,0,0,90", "54,0,0,0,150"},
                           {"40,0,1,0,180", "40,0,2,0,199", "50,2,2,0,157"}}};
    core->options.mfriends = 1;  // the status panel shows its friends button
    Open();

    // Friends list collapsed (saved with the number 255 every window that is no container
    // carries, or with 0), then the container 5 with its 8 slots, then the minimap; the
    // party list, an unknown type, a cut entry and containers with a bad number or without
    // their slot count are skipped.
    ASSERT_EQ(Types(right->normal),
              (std::vector<uint32_t>{WindowType::Friendlist, WindowType::Container,
                                     WindowType::Panelmap}));
    EXPECT_TRUE(right->normal[0]->collapsed);
    EXPECT_EQ(right->normal[0]->height, 120);
    EXPECT_EQ(right->normal[1]->Serialize(), "20,5,0,0,110,8");
    EXPECT_FALSE(right->normal[2]->pinned);
    // Without an equipment entry the equipment is made and pinned to the bottom.
    EXPECT_EQ(Types(right->bottom), std::vector<uint32_t>{WindowType::Equipment});

    // The first ability bar entry wins: pinned to the top, at its own fixed height; the status
    // panel to the bottom.
    EXPECT_EQ(Types(left->normal), std::vector<uint32_t>{WindowType::Spellbar});
    EXPECT_EQ(left->normal[0]->height, 199);
    EXPECT_EQ(left->topReserve, 200);
    EXPECT_EQ(Types(left->bottom), std::vector<uint32_t>{WindowType::Paneltop});
    // The restored friends list keeps the status panel's friends button disabled.
    const Button* friends = left->bottom[0]->FindButton(Paneltop::FriendsButton);
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friends->enabled, 0);
}

TEST_F(ConsolePanelsTest, ContainersComeBackOnlyFromTheAvatarsOwnLayout) {
    Wide();
    core->login.avatarName = "Bob";
    core->panelRecords = {{"Ann", {"20,5,0,0,110,8"}, {}}};
    Open();
    EXPECT_EQ(core->panelLayoutFallback, 1);
    EXPECT_EQ(core->FindWindow(WindowType::Container), nullptr);
}

TEST_F(ConsolePanelsTest, WithTheBarOffTheAbilityBarLeavesItsColumn) {
    Wide();
    core->options.bar = 0;
    Open();
    Panellist* bar = Find(WindowType::Spellbar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->panel, nullptr);
    EXPECT_FALSE(bar->pinned);
    EXPECT_TRUE(left->bottom.empty());
    EXPECT_EQ(left->bottomUsed, 0);
}

TEST_F(ConsolePanelsTest, ABadLayoutStringNeverStopsTheGame) {
    Wide();
    core->panelLeftLayout = ";;, ,;50,x;50;40,0,2,0,99999999999;50,2,1,0,-5;abc";
    core->panelRightLayout = "21,41,2,0,200,7,7,7;;;21;";
    Open();
    // Whatever was read, both columns hold the four windows, each once; the status panel keeps
    // the height of its own rows and buttons.
    for (uint32_t type : {WindowType::Paneltop, WindowType::Spellbar, WindowType::Panelmap,
                          WindowType::Equipment}) {
        int open = 0;
        for (const Window* window : core->windows)
            open += window->typeId == type && window->state == 1;
        EXPECT_EQ(open, 1) << type;
    }
    EXPECT_EQ(Types(left->normal), std::vector<uint32_t>{WindowType::Paneltop});
    EXPECT_EQ(left->normal[0]->height, left->normal[0]->minHeight);
}

TEST_F(ConsolePanelsTest, ASavedLayoutComesBackWithItsContainersNumberedInOrder) {
    Wide();
    core->shapes = LoadSpriteCase(core.get(), "sample").release();
    Creature player(core.get(), 1, PersonShape, 0, {}, Position{}, "Ann", 100, 100, 0);
    core->player = &player;
    core->login.avatarName = "Ann";
    core->panelRecords = {
        {"Ann", {"20,7,0,1,120,8", "20,3,0,0,100,4"}, {"50,2,1,0,157", "20,9,2,0,90,6"}}};
    Open();
    core->SavePanelLayout();
    const std::string saved = core->panelDataLayout;
    // The status panel, with every option of the test core off, is 6 pixels high; the minimap is
    // a column wide and 17 pixels higher.
    EXPECT_EQ(saved,
              "Ann;4;20,2,0,1,120,8;20,1,0,0,100,4;54,255,1,0,173;21,255,2,0,239;"
              "50,255,1,0,6;20,3,2,0,90,6;40,255,2,0,199;");

    // Entered again with what was saved, the columns save the same layout.
    while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
    core->panelRecords.clear();
    core->ParsePanelData();
    Open();
    EXPECT_TRUE(right->normal[0]->collapsed);
    core->SavePanelLayout();
    EXPECT_EQ(core->panelDataLayout, saved);
    core->player = nullptr;
}

}  // namespace

namespace {

// The console of the game screen: its place below the field, the band that makes it taller, the
// bars' texts and tooltips.
class ConsoleScreenTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        core->panelLeftLayout = DefaultLeft;
        core->panelRightLayout = DefaultRight;
    }
    void TearDown() override {
        UseNullDriver();
        core.reset();
    }
    Console* Enter() {
        core->EnterGame();
        return static_cast<Console*>(core->consoleWindow);
    }
    std::vector<std::string> BarTexts(Console* console) {
        RecordingDriver::Install();
        console->Refresh();
        console->Paint();
        // Texts on one line read as one run with spaces between them.
        std::vector<std::string> texts;
        for (const std::string& run : DrawnTextsIn(RecordingDriver::Take(), 0xE0E0E0E0)) {
            size_t start = 0;
            for (size_t gap = run.find("  "); start < run.size(); gap = run.find("  ", start)) {
                if (gap != start) texts.push_back(run.substr(start, gap - start));
                if (gap == std::string::npos) break;
                start = run.find_first_not_of(' ', gap);
            }
        }
        UseNullDriver();
        return texts;
    }
    void SetBars(uint64_t experience, uint32_t experienceNext, int32_t hp, int32_t maxHp,
                 int32_t mana, int32_t maxMana) {
        core->experience = experience;
        core->experienceNext = experienceNext;
        core->hp = hp;
        core->maxHp = maxHp;
        core->mana = mana;
        core->maxMana = maxMana;
    }
    std::string TooltipAt(Console* console, int32_t rx, int32_t ry) {
        const size_t before = core->windows.size();
        console->OnMouseUp(console->x + rx, console->y + ry);
        if (core->windows.size() == before) return "";
        auto* look = dynamic_cast<Look*>(core->windows.back());
        return look ? look->title : "";
    }
};

TEST_F(ConsoleScreenTest, TheConsoleIsCentredBelowTheFieldBeforeAndAfterAResize) {
    Console* console = Enter();
    const Window* frame = core->FindWindow(WindowType::Padding);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(console->width, frame->width + 312);
    EXPECT_EQ(console->x, (800 - console->width) / 2);
    EXPECT_EQ(console->height, 220);
    EXPECT_EQ(console->y, 380);
    // The default layouts: the status panel left, the minimap made and pinned on the right.
    const auto* map = core->Find<Panelmap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(static_cast<Window*>(map->panel), core->rightPanel);
    EXPECT_TRUE(map->pinned);
    EXPECT_EQ(core->focusedInput, console->chatLine);

    core->display.clientWidth = 1024;
    core->display.clientHeight = 768;
    core->PlaceWindows();
    EXPECT_EQ(console->width, frame->width + 312);
    EXPECT_EQ(console->x, (1024 - console->width) / 2);
    EXPECT_EQ(console->y + console->height, 768);
}

TEST_F(ConsoleScreenTest, OnlyTheBandBelowTheTopEdgeStartsAResize) {
    Console* console = Enter();
    for (int32_t dy : {0, 1, 6, 7, 30}) {
        console->resizing = 0;
        console->OnMouseDown(console->x + 100, console->y + dy);
        EXPECT_EQ(console->resizing, dy >= 1 && dy <= 6) << dy;
    }
    console->OnMouseUp(console->x + 100, console->y + 3);
    EXPECT_EQ(console->resizing, 0);
}

// Dragging the band asks the field for the height the pointer's travel gives: the client height
// less the pointer's distance from its grip below the top edge. On a 1024 x 768 client the field
// keeps the console between 220 and 768 - 392 = 376 pixels high and lays itself out above it.
TEST_F(ConsoleScreenTest, DraggingTheBandGivesTheConsoleTheHeightTheFieldAllows) {
    core->display.clientWidth = 1024;
    core->display.clientHeight = 768;
    core->options.pixel = 0;
    Console* console = Enter();
    ASSERT_EQ(console->height, 220);
    ASSERT_EQ(console->y, 548);
    const Window* field = core->fieldWindow;
    const Window* frame = core->FindWindow(WindowType::Padding);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(frame, nullptr);
    const struct {
        int32_t pointerY;  // gripped 3 pixels below the top edge at 548
        int32_t height;
    } cases[] = {
        {471, 300},  // asks for 768 - (471 - 3) = 300
        {251, 376},  // asks for 520
        {395, 376},  // asks for 376, the most
        {651, 220},  // asks for 120
        {549, 222},  // asks for 222
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointerY);
        console->OnMouseDown(console->x + 100, 551);
        ASSERT_EQ(console->resizing, 1);
        console->OnResize(console->x + 100, c.pointerY);
        EXPECT_EQ(console->height, c.height);
        EXPECT_EQ(console->y, 768 - c.height);
        // The field: 6 from the top, 8 above the console, 19:15, centred between the columns.
        const int32_t h = 768 - c.height - 8, w = h * 19 / 15;
        EXPECT_EQ(field->y, 6);
        EXPECT_EQ(field->height, h);
        EXPECT_EQ(field->width, w);
        EXPECT_EQ(field->x, 158 + (1024 - w - 316) / 2);
        // Every window placed again: the frame around the field reaches down to the console.
        EXPECT_EQ(frame->x, field->x - 2);
        EXPECT_EQ(frame->width, w + 4);
        EXPECT_EQ(frame->height, 768 - c.height);
        console->OnMouseUp(console->x + 100, c.pointerY);
        // Back to the first height, the console's top edge again at 548.
        console->OnMouseDown(console->x + 100, 768 - c.height + 3);
        console->OnResize(console->x + 100, 551);
        ASSERT_EQ(console->height, 220);
        console->OnMouseUp(console->x + 100, 551);
    }
    // Without a press in the band the pointer changes nothing.
    console->OnResize(console->x + 100, 471);
    EXPECT_EQ(console->height, 220);
}

TEST_F(ConsoleScreenTest, TheBarsShowTheirValuesInSixtyFourBits) {
    Console* console = Enter();
    struct Case {
        uint32_t experience, experienceNext, hp, maxHp, mana, maxMana;
        std::vector<std::string> texts;
    };
    for (const Case& c : std::vector<Case>{
             {3000000000u, 4000000000u, 50, 100, 0, 10, {"75 %", "50 / 100", "0 / 10"}},
             {5, 0, 0, 0, 0, 0, {}},
             {10, 10, 7, 5, 1, 2, {"100 %", "7 / 5", "1 / 2"}}}) {
        core->experience = c.experience;
        core->experienceNext = c.experienceNext;
        core->hp = c.hp;
        core->maxHp = c.maxHp;
        core->mana = c.mana;
        core->maxMana = c.maxMana;
        EXPECT_EQ(BarTexts(console), c.texts) << c.experience;
    }
    // The filled widths: 142 * 3e9 / 4e9, an empty bar for a maximum of 0, never past the bar.
    EXPECT_EQ(FilledWidth(3000000000u, 4000000000u, 142), 106);
    EXPECT_EQ(FilledWidth(5, 0, 142), 0);
    EXPECT_EQ(FilledWidth(7, 5, 234), 234);
}

TEST_F(ConsoleScreenTest, TheBarsTellTheirValuesOnAClick) {
    Console* console = Enter();
    SetBars(30, 40, 0, 0, 3, 9);
    const int32_t half = console->width / 2;
    EXPECT_EQ(TooltipAt(console, 10, 10), "Experience:  30 / 40");
    EXPECT_EQ(TooltipAt(console, 160, 10), "You seem to be dead.");
    EXPECT_EQ(TooltipAt(console, half + 20, 10), "Mana:  3 / 9");
    core->maxMana = 0;
    EXPECT_EQ(TooltipAt(console, half + 20, 22), "You are all out of mana.");
    EXPECT_EQ(TooltipAt(console, 10, 30), "");
    core->inputModes[InputTradeSelect] = 1;
    EXPECT_EQ(TooltipAt(console, 10, 10), "");
}

// The skin images the bars and the fillers are drawn from, logged as img:901 (the atlas) and
// img:904 (the fillers' pattern).
void UseLoggedSkin(Core* core) {
    core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
    core->render->GetImage(4) = GFX_CreateImage(4, 4, nullptr, 0, 0, 904);
}

// Health fills its track from the left, mana from the right: a quarter of each here. The mana
// track starts at half + 5 and is the console's width - half - 166 wide.
TEST_F(ConsoleScreenTest, ManaFillsItsBarFromTheRight) {
    Console* console = Enter();
    UseLoggedSkin(core.get());
    SetBars(0, 0, 1, 4, 1, 4);
    const int32_t half = (800 - 2 * console->x) / 2;
    const int32_t healthWidth = half - 166, healthFill = healthWidth / 4;
    const int32_t manaX = half + 5, manaWidth = console->width - half - 166,
                  manaFill = manaWidth / 4;
    RecordingDriver::Install();
    console->Refresh();
    console->Paint();
    const std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    auto drawn = [&calls](const std::string& line) {
        return std::count(calls.begin(), calls.end(), line);
    };
    using RecordingDriver::SkinTilesLine;
    EXPECT_EQ(drawn(SkinTilesLine(161, 9, healthFill, 9, 222, 191, 4, 9, 901)), 1);
    EXPECT_EQ(drawn(SkinTilesLine(161 + healthFill, 9, healthWidth - healthFill, 9, 101, 142, 100,
                                  9, 901)),
              1);
    EXPECT_EQ(
        drawn(SkinTilesLine(manaX + manaWidth - manaFill, 9, manaFill, 9, 216, 191, 4, 9, 901)), 1);
    EXPECT_EQ(drawn(SkinTilesLine(manaX, 9, manaWidth - manaFill, 9, 101, 142, 100, 9, 901)), 1);
}

// The experience bar: a 142-pixel track at x 8 between caps 4 pixels wide (4 x 4, 4 x 9 and
// 4 x 4 pieces from the atlas's x 233 on the left and 246 on the right, at y 5, 9 and 18), its
// edges tiled from (237, 153) and (237, 166), filled from (228, 191) and empty from (101, 142);
// each bar's text is centred on its track at y 8.
TEST_F(ConsoleScreenTest, TheExperienceBarIsBuiltFromItsSkinPieces) {
    Console* console = Enter();
    UseLoggedSkin(core.get());
    SetBars(1, 4, 1, 4, 1, 4);
    RecordingDriver::Install();
    console->Refresh();
    console->Paint();
    const std::vector<std::string> calls = RecordingDriver::Take();
    UseNullDriver();
    using RecordingDriver::SkinTilesLine;
    for (const std::string& call : {std::string("DrawImagePart(4,5,233,153,4,4,img:901)"),
                                    std::string("DrawImagePart(4,9,233,157,4,9,img:901)"),
                                    std::string("DrawImagePart(4,18,233,166,4,4,img:901)"),
                                    std::string("DrawImagePart(150,5,246,153,4,4,img:901)"),
                                    std::string("DrawImagePart(150,9,246,157,4,9,img:901)"),
                                    std::string("DrawImagePart(150,18,246,166,4,4,img:901)"),
                                    SkinTilesLine(8, 5, 142, 4, 237, 153, 9, 4, 901),
                                    SkinTilesLine(8, 18, 142, 4, 237, 166, 9, 4, 901),
                                    SkinTilesLine(8, 9, 35, 9, 228, 191, 4, 9, 901),
                                    SkinTilesLine(43, 9, 107, 9, 101, 142, 100, 9, 901)})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call), 1) << call;
    const std::vector<DrawnText> texts = DrawnTexts(calls);
    ASSERT_FALSE(texts.empty());
    for (const DrawnText& text : texts) EXPECT_EQ(text.y, 8) << text.text;
    // "25 %" centred on the experience track: its middle at 8 + 71.
    ASSERT_EQ(texts.front().text, "25 %");
    EXPECT_EQ(texts.front().x, 79 - 4 * 7 / 2);
}

// The capitals button: 18 x 18 at (4, height - 22) with its looks at (0, 46), (18, 46) and
// (36, 46), following the console's height.
TEST_F(ConsoleScreenTest, TheCapitalsButtonStaysAtTheBottomLeft) {
    Console* console = Enter();
    const Button* capitals = console->FindButton(75);
    ASSERT_NE(capitals, nullptr);
    EXPECT_EQ(capitals->x, 4);
    EXPECT_EQ(capitals->y, 220 - 22);
    EXPECT_EQ(capitals->normalSkin.sx, 0);
    EXPECT_EQ(capitals->hoverSkin.sx, 18);
    EXPECT_EQ(capitals->pressedSkin.sx, 36);
    for (const ButtonSkin* skin :
         {&capitals->normalSkin, &capitals->hoverSkin, &capitals->pressedSkin}) {
        EXPECT_EQ(skin->sy, 46);
        EXPECT_EQ(skin->width, 18);
        EXPECT_EQ(skin->height, 18);
    }
    EXPECT_EQ(capitals->hitRect.w, 16);
    EXPECT_EQ(capitals->hitRect.h, 16);
    console->SetHeight(300);
    EXPECT_EQ(capitals->y, 300 - 22);
}

// The wide layout's console: 199 high at the top, or 209 above the bottom with the console at
// the bottom; right of the left column when it is shown, as wide as the room between the shown
// columns less 10 and at most 1000; with the lossless view it keeps as far from both edges as
// the field's frame.
TEST_F(ConsoleScreenTest, TheWideConsoleLiesBetweenTheColumns) {
    const struct {
        const char* what;
        uint8_t panel, inventory, chatbottom, widescale;
        int32_t clientWidth;
        int32_t x, y, w;  // x -1: the frame's x
    } cases[] = {
        {"both columns", 1, 1, 0, 0, 800, 156, 0, 478},
        {"at the bottom", 1, 1, 1, 0, 800, 156, 600 - 209, 478},
        {"right column only", 0, 1, 0, 0, 800, 0, 0, 634},
        {"no column", 0, 0, 0, 0, 800, 0, 0, 790},
        {"at most 1000", 0, 0, 0, 0, 1400, 0, 0, 1000},
        {"lossless view", 0, 0, 0, 1, 800, -1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core->options.widescreen = 1;
        core->options.panel = c.panel;
        core->options.inventory = c.inventory;
        core->options.chatbottom = c.chatbottom;
        core->options.widescale = c.widescale;
        core->display.clientWidth = uint32_t(c.clientWidth);
        Console* console = Enter();
        core->PlaceWindows();
        const Window* frame = core->FindWindow(WindowType::Padding);
        ASSERT_NE(frame, nullptr);
        const int32_t x = c.x < 0 ? std::max(0, frame->x) : c.x;
        EXPECT_EQ(console->x, x);
        EXPECT_EQ(console->y, c.y);
        EXPECT_EQ(console->width, c.w < 0 ? c.clientWidth - 2 * x - 10 : c.w);
        EXPECT_EQ(console->height, 199);
    }
    core->options.widescreen = core->options.panel = core->options.inventory = 0;
    core->options.chatbottom = core->options.widescale = 0;
    core->display.clientWidth = 800;
}

// Beside the console the screen is tiled with skin image 4, with a dark line at the console's
// side and a light one a pixel further out; with the status option a red glow lies over each
// strip wider than 2 pixels, strongest at the screen's edge: alpha 32 - hp x 32 / maxHp.
struct FillerCase {
    const char* name;
    uint8_t wide, status;
    int32_t consoleX, consoleWidth;
    int32_t hp, maxHp;
    int32_t leftWidth, rightX;  // the strips: (0, leftWidth) and (rightX, 800)
    bool glowLeft, glowRight;
    uint32_t edgeColour;  // the glow's colour at the screen's edge
};

class ConsoleFillers : public ConsoleScreenTest,
                       public ::testing::WithParamInterface<FillerCase> {};

TEST_P(ConsoleFillers, TileTheScreenBesideTheConsole) {
    const FillerCase& c = GetParam();
    core->options.widescreen = c.wide;
    core->options.widescale = core->options.panel = 1;
    core->options.status = c.status;
    Console* console = Enter();
    UseLoggedSkin(core.get());
    SetBars(0, 0, c.hp, c.maxHp, 0, 0);
    console->x = c.consoleX;
    console->width = c.consoleWidth;
    RecordingDriver::Install();
    console->Draw();
    std::vector<std::string> calls;
    // The fillers' calls: the pattern, the two lines and the glow (not the console's shadow).
    for (std::string& call : RecordingDriver::Take())
        for (const char* mark : {"img:904", ",0x80000000,0x3)", ",0x18FFFFFF,0x3)", "D41108"})
            if (call.find(mark) != std::string::npos) {
                calls.push_back(std::move(call));
                break;
            }
    UseNullDriver();

    using namespace RecordingDriver;
    const int32_t right = 800 - c.rightX;
    std::vector<std::string> expected = {TiledLine(0, 0, c.leftWidth, 600, 904),
                                         FillLine(c.leftWidth - 1, 0, 1, 600, 0x80000000),
                                         FillLine(c.leftWidth - 2, 0, 1, 600, 0x18FFFFFF)};
    if (c.glowLeft)
        expected.push_back(GradientLine(0, 0, c.leftWidth, 600, c.edgeColour, 0x00D41108));
    for (const std::string& line :
         {TiledLine(c.rightX, 0, right, 600, 904), FillLine(c.rightX, 0, 1, 600, 0x80000000),
          FillLine(c.rightX + 1, 0, 1, 600, 0x18FFFFFF)})
        expected.push_back(line);
    if (c.glowRight)
        expected.push_back(GradientLine(c.rightX, 0, right, 600, 0x00D41108, c.edgeColour));
    EXPECT_EQ(calls, expected);
    core->options.widescreen = 0;
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleScreenTest, ConsoleFillers,
    ::testing::Values(
        FillerCase{"WithoutTheGlow", 0, 0, 30, 700, 1, 4, 30, 730, false, false, 0},
        // 32 - 1 x 32 / 4 = 24.
        FillerCase{"AQuarterOfTheHealthLeft", 0, 1, 30, 700, 1, 4, 30, 730, true, true, 0x18D41108},
        // No maximum counts as 1: the glow is whole.
        FillerCase{"NoMaximum", 0, 1, 30, 700, 0, 0, 30, 730, true, true, 0x20D41108},
        FillerCase{"FullHealth", 0, 1, 30, 700, 4, 4, 30, 730, true, true, 0x00D41108},
        // A strip of 2 pixels takes no glow.
        FillerCase{"ANarrowStrip", 0, 1, 2, 700, 1, 4, 2, 702, false, true, 0x18D41108},
        // The wide layout with the lossless view: strips as wide as the console's x - 156 at
        // both screen edges.
        FillerCase{"Wide", 1, 1, 200, 400, 1, 4, 44, 756, true, true, 0x18D41108}),
    [](const ::testing::TestParamInfo<FillerCase>& info) { return info.param.name; });

// The typing hint under the chat in the normal layout, while push-to-talk waits for Enter.
TEST_F(ConsoleScreenTest, TheTypingHintWaitsForEnter) {
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    Console* console = Enter();
    auto hint = [&] {
        RecordingDriver::Install();
        console->Draw();
        std::vector<DrawnText> runs;
        for (const DrawnText& run : DrawnTexts(RecordingDriver::Take()))
            if (run.y == console->y + console->height - 17) runs.push_back(run);
        UseNullDriver();
        return runs;
    };
    core->options.push = 1;
    const std::vector<DrawnText> runs = hint();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().x, console->x + 29);
    // The runs of one colour each, without the spaces at their ends.
    std::vector<std::pair<std::string, uint32_t>> texts;
    for (const DrawnText& run : runs) texts.emplace_back(run.text, run.colour);
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, uint32_t>>{
                         {"Press", 0x40FFFFFF}, {"enter", 0x8080FF80}, {"to type.", 0x40FFFFFF}}));

    core->screen->control->talkLatch = 1;
    EXPECT_TRUE(hint().empty());
    core->screen->control->talkLatch = 0;
    // The test walker's screen shows no console.
    core->testWalker.testing = 1;
    EXPECT_TRUE(hint().empty());
    core->testWalker.testing = 0;
    core->options.push = 0;
    EXPECT_TRUE(hint().empty());
}

// The wide layout draws no bars, yet a click still tells their values. The console of an 800-px
// screen between both columns is 478 wide at x 156; half is (800 - 2 x 156) / 2 = 244, not half
// the console's width: health answers from x 157 to 234, mana from 245 to 478 - 166 = 312.
TEST_F(ConsoleScreenTest, InTheWideLayoutTheBarsStillTellTheirValues) {
    core->options.widescreen = core->options.panel = core->options.inventory = 1;
    Console* console = Enter();
    ASSERT_EQ(console->x, 156);
    ASSERT_EQ(console->width, 478);
    SetBars(30, 40, 5, 9, 3, 7);
    const struct {
        int32_t rx;
        std::string text;
    } cases[] = {{10, "Experience:  30 / 40"},
                 {157, "Health:  5 / 9"},
                 {234, "Health:  5 / 9"},
                 {235, ""},
                 {244, ""},
                 {245, "Mana:  3 / 7"},
                 {312, "Mana:  3 / 7"},
                 {313, ""}};
    for (const auto& c : cases) EXPECT_EQ(TooltipAt(console, c.rx, 10), c.text) << c.rx;
    core->options.widescreen = 0;
}

// The chat line sits below the tab strip at the bottom of the normal layout's console; in the
// wide layout at the bottom of the shown page, above a tab strip along the screen's bottom edge,
// or below a short page's text when the strip is at the top.
TEST_F(ConsoleScreenTest, TheChatLineKeepsOffTheTabStrip) {
    core->options.panel = core->options.inventory = 1;
    const auto tabTop = [](Chatbox* box) {
        return box->y + box->FindButton(Chatbox::TabBase + ChannelId::Main)->y;
    };
    const auto overlaps = [](const Window* line, int32_t top) {
        return line->y < top + 16 && top < line->y + line->height;
    };

    Console* console = Enter();
    Input* line = console->chatLine;
    EXPECT_EQ(line->y, 600 - 22);
    EXPECT_FALSE(overlaps(line, tabTop(console->mainChatbox)));

    core->options.widescreen = core->options.chatbottom = 1;
    console = Enter();
    line = console->chatLine;
    Channel* page = console->mainChatbox->current;
    EXPECT_EQ(line->y, page->y + page->height - 2);
    EXPECT_EQ(tabTop(console->mainChatbox), 600 - 22);
    EXPECT_FALSE(overlaps(line, tabTop(console->mainChatbox)));

    core->options.chatbottom = 0;
    console = Enter();
    line = console->chatLine;
    page = console->mainChatbox->current;
    EXPECT_EQ(line->y, 12 * 1 + 28);  // Main holds its welcome line
    EXPECT_FALSE(overlaps(line, tabTop(console->mainChatbox)));
    for (int i = 0; i < 20; ++i) page->AddLine(255, 255, 255, 255, "more");
    EXPECT_EQ(line->y, page->height + 12);
    core->options.widescreen = 0;
}

TEST_F(ConsoleScreenTest, InTheWideLayoutTheInfoTabSwallowsWhatIsTyped) {
    core->options.widescreen = core->options.panel = core->options.inventory = 1;
    RecordingConnection connection(core.get(), StateGame);
    Console* console = Enter();
    connection.SentSinceLastCall();
    Channel* info = console->mainChatbox->FindChannel(ChannelId::Info);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->readOnly);
    console->mainChatbox->SelectChannel(info);
    console->chatLine->text = "hello";
    console->OnSubmit();
    EXPECT_TRUE(connection.SentSinceLastCall().empty());
}

}  // namespace
