#pragma once

// Small pieces shared by the controls that lay a native window over themselves while they
// are edited: the state image choice, the one-line placement of the native window, and
// colour conversion for GDI.

#include <windows.h>

#include "UIRect.h"
#include "UIString.h"

namespace SkinUI {

class CControlUI;

// Bits of the button state these controls keep.
enum NativeHostState : UINT {
    kHostStateFocused = 0x01,
    kHostStateDisabled = 0x04,
    kHostStateHot = 0x08,
};

// Refreshes the focused and disabled bits from the control, then draws the disabled,
// focused or hot image (in that order of preference) and falls back to the normal one.
void PaintHostStateImage(CControlUI* control, HDC dc, UINT& state, const CUIString& normal, const CUIString& hot,
                         const CUIString& focused, const CUIString& disabled);

// The rectangle narrowed to one text line of `lineHeight`, centred, when the line is lower.
CUIRect CenterOneLine(CUIRect rect, int lineHeight);

// The whole text of a window.
CUIString WindowText(HWND window);

// An ARGB colour as a GDI COLORREF (alpha dropped).
COLORREF ArgbToColorRef(DWORD argb);

}  // namespace SkinUI
