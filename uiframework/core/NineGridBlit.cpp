// The nine-grid blit: one bitmap stretched over a control with its corners kept at their
// own size, its edges stretched along their length and its middle stretched, tiled or
// left out.

#include "UIRender.h"

#include "RenderPlatform.h"

namespace SkinUI {

namespace {

// Draws parts of one selected bitmap, by copy, stretch or alpha blend.
class PartPainter
{
public:
    PartPainter(HDC target, HDC source, const RECT& paint, bool blend, BYTE fade)
        : m_target(target), m_source(source), m_paint(paint), m_blend(blend)
    {
        m_function.BlendOp = AC_SRC_OVER;
        m_function.BlendFlags = 0;
        m_function.SourceConstantAlpha = fade;
        m_function.AlphaFormat = AC_SRC_ALPHA;
    }

    // Parts with nothing to take from or nothing to cover are skipped, so corners wider
    // than the source or the destination never reach GDI with negative sizes. Only what
    // lies inside the paint rectangle is drawn, whatever clip the DC has: a part drawn at
    // its own size is cut to it; a stretched part that crosses its edge is drawn so that
    // its visible pixels are those of a whole draw (a partial repaint leaves no seam).
    void Draw(const RECT& dest, int sourceX, int sourceY, int sourceWidth, int sourceHeight) const
    {
        const int width = dest.right - dest.left;
        const int height = dest.bottom - dest.top;
        RECT visible;
        if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 ||
            !IntersectRect(&visible, &dest, &m_paint))
            return;
        if (EqualRect(&visible, &dest)) {
            DrawWhole(dest, sourceX, sourceY, sourceWidth, sourceHeight);
        } else if (width == sourceWidth && height == sourceHeight) {
            DrawWhole(visible, sourceX + visible.left - dest.left, sourceY + visible.top - dest.top,
                      visible.right - visible.left, visible.bottom - visible.top);
        } else if (m_blend || !StretchThroughScratch(dest, visible, sourceX, sourceY, sourceWidth, sourceHeight)) {
            const int saved = SaveDC(m_target);
            IntersectClipRect(m_target, m_paint.left, m_paint.top, m_paint.right, m_paint.bottom);
            DrawWhole(dest, sourceX, sourceY, sourceWidth, sourceHeight);
            RestoreDC(m_target, saved);
        }
    }

    const RECT& Paint() const { return m_paint; }

private:
    // A halftone stretch into a clipped destination may sample the source differently from
    // the whole stretch (Wine does): the whole part is stretched into a scratch bitmap and
    // its visible rectangle copied out. False when the scratch cannot be made.
    bool StretchThroughScratch(const RECT& dest, const RECT& visible, int sourceX, int sourceY, int sourceWidth,
                               int sourceHeight) const
    {
        const int width = dest.right - dest.left;
        const int height = dest.bottom - dest.top;
        HDC scratch = CreateCompatibleDC(m_target);
        HBITMAP bitmap = scratch != NULL ? CreateCompatibleBitmap(m_target, width, height) : NULL;
        if (bitmap == NULL) {
            if (scratch != NULL)
                DeleteDC(scratch);
            return false;
        }
        HGDIOBJ old = SelectObject(scratch, bitmap);
        SetStretchBltMode(scratch, HALFTONE);
        SetBrushOrgEx(scratch, 0, 0, NULL);
        StretchBlt(scratch, 0, 0, width, height, m_source, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY);
        BitBlt(m_target, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top, scratch,
               visible.left - dest.left, visible.top - dest.top, SRCCOPY);
        SelectObject(scratch, old);
        DeleteObject(bitmap);
        DeleteDC(scratch);
        return true;
    }

    void DrawWhole(const RECT& dest, int sourceX, int sourceY, int sourceWidth, int sourceHeight) const
    {
        const int width = dest.right - dest.left;
        const int height = dest.bottom - dest.top;
        if (m_blend)
            CUIRender::AlphaBlendAny(m_target, dest.left, dest.top, width, height, m_source, sourceX, sourceY,
                                     sourceWidth, sourceHeight, m_function);
        else if (width == sourceWidth && height == sourceHeight)
            BitBlt(m_target, dest.left, dest.top, width, height, m_source, sourceX, sourceY, SRCCOPY);
        else
            StretchBlt(m_target, dest.left, dest.top, width, height, m_source, sourceX, sourceY, sourceWidth,
                       sourceHeight, SRCCOPY);
    }

    HDC m_target;
    HDC m_source;
    RECT m_paint;
    bool m_blend;
    BLENDFUNCTION m_function;
};

// First tile index along one axis whose tile can meet the paint rectangle.
int FirstVisibleTile(int origin, int paintStart, int step)
{
    return paintStart > origin ? (paintStart - origin) / step : 0;
}

void DrawMiddle(const PartPainter& painter, const RECT& dest, int sourceX, int sourceY, int sourceWidth,
                int sourceHeight, bool xtiled, bool ytiled)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || dest.right <= dest.left || dest.bottom <= dest.top)
        return;
    if (!xtiled && !ytiled) {
        painter.Draw(dest, sourceX, sourceY, sourceWidth, sourceHeight);
        return;
    }
    const RECT& paint = painter.Paint();
    const int stepX = xtiled ? sourceWidth : dest.right - dest.left;
    const int stepY = ytiled ? sourceHeight : dest.bottom - dest.top;
    for (int row = FirstVisibleTile(dest.top, paint.top, stepY); dest.top + row * stepY < dest.bottom; ++row) {
        const int top = dest.top + row * stepY;
        if (top >= paint.bottom)
            break;
        const int bottom = top + stepY < dest.bottom ? top + stepY : dest.bottom;
        // A tiled axis cuts the last tile (and takes as much of the source); a stretched
        // axis covers the whole middle with the whole source.
        const int takeHeight = ytiled ? bottom - top : sourceHeight;
        for (int column = FirstVisibleTile(dest.left, paint.left, stepX); dest.left + column * stepX < dest.right;
             ++column) {
            const int left = dest.left + column * stepX;
            if (left >= paint.right)
                break;
            const int right = left + stepX < dest.right ? left + stepX : dest.right;
            const int takeWidth = xtiled ? right - left : sourceWidth;
            const RECT tile = {left, top, right, bottom};
            painter.Draw(tile, sourceX, sourceY, takeWidth, takeHeight);
        }
    }
}

}  // namespace

void CUIRender::BlitNineGrid(HDC dc, HBITMAP bitmap, const RECT& dest, const RECT& paint, const RECT& source,
                             const RECT& corner, bool perPixelAlpha, BYTE fade, bool hole, bool xtiled, bool ytiled)
{
    BlitNineGrid(dc, bitmap, dest, paint, source, corner, corner, perPixelAlpha, fade, hole, xtiled, ytiled);
}

void CUIRender::BlitNineGrid(HDC dc, HBITMAP bitmap, const RECT& dest, const RECT& paint, const RECT& source,
                             const RECT& corner, const RECT& sourceCorner, bool perPixelAlpha, BYTE fade, bool hole,
                             bool xtiled, bool ytiled)
{
    if (dc == NULL || bitmap == NULL)
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (memory == NULL)
        return;
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    POINT oldOrigin;
    SetBrushOrgEx(dc, 0, 0, &oldOrigin);

    const bool blend = perPixelAlpha || fade != 255;
    const PartPainter painter(dc, memory, paint, blend, fade);
    const RECT& d = dest;
    const RECT& s = source;
    const RECT& c = corner;
    const RECT& sc = sourceCorner;
    const int sourceWidth = s.right - s.left;
    const int sourceHeight = s.bottom - s.top;
    const bool noCorners = c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0 && sc.left == 0 && sc.top == 0 &&
                           sc.right == 0 && sc.bottom == 0;

    if (!blend && !hole && noCorners && d.right - d.left == sourceWidth && d.bottom - d.top == sourceHeight) {
        RECT visible;
        if (IntersectRect(&visible, &d, &paint))
            BitBlt(dc, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top, memory,
                   s.left + visible.left - d.left, s.top + visible.top - d.top, SRCCOPY);
    } else {
        const int middleWidth = sourceWidth - sc.left - sc.right;
        const int middleHeight = sourceHeight - sc.top - sc.bottom;
        if (!hole) {
            const RECT middle = {d.left + c.left, d.top + c.top, d.right - c.right, d.bottom - c.bottom};
            DrawMiddle(painter, middle, s.left + sc.left, s.top + sc.top, middleWidth, middleHeight, xtiled, ytiled);
        }
        if (c.left > 0 && c.top > 0) {
            const RECT part = {d.left, d.top, d.left + c.left, d.top + c.top};
            painter.Draw(part, s.left, s.top, sc.left, sc.top);
        }
        if (c.top > 0) {
            const RECT part = {d.left + c.left, d.top, d.right - c.right, d.top + c.top};
            painter.Draw(part, s.left + sc.left, s.top, middleWidth, sc.top);
        }
        if (c.right > 0 && c.top > 0) {
            const RECT part = {d.right - c.right, d.top, d.right, d.top + c.top};
            painter.Draw(part, s.right - sc.right, s.top, sc.right, sc.top);
        }
        if (c.left > 0) {
            const RECT part = {d.left, d.top + c.top, d.left + c.left, d.bottom - c.bottom};
            painter.Draw(part, s.left, s.top + sc.top, sc.left, middleHeight);
        }
        if (c.right > 0) {
            const RECT part = {d.right - c.right, d.top + c.top, d.right, d.bottom - c.bottom};
            painter.Draw(part, s.right - sc.right, s.top + sc.top, sc.right, middleHeight);
        }
        if (c.left > 0 && c.bottom > 0) {
            const RECT part = {d.left, d.bottom - c.bottom, d.left + c.left, d.bottom};
            painter.Draw(part, s.left, s.bottom - sc.bottom, sc.left, sc.bottom);
        }
        if (c.bottom > 0) {
            const RECT part = {d.left + c.left, d.bottom - c.bottom, d.right - c.right, d.bottom};
            painter.Draw(part, s.left + sc.left, s.bottom - sc.bottom, middleWidth, sc.bottom);
        }
        if (c.right > 0 && c.bottom > 0) {
            const RECT part = {d.right - c.right, d.bottom - c.bottom, d.right, d.bottom};
            painter.Draw(part, s.right - sc.right, s.bottom - sc.bottom, sc.right, sc.bottom);
        }
    }

    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, NULL);
    if (oldMode != 0)
        SetStretchBltMode(dc, oldMode);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
}

}  // namespace SkinUI
