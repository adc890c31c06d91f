// The recordings list: the entries it reads from data/Veltor.record, how far it follows the
// blocks, and deleting a recording, directly and as the yes/no box's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "assets/recordingblocks.h"
#include "core/core.h"
#include "driver/gfxcore.h"
#include "net/renderer.h"
#include "support/fakeplatform.h"
#include "support/startup.h"
#include "support/testcore.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/sure.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 2024-01-02 03:04:05 UTC.
const uint64_t Start = 1704164645000;

// Writes value into size bytes from index at, least significant byte first: Put(b, 0, 0x0102, 2)
// sets b[0] to 0x02 and b[1] to 0x01. Higher bytes of value past size are dropped, and at + size
// must lie inside bytes.
void Put(Bytes& bytes, size_t at, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// A stopped block of the given length (at least a header and thumbnail), its records filled
// with the tag byte, its thumbnail's first pixel the tag too.
Bytes Block(uint32_t length, uint8_t tag, uint64_t start = Start, uint64_t stop = Start + 83000) {
    // Every byte starts as the tag. The records after RecordingRecordsOffset stay tag-filled while
    // the header and thumbnail are overwritten below.
    Bytes block(length, tag);
    // The first field is the block's own length, the field the listing follows from block to
    // block. The fields at 4, 8 and 12 are fixed values.
    Put(block, 0, length, 4);
    Put(block, 4, 0, 4);
    Put(block, 8, 14, 4);
    Put(block, 12, 99, 4);
    // Start and stop times are in milliseconds. The default stop is 83000 ms later, 83 seconds,
    // which the list shows as (1:23).
    Put(block, 16, start, 8);
    Put(block, 24, stop, 8);
    Put(block, 32, ThumbnailBytes, 4);
    // Clears the thumbnail area from byte 36 up to the records. It then sets the first pixel to
    // the tag, so a test can tell which block an entry's thumbnail came from.
    std::fill(block.begin() + 36, block.begin() + RecordingRecordsOffset, 0);
    block[36] = tag;
    return block;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    // Concatenates in the given order: Join({a, b}) is a's bytes followed by b's.
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

void WriteRecordings(const Bytes& bytes) {
    FILE* file = fopen(RecordingsPath, "wb");
    // ASSERT_NE in a void helper only returns from the helper, so the test goes on with no file
    // written.
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

Bytes ReadRecordings() {
    Bytes bytes;
    FILE* file = fopen(RecordingsPath, "rb");
    if (!file) return {Bytes{0xEE}};  // missing: never what a test expects
    uint8_t chunk[65536];
    // fread returns 0 at the end of the file, which ends the loop. A file of any size is read up
    // to 65536 bytes at a time.
    while (size_t count = fread(chunk, 1, sizeof chunk, file))
        bytes.insert(bytes.end(), chunk, chunk + count);
    fclose(file);
    return bytes;
}

// Short and Long blocks carry 12 and 3000 bytes of records after the header and thumbnail.
const uint32_t Short = RecordingRecordsOffset + 12, Long = RecordingRecordsOffset + 3000;

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assertion fails if a data folder already exists here.
        ASSERT_TRUE(CreateDirectoryA("data", nullptr));
        core = MakeTestCore();
        // The list window is added to the core before any Renderer is made, since every Renderer
        // is built on it.
        list = new List(core.get(), nullptr, 0, 0, 200, 100);
        core->AddWindow(list);
    }

    std::unique_ptr<Renderer> Loaded() {
        auto renderer = std::make_unique<Renderer>(core.get(), list);
        // Load reads RecordingsPath and fills both renderer->entries and list->items.
        renderer->Load();
        return renderer;
    }

    std::vector<uint32_t> Lengths(const Renderer& renderer) {
        std::vector<uint32_t> lengths;
        // Only the lengths are compared, which is enough to tell Short and Long blocks apart.
        for (const RecordingEntry& entry : renderer.entries) lengths.push_back(entry.length);
        return lengths;
    }

    FakePlatform fake;
    TemporaryFolder folder;
    std::unique_ptr<Core> core;
    List* list = nullptr;
};

TEST_F(RendererTest, ListsEveryCompleteBlockWithItsThumbnailAndName) {
    // The second block starts 3600000 ms (one hour) after the first and lasts 1000 ms, listed as
    // (0:01).
    WriteRecordings(Join({Block(Short, 1), Block(Long, 2, Start + 3600000, Start + 3601000)}));
    auto renderer = Loaded();
    ASSERT_EQ(Lengths(*renderer), (std::vector<uint32_t>{Short, Long}));
    EXPECT_EQ(list->items, (std::vector<std::string>{"2024-01-02 03:04:05 (1:23)",
                                                     "2024-01-02 04:04:05 (0:01)"}));
    ASSERT_NE(renderer->entries[1].thumbnail, nullptr);
    EXPECT_EQ(GFX_ImagePixels(renderer->entries[1].thumbnail)[0], 2u);
    // A loaded renderer registers itself as the core's recording list and clears that on
    // destruction, which the yes/no box test relies on.
    EXPECT_EQ(core->recordingList, renderer.get());
    renderer.reset();
    EXPECT_EQ(core->recordingList, nullptr);
}

TEST_F(RendererTest, ListingStopsWhereTheBlocksCannotBeFollowed) {
    // Three blocks with a broken length field: 0, one byte more than the block itself, and 8,
    // which is less than a header.
    Bytes unfinished = Block(Long, 3);
    Put(unfinished, 0, 0, 4);
    Bytes pastTheEnd = Block(Long, 4);
    Put(pastTheEnd, 0, Long + 1, 4);
    Bytes tooShort = Block(Long, 5);
    Put(tooShort, 0, 8, 4);
    const struct {
        const char* name;
        Bytes file;
        size_t listed;
    } cases[] = {
        {"no file", {}, 0},
        {"length 0", Join({Block(Short, 1), unfinished, Block(Short, 2)}), 1},
        {"past the end", Join({Block(Short, 1), pastTheEnd}), 1},
        {"shorter than a header", Join({tooShort, Block(Short, 2)}), 0},
        {"a few bytes", {1, 2}, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The file is removed before each case, so the no-file case sees none and earlier cases
        // leave nothing behind.
        DeleteFileA(RecordingsPath);
        if (!test.file.empty()) WriteRecordings(test.file);
        auto renderer = Loaded();
        // Listing keeps the blocks before the first one it cannot follow. In "length 0" that is
        // only the first block, while "shorter than a header" stops before anything is listed.
        EXPECT_EQ(renderer->entries.size(), test.listed);
        EXPECT_EQ(list->items.size(), test.listed);
    }
}

TEST_F(RendererTest, DeletingTheOnlyEntryEmptiesTheFile) {
    WriteRecordings(Block(Short, 1));
    auto renderer = Loaded();
    // Deletion acts on the list's selected entry.
    list->Select(0);
    renderer->DeleteRecording();
    // The file is left empty but present, unlike the {0xEE} that ReadRecordings returns for a
    // missing file.
    EXPECT_EQ(ReadRecordings(), Bytes{});
    EXPECT_TRUE(renderer->entries.empty());
    EXPECT_TRUE(list->items.empty());
    renderer->DeleteRecording();  // nothing selected any more
    EXPECT_EQ(ReadRecordings(), Bytes{});
}

TEST_F(RendererTest, DeletingKeepsTheOtherBlocksInOrderAndWhatFollowsThem) {
    // The tail starts with a zero length field, so listing stops there and it is not an entry.
    // Deletion must still carry it over unchanged.
    const Bytes tail = {0, 0, 0, 0, 9, 9, 9};  // an unfinished recording
    WriteRecordings(Join({Block(Short, 1), Block(Long, 2), Block(Short, 3), tail}));
    auto renderer = Loaded();
    list->Select(1);
    renderer->DeleteRecording();
    EXPECT_EQ(ReadRecordings(), Join({Block(Short, 1), Block(Short, 3), tail}));
    EXPECT_EQ(Lengths(*renderer), (std::vector<uint32_t>{Short, Short}));
    EXPECT_EQ(list->items.size(), 2u);
    // The selection stays at index 1, which now holds the third block, tag 3.
    EXPECT_EQ(list->selected, 1);
    EXPECT_EQ(GFX_ImagePixels(renderer->entries[1].thumbnail)[0], 3u);
}

TEST_F(RendererTest, FileChangedSinceTheListingIsLeftAlone) {
    WriteRecordings(Join({Block(Short, 1), Block(Long, 2)}));
    auto renderer = Loaded();
    // Both files differ from the one listed. The first is shorter; the second has the same total
    // size as Short + Long but with the block lengths in the other order, so a check on size alone
    // would not catch it.
    const Bytes cases[] = {
        Block(Short, 1),                          // cut short: the second block is not all there
        Join({Block(Long, 1), Block(Short, 2)}),  // other blocks
    };
    for (const Bytes& changed : cases) {
        WriteRecordings(changed);
        list->Select(0);
        renderer->DeleteRecording();
        // The file is untouched and the listing keeps its two entries.
        EXPECT_EQ(ReadRecordings(), changed);
        EXPECT_EQ(renderer->entries.size(), 2u);
    }
}

TEST_F(RendererTest, YesOfTheDeleteQuestionDeletesTheSelectedRecording) {
    // Connects the Sure box's DeleteRecording answer to the core's recording list.
    core->RegisterBoxAnswers();
    WriteRecordings(Join({Block(Short, 1), Block(Long, 2)}));
    auto renderer = Loaded();
    list->Select(0);
    auto* box = new Sure(core.get(), "Delete", "Delete the recording?", Sure::DeleteRecording);
    core->AddWindow(box);
    // OnSubmit is the yes answer; with entry 0 selected, only the Long block is left.
    box->OnSubmit();
    EXPECT_EQ(ReadRecordings(), Block(Long, 2));
    // Without a recordings list the answer only closes the box.
    renderer.reset();
    // After the reset core->recordingList is null, so nothing is deleted even though an entry is
    // selected.
    list->Select(0);
    auto* second = new Sure(core.get(), "Delete", "Delete the recording?", Sure::DeleteRecording);
    core->AddWindow(second);
    second->OnSubmit();
    EXPECT_EQ(ReadRecordings(), Block(Long, 2));
}

}  // namespace
