/*
 * Shows the journal: the core's quest topics in a list control, filtered by category or finished
 * state, with the selected topic's lines drawn on the right page every frame. Rebuild copies the
 * topics, counts them for each filter and fills both the list and the parallel shown vector, so a
 * list index also indexes shown. Releasing the mouse on the filter box opens a menu of filters
 * with their counts. On closing, the filter and the selected title are written back to the core,
 * and Build restores both on the next opening.
 */
#include "windows/dialogs/questlog.h"

#include <algorithm>
#include <string>

#include "core/core.h"
#include "core/mouse.h"
#include "core/screen.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/game/action.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr int32_t WindowWidth = 630, WindowHeight = 504;
constexpr WindowRect ListRect = {38, 99, 235, 341};
// The same hue that the filter menu uses for a non-zero Unfinished count.
constexpr uint32_t UnfinishedColour = 0xC0E0A078, UnfinishedSelectedColour = 0xFFE0A078;
constexpr uint32_t LabelColour = 0xCEFFFFFF, White = 0xFFFFFFFF;
constexpr uint32_t HeadingColour = 0xE0FFFFFF, FilterHoverColour = 0x20FFFFFF;
constexpr int32_t IconSize = 16, MarkSize = 14, LineHeight = 12;
constexpr int32_t PageTextWidth = 300;
// The progress bar: a track between two caps and two bands of skin image 1, the caps and bands
// 4 pixels thick, the track filled from the left with the progress colour, the rest empty.
constexpr int32_t BarWidth = 270, BarEdge = 4, BarTrackHeight = 9;
// 2 * 4 + 9 = 17 pixels in all.
constexpr int32_t BarHeight = 2 * BarEdge + BarTrackHeight;
constexpr int32_t LeftCapSkinX = 233, RightCapSkinX = 246, BandSkinX = 237, BandSkinWidth = 9;
constexpr int32_t TopBandSkinY = 153, TrackSkinY = 157, BottomBandSkinY = 166;
constexpr int32_t FilledSkinX = 228, FilledSkinY = 191, FilledSkinWidth = 4;
constexpr int32_t EmptySkinX = 101, EmptySkinY = 142, EmptySkinWidth = 100;
constexpr uint32_t BarText = 0xE0FFFFFF, CompletedFill = 0x40000000;

const DialogDescriptor& Descriptor =
    Dialog::Register({"Journal", Questlog::TypeId, WindowWidth, WindowHeight, FontId::Text, 1, 1});

// The names of the filters, by number.
const char* const FilterNames[] = {"All topics",  "Quests",   "Treasures",
                                   "Discoveries", "Finished", "Unfinished"};

using namespace QuestState;

// The third value of a line holds the topic's category number.
uint32_t CategoryNumber(const QuestLine& entry) { return entry.values[2]; }
bool IsCompleted(uint32_t state) { return state == Completed || state == FinishedCompleted; }

// Bytes below 32 would break the settings file's line.
std::string PrintableOnly(const std::string& text) {
    std::string out;
    for (char c : text)
        if (uint8_t(c) >= 32) out += c;
    return out;
}

}  // namespace

Questlog::Questlog(Core* core) : Dialog(core, Descriptor) { Build(); }

void Questlog::Build() {
    Dialog::Build();
    // A saved filter out of range falls back to All topics.
    filter = uint8_t(core->journalFilter <= Unfinished ? core->journalFilter : AllTopics);
    HostList(new List(core, this, ListRect.x, ListRect.y, ListRect.w, ListRect.h));
    list->markColour = UnfinishedColour;
    list->markSelectedColour = UnfinishedSelectedColour;
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
    Rebuild();
    // When the restored filter shows nothing, the journal switches to All topics and rebuilds.
    Select();
    if (shown.empty()) SelectTab(AllTopics);
}

// The quest range is also given as 20 to 29, but a topic of category 25 is meant to count in no
// category (listed only under "All topics", "Finished" and "Unfinished"): the two readings
// conflict, and quests are read as 20 to 24, so 25 to 29 count nowhere.
uint8_t Questlog::CategoryOf(const QuestLine& last) {
    // For example, 15 is a discovery, 22 a quest and 33 a treasure.
    const uint32_t category = CategoryNumber(last);
    if (category >= 10 && category <= 19) return Discoveries;
    if (category >= 20 && category <= 24) return Quests;
    if (category >= 30 && category <= 39) return Treasures;
    return AllTopics;
}

bool Questlog::IsFinished(const QuestLine& last) {
    return last.State() == FinishedCompleted || last.State() == FinishedPlain;
}

// An index into the marker icon strip, chosen by category number; unlisted numbers use icon 0, the
// same as 17.
uint32_t Questlog::IconOf(const QuestLine& last) {
    switch (CategoryNumber(last)) {
        case 10: return 20;
        case 11: return 21;
        case 12: return 22;
        case 13:
        case 14: return 12;
        case 15: return 3;
        case 16: return 1;
        case 17: return 0;
        case 18: return 4;
        case 19: return 5;
        case 20:
        case 21: return 7;
        case 22: return 15;
        case 23: return 8;
        case 24:
        case 36: return 14;
        case 30: return 24;
        case 31:
        case 33: return 6;
        case 32: return 23;
        case 34: return 10;
        case 35: return 18;
        default: return 0;
    }
}

// A goal of 0 fills nothing and counts 0 %.
std::string Questlog::ProgressText(const QuestLine& entry) {
    // The percent is computed in 64 bits so count * 100 cannot overflow; count 3 of span 8 reads
    // "37 %".
    if (entry.State() == CountOfGoal)
        return std::to_string(entry.count) + " / " + std::to_string(entry.span);
    const uint64_t percent = entry.span ? uint64_t(entry.count) * 100 / entry.span : 0;
    return std::to_string(percent) + " %";
}

// Count 3 of span 8 fills 3 * 270 / 8 = 101 pixels; a count above the span is capped at the full
// bar.
int32_t Questlog::ProgressFill(const QuestLine& entry) {
    if (!entry.span) return 0;
    return int32_t(std::min<uint64_t>(BarWidth, uint64_t(entry.count) * BarWidth / entry.span));
}

void Questlog::Rebuild() {
    // Rebuild only appends to the list, so callers start with it empty: Build hosts a new list and
    // SelectTab clears it first.
    shown.clear();
    questCount = discoveryCount = treasureCount = finishedCount = unfinishedCount = 0;
    topics = core->quests;
    for (const QuestRecord& topic : topics) {
        // A topic without lines is skipped here but still counts in totalCount, and so counts as
        // unfinished below.
        if (topic.lines.empty()) continue;
        const QuestLine& last = topic.lines.back();
        const uint8_t category = CategoryOf(last);
        if (category == Discoveries) ++discoveryCount;
        if (category == Quests) ++questCount;
        if (category == Treasures) ++treasureCount;
        const bool finished = IsFinished(last);
        if (finished) ++finishedCount;
        // A topic of no category passes only All topics, Finished and Unfinished; a finished quest
        // passes All topics, Quests and Finished.
        const bool passes = filter == AllTopics || (category != AllTopics && filter == category) ||
                            (filter == Finished && finished) || (filter == Unfinished && !finished);
        if (!passes) continue;
        // Value 0 for finished and 1 for unfinished, so only unfinished rows get the list's mark
        // colours.
        list->AddItemValue(topic.title, finished ? 0 : 1);
        shown.push_back(topic);
    }
    // The counts cover every topic whatever the filter, so the menu's hints do not change with the
    // current filter.
    totalCount = int32_t(topics.size());
    unfinishedCount = totalCount - finishedCount;
}

void Questlog::Select() {
    // Looks for the saved title among the list rows; if it is not there, index totalCount - 1 is
    // chosen.
    const auto found = std::find(list->items.begin(), list->items.end(), core->journalSelection);
    list->Select(found != list->items.end() ? int32_t(found - list->items.begin())
                                            : totalCount - 1);
}

void Questlog::SelectTab(uint8_t index) {
    filter = index <= Unfinished ? index : AllTopics;
    list->Clear();
    Rebuild();
    Select();
    // Both the list and the dialog are flagged dirty so the new rows and the new filter name are
    // repainted.
    list->dirty = 1;
    dirty = 1;
    Refresh();
}

bool Questlog::OverFilterBox(int32_t mx, int32_t my) const {
    // filterBox is relative to the window, hence the shift by x and y.
    return filterBox.Contains(mx - x, my - y);
}

void Questlog::OnMouseUp(int32_t mx, int32_t my) {
    // The base handles the release first; the menu opens only when the release lands over the box.
    Window::OnMouseUp(mx, my);
    if (!OverFilterBox(mx, my)) return;
    // Entry codes are ActionCode::AllTopics plus the filter number, so "All topics" uses the base
    // code itself, and the separators use code 0.
    auto* menu = new Action(core, this, "", 0);
    menu->AddEntryWithHint(ActionCode::AllTopics + Quests, "Quests", std::to_string(questCount));
    menu->AddEntryWithHint(ActionCode::AllTopics + Treasures, "Treasures",
                           std::to_string(treasureCount));
    menu->AddEntryWithHint(ActionCode::AllTopics + Discoveries, "Discoveries",
                           std::to_string(discoveryCount));
    menu->AddEntry(0, "-");
    menu->AddEntryWithHint(ActionCode::AllTopics + Finished, "Finished",
                           std::to_string(finishedCount));
    const std::string unfinished = std::to_string(unfinishedCount);
    menu->AddEntryWithHint(ActionCode::AllTopics + Unfinished, "Unfinished",
                           unfinishedCount >= 1 ? MakeColorCode(0xE0, 0xA0, 0x78, 0xFF) + unfinished
                                                : unfinished);
    menu->AddEntry(0, "-");
    menu->AddEntryWithHint(ActionCode::AllTopics, "All topics", std::to_string(totalCount));
    menu->Open(mx, my);
    core->AddWindow(menu);
}

std::string Questlog::SelectedTitle() const {
    const int32_t index = list->selected;
    // Empty when nothing valid is selected.
    if (index < 0 || size_t(index) >= list->items.size()) return "";
    return list->items[size_t(index)];
}

void Questlog::OnSubmit() {
    // With an empty view, the saved filter and selection are kept instead of being overwritten.
    if (!shown.empty()) {
        core->journalFilter = filter;
        core->journalSelection = PrintableOnly(SelectedTitle());
    }
    core->RemoveWindow(this);
}

void Questlog::OnCommand(Button* button) {
    // Close and ok both go through OnSubmit, so both save the filter and selection.
    if (button->id == ButtonId::Close || button->id == ButtonId::Ok) OnSubmit();
}

void Questlog::PaintContent() {
    PaintBoxBackground();
    render->DrawFrame1(filterBox.x, filterBox.y, filterBox.w, filterBox.h);
    if (!font) return;
    font->DrawText(43, 66, "Show", LabelColour);
    font->DrawText(92, 66, FilterNames[filter <= Unfinished ? filter : AllTopics], White);
}

void Questlog::DrawLive() {
    DrawPage();
    const Mouse* mouse = core->GetMouse();
    // Drawn live so the hover highlight follows the mouse without repainting the cache.
    if (mouse && OverFilterBox(mouse->x, mouse->y))
        render->DrawRect(x + filterBox.x, y + filterBox.y, filterBox.w, filterBox.h,
                         FilterHoverColour);
}

void Questlog::DrawPage() {
    if (!list || shown.empty()) return;
    const int32_t index = list->selected;
    if (index < 0 || size_t(index) >= shown.size()) return;
    // Writes the selection into the core on every frame, so the core holds the current title even
    // without OnSubmit.
    core->journalSelection = PrintableOnly(SelectedTitle());
    const QuestRecord& topic = shown[size_t(index)];
    if (topic.lines.empty()) return;
    // The icon comes from the category of the topic's last line.
    render->DrawSkinPart(x + 290, y + 62, int32_t(IconOf(topic.lines.back())) * IconSize, 0,
                         IconSize, IconSize, SkinMarkerIconsImage);
    if (Font* heading = core->GetFont(FontId::Title))
        heading->DrawText(x + 305, y + 51, topic.title, HeadingColour);
    // Only the last line of an unfinished topic can get the current mark.
    const bool unfinished = !IsFinished(topic.lines.back());
    int32_t top = y + 104;
    for (size_t i = 0; i < topic.lines.size(); ++i) {
        const bool last = i + 1 == topic.lines.size();
        // DrawEntry returns where the next line starts, so the lines stack downwards.
        top = DrawEntry(topic.lines[i], last && unfinished, top);
    }
}

// Draws one line of the topic at top and returns the top for the next line. Completed lines get a
// framed, shaded box, and greyed ones get nothing at their left. Any other line gets a mark at its
// left, which takes a different skin x when it is current and its state is not NoCurrentMark.
int32_t Questlog::DrawEntry(const QuestLine& entry, bool current, int32_t top) {
    const int32_t x0 = x + 313;
    const uint32_t state = entry.State();
    std::string text = entry.text;
    // Turns each literal two-character "\n" into a newline; the search goes on just past the
    // inserted character.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    if (IsCompleted(state)) text = MakeColorCode(0xFF, 0xC0, 0x60, 0xB4) + text;
    if (state == Greyed) text = MakeColorCode(0xE0, 0xE0, 0xE0, 0xA0) + text;
    // Without a font no lines are laid out, textHeight is 0 and the text loop below draws nothing.
    const std::vector<std::string> lines =
        font ? font->LayoutParagraph2(text, PageTextWidth) : std::vector<std::string>{};
    const int32_t textHeight = int32_t(lines.size()) * LineHeight;
    if (IsCompleted(state)) {
        render->DrawBox(x0 - 22, top - 12, 310, textHeight + 24, 0);
        render->FillRect(x0 - 22, top - 12, 310, textHeight + 24, CompletedFill);
    } else if (state != Greyed) {
        const bool mark = current && state != NoCurrentMark;
        render->DrawSkinPart(x0 - 22, top - 3, mark ? 65 : 79, 236, MarkSize, MarkSize,
                             SkinAtlasId);
    }
    for (size_t i = 0; i < lines.size(); ++i)
        font->DrawTextSmileys(x0, top + int32_t(i) * LineHeight, lines[i]);
    int32_t next = top + textHeight;
    // With two text lines the result is top + 24 + 17 + 24 = top + 65.
    if (state == Percent || state == CountOfGoal) {
        DrawProgressBar(x0, next + 2, ProgressFill(entry));
        if (font) font->DrawTextCentered(x0 + 136, next + 5, ProgressText(entry), BarText);
        return next + BarHeight + 2 * LineHeight;
    }
    // Completed lines are followed by a double gap, the others by one line.
    return next + (IsCompleted(state) ? 2 * LineHeight : LineHeight);
}

// Caps sit outside the 270-pixel span, at left - 4 and at left + 270. The bands fill rows 0-3 and
// 13-16 and the track rows 4-12. With fill 101, the filled tile covers pixels 0-100 and the empty
// tile the remaining 169.
void Questlog::DrawProgressBar(int32_t left, int32_t top, int32_t fill) {
    const int32_t track = top + BarEdge, bottom = track + BarTrackHeight;
    for (const int32_t capSkinX : {LeftCapSkinX, RightCapSkinX}) {
        const int32_t at = capSkinX == LeftCapSkinX ? left - BarEdge : left + BarWidth;
        render->DrawSkinPart(at, top, capSkinX, TopBandSkinY, BarEdge, BarEdge, SkinAtlasId);
        render->DrawSkinPart(at, track, capSkinX, TrackSkinY, BarEdge, BarTrackHeight, SkinAtlasId);
        render->DrawSkinPart(at, bottom, capSkinX, BottomBandSkinY, BarEdge, BarEdge, SkinAtlasId);
    }
    render->DrawSkinPartTiled(left, top, BarWidth, BarEdge, 0, 0, BandSkinX, TopBandSkinY,
                              BandSkinWidth, BarEdge, SkinAtlasId);
    render->DrawSkinPartTiled(left, bottom, BarWidth, BarEdge, 0, 0, BandSkinX, BottomBandSkinY,
                              BandSkinWidth, BarEdge, SkinAtlasId);
    if (fill > 0)
        render->DrawSkinPartTiled(left, track, fill, BarTrackHeight, 0, 0, FilledSkinX, FilledSkinY,
                                  FilledSkinWidth, BarTrackHeight, SkinAtlasId);
    if (fill < BarWidth)
        render->DrawSkinPartTiled(left + fill, track, BarWidth - fill, BarTrackHeight, 0, 0,
                                  EmptySkinX, EmptySkinY, EmptySkinWidth, BarTrackHeight,
                                  SkinAtlasId);
}
