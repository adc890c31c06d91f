#pragma once
// The end of the program on an error it cannot go on from.

// Shows the error's box and ends the program with FatalExitCode once the box is closed. A box
// that cannot be shown at all (no display to show it on) leaves its title and text on the error
// output instead, so that the program never ends without saying why.
[[noreturn]] void ExitWithErrorBox(const char* text, const char* title);
