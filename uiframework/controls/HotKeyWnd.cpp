// The native hot key control of CHotKeyUI: creation over the control, its own painting
// of the combination, change reports, and its end on focus loss.
#include "HotKeyWnd.h"

#include <commctrl.h>
#include <olectl.h>

#include "FontInfo.h"
#include "HotKeyUI.h"
#include "NativeHostHelpers.h"
#include "PaintManagerUI.h"

namespace SkinUI {

namespace {

// Covers the generic and the left or right forms of Shift, Ctrl and Alt, plus both Windows keys.
// The result feeds m_modifierLast.
bool IsModifierKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

}  // namespace

CHotKeyWnd::CHotKeyWnd()
    : m_owner(NULL), m_bkBrush(NULL), m_initialised(false), m_lastKey(0), m_lastModifiers(0), m_modifierLast(false)
{
}

const wchar_t* CHotKeyWnd::GetWindowClassName() const
{
    return L"HotKeyClass";
}

const wchar_t* CHotKeyWnd::GetSuperClassName() const
{
    // The window superclasses the common hot key control, so that control records the keys. Init
    // registers the class with InitCommonControlsEx before creating the window.
    return HOTKEY_CLASSW;
}

UINT CHotKeyWnd::GetClassStyle() const
{
    return 0;
}

void CHotKeyWnd::Init(CHotKeyUI* owner)
{
    // The owner is set even if creation does not happen, so that DetachAndDestroy and
    // OnFinalMessage see it.
    m_owner = owner;
    CPaintManagerUI* manager = owner->GetManager();
    if (manager == NULL)
        return;
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_HOTKEY_CLASS};
    InitCommonControlsEx(&classes);
    // The window is one line of the owner's font high, centred in the owner's text rectangle.
    const CUIRect rect =
        CenterOneLine(owner->TextRect(true), manager->GetFontInfoById(owner->GetFont())->metrics.tmHeight);
    // A window that ended while it was made has deleted this object: only the result is read.
    if (Create(manager->GetPaintWindow(), NULL, WS_CHILD | 0x80, 0, rect) == NULL)
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFontHandleById(owner->GetFont())), TRUE);
    // The control starts with the owner's combination. That combination also seeds the last whole
    // one, which KeepLastCombination restores.
    SendMessage(HKM_SETHOTKEY, MAKEWORD(owner->m_virtualKey, owner->m_modifiers));
    m_lastKey = owner->m_virtualKey;
    m_lastModifiers = owner->m_modifiers;
    owner->m_text = GetHotKeyText();
    owner->InvalidateSelf();
    EnableWindow(m_hWnd, owner->IsEnabled());
    ShowWindow(true, false);
    ::SetFocus(m_hWnd);
    // Set last, so TakeCombination and KeepLastCombination ignore anything reported before the
    // window is fully set up.
    m_initialised = true;
}

void CHotKeyWnd::DetachAndDestroy()
{
    m_owner = NULL;
    // With a live window, DestroyWindow ends in OnFinalMessage, which deletes this object and,
    // with m_owner already NULL, leaves the owner alone. Without a window, nothing else would
    // delete it.
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    else
        delete this;
}

CUIString CHotKeyWnd::GetHotKeyText()
{
    const WORD combination = static_cast<WORD>(SendMessage(HKM_GETHOTKEY));
    // The low byte is the virtual key and the high byte holds the HOTKEYF_ modifiers.
    return CHotKeyUI::HotKeyText(LOBYTE(combination), HIBYTE(combination));
}

void CHotKeyWnd::TakeCombination()
{
    if (!m_initialised || m_owner == NULL)
        return;
    const WORD combination = static_cast<WORD>(SendMessage(HKM_GETHOTKEY));
    m_owner->m_virtualKey = LOBYTE(combination);
    m_owner->m_modifiers = HIBYTE(combination);
    // A key of 0 means only modifiers, or nothing, are held. The owner then shows kNoKeyText with
    // its modifiers dropped, so it never holds modifiers without a key, and m_lastKey keeps the
    // last whole combination.
    if (m_owner->m_virtualKey != 0) {
        m_owner->m_text = CHotKeyUI::HotKeyText(m_owner->m_virtualKey, m_owner->m_modifiers);
        m_lastKey = m_owner->m_virtualKey;
        m_lastModifiers = m_owner->m_modifiers;
    } else {
        m_owner->m_text = CHotKeyUI::kNoKeyText;
        m_owner->m_modifiers = 0;
    }
    m_owner->InvalidateSelf();
    if (m_owner->GetManager() != NULL)
        m_owner->GetManager()->RaiseNotify(m_owner, L"textchanged");
}

void CHotKeyWnd::KeepLastCombination()
{
    // Example: the field holds Ctrl+A and the user presses Alt, then leaves. The control reports
    // Alt alone, so the key is 0 and m_modifierLast is set, and Ctrl+A is put back.
    if (!m_initialised || m_owner == NULL || !m_modifierLast || m_owner->m_virtualKey != 0 || m_lastKey == 0)
        return;
    m_owner->m_virtualKey = m_lastKey;
    m_owner->m_modifiers = m_lastModifiers;
    m_owner->m_text = CHotKeyUI::HotKeyText(m_lastKey, m_lastModifiers);
    m_owner->InvalidateSelf();
    if (m_owner->GetManager() != NULL)
        m_owner->GetManager()->RaiseNotify(m_owner, L"textchanged");
}

void CHotKeyWnd::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    // Made once and deleted in OnFinalMessage.
    if (m_bkBrush == NULL)
        m_bkBrush = CreateSolidBrush(ArgbToColorRef(m_owner->GetNativeBkColor()));
    FillRect(dc, &client, m_bkBrush);
    const CUIString text = GetHotKeyText();
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ArgbToColorRef(m_owner->GetTextColor()));
    // The control's text is drawn here instead of by its own painting, read from its current
    // state, with an ellipsis when it is too wide.
    DrawTextW(dc, text, -1, &client, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SIZE extent = {};
    // The width is measured while the control's font is still selected. The caret is then put just
    // after the text's end, on the top line.
    GetTextExtentPoint32W(dc, text, text.GetLength(), &extent);
    SelectObject(dc, oldFont);
    EndPaint(m_hWnd, &paint);
    SetCaretPos(extent.cx, 0);
}

LRESULT CHotKeyWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_owner == NULL)
        return CWindowWnd::HandleMessage(message, wParam, lParam);

    switch (message) {
    case WM_KILLFOCUS: {
        // The base handling runs first, then any lost combination is restored, before the close.
        const LRESULT result = CWindowWnd::HandleMessage(message, wParam, lParam);
        KeepLastCombination();
        // The close destroys the window and deletes this object: nothing of it is used
        // after the call.
        const HWND window = m_hWnd;
        ::SendMessageW(window, WM_CLOSE, 0, 0);
        return result;
    }
    case WM_PAINT:
        Paint();
        return 0;
    case WM_KEYDOWN:
        // Enter never reaches the control, so it is never recorded as a key; it only raises
        // "return".
        if (wParam == VK_RETURN) {
            if (m_owner->GetManager() != NULL)
                m_owner->GetManager()->RaiseNotify(m_owner, L"return");
            return 0;
        }
        m_modifierLast = IsModifierKey(wParam);
        break;
    case WM_SYSKEYDOWN:
        // Alt combinations arrive as system key messages, so these must update the flag too.
        m_modifierLast = IsModifierKey(wParam);
        break;
    case OCM_COMMAND:
        // The control's notifications come back reflected as OCM_COMMAND. EN_UPDATE repaints
        // without erasing, because Paint fills the whole client area.
        if (HIWORD(wParam) == EN_CHANGE)
            TakeCombination();
        else if (HIWORD(wParam) == EN_UPDATE)
            InvalidateRect(m_hWnd, NULL, FALSE);
        return 0;
    case WM_NCCALCSIZE:
    // Returning 0 from WM_NCCALCSIZE makes the client area cover the whole window, with no frame.
    case WM_NCACTIVATE:
        return 0;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void CHotKeyWnd::OnFinalMessage(HWND)
{
    if (m_bkBrush != NULL)
        DeleteObject(m_bkBrush);
    if (m_owner != NULL) {
        // Clearing the owner's pointer lets it open a new window on the next edit, and the repaint
        // shows its own text again.
        m_owner->m_window = NULL;
        m_owner->InvalidateSelf();
    }
    delete this;
}

}  // namespace SkinUI
