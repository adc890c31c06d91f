#pragma once
#include "windows/front/optionpage.h"
#include "windows/toolkit/windowtypes.h"

// Screenshots, the frame rate and ping displays, and the custom cursor, which takes effect only
// after a restart.
class GeneralMiscellaneous : public OptionPage {
public:
    static constexpr uint32_t TypeId = WindowType::GeneralMiscellaneous;
    static constexpr uint32_t PingBox = 97;
    static constexpr uint32_t CursorBox = 148;

    explicit GeneralMiscellaneous(Core* core);

private:
    void Toggle(const OptionRow& row, Button* box) override;
    Window* Back() override;
};
