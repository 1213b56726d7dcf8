// The single-line edit: a label while idle, a system edit window over its text area while
// it has the focus.
#include "EditUI.h"

#include <wchar.h>

#include "AttributeValues.h"
#include "EditWnd.h"
#include "FontInfo.h"
#include "NativeHostHelpers.h"
#include "PaintManagerUI.h"
#include "ResourceManager.h"
#include "UIRender.h"

namespace SkinUI {

CEditUI::CEditUI()
    : m_window(NULL), m_maxChar(255), m_readOnly(false), m_password(false), m_passwordChar(L'*'),
      m_tipValueColor(0xFFBAC0C5), m_nativeBkColor(kSystemBkColor), m_nativeTextColor(0), m_extraStyles(0)
{
}

CEditUI::~CEditUI()
{
    DestroyNativeWindowOf(this, m_window);
}

CControlUI* CEditUI::CreateControl()
{
    return new CEditUI;
}

const wchar_t* CEditUI::GetClass() const
{
    return L"EditUI";
}

void* CEditUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"Edit") == 0)
        return this;
    return CNativeEditHostUI::GetInterface(name);
}

UINT CEditUI::GetControlFlags() const
{
    // A disabled edit takes no tab stop and no cursor.
    return IsEnabled() ? static_cast<UINT>(kControlFlagTabStop | kControlFlagWantsCursor) : 0u;
}

HWND CEditUI::GetNativeWindow() const
{
    return m_window != NULL ? m_window->GetHWND() : NULL;
}

void CEditUI::SetPos(RECT rect, bool needInvalidate)
{
    CNativeEditHostUI::SetPos(rect, needInvalidate);
    if (m_window != NULL) {
        // PlacementRect is already clipped by the parents, so an open edit window both moves and
        // resizes to it.
        const CUIRect placed = m_window->PlacementRect();
        SetWindowPos(m_window->GetHWND(), NULL, placed.left, placed.top, placed.GetWidth(), placed.GetHeight(),
                     SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

void CEditUI::Move(SIZE offset, bool needInvalidate)
{
    CNativeEditHostUI::Move(offset, needInvalidate);
    if (m_window != NULL) {
        const CUIRect placed = m_window->PlacementRect();
        // Only the position changes on a move; the size is kept.
        SetWindowPos(m_window->GetHWND(), NULL, placed.left, placed.top, 0, 0,
                     SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
    }
}

void CEditUI::OpenNativeWindow()
{
    if (m_window != NULL || m_manager == NULL)
        return;
    m_window = new CEditWnd;
    CEditWnd* window = m_window;
    // The check that follows compares m_window with the new window, so it notices if Init changed
    // m_window or ended the window while it ran.
    window->Init(this);
    // A window that could not be made leaves the control as a label.
    if (m_window == window && window->GetHWND() == NULL) {
        m_window = NULL;
        delete window;
    }
}

void CEditUI::OnClickWhileEditing()
{
    // A click while editing selects the whole text (start 0, end -1).
    SendMessageW(m_window->GetHWND(), EM_SETSEL, 0, -1);
}

void CEditUI::SetMaxChar(int maxChar)
{
    m_maxChar = maxChar;
    if (m_window != NULL)
        SendMessageW(m_window->GetHWND(), EM_LIMITTEXT, m_maxChar, 0);
}

void CEditUI::SetReadOnly(bool readOnly)
{
    // Setting the same value again returns early, so there is no message and no repaint.
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    if (m_window != NULL)
        SendMessageW(m_window->GetHWND(), EM_SETREADONLY, m_readOnly, 0);
    InvalidateSelf();
}

void CEditUI::SetPassword(bool password)
{
    if (m_password == password)
        return;
    m_password = password;
    if (m_window != NULL) {
        const HWND window = m_window->GetHWND();
        LONG style = GetWindowLongW(window, GWL_STYLE);
        style = m_password ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD);
        SetWindowLongW(window, GWL_STYLE, style);
        // The edit shows its characters by the password character, not by the style bit.
        SendMessageW(window, EM_SETPASSWORDCHAR, m_password ? m_passwordChar : 0, 0);
    }
    InvalidateSelf();
}

void CEditUI::SetPasswordChar(wchar_t ch)
{
    if (m_passwordChar == ch)
        return;
    m_passwordChar = ch;
    if (m_window != NULL && m_password)
        SendMessageW(m_window->GetHWND(), EM_SETPASSWORDCHAR, m_passwordChar, 0);
    InvalidateSelf();
}

void CEditUI::SetNumberOnly(bool numberOnly)
{
    if (numberOnly)
        m_extraStyles |= ES_NUMBER;
    else
        m_extraStyles &= ~ES_NUMBER;
}

void CEditUI::SetTipValue(const wchar_t* tip)
{
    // A null tip is stored as an empty string.
    m_tipValue = tip != NULL ? tip : L"";
}

void CEditUI::SetTipValueColor(DWORD color)
{
    m_tipValueColor = color;
}

void CEditUI::SetNativeEditBkColor(DWORD color)
{
    m_nativeBkColor = color;
}

void CEditUI::SetNativeEditTextColor(DWORD color)
{
    m_nativeTextColor = color;
}

void CEditUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"readonly") == 0)
        SetReadOnly(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"numberonly") == 0)
        SetNumberOnly(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"password") == 0)
        SetPassword(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"passwordchar") == 0) {
        // An empty value would make the character 0, which shows the password in clear.
        if (value[0] != L'\0')
            SetPasswordChar(value[0]);
    } else if (_wcsicmp(name, L"maxchar") == 0)
        SetMaxChar(ParseAttributeInt(value));
    else if (_wcsicmp(name, L"normalimage") == 0)
        SetNormalImage(value);
    else if (_wcsicmp(name, L"hotimage") == 0)
        SetHotImage(value);
    else if (_wcsicmp(name, L"focusedimage") == 0)
        SetFocusedImage(value);
    else if (_wcsicmp(name, L"disabledimage") == 0)
        SetDisabledImage(value);
    else if (_wcsicmp(name, L"tipvalue") == 0)
        SetTipValue(value);
    else if (_wcsicmp(name, L"tipvaluecolor") == 0)
        SetTipValueColor(ParseAttributeColor(value));
    else if (_wcsicmp(name, L"nativetextcolor") == 0)
        SetNativeEditTextColor(ParseAttributeColor(value));
    else if (_wcsicmp(name, L"nativebkcolor") == 0)
        SetNativeEditBkColor(ParseAttributeColor(value));
    else
        CNativeEditHostUI::SetAttribute(name, value);
}

// A fixed height comes from the base measure. Otherwise the height is the font's height plus 6, so
// tmHeight 16 gives 22, and the width is the fixed width.
SIZE CEditUI::MeasureSize(SIZE available)
{
    if (m_manager == NULL || m_fixedHeight != 0)
        return CControlUI::MeasureSize(available);
    SIZE size = {GetFixedWidth(), m_manager->GetFontInfoById(m_font)->metrics.tmHeight + 6};
    return size;
}

void CEditUI::PaintText(HDC dc)
{
    TakeDefaultColors();
    CUIString shown;
    DWORD color = CurrentTextColor();
    // Text that is empty or equal to the tip shows the tip in the tip color, even in password
    // mode; a resource-text control looks the tip up by id.
    if (m_text.IsEmpty() || m_text == m_tipValue) {
        shown = IsResourceText() ? CResourceManager::GetInstance().GetTextById(m_tipValue) : m_tipValue;
        color = m_tipValueColor;
    } else if (m_password) {
        // The length is kept and each character masked, so "abc" with '*' is drawn as "***".
        shown = m_text;
        for (int i = 0; i < shown.GetLength(); ++i)
            shown.SetAt(i, m_passwordChar);
    } else {
        shown = m_text;
    }
    // The disabled color wins over both the tip color and the text color.
    if (!IsEnabled())
        color = m_disabledTextColor;
    if (shown.IsEmpty())
        return;
    CUIRect rect = TextRect(true);
    // The text is always drawn on one line, whatever text style is set.
    CUIRender::DrawPlainText(dc, m_manager, rect, shown, color, m_font, m_textStyle | DT_SINGLELINE);
}

}  // namespace SkinUI
