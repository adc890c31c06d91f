#pragma once
#include <cstdint>

#include "windows/front/optionpage.h"
#include "windows/toolkit/windowtypes.h"

// The chat console's options. The time prefix and the smileys change how the lines look, so the
// console lays its current pages out again at once.
class Consoles : public OptionPage {
public:
    static constexpr uint32_t TypeId = WindowType::Consoles;
    static constexpr uint32_t InfoBox = 33;
    static constexpr uint32_t TimeBox = 47;
    static constexpr uint32_t DamageBox = 49;
    static constexpr uint32_t SmileyBox = 50;
    static constexpr uint32_t ExperienceBox = 129;
    static constexpr uint32_t ItemApsBox = 138;

    explicit Consoles(Core* core);

private:
    void Toggle(const OptionRow& row, Button* box) override;
};
