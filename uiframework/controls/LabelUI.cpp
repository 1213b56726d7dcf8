// One text in a rectangle: the base of every control that shows text.
#include "LabelUI.h"

#include <wchar.h>

#include <initializer_list>

#include "AttributeValues.h"
#include "FontInfo.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// How wide an auto-width label may measure its text.
const int kAutoWidthLimit = 9999;

}  // namespace

CLabelUI::CLabelUI()
    : m_textColor(0), m_disabledTextColor(0), m_font(-1), m_textStyle(DT_VCENTER | DT_SINGLELINE), m_showHtml(false),
      m_autoCalcWidth(false)
{
}

CLabelUI::~CLabelUI() {}

CControlUI* CLabelUI::CreateControl()
{
    return new CLabelUI;
}

const wchar_t* CLabelUI::GetClass() const
{
    return L"LabelUI";
}

void* CLabelUI::GetInterface(const wchar_t* name)
{
    // The name is compared case-insensitively, and a NULL name goes straight to the base lookup.
    if (name != NULL && _wcsicmp(name, L"Label") == 0)
        return this;
    return CControlUI::GetInterface(name);
}

UINT CLabelUI::GetControlFlags() const
{
    // Only an enabled label asks for the cursor; a disabled one reports no flags at all.
    return IsEnabled() ? static_cast<UINT>(kControlFlagWantsCursor) : 0u;
}

void CLabelUI::SetText(const wchar_t* text)
{
    CControlUI::SetText(text);
    // An auto-width label's width depends on its text, so the parent must lay it out again. Any
    // other label leaves the text change to the base alone.
    if (IsAutoCalcWidth())
        RequestParentLayout();
}

void CLabelUI::HandleEvent(UIEvent& event)
{
    // A label shows no focus mark, so gaining or losing the focus needs no repaint.
    if (event.type == UIEventType::SetFocus) {
        m_focused = true;
        // Returning here keeps both focus events away from the base handler; only the flag
        // changes.
        return;
    }
    if (event.type == UIEventType::KillFocus) {
        m_focused = false;
        return;
    }
    CControlUI::HandleEvent(event);
}

bool CLabelUI::IsAutoCalcWidth() const
{
    return m_autoCalcWidth;
}

void CLabelUI::SetAutoCalcWidth(bool autoCalcWidth)
{
    m_autoCalcWidth = autoCalcWidth;
}

void CLabelUI::SetTextColor(DWORD color)
{
    m_textColor = color;
    // Each setter stores its value and repaints this control only; none of them asks for a new
    // layout.
    InvalidateSelf();
}

void CLabelUI::SetDisabledTextColor(DWORD color)
{
    m_disabledTextColor = color;
    InvalidateSelf();
}

void CLabelUI::SetFont(int font)
{
    m_font = font;
    InvalidateSelf();
}

void CLabelUI::SetTextStyle(UINT style)
{
    m_textStyle = style;
    InvalidateSelf();
}

void CLabelUI::SetTextPadding(RECT padding)
{
    m_textPadding = padding;
    InvalidateSelf();
}

void CLabelUI::SetShowHtml(bool showHtml)
{
    // An unchanged value returns early and saves a repaint.
    if (m_showHtml == showHtml)
        return;
    m_showHtml = showHtml;
    InvalidateSelf();
}

void CLabelUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"align") == 0) {
        // Values match by substring, and each word is checked in turn, so in "left right" the last
        // one wins. "vcenter" also contains "center", so here it centres the text horizontally.
        if (wcsstr(value, L"left") != NULL)
            m_textStyle &= ~(DT_CENTER | DT_RIGHT);
        if (wcsstr(value, L"center") != NULL) {
            m_textStyle &= ~DT_RIGHT;
            m_textStyle |= DT_CENTER;
        }
        if (wcsstr(value, L"right") != NULL) {
            m_textStyle &= ~DT_CENTER;
            m_textStyle |= DT_RIGHT;
        }
    } else if (_wcsicmp(name, L"valign") == 0) {
        if (wcsstr(value, L"top") != NULL) {
            // DT_TOP is zero, so top means clearing VCENTER and BOTTOM. Every valign choice forces
            // single-line text and drops word breaking, so only a wordbreak attribute that comes
            // later brings back multi-line text.
            m_textStyle &= ~(DT_VCENTER | DT_BOTTOM | DT_WORDBREAK);
            m_textStyle |= DT_SINGLELINE;
        }
        if (wcsstr(value, L"vcenter") != NULL) {
            m_textStyle &= ~(DT_BOTTOM | DT_WORDBREAK);
            m_textStyle |= DT_VCENTER | DT_SINGLELINE;
        }
        if (wcsstr(value, L"bottom") != NULL) {
            m_textStyle &= ~(DT_VCENTER | DT_WORDBREAK);
            m_textStyle |= DT_BOTTOM | DT_SINGLELINE;
        }
    } else if (_wcsicmp(name, L"endellipsis") == 0) {
        if (ParseAttributeBool(value))
            m_textStyle |= DT_END_ELLIPSIS;
        else
            m_textStyle &= ~DT_END_ELLIPSIS;
    } else if (_wcsicmp(name, L"wordbreak") == 0) {
        if (ParseAttributeBool(value)) {
            // Word breaking and single-line text exclude each other here. Switching word breaking
            // on also adds DT_EDITCONTROL, and switching it off clears that flag too.
            m_textStyle &= ~DT_SINGLELINE;
            m_textStyle |= DT_WORDBREAK | DT_EDITCONTROL;
        } else {
            m_textStyle &= ~(DT_WORDBREAK | DT_EDITCONTROL);
            m_textStyle |= DT_SINGLELINE;
        }
    } else if (_wcsicmp(name, L"noprefix") == 0) {
        if (ParseAttributeBool(value))
            m_textStyle |= DT_NOPREFIX;
        else
            m_textStyle &= ~DT_NOPREFIX;
    } else if (_wcsicmp(name, L"font") == 0) {
        SetFont(ParseAttributeInt(value));
    } else if (_wcsicmp(name, L"textcolor") == 0) {
        SetTextColor(ParseAttributeColor(value));
    } else if (_wcsicmp(name, L"disabledtextcolor") == 0) {
        SetDisabledTextColor(ParseAttributeColor(value));
    } else if (_wcsicmp(name, L"textpadding") == 0) {
        // The sides start at zero, so a side the parse leaves unwritten means no padding.
        int sides[4] = {0, 0, 0, 0};
        ParseAttributeInts(value, sides, 4);
        SetTextPadding(CUIRect(sides[0], sides[1], sides[2], sides[3]));
    } else if (_wcsicmp(name, L"showhtml") == 0) {
        SetShowHtml(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"autocalcwidth") == 0) {
        SetAutoCalcWidth(ParseAttributeBool(value));
    } else {
        // Names not handled above, such as size or background, fall through to the base control.
        CControlUI::SetAttribute(name, value);
    }
}

void CLabelUI::TakeDefaultColors()
{
    if (m_manager == NULL)
        return;
    // A colour of 0 counts as unset, so a colour set to 0 on purpose is still replaced by the
    // manager's default.
    if (m_textColor == 0)
        m_textColor = m_manager->GetDefaultTextColor();
    if (m_disabledTextColor == 0)
        m_disabledTextColor = m_manager->GetDisabledTextColor();
}

DWORD CLabelUI::CurrentTextColor() const
{
    // A disabled label uses the disabled colour, which TakeDefaultColors may already have filled
    // in.
    return IsEnabled() ? m_textColor : m_disabledTextColor;
}

void CLabelUI::MeasureText(RECT& rect, UINT style)
{
    CUIString text = GetText();
    // This needs m_manager; MeasureSize checks for it before it calls here.
    HDC dc = m_manager->GetPaintDC();
    if (m_showHtml) {
        int linkCount = 0;
        // Adding DT_CALCRECT to the given style makes the painter write the text's extent into
        // rect instead of drawing it.
        CUIRender::DrawMarkupText(dc, m_manager, rect, text, m_textColor, NULL, NULL, linkCount, style | DT_CALCRECT);
    } else {
        CUIRender::DrawPlainText(dc, m_manager, rect, text, m_textColor, m_font, style | DT_CALCRECT);
    }
}

SIZE CLabelUI::MeasureSize(SIZE available)
{
    // Without a manager there is no DC or font to measure with.
    if (m_manager == NULL)
        return CControlUI::MeasureSize(available);
    CDPIScaler* scaler = m_manager->GetDPIScaler();
    if (m_autoCalcWidth) {
        // The layout offers at most the width it gave last time; measuring within that
        // would keep an auto-width label at its first text's width.
        RECT text = {0, 0, kAutoWidthLimit, available.cy};
        MeasureText(text, m_textStyle);
        // The width stored is the text's width plus both scaled paddings, all in device pixels.
        // For example, an 80-pixel text with paddings that scale to 6 and 6 gives 92.
        StoreMeasuredWidth(scaler->Scale(m_textPadding.left) + scaler->Scale(m_textPadding.right) +
                           (text.right - text.left));
    }
    // A fixed height hands the rest to the base, which now sees the auto width just stored.
    if (m_fixedHeight != 0)
        return CControlUI::MeasureSize(available);
    // An unknown font id measures as the default font, as it paints.
    SIZE size = {GetFixedWidth(), m_manager->GetFontInfoById(m_font)->metrics.tmHeight + 4};
    // The height is the font's tmHeight plus 4; the width is the fixed width, which may be the
    // auto-measured one.
    return size;
}

CUIRect CLabelUI::TextRect(bool scalePadding) const
{
    CUIRect padding = m_textPadding;
    if (scalePadding) {
        // Each side goes through ScaleValue. With scalePadding false, the stored skin-unit padding
        // is used as it is.
        for (LONG* side : {&padding.left, &padding.top, &padding.right, &padding.bottom})
            *side = ScaleValue(*side);
    }
    CUIRect rect = m_itemRect;
    // Nothing clamps the result: padding wider than the control gives a rectangle with right less
    // than left.
    rect.left += padding.left;
    rect.top += padding.top;
    rect.right -= padding.right;
    rect.bottom -= padding.bottom;
    return rect;
}

void CLabelUI::StoreMeasuredWidth(int deviceWidth)
{
    // The width goes from device pixels back to skin units. With GetScale() at 150, 92 pixels
    // store as MulDiv(92, 100, 150) = 61, since MulDiv rounds.
    m_fixedWidth = MulDiv(deviceWidth, 100, m_manager->GetDPIScaler()->GetScale());
}

void CLabelUI::PaintText(HDC dc)
{
    // Colours are resolved before the empty check, so even an empty label takes the defaults on
    // its first paint.
    TakeDefaultColors();
    CUIRect rect = TextRect(true);
    CUIString text = GetText();
    if (text.IsEmpty())
        return;
    if (m_showHtml) {
        int linkCount = 0;
        CUIRender::DrawMarkupText(dc, m_manager, rect, text, CurrentTextColor(), NULL, NULL, linkCount, m_textStyle);
    } else {
        // Painting uses the stored style without DT_CALCRECT, inside the padded and scaled
        // rectangle.
        CUIRender::DrawPlainText(dc, m_manager, rect, text, CurrentTextColor(), m_font, m_textStyle);
    }
}

}  // namespace SkinUI
