/*
 * Reads byte ranges of files into memory and parses the version and directory at the head of a
 * record file. Each function reports failure by returning false. Sizes and offsets are checked
 * before any seek or allocation, and a failed allocation is caught rather than thrown.
 * ReadRecordDirectory gives each entry its end from the next entry's offset, so callers can read
 * one record with ReadFileRange alone.
 */
#include "assets/recordfile.h"

#include <memory>
#include <new>

#include "assets/spanreader.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// On success the file is left at its start. The answer is -1 when a seek fails, so callers reject
// the file.
int64_t FileLength(FILE* file) {
    if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
    const int64_t length = _ftelli64(file);
    return _fseeki64(file, 0, SEEK_SET) == 0 ? length : -1;
}

}  // namespace

bool ReadRecordDirectory(FILE* file, uint32_t idSize, uint32_t& version,
                         std::vector<RecordEntry>& entries) {
    entries.clear();
    const int64_t length = FileLength(file);
    std::vector<uint8_t> head;
    // Offsets are stored as u32, so a longer file could hold bytes no offset can reach. A file
    // under 8 bytes has no room for the version and the count.
    if (length < 8 || length > int64_t(UINT32_MAX) || !ReadFileRange(file, 0, 8, head))
        return false;
    SpanReader header(head);
    version = header.U32();
    // The count is widened to 64 bits so entrySize * count cannot wrap; the most it can be is 8 ×
    // (2^32 − 1).
    const uint64_t count = header.U32();
    const uint64_t entrySize = idSize + 4;
    const uint64_t directoryEnd = 8 + entrySize * count;
    std::vector<uint8_t> directory;
    // Checked against the file length before reading, so a huge count fails here rather than in an
    // allocation.
    if (directoryEnd > uint64_t(length) || !ReadFileRange(file, 8, directoryEnd, directory))
        return false;

    SpanReader reader(directory);
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t id = idSize == 2 ? reader.U16() : reader.U32();
        const uint32_t offset = reader.U32();
        const uint32_t previous = entries.empty() ? uint32_t(directoryEnd) : entries.back().offset;
        // Equal offsets pass and give an empty record. Example: length 100, idSize 4, count 2
        // gives directoryEnd 24; offsets 24 and 60 give [24, 60) and [60, 100).
        if (offset < previous || offset > uint64_t(length)) return false;
        // A record's end is known only once the next entry is read; the last entry keeps the
        // file's length.
        if (!entries.empty()) entries.back().end = offset;
        entries.push_back({id, offset, uint32_t(length)});
    }
    return true;
}

bool ReadFileRange(FILE* file, uint64_t offset, uint64_t end, std::vector<uint8_t>& bytes) {
    // The offset must fit _fseeki64's signed argument, and the size must fit size_t.
    if (end < offset || end - offset > SIZE_MAX || offset > uint64_t(INT64_MAX) ||
        _fseeki64(file, int64_t(offset), SEEK_SET) != 0)
        return false;
    // A range too large to allocate gives false instead of an exception.
    try {
        bytes.resize(size_t(end - offset));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Opens the file afresh on each call, and the deleter closes it on return.
bool ReadFileRange(const char* path, uint32_t offset, uint32_t end, std::vector<uint8_t>& bytes) {
    File file(fopen(path, "rb"), fclose);
    return file && ReadFileRange(file.get(), offset, end, bytes);
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    File file(fopen(path, "rb"), fclose);
    if (!file) return false;
    const int64_t length = FileLength(file.get());
    return length >= 0 && ReadFileRange(file.get(), 0, uint64_t(length), bytes);
}
