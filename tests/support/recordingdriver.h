// A test driver that draws nothing and logs every call of the driver table (drawing slots and
// operations, not the id query), one line per call such as "FillRect(0,0,10,10,0xFF000000,0x3)".
// Floats print as %g, 32-bit unsigned values in hex, signed ones in decimal, records as
// img:<user>, rt:<user> or ov:<user>, other pointers as ptr. Behind the log it acts as the null
// driver (created records get a driver object, CheckTarget answers false).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RecordingDriver {

constexpr uint32_t Id = 0x00524543;  // 'REC'

// Installs the driver into the table (GFX_Unload or GFX_Init later replace it).
void Install();
// The calls logged since the last Take or Install, and empties the log.
std::vector<std::string> Take();
// The calls of a log that draw an image of user value 0: the pictures the shapes build (the
// fonts' and the skin's images carry their ids).
std::vector<std::string> ShapePictures(const std::vector<std::string>& log);

// Log lines of the calls the drawing helpers make, for expectations: a rectangle filled with a
// colour (alpha-blended), one filled with a gradient from left to right, an image tiled over a
// rectangle from its origin, and a skin part (sx, sy, sw, sh) tiled over a rectangle from its
// origin, untinted. An image is named by its user value.
std::string FillLine(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
std::string GradientLine(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t left, uint32_t right);
std::string TiledLine(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t image);
std::string SkinTilesLine(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh, uint32_t image);

}  // namespace RecordingDriver
