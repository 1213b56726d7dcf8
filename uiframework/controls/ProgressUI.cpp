// The progress bar: a value shown as the filled part of the control.
#include "ProgressUI.h"

#include <limits.h>
#include <wchar.h>

#include "AttributeValues.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

// The bar starts horizontal over 0 to 100 at value 0, with the fore image stretched and no
// percentage text. Any text is centred on one line, and the default fixed height is 12.
CProgressUI::CProgressUI()
    : m_showText(false), m_horizontal(true), m_stretchForeImage(true), m_value(0), m_max(100), m_min(0)
{
    m_textStyle = DT_CENTER | DT_SINGLELINE;
    m_fixedHeight = 12;
}

const wchar_t* CProgressUI::GetClass() const
{
    return L"ProgressUI";
}

void* CProgressUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"Progress") == 0)
        return this;
    return CLabelUI::GetInterface(name);
}

void CProgressUI::SetHorizontal(bool horizontal)
{
    if (m_horizontal == horizontal)
        return;
    m_horizontal = horizontal;
    InvalidateSelf();
}

void CProgressUI::SetStretchForeImage(bool stretch)
{
    if (m_stretchForeImage == stretch)
        return;
    m_stretchForeImage = stretch;
    InvalidateSelf();
}

void CProgressUI::SetShowText(bool show)
{
    if (m_showText == show)
        return;
    m_showText = show;
    UpdateText();
    InvalidateSelf();
}

int CProgressUI::RangeMin() const
{
    // The minimum is read one lower only when the limits are empty or reversed and the minimum is
    // INT_MAX, so that RangeMax's "minimum + 1" still fits in an int. For example, min INT_MAX and
    // max 5 read as INT_MAX - 1 to INT_MAX.
    return m_min >= m_max && m_min == INT_MAX ? INT_MAX - 1 : m_min;
}

int CProgressUI::RangeMax() const
{
    // A reversed or empty pair becomes a range one wide starting at the minimum, so min 50 and max
    // 10 read as 50 to 51. Maximum minus minimum is therefore at least 1.
    return m_min < m_max ? m_max : RangeMin() + 1;
}

void CProgressUI::NormalizeRange()
{
    // This clamps rather than rejects, unlike SetValue. With range 0 to 100 and value 80, lowering
    // the maximum to 60 moves the value to 60.
    if (m_value > RangeMax())
        m_value = RangeMax();
    if (m_value < RangeMin())
        m_value = RangeMin();
}

void CProgressUI::SetMinValue(int minimum)
{
    m_min = minimum;
    NormalizeRange();
    InvalidateSelf();
}

void CProgressUI::SetMaxValue(int maximum)
{
    m_max = maximum;
    NormalizeRange();
    InvalidateSelf();
}

void CProgressUI::SetValue(int value)
{
    // Equal and out-of-range values return before anything is repainted or any text is rebuilt.
    if (value == m_value || value < RangeMin() || value > RangeMax())
        return;
    m_value = value;
    InvalidateSelf();
    UpdateText();
}

void CProgressUI::UpdateText()
{
    if (!m_showText)
        return;
    // Differences are taken in long long before going to float, so a range such as INT_MIN to
    // INT_MAX does not overflow. For example, min 0, max 200 and value 50 give 25, and "%.0f%%"
    // shows it as "25%" with any fraction rounded.
    const float percent = static_cast<float>(static_cast<long long>(m_value) - RangeMin()) * 100.0f /
                          static_cast<float>(static_cast<long long>(RangeMax()) - RangeMin());
    CUIString text;
    text.Format(L"%.0f%%", percent);
    SetText(text);
}

void CProgressUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // Names match without regard to case, and any name not listed here goes to the label.
    if (_wcsicmp(name, L"hor") == 0)
        SetHorizontal(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"min") == 0)
        SetMinValue(ParseAttributeInt(value));
    else if (_wcsicmp(name, L"max") == 0)
        SetMaxValue(ParseAttributeInt(value));
    else if (_wcsicmp(name, L"value") == 0)
        SetValue(ParseAttributeInt(value));
    else if (_wcsicmp(name, L"isstretchfore") == 0)
        SetStretchForeImage(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"showtext") == 0)
        SetShowText(ParseAttributeBool(value));
    else
        CLabelUI::SetAttribute(name, value);
}

int CProgressUI::FilledLength(int length) const
{
    const long long range = static_cast<long long>(RangeMax()) - RangeMin();
    // The product is formed in long long and divided by a range of at least 1. For example, length
    // 200, range 0 to 100 and value 30 give 200 × 30 / 100 = 60.
    return static_cast<int>(static_cast<long long>(length) * (static_cast<long long>(m_value) - RangeMin()) / range);
}

int CProgressUI::ScaleBackValue(int value) const
{
    // Without a paint manager the value comes back unscaled.
    return m_manager != NULL ? m_manager->GetDPIScaler()->ScaleBack(value) : value;
}

void CProgressUI::PaintForeColor(HDC dc)
{
    // The value is brought inside the range before it is measured, so the filled part never
    // reaches past the item rectangle.
    NormalizeRange();
    // A zero foreground colour means no colour fill; the fore image is painted separately by
    // PaintForeImage.
    if (m_foreColor == 0)
        return;
    CUIRect filled = m_itemRect;
    if (m_horizontal) {
        filled.right = m_itemRect.left + FilledLength(m_itemRect.GetWidth());
    } else {
        // Vertical bars fill from the bottom: the top edge moves down by the unfilled share,
        // height × (max − value) / range. With height 100, range 0 to 100 and value 30, the fill
        // starts 70 below the top.
        const long long range = static_cast<long long>(RangeMax()) - RangeMin();
        filled.top = m_itemRect.top + static_cast<int>(static_cast<long long>(m_itemRect.GetHeight()) *
                                                       (static_cast<long long>(RangeMax()) - m_value) / range);
    }
    CUIRender::FillRectArgb(dc, filled, AdjustColor(m_foreColor));
}

void CProgressUI::PaintForeImage(HDC dc)
{
    NormalizeRange();
    if (m_foreImage.IsEmpty())
        return;
    // These coordinates are relative to the item rectangle, so the left edge is 0. A vertical
    // bar's filled part runs from top down to the full height.
    const int height = m_itemRect.GetHeight();
    int width = m_itemRect.GetWidth();
    int top = 0;
    if (m_horizontal) {
        width = FilledLength(width);
    } else {
        const long long range = static_cast<long long>(RangeMax()) - RangeMin();
        top = static_cast<int>((static_cast<long long>(RangeMax()) - m_value) * height / range);
    }
    // The modifier is in skin units; the image code scales it again.
    const int left = ScaleBackValue(0);
    const int top100 = ScaleBackValue(top);
    const int right = ScaleBackValue(width);
    // Bottom is the scaled-back filled height added to the scaled-back top, so the filled height
    // keeps its own rounding instead of being the difference of two rounded edges.
    const int bottom = ScaleBackValue(height - top) + top100;
    // Stretching names only a destination, so the whole image is squeezed into the filled part.
    // Otherwise the source is the same rectangle as the destination, so the image is cropped to
    // the filled part at its own size.
    if (m_stretchForeImage)
        m_imageModifier.Format(L"dest='%d,%d,%d,%d'", left, top100, right, bottom);
    else
        m_imageModifier.Format(L"dest='%d,%d,%d,%d' source='%d,%d,%d,%d'", left, top100, right, bottom, left, top100,
                               right, bottom);
    DrawImage(dc, m_foreImage, m_imageModifier);
}

}  // namespace SkinUI
