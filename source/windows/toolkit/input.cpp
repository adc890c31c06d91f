/*
 * A one-line text field. It keeps the real text and `shownText` (the same bytes, or mask bytes in
 * password mode) in step. The caret is kept both as an index and as a pixel offset from the drawn
 * part's left edge. The drawn part is a window of `visibleCount` characters starting at
 * `firstVisible`, and every edit shifts it so the caret stays inside the box. Paint renders the
 * frame and text into the surface when dirty; Draw blits it and adds the selection and a blinking
 * caret for the focused field. Each public constructor sets its flags, then calls Build, which
 * clears the text, before any text is inserted.
 */
#include "windows/toolkit/input.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "core/control.h"
#include "core/core.h"
#include "core/screen.h"
#include "driver/gfxcore.h"
#include "render/converttext.h"
#include "render/font.h"
#include "render/render.h"
#include "windows/toolkit/windowtypes.h"

namespace {

// Shown in password mode in place of every character.
constexpr char MaskByte = static_cast<char>(0x95);
// The text keeps this many pixels from the right edge of the box.
constexpr int32_t RightMargin = 8;
constexpr uint32_t SelectionColour = 0x40FFFFFF;
constexpr uint32_t CaretColour = 0xE0FFFFFF;
constexpr uint32_t WideTint = 0x80FFFFFF;

// A typed character of the system's code page as the client's one byte per character: through
// UTF-16 and UTF-8 and back to the low byte of the code point. False when it does not convert.
bool ConvertTypedCharacter(uint32_t c, std::string& converted) {
    // Only the low byte of the typed code is used.
    const char ansi = static_cast<char>(c);
    wchar_t wide = 0;
    // The character is rejected unless the code page maps it to exactly one UTF-16 unit.
    if (MultiByteToWideChar(CP_ACP, 0, &ansi, 1, &wide, 1) != 1) return false;
    char utf8[8];
    const int length = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, 6, nullptr, nullptr);
    converted.assign(utf8, static_cast<size_t>(std::max(length, 0)));
    ConvertText(converted);
    return true;
}

}  // namespace

// Does not Build; each caller sets its flags first and then builds. The position is the owner's
// origin plus the rectangle's offset.
Input::Input(Core* core, Window* owner, uint32_t maxLength, WindowRect rect)
    : Window(core), offsetX(rect.x), offsetY(rect.y), maxLength(maxLength) {
    this->owner = owner;
    width = rect.w;
    height = rect.h;
    UpdatePosition();
}

Input::Input(Core* core, Window* owner, uint32_t maxLength)
    : Input(core, owner, maxLength, WindowRect{0, 0, 0, 0}) {
    // With a zero rectangle, the chat line gets its place and size in Build through
    // PlaceConsoleLine, which runs only when the owner is the console.
    Build();
}

Input::Input(Core* core, Window* owner, uint32_t maxLength, WindowRect rect, std::string text,
             uint8_t password, uint8_t digitsOnly)
    : Input(core, owner, maxLength, rect) {
    this->password = password;
    this->digitsOnly = digitsOnly;
    Build();
    // Inserted after Build, because Build clears the text.
    InsertText(std::move(text));
}

Input::Input(Core* core, Window* owner, uint32_t maxLength, WindowRect rect, uint8_t password,
             uint8_t digitsOnly)
    : Input(core, owner, maxLength, rect) {
    this->password = password;
    this->digitsOnly = digitsOnly;
    Build();
}

Input::Input(Core* core, Window* owner, uint32_t maxLength, WindowRect rect, uint8_t nameFormat)
    : Input(core, owner, maxLength, rect) {
    this->nameFormat = nameFormat;
    Build();
}

Input* Input::KeyBinding(Core* core, Window* owner, uint32_t maxLength, WindowRect rect,
                         std::string text, uint32_t keySlot) {
    auto* input = new Input(core, owner, maxLength, rect);
    input->keyCapture = 1;
    input->keySlot = keySlot;
    input->Build();
    input->InsertText(std::move(text));
    return input;
}

bool Input::IsConsoleLine() const { return owner && owner->typeId == WindowType::Console; }

bool Input::IsWideConsoleLine() const { return IsConsoleLine() && core->options.widescreen; }

void Input::PlaceConsoleLine() {
    const WindowRect console = owner->GetRect();
    const bool wide = core->options.widescreen;
    // Example: a console at x 100 and 400 wide gives x 122 and width 221 in the normal layout, and
    // x 104 and width 377 in the wide one.
    x = console.x + (wide ? 4 : 22);
    y = static_cast<int32_t>(core->display.clientHeight) - 22;
    width = console.w - (wide ? 23 : 179);
    height = 18;
}

void Input::Build() {
    // The line is placed before CreateSurface, so the surface takes the line's size.
    if (IsConsoleLine()) PlaceConsoleLine();
    ResetLayout();
    CreateSurface();
    name.clear();
    typeId = TypeId;
    font = core->GetFont(FontId::Text);
    text.clear();
    shownText.clear();
    framed = 1;
    textColour = 0xE0E0E0E0;
    caretPixel = 0;
    firstVisible = visibleCount = caret = 0;
    visibleWidth = 0;
    // Both at -1 means no selection; either one set counts as a selection.
    selectionStart = selectionEnd = -1;
}

bool Input::HasSelection() const { return selectionStart != -1 || selectionEnd != -1; }

int32_t Input::CharWidth(uint32_t index) const {
    // Measures the shown byte, so a password field measures mask bytes.
    return font ? font->MeasureText(shownText.substr(index, 1)) : 0;
}

std::string Input::ShownPart() const {
    // Guards substr, which throws when its start passes the end.
    if (firstVisible >= shownText.size()) return std::string();
    return shownText.substr(firstVisible, visibleCount);
}

void Input::ScrollToCaret() {
    // Example: width 100 gives a limit of 92. With caretPixel 95 and a first character 7 wide, one
    // drop leaves 88 and the loop stops. The loop never scrolls past the caret.
    while (visibleWidth >= width - RightMargin && caretPixel >= width - RightMargin &&
           firstVisible < caret) {
        const int32_t dropped = CharWidth(firstVisible);
        visibleWidth -= dropped;
        caretPixel -= dropped;
        ++firstVisible;
        if (visibleCount > 0) --visibleCount;
    }
}

void Input::InsertText(std::string s) {
    // Any selection makes typing replace the whole text, not a range.
    if (!text.empty() && HasSelection()) {
        Clear();
        selectionStart = selectionEnd = -1;
    }
    if (text.size() < maxLength) {
        // Example: maxLength 10, 8 characters held and 5 typed: only the first 2 are inserted.
        s.resize(std::min<size_t>(s.size(), maxLength - text.size()));
        text.insert(caret, s);
        // Masked only after the real bytes went into `text`, so both strings keep the same length.
        if (password) s.assign(s.size(), MaskByte);
        shownText.insert(caret, s);
        const auto added = static_cast<uint32_t>(s.size());
        const int32_t addedWidth = font ? font->MeasureText(s) : 0;
        visibleCount += added;
        caret += added;
        caretPixel += addedWidth;
        visibleWidth += addedWidth;
        ScrollToCaret();
        dirty = 1;
    }
    // Runs even when the field was full and nothing was inserted.
    TextChanged();
}

void Input::SetText(std::string s) {
    Clear();
    InsertText(std::move(s));
}

void Input::Clear() {
    text.clear();
    shownText.clear();
    caretPixel = 0;
    firstVisible = visibleCount = caret = 0;
    visibleWidth = 0;
    dirty = 1;
}

void Input::Paste(std::string s) {
    // Control bytes would become smiley marks or line breaks in what the field is used for.
    s.erase(std::remove_if(s.begin(), s.end(),
                           [this](char c) {
                               const auto byte = static_cast<unsigned char>(c);
                               // The cast to unsigned keeps bytes of 128 and above.
                               return byte < 32 || (digitsOnly && (c < '0' || c > '9'));
                           }),
            s.end());
    InsertText(std::move(s));
    // Name format then rewrites the whole text, the pasted part included.
    if (nameFormat) NormaliseName();
}

void Input::MoveCaret(int8_t delta) {
    if (text.empty()) return;
    if (delta < 0) {
        if (caret == 0) return;
        // Steps past the start stop at 0: caret 3 with delta -5 gives target 0.
        const uint32_t target = caret - std::min<uint32_t>(caret, static_cast<uint32_t>(-delta));
        if (target < firstVisible) {
            // The caret left the drawn part: show the characters it passed.
            const int32_t revealed =
                font ? font->MeasureText(shownText.substr(target, firstVisible - target)) : 0;
            visibleWidth += revealed;
            visibleCount += firstVisible - target;
            firstVisible = target;
            // The caret now stands at the first drawn character, so its pixel offset is 0.
            caretPixel = 0;
        } else {
            caretPixel -= font ? font->MeasureText(shownText.substr(target, caret - target)) : 0;
        }
        caret = target;
    } else if (delta > 0) {
        if (caret >= text.size()) return;
        // Steps past the end stop at the text's length.
        const uint32_t target = std::min<uint32_t>(static_cast<uint32_t>(text.size()),
                                                   caret + static_cast<uint32_t>(delta));
        caretPixel += font ? font->MeasureText(shownText.substr(caret, target - caret)) : 0;
        caret = target;
        ScrollToCaret();
    }
    dirty = 1;
}

void Input::DeleteBefore(uint32_t count) {
    if (text.empty() || caret == 0) return;
    // No more characters than lie before the caret can be removed.
    count = std::min(count, caret);
    // Removing everything resets all counters through Clear.
    if (count >= text.size() && caret == text.size()) {
        Clear();
        return;
    }
    const uint32_t start = caret - count;
    // Characters before the drawn part take no width from it: the drawn part starts earlier.
    const uint32_t drawnStart = std::max(start, firstVisible);
    const int32_t removedWidth =
        font ? font->MeasureText(shownText.substr(drawnStart, caret - drawnStart)) : 0;
    caretPixel -= removedWidth;
    visibleWidth -= removedWidth;
    text.erase(start, count);
    shownText.erase(start, count);
    // The drawn part cannot start after the deletion point.
    firstVisible = std::min(firstVisible, start);
    // Earlier characters are drawn again while they fit inside the margin. They lie left of the
    // caret, so the caret moves right by their width.
    while (firstVisible > 0 && visibleWidth + CharWidth(firstVisible - 1) < width - RightMargin) {
        const int32_t revealed = CharWidth(firstVisible - 1);
        visibleWidth += revealed;
        caretPixel += revealed;
        ++visibleCount;
        --firstVisible;
    }
    caret = start;
    dirty = 1;
}

void Input::NormaliseName() {
    std::string lowered;
    // Example: "  jOHN\tsmith3" becomes "  john smith3", then "john smith3", then "john smith",
    // then "John Smith".
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        lowered += byte < 32 ? ' ' : static_cast<char>(std::tolower(byte));
    }
    std::string spaced;
    for (char c : lowered) {
        // Leading and repeated spaces are dropped, but one trailing space survives so the next
        // word can be typed.
        if (c == ' ' && (spaced.empty() || spaced.back() == ' ')) continue;
        spaced += c;
    }
    std::string letters;
    for (char c : spaced)
        if (c == ' ' || (c >= 'a' && c <= 'z')) letters += c;
    for (size_t i = 0; i < letters.size(); ++i)
        if (i == 0 || letters[i - 1] == ' ')
            letters[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(letters[i])));
    // Re-inserting puts the caret at the end and applies maxLength again.
    Clear();
    InsertText(letters);
}

void Input::OnChar(uint32_t c) {
    // Control codes insert nothing, but name format is still applied.
    if (c >= 32) {
        // The digit check runs on the raw code, before conversion.
        if (digitsOnly && (c < '0' || c > '9')) return;
        std::string converted;
        if (!ConvertTypedCharacter(c, converted)) return;
        InsertText(converted);
    }
    if (nameFormat) NormaliseName();
}

void Input::OnBackspace() {
    // With a selection, Backspace clears the whole text instead of one character.
    if (HasSelection()) {
        Clear();
        selectionStart = selectionEnd = -1;
    } else {
        DeleteBefore(1);
    }
    TextChanged();
}

void Input::OnDelete() {
    if (HasSelection()) {
        Clear();
        selectionStart = selectionEnd = -1;
    }
    TextChanged();
}

void Input::OnSubmit() {
    // Enter is passed on to the owner window.
    if (owner) owner->OnSubmit();
}

void Input::UpdatePosition() {
    if (!owner) return;
    const WindowRect origin = owner->GetRect();
    x = origin.x + offsetX;
    y = origin.y + offsetY;
}

void Input::Place(int32_t, int32_t) {
    if (!owner) return;
    if (!IsConsoleLine()) {
        UpdatePosition();
        return;
    }
    const bool wide = core->options.widescreen;
    const int32_t oldWidth = width;
    PlaceConsoleLine();
    // The wide console's tab strip lies at the screen's bottom edge with `chatbottom`: the line
    // stays at the bottom of the chat page, above the strip, or follows a short page's text.
    const std::optional<ChatPage> page =
        wide && shownChatPage ? shownChatPage() : std::optional<ChatPage>();
    // Example: page at y 400, 200 high: with chatbottom the line's top is 598. Otherwise, with 5
    // lines, y is min(212, 88) = 88.
    if (page && core->options.chatbottom) y = page->rect.y + page->rect.h - 2;
    else if (page) y = std::min(page->rect.h + 12, 12 * page->lines + 28);
    // Refresh runs only when the width changed, not on a move alone.
    if (width != oldWidth) Refresh();
}

void Input::Paint() {
    if (!NeedsPaint()) return;
    GFX_BeginFrame(surface);
    const bool wide = IsWideConsoleLine();
    const std::string shown = ShownPart();
    if (framed) {
        const int32_t frameWidth =
            wide ? std::min((font ? font->MeasureText(shown) : 0) + 10, width) : width;
        render->DrawFrame1(0, 0, frameWidth, height);
    }
    // The wide line's text is not painted into the surface; Draw draws it live each frame.
    if (!wide && font) font->DrawTextFaded(5, 5, shown, textColour);
    GFX_EndFrame();
    dirty = 0;
}

void Input::Draw() {
    const bool talking = core->screen && core->screen->control && core->screen->control->talkLatch;
    // With the push option, the chat line is hidden unless the control's talk latch is set.
    if (IsConsoleLine() && core->options.push && !talking) return;
    if (IsWideConsoleLine()) {
        if (surface)
            GfxDriver::DrawTargetTinted(static_cast<float>(x), static_cast<float>(y), WideTint,
                                        surface);
        if (font) font->DrawTextFaded(x + 5, y + 5, ShownPart(), textColour);
    } else {
        DrawSurface();
    }
    // Only the focused field shows the selection and the caret.
    if (core->focusedInput != this) return;
    // The selection highlight runs from the text's start to the caret.
    if (HasSelection()) render->FillRect(x + 4, y + 4, caretPixel + 1, height - 8, SelectionColour);
    // The caret blinks: it shows in the first 500 ms of each second of frame time.
    if (core->frameTimeMs % 1000 < 500)
        render->FillRect(x + caretPixel + 4, y + 4, 1, height - 8, CaretColour);
}

void Input::TextChanged() {
    if (onTextChanged) onTextChanged(*this);
}
