#pragma once
#include "windows/front/bindingpage.h"
#include "windows/toolkit/windowtypes.h"

// The keys that run a function together with Ctrl: trading, the party, stacking, screenshots,
// pasting and the windows that open and close.
class ControlsFunction : public BindingPage {
public:
    static constexpr uint32_t TypeId = WindowType::ControlsFunction;
    explicit ControlsFunction(Core* core);

private:
    void PaintContent() override;
};
