/*
 * Wraps graphics driver slots so that each call is logged as a text line and then passed on to the
 * null driver that held the slot before. Format overloads turn each argument into text by its
 * type, and FormatCall joins them as name(a,b,...). Each slot gets its own Logger, which keeps
 * that slot's previous function. Install must run first; Take drains the log, and the Line helpers
 * build the lines that expected calls produce.
 */
#include "recordingdriver.h"

#include <cstdio>
#include <utility>

#include "driver/gfxcore.h"

namespace RecordingDriver {
namespace {

// Shared by every logger and filled in call order until Take empties it.
std::vector<std::string> calls;

std::string Format(float value) {
    char text[32];
    // %g prints 10.0f as 10 and 0.5f as 0.5, so whole-number coordinates show no decimal point.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
std::string Format(uint32_t value) {
    char text[16];
    // Upper-case hex: 4278190080 prints as 0xFF000000.
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}
std::string Format(int32_t value) { return std::to_string(value); }
std::string Format(GfxImage* image) {
    return image ? "img:" + std::to_string(image->user) : "null";
}
std::string Format(GfxRenderTarget* target) {
    return target ? "rt:" + std::to_string(target->user) : "null";
}
std::string Format(GfxOverlay* overlay) {
    return overlay ? "ov:" + std::to_string(overlay->user) : "null";
}
// Any other pointer lands here, so what it points to never reaches the log.
std::string Format(const void*) { return "ptr"; }

template <class... Args>
std::string FormatCall(const char* name, Args... args) {
    std::string line = name;
    line += '(';
    bool first = true;
    ((line += (first ? "" : ","), line += Format(args), first = false), ...);
    return line + ')';
}

// Logs a call of one slot, then forwards it to what the slot held before (the null driver).
template <const char* name, class Fn>
struct Logger;
// Matching on the slot's function-pointer type gives Call exactly the slot's signature, and the
// name parameter gives each slot its own static next.
template <const char* name, class Result, class... Args>
struct Logger<name, Result (*)(Args...)> {
    // The slot's earlier function, saved by RECORD before the slot is pointed at Call.
    static inline Result (*next)(Args...) = nullptr;
    static Result Call(Args... args) {
        calls.push_back(FormatCall(name, args...));
        return next(args...);
    }
};

// Each use makes its own static name array, whose address can serve as a template argument and so
// yields a distinct Logger per slot. Saving the old slot before overwriting it is what lets Call
// forward the call.
#define RECORD(slot)                                                \
    do {                                                            \
        static constexpr char name[] = #slot;                       \
        using SlotLogger = Logger<name, decltype(GfxDriver::slot)>; \
        SlotLogger::next = GfxDriver::slot;                         \
        GfxDriver::slot = SlotLogger::Call;                         \
    } while (0)
// Ends each RECORD with its semicolon where GFX_DRAWING_SLOTS is given this form in Install.
#define RECORD_SLOT(slot) RECORD(slot);

}  // namespace

std::string FillLine(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    // Coordinates go through float and the blend mode through uint32_t so the line matches the
    // logged call's text: FillLine(0,0,10,10,0xFF000000) starts FillRect(0,0,10,10,0xFF000000, and
    // then the blend mode in hex.
    return FormatCall("FillRect", float(x), float(y), float(w), float(h), colour,
                      uint32_t(GfxAlphaBlended));
}

std::string GradientLine(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t left,
                         uint32_t right) {
    // Each colour appears twice, in the order left, right, left, right.
    return FormatCall("FillRectGradient", float(x), float(y), float(w), float(h), left, right, left,
                      right, uint32_t(GfxAlphaBlended));
}

std::string TiledLine(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t image) {
    const std::string call =
        FormatCall("DrawImageTiled", float(x), float(y), float(w), float(h), 0.0f, 0.0f);
    // No GfxImage record is at hand, so the image is written by hand as img:<user> in place of the
    // closing bracket.
    return call.substr(0, call.size() - 1) + ",img:" + std::to_string(image) + ")";
}

std::string SkinTilesLine(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh, uint32_t image) {
    // The source size appears twice, and the tint is four white corners.
    const uint32_t white = 0xFFFFFFFF;
    const std::string call =
        FormatCall("DrawImagePartTiledGradient", float(x), float(y), float(w), float(h), 0.0f, 0.0f,
                   float(sw), float(sh), float(sx), float(sy), float(sw), float(sh), white, white,
                   white, white);
    return call.substr(0, call.size() - 1) + ",img:" + std::to_string(image) + ")";
}

void Install() {
    // The null driver goes in first so that every slot RECORD saves has a function to forward to.
    GFX_InstallNullDriver();
    calls.clear();
    // The id query is replaced outright and never logged.
    GfxDriver::GetDriverId = [] { return Id; };
    RECORD(ReadScreen);
    GFX_DRAWING_SLOTS(RECORD_SLOT)
    RECORD(Unload);
    RECORD(ApplyConfig);
    RECORD(SetClip);
    RECORD(ReadTarget);
    RECORD(CheckTarget);
    RECORD(CreateTarget);
    RECORD(DeleteTarget);
    RECORD(BeginFrame);
    RECORD(EndFrame);
    RECORD(UpdateImage);
    RECORD(DeleteImage);
    RECORD(CreateOverlay);
    RECORD(SetOverlayRect);
    RECORD(UpdateOverlay);
    RECORD(ApplyOverlay);
    RECORD(DeleteOverlay);
}

// Returns the log and leaves it empty in one step.
std::vector<std::string> Take() { return std::exchange(calls, {}); }

std::vector<std::string> ShapePictures(const std::vector<std::string>& log) {
    // Only calls whose last argument is an image of user value 0 end this way; the size check
    // keeps compare within short lines.
    const std::string shapeImage = ",img:0)";
    std::vector<std::string> pictures;
    for (const std::string& call : log)
        if (call.size() >= shapeImage.size() &&
            call.compare(call.size() - shapeImage.size(), shapeImage.size(), shapeImage) == 0)
            pictures.push_back(call);
    return pictures;
}

}  // namespace RecordingDriver
