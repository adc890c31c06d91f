#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/control.h"
#include "core/keynames.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "driver/gfxdriver.h"
#include "frontscreen.h"
#include "render/font.h"
#include "render/render.h"
#include "support/chatconsole.h"
#include "support/creatureworld.h"
#include "support/drawntext.h"
#include "support/gamefield.h"
#include "windows/front/bindingpage.h"
#include "windows/front/consoles.h"
#include "windows/front/controls.h"
#include "windows/front/controlsfunction.h"
#include "windows/front/controlshotkey.h"
#include "windows/front/controlsmove.h"
#include "windows/front/general.h"
#include "windows/front/generalesthetics.h"
#include "windows/front/generalgameplay.h"
#include "windows/front/generalinterface.h"
#include "windows/front/generalmiscellaneous.h"
#include "windows/front/info.h"
#include "windows/front/networks.h"
#include "windows/front/settings.h"
#include "windows/front/video.h"
#include "windows/game/channel.h"
#include "windows/game/field.h"
#include "windows/game/padding.h"
#include "windows/toolkit/list.h"
#include "world/creature.h"
#include "world/world.h"

namespace {

// The ids and the label colour every settings page shares.
constexpr uint32_t OkId = 34, CloseId = 9, DefaultId = 35;
constexpr uint32_t LabelColour = 0xC0FFFFFF;

using Make = std::function<Window*(Core*)>;

template <class Page>
Make MakePage() {
    return [](Core* core) { return new Page(core); };
}

class SettingsTest : public FrontScreenTest {
protected:
    // The settings pages in the window list.
    std::vector<Window*> Pages() const {
        std::vector<Window*> pages;
        for (Window* window : core->windows)
            if (dynamic_cast<SettingsPage*>(window)) pages.push_back(window);
        return pages;
    }
    // The one settings page open; fails when there is not exactly one.
    Window* OnlyPage() const {
        const std::vector<Window*> pages = Pages();
        EXPECT_EQ(pages.size(), 1u);
        return pages.empty() ? nullptr : pages.front();
    }
    // The texts painted into the window's surface.
    std::vector<DrawnText> Painted(Window* window) {
        RecordingDriver::Install();
        window->dirty = 1;
        window->Paint();
        const std::vector<DrawnText> texts = DrawnTexts(RecordingDriver::Take());
        UseNullDriver();
        return texts;
    }
    // What the texts of the window's surface and frame read in a colour.
    std::vector<std::string> TextsIn(Window* window, uint32_t colour) {
        return DrawnTextsIn(DrawLog(window), colour);
    }
};

TEST_F(SettingsTest, EachPageHasItsTypeSizeTitleAndCentredPlace) {
    const struct {
        Make make;
        uint32_t typeId;
        std::string title;
        int32_t width, height;
        uint8_t movable;
    } cases[] = {
        {MakePage<Settings>(), 102, "Settings", 184, 251, 1},
        {MakePage<General>(), 103, "General", 184, 223, 1},
        {MakePage<Consoles>(), 104, "Console", 284, 215, 1},
        {MakePage<Info>(), 107, "Info", 184, 159, 1},
        {MakePage<Networks>(), 106, "Network", 259, 142, 0},
        {MakePage<Video>(), 105, "Video", 284, 276, 0},
        {MakePage<GeneralInterface>(), 170, "Interface", 254, 275, 1},
        {MakePage<GeneralGameplay>(), 171, "Gameplay", 309, 255, 1},
        {MakePage<GeneralEsthetics>(), 172, "Esthetics", 224, 175, 1},
        {MakePage<GeneralMiscellaneous>(), 173, "Miscellaneous", 239, 215, 1},
        {MakePage<Controls>(), 112, "Controls", 184, 195, 1},
        {MakePage<ControlsMove>(), 113, "Movement Controls", 211, 311, 0},
        {MakePage<ControlsHotkey>(), 114, "Hotkey Controls", 503, 157, 0},
        {MakePage<ControlsFunction>(), 114, "Function Controls", 303, 445, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Window* page = c.make(core.get());
        EXPECT_EQ(page->typeId, c.typeId);
        EXPECT_EQ(page->name, c.title);
        EXPECT_EQ((std::vector<int32_t>{page->x, page->y, page->width, page->height}),
                  (std::vector<int32_t>{400 - c.width / 2, 300 - c.height / 2, c.width, c.height}));
        EXPECT_TRUE(page->modal);
        EXPECT_EQ(page->movable, c.movable);
        const Button* ok = page->FindButton(OkId);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->x, c.width - 66);
        EXPECT_EQ(ok->y, c.height - 28);
        // The page title, centred in the title band.
        EXPECT_EQ(TextsIn(page, 0xCEFFFFFF), std::vector<std::string>{c.title});
        delete page;
    }
}

TEST_F(SettingsTest, HubsListTheirPageButtonsDownTheMiddle) {
    const struct {
        Make make;
        std::vector<std::string> column;
    } cases[] = {
        {MakePage<Settings>(), {"General 29", "Console 30", "Video 31", "Controls 76", "Info 33"}},
        {MakePage<General>(),
         {"Gameplay 90", "Interface 104", "Esthetics 105", "Miscellaneous 106"}},
        {MakePage<Controls>(), {"Movement 78", "Hotkeys 79", "Functions 80"}},
    };
    for (const auto& c : cases) {
        Window* page = c.make(core.get());
        SCOPED_TRACE(page->name);
        std::vector<std::string> column;
        for (size_t k = 0; k < c.column.size(); ++k) {
            const Button* button = page->buttons[k];
            column.push_back(button->caption + " " + std::to_string(button->id));
            EXPECT_EQ(button->x, page->width / 2 - 44);
            EXPECT_EQ(button->y, 57 + 28 * static_cast<int32_t>(k));
            EXPECT_EQ(button->hitRect.w, 86);
        }
        EXPECT_EQ(column, c.column);
        delete page;
    }
    General general(core.get());
    const Button* network = general.FindButton(32);  // "network"
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->caption, "network");
    EXPECT_EQ((std::vector<int32_t>{network->x, network->y}), (std::vector<int32_t>{12, 195}));
}

// Every step from the hub to a page and back through "ok" leaves exactly one settings window.
TEST_F(SettingsTest, OneSettingsWindowAtEveryStepThereAndBack) {
    const struct {
        uint32_t hubButton;
        uint32_t subButton;  // 0: the page returns to the hub itself
        uint32_t pageType;
        size_t listed;  // the page and the controls it opened above itself
    } roads[] = {
        {29, 90, 171, 1},   // "General", "Gameplay"
        {29, 104, 170, 1},  // "General", "Interface"
        {29, 105, 172, 1},  // "General", "Esthetics"
        {29, 106, 173, 1},  // "General", "Miscellaneous"
        {29, 32, 106, 3},   // "General", "network": the host and port inputs
        {30, 0, 104, 1},    // "Console"
        {31, 0, 105, 3},    // "Video": the resolution list and the frame-rate input
        {33, 0, 107, 1},    // "Info"
        {76, 78, 113, 9},   // "Controls", "Movement": 8 key inputs
        {76, 79, 114, 16},  // "Controls", "Hotkeys": 15 key inputs
        {76, 80, 114, 13},  // "Controls", "Functions": 12 key inputs
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.pageType);
        Open(new Settings(core.get()));
        Press(OnlyPage(), road.hubButton);
        if (road.subButton) Press(OnlyPage(), road.subButton);
        EXPECT_EQ(OnlyPage()->typeId, road.pageType);
        // A page with controls lists them above itself and gives the first input the focus.
        EXPECT_EQ(core->windows.size(), road.listed);
        EXPECT_EQ(core->focusedInput != nullptr, road.listed > 1);
        // Back through "ok" to the hub: through General or Controls on the two-level roads.
        while (OnlyPage() && OnlyPage()->typeId != 102 /* Settings */) Press(OnlyPage(), OkId);
        Press(OnlyPage(), OkId);
        EXPECT_TRUE(Pages().empty());
        // The pages' controls went with them.
        EXPECT_TRUE(core->windows.empty());
        EXPECT_EQ(core->focusedInput, nullptr);
    }
}

TEST_F(SettingsTest, EveryEndOfTheHubAndOfControlsWritesTheFileAndNoOtherPageDoes) {
    UseSettingsFile();
    // "General", "Console", "Video", "Controls", "Info", "ok" and close.
    for (uint32_t id : {29u, 30u, 31u, 76u, 33u, OkId, CloseId}) {
        SCOPED_TRACE(id);
        Press(Open(new Settings(core.get())), id);
        EXPECT_TRUE(SettingsWritten());
        while (!core->windows.empty()) core->RemoveWindow(core->windows.front());
        SettingsWritten();
    }
    Open(new Settings(core.get()))->OnSubmit();
    EXPECT_TRUE(SettingsWritten());

    // The option, binding and other pages write nothing, whichever way they go.
    const Make silent[] = {MakePage<General>(),
                           MakePage<Consoles>(),
                           MakePage<Info>(),
                           MakePage<Networks>(),
                           MakePage<Video>(),
                           MakePage<GeneralInterface>(),
                           MakePage<GeneralGameplay>(),
                           MakePage<GeneralEsthetics>(),
                           MakePage<GeneralMiscellaneous>(),
                           MakePage<ControlsMove>(),
                           MakePage<ControlsHotkey>(),
                           MakePage<ControlsFunction>()};
    for (const Make& make : silent) {
        Window* page = Open(make(core.get()));
        SCOPED_TRACE(page->name);
        Press(page, CloseId);
        EXPECT_FALSE(SettingsWritten());
    }
    // A binding page's "ok" opens Controls; that page's end writes the file.
    Press(Open(new ControlsMove(core.get())), OkId);
    EXPECT_FALSE(SettingsWritten());
    Press(OnlyPage(), CloseId);
    EXPECT_TRUE(SettingsWritten());
    for (uint32_t id : {78u /* "Movement" */, OkId, CloseId}) {
        SCOPED_TRACE(id);
        Press(Open(new Controls(core.get())), id);
        EXPECT_TRUE(SettingsWritten());
        while (!core->windows.empty()) core->RemoveWindow(core->windows.front());
        SettingsWritten();
    }
}

// --- Option pages ---------------------------------------------------------------------------

struct OptionCase {
    Make make;
    uint32_t id;
    uint8_t inGame;
    uint8_t Options::*option;
    uint8_t before;
    uint8_t after;
    std::string message;  // "title: text", or ""
};

TEST_F(SettingsTest, OptionBoxesFlipTheirOptionOrAreRefusedInTheGame) {
    const std::string widescreen = "Widescreen: The screen mode cannot be changed while playing.";
    const std::string console =
        "Widescreen Console: The console position cannot be changed while playing.";
    const std::string cursor = "Cursor: Restart the application to process changes.";
    const OptionCase cases[] = {
        {MakePage<GeneralInterface>(), 94, 1, &Options::widescreen, 1, 1, widescreen},
        {MakePage<GeneralInterface>(), 94, 0, &Options::widescreen, 1, 0, ""},
        {MakePage<GeneralInterface>(), 140, 1, &Options::chatbottom, 0, 0, console},
        {MakePage<GeneralInterface>(), 140, 0, &Options::chatbottom, 0, 1, ""},
        {MakePage<GeneralInterface>(), 133, 1, &Options::widescale, 0, 1, ""},
        {MakePage<GeneralInterface>(), 87, 0, &Options::bar, 1, 0, ""},
        {MakePage<GeneralInterface>(), 87, 1, &Options::bar, 1, 0, ""},
        {MakePage<GeneralInterface>(), 87, 1, &Options::bar, 0, 1, ""},
        {MakePage<GeneralInterface>(), 85, 1, &Options::keys, 1, 0, ""},
        {MakePage<GeneralInterface>(), 116, 0, &Options::hudstatus, 0, 1, ""},
        {MakePage<GeneralGameplay>(), 45, 0, &Options::push, 1, 0, ""},
        {MakePage<GeneralGameplay>(), 107, 0, &Options::limit, 0, 1, ""},
        {MakePage<GeneralGameplay>(), 130, 1, &Options::holdmove, 0, 1, ""},
        {MakePage<GeneralEsthetics>(), 44, 0, &Options::names, 1, 0, ""},
        {MakePage<GeneralEsthetics>(), 86, 0, &Options::pixel, 0, 1, ""},
        {MakePage<GeneralEsthetics>(), 88, 0, &Options::elastic, 0, 1, ""},
        {MakePage<GeneralEsthetics>(), 89, 0, &Options::layers, 1, 0, ""},
        {MakePage<GeneralMiscellaneous>(), 148, 0, &Options::cursor, 0, 1, cursor},
        {MakePage<GeneralMiscellaneous>(), 148, 1, &Options::cursor, 1, 0, cursor},
        {MakePage<GeneralMiscellaneous>(), 97, 0, &Options::ping, 0, 1, ""},
        {MakePage<Consoles>(), 33, 0, &Options::info, 1, 0, ""},
        {MakePage<Consoles>(), 129, 0, &Options::experience, 0, 1, ""},
        {MakePage<Consoles>(), 138, 0, &Options::itemaps, 1, 0, ""},
    };
    // In the game the bar's box goes through the keyboard handler's toggle.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.inGame ? " in game" : " outside"));
        core->inGame = c.inGame;
        core->options.*c.option = c.before;
        Window* page = Open(c.make(core.get()));
        Button* box = page->FindButton(c.id);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->pressed, c.before);
        // A click on a toggle flips its tick before the command, as the mouse does.
        box->pressed = !box->pressed;
        page->OnCommand(box);
        EXPECT_EQ(core->options.*c.option, c.after);
        EXPECT_EQ(box->pressed, c.after);
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.message});
        while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
    }
    core->inGame = 0;
}

TEST_F(SettingsTest, RowsAreLaidOutWithTheirLabelsAndTheLabelTextHitsTheBox) {
    core->slotLimit = 2;
    Window* page = Open(new GeneralGameplay(core.get()));
    const std::vector<std::string> labels = {
        "Movement: ASDW / press 'enter' to talk", "Console: close on 'enter' (widescreen)",
        "Console: always visible (widescreen)",   "Spells: auto-cast spells at cursor",
        "Containers: open loot in screen",        "Containers: 2 rows auto-open limit",
        "Stack: skip splitting on move",          "Movement: hold RMB to move"};
    EXPECT_EQ(TextsIn(page, LabelColour), labels);
    for (size_t k = 0; k < labels.size(); ++k) {
        const Button* box = page->buttons[k];
        EXPECT_EQ((std::vector<int32_t>{box->x, box->y, box->hitRect.w, box->hitRect.h}),
                  (std::vector<int32_t>{28, 47 + 20 * int32_t(k), 309 - 40, 14}));
    }
    // A click well inside a label's text toggles its row.
    EXPECT_EQ(core->ButtonAt(page->x + 50 + 150, page->y + 52), page->buttons[0]);

    // The experience box takes clicks only over its first 142 pixels.
    Window* consoles = Open(new Consoles(core.get()));
    const Button* experience = consoles->FindButton(129);
    const Button* damage = consoles->FindButton(49);
    const int32_t rowY = consoles->y + experience->y + 5;
    EXPECT_EQ(core->ButtonAt(consoles->x + experience->x + 140, rowY), experience);
    EXPECT_EQ(core->ButtonAt(consoles->x + experience->x + 150, rowY), nullptr);
    EXPECT_EQ(core->ButtonAt(consoles->x + damage->x + 150, consoles->y + damage->y + 5), damage);
}

// Every row of the check-box pages: its label left-aligned at (50, 50 + 20 k) in 0xC0FFFFFF, its
// box a 14 x 14 toggle at (28, 47 + 20 k) (the empty box at (65, 236) of the skin, the ticked one
// at (79, 236)) ticked as its option stands, whose click area reaches w - 40 pixels right (142 for
// the experience row), and whose click on the front screens flips its own option and no other.
TEST_F(SettingsTest, EveryOptionRowIsLabelledBoxedAndFlipsItsOwnOption) {
    struct Row {
        const char* label;
        uint32_t id;
        uint8_t Options::*option;
        int32_t hitWidth = 0;  // 0: the page's width less 40
    };
    const struct {
        Make make;
        std::vector<Row> rows;
    } pages[] = {
        {MakePage<GeneralInterface>(),
         {{"Mode: widescreen", 94, &Options::widescreen},
          {"Widescreen: lossless view", 133, &Options::widescale},
          {"Widescreen: console at bottom", 140, &Options::chatbottom},
          {"Spellbar: show icons in panel", 87, &Options::bar},
          {"Spellbar: show keys on icons", 85, &Options::keys},
          {"Spellbar: show countdown", 145, &Options::atimer},
          {"Creature: show targeting circle", 93, &Options::circle},
          {"HUD: show health & mana bar", 117, &Options::hudbars},
          {"HUD: show status indicators", 116, &Options::hudstatus}}},
        {MakePage<GeneralGameplay>(),
         {{"Movement: ASDW / press 'enter' to talk", 45, &Options::push},
          {"Console: close on 'enter' (widescreen)", 110, &Options::hidepush},
          {"Console: always visible (widescreen)", 114, &Options::showchat},
          {"Spells: auto-cast spells at cursor", 91, &Options::autocast},
          {"Containers: open loot in screen", 139, &Options::lootcont},
          {"Containers: 3 rows auto-open limit", 107, &Options::limit},
          {"Stack: skip splitting on move", 112, &Options::nosplit},
          {"Movement: hold RMB to move", 130, &Options::holdmove}}},
        {MakePage<GeneralEsthetics>(),
         {{"Creatures: show names", 44, &Options::names},
          {"World: pixelated graphics", 86, &Options::pixel},
          {"Camera: moving elastic", 88, &Options::elastic},
          {"Layers: fade transition", 89, &Options::layers}}},
        {MakePage<GeneralMiscellaneous>(),
         {{"Screenshot: focus on world", 46, &Options::field},
          {"Screenshot: hide HUD", 143, &Options::hudscreen},
          {"Screenshot: auto on events", 137, &Options::autoscreen},
          {"Display: show framerate", 96, &Options::framerate},
          {"Display: show ping", 97, &Options::ping},
          {"Cursor: render custom cursor", 148, &Options::cursor}}},
        {MakePage<Consoles>(),
         {{"Prefix: time \"HH:MM\" to messages", 47, &Options::time},
          {"Show: item info in Info channel", 33, &Options::info},
          {"Show: experience in Info channel", 129, &Options::experience, 142},
          {"Show: taken damage in Info channel", 49, &Options::damage},
          {"Item: show attack value per second", 138, &Options::itemaps},
          {"Render: smileys as graphics", 50, &Options::smiley}}},
    };
    core->slotLimit = 3;
    for (const auto& page : pages) {
        // Every box ticked as its option stands when the page is built.
        for (uint8_t value : {1, 0}) {
            for (const Row& row : page.rows) core->options.*row.option = value;
            Window* window = page.make(core.get());
            for (const Row& row : page.rows)
                EXPECT_EQ(window->FindButton(row.id)->pressed, value) << row.label;
            delete window;
        }
        for (size_t k = 0; k < page.rows.size(); ++k) {
            const Row& row = page.rows[k];
            SCOPED_TRACE(row.label);
            Window* window = Open(page.make(core.get()));
            const int32_t rowY = 20 * static_cast<int32_t>(k);
            if (k == 0) {
                std::vector<DrawnText> labels;
                for (const DrawnText& text : DrawnTexts(DrawLog(window)))
                    if (text.colour == LabelColour) labels.push_back(text);
                ASSERT_EQ(labels.size(), page.rows.size());
                for (size_t i = 0; i < page.rows.size(); ++i)
                    EXPECT_EQ(labels[i], (DrawnText{50, 50 + 20 * int32_t(i), LabelColour,
                                                    page.rows[i].label}));
            }
            const Button* box = window->buttons[k];
            EXPECT_EQ(box->id, row.id);
            EXPECT_EQ((std::vector<int32_t>{box->x, box->y, box->normalSkin.width,
                                            box->normalSkin.height, box->hitRect.x, box->hitRect.y,
                                            box->hitRect.w, box->hitRect.h}),
                      (std::vector<int32_t>{28, 47 + rowY, 14, 14, 0, 0,
                                            row.hitWidth ? row.hitWidth : window->width - 40, 14}));
            EXPECT_EQ((std::vector<int32_t>{box->normalSkin.sx, box->normalSkin.sy,
                                            box->hoverSkin.sx, box->hoverSkin.sy,
                                            box->pressedSkin.sx, box->pressedSkin.sy}),
                      (std::vector<int32_t>{65, 236, 65, 236, 79, 236}));
            EXPECT_TRUE(box->toggle);
            EXPECT_EQ(box->caption, "");

            Options expected = core->options;
            expected.*row.option = 1;
            Press(window, row.id);
            EXPECT_EQ(std::memcmp(&core->options, &expected, sizeof expected), 0);
            core->options.*row.option = 0;
            while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
        }
    }
}

TEST_F(SettingsTest, TheContainerLabelCountsRowsAndIsRebuiltAtEachPaint) {
    Window* page = Open(new GeneralGameplay(core.get()));
    const struct {
        uint32_t limit;
        std::string label;
    } cases[] = {{0, "Containers: 0 row auto-open limit"},
                 {1, "Containers: 1 row auto-open limit"},
                 {2, "Containers: 2 rows auto-open limit"},
                 {0xFFFFFFFF, "Containers: 4294967295 rows auto-open limit"}};
    for (const auto& c : cases) {
        core->slotLimit = c.limit;
        EXPECT_EQ(TextsIn(page, LabelColour)[5], c.label);
    }
}

// The keyboard's toggle of the ability bar shows on an open interface page.
TEST_F(SettingsTest, TheBarToggleOfTheKeyboardTicksTheOpenInterfacePage) {
    core->options.bar = 0;
    Window* page = Open(new GeneralInterface(core.get()));
    Control control(core.get());
    control.TogglePanelWindow();
    EXPECT_EQ(core->options.bar, 1);
    EXPECT_EQ(page->FindButton(87)->pressed, 1);
    control.TogglePanelWindow();
    EXPECT_EQ(page->FindButton(87)->pressed, 0);
}

// The lossless view, the pixelated world and, in the game, the ability bar's box (which moves the
// bar through the keyboard's toggle) re-place every window for the client size; on the front
// screens the bar's, the camera's and the fade's boxes change their byte only, as do the boxes
// without an effect of their own.
TEST_F(SettingsTest, OnlyTheBoxesThatChangeTheLayoutLayTheWindowsOutAgain) {
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    const struct {
        Make make;
        uint32_t id;
        uint8_t inGame;
        bool placed;
    } cases[] = {
        {MakePage<GeneralInterface>(), 133 /* lossless view */, 0, true},
        {MakePage<GeneralEsthetics>(), 86 /* pixelated graphics */, 0, true},
        {MakePage<GeneralInterface>(), 87 /* spellbar in panel */, 1, true},
        {MakePage<GeneralInterface>(), 87, 0, false},
        {MakePage<GeneralEsthetics>(), 88 /* camera elastic */, 0, false},
        {MakePage<GeneralEsthetics>(), 89 /* layers fade */, 0, false},
        {MakePage<GeneralEsthetics>(), 44 /* creature names */, 0, false},
        {MakePage<GeneralInterface>(), 94 /* widescreen */, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.inGame ? " in game" : " outside"));
        core->inGame = c.inGame;
        Window* page = Open(c.make(core.get()));
        const int32_t centredX = page->x;
        page->x = 0;
        page->OnCommand(page->FindButton(c.id));
        EXPECT_EQ(page->x == centredX, c.placed);
        core->RemoveWindow(page);
    }
    core->inGame = 0;
}

TEST_F(SettingsTest, OptionPagesReturnToGeneralAndCloseAlone) {
    // The General page is window type 103.
    Press(Open(new GeneralEsthetics(core.get())), OkId);
    EXPECT_EQ(OnlyPage()->typeId, 103);
    core->RemoveWindow(OnlyPage());
    Open(new GeneralInterface(core.get()))->OnSubmit();
    EXPECT_EQ(OnlyPage()->typeId, 103);
    core->RemoveWindow(OnlyPage());
    Press(Open(new GeneralMiscellaneous(core.get())), CloseId);
    EXPECT_TRUE(core->windows.empty());
}

// --- Consoles ---------------------------------------------------------------------------------

TEST_F(SettingsTest, TheTimeBoxRewrapsTheOpenChatPagesAtOnceAndTheInfoBoxDoesNot) {
    core->options.time = 0;
    core->options.info = 1;
    OpenConsole(core.get());
    core->inGame = 1;
    Channel* main = ChannelOf(core.get(), 0);
    ASSERT_NE(main, nullptr);
    main->AddLine(255, 255, 255, 255, "hello");
    const std::vector<std::string> plain = main->displayLines;

    Window* page = Open(new Consoles(core.get()));
    // A page that is to be painted again is marked dirty: the info box leaves it alone.
    main->dirty = 0;
    Button* info = page->FindButton(33);
    info->pressed = 0;
    page->OnCommand(info);
    EXPECT_EQ(core->options.info, 0);
    EXPECT_EQ(main->dirty, 0);
    EXPECT_EQ(main->displayLines, plain);

    Button* time = page->FindButton(47);
    time->pressed = 1;
    page->OnCommand(time);
    EXPECT_EQ(core->options.time, 1);
    EXPECT_EQ(main->dirty, 1);
    ASSERT_EQ(main->displayLines.size(), plain.size());
    EXPECT_NE(main->displayLines.back(), plain.back());
    EXPECT_NE(main->displayLines.back().find("hello"), std::string::npos);
    EXPECT_NE(main->displayLines.back().find(':'), std::string::npos);
    core->inGame = 0;
}

// The smiley box redraws the open chat pages at once: an emoticon ":)" becomes the smiley mark
// (byte 1 and icon 1), and text again when the box is cleared.
TEST_F(SettingsTest, TheSmileyBoxRedrawsTheOpenChatPagesAtOnce) {
    core->options.smiley = 0;
    OpenConsole(core.get());
    core->inGame = 1;
    Channel* main = ChannelOf(core.get(), 0);
    ASSERT_NE(main, nullptr);
    main->AddLine(255, 255, 255, 255, "hi :)");
    const auto shown = [&] { return main->displayLines.back(); };
    ASSERT_NE(shown().find(":)"), std::string::npos);

    Window* page = Open(new Consoles(core.get()));
    Button* smiley = page->FindButton(50);
    for (uint8_t on : {1, 0}) {
        SCOPED_TRACE(int(on));
        main->dirty = 0;
        smiley->pressed = on;
        page->OnCommand(smiley);
        EXPECT_EQ(core->options.smiley, on);
        EXPECT_EQ(main->dirty, 1);
        EXPECT_EQ(shown().find(std::string("\x01\x01")) != std::string::npos, on == 1);
        EXPECT_EQ(shown().find(":)") != std::string::npos, on == 0);
    }
    core->inGame = 0;
}

// --- Networks --------------------------------------------------------------------------------

TEST_F(SettingsTest, ThePortTakesFiveDigitsOnly) {
    auto* page = Open(new Networks(core.get()));
    // The two fields are windows of their own, listed over the page.
    ASSERT_GE(core->windows.size(), 2u);
    EXPECT_EQ(std::vector<Window*>(core->windows.end() - 2, core->windows.end()),
              (std::vector<Window*>{page->hostInput, page->portInput}));
    EXPECT_EQ(core->focusedInput, page->hostInput);
    core->focusedInput = page->portInput;
    page->portInput->SetText("");
    Type("12a34567");
    EXPECT_EQ(page->portInput->text, "12345");
}

// The host input at (33, 65), 154 x 18, takes up to 224 characters of any kind, the port input at
// (192, 65), 34 x 18, five digits; "Host" and "Port" head them in white, centred at (51, 52) and
// (209, 52); "default" sits at the bottom left and gives the port 4080.
TEST_F(SettingsTest, TheNetworkPageHeadsItsTwoInputs) {
    auto* page = Open(new Networks(core.get()));
    const auto rect = [](const Window* w) {
        return std::vector<int32_t>{w->x, w->y, w->width, w->height};
    };
    EXPECT_EQ(rect(page->hostInput), (std::vector<int32_t>{page->x + 33, page->y + 65, 154, 18}));
    EXPECT_EQ(rect(page->portInput), (std::vector<int32_t>{page->x + 192, page->y + 65, 34, 18}));
    core->focusedInput = page->hostInput;
    page->hostInput->SetText("");
    Type("a-b.c:" + std::string(300, 'h'));
    EXPECT_EQ(page->hostInput->text, "a-b.c:" + std::string(224 - 6, 'h'));

    std::vector<DrawnText> headings;
    for (const DrawnText& text : Painted(page))
        if (text.colour == 0xFFFFFFFF) headings.push_back(text);
    // The test font's characters are 7 pixels wide: a centred text starts half its width left.
    EXPECT_EQ(headings, (std::vector<DrawnText>{{51 - 14, 52, 0xFFFFFFFF, "Host"},
                                                {209 - 14, 52, 0xFFFFFFFF, "Port"}}));

    const Button* reset = page->FindButton(DefaultId);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->caption, "default");
    EXPECT_EQ((std::vector<int32_t>{reset->x, reset->y}), (std::vector<int32_t>{12, 142 - 28}));
    Press(page, DefaultId);
    EXPECT_EQ(page->portInput->text, "4080");
}

TEST_F(SettingsTest, DefaultRefillsTheInputsOnlyAndOkOrEnterApplies) {
    core->login.host = "game.example";
    core->login.port = "7171";
    auto* page = Open(new Networks(core.get()));
    EXPECT_EQ(page->hostInput->text, "game.example");
    Press(page, DefaultId);
    EXPECT_EQ(page->hostInput->text, DefaultHost);
    EXPECT_EQ(page->portInput->text, DefaultPort);
    Press(page, CloseId);
    EXPECT_EQ(core->login.host, "game.example");
    EXPECT_EQ(core->login.port, "7171");
    EXPECT_TRUE(core->windows.empty());

    for (bool enter : {false, true}) {
        SCOPED_TRACE(enter);
        auto* next = Open(new Networks(core.get()));
        core->focusedInput = next->hostInput;
        next->hostInput->SetText("");
        Type(enter ? "enter.host" : "ok.host");
        if (enter) core->focusedInput->OnSubmit();  // the input passes Enter to its page
        else Press(next, OkId);
        EXPECT_EQ(core->login.host, enter ? "enter.host" : "ok.host");
        EXPECT_EQ(core->login.port, "7171");
        EXPECT_EQ(OnlyPage()->typeId, 102);  // Settings
        EXPECT_EQ(core->windows.size(), 1u);
        core->RemoveWindow(OnlyPage());
    }
}

// --- Esthetics in the game --------------------------------------------------------------------

// The esthetics page while a world exists: the pixel box makes the field's picture anew with or
// without linear filtering (render-target flag bit 2), the elastic box puts the camera back on the
// player, and the fade box makes or releases the world's two 672 x 544 fade pictures.
class EstheticsInGame : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        page = new GeneralEsthetics(core.get());
        core->AddWindow(page)->OnOpen();
    }
    // A click on a box: it flips its tick, then fires.
    void Click(uint32_t id) {
        Button* box = page->FindButton(id);
        ASSERT_NE(box, nullptr);
        box->pressed = !box->pressed;
        page->OnCommand(box);
    }
    // Whether the click laid the windows out again: the page is centred anew.
    bool ClickReplaces(uint32_t id) {
        const int32_t centredX = page->x;
        page->x = 0;
        Click(id);
        const bool placed = page->x == centredX;
        page->x = centredX;
        return placed;
    }

    GeneralEsthetics* page = nullptr;
};

TEST_F(EstheticsInGame, ThePixelBoxMakesTheFieldsPictureWithItsFiltering) {
    Padding* frame = OpenGameField(core.get(), {10, 20, 480, 352});
    Field* field = frame->field;
    for (uint8_t pixel : {1, 0}) {
        SCOPED_TRACE(int(pixel));
        EXPECT_TRUE(ClickReplaces(86));
        EXPECT_EQ(core->options.pixel, pixel);
        const GfxRenderTarget* picture = field->surface;
        EXPECT_TRUE(picture && ((picture->flags & 4) != 0) == (pixel == 0));
    }
    core->fieldWindow = nullptr;
    delete frame;
    delete field;
}

TEST_F(EstheticsInGame, TheElasticBoxPutsTheCameraBackOnThePlayer) {
    Creature* player = SpawnPlayer(Position{100, 100, 7});
    for (uint8_t elastic : {1, 0}) {
        SCOPED_TRACE(int(elastic));
        player->offsetX = 12;
        player->offsetY = -8;
        world->baseOffsetX = world->baseOffsetY = 30;
        world->cameraX = world->cameraY = 5;
        world->scrollX = world->scrollY = 7;
        world->cameraRate = 0.9f;
        world->cameraUpdatedAt = 0;
        EXPECT_TRUE(ClickReplaces(88));
        EXPECT_EQ(core->options.elastic, elastic);
        EXPECT_EQ((std::vector<float>{world->baseOffsetX, world->baseOffsetY, world->scrollX,
                                      world->scrollY, world->cameraRate, world->cameraX,
                                      world->cameraY}),
                  (std::vector<float>{0, 0, 0, 0, 0.4f, 12, -8}));
        // The window's new layout is drawn at once; the camera starts from that frame.
        EXPECT_EQ(world->cameraUpdatedAt, core->frameTimeMs);
    }
}

TEST_F(EstheticsInGame, TheFadeBoxMakesOrReleasesTheFadePictures) {
    ASSERT_EQ(world->fadeInTarget, nullptr);
    Click(89);
    EXPECT_EQ(core->options.layers, 1);
    for (GfxRenderTarget* picture : {world->fadeInTarget, world->fadeOutTarget}) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 672);
        EXPECT_EQ(picture->height, 544);
    }
    EXPECT_NE(world->fadeInTarget, world->fadeOutTarget);
    Click(89);
    EXPECT_EQ(core->options.layers, 0);
    EXPECT_EQ(world->fadeInTarget, nullptr);
    EXPECT_EQ(world->fadeOutTarget, nullptr);
}

// --- Video -----------------------------------------------------------------------------------

class VideoTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        core->EnumerateDisplayModes();
    }
    Video* OpenVideo() { return Open(new Video(core.get())); }
};

TEST_F(VideoTest, TheListNamesEveryResolutionAndMarksTheUnsupportedOnes) {
    core->display.displayModes[0].unavailable = 0;
    core->display.displayModes[1].unavailable = 1;
    core->display.resolution = 3;
    Video* page = OpenVideo();
    List* list = page->resolutionList;
    ASSERT_EQ(list->items.size(), core->display.displayModes.size());
    EXPECT_EQ(list->items[0], "1024 \x95 768");
    EXPECT_EQ(list->items[11], "1920 \x95 1200");
    EXPECT_FALSE(list->marks[0]);
    EXPECT_TRUE(list->marks[1]);
    EXPECT_EQ(list->selected, 3);
    EXPECT_EQ(core->focusedInput, page->targetInput);
}

TEST_F(VideoTest, AStoredResolutionPastTheListSelectsTheFirstAndClosingStoresIt) {
    core->display.resolution = 12;
    Video* page = OpenVideo();
    EXPECT_EQ(page->resolutionList->selected, 0);
    EXPECT_EQ(core->display.resolution, 12);
    Press(page, CloseId);
    EXPECT_EQ(core->display.resolution, 0);
    EXPECT_TRUE(core->windows.empty());
}

TEST_F(VideoTest, TheTypedTargetAppliesInTheNextFrameAndNeverBelowTen) {
    const struct {
        std::string typed;
        uint32_t target;
    } cases[] = {{"5", 10}, {"", 10}, {"144", 144}, {"9", 10}, {"10", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        core->targetFps = 60;
        Video* page = OpenVideo();
        page->targetInput->SetText("");
        Type(c.typed);
        page->Draw();
        EXPECT_EQ(core->targetFps, c.target);
        core->targetFps = 60;
        Press(page, OkId);
        EXPECT_EQ(core->targetFps, c.target);
        core->RemoveWindow(OnlyPage());
    }
}

TEST_F(VideoTest, FullscreenIsRefusedForAnUnsupportedResolution) {
    for (DisplayMode& mode : core->display.displayModes) mode.unavailable = 1;
    core->display.fullscreen = 0;
    Video* page = OpenVideo();
    Button* box = page->FindButton(55);
    box->pressed = 1;
    page->OnCommand(box);
    EXPECT_EQ(box->pressed, 0);
    EXPECT_EQ(core->display.fullscreen, 0);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Veltor: Your screen does not support this resolution."}));
    while (!core->windows.empty()) core->RemoveWindow(core->windows.back());

    // Leaving fullscreen needs no supported resolution.
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->display.configWidth = 800;
    core->display.configHeight = 600;
    core->display.fullscreen = 1;
    page = OpenVideo();
    box = page->FindButton(55);
    EXPECT_EQ(box->pressed, 1);
    box->pressed = 0;
    page->OnCommand(box);
    EXPECT_EQ(core->display.fullscreen, 0);
    EXPECT_EQ(box->pressed, 0);
    EXPECT_TRUE(Messages().empty());
}

// A size no display offers: the switch to fullscreen is refused.
TEST_F(VideoTest, ARefusedSwitchLeavesTheModeAndTheBoxAsTheyWere) {
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->display.configWidth = 800;
    core->display.configHeight = 600;
    core->display.depth = 32;
    core->display.displayModes[0] = {1023, 767, 0};
    core->display.resolution = 0;
    core->display.fullscreen = 0;
    Video* page = OpenVideo();
    Button* box = page->FindButton(55);
    box->pressed = 1;
    page->OnCommand(box);
    EXPECT_EQ(core->display.fullscreen, 0);
    EXPECT_EQ(box->pressed, 0);
    EXPECT_EQ(core->display.clientWidth, 800u);
    EXPECT_EQ(core->display.clientHeight, 600u);
}

// A resolution chosen in fullscreen is applied at once when the display is said to support it;
// an unsupported one, or any one chosen in a window, is only stored. The screen keeps the last mode
// asked of it, and starts from one no request asks for; the chosen size is one no display offers,
// so the display refuses it and says so.
TEST_F(VideoTest, AResolutionChosenInFullscreenIsAppliedAtOnceWhenSupported) {
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    core->display.depth = 32;
    core->display.configWidth = 800;
    core->display.configHeight = 600;
    core->display.displayModes[0] = {1023, 767, 0};
    core->display.displayModes[2] = {1023, 767, 0};
    core->display.displayModes[3] = {1025, 769, 1};
    const struct {
        const char* name;
        uint8_t fullscreen;
        int32_t chosen;
        bool applied;
    } cases[] = {
        {"supported in fullscreen", 1, 2, true},
        {"the first, supported, in fullscreen", 1, 0, true},
        {"unsupported in fullscreen", 1, 3, false},
        {"supported in a window", 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core->display.fullscreen = c.fullscreen;
        const int32_t start = c.chosen == 0 ? 1 : 0;  // the page opens on a row of its own
        core->display.resolution = uint8_t(start);
        core->screen->SetMode(1, 1, 8, c.fullscreen);
        Video* page = OpenVideo();
        page->resolutionList->MoveSelection(c.chosen - start);
        EXPECT_EQ(core->display.resolution, c.chosen);
        EXPECT_EQ((std::vector<uint32_t>{core->screen->width, core->screen->height}),
                  c.applied ? (std::vector<uint32_t>{1023, 767}) : (std::vector<uint32_t>{1, 1}));
        std::vector<std::string> statuses;
        for (Window* window : core->windows)
            if (auto* status = dynamic_cast<Status*>(window)) statuses.push_back(status->text);
        EXPECT_EQ(statuses, c.applied ? std::vector<std::string>{"Failed to change screen mode."}
                                      : std::vector<std::string>{});
        EXPECT_TRUE(Messages().empty());
        while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
    }
    core->display.fullscreen = 0;
}

TEST_F(VideoTest, ThePageLabelsItsBoxes) {
    Video* page = OpenVideo();
    const std::vector<DrawnText> drawn = DrawnTexts(DrawLog(page));
    // The test font's characters are 7 pixels wide: a centred text starts half its width to the
    // left, a right-aligned one its whole width.
    const auto centred = [](int32_t x, int32_t y, uint32_t colour, const std::string& text) {
        return DrawnText{x - int32_t(text.size()) * TestCharWidth / 2, y, colour, text};
    };
    const auto right = [](int32_t x, int32_t y, uint32_t colour, const std::string& text) {
        return DrawnText{x - int32_t(text.size()) * TestCharWidth, y, colour, text};
    };
    const DrawnText labels[] = {
        {39, 52, 0xFFFFFFFF, "Resolution"},    centred(188, 52, 0xFFFFFFFF, "Driver"),
        centred(188, 101, 0xFFFFFFFF, "Mode"), centred(188, 147, 0xFFFFFFFF, "Framerate"),
        {151, 122, 0xC0FFFFFF, "Fullscreen"},  right(186, 174, 0xC0FFFFFF, "Current"),
        right(186, 194, 0xC0FFFFFF, "Target"),
    };
    for (const DrawnText& label : labels)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), label), drawn.end()) << label.text;
}

// The list at (33, 65), 73 x 152; the target input at (191, 189), 50 x 18, five digits, starting
// at the target frame rate; the driver buttons at (132, 71) and (191, 71); the fullscreen box at
// (132, 119), ticked in fullscreen, taking clicks over 142 pixels. The surface has sunken boxes
// around the driver buttons, the fullscreen box and the frame-rate values, and a skinned frame
// (191, 169, 50, 18) under the measured rate, which each frame writes right-aligned at (237, 174)
// in 0x80FFFFFF.
TEST_F(VideoTest, ThePageLaysOutItsControlsBoxesAndTheMeasuredRate) {
    core->render->images[1] = GFX_CreateImage(128, 128, nullptr, 0, 0, 1);
    core->targetFps = 75;
    core->display.fullscreen = 1;
    core->fpsText = "57";
    Video* page = OpenVideo();
    const auto rect = [](const Window* w) {
        return std::vector<int32_t>{w->x, w->y, w->width, w->height};
    };
    EXPECT_EQ(rect(page->resolutionList),
              (std::vector<int32_t>{page->x + 33, page->y + 65, 73, 152}));
    EXPECT_EQ(rect(page->targetInput),
              (std::vector<int32_t>{page->x + 191, page->y + 189, 50, 18}));
    EXPECT_EQ(page->targetInput->text, "75");
    page->targetInput->SetText("");
    Type("1a2345678");
    EXPECT_EQ(page->targetInput->text, "12345");

    const struct {
        uint32_t id;
        const char* caption;
        int32_t x, y;
    } buttons[] = {{39, "DirectX", 132, 71}, {40, "OpenGL", 191, 71}, {55, "", 132, 119}};
    for (const auto& expected : buttons) {
        const Button* button = page->FindButton(expected.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->caption, expected.caption);
        EXPECT_EQ((std::vector<int32_t>{button->x, button->y}),
                  (std::vector<int32_t>{expected.x, expected.y}));
    }
    EXPECT_EQ(page->FindButton(55)->pressed, 1);
    EXPECT_EQ(page->FindButton(55)->hitRect.w, 142);

    const std::vector<std::string> log = DrawLog(page);
    using RecordingDriver::FillLine;
    for (const std::vector<int32_t>& box :
         {std::vector<int32_t>{126, 65, 125, 28}, std::vector<int32_t>{126, 113, 125, 26},
          std::vector<int32_t>{126, 159, 125, 58}}) {
        const int32_t x = box[0], y = box[1], w = box[2], h = box[3];
        SCOPED_TRACE(y);
        const std::vector<std::string> sunken = {FillLine(x + 1, y, w - 2, 1, 0x60000000),
                                                 FillLine(x, y, 1, h - 1, 0x60000000),
                                                 FillLine(x + w - 1, y, 1, h - 1, 0x30FFFFFF),
                                                 FillLine(x, y + h - 1, w, 1, 0x30FFFFFF)};
        EXPECT_NE(std::search(log.begin(), log.end(), sunken.begin(), sunken.end()), log.end());
    }
    // The frame's top-left corner: the 3 x 3 part at (54, 20) of skin image 1.
    EXPECT_NE(std::find(log.begin(), log.end(), "DrawImagePart(191,169,54,20,3,3,img:1)"),
              log.end());
    const std::vector<DrawnText> texts = DrawnTexts(log);
    const DrawnText rate{page->x + 237 - 2 * TestCharWidth, page->y + 174, 0x80FFFFFF, "57"};
    EXPECT_NE(std::find(texts.begin(), texts.end(), rate), texts.end());
    EXPECT_EQ(DrawnTextsIn(log, 0x80FFFFFF), std::vector<std::string>{"57"});
    core->display.fullscreen = 0;
}

TEST_F(VideoTest, TheDriverButtonsFollowTheDriverInUse) {
    FakePlatform::drivers = {{DriverDirectX, DriverOutcome::Starts},
                             {DriverOpenGL, DriverOutcome::Starts}};
    StartDriver(DriverDirectX, 0);
    core->display.engine = DriverDirectX;
    Video* page = OpenVideo();
    Button* directX = page->FindButton(39);
    Button* openGL = page->FindButton(40);
    EXPECT_EQ(
        (std::vector<int>{directX->pressed, directX->enabled, openGL->pressed, openGL->enabled}),
        (std::vector<int>{1, 0, 0, 1}));
    openGL->pressed = 1;
    page->OnCommand(openGL);
    EXPECT_EQ(core->display.engine, DriverOpenGL);
    EXPECT_EQ(
        (std::vector<int>{directX->pressed, directX->enabled, openGL->pressed, openGL->enabled}),
        (std::vector<int>{0, 1, 1, 0}));
    // A driver that cannot start: its button springs back, the other stays in use.
    FakePlatform::drivers.erase(DriverDirectX);
    directX->pressed = 1;
    page->OnCommand(directX);
    EXPECT_EQ(core->display.engine, DriverOpenGL);
    EXPECT_EQ(
        (std::vector<int>{directX->pressed, directX->enabled, openGL->pressed, openGL->enabled}),
        (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Veltor: Your computer does not support 'DirectX 9'."}));
    while (!core->windows.empty()) core->RemoveWindow(core->windows.back());

    // Back on Direct3D, an OpenGL that cannot start is refused with its own text.
    FakePlatform::drivers = {{DriverDirectX, DriverOutcome::Starts}};
    StartDriver(DriverDirectX, 0);
    core->display.engine = DriverDirectX;
    page = OpenVideo();
    openGL = page->FindButton(40);
    openGL->pressed = 1;
    page->OnCommand(openGL);
    EXPECT_EQ(core->display.engine, DriverDirectX);
    EXPECT_EQ(openGL->pressed, 0);
    EXPECT_EQ(page->FindButton(39)->enabled, 0);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Veltor: Your computer does not support 'OpenGL 2.0'."}));
    while (!core->windows.empty()) core->RemoveWindow(core->windows.back());
    UseNullDriver();
}

// --- Key bindings ----------------------------------------------------------------------------

TEST_F(SettingsTest, BindingPagesShowTheBoundKeysAndDefaultRestoresThePageOnly) {
    for (uint32_t& key : core->keys) key = 0x10;  // Q everywhere
    auto* page = Open(new ControlsMove(core.get()));
    ASSERT_EQ(page->inputs.size(), 8u);
    EXPECT_EQ(core->focusedInput, page->inputs[0]);
    std::vector<uint32_t> slots;
    for (const Input* input : page->inputs) {
        EXPECT_EQ(input->text, "Q");
        EXPECT_TRUE(input->keyCapture);
        slots.push_back(input->keySlot);
    }
    EXPECT_EQ(slots, (std::vector<uint32_t>{KeyNorth, KeyEast, KeySouth, KeyWest, KeyNorthEast,
                                            KeySouthEast, KeySouthWest, KeyNorthWest}));
    EXPECT_EQ(page->inputs[4]->y - page->y, 156);
    Press(page, DefaultId);
    EXPECT_EQ(std::vector<uint32_t>(core->keys, core->keys + 8),
              (std::vector<uint32_t>{17, 18, 32, 46, 31, 44, 30, 16}));
    EXPECT_EQ(page->inputs[0]->text, KeyNameText(17));
    EXPECT_EQ(core->keys[KeyF1], 0x10u);
    EXPECT_EQ(core->keys[KeyJournal], 0x10u);

    // Tab walks the inputs in display order and wraps.
    for (size_t step = 1; step <= 8; ++step) {
        core->FocusNextInput();
        EXPECT_EQ(core->focusedInput, page->inputs[step % 8]);
    }
}

TEST_F(SettingsTest, HotkeyAndFunctionPagesPlaceTheirInputs) {
    auto* hotkeys = Open(new ControlsHotkey(core.get()));
    ASSERT_EQ(hotkeys->inputs.size(), 15u);
    EXPECT_EQ(hotkeys->inputs[11]->x - hotkeys->x, 33 + 29 * 11);
    EXPECT_EQ(hotkeys->inputs[12]->x - hotkeys->x, 391);
    EXPECT_EQ(hotkeys->inputs[14]->keySlot, uint32_t(KeyAction3));
    EXPECT_EQ(TextsIn(hotkeys, LabelColour),
              (std::vector<std::string>{"These are extra hotkeys when in 'push-to-talk' mode."}));
    Press(hotkeys, CloseId);
    EXPECT_TRUE(core->windows.empty());

    auto* functions = Open(new ControlsFunction(core.get()));
    ASSERT_EQ(functions->inputs.size(), 12u);
    EXPECT_EQ(functions->inputs[11]->y - functions->y, 80 + 26 * 11);
    EXPECT_EQ(functions->inputs[0]->keySlot, uint32_t(KeyTrade));
    const std::vector<std::string> labels = TextsIn(functions, LabelColour);
    ASSERT_EQ(labels.size(), 13u);
    EXPECT_EQ(labels[12], "CTRL + [key].");
    EXPECT_EQ(labels[11], "Toggle: journal window");
}

// Each binding page: its key inputs (21 x 18) in their places, in the order of Tab, each editing
// its entry of the key table; its labels in 0xC0FFFFFF; "default" at the bottom left.
TEST_F(SettingsTest, EveryBindingPageLabelsItsKeyInputs) {
    struct Field {
        uint32_t keyIndex;
        int32_t x, y;
    };
    const auto centred = [](int32_t x, int32_t y, const std::string& text) {
        return DrawnText{x - int32_t(text.size()) * TestCharWidth / 2, y, LabelColour, text};
    };
    std::vector<Field> hotkeys;
    for (int32_t i = 0; i < 12; ++i) hotkeys.push_back({8u + uint32_t(i), 33 + 29 * i, 80});
    for (int32_t j = 0; j < 3; ++j) hotkeys.push_back({32u + uint32_t(j), 391 + 29 * j, 80});
    std::vector<Field> functions;
    for (int32_t i = 0; i < 12; ++i) functions.push_back({20u + uint32_t(i), 33, 80 + 26 * i});
    const std::vector<std::string> functionLabels = {
        "Action: initiate safe trade",
        "Action: initiate party",
        "Action: auto stack",  // its blank draws nothing
        "Action: screenshot saved to folder",
        "Action: paste text",
        "Toggle: push-to-talk mode",
        "Toggle: character window",
        "Toggle: how to guide",
        "Toggle: spellbar",
        "Toggle: friends panel",
        "Toggle: world map window",
        "Toggle: journal window"};
    std::vector<DrawnText> functionTexts = {{38, 57, LabelColour, "CTRL + [key]."}};
    for (int32_t i = 0; i < 12; ++i)
        functionTexts.push_back({68, 85 + 26 * i, LabelColour, functionLabels[size_t(i)]});
    const struct {
        Make make;
        int32_t height;
        std::vector<Field> fields;
        std::vector<DrawnText> labels;
    } pages[] = {
        {MakePage<ControlsMove>(),
         311,
         {{0, 33, 52},
          {2, 33, 78},
          {4, 33, 104},
          {6, 33, 130},
          {1, 33, 156},
          {3, 33, 182},
          {5, 33, 208},
          {7, 33, 234}},
         {{68, 57, LabelColour, "move / turn north"},
          {68, 83, LabelColour, "move / turn east"},
          {68, 109, LabelColour, "move / turn south"},
          {68, 135, LabelColour, "move / turn west"},
          {68, 161, LabelColour, "move north-east"},
          {68, 187, LabelColour, "move south-east"},
          {68, 213, LabelColour, "move south-west"},
          {68, 239, LabelColour, "move north-west"}}},
        {MakePage<ControlsHotkey>(),
         157,
         hotkeys,
         {centred(503 / 2, 54, "These are extra hotkeys when in 'push-to-talk' mode.")}},
        {MakePage<ControlsFunction>(), 445, functions, functionTexts},
    };
    for (const auto& c : pages) {
        auto* page = static_cast<BindingPage*>(Open(c.make(core.get())));
        SCOPED_TRACE(page->name);
        ASSERT_EQ(page->inputs.size(), c.fields.size());
        for (size_t i = 0; i < c.fields.size(); ++i) {
            const Input* input = page->inputs[i];
            EXPECT_EQ((std::vector<int32_t>{input->x - page->x, input->y - page->y, input->width,
                                            input->height, int32_t(input->keySlot)}),
                      (std::vector<int32_t>{c.fields[i].x, c.fields[i].y, 21, 18,
                                            int32_t(c.fields[i].keyIndex)}))
                << i;
            EXPECT_EQ(core->windows[1 + i], input);
        }
        std::vector<DrawnText> labels;
        for (const DrawnText& text : Painted(page))
            if (text.colour == LabelColour) labels.push_back(text);
        const auto byPlace = [](const DrawnText& a, const DrawnText& b) {
            return std::make_pair(a.y, a.x) < std::make_pair(b.y, b.x);
        };
        std::vector<DrawnText> expected = c.labels;
        std::sort(labels.begin(), labels.end(), byPlace);
        std::sort(expected.begin(), expected.end(), byPlace);
        EXPECT_EQ(labels, expected);
        const Button* reset = page->FindButton(DefaultId);
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->caption, "default");
        EXPECT_EQ((std::vector<int32_t>{reset->x, reset->y}),
                  (std::vector<int32_t>{12, c.height - 28}));
        Press(page, CloseId);
        EXPECT_TRUE(core->windows.empty());
    }
}

// "default" writes the page's factory codes into its own entries of the key table and shows their
// names; the entries of the other pages keep their codes.
TEST_F(SettingsTest, DefaultRestoresThePagesOwnFactoryKeys) {
    const std::vector<uint32_t> factory = {17, 18, 32, 46, 31, 44, 30, 16,  // movement
                                           2,  3,  4,  5,  6,  7,  19, 20,
                                           33, 34, 47, 48,  // F1-F12
                                           20, 23, 19, 25, 47, 50, 46, 35,
                                           48, 33, 18, 36,  // functions
                                           21, 35, 49};     // action1-3
    const struct {
        Make make;
        std::vector<uint32_t> indices;
        std::vector<std::string> names;  // shown in the inputs, in display order
    } pages[] = {
        {MakePage<ControlsMove>(),
         {0, 1, 2, 3, 4, 5, 6, 7},
         {"W", "D", "S", "A", "E", "C", "Z", "Q"}},
        {MakePage<ControlsHotkey>(),
         {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 32, 33, 34},
         {"1", "2", "3", "4", "5", "6", "R", "T", "F", "G", "V", "B", "Y", "H", "N"}},
        {MakePage<ControlsFunction>(),
         {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
         {"T", "I", "R", "P", "V", "M", "C", "H", "B", "F", "E", "J"}},
    };
    for (const auto& c : pages) {
        for (uint32_t& key : core->keys) key = 0x39;  // the space bar, which nothing binds
        auto* page = static_cast<BindingPage*>(Open(c.make(core.get())));
        SCOPED_TRACE(page->name);
        Press(page, DefaultId);
        std::vector<uint32_t> expected(factory.size(), 0x39);
        for (uint32_t index : c.indices) expected[index] = factory[index];
        EXPECT_EQ(std::vector<uint32_t>(core->keys, core->keys + factory.size()), expected);
        std::vector<std::string> shown;
        for (const Input* input : page->inputs) shown.push_back(input->text);
        EXPECT_EQ(shown, c.names);
        Press(page, CloseId);
    }
}

// A key pressed in a binding input, as the main window's procedure receives it (scan code in bits
// 16 to 23 of the message's parameter, the extended-key bit 24): a key whose name is one character
// binds, with Alt too; longer names and a halted game change nothing.
TEST_F(SettingsTest, AKeyPressedInABindingInputBindsOnlyAOneCharacterName) {
    core->screen = new Screen(core.get(), 800, 600, 32, 0);
    const auto press = [&](UINT message, WPARAM key, uint32_t code) {
        const uint32_t param = ((code & 0xFF) << 16) | (code >= 256 ? 1u << 24 : 0u);
        core->screen->WindowProc(core->hwnd, message, key, LPARAM(param));
    };
    const struct {
        const char* name;
        UINT message;
        WPARAM key;
        uint32_t code;
        uint8_t halted;
        uint32_t bound;
        const char* shown;
    } keys[] = {
        {"a letter", WM_KEYDOWN, 'Q', 0x10, 0, 0x10, "Q"},
        {"a letter with Alt", WM_SYSKEYDOWN, 'E', 0x12, 0, 0x12, "E"},
        {"the space bar", WM_KEYDOWN, VK_SPACE, 0x39, 0, 17, "W"},
        {"an arrow (extended)", WM_KEYDOWN, VK_UP, 0x148, 0, 17, "W"},
        {"F5", WM_KEYDOWN, VK_F5, 0x3F, 0, 17, "W"},
        {"left Shift", WM_KEYDOWN, VK_SHIFT, 0x2A, 0, 17, "W"},
        {"a letter in a halted game", WM_KEYDOWN, 'Q', 0x10, 1, 17, "W"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        core->keys[KeyNorth] = 17;
        auto* page = Open(new ControlsMove(core.get()));
        ASSERT_EQ(core->focusedInput, page->inputs[0]);
        core->gameHalted = k.halted;
        press(k.message, k.key, k.code);
        core->gameHalted = 0;
        EXPECT_EQ(core->keys[KeyNorth], k.bound);
        EXPECT_EQ(page->inputs[0]->text, k.shown);
        Press(page, CloseId);
    }

    // Tab walks forward, Shift and Tab back, both wrapping; Enter returns to the Controls page;
    // Escape closes the page alone.
    auto* page = Open(new ControlsMove(core.get()));
    press(WM_KEYDOWN, VK_TAB, 0x0F);
    EXPECT_EQ(core->focusedInput, page->inputs[1]);
    FakePlatform::heldKeys = {VK_SHIFT};
    press(WM_KEYDOWN, VK_TAB, 0x0F);
    press(WM_KEYDOWN, VK_TAB, 0x0F);
    FakePlatform::heldKeys.clear();
    EXPECT_EQ(core->focusedInput, page->inputs[7]);
    press(WM_KEYDOWN, VK_RETURN, 0x1C);
    EXPECT_EQ(OnlyPage()->typeId, 112);  // Controls
    EXPECT_EQ(core->windows.size(), 1u);
    core->RemoveWindow(OnlyPage());

    Open(new ControlsMove(core.get()));
    press(WM_KEYDOWN, VK_ESCAPE, 0x01);
    EXPECT_TRUE(core->windows.empty());
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(SettingsTest, InfoShowsTwoFixedLines) {
    Info page(core.get());
    EXPECT_EQ(TextsIn(&page, LabelColour),
              (std::vector<std::string>{"Veltor client 14", "by the Veltor project"}));
    // Both centred across the page, the second 16 pixels under the first.
    std::vector<DrawnText> lines;
    for (const DrawnText& text : Painted(&page))
        if (text.colour == LabelColour) lines.push_back(text);
    ASSERT_EQ(lines.size(), 2u);
    for (const DrawnText& line : lines)
        EXPECT_NEAR(line.x + page.font->MeasureText(line.text) / 2.0, page.width / 2.0, 1)
            << line.text;
    EXPECT_EQ(lines[1].y - lines[0].y, 16);
}

}  // namespace
