// Plain text: GDI's DrawTextW in ordinary windows, GDI+ in layered windows (and where a
// window asks for it), with the manager's fonts.

#include "UIRender.h"

#include "GdiplusText.h"
#include "PaintManagerUI.h"
#include "RenderPlatform.h"

namespace SkinUI {

namespace {

// Returns -1 for anything that is not a hexadecimal digit so the caller can reject the whole text.
int HexDigitValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

// A text that is one character reference and nothing else ("&#x41;") stands for that
// character. A reference inside other text (a file name, say) is just text.
wchar_t SingleCharacterReference(const wchar_t* text)
{
    // Only the lowercase "&#x" form is recognised.
    if (wcsncmp(text, L"&#x", 3) != 0)
        return 0;
    const wchar_t* digits = text + 3;
    int length = static_cast<int>(wcslen(digits));
    // One trailing space is dropped, then one semicolon. "2A; " therefore reduces to "2A", but in
    // "2A ;" the space remains and fails the digit check.
    if (length > 0 && digits[length - 1] == L' ')
        --length;
    if (length > 0 && digits[length - 1] == L';')
        --length;
    // At most four digits keeps the value within one 16-bit wchar_t. For example, "2A" gives 2 ×
    // 16 + 10 = 42.
    if (length < 1 || length > 4)
        return 0;
    int value = 0;
    for (int i = 0; i < length; ++i) {
        const int digit = HexDigitValue(digits[i]);
        if (digit < 0)
            return 0;
        value = value * 16 + digit;
    }
    // "&#x0" also yields 0, which the caller treats the same as no reference and so draws the raw
    // text.
    return static_cast<wchar_t>(value);
}

// False when GDI+ cannot use the font.
bool DrawWithGdiplus(HDC dc, CPaintManagerUI* manager, RECT& rect, const wchar_t* text, DWORD color, HFONT font,
                     UINT format)
{
    // A null result makes the caller fall back to GDI.
    Gdiplus::Font* gdiplusFont = CGdiplusText::MakeFont(dc, font);
    if (gdiplusFont == NULL)
        return false;
    CGdiplusText canvas(dc, manager);
    Gdiplus::StringFormat layout(Gdiplus::StringFormat::GenericTypographic());
    if (format & DT_END_ELLIPSIS)
        layout.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    INT flags = 0;
    if (format & DT_SINGLELINE)
        flags |= Gdiplus::StringFormatFlagsNoWrap;
    if (format & DT_NOCLIP)
        flags |= Gdiplus::StringFormatFlagsNoClip;
    layout.SetFormatFlags(flags);
    // When DT_CENTER and DT_RIGHT are both set, centring wins, and likewise DT_VCENTER over
    // DT_BOTTOM.
    layout.SetAlignment((format & DT_CENTER)  ? Gdiplus::StringAlignmentCenter
                        : (format & DT_RIGHT) ? Gdiplus::StringAlignmentFar
                                              : Gdiplus::StringAlignmentNear);
    layout.SetLineAlignment((format & DT_VCENTER)  ? Gdiplus::StringAlignmentCenter
                            : (format & DT_BOTTOM) ? Gdiplus::StringAlignmentFar
                                                   : Gdiplus::StringAlignmentNear);
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(rect.left), static_cast<Gdiplus::REAL>(rect.top),
                             static_cast<Gdiplus::REAL>(rect.right - rect.left),
                             static_cast<Gdiplus::REAL>(rect.bottom - rect.top));
    // With DT_CALCRECT nothing is drawn; the rect is grown to the measured bounds. The casts
    // truncate and the + 1 covers the lost fraction, so a width of 40.6 gives 41.
    if (format & DT_CALCRECT) {
        Gdiplus::RectF bounds;
        canvas.Graphics().MeasureString(text, -1, gdiplusFont, box, &layout, &bounds);
        rect.right = rect.left + static_cast<LONG>(bounds.Width) + 1;
        rect.bottom = rect.top + static_cast<LONG>(bounds.Height) + 1;
    } else {
        Gdiplus::SolidBrush brush(CGdiplusText::BrushColor(color));
        canvas.Graphics().DrawString(text, -1, gdiplusFont, box, &layout, &brush);
    }
    // The font from MakeFont is deleted here on both the measuring and the drawing path.
    delete gdiplusFont;
    return true;
}

}  // namespace

void CUIRender::DrawPlainText(HDC dc, CPaintManagerUI* manager, RECT& rect, const wchar_t* text, DWORD color, int font,
                              UINT format)
{
    if (dc == NULL || manager == NULL || text == NULL)
        return;
    // The font is selected for both paths, so GDI+ and GDI see the same face.
    HFONT handle = manager->GetFontHandleById(font);
    HGDIOBJ oldFont = SelectObject(dc, handle);
    // GDI+ is only tried in layered windows or when the manager asks for GDI+ text. A font GDI+
    // cannot use also lands in the GDI branch.
    if (!(manager->IsLayered() || manager->IsGdiplusText()) ||
        !DrawWithGdiplus(dc, manager, rect, text, color, handle, format)) {
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = SetTextColor(dc, ArgbToColorRef(color));
        // Single-character references are only decoded on the GDI path.
        const wchar_t single = SingleCharacterReference(text);
        if (single != 0)
            DrawTextW(dc, &single, 1, &rect, format);
        else
            DrawTextW(dc, text, -1, &rect, format);
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }
    SelectObject(dc, oldFont);
}

void CUIRender::DrawTextOnColor(HDC dc, CPaintManagerUI* manager, RECT& rect, const wchar_t* text, DWORD textColor,
                                int font, UINT format, DWORD backColor)
{
    // The background is filled first. FillRectArgb draws nothing when its colour has a zero alpha
    // byte.
    FillRectArgb(dc, rect, backColor);
    DrawPlainText(dc, manager, rect, text, textColor, font, format);
}

}  // namespace SkinUI
