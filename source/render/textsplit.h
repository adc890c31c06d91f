#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The pieces of a text between its separators, empty ones included: "a;;b" gives "a", "", "b"
// and "" gives one empty piece.
std::vector<std::string> SplitText(const std::string& text, char separator);

// The text with its letters A to Z in lower case; other bytes are kept.
std::string Lower(std::string text);

// A number as clocks and dates write it: zero-filled to two digits ("07"), a larger one whole
// ("100").
std::string TwoDigits(uint64_t value);
