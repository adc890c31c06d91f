/*
 * Recording blocks are read from the recordings file into entries, each with a thumbnail image
 * that is freed when the entries are reloaded, one is deleted, or the object is destroyed. Load
 * reads each block's header through ReadEntry, then ShowEntries refills the list. DeleteRecording
 * reads the whole file, checks the entries still match it, writes it back without one block, then
 * updates the entries and the list. The constructor registers the object as the core's recordings
 * list.
 */
#include "net/renderer.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "assets/fileio.h"
#include "assets/recordfile.h"
#include "assets/recordingblocks.h"
#include "assets/spanreader.h"
#include "core/core.h"
#include "driver/gfxcore.h"
#include "windows/toolkit/list.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The header and thumbnail of a block as its entry.
RecordingEntry ReadEntry(FILE* file, const RecordingBlock& block) {
    // An unreadable header still gives an entry with the block's length, so the offsets of later
    // blocks still add up.
    RecordingEntry entry{block.length, 0, 0, nullptr, ""};
    std::vector<uint8_t> head;
    if (!ReadFileRange(file, block.offset, block.offset + RecordingRecordsOffset, head))
        return entry;
    SpanReader reader(head);
    reader.Bytes(16);  // length, 0, client version, data version
    // The first word is the low half: words 1 and 2 give 0x200000001.
    entry.startMs = uint64_t(reader.U32()) | uint64_t(reader.U32()) << 32;
    entry.stopMs = uint64_t(reader.U32()) | uint64_t(reader.U32()) << 32;
    if (reader.U32() == ThumbnailBytes)
        entry.thumbnail = GFX_CreateImage(ThumbnailWidth, ThumbnailHeight,
                                          reader.Bytes(ThumbnailBytes), ThumbnailWidth * 4, 0, 0);
    entry.name = RecordingName(entry.startMs, entry.stopMs);
    return entry;
}

// Whether the entries' blocks follow one another from the start of the bytes, each headed by its
// length.
bool EntriesMatch(const std::vector<RecordingEntry>& entries, const std::vector<uint8_t>& bytes) {
    // With lengths 100 and 50, the bytes must hold at least 150, with 100 heading offset 0 and 50
    // heading offset 100.
    uint64_t offset = 0;
    for (const RecordingEntry& entry : entries) {
        if (offset + entry.length > bytes.size()) return false;
        SpanReader head(bytes.data() + offset, 4);
        if (head.U32() != entry.length) return false;
        offset += entry.length;
    }
    return true;
}

}  // namespace

std::string RecordingName(uint64_t startMs, uint64_t stopMs) {
    const __time64_t start = __time64_t(startMs / 1000);
    std::tm parts{};
    if (_gmtime64_s(&parts, &start) != 0) return "?";
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &parts);
    // A stop before the start gives a zero duration. Start 0 and stop 125000 give "1970-01-01
    // 00:00:00 (2:05)".
    const uint64_t seconds = stopMs > startMs ? (stopMs - startMs) / 1000 : 0;
    char duration[32];
    std::snprintf(duration, sizeof duration, " (%llu:%02u)", (unsigned long long)(seconds / 60),
                  unsigned(seconds % 60));
    return std::string(date) + duration;
}

Renderer::Renderer(Core* core, List* list) : list(list), core(core) { core->recordingList = this; }

Renderer::~Renderer() {
    ReleaseEntries();
    // The pointer is cleared only if it still names this object, so a newer list's registration is
    // kept.
    if (core->recordingList == this) core->recordingList = nullptr;
}

void Renderer::ReleaseEntries() {
    for (RecordingEntry& entry : entries) GFX_DeleteImage(entry.thumbnail);
    entries.clear();
}

void Renderer::Load() {
    ReleaseEntries();
    // With no file there are no entries, and the list is emptied.
    File file(fopen(RecordingsPath, "rb"), fclose);
    if (file)
        for (const RecordingBlock& block : ListRecordingBlocks(file.get()))
            entries.push_back(ReadEntry(file.get(), block));
    ShowEntries(0);
}

void Renderer::DeleteRecording() {
    const int32_t selected = list ? list->selected : -1;
    if (selected < 0 || size_t(selected) >= entries.size()) return;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(RecordingsPath, bytes) || !EntriesMatch(entries, bytes)) return;

    uint64_t start = 0;
    // With lengths 100, 50 and 70 and the second selected, bytes 100 to 149 are dropped.
    for (int32_t i = 0; i < selected; ++i) start += entries[size_t(i)].length;
    const uint64_t end = start + entries[size_t(selected)].length;
    // What follows the listed blocks (a recording left unfinished) is kept as it is.
    const bool written = WriteFileReplacing(RecordingsPath, "wb", [&](FILE* file) {
        return fwrite(bytes.data(), 1, size_t(start), file) == start &&
               fwrite(bytes.data() + end, 1, size_t(bytes.size() - end), file) ==
                   bytes.size() - end;
    });
    if (!written) return;
    GFX_DeleteImage(entries[size_t(selected)].thumbnail);
    entries.erase(entries.begin() + selected);
    // The same index stays selected, or the new last one; an empty list gives -1, which selects
    // nothing.
    ShowEntries(selected < int32_t(entries.size()) ? selected : int32_t(entries.size()) - 1);
}

// The list is filled again rather than losing one line: its removal names lines by a byte.
void Renderer::ShowEntries(int32_t selection) {
    if (!list) return;
    list->Clear();
    for (const RecordingEntry& entry : entries) list->AddItem(entry.name);
    if (selection >= 0) list->Select(selection);
}
