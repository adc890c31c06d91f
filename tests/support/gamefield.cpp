/*
 * Makes a Padding without a parent, gives it the drawing area and places its field at the same
 * rectangle as the Core's field window.
 */
#include "support/gamefield.h"

#include "core/core.h"
#include "windows/game/field.h"
#include "windows/game/padding.h"

Padding* OpenGameField(Core* core, WindowRect area) {
    auto* padding = new Padding(core, nullptr);
    padding->drawArea = area;
    Field* field = padding->field;
    field->x = area.x;
    field->y = area.y;
    field->width = area.w;
    field->height = area.h;
    core->fieldWindow = field;
    return padding;
}
