// The guide window: its languages and pages, the language menu, the help channel and web
// buttons, moving, and the layout of every page of both languages within the window.
#include "windows/guide/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/core.h"
#include "core/keynames.h"
#include "driver/gfxcore.h"
#include "net/protocolstate.h"
#include "render/font.h"
#include "render/render.h"
#include "support/chatconsole.h"
#include "support/drawntext.h"
#include "support/packbytes.h"
#include "support/recordingconnection.h"
#include "support/recordingdriver.h"
#include "support/spritedata.h"
#include "support/startup.h"
#include "support/testcore.h"
#include "windows/game/action.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/weblink.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The most lines any page may lay out to; checked for every page of both languages under both key
// settings.
constexpr size_t MaxLines = 41;

// Every address the guide asked to open, in order; SetUp clears it and installs RecordPage as the
// opener, so no page is really opened.
std::vector<std::string> openedPages;
void RecordPage(const std::string& address) { openedPages.push_back(address); }

// The text of a line without its colour escapes.
std::string Plain(const std::string& line) {
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == 0) {
            i += 4;
            continue;
        }
        plain += line[i];
    }
    return plain;
}

// True when only spaces and newlines remain once escapes are removed; an empty line counts as
// blank, which lets the layout test pass "" for lines past a page's end.
bool IsBlank(const std::string& line) {
    const std::string plain = Plain(line);
    return std::all_of(plain.begin(), plain.end(), [](char c) { return c == ' ' || c == '\n'; });
}

// Fixture with a started core, a recording graphics driver and the sample font loaded, with the
// web opener swapped for RecordPage for the length of each test.
class Guide : public StartedCore {
protected:
    // The font must be in place before LoadFonts, since layout and line cutting depend on its
    // glyph widths; the previous opener is kept so TearDown can put it back.
    void SetUp() override {
        StartedCore::SetUp();
        RecordingDriver::Install();
        // The sample font: the pages are laid out with its glyph widths.
        CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.font", "Veltor.font");
        core->render->LoadFonts();
        openedPages.clear();
        savedOpener = webPageOpener;
        webPageOpener = RecordPage;
    }

    // The opener is restored first, and the recording connection is released only after the core
    // has been torn down.
    void TearDown() override {
        webPageOpener = savedOpener;
        StartedCore::TearDown();
        connection.reset();
    }

    // Adds a fresh guide to the core and runs OnOpen on what AddWindow returns, so language and
    // position are chosen as on a real open; tests close it with core->RemoveWindow.
    Help* Open() {
        auto* guide = new Help(core);
        core->AddWindow(guide)->OnOpen();
        return guide;
    }

    // The lines of a page of the language.
    std::vector<std::string> PageLines(Help& guide, uint8_t language, size_t page) {
        guide.lines.clear();
        guide.LayoutPage(guide.pageBodies[language][page]);
        return guide.lines;
    }

    // Looks the button up by id and hands it to OnCommand, as a click on it would.
    void Press(Help& guide, uint32_t id) { guide.OnCommand(guide.FindButton(id)); }

    // The top of page 2's two pictures as the guide paints them in the language, -1 when they
    // are not drawn side by side.
    int32_t MovementPicturesTop(Help& guide, uint8_t language) {
        if (!core->render->images[1])
            core->render->images[1] = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
        guide.SetLanguage(language);
        guide.pageList->Select(1);
        guide.OnListSelect(1);
        RecordingDriver::Take();
        guide.Paint();
        std::vector<int32_t> tops[2];
        for (const std::string& call : RecordingDriver::Take()) {
            int32_t x = 0, y = 0, sx = 0;
            if (std::sscanf(call.c_str(), "DrawImagePart(%d,%d,%d,188,70,47,img:1)", &x, &y, &sx) ==
                3) {
                if (x == 322 && sx == 299) tops[0].push_back(y);
                if (x == 409 && sx == 369) tops[1].push_back(y);
            }
        }
        if (tops[0].size() != 1 || tops[0] != tops[1]) return -1;
        return tops[0][0];
    }

    // Both checks look at all three link buttons, so they are not each other's negation: a mixed
    // state makes both false.
    bool LinksShown(Help& guide) {
        for (uint32_t id : {Help::HelpChannelButton, Help::WikiButton, ButtonId::Discord})
            if (!guide.FindButton(id)->visible) return false;
        return true;
    }
    bool LinksHidden(Help& guide) {
        for (uint32_t id : {Help::HelpChannelButton, Help::WikiButton, ButtonId::Discord})
            if (guide.FindButton(id)->visible) return false;
        return true;
    }

    // The opener in place before SetUp, restored in TearDown.
    WebPageOpener savedOpener = nullptr;
    // Only the help channel tests create a connection; TearDown releases it.
    std::unique_ptr<RecordingConnection> connection;
};

// Only the exact spelling of a language name picks it: "Portuguese" selects index 1, while
// "portuguese" falls back to English and leaves the setting as written. The guide is then placed
// around the client's centre; with a client 800 by 600, x is 100 and y is 3.
TEST_F(Guide, OpensInTheLanguageOfTheSettingExactly) {
    core->language = "Portuguese";
    Help* guide = Open();
    EXPECT_EQ(guide->languageIndex, 1);
    EXPECT_EQ(guide->pageList, guide->pageLists[1]);
    EXPECT_EQ(guide->pageList->items[0], "1. Bem-vindo");
    core->RemoveWindow(guide);

    core->language = "portuguese";
    guide = Open();
    EXPECT_EQ(guide->languageIndex, 0);
    EXPECT_EQ(guide->pageList->items[0], "1. Welcome");
    EXPECT_EQ(core->language, "portuguese");
    EXPECT_EQ(guide->x, int32_t(core->display.clientWidth) / 2 - 300);
    EXPECT_EQ(guide->y, int32_t(core->display.clientHeight) / 2 - 297);
}

// Page 13 hides the three link buttons and page 1 shows them; a language change keeps the selected
// index, renames the list in the new language and writes the new name into core->language.
TEST_F(Guide, SwitchingLanguageKeepsThePage) {
    Help* guide = Open();
    EXPECT_TRUE(LinksShown(*guide));
    guide->pageList->Select(12);
    guide->OnListSelect(12);
    EXPECT_TRUE(LinksHidden(*guide));
    guide->SetLanguage(1);
    EXPECT_EQ(guide->pageList->selected, 12);
    EXPECT_EQ(guide->pageList->items[12], "13. Atributos");
    EXPECT_EQ(core->language, "Portuguese");
    EXPECT_TRUE(LinksHidden(*guide));
    guide->pageList->Select(0);
    guide->OnListSelect(0);
    EXPECT_TRUE(LinksShown(*guide));
}

// Clicks along the language box row, 60 pixels below the guide's top: up to dx 212 a two-entry
// action menu opens, from 213 on nothing does. The menu is removed each time so the next
// FindWindow cannot see a leftover one.
TEST_F(Guide, TheLanguageBoxLeavesItsLastTenPixelsOut) {
    Help* guide = Open();
    for (const int32_t dx : {103, 212, 213, 222}) {
        SCOPED_TRACE(dx);
        guide->OnMouseUp(guide->x + dx, guide->y + 60);
        Window* menu = core->FindWindow(WindowType::Action);
        EXPECT_EQ(menu != nullptr, dx <= 212);
        if (!menu) continue;
        const auto& entries = static_cast<Action*>(menu)->entries;
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].code, 40u);
        EXPECT_EQ(entries[1].label, "Portuguese");
        core->RemoveWindow(menu);
    }
}

// A conversation with a player called Help is not the help channel: the button still joins the
// channel and brings it forward.
TEST_F(Guide, TheHelpButtonTakesTheChannelNotAConversationCalledHelp) {
    // A private conversation named Help is opened first, with id 1, and whatever that sent is
    // drained, so only the button's own message is compared; afterwards the current channel is the
    // one with id 2.
    connection = std::make_unique<RecordingConnection>(core, StateGame);
    core->channelsPreset = "";
    Chatbox* chat = OpenConsole(core)->mainChatbox;
    ASSERT_TRUE(chat->OpenChannel(ChannelId::Private, "Help", 1));
    connection->SentSinceLastCall();
    Help* guide = Open();
    Press(*guide, Help::HelpChannelButton);
    EXPECT_EQ(connection->SentSinceLastCall(), std::vector<Bytes>{(Bytes{202, 2})});
    ASSERT_NE(chat->current, nullptr);
    EXPECT_EQ(chat->current->id, 2u);
    EXPECT_EQ(chat->current->name, "Help");
}

// The first press sends one message, creates the standard Help channel with its two welcome lines
// and brings it forward.
TEST_F(Guide, TheHelpButtonJoinsTheChannelOnce) {
    connection = std::make_unique<RecordingConnection>(core, StateGame);
    core->channelsPreset = "";
    Chatbox* chat = OpenConsole(core)->mainChatbox;
    connection->SentSinceLastCall();
    Help* guide = Open();
    Press(*guide, Help::HelpChannelButton);
    Channel* help = chat->FindStandardChannel("Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->id, 2u);
    EXPECT_EQ(help->rawLines,
              (std::vector<std::string>{
                  MakeColorCode(255, 255, 255, 255) + "Welcome to the help channel!",
                  MakeColorCode(224, 224, 224, 224) +
                      "Use this channel to ask questions regarding Veltor controls, gameplay and "
                      "any technical problems you may be having. This is NOT the place to ask "
                      "questions regarding in-game content (quests, NPCs, creatures, items, "
                      "etc.); please use the world chat channel for such discussions. Please use "
                      "only English in this channel."}));
    EXPECT_EQ(chat->current, help);
    EXPECT_EQ(connection->SentSinceLastCall(), std::vector<Bytes>{(Bytes{202, 2})});

    // With another channel selected, a second press only brings the existing channel forward
    // again: no message is sent and no welcome lines are added.
    chat->SelectChannel(chat->FindChannel(ChannelId::Main));
    Press(*guide, Help::HelpChannelButton);
    EXPECT_EQ(chat->current, help);
    EXPECT_EQ(help->rawLines.size(), 2u);
    EXPECT_TRUE(connection->SentSinceLastCall().empty());
}

// Each web button goes through the installed opener, so openedPages shows both addresses in the
// order pressed.
TEST_F(Guide, TheWebButtonsOpenTheConfiguredPages) {
    Help* guide = Open();
    Press(*guide, Help::WikiButton);
    Press(*guide, ButtonId::Discord);
    EXPECT_EQ(openedPages, (std::vector<std::string>{WikiMainPage, DiscordInvite}));
}

// Enter, like "ok" (34) and the close button (9), closes the guide.
TEST_F(Guide, EnterOkAndCloseCloseTheGuide) {
    // A way of 0 stands for Enter, sent through OnSubmit; each pass opens a fresh guide, since the
    // one before has been closed.
    for (uint32_t way : {ButtonId::Ok, ButtonId::Close, uint32_t(0)}) {
        Help* guide = Open();
        if (way) Press(*guide, way);
        else guide->OnSubmit();
        EXPECT_EQ(core->FindWindow(WindowType::Help), nullptr) << way;
    }
}

TEST_F(Guide, DraggingStopsFivePixelsFromEveryEdge) {
    Help* guide = Open();
    // A press five pixels below the top edge starts a drag.
    guide->OnMouseDown(guide->x + 50, guide->y + 5);
    ASSERT_EQ(guide->dragging, 1);
    const int32_t listDx = guide->pageList->x - guide->x, listDy = guide->pageList->y - guide->y;
    // The farthest position that still leaves five pixels to the right and bottom edges; with a
    // client 800 wide and a guide 600 wide, farX is 195.
    const int32_t farX = int32_t(core->display.clientWidth) - guide->width - 5;
    const int32_t farY = int32_t(core->display.clientHeight) - guide->height - 5;
    for (const int32_t to : {-500, 5000}) {
        SCOPED_TRACE(to);
        // Dragging far past either side clamps the guide, and the page list keeps its offset from
        // the guide, so child controls move with it.
        guide->OnDrag(to, to);
        // The near edge, unless the far one is nearer still.
        EXPECT_EQ(guide->x, to < 0 ? std::min(5, farX) : farX);
        EXPECT_EQ(guide->y, to < 0 ? std::min(5, farY) : farY);
        EXPECT_EQ(guide->pageList->x - guide->x, listDx);
        EXPECT_EQ(guide->pageList->y - guide->y, listDy);
    }
}

TEST_F(Guide, TwentyEightTitlesPerLanguage) {
    Help* guide = Open();
    // The literals are split where a hex escape would otherwise run into the following letters.
    const std::vector<std::string> portuguese = {"1. Bem-vindo",
                                                 "2. Movimento B\xE1sico",
                                                 "3. A\xE7\xF5"
                                                 "es",
                                                 "4. Looting e Movendo Itens",
                                                 "5. Chat",
                                                 "6. Canais de Chat e PM",
                                                 "7. Teclas de Atalho",
                                                 "8. Personalizar controles",
                                                 "9. Personagem e Equipamento",
                                                 "10. NPCs",
                                                 "11. Negocia\xE7\xE3o",
                                                 "12. Banco e Armazenamento",
                                                 "13. Atributos",
                                                 "14. Habilidades",
                                                 "15. Classes",
                                                 "16. Classes: Tier 2",
                                                 "17. Classes: Tier 3 (F\xEDsica)",
                                                 "18. Classes: Tier 3 (Hybrid)",
                                                 "19. Classes: Tier 3 (M\xE1gico)",
                                                 "20. Party",
                                                 "21. Morte",
                                                 "22. Arena PVP",
                                                 "23. Casa",
                                                 "24. Regras",
                                                 "25. Regras: Nomes",
                                                 "26. Regras: Trapa\xE7"
                                                 "a",
                                                 "27. Regras: Comportamento",
                                                 "28. Noble Account"};
    const std::vector<std::string> english = {"1. Welcome",
                                              "2. Basic Movement",
                                              "3. Actions",
                                              "4. Looting and Moving Items",
                                              "5. Chat",
                                              "6. Chat Channels and PM",
                                              "7. Hotkeys",
                                              "8. Customise Controls",
                                              "9. Character and Equipment",
                                              "10. NPCs",
                                              "11. Trading",
                                              "12. Bank and Storage",
                                              "13. Attributes",
                                              "14. Skills",
                                              "15. Classes",
                                              "16. Classes: Tier 2",
                                              "17. Classes: Tier 3 (Physical)",
                                              "18. Classes: Tier 3 (Hybrid)",
                                              "19. Classes: Tier 3 (Magical)",
                                              "20. Party",
                                              "21. Death",
                                              "22. PVP Arena",
                                              "23. Housing",
                                              "24. Rules",
                                              "25. Rules: Names",
                                              "26. Rules: Cheating",
                                              "27. Rules: Behaviour",
                                              "28. Noble Account"};
    // Both languages have 28 bodies; rfind at position 0 returning 0 checks that a body starts
    // with the given greeting.
    EXPECT_EQ(guide->languageNames, (std::vector<std::string>{"English", "Portuguese"}));
    EXPECT_EQ(guide->pageLists[0]->items, english);
    EXPECT_EQ(guide->pageLists[1]->items, portuguese);
    EXPECT_EQ(guide->pageBodies[0].size(), 28u);
    EXPECT_EQ(guide->pageBodies[1].size(), 28u);
    EXPECT_EQ(guide->pageBodies[0][0].rfind("Welcome, newcomer", 0), 0u);
    EXPECT_EQ(guide->pageBodies[1][0].rfind("Bem-vindo, newcomer", 0), 0u);
    // The first page's three sections are headed in white, in both languages, in this order.
    const std::string white = MakeColorCode(255, 255, 255, 255);
    for (uint8_t language : {0, 1}) {
        size_t at = 0;
        for (const char* heading : {"HELP", "WIKI", "BUGS"}) {
            // Each search starts where the previous heading was found, so the three headings must
            // appear in this order; a heading that is missing leaves at npos, and every later
            // search fails as well.
            at = guide->pageBodies[language][0].find(white + heading, at);
            EXPECT_NE(at, std::string::npos) << int(language) << " " << heading;
        }
    }
}

TEST_F(Guide, KeyRunsNameTheBoundKeys) {
    const std::string green = MakeColorCode(128, 245, 128, 192);
    // A run is the green escape followed by the name of the key bound to the slot.
    const auto run = [&](uint32_t slot) { return green + KeyNameText(core->keys[slot]); };
    Help* guide = Open();
    const std::vector<std::string>& english = guide->pageBodies[0];
    // The help key's run differs between languages: "Ctrl+" then two newlines in English, " Ctrl +
    // " with spaces in Portuguese.
    EXPECT_NE(english[0].find(green + "Ctrl+" + KeyNameText(core->keys[KeyHelp]) + "\n\n"),
              std::string::npos);
    EXPECT_NE(guide->pageBodies[1][0].find(green + " Ctrl + " + KeyNameText(core->keys[KeyHelp])),
              std::string::npos);
    // North, west, south, east, then the diagonals, in that order.
    size_t at = 0;
    for (uint32_t slot : {KeyNorth, KeyWest, KeySouth, KeyEast, KeyNorthWest, KeyNorthEast,
                          KeySouthWest, KeySouthEast}) {
        // Moving past the start of each match makes the next key be searched after it, so the
        // eight runs must appear in this order even when two keys share a name.
        at = english[1].find(run(slot), at);
        ASSERT_NE(at, std::string::npos) << slot;
        ++at;
    }
    // Each list of four is joined by grey ", " in both languages.
    const std::string comma = MakeColorCode(224, 224, 224, 224) + ", ";
    for (const auto& list :
         {std::vector<uint32_t>{KeyNorth, KeyWest, KeySouth, KeyEast},
          std::vector<uint32_t>{KeyNorthWest, KeyNorthEast, KeySouthWest, KeySouthEast}}) {
        // Each list ends with the grey escape that takes the text back to its default colour.
        const std::string joined = run(list[0]) + comma + run(list[1]) + comma + run(list[2]) +
                                   comma + run(list[3]) + MakeColorCode(224, 224, 224, 224);
        EXPECT_NE(english[1].find(joined), std::string::npos);
        EXPECT_NE(guide->pageBodies[1][1].find(joined), std::string::npos);
    }
    // The chat mode, trade and party keys of pages 5, 11 and 20, in both languages.
    const struct {
        uint8_t language;
        size_t page;
        const char* ctrl;
        uint32_t slot;
    } combinations[] = {
        {0, 4, "Ctrl+", KeyMode}, {0, 10, "Ctrl+", KeyTrade},  {0, 19, "Ctrl+", KeyInvite},
        {1, 4, "Ctrl+", KeyMode}, {1, 10, "Ctrl +", KeyTrade}, {1, 19, "Ctrl+", KeyInvite},
    };
    for (const auto& c : combinations) {
        const std::string run =
            green + c.ctrl + KeyNameText(core->keys[c.slot]) + MakeColorCode(224, 224, 224, 224);
        EXPECT_NE(guide->pageBodies[c.language][c.page].find(run), std::string::npos)
            << "language " << int(c.language) << " page " << c.page + 1;
    }
    core->RemoveWindow(guide);

    // A help key bound anew shows the next time the guide opens.
    core->keys[KeyHelp] = 0x3B;  // F1
    ASSERT_FALSE(KeyNameText(0x3B).empty());
    guide = Open();
    EXPECT_NE(guide->pageBodies[0][0].find(green + "Ctrl+" + KeyNameText(0x3B) + "\n"),
              std::string::npos);
}

// --- Layout -------------------------------------------------------------------------------------

TEST_F(Guide, LayoutCutsLinesAsThePageNeeds) {
    Help* guide = Open();
    const std::string white = MakeColorCode(255, 255, 255, 255);
    // Lays out an arbitrary body on a guide's line list, cleared first so earlier pages do not mix
    // in.
    const auto layout = [&](const std::string& body) {
        guide->lines.clear();
        guide->LayoutPage(body);
        return guide->lines;
    };
    EXPECT_TRUE(layout("").empty());
    EXPECT_EQ(layout("A short line."), std::vector<std::string>{"A short line."});
    // Each newline closes its own line, so two newlines give two lines holding one newline each.
    EXPECT_EQ(layout("\n\n"), (std::vector<std::string>{"\n", "\n"}));
    // A line ended by a vertical tab is followed by an empty line.
    EXPECT_EQ(layout("ab\vcd"), (std::vector<std::string>{"ab\v", "", "cd"}));

    // A word wider than a line is hyphenated: dropping the hyphen and adding the next line's first
    // letter must give the word's start, so no letter is lost or doubled at the cut; with a first
    // line "mmm-", "mmm" plus "m" is compared with the first four letters.
    const std::string word(200, 'm');
    const std::vector<std::string> cut = layout(word);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut[0].back(), '-');
    EXPECT_EQ(cut[0].substr(0, cut[0].size() - 1) + cut[1].substr(0, 1),
              word.substr(0, cut[0].size()));

    // The first letter that does not fit is accented: the line ends at the space before its word.
    std::string filler = "a";
    while (guide->font->MeasureText(filler + " \xE1\xE1\xE1") <= Help::LineWidth) filler += "a";
    const std::vector<std::string> accented = layout(filler + " \xE1\xE1\xE1 end");
    EXPECT_EQ(accented[0], filler + " ");

    // A heading cut in the middle goes on in white, and only the last colour of the lines before
    // goes on: a line never begins with more than that one escape.
    const std::string grey = MakeColorCode(224, 224, 224, 224);
    const std::string heading = grey + "a\n" + grey + "b\n" + white + std::string(40, 'W') + " " +
                                std::string(40, 'W') + " " + std::string(40, 'W');
    const std::vector<std::string> coloured = layout(heading);
    ASSERT_GE(coloured.size(), 4u);
    EXPECT_EQ(coloured[1].substr(0, 10), grey + grey);  // its own escape after the carried one
    EXPECT_EQ(coloured[2].substr(0, 10), grey + white);
    EXPECT_EQ(coloured[3].substr(0, 6), white + "W");
}

TEST_F(Guide, AColourByteOfThirtyTwoIsNoBreak) {
    Help* guide = Open();
    // Three colour bytes equal the space character, a place the layout might take for a word
    // break.
    const std::string spaced = MakeColorCode(32, 32, 32, 255);
    std::string body;
    for (int i = 0; i < 40; ++i) body += spaced + "word";
    guide->LayoutPage(body);
    for (const std::string& line : guide->lines) {
        // Every line holds whole escapes only.
        size_t i = 0;
        while (i < line.size()) i += line[i] == 0 ? 5 : 1;
        EXPECT_EQ(i, line.size());
    }
}

TEST_F(Guide, EveryPageFitsAndLeavesRoomForButtonsAndPictures) {
    // Two settings: the bound keys, and keys changed to two other codes to stress the layout; they
    // stay changed for the rest of the test.
    struct Setting {
        const char* name;
        std::string playerName;
        uint32_t longKey;
    } settings[] = {{"default keys", "", 0}, {"long names", "Abcdefghijklmnopqrst", 285}};
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        if (setting.longKey) {
            for (uint32_t slot : {KeyNorth, KeyWest, KeySouth, KeyEast, KeyHelp, KeyTrade})
                core->keys[slot] = setting.longKey;
            for (uint32_t slot :
                 {KeyNorthWest, KeyNorthEast, KeySouthWest, KeySouthEast, KeyMode, KeyInvite})
                core->keys[slot] = 69;
        }
        Help* guide = Open();
        for (uint8_t language : {0, 1}) {
            for (size_t page = 0; page < 28; ++page) {
                SCOPED_TRACE(testing::Message()
                             << "language " << int(language) << " page " << page + 1);
                // Every page must fit within MaxLines.
                EXPECT_LE(PageLines(*guide, language, page).size(), MaxLines);
            }
            const struct {
                size_t page;
                std::vector<size_t> blank;
            } reserved[] = {
                {0, {13, 14, 20, 21, 25, 26}},
                {5, {5, 6}},
            };
            for (const auto& r : reserved) {
                const std::vector<std::string> lines = PageLines(*guide, language, r.page);
                for (size_t line : r.blank) {
                    SCOPED_TRACE(testing::Message() << "language " << int(language) << " page "
                                                    << r.page + 1 << " line " << line);
                    const std::string text = line < lines.size() ? lines[line] : "";
                    EXPECT_TRUE(IsBlank(text)) << Plain(text);
                }
                // The text goes on right above the reserved lines.
                EXPECT_FALSE(IsBlank(lines[r.blank.front() - 1]));
            }
            // Page 2's pictures stand in blank lines right below the key lists: with the default
            // keys 24 pixels lower in Portuguese, and lower still when long key names wrap.
            SCOPED_TRACE(testing::Message() << "language " << int(language) << " page 2");
            // Text rows start at y 63 and are 12 pixels apart, and a picture covers 47 rows of
            // pixels from its top.
            const int32_t top = MovementPicturesTop(*guide, language);
            if (!setting.longKey) {
                EXPECT_EQ(top, language == 0 ? 169 : 193);
            }
            // A top of at least 75 puts the first covered row at index 1 or later, so the row
            // above it exists; the -1 of a mismatch fails here.
            ASSERT_GE(top, 63 + 12);
            const std::vector<std::string> lines = PageLines(*guide, language, 1);
            // With a top of 169, first is (169 - 63) / 12 = 8 and last is (169 + 46 - 63) / 12 =
            // 12, so rows 8 to 12 must be blank and row 7 must hold text; with 193, the rows are
            // 10 to 14.
            const size_t first = size_t(top - 63) / 12, last = size_t(top + 47 - 1 - 63) / 12;
            for (size_t line = first; line <= last; ++line) {
                const std::string text = line < lines.size() ? lines[line] : "";
                EXPECT_TRUE(IsBlank(text)) << "line " << line << ": " << Plain(text);
            }
            EXPECT_FALSE(IsBlank(lines[first - 1]));
        }
        core->RemoveWindow(guide);
    }
}

}  // namespace

namespace {

// The guide painted with the test font: the title, the language box's label and language, the
// selected page's lines from (249, 63) 12 pixels apart, and the sixth page's channel icon.
TEST(GuidePainting, TheLanguageBoxAndThePageArePaintedInTheirPlaces) {
    // Uses its own test core rather than the fixture, with image 1 and the sample sprites present
    // and a player named Aria, so the greeting shows that name.
    std::unique_ptr<Core> core = MakeTestCore();
    core->render->GetImage(1) = GFX_CreateImage(1024, 512, nullptr, 0, 0, 1);
    core->shapes = LoadSpriteCase(core.get(), "sample").release();
    Creature player(core.get(), 1, 200, 0, {}, Position{}, "Aria", 100, 100, 0);
    core->player = &player;
    auto* guide = new Help(core.get());
    core->AddWindow(guide)->OnOpen();
    // Installs the recording driver only for one paint, marks the guide dirty so Paint draws it in
    // full again, and goes back to the null driver afterwards.
    const auto paint = [&] {
        RecordingDriver::Install();
        guide->dirty = 1;
        guide->Paint();
        std::vector<std::string> calls = RecordingDriver::Take();
        UseNullDriver();
        return calls;
    };
    const std::string title = "Guide on how to play Veltor";
    const struct {
        uint8_t language;
        const char* name;
        const char* welcome;
    } languages[] = {{0, "English", "Welcome, Aria"}, {1, "Portuguese", "Bem-vindo, Aria"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        guide->SetLanguage(language.language);
        const std::vector<std::string> calls = paint();
        const std::vector<DrawnText> texts = DrawnTexts(calls);
        ASSERT_GE(texts.size(), 5u);
        // The title is centred on x 300 by half its width in test glyphs; at 8 pixels a glyph, the
        // 27 letters start at 192.
        EXPECT_EQ(texts[0], (DrawnText{300 - int32_t(title.size()) * TestCharWidth / 2, 7,
                                       0xCEFFFFFF, title}));
        EXPECT_EQ(texts[1], (DrawnText{40, 66, 0xCEFFFFFF, "Language"}));
        EXPECT_EQ(texts[2], (DrawnText{112, 66, 0xFFFFFFFF, language.name}));
        // The page starts in the default grey, with the player's name.
        EXPECT_EQ(texts[3].x, 249);
        EXPECT_EQ(texts[3].y, 63);
        EXPECT_EQ(texts[3].colour, 0xE0E0E0E0);
        EXPECT_EQ(texts[3].text.rfind(language.welcome, 0), 0u) << texts[3].text;
        // After the greeting's line and a blank one, the third line 24 pixels lower.
        const bool thirdLine = std::any_of(texts.begin(), texts.end(), [](const DrawnText& text) {
            return text.x == 249 && text.y == 63 + 2 * 12;
        });
        EXPECT_TRUE(thirdLine);
    }

    // The channel icon drawn beside the sixth page's text; it must not appear on the first page
    // and must appear exactly once once page 6 is selected.
    const std::string icon = "DrawImagePart(249,131,0,64,18,16,img:1)";
    std::vector<std::string> calls = paint();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), icon), 0);
    guide->pageList->Select(5);
    guide->OnListSelect(5);
    calls = paint();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), icon), 1);
    core->RemoveWindow(guide);
    core->player = nullptr;
}

}  // namespace
