/*
 * Draws the pieces shared by the head-up windows from the skin image SkinAtlasId: a bar framed by
 * caps and bands with a filled and an empty part, a key label taken from the skin, and a key label
 * drawn as text in a box. Each function draws with the Render and Font it is given, at the
 * coordinates passed in, and keeps no state of its own.
 */
#include "windows/game/hudbar.h"

#include <string>

#include "render/font.h"
#include "render/render.h"

namespace {

constexpr int32_t BarLeft = 9, BarTop = 9, BarHeight = 9, BandTop = 5, BandBottom = 18,
                  BandHeight = 4, LeftCapX = 5;
// Skin columns of the left and right caps and the bands, and the row of the fills.
constexpr uint16_t LeftCapSkinX = 233, RightCapSkinX = 246, BandSkinX = 237, FillSkinY = 191;
constexpr uint32_t BarTextColour = 0xE0E0E0E0;
constexpr uint32_t LabelBox = 0xA0000000, LabelEdge = 0x5AFFFFFF;
constexpr int32_t LabelHeight = 11, LabelPadding = 3, LabelTextInset = 2;
// The skin's pictures of the function keys' names, one under the other.
constexpr int32_t SkinLabelX = 80, SkinLabelY = 121, SkinLabelWidth = 19, SkinLabelHeight = 9;

}  // namespace

void PaintHudBar(Render* render, Font* font, int32_t barWidth, int32_t fill, uint16_t fillSkinX,
                 int32_t value, int32_t maximum) {
    // Each cap is 4 pixels wide, placed at x 5 and at barWidth + 9, so the bar runs from 9 to
    // barWidth + 9. For example, barWidth 100 puts the right cap at 109.
    for (const int32_t capX : {LeftCapX, barWidth + BarLeft}) {
        const uint16_t skinX = capX == LeftCapX ? LeftCapSkinX : RightCapSkinX;
        render->DrawSkinPart(capX, BandTop, skinX, 153, 4, BandHeight, SkinAtlasId);
        render->DrawSkinPart(capX, BarTop, skinX, 157, 4, BarHeight, SkinAtlasId);
        render->DrawSkinPart(capX, BandBottom, skinX, 166, 4, BandHeight, SkinAtlasId);
    }
    render->DrawSkinPartTiled(BarLeft, BandTop, barWidth, BandHeight, 0, 0, BandSkinX, 153, 4,
                              BandHeight, SkinAtlasId);
    render->DrawSkinPartTiled(BarLeft, BandBottom, barWidth, BandHeight, 0, 0, BandSkinX, 166, 4,
                              BandHeight, SkinAtlasId);
    // A part of no width is not drawn at all.
    if (fill > 0)
        render->DrawSkinPartTiled(BarLeft, BarTop, fill, BarHeight, 0, 0, fillSkinX, FillSkinY, 4,
                                  BarHeight, SkinAtlasId);
    // With fill 40 of 100, the fill is tiled from 9 to 49 and the empty skin from 49 to 109. A
    // fill of barWidth or more leaves no empty part.
    if (fill < barWidth)
        render->DrawSkinPartTiled(BarLeft + fill, BarTop, barWidth - fill, BarHeight, 0, 0,
                                  EmptyBarSkinX, EmptyBarSkinY, EmptyBarSkinWidth, BarHeight,
                                  SkinAtlasId);
    // The numbers are centred over the bar. They are left out when the maximum is 0 or there is no
    // font.
    if (maximum != 0 && font)
        font->DrawTextCentered(barWidth / 2 + BarLeft, 8,
                               std::to_string(value) + " / " + std::to_string(maximum),
                               BarTextColour);
}

void DrawSkinKeyLabel(Render* render, int32_t x, int32_t y, uint32_t slot) {
    // Labels are stacked 9 pixels apart in the skin, so slot 2 is read from y 121 + 18 = 139.
    render->DrawSkinPartTinted(x, y, SkinLabelX, SkinLabelY + SkinLabelHeight * int32_t(slot),
                               SkinLabelWidth, SkinLabelHeight, KeyLabelColour, SkinAtlasId);
}

void DrawKeyLabel(Render* render, Font* font, int32_t right, int32_t top, const std::string& name) {
    // The box is the text width plus 3 and ends at `right`. The text ends 2 pixels inside the
    // box's right edge.
    const int32_t width = font->MeasureText(name) + LabelPadding;
    render->DrawBoxStyle2(right - width, top, width, LabelHeight, LabelEdge, LabelBox);
    font->DrawTextRight(right - LabelTextInset, top, name, KeyLabelColour);
}
