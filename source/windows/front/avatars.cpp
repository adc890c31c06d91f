/*
 * Runs the avatar list shown after login. The server's list fills avatars and the list control row
 * by row in the same order, so a selected row indexes its entry directly. The play and create
 * buttons follow the avatar count against the account's limit. Play stores the chosen name, asks
 * the active connection for that avatar, leaves a status box and removes the list, while close
 * drops the connection instead. The preview item is built only when the selected row changes, and
 * it is drawn every live frame with the avatar's level.
 */
#include "windows/front/avatars.h"

#include <string>
#include <utility>

#include "assets/shape.h"
#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/front/create.h"
#include "windows/front/frontbuttons.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/message.h"
#include "windows/toolkit/status.h"
#include "windows/toolkit/sure.h"
#include "windows/toolkit/windowtypes.h"
#include "world/item.h"

namespace {

constexpr int32_t ExpiryLineHeight = 20;
constexpr uint32_t FreeAvatarLimit = 10;
constexpr uint32_t NobleAvatarLimit = 20;
constexpr uint32_t TextColour = 0xCEFFFFFF;
constexpr WindowRect NamesRect = {38, 57, 192, 128};
constexpr WindowRect PreviewFrame = {250, 57, 68, 68};
constexpr int32_t PreviewX = 276, PreviewY = 83;
constexpr int32_t LevelX = 284, LevelY = 133;
const DialogDescriptor& Descriptor =
    Dialog::Register({"Avatar List", Avatars::TypeId, 356, 249, FontId::Text, 1, 1});

}  // namespace

Avatars::Avatars(Core* core) : Dialog(core, Descriptor) { Build(); }

void Avatars::Build() {
    // While noble days are left the frame grows by one 20-pixel line for the expiry text, so 249
    // becomes 269. The buttons below are placed from the grown height.
    BuildFrame(descriptor.width,
               descriptor.height + (core->nobleDaysLeft > 0 ? ExpiryLineHeight : 0));
    // The names list sits at 38,57 and is 192 by 128 pixels, left of the preview frame.
    HostList(new List(core, this, NamesRect.x, NamesRect.y, NamesRect.w, NamesRect.h));

    // The disabled look of play and create is their normal look; the caption dims.
    AddPushButton(width - 66, height - 28, PlayButton, "play")
        ->SetGeometry(SkinAtlasId, 219, 253, 54, 16, 1);
    AddCloseButton();
    AddPushButton(12, height - 28, FrontButton::Create, "create")
        ->SetGeometry(SkinAtlasId, 219, 253, 54, 16, 1);
}

std::string Avatars::ExpiryLine(uint32_t days) {
    // One day gives "Noble account expires in 1 day."; five give "... in 5 days.".
    return "Noble account expires in " + std::to_string(days) + " day" + (days == 1 ? "" : "s") +
           ".";
}

uint32_t Avatars::AvatarLimit() const {
    // A free account has a limit of 10 and a noble one a limit of 20.
    return core->nobleDaysLeft > 0 ? NobleAvatarLimit : FreeAvatarLimit;
}

void Avatars::Enable(uint32_t buttonId, uint8_t enabled) {
    // An id with no button is ignored.
    if (Button* button = FindButton(buttonId)) button->enabled = enabled;
}

void Avatars::SetAvatarList(const std::vector<AvatarEntry>& entries) {
    avatars = entries;
    // With no avatars, play is disabled and the create dialog opens at once; with Steam ready, a
    // question about linking sits above it. The list control stays empty.
    if (avatars.empty()) {
        Enable(PlayButton, 0);
        OpenCreate();
        if (core->steamReady)
            core->AddWindow(new Sure(core, "Link Account to Steam",
                                     "Do you already have an account?\nLink your account to "
                                     "Steam via the main screen > Account > Steam.",
                                     Sure::LinkSteam));
        return;
    }
    // Rows are added in vector order, so row n is avatars[n].
    for (const AvatarEntry& entry : avatars) list->AddItem(entry.name);
    // More than the limit (noble days that ran out) cannot create either.
    if (avatars.size() >= AvatarLimit()) Enable(FrontButton::Create, 0);
}

void Avatars::AddAvatar(AvatarEntry entry) {
    // The first avatar enables play again, since an empty list had disabled it.
    if (avatars.empty()) Enable(PlayButton, 1);
    // The row is added before the entry is moved into avatars, while entry.name is still intact.
    list->AddItem(entry.name);
    avatars.push_back(std::move(entry));
    // For example, a free account with 9 avatars reaches 10 >= 10 here and create is disabled.
    if (avatars.size() >= AvatarLimit()) Enable(FrontButton::Create, 0);
}

const AvatarEntry* Avatars::Selected() const {
    const int32_t row = list->selected;
    // No selection (a negative row) or a row past the entries gives null.
    if (row < 0 || static_cast<size_t>(row) >= avatars.size()) return nullptr;
    return &avatars[static_cast<size_t>(row)];
}

void Avatars::OpenCreate() {
    Window* dialog = core->AddWindow(new Create(core));
    dialog->OnOpen();
}

void Avatars::Play() {
    if (avatars.empty()) {
        core->AddWindow(new Message(
            core, "Veltor", "You'll first need to create an avatar before you can play!", 0));
        return;
    }
    core->AddWindow(
        new Status(core, "Connecting", "Connecting to the gameworld", Status::Connecting));
    // The name is stored before the request is sent, and the request goes only over an active
    // connection.
    if (const AvatarEntry* entry = Selected()) {
        core->login.avatarName = entry->name;
        if (Protocol* connection = core->activeConnection) connection->SendSelectAvatar(entry->id);
    }
    // The status box stays until the server's answer.
    core->RemoveWindow(this);
}

void Avatars::Close() {
    // The connection is closed before the list goes, which returns to the main screen.
    core->CloseConnection(0);
    core->RemoveWindow(this);
}

void Avatars::ConfirmDeleteRestore() {
    const AvatarEntry* entry = Selected();
    if (!entry) return;
    Sure* question;
    // A marked row is pending deletion, so the question offers to restore it; an unmarked row
    // offers deletion.
    if (list->marks[static_cast<size_t>(list->selected)])
        question =
            new Sure(core, "Restore Avatar",
                     "Are you sure you want to restore " + entry->name + "?", Sure::RestoreAvatar);
    else
        question = new Sure(core, "Delete Avatar",
                            "Are you sure you want to delete " + entry->name +
                                "?\nIt will take 30 days for the avatar to be deleted.",
                            Sure::DeleteAvatar);
    core->AddWindow(question);
}

void Avatars::MarkSelected(uint8_t marked) {
    // The row is found again by the entry's name, ignoring case, and its mark is set; with no
    // selection nothing changes.
    if (const AvatarEntry* entry = Selected()) list->FindItemNoCase(entry->name, marked);
}

void Avatars::DeleteSelected() { MarkSelected(1); }

void Avatars::RestoreSelected() { MarkSelected(0); }

void Avatars::OnSubmit() { Play(); }

void Avatars::OnCommand(Button* button) {
    switch (button->id) {
        case PlayButton: Play(); return;
        case FrontButton::Create: OpenCreate(); return;
        case ButtonId::Close: Close(); return;
        case DeleteRestoreButton: ConfirmDeleteRestore(); return;
        default: return;
    }
}

void Avatars::PaintContent() {
    Dialog::PaintContent();
    render->DrawFrame1(PreviewFrame.x, PreviewFrame.y, PreviewFrame.w, PreviewFrame.h);
    // The expiry line is part of the static face, 67 pixels above the bottom of the grown dialog.
    if (core->nobleDaysLeft > 0 && font)
        font->DrawText(42, height - 67, ExpiryLine(core->nobleDaysLeft), TextColour);
}

void Avatars::DrawLive() {
    if (const AvatarEntry* entry = Selected()) DrawPreview(*entry, list->selected);
}

void Avatars::DrawPreview(const AvatarEntry& entry, int32_t index) {
    if (entry.shapeId != 0) {
        // The preview item is rebuilt only when the selected row differs from the one it was built
        // for, so a steady selection reuses it.
        if (index != previewIndex) {
            const Shape* shape = core->GetShape(entry.shapeId);
            // An unknown shape id ends the program through FatalError rather than drawing without
            // a shape.
            if (!shape) core->FatalError("Unknown shape");
            // A shape may name another shape that stands for it in previews.
            const uint32_t shown = shape->previewShapeId ? shape->previewShapeId : entry.shapeId;
            preview = std::make_unique<Item>(core, shown, entry.subId, 0, 0, 0, 1, ItemIdle);
            previewIndex = index;
        }
        // It is drawn at the window's position plus a fixed offset, so the preview moves with the
        // dialog.
        preview->Draw(x + PreviewX, y + PreviewY);
    }
    // The level is drawn even for an entry whose shape is 0, which gets no preview.
    if (font)
        font->DrawTextCentered(x + LevelX, y + LevelY, "Level " + std::to_string(entry.level),
                               TextColour);
}
