// The quest file data/Veltor.quests: its index, and its enciphered stage records deciphered into
// journal lines; the counts and markers the journal shows.
#include "core/quests.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/recordfile.h"
#include "assets/spanreader.h"
#include "assets/xtea.h"
#include "render/converttext.h"

namespace {

// The journal line of a deciphered stage record and the key of the record before it. False when
// a length runs past the record's end.
bool ParseStageRecord(const std::vector<uint8_t>& bytes, QuestLine& line,
                      uint8_t nextKey[XteaKeySize]) {
    SpanReader record(bytes);
    // The record opens with a copy of the key that deciphered it, already matched in
    // ReadStageRecord, so it is only skipped here.
    record.Bytes(XteaKeySize);
    const uint8_t* next = record.Bytes(XteaKeySize);
    // One byte is read for each element of values, in order.
    for (uint8_t& value : line.values) value = record.U8();
    line.title = record.Text(record.U8());
    line.text = record.Text(record.U16());
    const uint8_t markerCount = record.U8();
    // The loop stops at the first failed read, and the failure is reported once below.
    for (uint32_t n = 0; n < markerCount && !record.Failed(); ++n) {
        QuestMarker marker{};
        marker.x = record.U16();
        marker.y = record.U16();
        marker.floor = record.U8();
        marker.label = record.Text(record.U8());
        ConvertText(marker.label);
        line.markers.push_back(std::move(marker));
    }
    // This is checked before any text is converted or nextKey is written, so a damaged record
    // leaves nextKey as it was.
    if (record.Failed()) return false;
    ConvertText(line.title);
    ConvertText(line.text);
    memcpy(nextKey, next, XteaKeySize);
    return true;
}

}  // namespace

bool ReadQuestIndex(const std::vector<uint8_t>& bytes, uint32_t& revision,
                    std::vector<QuestIndexRecord>& index) {
    SpanReader file(bytes);
    revision = file.U32();
    const uint32_t count = file.U32();
    for (uint32_t n = 0; n < count && !file.Failed(); ++n) {
        QuestIndexRecord record{};
        record.groupId = file.U16();
        record.questId = file.U16();
        const uint16_t entryCount = file.U16();
        for (uint32_t e = 0; e < entryCount && !file.Failed(); ++e) {
            QuestStageEntry entry{};
            entry.stage = file.U16();
            entry.span = int8_t(file.U8());
            entry.offset = file.U32();
            record.entries.push_back(entry);
        }
        index.push_back(std::move(record));
    }
    // Record ends are kept as 32-bit offsets, so a larger file is refused.
    if (file.Failed() || file.Size() > UINT32_MAX) return false;
    uint32_t end = uint32_t(file.Size());
    // Walking backwards, each entry ends where the next one starts, and the last ends at the
    // file's end. For example, offsets 10 and 40 in a 100-byte file give ends 40 and 100. An
    // offset past the following start fails the whole index.
    for (auto record = index.rbegin(); record != index.rend(); ++record) {
        for (auto entry = record->entries.rbegin(); entry != record->entries.rend(); ++entry) {
            if (entry->offset > end) return false;
            entry->end = end;
            end = entry->offset;
        }
    }
    return true;
}

// The first word packs both ids; group 3 and quest 7 give 0x00030007.
void QuestStageKey(const QuestIndexRecord& record, uint16_t entryStage, uint32_t value,
                   uint8_t key[XteaKeySize]) {
    // The last word is the program's own, put together here each time a key is built.
    const uint32_t words[4] = {(uint32_t(record.groupId) << 16) + record.questId, entryStage, value,
                               (0x7C1Eu << 16) | 0x5B93u};
    XteaKeyFromWords(words, key);
}

StageRecord ReadStageRecord(FILE* file, const QuestStageEntry& entry,
                            const uint8_t key[XteaKeySize], QuestLine& line,
                            uint8_t nextKey[XteaKeySize]) {
    std::vector<uint8_t> bytes;
    // An unreadable range is Damaged. A record shorter than one key cannot hold its key copy, so
    // it counts as WrongKey.
    if (!ReadFileRange(file, entry.offset, entry.end, bytes)) return StageRecord::Damaged;
    if (bytes.size() < XteaKeySize) return StageRecord::WrongKey;
    Xtea cipher;
    cipher.SetKey(key);
    // Only whole 8-byte blocks are counted, size / 8 of them.
    cipher.Decrypt(bytes.data(), bytes.size() / 8);
    // A mismatch here means the key, built from the player's value, was wrong; it is not taken as
    // damage to the file.
    if (memcmp(bytes.data(), key, XteaKeySize) != 0) return StageRecord::WrongKey;
    return ParseStageRecord(bytes, line, nextKey) ? StageRecord::Read : StageRecord::Damaged;
}

QuestCount CountQuestStage(uint16_t stage, uint16_t entryStage, int8_t span) {
    const uint32_t goal = uint32_t(std::abs(int32_t(span)));
    // A stage at or below entryStage reaches 0, and reached never passes goal. With a negative
    // span the count shows what is left: span -5, stage 8 and entryStage 5 give reached 3, goal 5,
    // shown 2.
    const uint32_t reached = std::min<uint32_t>(stage > entryStage ? stage - entryStage : 0, goal);
    return {reached, goal, span < 0 ? goal - reached : reached};
}

void ReplaceCount(std::string& text, uint32_t count) {
    static const std::string mark = "{count}";
    const std::string number = std::to_string(count);
    // The search resumes after the inserted number. For example, count 12 turns "{count}/{count}"
    // into "12/12".
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + number.size()))
        text.replace(at, mark.size(), number);
}

std::vector<JournalMarker> JournalMarkers(const std::vector<QuestRecord>& quests) {
    std::vector<JournalMarker> markers;
    // Only each quest's latest line gives markers, tagged with the quest's 1-based position. A
    // quest with no lines is skipped but still uses up its number.
    for (size_t n = 0; n < quests.size(); ++n) {
        if (quests[n].lines.empty()) continue;
        for (const QuestMarker& marker : quests[n].lines.back().markers)
            markers.push_back({uint16_t(n + 1), marker});
    }
    return markers;
}
