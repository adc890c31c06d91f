#pragma once
// A window that keeps the points of the hovers it is given, to see a child pass its hover on.
#include <utility>
#include <vector>

#include "windows/toolkit/window.h"

class HoverRecorder : public Window {
public:
    explicit HoverRecorder(Core* core) : Window(core) {}
    void OnHover(int32_t mx, int32_t my) override { hovers.emplace_back(mx, my); }

    std::vector<std::pair<int32_t, int32_t>> hovers;
};
