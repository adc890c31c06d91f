// The chat, speech and friend messages of the game state: lines in the console's channels,
// private conversations, speech texts, muted speakers, server text carrying no drawing marks,
// and the answers to friend requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/core.h"
#include "net/protocol.h"
#include "render/font.h"
#include "support/chatconsole.h"
#include "support/gamemessages.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/message.h"
#include "world/creature.h"
#include "world/notification.h"
#include "world/paragraph.h"
#include "world/paragraphs.h"
#include "world/world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The tests compare raw lines built as White + name + Grey + ": " + text, so a line is the
// speaker's name in White, then the rest in Grey.
const std::string White = MakeColorCode(255, 255, 255, 255);
const std::string Grey = MakeColorCode(224, 224, 224, 224);

// The count is one byte, so only texts of up to 255 bytes are framed whole; the names used here
// are short.
Bytes Str8(const std::string& text) {
    Bytes bytes{uint8_t(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// A varint count (7 bits a byte, lowest first, bit 7 set while more follow) and the bytes.
Bytes StrVar(const std::string& text) {
    Bytes bytes;
    size_t size = text.size();
    // For 300 bytes: 300 >= 128 pushes 0x80 | 44 = 0xAC, and the size becomes 300 >> 7 = 2, which
    // is below 128 and is pushed as is. The count is ac 02, as the 300-byte speech below needs.
    for (; size >= 128; size >>= 7) bytes.push_back(uint8_t(0x80 | (size & 127)));
    bytes.push_back(uint8_t(size));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Lowest byte first, as the ids and friend ids of the messages are read: 12 gives 0c 00 00 00.
Bytes U32(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// The op byte, then the fields back to back with nothing between them. Any count a field needs
// comes from Str8 or StrVar.
Bytes Message(uint8_t op, std::initializer_list<Bytes> fields) {
    Bytes bytes{op};
    for (const Bytes& field : fields) bytes.insert(bytes.end(), field.begin(), field.end());
    return bytes;
}

class ChatMessages : public GameMessages {
protected:
    // The rat is named so that speech by its id shows as "Rat". The World preset is set before the
    // console opens, so World is open and Trade is not, as the channel test relies on.
    void SetUp() override {
        GameMessages::SetUp();
        rat->name = "Rat";
        core->channelsPreset = "World";
        console = OpenConsole(core.get());
        box = console->mainChatbox;
    }

    // A channel that is not open reads as no lines, the same as an empty one.
    std::vector<std::string> Lines(uint32_t id) {
        Channel* page = console->FindChannel(id);
        return page ? page->rawLines : std::vector<std::string>{};
    }
    // The notification lines, as the Info channel echoes them.
    std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        for (const std::string& line : Lines(ChannelId::Info))
            texts.push_back(Font::PlainText(line));
        return texts;
    }
    // This counts speech texts, not lines: a later speech of the same speaker joins its text as a
    // further line, as the end of the first test shows.
    size_t SpeechCount() const { return core->world->paragraphs->Texts().size(); }

    Console* console = nullptr;
    Chatbox* box = nullptr;
};

// Op 192 is the creature id and a varint text. The Main line takes its name from the creature
// found by that id.
TEST_F(ChatMessages, SpeechGoesToMainAndOverTheField) {
    const std::vector<std::string> before = Lines(ChannelId::Main);
    ASSERT_TRUE(Deliver(Message(192, {U32(RatId), StrVar("squeak")})));
    std::vector<std::string> expected = before;
    expected.push_back(White + "Rat" + Grey + ": squeak");
    EXPECT_EQ(Lines(ChannelId::Main), expected);
    ASSERT_EQ(SpeechCount(), 1u);
    EXPECT_EQ(core->world->paragraphs->Texts()[0]->lines[0], "squeak");

    // Nobody there, or a muted speaker: nothing anywhere.
    ASSERT_TRUE(Deliver(Message(192, {U32(77), StrVar("ghost")})));
    // Muting goes by name, so it must be set before the delivery it is meant to drop.
    core->muted = {"Rat"};
    ASSERT_TRUE(Deliver(Message(192, {U32(RatId), StrVar("muted")})));
    EXPECT_EQ(Lines(ChannelId::Main), expected);
    EXPECT_EQ(SpeechCount(), 1u);

    // Without Main the speech still shows on the field.
    core->muted.clear();
    // With Main closed, the "again" speech joins the rat's existing text as its second line.
    box->CloseChannel(box->FindChannel(ChannelId::Main));
    ASSERT_TRUE(Deliver(Message(192, {U32(RatId), StrVar("again")})));
    EXPECT_EQ(core->world->paragraphs->Texts()[0]->lines.size(), 2u);
}

// The same message is sent twice. The second must find the page by id and name rather than open
// another, and the notice is raised for the first only.
TEST_F(ChatMessages, APrivateMessageOpensItsPageOnce) {
    ASSERT_TRUE(Deliver(Message(193, {Str8("Alice"), StrVar("psst")})));
    ASSERT_TRUE(Deliver(Message(193, {Str8("Alice"), StrVar("psst")})));
    Channel* page = box->FindChannelByIdAndName(ChannelId::Private, "Alice");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->id, ChannelId::Private);
    EXPECT_EQ(page->tabMark, 1);
    const std::string line = White + "Alice" + Grey + ": psst";
    EXPECT_EQ(page->rawLines, (std::vector<std::string>{line, line}));
    EXPECT_EQ(Notices(), std::vector<std::string>{"There's a personal message from Alice."});

    // A muted sender opens nothing and raises nothing.
    core->muted = {"Mallory"};
    // The muted list now holds only Mallory, so Alice is no longer muted and only Mallory's
    // message is dropped.
    ASSERT_TRUE(Deliver(Message(193, {Str8("Mallory"), StrVar("spam")})));
    EXPECT_EQ(box->FindChannelByIdAndName(ChannelId::Private, "Mallory"), nullptr);
    EXPECT_EQ(Notices().size(), 1u);
}

// Private pages are found by id and name together, so a sender named World gets a page of its own
// beside the World channel.
TEST_F(ChatMessages, APlayerNamedLikeAStandardChannelGetsAPrivatePage) {
    ASSERT_TRUE(Deliver(Message(193, {Str8("World"), StrVar("hi")})));
    Channel* standard = box->FindChannel(ChannelId::World);
    Channel* conversation = box->FindChannelByIdAndName(ChannelId::Private, "World");
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(conversation, nullptr);
    EXPECT_NE(standard, conversation);
    EXPECT_EQ(conversation->rawLines, std::vector<std::string>{White + "World" + Grey + ": hi"});
}

// Op 206 is a channel byte (1 is World, 3 is Trade here), a Str8 name and a varint text. The
// braces and smiley reach the raw line unchanged.
TEST_F(ChatMessages, ChannelMessagesGoToOpenChannelsOnly) {
    const size_t before = Lines(ChannelId::World).size();
    ASSERT_TRUE(Deliver(Message(206, {{1}, Str8("Bob"), StrVar("hi {r:x} :)")})));
    ASSERT_EQ(Lines(ChannelId::World).size(), before + 1);
    EXPECT_EQ(Lines(ChannelId::World).back(), White + "Bob" + Grey + ": hi {r:x} :)");
    EXPECT_EQ(box->FindChannel(ChannelId::World)->unread, 1);
    // Trade is not open: dropped.
    ASSERT_TRUE(Deliver(Message(206, {{3}, Str8("Bob"), StrVar("sell")})));
    EXPECT_EQ(box->FindChannel(ChannelId::Trade), nullptr);
    EXPECT_EQ(Lines(ChannelId::World).size(), before + 1);
    // A muted speaker's line is dropped, on an open channel too.
    core->muted = {"Bob"};
    ASSERT_TRUE(Deliver(Message(206, {{1}, Str8("Bob"), StrVar("spam")})));
    EXPECT_EQ(Lines(ChannelId::World).size(), before + 1);
}

TEST_F(ChatMessages, ServerTextCarriesNoDrawingMarks) {
    // The literal is split after \x01 because "\x01c" would read c as a further hex digit. The
    // explicit length of 6 keeps the embedded NUL.
    const std::string text(
        "a\0b\x01"
        "c\x02",
        6);
    const std::string name("B\0b\x1F", 4);
    ASSERT_TRUE(Deliver(Message(206, {{1}, Str8(name), StrVar(text)})));
    // Bytes 0x00, 0x01 and 0x1F become '?', while 0x02 stays as it is.
    EXPECT_EQ(Lines(ChannelId::World).back(), White + "B?b?" + Grey + ": a?b?c\x02");
    ASSERT_TRUE(Deliver(Message(193, {Str8(name), StrVar(text)})));
    EXPECT_NE(box->FindChannelByIdAndName(ChannelId::Private, "B?b?"), nullptr);
    // A 300-byte speech needs a two-byte varint count, and each of its bytes becomes '?'.
    ASSERT_TRUE(Deliver(Message(192, {U32(RatId), StrVar(std::string(300, '\0'))})));
    EXPECT_EQ(Lines(ChannelId::Main).back(), White + "Rat" + Grey + ": " + std::string(300, '?'));
}

// Names and texts come in UTF-8 and are shown one byte a character.
TEST_F(ChatMessages, NamesAndTextsAreConvertedFromUtf8) {
    // é comes as c3 a9 and is kept as the one byte e9; Æ (c3 86) becomes c6.
    ASSERT_TRUE(Deliver(Message(206, {{1}, Str8("Jos\xC3\xA9"), StrVar("caf\xC3\xA9")})));
    EXPECT_EQ(Lines(ChannelId::World).back(), White + "Jos\xE9" + Grey + ": caf\xE9");
    ASSERT_TRUE(Deliver(Message(193, {Str8("Jos\xC3\xA9"), StrVar("\xC3\x86")})));
    Channel* page = box->FindChannelByIdAndName(ChannelId::Private, "Jos\xE9");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->rawLines, std::vector<std::string>{White + "Jos\xE9" + Grey + ": \xC6"});
}

TEST_F(ChatMessages, SpeechWithAKindIsAPlainTextOnTheFloor) {
    // Op 195 is the creature id, a kind byte and a varint text. The kind is kept on the text,
    // whose style is plain.
    ASSERT_TRUE(Deliver(Message(195, {U32(RatId), {2}, StrVar("shout")})));
    ASSERT_EQ(SpeechCount(), 1u);
    EXPECT_EQ(core->world->paragraphs->Texts()[0]->style, Paragraph::StylePlain);
    EXPECT_EQ(core->world->paragraphs->Texts()[0]->kind, 2);
    // A speaker one floor up and an unknown id add no text, so the count stays 1.
    rat->position.z = PlayerZ - 1;
    ASSERT_TRUE(Deliver(Message(195, {U32(RatId), {2}, StrVar("above")})));
    ASSERT_TRUE(Deliver(Message(195, {U32(77), {2}, StrVar("nobody")})));
    EXPECT_EQ(SpeechCount(), 1u);
}

TEST_F(ChatMessages, FriendAnswersAddTheRequestedNamesInOrder) {
    // SendFriendAdd records pending requests. Each op 204 answer (id, byte) takes the oldest one,
    // in request order, and gives it the server's id.
    protocol->SendFriendAdd("Ann", 1, "first");
    protocol->SendFriendAdd("Bob", 2, "second");
    ASSERT_TRUE(Deliver(Message(204, {U32(11), {1}})));
    // Setting the foes list before Bob's answer changes the wording of his message, yet Bob is not
    // marked a foe and his box keeps the "Friends" title.
    core->foes = {"Zed"};
    ASSERT_TRUE(Deliver(Message(204, {U32(12), {0}})));
    ASSERT_TRUE(Deliver(Message(204, {U32(13), {0}})));  // nothing pending
    ASSERT_EQ(core->friends.size(), 2u);
    EXPECT_EQ(core->friends[0].name, "Ann");
    EXPECT_EQ(core->friends[0].id, 11u);
    EXPECT_EQ(core->friends[0].second, 1);
    EXPECT_EQ(core->friends[0].text, "first");
    EXPECT_EQ(core->friends[1].name, "Bob");
    EXPECT_EQ(core->friends[1].id, 12u);
    EXPECT_EQ(core->friends[1].second, 2);  // each answer takes its own request's group and note
    EXPECT_EQ(core->friends[1].text, "second");
    std::vector<std::string> texts;
    for (Window* window : core->windows)
        if (auto* message = dynamic_cast<::Message*>(window)) texts.push_back(message->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Ann is added to your friends list.",
                                               "Bob is added to your friends & foes list."}));
    EXPECT_EQ(core->friends[1].foe, 0);

    // A friend whose name is a foe's comes marked, and the boxes are then titled for both.
    protocol->SendFriendAdd("Zed", 0, "");
    ASSERT_TRUE(Deliver(Message(204, {U32(14), {0}})));
    ASSERT_EQ(core->friends.size(), 3u);
    EXPECT_EQ(core->friends[2].name, "Zed");
    EXPECT_EQ(core->friends[2].foe, 1);
    std::vector<std::string> titles;
    for (Window* window : core->windows)
        if (auto* message = dynamic_cast<::Message*>(window)) titles.push_back(message->name);
    EXPECT_EQ(titles, (std::vector<std::string>{"Friends", "Friends", "Friends & Foes"}));

    // Op 203 updates the record with its id: the two bytes and the text.
    ASSERT_TRUE(Deliver(Message(203, {U32(12), {3}, {7}, Str8("away")})));
    EXPECT_EQ(core->friends[1].state, 3);
    EXPECT_EQ(core->friends[1].second, 7);
    EXPECT_EQ(core->friends[1].text, "away");
    // Ann's note is untouched, so op 203 changed only the record whose id matched.
    EXPECT_EQ(core->friends[0].text, "first");
}

}  // namespace
