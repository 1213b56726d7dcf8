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

// Painted by CHotKeyWnd when the open control reports that no key is held, so the field then shows
// this text instead of an empty one.
const wchar_t CHotKeyUI::kNoKeyText[] = L"\u65E0";

// No native window exists until the field is edited. With key and modifiers 0, HotKeyText gives an
// empty string, so a new field paints no text.
CHotKeyUI::CHotKeyUI() : m_window(NULL), m_nativeBkColor(0xFFFFFFFF), m_virtualKey(0), m_modifiers(0) {}

CHotKeyUI::~CHotKeyUI()
{
    DestroyNativeWindowOf(this, m_window);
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
    // Only the exact spelling "HotKey" matches, since the comparison is case-sensitive; any other
    // name goes to the edit host's lookup.
    if (name != NULL && wcscmp(name, L"HotKey") == 0)
        return this;
    return CNativeEditHostUI::GetInterface(name);
}

UINT CHotKeyUI::GetControlFlags() const
{
    // A disabled field reports no flags, so it is neither a tab stop nor given a cursor.
    return IsEnabled() ? static_cast<UINT>(kControlFlagTabStop | kControlFlagWantsCursor) : 0u;
}

HWND CHotKeyUI::GetNativeWindow() const
{
    return m_window != NULL ? m_window->GetHWND() : NULL;
}

void CHotKeyUI::SetHotKey(WORD virtualKey, WORD modifiers)
{
    m_virtualKey = virtualKey;
    m_modifiers = modifiers;
    // An open native control gets the same combination, so it does not keep showing the old one.
    // MAKEWORD puts the key in the low byte and the HOTKEYF_ bits in the high byte, the split that
    // HKM_GETHOTKEY returns and that CHotKeyWnd reads back.
    if (m_window != NULL)
        SendMessageW(m_window->GetHWND(), HKM_SETHOTKEY, MAKEWORD(virtualKey, modifiers), 0);
    // Both values 0 give an empty text, so nothing is painted, not kNoKeyText.
    m_text = HotKeyText(virtualKey, modifiers);
    InvalidateSelf();
}

CUIString CHotKeyUI::GetKeyName(UINT virtualKey)
{
    // The scan code comes from the calling thread's keyboard layout, so key names follow that
    // layout.
    UINT scanCode = MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, GetKeyboardLayout(0));
    // Page keys, End, Home, the arrows, Insert and Delete share scan codes with the keypad;
    // the extended bit names the keys of their own block.
    if ((virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) || virtualKey == VK_INSERT || virtualKey == VK_DELETE)
        scanCode |= 0x100;
    wchar_t name[260] = {};
    // GetKeyNameTextW reads its argument in the keystroke message layout: the scan code in bits 16
    // to 23 and the extended flag in bit 24, which is where the 0x100 set above lands. A key the
    // layout cannot name yields an empty string.
    GetKeyNameTextW(static_cast<LONG>(scanCode << 16), name, 260);
    return name;
}

CUIString CHotKeyUI::HotKeyText(WORD virtualKey, WORD modifiers)
{
    CUIString text;
    if (virtualKey == 0 && modifiers == 0)
        return text;
    // The modifiers always come in the order Ctrl, Shift, Alt, whatever order they were pressed
    // in. For example, HOTKEYF_CONTROL | HOTKEYF_SHIFT with 'A' gives "Ctrl + Shift + A" on an
    // English layout.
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
    // At most one native window at a time, and one is needed to get the manager's paint window as
    // its parent.
    if (m_window != NULL || m_manager == NULL)
        return;
    m_window = new CHotKeyWnd;
    CHotKeyWnd* window = m_window;
    // Creation can fail and leave no HWND. A window that ended during creation has already run
    // OnFinalMessage, which cleared m_window and deleted the object. So the object is deleted here
    // only when it is still the one stored and has no window.
    window->Init(this);
    if (m_window == window && window->GetHWND() == NULL) {
        m_window = NULL;
        delete window;
    }
}

void CHotKeyUI::SetNativeBkColor(DWORD color)
{
    // Only stored here. CHotKeyWnd makes its brush from this value on its first paint and keeps
    // that brush, so a change reaches only windows opened later.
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
        CNativeEditHostUI::SetAttribute(name, value);
}

void CHotKeyUI::PaintText(HDC dc)
{
    TakeDefaultColors();
    if (m_text.IsEmpty())
        return;
    CUIRect rect = TextRect(true);
    // DT_SINGLELINE is always added, whatever the text style says. While the native window is
    // open, it lies over this text area.
    CUIRender::DrawPlainText(dc, m_manager, rect, m_text, CurrentTextColor(), m_font, m_textStyle | DT_SINGLELINE);
}

}  // namespace SkinUI
