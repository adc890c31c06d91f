// Examined items: the description record, its tooltip (op 163) or the server's refusal (op 164),
// and the party line telling what a member found in a container (op 166).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/core.h"
#include "net/protocol.h"
#include "render/converttext.h"
#include "render/font.h"
#include "render/textsplit.h"
#include "windows/dialogs/look.h"
#include "windows/game/channel.h"
#include "windows/game/console.h"

namespace {

// Flags of an item description.
constexpr uint8_t HasText = 1, HasAttributes = 2, HasBonuses = 4, HasRequirements = 8;
// An attribute entry of this code only marks the item two-handed.
constexpr uint8_t TwoHandedCode = 100;

// Returns "" for an empty name or one that starts with a digit, "an " when the first character is
// a lowercase vowel, and "a " otherwise. For example, "apple" gives "an ", "sword" gives "a " and
// "3 coins" gives "". look_text lowercases names before calling it.
std::string Article(const std::string& name) {
    if (name.empty() || std::isdigit(uint8_t(name[0]))) return "";
    return std::string("aeiou").find(name[0]) != std::string::npos ? "an " : "a ";
}

}  // namespace

// Reads the flags byte and the name, then only the sections whose flag bits are set, in a fixed
// order: text, attributes, bonuses, requirements. On a short message it returns whatever it has
// read so far, so each caller checks inBuffer.Failed() itself.
ItemDescription Protocol::ReadItemDescription() {
    ItemDescription item;
    const uint8_t flags = inBuffer.GetByte();
    item.name = inBuffer.GetString();
    // The placeholder is not passed through ConvertText.
    if (item.name.empty()) item.name = "<unknown item>";
    else ConvertText(item.name);
    if (flags & HasText) {
        item.text = inBuffer.GetString();
        ConvertText(item.text);
    }
    // Reads a count byte, then that many rows of a code byte and a string. It stops once the
    // buffer has failed, so a bad count cannot keep pushing rows.
    const auto readTable = [this](std::vector<TextSegment>& rows) {
        const uint8_t count = inBuffer.GetByte();
        for (uint8_t i = 0; i < count && !inBuffer.Failed(); ++i) {
            const uint8_t code = inBuffer.GetByte();
            rows.push_back({code, inBuffer.GetString()});
        }
    };
    if (flags & HasAttributes) {
        readTable(item.attributes);
        // Any row with code 100 sets twoHanded, and every such row is then removed so it never
        // shows as an attribute line.
        const auto marks = [](const TextSegment& row) { return row.code == TwoHandedCode; };
        item.twoHanded = std::any_of(item.attributes.begin(), item.attributes.end(), marks);
        item.attributes.erase(std::remove_if(item.attributes.begin(), item.attributes.end(), marks),
                              item.attributes.end());
    }
    if (flags & HasBonuses) readTable(item.bonuses);
    // The sort is stable, so rows sharing a code keep the server's order. For example, codes 3, 1,
    // 3' become 1, 3, 3'.
    const auto byCode = [](const TextSegment& a, const TextSegment& b) { return a.code < b.code; };
    std::stable_sort(item.attributes.begin(), item.attributes.end(), byCode);
    std::stable_sort(item.bonuses.begin(), item.bonuses.end(), byCode);
    // The requirements are a count byte followed by pairs of bytes: attribute, then value.
    if (flags & HasRequirements) {
        const uint8_t count = inBuffer.GetByte();
        for (uint8_t i = 0; i < count && !inBuffer.Failed(); ++i) {
            const uint8_t attribute = inBuffer.GetByte();
            item.requirements.push_back({attribute, inBuffer.GetByte()});
        }
    }
    return item;
}

// Each description answers the oldest pending look, and the window opens at that look's x and y.
// When the read fails or no look is waiting, nothing is shown and the queue stays as it is.
void Protocol::item_tooltip() {
    ItemDescription item = ReadItemDescription();
    if (inBuffer.Failed() || pendingLooks.empty()) return;
    const PendingLook at = pendingLooks.front();
    pendingLooks.pop_front();
    auto* look = new Look(core, item.name, item.text, item.attributes, item.bonuses,
                          item.requirements, item.twoHanded, at.x, at.y, 0);
    if (item.BareName()) look->lifetimeMs = Look::BareNameLifetimeMs;
    core->AddWindow(look);
}

// The whole message is read before anything is shown: the member id, the item count, the
// container's description and one description per item, of which only the lowercased names are
// kept. For names sword, shield and apple the line ends "bag contains a sword, shield and an
// apple."; with no names it ends "bag is empty.".
void Protocol::look_text() {
    const uint32_t memberId = inBuffer.GetU32();
    const uint8_t count = inBuffer.GetByte();
    const ItemDescription bag = ReadItemDescription();
    std::vector<std::string> names;
    for (uint8_t i = 0; i < count && !inBuffer.Failed(); ++i)
        names.push_back(Lower(ReadItemDescription().name));
    if (inBuffer.Failed()) return;
    auto* console = dynamic_cast<Console*>(core->consoleWindow);
    Channel* channel = console ? console->FindChannel(ChannelId::Party) : nullptr;
    if (!channel) return;
    // This colour is restored after each highlighted name and after the member's name.
    const std::string plain = MakeColorCode(224, 224, 224, 224);
    std::string line = MakeColorCode(170, 224, 170, 224) + "\x95 " +
                       MakeColorCode(255, 255, 255, 255) + core->FindPartyMember(memberId).name +
                       plain + ": " + Lower(bag.name) + " ";
    if (names.empty()) line += "is empty";
    else line += "contains ";
    for (size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        if (i) line += last ? " and " : ", ";
        // Only the first and the last name get an article.
        if (i == 0 || last) line += Article(names[i]);
        line += MakeColorCode(224, 224, 170, 224) + names[i] + plain;
    }
    channel->AppendLine(line + ".");
}

// Dropping the oldest pending look keeps later tooltips paired with the requests they answer.
void Protocol::look_refused() {
    if (!pendingLooks.empty()) pendingLooks.pop_front();
}
