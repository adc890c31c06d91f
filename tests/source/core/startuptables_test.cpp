/*
 * Checks the marker tables. MarkerIconName maps a grid cell, counted row by row across
 * MarkerGridColumns, to an icon name. MarkerIconOrder holds each of the 25 kinds, and cells
 * outside the grid give an empty name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/startuptables.h"

namespace {

TEST(MarkerGrid, ReadsRowByRowAsTheMarkerWindowShowsIt) {
    const char* const rows[MarkerGridRows][MarkerGridColumns] = {
        {"Ladder", "Cave", "Stairs", "Temple", "Castle"},
        {"House", "Dock", "Bank", "Armoury", "Fletcher"},
        {"Potions", "Orcs", "Spiders", "Dragon", "Magic"},
        {"Fruits", "Giant", "Goblin", "Undead", "Boss"},
        {"Tree", "Marker", "Market", "Key", "Treasure"},
    };
    for (uint32_t row = 0; row < MarkerGridRows; ++row)
        for (uint32_t column = 0; column < MarkerGridColumns; ++column)
            EXPECT_EQ(MarkerIconName(int32_t(row * MarkerGridColumns + column)), rows[row][column]);
}

TEST(MarkerGrid, ShowsEveryKindOnce) {
    EXPECT_EQ(MarkerIconCount, 25u);
    // The set drops duplicates, so a size of 25 with the largest value 24 means the order covers
    // exactly the kinds 0 to 24.
    const std::set<uint32_t> kinds(std::begin(MarkerIconOrder), std::end(MarkerIconOrder));
    EXPECT_EQ(kinds.size(), MarkerIconCount);
    EXPECT_EQ(*kinds.rbegin(), MarkerIconCount - 1);
    // MarkerKindNames is indexed by kind, not by cell: kind 12 is "Castle", which the grid shows
    // at cell 4.
    EXPECT_STREQ(MarkerKindNames[12], "Castle");
    EXPECT_STREQ(MarkerKindNames[13], "Fletcher");
}

TEST(MarkerGrid, NoCellHasNoName) {
    EXPECT_EQ(MarkerIconName(-1), "");
    EXPECT_EQ(MarkerIconName(25), "");
}

}  // namespace
