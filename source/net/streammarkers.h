#pragma once
// The marker bytes of the server's item streams: the map's tile stream and the item lists of
// containers and the bank. A byte below FirstMarker is no marker: it starts an item.
#include <cstdint>

constexpr uint8_t FirstMarker = 250, CreatureMarker = 252, DirtyRunMarker = 253, RunMarker = 254,
                  EndMarker = 255;
