#pragma once
#include "windows/front/bindingpage.h"
#include "windows/toolkit/windowtypes.h"

// The twelve hotkeys and the three action keys of push-to-talk mode, in one row.
class ControlsHotkey : public BindingPage {
public:
    static constexpr uint32_t TypeId = WindowType::ControlsHotkey;
    explicit ControlsHotkey(Core* core);

private:
    void PaintContent() override;
};
