// The status panel: which rows and buttons the options make, the live rows' texts and bars, the
// tooltips, the highlights and the Logout blink, the buttons' windows and boxes, and its menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/render.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "support/windowrect.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/game/paneltop.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/weblink.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Index into the core's status effects that Fight switches on and off; Fight asserts the list is
// longer than this index before writing to it, so InitStatusEffects must run first.
constexpr uint8_t Fighting = 6;
// Pointers to every option that adds a row or a button to the panel. SetUp zeroes each one so each
// test starts from an empty panel, and tests that want the full panel loop over the same list to
// set them all to 1.
constexpr uint8_t Options::*PanelOptions[] = {
    &Options::mping,    &Options::mexp,     &Options::beta_mcap, &Options::beta_mpool,
    &Options::mchar,    &Options::mjournal, &Options::mhouse,    &Options::mstore,
    &Options::mfriends, &Options::msetting, &Options::mguide,    &Options::mreprt,
    &Options::mlogout};

// Pages RecordPage collects instead of opening a browser; SetUp clears the list, and the box test
// clears it again before each case so each press is checked on its own.
std::vector<std::string> openedPages;
void RecordPage(const std::string& address) { openedPages.push_back(address); }

// Fixture for the status panel: a fresh core in game, every panel option off, and an empty left
// column that Open puts the panel into.
class PaneltopTest : public ::testing::Test {
protected:
    // The order matters: the opener is swapped before any box can link a page, and the status
    // effects exist before Fight indexes them.
    void SetUp() override {
        openedPages.clear();
        webPageOpener = RecordPage;
        core->inGame = 1;
        for (auto option : PanelOptions) core->options.*option = 0;
        core->InitStatusEffects();
        column = static_cast<Panel*>(core->AddWindow(new Panel(core.get(), nullptr, Panel::Left)));
    }
    // savedOpener was captured when the fixture was constructed, before SetUp replaced the opener,
    // so this puts back the opener the process had before the test.
    void TearDown() override { webPageOpener = savedOpener; }

    // Besides adding the window, this records it as the core's status panel, which other windows
    // look up; the last test in the document checks that removing the panel clears this pointer.
    Paneltop* Open() {
        panel = static_cast<Paneltop*>(core->AddWindow(new Paneltop(core.get(), column)));
        core->paneltopWindow = panel;
        return panel;
    }
    // The ids in the panel's own order, top button first, so tests can compare both which buttons
    // exist and their sequence.
    std::vector<uint32_t> ButtonIds() const {
        std::vector<uint32_t> ids;
        for (const Button* button : panel->buttons) ids.push_back(button->id);
        return ids;
    }
    // Counts the open windows of one type, which lets tests see that a second press reuses a
    // window instead of opening another.
    size_t Count(uint32_t type) const {
        return size_t(
            std::count_if(core->windows.begin(), core->windows.end(),
                          [type](const Window* window) { return window->typeId == type; }));
    }
    // Presses a button the way a click would, through OnCommand; a missing button fails the test
    // here rather than crashing on null.
    void Press(uint32_t id) {
        Button* button = panel->FindButton(id);
        ASSERT_NE(button, nullptr) << "button " << id;
        panel->OnCommand(button);
    }
    // The middle of a live row on the screen.
    void ReleaseOver(const WindowRect& row) {
        // Row rectangles are relative to the panel, so the panel's screen position is added;
        // aiming at the middle keeps clear of the row's 4-pixel margin, where releases open
        // nothing.
        panel->OnMouseUp(panel->x + row.x + row.w / 2, panel->y + row.y + row.h / 2);
    }
    Look* Tooltip() { return core->Find<Look>(); }
    void Fight(bool fighting) {
        ASSERT_GT(core->statusEffects.size(), Fighting);
        core->statusEffects[Fighting].active = fighting;
    }

    // Initialised at construction, which runs before SetUp overwrites the global opener.
    WebPageOpener savedOpener = webPageOpener;
    std::unique_ptr<Core> core = MakeTestCore();
    Panel* column = nullptr;
    Paneltop* panel = nullptr;
};

// With nothing to show only the frame remains, 6 pixels high, and the connection row has zero
// height.
TEST_F(PaneltopTest, WithAllOptionsOffItHoldsNothingAndIsSixPixelsHigh) {
    Open();
    EXPECT_EQ(panel->height, 6);
    EXPECT_EQ(panel->buttonCount, 0u);
    EXPECT_TRUE(panel->buttons.empty());
    EXPECT_EQ(panel->connectionRow.h, 0);
    EXPECT_EQ(panel->typeId, WindowType::Paneltop);
    EXPECT_EQ(panel->name, "");
    EXPECT_TRUE(panel->movable);
    EXPECT_FALSE(panel->resizable);
}

// Layout trace: rows are 18 high from y 4, so 4, 22, 40, 58; buttons start at 4 + 4 * 18 = 76 and
// are 19 apart, so the tenth is at 76 + 171 = 247, and the height is 76 + 190 + 2 = 268. The wide
// layout, noble days and a guild are set so that the rows and buttons that depend on data appear
// too.
TEST_F(PaneltopTest, RowsComeFirstThenTheButtonsInTheirOrder) {
    for (auto option : PanelOptions) core->options.*option = 1;
    core->options.widescreen = 1;
    core->nobleDaysLeft = 2;
    core->guilds.push_back(GuildInfo{});
    Open();
    EXPECT_EQ(panel->connectionRow, (WindowRect{4, 4, 148, 18}));
    EXPECT_EQ(panel->experienceRow, (WindowRect{4, 22, 148, 18}));
    EXPECT_EQ(panel->capacityRow, (WindowRect{4, 40, 148, 18}));
    EXPECT_EQ(panel->skillPoolRow, (WindowRect{4, 58, 148, 18}));
    EXPECT_EQ(ButtonIds(), (std::vector<uint32_t>{21, 135, 109, 142, 95, 22, 3, 23, 108, 4}));
    EXPECT_EQ(panel->buttons.front()->y, 76);
    EXPECT_EQ(panel->buttons.back()->y, 76 + 9 * 19);
    EXPECT_EQ(panel->buttons.back()->caption, "Logout");
    EXPECT_EQ(panel->height, 76 + 10 * 19 + 2);
    EXPECT_EQ(panel->buttonCount, 10u);
}

// House needs a house, Friends only needs its option, and experience needs the wide layout, so
// only button 22 is made at first.
TEST_F(PaneltopTest, ConditionalButtonsFollowTheirData) {
    core->options.mhouse = core->options.mfriends = 1;
    core->options.widescreen = 0;
    core->options.mexp = 1;
    Open();
    // No noble days, no house, no guild; experience only in the wide layout.
    EXPECT_EQ(ButtonIds(), (std::vector<uint32_t>{22}));
    EXPECT_EQ(panel->experienceRow.h, 0);
    EXPECT_EQ(panel->buttons[0]->caption, "Friends");
    // Refresh rebuilds the buttons from the current data: the house now adds 109 ahead of 22, and
    // with a friend on record the caption becomes the longer one.
    core->hasHouse = 1;
    core->friends.push_back(FriendRecord{1, 1, "Ann", 0, "", 1});
    panel->Refresh();
    EXPECT_EQ(ButtonIds(), (std::vector<uint32_t>{109, 22}));
    EXPECT_EQ(panel->buttons[1]->caption, "Friends & Foes");
}

// The thresholds fall at 100, 200, 300 and 400 ms, each bound belonging to the higher band;
// Moderate and Deficient share skin x 263, and the other bands step by 6.
TEST(PingQuality, TheWordsChangeAtEachHundredMilliseconds) {
    const struct {
        uint32_t ping;
        std::string word;
        int32_t skinX;
    } cases[] = {{0, "Excellent", 251},   {99, "Excellent", 251},   {100, "Good", 257},
                 {199, "Good", 257},      {200, "Moderate", 263},   {300, "Deficient", 263},
                 {399, "Deficient", 263}, {400, "Inadequate", 269}, {60000, "Inadequate", 269}};
    for (const auto& c : cases) {
        EXPECT_EQ(QualityOfPing(c.ping).word, c.word) << c.ping;
        EXPECT_EQ(QualityOfPing(c.ping).skinX, c.skinX) << c.ping;
    }
}

// The values are thousandths, truncated rather than rounded: 99 gives 0.0, not 0.1, and 1234567
// gives 1,234.5 with a thousands separator; the pool text divides by 1000 the same way.
TEST(PanelNumbers, KilogramsAndTheSkillPoolShowOneDecimal) {
    EXPECT_EQ(KilogramText(15500), "15.5");
    EXPECT_EQ(KilogramText(20000), "20.0");
    EXPECT_EQ(KilogramText(99), "0.0");
    EXPECT_EQ(KilogramText(1234567), "1,234.5");
    EXPECT_EQ(SkillPoolText(12345), "12.3");
    EXPECT_EQ(SkillPoolText(0), "0.0");
    EXPECT_EQ(SkillPoolText(100000), "100.0");
}

// Each bound of the ping bands is checked; the tooltip is removed and deleted between cases so
// Tooltip finds the new one.
TEST_F(PaneltopTest, TheConnectionTooltipNamesTheMeanPing) {
    core->options.mping = 1;
    Open();
    for (uint32_t ping : {99u, 100u, 399u, 400u}) {
        core->latency.pingAverage = ping;
        ReleaseOver(panel->connectionRow);
        ASSERT_NE(Tooltip(), nullptr);
        EXPECT_EQ(Tooltip()->title, std::string(QualityOfPing(ping).word) +
                                        " connection ( ping: " + std::to_string(ping) + " )");
        core->RemoveWindow(Tooltip());
        core->DeleteClosedWindows();
    }
}

// The warning line appears only when the weight is strictly above the capacity; 20001 still reads
// 20.0 because the text truncates.
TEST_F(PaneltopTest, TheCapacityTooltipWarnsOnlyAboveTheLimit) {
    core->options.beta_mcap = 1;
    Open();
    core->capacity = 20000;
    const struct {
        uint32_t carried;
        std::string text;
    } cases[] = {{15500, "Capacity:  15.5 / 20.0 kg"},
                 {20000, "Capacity:  20.0 / 20.0 kg"},
                 {20001, "Capacity:  20.0 / 20.0 kg\nWeight limit exceeded"}};
    for (const auto& c : cases) {
        core->carriedWeight = c.carried;
        ReleaseOver(panel->capacityRow);
        ASSERT_NE(Tooltip(), nullptr);
        EXPECT_EQ(Tooltip()->title, c.text);
        core->RemoveWindow(Tooltip());
        core->DeleteClosedWindows();
    }
}

// After two tooltips, three releases follow: on a button, on the 4-pixel margin left of a row, and
// over a row while a trade-select mode is armed. None of them opens a tooltip, so the single check
// at the end covers all three.
TEST_F(PaneltopTest, TooltipsNeedTheRowAndNoArmedInputMode) {
    core->options.beta_mpool = core->options.mlogout = 1;
    core->options.widescreen = core->options.mexp = 1;
    Open();
    core->experience = 1500;
    core->experienceNext = 4000;
    ReleaseOver(panel->experienceRow);
    ASSERT_NE(Tooltip(), nullptr);
    EXPECT_EQ(Tooltip()->title, "Experience:  1500 / 4000");
    core->RemoveWindow(Tooltip());
    ReleaseOver(panel->skillPoolRow);
    ASSERT_NE(Tooltip(), nullptr);
    EXPECT_EQ(Tooltip()->title, "Skill pool");
    core->RemoveWindow(Tooltip());
    // Over a button, on the row's 4-pixel margin, or with a mode armed: nothing.
    const Button* logout = panel->FindButton(ButtonId::Logout);
    panel->OnMouseUp(panel->x + 20, panel->y + logout->y + 5);
    panel->OnMouseUp(panel->x + 2, panel->y + panel->skillPoolRow.y + 5);
    core->inputModes[InputTradeSelect] = 1;
    ReleaseOver(panel->skillPoolRow);
    EXPECT_EQ(Tooltip(), nullptr);
}

// One case of the house warning: noble days left, whether a house is owned, days until rent is
// due, the rent, the bank balance, and the expected warning flag.
struct HouseCase {
    const char* name;
    uint32_t nobleDays;
    uint8_t hasHouse;
    uint8_t daysToDue;
    uint32_t rent, bank;
    uint8_t warning;
};

class HouseWarning : public PaneltopTest, public ::testing::WithParamInterface<HouseCase> {};

// UpdateHouse recomputes the flag from the core's data alone, so the cases set the data after Open
// and call it directly.
TEST_P(HouseWarning, FollowsTheNobleDaysAndTheBank) {
    const HouseCase& c = GetParam();
    Open();
    core->nobleDaysLeft = c.nobleDays;
    core->hasHouse = c.hasHouse;
    core->houseInfo.daysToDue = c.daysToDue;
    core->houseInfo.rent = c.rent;
    core->bankBalance = c.bank;
    panel->UpdateHouse();
    EXPECT_EQ(panel->houseWarning, c.warning);
}

// Traces: no noble days warns even without a house; 3 noble days with rent due in 4 warns, 4 days
// does not; a bank short by 1 warns when rent is due in 4 days but not in 5; a bank equal to the
// rent does not warn.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseWarning,
    ::testing::Values(HouseCase{"NoNobleDays", 0, 0, 0, 0, 0, 1},
                      HouseCase{"NobleWithoutHouse", 3, 0, 9, 900, 0, 0},
                      HouseCase{"NobleEndsBeforeRent", 3, 1, 4, 100, 1000, 1},
                      HouseCase{"NobleLastsToRent", 4, 1, 4, 100, 1000, 0},
                      HouseCase{"BankShortFourDaysAhead", 30, 1, 4, 1001, 1000, 1},
                      HouseCase{"BankShortFiveDaysAhead", 30, 1, 5, 1001, 1000, 0},
                      HouseCase{"BankCoversRent", 30, 1, 2, 1000, 1000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With the warning standing, pressing House opens the house window and also a box that explains
// the warning.
TEST_F(PaneltopTest, HouseWarnsOfTheNobleAccountWhenPressed) {
    core->options.mhouse = 1;
    core->nobleDaysLeft = 3;
    core->hasHouse = 1;
    core->houseInfo.daysToDue = 4;
    Open();
    EXPECT_EQ(panel->houseWarning, 1);
    Press(Paneltop::HouseButton);
    EXPECT_NE(core->FindWindow(WindowType::House), nullptr);
    auto* box = core->Find<Message>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name, "House");
    EXPECT_EQ(box->text, "Your noble account is due to run out before the next rent payment.");
}

// Without a house there is nothing to open, so only the explaining box appears.
TEST_F(PaneltopTest, HouseWithoutAHouseOnlyExplains) {
    core->options.mhouse = 1;
    core->nobleDaysLeft = 3;
    Open();
    Press(Paneltop::HouseButton);
    EXPECT_EQ(core->FindWindow(WindowType::House), nullptr);
    auto* box = core->Find<Message>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "You do currently not have a house. Visit an auctioneer to rent one.");
}

// In combat the press shows a short-lived hint instead of the confirmation box. Once the game is
// halted the fight no longer blocks it, and after both are cleared and the first box removed, a
// new confirmation box opens.
TEST_F(PaneltopTest, LogoutAsksUnlessTheFightForbidsIt) {
    core->options.mlogout = 1;
    Open();
    Fight(true);
    Press(ButtonId::Logout);
    EXPECT_EQ(core->FindWindow(WindowType::Sure), nullptr);
    ASSERT_NE(Tooltip(), nullptr);
    EXPECT_EQ(Tooltip()->title, "You cannot logout while in combat.");
    EXPECT_EQ(Tooltip()->lifetimeMs, 2500);
    EXPECT_EQ(Tooltip()->hintStyle, 1);
    // After the death notice a fight no longer holds the player.
    core->gameHalted = 1;
    Press(ButtonId::Logout);
    auto* box = core->Find<Sure>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->action, Sure::Logout);
    Fight(false);
    core->gameHalted = 0;
    core->RemoveWindow(box);
    Press(ButtonId::Logout);
    EXPECT_NE(core->FindWindow(WindowType::Sure), nullptr);
}

// Two guilds are listed so that the guild button opens both the guild and the invite window; a
// screen and a left column are needed for the friends list to be placed.
TEST_F(PaneltopTest, ButtonsOpenTheirWindows) {
    for (auto option : PanelOptions) core->options.*option = 1;
    core->guilds.push_back(GuildInfo{1, "Order", 0, 0, 0, {}});
    core->guilds.push_back(GuildInfo{2, "Band", 0, 1, 0, {}});
    // The friends button opens the list through the keyboard handler, in the left column when
    // the panel stands in none.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->leftPanel = column;
    Open();
    Press(ButtonId::Settings);
    EXPECT_EQ(Count(WindowType::Settings), 1u);
    // With no attribute points only the character window opens; with points, a second press adds
    // another character window and the attribute window.
    Press(Paneltop::CharacterButton);
    EXPECT_EQ(Count(WindowType::Character), 1u);
    EXPECT_EQ(Count(WindowType::Attribute), 0u);
    core->attributePoints = 2;
    Press(Paneltop::CharacterButton);
    EXPECT_EQ(Count(WindowType::Character), 2u);
    EXPECT_EQ(Count(WindowType::Attribute), 1u);
    // The guide is looked up first.
    Press(Paneltop::GuideButton);
    Press(Paneltop::GuideButton);
    EXPECT_EQ(Count(WindowType::Help), 1u);
    Press(Paneltop::GuildButton);
    EXPECT_EQ(Count(WindowType::Guild), 1u);
    EXPECT_EQ(Count(WindowType::Guildinvite), 1u);
    Press(Paneltop::FriendsButton);
    EXPECT_EQ(Count(WindowType::Friendlist), 1u);
    EXPECT_EQ(panel->FindButton(Paneltop::FriendsButton)->pressed, 0);
    // While the friends list is open its button is disabled.
    panel->Refresh();
    EXPECT_EQ(panel->FindButton(Paneltop::FriendsButton)->enabled, 0);
}

// With no quests the journal box explains and the new-entry mark stays; with one quest the log
// opens and the mark is cleared.
TEST_F(PaneltopTest, TheJournalExplainsAnEmptyJournalAndClearsItsMark) {
    core->options.mjournal = 1;
    Open();
    panel->journalNew = 1;
    Press(Paneltop::JournalButton);
    EXPECT_EQ(core->FindWindow(WindowType::Questlog), nullptr);
    auto* box = core->Find<Message>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "You do not have a journal entry yet. Start exploring!");
    EXPECT_EQ(panel->journalNew, 1);
    core->quests.push_back(QuestRecord{});
    Press(Paneltop::JournalButton);
    EXPECT_NE(core->FindWindow(WindowType::Questlog), nullptr);
    EXPECT_EQ(panel->journalNew, 0);
}

// The recording opener stands in for the browser: pressing the box's Ok button opens its page
// once, and the box closes, so after deleting closed windows no message remains.
TEST_F(PaneltopTest, ReportAndStoreBoxesLinkTheirPagesWithoutABrowser) {
    core->options.mreprt = core->options.mstore = 1;
    Open();
    const struct {
        uint32_t button;
        std::string title, text, caption, page;
    } cases[] = {
        {Paneltop::ReportButton, "Report",
         "Please report bugs, feedback or any ingame problems on Discord.", "Discord",
         DiscordInvite},
        {Paneltop::StoreButton, "Store", "The store requires steam. Go to the steam website.",
         "Steam", SteamStorePage},
    };
    for (const auto& c : cases) {
        openedPages.clear();
        Press(c.button);
        auto* box = core->Find<Message>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->name, c.title);
        EXPECT_EQ(box->text, c.text);
        Button* link = box->FindButton(ButtonId::Ok);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->caption, c.caption);
        box->OnCommand(link);
        EXPECT_EQ(openedPages, (std::vector<std::string>{c.page}));
        core->DeleteClosedWindows();
        EXPECT_EQ(core->FindWindow(WindowType::Message), nullptr);
    }
}

// When the platform is ready the store still needs a pending ticket on the connection; without one
// the box explains how to link the account, with one the store window opens.
TEST_F(PaneltopTest, TheStoreNeedsAnAccountLinkedToSteam) {
    core->options.mstore = 1;
    core->steamReady = 1;
    Open();
    RecordingConnection connection(core.get(), StateGame);
    Press(Paneltop::StoreButton);
    auto* box = core->Find<Message>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text,
              "This account is not authorised with steam.\nLink your account to Steam via the "
              "main screen > Account > Steam.");
    EXPECT_EQ(core->FindWindow(WindowType::Store), nullptr);
    connection.protocol->ticketPending = 1;
    Press(Paneltop::StoreButton);
    EXPECT_NE(core->FindWindow(WindowType::Store), nullptr);
    connection.protocol->ticketPending = 0;
}

// The right-click menu carries one entry per option from code 240 up, each labelled Hide when its
// option is on and Show when it is off; other entries are filtered out by the code test.
TEST_F(PaneltopTest, TheMenuShowsOrHidesEachOptionAndTurningConnectionOffShortensThePanel) {
    core->options.mping = core->options.mlogout = 1;
    Open();
    const int32_t before = panel->height;
    panel->OnRightClick(40, 30);
    auto* menu = core->Find<Action>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, "");
    std::vector<std::string> rows;
    for (const Action::Entry& entry : menu->entries)
        if (entry.code >= 240)
            rows.push_back(std::to_string(entry.code) + " " + entry.label + " " + entry.hint);
    EXPECT_EQ(rows,
              (std::vector<std::string>{
                  "240 Connection Hide", "241 Capacity (beta) Show", "242 Skill pool (beta) Show",
                  "243 Character Show", "244 Journal Show", "245 House Show", "246 Store Show",
                  "247 Friends Show", "248 Settings Show", "249 Guide Show", "250 Report Show"}));
    const auto connection = std::find_if(menu->entries.begin(), menu->entries.end(),
                                         [](const Action::Entry& e) { return e.code == 240; });
    // Execute takes the entry's position, not its code, so the position of code 240 is computed
    // first. Turning Connection off removes its 18-pixel row and moves the first button up to 4.
    menu->Execute(uint32_t(connection - menu->entries.begin()));
    EXPECT_EQ(core->options.mping, 0);
    EXPECT_EQ(panel->connectionRow.h, 0);
    EXPECT_EQ(panel->height, before - 18);
    EXPECT_EQ(panel->buttons.front()->y, 4);
}

// The game screen's strip under the columns, 220 pixels high at the bottom of the client.
class Strip : public Window {
public:
    // Placed at y 380 with height 220, it ends at the bottom of the 800 x 600 screen that the
    // column test creates.
    explicit Strip(Core* core) : Window(core) {
        Build();
        y = 380;
        width = 800;
        height = 220;
    }
};

// The panel is pinned at the column's top and a list sits under it; the column reserves the
// panel's height plus one separator line, so the list starts at full + 1.
TEST_F(PaneltopTest, InAColumnItsHeightChangesOnlyWhenTheColumnMakesRoom) {
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->options.mping = core->options.mlogout = 1;
    core->RemoveWindow(column);
    Window* strip = core->AddWindow(new Strip(core.get()));
    column = static_cast<Panel*>(core->AddWindow(new Panel(core.get(), strip, Panel::Left)));
    column->Place(800, 600);
    panel = new Paneltop(core.get(), column);
    column->Add(panel);
    column->Pin(panel, true);
    core->paneltopWindow = panel;
    auto* below = new Panellist(core.get(), column);
    below->Build();
    column->Add(below);
    const int32_t full = panel->height;
    EXPECT_EQ(panel->y, 0);
    EXPECT_EQ(column->topReserve, full + 1);
    EXPECT_EQ(below->y, full + 1);

    // Dropping the connection row shrinks the panel by 18, and the list and the reserve follow it
    // up: full - 18 + 1 = full - 17.
    core->options.mping = 0;
    panel->Refresh();
    EXPECT_EQ(panel->height, full - 18);
    EXPECT_EQ(panel->minHeight, full - 18);
    EXPECT_EQ(below->y, full - 17);
    EXPECT_EQ(column->topReserve, full - 17);

    // With only the least free room left the column refuses the taller panel.
    // The friends list joins the column under the panel, once.
    core->options.mfriends = 1;
    panel->Refresh();
    Press(Paneltop::FriendsButton);
    Press(Paneltop::FriendsButton);
    EXPECT_EQ(Count(WindowType::Friendlist), 1u);
    ASSERT_EQ(column->normal.size(), 3u);
    EXPECT_EQ(column->normal[2]->typeId, WindowType::Friendlist);
    column->Close(column->normal[2], true);
    core->options.mfriends = 0;
    panel->Refresh();
    ASSERT_EQ(panel->height, full - 18);

    // Grows the list by the column's free height minus the minimum, leaving exactly the minimum
    // free, so the taller panel cannot fit.
    below->SetHeightClamped(below->height + column->GetRect().h - Panel::MinFree);
    ASSERT_EQ(column->GetRect().h, Panel::MinFree);
    core->options.mping = 1;
    panel->Refresh();
    EXPECT_EQ(panel->height, full - 18);
    EXPECT_EQ(below->y, full - 17);
}

// Drawing: the live rows' texts, the highlights and the blink, through the recording driver.
class PaneltopDrawing : public PaneltopTest {
protected:
    // The skin images the panel cuts its bars, frame and buttons from; without them the recording
    // driver would have nothing to draw from.
    void SetUp() override {
        PaneltopTest::SetUp();
        RecordingDriver::Install();
        // The interface skin, which the bars, frames and buttons are cut from.
        core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
        core->render->images[2] = GFX_CreateImage(64, 64, nullptr, 0, 0, 2);
    }
    // The null driver is restored before the base TearDown so later tests do not record into this
    // test's driver.
    void TearDown() override {
        UseNullDriver();
        PaneltopTest::TearDown();
    }
    // Takes once to discard the calls recorded earlier, then records a single frame of the panel.
    std::vector<std::string> DrawLog() {
        RecordingDriver::Take();
        GFX_BeginFrame(nullptr);
        panel->Draw();
        GFX_EndFrame();
        return RecordingDriver::Take();
    }
    std::vector<std::string> RowTexts() { return DrawnTextsIn(DrawLog(), 0xE0E0E0E0); }
    // Whether a drawn call of the log carries the tint.
    static bool Tinted(const std::vector<std::string>& log, const std::string& tint) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& call) {
            return call.find(tint) != std::string::npos;
        });
    }
    // How many calls of the log begin with the text.
    static size_t Starting(const std::vector<std::string>& log, const std::string& begin) {
        return size_t(std::count_if(log.begin(), log.end(), [&](const std::string& call) {
            return call.rfind(begin, 0) == 0;
        }));
    }
    // The tiled bar pieces: x, y, width, then the skin part.
    static std::string Piece(int32_t x, int32_t y, int32_t w, int32_t sx, int32_t sy, int32_t sw) {
        const std::string size = std::to_string(sw) + ",9,";
        return "DrawImagePartTiledGradient(" + std::to_string(x) + "," + std::to_string(y) + "," +
               std::to_string(w) + ",9,0,0," + size + std::to_string(sx) + "," +
               std::to_string(sy) + "," + size;
    }
};

TEST_F(PaneltopDrawing, TheLiveRowsShowTheirTexts) {
    core->options.mping = core->options.beta_mcap = core->options.beta_mpool = 1;
    Open();
    core->latency.pingAverage = 250;
    core->carriedWeight = 15500;
    core->capacity = 20000;
    core->skillPool = 12345;
    const std::vector<std::string> log = DrawLog();
    EXPECT_EQ(DrawnTextsIn(log, 0xE0E0E0E0),
              (std::vector<std::string>{"Moderate", "77 %", "12.3"}));
    // Bars 140 wide at x 8: the connection's all in the quality's colour; 77.5 % of the
    // capacity's and 12.345 % of the pool's filled, the rest empty.
    EXPECT_EQ(Starting(log, Piece(8, 8, 140, 263, 191, 4)), 1u);
    EXPECT_EQ(Starting(log, Piece(8, 26, 108, 275, 191, 4)), 1u);
    EXPECT_EQ(Starting(log, Piece(116, 26, 32, 101, 142, 100)), 1u);
    EXPECT_EQ(Starting(log, Piece(8, 44, 17, 275, 191, 4)), 1u);
    EXPECT_EQ(Starting(log, Piece(25, 44, 123, 101, 142, 100)), 1u);
    // A full pool fills the bar whole.
    core->skillPool = 250000;
    EXPECT_EQ(Starting(DrawLog(), Piece(8, 44, 140, 275, 191, 4)), 1u);
}

// The skinned frame covers the whole panel: its four corner pieces, from (93, 3), (108, 3),
// (93, 18) and (108, 18), stand in the panel's corners.
TEST_F(PaneltopDrawing, TheFrameCoversTheWholePanel) {
    // Two rows make the panel wider than high, so a swapped width and height in the corners would
    // show.
    core->options.mping = core->options.mexp = 1;
    Open();
    RecordingDriver::Take();
    panel->Refresh();
    panel->Paint();
    const std::vector<std::string> log = RecordingDriver::Take();
    // The corner pieces are 3 x 3, so the right and bottom ones start 3 pixels in from the panel's
    // width and height.
    const std::string w = std::to_string(panel->width - 3), h = std::to_string(panel->height - 3);
    ASSERT_NE(panel->width, panel->height);
    for (const std::string& corner : {std::string("DrawImagePart(0,0,93,3,3,3,img:1)"),
                                      "DrawImagePart(" + w + ",0,108,3,3,3,img:1)",
                                      "DrawImagePart(0," + h + ",93,18,3,3,img:1)",
                                      "DrawImagePart(" + w + "," + h + ",108,18,3,3,img:1)"})
        EXPECT_EQ(std::count(log.begin(), log.end(), corner), 1) << corner;
}

// The separator line sits just under the panel, 156 wide. In the wide layout with no left panel
// only that line is dropped and the row text remains; while the test walker runs nothing is drawn
// at all.
TEST_F(PaneltopDrawing, TheWideLayoutWithoutPanelsDropsOnlyTheLineAndTheTestClientAll) {
    core->options.mping = 1;
    Open();
    const std::string line = "DrawImageTiled(0," + std::to_string(panel->height) + ",156,1,";
    EXPECT_EQ(Starting(DrawLog(), line), 1u);
    core->options.widescreen = 1;
    core->options.panel = 0;
    const std::vector<std::string> wide = DrawLog();
    EXPECT_EQ(Starting(wide, "DrawImageTiled("), 0u);
    EXPECT_EQ(DrawnTextsIn(wide, 0xE0E0E0E0), (std::vector<std::string>{"Excellent"}));
    core->testWalker.testing = 1;
    EXPECT_EQ(Starting(DrawLog(), "Draw"), 0u);
}

// A maximum of 0 gives 0 % and draws only the empty part across the whole bar, never a filled
// piece of width 0. The experience row is at y 8 here because the connection row is off.
TEST_F(PaneltopDrawing, AMaximumOfZeroShowsAnEmptyBarAndZeroPercent) {
    core->options.widescreen = core->options.panel = 1;
    core->options.mexp = core->options.beta_mcap = 1;
    Open();
    core->experience = 50;
    core->experienceNext = 0;
    core->carriedWeight = 900;
    core->capacity = 0;
    const std::vector<std::string> log = DrawLog();
    EXPECT_EQ(DrawnTextsIn(log, 0xE0E0E0E0), (std::vector<std::string>{"0 %", "0 %"}));
    EXPECT_EQ(Starting(log, Piece(8, 8, 140, 101, 142, 100)), 1u);
    EXPECT_EQ(Starting(log, Piece(8, 26, 140, 101, 142, 100)), 1u);
    EXPECT_EQ(Starting(log, "DrawImagePartTiledGradient(8,8,0,"), 0u);
}

// One button is tinted 0xC0C0FFC0 from the start; attribute points add the 0xC080F580 tint, and
// the sorted captions compare equal, so tinting does not change what the buttons say.
TEST_F(PaneltopDrawing, HighlightsTintTheirButtons) {
    core->options.mchar = core->options.mguide = 1;
    Open();
    EXPECT_FALSE(Tinted(DrawLog(), "0xC080F580"));
    EXPECT_TRUE(Tinted(DrawLog(), "0xC0C0FFC0"));
    const auto captions = [](const std::vector<std::string>& log) {
        std::vector<std::string> texts;
        for (const DrawnText& text : DrawnTexts(log))
            if (text.text != "\x8A") texts.push_back(text.text);  // not the marks beside them
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    const std::vector<std::string> plain = captions(DrawLog());
    core->attributePoints = 1;
    const std::vector<std::string> lit = DrawLog();
    EXPECT_TRUE(Tinted(lit, "0xC080F580"));
    EXPECT_EQ(captions(lit), plain);  // a tinted button keeps its caption
}

// House is tinted 0xC0FFC0C0 while its warning stands, Report always; Journal 0xC080F580
// while a new entry waits.
TEST_F(PaneltopDrawing, HouseReportAndJournalHighlights) {
    core->options.mhouse = 1;
    core->hasHouse = 1;
    core->nobleDaysLeft = 30;
    // With 30 noble days and the default house data nothing warns; with 0 noble days the warning
    // stands and House is tinted after a refresh.
    Open();
    EXPECT_FALSE(Tinted(DrawLog(), "0xC0FFC0C0"));
    core->nobleDaysLeft = 0;
    panel->Refresh();
    EXPECT_TRUE(Tinted(DrawLog(), "0xC0FFC0C0"));

    core->options.mhouse = 0;
    core->options.mreprt = 1;
    panel->Refresh();
    EXPECT_TRUE(Tinted(DrawLog(), "0xC0FFC0C0"));

    core->options.mreprt = 0;
    core->options.mjournal = 1;
    panel->Refresh();
    EXPECT_FALSE(Tinted(DrawLog(), "0xC080F580"));
    panel->journalNew = 1;
    EXPECT_TRUE(Tinted(DrawLog(), "0xC080F580"));
}

// A 6 x 12 mark (skin 82, 85) stands beside each button at (x + w - 2, y + 8 + 19 i), 18 pixels
// lower under the connection row (not under the other rows); none in the wide layout.
TEST_F(PaneltopDrawing, EachButtonHasItsMarkBesideIt) {
    core->options.mchar = core->options.mjournal = 1;
    Open();
    // Collects every mark drawn from the skin part at (82, 85), 6 x 12.
    const auto marks = [this] {
        std::vector<std::string> found;
        for (const std::string& call : DrawLog())
            if (call.find(",82,85,6,12,img:1)") != std::string::npos) found.push_back(call);
        return found;
    };
    const auto mark = [this](int32_t dy) {
        return "DrawImagePart(" + std::to_string(panel->x + panel->width - 2) + "," +
               std::to_string(panel->y + dy) + ",82,85,6,12,img:1)";
    };
    // Two buttons, so marks at 8 and 8 + 19; with the connection and capacity rows on, both move
    // down only 18, to 26 and 45.
    EXPECT_EQ(marks(), (std::vector<std::string>{mark(8), mark(27)}));
    core->options.mping = 1;
    core->options.beta_mcap = 1;
    panel->Refresh();
    EXPECT_EQ(marks(), (std::vector<std::string>{mark(26), mark(45)}));
    core->options.widescreen = 1;
    EXPECT_TRUE(marks().empty());
}

// Without the halt no blink tint is drawn. After it, the tint shows for the first 500 ms of each
// second: 10499 is lit, 10500 and 10999 are not, and 11000 is lit again.
TEST_F(PaneltopDrawing, AfterTheDeathNoticeLogoutBlinksEverySecond) {
    core->options.mlogout = 1;
    Open();
    core->frameTimeMs = 10000;
    EXPECT_FALSE(Tinted(DrawLog(), "0xC0E08080"));
    core->gameHalted = 1;
    const struct {
        uint64_t at;
        bool lit;
    } cases[] = {{10000, true}, {10499, true}, {10500, false}, {10999, false}, {11000, true}};
    for (const auto& c : cases) {
        core->frameTimeMs = c.at;
        EXPECT_EQ(Tinted(DrawLog(), "0xC0E08080"), c.lit) << c.at;
    }
}

}  // namespace

namespace {

// Leaving the game deletes the windows bottom first: the friends list, opened later, looks for
// the status panel when it goes.
TEST_F(PaneltopTest, AStatusPanelDeletedBeforeTheFriendsListIsNotLookedFor) {
    // A screen and the left column let the friends list open, as in ButtonsOpenTheirWindows.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->options.mfriends = 1;
    core->leftPanel = column;
    Open();
    Press(Paneltop::FriendsButton);
    ASSERT_EQ(Count(WindowType::Friendlist), 1u);
    EXPECT_FALSE(panel->FindButton(Paneltop::FriendsButton)->pressed);
    // Removing the panel clears the core's pointer to it, so the friends list removed afterwards
    // finds no status panel to update.
    core->RemoveWindow(panel);
    EXPECT_EQ(core->paneltopWindow, nullptr);
    core->RemoveWindow(core->FindWindow(WindowType::Friendlist));
    EXPECT_EQ(Count(WindowType::Friendlist), 0u);
}

}  // namespace
