/*
 * Builds and draws the status panel of a side column: Build sets the window's fixed properties and
 * calls BuildContent, which stacks the shown live rows and then the shown buttons from the top and
 * sets the height from them. Refresh repeats that layout after an option or data change and asks
 * the column for the new height. Painting has two layers: PaintContent draws the static background
 * and row frames through the cache, and Draw adds the marks, the tinted buttons and the live bars,
 * read from Core on every frame. A mouse-up on a row opens a tooltip window, the right-click menu
 * lists the option bytes that choose the rows and buttons, and button commands open dialogs or log
 * out.
 */
#include "windows/game/paneltop.h"

#include <algorithm>
#include <utility>

#include "core/control.h"
#include "core/core.h"
#include "core/screen.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/character.h"
#include "windows/dialogs/guild.h"
#include "windows/dialogs/guildinvite.h"
#include "windows/dialogs/house.h"
#include "windows/dialogs/look.h"
#include "windows/dialogs/questlog.h"
#include "windows/dialogs/store.h"
#include "windows/front/settings.h"
#include "windows/game/action.h"
#include "windows/game/hudbar.h"
#include "windows/guide/help.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/panel.h"
#include "windows/toolkit/weblink.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Height set before ResetLayout; BuildContent then overwrites it with the content's height, so
// this value lasts only until the layout is built.
constexpr int32_t BuildHeight = 100;
constexpr int32_t ContentTop = 4;
constexpr int32_t ContentBottomMargin = 2;
constexpr int32_t Inset = 4;
constexpr int32_t RowHeight = 18;
constexpr int32_t ButtonWidth = 148;
constexpr int32_t ButtonHeight = 18;
// One pixel more than ButtonHeight, so stacked buttons keep a one-pixel gap between them.
constexpr int32_t ButtonStep = 19;
constexpr WindowRect CaptionBox{1, 1, 146, 16};
constexpr int32_t ButtonSkinX = 448;
// The three skin origins passed to AddButton for every button, all in column x 448 and 18 pixels
// apart, matching ButtonHeight.
constexpr int32_t ButtonSkinY[] = {288, 306, 324};

// Skin atlas id passed to every DrawSkinPart call of this panel.
constexpr uint16_t InterfaceSkin = 1;

// The live rows: a bar of 9 pixels inside the row, filled from the left, with a centred text.
constexpr int32_t BarHeight = 9;
// Skin row of the filled bar parts; the x of the part is chosen per row (ping quality, experience
// or fill).
constexpr int32_t BarSkinY = 191;
constexpr int32_t BarPartWidth = 4;
constexpr int32_t ExperienceSkinX = 228;
constexpr int32_t FillSkinX = 275;
constexpr uint32_t RowTextColour = 0xE0E0E0E0;
// The skill pool value that fills its bar completely: a pool of 50000 fills half the bar.
constexpr uint32_t SkillPoolMax = 100000;

// The row frame of the surface: corners, sides and edges cut from the interface skin.
constexpr int32_t FrameLeftX = 233, FrameRightX = 246, FrameEdgeX = 237;
// Skin y of the top corners and edge, the sides, and the bottom corners and edge; the three x
// values above pick the left, right and tiled middle pieces.
constexpr int32_t FrameTopY = 153, FrameSideY = 157, FrameBottomY = 166;
constexpr int32_t FrameCorner = 4, FrameSideHeight = 9;

// The marks beside the buttons.
constexpr int32_t MarkSkinX = 82, MarkSkinY = 85, MarkWidth = 6, MarkHeight = 12;

// Highlight tints of the buttons, and the Logout blink: on for the first half of every second.
constexpr uint32_t GreenTint = 0xC080F580;
// Drawn on the House button while houseWarning is set, and always on the Report button.
constexpr uint32_t RedTint = 0xC0FFC0C0;
constexpr uint32_t PaleGreenTint = 0xC0C0FFC0;
constexpr uint32_t LogoutTint = 0xC0E08080;
// A time is blinking on while frameTimeMs % 1000 < 500: at 1250 ms the remainder 250 gives on, at
// 1750 ms the remainder 750 gives off.
constexpr uint64_t BlinkPeriodMs = 1000, BlinkOnMs = 500;

// A house with fewer days than this to the next rent warns when the bank cannot pay it.
constexpr uint8_t RentWarningDays = 5;

// Tooltip body for the skill pool row, shown with the title "Skill pool".
const char SkillPoolHint[] =
    "The pool fills up by the use of offensive abilities, but drains over time and by the use of "
    "passive abilities. To train your skills, the pool should not be empty.";

// One right-click menu row: the entry code, its label and a pointer to the Options byte it
// toggles; separators carry a null pointer and get a plain entry without a hint.
struct MenuRow {
    uint32_t code;
    const char* label;
    uint8_t Options::*option;
};
// The menu's rows after the column entries; code 0 is a separator.
const MenuRow MenuRows[] = {
    {0, "-", nullptr},
    {240, "Connection", &Options::mping},
    {241, "Capacity (beta)", &Options::beta_mcap},
    {242, "Skill pool (beta)", &Options::beta_mpool},
    {0, "-", nullptr},
    {243, "Character", &Options::mchar},
    {244, "Journal", &Options::mjournal},
    {245, "House", &Options::mhouse},
    {246, "Store", &Options::mstore},
    {247, "Friends", &Options::mfriends},
    {0, "-", nullptr},
    {248, "Settings", &Options::msetting},
    {249, "Guide", &Options::mguide},
    {250, "Report", &Options::mreprt},
};

// Whole percent, rounded down: 750 of 1000 gives "75 %"; a max of 0 gives "0 %" instead of
// dividing by zero.
std::string PercentText(uint64_t value, uint64_t max) {
    return std::to_string(max == 0 ? 0 : value * 100 / max) + " %";
}

}  // namespace

// Thresholds in milliseconds: 150 gives Good, 399 gives Deficient and 400 or more gives
// Inadequate; Moderate and Deficient share skin x 263, so only their words differ.
PingQuality QualityOfPing(uint32_t pingMs) {
    if (pingMs < 100) return {"Excellent", 251};
    if (pingMs < 200) return {"Good", 257};
    if (pingMs < 300) return {"Moderate", 263};
    if (pingMs < 400) return {"Deficient", 263};
    return {"Inadequate", 269};
}

// Whole kilograms go through FormatNumber and the decimal is the hundreds digit of the grams,
// truncated rather than rounded: 15599 gives "15.5".
std::string KilogramText(uint32_t grams) {
    return FormatNumber(grams / 1000) + "." + std::to_string(grams % 1000 / 100);
}

// Same split without FormatNumber, so no grouping: 99999 gives "99.9".
std::string SkillPoolText(uint32_t pool) {
    return std::to_string(pool / 1000) + "." + std::to_string(pool % 1000 / 100);
}

// The dynamic_cast yields null when paneltopWindow is null or holds another window type, and then
// nothing happens.
void UpdateHouseWarning(Core& core) {
    if (auto* panel = dynamic_cast<Paneltop*>(core.paneltopWindow)) panel->UpdateHouse();
}

// The window is fully built here; the constructor calls Build directly.
Paneltop::Paneltop(Core* core, Panel* column) : Panellist(core, column) { Build(); }

// Order matters: the width must be final before BuildContent, which sizes the rows from it;
// minHeight is taken from the content height BuildContent sets; and CreateSurface runs after the
// height is final.
void Paneltop::Build() {
    MoveToColumnTop();
    if (core->options.widescreen) width = Panel::ColumnWidth;
    height = BuildHeight;
    ResetLayout();
    movable = 1;
    resizable = 0;
    name = "";
    typeId = TypeId;
    titleHeight = TitleBand;
    font = core->GetFont(FontId::Small);
    BuildContent();
    minHeight = height;
    CreateSurface();
}

void Paneltop::BuildContent() {
    const Options& options = core->options;
    int32_t top = ContentTop;
    // A hidden row gets an empty rect (height 0, which every later check tests) and does not
    // advance top; a shown row takes the next 18 pixels. With ping and capacity shown, the
    // connection row is at y 4, capacity at 22, and the buttons start at 40.
    auto row = [&](bool shown) {
        if (!shown) return WindowRect{};
        const WindowRect place{Inset, top, width - 2 * Inset, RowHeight};
        top += RowHeight;
        return place;
    };
    connectionRow = row(options.mping);
    // The experience row needs both its option and the widescreen layout.
    experienceRow = row(options.mexp && options.widescreen);
    capacityRow = row(options.beta_mcap);
    skillPoolRow = row(options.beta_mpool);

    // Recomputed on every rebuild, so the House button tint follows the latest noble, rent and
    // bank values.
    UpdateHouse();
    // The array order is the top-to-bottom button order. House appears only with its option and a
    // noble account or a house; Guild depends only on having guilds, not on an option byte.
    const struct {
        uint32_t id;
        std::string caption;
        bool shown;
    } entries[] = {
        {CharacterButton, "Character", options.mchar != 0},
        {JournalButton, "Journal", options.mjournal != 0},
        {HouseButton, "House", options.mhouse && (core->nobleDaysLeft > 0 || core->hasHouse)},
        {GuildButton, "Guild", !core->guilds.empty()},
        {StoreButton, "Store", options.mstore != 0},
        {FriendsButton, core->FriendsTitle(), options.mfriends != 0},
        {ButtonId::Settings, "Settings", options.msetting != 0},
        {GuideButton, "How to guide", options.mguide != 0},
        {ReportButton, "Report", options.mreprt != 0},
        {ButtonId::Logout, "Logout", options.mlogout != 0},
    };
    // Counts only the shown buttons; DrawButtonMarks draws one mark per button from it.
    buttonCount = 0;
    for (const auto& entry : entries) {
        if (!entry.shown) continue;
        AddButton(Inset, top, entry.id, ButtonSkinX, ButtonSkinY[0], ButtonSkinX, ButtonSkinY[1],
                  ButtonSkinX, ButtonSkinY[2], ButtonWidth, ButtonHeight, CaptionBox, entry.caption,
                  0, 0);
        top += ButtonStep;
        ++buttonCount;
    }
    // Content height: with no rows and all ten buttons, 4 + 10 × 19 + 2 = 196.
    height = top + ContentBottomMargin;
}

void Paneltop::Refresh() {
    const int32_t oldHeight = height;
    ClearButtons();
    BuildContent();
    // In a column the panel keeps its height unless the column makes room for the new one.
    const int32_t wanted = height;
    // Only a column-hosted, expanded panel asks for room; if ApplyHeightChange refuses, the old
    // height stays even though the content now needs a different one.
    if (panel && !collapsed && wanted != oldHeight) {
        height = oldHeight;
        if (panel->ApplyHeightChange(this, wanted)) height = wanted;
    }
    // Follows whatever height was kept, so the panel cannot be made smaller than that.
    minHeight = height;
    Button* friends = FindButton(FriendsButton);
    // The buttons were just recreated, so the Friends button is disabled again on each refresh
    // while the friend list window is open.
    if (friends && core->FindWindow(WindowType::Friendlist)) friends->enabled = 0;
    Window::Refresh();
}

// Three cases set the warning: no noble days at all (even without a house); the noble account runs
// out before the rent is due (noble 3, due in 10); or the rent exceeds the bank balance within 5
// days (rent 1000, bank 500, due in 4).
void Paneltop::UpdateHouse() {
    const uint32_t noble = core->nobleDaysLeft;
    const HouseInfo& house = core->houseInfo;
    houseWarning =
        noble == 0 || (core->hasHouse && noble < house.daysToDue) ||
        (core->hasHouse && house.rent > core->bankBalance && house.daysToDue < RentWarningDays);
}

// Draws the window frame and, for each shown row, eight skin pieces: four corners, two sides, and
// top and bottom edges tiled across the row minus its two corners.
void Paneltop::PaintContent() {
    render->DrawFrame3(0, 0, width, height);
    for (const WindowRect* row : {&connectionRow, &experienceRow, &capacityRow, &skillPoolRow}) {
        if (row->h == 0) continue;
        // right puts the right corner column flush with the row's right edge; edge is the width
        // between the two corners.
        const int32_t left = row->x, top = row->y, right = row->x + row->w - FrameCorner;
        const int32_t bottom = row->y + row->h - FrameCorner, edge = row->w - 2 * FrameCorner;
        render->DrawSkinPart(left, top, FrameLeftX, FrameTopY, FrameCorner, FrameCorner,
                             InterfaceSkin);
        render->DrawSkinPart(right, top, FrameRightX, FrameTopY, FrameCorner, FrameCorner,
                             InterfaceSkin);
        render->DrawSkinPart(left, top + FrameCorner, FrameLeftX, FrameSideY, FrameCorner,
                             FrameSideHeight, InterfaceSkin);
        render->DrawSkinPart(right, top + FrameCorner, FrameRightX, FrameSideY, FrameCorner,
                             FrameSideHeight, InterfaceSkin);
        render->DrawSkinPart(left, bottom, FrameLeftX, FrameBottomY, FrameCorner, FrameCorner,
                             InterfaceSkin);
        render->DrawSkinPart(right, bottom, FrameRightX, FrameBottomY, FrameCorner, FrameCorner,
                             InterfaceSkin);
        render->DrawSkinPartTiled(left + FrameCorner, top, edge, FrameCorner, 0, 0, FrameEdgeX,
                                  FrameTopY, FrameCorner, FrameCorner, InterfaceSkin);
        render->DrawSkinPartTiled(left + FrameCorner, bottom, edge, FrameCorner, 0, 0, FrameEdgeX,
                                  FrameBottomY, FrameCorner, FrameCorner, InterfaceSkin);
    }
}

// Paint and Draw both hand PaintContent to the cache helpers, so the same static layer is painted
// and drawn.
void Paneltop::Paint() {
    PaintCached([this] { PaintContent(); });
}

// Layer order: drag slot, cached background, marks, buttons, then the live bars on top. Nothing at
// all is drawn while the test walker runs.
void Paneltop::Draw() {
    const Options& options = core->options;
    if (core->testWalker.testing) return;
    if (!options.widescreen || options.panel) DrawDragSlot();
    DrawCached([this] { PaintContent(); });
    // Marks are left out in the widescreen layout and while a screenshot is pending or being
    // taken.
    if (!options.widescreen && !core->screenshotPending && !core->screenshotBusy) DrawButtonMarks();
    DrawButtonsHighlighted();
    DrawLiveRows();
}

void Paneltop::DrawButtonMarks() {
    // The first mark sits 8 pixels below the window top, 18 lower when the connection row is
    // shown; each next one is ButtonStep lower: the third mark with a connection row is at y + 8 +
    // 18 + 38.
    const int32_t top = y + 8 + (connectionRow.h ? RowHeight : 0);
    for (uint32_t i = 0; i < buttonCount; ++i)
        render->DrawSkinPart(x + width - 2, top + ButtonStep * int32_t(i), MarkSkinX, MarkSkinY,
                             MarkWidth, MarkHeight, InterfaceSkin);
}

// A nonzero tint draws the button pressed with that tint. Guide and Report are always tinted,
// Character when attribute points are free, Journal while journalNew is set, and Logout blinks
// while the game is halted.
void Paneltop::DrawButtonsHighlighted() {
    const bool blinkOn = core->frameTimeMs % BlinkPeriodMs < BlinkOnMs;
    for (Button* button : buttons) {
        uint32_t tint = 0;
        switch (button->id) {
            case CharacterButton: tint = core->attributePoints ? GreenTint : 0; break;
            case HouseButton: tint = houseWarning ? RedTint : 0; break;
            case JournalButton: tint = journalNew ? GreenTint : 0; break;
            case GuideButton: tint = PaleGreenTint; break;
            case ReportButton: tint = RedTint; break;
            case ButtonId::Logout: tint = core->gameHalted && blinkOn ? LogoutTint : 0; break;
            default: break;
        }
        if (tint) button->DrawPressed(x, y, width, height, tint);
        else button->Draw(x, y, width, height);
    }
}

// The bar starts 4 pixels inside the row: the filled part is tiled from filledSkinX and the rest
// from the empty bar skin. row.x equals Inset, so the text is centred on the window's middle.
void Paneltop::DrawRowBar(const WindowRect& row, int32_t filled, int32_t filledSkinX,
                          const std::string& text) {
    const int32_t barX = x + row.x + Inset, barY = y + row.y + Inset;
    const int32_t barWidth = BarWidth();
    // A fill of 0 skips the filled part, and a fill of barWidth or more skips the empty part.
    if (filled > 0)
        render->DrawSkinPartTiled(barX, barY, filled, BarHeight, 0, 0, filledSkinX, BarSkinY,
                                  BarPartWidth, BarHeight, InterfaceSkin);
    if (filled < barWidth)
        render->DrawSkinPartTiled(barX + filled, barY, barWidth - filled, BarHeight, 0, 0,
                                  EmptyBarSkinX, EmptyBarSkinY, EmptyBarSkinWidth, BarHeight,
                                  InterfaceSkin);
    if (font)
        font->DrawTextCentered(x + row.x - Inset + width / 2, y + row.y + 3, text, RowTextColour);
}

// Width less 16 pixels: a window 160 wide gives bars 144 wide.
int32_t Paneltop::BarWidth() const { return width - 2 * (Inset + Inset); }

void Paneltop::DrawLiveRows() {
    const int32_t barWidth = BarWidth();
    if (connectionRow.h) {
        const PingQuality quality = QualityOfPing(core->latency.pingAverage);
        // The connection bar is always full; only its skin colour and word show the ping quality.
        DrawRowBar(connectionRow, barWidth, quality.skinX, quality.word);
    }
    if (experienceRow.h)
        DrawRowBar(experienceRow, FilledWidth(core->experience, core->experienceNext, barWidth),
                   ExperienceSkinX, PercentText(core->experience, core->experienceNext));
    if (capacityRow.h)
        DrawRowBar(capacityRow, FilledWidth(core->carriedWeight, core->capacity, barWidth),
                   FillSkinX, PercentText(core->carriedWeight, core->capacity));
    // The skill pool is measured against the fixed SkillPoolMax, not a value from Core.
    if (skillPoolRow.h)
        DrawRowBar(skillPoolRow, FilledWidth(core->skillPool, SkillPoolMax, barWidth), FillSkinX,
                   SkillPoolText(core->skillPool));
}

// A drag is finished by the base class; during a resize or with an armed input mode nothing
// happens. Clicks in the 4-pixel side margins are ignored, and the rows are window-relative, hence
// px and py.
void Paneltop::OnMouseUp(int32_t mx, int32_t my) {
    if (dragging) {
        Panellist::OnMouseUp(mx, my);
        return;
    }
    if (resizing || core->InputModeArmed()) return;
    if (mx < x + Inset || mx >= x + width - Inset) return;
    const int32_t px = mx - x, py = my - y;
    if (connectionRow.Contains(px, py)) {
        const std::string word = QualityOfPing(core->latency.pingAverage).word;
        ShowTooltip(mx, my, "",
                    word + " connection ( ping: " + std::to_string(core->latency.pingAverage) +
                        " )");
    } else if (experienceRow.Contains(px, py)) {
        ShowTooltip(mx, my, "",
                    "Experience:  " + std::to_string(core->experience) + " / " +
                        std::to_string(core->experienceNext));
    } else if (capacityRow.Contains(px, py)) {
        std::string text = "Capacity:  " + KilogramText(core->carriedWeight) + " / " +
                           KilogramText(core->capacity) + " kg";
        // Carrying more than the capacity adds a second tooltip line.
        if (core->carriedWeight > core->capacity) text += "\nWeight limit exceeded";
        ShowTooltip(mx, my, "", text);
    } else if (skillPoolRow.Contains(px, py)) {
        ShowTooltip(mx, my, "Skill pool", SkillPoolHint);
    }
}

// Each tooltip is a new Look window placed at the mouse and handed to Core.
void Paneltop::ShowTooltip(int32_t mx, int32_t my, std::string title, std::string text) {
    core->AddWindow(new Look(core, std::move(title), std::move(text), mx, my, 1));
}

// The column entries come first, then MenuRows; each option row is hinted "Hide" while its byte is
// set and "Show" otherwise.
void Paneltop::OnRightClick(int32_t mx, int32_t my) {
    auto* menu = new Action(core, this, name, 0);
    AddPanelMenu(menu);
    for (const MenuRow& row : MenuRows) {
        if (!row.option) menu->AddEntry(row.code, row.label);
        else
            menu->AddEntryWithHint(row.code, row.label,
                                   core->options.*row.option ? "Hide" : "Show");
    }
    menu->Open(mx, my);
    core->AddWindow(menu);
}

void Paneltop::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Settings: core->AddWindow(new Settings(core)); break;
        case ButtonId::Logout: Logout(); break;
        case CharacterButton: OpenCharacter(core); break;
        case FriendsButton:
            if (core->screen && core->screen->control) core->screen->control->OpenFriendlist();
            // Resets the pressed state by hand after asking the control to open the friend list.
            button->pressed = 0;
            break;
        case GuideButton:
            // Opens the guide only when no Help window exists yet, so repeated clicks do not stack
            // copies.
            if (!core->FindWindow(WindowType::Help)) core->AddWindow(new Help(core))->OnOpen();
            break;
        case StoreButton: OpenStore(); break;
        case ReportButton:
            ShowLinkedMessage("Report",
                              "Please report bugs, feedback or any ingame problems on Discord.",
                              "Discord", DiscordInvite);
            break;
        case HouseButton: OpenHouse(); break;
        case JournalButton: OpenJournal(); break;
        case GuildButton: OpenGuild(); break;
        default: Panellist::OnCommand(button); break;
    }
}

void Paneltop::Logout() {
    // CheckPlayerFlag decides between the confirmation and the refusal.
    if (core->CheckPlayerFlag()) core->ConfirmLogout();
    else core->RefuseLogout();
}

// Three outcomes: without Steam, a message whose button leads to the store page; without a
// connection or its pending ticket, a message on how to link the account; otherwise the Store
// window.
void Paneltop::OpenStore() {
    if (!core->steamReady) {
        ShowLinkedMessage("Store", "The store requires steam. Go to the steam website.", "Steam",
                          SteamStorePage);
        return;
    }
    // A connection that logged in through Steam holds its ticket: the account is linked.
    const Protocol* connection = core->activeConnection;
    if (!connection || !connection->ticketPending)
        core->ShowMessage("Store",
                          "This account is not authorised with steam.\nLink your account to "
                          "Steam via the main screen > Account > Steam.",
                          0);
    else core->AddWindow(new Store(core));
}

// Without a house only a message appears. Otherwise the House window opens and, if houseWarning is
// set, one message gives the reason; the noble check comes first, so when both reasons apply only
// that message shows.
void Paneltop::OpenHouse() {
    if (!core->hasHouse) {
        core->ShowMessage("House",
                          "You do currently not have a house. Visit an auctioneer to rent one.", 0);
        return;
    }
    core->AddWindow(new House(core))->OnOpen();
    if (!houseWarning) return;
    const HouseInfo& house = core->houseInfo;
    if (core->nobleDaysLeft == 0 || core->nobleDaysLeft < house.daysToDue)
        core->ShowMessage("House",
                          "Your noble account is due to run out before the next rent payment.", 0);
    else if (house.rent > core->bankBalance && house.daysToDue < RentWarningDays)
        core->ShowMessage("House", "You do not have enough money on your bank to pay next rent.",
                          0);
}

// journalNew is cleared only when the window really opens; an empty quest list leaves it set.
void Paneltop::OpenJournal() {
    if (core->quests.empty()) {
        core->ShowMessage("Journal", "You do not have a journal entry yet. Start exploring!", 0);
        return;
    }
    core->AddWindow(new Questlog(core))->OnOpen();
    journalNew = 0;
}

// Opens up to two windows: Guild when there are unmarked entries and Guildinvite when there are
// marked ones, or nothing if both lists are empty.
void Paneltop::OpenGuild() {
    if (!core->UnmarkedEntries().empty()) core->AddWindow(new Guild(core))->OnOpen();
    if (!core->MarkedEntries().empty()) core->AddWindow(new Guildinvite(core));
}

void Paneltop::ShowLinkedMessage(const std::string& title, const std::string& text,
                                 const std::string& linkCaption, const std::string& link) {
    auto* message = new Message(core, title, text, 0);
    // The link is stored on the box before its button is renamed, so that button, captioned
    // linkCaption, opens the page.
    message->link = link;
    // The box's "ok" is its link button: it opens the page and closes the box.
    if (Button* ok = message->FindButton(ButtonId::Ok)) ok->SetText(linkCaption);
    core->AddWindow(message);
}
