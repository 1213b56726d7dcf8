#pragma once

#include <windows.h>

#include "UIRect.h"

namespace SkinUI {

// Size and point: the platform SIZE and POINT with constructors.
class CUISize : public SIZE
{
public:
    CUISize() { cx = cy = 0; }
    CUISize(LONG x, LONG y)
    {
        cx = x;
        cy = y;
    }
    CUISize(const SIZE& size)
    {
        cx = size.cx;
        cy = size.cy;
    }
};

class CUIPoint : public POINT
{
public:
    CUIPoint() { x = y = 0; }
    CUIPoint(LONG px, LONG py)
    {
        x = px;
        y = py;
    }
    CUIPoint(const POINT& pt)
    {
        x = pt.x;
        y = pt.y;
    }
};

}  // namespace SkinUI
