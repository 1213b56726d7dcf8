/*
 * Edits a rectangle's edges in place; nothing keeps left <= right or top <= bottom.
 */
#include "UIRect.h"

namespace SkinUI {

void CUIRect::Deflate(LONG dx, LONG dy)
{
    left += dx;
    top += dy;
    right -= dx;
    bottom -= dy;
}

void CUIRect::Offset(LONG dx, LONG dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void CUIRect::MoveToOrigin()
{
    Offset(-left, -top);
}

// Each edge takes the outer of the two values, giving the smallest rectangle around both.
void CUIRect::Join(const RECT& other)
{
    if (other.left < left)
        left = other.left;
    if (other.top < top)
        top = other.top;
    if (other.right > right)
        right = other.right;
    if (other.bottom > bottom)
        bottom = other.bottom;
}

}  // namespace SkinUI
