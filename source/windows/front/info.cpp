#include "windows/front/info.h"

#include "core/core.h"
#include "render/font.h"
#include "windows/toolkit/windowtypes.h"

namespace {
const DialogDescriptor& Descriptor =
    Dialog::Register(SettingsPageDescriptor(Info::TypeId, "Info", 184, 159, 1));
}  // namespace

Info::Info(Core* core) : SettingsPage(core, Descriptor) { Build(); }

void Info::Build() {
    SettingsPage::Build();
    AddOkButton();
    AddCloseButton();
}

// Two lines centred in the sunken box: the client's version line and its maker. Their wording
// is this client's own; nothing else prescribes it.
void Info::PaintContent() {
    SettingsPage::PaintContent();
    if (!font) return;
    const int32_t middle = 31 + (height - 69) / 2;
    font->DrawTextCentered(width / 2, middle - 14, "Veltor client 14", LabelColour);
    font->DrawTextCentered(width / 2, middle + 2, "by the Veltor project", LabelColour);
}
