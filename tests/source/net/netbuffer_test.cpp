/*
 * Exercises NetBuffer, a growable byte buffer with a write end, a read position and an optional
 * frame that bounds how far reads may go. Writers append little-endian values; readers take
 * fixed-size, three kinds of variable-length integers and counted strings. A read that runs short
 * returns zero or an empty string, records a fixed error text, sets the failed flag and leaves the
 * read position where it was, so a later reader still sees the bytes. Consume drops bytes from the
 * front and rewinds the read position.
 */
#include <gtest/gtest.h>

#include <functional>

#include "net/netbuffer.h"
#include "support/hexbytes.h"

namespace {

void Fill(NetBuffer& buffer, const std::string& hex) {
    const std::vector<uint8_t> bytes = FromHex(hex);
    buffer.Append(bytes.data(), int32_t(bytes.size()));
}

TEST(NetBuffer, ReserveMovesHeldBytesToTheFrontBeforeGrowing) {
    NetBuffer buffer(1024);
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
    buffer.Append(bytes.data(), 1000);
    // After dropping 700 bytes, the 300 held bytes sit at offset 700 and only 24 bytes of room
    // remain at the tail.
    buffer.Consume(700);
    const uint8_t* held = buffer.GetData();
    // 100 bytes do not fit that tail, but 300 + 100 fit the 1024 capacity, so the held bytes move
    // to the front instead of the buffer growing.
    buffer.Reserve(100);
    EXPECT_EQ(buffer.GetCapacity(), 1024);
    EXPECT_EQ(buffer.GetData(), held - 700);
    EXPECT_EQ(buffer.GetData()[0], uint8_t(700));
    // 300 + 1000 = 1300 exceeds 1024, so the capacity doubles to 2048 and the 300 bytes keep their
    // order.
    buffer.Reserve(1000);
    EXPECT_EQ(buffer.GetCapacity(), 2048);
    ASSERT_EQ(buffer.GetLength(), 300);
    EXPECT_EQ(buffer.GetData()[299], uint8_t(999));
}

TEST(NetBuffer, GrowsInPowersOfTwoFrom256) {
    NetBuffer buffer(10);
    // A requested capacity under 256 is raised to 256.
    EXPECT_EQ(buffer.GetCapacity(), 256);
    buffer.AddU32(0x04030201);
    buffer.AddU16(0x0605);
    buffer.AddU8(7);
    // 7 bytes held plus 300 more exceed 256, so the capacity doubles once to 512.
    buffer.Reserve(300);
    EXPECT_EQ(buffer.GetCapacity(), 512);
    // Each writer stores its value low byte first.
    EXPECT_EQ(ToHex(buffer.GetData(), buffer.GetLength()), "01020304050607");
}

// A write past the reserved room is refused and reported to the caller; nothing is declared.
TEST(NetBuffer, WriteDoneBeyondTheReservedRoomIsRefused) {
    NetBuffer buffer(10);
    buffer.Append("\x01\x02", 2);
    // GetWritePointer reserves room; WriteDone then declares how many bytes were written there.
    buffer.GetWritePointer(4);
    // The room is all the spare capacity past the two held bytes.
    const int32_t room = buffer.GetCapacity() - buffer.GetLength();
    EXPECT_EQ(buffer.WriteDone(room + 1), -1);
    EXPECT_EQ(buffer.WriteDone(-1), -1);
    EXPECT_EQ(buffer.Append("x", -1), -1);
    // None of the three refused calls changed the length.
    EXPECT_EQ(buffer.GetLength(), 2);
    // A count that fits is accepted, and WriteDone returns the new length.
    EXPECT_EQ(buffer.WriteDone(room), 2 + room);
}

// One reader case: the read to run, its input bytes as hex, the value and read position expected
// after it, and the expected error text, or "" for none.
struct ReaderCase {
    const char* name;
    std::function<uint32_t(NetBuffer&)> read;
    const char* bytes;
    uint32_t value;
    int32_t taken;
    const char* error;
};

// The variable-length readers report running out of bytes with GetByte's text.
const char* const TooSmall = "NetBuffer::GetByte buffer too small!";

// Var15 is one byte up to 127; a set high bit adds a second byte worth 128 per unit, so 85 02 is 5
// + 2 * 128 = 261. Varint takes 7 bits per byte, low group first, up to five bytes: ff ff ff ff 0f
// is 0xFFFFFFFF. A fifth byte above 15 loses its upper bits and records an error: 1f keeps 0xF, so
// the value is still 0xFFFFFFFF, while 10 keeps 0, giving 0x0FFFFFFF.
const ReaderCase ReaderCases[] = {
    {"var15 short", [](NetBuffer& b) { return b.GetVar15(); }, "7f", 127, 1, ""},
    {"var15 long", [](NetBuffer& b) { return b.GetVar15(); }, "8502", 261, 2, ""},
    {"var15 cut", [](NetBuffer& b) { return b.GetVar15(); }, "85", 0, 0, TooSmall},
    {"varint one byte", [](NetBuffer& b) { return b.GetVarint(); }, "05", 5, 1, ""},
    {"varint largest", [](NetBuffer& b) { return b.GetVarint(); }, "ffffffff0f", 0xFFFFFFFF, 5, ""},
    {"varint fifth byte above 15", [](NetBuffer& b) { return b.GetVarint(); }, "ffffffff1f",
     0xFFFFFFFF, 5, "!(bits >= 28 && next > 15)"},
    {"varint fifth byte 16", [](NetBuffer& b) { return b.GetVarint(); }, "ffffffff10", 0x0FFFFFFF,
     5, "!(bits >= 28 && next > 15)"},
    {"varint sixth byte", [](NetBuffer& b) { return b.GetVarint(); }, "ffffffff8f01", 0x0FFFFFFF, 5,
     "bits < 28"},
    {"varint cut", [](NetBuffer& b) { return b.GetVarint(); }, "ff ff", 0, 0, TooSmall},
    {"stop-bit two bytes", [](NetBuffer& b) { return b.GetVarStop(); }, "0581", 133, 2, ""},
    {"stop-bit one byte", [](NetBuffer& b) { return b.GetVarStop(); }, "85", 5, 1, ""},
    {"stop-bit sixth group", [](NetBuffer& b) { return b.GetVarStop(); }, "000000000081", 0, 5,
     "bits < 32"},
    {"stop-bit cut", [](NetBuffer& b) { return b.GetVarStop(); }, "0505", 0, 0, TooSmall},
    {"u16", [](NetBuffer& b) { return b.GetU16(); }, "3412", 0x1234, 2, ""},
    {"u16 cut", [](NetBuffer& b) { return b.GetU16(); }, "34", 0, 0,
     "NetBuffer::GetU16 buffer too small!"},
    {"u32", [](NetBuffer& b) { return b.GetU32(); }, "78563412", 0x12345678, 4, ""},
    {"u32 cut", [](NetBuffer& b) { return b.GetU32(); }, "785634", 0, 0,
     "NetBuffer::GetU32 buffer too small!"},
    {"byte from nothing", [](NetBuffer& b) { return b.GetByte(); }, "", 0, 0, TooSmall},
};

// The stop-bit reader also takes low groups first but ends on a byte whose high bit is set: 05 81
// is 5 + 1 * 128 = 133. A cut read takes nothing (position 0), while the too-long varint and
// stop-bit numbers still take their five bytes and keep a partial value.
TEST(NetBuffer, Readers) {
    for (const ReaderCase& c : ReaderCases) {
        SCOPED_TRACE(c.name);
        NetBuffer buffer(64);
        Fill(buffer, c.bytes);
        EXPECT_EQ(c.read(buffer), c.value);
        EXPECT_EQ(buffer.GetReadPosition(), c.taken);
        EXPECT_EQ(buffer.GetError(), c.error);
    }
}

TEST(NetBuffer, ShortReadMovesNothingSoTheNextReaderStillSeesTheByte) {
    NetBuffer buffer(64);
    Fill(buffer, "2a");
    // GetU16 needs two bytes and finds one: it returns 0, marks the buffer failed and leaves the
    // position at 0.
    EXPECT_EQ(buffer.GetU16(), 0);
    EXPECT_TRUE(buffer.Failed());
    // The failure does not block later reads, and a successful read does not clear the recorded
    // error.
    EXPECT_EQ(buffer.GetByte(), 0x2a);
    EXPECT_EQ(buffer.GetError(), "NetBuffer::GetU16 buffer too small!");
}

TEST(NetBuffer, StringReaders) {
    NetBuffer buffer(64);
    // One byte counts the first string, two bytes (low first) the second, and a var15 the third.
    Fill(buffer, "03616263 0200e9ff 02 6869");
    EXPECT_EQ(buffer.GetString(), "abc");
    // The u16-counted bytes come back unchanged, with no character conversion.
    EXPECT_EQ(buffer.GetStringU16(), "\xe9\xff");
    EXPECT_EQ(buffer.GetStringVar(), "hi");
    EXPECT_FALSE(buffer.Failed());
}

TEST(NetBuffer, StringLongerThanTheDataIsRefusedWithoutMoving) {
    const struct {
        std::function<std::string(NetBuffer&)> read;
        const char* bytes;
        const char* error;
    } cases[] = {
        {[](NetBuffer& b) { return b.GetString(); }, "05616263",
         "NetBuffer::GetString buffer too small!"},
        {[](NetBuffer& b) { return b.GetStringU16(); }, "ff00616263",
         "NetBuffer::GetStringU16 buffer too small!"},
        {[](NetBuffer& b) { return b.GetStringVar(); }, "8001616263",
         "NetBuffer::GetStringVar buffer too small!"},
        {[](NetBuffer& b) { return b.GetStringU16(); }, "05",
         "NetBuffer::GetU16 buffer too small!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        NetBuffer buffer(64);
        Fill(buffer, c.bytes);
        EXPECT_EQ(c.read(buffer), "");
        // Even after its count was read, a refused string rewinds to where it began.
        EXPECT_EQ(buffer.GetReadPosition(), 0);
        EXPECT_EQ(buffer.GetError(), c.error);
    }
}

TEST(NetBuffer, ReadsStopAtTheEndOfTheOpenFrame) {
    NetBuffer buffer(64);
    Fill(buffer, "010283 0405");  // a 3-byte frame, then the next frame's bytes
    // The frame limits reads to the next three bytes, though two more are held.
    buffer.BeginFrame(3);
    EXPECT_EQ(buffer.GetU16(), 0x0201);
    // One byte is left in the frame, so the two-byte read fails although the buffer holds three.
    EXPECT_EQ(buffer.GetU16(), 0);
    EXPECT_EQ(buffer.GetStringU16(), "");
    EXPECT_EQ(buffer.GetVarint(), 0u);  // 83 needs the next byte, which is outside the frame
    EXPECT_TRUE(buffer.Failed());
    // The failed reads left the frame's last byte unread.
    EXPECT_EQ(buffer.GetRemaining(), 1);
    EXPECT_EQ(buffer.GetReadPosition(), 2);
    // EndFrame lifts the limit without skipping what the frame left, so 83 is read next, then the
    // next frame's 04 05.
    buffer.EndFrame();
    EXPECT_EQ(buffer.GetByte(), 0x83);
    EXPECT_EQ(buffer.GetU16(), 0x0504);
}

TEST(NetBuffer, ReadsLowerTheFrameRemainder) {
    NetBuffer buffer(64);
    Fill(buffer, "ffffffff0f 0581 0161");
    // The frame spans all 9 bytes: a 5-byte varint, a 2-byte stop-bit number and a 1-byte-counted
    // string of one byte.
    buffer.BeginFrame(9);
    buffer.GetVarint();
    // The varint took 5 of the 9 bytes.
    EXPECT_EQ(buffer.GetRemaining(), 4);
    buffer.GetVarStop();
    buffer.GetString();
    // 2 + 2 more bytes bring the remainder to exactly 0, with no failure.
    EXPECT_EQ(buffer.GetRemaining(), 0);
    EXPECT_FALSE(buffer.Failed());
}

TEST(NetBuffer, ConsumeDropsAtMostTheHeldBytesAndRewinds) {
    NetBuffer buffer(64);
    Fill(buffer, "010203");
    buffer.GetByte();
    // Dropping two of the three bytes leaves one, which Consume returns.
    EXPECT_EQ(buffer.Consume(2), 1);
    // The read position is rewound to the new front, not left past the dropped bytes.
    EXPECT_EQ(buffer.GetReadPosition(), 0);
    EXPECT_EQ(buffer.GetByte(), 3);
    // Asking to drop more than is held drops all and returns 0.
    EXPECT_EQ(buffer.Consume(10), 0);
}

}  // namespace
