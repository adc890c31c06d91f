#include <gtest/gtest.h>

#include <string>

#include "render/textsplit.h"

TEST(Lower, TurnsOnlyTheLettersAToZ) {
    struct Case {
        std::string text, lower;
    } cases[] = {
        {"", ""},
        {"Guilds of Learning", "guilds of learning"},
        {"AZ az 09 @[`{", "az az 09 @[`{"},
        {"\xC4\xD6 Sword", "\xC4\xD6 sword"},  // bytes above 127 are kept as they are
    };
    for (const Case& c : cases) EXPECT_EQ(Lower(c.text), c.lower) << c.text;
}

// Clocks and dates write each part with two digits, a leading "0" below 10; a countdown's hours
// may pass 99 and keep every digit.
TEST(TwoDigits, FillsBelowTenAndKeepsLargerNumbersWhole) {
    const struct {
        uint64_t value;
        const char* text;
    } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {100, "100"}};
    for (const auto& c : cases) EXPECT_EQ(TwoDigits(c.value), c.text) << c.value;
}
