// GDI+ text set-up shared by plain and markup text.

#include "GdiplusText.h"

#include <vector>

#include "PaintManagerUI.h"
#include "RenderPlatform.h"

namespace SkinUI {

namespace {

Gdiplus::TextRenderingHint HintOf(CPaintManagerUI* manager)
{
    // Hints 1 to 5 pass through as GDI+ text rendering hints. A null manager, 0 or any other value
    // gives 0, the system default.
    const int hint = manager != NULL ? manager->GetTextRenderingHint() : 0;
    return static_cast<Gdiplus::TextRenderingHint>(hint >= 1 && hint <= 5 ? hint : 0);
}

// Asked through the flat interface: a Font object whose creation failed may keep a
// pointer its destructor would free a second time.
bool GdiplusKnowsFont(HDC dc, const LOGFONTW& logFont)
{
    Gdiplus::GpFont* font = NULL;
    if (Gdiplus::DllExports::GdipCreateFontFromLogfontW(dc, &logFont, &font) != Gdiplus::Ok)
        return false;
    Gdiplus::DllExports::GdipDeleteFont(font);
    return true;
}

// The family of the outline font GDI really uses for a substituted face name.
bool TakeOutlineFamilyName(HDC dc, HFONT font, LOGFONTW& logFont)
{
    HGDIOBJ old = SelectObject(dc, font);
    // The first call, made without a buffer, returns the size the metrics need, strings included.
    // A face without outline metrics returns 0, and nothing is taken.
    const UINT size = GetOutlineTextMetricsW(dc, 0, NULL);
    bool taken = false;
    if (size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<BYTE> buffer(size);
        OUTLINETEXTMETRICW* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(&buffer[0]);
        const bool measured = GetOutlineTextMetricsW(dc, size, metrics) != 0;
        // After the call otmpFamilyName holds an offset from the start of the buffer, not a
        // pointer, so it is checked to fall inside the buffer.
        const UINT_PTR offset = reinterpret_cast<UINT_PTR>(metrics->otmpFamilyName);
        if (measured && offset > 0 && offset < size) {
            const wchar_t* family = reinterpret_cast<const wchar_t*>(&buffer[0] + offset);
            const size_t room = (size - offset) / sizeof(wchar_t);
            // The name must end within the buffer, so a missing terminator never causes a read
            // past it.
            taken = wcsnlen(family, room) < room;
            if (taken)
                lstrcpynW(logFont.lfFaceName, family, LF_FACESIZE);
        }
    }
    SelectObject(dc, old);
    return taken;
}

// Called in the constructor's member list so that GDI+ is started before m_graphics is built from
// the DC.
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

CGdiplusText::~CGdiplusText()
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        delete m_fonts[i].second;
}

Gdiplus::Font* CGdiplusText::FontFor(HFONT font)
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        // A linear search is enough for the few fonts of one text. A font GDI+ cannot use is
        // cached as null too, so it is not tried again.
        if (m_fonts[i].first == font)
            return m_fonts[i].second;
    }
    Gdiplus::Font* made = MakeFont(m_dc, font);
    m_fonts.push_back(std::make_pair(font, made));
    return made;
}

Gdiplus::Color CGdiplusText::BrushColor(DWORD color)
{
    // For example, 0x00FF8000 becomes 0xFEFF8000; the input's own alpha byte is dropped.
    return Gdiplus::Color(static_cast<Gdiplus::ARGB>((color & 0x00FFFFFF) | 0xFE000000));
}

Gdiplus::Font* CGdiplusText::MakeFont(HDC dc, HFONT font)
{
    EnsureGdiplus();
    LOGFONTW logFont;
    if (font == NULL || GetObjectW(font, sizeof(logFont), &logFont) == 0)
        return NULL;
    // The font is tried first as given. If GDI+ rejects it, the face GDI actually substituted is
    // taken and tried again.
    if (!GdiplusKnowsFont(dc, logFont) && (!TakeOutlineFamilyName(dc, font, logFont) || !GdiplusKnowsFont(dc, logFont)))
        return NULL;
    return new Gdiplus::Font(dc, &logFont);
}

bool CGdiplusText::DrawAt(HFONT font, const wchar_t* text, int length, int x, int y, DWORD color)
{
    // An empty or negative length has nothing to draw and counts as success.
    if (length <= 0)
        return true;
    Gdiplus::Font* gdiplusFont = FontFor(font);
    if (gdiplusFont == NULL)
        return false;
    Gdiplus::SolidBrush brush(BrushColor(color));
    // GenericTypographic drops the padding GDI+ adds around text, so the text starts at (x, y).
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsNoClip | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    const Gdiplus::PointF origin(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y));
    m_graphics.DrawString(text, length, gdiplusFont, origin, &format, &brush);
    return true;
}

}  // namespace SkinUI
