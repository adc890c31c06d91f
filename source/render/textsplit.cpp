/*
 * Small string helpers: splitting on a separator, lowering letters with std::tolower, and
 * zero-filling numbers below 10.
 */
#include "render/textsplit.h"

#include <cctype>

std::vector<std::string> SplitText(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    size_t end;
    while ((end = text.find(separator, start)) != std::string::npos) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string Lower(std::string text) {
    // The cast keeps bytes above 127 from reaching std::tolower as negative values, which it does
    // not accept.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TwoDigits(uint64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }
