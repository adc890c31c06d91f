/*
 * Interface option page: nine check rows bound to Options fields. Toggle decides, row by row,
 * whether to flip the option, refuse, or hand the change to the game screen. Screen mode and
 * console position are refused while in the game, with a message tied to the clicked box. The
 * lossless view flips and resizes at once. The ability bar goes through the game screen's control
 * when it can. Back returns to the General hub.
 */
#include "windows/front/generalinterface.h"

#include "core/control.h"
#include "core/core.h"
#include "core/screen.h"
#include "windows/front/general.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(OptionPageDescriptor(GeneralInterface::TypeId, "Interface", 254, 275));
}  // namespace

GeneralInterface::GeneralInterface(Core* core)
    : OptionPage(core, Descriptor,
                 {
                     {WidescreenBox, &Options::widescreen, "Mode: widescreen"},
                     {LosslessBox, &Options::widescale, "Widescreen: lossless view"},
                     {ConsoleBottomBox, &Options::chatbottom, "Widescreen: console at bottom"},
                     {BarBox, &Options::bar, "Spellbar: show icons in panel"},
                     {KeysBox, &Options::keys, "Spellbar: show keys on icons"},
                     {145, &Options::atimer, "Spellbar: show countdown"},
                     {93, &Options::circle, "Creature: show targeting circle"},
                     {117, &Options::hudbars, "HUD: show health & mana bar"},
                     {HudStatusBox, &Options::hudstatus, "HUD: show status indicators"},
                 }) {
    Build();
}

void GeneralInterface::Toggle(const OptionRow& row, Button* box) {
    switch (row.id) {
        case WidescreenBox:
            // Refusing leaves the option as it was; the box is passed so the refusal can act on
            // the clicked button.
            if (core->inGame)
                Refuse(box, "Widescreen", "The screen mode cannot be changed while playing.");
            else Flip(row);
            break;
        case ConsoleBottomBox:
            if (core->inGame)
                Refuse(box, "Widescreen Console",
                       "The console position cannot be changed while playing.");
            else Flip(row);
            break;
        case LosslessBox:
            // The resize right after the flip makes the new view take effect without waiting for
            // the window to change size.
            Flip(row);
            core->OnResize();
            break;
        case BarBox:
            // In the game the bar also joins or leaves its side panel.
            if (core->inGame && core->screen) core->screen->control->TogglePanelWindow();
            else Flip(row);
            break;
        // Every other row just flips, and the value is read wherever that option is used.
        default: Flip(row); break;
    }
}

Window* GeneralInterface::Back() { return new General(core); }
