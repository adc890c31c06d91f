// The action codes of the popup menu: the requests each code sends, the windows it finds or
// opens, the halted game, a menu whose owner went away, the player's location marker and its
// limit, the greetings, and where a held item is taken to lie.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/mappage.h"
#include "assets/mappart.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/creatureworld.h"
#include "support/mapdata.h"
#include "support/recordingconnection.h"
#include "windows/dialogs/map.h"
#include "windows/dialogs/marker.h"
#include "windows/dialogs/questlog.h"
#include "windows/dialogs/shop.h"
#include "windows/dialogs/spellbook.h"
#include "windows/game/action.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/container.h"
#include "windows/game/friendlist.h"
#include "windows/game/spellbar.h"
#include "windows/guide/help.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/panellist.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/notification.h"
#include "world/paragraph.h"
#include "world/paragraphs.h"
#include "world/spell.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Where the tests open their menus.
constexpr int32_t MenuX = 300, MenuY = 200;
// What the own line in Main starts with before its text.
const std::string Spoken =
    MakeColorCode(255, 255, 255, 255) + "Hero" + MakeColorCode(224, 224, 224, 224) + ": ";

// Four bytes, lowest first: 0x0A0B0C0D becomes 0D 0C 0B 0A, the order the expected requests use
// for ids.
Bytes U32(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// One length byte, then the characters, so Bob becomes 3 'B' 'o' 'b'; the length is cut to a byte,
// so only texts of up to 255 characters are laid out correctly.
Bytes Text(const std::string& text) {
    Bytes bytes{uint8_t(text.size())};
    for (char c : text) bytes.push_back(uint8_t(c));
    return bytes;
}

// Joins request fields in order into one expected payload.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// A window that remembers whether its Close slot ran.
class ClosingChannel : public Channel {
public:
    // A World page on channel 1, made with no parent window.
    explicit ClosingChannel(Core* core) : Channel(core, nullptr, 1, "World", 1) {}
    // Records the call instead of closing, so a test can see whether a code reached Close, and the
    // object can live on the test's stack.
    void Close() override { closed = true; }
    bool closed = false;
};

class ActionCodes : public CreatureWorld {
protected:
    // A recording connection in game state takes every request. The player stands at (100, 100, 7)
    // on a floor that reaches 2 tiles around, and Ally on the next tile is flagged as a player.
    void SetUp() override {
        CreatureWorld::SetUp();
        connection = std::make_unique<RecordingConnection>(core.get(), StateGame);
        FloorAround(100, 100, 2);
        player = SpawnPlayer({100, 100, 7}, "Hero");
        ally = Spawn({101, 100, 7}, "Ally");
        ally->playerFlag = 1;
    }

    void TearDown() override {
        CreatureWorld::TearDown();
        connection.reset();
    }

    // A menu of one row with the code, opened at the menu position and added to the Core.
    Action* Menu(uint32_t code, const std::string& title = "", uint32_t context = 0,
                 Window* owner = nullptr) {
        // The context and owner go straight to the menu, and the codes read the creature id,
        // container or page from them.
        auto* menu = new Action(core.get(), owner, title, context);
        menu->AddEntry(code, "row");
        menu->Open(MenuX, MenuY);
        core->AddWindow(menu);
        return menu;
    }

    void Run(uint32_t code, const std::string& title = "", uint32_t context = 0,
             Window* owner = nullptr) {
        // Runs the menu's only row, index 0.
        Menu(code, title, context, owner)->Execute(0);
    }

    // The requests sent since the last call.
    std::vector<Bytes> Sent() { return connection->SentSinceLastCall(); }

    // The console with its main chat box, as entering the game makes them.
    Chatbox* OpenChat() { return OpenConsole(core.get())->mainChatbox; }

    // An item on the player's tile held as the field or a window would hold it.
    Item* Hold(uint16_t x, uint16_t y, uint8_t z, uint8_t stack) {
        // The torch is stacked on the player's tile, but the drag's use fields get the given
        // place, so a test can make the item seem to lie in a slot or on another tile; the codes
        // read that place, not the tile.
        Tile* tile = world->GetTileXY(100, 100, 7);
        Stack(tile, SampleShape::Torch);
        core->drag.dragTo = tile->things.back();
        core->drag.useItemX = x;
        core->drag.useItemY = y;
        core->drag.useItemZ = z;
        core->drag.useItemIndex = stack;
        return static_cast<Item*>(core->drag.dragTo);
    }

    // Counts the windows of one type, to show that a code opened its window once or not at all.
    size_t Count(uint32_t type) const {
        size_t count = 0;
        for (const Window* window : core->windows) count += window->typeId == type;
        return count;
    }

    std::unique_ptr<RecordingConnection> connection;
    Creature* player = nullptr;
    Creature* ally = nullptr;
};

// Each case runs one menu and reads only the requests it sent: code 32 with id 0x0A0B0C0D sends 65
// followed by 0D 0C 0B 0A, and code 221 sends 227, 4 and the title as a text.
TEST_F(ActionCodes, EachRequestCodeSendsItsRequest) {
    // Id 7 matches the low byte of code 20's context 0x107, so that case sends 86, 7.
    core->AddWindow(new Container(core.get(), nullptr, 7, 4));  // the container stacked below
    const std::string name = "Bob";
    const uint32_t id = 0x0A0B0C0D;
    const struct {
        uint32_t code;
        std::string title;
        uint32_t context;
        std::vector<Bytes> requests;
    } cases[] = {
        {20, "", 0x107, {{86, 7}}},  // the low byte names the container
        {32, "", id, {Join({{65}, U32(id)})}},
        {34, name, 0, {Join({{64}, Text(name), {0}, Text("")})}},
        {37, name, 0, {Join({{172}, Text(name)})}},
        {114, "", id, {Join({{170}, U32(id)})}},
        {115, "", id, {Join({{169}, U32(id)})}},
        {170, "", id, {Join({{169}, U32(id)})}},
        {171, "", id, {Join({{175}, U32(id)})}},
        {173, "", id, {Join({{174}, U32(id)})}},
        {174, "", id, {Join({{171}, U32(id)})}},
        {180, "", id, {Join({{88}, U32(id)})}},
        {221, name, id, {Join({{227, 4}, Text(name)})}},
        {222, "", id, {Join({{227, 5}, U32(id)})}},
        {223, "", id, {Join({{227, 6}, U32(id)})}},
        {224, "", id, {Join({{227, 7}, U32(id), {1}})}},
        {225, "", id, {Join({{227, 7}, U32(id), {2}})}},
        {226, "", id, {Join({{227, 7}, U32(id), {3}})}},
        {228, name, id, {Join({{227, 8}, Text(name)})}},
        {229, name, id, {Join({{227, 9}, Text(name)})}},
        // The creature of the context: attacked, examined, asked to trade.
        {110, "", ally->id, {Join({{51, 0}, U32(ally->id)})}},
        {112, "", ally->id, {Join({{165}, U32(ally->id)})}},
        {102, "", ally->id, {Join({{165}, U32(ally->id)})}},
        {113, "", ally->id, {Join({{88}, U32(ally->id)})}},
        // Without that creature they send nothing.
        {110, "", 999, {}},
        {112, "", 999, {}},
        {113, "", 999, {}},
        // Codes that send nothing: a separator, "Reject trade", gaps of the table and codes past
        // it; the panel codes wait for the panels.
        {0, "", id, {}},
        {181, "", id, {}},
        {1, "", id, {}},
        {5, "", id, {}},
        {227, name, id, {}},
        {251, name, id, {}},
        {0xFFFFFFFF, name, id, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Run(c.code, c.title, c.context);
        EXPECT_EQ(Sent(), c.requests);
    }
    // The pending friend request waits for the server's answer.
    ASSERT_EQ(core->activeConnection->pendingFriends.size(), 1u);
    EXPECT_EQ(core->activeConnection->pendingFriends.front(), name);
}

// Row 1 does not exist in a one-row menu, so Execute runs nothing and sends nothing.
TEST_F(ActionCodes, ARowThatDoesNotExistDoesNothing) {
    Action* menu = Menu(32, "", 7);
    menu->Execute(1);
    EXPECT_TRUE(Sent().empty());
}

// With gameHalted set, every code from 0 to 255 runs with a creature, a held item, targets, the
// chat and windows ready for it to act on, and afterwards nothing has been sent or changed.
TEST_F(ActionCodes, NothingRunsWhileTheGameIsHalted) {
    Chatbox* chat = OpenChat();
    core->AddWindow(new Map(core.get()));
    core->AddWindow(new Shop(core.get(), "Trader", {}, {}));
    core->AddWindow(new Spellbar(core.get()));
    core->AddWindow(new Friendlist(core.get()));
    Hold(100, 100, 7, 0);
    core->targets = {ally};
    core->gameHalted = 1;
    // The options are compared byte for byte afterwards, so a change to any one of them would
    // show.
    const Options options = core->options;
    const size_t windows = core->windows.size();
    // The owning page is never added to the core; it is deleted at the end of the test.
    auto* page = new ClosingChannel(core.get());
    for (uint32_t code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        Action* menu = Menu(code, "Ally", ally->id, page);
        menu->Execute(0);
        // Each menu is removed so the window count can be compared with the count from before.
        core->RemoveWindow(menu);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(std::memcmp(&core->options, &options, sizeof options), 0);
    EXPECT_EQ(core->windows.size(), windows);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(core->targets, std::vector<Creature*>{ally});
    for (uint8_t mode : core->inputModes) EXPECT_EQ(mode, 0);
    EXPECT_EQ(chat->channels.size(), 1u);
    EXPECT_FALSE(page->closed);
    EXPECT_TRUE(Notifications().empty());
    delete page;
}

// Context 256 goes with these tab menus, and the page is the menu's owner.
TEST_F(ActionCodes, TheChatTabCodesActOnTheirPageWhileItIsOpen) {
    Chatbox* chat = OpenChat();
    chat->OpenChannel(1, "World", 1);
    Channel* world = chat->FindChannel(1);
    world->AddLine(255, 255, 255, 255, "hello");

    // Code 82 turns logging on and 83 turns it off, and each tells the player through a
    // notification.
    Run(82, "World", 256, world);
    EXPECT_EQ(world->logging, 1);
    Run(83, "World", 256, world);
    EXPECT_EQ(world->logging, 0);
    EXPECT_EQ(Notifications(),
              (std::vector<std::string>{"0:Logging enabled for 'World' channel. Logs can be "
                                        "found in the folder: logs/World/",
                                        "0:Logging disabled for 'World' channel"}));
    // Code 80 clears the page's stored lines.
    Run(80, "World", 256, world);
    EXPECT_TRUE(world->rawLines.empty());

    ClosingChannel page(core.get());
    // Code 81 calls the owning page's Close.
    Run(81, "World", 256, &page);
    EXPECT_TRUE(page.closed);
}

// "Close channel" of a tab's menu closes the page through its chat box, which tells the server;
// a page that no chat box owns is left as it is.
TEST_F(ActionCodes, CloseChannelClosesThePageThroughItsChatBox) {
    Chatbox* chat = OpenChat();
    chat->OpenChannel(1, "World", 1);
    chat->OpenChannel(7, "Trade", 1);
    const size_t pages = chat->channels.size();
    // Drops the requests sent while opening the channels, so only the close request is compared.
    Sent();
    Run(81, "World", 256, chat->FindChannel(1));
    EXPECT_EQ(chat->FindChannel(1), nullptr);
    EXPECT_NE(chat->FindChannel(7), nullptr);
    EXPECT_EQ(chat->channels.size(), pages - 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Bytes({204, 1})});

    // A second Trade page that the chat box does not hold: closing it sends nothing and leaves the
    // chat box's own Trade page in place.
    Channel page(core.get(), nullptr, 7, "Trade", 1);
    Run(81, "Trade", 256, &page);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(chat->FindChannel(7)->name, "Trade");
}

// Closing a channel clears the owner of the menus made on its page, so their rows later find no
// page and do nothing.
TEST_F(ActionCodes, AChatTabClosedUnderItsMenuIsLeftAlone) {
    Chatbox* chat = OpenChat();
    chat->OpenChannel(1, "World", 1);
    Action* clear = Menu(80, "World", 256, chat->FindChannel(1));
    Action* log = Menu(82, "World", 256, chat->FindChannel(1));
    // The server closes the channel: the page goes while its menus are open.
    chat->CloseChannel(chat->FindChannel(1));
    EXPECT_EQ(clear->owner, nullptr);
    clear->Execute(0);
    log->Execute(0);
    EXPECT_TRUE(Notifications().empty());

    // A page that is closing is left alone as well.
    ClosingChannel page(core.get());
    page.AddLine(255, 255, 255, 255, "kept");
    // State 3 marks a closing window; rows 80 and 81 leave such a page's lines and its Close
    // alone.
    page.state = 3;
    Run(80, "World", 256, &page);
    Run(81, "World", 256, &page);
    EXPECT_EQ(page.rawLines.size(), 1u);
    EXPECT_FALSE(page.closed);
}

// Five greetings, with or without the title's name and with or without an exclamation mark, make
// 20 texts; 300 seeds of rand are expected to reach all of them and nothing else.
TEST_F(ActionCodes, AGreetingIsOneOfTwentyTexts) {
    Chatbox* chat = OpenChat();
    std::set<std::string> expected;
    for (const char* greeting : {"Hi", "Hello", "Hey", "Heya", "Greetings"})
        for (const std::string& name : {std::string(), std::string(" Trader")})
            for (const char* mark : {"", "!"}) expected.insert(greeting + name + mark);

    std::set<std::string> said;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        srand(seed);
        Run(117, "Trader", 7);
        // The Main channel's line starts with the Spoken prefix; the rest of it is the greeting.
        said.insert(chat->FindChannel(ChannelId::Main)->rawLines.back().substr(Spoken.size()));
    }
    EXPECT_EQ(said, expected);

    // Each is the player's line, a speech text over the player and the Main channel's talk.
    const std::string& last = chat->FindChannel(ChannelId::Main)->rawLines.back();
    ASSERT_EQ(last.compare(0, Spoken.size(), Spoken), 0);
    const std::string text = last.substr(Spoken.size());
    EXPECT_EQ(world->paragraphs->Texts().back()->lines.back(), text);
    const std::vector<Bytes> sent = Sent();
    // One talk request per greeting, 60 followed by the text, so 300 runs send 300 requests.
    ASSERT_EQ(sent.size(), 300u);
    EXPECT_EQ(sent.back(), Join({{60}, Text(text)}));

    // Without the player nobody speaks.
    core->player = nullptr;
    Run(117, "Trader", 7);
    EXPECT_TRUE(Sent().empty());
    core->player = player;
}

// For each place x, the three codes send either the slot form, with y's low byte 3 and then z 7,
// or the field form, with x and y less 100 as single bytes and stack index 2. 0xFFF0, 0xFFFE and
// 0xFFFF are slots for all three codes, 0xFFFC only for the look, and the other tested places
// count as the field.
TEST_F(ActionCodes, AHeldItemIsTakenWhereItsPlaceSaysItLies) {
    const uint16_t Torch = SampleShape::Torch;
    const Bytes torch = {uint8_t(Torch), uint8_t(Torch >> 8)};
    const struct {
        uint16_t x;
        bool openedAsSlot;
        bool examinedAsSlot;
    } places[] = {
        {101, false, false},    {0xFFF0, true, true},   {0xFFF1, false, false},
        {0xFFF9, false, false}, {0xFFFA, false, false}, {0xFFFB, false, false},
        {0xFFFC, false, true},  {0xFFFD, false, false}, {0xFFFE, true, true},
        {0xFFFF, true, true},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.x);
        // A slot's container is the low byte of y; on the field y is the tile's.
        const uint16_t y = 0x0103;
        Hold(place.x, y, 7, 2);
        // As bytes, 101 gives dx 1, and 0x0103, which is 259, gives dy 159.
        const uint8_t dx = uint8_t(place.x - 100), dy = uint8_t(y - 100);
        const Bytes slot = {3, 7};
        Run(131, "", 0x0102);
        Run(132);
        Run(133);
        const std::vector<Bytes> sent = Sent();
        ASSERT_EQ(sent.size(), 3u);
        if (place.openedAsSlot) {
            EXPECT_EQ(sent[0], Join({{167, 0}, slot, torch}));
            EXPECT_EQ(sent[1], Join({{80, 0}, slot, torch}));
        } else {
            EXPECT_EQ(sent[0], Join({{166, 0, dx, dy, 2}, torch}));
            EXPECT_EQ(sent[1], Join({{49, 0, dx, dy, 2}, torch}));
        }
        if (place.examinedAsSlot) EXPECT_EQ(sent[2], Join({{164}, slot, torch}));
        else EXPECT_EQ(sent[2], Join({{163, dx, dy, 0, 2}, torch}));

        // The container window and the look's tooltip open where the menu was; a field item's
        // container goes to the container column.
        const PendingOpen open = core->activeConnection->pendingOpens.back();
        EXPECT_EQ(open.x, MenuX);
        EXPECT_EQ(open.y, MenuY);
        // The pending open's kind is 2 for an open from a slot and 0 for one from the field.
        EXPECT_EQ(open.kind, place.openedAsSlot ? 2 : 0);
        EXPECT_EQ(core->activeConnection->pendingLooks.back().x, MenuX);
        EXPECT_EQ(core->activeConnection->pendingLooks.back().y, MenuY);
    }
}

// A held offer at place 0xFFFC is examined with 217, the torch's shape and z 9, and its tooltip is
// due where the menu opened.
TEST_F(ActionCodes, AShopOfferIsExaminedWhereTheMenuWas) {
    Hold(0xFFFC, 253, 9, 0);
    Run(207);
    const Bytes torch = {uint8_t(SampleShape::Torch), uint8_t(SampleShape::Torch >> 8)};
    EXPECT_EQ(Sent(), std::vector<Bytes>{Join({{217}, torch, {9}})});
    ASSERT_EQ(core->activeConnection->pendingLooks.size(), 1u);
    EXPECT_EQ(core->activeConnection->pendingLooks.back().x, MenuX);
}

// "Buy item" (and "Learn ability") drops the held goods entry into the bag: the buy is asked
// first, and the yes moves it there.
TEST_F(ActionCodes, BuyingDropsTheHeldGoodsIntoTheBag) {
    const uint16_t Torch = SampleShape::Torch;
    auto* entry = new ShopEntry(core.get(), Torch, 0, 0, 0, 0, 1, 5, 40, ItemIdle);
    core->AddWindow(new Shop(core.get(), "Bob the trader", {entry}, {}));
    core->drag.dragTo = entry;
    core->drag.useItemX = 0xFFFC;
    core->drag.useItemY = 253;
    core->drag.useItemZ = 0;
    Run(200);
    // The drop place is set before anything is asked.
    EXPECT_EQ(core->drag.dropX, 0xFFFE);
    EXPECT_EQ(core->drag.dropY, 0);
    EXPECT_EQ(core->drag.dropZ, 2);
    auto* question = core->Find<Sure>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->name, "Buying");
    EXPECT_EQ(question->item, entry);
    // Nothing is sent until the question is answered.
    EXPECT_TRUE(Sent().empty());
    question->OnCommand(question->FindButton(ButtonId::Yes));
    // The yes sends 114 with the offer's y 253, two zeros, the drop's z 2 and the torch's shape.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Join({{114, 253, 0, 0, 2}, {uint8_t(Torch), 0}})});

    // Nothing held: nothing is asked or bought.
    core->drag.useItemZ = 9;
    // For the buy, z 9 counts as nothing held, even though the entry is still the drag target.
    const size_t questions = Count(WindowType::Sure);
    Run(200);
    EXPECT_EQ(Count(WindowType::Sure), questions);
    EXPECT_TRUE(Sent().empty());
}

// First with no drag target, then with an item held but no player: none of these codes sends
// anything or leaves a pending open or look.
TEST_F(ActionCodes, WithoutAHeldItemOrThePlayerTheItemCodesSendNothing) {
    for (uint32_t code : {131, 132, 133, 207}) Run(code);
    Hold(101, 101, 7, 0);
    core->player = nullptr;
    for (uint32_t code : {131, 132, 133}) Run(code);
    core->player = player;
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(core->activeConnection->pendingOpens.empty());
    EXPECT_TRUE(core->activeConnection->pendingLooks.empty());
}

// Following the ally stamps its selection time, drops the attack targets and sends 51, 0 with id
// 0. Following again while the player walks a path ends the follow, clears followingPath and sends
// nothing.
TEST_F(ActionCodes, FollowingStartsEndsAndStopsTheAttack) {
    core->targets = {ally};
    // Moves the clock 50 ms past Start, which selectedAt then shows.
    At(50);
    Run(111, "Ally", ally->id);
    EXPECT_EQ(core->followTarget, ally);
    EXPECT_EQ(ally->selectedAt, Start + 50);
    EXPECT_TRUE(core->targets.empty());
    EXPECT_EQ(Sent(), std::vector<Bytes>{Join({{51, 0}, U32(0)})});

    player->followingPath = 1;
    Run(111, "Ally", ally->id);
    EXPECT_EQ(core->followTarget, nullptr);
    EXPECT_EQ(player->followingPath, 0);
    EXPECT_TRUE(Sent().empty());
}

// On a chair the player sits, and the last request is 162, 1; with sitReady set, the same code
// stands the player up with 162, 0. The third run, without readiness set again, sends nothing.
TEST_F(ActionCodes, SittingDownAndStandingUpOnASeat) {
    Stack(world->GetTileXY(100, 100, 7), SampleShape::Chair);
    Run(103, "Hero", player->id);
    EXPECT_EQ(player->seated, 1);
    std::vector<Bytes> sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (Bytes{162, 1}));

    player->sitReady = 1;
    Run(103, "Hero", player->id);
    EXPECT_EQ(player->seated, 0);
    EXPECT_EQ(Sent(), std::vector<Bytes>{(Bytes{162, 0})});

    // Not ready: nothing. Nor does another creature sit down, even on a seat.
    Run(103, "Hero", player->id);
    Stack(world->GetTileXY(101, 100, 7), SampleShape::Chair);
    Run(103, "Ally", ally->id);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ally->seated, 0);
}

// Code 130 arms use-with and the click but not the ability target; code 191 then arms the ability
// target.
TEST_F(ActionCodes, UseWithAndTheAbilityTargetArmTheClick) {
    Run(130);
    EXPECT_EQ(core->inputModes[InputUseWith], 1);
    EXPECT_EQ(core->inputModes[InputClickArmed], 1);
    EXPECT_EQ(core->inputModes[InputSpellTarget], 0);
    Run(191);
    EXPECT_EQ(core->inputModes[InputSpellTarget], 1);
}

// Running each code twice still leaves one window of its type.
TEST_F(ActionCodes, WindowsOpenOnlyWhenAbsent) {
    const struct {
        uint32_t code, type;
    } cases[] = {{33, WindowType::Friendpop},  {36, WindowType::Ignored},
                 {172, WindowType::Partypop},  {220, WindowType::Guildpop},
                 {100, WindowType::Character}, {101, WindowType::Outfit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Run(c.code);
        Run(c.code);
        EXPECT_EQ(Count(c.type), 1u);
    }
}

// Code 50 opens nothing when no map is open, and closes a map that is open.
TEST_F(ActionCodes, TheLargeMapClosesAndNeedsASelectedMapToOpen) {
    Run(50);
    EXPECT_EQ(core->FindWindow(WindowType::Map), nullptr);
    core->AddWindow(new Map(core.get()));
    Run(50);
    EXPECT_EQ(core->FindWindow(WindowType::Map), nullptr);
}

// Without the map window none of these codes changes an option. With it, 56, 58 and 62 flip the
// marker, town and journal options, and 57, 59 and 63 flip them back, so the options end equal to
// their start.
TEST_F(ActionCodes, TheWorldMapCodesNeedTheWorldMap) {
    const Options before = core->options;
    for (uint32_t code : {56, 57, 58, 59, 62, 63}) Run(code);
    EXPECT_EQ(std::memcmp(&core->options, &before, sizeof before), 0);

    auto* map = new Map(core.get());
    core->AddWindow(map);
    for (uint32_t code : {56, 58, 62}) Run(code);
    EXPECT_EQ(core->options.smarkers, before.smarkers ? 0 : 1);
    EXPECT_EQ(core->options.stowns, before.stowns ? 0 : 1);
    EXPECT_EQ(core->options.sjournal, before.sjournal ? 0 : 1);
    for (uint32_t code : {57, 59, 63}) Run(code);
    EXPECT_EQ(std::memcmp(&core->options, &before, sizeof before), 0);

    // Code 52 goes to the smallest zoom and turns following on, 53 goes to the largest zoom, and
    // 51 turns following off.
    Run(52);
    EXPECT_EQ(map->zoom, map->minZoom);
    EXPECT_EQ(map->follow, 1);
    Run(53);
    EXPECT_EQ(map->zoom, map->maxZoom);
    Run(51);
    EXPECT_EQ(map->follow, 0);

    // Code 55 sends 73 with the context's low byte, 7.
    Run(55, "Marker", 0x0107);
    EXPECT_EQ(Sent(), std::vector<Bytes>{(Bytes{73, 7})});

    // Code 54 opens a new marker window at the menu's point; code 60 opens one that edits the
    // marker whose number is the context, 12.
    Run(54);
    Marker* added = core->Find<Marker>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->screenX, uint32_t(MenuX));
    EXPECT_EQ(added->editing, 0);
    core->RemoveWindow(added);
    Run(60, "Marker", 12);
    Marker* edited = core->Find<Marker>();
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->screenY, uint32_t(MenuY));
    EXPECT_EQ(edited->editId, 12);
}

// Contexts 0 and 3 match no quest, so nothing opens and the filter stays; 2 matches Wolves, which
// opens the journal on it with the filter reset to 0.
TEST_F(ActionCodes, AJournalEntryNeedsAQuestOfThatNumber) {
    core->quests.push_back({1, 1, "Rats", {}, 0, {1}});
    core->quests.push_back({2, 1, "Wolves", {}, 0, {2}});
    core->journalFilter = 3;
    for (uint32_t context : {0u, 3u}) Run(64, "", context);
    EXPECT_EQ(core->FindWindow(WindowType::Questlog), nullptr);
    EXPECT_EQ(core->journalFilter, 3u);
    Run(64, "Wolves", 2);
    ASSERT_NE(core->FindWindow(WindowType::Questlog), nullptr);
    EXPECT_EQ(core->journalFilter, 0u);
    EXPECT_EQ(core->journalSelection, "Wolves");

    auto* journal = core->Find<Questlog>();
    // Codes 150 to 155 set the journal's filter to 0 to 5.
    for (uint32_t code = 150; code <= 155; ++code) {
        Run(code);
        EXPECT_EQ(journal->filter, code - 150);
    }
}

TEST_F(ActionCodes, AConditionPastTheEndOfTheListChangesNothing) {
    const size_t count = core->statusEffects.size();
    const uint8_t third = core->statusEffects[3].shown;
    Run(10, "", 0x100 + 3);  // the low byte is the index
    EXPECT_EQ(core->statusEffects[3].shown, third ^ 1);
    std::vector<uint8_t> shown;
    for (const StatusEffect& effect : core->statusEffects) shown.push_back(effect.shown);
    // An index equal to the list's size is past its end and changes no condition, while 0x103
    // above flipped the fourth one.
    Run(10, "", uint32_t(count));
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(core->statusEffects[i].shown, shown[i]);
}

// Each option code flips its one byte between 0 and 1; comparing the whole struct shows that no
// other byte moved.
TEST_F(ActionCodes, OptionCodesFlipTheirByte) {
    const struct {
        uint32_t code;
        uint8_t Options::*option;
    } cases[] = {
        {35, &Options::ofriends},   {65, &Options::inverse},     {240, &Options::mping},
        {241, &Options::beta_mcap}, {242, &Options::beta_mpool}, {243, &Options::mchar},
        {244, &Options::mjournal},  {245, &Options::mhouse},     {246, &Options::mstore},
        {247, &Options::mfriends},  {248, &Options::msetting},   {249, &Options::mguide},
        {250, &Options::mreprt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Options before = core->options;
        Run(c.code);
        Options expected = before;
        expected.*c.option = before.*c.option ? 0 : 1;
        EXPECT_EQ(std::memcmp(&core->options, &expected, sizeof expected), 0);
    }
    // The friends list is measured and painted again.
    auto* list = new Friendlist(core.get());
    core->AddWindow(list);
    core->friends.resize(2);
    // With two friends the list's scroll total is 2 * 13 + 4 = 30, and the list is marked dirty so
    // it is painted again.
    Run(35);
    EXPECT_EQ(list->dirty, 1);
    EXPECT_EQ(list->scrollTotal, 2 * 13 + 4);
}

// The chat has Main and World; the private pages of Bob and Ally make four, and a second run for
// Bob opens no fifth page.
TEST_F(ActionCodes, APrivateChannelOpensOnceAndComesForward) {
    Chatbox* chat = OpenChat();
    chat->OpenChannel(1, "World", 1);
    Run(30, "Bob");
    Run(116, "", ally->id);
    Run(30, "Bob");
    EXPECT_EQ(chat->channels.size(), 4u);
    ASSERT_NE(chat->FindChannelByIdAndName(ChannelId::Private, "Bob"), nullptr);
    EXPECT_EQ(chat->FindChannelByIdAndName(ChannelId::Private, "Bob")->id, ChannelId::Private);
    // The new page is marked on its tab and made the current one.
    EXPECT_EQ(chat->FindChannelByIdAndName(ChannelId::Private, "Bob")->tabMark, 1);
    EXPECT_EQ(chat->current, chat->FindChannelByIdAndName(ChannelId::Private, "Bob"));
    Run(116, "", ally->id);
    EXPECT_EQ(chat->current, chat->FindChannelByIdAndName(ChannelId::Private, "Ally"));
    // The second private page takes the next id, Private + 1.
    EXPECT_EQ(chat->current->id, ChannelId::Private + 1);
}

// Rows of code 40 set the guide's language to the index of the row that ran.
TEST_F(ActionCodes, WindowMethodsOfTheCodes) {
    auto* help = new Help(core.get());
    core->AddWindow(help)->OnOpen();
    auto* menu = new Action(core.get(), nullptr, "", 0);
    menu->AddEntry(40, "English");
    menu->AddEntry(40, "Portuguese");
    core->AddWindow(menu);
    menu->Execute(1);
    EXPECT_EQ(help->languageIndex, 1);
    menu->Execute(0);
    EXPECT_EQ(help->languageIndex, 0);

    auto* key = new ShopEntry(core.get(), 143, 0, 0, 0, 0, 1, 3, 7, ItemIdle);
    core->AddWindow(new Shop(core.get(), "Trader", {}, {key}));
    // The held offer lies at 0xFFFC, 249, 0 with no drag target set; codes 205 and 206 send 219,
    // the key's shape 143, and the values 1 and 3 given to its entry.
    core->drag.useItemX = 0xFFFC, core->drag.useItemY = 249, core->drag.useItemZ = 0;
    Sent();
    Run(205);
    Run(206);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{219, 143, 0, 0, 1}, {219, 143, 0, 0, 3}}));
}

// Code 190 needs the ability bar; with the bar but no usable spell it shows a message and opens no
// book.
TEST_F(ActionCodes, TheAbilitiesBookNeedsALearnedAbility) {
    Run(190, "", 4);
    EXPECT_EQ(core->FindWindow(WindowType::Message), nullptr);  // no ability bar: nothing

    auto* bar = new Spellbar(core.get());
    core->AddWindow(bar);
    Run(190, "", 4);
    auto* message = core->Find<Message>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "You have learned no abilities.");
    EXPECT_EQ(core->Find<Spellbook>(), nullptr);

    Spell learned(core.get(), 1, 0, "Heal", "", "", "");
    learned.usable = true;
    core->spells.push_back(&learned);
    core->barSlot = 0;
    Run(190, "", 4);
    // The book opens for slot 4, which its choice goes to.
    EXPECT_NE(core->Find<Spellbook>(), nullptr);
    EXPECT_EQ(core->barSlot, 4);
    core->spells.clear();

    // Slot 3 holds a used ability, and code 192 with barSlot 3 empties it.
    bar->pages[0][3] = {1, &learned, 0, 0};
    core->barSlot = 3;
    Run(192);
    EXPECT_EQ(bar->pages[0][3].used, 0);
    EXPECT_EQ(bar->SpellAt(3), nullptr);
}

// --- Marking the player's location on the map ---------------------------------------------------

class MarkMyLocation : public MapDriverTest {
protected:
    // Requests are recorded, and the core uses the map driver that the tests select maps with.
    void SetUp() override {
        MapDriverTest::SetUp();
        connection = std::make_unique<RecordingConnection>(core, StateGame);
        StartAsCoresDriver();
    }

    void TearDown() override {
        MapDriverTest::TearDown();
        connection.reset();
    }

    // A Map menu with one row, Mark my location, run at once.
    void Mark() {
        auto* menu = new Action(core, nullptr, "Map", 0);
        menu->AddEntry(61, "Mark my location");
        core->AddWindow(menu);
        menu->Execute(0);
    }

    std::unique_ptr<RecordingConnection> connection;
};

TEST_F(MarkMyLocation, AMarkerIsPlacedWhereThePlayerStands) {
    // The sample world map's part shows the world from (1000, 1000) on a 360 x 240 page; here it
    // is drawn at half size from (20, 10) of the page.
    ASSERT_TRUE(SelectWorld(1101, 1051));
    MapPart& part = *driver->SelectedPart();
    ASSERT_EQ(driver->SelectedPage()->width, 360);
    ASSERT_EQ(driver->SelectedPage()->height, 240);
    ASSERT_EQ(part.worldRect.x0, 1000);
    ASSERT_EQ(part.worldRect.y0, 1000);
    part.pageRect = {20, 10, 180, 130};
    Mark();
    ASSERT_EQ(part.markers.size(), 1u);
    const MapLabel& marker = part.markers[0];
    EXPECT_EQ(marker.id, 1);
    // x: 101 / 360 * 160 + 20 = 64.9; y: 51 / 240 * 120 + 10 - 4 = 31.5; both cut.
    EXPECT_EQ(marker.x, 64);
    EXPECT_EQ(marker.y, 31);
    EXPECT_EQ(marker.icon, 22);
    EXPECT_EQ(marker.text, "Marker");
    // The server hears of it in world coordinates.
    const Bytes expected = Join({{72, 1, 0},
                                 {uint8_t(1064 & 0xFF), uint8_t(1064 >> 8)},
                                 {uint8_t(1031 & 0xFF), uint8_t(1031 >> 8)},
                                 {22},
                                 Text("Marker")});
    // 72 and the marker's id 1 as two bytes, then 1064 and 1031, which are the world origin 1000
    // plus the marker's 64 and 31, then icon 22 and the text.
    EXPECT_EQ(connection->SentPayloads(1), std::vector<Bytes>{expected});
}

// At 500 markers a message shows and nothing is added or sent; once the last marker is removed, a
// new one is added as id 500, read from its request's two id bytes lowest first.
TEST_F(MarkMyLocation, FiveHundredMarkersAreTheLimit) {
    ASSERT_TRUE(SelectWorld(1100, 1050));
    MapPart& part = *driver->SelectedPart();
    for (uint16_t id = 1; id <= 500; ++id) part.markers.push_back({id, 0, 0, 1, "", 0});
    Mark();
    EXPECT_EQ(ShownMessage(), "You've reached the limit of 500 markers.");
    EXPECT_EQ(part.markers.size(), 500u);
    EXPECT_TRUE(connection->SentPayloads().empty());

    part.markers.erase(part.markers.begin() + 499);
    Mark();
    ASSERT_EQ(part.markers.size(), 500u);
    EXPECT_EQ(part.markers.back().id, 500);
    const std::vector<Bytes> sent = connection->SentPayloads(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 72);
    EXPECT_EQ(sent[0][1] | sent[0][2] << 8, 500);
}

// Without a map driver, marking ends the connection with a status reading select map: driver
// error.
TEST_F(MarkMyLocation, WithoutAMapDriverTheConnectionEnds) {
    core->mapDriver = nullptr;
    Mark();
    // The driver is put back before TearDown runs.
    core->mapDriver = driver.get();
    const auto* status = core->Find<Status>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, "select map: driver error");
}

// Both side columns beside a console strip, with panel windows added by the tests.
class PanelCodes : public ActionCodes {
protected:
    // A console strip with a left and a right panel column, set on the core as its two panels.
    void SetUp() override {
        ActionCodes::SetUp();
        strip = core->AddWindow(new Console(core.get()));
        left = new Panel(core.get(), strip, Panel::Left);
        right = new Panel(core.get(), strip, Panel::Right);
        core->leftPanel = core->AddWindow(left);
        core->rightPanel = core->AddWindow(right);
    }

    // A built list window of the given height, added at the end of a column.
    Panellist* Add(Panel* column, int32_t height) {
        auto* window = new Panellist(core.get(), column);
        window->Build();
        window->SetHeight(height);
        column->Add(window);
        return window;
    }

    // The texts of the current and waiting lines of every notification place that is not empty.
    std::vector<std::string> Notices() const {
        std::vector<std::string> texts;
        for (const Notification::Place& place : world->notification->places)
            for (const NotificationLine* line : {&place.current, &place.waiting})
                if (line->state != Notification::StateEmpty) texts.push_back(line->text);
        return texts;
    }

    Window* strip = nullptr;
    Panel* left = nullptr;
    Panel* right = nullptr;
};

// On the right column the scroll bar sits 21 px in from the right edge and the content starts at x
// 0; pinned to the top, the window reserves its 120 px plus 1. Back on the left, the scroll bar
// sits at x 3, the content starts at 18, and the window stands 1 px below the 100 px window above
// it.
TEST_F(PanelCodes, TheRowsOfAPanelWindowMoveAndPinIt) {
    Panellist* first = Add(left, 100);
    Panellist* window = Add(left, 120);
    Run(ActionCode::MoveToOtherPanel, "", 0, window);
    EXPECT_EQ(left->normal, std::vector<Panellist*>{first});
    ASSERT_EQ(right->normal, std::vector<Panellist*>{window});
    EXPECT_EQ(window->panel, right);
    EXPECT_EQ(window->x, right->x);
    EXPECT_EQ(window->scroll->x, window->width - 21);
    EXPECT_EQ(window->contentX, 0);

    Run(ActionCode::PinToBottom, "", 0, window);
    EXPECT_EQ(right->bottom, std::vector<Panellist*>{window});
    Run(ActionCode::Unpin, "", 0, window);
    EXPECT_EQ(right->normal, std::vector<Panellist*>{window});
    Run(ActionCode::PinToTop, "", 0, window);
    EXPECT_TRUE(window->pinned);
    EXPECT_EQ(right->topReserve, 121);

    // Back to the left: the scroll bar goes to the left edge and the content makes room for it.
    Run(ActionCode::Unpin, "", 0, window);
    Run(ActionCode::MoveToOtherPanel, "", 0, window);
    EXPECT_EQ(window->panel, left);
    EXPECT_EQ(window->scroll->x, 3);
    EXPECT_EQ(window->contentX, 18);
    EXPECT_EQ(window->y, 101);
}

// The right column is filled so that 101 px stay free, so a 150 px window of fixed height does not
// fit and a notice says so; collapsed, it needs only its title band and moves.
TEST_F(PanelCodes, AWindowOfFixedHeightMovesOnlyWhereItFits) {
    Add(right, right->height - 100 - 1)->resizable = 0;
    Panellist* window = Add(left, 150);
    window->resizable = 0;
    Run(ActionCode::MoveToOtherPanel, "", 0, window);
    EXPECT_EQ(window->panel, left);
    EXPECT_EQ(Notices(), std::vector<std::string>{"Not enough space move to panel."});

    // Collapsed it needs only its title band.
    window->ToggleMinimise(nullptr);
    Run(ActionCode::MoveToOtherPanel, "", 0, window);
    EXPECT_EQ(window->panel, right);
}

// A list window in no column, the strip, and a menu with no owner: the panel codes change nothing
// for any of them.
TEST_F(PanelCodes, PanelCodesNeedAPanelWindowInAColumn) {
    auto* loose = new Panellist(core.get());
    loose->Build();
    core->AddWindow(loose);
    for (uint32_t code : {ActionCode::MoveToOtherPanel, ActionCode::PinToTop,
                          ActionCode::PinToBottom, ActionCode::Unpin}) {
        Run(code, "", 0, loose);
        Run(code, "", 0, strip);
        Run(code);
    }
    EXPECT_FALSE(loose->pinned);
    EXPECT_TRUE(left->normal.empty());
    EXPECT_TRUE(right->normal.empty());
}

// Closing the other list window sends nothing; the container's Close button sends 84 with
// container id 7 and leaves the column with no normal windows.
TEST_F(PanelCodes, AContainerClosedInItsColumnTellsTheServer) {
    auto* container = new Container(core.get(), right, 7, 0, 0, 8, "bag", {});
    right->Add(container);
    Panellist* other = Add(right, 100);
    EXPECT_TRUE(Sent().empty());
    right->Close(other, true);
    EXPECT_TRUE(Sent().empty());
    container->OnCommand(container->FindButton(ButtonId::Close));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Bytes{84, 7}}));
    EXPECT_TRUE(right->normal.empty());
}

}  // namespace
