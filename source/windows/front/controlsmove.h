#pragma once
#include "windows/front/bindingpage.h"
#include "windows/toolkit/windowtypes.h"

// The keys of the eight walking directions: the four straight ones first, then the diagonals.
class ControlsMove : public BindingPage {
public:
    static constexpr uint32_t TypeId = WindowType::ControlsMove;
    explicit ControlsMove(Core* core);
};
