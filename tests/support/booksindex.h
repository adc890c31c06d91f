#pragma once
// The books index read into a test core, as the client reads it at start-up.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/recordfile.h"
#include "core/core.h"

// Reads data/Veltor.books of the working folder into the core's index; false when the file or
// its directory cannot be read.
inline bool ReadBooksIndex(Core& core) {
    FILE* file = fopen("data/Veltor.books", "rb");
    if (!file) return false;
    uint32_t revision = 0;
    std::vector<RecordEntry> entries;
    const bool read = ReadRecordDirectory(file, 2, revision, entries);
    fclose(file);
    for (const RecordEntry& entry : entries)
        core.books.push_back({uint16_t(entry.id), entry.offset, entry.end});
    return read;
}
