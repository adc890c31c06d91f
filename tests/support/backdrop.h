#pragma once
// A window over the whole 800 x 600 screen, put behind a dialog to see whether clicks beside the
// dialog reach the game.
#include "windows/toolkit/window.h"

class Backdrop : public Window {
public:
    explicit Backdrop(Core* core) : Window(core) {
        width = 800;
        height = 600;
    }
};
