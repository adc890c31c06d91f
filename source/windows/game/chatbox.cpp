/*
 * Keeps a chat box's channel pages behind a row of tab buttons, each tab tied to its page by the
 * button id TabBase plus the channel id. `channels` holds the pages in opening order and `current`
 * is the one shown. Showing a page adds it and its scroll bar to the core's window list, and
 * hiding it detaches it again. Closing a page sends a leave request for server channels, removes
 * its tab and selects a neighbour. In the narrow layout two boxes are partners side by side, and
 * the second box's x follows the main box's right edge, so the main box must be placed first.
 */
#include "windows/game/chatbox.h"

#include <algorithm>
#include <utility>

#include "core/control.h"
#include "core/core.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "render/textsplit.h"
#include "windows/game/action.h"
#include "windows/game/channellist.h"
#include "windows/game/console.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr int32_t ButtonWidth = 18, ButtonHeight = 16;
constexpr int32_t TabWidth = 54, TabHeight = 16;
constexpr int32_t FirstTabX = 36;
// A caption fits this width, or is cut to the narrower one and ends in "..".
constexpr int32_t CaptionRoom = 48, CutCaptionRoom = 42;
// Tint for tabs of pages with unread lines, passed to DrawPressed.
constexpr uint32_t UnreadTint = 0xC080F580;
constexpr uint32_t HintColour = 0xE0E0E0;
// Period in milliseconds of frameTimeMs over which the type hint's alpha rises and falls.
constexpr uint64_t HintPeriod = 1500;
// The hint's alpha runs from 0x80 up to 0x80 + 64 = 0xC0 and back.
constexpr uint32_t HintFloor = 0x80, HintPulse = 64;
constexpr int32_t HintLines = 14;

// One joinable channel: joinRequest sends an open-channel request on join, and welcome, then
// about, become the page's first lines.
struct StandardChannel {
    const char* name;
    uint32_t id;
    bool joinRequest;
    const char* welcome;
    const char* about;  // second line in grey, or null
};

// FindStandardChannel and JoinStandardChannel match names against this table exactly, case
// included.
const StandardChannel StandardChannels[] = {
    {"World", ChannelId::World, true, "Welcome to the world channel!",
     "Say \"hello\" and feel free to use this channel to discuss anything regarding Veltor with "
     "players all across the world. Be friendly! Please use only English in this channel."},
    {"Help", ChannelId::Help, true, "Welcome to the help channel!",
     "Use this channel to ask questions regarding Veltor controls, gameplay and any technical "
     "problems you may be having. This is NOT the place to ask questions regarding in-game "
     "content (quests, NPCs, creatures, items, etc.); please use the world chat channel for such "
     "discussions. Please use only English in this channel."},
    {"Trade", ChannelId::Trade, true, "Welcome to the trade channel!",
     "Use this channel to advertise any items you are buying or selling, and to see what other "
     "people are offering. If another player's advert interests you, private message them. "
     "Please use only English in this channel."},
    {"Console", ChannelId::Console, false,
     "Type \"help\" to see what commands you may use in this channel.", nullptr},
    {"NPC", ChannelId::Npc, true, "All your NPC conversations will be displayed here.", nullptr},
    {"Report", ChannelId::Report, false, "Please report bugs on Discord.", nullptr},
};

// The channels that have no leave request.
bool LeavesSilently(uint32_t id) {
    // DeletePage sends a close request for every other id, for example World, NPC or Party.
    return id == ChannelId::Main || id == ChannelId::Report || id == ChannelId::Info ||
           id == ChannelId::Console || id >= ChannelId::Private;
}

// Linear search, so that ShowPage adds a page to the window list at most once.
bool InWindowList(const Core* core, const Window* window) {
    return std::find(core->windows.begin(), core->windows.end(), window) != core->windows.end();
}

}  // namespace

Chatbox::Chatbox(Core* core, Window* owner, int32_t kind) : Window(core), kind(kind) {
    // Set before Build, which reads the owner's rectangle.
    this->owner = owner;
    Build();
}

Chatbox::~Chatbox() {
    // A page deleted here must not look for itself in the registry any more.
    const std::vector<Channel*> pages = std::exchange(channels, {});
    // Cleared before any page is deleted, so that nothing in this box points at a deleted page.
    current = nullptr;
    for (Channel* page : pages) {
        // Takes the page out of the core's window list before it is deleted here.
        core->DetachWindow(page);
        delete page;
    }
    // Only a partner that still points back here is unlinked.
    if (partner && partner->partner == this) partner->partner = nullptr;
    if (core->chatBox == this) core->chatBox = nullptr;
}

bool Chatbox::WideLayout() const { return core->options.widescreen != 0; }

void Chatbox::Build() {
    ResetLayout();
    // Example with a console at {0, 400, 800, 200} and the bar on: boxHeight is 103, the second
    // box gets {578, 473, 54, 103} and the main box {4, 473, 570, 103}.
    const WindowRect console = owner ? owner->GetRect() : WindowRect{0, 0, 0, 0};
    const int32_t boxHeight = console.h - (core->options.bar ? 97 : 49);
    WindowRect rect{console.w - 222, console.y + 73, TabWidth, boxHeight};
    if (WideLayout()) rect = {console.x + 4, console.y + 4, console.w, console.h};
    else if (kind == MainKind) rect = {console.x + 4, console.y + 73, console.w - 230, boxHeight};
    x = rect.x;
    y = rect.y;
    // A console smaller than the margins gives an empty surface rather than a negative size.
    width = std::max(rect.w, 0);
    height = std::max(rect.h, 0);
    CreateSurface();
    // Build leaves the box unpaired and its tab row unscrolled.
    partner = nullptr;
    tabOffset = 0;
    name.clear();
    typeId = TypeId;
    captionFont = core->GetFont(FontId::Small);
    font = core->GetFont(FontId::Text);
    const WindowRect hit{1, 1, 16, 14};
    // Each fixed button takes its three looks from one skin row at x 0, 18 and 36.
    const auto fixedButton = [&](int32_t bx, int32_t by, uint32_t id, int32_t lookY) {
        return AddButton(bx, by, id, 0, lookY, 18, lookY, 36, lookY, ButtonWidth, ButtonHeight, hit,
                         "", 0, 0);
    };
    listButton = fixedButton(0, 0, ListButton, 64);
    // The narrow layout alone has a jump button at the bottom; Place moves it when the height
    // changes.
    if (!WideLayout()) jumpButton = fixedButton(0, height - ButtonHeight, JumpButton, 30);
    leftButton = fixedButton(18, 0, ButtonId::Left, 144);
    leftButton->SetGeometry(SkinAtlasId, 54, 144, ButtonWidth, ButtonHeight, 0);
    rightButton = fixedButton(width - TabWidth, 0, ButtonId::Right, 128);
    rightButton->SetGeometry(SkinAtlasId, 54, 128, ButtonWidth, ButtonHeight, 0);
    closeButton = fixedButton(width - 18, 0, ButtonId::Close, 80);
    // Hidden until a page with tab mark 1 is current.
    closeButton->visible = 0;
    if (!WideLayout()) collapseButton = fixedButton(width - 36, 0, ButtonId::Collapse, 96);
}

void Chatbox::Place(int32_t screenWidth, int32_t) {
    const WindowRect console = owner ? owner->GetRect() : WindowRect{0, 0, 0, 0};
    const int32_t oldWidth = width, oldHeight = height;
    const bool bar = core->options.bar != 0;
    if (WideLayout()) {
        x = console.x + 4;
        y = console.y + 4;
        width = console.w;
        height = console.h;
    } else {
        height = console.h - (bar ? 97 : 49);
        y = console.y + (bar ? 73 : 25);
        // Example with a 1024 screen and a console at x 0, width 1024: the main box is 507 wide
        // beside an expanded partner. The second box then starts at 4 + 507 + 2 = 513 and is 1024
        // - 157 - 513 = 354 wide.
        if (kind == MainKind) {
            x = console.x + 4;
            if (collapsed) width = TabWidth;
            else if (!partner || partner->collapsed) width = console.w - 218;
            else width = (screenWidth - 2 * console.x) / 2 - 5;
        } else {
            // Reads the partner's current geometry, which is why PlacePair places the main box
            // first.
            x = partner ? partner->x + partner->width + 2 : console.x + 4;
            width = console.x + console.w - 157 - x;
        }
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int32_t pages = int32_t(channels.size());
    if (jumpButton) jumpButton->y = height - ButtonHeight;
    // In the wide layout the right arrow and the close button follow the last tab. With 3 pages
    // they sit at 36 + 162 = 198 and 52 + 162 = 214.
    rightButton->x = WideLayout() ? FirstTabX + TabWidth * pages : width - TabWidth;
    if (collapseButton) collapseButton->x = width - 36;
    closeButton->x = WideLayout() ? 52 + TabWidth * pages : width - 18;
    LayoutTabs();
    // The surface is rebuilt only when the size actually changed.
    if (width != oldWidth || height != oldHeight) Refresh();
    // The page shown follows the box; the others are placed when they are selected.
    if (current) current->Place(screenWidth, 0);
}

void Chatbox::PlacePair() {
    const int32_t screenWidth = int32_t(core->display.clientWidth);
    // The main box goes first. A box without a partner places only itself, since `second` is then
    // null.
    Chatbox* first = kind == MainKind || !partner ? this : partner;
    first->Place(screenWidth, 0);
    if (Chatbox* second = first == this ? partner : this) second->Place(screenWidth, 0);
}

// --- The registry ---------------------------------------------------------------------------

Button* Chatbox::TabOf(const Channel* page) const {
    // A null page matches no button and yields null.
    for (Button* button : buttons)
        if (page && button->id == TabBase + page->id) return button;
    return nullptr;
}

Channel* Chatbox::ChannelOfTab(const Button* tab) const {
    // Ids below TabBase belong to the fixed buttons, not to tabs.
    if (!tab || tab->id < TabBase) return nullptr;
    return FindChannel(tab->id - TabBase);
}

Channel* Chatbox::FindChannel(uint32_t id) const {
    for (Channel* page : channels)
        if (page->id == id) return page;
    return nullptr;
}

Channel* Chatbox::FindChannelByIdAndName(uint32_t id, const std::string& name) const {
    for (Channel* page : channels) {
        const bool idMatches =
            page->id == id || (id == ChannelId::Private && page->id >= ChannelId::Private);
        if (idMatches && page->name == name) return page;
    }
    return nullptr;
}

Channel* Chatbox::FindStandardChannel(const std::string& name) const {
    // A name missing from the table yields null even when a page of that name is open.
    for (const StandardChannel& standard : StandardChannels)
        if (name == standard.name) return FindChannelByIdAndName(standard.id, name);
    return nullptr;
}

bool Chatbox::OpenChannel(uint32_t id, const std::string& name, uint8_t tabMark) {
    // Returns false, adding nothing, when the channel is already open.
    if (FindChannelByIdAndName(id, name)) return false;
    std::string caption = name;
    // A name whose last fitting index in 48 px falls short of its final character is cut to what
    // fits in 42 px and ends in "..".
    if (captionFont && captionFont->LastFitIndex(name, CaptionRoom) < int32_t(name.size()) - 1)
        caption =
            name.substr(0, size_t(captionFont->LastFitIndex(name, CutCaptionRoom) + 1)) + "..";
    while (FindChannel(id)) ++id;
    const int32_t pages = int32_t(channels.size());
    int32_t tabX = FirstTabX + TabWidth * pages, tabY = core->options.chatbottom ? height - 16 : 0;
    // A collapsed box stacks tabs in one column, 16 px per tab, below the first row.
    if (collapsed) {
        tabX = 0;
        tabY = TabHeight * (pages + 1);
    }
    // Only the first tab starts pressed.
    AddButton(tabX, tabY, TabBase + id, 219, 253, 219, 269, 219, 285, TabWidth, TabHeight,
              {1, 1, 52, 14}, caption, pages == 0, 1);
    auto* page = new Channel(core, this, id, name, tabMark);
    channels.push_back(page);
    if (pages == 0) {
        current = page;
        if (!collapsed) ShowPage(page);
        closeButton->visible = tabMark == 1;
    }
    // LayoutTabs sets the final tab positions, overriding the ones given above.
    LayoutTabs();
    // In the wide layout the box's tab row sets the positions of the buttons after it, so the pair
    // is placed again.
    if (WideLayout()) {
        RefreshTab();
        RelayoutWide();
    }
    return true;
}

void Chatbox::RelayoutWide() {
    LayoutButtons();
    PlacePair();
    Refresh();
}

void Chatbox::JoinStandardChannel(const std::string& name) {
    // In the narrow layout NPC and Report belong to the second box. Without a partner nothing
    // opens.
    if (!WideLayout() && kind == MainKind && (name == "NPC" || name == "Report")) {
        if (partner) partner->JoinStandardChannel(name);
        return;
    }
    for (const StandardChannel& standard : StandardChannels) {
        if (name != standard.name) continue;
        // Already open: no request is sent and no welcome line is added.
        if (!OpenChannel(standard.id, name, 1)) return;
        if (standard.joinRequest && core->activeConnection)
            core->activeConnection->SendOpenChannel(uint8_t(standard.id));
        // OpenChannel has just pushed the new page last.
        Channel* page = channels.back();  // the page just opened
        page->AddLine(255, 255, 255, 255, standard.welcome);
        if (standard.about) page->AddLine(224, 224, 224, 224, standard.about);
        return;
    }
}

void Chatbox::OpenPartyChannel(int32_t partyKind) {
    if (partyKind != int32_t(ChannelId::Party)) return;
    if (OpenChannel(ChannelId::Party, "Party", 0))
        FindChannel(ChannelId::Party)->AddLine(255, 255, 255, 255, "Welcome to the party channel!");
}

void Chatbox::RestoreChannels() {
    // Reads the comma-separated list that GetChannelNames writes. Names outside the standard
    // table, and names already open, are skipped by JoinStandardChannel.
    for (const std::string& name : SplitText(core->channelsPreset, ',')) JoinStandardChannel(name);
}

std::string Chatbox::GetChannelNames() const {
    std::string names;
    for (const Channel* page : channels) {
        // With World, Console and Party open, the result is "World,Console,Party".
        if (page->id == ChannelId::Main || page->id == ChannelId::Info ||
            page->id >= ChannelId::Private)
            continue;
        names += (names.empty() ? "" : ",") + page->name;
    }
    return names;
}

void Chatbox::AddSpeakerTextToCurrent(const std::string& name, const std::string& text) {
    if (current) current->AddSpeakerText(name, text);
}

// --- Tabs -----------------------------------------------------------------------------------

void Chatbox::ShowPage(Channel* page) {
    if (!page) return;
    if (!InWindowList(core, page)) core->AddWindow(page);
    page->ShowScroll();
}

void Chatbox::HidePage(Channel* page) {
    if (!page) return;
    // The page stays owned by `channels`; only its window list entry and scroll bar go.
    core->DetachWindow(page);
    page->HideScroll();
}

void Chatbox::SelectTab(Button* tab) {
    Channel* page = ChannelOfTab(tab);
    // Fixed buttons that reach here through OnCommand's default case map to no page and are
    // ignored.
    if (!page) return;
    if (page != current) {
        if (!collapsed) HidePage(current);
        for (Button* button : buttons)
            if (button->id >= TabBase) button->pressed = 0;
        current = page;
        // Pages are placed only when selected, since Place follows only the current one.
        page->Place(0, 0);
        closeButton->visible = page->tabMark == 1;
        if (!collapsed) ShowPage(page);
    }
    // Pressed again even when the page was already current.
    tab->pressed = 1;
    if (auto* console = dynamic_cast<Console*>(core->consoleWindow)) console->PlaceChatLine();
}

// A page from another box has no tab here, so nothing happens.
void Chatbox::SelectChannel(Channel* page) { SelectTab(TabOf(page)); }

void Chatbox::SelectNextTab() {
    if (channels.empty()) return;
    const auto at = std::find(channels.begin(), channels.end(), current);
    // If current is not found, it counts as index 0.
    const size_t index = at == channels.end() ? 0 : size_t(at - channels.begin());
    SelectTab(TabOf(channels[(index + 1) % channels.size()]));
}

void Chatbox::SelectPreviousTab() {
    if (channels.empty()) return;
    const auto at = std::find(channels.begin(), channels.end(), current);
    const size_t index = at == channels.end() ? 0 : size_t(at - channels.begin());
    // Adding size before subtracting keeps the unsigned index from wrapping: index 0 of 3 pages
    // gives 2.
    SelectTab(TabOf(channels[(index + channels.size() - 1) % channels.size()]));
}

void Chatbox::RefreshTab() { closeButton->visible = current && current->tabMark == 1; }

void Chatbox::LayoutTabs() {
    if (collapsed) {
        // Collapsed: a tab shows only while its bottom edge lies within the visible height.
        for (Button* button : buttons)
            if (button->id >= TabBase) button->visible = button->y + TabHeight <= VisibleHeight();
        return;
    }
    // Example with width 570: 10 slots, two of them kept for the fixed buttons. Tabs must satisfy
    // x >= 36 and x + 55 < 516, so k from 0 to 7 fit, eight tabs in all. With 12 pages the offset
    // is clamped to 12 + 2 - 10 = 4.
    const int32_t slots = (width + 18) / TabWidth;
    const int32_t pages = int32_t(channels.size());
    tabOffset = std::max(0, std::min(tabOffset, pages + 2 - slots));
    // When every tab fits, the offset resets and both arrows are disabled.
    if (pages <= slots - 2) {
        tabOffset = 0;
        leftButton->enabled = rightButton->enabled = 0;
    } else {
        leftButton->enabled = tabOffset > 0;
        rightButton->enabled = tabOffset == 0 || pages - tabOffset > slots - 2;
    }
    for (int32_t i = 0; i < pages; ++i) {
        Button* tab = TabOf(channels[size_t(i)]);
        if (!tab) continue;
        tab->x = FirstTabX + TabWidth * (i - tabOffset);
        tab->y = 0;
        tab->visible = i >= tabOffset && tab->x >= FirstTabX && tab->x + TabWidth + 1 < width - 54;
    }
    // Moves every button, fixed ones included, to the bottom row.
    if (WideLayout() && core->options.chatbottom)
        for (Button* button : buttons) button->y = height - TabHeight;
}

void Chatbox::LayoutButtons() {
    const bool shown = !collapsed;
    for (Button* button : {leftButton, rightButton, jumpButton})
        if (button) button->visible = shown;
    if (shown) {
        LayoutTabs();
        return;
    }
    // With the panel option in the wide layout, the column sits one tab width left of the box.
    const int32_t stackX = WideLayout() && core->options.panel ? -TabWidth : 0;
    int32_t stackY = TabHeight;
    for (Channel* page : channels) {
        if (Button* tab = TabOf(page)) {
            tab->x = stackX;
            tab->y = stackY;
        }
        // Advances even for a page without a tab, so each row matches its page's index.
        stackY += TabHeight;
    }
    LayoutTabs();
}

// --- Closing --------------------------------------------------------------------------------

void Chatbox::DeletePage(Channel* page) {
    // The id is sent as one byte.
    if (!LeavesSilently(page->id) && core->activeConnection)
        core->activeConnection->SendCloseChannel(uint8_t(page->id));
    RemoveButton(TabBase + page->id);
    channels.erase(std::find(channels.begin(), channels.end(), page));
    if (current == page) current = nullptr;
    // The scroll bar goes with the page, which leaves the window list here.
    page->DeleteScroll();
    core->RemoveWindow(page);
}

void Chatbox::CloseChannel(Channel* page) {
    if (!page || std::find(channels.begin(), channels.end(), page) == channels.end()) return;
    // The current page goes through CloseCurrentChannel so that a neighbour gets selected.
    if (page == current) {
        CloseCurrentChannel();
        return;
    }
    DeletePage(page);
    LayoutButtons();
    if (WideLayout()) {
        PlacePair();
        Refresh();
    }
}

void Chatbox::CloseCurrentChannel() {
    Channel* page = current;
    if (!page) return;
    // The index is taken before the erase. Closing C in [A, B, C, D] selects B, and closing A
    // selects the old second page.
    const size_t index =
        size_t(std::find(channels.begin(), channels.end(), page) - channels.begin());
    DeletePage(page);
    if (!channels.empty()) {
        Channel* next = channels[index > 0 ? index - 1 : 0];
        current = next;
        next->Place(0, 0);
        if (!collapsed) ShowPage(next);
        if (Button* tab = TabOf(next)) tab->pressed = 1;
    }
    RefreshTab();
    LayoutButtons();
    if (WideLayout()) {
        PlacePair();
        Refresh();
    }
}

// Unlike DeletePage, sends nothing and leaves the page's scroll bar and window list entry alone.
void Chatbox::ForgetChannel(Channel* page) {
    const auto found = std::find(channels.begin(), channels.end(), page);
    if (found == channels.end()) return;
    channels.erase(found);
    RemoveButton(TabBase + page->id);
    if (current == page) current = nullptr;
}

// --- Buttons --------------------------------------------------------------------------------

void Chatbox::SetCollapsed(bool collapse) {
    if (collapse) HidePage(current);
    else ShowPage(current);
    if (collapseButton) {
        const int32_t lookY = collapse ? 112 : 96;
        // The button switches its id, so the next press undoes this; its skin row switches to
        // match.
        collapseButton->id = collapse ? ButtonId::Expand : ButtonId::Collapse;
        collapseButton->SetSkin(0, lookY, 18, lookY, 36, lookY, ButtonWidth, ButtonHeight);
    }
    // Set last, after the page was hidden or shown.
    collapsed = collapse;
}

void Chatbox::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Collapse:
        case ButtonId::Expand:
            SetCollapsed(button->id == ButtonId::Collapse);
            // Both boxes may not be collapsed at once: the partner is expanded again.
            if (partner && collapsed && partner->collapsed) {
                partner->SetCollapsed(false);
                PlacePair();
                partner->LayoutButtons();
            } else if (partner) {
                PlacePair();
            }
            // Box widths may have changed, so both shown pages are placed again.
            if (partner && partner->current) partner->current->Place(0, 0);
            if (current) current->Place(0, 0);
            LayoutButtons();
            break;
        case ButtonId::Close: CloseCurrentChannel(); break;
        case ListButton:
            // Only one channel list opens at a time; it targets the main box when pressed there.
            if (!core->FindWindow(WindowType::Channellist))
                core->AddWindow(new Channellist(core, kind == MainKind))->OnOpen();
            break;
        case JumpButton:
            if (current && current->scroll) current->scroll->ScrollToStart();
            break;
        case ButtonId::Left:
        case ButtonId::Right:
            // LayoutTabs clamps the new offset into range.
            tabOffset += button->id == ButtonId::Left ? -1 : 1;
            LayoutTabs();
            break;
        // Tabs and any other id end up here.
        default: SelectTab(button); break;
    }
}

void Chatbox::OnRightClick(int32_t mx, int32_t my) {
    Button* tab = ButtonAt(mx, my);
    Channel* page = ChannelOfTab(tab);
    if (!page) return;
    // The menu is tied to the page and to the tab's caption and id.
    auto* menu = new Action(core, page, tab->caption, tab->id);
    menu->AddEntry(ActionCode::ClearContents, "Clear contents");
    if (page->logging) menu->AddEntry(ActionCode::DisableLogging, "Disable logging");
    else menu->AddEntry(ActionCode::EnableLogging, "Enable logging");
    // Only pages with tab mark 1 offer closing, after a "-" entry with code 0.
    if (page->tabMark == 1) {
        menu->AddEntry(0, "-");
        menu->AddEntry(ActionCode::CloseChannel, "Close channel");
    }
    menu->Open(mx, my);
    core->AddWindow(menu);
}

// --- Painting and drawing -------------------------------------------------------------------

void Chatbox::Paint() {
    // Paints the skin strip down the left edge in the narrow layout: a 3 px cap at y 30, a tiled
    // middle from 33 to h - 32, and a 3 px cap at the bottom. The wide layout paints nothing but
    // still clears dirty.
    if (!NeedsPaint()) return;
    GFX_BeginFrame(surface);
    const int32_t h = height;
    if (collapsed) {
        render->DrawFrame1(0, TabHeight, width, h - TabHeight);
    } else if (!WideLayout()) {
        render->DrawSkinPart(0, 30, 260, 227, 18, 3, SkinAtlasId);
        render->DrawSkinPartTiled(0, 33, 18, h - 65, 0, 0, 260, 231, 18, 2, SkinAtlasId);
        render->DrawSkinPart(0, h - 32, 260, 234, 18, 3, SkinAtlasId);
    }
    GFX_EndFrame();
    dirty = 0;
}

void Chatbox::Draw() {
    const Options& options = core->options;
    if (core->testWalker.testing) return;
    const bool shooting = core->screenshotPending || core->screenshotBusy;
    // In the wide layout, with the field option, the box is left out of screenshots.
    if (WideLayout() && shooting && options.field) return;
    DrawSurface();
    DrawTypeHint();
    const int32_t visibleHeight = VisibleHeight();
    for (Button* button : buttons) {
        Channel* page = ChannelOfTab(button);
        // A pressed tab clears its page's unread flag on each draw.
        if (page && button->pressed) page->unread = 0;
        if (page && page->unread && page != current && !page->noUnreadMark) {
            if (button->visible) button->DrawPressed(x, y, width, height, UnreadTint);
        } else if (WideLayout() || button->y + button->hitRect.h < visibleHeight) {
            button->Draw(x, y, width, height);
        }
    }
}

void Chatbox::DrawTypeHint() {
    const Options& options = core->options;
    const bool typing = core->screen && core->screen->control && core->screen->control->talkLatch;
    // Shown only in the wide layout with the push option, and not while talking.
    if (!WideLayout() || !options.push || typing || !font) return;
    // A triangle wave: up for half the period, down for the other half.
    const uint64_t phase = core->frameTimeMs % HintPeriod;
    const uint64_t rise = phase < HintPeriod / 2 ? phase : HintPeriod - phase;
    // Example: phase 375 gives 128 + 64 * 375 / 750 = 160, phase 750 gives the peak 192, and phase
    // 1125 gives 160 again.
    const uint32_t alpha = HintFloor + uint32_t(HintPulse * rise / (HintPeriod / 2));
    const uint32_t colour = std::min<uint32_t>(alpha, 0xFF) << 24 | HintColour;
    int32_t top = 24;
    std::string text = "Press 'enter' to type and show channel contents.";
    if (options.showchat) {
        const int32_t lines = current ? int32_t(current->displayLines.size()) : 0;
        // Sits below the shown lines, at most 14 of them. No lines gives 24, 3 lines give 60 + 4 =
        // 64, and 14 or more give 196.
        top = 12 * (std::min(lines, HintLines) + 2);
        if (top > 24) top += 4;
        text = "Press 'enter' to type.";
    }
    // With chatbottom the hint sits 33 px above the box's bottom, whatever the text.
    if (options.chatbottom) top = height - 33;
    font->DrawText(x + 3, y + top, text, colour);
}
