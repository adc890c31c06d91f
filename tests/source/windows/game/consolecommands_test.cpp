// The "!" commands of a privileged player: matching by the whole command or its prefix, the zone
// state they pin, their numbers kept within range and their replies.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "assets/mapdriver.h"
#include "core/core.h"
#include "driver/gfxcore.h"
#include "net/protocolstate.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/creatureworld.h"
#include "support/mapdata.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/padding.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

// Fixture for the "!" commands: one player named Hero at 10, 10, 7, a recording connection in the
// game state, and a console whose Console channel is joined and selected so that every reply lands
// on that one page.
class ConsoleCommandsTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        connection = std::make_unique<RecordingConnection>(core.get(), StateGame);
        player = SpawnPlayer({10, 10, 7}, "Hero");
        console = OpenConsole(core.get());
        // The channel must be joined before FindChannel can return it, and selected so that
        // replies are written to it and not to another page.
        console->mainChatbox->JoinStandardChannel("Console");
        page = console->mainChatbox->FindChannel(ChannelId::Console);
        console->mainChatbox->SelectChannel(page);
        // Drains what setup sent, so a test that reads SentSinceLastCall sees only the packets of
        // its own command.
        connection->SentSinceLastCall();
    }
    void TearDown() override {
        // The connection was built on core, so it is released before the base fixture tears the
        // world down.
        connection.reset();
        CreatureWorld::TearDown();
    }

    // The replies of one command.
    std::vector<std::string> Run(const std::string& command) {
        // Lines already on the page are counted first, so only what this one command added is
        // returned; an unmatched command gives an empty vector.
        const size_t before = page->rawLines.size();
        console->RunCommand("!" + command);
        std::vector<std::string> replies(page->rawLines.begin() + long(before),
                                         page->rawLines.end());
        // Each raw line starts with a five-byte colour prefix, the same bytes the plot test
        // checks, so dropping the first five characters leaves the plain text.
        for (std::string& reply : replies) reply = reply.substr(5);  // the colour escape
        return replies;
    }
    // Gives -1 while the weather is not pinned, so a test can tell an unpinned zone apart from a
    // pinned word of 0.
    int32_t Pinned() const { return world->weather->pinned ? world->weather->pinnedWord : -1; }

    std::unique_ptr<RecordingConnection> connection;
    Creature* player = nullptr;
    Console* console = nullptr;
    Channel* page = nullptr;
};

// The pinned word keeps darkness plus nine times mist in its low bits, rain from bit 8 and snow
// from bit 11: "zone 3 5" gives 3 + 5 * 9 = 48.
TEST_F(ConsoleCommandsTest, ZoneCommandsPinTheirFieldsAndKeepTheOthers) {
    EXPECT_EQ(Run("zone 3 5"),
              std::vector<std::string>{"darkness (0 - 8): 3, mist (0 - 8): 5, rain & snow "
                                       "cannot be changed via this method."});
    EXPECT_EQ(Pinned(), 48);
    EXPECT_TRUE(Run("rain on").empty());
    // "rain on" adds rain at its top value 7 and leaves darkness and mist at 48.
    EXPECT_EQ(Pinned(), 7 << 8 | 48);
    Run("snow 2");
    EXPECT_EQ(Pinned(), 2 << 11 | 7 << 8 | 48);
    Run("dark 1");
    // "dark 1" replaces only darkness, so mist stays 5 and the low bits read 5 * 9 + 1 = 46.
    EXPECT_EQ(Pinned() & 0x7F, 5 * 9 + 1);
    Run("mist off");
    // "mist off" zeroes mist and keeps darkness 1, so the low part is just 1 while rain and snow
    // are unchanged.
    EXPECT_EQ(Pinned(), 2 << 11 | 7 << 8 | 1);
    // One number is both darkness and mist; rain and snow stay.
    Run("zone 3");
    // A single number 3 gives 3 + 3 * 9 = 30.
    EXPECT_EQ(Pinned(), 2 << 11 | 7 << 8 | 30);
    Run("zone off");
    // Reads 0 rather than -1: "zone off" clears every field, rain and snow too, but leaves the
    // weather pinned.
    EXPECT_EQ(Pinned(), 0);
}

// Each command starts from an empty word and must clamp its number to its field: rain and snow to
// 0 - 7, darkness and mist to 0 - 8, and "on" means 7 for each of them.
TEST_F(ConsoleCommandsTest, NumbersStayWithinTheirFields) {
    struct Case {
        const char* command;
        int32_t word;
    };
    for (const Case& c : std::vector<Case>{{"rain 99", 7 << 8},
                                           {"rain -3", 0},
                                           {"snow 9", 7 << 11},
                                           {"dark 40", 8},
                                           {"mist 12", 8 * 9},
                                           {"zone 9 -1", 8},
                                           {"snow on", 7 << 11},
                                           {"dark on", 7},
                                           {"mist on", 7 * 9},
                                           {"zone x y", 0}}) {
        // Clears whatever the previous case pinned, so each expected word holds only this case's
        // field.
        Run("zone off");
        Run(c.command);
        EXPECT_EQ(Pinned(), c.word) << c.command;
    }
}

// The command rows are tried in order and the first whose text fits wins, so a longer command must
// come before a shorter one it begins with.
TEST_F(ConsoleCommandsTest, MatchingTakesTheFirstRowInOrder) {
    Run("lighting off");
    EXPECT_EQ(world->lightingEnabled, 0);
    // "lighting on" is no light value.
    EXPECT_TRUE(Run("lighting on").empty());
    EXPECT_EQ(world->lightingEnabled, 1);
    EXPECT_EQ(Run("light 0"),
              std::vector<std::string>{"The light value should be 1 - 100 OR -100 and -1"});
    // 101 is outside 1 - 100 and gets the same one-line range message.
    EXPECT_EQ(Run("light 101").size(), 1u);
    // A light value sets the day cycle: dusk for a negative one, dawn for a positive one.
    EXPECT_TRUE(Run("light -40").empty());
    EXPECT_EQ(world->weather->mode, Weather::DuskMode);
    EXPECT_TRUE(Run("light 60").empty());
    EXPECT_EQ(world->weather->mode, Weather::DawnMode);

    EXPECT_EQ(Run("layer 2"), std::vector<std::string>{"render layer: 2"});
    EXPECT_EQ(world->renderAllLayers, 0);
    EXPECT_EQ(world->renderLayer, 2);
    EXPECT_EQ(Run("layer all"), std::vector<std::string>{"render all layers"});
    EXPECT_EQ(world->renderAllLayers, 1);

    EXPECT_EQ(Run("self hide"), std::vector<std::string>{"enable hiding self"});
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(Run("self show"), std::vector<std::string>{"disable hiding self"});
    EXPECT_TRUE(player->isVisible());
    EXPECT_TRUE(Run("speed on").empty());
    EXPECT_EQ(core->showSpeeds, 1);
    EXPECT_EQ(Run("frametimes on"),
              std::vector<std::string>{"start showing frametimes: avg, min, max"});
    EXPECT_EQ(core->showFrameTimes, 1);
    // Nothing matches: no reply, nothing changes.
    EXPECT_TRUE(Run("helpme").empty());
    // "layers" is neither "layer #" nor "layer all", and "helpme" is not "help": extra text after
    // a command word is no match.
    EXPECT_TRUE(Run("layers").empty());
    EXPECT_EQ(Run("help"),
              (std::vector<std::string>{
                  "mist on/off [or 0-8 ]",
                  "dark on/off [or 0-8 ]",
                  "rain on/off [or 0-7] (auto 50% darkness)",
                  "snow on/off [or 0-7] (auto 50% darkness and 50% mist)",
                  "zone # # [darkness: 0-8 and mist: 0-8 OR just 'off']",
                  "light # [dusk: -100 to -1 (30 to 40 = sunset), dawn: 1 to 100 (60 to 70 = "
                  "sunrise) - to set the light cycle]",
                  "lighting on/off [to disable lighting in general]",
                  "bar on/off [to show a spell & health bar on screen]",
                  "plot data [showing some technical user movement data]",
                  "shake # # [scale in px offset, duration in ms - to shake the camera ]",
                  "layer # [-10 to +10'ish - just rendering that layer, test with 0]",
                  "layer all [render all layers again]",
                  "render debug/normal [in debug all available data/layers are rendered",
                  "smith [open smithing window]",
                  "journal [open journal window]",
                  "house [open house window]",
                  "guild [open guild window]",
                  "guildfound [open guild founding window",
                  "abilities [open abilities window (TODO)",
                  "compiled [shows the date the client is compiled]",
                  "could on/off [to disable world map clouds]",
                  "self hide/show [to hide yourself, for screenshots]",
                  "frametimes on/off [show frametimes in ms: current, average, min, max]",
                  "speed on/off [show the creature speeds]",
              }));
    // The build date as "Mar 15 2024": a day below 10 without a padding space.
    EXPECT_TRUE(std::regex_match(Run("compiled").at(0),
                                 std::regex("compiled on [A-Z][a-z]{2} [1-9][0-9]? [0-9]{4}")));
}

// A single number is taken as the duration with scale 0; the scale is clamped into 0 - 255 and a
// negative duration becomes 0, as in "shake 999 -5" giving 255 and 0.
TEST_F(ConsoleCommandsTest, ShakeTakesAByteOfAmplitudeAndNoNegativeDuration) {
    struct Case {
        const char* command;
        const char* reply;
        int32_t amplitude;
    };
    for (const Case& c : std::vector<Case>{{"shake 100", "scale: 0, duration: 100", 0},
                                           {"shake 3 250", "scale: 3, duration: 250", 3},
                                           {"shake -1 100", "scale: 0, duration: 100", 0},
                                           {"shake 999 -5", "scale: 255, duration: 0", 255}}) {
        // Emptied first, so the size check counts only the shake this command added.
        world->weather->shakes.clear();
        EXPECT_EQ(Run(c.command), std::vector<std::string>{c.reply}) << c.command;
        ASSERT_EQ(world->weather->shakes.size(), 1u) << c.command;
        EXPECT_EQ(world->weather->shakes[0].amplitude, c.amplitude) << c.command;
    }
}

TEST_F(ConsoleCommandsTest, AbilitiesAsksTheServer) {
    EXPECT_TRUE(Run("abilities").empty());
    // The command prints nothing and sends exactly one single-byte packet; SetUp drained
    // everything sent before.
    EXPECT_EQ(connection->SentSinceLastCall(), std::vector<std::vector<uint8_t>>{{71}});
}

TEST_F(ConsoleCommandsTest, WindowCommandsOpenTheirWindows) {
    const struct {
        const char* command;
        const char* reply;
        uint32_t type;
    } cases[] = {
        {"smith", "open smithing window", WindowType::Craft},
        {"journal", "open journal window", WindowType::Questlog},
        {"house", "open house window", WindowType::House},
        {"guild", "open guild window", WindowType::Guild},
        {"guildfound", "open guild founding window", WindowType::Guildfound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Run(c.command), std::vector<std::string>{c.reply});
        // Each window command must leave a window of its type open in the core.
        EXPECT_NE(core->FindWindow(c.type), nullptr);
    }
}

TEST_F(ConsoleCommandsTest, SwitchesSetTheirFlagWithTheirReply) {
    // The bar flag lives on a Padding window, so one is added before the cases run; AddWindow's
    // result is cast back to reach barVisible.
    auto* padding = static_cast<Padding*>(core->AddWindow(new Padding(core.get(), console)));
    const struct {
        const char* command;
        std::vector<std::string> replies;
        const uint8_t* flag;
        uint8_t value;
    } cases[] = {
        {"bar on", {}, &padding->barVisible, 1},
        {"bar off", {}, &padding->barVisible, 0},
        {"render debug", {"render debug"}, &world->showAll, 1},
        {"render normal", {"render optimised"}, &world->showAll, 0},
        {"frametimes on", {"start showing frametimes: avg, min, max"}, &core->showFrameTimes, 1},
        {"frametimes off", {"stop showing frametimes: avg, min, max"}, &core->showFrameTimes, 0},
        {"speed on", {}, &core->showSpeeds, 1},
        {"speed off", {}, &core->showSpeeds, 0},
    };
    // Cases run in order on shared state, so each "off" follows its "on" and shows the flag really
    // drops back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Some switches answer with nothing; "render normal" answers "render optimised".
        EXPECT_EQ(Run(c.command), c.replies);
        EXPECT_EQ(*c.flag, c.value);
    }
}

// With no Padding window open the bar commands still match, reply nothing and do not touch
// anything.
TEST_F(ConsoleCommandsTest, BarWithoutTheFieldChangesNothing) {
    EXPECT_TRUE(Run("bar on").empty());
    EXPECT_TRUE(Run("bar off").empty());
}

TEST_F(ConsoleCommandsTest, LightningFlashesOneSecondFromNowForFiveMilliseconds) {
    // A fixed frame time makes the flash times exact: 40000 + 1000 = 41000 for the start and 41005
    // for the end.
    core->frameTimeMs = 40000;
    EXPECT_TRUE(Run("lightning").empty());
    ASSERT_EQ(world->weather->lightnings.size(), 1u);
    EXPECT_EQ(world->weather->lightnings[0].value, 0u);
    EXPECT_EQ(world->weather->lightnings[0].start, 41000u);
    EXPECT_EQ(world->weather->lightnings[0].end, 41005u);
}

// One line of the player's walk state, from "moveable: " to its camera, in 170, 224, 170, 224.
TEST_F(ConsoleCommandsTest, PlotDataWritesThePlayersStateInTheReplyColour) {
    // Reads the raw page instead of Run, so the five colour bytes can be checked before they are
    // stripped.
    const size_t before = page->rawLines.size();
    console->RunCommand("!plot data");
    ASSERT_EQ(page->rawLines.size(), before + 1);
    const std::string& line = page->rawLines.back();
    EXPECT_EQ(line.substr(0, 5), std::string("\0\xAA\xE0\xAA\xE0", 5));
    // The text after the five-byte prefix starts with the ten characters "moveable: ".
    EXPECT_EQ(line.substr(5, 10), "moveable: ");
    EXPECT_NE(line.find("; camera: x: "), std::string::npos);
}

// "cloud on" and "cloud off" on the map driver of the sample atlas, with the world map selected.
class CloudCommands : public MapDriverTest {
protected:
    // The map driver is started as the core's driver and wrapped by the recording driver before a
    // world map is selected; if SelectWorld fails the test stops here.
    void SetUp() override {
        MapDriverTest::SetUp();
        StartAsCoresDriver();
        RecordingDriver::Install();
        ASSERT_TRUE(SelectWorld(1100, 1100));
        // Name the records in the log: the composed map 1, the cloud layers 2 and 3, the base
        // page 10.
        driver->mapTarget->user = 1;
        driver->cloudTarget1->user = 2;
        driver->cloudTarget2->user = 3;
        driver->baseImage->user = 10;
        console = OpenConsole(core);
        // Discards everything recorded during setup, so the first Composed call sees only its own
        // frame.
        RecordingDriver::Take();
    }

    // The frames and drawing of the composed map after a command, without the checks whether
    // targets were lost and the driver objects made on demand.
    std::vector<std::string> Composed() {
        // Drops the records the command itself made, so only the drawing of this one Render is
        // compared.
        RecordingDriver::Take();
        driver->Render();
        std::vector<std::string> drawing;
        for (const std::string& line : RecordingDriver::Take())
            if (line.rfind("Create", 0) != 0 && line.rfind("CheckTarget", 0) != 0)
                drawing.push_back(line);
        return drawing;
    }

    Console* console = nullptr;
};

TEST_F(CloudCommands, CloudOffShowsTheBasePageAloneAndCloudOnBringsTheCloudsBack) {
    const std::vector<std::string> basePage{"BeginFrame(rt:1)", "DrawImage(0,0,img:10)",
                                            "EndFrame()"};
    // The fog layer, the clouds' shadow 10 pixels down and right in 0x64000000, the clouds.
    const std::vector<std::string> clouded{
        "BeginFrame(rt:1)",     "DrawImage(0,0,img:10)",
        "DrawTarget(0,0,rt:2)", "DrawTargetTinted(10,10,0x64000000,rt:3)",
        "DrawTarget(0,0,rt:3)", "EndFrame()"};
    const struct {
        const char* command;
        const char* reply;
        uint8_t shown;
        // Held by reference; both vectors outlive the loop that reads them.
        const std::vector<std::string>& drawing;
    } cases[] = {
        {"!cloud off", "cloud disabled", 0, basePage},
        {"!cloud off", "cloud disabled", 0, basePage},
        {"!cloud on", "cloud enabled", 1, clouded},
        {"!cloud off", "cloud disabled", 0, basePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The shown page is looked up on every pass, and each command must add exactly one line to
        // it.
        Channel* page = console->ShownPage();
        ASSERT_NE(page, nullptr);
        const size_t before = page->rawLines.size();
        console->RunCommand(c.command);
        ASSERT_EQ(page->rawLines.size(), before + 1);
        // The reply is the colour code for 170, 224, 170, 224 followed by the text, the same
        // prefix Run strips.
        EXPECT_EQ(page->rawLines.back(), MakeColorCode(170, 224, 170, 224) + c.reply);
        EXPECT_EQ(driver->cloudShown, c.shown);
        EXPECT_EQ(Composed(), c.drawing);
    }
    // Other texts are no cloud command.
    console->RunCommand("!cloud");
    // A trailing space makes the text fit neither row, so after the last "cloud off" the clouds
    // stay hidden.
    console->RunCommand("!cloud on ");
    EXPECT_EQ(driver->cloudShown, 0);
}

}  // namespace
