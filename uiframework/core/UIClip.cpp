// The clip guard: paint code narrows the clip to a control (or its rounded box) and the
// guard puts the previous clip back however the paint code leaves.

#include "UIRender.h"

namespace SkinUI {

CUIClip::CUIClip() : dc(NULL), region(NULL), savedRegion(NULL)
{
    rect.left = rect.top = rect.right = rect.bottom = 0;
}

CUIClip::~CUIClip()
{
    if (dc != NULL)
        SelectClipRgn(dc, savedRegion);
    if (savedRegion != NULL)
        DeleteObject(savedRegion);
    if (region != NULL)
        DeleteObject(region);
}

void CUIClip::Begin(HDC target, const RECT& clip, HRGN narrowed)
{
    RECT box = {0, 0, 0, 0};
    GetClipBox(target, &box);
    rect = clip;
    dc = target;
    savedRegion = CreateRectRgnIndirect(&box);
    region = narrowed;
    ExtSelectClipRgn(target, region, RGN_AND);
}

void CUIClip::ClipToRect(HDC dc, RECT rect, CUIClip& guard)
{
    guard.Begin(dc, rect, CreateRectRgnIndirect(&rect));
}

void CUIClip::ClipToRoundRect(HDC dc, RECT rect, RECT roundBox, int ellipseWidth, int ellipseHeight, CUIClip& guard)
{
    HRGN region = CreateRectRgnIndirect(&rect);
    HRGN round = CreateRoundRectRgn(roundBox.left, roundBox.top, roundBox.right + 1, roundBox.bottom + 1, ellipseWidth,
                                    ellipseHeight);
    CombineRgn(region, region, round, RGN_AND);
    DeleteObject(round);
    guard.Begin(dc, rect, region);
}

void CUIClip::SelectSavedClip(HDC dc, CUIClip& guard)
{
    SelectClipRgn(dc, guard.savedRegion);
}

void CUIClip::ReselectClip(HDC dc, CUIClip& guard)
{
    SelectClipRgn(dc, guard.savedRegion);
    ExtSelectClipRgn(dc, guard.region, RGN_AND);
}

}  // namespace SkinUI
