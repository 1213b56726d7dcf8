#pragma once

#include <windows.h>

namespace SkinUI {

// Where the parts of a scroll bar lie for a given rectangle, thickness and position, and
// how far a thumb drag moves the position. Kept free of any control so that the arithmetic
// can be checked on its own; positions and ranges may run to millions of pixels, so every
// product is taken in 64 bits.
struct ScrollBarParts
{
    RECT button1;
    RECT button2;
    RECT thumb;  // all zeros when the bar is too short for a thumb
};

struct ScrollBarShape
{
    RECT rect;      // the bar's own rectangle
    int thickness;  // fixed width (vertical) or fixed height (horizontal), already scaled
    bool horizontal;
    bool showButton1;
    bool showButton2;
    int range;
    int position;
};

ScrollBarParts LayoutScrollBarParts(const ScrollBarShape& shape);

// Room the thumb can travel: the track between the two buttons less the thumb itself.
int ScrollBarFreeTrack(const ScrollBarParts& parts, bool horizontal);

// Position change for a pointer moved by pointerDelta pixels along the bar; 0 when the
// thumb cannot travel (free track of 0 or less).
int ScrollBarDragOffset(int pointerDelta, int range, int freeTrack);

// Clamps a requested position into 0..range.
int ClampScrollPosition(int position, int range);

}  // namespace SkinUI
