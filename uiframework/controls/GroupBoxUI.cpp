// The group box: a framed, captioned vertical layout.
#include "GroupBoxUI.h"

#include <wchar.h>

#include "AttributeValues.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// The frame runs this far inside the control, and the caption starts this far along it
// (skin units, so that both line up with the children at every scale).
const int kFrameInset = 5;
const int kCaptionIndent = 15;

}  // namespace

CGroupBoxUI::CGroupBoxUI()
    : m_textColor(0), m_disabledTextColor(0), m_font(-1), m_textStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE)
{
    // The left, right and bottom insets are 20; the top is 25 to leave room for the caption above
    // the children.
    SetInset(CUIRect(20, 25, 20, 20));
}

const wchar_t* CGroupBoxUI::GetClass() const
{
    return L"GroupBoxUI";
}

void* CGroupBoxUI::GetInterface(const wchar_t* name)
{
    // The name match ignores case, unlike an exact comparison.
    if (name != NULL && _wcsicmp(name, L"GroupBox") == 0)
        return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CGroupBoxUI::SetTextColor(DWORD color)
{
    m_textColor = color;
    InvalidateSelf();
}

void CGroupBoxUI::SetDisabledTextColor(DWORD color)
{
    m_disabledTextColor = color;
    InvalidateSelf();
}

void CGroupBoxUI::SetFont(int font)
{
    m_font = font;
    InvalidateSelf();
}

void CGroupBoxUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // A leading '#' is stripped only for the two colour names, and the stripped value is also what
    // reaches the base class.
    if (value != NULL && value[0] == L'#' &&
        (_wcsicmp(name, L"textcolor") == 0 || _wcsicmp(name, L"disabledtextcolor") == 0))
        ++value;
    if (_wcsicmp(name, L"textcolor") == 0)
        SetTextColor(ParseAttributeColor(value));
    else if (_wcsicmp(name, L"disabledtextcolor") == 0)
        SetDisabledTextColor(ParseAttributeColor(value));
    else if (_wcsicmp(name, L"font") == 0)
        SetFont(ParseAttributeInt(value));
    // Every attribute, including the three handled above, also goes to the vertical layout.
    CVerticalLayoutUI::SetAttribute(name, value);
}

SIZE CGroupBoxUI::CalcTextSize(int availableWidth)
{
    SIZE size = {0, 0};
    if (m_manager == NULL)
        return size;
    const int floatX = GetFloatPosition().cx;
    // The width is the larger of the available width and the float position's cx; 20 is only a
    // starting height. The size is then read back from the rect after the DT_CALCRECT call.
    RECT rect = {0, 0, availableWidth > floatX ? availableWidth : floatX, 20};
    CUIRender::DrawPlainText(m_manager->GetPaintDC(), m_manager, rect, GetText(), m_textColor, m_font,
                             m_textStyle | DT_CALCRECT);
    size.cx = rect.right - rect.left;
    size.cy = rect.bottom - rect.top;
    return size;
}

CUIRect CGroupBoxUI::FrameRect() const
{
    CUIRect frame = m_itemRect;
    const int inset = ScaleValue(kFrameInset);
    // The frame is the item rect shrunk by the scaled inset on each side. Example: at an inset of
    // 5, (0,0,200,100) becomes (5,5,195,95).
    InflateRect(&frame, -inset, -inset);
    return frame;
}

void CGroupBoxUI::PaintText(HDC dc)
{
    const CUIString text = GetText();
    if (text.IsEmpty() || m_manager == NULL)
        return;
    // Zero colours are replaced by the manager's defaults and kept, so later changes to those
    // defaults no longer reach this box.
    if (m_textColor == 0)
        m_textColor = m_manager->GetDefaultTextColor();
    if (m_disabledTextColor == 0)
        m_disabledTextColor = m_manager->GetDisabledTextColor();

    const CUIRect frame = FrameRect();
    const SIZE size = CalcTextSize(frame.GetWidth());
    CUIRect caption;
    // The indent is scaled with the inset as one length, so the caption starts where the
    // children do.
    caption.left = m_itemRect.left + ScaleValue(kFrameInset + kCaptionIndent);
    // The caption is as wide and high as the measured text. Its top is the item's top, so it
    // crosses the frame line drawn at the inset.
    caption.right = caption.left + size.cx;
    caption.top = m_itemRect.top;
    caption.bottom = caption.top + size.cy;
    // The disabled colour is chosen when the box is disabled. The text is drawn with the adjusted
    // background colour of the box.
    CUIRender::DrawTextOnColor(dc, m_manager, caption, text, IsEnabled() ? m_textColor : m_disabledTextColor, m_font,
                               m_textStyle, AdjustColor(m_bkColor));
}

void CGroupBoxUI::PaintBorder(HDC dc)
{
    const int width = GetBorderSize();
    const CUISize round = GetBorderRound();
    // A zero border width returns before the PaintText call below, so no frame and no caption are
    // drawn from here.
    if (width <= 0)
        return;
    const CUIRect frame = FrameRect();
    // The focus border colour is used only while focused and when it is nonzero.
    const DWORD color = AdjustColor(IsFocused() && m_focusBorderColor != 0 ? m_focusBorderColor : m_borderColor);
    // Any nonzero rounding in either direction selects the rounded stroke.
    if (round.cx > 0 || round.cy > 0)
        CUIRender::StrokeRoundRect(dc, frame, width, round.cx, round.cy, color);
    else
        CUIRender::StrokeRectGdiplus(dc, frame, width, color);
    // The caption goes over the frame line so that it breaks it.
    PaintText(dc);
}

}  // namespace SkinUI
