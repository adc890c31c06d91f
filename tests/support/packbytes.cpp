/*
 * Little-endian byte building and data-file helpers for tests. PackBytes appends each value low
 * byte first and returns itself so that calls chain. PatternBytes makes repeatable filler bytes
 * from a seed, and the file helpers write under the working folder's data directory.
 */
#include "support/packbytes.h"

#include <cstdio>
#include <filesystem>

PackBytes& PackBytes::U8(uint8_t value) {
    bytes.push_back(value);
    return *this;
}

PackBytes& PackBytes::U16(uint16_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
    return *this;
}

PackBytes& PackBytes::U32(uint32_t value) {
    // Two 16-bit halves, low first: 0x11223344 becomes 44 33 22 11.
    return U16(uint16_t(value)).U16(uint16_t(value >> 16));
}

PackBytes& PackBytes::Raw(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

std::vector<uint8_t> PatternBytes(size_t n, uint32_t seed) {
    std::vector<uint8_t> block(n);
    // Each byte takes bits 16..23 of a linear congruential step, so the same seed and length
    // always give the same bytes.
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& byte : block) {
        state = state * 1103515245u + 12345u;
        byte = uint8_t(state >> 16);
    }
    return block;
}

void WriteDataFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories("data");
    FILE* file = fopen(("data/" + name).c_str(), "wb");
    // A file that can't be opened is skipped silently; an empty vector still leaves an empty file.
    if (!file) return;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void CopyDataFile(const std::string& from, const std::string& name) {
    std::filesystem::create_directories("data");
    // The MinGW standard library refuses to overwrite an existing file even when told to, so the
    // copy an earlier test left goes first.
    std::filesystem::remove("data/" + name);
    std::filesystem::copy_file(from, "data/" + name);
}
