// What every window class shares: the type id of the catalogue, the close button at the right
// edge of the title bar where the window has one, a surface at least as large as the window
// where it has one (a scroll bar is drawn by its owner and has none), and, with the sample fonts,
// text that stays inside the window, inside its clip and off its input boxes. Every new window
// class joins the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/gfxcore.h"
#include "driver/gfxdriver.h"
#include "render/font.h"
#include "render/render.h"
#include "support/packbytes.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/dialogs/attribute.h"
#include "windows/dialogs/bank.h"
#include "windows/dialogs/bidding.h"
#include "windows/dialogs/book.h"
#include "windows/dialogs/brew.h"
#include "windows/dialogs/character.h"
#include "windows/dialogs/friendpop.h"
#include "windows/dialogs/guild.h"
#include "windows/dialogs/guildfound.h"
#include "windows/dialogs/guildinvite.h"
#include "windows/dialogs/guildpop.h"
#include "windows/dialogs/house.h"
#include "windows/dialogs/ignored.h"
#include "windows/dialogs/look.h"
#include "windows/dialogs/map.h"
#include "windows/dialogs/marker.h"
#include "windows/dialogs/outfit.h"
#include "windows/dialogs/partypop.h"
#include "windows/dialogs/questlog.h"
#include "windows/dialogs/rental.h"
#include "windows/dialogs/shop.h"
#include "windows/dialogs/spellbook.h"
#include "windows/dialogs/split.h"
#include "windows/dialogs/store.h"
#include "windows/dialogs/trade.h"
#include "windows/front/account.h"
#include "windows/front/avatars.h"
#include "windows/front/consoles.h"
#include "windows/front/controls.h"
#include "windows/front/controlsfunction.h"
#include "windows/front/controlshotkey.h"
#include "windows/front/controlsmove.h"
#include "windows/front/crash.h"
#include "windows/front/create.h"
#include "windows/front/desktop.h"
#include "windows/front/general.h"
#include "windows/front/generalesthetics.h"
#include "windows/front/generalgameplay.h"
#include "windows/front/generalinterface.h"
#include "windows/front/generalmiscellaneous.h"
#include "windows/front/info.h"
#include "windows/front/link.h"
#include "windows/front/login.h"
#include "windows/front/lost.h"
#include "windows/front/networks.h"
#include "windows/front/new.h"
#include "windows/front/password.h"
#include "windows/front/settings.h"
#include "windows/front/suspend.h"
#include "windows/front/video.h"
#include "windows/game/action.h"
#include "windows/game/channel.h"
#include "windows/game/channellist.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/container.h"
#include "windows/game/equipment.h"
#include "windows/game/field.h"
#include "windows/game/friendlist.h"
#include "windows/game/padding.h"
#include "windows/game/panelmap.h"
#include "windows/game/paneltop.h"
#include "windows/game/partylist.h"
#include "windows/game/spellbar.h"
#include "windows/guide/help.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/dialog.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/panellist.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

// One row of the window class table: how to build one window for the tests and what the
// shared-rules test may expect of it. The fields are set by position in the table, so a row that
// sets a later field, such as fixedSurface, must also spell out hasSurface before it.
struct WindowClass {
    // The name is shown by SCOPED_TRACE. It is also the key into DescribedLayouts, so renaming a
    // row quietly drops it from the layout test until the layout map is renamed to match. The
    // descriptor test then reports the missing layout.
    std::string name;
    // Compared with the built window's typeId. It is also the key into FlagsOfTheParts, and the
    // descriptor test uses it to pick candidate rows for a descriptor, so two rows may share it.
    uint32_t typeId;
    // Used only when ownCloseButton is false. When true, the close button must sit at width - 21,
    // 3. When false, the window must have no button with the close id at all.
    bool hasCloseButton;
    // Called once per test and per row, and the window it returns is handed to core->AddWindow by
    // the caller. Factories that change a Core field to reach a case put it back before returning,
    // so later rows are built with the field as MakeTestCore left it.
    std::function<Window*(Core*, Window* owner)> make;
    // When false and fixedSurface has no width, the window must have no surface. When true, the
    // surface must be larger than the window and a multiple of 64 on each side.
    bool hasSurface = true;
    // A surface of its own fixed size rather than one rounded up from the window's.
    WindowRect fixedSurface = {0, 0, 0, 0};
    // A close button placed by the window's own layout: the chat box's closes its current page.
    bool ownCloseButton = false;
};

// A side column beside the owner, in the window list, for the panel windows built in one.
Panel* AddColumn(Core* core, Window* owner, int32_t side) {
    // The column is added to the core's window list before the window built in it, so it is also
    // among the windows the text test takes from the tail of that list and checks.
    auto* column = new Panel(core, owner, side);
    core->AddWindow(column);
    return column;
}

// A panel window added to a new column beside the owner, as the game screen adds them.
template <typename W>
Window* InColumn(Core* core, Window* owner, int32_t side) {
    Panel* column = AddColumn(core, owner, side);
    auto* window = new W(core, column);
    // The check is made on the built window's runtime typeId. Only a window whose type is
    // Panellist has Build called here. The other types are inserted as their constructor left
    // them.
    if (window->typeId == WindowType::Panellist) window->Build();
    column->Insert(window);
    return window;
}

// The owner every factory receives: built first in each test, then placed at (40, 40) with a size
// of 400 x 300. The geometry is set after Build, so these values are the ones that stand.
class Owner : public Window {
public:
    // Build runs before the position and size are assigned. Moving these assignments above it
    // would leave them open to being reset by Build.
    explicit Owner(Core* core) : Window(core) {
        Build();
        x = 40;
        y = 40;
        width = 400;
        height = 300;
    }
};

// Built on the first call and shared by all four tests. The lambdas capture nothing, so each test
// can run them again against its own fresh Core.
const std::vector<WindowClass>& WindowClasses() {
    static const std::vector<WindowClass> classes = {
        {"Message", WindowType::Message, true,
         [](Core* core, Window*) {
             // The text holds a line break, so the box is sized by two lines of text. Its
             // described layout gives a size of 0, which the layout test checks only as greater
             // than 64 by 108.
             return new Message(core, "Title", "A text\nof two lines.", 0);
         }},
        {"Status", WindowType::Status, true,
         [](Core* core, Window*) { return new Status(core, "Veltor", "A notice.", 0); }},
        {"Status (connecting)", WindowType::Status, true,
         [](Core* core, Window*) {
             // The last argument differs from the plain status row. The described layout expects a
             // "cancel" button with id 34 where the plain row has "ok".
             return new Status(core, "Connecting", "Trying to connect to the server", 2);
         }},
        {"Status (Discord)", WindowType::Status, true,
         [](Core* core, Window*) { return new Status(core, "Veltor", "Join us on Discord.", 0); }},
        {"Sure", WindowType::Sure, true,
         [](Core* core, Window*) { return new Sure(core, "Logout", "Leave?", Sure::Logout); }},
        {"Sure (item grid)", WindowType::Sure, true,
         [](Core* core, Window*) {
             // The Core field is raised only around the constructor and set back to 1 before the
             // box is returned. Any later row is therefore built with it at 1.
             core->drag.moveMultiplier = 12;
             Window* box = new Sure(core, "Buying", "Buy?", Sure::Buy, nullptr, 0);
             core->drag.moveMultiplier = 1;
             return box;
         }},
        {"Input", WindowType::Input, false,
         [](Core* core, Window* owner) {
             // The rectangle is an offset from the owner. ExpectTextInside adds the owner's x and
             // y to offsetX and offsetY to find where the box lands on screen.
             return new Input(core, owner, 64, {10, 30, 150, 18}, 0, 0);
         }},
        {"Input (pre-filled)", WindowType::Input, false,
         [](Core* core, Window* owner) {
             // A box 63 wide, pre-filled with five characters, against a limit of 8.
             return new Input(core, owner, 8, {10, 30, 63, 18}, "12345", 0, 1);
         }},
        {"Input (name)", WindowType::Input, false,
         [](Core* core, Window* owner) {
             // Built through the constructor that takes no initial text, unlike the pre-filled row
             // above.
             return new Input(core, owner, 20, {10, 60, 64, 18}, 1);
         }},
        {"Input (key binding)", WindowType::Input, false,
         [](Core* core, Window* owner) {
             // Built through the static KeyBinding factory, not a constructor, with "W" as its
             // text.
             return Input::KeyBinding(core, owner, 224, {10, 90, 40, 18}, "W", 3);
         }},
        {"List", WindowType::List, false,
         [](Core* core, Window* owner) {
             // Two items in a list 64 high, one added with a value and one without.
             auto* list = new List(core, owner, 10, 120, 150, 64);
             list->AddItem("Admin");
             list->AddItemValue("Bob", 1);
             return list;
         }},
        {"List (with a scroll bar)", WindowType::List, false,
         [](Core* core, Window* owner) {
             // Four items in a list only 40 high. When the list has a scroll bar, the text test
             // checks its glyphs only across, since rows may be cut at the top and bottom.
             auto* list = new List(core, owner, 10, 120, 150, 40);
             for (const char* name : {"Admin", "Bob", "Carl", "Dora"}) list->AddItem(name);
             return list;
         }},
        {"List (rows)", WindowType::List, false,
         [](Core* core, Window* owner) {
             auto* list = new List(core, owner, 10, 120, 200, 60);
             // Row mode is set before any row is added. The same ListRow value is then passed
             // twice, giving two rows with identical text, detail and option id.
             list->mode = List::RowMode;
             ListRow row;
             row.kind = 2;
             row.text = "Push to talk";
             row.detail = "Hold a key to speak.";
             row.optionId = 45;
             list->AddRow(row);
             list->AddRow(row);
             return list;
         }},
        {"Avatars", WindowType::Avatars, true,
         [](Core* core, Window*) {
             // The list of avatars is set after construction, with a single entry that has only a
             // name.
             auto* avatars = new Avatars(core);
             AvatarEntry entry;
             entry.name = "Aria";
             avatars->SetAvatarList({entry});
             return avatars;
         }},
        {"Avatars (noble, with a scroll bar)", WindowType::Avatars, true,
         [](Core* core, Window*) {
             // Raised only for the constructor and reset to 0 afterwards. The described layout for
             // this row is 269 high against 249 for the plain row.
             core->nobleDaysLeft = 3;
             auto* avatars = new Avatars(core);
             core->nobleDaysLeft = 0;
             // Fifteen default-constructed entries, enough to need the scroll bar named in the
             // row.
             avatars->SetAvatarList(std::vector<AvatarEntry>(15));
             return avatars;
         }},
        {"Create", WindowType::Create, true, [](Core* core, Window*) { return new Create(core); }},
        {"Crash", WindowType::Crash, true, [](Core* core, Window*) { return new Crash(core); }},
        {"Suspend", WindowType::Suspend, true,
         [](Core* core, Window*) { return new Suspend(core); }},
        {"Scroll", WindowType::Scroll, false,
         [](Core* core, Window* owner) {
             // A scroll bar is drawn by its owner, so the row passes false for hasSurface. The
             // shared-rules test then requires a null surface.
             return new Scroll(core, owner, 300, 20, 200, 100, 400, 12, 1);
         },
         false},
        {"Scroll (horizontal)", WindowType::Scroll, false,
         [](Core* core, Window* owner) {
             // Differs from the row above only in its position and last argument, as the row's
             // name sets horizontal against vertical.
             return new Scroll(core, owner, 20, 250, 200, 100, 400, 12, 0);
         },
         false},
        {"Desktop", WindowType::Desktop, false,
         [](Core* core, Window*) { return new Desktop(core); }, false},
        {"Account", WindowType::Account, true,
         [](Core* core, Window*) { return new Account(core); }},
        {"Login", WindowType::Login, true, [](Core* core, Window*) { return new Login(core); }},
        {"New", WindowType::New, true, [](Core* core, Window*) { return new New(core); }},
        {"Lost", WindowType::Lost, true, [](Core* core, Window*) { return new Lost(core); }},
        {"Password", WindowType::Password, true,
         [](Core* core, Window*) { return new Password(core); }},
        {"Link", WindowType::Link, true, [](Core* core, Window*) { return new Link(core); }},
        {"Settings", WindowType::Settings, true,
         [](Core* core, Window*) { return new Settings(core); }},
        {"General", WindowType::General, true,
         [](Core* core, Window*) { return new General(core); }},
        {"Consoles", WindowType::Consoles, true,
         [](Core* core, Window*) { return new Consoles(core); }},
        {"Info", WindowType::Info, true, [](Core* core, Window*) { return new Info(core); }},
        {"Networks", WindowType::Networks, true,
         [](Core* core, Window*) { return new Networks(core); }},
        {"Video", WindowType::Video, true, [](Core* core, Window*) { return new Video(core); }},
        {"GeneralInterface", WindowType::GeneralInterface, true,
         [](Core* core, Window*) { return new GeneralInterface(core); }},
        {"GeneralGameplay", WindowType::GeneralGameplay, true,
         [](Core* core, Window*) { return new GeneralGameplay(core); }},
        {"GeneralEsthetics", WindowType::GeneralEsthetics, true,
         [](Core* core, Window*) { return new GeneralEsthetics(core); }},
        {"GeneralMiscellaneous", WindowType::GeneralMiscellaneous, true,
         [](Core* core, Window*) { return new GeneralMiscellaneous(core); }},
        {"Controls", WindowType::Controls, true,
         [](Core* core, Window*) { return new Controls(core); }},
        {"ControlsMove", WindowType::ControlsMove, true,
         [](Core* core, Window*) { return new ControlsMove(core); }},
        {"ControlsHotkey", WindowType::ControlsHotkey, true,
         [](Core* core, Window*) { return new ControlsHotkey(core); }},
        {"ControlsFunction", WindowType::ControlsFunction, true,
         [](Core* core, Window*) { return new ControlsFunction(core); }},
        {"Map", WindowType::Map, true, [](Core* core, Window*) { return new Map(core); }},
        {"Marker", WindowType::Marker, true,
         [](Core* core, Window*) { return new Marker(core, 100, 100); }},
        {"Questlog", WindowType::Questlog, true,
         [](Core* core, Window*) { return new Questlog(core); }},
        {"Help", WindowType::Help, true,
         [](Core* core, Window*) {
             auto* guide = new Help(core);
             // OnOpen is called here, before the window is added. The text test therefore skips
             // its own OnOpen call for Help.
             guide->OnOpen();
             return guide;
         }},
        {"Padding", WindowType::Padding, false,
         [](Core* core, Window* owner) { return new Padding(core, owner); }, false},
        {"Field",
         WindowType::Field,
         false,
         [](Core* core, Window*) { return new Field(core, nullptr); },
         true,
         {0, 0, Field::SurfaceWidth, Field::SurfaceHeight}},
        {"Paneltop (without a column)", WindowType::Paneltop, false,
         [](Core* core, Window*) { return new Paneltop(core, nullptr); }},
        {"Action", WindowType::Action, false,
         [](Core* core, Window* owner) {
             // The menu's entries are added before Open, which is given the screen point (300,
             // 200).
             auto* menu = new Action(core, owner, "Chest", 0);
             // The only entry added with a hint as well as a caption, so both strings go through
             // the text test.
             menu->AddEntryWithHint(ActionCode::OpenItem, "Open..", "RMB");
             menu->AddEntry(ActionCode::ExamineItem, "Examine");
             menu->Open(300, 200);
             return menu;
         }},
        {"Panel (left)", WindowType::PanelLeft, false,
         [](Core* core, Window* owner) { return new Panel(core, owner, Panel::Left); }},
        {"Panel (right)", WindowType::PanelRight, false,
         [](Core* core, Window* owner) { return new Panel(core, owner, Panel::Right); }},
        {"Panellist", WindowType::Panellist, true,
         [](Core* core, Window* owner) { return InColumn<Panellist>(core, owner, Panel::Left); }},
        {"Panellist (collapsed)", WindowType::Panellist, true,
         [](Core* core, Window* owner) {
             // Built in a right-hand column. The cast is needed to reach ToggleMinimise, which is
             // called with no button.
             auto* window = static_cast<Panellist*>(InColumn<Panellist>(core, owner, Panel::Right));
             window->ToggleMinimise(nullptr);
             return window;
         }},
        {"Container (restored)", WindowType::Container, true,
         [](Core* core, Window* owner) {
             // The column is made first so that the container can take it as its owner, and the
             // container is then inserted into it.
             Panel* column = AddColumn(core, owner, Panel::Left);
             auto* window = new Container(core, column, 4, 8);
             column->Insert(window);
             return window;
         }},
        {"Container", WindowType::Container, true,
         [](Core* core, Window* owner) {
             Panel* column = AddColumn(core, owner, Panel::Right);
             // One item in the bag. The constructor's arguments give it a title long enough to
             // test the text check against the window's width.
             std::vector<Item*> items{new Item(core, 0, 0, 0, 0, 0, 1, ItemIdle)};
             auto* window = new Container(core, column, 5, 0, 1, 8, "a bag of many things", items);
             column->Insert(window);
             return window;
         }},
        {"Container (loot)", WindowType::Container, false,
         [](Core* core, Window*) {
             std::vector<Item*> items{new Item(core, 0, 0, 0, 0, 0, 1, ItemIdle),
                                      new Item(core, 0, 0, 0, 0, 0, 1, ItemIdle)};
             // Built with no column and placed by SetGeometry, and the row expects no close
             // button.
             auto* window = new Container(core, nullptr, 6, 0, 0, 2, "loot", items);
             window->SetGeometry(200, 150);
             return window;
         }},
        {"Shop", WindowType::Shop, true,
         [](Core* core, Window*) { return new Shop(core, "Trader", {}, {}); }},
        {"Store", WindowType::Store, true, [](Core* core, Window*) { return new Store(core); }},
        {"Trade", WindowType::Trade, true,
         [](Core* core, Window*) { return new Trade(core, "Bob"); }},
        {"Bank", WindowType::Bank, true,
         [](Core* core, Window*) { return new Bank(core, "Bank"); }},
        {"Brew", WindowType::Brew, true, [](Core* core, Window*) { return new Brew(core); }},
        {"Craft", WindowType::Craft, true, [](Core* core, Window*) { return new Craft(core); }},
        {"Equipment", WindowType::Equipment, false,
         [](Core* core, Window* owner) { return new Equipment(core, owner); }},
        {"Equipment (in a column)", WindowType::Equipment, false,
         [](Core* core, Window* owner) { return InColumn<Equipment>(core, owner, Panel::Right); }},
        {"Spellbar", WindowType::Spellbar, false,
         [](Core* core, Window* owner) { return InColumn<Spellbar>(core, owner, Panel::Left); }},
        {"Spellbar (strip)", WindowType::Spellbar, false,
         [](Core* core, Window* owner) { return new Spellbar(core, owner); }},
        {"Look", WindowType::Look, false,
         [](Core* core, Window*) {
             // One entry in each of the first two lists and none in the third, then the trailing
             // numbers passed as they stand.
             return new Look(core, "Sword", "A sharp blade.", {{1, "12"}}, {{4, "+2"}}, {}, 0, 100,
                             100, 0);
         }},
        {"Split", WindowType::Split, true,
         [](Core* core, Window*) {
             // The split needs a stack that sits in a window, so an Equipment is added to the core
             // first and given the stack in slot 0. That Equipment follows the split into the
             // window list, so the text test checks it as well.
             auto* equipment = static_cast<Equipment*>(core->AddWindow(new Equipment(core)));
             auto* stack = new Item(core, 0, 0, 0, 0, 0, 5, ItemIdle);
             equipment->ReplaceItem(stack, 0);
             auto* split = new Split(core, stack, 1, false);
             // Opened here, which is why the text test does not call OnOpen again for Split.
             split->OnOpen();
             return split;
         }},
        {"Friendlist", WindowType::Friendlist, true,
         [](Core* core, Window* owner) { return InColumn<Friendlist>(core, owner, Panel::Right); }},
        {"Partylist", WindowType::Partylist, true,
         [](Core* core, Window* owner) { return new Partylist(core, owner); }},
        {"Paneltop", WindowType::Paneltop, false,
         [](Core* core, Window* owner) {
             return new Paneltop(core, AddColumn(core, owner, Panel::Left));
         }},
        {"Panelmap",
         WindowType::Panelmap,
         false,
         [](Core* core, Window* owner) {
             return new Panelmap(core, AddColumn(core, owner, Panel::Right));
         },
         true,
         {0, 0, Panel::ColumnWidth, Panel::ColumnWidth + 17}},
        {"Chatbox",
         WindowType::Chatbox,
         false,
         [](Core* core, Window* owner) {
             // The main channel is opened right after construction. The row marks its close button
             // as placed by its own layout, so the shared-rules test only checks that one exists.
             auto* box = new Chatbox(core, owner, Chatbox::MainKind);
             box->OpenChannel(ChannelId::Main, "Main", 0);
             return box;
         },
         true,
         {0, 0, 0, 0},
         true},
        {"Channel", WindowType::Channel, false,
         [](Core* core, Window* owner) {
             // One line of text is added so the page has text for the text test to check.
             auto* page = new Channel(core, owner, ChannelId::World, "World", 1);
             page->AddLine(255, 255, 255, 255, "Welcome :)");
             return page;
         }},
        {"Console", WindowType::Console, false,
         [](Core* core, Window*) { return new Console(core); }},
        {"Console (wide)", WindowType::Console, false,
         [](Core* core, Window*) {
             // Set only for the constructor and cleared again, so the plain Console row and later
             // rows build with the flag at 0.
             core->options.widescreen = 1;
             Window* console = new Console(core);
             core->options.widescreen = 0;
             return console;
         }},
        {"Channellist", WindowType::Channellist, true,
         [](Core* core, Window*) { return new Channellist(core, 1); }},
        {"House", WindowType::House, true, [](Core* core, Window*) { return new House(core); }},
        {"Rental", WindowType::Rental, true,
         [](Core* core, Window*) {
             // Built with an empty string, then given one house whose name has two parts.
             auto* rental = new Rental(core, "");
             HouseEntry house;
             house.nameFirst = "Elm";
             house.nameSecond = "Lane 3";
             rental->SetHouses(house);
             return rental;
         }},
        {"Bidding", WindowType::Bidding, true,
         [](Core* core, Window*) { return new Bidding(core, HouseEntry{}); }},
        {"Guild", WindowType::Guild, true, [](Core* core, Window*) { return new Guild(core); }},
        {"Guildfound", WindowType::Guildfound, true,
         [](Core* core, Window*) { return new Guildfound(core); }},
        {"Guildinvite", WindowType::Guildinvite, true,
         [](Core* core, Window*) {
             // One guild with one member, set only while the window is built and then cleared. The
             // described height of 50 * 1 + 129 = 179 depends on there being exactly one entry.
             core->guilds = {{7, "Wolves", 0, 1, 0, {{"Ann", 0, 0}}}};
             Window* invitations = new Guildinvite(core);
             core->guilds.clear();
             return invitations;
         }},
        {"Link (with Steam)", WindowType::Link, true,
         [](Core* core, Window*) {
             // Set only around the constructor. The described layout for this row adds a "link"
             // button with id 98, which the plain Link row lacks.
             core->steamReady = 1;
             Window* link = new Link(core);
             core->steamReady = 0;
             return link;
         }},
        {"Character", WindowType::Character, true,
         [](Core* core, Window*) { return new Character(core); }},
        {"Attribute (ten points)", WindowType::Attribute, true,
         [](Core* core, Window*) {
             // Put back to 0 once the window is built, so Character and any later row see no
             // points.
             core->attributePoints = 12;
             Window* window = new Attribute(core);
             core->attributePoints = 0;
             return window;
         }},
        {"Outfit", WindowType::Outfit, true, [](Core* core, Window*) { return new Outfit(core); }},
        {"Guildpop", WindowType::Guildpop, true,
         [](Core* core, Window*) { return new Guildpop(core); }},
        {"Partypop", WindowType::Partypop, true,
         [](Core* core, Window*) { return new Partypop(core); }},
        {"Friendpop", WindowType::Friendpop, true,
         [](Core* core, Window*) { return new Friendpop(core); }},
        {"Ignored", WindowType::Ignored, true,
         [](Core* core, Window*) { return new Ignored(core); }},
        {"Spellbook", WindowType::Spellbook, true,
         [](Core* core, Window* owner) { return new Spellbook(core, owner, nullptr); }},
        {"Book", WindowType::Book, true,
         [](Core* core, Window*) {
             // Two pages of text. The described layout gives this row previous and next buttons
             // and a height of 500.
             return new Book(core, BookText{"Notes", {"One.", "Two."}});
         }},
        {"Book (one page)", WindowType::Book, true,
         [](Core* core, Window*) {
             // One page. The described layout keeps only the close box and a height of 474, 26
             // less than the two-page book.
             return new Book(core, BookText{"Note", {"One."}});
         }},
    };
    // A reference to the static table, so no row or factory is copied.
    return classes;
}

// A button as a window's description places it, relative to the window: an x or a y below 0
// counts from the right or the bottom edge (-66 stands for width - 66).
struct PlacedButton {
    // Matched together with the caption, so two buttons with the same id, such as the two close
    // buttons of a shop, are told apart by caption.
    uint32_t id;
    // Compared exactly. The empty string stands for a button with no caption, such as the close
    // box and the check boxes.
    std::string caption;
    int32_t x, y;
};

// A window's title, size, font and buttons as its description gives them. A size of 0 is one
// the description leaves to the content: the message boxes are as large as their text. An empty
// title is one the description leaves to the game's state.
struct DescribedLayout {
    // Compared with the window's name only when it is not empty.
    std::string title;
    int32_t width, height;
    std::vector<PlacedButton> buttons;
    // Compared by pointer with core->GetFont(fontId). Most layouts take the default of 2, and the
    // few that pass 1 name it last.
    uint32_t fontId = 2;
};

// An x of -21 resolves to width - 21. For the 226-wide login window that is x 205, the same place
// the shared-rules test expects any close button to be.
const PlacedButton CloseBox{9, "", -21, 3};
// Resolves to 66 in from the right and 28 up from the bottom. In a 226 x 139 window that is (160,
// 111).
const PlacedButton OkButton{34, "ok", -66, -28};

// The check boxes of a settings page, one under the other from (28, 47).
std::vector<PlacedButton> CheckBoxes(const std::vector<uint32_t>& ids) {
    // The ok and close buttons come first. Order does not matter to the test, since each button is
    // found by id and caption.
    std::vector<PlacedButton> boxes = {OkButton, CloseBox};
    // The k-th box sits at y = 47 + 20k. Of the six boxes on the console page, the last is at 47 +
    // 100 = 147, inside its height of 215.
    for (size_t k = 0; k < ids.size(); ++k)
        boxes.push_back({ids[k], "", 28, 47 + 20 * static_cast<int32_t>(k)});
    return boxes;
}

// The layouts of the rows of the window class table as the windows' descriptions give them, by
// row name. Every dialog laid out from a descriptor has one.
const std::map<std::string, DescribedLayout>& DescribedLayouts() {
    // Keyed by the row names of WindowClasses. Centred buttons sit at width / 2 - 44: 48 in a
    // 184-wide window, 356 in the 800-wide main screen. The smallest shop works out at 6 * 40 + 76
    // = 316 by 5 * 40 + 119 + 20 = 339.
    static const std::map<std::string, DescribedLayout> layouts = {
        // The toolkit's boxes, sized by their text.
        {"Message", {"Title", 0, 0, {OkButton, CloseBox}}},
        {"Status", {"Veltor", 0, 0, {OkButton, CloseBox}}},
        {"Status (connecting)", {"Connecting", 0, 0, {{34, "cancel", -66, -28}, CloseBox}}},
        {"Status (Discord)", {"Veltor", 0, 0, {OkButton, {102, "discord", 12, -28}, CloseBox}}},
        {"Sure", {"Logout", 0, 0, {{25, "yes", -66, -28}, {26, "no", 12, -28}, CloseBox}}},
        {"Sure (item grid)",
         {"Buying", 0, 0, {{25, "yes", -66, -28}, {26, "no", 12, -28}, CloseBox}}},
        // The front screens.
        {"Account",
         {"Account",
          184,
          223,
          {{98, "Steam", 184 / 2 - 44, 57},
           {24, "Create", 184 / 2 - 44, 85},
           {82, "Lost", 184 / 2 - 44, 113},
           {83, "Password", 184 / 2 - 44, 141},
           OkButton,
           CloseBox}}},
        {"Login", {"Login", 226, 139, {{17, "login", -66, -28}, CloseBox}}},
        {"New", {"Create Account", 276, 139, {{24, "create", -66, -28}, CloseBox}}},
        {"Lost", {"Lost Account", 266, 119, {{81, "send", -66, -28}, CloseBox}}},
        {"Password", {"Change Password", 264, 179, {{81, "change", -66, -28}, CloseBox}}},
        {"Link", {"Link account to Steam", 226, 183, {CloseBox}}},
        {"Link (with Steam)",
         {"Link account to Steam", 226, 183, {{98, "link", -66, -28}, CloseBox}}},
        {"Avatars",
         {"Avatar List", 356, 249, {{36, "play", -66, -28}, CloseBox, {24, "create", 12, -28}}}},
        {"Avatars (noble, with a scroll bar)",
         {"Avatar List", 356, 269, {{36, "play", -66, -28}, CloseBox, {24, "create", 12, -28}}}},
        {"Create",
         {"New Avatar",
          218,
          145,
          {{24, "create", -66, -28},
           {37, "male", 218 - 147, 75},
           {38, "female", 218 - 82, 75},
           CloseBox}}},
        {"Crash",
         {"Server Crashed",
          335,
          120,
          {{4, "logout", 12, -28}, {25, "proceed", -66, -28}, CloseBox}}},
        {"Suspend", {"Server Suspended", 335, 120, {{4, "logout", -66, -28}, CloseBox}}},
        // The settings window and its pages.
        {"Settings",
         {"Settings",
          184,
          251,
          {{29, "General", 184 / 2 - 44, 57},
           {30, "Console", 184 / 2 - 44, 85},
           {31, "Video", 184 / 2 - 44, 113},
           {76, "Controls", 184 / 2 - 44, 141},
           {33, "Info", 184 / 2 - 44, 169},
           OkButton,
           CloseBox}}},
        {"General",
         {"General",
          184,
          223,
          {{90, "Gameplay", 184 / 2 - 44, 57},
           {104, "Interface", 184 / 2 - 44, 85},
           {105, "Esthetics", 184 / 2 - 44, 113},
           {106, "Miscellaneous", 184 / 2 - 44, 141},
           {32, "network", 12, -28},
           OkButton,
           CloseBox}}},
        {"Consoles", {"Console", 284, 215, CheckBoxes({47, 33, 129, 49, 138, 50})}},
        {"Info", {"Info", 184, 159, {OkButton, CloseBox}}},
        {"Networks", {"Network", 259, 142, {OkButton, {35, "default", 12, -28}, CloseBox}}},
        {"Video",
         {"Video",
          284,
          276,
          {{39, "DirectX", 132, 71},
           {40, "OpenGL", 191, 71},
           {55, "", 132, 119},
           OkButton,
           CloseBox}}},
        {"GeneralInterface",
         {"Interface", 254, 275, CheckBoxes({94, 133, 140, 87, 85, 145, 93, 117, 116})}},
        {"GeneralGameplay",
         {"Gameplay", 309, 255, CheckBoxes({45, 110, 114, 91, 139, 107, 112, 130})}},
        {"GeneralEsthetics", {"Esthetics", 224, 175, CheckBoxes({44, 86, 88, 89})}},
        {"GeneralMiscellaneous",
         {"Miscellaneous", 239, 215, CheckBoxes({46, 143, 137, 96, 97, 148})}},
        {"Controls",
         {"Controls",
          184,
          195,
          {{78, "Movement", 184 / 2 - 44, 57},
           {79, "Hotkeys", 184 / 2 - 44, 85},
           {80, "Functions", 184 / 2 - 44, 113},
           OkButton,
           CloseBox}}},
        {"ControlsMove",
         {"Movement Controls", 211, 311, {OkButton, {35, "default", 12, -28}, CloseBox}}},
        {"ControlsHotkey",
         {"Hotkey Controls", 503, 157, {OkButton, {35, "default", 12, -28}, CloseBox}}},
        {"ControlsFunction",
         {"Function Controls", 303, 445, {OkButton, {35, "default", 12, -28}, CloseBox}}},
        // The main screen fills the client area of 800 x 600, its buttons down the middle.
        {"Desktop",
         {"",
          800,
          600,
          {{17, "Login", 800 / 2 - 44, 600 / 2 - 50},
           {18, "Account", 800 / 2 - 44, 600 / 2 - 22},
           {3, "Settings", 800 / 2 - 44, 600 / 2 + 6},
           {20, "Exit", 800 / 2 - 44, 600 / 2 + 34}},
          1}},
        // The game screen's windows: the console along the bottom of the normal layout, the
        // equipment beside its owner of 400 x 300 and the ability bar's strip.
        {"Console", {"", 800, 220, {}}},
        {"Equipment", {"Equipment", 156, 300, {}, 1}},
        {"Spellbar (strip)", {"Abilities", 508, 48, {}, 1}},
        // The game's dialogs. The world map is titled by the map it shows, and there is none.
        {"Map", {"", 700, 500, {CloseBox}, 1}},
        {"Marker", {"Add Marker", 161, 240, {{25, "add", -66, -28}, CloseBox}}},
        {"Questlog", {"Journal", 630, 504, {OkButton, CloseBox}}},
        {"Help",
         {"Guide on how to play Veltor",
          600,
          595,
          {{34, "ok", 534, 567},
           {9, "", 579, 3},
           {23, "help", 248, 227},
           {128, "wiki", 248, 311},
           {102, "discord", 248, 371}}}},
        // The smallest shop: six columns and five rows of goods, no offer. Its "close" button at
        // the bottom has an id of its own, 11, where the description gives it the title bar's 9:
        // either closes the shop, and the window finds the bottom one by its id to move it.
        {"Shop", {"Trader", 6 * 40 + 76, 5 * 40 + 119 + 20, {{11, "close", 12, -28}, CloseBox}}},
        {"Store",
         {"Store",
          316,
          381,
          {OkButton, CloseBox, {99, "", 46, 124}, {100, "", 126, 124}, {101, "", 206, 124}}}},
        {"Trade",
         {"Trading", 394, 413, {{56, "cancel", 12, -28}, {57, "accept", -66, -28}, CloseBox}}},
        {"Bank",
         {"Bank", 396, 339, {{113, "mailbox", 12, -28}, {34, "close", -66, -28}, CloseBox}}},
        {"Brew",
         {"Brewing", 357, 272, {{56, "cancel", 12, -28}, {34, "brew", -66, -28}, CloseBox}}},
        {"Craft",
         {"Crafting", 357, 272, {{56, "cancel", 12, -28}, {34, "craft", -66, -28}, CloseBox}}},
        {"Split", {"Split stack", 218, 197, {OkButton, CloseBox}, 1}},
        {"Channellist", {"Left Channels", 176, 249, {{61, "join", -66, -28}, CloseBox}}},
        {"House",
         {"House",
          326,
          487,
          {{26, "remove", 234, 237}, {25, "add", 176, 237}, OkButton, CloseBox}}},
        // Before its first frame the bid button stands where the build put it.
        {"Rental", {"Auction", 630, 340, {{111, "bid", -66, -124}, OkButton, CloseBox}}},
        {"Bidding",
         {"House Bidding", 175, 119, {{26, "cancel", 12, -28}, {25, "bid", -66, -28}, CloseBox}}},
        {"Guild", {"Guild", 326, 487, {OkButton, CloseBox}}},
        {"Guildfound",
         {"Guild Founding",
          475,
          393,
          {{26, "cancel", 12, -28}, {25, "found", -66, -28}, CloseBox}}},
        // One invitation: 50 pixels for it and 129 for the frame.
        {"Guildinvite",
         {"Guild Invitations", 350, 50 * 1 + 129, {{9, "close", -66, -28}, CloseBox}}},
        {"Character", {"Character", 430, 444, {{66, "outfit", 101, 99}, OkButton, CloseBox}}},
        // Twelve points: the ten-point switch is there.
        {"Attribute (ten points)",
         {"Increase Attributes",
          370,
          430,
          {{72, "", 33, 114},
           {73, "", 33, 198},
           {74, "", 33, 282},
           {146, "+10", 12, -28},
           OkButton,
           CloseBox}}},
        {"Outfit",
         {"Outfit",
          259,
          332,
          {{56, "cancel", 12, -28},
           {34, "use", -66, -28},
           CloseBox,
           {62, "head", 54, 190},
           {63, "body", 54, 208},
           {64, "legs", 54, 226},
           {65, "feet", 54, 244},
           {15, "", 47, 164},
           {16, "", 97, 164}}}},
        {"Guildpop", {"Guild Invite", 175, 119, {{25, "invite", -66, -28}, CloseBox}}},
        {"Partypop", {"Party Invite", 175, 119, {{25, "invite", -66, -28}, CloseBox}}},
        // No friend is a foe.
        {"Friendpop", {"Friends", 175, 119, {{25, "add", -66, -28}, CloseBox}}},
        {"Ignored",
         {"Muted People",
          326,
          308,
          {{25, "add", 176, 57}, {26, "remove", 234, 57}, OkButton, CloseBox}}},
        {"Spellbook",
         {"Abilities", 500, 441, {{58, "clear", 12, -28}, {34, "assign", -66, -28}, CloseBox}}},
        {"Book",
         {"Notes", 400, 500, {{67, "previous", 12, -28}, {68, "next", -66, -28}, CloseBox}}},
        {"Book (one page)", {"Note", 400, 474, {CloseBox}}},
    };
    // Shared by the layout test and the descriptor test, which looks rows up by name.
    return layouts;
}

// Each window class the descriptions give a layout has that title, size and font, and the
// buttons they name, with their captions, where they place them.
TEST(WindowInvariants, EveryDescribedWindowHasItsTitleSizeAndButtons) {
    // A fresh Core for this test. Every window built in the loop is added to it, and nothing in
    // the loop removes one.
    std::unique_ptr<Core> core = MakeTestCore();
    // The owner is added before any row, so factories that hang their window on it find it already
    // in the window list.
    Window* owner = core->AddWindow(new Owner(core.get()));
    for (const WindowClass& windowClass : WindowClasses()) {
        const auto described = DescribedLayouts().find(windowClass.name);
        // A row with no entry in the layout map is left to the other tests. The descriptor test is
        // what catches a dialog whose row has none.
        if (described == DescribedLayouts().end()) continue;
        const DescribedLayout& layout = described->second;
        SCOPED_TRACE(windowClass.name);
        // The window is built only for rows that have a layout, so rows without one add nothing to
        // the core here.
        Window* window = core->AddWindow(windowClass.make(core.get(), owner));
        if (!layout.title.empty()) {
            EXPECT_EQ(window->name, layout.title);
        }
        // Compared by pointer, so the window must hold the very font object the core hands out for
        // that id.
        EXPECT_EQ(window->font, core->GetFont(layout.fontId));
        // A box sized by its text is the text's width and height and 64 by 108 more.
        if (layout.width) {
            EXPECT_EQ(window->width, layout.width);
            EXPECT_EQ(window->height, layout.height);
        } else {
            EXPECT_GT(window->width, 64);
            EXPECT_GT(window->height, 108);
        }
        // The size that negative offsets count from comes from the layout, or from the built
        // window when the layout leaves it at 0. For a message box, the ok button's x is the
        // window's own width - 66.
        const int32_t width = layout.width ? layout.width : window->width;
        const int32_t height = layout.height ? layout.height : window->height;
        for (const PlacedButton& placed : layout.buttons) {
            SCOPED_TRACE("button " + std::to_string(placed.id) + " \"" + placed.caption + "\"");
            // Searched by both id and caption. A button with the right id but another caption
            // counts as missing.
            const auto button =
                std::find_if(window->buttons.begin(), window->buttons.end(), [&](Button* each) {
                    return each->id == placed.id && each->caption == placed.caption;
                });
            // An ASSERT ends the whole test at the first missing button, so rows after it go
            // unchecked until it is found.
            ASSERT_NE(button, window->buttons.end());
            // A negative x is taken from the right edge, as in 184 + (-66) = 118 for the settings
            // window's ok button. Zero and positive values are used as they are.
            EXPECT_EQ((*button)->x, placed.x < 0 ? width + placed.x : placed.x);
            EXPECT_EQ((*button)->y, placed.y < 0 ? height + placed.y : placed.y);
        }
    }
}

// Builds every row in one core and checks its type id and state, where its close button sits, its
// surface, and that painting and drawing clear its dirty mark.
TEST(WindowInvariants, EveryWindowClassKeepsTheSharedRules) {
    std::unique_ptr<Core> core = MakeTestCore();
    Window* owner = core->AddWindow(new Owner(core.get()));
    for (const WindowClass& windowClass : WindowClasses()) {
        SCOPED_TRACE(windowClass.name);
        Window* window = core->AddWindow(windowClass.make(core.get(), owner));
        EXPECT_EQ(window->typeId, windowClass.typeId);
        // Each window must report state 1 once it is built and added.
        EXPECT_EQ(window->state, 1u);
        // Looked up by id only. A close button from the window's own layout is found here too,
        // which is why the ownCloseButton case checks only that one exists.
        Button* close = window->FindButton(ButtonId::Close);
        if (windowClass.ownCloseButton) {
            EXPECT_NE(close, nullptr);
        } else if (windowClass.hasCloseButton) {
            // An ASSERT here ends the test at the first row whose close button is missing.
            ASSERT_NE(close, nullptr);
            // The same place as CloseBox in the described layouts: 3 down and 21 in from the right
            // edge.
            EXPECT_EQ(close->x, window->width - 21);
            EXPECT_EQ(close->y, 3);
        } else {
            EXPECT_EQ(close, nullptr);
        }
        // A fixed surface takes precedence over the hasSurface flag. Its size must match the row
        // exactly, with no rounding.
        if (windowClass.fixedSurface.w > 0) {
            ASSERT_NE(window->surface, nullptr);
            EXPECT_EQ(window->surfaceWidth, windowClass.fixedSurface.w);
            EXPECT_EQ(window->surfaceHeight, windowClass.fixedSurface.h);
        } else if (windowClass.hasSurface) {
            ASSERT_NE(window->surface, nullptr);
            // Both checks are strict. A window already 256 wide must get a surface of 320, not
            // 256, while a window 226 wide gets 256.
            EXPECT_GT(window->surfaceWidth, window->width);
            EXPECT_GT(window->surfaceHeight, window->height);
            // Together with the checks above, each side must be rounded up to a multiple of 64.
            EXPECT_EQ(window->surfaceWidth % 64, 0);
            EXPECT_EQ(window->surfaceHeight % 64, 0);
        } else {
            EXPECT_EQ(window->surface, nullptr);
        }

        // Painting and drawing under the null driver leave the surface painted.
        window->Paint();
        // Draw runs outside a GFX frame here, unlike in the text test.
        window->Draw();
        // Checked after both calls, so it does not matter which of the two clears the mark.
        EXPECT_FALSE(window->dirty);
    }
}

// Every dialog laid out from a descriptor has a row in the window class table whose window is
// laid out from that very descriptor (a descriptor registered twice leaves one without), and the
// descriptions give that row a layout, which the test above holds it to. Two classes may share a
// type id.
TEST(WindowInvariants, EveryDialogDescriptorHasAWindowClassWithADescribedLayout) {
    // Matches each registered dialog descriptor to the row that builds a window laid out from it,
    // then requires that row to have a described layout.
    std::unique_ptr<Core> core = MakeTestCore();
    Window* owner = core->AddWindow(new Owner(core.get()));
    const std::vector<const DialogDescriptor*> descriptors = Dialog::Descriptors();
    // An empty registry would let the loop pass without checking anything, so at least one
    // descriptor is required.
    ASSERT_FALSE(descriptors.empty());
    for (const DialogDescriptor* descriptor : descriptors) {
        SCOPED_TRACE("type " + std::to_string(descriptor->typeId));
        const WindowClass* follower = nullptr;
        for (const WindowClass& row : WindowClasses()) {
            // Only rows with the descriptor's type id are built. Rows of other types are skipped
            // without creating a window.
            if (row.typeId != descriptor->typeId) continue;
            // Each candidate row adds a window to the core even when it does not match. The
            // dynamic_cast leaves made null for a window that is not a Dialog.
            auto* made = dynamic_cast<Dialog*>(core->AddWindow(row.make(core.get(), owner)));
            // Compared by address. A row matches only if its window refers to this exact
            // registered descriptor object, not merely one with equal contents.
            if (made && &made->descriptor == descriptor) {
                follower = &row;
                // The first matching row wins, and later rows of the same type are not built for
                // this descriptor.
                break;
            }
        }
        // An ASSERT, so the first descriptor with no row ends the test.
        ASSERT_NE(follower, nullptr) << "no row in the window class table follows it";
        EXPECT_EQ(DescribedLayouts().count(follower->name), 1u)
            << follower->name << " has no described layout";
    }
}

// The modal and movable flags each window's own description gives it, by window type id. A
// dialog of the game is modal and movable unless its build says otherwise; a build that names
// only one of the flags leaves the other cleared, as the layout reset does.
struct PartFlags {
    // Each flag holds 0 or 1 and is compared with the window's own field of the same name.
    uint8_t modal, movable;
};

const std::map<uint32_t, PartFlags>& FlagsOfTheParts() {
    // Keyed by raw type numbers, not WindowType names. A row is checked only if its typeId equals
    // one of these keys, and rows of any other type are skipped.
    static const std::map<uint32_t, PartFlags> flags = {
        // The toolkit's boxes: message, status (not movable) and yes/no.
        {122, {1, 1}},
        {121, {1, 0}},
        {120, {1, 1}},
        // The front screens: the main screen is neither; the account panel, the login window
        // and the account dialogs, the avatar creation and the server notices are modal only.
        {1, {0, 0}},
        {101, {1, 0}},
        {100, {1, 0}},
        {116, {1, 0}},
        {117, {1, 0}},
        {118, {1, 0}},
        {130, {1, 1}},
        {131, {1, 0}},
        {125, {1, 0}},
        {126, {1, 0}},
        // The settings window and its pages: the network and video pages and the key-binding
        // pages stay where they are centred.
        {102, {1, 1}},
        {103, {1, 1}},
        {104, {1, 1}},
        {107, {1, 1}},
        {106, {1, 0}},
        {105, {1, 0}},
        {170, {1, 1}},
        {171, {1, 1}},
        {172, {1, 1}},
        {173, {1, 1}},
        {112, {1, 1}},
        {113, {1, 0}},
        {114, {1, 0}},
        // The channel list of the chat boxes, and the guide.
        {141, {1, 0}},
        {140, {1, 1}},
        // The game's dialogs. The shop, trade, bank, brewing, crafting, world map and marker
        // windows are movable only: the game goes on beside them.
        {152, {1, 1}},
        {159, {0, 1}},
        {161, {1, 1}},
        {179, {1, 0}},
        {158, {0, 1}},
        {160, {1, 0}},
        {153, {0, 1}},
        {154, {0, 1}},
        {155, {0, 1}},
        {132, {1, 1}},
        {151, {1, 1}},
        {150, {1, 1}},
        {162, {1, 0}},
        {156, {1, 1}},
        {163, {1, 0}},
        {181, {1, 1}},
        {183, {1, 1}},
        {187, {1, 1}},
        {142, {1, 0}},
        {124, {1, 1}},
        {180, {1, 1}},
        {182, {1, 1}},
        {176, {0, 1}},
        {177, {0, 1}},
        {178, {1, 1}},
    };
    // Returned by reference to the static map, built on the first call.
    return flags;
}

// Every window class the table above names carries the flags of its description, and every
// dialog laid out from a descriptor is named there.
TEST(WindowInvariants, EveryWindowHasTheModalAndMovableFlagsOfItsDescription) {
    // Held by reference, so the lookups below go to the single static map.
    const std::map<uint32_t, PartFlags>& flags = FlagsOfTheParts();
    // Runs with EXPECT, so every registered descriptor missing from the map is reported, not just
    // the first. No window is needed for this part.
    for (const DialogDescriptor* descriptor : Dialog::Descriptors())
        EXPECT_EQ(flags.count(descriptor->typeId), 1u)
            << "type " << descriptor->typeId << " has no flags in the table";
    std::unique_ptr<Core> core = MakeTestCore();
    Window* owner = core->AddWindow(new Owner(core.get()));
    for (const WindowClass& windowClass : WindowClasses()) {
        // Rows whose type has no entry, such as the toolkit's inputs and lists, are skipped and
        // never built here.
        const auto expected = flags.find(windowClass.typeId);
        if (expected == flags.end()) continue;
        SCOPED_TRACE(windowClass.name);
        Window* window = core->AddWindow(windowClass.make(core.get(), owner));
        // Both flags are checked on the window as it stands right after the factory and AddWindow,
        // with no OnOpen call.
        EXPECT_EQ(window->modal, expected->second.modal);
        EXPECT_EQ(window->movable, expected->second.movable);
    }
}

// A glyph as it lands: its cell moved by the origin, the clip in force, and whether it went into
// a window's surface (painting) or onto the screen (drawing).
struct LandedGlyph {
    // Corners of the glyph's cell after the driver's origin is added. For a painted glyph they are
    // in the window's surface; for a drawn one they are on screen.
    float x0, y0, x1, y1;
    // The clip as gfxState held it when the glyph landed, in the same coordinates as the corners.
    GfxClipRect clip;
    // True when gfxState had no target surface, which the text check reads as a glyph drawn
    // straight to the screen.
    bool onScreen;
};

// Filled by LandGlyph, and cleared by ExpectTextInside before each window, so it holds the glyphs
// of one window at a time.
std::vector<LandedGlyph> landedGlyphs;
// The images of the fonts loaded from the sample file. A draw from any other image is passed on
// without being recorded.
std::set<const GfxImage*> fontImages;
// The driver function that was in place before LandGlyph was hooked in. LandGlyph forwards every
// call to it, so it must be set before the hook is installed.
GfxDrawImagePartTintedFn recordGlyph = nullptr;

// Records only parts of a font image with a positive width and height. The position is shifted by
// gfxState's origin, and the clip and target are taken as they stand at the call. Every call is
// forwarded whether or not it was recorded.
void LandGlyph(float x, float y, float sx, float sy, float w, float h, uint32_t colour,
               GfxImage* image) {
    if (fontImages.count(image) && w > 0 && h > 0) {
        const float left = x + gfxState.originX, top = y + gfxState.originY;
        landedGlyphs.push_back(
            {left, top, left + w, top + h, gfxState.clip, gfxState.surface == nullptr});
    }
    recordGlyph(x, y, sx, sy, w, h, colour, image);
}

// Strict comparisons, so rectangles that only touch do not overlap: a glyph ending at x 10 is
// clear of a box starting at x 10.
bool Overlaps(const LandedGlyph& glyph, float x0, float y0, float x1, float y1) {
    return glyph.x0 < x1 && glyph.x1 > x0 && glyph.y0 < y1 && glyph.y1 > y0;
}

// Builds a failure message with each coordinate truncated to an int by the cast, so a glyph at
// 12.7 prints as 12.
std::string Describe(const LandedGlyph& glyph) {
    return "glyph (" + std::to_string(int(glyph.x0)) + ", " + std::to_string(int(glyph.y0)) +
           ") - (" + std::to_string(int(glyph.x1)) + ", " + std::to_string(int(glyph.y1)) +
           ") in the clip (" + std::to_string(int(glyph.clip.x0)) + ", " +
           std::to_string(int(glyph.clip.y0)) + ") - (" + std::to_string(int(glyph.clip.x1)) +
           ", " + std::to_string(int(glyph.clip.y1)) + ")";
}

// Paints and draws the window and checks every glyph of the sample fonts that shows: inside the
// window's rectangle, not cut by the clip (a list that scrolls may cut its rows at its top and
// bottom), and clear of the input boxes the window owns.
void ExpectTextInside(Core* core, Window* window, bool scrolls) {
    // The on-screen rectangles of the input boxes whose owner is this window. Inputs owned by
    // other windows are not counted, so a window's own glyphs are never tested against a
    // stranger's box.
    std::vector<WindowRect> boxes;
    for (Window* other : core->windows) {
        if (other->typeId != WindowType::Input || other->owner != window) continue;
        const auto* input = static_cast<Input*>(other);
        // An input's place is its offset from the owner. An offset of (10, 30) under the owner at
        // (40, 40) gives a box at (50, 70).
        boxes.push_back(
            {window->x + input->offsetX, window->y + input->offsetY, input->width, input->height});
    }
    // Cleared so only the glyphs of this window's Paint and Draw are checked.
    landedGlyphs.clear();
    // The dirty mark is set before painting. The shared-rules test checks that Paint and Draw
    // clear it.
    window->dirty = 1;
    window->Paint();
    // Draw runs between the frame calls here, so its glyphs reach the driver and are recorded with
    // no target surface.
    GFX_BeginFrame(nullptr);
    window->Draw();
    GFX_EndFrame();
    // The window's own rectangle on screen, which every glyph must stay inside once moved to
    // screen coordinates.
    const auto left = float(window->x), top = float(window->y);
    const float right = left + float(window->width), bottom = top + float(window->height);
    // Taken by value, because a painted glyph is rewritten below into screen coordinates.
    for (LandedGlyph glyph : landedGlyphs) {
        const GfxClipRect clip = glyph.clip;
        // A glyph wholly outside its clip does not show, so it is not checked at all. Only glyphs
        // the clip at least partly lets through are held to the rules below.
        if (!Overlaps(glyph, clip.x0, clip.y0, clip.x1, clip.y1)) continue;
        // Cut means the glyph shows only in part. Across, that is always checked; down, a list
        // that scrolls may cut its rows at the edges.
        EXPECT_TRUE(glyph.x0 >= clip.x0 && glyph.x1 <= clip.x1) << Describe(glyph) << " cut";
        if (!scrolls) {
            EXPECT_TRUE(glyph.y0 >= clip.y0 && glyph.y1 <= clip.y1) << Describe(glyph) << " cut";
        }
        // A painted glyph is in surface coordinates, so it is moved by the window's position. A
        // glyph at (5, 10) - (12, 22) in a window at (40, 40) becomes (45, 50) - (52, 62). The
        // clip has already been checked in its own coordinates and is kept unchanged.
        if (!glyph.onScreen)
            glyph = {glyph.x0 + left, glyph.y0 + top, glyph.x1 + left, glyph.y1 + top, clip, true};
        // Checked after the move to screen coordinates, against the window's own rectangle.
        EXPECT_TRUE(glyph.x0 >= left && glyph.x1 <= right) << Describe(glyph) << " outside";
        if (!scrolls) {
            EXPECT_TRUE(glyph.y0 >= top && glyph.y1 <= bottom) << Describe(glyph) << " outside";
        }
        // Every glyph that shows, whether painted or drawn, must miss each input box of this
        // window completely.
        for (const WindowRect& box : boxes)
            EXPECT_FALSE(Overlaps(glyph, float(box.x), float(box.y), float(box.x + box.w),
                                  float(box.y + box.h)))
                << Describe(glyph) << " on an input at " << box.x << ", " << box.y;
    }
}

// Replaces the test core's fonts with the sample fonts and hooks glyph drawing. Each row is then
// built and opened, and every window it added is checked for text inside its bounds, inside its
// clip and off its own input boxes.
TEST(WindowInvariants, EveryWindowClassKeepsItsTextInsideWithTheSampleFonts) {
    std::unique_ptr<Core> core = MakeTestCore();
    // The test core's fonts are deleted and the map emptied before the sample file is loaded, so
    // only sample fonts are in use.
    for (auto& [id, font] : core->fonts) delete font;
    core->fonts.clear();
    // The sample font file is copied under the name the load below reads.
    CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.font", "Veltor.font");
    core->render->LoadFonts();
    fontImages.clear();
    // Taken after the load, so every font the core now holds adds its image to the set LandGlyph
    // records from.
    for (auto& [id, font] : core->fonts) fontImages.insert(font->image);
    // The recording driver is installed first, so the function saved next is the recording
    // driver's own, and LandGlyph forwards to it.
    RecordingDriver::Install();
    recordGlyph = GfxDriver::DrawImagePartTinted;
    // From here on every tinted part drawn goes through LandGlyph, until the saved function is put
    // back at the end of the test.
    GfxDriver::DrawImagePartTinted = LandGlyph;

    // The owner is added before the loop, so it lies before every row's starting count and is
    // never checked itself.
    Window* owner = core->AddWindow(new Owner(core.get()));
    for (const WindowClass& windowClass : WindowClasses()) {
        SCOPED_TRACE(windowClass.name);
        // The count before the row's factory runs marks where its windows start in the list.
        const size_t before = core->windows.size();
        Window* window = core->AddWindow(windowClass.make(core.get(), owner));
        // Help and Split are opened by their factories, so every other row is opened here before
        // its text is checked.
        if (windowClass.typeId != WindowType::Help && windowClass.typeId != WindowType::Split)
            window->OnOpen();
        // The window and what it opened beside it: its inputs, lists and scroll bars.
        const std::vector<Window*> opened(core->windows.begin() + std::ptrdiff_t(before),
                                          core->windows.end());
        // Each window added for the row is checked on its own, with its own rectangle and input
        // boxes.
        for (Window* each : opened) {
            SCOPED_TRACE("type " + std::to_string(each->typeId));
            // Only a list with a scroll bar is allowed rows cut at the top and bottom. Every other
            // window, and a list without one, must keep its glyphs whole in both directions.
            ExpectTextInside(core.get(), each,
                             each->typeId == WindowType::List &&
                                 static_cast<List*>(each)->scroll != nullptr);
        }
        // Called once per row, after all its windows have been checked.
        RecordingDriver::Take();
    }
    // The hooked function is put back once every row has been checked, so the recording driver's
    // function is in place again after the test.
    GfxDriver::DrawImagePartTinted = recordGlyph;
}

}  // namespace
