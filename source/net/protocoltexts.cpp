// Texts the client words itself from a code or a few numbers: the fixed server texts (op 95),
// the damage line (op 20), the experience line (op 22) and the player's death (op 252) or the end
// of the session it brings (ops 17 and 49); and the notification lines the server words (op 94),
// with the automatic screenshot an advance or a death takes.
#include <algorithm>
#include <string>

#include "core/core.h"
#include "net/protocol.h"
#include "render/converttext.h"
#include "render/textsplit.h"
#include "windows/game/channel.h"
#include "windows/game/console.h"
#include "windows/game/container.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/item.h"
#include "world/motions.h"
#include "world/notification.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

const uint32_t ScreenshotDelay = 500;

// How a fixed text is shown: a message box with its title, or a notification line of a kind.
struct ServerText {
    uint8_t code;
    const char* boxTitle;   // null: a notification line
    NotificationKind kind;  // of a notification line
    const char* text;
};

// Codes 80 to 95 are advances, but only the level (80) and the skills (84 to 95) take a
// screenshot. Strength, dexterity and wisdom (81 to 83) do not.
constexpr uint8_t FirstSkillCode = 84, LastSkillCode = 95, LevelCode = 80;
// Codes 1 and 2 answer a friend add. Code 25 also highlights a container.
constexpr uint8_t MissingFriendCode = 1, KnownFriendCode = 2, ContainerFullCode = 25;

// Searched linearly by code; a code missing from the table is ignored.
const ServerText ServerTexts[] = {
    {1, "Friendlist", {}, "This 'friend' does not exist."},
    {2, "Friendlist", {}, "This friend is already in your list."},
    {3, "Friendlist", {}, "This 'friend' is not in your list."},
    {4, "Shop", {}, "You cannot sell this item in this shop."},
    {5, "Shop", {}, "You can only sell empty containers."},
    {6, nullptr, NoteAlert, "This player is not online."},
    {7, nullptr, NoteAlert, "The level difference between you and this player is too high."},
    {8, nullptr, NoteRefusal, "You cannot throw this item there."},
    {9, nullptr, NoteRefusal, "This container is already open."},
    {10, nullptr, NoteRefusal, "You need more mana."},
    {11, "Shop", {}, "You do not have enough money."},
    {12, nullptr, NoteRefusal, "A creature blocks this item's usability."},
    {13, nullptr, NoteRefusal, "This tile is stacked full."},
    {14, nullptr, NoteRefusal, "This door is locked."},
    {15, nullptr, NoteRefusal, "This key does not fit."},
    {16, nullptr, NoteRefusal, "You feel hungry."},
    {17, nullptr, NoteRefusal, "You feel too full."},
    {18, nullptr, NoteRefusal, "You need to wield a distance weapon."},
    {19, nullptr, NoteRefusal, "You need to wield a melee weapon."},
    {20, nullptr, NoteRefusal, "You need both hands to wield a two-handed weapon."},
    {21, nullptr, NoteRefusal, "Free both of your hands to wield this weapon."},
    {22, nullptr, NoteRefusal, "You ran out of mana."},
    {23, nullptr, NoteRefusal, "You've lost your target."},
    {24, nullptr, NoteRefusal, "Target is out of range."},
    {25, nullptr, NoteRefusal, "Container is full."},
    {26, nullptr, NoteRefusal, "Slot is full."},
    {27, "Guild", {}, "No player by this name exists."},
    {33, nullptr, NoteStatus, "You have been cured from poison."},
    {80, nullptr, NoteAdvance, "Your level has increased!"},
    {81, nullptr, NoteAdvance, "Your strength has increased!"},
    {82, nullptr, NoteAdvance, "Your dexterity has increased!"},
    {83, nullptr, NoteAdvance, "Your wisdom has increased!"},
    {84, nullptr, NoteAdvance, "Your sword skill has increased!"},
    {85, nullptr, NoteAdvance, "Your dagger skill has increased!"},
    {86, nullptr, NoteAdvance, "Your polearm skill has increased!"},
    {87, nullptr, NoteAdvance, "Your hammer skill has increased!"},
    {88, nullptr, NoteAdvance, "Your defense skill has increased!"},
    {89, nullptr, NoteAdvance, "Your archery skill has increased!"},
    {90, nullptr, NoteAdvance, "Your throwing skill has increased!"},
    {91, nullptr, NoteAdvance, "Your firearms skill has increased!"},
    {92, nullptr, NoteAdvance, "Your nature skill has increased!"},
    {93, nullptr, NoteAdvance, "Your destruction skill has increased!"},
    {94, nullptr, NoteAdvance, "Your protection skill has increased!"},
    {95, nullptr, NoteAdvance, "Your support skill has increased!"},
    {101, "Shop", {}, "Unable to trade this item beacuse your main container is full."},
};

// The colour and the word of a damage type; types without a colour add a plain line.
struct DamageLook {
    uint8_t type;
    uint8_t red, green, blue;
    const char* word;  // null: none
};

// Listed types colour the line, and 3, 4, 8 and 9 also add a word. Unlisted types give a plain
// speaker line.
const DamageLook DamageLooks[] = {
    {3, 128, 224, 128, "poison"}, {4, 128, 128, 224, "magic"}, {5, 160, 160, 160, nullptr},
    {6, 196, 96, 224, nullptr},   {7, 224, 224, 32, nullptr},  {8, 224, 160, 64, "fire"},
    {9, 183, 218, 226, "frost"},  {10, 32, 190, 224, nullptr}, {11, 128, 160, 224, nullptr},
    {12, 224, 160, 160, nullptr},
};

// WhiteAlpha fills all four components of the white lines.
constexpr uint8_t LineAlpha = 224, WhiteAlpha = 255;
// Health goes into 0 to 200. For example, hp 150 of maxHp 300 gives 150*200/300 = 100.
constexpr int32_t HealthScale = 200;
constexpr uint8_t ExperienceNumberKind = 1;

Channel* InfoChannel(Core* core) {
    // The dynamic_cast yields null when the console window is not a Console, and then no line is
    // added.
    auto* console = dynamic_cast<Console*>(core->consoleWindow);
    return console ? console->FindChannel(ChannelId::Info) : nullptr;
}

void MarkPlayerTextsDirty(Core* core) {
    if (core->consoleWindow) core->consoleWindow->dirty = 1;
    core->MarkWindowsDirty(WindowType::Character);
}

// A creature named by a common noun reads "a rat", "an orc"; any other by its own name.
std::string AttackerName(const Creature& creature) {
    // For a privileged, unflagged creature the name is lowercased and given an article, so "Orc"
    // becomes "an orc". Any other creature keeps its name as it is.
    if (!creature.privileged || creature.flagged) return creature.name;
    const std::string name = Lower(creature.name);
    const bool vowel = std::string("aeiou").find(name[0]) != std::string::npos;
    return std::string(vowel ? "an " : "a ") + name;
}

}  // namespace

void Protocol::server_text() {
    const uint8_t code = inBuffer.GetByte();
    if (inBuffer.Failed()) return;
    const auto* entry = std::find_if(std::begin(ServerTexts), std::end(ServerTexts),
                                     [code](const ServerText& text) { return text.code == code; });
    // An unknown code is dropped before any side effect.
    if (entry == std::end(ServerTexts)) return;
    if (code == MissingFriendCode || code == KnownFriendCode) {
        // A refused friend add drops the oldest pending entry from each queue, keeping them
        // aligned.
        if (!pendingFriends.empty()) pendingFriends.pop_front();
        if (!pendingFriendGroups.empty()) pendingFriendGroups.pop_front();
        if (!pendingFriendNotes.empty()) pendingFriendNotes.pop_front();
    }
    // Box texts return here, before any notification or screenshot.
    if (entry->boxTitle) {
        core->ShowMessage(entry->boxTitle, entry->text, 0);
        return;
    }
    // core->drag.useItemY is taken as a container index, and only when it fits in a byte.
    if (code == ContainerFullCode && core->drag.useItemY <= 0xFF)
        if (Container* container = core->FindContainerWindow(uint8_t(core->drag.useItemY)))
            container->Highlight();
    core->AddNotification(entry->kind, entry->text);
    if (code == LevelCode || (code >= FirstSkillCode && code <= LastSkillCode))
        ScheduleScreenshot();
}

// Fields: the attacker's creature id, the damage type, the amount.
void Protocol::hitpoint_text() {
    const uint32_t attackerId = inBuffer.GetU32();
    const uint8_t type = inBuffer.GetByte();
    const uint16_t amount = inBuffer.GetU16();
    Creature* player = core->player;
    if (inBuffer.Failed() || !player) return;
    // hp drops by the amount. A zero maxHp skips SetHealth so there is no division by zero.
    core->hp -= amount;
    if (core->maxHp > 0)
        player->SetHealth(uint8_t(std::clamp(int64_t(core->hp) * HealthScale / core->maxHp,
                                             int64_t(0), int64_t(HealthScale))));
    Channel* info = InfoChannel(core);
    if (core->options.damage && info) {
        std::string line = "You've lost " + std::to_string(amount) + " hitpoint";
        if (amount != 1) line += "s";
        const Creature* attacker = core->world ? core->world->GetCreature(attackerId) : nullptr;
        // An attacker that is unknown or unnamed adds no "by" part.
        if (attacker && !attacker->IsUnnamed()) line += " by " + AttackerName(*attacker);
        const auto* look = std::find_if(std::begin(DamageLooks), std::end(DamageLooks),
                                        [type](const DamageLook& l) { return l.type == type; });
        const bool coloured = look != std::end(DamageLooks);
        if (coloured && look->word) line += std::string(" due to ") + look->word;
        line += ".";
        if (coloured) info->AddLine(look->red, look->green, look->blue, LineAlpha, line);
        else info->AddSpeakerText("", line);
    }
    // The points are marked dirty even when the option or the channel leaves out the line.
    core->MarkPointsDirty();
}

// Fields: the amount, then the level progress.
void Protocol::experience_text() {
    const uint16_t amount = inBuffer.GetU16();
    const uint32_t progress = inBuffer.GetVarint();
    if (inBuffer.Failed()) return;
    // The progress is stored even when the amount is zero, which returns right after.
    core->skillPool = progress;  // the way through the level, which the status panel shows
    if (amount == 0) return;
    core->experience += amount;
    if (core->player && core->world)
        core->world->motions->Add(core->player, ExperienceNumberKind, amount);
    Channel* info = InfoChannel(core);
    if (core->options.experience && info)
        info->AddLine(WhiteAlpha, WhiteAlpha, WhiteAlpha, WhiteAlpha,
                      "You've gained " + std::to_string(amount) + " experience point" +
                          (amount > 1 ? "s." : "."));
    MarkPlayerTextsDirty(core);
}

// Fields: the corpse's item record. The server closes the connection after it.
void Protocol::death() {
    ItemRecord corpse;
    // An unknown corpse shape places no corpse, but the death is still shown.
    const bool known = ReadItem(corpse);
    if (inBuffer.Failed()) return;
    Creature* player = core->player;
    if (known && player && core->world) {
        Tile* tile = core->world->GetTile(player->position.Packed(), player->position.z);
        if (!tile) {
            // A missing tile disconnects and skips everything after it, the halt included.
            core->OnDisconnect("death: unknown tile location for enter shape.");
            return;
        }
        tile->AddThing(new Item(core, corpse.shapeId, corpse.subId, player->position.x,
                                player->position.y, player->position.z, corpse.count, ItemIdle));
    }
    core->AddNotification(NoteDeath, "You are dead");
    ScheduleScreenshot();
    if (Channel* info = InfoChannel(core)) {
        info->AddLine(WhiteAlpha, WhiteAlpha, WhiteAlpha, WhiteAlpha, "You are dead.");
        info->AddSpeakerText(
            "", "Login again to be reincarnated in the temple of the last town you visited.");
    }
    // From here no request is sent until the halt is lifted, as SendCrashProceed does for its one
    // message.
    core->gameHalted = 1;
    if (player) player->dead = 1;
}

void Protocol::death_disconnect() { core->OnDisconnect("You died."); }

void Protocol::notification_line() {
    const uint8_t lineKind = inBuffer.GetByte();
    std::string text = inBuffer.GetStringVar();
    if (inBuffer.Failed()) return;
    ConvertText(text);
    // The kind byte is cast to NotificationKind unchecked. Advance lines take a screenshot, like
    // the fixed advances.
    core->AddNotification(NotificationKind(lineKind), text);
    if (lineKind == NoteAdvance) ScheduleScreenshot();
}

void Protocol::ScheduleScreenshot() {
    // Only one screenshot is scheduled at a time. Two advances before the shot give one
    // screenshot, and none is taken with the option off.
    if (!core->options.autoscreen || core->screenshotPending || core->screenshotBusy) return;
    core->SetScreenshotDeadline(ScreenshotDelay);
    core->screenshotPending = 1;
}
