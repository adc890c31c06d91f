/*
 * Walks the recordings file from its first byte, using each block's length word to hop to the next
 * block. The walk collects only blocks that are complete and fit in the file, and reports where
 * the last of them ends.
 */
#include "assets/recordingblocks.h"

#include "assets/recordfile.h"
#include "assets/spanreader.h"

std::vector<RecordingBlock> ListRecordingBlocks(FILE* file) {
    std::vector<RecordingBlock> blocks;
    if (_fseeki64(file, 0, SEEK_END) != 0) return blocks;
    const int64_t fileLength = _ftelli64(file);
    uint64_t offset = 0;
    std::vector<uint8_t> head;
    while (fileLength >= 0 && offset + 4 <= uint64_t(fileLength) &&
           ReadFileRange(file, offset, offset + 4, head)) {
        const uint32_t length = SpanReader(head).U32();
        // RecordingRecordsOffset is 32 + 4 + 190 × 150 × 4 = 114036. Any length below that, 0
        // included, ends the walk, and so does a block that would pass the file's end.
        if (length < RecordingRecordsOffset || offset + length > uint64_t(fileLength)) break;
        blocks.push_back({offset, length});
        offset += length;
    }
    return blocks;
}

uint64_t RecordingBlocksEnd(const std::vector<RecordingBlock>& blocks) {
    return blocks.empty() ? 0 : blocks.back().offset + blocks.back().length;
}
