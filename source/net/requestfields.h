#pragma once
// The fields of a client request and the one way to build a request from them: the opcode byte,
// then each field written by its type, so that a sender's parameter types are its wire layout.
#include <cstdint>
#include <optional>
#include <string>

#include "net/networkmessage.h"
#include "world/position.h"

// A count written in the 15-bit form; larger counts are sent as the largest it holds.
struct Var15 {
    uint32_t value;
};

// An integer written in LEB128.
struct Varint {
    uint32_t value;
};

// A map tile's offset from the player's that leaves out the floor, for the requests whose tile
// lies on the player's floor.
struct PlanarOffset {
    TileOffset offset;
};

// An offset's axis as the wire holds it: modulo 256.
inline uint8_t OffsetByte(int32_t axis) { return uint8_t(axis); }

// Only these types are fields; any other integer type is refused at compile time rather than
// written with a width nobody chose.
template <typename T>
void AddField(NetworkMessage& message, const T& value) = delete;
inline void AddField(NetworkMessage& message, uint8_t value) { message.AddByte(value); }
inline void AddField(NetworkMessage& message, uint16_t value) { message.AddU16(value); }
inline void AddField(NetworkMessage& message, uint32_t value) { message.AddU32(value); }
inline void AddField(NetworkMessage& message, uint64_t value) { message.AddU64(value); }
inline void AddField(NetworkMessage& message, Var15 count) {
    message.AddVar15(uint16_t(count.value < 32767 ? count.value : 32767));
}
inline void AddField(NetworkMessage& message, Varint value) { message.AddVarint(value.value); }
inline void AddField(NetworkMessage& message, const std::string& text) { message.AddString(text); }
inline void AddField(NetworkMessage& message, const TileOffset& offset) {
    for (const int32_t axis : {offset.dx, offset.dy, offset.dz}) message.AddByte(OffsetByte(axis));
}
inline void AddField(NetworkMessage& message, PlanarOffset planar) {
    message.AddByte(OffsetByte(planar.offset.dx));
    message.AddByte(OffsetByte(planar.offset.dy));
}
// A field that only some requests of a kind carry.
template <typename T>
void AddField(NetworkMessage& message, const std::optional<T>& field) {
    if (field) AddField(message, *field);
}

template <typename... Fields>
NetworkMessage MakeRequest(uint8_t opcode, const Fields&... fields) {
    NetworkMessage message;
    message.AddByte(opcode);
    (AddField(message, fields), ...);
    return message;
}
