// Examined items: the description record, its tooltip at the oldest pending look, and the party
// line of what a member found in a container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/gamemessages.h"
#include "windows/dialogs/look.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Frames a string as the hex of a length byte followed by its bytes, so "axe" becomes "03617865".
std::string Text(const std::string& text) {
    static const char* const digits = "0123456789abcdef";
    std::string hex{digits[text.size() >> 4], digits[text.size() & 15]};
    for (char c : text) hex += std::string{digits[uint8_t(c) >> 4], digits[uint8_t(c) & 15]};
    return hex;
}

// The console is opened in SetUp because the party line of op 166 is written to the Party channel.
class ExaminedItems : public GameMessages {
protected:
    void SetUp() override {
        GameMessages::SetUp();
        OpenConsole(core.get());
    }

    // Returns the first Look window found, or null when none is open.
    Look* Tooltip() { return core->Find<Look>(); }
};

TEST_F(ExaminedItems, AttributesAreSortedByCodeAndCode100MarksTwoHanded) {
    // Op 163 places its tooltip at the oldest pending look and pops it, so one place must be
    // queued before the message.
    protocol->pendingLooks.push_back({40, 50});
    // Attributes 5, 1, 100, 5, 0; a bonus; a requirement.
    ASSERT_TRUE(Deliver("a3 0f" + Text("axe") + Text("big") + "05" + "05" + Text("a") + "01" +
                        Text("b") + "64" + Text("x") + "05" + Text("c") + "00" + Text("d") + "01" +
                        "02" + Text("+1") + "01" + "0014"));
    Look* look = Tooltip();
    ASSERT_NE(look, nullptr);
    std::vector<std::string> order;
    // The attributes arrive as codes 5, 1, 100, 5, 0. Code 100 becomes no row and sets twoHanded,
    // and the rest sort by code. The two code-5 rows keep their arrival order, "a" before "c",
    // which gives 0d, 1b, 5a, 5c.
    for (const TextSegment& row : look->attributes)
        order.push_back(std::to_string(row.code) + row.value);
    EXPECT_EQ(order, (std::vector<std::string>{"0d", "1b", "5a", "5c"}));
    EXPECT_EQ(look->twoHanded, 1);
    EXPECT_EQ(look->bonuses.size(), 1u);
    EXPECT_EQ(look->x, 40);
    // A description with attributes lives 5000 ms, and a bare name lives half that.
    EXPECT_EQ(look->lifetimeMs, 5000);
    EXPECT_TRUE(protocol->pendingLooks.empty());
}

// The name and the text come in UTF-8 and are shown one byte a character; an item's tooltip is
// of the plain style (0), which sizes its text by its tables.
TEST_F(ExaminedItems, TheNameAndTextAreConvertedAndTheTooltipIsPlain) {
    protocol->pendingLooks.push_back({40, 50});
    // The bytes C3 A9 are the UTF-8 for é, and they must come out as the single byte E9.
    ASSERT_TRUE(Deliver("a3 03" + Text("Jo\xC3\xA9's axe") + Text("caf\xC3\xA9") + "01" + "05" +
                        Text("a")));
    Look* look = Tooltip();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->title, "Jo\xE9's axe");
    EXPECT_EQ(look->text, "caf\xE9");
    EXPECT_EQ(look->hintStyle, 0);
}

TEST_F(ExaminedItems, ABareNameLivesHalfAsLongAndNoPendingLookShowsNothing) {
    // With no pending look the message is still read whole, so the connection stays up, but no
    // tooltip opens.
    ASSERT_TRUE(Deliver("a3 00" + Text("stone")));
    EXPECT_EQ(Tooltip(), nullptr);
    protocol->pendingLooks.push_back({40, 50});
    protocol->pendingLooks.push_back({60, 70});
    // An empty name falls back to "<unknown item>", and only the oldest of the two places is used.
    ASSERT_TRUE(Deliver("a3 00 00"));
    ASSERT_NE(Tooltip(), nullptr);
    EXPECT_EQ(Tooltip()->title, "<unknown item>");
    EXPECT_EQ(Tooltip()->lifetimeMs, 2500);
    EXPECT_EQ(protocol->pendingLooks.size(), 1u);
    EXPECT_EQ(protocol->pendingLooks.front().x, 60);
}

TEST_F(ExaminedItems, APartyMemberTellsWhatAContainerHolds) {
    auto* console = dynamic_cast<Console*>(core->consoleWindow);
    ASSERT_NE(console, nullptr);
    Channel* party = ChannelOf(core.get(), ChannelId::Party);
    // OpenConsole may leave the console without a Party channel, so the test opens it itself.
    if (!party) {
        console->mainChatbox->OpenChannel(ChannelId::Party, "Party", 0);
        party = ChannelOf(core.get(), ChannelId::Party);
    }
    ASSERT_NE(party, nullptr);
    // Ann's id 77 is 0x4d, which is why the messages start with "4d000000". The last case uses id
    // 9, which matches no member, so no name is printed.
    core->party.push_back({77, "Ann", 0, 0, 0});
    const auto line = [&](const std::string& items) { return "00" + Text("Bag") + items; };
    struct Case {
        std::string hex;
        std::string said;
    };
    // The names are lowercased. Zero items read "is empty", and two items are joined by "and".
    // Three items take commas with "and" before the last.
    for (const Case& c :
         {Case{"4d000000 00" + line(""), "\x95 Ann: bag is empty."},
          Case{"4d000000 01" + line("00" + Text("Apple")), "\x95 Ann: bag contains an apple."},
          Case{"4d000000 02" + line("00" + Text("Apple") + "00" + Text("3 coins")),
               "\x95 Ann: bag contains an apple and 3 coins."},
          Case{"4d000000 03" + line("00" + Text("Pear") + "00" + Text("Egg") + "00" + Text("Ham")),
               "\x95 Ann: bag contains a pear, egg and a ham."},
          Case{"09000000 00" + line(""), "\x95 : bag is empty."}}) {
        ASSERT_TRUE(Deliver("a6 " + c.hex));
        ASSERT_FALSE(party->rawLines.empty());
        // PlainText strips the colour codes so that only the text is compared.
        EXPECT_EQ(Font::PlainText(party->rawLines.back()), c.said);
    }
}

}  // namespace
