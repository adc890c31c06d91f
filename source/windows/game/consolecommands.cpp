// The local commands a privileged player types on the Console channel after a "!": weather and
// light, what the world draws, a camera shake, some dialogs and the help list.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>

#include "assets/mapdriver.h"
#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "windows/dialogs/brew.h"
#include "windows/dialogs/guild.h"
#include "windows/dialogs/guildfound.h"
#include "windows/dialogs/house.h"
#include "windows/dialogs/questlog.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/game/padding.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

// Each entry becomes one reply line of "help", in this order. The text is only shown: the keys of
// the command table below decide what a line matches.
const char* const HelpLines[] = {
    "mist on/off [or 0-8 ]",
    "dark on/off [or 0-8 ]",
    "rain on/off [or 0-7] (auto 50% darkness)",
    "snow on/off [or 0-7] (auto 50% darkness and 50% mist)",
    "zone # # [darkness: 0-8 and mist: 0-8 OR just 'off']",
    "light # [dusk: -100 to -1 (30 to 40 = sunset), dawn: 1 to 100 (60 to 70 = sunrise) - to set "
    "the light cycle]",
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
};

// The zone state's fields: bits 0-6 mist * 9 + darkness, bit 7 a flag, 8-10 rain, 11-13 snow.
constexpr int32_t FallMax = 7, ShadeMax = 8, ShadeSteps = 9, LevelMask = 0x7F, RainShift = 8,
                  SnowShift = 11;
// "on" reads as 7, and each caller then clamps it. It stays 7 for rain and snow, whose maximum is
// 7, and it is also 7 for darkness and mist, one below their maximum of 8.
constexpr int32_t OnValue = 7;
// The shake's amplitude is a byte, as the server's shake carries it.
constexpr int32_t MaxShake = 255;
constexpr int32_t LightningDelay = 1000, LightningDuration = 5, MaxLight = 100;
// The second number of "zone" and "shake" starts after the command's first five bytes.
constexpr size_t NumbersStart = 5;
// The world drew no light word yet.
constexpr uint32_t NoLightWord = 0xFFFFFFFF;

// A signed decimal number: leading blanks skipped, 0 without digits, kept within 32 bits.
int32_t ReadNumber(const std::string& text) {
    // Parsing stops at the first byte that is not a digit, so "12abc" gives 12 and "" or "abc"
    // gives 0. A value too large for long long comes back as its limit and is clamped in the next
    // line.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // "99999999999" becomes INT32_MAX and "-99999999999" becomes INT32_MIN, so callers can negate
    // or compare without overflow.
    return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Only the exact lowercase words are recognised. "On" or "on " falls through to ReadNumber and
// gives 0, which works like "off".
int32_t OnOffOrNumber(const std::string& text) {
    if (text == "off") return 0;
    if (text == "on") return OnValue;
    return ReadNumber(text);
}

// The two numbers of "zone # #" and "shake # #"; one number alone is read as both.
std::pair<int32_t, int32_t> ReadTwoNumbers(const std::string& command) {
    // The last space splits the two numbers. For "zone 3 5" it is at 6, so the first is bytes
    // 5..5, "3", and the second is "5". For "shake 10 200" the first is " 10", whose leading blank
    // ReadNumber skips.
    const size_t lastSpace = command.rfind(' ');
    // With no space past the command word, as in "zone 4" (last space at 4), the first number is
    // everything from byte 5. The second, taken after that same space, is also "4", which is how
    // one number counts as both.
    const std::string first = lastSpace < NumbersStart || lastSpace == std::string::npos
                                  ? command.substr(std::min(NumbersStart, command.size()))
                                  : command.substr(NumbersStart, lastSpace - NumbersStart);
    // A trailing space, as in "zone 3 ", leaves the second number empty, and it reads as 0.
    const std::string second =
        lastSpace == std::string::npos ? std::string() : command.substr(lastSpace + 1);
    return {ReadNumber(first), ReadNumber(second)};
}

// The zone word decoded into its four levels. Word() packs them back for Weather::SetFixedLight.
struct ZoneState {
    int32_t darkness, mist, rain, snow;

    // Darkness and mist share bits 0-6 as mist * 9 + darkness. A word with rain 3 and level 20
    // decodes to rain 3, darkness 2 and mist 2. Levels 81..127 decode to a mist above 8.
    explicit ZoneState(int32_t word)
        : darkness((word & LevelMask) % ShadeSteps),
          mist((word & LevelMask) / ShadeSteps),
          rain(word >> RainShift & FallMax),
          snow(word >> SnowShift & FallMax) {}

    // The flag bit is left clear.
    int32_t Word() const {
        // Every caller clamps darkness and mist to 0..8 and rain and snow to 0..7, so the level is
        // at most 80 and each field fits its bits. Rain 3 with darkness 2 and mist 2 packs to 3 <<
        // 8 | 20.
        return snow << SnowShift | rain << RainShift | ((mist * ShadeSteps + darkness) & LevelMask);
    }
};

// What a command works on.
struct CommandContext {
    // The references live only for the one run call RunCommand makes. The command is the line with
    // its first byte dropped.
    Console& console;
    Core& core;
    const std::string& command;
    // The text after a prefix key.
    std::string argument;
};

struct CommandRow {
    const char* key;
    // A prefix row matches any command that starts with its key and gets the rest as its argument.
    // Any other row must equal the whole command.
    bool prefix;
    // A plain function pointer, so every row's lambda must capture nothing.
    void (*run)(CommandContext& context);
};

// With no world there is no weather, and every weather command then does nothing.
Weather* ZoneWeather(Core& core) { return core.world ? core.world->weather : nullptr; }

// Changes one field of the zone state and pins it.
template <typename Change>
void PinZone(CommandContext& context, Change change) {
    Weather* weather = ZoneWeather(context.core);
    if (!weather) return;
    // A weather that holds no light word yet is edited from an all-zero state, so the other fields
    // start at 0.
    const uint32_t word = weather->lightValue == NoLightWord ? 0 : weather->lightValue;
    ZoneState state{int32_t(word)};
    change(state);
    // The edited word replaces the whole pinned state. Fields the change did not touch keep their
    // current values.
    weather->SetFixedLight(state.Word());
}

// Negative input becomes 0 and anything above the maximum becomes the maximum.
int32_t Within(int32_t value, int32_t max) { return std::clamp(value, 0, max); }

// The windows fill themselves from Core's records as they open.
void OpenDialog(CommandContext& context, Window* dialog) {
    // OnOpen runs on the pointer AddWindow returns, after the window has joined Core.
    context.core.AddWindow(dialog)->OnOpen();
}

template <typename Set>
void SetPlayer(CommandContext& context, Set set) {
    if (context.core.player) set(*context.core.player);
}

// Skipped when there is no world. Only lambdas without captures convert to this pointer.
void SetWorld(CommandContext& context, void (*set)(World&)) {
    if (context.core.world) set(*context.core.world);
}

void SetBar(CommandContext& context, uint8_t visible) {
    // Nothing happens when no Padding window is found.
    if (auto* frame = context.core.Find<Padding>()) frame->barVisible = visible;
}

void SetClouds(CommandContext& context, uint8_t shown) {
    if (context.core.mapDriver) context.core.mapDriver->cloudShown = shown;
}

// "Mar 15 2024": the compiler pads a day below 10 with a space, which is dropped here.
std::string BuildDate() {
    std::string date = __DATE__;
    // A day below 10 arrives as a space then the digit at index 4, and the space is removed so
    // only one blank separates month and day.
    if (date.size() > 4 && date[4] == ' ') date.erase(4, 1);
    return date;
}

// Rows are tried in order and the first match wins. "zone off" must come before the prefix "zone
// ", and "layer all" before "layer ". "lighting on" cannot reach "light " because its byte 5 is
// not a space.
const CommandRow Commands[] = {
    {"help", false,
     [](CommandContext& c) {
         for (const char* line : HelpLines) c.console.Reply(line);
     }},
    {"rain ", true,
     [](CommandContext& c) {
         // "rain on" gives 7, "rain 12" gives 7, "rain -2" gives 0.
         const int32_t rain = Within(OnOffOrNumber(c.argument), FallMax);
         PinZone(c, [rain](ZoneState& s) { s.rain = rain; });
     }},
    {"lightning", false,
     [](CommandContext& c) {
         if (Weather* weather = ZoneWeather(c.core))
             weather->AddTimedEffect(0, LightningDelay, LightningDuration);
     }},
    {"snow ", true,
     [](CommandContext& c) {
         const int32_t snow = Within(OnOffOrNumber(c.argument), FallMax);
         PinZone(c, [snow](ZoneState& s) { s.snow = snow; });
     }},
    {"dark ", true,
     [](CommandContext& c) {
         // The darkness can go to 8, but "on" sets only 7.
         const int32_t darkness = Within(OnOffOrNumber(c.argument), ShadeMax);
         PinZone(c, [darkness](ZoneState& s) { s.darkness = darkness; });
     }},
    {"mist ", true,
     [](CommandContext& c) {
         const int32_t mist = Within(OnOffOrNumber(c.argument), ShadeMax);
         PinZone(c, [mist](ZoneState& s) { s.mist = mist; });
     }},
    {"zone off", false,
     [](CommandContext& c) {
         // Clears the whole word, rain and snow included. "zone 0 0" instead keeps rain and snow
         // and zeroes only darkness and mist.
         if (Weather* weather = ZoneWeather(c.core)) weather->SetFixedLight(0);
     }},
    {"zone ", true,
     [](CommandContext& c) {
         // This reads the full command rather than the argument, because ReadTwoNumbers counts
         // from byte 5, just past "zone ".
         const auto [darkRead, mistRead] = ReadTwoNumbers(c.command);
         const int32_t darkness = Within(darkRead, ShadeMax), mist = Within(mistRead, ShadeMax);
         c.console.Reply("darkness (0 - 8): " + std::to_string(darkness) + ", mist (0 - 8): " +
                         std::to_string(mist) + ", rain & snow cannot be changed via this method.");
         PinZone(c, [=](ZoneState& s) {
             s.darkness = darkness;
             s.mist = mist;
         });
     }},
    {"light ", true,
     [](CommandContext& c) {
         const int32_t light = ReadNumber(c.argument);
         // Non-numeric text reads as 0 and gets this reply. A value within range with no weather
         // present gets neither a reply nor a change.
         if (light == 0 || light < -MaxLight || light > MaxLight) {
             c.console.Reply("The light value should be 1 - 100 OR -100 and -1");
             return;
         }
         if (Weather* weather = ZoneWeather(c.core)) weather->SetLight(light);
     }},
    {"lighting on", false,
     [](CommandContext& c) { SetWorld(c, [](World& w) { w.lightingEnabled = 1; }); }},
    {"lighting off", false,
     [](CommandContext& c) { SetWorld(c, [](World& w) { w.lightingEnabled = 0; }); }},
    {"bar on", false, [](CommandContext& c) { SetBar(c, 1); }},
    {"bar off", false, [](CommandContext& c) { SetBar(c, 0); }},
    {"plot data", false,
     [](CommandContext& c) {
         Channel* current = c.console.ShownPage();
         if (!current || !c.core.player) return;
         std::ostringstream dump;
         c.core.player->DebugDump(dump);
         // The colour code is placed in the text itself, in the same colours Reply passes to
         // AddLine.
         current->AppendLine(MakeColorCode(170, 224, 170, 224) + dump.str());
     }},
    {"shake ", true,
     [](CommandContext& c) {
         // "shake 10 200" gives amplitude 10 and duration 200. "shake 300" reads 300 for both and
         // clamps the amplitude to 255. A negative duration becomes 0.
         const auto [amplitudeRead, durationRead] = ReadTwoNumbers(c.command);
         const int32_t amplitude = Within(amplitudeRead, MaxShake);
         const int32_t duration = std::max(durationRead, 0);
         c.console.Reply("scale: " + std::to_string(amplitude) +
                         ", duration: " + std::to_string(duration));
         if (Weather* weather = ZoneWeather(c.core))
             weather->AddShake(uint32_t(amplitude), 0, duration);
     }},
    {"layer all", false,
     [](CommandContext& c) {
         c.console.Reply("render all layers");
         SetWorld(c, [](World& w) { w.renderAllLayers = 1; });
     }},
    {"layer ", true,
     [](CommandContext& c) {
         // Any number is taken, without a range check. The reply appears even when there is no
         // world.
         const int32_t layer = ReadNumber(c.argument);
         c.console.Reply("render layer: " + std::to_string(layer));
         if (!c.core.world) return;
         // Both fields are set together. "layer all" sets only renderAllLayers back and leaves
         // renderLayer as it was.
         c.core.world->renderAllLayers = 0;
         c.core.world->renderLayer = layer;
     }},
    {"render normal", false,
     [](CommandContext& c) {
         c.console.Reply("render optimised");
         SetWorld(c, [](World& w) { w.showAll = 0; });
     }},
    {"render debug", false,
     [](CommandContext& c) {
         c.console.Reply("render debug");
         SetWorld(c, [](World& w) { w.showAll = 1; });
     }},
    {"smith", false,
     [](CommandContext& c) {
         c.console.Reply("open smithing window");
         // Each use constructs a new window object. These dialog commands reply before opening.
         OpenDialog(c, new Craft(&c.core));
     }},
    {"journal", false,
     [](CommandContext& c) {
         c.console.Reply("open journal window");
         OpenDialog(c, new Questlog(&c.core));
     }},
    {"house", false,
     [](CommandContext& c) {
         c.console.Reply("open house window");
         OpenDialog(c, new House(&c.core));
     }},
    {"guild", false,
     [](CommandContext& c) {
         c.console.Reply("open guild window");
         OpenDialog(c, new Guild(&c.core));
     }},
    {"guildfound", false,
     [](CommandContext& c) {
         c.console.Reply("open guild founding window");
         OpenDialog(c, new Guildfound(&c.core));
     }},
    {"compiled", false, [](CommandContext& c) { c.console.Reply("compiled on " + BuildDate()); }},
    {"cloud on", false,
     [](CommandContext& c) {
         c.console.Reply("cloud enabled");
         SetClouds(c, 1);
     }},
    {"cloud off", false,
     [](CommandContext& c) {
         c.console.Reply("cloud disabled");
         SetClouds(c, 0);
     }},
    {"self show", false,
     [](CommandContext& c) {
         c.console.Reply("disable hiding self");
         SetPlayer(c, [](Creature& player) { player.visible = 1; });
     }},
    {"self hide", false,
     [](CommandContext& c) {
         c.console.Reply("enable hiding self");
         SetPlayer(c, [](Creature& player) { player.visible = 0; });
     }},
    {"frametimes on", false,
     [](CommandContext& c) {
         c.console.Reply("start showing frametimes: avg, min, max");
         c.core.showFrameTimes = 1;
     }},
    {"frametimes off", false,
     [](CommandContext& c) {
         c.console.Reply("stop showing frametimes: avg, min, max");
         c.core.showFrameTimes = 0;
     }},
    {"abilities", false,
     [](CommandContext& c) {
         // With no active connection nothing is sent, and no reply line is written either way.
         if (c.core.activeConnection) c.core.activeConnection->SendAbilitiesRequest();
     }},
    {"speed on", false, [](CommandContext& c) { c.core.showSpeeds = 1; }},
    {"speed off", false, [](CommandContext& c) { c.core.showSpeeds = 0; }},
};

}  // namespace

void Console::Reply(const std::string& text) {
    // Without a shown page in the main chat box the reply is dropped.
    if (Channel* current = ShownPage()) current->AddLine(170, 224, 170, 224, text);
}

void Console::RunCommand(std::string line) {
    if (line.empty()) return;
    // The first byte is dropped without being checked. A lone "!" leaves an empty command that
    // matches no row.
    const std::string command = line.substr(1);
    for (const CommandRow& row : Commands) {
        const std::string key = row.key;
        // Matching is case-sensitive and exact. "rain" alone matches nothing, because no row is
        // exactly "rain" and the prefix "rain " needs its space.
        const bool matches =
            row.prefix ? command.compare(0, key.size(), key) == 0 && command.size() >= key.size()
                       : command == key;
        if (!matches) continue;
        // Exact rows get an empty argument. For "rain 3" the argument is "3".
        CommandContext context{*this, *core, command, row.prefix ? command.substr(key.size()) : ""};
        row.run(context);
        // Only the first matching row runs. A line that matches none is ignored, with no reply.
        return;
    }
}
