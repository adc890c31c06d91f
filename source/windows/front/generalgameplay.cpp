/*
 * Gameplay option page: eight check rows bound to Options fields, all flipped by the base page's
 * handling. The container-limit row has an empty caption here, and Label builds its text at draw
 * time from the core's slot limit. Back returns to the General hub.
 */
#include "windows/front/generalgameplay.h"

#include "core/core.h"
#include "windows/front/general.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(OptionPageDescriptor(GeneralGameplay::TypeId, "Gameplay", 309, 255));
}  // namespace

GeneralGameplay::GeneralGameplay(Core* core)
    : OptionPage(core, Descriptor,
                 {
                     {PushBox, &Options::push, "Movement: ASDW / press 'enter' to talk"},
                     {110, &Options::hidepush, "Console: close on 'enter' (widescreen)"},
                     {114, &Options::showchat, "Console: always visible (widescreen)"},
                     {91, &Options::autocast, "Spells: auto-cast spells at cursor"},
                     {139, &Options::lootcont, "Containers: open loot in screen"},
                     {LimitBox, &Options::limit, ""},
                     {112, &Options::nosplit, "Stack: skip splitting on move"},
                     {HoldMoveBox, &Options::holdmove, "Movement: hold RMB to move"},
                 }) {
    Build();
}

// For example, a slot limit of 1 reads "Containers: 1 row auto-open limit" and a limit of 3 reads
// "Containers: 3 rows auto-open limit". The checkbox itself still flips Options::limit.
std::string GeneralGameplay::Label(const OptionRow& row) const {
    if (row.id != LimitBox) return OptionPage::Label(row);
    const uint32_t limit = core->slotLimit;
    return "Containers: " + std::to_string(limit) + (limit > 1 ? " rows" : " row") +
           " auto-open limit";
}

Window* GeneralGameplay::Back() { return new General(core); }
