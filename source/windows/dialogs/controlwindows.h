#pragma once

class Core;
class Window;

// The end of a control window its owner created: removed when listed, left alone when its
// deletion is pending, deleted when it was never listed.
void ReleaseControl(Core* core, Window* control);
