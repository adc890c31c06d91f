// The face that every window in front of the game shares: the screens before the game, the
// settings pages and the server notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontscreen.h"
#include "support/drawntext.h"
#include "support/recordingdriver.h"
#include "support/testcore.h"
#include "windows/front/account.h"
#include "windows/front/avatars.h"
#include "windows/front/consoles.h"
#include "windows/front/controls.h"
#include "windows/front/controlsfunction.h"
#include "windows/front/controlshotkey.h"
#include "windows/front/controlsmove.h"
#include "windows/front/crash.h"
#include "windows/front/create.h"
#include "windows/front/general.h"
#include "windows/front/generalesthetics.h"
#include "windows/front/generalgameplay.h"
#include "windows/front/generalinterface.h"
#include "windows/front/generalmiscellaneous.h"
#include "windows/front/info.h"
#include "windows/front/link.h"
#include "windows/front/login.h"
#include "windows/front/lost.h"
#include "windows/front/networks.h"
#include "windows/front/new.h"
#include "windows/front/password.h"
#include "windows/front/settings.h"
#include "windows/front/suspend.h"
#include "windows/front/video.h"

namespace {

using RecordingDriver::FillLine;
using FaceTest = FrontScreenTest;

template <class Front>
std::function<Window*(Core*)> Make() {
    return [](Core* core) { return new Front(core); };
}

// Painted into the surface, with (w, h) the window's size: a title band (2, 2, w - 4, 19) in
// 0x40000000 with a line (2, 20, w - 4, 1) in 0x60000000 under it, then a sunken bevel around
// (12, 31, w - 24, h - 69): its top and left edges dark (0x60000000), its right and bottom edges
// light (0x30FFFFFF); the window's name centred at (w / 2, 7) in 0xCEFFFFFF; all in the text font
// (font 2).
TEST_F(FaceTest, EveryFrontWindowPaintsTheTitleBandTheSunkenWellAndTheCentredTitle) {
    const struct {
        std::function<Window*(Core*)> make;
        const char* title;
        int32_t w, h;
    } cases[] = {
        {Make<Account>(), "Account", 184, 223},
        {Make<Login>(), "Login", 226, 139},
        {Make<New>(), "Create Account", 276, 139},
        {Make<Lost>(), "Lost Account", 266, 119},
        {Make<Password>(), "Change Password", 264, 179},
        {Make<Link>(), "Link account to Steam", 226, 183},
        {Make<Avatars>(), "Avatar List", 356, 249},
        {Make<Create>(), "New Avatar", 218, 145},
        {Make<Settings>(), "Settings", 184, 251},
        {Make<General>(), "General", 184, 223},
        {Make<Consoles>(), "Console", 284, 215},
        {Make<Info>(), "Info", 184, 159},
        {Make<Networks>(), "Network", 259, 142},
        {Make<Video>(), "Video", 284, 276},
        {Make<GeneralInterface>(), "Interface", 254, 275},
        {Make<GeneralGameplay>(), "Gameplay", 309, 255},
        {Make<GeneralEsthetics>(), "Esthetics", 224, 175},
        {Make<GeneralMiscellaneous>(), "Miscellaneous", 239, 215},
        {Make<Controls>(), "Controls", 184, 195},
        {Make<ControlsMove>(), "Movement Controls", 211, 311},
        {Make<ControlsHotkey>(), "Hotkey Controls", 503, 157},
        {Make<ControlsFunction>(), "Function Controls", 303, 445},
        {Make<Crash>(), "Server Crashed", 335, 120},
        {Make<Suspend>(), "Server Suspended", 335, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Window* window = c.make(core.get());
        EXPECT_EQ(window->font, core->GetFont(2));
        const int32_t w = c.w, h = c.h;
        RecordingDriver::Install();
        window->dirty = 1;
        window->Paint();
        const std::vector<std::string> painted = RecordingDriver::Take();
        UseNullDriver();
        const std::vector<std::string> face = {
            FillLine(2, 2, w - 4, 19, 0x40000000),
            FillLine(2, 20, w - 4, 1, 0x60000000),
            FillLine(13, 31, w - 26, 1, 0x60000000),
            FillLine(12, 31, 1, h - 70, 0x60000000),
            FillLine(12 + w - 25, 31, 1, h - 70, 0x30FFFFFF),
            FillLine(12, 31 + h - 70, w - 24, 1, 0x30FFFFFF),
        };
        EXPECT_NE(std::search(painted.begin(), painted.end(), face.begin(), face.end()),
                  painted.end());
        const std::string title = c.title;
        const DrawnText centred{w / 2 - int32_t(title.size()) * TestCharWidth / 2, 7, 0xCEFFFFFF,
                                title};
        std::vector<DrawnText> titles;
        for (const DrawnText& text : DrawnTexts(painted))
            if (text.colour == 0xCEFFFFFF) titles.push_back(text);
        EXPECT_EQ(titles, std::vector<DrawnText>{centred});
        delete window;
    }
}

}  // namespace
