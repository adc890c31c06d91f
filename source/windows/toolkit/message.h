#pragma once
#include <cstdint>
#include <string>

#include "windows/toolkit/boxdialog.h"
#include "windows/toolkit/windowtypes.h"

// The modal message box: a centred window with a title, a sunken box holding a text of one or
// more lines, an "ok" button and a close button. "ok" opens `link` first when one is set.
class Message : public BoxDialog {
public:
    static constexpr uint32_t TypeId = WindowType::Message;
    Message(Core* core, std::string title, std::string text, int32_t kind);

    void Build() override;
    void OnSubmit() override;
    void OnCommand(Button* button) override;

    // Web address the "ok" button opens; empty by default.
    std::string link;
    // Kept for the opener; the box does not read it.
    int32_t kind;

private:
    void PaintContent() override;
};
