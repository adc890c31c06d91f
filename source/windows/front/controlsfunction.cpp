/*
 * Builds the function binding page: twelve fields in one column, each with its label, and a note
 * drawn above them that these keys go with Ctrl.
 */
#include "windows/front/controlsfunction.h"

#include <vector>

#include "core/config.h"
#include "render/font.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr const char* FunctionLabels[] = {
    "Action: initiate safe trade",
    "Action: initiate party",
    "Action: auto stack ",
    "Action: screenshot saved to folder",
    "Action: paste text",
    "Toggle: push-to-talk mode",
    "Toggle: character window",
    "Toggle: how to guide",
    "Toggle: spellbar",
    "Toggle: friends panel",
    "Toggle: world map window",
    "Toggle: journal window",
};

std::vector<BindingField> FunctionFields() {
    std::vector<BindingField> fields;
    // The twelve bindings follow KeyTrade in Core::keys, matching the twelve labels. Field i sits
    // at x 33 and y = 80 + 26 i, so the last one is at 80 + 286 = 366.
    for (uint32_t i = 0; i < 12; ++i)
        fields.push_back({KeyTrade + i, 33, 80 + 26 * static_cast<int32_t>(i), FunctionLabels[i]});
    return fields;
}

const DialogDescriptor& Descriptor = Dialog::Register(
    BindingPageDescriptor(ControlsFunction::TypeId, "Function Controls", 303, 445));

}  // namespace

ControlsFunction::ControlsFunction(Core* core) : BindingPage(core, Descriptor, FunctionFields()) {
    Build();
}

void ControlsFunction::PaintContent() {
    BindingPage::PaintContent();
    // The note sits at 38,57, above the first field at y 80.
    if (font) font->DrawText(38, 57, "CTRL + [key].", LabelColour);
}
