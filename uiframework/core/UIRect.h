#pragma once

#include <windows.h>

namespace SkinUI {

// The framework's rectangle: the platform RECT itself (four 32-bit signed edges),
// so it passes straight to every Win32 call that takes a RECT.
class CUIRect : public RECT
{
public:
    CUIRect() { left = top = right = bottom = 0; }
    CUIRect(LONG l, LONG t, LONG r, LONG b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CUIRect(const RECT& rc)
    {
        left = rc.left;
        top = rc.top;
        right = rc.right;
        bottom = rc.bottom;
    }

    LONG GetWidth() const { return right - left; }
    LONG GetHeight() const { return bottom - top; }

    void Deflate(LONG dx, LONG dy);
    void Offset(LONG dx, LONG dy);
    void MoveToOrigin();
    void Join(const RECT& other);
};

}  // namespace SkinUI
