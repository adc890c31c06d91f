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
    const auto menuCodes = [&] {
        Button* tab = box->FindButton(Chatbox::TabBase + ChannelId::Party);
        box->OnRightClick(box->x + tab->x + 5, box->y + tab->y + 5);
        auto* menu = dynamic_cast<Action*>(core->windows.back());
        std::vector<uint32_t> codes;
        if (!menu) return codes;
        EXPECT_EQ(menu->owner, party);
        for (const Action::Entry& entry : menu->entries) codes.push_back(entry.code);
        core->RemoveWindow(menu);
        return codes;
    };
    EXPECT_EQ(menuCodes(), (std::vector<uint32_t>{80, 82}));
    party->SetTabMark(1);
    EXPECT_EQ(box->closeButton->visible, 1);
    party->logging = 1;
    EXPECT_EQ(menuCodes(), (std::vector<uint32_t>{80, 83, 0, 81}));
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
}

}  // namespace
