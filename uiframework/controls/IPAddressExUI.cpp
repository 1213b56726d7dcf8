// The framework-drawn IP address field.
#include "IPAddressExUI.h"

#include <stdlib.h>
#include <wchar.h>

#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// A field takes at most three typed digits; the third moves the entry on to the next field.
const int kDigitsPerField = 3;
const DWORD kCurrentFieldBack = 0xFF3399FF;
const DWORD kCurrentFieldText = 0xFFFFFFFF;

// The digit of a key, or -1.
int DigitOfKey(WORD key)
{
    if (key >= L'0' && key <= L'9')
        return key - L'0';
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return key - VK_NUMPAD0;
    return -1;
}

}  // namespace

CIPAddressExUI::CIPAddressExUI() : m_current(0), m_lastDigit(0)
{
    for (int& field : m_fields)
        field = 0;
    // Read-only, so the edit's own text entry is off and keys reach OnKeyDown.
    SetReadOnly(true);
    UpdateText();
}

CControlUI* CIPAddressExUI::CreateControl()
{
    return new CIPAddressExUI;
}

const wchar_t* CIPAddressExUI::GetClass() const
{
    return L"IPAddressExUI";
}

void* CIPAddressExUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"IPAddress") == 0)
        return this;
    return CEditUI::GetInterface(name);
}

UINT CIPAddressExUI::GetControlFlags() const
{
    return IsEnabled() ? static_cast<UINT>(kControlFlagTabStop | kControlFlagWantsCursor) : 0u;
}

int CIPAddressExUI::GetField(int index) const
{
    // An index outside 0 to 3 gives 0 rather than reading past the array.
    return index >= 0 && index < 4 ? m_fields[index] : 0;
}

DWORD CIPAddressExUI::GetIP() const
{
    // Example: fields 192, 168, 1, 20 give 0xC0A80114. SetIP splits such a value back in the same
    // order.
    return (static_cast<DWORD>(m_fields[0]) << 24) | (static_cast<DWORD>(m_fields[1]) << 16) |
           (static_cast<DWORD>(m_fields[2]) << 8) | static_cast<DWORD>(m_fields[3]);
}

void CIPAddressExUI::SetIP(DWORD ip)
{
    for (int i = 0; i < 4; ++i)
        m_fields[i] = static_cast<int>((ip >> (24 - 8 * i)) & 0xFF);
    UpdateText();
}

void CIPAddressExUI::UpdateText()
{
    CUIString text;
    text.SmallFormat(L"%d.%d.%d.%d", m_fields[0], m_fields[1], m_fields[2], m_fields[3]);
    SetText(text);
}

void CIPAddressExUI::CommitTyped()
{
    // At most three digits, so _wtoi gives 0 to 999. The clamp makes "300" into 255.
    int value = _wtoi(m_typed);
    if (value < 0)
        value = 0;
    if (value > 255)
        value = 255;
    // m_current is 1-based, hence the -1; the callers only reach here with it between 1 and 4.
    m_fields[m_current - 1] = value;
    UpdateText();
}

void CIPAddressExUI::StepCurrent(int delta)
{
    int& field = m_fields[m_current - 1];
    // Example: 255 plus 1 stays 255, and 0 minus 1 stays 0.
    field += delta;
    if (field < 0)
        field = 0;
    if (field > 255)
        field = 255;
    UpdateText();
}

void CIPAddressExUI::OnKeyDown(WORD key)
{
    // With no field current there is no number for the key to act on.
    if (m_current < 1 || m_current > 4)
        return;
    const int digit = DigitOfKey(key);
    if (key == VK_DELETE || key == VK_BACK) {
        // Delete and Backspace zero the whole number and drop what was typed, so the next digit
        // starts afresh.
        m_fields[m_current - 1] = 0;
        m_typed.Empty();
        UpdateText();
    } else if (digit >= 0) {
        // The last field keeps its three digits: more would only grow the number past
        // what the field can hold.
        if (m_typed.GetLength() >= kDigitsPerField)
            return;
        // Each digit is committed as soon as it is typed. Example: typing 3, 0, 0 gives 3, then
        // 30, then 300, which is held to 255; the third digit then moves the entry to the next
        // field unless this is the fourth.
        m_lastDigit = static_cast<wchar_t>(L'0' + digit);
        m_typed += m_lastDigit;
        CommitTyped();
        if (m_typed.GetLength() == kDigitsPerField && m_current < 4) {
            ++m_current;
            m_typed.Empty();
        }
    } else if (key == VK_UP) {
        StepCurrent(1);
    } else if (key == VK_DOWN) {
        StepCurrent(-1);
    } else if ((key == VK_LEFT && m_current > 1) || (key == VK_RIGHT && m_current < 4)) {
        // Left stops at the first field and right at the fourth. Typed digits are committed before
        // the move, and cleared so the next field starts a new number.
        if (!m_typed.IsEmpty())
            CommitTyped();
        m_typed.Empty();
        m_current += key == VK_LEFT ? -1 : 1;
    }
}

void CIPAddressExUI::HandleEvent(UIEvent& event)
{
    switch (event.type) {
    case UIEventType::KillFocus:
        if (IsEnabled()) {
            // Losing the focus drops the current field, which removes the highlight. With an
            // address of 0, only the dots are then painted.
            m_current = 0;
            InvalidateSelf();
        }
        break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
    case UIEventType::RButtonDown: {
        // A click picks the field by which quarter of the width it falls in. Example: width 200
        // gives a quarter of 50, so x = 120 is past 100 but within 150, which picks field 3.
        m_typed.Empty();
        const int quarter = m_itemRect.GetWidth() / 4;
        const int x = event.mousePos.x - m_itemRect.left;
        m_current = x <= quarter ? 1 : x <= 2 * quarter ? 2 : x <= 3 * quarter ? 3 : 4;
        UpdateText();
        break;
    }
    case UIEventType::ScrollWheel:
        if (IsEnabled() && m_current != 0)
            StepCurrent(event.wParam == 1 ? -1 : 1);
        break;
    case UIEventType::KeyDown:
        if (IsEnabled()) {
            OnKeyDown(event.key);
            InvalidateSelf();
        }
        break;
    default:
        break;
    }
    // Not the edit's handler: no native window is ever opened here.
    CLabelUI::HandleEvent(event);
}

void CIPAddressExUI::PaintText(HDC dc)
{
    TakeDefaultColors();
    if (m_text.IsEmpty())
        return;
    const CUIRect area = TextRect(true);
    const int width = area.GetWidth();
    // Centring and right alignment are cleared so that each piece starts at the left of its own
    // rectangle.
    const UINT style = (m_textStyle | DT_SINGLELINE | DT_NOPREFIX) & ~(DT_CENTER | DT_RIGHT);
    const DWORD color = CurrentTextColor();
    for (int i = 1; i <= 3; ++i) {
        // Example: a width of 160 puts the dots at 40, 80 and 120 from the left, and the numbers
        // at 20, 60, 100 and 140.
        RECT dot = {area.left + width * i / 4, area.top, area.right, area.bottom};
        CUIRender::DrawPlainText(dc, m_manager, dot, L".", color, m_font, style);
    }
    // An empty, unfocused field shows only its three dots.
    if (m_current == 0 && GetIP() == 0)
        return;
    for (int i = 0; i < 4; ++i) {
        wchar_t number[8];
        wsprintfW(number, L"%d", m_fields[i]);
        RECT place = {area.left + width * i / 4 + width / 8, area.top, area.right, area.bottom};
        if (i + 1 == m_current && IsEnabled()) {
            RECT box = place;
            // DT_CALCRECT only measures the number, so the highlight is as wide as the digits.
            CUIRender::DrawPlainText(dc, m_manager, box, number, kCurrentFieldText, m_font, style | DT_CALCRECT);
            // The measured box keeps the line's vertical place.
            box.top = place.top;
            box.bottom = place.bottom;
            RECT back = box;
            const int lineHeight = m_manager->GetFontInfoById(m_font)->metrics.tmHeight;
            // With vertical centring, the highlight is cut to one line's height around the text,
            // not the whole area.
            if (m_textStyle & DT_VCENTER) {
                back.top = place.top + (place.bottom - place.top - lineHeight) / 2;
                back.bottom = back.top + lineHeight;
            }
            CUIRender::FillRectArgb(dc, back, kCurrentFieldBack);
            CUIRender::DrawPlainText(dc, m_manager, box, number, kCurrentFieldText, m_font, style);
        } else {
            CUIRender::DrawPlainText(dc, m_manager, place, number, color, m_font, style);
        }
    }
}

}  // namespace SkinUI
