// The quest messages of the game state: the progress values of many quests at once (op 198) and
// one quest's new stage (op 199), which the journal and the quest markers follow.
#include <algorithm>

#include "core/core.h"
#include "core/quests.h"
#include "net/protocol.h"
#include "windows/game/paneltop.h"

void Protocol::quest_progress() {
    const uint16_t count = inBuffer.GetU16();
    for (uint16_t i = 0; i < count && !inBuffer.Failed(); ++i) {
        const uint32_t key = inBuffer.GetU32();
        const uint32_t value = inBuffer.GetU32();
        if (!inBuffer.Failed()) core->SetQuestProgress(key, value);
    }
    core->ReloadQuests();
    core->UpdateQuestMarkers();
}

// A stage of 0 ends the quest. Any other stage selects the quest's own journal record for the
// next journal, and the status panel's journal button lights up unless the quest's progress
// towards its goal goes on.
void Protocol::quest_update() {
    const uint16_t id = inBuffer.GetU16();
    const uint16_t stage = inBuffer.GetU16();
    const uint32_t value = inBuffer.GetU32();
    if (inBuffer.Failed()) return;
    const auto progressOpen = [this, id] {
        const QuestRecord quest = core->FindQuest(id);
        return !quest.lines.empty() && quest.lines.back().ProgressOpen();
    };
    const bool wasOpen = progressOpen();
    const uint32_t key = uint32_t(stage) << 16 | id;
    core->SetQuestProgress(key, value);
    core->LoadQuest(key, value);
    core->UpdateQuestMarkers();
    if (stage == 0) return;

    const bool stillOpen = wasOpen && progressOpen();
    const auto own = std::find_if(core->quests.rbegin(), core->quests.rend(),
                                  [id](const QuestRecord& record) { return record.questId == id; });
    if (own != core->quests.rend()) {
        core->journalFilter = 0;
        core->journalSelection = own->title;
    }
    if (stillOpen) return;
    if (auto* status = dynamic_cast<Paneltop*>(core->paneltopWindow)) status->journalNew = 1;
}
