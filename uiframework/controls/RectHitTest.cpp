// The hit test over a list of drawn rectangles.
#include "RectHitTest.h"

namespace SkinUI {

int FindRectAt(const RECT* rects, int count, POINT point)
{
    for (int i = 0; i < count; ++i) {
        if (::PtInRect(&rects[i], point))
            return i;
    }
    return -1;
}

}  // namespace SkinUI
