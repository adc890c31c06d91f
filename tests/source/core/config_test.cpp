/*
 * Checks the settings reader and writer through a started core. Reading cases write a text file,
 * reset the lists and indicator flags the reader adds to, construct a Config on that file and
 * inspect the core's fields. Writing cases compare the bytes of data/Veltor.config, the file the
 * started core saved when it found none. Constructing a Config on a path both reads the file and
 * writes it back, and the round-trip and missing-folder tests depend on this. All cases share one
 * core and the files in the working folder, so each case sets up what it reads instead of relying
 * on the case before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/core.h"
#include "driver/gfxdriver.h"
#include "support/startup.h"

namespace {

// Reads the whole file in binary mode so that \r\n line ends stay visible to the comparisons; a
// file that cannot be opened gives an empty string rather than a failure.
std::string ReadBytes(const std::string& path) {
    std::string bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        while (size_t count = fread(chunk, 1, sizeof chunk, file)) bytes.append(chunk, count);
        fclose(file);
    }
    return bytes;
}

// Opens in text mode ("w"), so on Windows the C runtime writes each \n as \r\n; tests that need
// exact bytes read the file back with ReadBytes instead of comparing against the literal.
void WriteText(const std::string& path, const std::string& text) {
    FILE* file = fopen(path.c_str(), "w");
    fputs(text.c_str(), file);
    fclose(file);
}

bool Exists(const std::string& path) {
    // INVALID_FILE_ATTRIBUTES means the path was not found. A directory counts as existing, which
    // matters for the ".new" directory in the failed-save test.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A started core whose settings fields the tests read files into.
class ConfigTest : public StartedCore {
protected:
    // Reads `text` as the settings file, with the lists as start-up has them: the reader adds to
    // them.
    void ReadSettings(const std::string& text) {
        // The reader appends to foes and muted and flips indicators rather than assigning them, so
        // all three are first reset to their start-up state. Without this reset, names from an
        // earlier case would carry over, and a listed indicator would flip back to shown.
        WriteText("case.config", text);
        core->foes.clear();
        core->muted.clear();
        for (StatusEffect& effect : core->statusEffects) effect.shown = 1;
        // Constructing the Config reads case.config into the core; the object is needed only for
        // that and is destroyed at the end of the scope.
        Config config(core, "case.config");
    }

    std::vector<uint8_t> OptionBytes() const {
        // Copies Options as raw bytes so the option test can find which byte a key changed; this
        // treats every option as a one-byte field.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&core->options);
        return std::vector<uint8_t>(bytes, bytes + sizeof(Options));
    }

    std::vector<size_t> HiddenStatus() const {
        // Collects indexes in ascending order, so "5,2" is expected as {2, 5}.
        std::vector<size_t> hidden;
        for (size_t i = 0; i < core->statusEffects.size(); ++i)
            if (!core->statusEffects[i].shown) hidden.push_back(i);
        return hidden;
    }
};

// --- Reading ---

struct ReadCase {
    // Settings text written to case.config, with \n line ends.
    const char* file;
    // Called with the core after the read; it holds the expectations for this text.
    std::function<void(const Core&)> check;
};

TEST_F(ConfigTest, ReaderRules) {
    using Names = std::vector<std::string>;
    // Each case is read on its own, so every key the text lacks takes its missing-line value.
    // Numbers read below 10, such as 3 or -7, come out as 10, while an unreadable one such as
    // "fast" takes 50. depth keeps only the low byte of 300: 300 − 256 = 44. Widths that cannot be
    // read or do not fit, such as 99999999999, fall back to 800.
    const ReadCase cases[] = {
        // Keys without a line take their values for a missing line.
        {"width = 1024\n",
         [](const Core& c) {
             EXPECT_EQ(c.display.configWidth, 1024u);
             EXPECT_EQ(c.display.configHeight, 600u);
             // Missing-line values are not always what a new file writes: a new file says target =
             // 100, experience = true and elastic = false, while a text without those lines gives
             // 50, 0 and 1.
             EXPECT_EQ(c.targetFps, 50u);
             EXPECT_EQ(c.options.experience, 0);
             EXPECT_EQ(c.options.elastic, 1);
             EXPECT_EQ(c.options.names, 1);
             EXPECT_EQ(c.options.quality, 1);
             EXPECT_EQ(c.display.engine, DriverOpenGL);
             EXPECT_EQ(c.display.depth, 32);
             EXPECT_EQ(c.login.port, "4080");
             EXPECT_EQ(c.channelsPreset, "World,Help,NPC");
             EXPECT_EQ(c.panelLeftLayout, "50,2,1,0,157;40,0,2,0,199");
             EXPECT_EQ(c.keys[KeyNorth], 17u);
             EXPECT_EQ(c.keys[KeyBar], 48u);
             EXPECT_EQ(c.testWalker.testing, 0);
         }},
        {"", [](const Core& c) { EXPECT_EQ(c.targetFps, 50u); }},
        // Numbers: the leading decimal number; one that cannot be read takes the fallback.
        {"target = 3", [](const Core& c) { EXPECT_EQ(c.targetFps, 10u); }},
        {"target = 250", [](const Core& c) { EXPECT_EQ(c.targetFps, 250u); }},
        {"target = 95", [](const Core& c) { EXPECT_EQ(c.targetFps, 95u); }},  // 9 leads too
        {"target = -7", [](const Core& c) { EXPECT_EQ(c.targetFps, 10u); }},
        {"target = fast", [](const Core& c) { EXPECT_EQ(c.targetFps, 50u); }},
        {"width = abc", [](const Core& c) { EXPECT_EQ(c.display.configWidth, 800u); }},
        {"width = 99999999999", [](const Core& c) { EXPECT_EQ(c.display.configWidth, 800u); }},
        {"width = -", [](const Core& c) { EXPECT_EQ(c.display.configWidth, 800u); }},
        {"width = ", [](const Core& c) { EXPECT_EQ(c.display.configWidth, 800u); }},
        {"width =", [](const Core& c) { EXPECT_EQ(c.display.configWidth, 800u); }},
        {"width =  +1024px", [](const Core& c) { EXPECT_EQ(c.display.configWidth, 1024u); }},
        {"depth = 300", [](const Core& c) { EXPECT_EQ(c.display.depth, 44); }},
        {"jfilter = 4294967295", [](const Core& c) { EXPECT_EQ(c.journalFilter, 0xFFFFFFFFu); }},
        {"jfilter = 4294967296", [](const Core& c) { EXPECT_EQ(c.journalFilter, 0u); }},
        // The row limit is an unsigned count: a sign wraps, as in the standard conversion.
        {"slotlimit = -3", [](const Core& c) { EXPECT_EQ(c.slotLimit, 4294967293u); }},
        {"slotlimit = 4294967295", [](const Core& c) { EXPECT_EQ(c.slotLimit, 0xFFFFFFFFu); }},
        // Booleans: "true" anywhere on the line wins, then "false", else the missing value.
        {"names = untrue", [](const Core& c) { EXPECT_EQ(c.options.names, 1); }},
        {"names = false", [](const Core& c) { EXPECT_EQ(c.options.names, 0); }},
        {"names = 0\nelastic = no\nexperience = yes",
         [](const Core& c) {
             // None of "0", "no" and "yes" contains "true" or "false", so each boolean keeps its
             // missing value: names and elastic 1, experience 0.
             EXPECT_EQ(c.options.names, 1);
             EXPECT_EQ(c.options.elastic, 1);
             EXPECT_EQ(c.options.experience, 0);
         }},
        {"engine = Direct", [](const Core& c) { EXPECT_EQ(c.display.engine, DriverOpenGL); }},
        {"engine = DirectX", [](const Core& c) { EXPECT_EQ(c.display.engine, DriverDirectX); }},
        {"quality = low", [](const Core& c) { EXPECT_EQ(c.options.quality, 0); }},
        {"quality = medium", [](const Core& c) { EXPECT_EQ(c.options.quality, 1); }},
        // A key's line: after leading spaces, the key followed by a space or "="; the first wins.
        {"  mping = false\n   ping = true\nF10 = 5\nF1 = 6\nwidth = 1\nwidth = 2\nheightx = 7",
         [](const Core& c) {
             // Leading spaces are skipped, but "mping" does not match "ping", so ping finds its
             // own line. The "F10" line is not an F1 line because a key must be followed by a
             // space or "=". Of the two width lines the first wins, and "heightx" leaves height at
             // 600.
             EXPECT_EQ(c.options.mping, 0);
             EXPECT_EQ(c.options.ping, 1);
             EXPECT_EQ(c.keys[KeyF1], 6u);
             // KeyF1 + 9 is the tenth hotkey slot, the one the F10 line sets.
             EXPECT_EQ(c.keys[KeyF1 + 9], 5u);
             EXPECT_EQ(c.display.configWidth, 1u);
             EXPECT_EQ(c.display.configHeight, 600u);
         }},
        // The binding "bar" is the first "bar" line after the functions heading.
        {"bar = false\n// Controls - functions\n       bar = 30\n",
         [](const Core& c) {
             // The option "bar" takes the first "bar" line in the text; the binding only takes a
             // "bar" line that comes after the "// Controls - functions" heading.
             EXPECT_EQ(c.options.bar, 0);
             EXPECT_EQ(c.keys[KeyBar], 30u);
         }},
        {"bar = 30\n",
         [](const Core& c) {
             // Without the heading, "bar = 30" feeds only the option. Since 30 is neither true nor
             // false, the option keeps 1 and the binding keeps its default 48.
             EXPECT_EQ(c.options.bar, 1);
             EXPECT_EQ(c.keys[KeyBar], 48u);
         }},
        // A binding that is missing, unreadable or 0 keeps its default.
        {"north = 0\neast = W\nsouth = 57\naction3 = 300",
         [](const Core& c) {
             // 0 and the unreadable "W" keep the defaults 17 and 32, while 300 is taken, so
             // bindings are not limited to a byte.
             EXPECT_EQ(c.keys[KeyNorth], 17u);
             EXPECT_EQ(c.keys[KeyEast], 32u);
             EXPECT_EQ(c.keys[KeySouth], 57u);
             EXPECT_EQ(c.keys[KeyAction3], 300u);
             EXPECT_EQ(c.keys[KeyWest], 30u);
         }},
        // Texts and lists are stored unchanged.
        {"channels = A, B \nconsole = /a;/b\njselection =  x\nhost = example.test\nport = 7171",
         [](const Core& c) {
             // The value is everything after "= ", so the trailing space of "A, B " and the second
             // space before x both stay.
             EXPECT_EQ(c.channelsPreset, "A, B ");
             EXPECT_EQ(c.enterCommands, "/a;/b");
             EXPECT_EQ(c.journalSelection, " x");
             EXPECT_EQ(c.login.host, "example.test");
             EXPECT_EQ(c.login.port, "7171");
         }},
        {"foes = \nignored = a,,b",
         [](const Core& c) {
             // An empty value gives no names, but an empty item between two commas is kept as "".
             EXPECT_EQ(c.foes, Names{});
             EXPECT_EQ(c.muted, (Names{"a", "", "b"}));
         }},
        {"foes = a,b,",
         [](const Core& c) {
             // A trailing comma adds no empty name, unlike the empty middle item in "a,,b".
             EXPECT_EQ(c.foes, (Names{"a", "b"}));
         }},
        // The logged channels are the list alone; "loginfo" logs the Info channel by itself.
        {"loginfo = true\nlogs = ",
         [](const Core& c) {
             // loginfo does not add a channel to the list, and an empty "logs" leaves the list
             // empty.
             EXPECT_EQ(c.loggedChannels, Names{});
             EXPECT_EQ(c.options.loginfo, 1);
         }},
        {"loginfo = true\nlogs = World",
         [](const Core& c) { EXPECT_EQ(c.loggedChannels, Names{"World"}); }},
        // Test-client settings.
        {"testing = true\nauto_username = tester\nauto_password = p w\nauto_character = 2\n"
         "auto_increment = 3",
         [](const Core& c) {
             // The password keeps its inner space because the text after "= " is taken whole.
             EXPECT_EQ(c.testWalker.testing, 1);
             EXPECT_EQ(c.testWalker.autoUsername, "tester");
             EXPECT_EQ(c.testWalker.autoPassword, "p w");
             EXPECT_EQ(c.testWalker.autoCharacter, 2);
             EXPECT_EQ(c.testWalker.autoIncrement, 3);
         }},
        // Maximised or fullscreen, the client size follows the mode.
        {"maximized = true\n     width = 1280\n",
         [](const Core& c) {
             // The configured width is kept for the file, but the client size does not take it and
             // stays 800 by 600.
             EXPECT_EQ(c.display.maximized, 1);
             EXPECT_EQ(c.display.configWidth, 1280u);
             EXPECT_EQ(c.display.clientWidth, 800u);
             EXPECT_EQ(c.display.clientHeight, 600u);
         }},
        {"fullscreen = true\n",
         [](const Core& c) {
             // Fullscreen sizes the client to the primary screen as GetSystemMetrics reports it.
             EXPECT_EQ(c.display.clientWidth, static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
             EXPECT_EQ(c.display.clientHeight,
                       static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN)));
         }},
    };
    for (const ReadCase& readCase : cases) {
        // All cases share one test, so the trace shows the settings text in any failure.
        SCOPED_TRACE(readCase.file);
        ReadSettings(readCase.file);
        readCase.check(*core);
    }
}

// Listed indicators are flipped from shown to hidden, by the low 8 bits of their number.
TEST_F(ConfigTest, HiddenIndicators) {
    using Indexes = std::vector<size_t>;
    // "3,3" flips index 3 twice, so it ends shown. "99" names no indicator here. "259" keeps its
    // low 8 bits: 259 − 256 = 3. In "x,4," the unreadable item and the empty item are skipped.
    const std::pair<const char*, Indexes> cases[] = {
        {"3", {3}}, {"3,3", {}}, {"99", {}}, {"259", {3}}, {"5,2", {2, 5}}, {"x,4,", {4}}, {"", {}},
    };
    for (const auto& [value, hidden] : cases) {
        SCOPED_TRACE(value);
        // Each case starts from all indicators shown, because ReadSettings resets the flags.
        ReadSettings(std::string("hide_hud = ") + value + "\n");
        EXPECT_EQ(HiddenStatus(), hidden);
    }
}

// Every boolean key fills one option byte of its own.
TEST_F(ConfigTest, EachOptionKeyHasItsOwnByte) {
    // The bytes from a file without lines are the baseline that each key's read is compared to.
    ReadSettings("");
    const std::vector<uint8_t> missing = OptionBytes();
    // Format builds the file text in memory; its Settings section lists every option key with its
    // written default.
    std::string layout = core->config->Format();
    std::set<size_t> used;
    size_t booleans = 0;
    // Walks the lines from the "// Settings" heading to "// Network". find('\n') + 1 steps to the
    // start of the next line, and the loop stops once that start passes the Network heading.
    for (size_t line = layout.find("// Settings"); line < layout.find("// Network");
         line = layout.find('\n', line) + 1) {
        // Format's lines end in \n alone, so the value after " = " compares to true or false
        // without a trailing \r.
        std::string text = layout.substr(line, layout.find('\n', line) - line);
        size_t equals = text.find(" = ");
        // Lines such as "quality = high", "slotlimit = 2" and "jselection = " are not booleans and
        // are skipped.
        if (equals == std::string::npos ||
            (text.substr(equals + 3) != "true" && text.substr(equals + 3) != "false"))
            continue;
        // Keys are right-aligned with spaces, so the padding before the key is cut off.
        size_t start = text.find_first_not_of(' ');
        std::string key = text.substr(start, equals - start);
        SCOPED_TRACE(key);
        ++booleans;
        std::vector<size_t> changed;
        // One of "true" and "false" equals the missing value. For a key that fills a single byte,
        // the two reads together therefore change exactly one index. Two indexes would mean the
        // key writes more than one byte; none would mean it writes nothing.
        for (const char* value : {"true", "false"}) {
            ReadSettings(key + " = " + value + "\n");
            std::vector<uint8_t> bytes = OptionBytes();
            for (size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] != missing[i]) changed.push_back(i);
        }
        ASSERT_EQ(changed.size(), 1u);
        // A byte already in the set means two keys write the same option.
        EXPECT_TRUE(used.insert(changed[0]).second) << "shares a byte with another key";
    }
    // quality is the one option byte whose line reads high or low instead of true or false, so the
    // booleans number one less than the bytes of Options.
    EXPECT_EQ(booleans, sizeof(Options) - 1);  // all but quality
}

// --- Writing ---

TEST_F(ConfigTest, StartUpWithoutAFileWritesTheDefaults) {
    // The started core found no file and wrote one with every default; ReadBytes keeps its \r\n
    // ends.
    std::string bytes = ReadBytes("data/Veltor.config");
    // rfind with position 0 can only match at the start, so this checks that the file begins with
    // the Video section.
    EXPECT_EQ(bytes.rfind("// Video\r\n\r\nfullscreen = false\r\n maximized = false\r\n", 0), 0u);
    // A blank line separates the straight movement bindings from the diagonal ones, as the west
    // and northeast pair shows.
    for (const char* line : {"\r\n     width = 800\r\n", "\r\n    target = 100\r\n",
                             "\r\n   quality = high\r\n", "\r\nexperience = true\r\n",
                             "\r\n   elastic = false\r\n", "\r\n      host = 127.0.0.1\r\n",
                             "\r\n  hide_hud = \r\n", "\r\n  channels = World,Help,NPC\r\n",
                             "\r\n      west = 30\r\n\r\n northeast = 18\r\n"}) {
        EXPECT_NE(bytes.find(line), std::string::npos) << line;
    }
    // The Testing section is written only when the test client is on, and it is off at start-up.
    EXPECT_EQ(bytes.find("// Testing"), std::string::npos);
    const std::string ending =
        "\r\n   ignored = \r\n\r\n// Panels\r\n\r\n panel_left = 50,2,1,0,157;40,0,2,0,199\r\n"
        "panel_right = 21,41,2,0,200\r\n panel_data = \r\n";
    // Guards the substr below against a file shorter than the expected ending.
    ASSERT_GE(bytes.size(), ending.size());
    EXPECT_EQ(bytes.substr(bytes.size() - ending.size()), ending);
}

// The whole new file: every section and key in order, each with its default.
TEST_F(ConfigTest, ANewFileHoldsEveryKeyWithItsDefault) {
    // Keys are right-aligned to 10 characters in most sections, and to the 11 of panel_right under
    // Panels. "bar" appears twice: once as the option under Settings and once as a binding under
    // functions. That is why the reader looks for the binding only after the functions heading.
    const std::string expected =
        "// Video\r\n\r\n"
        "fullscreen = false\r\n"
        " maximized = false\r\n"
        "     width = 800\r\n"
        "    height = 600\r\n"
        "     depth = 32\r\n"
        "    engine = OpenGL\r\n"
        "resolution = 0\r\n"
        "    target = 100\r\n"
        "\r\n"
        "// Settings\r\n\r\n"
        "   quality = high\r\n"
        "     names = true\r\n"
        "      push = true\r\n"
        "     field = false\r\n"
        " hudscreen = false\r\n"
        "autoscreen = false\r\n"
        "    status = true\r\n"
        "      keys = true\r\n"
        "     pixel = false\r\n"
        "      time = true\r\n"
        "experience = true\r\n"
        "    damage = true\r\n"
        "   itemaps = false\r\n"
        "    smiley = true\r\n"
        "       bar = true\r\n"
        "      info = false\r\n"
        "   elastic = false\r\n"
        "    layers = true\r\n"
        "  autocast = false\r\n"
        "  ofriends = false\r\n"
        "    circle = false\r\n"
        "widescreen = true\r\n"
        " widescale = false\r\n"
        "chatbottom = true\r\n"
        "     panel = true\r\n"
        " inventory = true\r\n"
        " framerate = false\r\n"
        "      ping = false\r\n"
        "      data = false\r\n"
        "     limit = false\r\n"
        " slotlimit = 2\r\n"
        "  lootcont = true\r\n"
        "    atimer = false\r\n"
        "  hidepush = false\r\n"
        "   nosplit = false\r\n"
        "  showchat = true\r\n"
        "   loginfo = false\r\n"
        " hudstatus = true\r\n"
        "   hudbars = true\r\n"
        "  holdmove = false\r\n"
        "   inverse = false\r\n"
        "    cursor = true\r\n"
        "  smarkers = true\r\n"
        "    stowns = true\r\n"
        "  sjournal = true\r\n"
        "   jfilter = 0\r\n"
        "jselection = \r\n"
        "     mping = true\r\n"
        "      mexp = true\r\n"
        " beta_mcap = false\r\n"
        "beta_mpool = false\r\n"
        "     mchar = true\r\n"
        "  mjournal = true\r\n"
        "    mhouse = true\r\n"
        "    mstore = true\r\n"
        "  mfriends = true\r\n"
        "  msetting = true\r\n"
        "    mguide = true\r\n"
        "    mreprt = true\r\n"
        "   mlogout = true\r\n"
        "\r\n"
        "// Network\r\n\r\n"
        "      host = 127.0.0.1\r\n"
        "      port = 4080\r\n"
        "     steam = true\r\n"
        "\r\n"
        "// Controls - movement\r\n\r\n"
        "     north = 17\r\n"
        "      east = 32\r\n"
        "     south = 31\r\n"
        "      west = 30\r\n"
        "\r\n"
        " northeast = 18\r\n"
        " southeast = 46\r\n"
        " southwest = 44\r\n"
        " northwest = 16\r\n"
        "\r\n"
        "// Controls - hotkeys\r\n\r\n"
        "        F1 = 2\r\n"
        "        F2 = 3\r\n"
        "        F3 = 4\r\n"
        "        F4 = 5\r\n"
        "        F5 = 6\r\n"
        "        F6 = 7\r\n"
        "        F7 = 19\r\n"
        "        F8 = 20\r\n"
        "        F9 = 33\r\n"
        "       F10 = 34\r\n"
        "       F11 = 47\r\n"
        "       F12 = 48\r\n"
        "\r\n"
        "// Controls - functions\r\n\r\n"
        "     trade = 20\r\n"
        "    invite = 23\r\n"
        "     stack = 19\r\n"
        "     print = 25\r\n"
        "     paste = 47\r\n"
        "      mode = 50\r\n"
        " character = 46\r\n"
        "      help = 35\r\n"
        "       bar = 48\r\n"
        "   friends = 33\r\n"
        "       map = 18\r\n"
        "   journal = 36\r\n"
        "\r\n"
        "// Controls - actions\r\n\r\n"
        "   action1 = 21\r\n"
        "   action2 = 35\r\n"
        "   action3 = 49\r\n"
        "\r\n"
        "// Presets\r\n\r\n"
        "  channels = World,Help,NPC\r\n"
        "      logs = \r\n"
        "   console = \r\n"
        "  hide_hud = \r\n"
        "  language = English\r\n"
        "      foes = \r\n"
        "   ignored = \r\n"
        "\r\n"
        "// Panels\r\n\r\n"
        " panel_left = 50,2,1,0,157;40,0,2,0,199\r\n"
        "panel_right = 21,41,2,0,200\r\n"
        " panel_data = \r\n";
    EXPECT_EQ(ReadBytes("data/Veltor.config"), expected);
}

// Values that differ from every default, each form included, come back byte for byte.
TEST_F(ConfigTest, ReadingAndWritingBackGivesTheSameBytes) {
    // The two patterns alternate 0 and 1 across the option bytes, so over the two rounds each
    // option is written once as 0 and once as 1.
    for (uint8_t pattern : {0, 1}) {
        SCOPED_TRACE(pattern);
        uint8_t* options = reinterpret_cast<uint8_t*>(&core->options);
        for (size_t i = 0; i < sizeof(Options); ++i) options[i] = (i + pattern) % 2;
        // 300 + i gives each binding a value that no default has, above the range of a byte.
        for (uint32_t i = 0; i < KeyCount; ++i) core->keys[i] = 300 + i;
        // The largest unsigned 32-bit value tests the binding's range at its top.
        core->keys[KeyBar] = 0xFFFFFFFF;
        core->display.fullscreen = pattern;
        core->display.maximized = 1 - pattern;
        // -1 converts to 4294967295, the top of the width's range.
        core->display.configWidth = pattern ? 1024 : static_cast<uint32_t>(-1);
        core->display.depth = 255;
        core->display.engine = pattern ? DriverDirectX : DriverOpenGL;
        core->display.resolution = 11;
        core->targetFps = 144;
        core->slotLimit = 0xFFFFFFFE;
        core->journalFilter = 0xFFFFFFFF;
        // The value itself contains " = " and must come back whole, so the reader cannot stop at a
        // second "=".
        core->journalSelection = "Quest: a = b";
        core->login.host = "::1";
        core->steamEnabled = pattern;
        core->loggedChannels = {"World", "Trade"};
        core->enterCommands = "/a;/b";
        // Indicators 2 and 30 hidden; they are written as "hide_hud = 2,30".
        core->statusEffects[2].shown = 0;
        core->statusEffects[30].shown = 0;
        core->foes = {"Foe One", "x"};
        core->muted = {"Quiet"};
        core->panelDataLayout = "Hero;1;a;b|";
        core->testWalker = {1, "tester", "secret", 2, 3, 0};
        // Writes the core's fields to data/Veltor.config.
        core->config->Write();
        const std::string written = ReadBytes("data/Veltor.config");

        // Reading an empty case.config resets the core, so the round trip cannot pass on values
        // left over from the write.
        ReadSettings("");  // every field back to what a file without lines gives
        // The reader adds to these lists and flips indicators, so they start empty and all shown
        // before the reread.
        core->foes.clear();
        core->muted.clear();
        for (StatusEffect& effect : core->statusEffects) effect.shown = 1;
        { Config reread(core, "data/Veltor.config"); }
        // The Config constructed just above read the written file into the core and wrote it back;
        // the two byte strings must match.
        EXPECT_EQ(ReadBytes("data/Veltor.config"), written);
        // The Testing section is present because testWalker.testing is 1.
        EXPECT_NE(written.find("\r\n// Testing\r\n\r\n       testing = true\r\n"),
                  std::string::npos);
        EXPECT_NE(written.find("\r\n  hide_hud = 2,30\r\n"), std::string::npos);
        EXPECT_NE(written.find("\r\n       bar = 4294967295\r\n"), std::string::npos);
        EXPECT_NE(written.find("\r\n slotlimit = 4294967294\r\n"), std::string::npos);
    }
}

// A value's control characters are dropped, so none can start a line of its own; bytes from 128
// up are text and stay.
TEST_F(ConfigTest, ValuesLoseTheirControlCharacters) {
    using Names = std::vector<std::string>;
    // Each case sets one text field that holds control characters, paired with the Format line it
    // must produce. In the port, "\001" and "\037" are single control bytes and are dropped,
    // leaving 7171. 0x7f and 0xe9 stay, so only bytes below 32 are dropped here.
    const std::pair<std::function<void(Core&)>, const char*> cases[] = {
        {[](Core& c) { c.login.host = "a\nb"; }, "\n      host = ab\n"},
        {[](Core& c) { c.login.port = "\r71\00171\037"; }, "\n      port = 7171\n"},
        {[](Core& c) {
             // The newline inside one name and the tab before the other are both dropped, while
             // the comma joining the names stays.
             c.foes = Names{"Fo\ne", "\tx"};
         },
         "\n      foes = Foe,x\n"},
        {[](Core& c) { c.muted = Names{"a\r\n"}; }, "\n   ignored = a\n"},
        {[](Core& c) { c.loggedChannels = Names{"Wo\nrld"}; }, "\n      logs = World\n"},
        {[](Core& c) { c.channelsPreset = "\x7f\xe9\n"; }, "\n  channels = \x7f\xe9\n"},
        {[](Core& c) { c.testWalker.autoUsername = "te\nster"; }, "\n auto_username = tester\n"},
    };
    // Every section written, the test-client one too.
    const auto start = [this] {
        // ReadSettings brings every field back to its missing value, and testing is switched on so
        // that the Testing section, with auto_username, is part of the text.
        ReadSettings("");
        core->testWalker.testing = 1;
    };
    start();
    // Every case must keep this text's line count.
    const std::string clean = core->config->Format();
    for (const auto& [set, line] : cases) {
        SCOPED_TRACE(line);
        start();
        set(*core);
        const std::string text = core->config->Format();
        EXPECT_NE(text.find(line), std::string::npos);
        // Equal line counts show that no value started a line of its own.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                  std::count(clean.begin(), clean.end(), '\n'));
    }
}

// The new text goes to a file beside the old one first: when that fails the old file stays as it
// was, nothing is shown and the client goes on.
TEST_F(ConfigTest, FailedSaveKeepsTheOldFile) {
    // In text mode WriteText writes \r\n line ends, so before holds those bytes.
    WriteText("data/Veltor.config", "// Video\n\n     width = 1024\n");
    const std::string before = ReadBytes("data/Veltor.config");
    // A directory with the new file's name makes creating that file fail.
    ASSERT_TRUE(CreateDirectoryA("data/Veltor.config.new", nullptr));
    core->display.configWidth = 640;
    // Write reports the failure by returning false.
    EXPECT_FALSE(core->config->Write());
    core->SaveConfig();
    // SaveConfig failed the same way: the old bytes are unchanged and no message box was shown.
    EXPECT_EQ(ReadBytes("data/Veltor.config"), before);
    EXPECT_TRUE(FakePlatform::boxes.empty());
    // Removes the obstacle; the assertion keeps the next save from running against a blocked path.
    ASSERT_TRUE(RemoveDirectoryA("data/Veltor.config.new"));

    // Once the way is clear the next save replaces the file and leaves no new file behind.
    core->SaveConfig();
    // The new text replaced the old file, with its lines ending in \r\n.
    EXPECT_NE(ReadBytes("data/Veltor.config").find("\r\n     width = 640\r\n"), std::string::npos);
    // The new file was moved over the old one, not left beside it.
    EXPECT_FALSE(Exists("data/Veltor.config.new"));
}

// A file that cannot be replaced (held open without leave to delete it) keeps its bytes, and the
// new file written for it is removed.
TEST_F(ConfigTest, FailedReplaceRemovesTheNewFile) {
    WriteText("data/Veltor.config", "width = 1024\n");
    const std::string before = ReadBytes("data/Veltor.config");
    // Only FILE_SHARE_READ is granted, so while this handle is open Windows refuses to delete,
    // write or replace the file.
    HANDLE held = CreateFileA("data/Veltor.config", GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The failed replace is reported as false.
    EXPECT_FALSE(core->config->Write());
    // Closed before the checks so that ReadBytes and later tests can open the file.
    CloseHandle(held);
    EXPECT_EQ(ReadBytes("data/Veltor.config"), before);
    // The new file written for the replace was removed after the failure.
    EXPECT_FALSE(Exists("data/Veltor.config.new"));
}

TEST_F(ConfigTest, FileThatCannotBeWrittenIsSkippedSilently) {
    { Config config(core, "no-such-folder/Veltor.config"); }
    // The folder does not exist, so the file can be neither read nor created.
    EXPECT_FALSE(Exists("no-such-folder/Veltor.config"));
    // Nothing was read, so the width keeps the missing-line value 800.
    EXPECT_EQ(core->display.configWidth, 800u);
    // The failure is not reported with a message box.
    EXPECT_TRUE(FakePlatform::boxes.empty());
}

}  // namespace

namespace {

// The muted people window keeps its names in one line, joined with commas.
TEST_F(ConfigTest, MutedNamesGoToOneLineAndComeBack) {
    core->muted = {"Ann", "Bob"};
    core->config->Write();
    const std::string written = ReadBytes("data/Veltor.config");
    // The names are joined with commas on the ignored line.
    EXPECT_NE(written.find("ignored = Ann,Bob\r\n"), std::string::npos);
    // The reader adds to muted, so the list is emptied first; otherwise Ann and Bob would appear
    // twice.
    core->muted.clear();
    { Config reread(core, "data/Veltor.config"); }
    EXPECT_EQ(core->muted, (std::vector<std::string>{"Ann", "Bob"}));
}

}  // namespace
