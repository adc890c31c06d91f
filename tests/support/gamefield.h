#pragma once
// The game field on screen, for tests that draw the world or pick on it.
#include "windows/toolkit/window.h"

class Core;
class Padding;

// The field's frame with its drawing area, and the field it makes at the same rectangle,
// registered as the Core's field window. The caller deletes the frame.
Padding* OpenGameField(Core* core, WindowRect area);
