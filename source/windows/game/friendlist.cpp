/*
 * Keeps a list panel of the people in Core::friends. Each paint that needs it rebuilds `rows` from
 * that list and resizes the scroll bar, and the lambda given to PaintList draws one 13-pixel row
 * per person with foe and status marks. Mouse handlers turn a point into a row through RowAt,
 * which adds the scroll position, and then into a record through PersonAt, which gives null for
 * the player's own name. Left clicks open a private page or an offline notice, right clicks build
 * an Action menu, and the wheel steps the scroll bar. Destroying the panel re-enables the top
 * panel's friends button.
 */
#include "windows/game/friendlist.h"

#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/friendpop.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/game/console.h"
#include "windows/game/paneltop.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/scrollbar.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// The height set on every build; the lower limit goes separately into minHeight.
constexpr int32_t FirstHeight = 150;
// The rows start 24 pixels down, 9 pixels right of the content edge; the area that takes clicks
// lies 5 pixels inside the window and below the title band.
constexpr int32_t RowsTop = 24, RowIndent = 9, AreaInset = 5, AreaRightInset = 23, AreaTop = 22,
                  ScrollExtra = 4;
// A foe's mark (9 x 10) and the mark of status 2 (7 x 10), from skin image 1.
constexpr int32_t FoeSkinX = 259, MarkSkinY = 176, FoeWidth = 9, FoeStep = 12, MarkHeight = 10;
// Each mark moves the name right by its width plus a gap: 9 + 3 for a foe and 7 + 2 for status 2,
// so a foe with status 2 has its name 21 pixels further right.
constexpr int32_t AwaySkinX = 251, AwayWidth = 7, AwayStep = 9;
// State 0 is drawn grey and, in RebuildRows, sorted after the rest; every other state counts as
// online.
constexpr uint8_t Offline = 0, MarkedStatus = 2;
// The highlight's alpha byte is 0x10, so it only lightens the row under the mouse.
constexpr uint32_t OnlineColour = 0xFFFFFFFF, OfflineColour = 0xFF606060,
                   HighlightColour = 0x10FFFFFF;

}  // namespace

// The constructor builds the panel at once, so it has its title, height, scroll bar and rows
// before it is added anywhere.
Friendlist::Friendlist(Core* core, Window* owner) : Panellist(core, owner) { Build(); }

Friendlist::~Friendlist() {
    // The cached top panel pointer is tried first, then a search by window type; if neither finds
    // one, nothing changes.
    Window* status =
        core->paneltopWindow ? core->paneltopWindow : core->FindWindow(WindowType::Paneltop);
    if (!status) return;
    // The button is enabled and released so the player can open the list again.
    if (Button* friends = status->FindButton(Paneltop::FriendsButton)) {
        friends->enabled = 1;
        friends->pressed = 0;
    }
}

void Friendlist::Build() {
    // The base build runs first, so the type, title and heights set below replace its values.
    Panellist::Build();
    typeId = TypeId;
    name = core->FriendsTitle();
    height = FirstHeight;
    minHeight = LeastHeight;
    // The scroll bar must exist before UpdateScroll, or SetTotal would have no bar to reach.
    AddScrollBar();
    UpdateScroll();
}

void Friendlist::RebuildRows() {
    // Two passes keep each group in Core's list order. With `ofriends` set, the second pass is
    // skipped and offline people are left out. The rows are copies, so they stay as they are until
    // the next rebuild.
    rows.clear();
    for (const FriendRecord& person : core->friends)
        if (person.state != Offline) rows.push_back(person);
    if (!core->options.ofriends)
        for (const FriendRecord& person : core->friends)
            if (person.state == Offline) rows.push_back(person);
}

void Friendlist::UpdateScroll() {
    RebuildRows();
    // For example, 5 rows give 5 * 13 + 4 = 69 pixels of content.
    scrollTotal = int32_t(rows.size()) * RowPitch + ScrollExtra;
    if (scroll) scroll->SetTotal(scrollTotal);
}

void Friendlist::Paint() {
    // The title is read again on every paint, so it always shows Core's current text.
    name = core->FriendsTitle();
    // Rows are rebuilt only when a paint is needed. Clicks between paints act on the rows of the
    // last rebuild.
    if (NeedsPaint()) UpdateScroll();
    PaintList([this] {
        for (size_t i = 0; i < rows.size(); ++i) {
            const FriendRecord& person = rows[i];
            int32_t rowX = contentX + RowIndent;
            // Rows sit RowPitch apart from RowsTop, so row 3 starts at 24 + 39 = 63.
            const int32_t rowY = RowsTop + RowPitch * int32_t(i);
            if (person.foe) {
                render->DrawSkinPart(rowX, rowY, FoeSkinX, MarkSkinY, FoeWidth, MarkHeight,
                                     SkinAtlasId);
                rowX += FoeStep;
            }
            if (person.state == MarkedStatus) {
                // The status-2 mark is drawn one pixel lower than the foe mark and the text.
                render->DrawSkinPart(rowX, rowY + 1, AwaySkinX, MarkSkinY, AwayWidth, MarkHeight,
                                     SkinAtlasId);
                rowX += AwayStep;
            }
            if (font)
                font->DrawText(rowX, rowY, person.name,
                               person.state == Offline ? OfflineColour : OnlineColour);
        }
    });
}

// After the base draw, the row under the mouse is highlighted. Nothing is drawn when the panel is
// collapsed or empty, when the mouse is elsewhere, or when the point lies below the last row.
void Friendlist::Draw() {
    Panellist::Draw();
    const Mouse* mouse = core->GetMouse();
    if (collapsed || rows.empty() || !IsUnderMouse() || !mouse) return;
    const int32_t row = RowAt(mouse->x - x, mouse->y - y);
    if (row == NoRow || row >= int32_t(rows.size())) return;
    const int32_t offset = scroll ? scroll->position : 0;
    const WindowRect area = ContentArea();
    // The clip is pushed and popped so the band stays inside the content area and later drawing
    // keeps its own clip.
    GFX_PushClip();
    GFX_SetClip(float(x + area.x), float(y + area.y), float(area.w), float(area.h));
    // The band starts 2 pixels above the row text (22 against 24) and is 15 pixels tall. For
    // example, row 1 with scroll 0 spans y + 35 to y + 50.
    render->FillRect(x + contentX + AreaInset, y + AreaTop + RowPitch * row - offset,
                     width - AreaRightInset, RowPitch + 2, HighlightColour);
    GFX_PopClip();
}

int32_t Friendlist::RowAt(int32_t rx, int32_t ry) const {
    // The bounds are strict, so a point on an edge is outside. The scroll position is added before
    // dividing: with scroll 13, ry 30 gives (30 - 24 + 13) / 13 = 1.
    const bool inside = rx > contentX + AreaInset && rx < contentX + width - AreaRightInset &&
                        ry > AreaTop && ry < height - AreaInset;
    if (!inside) return NoRow;
    // A point above the first row is no row.
    const int32_t fromFirst = ry - RowsTop + (scroll ? scroll->position : 0);
    // There is no upper bound, so points below the last row return rows.size() or more, and every
    // caller tests for that.
    return fromFirst < 0 ? NoRow : fromFirst / RowPitch;
}

const FriendRecord* Friendlist::PersonAt(int32_t row) const {
    if (row == NoRow || row >= int32_t(rows.size())) return nullptr;
    const FriendRecord& person = rows[size_t(row)];
    // The player's own row yields null, so clicks and menus on it do nothing.
    return core->IsOwnName(person.name) ? nullptr : &person;
}

void Friendlist::OnMouseUp(int32_t mx, int32_t my) {
    // A release that ends a drag or resize belongs to the base panel, not to a row.
    if (dragging || resizing) {
        Panellist::OnMouseUp(mx, my);
        return;
    }
    // While Core has an input mode armed, or the list is empty, the click does nothing, so the
    // hint below needs at least one row.
    if (core->InputModeArmed() || rows.empty()) return;
    const int32_t row = RowAt(mx - x, my - y);
    if (row == NoRow) return;
    // A click in the empty space under the rows opens a help popup at the mouse.
    if (row >= int32_t(rows.size())) {
        const std::string green = MakeColorCode(128, 245, 128, 192);
        const std::string grey = MakeColorCode(224, 224, 224, 224);
        core->AddWindow(new Look(core, "",
                                 green + "Left-click" + grey + " to open a private channel. " +
                                     green + "Right-click" + grey + " to add a person.",
                                 mx, my, 1));
        return;
    }
    const FriendRecord* person = PersonAt(row);
    if (!person) return;
    if (person->state == Offline) {
        core->AddWindow(new Look(core, "",
                                 MakeColorCode(255, 255, 255, 255) + person->name +
                                     MakeColorCode(224, 224, 224, 224) + " is offline",
                                 mx, my, 1));
    } else if (auto* console = dynamic_cast<Console*>(core->consoleWindow)) {
        console->OpenPrivatePage(person->name);
    }
}

void Friendlist::OnRightClick(int32_t mx, int32_t my) { ShowMenu(mx, my); }

void Friendlist::ShowMenu(int32_t mx, int32_t my) {
    // The coordinates are made window-relative first. The title band gets the list menu; elsewhere
    // the point is mapped to a row.
    const int32_t rx = mx - x, ry = my - y;
    Action* menu = nullptr;
    if (rx >= 0 && rx < width && ry >= 0 && ry < titleHeight) {
        menu = new Action(core, this, name, 0);
        menu->AddEntry(ActionCode::AddNewPerson, "Add a new person");
        menu->AddEntry(ActionCode::ToggleOfflineFriends,
                       core->options.ofriends ? "Show offline" : "Hide offline");
        menu->AddEntry(ActionCode::MutePeople, "Mute people");
        // Code 0 with "-" adds a separator line.
        menu->AddEntry(0, "-");
        AddPanelMenu(menu);
    } else {
        const int32_t row = RowAt(rx, ry);
        if (row == NoRow) return;
        if (row >= int32_t(rows.size())) {
            // Only one Friendpop is allowed at a time; if one is already open, nothing happens.
            if (core->FindWindow(WindowType::Friendpop)) return;
            core->AddWindow(new Friendpop(core))->OnOpen();
            return;
        }
        const FriendRecord* person = PersonAt(row);
        if (!person) return;
        // The friend's id goes with the menu: removing the person sends it.
        menu = new Action(core, this, person->name, person->id);
        if (person->state != Offline) {
            menu->AddEntry(ActionCode::SendPrivateMessage, "Send private message");
            // Invite is offered only for online people who are neither foes nor already in the
            // party.
            if (!person->foe && !core->IsPartyMember(person->name)) {
                menu->AddEntry(ActionCode::InviteToParty, "Invite to party");
                menu->AddEntry(0, "-");
            }
        }
        menu->AddEntry(ActionCode::ToggleFoe, person->foe ? "Unmark as foe" : "Mark as foe");
        menu->AddEntry(ActionCode::RemoveFriend, "Remove from list");
        menu->AddEntry(0, "-");
        menu->AddEntry(ActionCode::AddNewPerson, "Add a new person");
    }
    menu->Open(mx, my);
    core->AddWindow(menu);
}

void Friendlist::OnWheel(int32_t, int32_t, int32_t delta) {
    if (!scroll) return;
    // A positive delta steps up; zero or a negative delta steps down. `dirty` then marks the panel
    // for a repaint.
    if (delta > 0) scroll->StepUp();
    else scroll->StepDown();
    dirty = 1;
}
