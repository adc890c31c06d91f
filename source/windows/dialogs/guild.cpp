/*
 * Shows the player's own guild, taken from Core::guilds, with an information panel, a member list
 * and right-click menus that carry guild requests. FindOwnGuild picks the first record whose
 * invitation is 0. OnOpen copies that record into the window, fills the list with one row per
 * member and sets isLeader. Reload either repeats that from a cleared list or closes the window
 * when no own record is left. Painting draws fixed rows over a panel, and DrawLive outlines the
 * panel under the mouse. Mouse handlers build Action or Look windows and hand them to Core.
 */
#include "windows/dialogs/guild.h"

#include <algorithm>

#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/housetexts.h"
#include "windows/dialogs/look.h"
#include "windows/game/action.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr int32_t Width = 326, Height = 487;
constexpr WindowRect ListRect{38, 227, 250, 192};
// The information panel is drawn this much above infoRect's y.
constexpr int32_t PanelRise = 20;
constexpr int32_t LabelX = 58, ValueX = 268;
constexpr uint32_t MaxMembers = 30;

// The leader bit is tested first, so flags 6 (leader and patron) read "(leader)". Flags 2 read as
// the bare name. Flags 0, or any flags without the three rank bits, read "(invited)".
std::string RowText(const GuildMember& member) {
    if (member.flags & Guild::LeaderFlag) return member.name + " (leader)";
    if (member.flags & (Guild::PatronFlag | Guild::MemberFlag)) return member.name;
    return member.name + " (invited)";
}

const DialogDescriptor& Descriptor =
    Dialog::Register({"Guild", Guild::TypeId, Width, Height, FontId::Text, 1, 1});

}  // namespace

const GuildInfo* FindOwnGuild(const std::vector<GuildInfo>& guilds) {
    // A zero invitation marks the own guild; with several such records the first one wins.
    const auto own = std::find_if(guilds.begin(), guilds.end(),
                                  [](const GuildInfo& guild) { return guild.invitation == 0; });
    return own == guilds.end() ? nullptr : &*own;
}

Guild::Guild(Core* core) : Dialog(core, Descriptor) { Build(); }

void Guild::Build() {
    Dialog::Build();
    isLeader = 0;
    HostList(new List(core, this, ListRect.x, ListRect.y, ListRect.w, ListRect.h));
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
}

void Guild::OnOpen() {
    // The list is not cleared here; Reload clears the list and members before calling. Without an
    // own record the fields keep their earlier values and isLeader stays 0.
    isLeader = 0;
    const GuildInfo* own = FindOwnGuild(core->guilds);
    if (!own) return;
    guildId = own->id;
    guildName = own->name;
    guildValue = own->value;
    invitation = own->invitation;
    flag = own->flag;
    members = own->members;
    for (const GuildMember& member : members) {
        list->AddItem(RowText(member));
        // Any row with the leader bit (even with other bits set) that carries the player's own
        // name makes the player leader.
        if ((member.flags & LeaderFlag) && core->IsOwnName(member.name)) isLeader = 1;
    }
}

void Guild::Reload() {
    if (!FindOwnGuild(core->guilds)) {
        // Read before Close. Close removes the window, so nothing of this object is used after it.
        Window* panel = core->paneltopWindow;
        Close();
        if (panel) panel->Refresh();
        return;
    }
    list->Clear();
    members.clear();
    OnOpen();
    // Marks the cached content for repaint so the new rows and counts show.
    dirty = 1;
}

void Guild::Close() { core->RemoveWindow(this); }

void Guild::OnSubmit() { Close(); }

void Guild::OnCommand(Button* button) {
    if (button->id == ButtonId::Close || button->id == ButtonId::Ok) OnSubmit();
}

std::string Guild::LeaderName() const {
    std::string leader;
    for (const GuildMember& member : members)
        if (member.flags == LeaderFlag) leader = member.name;
    return leader;
}

void Guild::PaintContent() {
    PaintBoxBackground();
    // The panel sits PanelRise above infoRect: with infoRect's y of 76 it is drawn from 56.
    PaintInfoPanel(render, infoRect.x, infoRect.y - PanelRise, infoRect.w, infoRect.h);
    if (!font) return;
    font->DrawTextCentered(163, 210, "Members", HeadingColour);
    const struct {
        int32_t y;
        const char* label;
        std::string value;
        uint32_t colour;
    } rows[] = {
        {76, "Name", guildName, ValueColour},
        {90, "State", "Active", 0xC080F580},
        {104, "Founded", "1 october 2023", ValueColour},
        {132, "Leader", LeaderName(), ValueColour},
        {146, "Patrons", "0 / 2", 0xC0FF8080},
        {160, "Members", std::to_string(members.size()) + " / " + std::to_string(MaxMembers),
         ValueColour},
    };
    for (const auto& row : rows) {
        font->DrawText(LabelX, row.y, row.label, LabelColour);
        font->DrawTextRight(ValueX, row.y, row.value, row.colour);
    }
}

// The frame of the info panel under the mouse.
void Guild::DrawLive() {
    const Mouse* mouse = core->GetMouse();
    // The mouse is made window-relative and shifted down by PanelRise so the test matches the
    // raised panel. A mouse 60 px below the window top tests y 80, which is inside infoRect's 76
    // to 210.
    if (mouse && infoRect.Contains(mouse->x - x, mouse->y - y + PanelRise))
        render->DrawRect(x + infoRect.x, y + infoRect.y - PanelRise, infoRect.w, infoRect.h,
                         0xFFC0C0C0);
}

void Guild::OnMouseUp(int32_t mx, int32_t my) {
    Window::OnMouseUp(mx, my);
    if (!list->HitTest(mx, my)) return;
    const int32_t row = list->HitTestItem(mx, my);
    // Clicks in the list's empty space give -1 or a row past the members and show no hint.
    if (row < 0 || size_t(row) >= members.size()) return;
    core->AddWindow(new Look(core, "",
                             MakeColorCode(128, 245, 128, 192) + "Right-click" +
                                 MakeColorCode(224, 224, 224, 224) + " to show a context menu.",
                             mx, my, 1));
}

Action* Guild::InviteMenu(uint32_t context) {
    auto* menu = new Action(core, this, "Guild", context);
    menu->AddEntry(ActionCode::InviteMember, "Invite member");
    return menu;
}

Action* Guild::MemberMenu(int32_t row) {
    // A miss, such as the list's empty space returning -1, gives the leader an invite menu
    // carrying the guild id; anyone else gets no menu.
    if (row < 0 || size_t(row) >= members.size()) return isLeader ? InviteMenu(guildId) : nullptr;
    const GuildMember& member = members[size_t(row)];
    if (!core->IsOwnName(member.name)) {
        auto* menu = new Action(core, this, member.name, guildId);
        menu->AddEntry(ActionCode::SendPrivateMessage, "Send private message");
        if (!core->IsOnFriendList(member.name))
            menu->AddEntry(ActionCode::AddToFriendlist, "Add to friendlist");
        // Members who are not the leader get only the message and friend entries. The leader also
        // gets a separator and the rank actions.
        if (!isLeader) return menu;
        menu->AddEntry(0, "-");
        // Flags 0 is an invited player, so the invitation is withdrawn rather than the player
        // kicked. Only a patron row offers the leadership transfer.
        if (member.flags == 0) {
            menu->AddEntry(ActionCode::UninviteFromGuild, "Uninvite from Guild");
        } else {
            menu->AddEntry(ActionCode::KickFromGuild, "Kick from Guild");
            if (member.flags & PatronFlag)
                menu->AddEntry(ActionCode::TransferLeadership, "Transfer Leadership");
        }
        return menu;
    }
    // On the player's own row, a leader gets the invite menu. Anyone else may patron (as a member)
    // or unpatron (as a patron), and may always leave.
    if (isLeader) return InviteMenu(guildId);
    auto* menu = new Action(core, this, "Guild", guildId);
    if (member.flags & PatronFlag) menu->AddEntry(ActionCode::UnpatronGuild, "Unpatron the Guild");
    else if (member.flags & MemberFlag) menu->AddEntry(ActionCode::PatronGuild, "Patron the Guild");
    menu->AddEntry(ActionCode::LeaveGuild, "Leave the Guild");
    return menu;
}

void Guild::OnRightClick(int32_t mx, int32_t my) {
    const auto open = [&](Action* menu) {
        menu->Open(mx, my);
        core->AddWindow(menu);
    };
    // A leader right-clicking the panel gets an invite menu with context 0. The list check still
    // runs after it.
    if (isLeader && infoRect.Contains(mx - x, my - y)) open(InviteMenu(0));
    if (!list->HitTest(mx, my)) return;
    if (Action* menu = MemberMenu(list->HitTestItem(mx, my))) open(menu);
}
