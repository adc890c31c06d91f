// The popup menus the World offers on the own creature and on other creatures.
#include <string>

#include "assets/shape.h"
#include "core/core.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/game/action.h"
#include "world/creature.h"
#include "world/thing.h"
#include "world/tile.h"
#include "world/world.h"

namespace {

const char* const VocationNames[] = {"Citizen", "Page",     "Apprentice", "Sorcerer",
                                     "Shaman",  "Wizard",   "Cleric",     "Ranger",
                                     "Rogue",   "Marksman", "Knight"};

constexpr uint32_t LevelColour = 0xC0FFFF00;
constexpr uint32_t RightButtonColour = 0xC0E08080;
constexpr uint32_t LeftButtonColour = 0xC080E080;

std::string Hint(uint32_t colour, const std::string& text) { return MakeColorCode(colour) + text; }

std::string VocationName(uint8_t vocation) {
    // VocationNames has 11 entries, so a vocation of 11 or more yields an empty name instead of
    // reading past the table.
    return vocation < sizeof VocationNames / sizeof *VocationNames ? VocationNames[vocation] : "";
}

// Holding Alt, Ctrl or Shift turns a right click from the direct action into a popup menu.
bool ModifierHeld() { return KeyHeld(VK_MENU) || KeyHeld(VK_CONTROL) || KeyHeld(VK_SHIFT); }

// The menu is placed at the click point first and then handed to the core's window list.
void Open(Core* core, Action* menu, int32_t x, int32_t y) {
    menu->Open(x, y);
    core->AddWindow(menu);
}

}  // namespace

// Sitting needs a tile under the creature whose top thing is a seat, and a creature that is
// moveable, standing still and marked sitReady.
bool World::CanSitOrStand(const Creature* creature) {
    const Tile* tile = GetTile(creature->position.Packed(), creature->position.z);
    return tile && tile->IsTopSeat() && creature->moveable && !creature->moving &&
           creature->sitReady;
}

bool World::SitOrStand(Creature* creature) {
    if (!CanSitOrStand(creature)) return false;
    // The tile cannot be null here, because CanSitOrStand has just returned true.
    const Tile* tile = GetTile(creature->position.Packed(), creature->position.z);
    Protocol* connection = owner->activeConnection;
    const uint32_t facing = tile->things.back()->shape->seatDirection;
    // A seat direction of 8 or more is left alone, and a creature already facing the seat sends no
    // turn.
    if (facing < 8 && creature->direction != facing) {
        creature->SetDirection(int32_t(facing));
        // Seated, the turn is only kept as the wanted direction: the server hears of it here.
        if (creature->direction != facing && connection) connection->SendTurn(uint8_t(facing));
    }
    // The call toggles the state: a seated creature gets 0 (stand up), any other gets 1 (sit
    // down), and the same value is sent and applied locally.
    const uint8_t sit = creature->seated ? 0 : 1;
    if (connection) connection->SendSit(sit);
    creature->SetSitting(sit);
    // Clearing sitReady makes CanSitOrStand refuse another toggle until the flag is set again.
    creature->sitReady = 0;
    return true;
}

bool World::ShowSelfMenu(int32_t x, int32_t y, Creature* player, Position) {
    // A plain right click on the own creature sits down on the seat under it, or stands up.
    if (!ModifierHeld()) return SitOrStand(player);
    // The Sit/Stand entry appears only when the plain right click would also succeed.
    const bool canSit = CanSitOrStand(player);

    auto* menu = new Action(owner, nullptr, player->name, player->id);
    menu->AddEntry(ActionCode::None,
                   (owner->nobleDaysLeft ? "Noble " : "") + VocationName(owner->vocation));
    menu->AddEntryWithHint(ActionCode::None, "Level",
                           Hint(LevelColour, std::to_string(owner->playerLevel)));
    menu->AddEntry(ActionCode::None, "-");
    menu->AddEntry(ActionCode::ViewProgression, "View progression..");
    menu->AddEntry(ActionCode::ChangeOutfit, "Change outfit..");
    if (canSit) {
        menu->AddEntry(ActionCode::None, "-");
        menu->AddEntryWithHint(ActionCode::SitOrStand, player->seated ? "Stand up" : "Sit down",
                               Hint(RightButtonColour, "RMB"));
    }
    Open(owner, menu, x, y);
    return true;
}

bool World::ShowCreatureMenu(int32_t x, int32_t y, Creature* player, Creature* creature) {
    // Without a modifier, a click on another creature targets it or shows the talk hint instead of
    // opening a menu; either way the click counts as handled.
    if (!ModifierHeld()) {
        ShowTalkHint(x, y, player, creature);
        return true;
    }
    // An unnamed talker or an examine-only creature gets just an untitled Examine menu.
    if ((creature->talk && creature->IsUnnamed()) || creature->examineOnly) {
        auto* menu = new Action(owner, nullptr, "", creature->id);
        menu->AddEntry(ActionCode::ExamineCreature, "Examine");
        Open(owner, menu, x, y);
        return true;
    }

    auto* menu = new Action(owner, nullptr, creature->name, creature->id);
    // Talkers offer Start talking in place of Attack, and the Attack label flips to Stop attacking
    // while the creature is a target.
    if (creature->talk) menu->AddEntry(ActionCode::StartTalking, "Start talking..");
    else
        menu->AddEntryWithHint(ActionCode::Attack,
                               owner->IsTarget(creature) ? "Stop attacking" : "Attack",
                               Hint(RightButtonColour, "RMB"));
    // A nonzero playerFlag marks another player; only players get the Follow and trade, party and
    // message entries.
    const bool otherPlayer = creature->playerFlag != 0;
    if (otherPlayer)
        menu->AddEntryWithHint(ActionCode::Follow,
                               owner->followTarget == creature ? "Stop following" : "Follow",
                               Hint(LeftButtonColour, "LMB"));
    menu->AddEntry(ActionCode::ExamineCreature, "Examine");
    if (otherPlayer) {
        menu->AddEntry(ActionCode::None, "-");
        menu->AddEntry(ActionCode::TradeWith, "Trade with..");
        // A pending invite from this player replaces Party with by Accept invite.
        if (owner->HasPartyInvite(creature->id))
            menu->AddEntry(ActionCode::AcceptInvite, "Accept invite..");
        else menu->AddEntry(ActionCode::PartyWith, "Party with..");
        menu->AddEntry(ActionCode::SendMessage, "Send message..");
    }
    Open(owner, menu, x, y);
    return true;
}
