// The chat boxes over the console: the preset channels and their join requests, the names kept
// for the next game, private conversations, closing with the leave request, the tab strip, the
// tab menu, collapsing, and the channel list window.
#include "windows/game/chatbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/control.h"
#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "support/chatconsole.h"
#include "support/drawntext.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/game/action.h"
#include "windows/game/channel.h"
#include "windows/game/channellist.h"
#include "windows/game/console.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ChatboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = MakeTestCore();
        connection = std::make_unique<RecordingConnection>(core.get(), StateGame);
    }
    void TearDown() override {
        core.reset();
        connection.reset();
    }

    Console* Open(const std::string& preset) {
        core->channelsPreset = preset;
        console = OpenConsole(core.get());
        return console;
    }

    // The requests sent since the last call.
    std::vector<Bytes> Sent() { return connection->SentSinceLastCall(); }

    static std::vector<std::string> Names(const Chatbox* box) {
        std::vector<std::string> names;
        for (const Channel* page : box->channels) names.push_back(page->name);
        return names;
    }

    std::unique_ptr<Core> core;
    std::unique_ptr<RecordingConnection> connection;
    Console* console = nullptr;
};

TEST_F(ChatboxTest, ThePresetJoinsItsChannelsAndNpcGoesToTheSecondBox) {
    Open("World,Help,NPC,Nonsense,World");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{202, 1}, {202, 2}, {202, 4}}));
    EXPECT_EQ(Names(console->mainChatbox), (std::vector<std::string>{"Main", "World", "Help"}));
    EXPECT_EQ(Names(console->secondChatbox), (std::vector<std::string>{"Info", "NPC"}));
    Channel* world = console->FindChannel(ChannelId::World);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->rawLines.size(), 2u);
    EXPECT_EQ(Font::PlainText(world->rawLines[0]), "Welcome to the world channel!");
    EXPECT_EQ(Font::PlainText(console->FindChannel(ChannelId::Main)->rawLines[0]),
              "Welcome to the world of Veltor!");
    EXPECT_EQ(core->chatBox, console->mainChatbox);
    EXPECT_EQ(console->mainChatbox->current, console->FindChannel(ChannelId::Main));
}

// Each standard channel: the box it opens in, its join request and its welcome lines, the first
// in white and the second in grey; joined again it gets neither. The party channel has its own
// line, no request and no close mark.
TEST_F(ChatboxTest, EachStandardChannelOpensWithItsWelcomeLinesAndRequest) {
    const std::string white = MakeColorCode(255, 255, 255, 255);
    const std::string grey = MakeColorCode(224, 224, 224, 224);
    const struct {
        const char* name;
        uint32_t id;
        bool inSecondBox;
        std::vector<Bytes> sent;
        std::vector<std::string> lines;
    } cases[] = {
        {"World",
         1,
         false,
         {{202, 1}},
         {white + "Welcome to the world channel!",
          grey + "Say \"hello\" and feel free to use this channel to discuss anything regarding "
                 "Veltor with players all across the world. Be friendly! Please use only English "
                 "in this channel."}},
        {"Help",
         2,
         false,
         {{202, 2}},
         {white + "Welcome to the help channel!",
          grey + "Use this channel to ask questions regarding Veltor controls, gameplay and any "
                 "technical problems you may be having. This is NOT the place to ask questions "
                 "regarding in-game content (quests, NPCs, creatures, items, etc.); please use "
                 "the world chat channel for such discussions. Please use only English in this "
                 "channel."}},
        {"Trade",
         3,
         false,
         {{202, 3}},
         {white + "Welcome to the trade channel!",
          grey + "Use this channel to advertise any items you are buying or selling, and to see "
                 "what other people are offering. If another player's advert interests you, "
                 "private message them. Please use only English in this channel."}},
        {"Console",
         254,
         false,
         {},
         {white + "Type \"help\" to see what commands you may use in this channel."}},
        {"NPC",
         4,
         true,
         {{202, 4}},
         {white + "All your NPC conversations will be displayed here."}},
        {"Report", 129, true, {}, {white + "Please report bugs on Discord."}},
    };
    Open("");
    Sent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console->mainChatbox->JoinStandardChannel(c.name);
        Chatbox* box = c.inSecondBox ? console->secondChatbox : console->mainChatbox;
        Channel* page = box->FindChannel(c.id);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->name, c.name);
        EXPECT_EQ(page->tabMark, 1);
        EXPECT_EQ(page->rawLines, c.lines);
        EXPECT_EQ(Sent(), c.sent);
        box->JoinStandardChannel(c.name);
        EXPECT_EQ(page->rawLines.size(), c.lines.size());
        EXPECT_TRUE(Sent().empty());
    }
    console->mainChatbox->OpenPartyChannel(ChannelId::Party);
    Channel* party = console->mainChatbox->FindChannel(ChannelId::Party);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->rawLines, std::vector<std::string>{white + "Welcome to the party channel!"});
    EXPECT_EQ(party->tabMark, 0);
    EXPECT_TRUE(Sent().empty());
}

// The fixed buttons of each box, 18 x 16 with their three looks side by side in one skin row
// (normal at x 0, hover at 18, pressed at 36) and the hit rectangle (1, 1, 16, 14): the channel
// list, the jump to the newest line at the bottom (normal layout), the tab arrows (disabled at
// first, their disabled look at x 54), the close button (hidden while Main is shown) and the
// collapse button (normal layout), whose expand look is row 112.
TEST_F(ChatboxTest, TheFixedButtonsStandInTheirPlacesWithTheirLooks) {
    struct Fixed {
        uint32_t id;
        int32_t x, y;  // negative: from the box's right or bottom edge
        int32_t lookY;
        int32_t disabledX, disabledY;  // -1: no disabled look of its own
        bool enabled, visible;
    };
    const std::vector<Fixed> normal = {
        {13, 0, 0, 64, -1, -1, true, true},     {14, 0, -16, 30, -1, -1, true, true},
        {15, 18, 0, 144, 54, 144, false, true}, {16, -54, 0, 128, 54, 128, false, true},
        {9, -18, 0, 80, -1, -1, true, false},   {1, -36, 0, 96, -1, -1, true, true},
    };
    const auto check = [](Chatbox* box, const std::vector<Fixed>& expected) {
        std::vector<uint32_t> ids;
        for (const Button* button : box->buttons)
            if (button->id < Chatbox::TabBase) ids.push_back(button->id);
        std::vector<uint32_t> expectedIds;
        for (const Fixed& fixed : expected) expectedIds.push_back(fixed.id);
        EXPECT_EQ(ids, expectedIds);
        for (const Fixed& fixed : expected) {
            SCOPED_TRACE(fixed.id);
            const Button* button = box->FindButton(fixed.id);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->x, fixed.x < 0 ? box->width + fixed.x : fixed.x);
            EXPECT_EQ(button->y, fixed.y < 0 ? box->height + fixed.y : fixed.y);
            for (const auto& [skin, sx] :
                 {std::pair{&button->normalSkin, 0}, std::pair{&button->hoverSkin, 18},
                  std::pair{&button->pressedSkin, 36}}) {
                EXPECT_EQ(skin->sx, sx);
                EXPECT_EQ(skin->sy, fixed.lookY);
                EXPECT_EQ(skin->width, 18);
                EXPECT_EQ(skin->height, 16);
            }
            if (fixed.disabledX >= 0) {
                EXPECT_EQ(button->disabledSkin.sx, fixed.disabledX);
                EXPECT_EQ(button->disabledSkin.sy, fixed.disabledY);
            }
            EXPECT_EQ(button->hitRect.x, 1);
            EXPECT_EQ(button->hitRect.y, 1);
            EXPECT_EQ(button->hitRect.w, 16);
            EXPECT_EQ(button->hitRect.h, 14);
            EXPECT_EQ(button->enabled, fixed.enabled);
            EXPECT_EQ(button->visible, fixed.visible);
        }
    };
    Open("");
    check(console->mainChatbox, normal);
    check(console->secondChatbox, normal);
    Chatbox* box = console->mainChatbox;
    box->OnCommand(box->collapseButton);
    EXPECT_EQ(box->collapseButton->id, ButtonId::Expand);
    EXPECT_EQ(box->collapseButton->normalSkin.sy, 112);
    EXPECT_EQ(box->collapseButton->pressedSkin.sx, 36);

    // The wide layout has neither the jump nor the collapse button.
    core->options.widescreen = 1;
    Open("");
    std::vector<Fixed> wide;
    for (const Fixed& fixed : normal)
        if (fixed.id != 14 && fixed.id != 1) wide.push_back(fixed);
    Chatbox* wideBox = console->mainChatbox;
    // The wide strip ends after its tabs: the right arrow and the close button follow them.
    wide[2].x = 36 + 54 * int32_t(wideBox->channels.size());
    wide[3].x = 52 + 54 * int32_t(wideBox->channels.size());
    check(wideBox, wide);
    core->options.widescreen = 0;
}

// The box's place over the console (K): the height and top by the experience bar option, the
// main box left and as wide as half the screen beside the second one, or as the console less
// 218 beside a collapsed second box, 54 when collapsed itself; the second box 2 pixels right of
// the main one up to 157 pixels short of the console's right edge.
TEST_F(ChatboxTest, TheBoxesShareTheConsoleByTheBarOptionAndTheirCollapse) {
    const struct {
        const char* name;
        uint8_t bar;
        bool mainCollapsed, secondCollapsed;
    } cases[] = {{"bar", 1, false, false},
                 {"no bar", 0, false, false},
                 {"second collapsed", 1, false, true},
                 {"main collapsed", 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core->options.bar = c.bar;
        Open("");
        Chatbox* main = console->mainChatbox;
        Chatbox* second = console->secondChatbox;
        if (c.secondCollapsed) second->OnCommand(second->collapseButton);
        if (c.mainCollapsed) main->OnCommand(main->collapseButton);
        const WindowRect k = console->GetRect();
        const int32_t top = k.y + (c.bar ? 73 : 25), height = k.h - (c.bar ? 97 : 49);
        int32_t mainWidth = (800 - 2 * k.x) / 2 - 5;
        if (c.secondCollapsed) mainWidth = k.w - 218;
        if (c.mainCollapsed) mainWidth = 54;
        EXPECT_EQ(main->x, k.x + 4);
        EXPECT_EQ(main->y, top);
        EXPECT_EQ(main->width, mainWidth);
        EXPECT_EQ(main->height, height);
        EXPECT_EQ(second->x, main->x + mainWidth + 2);
        EXPECT_EQ(second->y, top);
        EXPECT_EQ(second->width, k.x + k.w - 157 - second->x);
        EXPECT_EQ(second->height, height);
    }
    core->options.bar = 0;
}

// The expanded box paints its scroll strip at the left edge from the atlas: a 3-pixel cap at
// y 30, a 2-pixel piece tiled down to 32 pixels above the bottom and a 3-pixel cap there.
TEST_F(ChatboxTest, TheBoxPaintsTheScrollStripAtItsLeftEdge) {
    Chatbox* box = Open("")->mainChatbox;
    core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
    const auto painted = [&] {
        RecordingDriver::Install();
        box->Refresh();
        box->Paint();
        std::vector<std::string> calls = RecordingDriver::Take();
        UseNullDriver();
        return calls;
    };
    const int32_t h = box->height;
    const std::vector<std::string> strip = {
        "DrawImagePart(0,30,260,227,18,3,img:901)",
        RecordingDriver::SkinTilesLine(0, 33, 18, h - 65, 260, 231, 18, 2, 901),
        "DrawImagePart(0," + std::to_string(h - 32) + ",260,234,18,3,img:901)"};
    std::vector<std::string> calls = painted();
    for (const std::string& call : strip)
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call), 1) << call;
    box->OnCommand(box->collapseButton);
    calls = painted();
    for (const std::string& call : strip)
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call), 0) << call;
}

// The jump button brings the page back to its newest line.
TEST_F(ChatboxTest, TheJumpButtonShowsTheNewestLine) {
    Chatbox* box = Open("")->mainChatbox;
    Channel* main = box->current;
    for (int i = 0; i < 40; ++i) main->AddLine(224, 224, 224, 224, "line");
    main->OnWheel(0, 0, 120);
    main->OnWheel(0, 0, 120);
    ASSERT_EQ(main->scroll->position, 24);
    box->OnCommand(box->jumpButton);
    EXPECT_EQ(main->scroll->position, 0);
}

TEST_F(ChatboxTest, LeavingKeepsTheChatChannelsForTheNextGame) {
    Open("World,Help,NPC");
    console->mainChatbox->OpenChannel(ChannelId::Private, "Bob", 1);
    core->inGame = 1;
    core->LeaveGame();
    EXPECT_EQ(core->channelsPreset, "World,Help,NPC");
}

TEST_F(ChatboxTest, PrivatePagesCountUpAndCloseWithoutARequest) {
    Chatbox* box = Open("World")->mainChatbox;
    Sent();
    ASSERT_TRUE(box->OpenChannel(ChannelId::Private, "Ann", 1));
    ASSERT_TRUE(box->OpenChannel(ChannelId::Private, "Bob", 1));
    EXPECT_FALSE(box->OpenChannel(ChannelId::Private, "Bob", 1));
    Channel* ann = box->FindChannelByIdAndName(ChannelId::Private, "Ann");
    Channel* bob = box->FindChannelByIdAndName(ChannelId::Private, "Bob");
    ASSERT_TRUE(ann && bob);
    EXPECT_EQ(ann->id, 255u);
    EXPECT_EQ(bob->id, 256u);
    EXPECT_EQ(box->FindChannelByIdAndName(ChannelId::World, "Bob"), nullptr);
    box->CloseChannel(ann);
    box->CloseChannel(bob);
    box->CloseChannel(box->FindChannel(ChannelId::World));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{204, 1}}));
    EXPECT_EQ(Names(box), std::vector<std::string>{"Main"});
}

// A player may be called like a standard channel: the private page and the channel are two
// pages, each found by its id and name, whichever opens first. The channel's welcome lines go to
// the channel, and the channel list still offers the channel beside the conversation.
TEST_F(ChatboxTest, APrivatePageAndAChannelOfTheSameNameAreTwoPages) {
    Chatbox* box = Open("Trade")->mainChatbox;
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{202, 3}}));
    EXPECT_TRUE(box->OpenChannel(ChannelId::Private, "Trade", 1));
    EXPECT_FALSE(box->OpenChannel(ChannelId::Private, "Trade", 1));
    box->JoinStandardChannel("Trade");
    EXPECT_TRUE(Sent().empty());
    Channel* trade = box->FindStandardChannel("Trade");
    Channel* trader = box->FindChannelByIdAndName(ChannelId::Private, "Trade");
    ASSERT_TRUE(trade && trader);
    EXPECT_EQ(trade->id, 3u);
    EXPECT_EQ(trader->id, 255u);

    // The conversation first, then the channel.
    ASSERT_TRUE(box->OpenChannel(ChannelId::Private, "Help", 1));
    box->OnCommand(box->listButton);
    auto* list = core->Find<Channellist>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list->items, (std::vector<std::string>{"Console", "Help", "World"}));
    list->OnCommand(list->FindButton(ButtonId::Close));
    box->JoinStandardChannel("Help");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{202, 2}}));
    Channel* help = box->FindStandardChannel("Help");
    Channel* helper = box->FindChannelByIdAndName(ChannelId::Private, "Help");
    ASSERT_TRUE(help && helper);
    EXPECT_EQ(help->id, 2u);
    ASSERT_EQ(help->rawLines.size(), 2u);
    EXPECT_EQ(Font::PlainText(help->rawLines[0]), "Welcome to the help channel!");
    EXPECT_TRUE(helper->rawLines.empty());
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Main", "Trade", "Trade", "Help", "Help"}));
}

TEST_F(ChatboxTest, ClosingTheCurrentPageSelectsItsNeighbour) {
    Chatbox* box = Open("World,Help,Trade")->mainChatbox;
    Channel* help = box->FindChannel(ChannelId::Help);
    box->SelectChannel(help);
    EXPECT_EQ(box->current, help);
    EXPECT_EQ(box->closeButton->visible, 1);
    box->OnCommand(box->closeButton);
    EXPECT_EQ(box->current, box->FindChannel(ChannelId::World));
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Main", "World", "Trade"}));
    // The current page and its scroll bar are windows; the others are not.
    const auto listed = [&](const Window* window) {
        return std::find(core->windows.begin(), core->windows.end(), window) != core->windows.end();
    };
    EXPECT_TRUE(listed(box->current) && listed(box->current->scroll));
    EXPECT_FALSE(listed(box->FindChannel(ChannelId::Trade)));
}

TEST_F(ChatboxTest, ManyTabsEnableTheArrows) {
    Chatbox* box = Open("")->mainChatbox;
    EXPECT_FALSE(box->rightButton->enabled);
    for (const char* name : {"A", "B", "C", "D", "E"})
        box->OpenChannel(ChannelId::Private, name, 1);
    box->width = 300;  // room for (300 + 18) / 54 = 5 slots, three tabs
    box->LayoutTabs();
    EXPECT_TRUE(box->rightButton->enabled);
    EXPECT_FALSE(box->leftButton->enabled);
    const auto visibleTabs = [&] {
        std::vector<uint32_t> ids;
        for (const Button* button : box->buttons)
            if (button->id >= Chatbox::TabBase && button->visible) ids.push_back(button->id);
        return ids;
    };
    EXPECT_EQ(visibleTabs(), (std::vector<uint32_t>{255, 510, 511}));
    box->OnCommand(box->rightButton);
    EXPECT_TRUE(box->leftButton->enabled);
    EXPECT_EQ(visibleTabs(), (std::vector<uint32_t>{510, 511, 512}));
    box->OnCommand(box->leftButton);
    EXPECT_FALSE(box->leftButton->enabled);
    EXPECT_EQ(visibleTabs(), (std::vector<uint32_t>{255, 510, 511}));
}

// On the game screen as entering the game builds it, in either layout and with the tab strip at
// the top or at the bottom, a left click on a tab shows its page, a right click opens its menu
// and the channel-list button opens the list: nothing lies over the strip.
TEST_F(ChatboxTest, TheTabsTakeTheMouseOnTheGameScreen) {
    const struct { uint8_t widescreen, chatbottom; } layouts[] = {{0, 0}, {1, 0}, {1, 1}};
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    Mouse* mouse = core->screen->mouse;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(testing::Message()
                     << "wide " << int(layout.widescreen) << " bottom " << int(layout.chatbottom));
        core->options.widescreen = layout.widescreen;
        core->options.chatbottom = layout.chatbottom;
        core->options.push = 1;
        core->channelsPreset = "World,Help,NPC";
        core->EnterGame();
        auto* opened = dynamic_cast<Console*>(core->consoleWindow);
        ASSERT_NE(opened, nullptr);
        for (Chatbox* box : {opened->mainChatbox, opened->secondChatbox}) {
            if (!box) continue;
            const auto at = [&](const Button* button) {
                return MAKELPARAM(box->x + button->x + 8, box->y + button->y + 8);
            };
            for (Channel* page : std::vector<Channel*>(box->channels)) {
                const Button* tab = box->FindButton(Chatbox::TabBase + page->id);
                ASSERT_TRUE(tab && tab->visible) << page->name;
                mouse->OnLeftDown(0, at(tab));
                mouse->OnLeftUp(0, at(tab));
                EXPECT_EQ(box->current, page) << page->name;
                mouse->OnRightDown(0, at(tab));
                mouse->OnRightUp(0, at(tab));
                auto* menu = dynamic_cast<Action*>(core->windows.back());
                ASSERT_NE(menu, nullptr) << page->name;
                EXPECT_EQ(menu->owner, page);
                core->RemoveWindow(menu);
            }
            mouse->OnLeftDown(0, at(box->listButton));
            mouse->OnLeftUp(0, at(box->listButton));
            Window* list = core->FindWindow(WindowType::Channellist);
            ASSERT_NE(list, nullptr);
            core->RemoveWindow(list);
        }
    }
    core->options.widescreen = core->options.chatbottom = 0;
}

TEST_F(ChatboxTest, ALongNameIsCutOnItsTab) {
    Chatbox* box = Open("")->mainChatbox;
    box->OpenChannel(ChannelId::Private, "Bartholomew", 1);  // 77 px
    box->OpenChannel(ChannelId::Private, "Annabel", 1);      // 49 px
    box->OpenChannel(ChannelId::Private, "Annabe", 1);       // 42 px
    EXPECT_EQ(box->FindButton(Chatbox::TabBase + ChannelId::Private)->caption,
              "Bartho..");  // 42 px
    EXPECT_EQ(box->FindButton(Chatbox::TabBase + ChannelId::Private + 1)->caption, "Annabe..");
    EXPECT_EQ(box->FindButton(Chatbox::TabBase + ChannelId::Private + 2)->caption, "Annabe");
    EXPECT_EQ(box->FindChannel(255)->name, "Bartholomew");
}

TEST_F(ChatboxTest, ThePartyChannelClosesOnlyAfterLeavingTheParty) {
    Chatbox* box = Open("")->mainChatbox;
    box->OpenPartyChannel(ChannelId::Party);
    box->OpenPartyChannel(3);  // no other kind
    Channel* party = box->FindChannel(ChannelId::Party);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Main", "Party"}));
    box->SelectChannel(party);
    EXPECT_EQ(box->closeButton->visible, 0);
    // The menu's rows as "code label", titled with the tab's caption.
    const auto menuRows = [&] {
        Button* tab = box->FindButton(Chatbox::TabBase + ChannelId::Party);
        box->OnRightClick(box->x + tab->x + 5, box->y + tab->y + 5);
        auto* menu = dynamic_cast<Action*>(core->windows.back());
        std::vector<std::string> rows;
        if (!menu) return rows;
        EXPECT_EQ(menu->owner, party);
        EXPECT_EQ(menu->title, "Party");
        for (const Action::Entry& entry : menu->entries)
            rows.push_back(std::to_string(entry.code) + " " + entry.label);
        core->RemoveWindow(menu);
        return rows;
    };
    EXPECT_EQ(menuRows(), (std::vector<std::string>{"80 Clear contents", "82 Enable logging"}));
    party->SetTabMark(1);
    EXPECT_EQ(box->closeButton->visible, 1);
    party->logging = 1;
    EXPECT_EQ(menuRows(), (std::vector<std::string>{"80 Clear contents", "83 Disable logging",
                                                    "0 -", "81 Close channel"}));
    party->logging = 0;
}

TEST_F(ChatboxTest, CollapsedPagesAreDeletedOnce) {
    Console* opened = Open("World,NPC");
    Chatbox* box = opened->mainChatbox;
    box->OnCommand(box->collapseButton);
    EXPECT_TRUE(box->collapsed);
    EXPECT_EQ(box->collapseButton->id, ButtonId::Expand);
    EXPECT_EQ(std::count(core->windows.begin(), core->windows.end(), box->current), 0);
    opened->secondChatbox->OnCommand(opened->secondChatbox->collapseButton);
    // Both cannot be collapsed: the first opens again.
    EXPECT_FALSE(box->collapsed);
    EXPECT_TRUE(opened->secondChatbox->collapsed);
    EXPECT_EQ(std::count(core->windows.begin(), core->windows.end(), box->current), 1);
    core->inGame = 1;
    core->LeaveGame();  // deletes every page once, current or not, collapsed or not
    core->DeleteClosedWindows();
    EXPECT_EQ(core->channelsPreset, "World,NPC");
}

// The tab marks the box draws, each as "x,y" of the tab: a tab in its pressed look tinted
// 0xC080F580 from the skin atlas (logged as img:901).
std::vector<std::string> UnreadMarks(Core* core, Chatbox* box) {
    core->render->GetImage(1) = GFX_CreateImage(4, 4, nullptr, 0, 0, 901);
    RecordingDriver::Install();
    box->Draw();
    std::vector<std::string> marks;
    for (const std::string& call : RecordingDriver::Take()) {
        int x = 0, y = 0;
        if (std::sscanf(call.c_str(), "DrawImagePartTinted(%d,%d,", &x, &y) != 2) continue;
        const std::string place = std::to_string(x) + "," + std::to_string(y);
        if (call == "DrawImagePartTinted(" + place + ",219,285,54,16,0xC080F580,img:901)")
            marks.push_back(place);
    }
    UseNullDriver();
    return marks;
}

std::string TabPlace(Chatbox* box, uint32_t channelId) {
    const Button* tab = box->FindButton(255 + channelId);
    return tab ? std::to_string(box->x + tab->x) + "," + std::to_string(box->y + tab->y) : "none";
}

// A speaker line in a page behind another marks its tab until the tab is selected; the shown
// page and Info in the wide layout get no mark.
struct UnreadCase {
    const char* name;
    uint8_t wide;
    uint32_t page;
    bool selected;
    bool marked;
};

class UnreadTabs : public ChatboxTest, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadTabs, MarkTheTabOfAPageBehindAnother) {
    const UnreadCase& c = GetParam();
    core->options.widescreen = c.wide;
    Chatbox* box = Open("World")->mainChatbox;
    Channel* page = box->FindChannel(c.page);
    ASSERT_NE(page, nullptr);
    if (c.selected) box->SelectTab(box->FindButton(255 + c.page));
    page->AddSpeakerText("Ann", "hello");
    const std::vector<std::string> marked{TabPlace(box, c.page)};
    EXPECT_EQ(UnreadMarks(core.get(), box), c.marked ? marked : std::vector<std::string>{});
    core->options.widescreen = 0;
}

INSTANTIATE_TEST_SUITE_P(
    ChatboxTest, UnreadTabs,
    ::testing::Values(UnreadCase{"APageBehindMain", 0, ChannelId::World, false, true},
                      UnreadCase{"TheShownPage", 0, ChannelId::World, true, false},
                      UnreadCase{"APageBehindMainInTheWideLayout", 1, ChannelId::World, false,
                                 true},
                      UnreadCase{"InfoInTheWideLayout", 1, ChannelId::Info, false, false}),
    [](const ::testing::TestParamInfo<UnreadCase>& info) { return info.param.name; });

// The mark stays from frame to frame until the tab is selected, and does not come back when
// another tab is selected again.
TEST_F(ChatboxTest, TheUnreadMarkLastsUntilTheTabIsSelected) {
    Chatbox* box = Open("World")->mainChatbox;
    box->FindChannel(ChannelId::World)->AddSpeakerText("Ann", "hello");
    const std::vector<std::string> marked{TabPlace(box, ChannelId::World)};
    EXPECT_EQ(UnreadMarks(core.get(), box), marked);
    EXPECT_EQ(UnreadMarks(core.get(), box), marked);
    // The test walker's screen shows no chat box at all.
    core->testWalker.testing = 1;
    EXPECT_TRUE(UnreadMarks(core.get(), box).empty());
    core->testWalker.testing = 0;
    box->SelectTab(box->FindButton(255 + ChannelId::World));
    EXPECT_TRUE(UnreadMarks(core.get(), box).empty());
    box->SelectTab(box->FindButton(255 + ChannelId::Main));
    EXPECT_TRUE(UnreadMarks(core.get(), box).empty());
}

// The texts the box draws that begin as its typing hints do (not its tabs' captions).
std::vector<DrawnText> Hints(Chatbox* box) {
    RecordingDriver::Install();
    box->Draw();
    std::vector<DrawnText> hints;
    for (const DrawnText& text : DrawnTexts(RecordingDriver::Take()))
        if (text.text.rfind("Press", 0) == 0) hints.push_back(text);
    UseNullDriver();
    return hints;
}

// The typing hint of the wide layout's chat box while push-to-talk waits for Enter: the short
// hint below the shown lines (12 x (lines, at most 14, + 2), 4 more past 24) while the chat
// shows, the long one at 24 while it hides, and both 33 above the box's bottom with the console
// at the bottom.
struct TypeHintCase {
    const char* name;
    uint8_t showchat, chatbottom;
    int32_t lines;
    int32_t top;  // from the box's top; -33 from its bottom
    const char* text;
};

class TypeHints : public ChatboxTest, public ::testing::WithParamInterface<TypeHintCase> {};

TEST_P(TypeHints, StandBelowTheLinesOrAtTheBottom) {
    const TypeHintCase& c = GetParam();
    core->options.widescreen = core->options.push = 1;
    core->options.showchat = c.showchat;
    core->options.chatbottom = c.chatbottom;
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    Chatbox* box = Open("")->mainChatbox;
    Channel* main = box->FindChannel(ChannelId::Main);
    main->Clear();
    for (int32_t i = 0; i < c.lines; ++i) main->AddLine(224, 224, 224, 224, "line");
    core->frameTimeMs = 3000;  // a whole number of pulses: the hint at its faintest
    const std::vector<DrawnText> texts = Hints(box);
    const int32_t top = c.top < 0 ? box->height + c.top : c.top;
    EXPECT_EQ(texts, (std::vector<DrawnText>{{box->x + 3, box->y + top, 0x80E0E0E0, c.text}}));
    core->options.widescreen = 0;
}

INSTANTIATE_TEST_SUITE_P(
    ChatboxTest, TypeHints,
    ::testing::Values(TypeHintCase{"NoLines", 1, 0, 0, 24, "Press 'enter' to type."},
                      TypeHintCase{"OneLine", 1, 0, 1, 40, "Press 'enter' to type."},
                      TypeHintCase{"ManyLines", 1, 0, 20, 196, "Press 'enter' to type."},
                      TypeHintCase{"ChatHidden", 0, 0, 3, 24,
                                   "Press 'enter' to type and show channel contents."},
                      TypeHintCase{"AtTheBottom", 1, 1, 3, -33, "Press 'enter' to type."}),
    [](const ::testing::TestParamInfo<TypeHintCase>& info) { return info.param.name; });

// The hint pulses every 1500 ms from its floor of alpha 0x80, up to 64 more, symmetric about the
// middle of the period; it is not drawn while the player types, without push-to-talk, nor in
// the normal layout (the console draws its own there).
TEST_F(ChatboxTest, TheTypeHintPulsesAndGoesWhileTyping) {
    core->options.widescreen = core->options.push = core->options.showchat = 1;
    core->options.chatbottom = 0;
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    Chatbox* box = Open("")->mainChatbox;
    auto alpha = [&](uint64_t ms) -> int64_t {
        core->frameTimeMs = ms;
        const std::vector<DrawnText> texts = Hints(box);
        if (texts.size() != 1 || (texts[0].colour & 0xFFFFFF) != 0xE0E0E0) return -1;
        return int64_t(texts[0].colour >> 24);
    };
    EXPECT_EQ(alpha(1500), 0x80);
    EXPECT_EQ(alpha(3000), 0x80);
    EXPECT_GT(alpha(1500 + 375), 0x80);
    EXPECT_EQ(alpha(1500 + 375), alpha(1500 + 1125));
    EXPECT_GT(alpha(1500 + 750), alpha(1500 + 375));
    EXPECT_LE(alpha(1500 + 750), 0x80 + 64);

    core->screen->control->talkLatch = 1;
    EXPECT_EQ(alpha(1500), -1);
    core->screen->control->talkLatch = 0;
    core->options.push = 0;
    EXPECT_EQ(alpha(1500), -1);
    core->options.push = 1;
    core->options.widescreen = 0;
    EXPECT_EQ(alpha(1500), -1);
}

// In the wide layout the one box offers every standard channel it lacks, NPC too, under the
// title "Channels", and joins NPC itself.
TEST_F(ChatboxTest, TheWideChannelListOffersEveryChannelTheBoxLacks) {
    core->options.widescreen = 1;
    Chatbox* box = Open("World")->mainChatbox;
    Sent();
    box->OnCommand(box->listButton);
    auto* list = core->Find<Channellist>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, "Channels");
    EXPECT_EQ(list->list->items, (std::vector<std::string>{"Console", "Help", "Trade", "NPC"}));
    list->list->selected = 3;
    list->OnCommand(list->FindButton(Channellist::JoinButton));
    EXPECT_NE(box->FindChannel(ChannelId::Npc), nullptr);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{202, 4}}));
    core->options.widescreen = 0;
}

TEST_F(ChatboxTest, TheChannelListOffersWhatTheBoxLacks) {
    Chatbox* box = Open("Help,Trade,World")->mainChatbox;
    Sent();
    box->OnCommand(box->listButton);
    box->OnCommand(box->listButton);  // one at a time
    auto* list = core->Find<Channellist>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::count_if(core->windows.begin(), core->windows.end(),
                            [](Window* w) { return w->typeId == WindowType::Channellist; }),
              1);
    EXPECT_EQ(list->name, "Left Channels");
    EXPECT_EQ(list->list->items, std::vector<std::string>{"Console"});
    list->list->Clear();
    list->OnCommand(list->FindButton(Channellist::JoinButton));  // an empty list: nothing
    EXPECT_EQ(core->FindWindow(WindowType::Channellist), list);
    list->OnCommand(list->FindButton(ButtonId::Close));
    EXPECT_EQ(core->FindWindow(WindowType::Channellist), nullptr);

    box->CloseChannel(box->FindChannel(ChannelId::Trade));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{204, 3}}));
    box->OnCommand(box->listButton);
    list = core->Find<Channellist>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list->items, (std::vector<std::string>{"Console", "Trade"}));
    list->list->selected = 1;
    list->OnCommand(list->FindButton(Channellist::JoinButton));
    EXPECT_EQ(core->FindWindow(WindowType::Channellist), nullptr);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{202, 3}}));
    Channel* trade = box->FindChannel(ChannelId::Trade);
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->rawLines.size(), 2u);

    // The second box offers NPC.
    console->secondChatbox->OnCommand(console->secondChatbox->listButton);
    list = core->Find<Channellist>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, "Right Channels");
    EXPECT_EQ(list->list->items, std::vector<std::string>{"NPC"});
    list->list->selected = 7;  // an index outside the list reads nothing
    list->OnCommand(list->FindButton(Channellist::JoinButton));
    EXPECT_EQ(core->FindWindow(WindowType::Channellist), list);
    list->list->selected = 0;  // the first row joins as any other
    list->OnCommand(list->FindButton(Channellist::JoinButton));
    EXPECT_EQ(core->FindWindow(WindowType::Channellist), nullptr);
    EXPECT_NE(console->secondChatbox->FindChannel(ChannelId::Npc), nullptr);
}

}  // namespace
