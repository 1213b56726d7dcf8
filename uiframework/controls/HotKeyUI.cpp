// The key combination field: a label while idle, the system hot key control while focused.
#include "HotKeyUI.h"

#include <commctrl.h>
#include <wchar.h>

#include "AttributeValues.h"
#include "HotKeyWnd.h"
#include "NativeHostHelpers.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

const wchar_t CHotKeyUI::kNoKeyText[] = L"\u65E0";

CHotKeyUI::CHotKeyUI() : m_window(NULL), m_buttonState(0), m_nativeBkColor(0xFFFFFFFF), m_virtualKey(0), m_modifiers(0)
{
    SetTextPadding(CUIRect(4, 3, 4, 3));
    SetBkColor(0xFFFFFFFF);
}

CHotKeyUI::~CHotKeyUI()
{
    if (m_window != NULL) {
        CHotKeyWnd* window = m_window;
        m_window = NULL;
        window->DetachAndDestroy();
    }
}

CControlUI* CHotKeyUI::CreateControl()
{
    return new CHotKeyUI;
}

const wchar_t* CHotKeyUI::GetClass() const
{
    return L"HotKeyUI";
}

void* CHotKeyUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && wcscmp(name, L"HotKey") == 0)
        return this;
    return CLabelUI::GetInterface(name);
}

UINT CHotKeyUI::GetControlFlags() const
{
    return IsEnabled() ? static_cast<UINT>(kControlFlagTabStop | kControlFlagWantsCursor) : 0u;
}

HWND CHotKeyUI::GetNativeWindow() const
{
    return m_window != NULL ? m_window->GetHWND() : NULL;
}

void CHotKeyUI::SetText(const wchar_t* text)
{
    m_text = text != NULL ? text : L"";
    if (m_window != NULL)
        SetWindowTextW(m_window->GetHWND(), m_text);
    InvalidateSelf();
}

void CHotKeyUI::SetVisible(bool visible)
{
    CLabelUI::SetVisible(visible);
    if (!IsVisible() && m_window != NULL && m_manager != NULL)
        m_manager->FocusControl(NULL);
}

void CHotKeyUI::SetEnabled(bool enable)
{
    CLabelUI::SetEnabled(enable);
    if (!IsEnabled()) {
        m_buttonState = 0;
        InvalidateSelf();
    }
}

void CHotKeyUI::SetHotKey(WORD virtualKey, WORD modifiers)
{
    m_virtualKey = virtualKey;
    m_modifiers = modifiers;
    if (m_window != NULL)
        SendMessageW(m_window->GetHWND(), HKM_SETHOTKEY, MAKEWORD(virtualKey, modifiers), 0);
    m_text = HotKeyText(virtualKey, modifiers);
    InvalidateSelf();
}

CUIString CHotKeyUI::GetKeyName(UINT virtualKey)
{
    UINT scanCode = MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, GetKeyboardLayout(0));
    // Page keys, End, Home, the arrows, Insert and Delete share scan codes with the keypad;
    // the extended bit names the keys of their own block.
    if ((virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) || virtualKey == VK_INSERT || virtualKey == VK_DELETE)
        scanCode |= 0x100;
    wchar_t name[260] = {};
    GetKeyNameTextW(static_cast<LONG>(scanCode << 16), name, 260);
    return name;
}

CUIString CHotKeyUI::HotKeyText(WORD virtualKey, WORD modifiers)
{
    CUIString text;
    if (virtualKey == 0 && modifiers == 0)
        return text;
    if (modifiers & HOTKEYF_CONTROL)
        text += GetKeyName(VK_CONTROL) + L" + ";
    if (modifiers & HOTKEYF_SHIFT)
        text += GetKeyName(VK_SHIFT) + L" + ";
    if (modifiers & HOTKEYF_ALT)
        text += GetKeyName(VK_MENU) + L" + ";
    text += GetKeyName(virtualKey);
    return text;
}

void CHotKeyUI::OpenNativeWindow()
{
    if (m_window != NULL || m_manager == NULL)
        return;
    m_window = new CHotKeyWnd;
    CHotKeyWnd* window = m_window;
    window->Init(this);
    if (m_window == window && window->GetHWND() == NULL) {
        m_window = NULL;
        delete window;
    }
}

void CHotKeyUI::HandleEvent(UIEvent& event)
{
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CLabelUI::HandleEvent(event);
        return;
    }
    switch (event.type) {
    case UIEventType::SetCursor:
        if (IsEnabled()) {
            ::SetCursor(LoadCursorW(NULL, IDC_IBEAM));
            return;
        }
        break;
    case UIEventType::WindowSize:
        if (m_window != NULL && m_manager != NULL)
            m_manager->RequestFocusFrom(this);
        return;
    case UIEventType::ScrollWheel:
        if (m_window != NULL)
            return;
        break;
    case UIEventType::SetFocus:
        if (IsEnabled()) {
            m_focused = true;
            OpenNativeWindow();
            InvalidateSelf();
            return;
        }
        break;
    case UIEventType::KillFocus:
        if (IsEnabled()) {
            m_focused = false;
            // The native window lives only while the control has the focus, also when the
            // framework moves the focus without the window losing the keyboard first.
            if (m_window != NULL)
                m_window->PostMessage(WM_CLOSE);
            InvalidateSelf();
            return;
        }
        break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
    case UIEventType::RButtonDown:
        if (IsEnabled()) {
            if (m_manager != NULL)
                m_manager->EndMouseCapture();
            if (IsFocused() && m_window == NULL)
                OpenNativeWindow();
            return;
        }
        break;
    case UIEventType::MouseMove:
    case UIEventType::ButtonUp:
    case UIEventType::ContextMenu:
        return;
    case UIEventType::MouseEnter:
    case UIEventType::MouseLeave:
        if (IsEnabled()) {
            if (event.type == UIEventType::MouseEnter)
                m_buttonState |= kHostStateHot;
            else
                m_buttonState &= ~kHostStateHot;
            InvalidateSelf();
        }
        return;
    default:
        break;
    }
    CLabelUI::HandleEvent(event);
}

void CHotKeyUI::SetStateImage(CUIString& field, const wchar_t* image)
{
    field = image != NULL ? image : L"";
    InvalidateSelf();
}

void CHotKeyUI::SetNormalImage(const wchar_t* image)
{
    SetStateImage(m_normalImage, image);
}

void CHotKeyUI::SetHotImage(const wchar_t* image)
{
    SetStateImage(m_hotImage, image);
}

void CHotKeyUI::SetFocusedImage(const wchar_t* image)
{
    SetStateImage(m_focusedImage, image);
}

void CHotKeyUI::SetDisabledImage(const wchar_t* image)
{
    SetStateImage(m_disabledImage, image);
}

void CHotKeyUI::SetNativeBkColor(DWORD color)
{
    m_nativeBkColor = color;
}

void CHotKeyUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // These names compare with case; other spellings are the label's.
    if (wcscmp(name, L"normalimage") == 0)
        SetNormalImage(value);
    else if (wcscmp(name, L"hotimage") == 0)
        SetHotImage(value);
    else if (wcscmp(name, L"focusedimage") == 0)
        SetFocusedImage(value);
    else if (wcscmp(name, L"disabledimage") == 0)
        SetDisabledImage(value);
    else if (wcscmp(name, L"nativebkcolor") == 0)
        SetNativeBkColor(ParseAttributeColor(value));
    else
        CLabelUI::SetAttribute(name, value);
}

void CHotKeyUI::PaintStateImage(HDC dc)
{
    PaintHostStateImage(this, dc, m_buttonState, m_normalImage, m_hotImage, m_focusedImage, m_disabledImage);
}

void CHotKeyUI::PaintText(HDC dc)
{
    TakeDefaultColors();
    if (m_text.IsEmpty())
        return;
    CUIRect rect = TextRect(true);
    CUIRender::DrawPlainText(dc, m_manager, rect, m_text, CurrentTextColor(), m_font, m_textStyle | DT_SINGLELINE);
}

}  // namespace SkinUI
