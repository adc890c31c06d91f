/*
 * Starts a real Core over a temporary folder whose books file is built byte by byte, then checks
 * the books index it parses. Each entry keeps its id and offset. Its end is the next entry's
 * offset, or the file size for the last entry. GetBookRecord returns the first entry with a given
 * id. Start turns a failed start-up into the error box's title and text, so each damaged index can
 * be compared with one message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "support/packbytes.h"
#include "support/startup.h"

namespace {

// The books index is private to start-up; a second Core over the same folder reads it again.
class BooksIndex : public ::testing::Test {
protected:
    // core stays null when start-up fails, so deleting it is harmless. DrainMessages then empties
    // whatever start-up left queued.
    void TearDown() override {
        delete core;
        DrainMessages();
    }

    // Starts a Core with this books file: "" when it starts, else the error box's text.
    std::string Start(const std::vector<uint8_t>& books) {
        // The start-up data must be written before the books file and before the Core is built. A
        // start-up that fails throws ProgramExit. Start accepts that only with a nonzero code and
        // exactly one box, which it returns as "title: text".
        WriteStartupData(StartupDataVersions());
        WriteDataFile("Veltor.books", books);
        try {
            core = new Core(GetModuleHandleA(nullptr), SW_HIDE, 0);
        } catch (const ProgramExit& exit) {
            DiscardFailedStart();
            if (exit.code == 0 || fake.boxes.size() != 1) return "exit without one box";
            return fake.boxes[0].title + ": " + fake.boxes[0].text;
        }
        return "";
    }

    FakePlatform fake;
    TemporaryFolder folder;
    Core* core = nullptr;
};

// Packs the revision and the count, then one 6-byte entry per pair: a 16-bit id and a 32-bit
// offset. It then pads with zeros up to size, but never shortens. Three entries take 8 + 3 * 6 =
// 26 bytes, which is why the first book starts at 26.
std::vector<uint8_t> Books(uint32_t revision, uint32_t count,
                           const std::vector<std::pair<uint16_t, uint32_t>>& entries, size_t size) {
    PackBytes file;
    file.U32(revision).U32(count);
    for (const auto& [id, offset] : entries) file.U16(id).U32(offset);
    if (file.bytes.size() < size) file.Raw(std::vector<uint8_t>(size - file.bytes.size()));
    return file.bytes;
}

// With offsets 26, 40 and 40 in a 90-byte file, the ends are 40, 40 and 90. The second book, which
// starts where it ends, is empty. Id 5 appears twice, and lookup returns the first entry, at
// offset 26.
TEST_F(BooksIndex, EachBookEndsWhereTheNextBeginsAndTheLastAtTheEndOfTheFile) {
    ASSERT_EQ(Start(Books(1000, 3, {{5, 26}, {9, 40}, {5, 40}}, 90)), "");
    ASSERT_EQ(core->books.size(), 3u);
    EXPECT_EQ(core->books[0].id, 5);
    EXPECT_EQ(core->books[0].offset, 26u);
    EXPECT_EQ(core->books[0].end, 40u);
    EXPECT_EQ(core->books[1].end, 40u);  // an empty record
    EXPECT_EQ(core->books[2].end, 90u);
    EXPECT_EQ(core->dataVersion, 255u - 4 + 1000);  // the fixture's other files, and this one

    const BookIndexEntry* first = core->GetBookRecord(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->offset, 26u);  // the first of an id
    EXPECT_EQ(core->GetBookRecord(7), nullptr);
    EXPECT_TRUE(fake.boxes.empty());
}

// A count of 0 is valid even when padding follows it. Lookup then finds nothing, not even for id
// 0.
TEST_F(BooksIndex, AnEmptyIndexLeavesNoBooks) {
    ASSERT_EQ(Start(Books(2, 0, {}, 20)), "");
    EXPECT_TRUE(core->books.empty());
    EXPECT_EQ(core->GetBookRecord(0), nullptr);
}

// The first book starts right after the three-entry index, at byte 26. Each book is a multiple of
// 8 bytes long, and the last one ends exactly at the file size, measured with fseek and ftell.
TEST_F(BooksIndex, TheSampleBooksLieEndToEndInTheFile) {
    WriteStartupData(StartupDataVersions());
    CopyDataFile(VELTOR_SAMPLE_DATA "/Veltor.books", "Veltor.books");
    core = new Core(GetModuleHandleA(nullptr), SW_HIDE, 0);
    ASSERT_EQ(core->books.size(), 3u);
    uint32_t next = 8 + 6 * 3;
    for (const BookIndexEntry& book : core->books) {
        EXPECT_EQ(book.offset, next);
        EXPECT_EQ((book.end - book.offset) % 8, 0u);
        EXPECT_GE(book.end - book.offset, 24u);  // check block, counts and a title at least
        next = book.end;
    }
    FILE* file = fopen("data/Veltor.books", "rb");
    ASSERT_NE(file, nullptr);
    fseek(file, 0, SEEK_END);
    EXPECT_EQ(long(next), ftell(file));
    fclose(file);
    EXPECT_NE(core->GetBookRecord(7), nullptr);
}

struct DamagedBooks {
    const char* name;
    std::vector<uint8_t> bytes;
};

class DamagedBooksIndex : public BooksIndex, public ::testing::WithParamInterface<DamagedBooks> {};

TEST_P(DamagedBooksIndex, EndsStartUpWithTheLoadError) {
    EXPECT_EQ(Start(GetParam().bytes), "Veltor - Error: Failed to load \"Veltor.books\".");
}

// The five cases are built as follows. NoCount stops after the revision. MoreBooksThanTheFileHolds
// claims three entries where 20 bytes hold only two. HugeCount claims 0xFFFFFFFF entries in 14
// bytes. RecordPastTheEnd has an offset of 41 in a 40-byte file. RecordsGoingBackwards has offsets
// that fall from 30 to 20. All five must give the same load error.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBooksIndex,
    ::testing::Values(DamagedBooks{"NoCount", {1, 0, 0, 0}},
                      DamagedBooks{"MoreBooksThanTheFileHolds",
                                   Books(1, 3, {{1, 20}, {2, 20}}, 20)},
                      DamagedBooks{"HugeCount", Books(1, 0xFFFFFFFF, {{1, 14}}, 0)},
                      DamagedBooks{"RecordPastTheEnd", Books(1, 2, {{1, 20}, {2, 41}}, 40)},
                      DamagedBooks{"RecordsGoingBackwards", Books(1, 2, {{1, 30}, {2, 20}}, 40)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
