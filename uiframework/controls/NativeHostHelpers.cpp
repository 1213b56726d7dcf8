// Helpers of the controls that edit through a native child window.
#include "NativeHostHelpers.h"

namespace SkinUI {

CUIRect CenterOneLine(CUIRect rect, int lineHeight)
{
    const int height = rect.bottom - rect.top;
    // Only a taller rectangle is narrowed. With a height of 30 and a line of 16, the top moves
    // down by 7 and the height becomes 16.
    if (lineHeight < height) {
        rect.top += (height - lineHeight) / 2;
        rect.bottom = rect.top + lineHeight;
    }
    return rect;
}

CUIString WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    CUIString text;
    wchar_t* buffer = new wchar_t[length + 1];
    // Setting the first character keeps the result an empty string if GetWindowTextW copies
    // nothing.
    buffer[0] = L'\0';
    GetWindowTextW(window, buffer, length + 1);
    text = buffer;
    delete[] buffer;
    return text;
}

COLORREF ArgbToColorRef(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace SkinUI
