/*
 * Builds the video page: a resolution list and a target frame-rate input held as child windows,
 * two toggle buttons for the driver, a fullscreen check box, "ok" and close. The list is filled
 * when the page opens, with each mode carrying its unavailable flag as a mark. Choosing a mode
 * stores it at once and, in fullscreen, switches the screen. The driver buttons reinitialise the
 * driver through Core. The typed target is parsed every frame, and on Close it is stored again
 * along with the selected resolution.
 */
#include "windows/front/video.h"

#include <string>

#include "core/core.h"
#include "driver/gfxdriver.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/front/settings.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/input.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {
constexpr uint32_t FrameRateColour = 0x80FFFFFF;
const DialogDescriptor& Descriptor =
    Dialog::Register(SettingsPageDescriptor(Video::TypeId, "Video", 284, 276, 0));
}  // namespace

Video::Video(Core* core) : SettingsPage(core, Descriptor) { Build(); }

void Video::Build() {
    SettingsPage::Build();
    resolutionList = Hold(new List(core, this, 33, 65, 73, 152));
    // The input starts with Core's current target as decimal text.
    targetInput = Hold(new Input(core, this, TargetLength, {191, 189, 50, 18},
                                 std::to_string(core->targetFps), 0, 1));
    const bool direct = core->display.engine == DriverDirectX;
    Button* directX = AddPushButton(132, 71, DirectXButton, "DirectX");
    Button* openGL = AddPushButton(191, 71, OpenGLButton, "OpenGL");
    // Both driver buttons stay pressed after a click instead of springing back.
    for (Button* driver : {directX, openGL}) driver->toggle = 1;
    directX->pressed = direct ? 1 : 0;
    openGL->pressed = core->display.engine == DriverOpenGL ? 1 : 0;
    (direct ? directX : openGL)->enabled = 0;
    AddCheckBox(132, 119, FullscreenBox, core->display.fullscreen, 142);
    AddOkButton();
    AddCloseButton();
}

void Video::OnOpen() {
    ListControls();
    for (const DisplayMode& mode : core->display.displayModes)
        resolutionList->AddItemValue(std::to_string(mode.width) + ' ' + Bullet + ' ' +
                                         std::to_string(mode.height),
                                     mode.unavailable);
    // Selects the stored index, so the list and Core's resolution agree from the start.
    resolutionList->MoveSelection(core->display.resolution);
    core->focusedInput = targetInput;
}

void Video::OnListSelect(int32_t index) {
    // A negative index, or the one already stored, changes nothing, so picking the current mode
    // does not switch the screen again.
    if (index < 0 || core->display.resolution == index) return;
    core->display.resolution = static_cast<uint8_t>(index);
    // In windowed mode only the stored index changes; in fullscreen the screen switches at once
    // unless the list marks the mode.
    if (core->display.fullscreen && !ChosenUnsupported()) core->ChangeScreenModeAlt();
}

bool Video::ChosenUnsupported() const {
    const int32_t chosen = resolutionList->selected;
    // A negative index or one past the marks counts as unsupported, as does a marked mode.
    return chosen < 0 || static_cast<size_t>(chosen) >= resolutionList->marks.size() ||
           resolutionList->marks[static_cast<size_t>(chosen)];
}

void Video::ChooseDriver(uint32_t code, uint32_t chosenId, uint32_t otherId, const char* refusal) {
    Button* chosen = FindButton(chosenId);
    Button* other = FindButton(otherId);
    // Any result other than the requested code means the switch failed. The clicked button is then
    // unpressed, and the other button keeps its state.
    if (core->ReinitDriver(code) != code) {
        chosen->pressed = 0;
        core->ShowMessage("Veltor", refusal, 0);
        return;
    }
    // On success the two buttons swap states, so the new driver's button ends up pressed and
    // disabled.
    other->pressed = 0;
    other->enabled = 1;
    chosen->enabled = 0;
}

// A switch the display refuses leaves the mode in effect, and the box shows that mode.
void Video::ToggleFullscreen(Button* box) {
    // Turning fullscreen on needs a supported selected mode, which is stored first; turning it off
    // skips the check.
    if (!core->display.fullscreen) {
        if (ChosenUnsupported()) {
            box->pressed = 0;
            core->ShowMessage("Veltor", "Your screen does not support this resolution.", 0);
            return;
        }
        core->display.resolution = static_cast<uint8_t>(resolutionList->selected);
    }
    core->ChangeScreenMode();
    box->pressed = core->display.fullscreen;
}

void Video::OnCommand(Button* button) {
    switch (button->id) {
        case DirectXButton:
            ChooseDriver(DriverDirectX, DirectXButton, OpenGLButton,
                         "Your computer does not support 'DirectX 9'.");
            break;
        case OpenGLButton:
            ChooseDriver(DriverOpenGL, OpenGLButton, DirectXButton,
                         "Your computer does not support 'OpenGL 2.0'.");
            break;
        case FullscreenBox: ToggleFullscreen(button); break;
        // "ok" goes through OnSubmit, so it opens the hub and closes just as Enter does, instead
        // of using the base's HandOver.
        case ButtonId::Ok: OnSubmit(); break;
        case ButtonId::Close: Close(); break;
        default: break;
    }
}

void Video::OnSubmit() {
    // The hub is added first; Close then stores the target and resolution and removes the page.
    core->AddWindow(new Settings(core));
    Close();
}

uint32_t Video::TypedTarget() const {
    uint32_t value = 0;
    for (char c : targetInput->text) {
        // Parsing stops at the first non-digit: "60fps" gives 60, while "x60" or an empty text
        // gives 0, which is raised to 10.
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value < LowestTarget ? LowestTarget : value;
}

void Video::Close() {
    core->targetFps = TypedTarget();
    // With nothing selected, resolution 0 is stored.
    core->display.resolution =
        static_cast<uint8_t>(resolutionList->selected < 0 ? 0 : resolutionList->selected);
    SettingsPage::Close();
}

void Video::PaintContent() {
    SettingsPage::PaintContent();
    render->DrawBox(126, 65, 125, 28, 0);
    render->DrawBox(126, 113, 125, 26, 0);
    render->DrawBox(126, 159, 125, 58, 0);
    render->DrawFrame1(191, 169, 50, 18);
    if (!font) return;
    font->DrawText(39, 52, "Resolution", HeadingColour);
    font->DrawTextCentered(188, 52, "Driver", HeadingColour);
    font->DrawTextCentered(188, 101, "Mode", HeadingColour);
    font->DrawTextCentered(188, 147, "Framerate", HeadingColour);
    font->DrawText(151, 122, "Fullscreen", LabelColour);
    font->DrawTextRight(186, 174, "Current", LabelColour);
    font->DrawTextRight(186, 194, "Target", LabelColour);
}

// A typed target applies while the page is open.
void Video::DrawLive() {
    if (font) font->DrawTextRight(x + 237, y + 174, core->fpsText, FrameRateColour);
    // Stored every frame, so Core follows each keystroke: typing 1, 2, 0 sets 10 (1 raised to the
    // lowest), then 12, then 120.
    core->targetFps = TypedTarget();
}
