#pragma once

// Under Wine the display (the X server) keeps a keyboard focus of its own, and reports each
// change of it late: when that report arrives, Wine activates the window the report names.
// A window activated just now (say, an owner a closed popup handed the activation back to)
// is thus activated a second time a little later, whenever the busy display gets to it, and
// a popup opened meanwhile loses the activation and closes as if the user had clicked away.
// TakeDisplayFocus makes a window the active one and waits until the display's focus has
// reached it too, so that no late report is left to disturb what the test opens next.

#include <windows.h>

#include "MessagePump.h"

namespace SkinTest {

// Activates the shown top-level window and waits (bounded) for the display to report its
// focus there; false when the report did not come within the limit.
inline bool TakeDisplayFocus(HWND window, DWORD limitMs = kPumpIdleLimitMs)
{
    // A hidden stand-in holds the activation while the report is awaited: the display cannot
    // focus a window it does not show, so nothing but the display's report of `window` gives
    // the activation back to `window`.
    const HWND standIn =
        CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    SetForegroundWindow(window);
    SetForegroundWindow(standIn);
    const DWORD start = GetTickCount();
    bool reached = GetForegroundWindow() == window;
    while (!reached && GetTickCount() - start < limitMs) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        PumpMessages();
        reached = GetForegroundWindow() == window;
    }
    DestroyWindow(standIn);
    PumpMessages();
    return reached;
}

}  // namespace SkinTest
