#pragma once
#include "windows/front/optionpage.h"
#include "windows/toolkit/windowtypes.h"

// The interface options: the wide layout, the ability bar and the HUD. The screen mode and the
// console's place cannot change while playing.
class GeneralInterface : public OptionPage {
public:
    static constexpr uint32_t TypeId = WindowType::GeneralInterface;
    static constexpr uint32_t WidescreenBox = 94;
    static constexpr uint32_t LosslessBox = 133;
    static constexpr uint32_t ConsoleBottomBox = 140;
    static constexpr uint32_t BarBox = 87;
    static constexpr uint32_t KeysBox = 85;
    static constexpr uint32_t HudStatusBox = 116;

    explicit GeneralInterface(Core* core);

private:
    void Toggle(const OptionRow& row, Button* box) override;
    Window* Back() override;
};
