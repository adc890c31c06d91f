#include "core/errorbox.h"

#include <cstdio>

#include "core/platform.h"

void ExitWithErrorBox(const char* text, const char* title) {
    // A box that was shown answers with its button; one that could not be made, with 0 or -1.
    if (ShowMessageBox(nullptr, text, title, MB_OK) <= 0) {
        std::fprintf(stderr, "%s: %s\n", title, text);
        std::fflush(stderr);
    }
    ExitProgram(FatalExitCode);
}
