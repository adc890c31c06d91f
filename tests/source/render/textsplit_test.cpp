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
