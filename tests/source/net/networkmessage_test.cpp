/*
 * Checks NetworkMessage, which builds one outgoing frame. The payload is written after
 * HeaderReserve bytes of header room; the writers store little-endian and variable-length fields,
 * strings are counted and converted to UTF-8, and a field that would pass the write limit is
 * dropped whole. WriteHeader fills in a header of three or four bytes, holding the payload size
 * less one and a one- or two-byte counter, in front of the payload. Encipher pads the payload to
 * whole 8-byte blocks and enciphers it, and the test calls it before WriteHeader.
 */
#include <gtest/gtest.h>

#include "assets/xtea.h"
#include "net/networkmessage.h"
#include "support/hexbytes.h"

namespace {

class NetworkMessageTest : public ::testing::Test {
protected:
    // Hex of the bytes written after the header room, up to the write position.
    static std::string Payload(const NetworkMessage& message) {
        return ToHex(message.GetData() + message.GetHeaderSize(),
                     message.GetPosition() - message.GetHeaderSize());
    }
};

TEST_F(NetworkMessageTest, Writers) {
    NetworkMessage message;
    EXPECT_EQ(message.GetPosition(), 4);  // room for the longer header
    message.AddByte(0x07);
    message.AddU16(0x1234);
    message.AddU32(0x12345678);
    // The 64-bit writer is little-endian too.
    message.AddU64(0x0102030405060708ull);
    message.AddVar15(127);
    message.AddVar15(261);
    message.AddVarint(0xFFFFFFFF);
    // 300 is 2 * 128 + 44: the low group 0x2c with the high bit set gives ac, then 02.
    message.AddVarint(300);
    message.AddVarint(127);
    // 128 no longer fits seven bits and takes two bytes, 80 01.
    message.AddVarint(128);
    EXPECT_EQ(Payload(message),
              "07"
              "3412"
              "78563412"
              "0807060504030201"
              "7f"
              "8502"
              "ffffffff0f"
              "ac02"
              "7f"
              "8001");
    // The length counts the payload alone before a header is written: 1 + 2 + 4 + 8 + 1 + 2 + 5 +
    // 2 + 1 + 2 = 28.
    EXPECT_EQ(message.GetLength(), 28);
}

TEST_F(NetworkMessageTest, StringsAreSentAsUtf8) {
    NetworkMessage message;
    // AddString converts to UTF-8 and counts the converted bytes, so one byte e9 is sent as the
    // two bytes c3 a9 with count 02.
    message.AddString("\xE9");
    message.AddString("ab");
    // AddCString sends the bytes as given, without conversion.
    message.AddCString("\xE9");
    EXPECT_EQ(Payload(message),
              "02c3a9"
              "026162"
              "01e9");
    // Bytes up to 7F pass through; 80 and FF each become two bytes.
    EXPECT_EQ(Latin1ToUtf8("A\x80\xFF"), "A\xC2\x80\xC3\xBF");
}

// The count is one byte: a converted text longer than 255 bytes is cut after its last whole
// character that fits, as the request fields' strings are.
TEST_F(NetworkMessageTest, ConvertedStringsAreCutToTheCountByteAfterAWholeCharacter) {
    // n copies of the two bytes of an e with an acute accent in UTF-8.
    const auto accents = [](size_t n) {
        // Builds n two-byte characters, 2n bytes in all.
        std::string bytes;
        for (size_t i = 0; i < n; ++i) bytes += "\xC3\xA9";
        return bytes;
    };
    // The third case keeps 254 bytes, as 254 + 2 = 256 would pass 255; the last case converts 200
    // characters to 400 bytes and keeps 127, since 128 * 2 = 256.
    const struct {
        std::string text;
        std::string sent;
    } cases[] = {
        {std::string(255, 'a'), std::string(255, 'a')},
        {std::string(300, 'a'), std::string(255, 'a')},
        {std::string(254, 'a') + "\xE9", std::string(254, 'a')},  // its two bytes would end at 256
        {std::string(253, 'a') + "\xE9", std::string(253, 'a') + "\xC3\xA9"},
        {std::string(200, '\xE9'), accents(127)},  // 127 whole characters
    };
    for (const auto& c : cases) {
        NetworkMessage message;
        message.AddString(c.text);
        SCOPED_TRACE(std::to_string(c.text.size()) + " characters");
        // One count byte plus the bytes actually sent.
        ASSERT_EQ(message.GetLength(), int32_t(1 + c.sent.size()));
        // The count byte states the cut length, not the length given.
        EXPECT_EQ(message.GetPayload()[0], c.sent.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(message.GetPayload() + 1),
                              c.sent.size()),
                  c.sent);
    }
}

TEST_F(NetworkMessageTest, StringCountIsTheLengthModulo256) {
    NetworkMessage message;
    // 300 bytes make count 300 - 256 = 44, and only 44 bytes follow it.
    message.AddCString(std::string(300, 'x'));
    EXPECT_EQ(message.GetLength(), 1 + 44);
    EXPECT_EQ(message.GetPayload()[0], 44);
}

TEST_F(NetworkMessageTest, FieldsPastTheWriteLimitAreDroppedWhole) {
    NetworkMessage message;
    while (message.GetPosition() < 16364) message.AddByte(1);
    ASSERT_EQ(message.GetPosition(), 16364);
    // The four bytes would end at 16368, past the limit, so none are written; the 5-byte varint
    // and the 5-byte counted string are dropped the same way.
    message.AddU32(0xFFFFFFFF);
    message.AddVarint(0xFFFFFFFF);
    message.AddString("abcd");
    EXPECT_EQ(message.GetPosition(), 16364);
    // Two bytes end exactly at 16366 and fit.
    message.AddU16(0x0202);
    EXPECT_EQ(message.GetPosition(), 16366);
    // 300 needs two var15 bytes, ending at 16368, so it is dropped.
    message.AddVar15(300);
    EXPECT_EQ(message.GetPosition(), 16366);
    // The first byte ends at 16367 and fits; the second is dropped.
    message.AddByte(3);
    message.AddByte(4);
    EXPECT_EQ(message.GetPosition(), 16367);
    // The length excludes the header room.
    EXPECT_EQ(message.GetLength(), 16367 - NetworkMessage::HeaderReserve);
    EXPECT_EQ(message.GetData()[16366], 3);
}

TEST_F(NetworkMessageTest, HeaderWithOneAndTwoCounterBytes) {
    NetworkMessage login;
    for (int i = 0; i < 5; ++i) login.AddByte(uint8_t(0xA0 + i));
    // A false flag gives a one-byte counter: the size field 0004 (5 payload bytes less one) and
    // the counter's low byte 34.
    login.WriteHeader(0x1234, false);
    EXPECT_EQ(ToHex(login.GetData(), login.GetLength()),
              "040034"
              "a0a1a2a3a4");
    EXPECT_EQ(login.GetLength(), 8);
    EXPECT_EQ(login.GetHeaderSize(), 3);

    NetworkMessage game;
    for (int i = 0; i < 5; ++i) game.AddByte(uint8_t(0xA0 + i));
    // A true flag keeps both counter bytes, 34 12, making the header four bytes.
    game.WriteHeader(0x1234, true);
    EXPECT_EQ(ToHex(game.GetData(), game.GetLength()),
              "04003412"
              "a0a1a2a3a4");
    EXPECT_EQ(game.GetLength(), 9);
    EXPECT_EQ(game.GetHeaderSize(), 4);
}

TEST_F(NetworkMessageTest, EncipheredPayloadIsPaddedToWholeBlocks) {
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) key[i] = uint8_t(i * 7);
    Xtea cipher;
    cipher.SetKey(key);

    NetworkMessage message;
    for (int i = 0; i < 5; ++i) message.AddByte(uint8_t(0xA0 + i));
    // Five bytes are padded to one 8-byte block before enciphering.
    message.Encipher(cipher);
    message.WriteHeader(3, false);
    ASSERT_EQ(message.GetLength(), 3 + 8);
    // The size field is 07, the padded 8 bytes less one, then counter 03.
    EXPECT_EQ(ToHex(message.GetData(), 3), "070003");

    std::vector<uint8_t> payload(message.GetData() + 3, message.GetData() + 11);
    cipher.Decrypt(payload.data(), 1);
    // Deciphering the one block gives back the five bytes followed by three zero bytes of padding.
    EXPECT_EQ(ToHex(payload), "a0a1a2a3a4000000");
}

}  // namespace
