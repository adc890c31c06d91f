/*
 * Runs the guide window. Each open builds the English and Portuguese guides: each is a page list
 * of titles plus a vector of page bodies, kept in step and keyed by language index. It then shows
 * the language that matches the core's setting. Selecting an item marks the window dirty, and the
 * link buttons are shown only on the first page. The language box opens a menu of the language
 * names. Each paint lays the selected body out again into `lines`, carrying the colour in force
 * across breaks, and places two pages' pictures relative to that layout.
 */
#include "windows/guide/help.h"

#include <algorithm>

#include "core/core.h"
#include "driver/gfxcore.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/game/action.h"
#include "windows/game/chatbox.h"
#include "windows/game/console.h"
#include "windows/toolkit/button.h"
#include "windows/toolkit/list.h"
#include "windows/toolkit/weblink.h"
#include "windows/toolkit/windowtypes.h"
#include "world/creature.h"

namespace {

constexpr uint32_t LabelColour = 0xCEFFFFFF, White = 0xFFFFFFFF;
constexpr int32_t LanguageBoxX = 103, LanguageBoxY = 57, LanguageBoxW = 120, LanguageBoxH = 26;
// The box's last pixels do not open the menu.
constexpr int32_t LanguageHotWidth = 110;
constexpr int32_t PageX = 249, PageY = 63, PageLineHeight = 12;
constexpr int32_t LinkButtonX = 248;
// The second page's pictures stand in the blank lines its text leaves after the key lists, 10
// pixels into the first of them: they move down with the lists when long key names wrap.
constexpr int32_t MovementPicturesInset = 10;
// Page indexes count the AddPage calls of a language, and the same two constants serve both
// languages.
constexpr size_t MovementPage = 1, ChannelsPage = 5;
constexpr char HelpChannel[] = "Help";

// A line of the page that holds no text: only colour escapes (five bytes from a 0) and its line
// end.
bool IsBlankLine(const std::string& line) {
    // Example: a line of one escape and a line feed is six bytes; `at` stops at 5, the line feed,
    // so it counts as blank. An empty string fails, because 0 + 1 is not 0.
    size_t at = 0;
    while (at < line.size() && line[at] == 0) at += 5;
    return at + 1 == line.size() && line[at] == '\n';
}

const DialogDescriptor& Descriptor =
    Dialog::Register({"Guide on how to play Veltor", Help::TypeId, 600, 595, FontId::Text, 1, 1});

}  // namespace

Help::Help(Core* core) : Dialog(core, Descriptor) { Build(); }

Help::~Help() {
    // Each page list was made with new in BeginLanguage and is freed here. `list` pointed at one
    // of them, so it is cleared rather than left dangling.
    for (List* pageListOfLanguage : pageLists) delete pageListOfLanguage;
    list = nullptr;
}

void Help::Build() {
    // Cleared first so that SetLanguage and PaintContent, which check it, do nothing until OnOpen
    // picks a list.
    pageList = nullptr;
    Dialog::Build();
    listRect = {38, 99, 185, 432};
    AddPushButton(width - 66, height - 28, ButtonId::Ok, "ok");
    AddCloseButton();
    AddPushButton(LinkButtonX, 227, HelpChannelButton, "help");
    AddPushButton(LinkButtonX, 311, WikiButton, "wiki");
    AddPushButton(LinkButtonX, 371, ButtonId::Discord, "discord");
}

void Help::OnOpen() {
    BuildEnglishGuide();
    BuildPortugueseGuide();
    // BeginLanguage left the index on the last language built. It falls back to 0 when no name
    // matches the setting, and with duplicate names the last match wins.
    languageIndex = 0;
    for (size_t i = 0; i < languageNames.size(); ++i)
        if (languageNames[i] == core->language) languageIndex = uint8_t(i);
    pageList = list = pageLists[languageIndex];
    // The link buttons belong to the first page, so their visibility follows the restored
    // selection.
    ShowLinkButtons(pageList->selected == 0);
    dirty = 1;
}

void Help::BeginLanguage(const std::string& languageName) {
    languageNames.push_back(languageName);
    languageIndex = uint8_t(languageNames.size() - 1);
    pageList = new List(core, this, listRect.x, listRect.y, listRect.w, listRect.h);
    pageLists.push_back(pageList);
    // Touching the map creates an empty body vector, so a language with no pages still has an
    // entry for PaintContent to find.
    pageBodies[languageIndex];
}

void Help::AddPage(const std::string& title, const std::string& body) {
    // Title and body are appended together, so list item i and pageBodies[languageIndex][i] are
    // the same page. BeginLanguage must come first, because pageList is null before it.
    pageList->AddItem(title);
    pageBodies[languageIndex].push_back(body);
}

std::string Help::PlayerName() const { return core->player ? core->player->GetName() : "newcomer"; }

void Help::SetLanguage(uint8_t index) {
    if (index >= pageLists.size() || !pageList) return;
    // The page index is read from the old list and selected in the new one. On page 3 of the first
    // language, choosing index 1 shows page 3 of the second.
    const int32_t page = pageList->selected;
    languageIndex = index;
    pageList = list = pageLists[index];
    pageList->Select(page);
    core->language = languageNames[index];
    dirty = 1;
}

void Help::OnListSelect(int32_t index) {
    dirty = 1;
    ShowLinkButtons(index == 0);
}

void Help::ShowLinkButtons(bool shown) {
    for (uint32_t id : {HelpChannelButton, WikiButton, ButtonId::Discord})
        if (Button* button = FindButton(id)) button->visible = shown;
}

void Help::OnMouseUp(int32_t mx, int32_t my) {
    Window::OnMouseUp(mx, my);
    // Screen coordinates are taken relative to the window origin. The hot area spans window x 103
    // to 212 and y 57 to 82.
    if (mx < x + LanguageBoxX || mx >= x + LanguageBoxX + LanguageHotWidth ||
        my < y + LanguageBoxY || my >= y + LanguageBoxY + LanguageBoxH)
        return;
    auto* menu = new Action(core, this, "", 0);
    for (const std::string& languageName : languageNames)
        menu->AddEntry(ActionCode::GuideLanguage, languageName);
    menu->Open(mx, my);
    core->AddWindow(menu);
}

void Help::OnSubmit() { core->RemoveWindow(this); }

void Help::OnCommand(Button* button) {
    switch (button->id) {
        case ButtonId::Close:
        case ButtonId::Ok: core->RemoveWindow(this); return;
        case HelpChannelButton: OpenHelpChannel(); return;
        case ButtonId::Discord: OpenWebPage(DiscordInvite); return;
        case WikiButton: OpenWebPage(WikiMainPage); return;
        default: return;
    }
}

void Help::OpenHelpChannel() {
    auto* console = dynamic_cast<Console*>(core->consoleWindow);
    Chatbox* chat = console ? console->mainChatbox : nullptr;
    if (!chat) return;
    // Joining adds the channel, so it is looked up again to select the one that now exists.
    if (!chat->FindStandardChannel(HelpChannel)) chat->JoinStandardChannel(HelpChannel);
    chat->SelectChannel(chat->FindStandardChannel(HelpChannel));
}

// --- Drawing ------------------------------------------------------------------------------------

void Help::PaintContent() {
    PaintBoxBackground();
    // The box frame and background are drawn even without a font; only the text needs one.
    render->DrawFrame1(LanguageBoxX, LanguageBoxY, LanguageBoxW, LanguageBoxH);
    if (!font) return;
    font->DrawText(40, 66, "Language", LabelColour);
    if (languageIndex < languageNames.size())
        font->DrawText(112, 66, languageNames[languageIndex], White);
    const auto found = pageBodies.find(languageIndex);
    if (!pageList || found == pageBodies.end() || pageList->selected < 0 ||
        size_t(pageList->selected) >= found->second.size())
        return;
    // LayoutPage appends, so the previous paint's lines are dropped first, and the page is laid
    // out anew on every paint.
    lines.clear();
    LayoutPage(found->second[size_t(pageList->selected)]);
    for (size_t i = 0; i < lines.size(); ++i)
        font->DrawTextSmileys(PageX, PageY + PageLineHeight * int32_t(i), lines[i]);
    PaintPictures();
}

void Help::PaintPictures() {
    const size_t page = size_t(pageList->selected);
    if (page == MovementPage) {
        // The pictures follow the first line that holds only escapes and a line feed; without such
        // a line they are not drawn.
        const auto blank = std::find_if(lines.begin(), lines.end(), IsBlankLine);
        if (blank == lines.end()) return;
        // Example: a first blank line at index 8 puts the pictures at 63 + 96 + 10 = 169.
        const int32_t top =
            PageY + PageLineHeight * int32_t(blank - lines.begin()) + MovementPicturesInset;
        render->DrawSkinPart(322, top, 299, 188, 70, 47, SkinAtlasId);
        render->DrawSkinPart(409, top, 369, 188, 70, 47, SkinAtlasId);
    } else if (page == ChannelsPage) {
        render->DrawSkinPart(PageX, 131, 0, 64, 18, 16, SkinAtlasId);
    }
}

// --- Layout -------------------------------------------------------------------------------------

void Help::LayoutPage(std::string body) {
    if (!font) return;
    std::string colour;
    while (!body.empty()) {
        // The colour in force becomes the line's prefix, and `start` skips it, so the break is
        // sought only in page text after the prefix.
        body.insert(0, colour);
        const size_t start = colour.size();
        const int32_t fit = font->LayoutLines(body, nullptr, LineWidth);
        const Font::LineBreak at = font->BreakLine(body, start, size_t(fit), LineWidth);
        // The line keeps the space or line feed it ends at.
        const size_t taken = std::min(at.hyphen ? at.end : at.next, body.size());
        const std::string line = body.substr(0, taken) + (at.hyphen ? "-" : "");
        lines.push_back(line);
        // `colour` gathers the escapes met up to `next`; the trim below keeps only the last one,
        // counting each escape as MakeColorCode's size.
        Font::CarryColours(body, at.next, &colour);
        // A page's escapes are never undone, so the colour in force is the last one met: the
        // next line begins with that one alone, not with every escape of the page so far.
        const size_t escapeSize = MakeColorCode(0u).size();
        if (colour.size() > escapeSize) colour.erase(0, colour.size() - escapeSize);
        body.erase(0, std::min(at.next, body.size()));
        // A line ending in a vertical tab is followed by an empty line, which IsBlankLine does not
        // count as blank because it has no line feed.
        if (line.back() == '\v') lines.emplace_back();
    }
}
