// How a base control paints itself: background colour or gradient, images, foreground,
// text and border, always in this order, clipped to the rounded corners when it has them.

#include "ControlUI.h"

#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

void CControlUI::PaintControl(HDC dc, const RECT& dirty)
{
    // m_paintRect becomes the part of the control inside the dirty area, and every step below
    // draws against it. A control wholly outside the dirty area paints nothing.
    if (!IntersectRect(&m_paintRect, &dirty, &m_itemRect))
        return;

    const CUISize round = GetBorderRound();
    // The clip object stays in scope until every paint step has run, so all of them are clipped to
    // the rounded corners.
    CUIClip roundClip;
    if (round.cx > 0 || round.cy > 0)
        CUIClip::ClipToRoundRect(dc, m_paintRect, m_itemRect, round.cx, round.cy, roundClip);

    PaintBkColor(dc);
    PaintBkImage(dc);
    PaintStateImage(dc);
    PaintForeColor(dc);
    PaintForeImage(dc);
    PaintText(dc);
    PaintBorder(dc);
}

void CControlUI::PaintBkColor(HDC dc)
{
    // A background colour of 0 means no background, and the second and third colours are then
    // ignored too.
    if (m_bkColor == 0)
        return;
    // Gradients run vertically unless the direction is exactly "hor"; an empty direction is
    // vertical.
    const bool vertical = m_gradient != L"hor";
    const DWORD color1 = AdjustColor(m_bkColor);
    if (m_bkColor2 == 0) {
        // An opaque fill covers what lies under the paint rectangle only; a translucent
        // one is blended over the whole control so its tint does not depend on the
        // pieces it was repainted in.
        CUIRender::FillRectArgb(dc, m_bkColor >= 0xFF000000 ? m_paintRect : m_itemRect, color1);
        return;
    }
    const DWORD color2 = AdjustColor(m_bkColor2);
    // With a third colour the control is split at its vertical midpoint: top 10 and bottom 50 give
    // an upper band 10–30 and a lower band 30–50, which meet in colour 2.
    if (m_bkColor3 != 0) {
        CUIRect upper = m_itemRect;
        upper.bottom = (m_itemRect.top + m_itemRect.bottom) / 2;
        CUIRect lower = m_itemRect;
        lower.top = upper.bottom;
        CUIRender::FillGradient(dc, upper, color1, color2, vertical, 8);
        CUIRender::FillGradient(dc, lower, color2, AdjustColor(m_bkColor3), vertical, 8);
    } else {
        CUIRender::FillGradient(dc, m_itemRect, color1, color2, vertical, 16);
    }
}

void CControlUI::PaintBkImage(HDC dc)
{
    if (!m_bkImage.IsEmpty())
        DrawImage(dc, m_bkImage);
}

// Empty here: the base control paints no state image and, below, no text.
void CControlUI::PaintStateImage(HDC) {}

void CControlUI::PaintForeColor(HDC dc)
{
    // Unlike the background, there is no check for a colour of 0 before filling.
    CUIRender::FillRectArgb(dc, m_itemRect, AdjustColor(m_foreColor));
}

void CControlUI::PaintForeImage(HDC dc)
{
    if (!m_foreImage.IsEmpty())
        DrawImage(dc, m_foreImage);
}

void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC dc)
{
    // With neither colour set there is no border at all, whatever the sizes are.
    if (m_borderColor == 0 && m_focusBorderColor == 0)
        return;
    const int borderSize = GetBorderSize();
    const CUISize round = GetBorderRound();
    // The focus colour replaces the normal one only while the control is focused and a focus
    // colour is set.
    const bool focusColor = IsFocused() && m_focusBorderColor != 0;

    if (borderSize > 0 && (round.cx > 0 || round.cy > 0)) {
        CUIRender::StrokeRoundRect(dc, m_itemRect, borderSize, round.cx, round.cy,
                                   focusColor ? m_focusBorderColor : m_borderColor, m_borderStyle);
        return;
    }
    // A square focus border is the whole rectangle in the focus colour; per-side sizes and the pen
    // style play no part here.
    if (focusColor && borderSize > 0) {
        CUIRender::StrokeRectGdiplus(dc, m_itemRect, borderSize, m_focusBorderColor);
        return;
    }

    // Otherwise each side is drawn with its own size, always in m_borderColor. The right and
    // bottom lines sit one pixel inside, so a right edge of 100 draws at x 99.
    const CUIRect sides = GetBorderSizes();
    const CUIRect& r = m_itemRect;
    if (sides.left > 0)
        CUIRender::StrokeLine(dc, CUIRect(r.left, r.top, r.left, r.bottom), sides.left, m_borderColor, m_borderStyle);
    if (sides.top > 0)
        CUIRender::StrokeLine(dc, CUIRect(r.left, r.top, r.right, r.top), sides.top, m_borderColor, m_borderStyle);
    if (sides.right > 0)
        CUIRender::StrokeLine(dc, CUIRect(r.right - 1, r.top, r.right - 1, r.bottom), sides.right, m_borderColor,
                              m_borderStyle);
    if (sides.bottom > 0)
        CUIRender::StrokeLine(dc, CUIRect(r.left, r.bottom - 1, r.right, r.bottom - 1), sides.bottom, m_borderColor,
                              m_borderStyle);
    // With no per-side size but a uniform one, the whole rectangle is stroked instead.
    if (sides.left <= 0 && sides.top <= 0 && sides.right <= 0 && sides.bottom <= 0 && borderSize > 0)
        CUIRender::StrokeRectGdiplus(dc, m_itemRect, borderSize, m_borderColor);
}

void CControlUI::PaintOverlay(HDC, const RECT&) {}

}  // namespace SkinUI
