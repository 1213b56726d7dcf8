#pragma once

// Small pieces shared by the controls that lay a native window over themselves while they
// are edited: the one-line placement of the native window, its text, and colour
// conversion for GDI.

#include <windows.h>

#include "UIRect.h"
#include "UIString.h"

namespace SkinUI {

// The rectangle narrowed to one text line of `lineHeight`, centred, when the line is lower.
CUIRect CenterOneLine(CUIRect rect, int lineHeight);

// The whole text of a window.
CUIString WindowText(HWND window);

// An ARGB colour as a GDI COLORREF (alpha dropped).
COLORREF ArgbToColorRef(DWORD argb);

}  // namespace SkinUI
