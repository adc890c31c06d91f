/*
 * Shows short messages in three places over the game field, each holding a current line and at
 * most one waiting line. Add looks up the kind's style and echoes the text to a chat channel when
 * the style asks. It then cuts the text into sentences, picks a font that fits the padding frame,
 * and either starts the line, refreshes an identical one or queues it behind a fade-out. Draw
 * calls Advance once per place per frame and draws with the alpha it returns.
 */
#include "world/notification.h"

#include <algorithm>

#include "core/control.h"
#include "core/core.h"
#include "core/screen.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/game/channel.h"
#include "windows/game/console.h"
#include "windows/toolkit/window.h"
#include "windows/toolkit/windowtypes.h"

namespace {

constexpr const char* DeathText = "You are dead";
constexpr int32_t DeathLifetime = 600000;
constexpr int32_t InfoBoxLinePeriod = 10000;
// Both colours carry their own alpha, which Faded lowers to the fade but never raises.
constexpr uint32_t InfoBoxColour = 0xA0000000;
constexpr uint32_t InfoMarkColour = 0xC080F580;

// Where a centre line's top lies in the field.
enum class CentreRow { Top, Middle, UpperQuarter, UpperThird };

// The style of one NotificationKind; place picks places[place - 1], and rows with place 0 only
// echo.
struct KindStyle {
    uint32_t fontId;
    uint32_t colour;
    int32_t place;  // 0: not shown
    CentreRow row;
    int32_t lifetime;
    uint8_t echoChannel;  // 0: not echoed
    uint8_t echo[4];      // red, green, blue, alpha of the echo's colour escape
};

using N = Notification;
using namespace FontId;  // the table's first column
using ChannelId::Info;   // the usual echo channel
// Indexed by kind, so the rows must stay in NotificationKind order, 0 to 13.
const KindStyle KindStyles[] = {
    {Small, 0xE080FF80, N::PlaceCentre, CentreRow::Middle, 4000, Info, {128, 245, 128, 192}},
    {Small, 0xE0FF6060, N::PlaceCentre, CentreRow::Middle, 4000, Info, {245, 128, 128, 192}},
    {Small, 0xE0E0E0E0, N::PlaceStatus, CentreRow::Top, 3000, 0, {}},
    {Small, 0xE0E0E0E0, N::PlaceCentre, CentreRow::Middle, 4000, Info, {244, 244, 244, 244}},
    {Large, 0xE080FF80, N::PlaceCentre, CentreRow::UpperQuarter, 4000, Info, {128, 245, 128, 192}},
    {Large, 0xE0FFFFFF, N::PlaceCentre, CentreRow::UpperQuarter, 4000, 0, {}},
    {Medium, 0xE0FF6060, N::PlaceCentre, CentreRow::UpperThird, 4000, Info, {245, 128, 128, 192}},
    {Medium, 0xE0FFC060, N::PlaceCentre, CentreRow::UpperThird, 4000, Info, {255, 192, 96, 192}},
    {Small, 0xE0E0E0E0, N::PlaceInfo, CentreRow::Top, 4000, Info, {224, 224, 224, 224}},
    {Medium, 0xE06060FF, N::PlaceCentre, CentreRow::UpperThird, 4000, Info, {128, 128, 255, 192}},
    {Small, 0xE0E0E0E0, N::PlaceStatus, CentreRow::Top, 3000, Info, {244, 244, 244, 244}},
    {0, 0, 0, CentreRow::Top, 0, Info, {224, 224, 224, 224}},
    {0, 0, 0, CentreRow::Top, 0, ChannelId::Console, {170, 224, 170, 224}},
    {0, 0, 0, CentreRow::Top, 0, ChannelId::Console, {224, 96, 96, 224}},
};
// Kinds past the table: a plain centre line at the field's top edge, not echoed.
const KindStyle UnknownKindStyle = {Small, 0xE0E0E0E0, N::PlaceCentre, CentreRow::Top, 4000, 0, {}};

const KindStyle& StyleOf(uint8_t kind) {
    return kind < std::size(KindStyles) ? KindStyles[kind] : UnknownKindStyle;
}

// The text cut after every ". " that has at least two more characters behind it.
std::vector<std::string> CutSentences(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Stops after MaxLines - 1 cuts, so the final push leaves at most MaxLines lines. Example:
    // "Hi. Go. x" is cut after "Hi. " but not after "Go. ", which has only one character behind
    // it, giving "Hi. " and "Go. x". An empty text gives one empty line.
    for (size_t i = 0; i + 1 < text.size() && lines.size() + 1 < Notification::MaxLines; ++i) {
        if (text[i] != '.' || text[i + 1] != ' ' || text.size() - (i + 2) < 2) continue;
        lines.push_back(text.substr(start, i + 2 - start));
        start = i + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Returns zero without a font, so a missing font never triggers the step-down in Add.
int32_t Widest(const Font* font, const std::vector<std::string>& lines) {
    int32_t widest = 0;
    if (font)
        for (const std::string& line : lines) widest = std::max(widest, font->MeasureText(line));
    return widest;
}

// Takes the lower of the colour's own alpha and fade: alpha 0xE0 with fade 100 gives 0x64, and
// with fade 255 stays 0xE0. Callers pass only 0 to 255.
uint32_t Faded(uint32_t colour, int32_t fade) {
    const uint32_t alpha = std::min<uint32_t>(colour >> 24, static_cast<uint32_t>(fade));
    return (colour & 0x00FFFFFF) | alpha << 24;
}

// For h = 400: Middle gives y + 194, UpperQuarter y + 80, UpperThird y + 121.
int32_t CentreTop(CentreRow row, int32_t y, int32_t h) {
    switch (row) {
        case CentreRow::Middle: return y + h / 2 - 6;
        case CentreRow::UpperQuarter: return y + h / 4 - 20;
        case CentreRow::UpperThird: return y + h / 3 - 12;
        case CentreRow::Top: break;
    }
    return y;
}

}  // namespace

Notification::Notification(Core* owner) : owner(owner), render(owner->render) {}

Notification::~Notification() {
    for (Place& place : places) place = Place{};
}

void Notification::Add(NotificationKind kind, const std::string& text) {
    const KindStyle& style = StyleOf(kind);
    // The echo carries the whole text and comes before the place check, so kinds 11 to 13 echo and
    // then return.
    if (style.echoChannel)
        EchoToChannel(style.echoChannel,
                      MakeColorCode(style.echo[0], style.echo[1], style.echo[2], style.echo[3]) +
                          text);
    if (!style.place) return;

    NotificationLine line;
    line.kind = kind;
    line.text = text.substr(0, MaxTextLength);
    line.phaseStart = owner->frameTimeMs;
    line.state = StateWaiting;
    line.colour = style.colour;
    line.place = style.place;
    // Only the death kind with exactly DeathText stays 600000 ms fully shown; other death texts
    // use the row's 4000 ms.
    line.lifetime = kind == 5 && text == DeathText ? DeathLifetime : style.lifetime;
    line.lines = CutSentences(line.text);

    // Too wide for the field's frame: step the font down (large to medium to small, medium to
    // small); the lines stay as cut.
    uint32_t fontId = style.fontId;
    line.font = owner->GetFont(fontId);
    // Without the padding window the style's font stays. A large font can fall two steps in one
    // call, since the second test sees the fontId the first one set.
    if (Window* frame = owner->FindWindow(WindowType::Padding)) {
        const int32_t limit = frame->GetRect().w + 10;
        if (fontId == FontId::Large && Widest(line.font, line.lines) > limit) {
            fontId = FontId::Medium;
            line.font = owner->GetFont(fontId);
        }
        if (fontId == FontId::Medium && Widest(line.font, line.lines) > limit)
            line.font = owner->GetFont(FontId::Small);
    }

    if (line.place == PlaceInfo)
        line.lifetime = std::max<int32_t>(
            static_cast<int32_t>(line.lines.size() - 1) * InfoBoxLinePeriod, InfoBoxLinePeriod);

    Place& place = places[line.place - 1];
    NotificationLine& current = place.current;
    // An empty place takes the line at once; its phaseStart is already now.
    if (current.state == StateEmpty) {
        current = std::move(line);
        current.state = StateFadingIn;
    } else if (current.text == line.text) {
        // A repeat: fade back in from where the fade-out began, or stay another lifetime.
        if (current.state == StateFadingOut) current.state = StateFadingIn;
        else if (current.state == StateShown) current.phaseStart = owner->frameTimeMs;
    } else {
        // A different text makes the current line fade out from now, even mid fade-in or mid
        // fade-out. It also replaces any line already waiting, so only the newest one waits.
        current.state = StateFadingOut;
        current.phaseStart = owner->frameTimeMs;
        place.waiting = std::move(line);
    }
}

int32_t Notification::Advance(Place& place) {
    NotificationLine& line = place.current;
    const uint64_t now = owner->frameTimeMs;
    const int64_t elapsed = now > line.phaseStart ? static_cast<int64_t>(now - line.phaseStart) : 0;
    switch (line.state) {
        case StateFadingIn:
            if (elapsed >= fadeTime) {
                line.state = StateShown;
                line.phaseStart = now;
                return 255;
            }
            // A clock behind phaseStart counts as no time elapsed. With fadeTime 500, 250 ms in
            // gives 127.
            return static_cast<int32_t>(elapsed * 255 / fadeTime);
        case StateShown:
            // The frame that ends the shown phase still draws at full strength; the fade-out
            // counts from now.
            if (elapsed <= line.lifetime) return 255;
            line.state = StateFadingOut;
            line.phaseStart = now;
            return 255;
        case StateFadingOut:
            if (elapsed < fadeTime)
                return static_cast<int32_t>((fadeTime - elapsed) * 255 / fadeTime);
            // The waiting line takes over from the next frame; this frame draws nothing.
            if (place.waiting.state == StateWaiting) {
                line = std::move(place.waiting);
                line.state = StateFadingIn;
                line.phaseStart = now;
                place.waiting = NotificationLine{};
            } else {
                line.state = StateEmpty;
            }
            return -1;
        default: return -1;
    }
}

void Notification::Draw(int32_t x, int32_t y, int32_t w, int32_t h) {
    Place& centre = places[PlaceCentre - 1];
    const int32_t centreFade = Advance(centre);
    if (centreFade >= 0 && centre.current.font)
        DrawCentre(centre.current, Faded(centre.current.colour, centreFade), x, y, w, h);

    const Options& options = owner->options;
    // While a screenshot is pending or busy with hudscreen on, the status place is neither drawn
    // nor advanced. Its state changes wait, while its elapsed time keeps growing from phaseStart.
    const bool hudHidden = options.hudscreen && (owner->screenshotPending || owner->screenshotBusy);
    Place& status = places[PlaceStatus - 1];
    if (!hudHidden) {
        const int32_t statusFade = Advance(status);
        if (statusFade >= 0 && status.current.font)
            DrawStatus(status.current, Faded(status.current.colour, statusFade), x, y, w, h);
    }

    Place& info = places[PlaceInfo - 1];
    const int32_t infoFade = Advance(info);
    if (infoFade >= 0 && info.current.font) DrawInfoBox(info.current, infoFade, x, y);
}

void Notification::DrawCentre(const NotificationLine& line, uint32_t colour, int32_t x, int32_t y,
                              int32_t w, int32_t h) {
    const int32_t lineHeight = line.font->lineHeight;
    const int32_t count = static_cast<int32_t>(line.lines.size());
    int32_t top = CentreTop(StyleOf(static_cast<uint8_t>(line.kind)).row, y, h);
    // A block of several lines is raised by half its height: three 12 px lines go up 18 px.
    if (count > 1) top -= count * lineHeight / 2;
    for (int32_t i = 0; i < count; ++i)
        line.font->DrawTextCentered(x + w / 2, top + i * lineHeight, line.lines[i], colour);
}

void Notification::DrawStatus(const NotificationLine& line, uint32_t colour, int32_t x, int32_t y,
                              int32_t w, int32_t h) {
    const int32_t lineHeight = line.font->lineHeight;
    const int32_t count = static_cast<int32_t>(line.lines.size());
    // The last line sits 3 px above the bottom edge and earlier lines stack upward: with h = 400
    // and two 12 px lines, the first line starts at y + 373.
    const int32_t top = y + h - lineHeight - 3 - (count - 1) * lineHeight;
    for (int32_t i = 0; i < count; ++i)
        line.font->DrawTextCentered(x + w / 2, top + i * lineHeight, line.lines[i], colour);
}

int32_t Notification::InfoBoxTop(int32_t y) const {
    constexpr int32_t Top = 15, BelowHiddenConsole = 35, BelowMessages = 38;
    const Options& options = owner->options;
    // The top is 15 px down without widescreen or with the chat at the bottom, and 50 px down when
    // the console is out of view.
    if (!options.widescreen || options.chatbottom) return y + Top;
    if (!ConsoleInView()) return y + Top + BelowHiddenConsole;
    // In view, the box goes below the console's message lines.
    const Channel* view = ConsoleMessageView();
    if (!view) return y + Top;
    const int32_t lines = static_cast<int32_t>(view->displayLines.size());
    // Below the messages: their pitch times their count plus 3, capped at the view's height minus
    // 13, then 38 px more.
    return y + Top + std::min(view->height - 13, Channel::LinePitch * lines + 3) + BelowMessages;
}

bool Notification::ConsoleInView() const {
    const Screen* screen = owner->screen;
    const bool inputOpen = screen && screen->control && screen->control->talkLatch;
    return !owner->options.push || inputOpen || owner->options.showchat;
}

const Channel* Notification::ConsoleMessageView() const {
    const Console* console = TheConsole();
    return console ? console->ShownPage() : nullptr;
}

Console* Notification::TheConsole() const {
    Window* window = owner->consoleWindow;
    // The window type is checked before the cast. Any other window yields null, which stops echoes
    // and the message-based box placement.
    if (!window || window->typeId != WindowType::Console) return nullptr;
    return static_cast<Console*>(window);
}

void Notification::DrawInfoBox(const NotificationLine& line, int32_t fade, int32_t x, int32_t y) {
    const uint32_t textColour = Faded(line.colour, fade);
    const uint32_t boxColour = Faded(InfoBoxColour, fade);
    const int32_t lineHeight = line.font->lineHeight;
    const int32_t count = static_cast<int32_t>(line.lines.size());
    // Text starts 35 px right of the field's left edge, and the box is at least 100 px wide
    // inside. The body begins 23 px left of the text, leaving room for the mark.
    const int32_t tx = x + 35, ty = InfoBoxTop(y);
    const int32_t width = std::max(Widest(line.font, line.lines), 100);
    const int32_t height = count * lineHeight + 4;

    // The body with a 3 px band on each side and a 2 x 2 square off each corner: cut corners.
    const int32_t bx = tx - 23, by = ty - 3, bw = width + 26;
    render->FillRect(bx, by, bw, height, boxColour);
    render->FillRect(bx, by - 3, bw, 3, boxColour);
    render->FillRect(bx, by + height, bw, 3, boxColour);
    render->FillRect(bx - 3, by, 3, height, boxColour);
    render->FillRect(bx + bw, by, 3, height, boxColour);
    render->FillRect(bx - 2, by - 2, 2, 2, boxColour);
    render->FillRect(bx + bw, by - 2, 2, 2, boxColour);
    render->FillRect(bx - 2, by + height, 2, 2, boxColour);
    render->FillRect(bx + bw, by + height, 2, 2, boxColour);

    for (int32_t i = 0; i < count; ++i)
        line.font->DrawText(tx, ty + i * lineHeight, line.lines[i], textColour);

    // The "i" mark blinks once a second.
    if (Font* markFont = owner->GetFont(FontId::Large)) {
        // Within each second the mark is drawn in InfoMarkColour for the first 500 ms and in the
        // text colour for the rest, both under the same fade.
        const bool accent = owner->frameTimeMs % 1000 < 500;
        markFont->DrawTextCentered(tx - 12, ty - 11, "i",
                                   accent ? Faded(InfoMarkColour, fade) : textColour);
    }
}

void Notification::EchoToChannel(uint8_t channel, const std::string& text) {
    if (Console* console = TheConsole())
        if (Channel* target = console->FindChannel(channel)) target->AddSpeakerText("", text);
}
