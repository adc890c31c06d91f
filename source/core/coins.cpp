/*
 * Turns sums of copper coins into text for display: digit-grouped numbers, and wording split into
 * gold, silver and copper coins.
 */
#include "core/coins.h"

std::string FormatLargeNumber(uint64_t value) {
    std::string digits = std::to_string(value);
    // Inserting from the right keeps the earlier positions valid: "1234567" gets a comma at 4,
    // then at 1, giving "1,234,567".
    for (int32_t at = int32_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

std::string CoinWords(uint64_t copperCoins) {
    // 1005 gives gold 1, silver 0, copper 5 and reads "1 gold coin and 5 copper coins".
    const uint64_t gold = copperCoins / 1000, silver = copperCoins % 1000 / 100,
                   copper = copperCoins % 100;
    const auto coins = [](uint64_t number, const char* kind) {
        return std::to_string(number) + " " + kind + " coin" + (number == 1 ? "" : "s");
    };
    std::string text;
    if (gold > 0) {
        text += coins(gold, "gold");
        if (silver > 0 && copper > 0) text += ", ";
        else if (silver > 0 || copper > 0) text += " and ";
    }
    if (silver > 0) {
        text += coins(silver, "silver");
        if (copper > 0) text += " and ";
    }
    if (copper > 0) text += coins(copper, "copper");
    return text;
}
