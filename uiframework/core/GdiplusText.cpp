// GDI+ text set-up shared by plain and markup text.

#include "GdiplusText.h"

#include "PaintManagerUI.h"
#include "RenderPlatform.h"

namespace SkinUI {

namespace {

Gdiplus::TextRenderingHint HintOf(CPaintManagerUI* manager)
{
    const int hint = manager != NULL ? manager->GetTextRenderingHint() : 0;
    return static_cast<Gdiplus::TextRenderingHint>(hint >= 1 && hint <= 5 ? hint : 0);
}

HDC StartedFor(HDC dc)
{
    EnsureGdiplus();
    return dc;
}

}  // namespace

CGdiplusText::CGdiplusText(HDC dc, CPaintManagerUI* manager) : m_dc(dc), m_graphics(StartedFor(dc))
{
    m_graphics.SetTextRenderingHint(HintOf(manager));
    m_graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    m_graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
}

Gdiplus::Color CGdiplusText::BrushColor(DWORD color)
{
    return Gdiplus::Color(static_cast<Gdiplus::ARGB>((color & 0x00FFFFFF) | 0xFE000000));
}

void CGdiplusText::DrawAt(HFONT font, const wchar_t* text, int length, int x, int y, DWORD color)
{
    if (length <= 0)
        return;
    Gdiplus::Font gdiplusFont(m_dc, font);
    Gdiplus::SolidBrush brush(BrushColor(color));
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsNoClip | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    const Gdiplus::PointF origin(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y));
    m_graphics.DrawString(text, length, &gdiplusFont, origin, &format, &brush);
}

}  // namespace SkinUI
