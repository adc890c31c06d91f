/*
 * Esthetics option page with four check rows, each bound to an Options field. Toggle always flips
 * the option first and then applies the ones that change a world already on screen. Pixelated
 * drawing is re-applied to the field and the display is resized. The elastic camera is resized and
 * recentred on the player, and layer fading is passed to the world.
 */
#include "windows/front/generalesthetics.h"

#include "core/core.h"
#include "windows/front/general.h"
#include "windows/game/field.h"
#include "windows/toolkit/windowtypes.h"
#include "world/world.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(OptionPageDescriptor(GeneralEsthetics::TypeId, "Esthetics", 224, 175));
}  // namespace

GeneralEsthetics::GeneralEsthetics(Core* core)
    : OptionPage(core, Descriptor,
                 {
                     {NamesBox, &Options::names, "Creatures: show names"},
                     {PixelBox, &Options::pixel, "World: pixelated graphics"},
                     {ElasticBox, &Options::elastic, "Camera: moving elastic"},
                     {LayersBox, &Options::layers, "Layers: fade transition"},
                 }) {
    Build();
}

void GeneralEsthetics::Toggle(const OptionRow& row, Button*) {
    Flip(row);
    switch (row.id) {
        // The resize runs even when no field window exists, so the display still picks up the new
        // drawing mode.
        case PixelBox:
            if (auto* field = core->Find<Field>()) field->ApplyEsthetics();
            core->OnResize();
            break;
        case ElasticBox:
            // Without a world the option is flipped and nothing else happens; the world that loads
            // later reads the stored value.
            if (!core->world) break;
            core->OnResize();
            core->world->ResetViewOnPlayer();
            break;
        case LayersBox:
            // This reads the value Flip has just changed, which is why Flip comes first.
            if (core->world) core->world->SetSmoothRendering(core->options.layers != 0);
            break;
        default: break;
    }
}

Window* GeneralEsthetics::Back() { return new General(core); }
