/*
 * Look is a short-lived tooltip window for a title, text, attribute and bonus tables, and stat
 * requirements. The constructor lays it out at once through FormatItem. That step keeps only unmet
 * requirements, may copy the description into the Info chat channel, sizes the window and places
 * it beside the given point, flipping it left or up near the screen edge. Paint draws a rounded
 * translucent box and FormatProperties into a cached surface. Draw fades it in and out and sets
 * state 3 when time runs out; a click, a right click or Place sets state 2, which skips ahead to
 * the fade.
 */
#include "windows/dialogs/look.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "core/core.h"
#include "driver/gfxdriver.h"
#include "render/font.h"
#include "render/render.h"
#include "render/textsplit.h"
#include "windows/game/channel.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Widths and steps are pixels; the text is wrapped to the width minus Padding.
constexpr int32_t MinWidth = 120, Padding = 20, WideText = 200, LineStep = 12;
constexpr int32_t TitleOnlyHeight = 29, TextHeight = 41;
constexpr uint32_t Background = 0xA0000000, TitleColour = 0xE0FFFFFF, SeparatorColour = 0x60FFFFFF;
constexpr uint32_t LineColour = 0xC0E0E0E0, LabelColour = 0xC0FFFFFF, ValueColour = 0xC0FFFF00;
constexpr uint32_t GainColour = 0xC080F580, LossColour = 0xC0FF8080, UnmetColour = 0xA0FF8080;
// These are indexes into AttributeWords: 1 is Attack and 4 is Interval.
constexpr uint8_t AttackCode = 1, IntervalCode = 4;

const char* const AttributeWords[] = {"Volume",   "Attack", "Defense", "Armor",
                                      "Interval", "Weight", "Level",   "Nutrition"};
const char* const ManaTypeCooldown[] = {"Mana", "Type", "Cooldown"};
const char* const BonusWords[] = {"Strength",        "Dexterity",     "Wisdom",      "Melee",
                                  "Distance",        "Nature",        "Destructive", "Protective",
                                  "Support",         "Magic Defense", "Hit Chance",  "Move Speed",
                                  "Physical Defense"};
const char* const RequirementNames[] = {"Str ", "Dex ", "Wis "};

// Any minus sign marks a loss, so "-3" is drawn in the loss colour and "+3" in the gain colour.
bool IsLoss(const std::string& value) { return value.find('-') != std::string::npos; }

// The Info copy's label: the table's in lower case, "2H" kept; the cooldown has none.
std::string InfoAttributeLabel(uint8_t code, bool twoHanded) {
    if (code == Look::CooldownCode) return "";
    std::string label = Lower(Look::AttributeLabel(code, false));
    if (code == AttackCode && twoHanded) label += " 2H";
    return label;
}

// The attack per second: attack × 10 / interval rounded half away from zero, in tenths.
std::string PerSecond(double attack, double interval) {
    std::ostringstream out;
    // Attack 45 with interval 2 gives 45*10/2 = 225, which rounds to 225 and is divided back to
    // 22.5, giving "22.5 / s".
    out << float(std::round(attack * 10 / interval) / 10) << " / s";
    return out.str();
}

Channel* InfoChannelOf(Core* core) {
    auto* console = dynamic_cast<Console*>(core->consoleWindow);
    if (!console) return nullptr;
    // The second chatbox is preferred when present; otherwise the Info channel is looked up in the
    // main chatbox.
    Chatbox* chatbox = console->secondChatbox ? console->secondChatbox : console->mainChatbox;
    return chatbox ? chatbox->FindChannel(ChannelId::Info) : nullptr;
}

}  // namespace

Look::Look(Core* core, std::string title, std::string text, int32_t x, int32_t y, uint8_t hintStyle)
    : Look(core, std::move(title), std::move(text), {}, {}, {}, 0, x, y, hintStyle) {}

Look::Look(Core* core, std::string title, std::string text, std::vector<TextSegment> attributes,
           std::vector<TextSegment> bonuses, std::vector<Requirement> requirements,
           uint8_t twoHanded, int32_t x, int32_t y, uint8_t hintStyle)
    : Window(core),
      title(std::move(title)),
      text(std::move(text)),
      attributes(std::move(attributes)),
      bonuses(std::move(bonuses)),
      requirements(std::move(requirements)),
      twoHanded(twoHanded),
      hintStyle(hintStyle) {
    // The window is sized, placed and given a surface during construction.
    FormatItem(x, y);
}

std::string Look::AttributeLabel(uint8_t code, bool twoHanded) {
    // Codes 0 to 7 come from the word table, and code 1 with twoHanded reads "Attack 2H". Codes
    // from ManaCode read Mana, Type and Cooldown; every other code reads empty.
    if (code < std::size(AttributeWords))
        return std::string(AttributeWords[code]) + (code == AttackCode && twoHanded ? " 2H" : "");
    if (code >= ManaCode && code - ManaCode < int(std::size(ManaTypeCooldown)))
        return ManaTypeCooldown[code - ManaCode];
    return "";
}

std::string Look::BonusLabel(uint8_t code) {
    // Codes are 1-based: 1 is Strength and 13 is Physical Defense, while 0 and 14 or more read
    // empty.
    return code >= 1 && code <= std::size(BonusWords) ? BonusWords[code - 1] : "";
}

std::string Look::RequirementList() const {
    std::string list;
    for (const Requirement& requirement : requirements) {
        if (!list.empty()) list += ", ";
        // Attributes index RequirementNames, and FormatItem keeps only attributes 0 to 2. A
        // requirement of attribute 0 with value 15 reads "Str 15".
        list += RequirementNames[requirement.attribute] + std::to_string(requirement.value);
    }
    return list;
}

void Look::FormatItem(int32_t atX, int32_t atY) {
    ResetLayout();
    font = core->GetFont(FontId::Small);
    // A blank title takes the text, which leaves text empty. The guild row hint, built with an
    // empty title, becomes a title-only window.
    if (title.empty() || title == " ") title = std::exchange(text, "");
    // Every layout restarts the window's lifetime.
    lifetimeMs = DefaultLifetimeMs;
    const auto unmet = [this](const Requirement& requirement) {
        const std::vector<StatEntry>& stats = core->statTable;
        // The player's value is the first byte of that stat; a stat past the table's end counts as
        // 0.
        const uint8_t has = requirement.attribute < stats.size()
                                ? stats[requirement.attribute].bytes[0]
                                : uint8_t(0);
        // Only attributes 0 to 2 can be unmet; met requirements and any other attribute are
        // dropped.
        return requirement.attribute <= 2 && requirement.value > has;
    };
    requirements.erase(std::remove_if(requirements.begin(), requirements.end(),
                                      [&](const Requirement& r) { return !unmet(r); }),
                       requirements.end());
    // The copy runs before the title gets its red suffix, since CopyToInfo adds its own. It also
    // runs before layout, because it can rewrite the attack row.
    if (core->options.info) CopyToInfo();
    if (RequirementUnmet())
        title += MakeColorCode(255, 128, 128, 224) + "  (" + RequirementList() + ")";

    const auto measure = [this](const std::string& s) { return font ? font->MeasureText(s) : 0; };
    const bool tables = !attributes.empty() || !bonuses.empty();
    const int32_t t = measure(title) + Padding;
    // The base width is the title plus padding, raised to MinWidth unless the window is
    // title-only. A 60 px title gives t = 80, which becomes 120 with text and stays 80 without.
    const int32_t w0 = t > MinWidth || (text.empty() && !tables) ? t : MinWidth;
    int32_t w = w0, h = TitleOnlyHeight;
    lines.clear();
    if (!text.empty()) {
        const int32_t d = measure(text) + Padding;
        int32_t v;
        if ((!tables && !RequirementUnmet()) || hintStyle)
            v = d >= WideText ? WideText : (d > w0 || d > t) ? d : w0;
        else v = d >= WideText ? w0 + d / 10 : w0;
        w = std::max(v, t);
        if (font) lines = font->LayoutParagraph2(text, w - Padding);
        // From 200 px up, the window widens to the longest laid-out line, which can run past the
        // width it was laid out to.
        if (w >= WideText)
            for (const std::string& line : lines) w = std::max(w, measure(line) + Padding);
        // Three text lines give 41 + 3*12 = 77.
        h = TextHeight + LineStep * int32_t(lines.size());
    }
    for (const auto* table : {&attributes, &bonuses})
        if (!table->empty()) h += LineStep + LineStep * int32_t(table->size());

    // A window that would come within 5 px of the client's edge opens on the other side of the
    // point. At atX 700 with w 150 and a client 800 wide, 850 > 795, so x becomes 550.
    x = atX + w > int32_t(core->display.clientWidth) - 5 ? atX - w : atX;
    y = atY + h > int32_t(core->display.clientHeight) - 5 ? atY - h : atY;
    width = w;
    height = h;
    // The surface is made only after width and height are final.
    CreateSurface();
    name = title;
    typeId = TypeId;
    // The fade timeline in Draw counts from here.
    openedAt = core->frameTimeMs;
}

void Look::CopyToInfo() {
    Channel* channel = InfoChannelOf(core);
    if (!channel || !font) return;
    const bool unmet = RequirementUnmet();
    // With an unmet requirement every colour becomes the same faded red.
    const std::string r = MakeColorCode(255, 128, 128, 160);
    const std::string plain = unmet ? r : MakeColorCode(255, 255, 255, 192);
    const std::string yellow = unmet ? r : MakeColorCode(255, 255, 0, 192);
    const std::string gain = unmet ? r : MakeColorCode(128, 245, 128, 192);
    const std::string loss = unmet ? r : MakeColorCode(255, 128, 128, 192);
    const bool tables = !attributes.empty() || !bonuses.empty();

    std::string first = MakeColorCode(255, 255, 255, 224) + title;
    if (unmet) first += MakeColorCode(255, 128, 128, 224) + " (" + RequirementList() + ")";
    else if (tables || !text.empty()) first += ":";

    // Only when both options are on: the first attack row's value becomes attack per second, using
    // the last attack and interval rows. Because attributes itself is changed, the window's table
    // shows the per-second value too.
    if (core->options.itemaps && !attributes.empty()) {
        const TextSegment* attack = nullptr;
        const TextSegment* interval = nullptr;
        for (const TextSegment& row : attributes) {
            if (row.code == AttackCode) attack = &row;
            if (row.code == IntervalCode) interval = &row;
        }
        auto firstAttack =
            std::find_if(attributes.begin(), attributes.end(),
                         [](const TextSegment& row) { return row.code == AttackCode; });
        if (interval && firstAttack != attributes.end())
            firstAttack->value = PerSecond(std::strtod(attack->value.c_str(), nullptr),
                                           std::strtod(interval->value.c_str(), nullptr));
    }
    // Appends " label value" pairs separated by ", ". Bonus values take the gain or loss colour
    // and attribute values take yellow.
    const auto writeTable = [&](const std::vector<TextSegment>& rows, bool bonus) {
        first += " ";
        for (size_t i = 0; i < rows.size(); ++i) {
            const TextSegment& row = rows[i];
            if (i) first += plain + ", ";
            const std::string label =
                bonus ? Lower(BonusLabel(row.code)) : InfoAttributeLabel(row.code, twoHanded);
            first += plain + label + " " + (bonus ? (IsLoss(row.value) ? loss : gain) : yellow) +
                     row.value;
        }
    };
    if (!attributes.empty()) writeTable(attributes, false);
    if (!bonuses.empty()) {
        // A semicolon separates the attribute table from the bonus table.
        if (!attributes.empty()) first += plain + ";";
        writeTable(bonuses, true);
    }
    if (text.empty()) {
        // With tables, the chat line ends with a full stop, as in "Sword: attack 20, weight 30."
        if (tables) first += plain + ".";
        channel->AddSpeakerText("", first);
        return;
    }
    std::string carry = unmet ? r : MakeColorCode(224, 224, 224, 160);
    std::vector<std::string> textLines =
        font->WrapLines(text, int32_t(core->display.clientWidth), carry);
    // A chat line is one line already: the line feed it ended at goes.
    for (std::string& line : textLines)
        if (!line.empty() && line.back() == '\n') line.pop_back();
    if (textLines.size() == 1) {
        // A single text line joins the first chat line, in parentheses after tables. Longer text
        // follows the first line as separate chat lines.
        first += tables ? carry + " (" + textLines[0] + ")" : " " + textLines[0];
        channel->AddSpeakerText("", first);
        return;
    }
    channel->AddSpeakerText("", first);
    for (const std::string& line : textLines) channel->AddSpeakerText("", line);
}

// --- Painting and life ---------------------------------------------------------------------------

void Look::FormatProperties() {
    const bool unmet = RequirementUnmet();
    // The title is centred at y 9. Text adds a separator at 26 and rows from 33; without text the
    // tables start from 21.
    font->DrawTextCentered(width / 2, 9, title, TitleColour);
    int32_t rowY = 21;
    if (!text.empty()) {
        render->FillRect(10, 26, width - 20, 1, SeparatorColour);
        rowY = 33;
        for (const std::string& line : lines) {
            font->DrawText(10, rowY, line, unmet ? UnmetColour : LineColour);
            rowY += LineStep;
        }
    }
    const auto table = [&](const std::vector<TextSegment>& rows, bool bonus) {
        if (rows.empty()) return;
        // Each table opens 5 px below the rows above it with a separator, and its rows start 7 px
        // further down.
        rowY += 5;
        render->FillRect(10, rowY, width - 20, 1, SeparatorColour);
        rowY += 7;
        for (const TextSegment& row : rows) {
            const uint32_t value =
                bonus ? (IsLoss(row.value) ? LossColour : GainColour) : ValueColour;
            font->DrawText(10, rowY,
                           bonus ? BonusLabel(row.code) : AttributeLabel(row.code, twoHanded),
                           unmet ? UnmetColour : LabelColour);
            font->DrawTextRight(width - 10, rowY, row.value, unmet ? UnmetColour : value);
            rowY += LineStep;
        }
    };
    table(attributes, false);
    table(bonuses, true);
}

void Look::Paint() {
    PaintCached([this] {
        const int32_t w = width, h = height;
        // The four edges, four 2x2 corner dots and the middle do not overlap, so the translucent
        // colour stays even. The corners are left slightly rounded.
        for (const WindowRect& part :
             {WindowRect{3, 0, w - 6, 3}, WindowRect{0, 3, 3, h - 6},
              WindowRect{3, h - 3, w - 6, 3}, WindowRect{w - 3, 3, 3, h - 6},
              WindowRect{1, 1, 2, 2}, WindowRect{w - 3, 1, 2, 2}, WindowRect{1, h - 3, 2, 2},
              WindowRect{w - 3, h - 3, 2, 2}, WindowRect{3, 3, w - 6, h - 6}})
            render->FillRect(part.x, part.y, part.w, part.h, Background);
        if (font) FormatProperties();
    });
}

void Look::Draw() {
    const uint64_t now = core->frameTimeMs;
    const uint64_t fadeStart = openedAt + uint64_t(lifetimeMs - FadeMs);
    // Dismissed (state 2), or no longer the active window: the timeline jumps to the start of the
    // fade, so only FadeMs remain. A window already fading is left as it is.
    if ((state == 2 || core->activeWindow != this) && now < fadeStart)
        openedAt = now - uint64_t(lifetimeMs - FadeMs);
    const uint64_t end = openedAt + uint64_t(lifetimeMs);
    if (now >= end) {
        // State 3 marks a finished window, and nothing more is drawn.
        state = 3;
        return;
    }
    // Alpha rises one step per millisecond from opening and falls likewise before the end, capped
    // at 255. 100 ms after opening the alpha is 100.
    const uint64_t alpha = std::min<uint64_t>({255, now - openedAt, end - now});
    if (surface)
        GfxDriver::DrawTargetTinted(float(x), float(y), uint32_t(alpha) << 24 | 0xFFFFFF, surface);
}

// Draw sees state 2 and starts the fade-out.
void Look::Dismiss() { state = 2; }
void Look::OnMouseUp(int32_t, int32_t) { Dismiss(); }
void Look::OnRightClick(int32_t, int32_t) { Dismiss(); }
// A new placement, such as the screen being resized, fades the window out instead of moving it.
void Look::Place(int32_t, int32_t) { Dismiss(); }
// Submitting removes the window at once, without a fade.
void Look::OnSubmit() { core->RemoveWindow(this); }
