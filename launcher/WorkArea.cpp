#include "WorkArea.h"

RECT WorkAreaOf(HWND window)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
        return info.rcWork;
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

RECT KeptInsideWorkArea(const RECT& window, const RECT& workArea)
{
    RECT kept = window;
    int shift = 0;
    if (window.bottom > workArea.bottom)
        shift = workArea.bottom - window.bottom;
    // Taller than the area: its top (where the user types) is what must show, and the rest
    // is cut at the area's bottom (the list scrolls) rather than left off the screen.
    if (window.top + shift < workArea.top)
        shift = workArea.top - window.top;
    OffsetRect(&kept, 0, shift);
    if (kept.bottom > workArea.bottom && workArea.bottom > kept.top)
        kept.bottom = workArea.bottom;
    return kept;
}
