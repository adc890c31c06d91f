#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/config.h"
#include "windows/front/settingspage.h"

// One labelled check box of an option page and the option byte it edits.
struct OptionRow {
    uint32_t id;
    uint8_t Options::*option;
    const char* label;
    // How far right of the box a click still toggles it; 0 for across the page less 40 pixels.
    int32_t hitWidth = 0;
};

// A settings page with one column of labelled check boxes, each editing one option byte of Core
// at the moment it is clicked (a click on the label counts too). "ok", Enter and the close button
// act as on every settings page; Escape removes the page only.
class OptionPage : public SettingsPage {
public:
    static constexpr int32_t BoxX = 28;
    static constexpr int32_t FirstBoxY = 47;
    static constexpr int32_t RowSpacing = 20;
    static constexpr int32_t LabelX = 50;
    static constexpr int32_t FirstLabelY = 50;

    // The page with its boxes ticked as the options stand, "ok" and close.
    void Build() override;
    void OnCommand(Button* button) override;

protected:
    OptionPage(Core* core, const DialogDescriptor& descriptor, std::vector<OptionRow> rows);

    // A click on a row's box, which has flipped its own tick already; the base flips the option.
    virtual void Toggle(const OptionRow& row, Button* box);
    virtual std::string Label(const OptionRow& row) const;
    void Flip(const OptionRow& row);
    // The option keeps its value, the box shows it again, and a message says why.
    void Refuse(Button* box, const std::string& title, const std::string& text);

    std::vector<OptionRow> rows;

private:
    void PaintContent() override;
};

// The descriptor of an option page (movable) with the given type id, title and size.
DialogDescriptor OptionPageDescriptor(uint32_t typeId, const char* title, int32_t width,
                                      int32_t height);
