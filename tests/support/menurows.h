#pragma once
// A popup menu's rows as text, for comparing a whole menu with the rows it should have.
#include <string>
#include <vector>

#include "windows/game/action.h"

// Each row as "code label hint".
inline std::vector<std::string> MenuRows(const Action& menu) {
    std::vector<std::string> rows;
    for (const Action::Entry& entry : menu.entries)
        rows.push_back(std::to_string(entry.code) + " " + entry.label + " " + entry.hint);
    return rows;
}
