#pragma once
#include "windows/front/settingspage.h"
#include "windows/toolkit/windowtypes.h"

// The page that names the client's version and the project behind it, in fixed lines.
class Info : public SettingsPage {
public:
    static constexpr uint32_t TypeId = WindowType::Info;
    explicit Info(Core* core);

    void Build() override;

private:
    void PaintContent() override;
};
