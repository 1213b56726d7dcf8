#pragma once

// Small pieces shared by the controls that lay a native window over themselves while they
// are edited: the end of the native window with its control, the one-line placement of the
// native window, its text, and colour conversion for GDI.

#include <windows.h>

#include "ControlUI.h"
#include "PaintManagerUI.h"
#include "UIRect.h"
#include "UIString.h"

namespace SkinUI {

// Ends the native window of a control that is being destroyed; `window` (the control's own
// pointer) is cleared first and the window forgets the control before it goes. The manager
// forgets the control before that too: destroying the window that has the keyboard focus
// gives the focus back to the paint window, and the manager would hand it on to its focused
// control, the dying one, which would open a new native window on itself that outlives it
// and calls back into freed memory when it closes.
template <class Window>
void DestroyNativeWindowOf(CControlUI* owner, Window*& window)
{
    if (window == NULL)
        return;
    Window* going = window;
    window = NULL;
    if (owner->GetManager() != NULL)
        owner->GetManager()->ForgetControl(owner);
    going->DetachAndDestroy();
}

// The rectangle narrowed to one text line of `lineHeight`, centred, when the line is lower.
CUIRect CenterOneLine(CUIRect rect, int lineHeight);

// The whole text of a window.
CUIString WindowText(HWND window);

// An ARGB colour as a GDI COLORREF (alpha dropped).
COLORREF ArgbToColorRef(DWORD argb);

}  // namespace SkinUI
