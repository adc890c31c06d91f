/*
 * Lists the guilds that invited the player, one framed entry each. Build snapshots
 * Core::MarkedEntries into invitations, grows the frame by one step per invitation and lays out
 * entryRects. Draw paints the cached content, then outlines the entry under the mouse and draws
 * the buttons. A mouse-up on an entry opens an Action menu to join or reject that guild, carrying
 * the guild's id.
 */
#include "windows/dialogs/guildinvite.h"

#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/dialogs/housetexts.h"
#include "windows/game/action.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr int32_t Width = 350;
// Entries start FirstEntryGap below the heading and repeat every 50 px with a 10 px gap. With 2
// invitations the window is 2*50+129 = 229 high and the entries sit at y 76 and 126.
constexpr int32_t EntryStep = 50, EntryHeight = 40, FirstEntryGap = 20;
// The height besides the entries: frame, heading and button row.
constexpr int32_t FrameHeight = 129;
// Sized by the invitations: one entry step each above the frame's height.
const DialogDescriptor& Descriptor = Dialog::Register(
    {"Guild Invitations", Guildinvite::TypeId, Width, FrameHeight, FontId::Text, 1, 1});

}  // namespace

Guildinvite::Guildinvite(Core* core) : Dialog(core, Descriptor) { Build(); }

void Guildinvite::Build() {
    // A snapshot: invitations that change later show only after the window is built again.
    invitations = core->MarkedEntries();
    BuildFrame(Width, EntryStep * int32_t(invitations.size()) + FrameHeight);
    // The entries span the width between equal margins: 350 - 2*38 = 274.
    areaW = width - 2 * areaX;
    entryRects.clear();
    for (size_t i = 0; i < invitations.size(); ++i)
        entryRects.push_back(
            {areaX, areaY + FirstEntryGap + EntryStep * int32_t(i), areaW, EntryHeight});
    // The close box first: look-ups of id 9 find it.
    AddCloseButton();
    AddPushButton(width - 66, height - 28, ButtonId::Close, "close");
}

void Guildinvite::OnCommand(Button* button) {
    if (button->id == ButtonId::Close) Close();
    else if (button->id == ButtonId::Yes) OnSubmit();
}

void Guildinvite::OnSubmit() { Close(); }

void Guildinvite::Close() { core->RemoveWindow(this); }

int32_t Guildinvite::EntryAt(int32_t px, int32_t py) const {
    for (size_t i = 0; i < entryRects.size(); ++i)
        if (entryRects[i].Contains(px - x, py - y)) return int32_t(i);
    return -1;
}

void Guildinvite::OnMouseUp(int32_t mx, int32_t my) {
    // The base handler is not called, so the drag and resize states end here.
    dragging = resizing = 0;
    const int32_t entry = EntryAt(mx, my);
    if (entry < 0) return;
    // The menu has no owner window and carries the clicked guild's id as its context.
    auto* menu = new Action(core, nullptr, "Guild", invitations[size_t(entry)].id);
    menu->AddEntry(ActionCode::JoinGuild, "Join guild");
    menu->AddEntry(ActionCode::RejectGuildInvite, "Reject invite");
    menu->Open(mx, my);
    core->AddWindow(menu);
}

void Guildinvite::PaintContent() {
    PaintBoxBackground();
    if (!font) return;
    font->DrawText(areaX, areaY,
                   invitations.size() == 1 ? "You've been invited to join a guild:"
                                           : "You've been invited to join these guilds:",
                   ValueColour);
    for (size_t i = 0; i < invitations.size(); ++i) {
        const WindowRect& rect = entryRects[i];
        const GuildInfo& guild = invitations[i];
        render->DrawFrame1(rect.x, rect.y, rect.w, rect.h);
        font->DrawText(rect.x + 10, rect.y + 10, "Guild", LabelColour);
        font->DrawText(rect.x + 10, rect.y + 22, "Leader", LabelColour);
        font->DrawText(rect.x + 60, rect.y + 10, guild.name, ValueColour);
        // The first member is shown as the leader; a guild with no members shows no leader line.
        if (!guild.members.empty())
            font->DrawText(rect.x + 60, rect.y + 22, guild.members.front().name, ValueColour);
    }
}

void Guildinvite::Draw() {
    DrawFrame();
    // The static text comes from the cache; the hover outline and buttons are drawn fresh over it
    // each frame.
    DrawCached([this] { PaintContent(); });
    const Mouse* mouse = core->GetMouse();
    if (mouse) {
        const int32_t entry = EntryAt(mouse->x, mouse->y);
        if (entry >= 0) {
            const WindowRect& rect = entryRects[size_t(entry)];
            render->DrawRect(x + rect.x, y + rect.y, rect.w, rect.h, LabelColour);
        }
    }
    DrawButtons();
}
