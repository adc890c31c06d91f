#pragma once
#include "windows/front/optionpage.h"
#include "windows/toolkit/windowtypes.h"

// The looks of the world: names, pixelated drawing, the elastic camera and fading layers. The
// last three apply at once to a world that is shown.
class GeneralEsthetics : public OptionPage {
public:
    static constexpr uint32_t TypeId = WindowType::GeneralEsthetics;
    static constexpr uint32_t NamesBox = 44;
    static constexpr uint32_t PixelBox = 86;
    static constexpr uint32_t ElasticBox = 88;
    static constexpr uint32_t LayersBox = 89;

    explicit GeneralEsthetics(Core* core);

private:
    void Toggle(const OptionRow& row, Button* box) override;
    Window* Back() override;
};
