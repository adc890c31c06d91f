/*
 * Lists the console option rows, each binding a box id to a member of Options with its label.
 * After an option flips, the console's channels are refreshed when the time-prefix or smiley
 * option changed. Other options take effect without touching the console.
 */
#include "windows/front/consoles.h"

#include "core/core.h"
#include "windows/game/console.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(OptionPageDescriptor(Consoles::TypeId, "Console", 284, 215));
}  // namespace

Consoles::Consoles(Core* core)
    : OptionPage(core, Descriptor,
                 {
                     {TimeBox, &Options::time, "Prefix: time \"HH:MM\" to messages"},
                     {InfoBox, &Options::info, "Show: item info in Info channel"},
                     {ExperienceBox, &Options::experience, "Show: experience in Info channel", 142},
                     {DamageBox, &Options::damage, "Show: taken damage in Info channel"},
                     {ItemApsBox, &Options::itemaps, "Item: show attack value per second"},
                     {SmileyBox, &Options::smiley, "Render: smileys as graphics"},
                 }) {
    Build();
}

void Consoles::Toggle(const OptionRow& row, Button*) {
    // Flip changes the option first, so the refresh already sees the new value.
    Flip(row);
    if (row.id != TimeBox && row.id != SmileyBox) return;
    // The dynamic_cast gives null when there is no console window or it is another type, and then
    // nothing is refreshed.
    if (auto* console = dynamic_cast<Console*>(core->consoleWindow)) console->RefreshChannels();
}
