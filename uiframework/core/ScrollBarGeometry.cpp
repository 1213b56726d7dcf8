// Scroll bar part placement and thumb-drag arithmetic, shared by the bar and its tests.
#include "ScrollBarGeometry.h"

namespace SkinUI {

namespace {

// The bar is worked out as a vertical one; a horizontal bar swaps x and y going in and
// coming out, so there is one copy of the rules.
RECT SwapAxes(const RECT& rc)
{
    RECT swapped = {rc.top, rc.left, rc.bottom, rc.right};
    return swapped;
}

RECT MakeRect(LONG left, LONG top, LONG right, LONG bottom)
{
    RECT rc = {left, top, right, bottom};
    return rc;
}

}  // namespace

ScrollBarParts LayoutScrollBarParts(const ScrollBarShape& shape)
{
    const RECT rc = shape.horizontal ? SwapAxes(shape.rect) : shape.rect;
    const int t = shape.thickness;
    const int length = rc.bottom - rc.top;
    int track = length;
    if (shape.showButton1)
        track -= t;
    if (shape.showButton2)
        track -= t;

    ScrollBarParts parts;
    if (t < track) {
        parts.button1 = shape.showButton1 ? MakeRect(rc.left, rc.top, rc.left + t, rc.top + t)
                                          : MakeRect(rc.left, rc.top, rc.left, rc.top);
        parts.button2 = shape.showButton2 ? MakeRect(rc.left, rc.bottom - t, rc.left + t, rc.bottom)
                                          : MakeRect(rc.left, rc.bottom, rc.left, rc.bottom);
        parts.thumb.left = rc.left;
        parts.thumb.right = rc.left + t;
        if (shape.range < 1) {
            parts.thumb.top = parts.button1.bottom;
            parts.thumb.bottom = parts.button2.top;
        } else {
            long long thumbLength = (long long)length * track / ((long long)length + shape.range);
            if (thumbLength < t)
                thumbLength = t;
            const long long travel = track - thumbLength;
            parts.thumb.top = (LONG)(travel * shape.position / shape.range + parts.button1.bottom);
            parts.thumb.bottom = (LONG)(parts.thumb.top + thumbLength);
            if (parts.thumb.bottom > parts.button2.top) {
                parts.thumb.top = (LONG)(parts.button2.top - thumbLength);
                parts.thumb.bottom = parts.button2.top;
            }
        }
    } else {
        const int half = t < length / 2 ? t : length / 2;
        parts.button1 = shape.showButton1 ? MakeRect(rc.left, rc.top, rc.left + t, rc.top + half)
                                          : MakeRect(rc.left, rc.top, rc.left, rc.top);
        parts.button2 = shape.showButton2 ? MakeRect(rc.left, rc.bottom - half, rc.left + t, rc.bottom)
                                          : MakeRect(rc.left, rc.bottom, rc.left, rc.bottom);
        parts.thumb = MakeRect(0, 0, 0, 0);
    }

    if (shape.horizontal) {
        parts.button1 = SwapAxes(parts.button1);
        parts.button2 = SwapAxes(parts.button2);
        parts.thumb = SwapAxes(parts.thumb);
    }
    return parts;
}

int ScrollBarFreeTrack(const ScrollBarParts& parts, bool horizontal)
{
    if (horizontal)
        return (parts.button2.left - parts.button1.right) - (parts.thumb.right - parts.thumb.left);
    return (parts.button2.top - parts.button1.bottom) - (parts.thumb.bottom - parts.thumb.top);
}

int ScrollBarDragOffset(int pointerDelta, int range, int freeTrack)
{
    if (freeTrack <= 0 || range <= 0)
        return 0;
    // Past either end of the track the position is clamped anyway, so the offset never
    // needs to exceed the range in either direction.
    long long offset = (long long)pointerDelta * range / freeTrack;
    if (offset > range)
        offset = range;
    if (offset < -(long long)range)
        offset = -(long long)range;
    return (int)offset;
}

int ClampScrollPosition(int position, int range)
{
    if (position < 0)
        position = 0;
    if (position > range)
        position = range;
    return position;
}

}  // namespace SkinUI
