// What the console does with its chat line: sending what was typed, the recalled lines and the
// cleaning and mangling of a line on its way out.
#include <algorithm>
#include <string>

#include "core/core.h"
#include "core/gamelists.h"
#include "core/platform.h"
#include "net/protocol.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/input.h"
#include "world/creature.h"
#include "world/notification.h"
#include "world/paragraphs.h"
#include "world/world.h"

namespace {

// Turns the typed chat line into what is sent. The raw line goes into a capped recall history, is
// cleaned of control bytes and extra spaces, and may be scrambled while the player is drunk. It is
// then routed by its first byte and the shown channel to a private-channel opening, a public talk,
// a private message or a privileged command. HistoryOlder and HistoryNewer walk the recall list
// through historyIndex, which counts back from the newest entry, 0 meaning the empty line.
constexpr char CommandMark = '!', PageMark = '#';
// A drunk player's words of direction turn into their opposites.
constexpr const char* Opposites[][2] = {
    {"left", "right"}, {"up", "down"}, {"north", "south"}, {"east", "west"}};
// Words of up to this length are never shuffled.
constexpr size_t ShortWord = 3;
// Each chance is a one-in-N draw on Random(): a hiccup needs at least five words and then comes
// one time in five, the closing love line one time in fifty.
constexpr int HiccupChance = 5, LoveChance = 50, MinWordsForHiccup = 5;

// The opposite of a word of direction, or null.
const char* OppositeOf(const std::string& word) {
    for (const auto& pair : Opposites) {
        if (word == pair[0]) return pair[1];
        if (word == pair[1]) return pair[0];
    }
    return nullptr;
}

// Swaps a word of direction, or shuffles the inner bytes of a longer word.
void MangleWord(std::string& text, size_t begin, size_t length) {
    if (const char* opposite = OppositeOf(text.substr(begin, length))) {
        text.replace(begin, length, opposite);
        return;
    }
    if (length <= ShortWord) return;
    // Only the bytes between the first and last are moved, so "drink" keeps its d and k and
    // shuffles "rin".
    const size_t inner = length - 2;
    for (size_t k = 0; k < inner; ++k) {
        const size_t from = begin + 1 + k;
        const char moved = text[from];
        text.erase(from, 1);
        // Each inner byte is taken out and put back at a random place inside the inner span, which
        // stays inner bytes wide, so the word's last byte never moves.
        text.insert(begin + 1 + size_t(Random()) % inner, 1, moved);
    }
}

}  // namespace

void Console::OnSubmit() {
    if (!chatLine) return;
    std::string text = chatLine->text;
    if (text.empty()) return;
    // The history keeps the line as typed, before cleaning, and skips it when it repeats the
    // newest entry.
    if (history.empty() || history.back() != text) history.push_back(text);
    if (history.size() > MaxHistory) history.erase(history.begin());
    // Submitting always returns recall to the empty line.
    historyIndex = 0;

    NormaliseText(text);
    Protocol* connection = core->activeConnection;
    Creature* player = core->player;
    if (text.empty()) {
        // Nothing to send.
    } else if (text[0] == PageMark) {
        // "#name" opens a private channel called name instead of sending anything; a bare "#" does
        // nothing.
        const std::string pageName = text.substr(1);
        if (!pageName.empty() && mainChatbox) {
            // A false result from OpenChannel is taken to mean that channel already exists.
            if (!mainChatbox->OpenChannel(ChannelId::Private, pageName, 1))
                core->AddNotification(NoteRefusal,
                                      "There is already a channel with " + pageName + ".");
        }
    } else {
        if (core->IsStatusActive(StatusDrunk)) DrunkFilter(text);
        Channel* current = ShownPage();
        if (current && !current->readOnly) {
            const uint32_t id = current->id;
            // A privileged player's "!" line on the console channel is run locally and not sent as
            // talk, though it is still shown.
            const bool command = id == ChannelId::Console && player && player->isPrivileged() &&
                                 text[0] == CommandMark;
            // Ids below Private are public channels sent by number; every other id is a private
            // channel addressed by its name.
            if (id < ChannelId::Private) {
                if (!command && connection) connection->SendTalk(uint8_t(id), text);
                const bool spoken = id == ChannelId::Main || id == ChannelId::Npc;
                if (spoken && player && core->world && core->world->paragraphs)
                    core->world->paragraphs->Add(text, player);
            } else if (connection) {
                connection->SendPrivateMessage(current->name, text);
            }
            ShowOwnLine(id, text);
            if (command) RunCommand(text);
        }
    }

    chatLine->Clear();
    // The typing state is cleared only when there is a player.
    if (!player) return;
    player->typing = 0;
    if (connection) connection->SendTyping(false);
}

void Console::ShowOwnLine(uint32_t channelId, const std::string& text) {
    if (!core->player || !mainChatbox) return;
    const std::string& speaker = core->player->name;
    if (channelId != ChannelId::Npc) {
        mainChatbox->AddSpeakerTextToCurrent(speaker, text);
    } else if (Channel* main = mainChatbox->FindChannel(ChannelId::Main)) {
        main->AddSpeakerText(speaker, text);
    }
}

std::string Console::HistoryOlder() {
    if (history.empty()) return "";
    // With three entries, successive presses give entries 2, 1 and 0, then stay on 0.
    historyIndex = std::min<int32_t>(int32_t(history.size()), historyIndex + 1);
    return history[history.size() - size_t(historyIndex)];
}

std::string Console::HistoryNewer() {
    if (history.empty()) return "";
    // From the newest entry (index 1) or from the empty line, going newer lands on the empty line
    // and returns empty text.
    if (historyIndex < 2) {
        historyIndex = 0;
        return "";
    }
    historyIndex = std::max(1, historyIndex - 1);
    return history[history.size() - size_t(historyIndex)];
}

void Console::NormaliseText(std::string& text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    const size_t first = text.find_first_not_of(' ');
    // A line of only spaces and control bytes becomes empty and is not sent.
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Each pass removes one byte of a double space, so a tab pair between words ends as a single
    // space.
    for (size_t pair = text.find("  "); pair != std::string::npos; pair = text.find("  "))
        text.erase(pair, 1);
}

void Console::DrunkFilter(std::string& text) {
    // Walked from the end, so that a changed word never moves the bytes still to be walked.
    int words = 0;
    size_t length = 0;
    // On "go left": t, f, e and l count up to length 4, the space at 2 closes "left" at begin 3;
    // then at index 0 the byte is no space, so the first word starts at 0 with length 2.
    for (size_t i = text.size(); i-- > 0;) {
        const bool last = i + 1 == text.size();
        if ((text[i] != ' ' && i != 0) || last) {
            ++length;
            continue;
        }
        ++words;
        size_t begin = i + 1;
        if (text[i] != ' ') {
            begin = i;
            ++length;
        }
        // Each word, the first included, is mangled on a coin toss.
        if (Random() % 2 == 0) MangleWord(text, begin, length);
        length = 0;
    }
    if (words >= MinWordsForHiccup && Random() % HiccupChance == 0) {
        // The target runs from 2 to words - 1: with five words it is 2, 3 or 4. The hiccup goes in
        // before that space, after word 2, 3 or 4, never after the first or last word.
        const int target = words - 1 - Random() % (words - 2);
        int spaces = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ' && ++spaces == target) {
                text.insert(i, " *hiccup*");
                // A line that gets a hiccup inside it never also gets the closing love line.
                return;
            }
        }
    }
    if (Random() % LoveChance == 0) text += " *hiccup* I love you!";
}
