// The part of a monitor that windows may use (the monitor less its task bars), and keeping a
// window that grew inside it.
#pragma once

#include <windows.h>

// The work area of the monitor the window is on (the nearest one), in screen coordinates.
RECT WorkAreaOf(HWND window);

// The window's rectangle moved up just enough to end inside the work area, and never above
// the area's top; one taller than the area is cut to the area's height at its top. Its
// left and right stay as they are.
RECT KeptInsideWorkArea(const RECT& window, const RECT& workArea);
