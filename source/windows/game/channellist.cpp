/*
 * Lets the player add a standard channel to a chat box. OnOpen fills the hosted list with the
 * standard names the target box lacks, and the join button hands the selected name to that box's
 * JoinStandardChannel. The target is looked up through the console window on each use: the main
 * chat box when `left` is set, else the second one.
 */
#include "windows/game/channellist.h"

#include "core/core.h"
#include "render/render.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr WindowRect NamesRect{38, 57, 100, 128};

const DialogDescriptor& Descriptor =
    Dialog::Register({nullptr, Channellist::TypeId, 176, 249, FontId::Text, 1, 0});

}  // namespace

// Build runs here, so the list and buttons exist before OnOpen fills the list.
Channellist::Channellist(Core* core, uint8_t left) : Dialog(core, Descriptor), left(left) {
    Build();
}

void Channellist::Build() {
    Dialog::Build();
    if (core->options.widescreen) name = "Channels";
    else name = left ? "Left Channels" : "Right Channels";
    HostList(new List(core, this, NamesRect.x, NamesRect.y, NamesRect.w, NamesRect.h));
    AddPushButton(width - 66, height - 28, JoinButton, "join");
    AddCloseButton();
}

// Returns null when the console window is missing or is not a Console; callers then do nothing.
Chatbox* Channellist::Target() const {
    const auto* console = dynamic_cast<const Console*>(core->consoleWindow);
    if (!console) return nullptr;
    return left ? console->mainChatbox : console->secondChatbox;
}

void Channellist::OnOpen() {
    Chatbox* box = Target();
    if (!box) return;
    // In the wide layout one box takes every channel; in the narrow one the main box offers four
    // and the second box only NPC.
    static const char* const WideCandidates[] = {"Console", "Help", "Trade", "World", "NPC"};
    static const char* const LeftCandidates[] = {"Console", "Help", "Trade", "World"};
    static const char* const RightCandidates[] = {"NPC"};
    const auto offer = [&](auto& candidates) {
        for (const char* candidate : candidates)
            if (!box->FindStandardChannel(candidate)) list->AddItem(candidate);
    };
    if (core->options.widescreen) offer(WideCandidates);
    else if (left) offer(LeftCandidates);
    else offer(RightCandidates);
}

void Channellist::OnCommand(Button* button) {
    if (button->id == ButtonId::Close) {
        core->RemoveWindow(this);
        return;
    }
    if (button->id != JoinButton) return;
    // A join press with no row selected, or with an out-of-range row, is ignored and the dialog
    // stays open.
    const int32_t row = list->selected;
    if (row < 0 || size_t(row) >= list->items.size()) return;
    // The name and the box are both taken before the dialog removes itself, so neither is read
    // from it afterwards.
    const std::string channel = list->items[size_t(row)];
    Chatbox* box = Target();
    core->RemoveWindow(this);
    if (box) box->JoinStandardChannel(channel);
}
