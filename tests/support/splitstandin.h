#pragma once
// A window of the split window's type that notes its closing.
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"

class SplitStandIn : public Window {
public:
    SplitStandIn(Core* core, bool& closed) : Window(core), closed(closed) {
        typeId = WindowType::Split;
    }
    void Close() override { closed = true; }
    bool& closed;
};
