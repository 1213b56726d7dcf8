// The native edit window of CEditUI: creation over the control, the messages it answers
// (Enter, Tab, reflected changes and colours, the printed caret of layered windows) and
// its end.
#include "EditWnd.h"

#include <olectl.h>

#include "EditUI.h"
#include "FontInfo.h"
#include "NativeHostHelpers.h"
#include "PaintManagerUI.h"

namespace SkinUI {

// m_caretVisible starts true, so a layered window's first printed frame shows the caret before the
// blink timer flips it. m_initialised stays false until Init completes, which keeps HandleMessage
// from reporting setup changes as text changes.
CEditWnd::CEditWnd() : m_owner(NULL), m_manager(NULL), m_bkBrush(NULL), m_initialised(false), m_caretVisible(true) {}

const wchar_t* CEditWnd::GetWindowClassName() const
{
    return L"EditWnd";
}

const wchar_t* CEditWnd::GetSuperClassName() const
{
    return L"Edit";
}

UINT CEditWnd::GetClassStyle() const
{
    return 0;
}

bool CEditWnd::IsLayered() const
{
    // The window counts as layered only while a manager is attached. Once DetachAndDestroy clears
    // m_manager this is false, so later cleanup does not detach the window a second time.
    return m_manager != NULL && m_manager->IsLayered();
}

CUIRect CEditWnd::CalcEditRect(CEditUI* owner)
{
    CPaintManagerUI* manager = owner->GetManager();
    CUIRect rect = owner->TextRect(true);
    // Narrows the text area to one line of the owner's font height, so the native text lines up
    // with the painted text.
    if (manager != NULL)
        rect = CenterOneLine(rect, manager->GetFontInfoById(owner->GetFont())->metrics.tmHeight);
    // Each ancestor's content rect can only shrink the area. Example: a text rect (10,10,200,30)
    // inside a parent whose content is (0,0,120,100) becomes (10,10,120,30).
    for (CControlUI* parent = owner->GetParent(); parent != NULL; parent = parent->GetParent()) {
        const CUIRect content = parent->GetContentRect();
        RECT clipped;
        if (!parent->IsVisible() || !IntersectRect(&clipped, &rect, &content))
            return CUIRect();
        rect = clipped;
    }
    return rect;
}

CUIRect CEditWnd::PlacementRect() const
{
    CUIRect rect = CalcEditRect(m_owner);
    if (IsLayered()) {
        // A layered window cannot show a child window: the edit is an owned pop-up over it.
        RECT window = {};
        GetWindowRect(m_manager->GetPaintWindow(), &window);
        // Adds the paint window's screen origin. Example: with the window at (300,200), the rect
        // (10,10,120,30) becomes (310,209,420,229).
        rect.Offset(window.left, window.top - 1);
    }
    return rect;
}

void CEditWnd::Init(CEditUI* owner)
{
    m_owner = owner;
    m_manager = owner->GetManager();
    // Without a manager there is no paint window to create the edit on, so nothing is created and
    // m_initialised stays false.
    if (m_manager == NULL)
        return;
    const CUIRect rect = PlacementRect();
    // A layered host gets a visible pop-up placed in screen coordinates; otherwise the edit is a
    // hidden child, shown further down. ES_AUTOHSCROLL keeps long text on one scrolling line.
    DWORD style = IsLayered() ? WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL : WS_CHILD | ES_AUTOHSCROLL;
    const UINT textStyle = owner->GetTextStyle();
    // If both flags are set, centre wins over right.
    if (textStyle & DT_CENTER)
        style |= ES_CENTER;
    else if (textStyle & DT_RIGHT)
        style |= ES_RIGHT;
    if (owner->IsPassword())
        style |= ES_PASSWORD;
    // On failure the object is neither initialised nor deleted here.
    if (Create(m_manager->GetPaintWindow(), NULL, style, 0, rect) == NULL)
        return;

    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_manager->GetFontHandleById(owner->GetFont())), TRUE);
    // Per EM_LIMITTEXT, a limit of 0 means the system's maximum length.
    SendMessage(EM_LIMITTEXT, owner->GetMaxChar());
    if (owner->IsPassword())
        SendMessage(EM_SETPASSWORDCHAR, owner->GetPasswordChar());
    const CUIString text = owner->GetText();
    // This fires EN_CHANGE, which OnReflectedCommand ignores because m_initialised is still false.
    SetWindowTextW(m_hWnd, text);
    SendMessage(EM_SETMODIFY, FALSE);
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    EnableWindow(m_hWnd, owner->IsEnabled());
    SendMessage(EM_SETREADONLY, owner->IsReadOnly());
    // Extra styles such as ES_NUMBER are OR'd into the style after creation rather than passed to
    // Create.
    SetWindowLongW(m_hWnd, GWL_STYLE, GetWindowLongW(m_hWnd, GWL_STYLE) | owner->GetExtraStyles());
    ShowWindow(true, false);
    ::SetFocus(m_hWnd);
    const int length = GetWindowTextLengthW(m_hWnd);
    // Selects all the text, so the first keystroke replaces it.
    SendMessage(EM_SETSEL, 0, length > 0 ? length : 1);
    m_initialised = true;
}

void CEditWnd::DetachAndDestroy()
{
    // The owner is cleared first, so messages during destruction get only the system's handling
    // and OnFinalMessage leaves the owner alone.
    m_owner = NULL;
    // This must be tested before m_manager is cleared; IsLayered depends on it.
    if (IsLayered())
        m_manager->DetachNativeWindow(m_hWnd);
    m_manager = NULL;
    // An existing window is destroyed, which ends in OnFinalMessage deleting this object. Without
    // one, the object deletes itself here.
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    else
        delete this;
}

LRESULT CEditWnd::OnReflectedCommand(WPARAM wParam)
{
    switch (HIWORD(wParam)) {
    case EN_CHANGE: {
        // The change the window makes while it is being set up is no user's change.
        if (!m_initialised)
            return 0;
        // Writes the owner's m_text directly, as a friend, so no setter runs or pushes the text
        // back.
        m_owner->m_text = WindowText(m_hWnd);
        if (IsLayered())
            m_owner->InvalidateSelf();
        // Last: a listener may destroy the control, and this window with it.
        m_manager->RaiseNotify(m_owner, L"textchanged");
        return 0;
    }
    case EN_UPDATE:
        // Repaints the edit without erasing before the changed text shows.
        InvalidateRect(m_hWnd, NULL, FALSE);
        return 0;
    default:
        return 0;
    }
}

LRESULT CEditWnd::OnReflectedColor(HDC dc)
{
    // The all-ones value returns 0, leaving the colours to the system.
    if (m_owner->GetNativeEditBkColor() == CEditUI::kSystemBkColor)
        return 0;
    SetBkMode(dc, TRANSPARENT);
    DWORD textColor = m_owner->GetNativeEditTextColor();
    if (textColor == 0)
        textColor = m_owner->GetTextColor();
    SetTextColor(dc, ArgbToColorRef(textColor));
    // The brush is made on the first colour request and reused. A later background colour change
    // does not reach an open window. OnFinalMessage frees it.
    if (m_bkBrush == NULL)
        m_bkBrush = CreateSolidBrush(ArgbToColorRef(m_owner->GetNativeEditBkColor()));
    return reinterpret_cast<LRESULT>(m_bkBrush);
}

void CEditWnd::DrawPrintedCaret(HDC dc)
{
    POINT caret = {};
    GetCaretPos(&caret);
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    // Draws a one-pixel line down the client height at the caret. Example: caret x 42 gives the
    // rect (42, top, 43, bottom).
    RECT line = {caret.x, client.top, caret.x + 1, client.bottom};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, &line, black);
}

LRESULT CEditWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Detached from a control that is going away: only the system's handling is left.
    if (m_owner == NULL || m_manager == NULL)
        return CWindowWnd::HandleMessage(message, wParam, lParam);

    switch (message) {
    case WM_CREATE:
        if (IsLayered()) {
            // Only a layered host attaches the window and blinks a drawn caret, at the system's
            // caret blink interval.
            m_manager->AttachNativeWindow(m_hWnd);
            SetTimer(m_hWnd, kBlinkTimerId, GetCaretBlinkTime(), NULL);
        }
        break;
    case WM_KILLFOCUS: {
        // Default handling comes first. The close is posted, not done at once, so the window
        // survives the focus message it is inside.
        const LRESULT result = CWindowWnd::HandleMessage(message, wParam, lParam);
        PostMessage(WM_CLOSE);
        return result;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            // Enter is reported as "return" and swallowed; the edit never sees it.
            m_manager->RaiseNotify(m_owner, L"return");
            return 0;
        }
        if (wParam == VK_TAB) {
            // Tab is always swallowed, but only a layered host moves the focus on.
            if (IsLayered())
                m_manager->StepTabFocus(true);
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kBlinkTimerId) {
            m_caretVisible = !m_caretVisible;
            // Each tick flips the drawn caret and repaints without erasing, so the next print
            // shows the new state.
            InvalidateRect(m_hWnd, NULL, FALSE);
            return 0;
        }
        break;
    case WM_PRINT:
        if (IsLayered()) {
            // A printed copy has no real caret, so one is drawn over the default print, only when
            // the control is enabled and the blink is on.
            const LRESULT result = CWindowWnd::HandleMessage(message, wParam, lParam);
            if (m_owner->IsEnabled() && m_caretVisible)
                DrawPrintedCaret(reinterpret_cast<HDC>(wParam));
            return result;
        }
        break;
    // The OCM_ messages are the parent's notifications and colour requests reflected back to this
    // window.
    case OCM_COMMAND:
        return OnReflectedCommand(wParam);
    case OCM_CTLCOLOREDIT:
    case OCM_CTLCOLORSTATIC:
        return OnReflectedColor(reinterpret_cast<HDC>(wParam));
    default:
        break;
    }
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void CEditWnd::OnFinalMessage(HWND window)
{
    // The owner repaints its idle look now that the edit is gone.
    if (m_owner != NULL)
        m_owner->InvalidateSelf();
    if (m_bkBrush != NULL)
        DeleteObject(m_bkBrush);
    if (IsLayered())
        m_manager->DetachNativeWindow(window);
    // Clears the owner's pointer before deletion, so the control never reaches this freed object.
    if (m_owner != NULL)
        m_owner->m_window = NULL;
    delete this;
}

}  // namespace SkinUI
