// The system IP address control over a CIPAddressUI.
#include "IPAddressWnd.h"

#include <commctrl.h>
#include <olectl.h>

#include "IPAddressUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

CIPAddressWnd::CIPAddressWnd() : m_owner(NULL), m_ready(false) {}

const wchar_t* CIPAddressWnd::GetWindowClassName() const
{
    return L"IPAddressWnd";
}

const wchar_t* CIPAddressWnd::GetSuperClassName() const
{
    return WC_IPADDRESSW;
}

void CIPAddressWnd::Init(CIPAddressUI* owner)
{
    m_owner = owner;
    owner->m_updateMode = CIPAddressUI::kKeepText;
    CPaintManagerUI* manager = owner->GetManager();
    if (manager == NULL)
        return;
    if (m_hWnd == NULL) {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_INTERNET_CLASSES};
        if (!InitCommonControlsEx(&classes))
            return;
        if (Create(manager->GetPaintWindow(), NULL, WS_CHILD | WS_GROUP | WS_TABSTOP, 0, PlacementRect()) == NULL)
            return;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFontHandleById(owner->GetFont())), TRUE);
        WatchFields();
    }
    if (owner->GetText().IsEmpty())
        owner->m_ip = CIPAddressUI::LocalHostAddress();
    SendMessage(IPM_SETADDRESS, 0, owner->m_ip);
    ShowWindow(true, false);
    ::SetFocus(m_hWnd);
    m_ready = true;
}

CUIRect CIPAddressWnd::PlacementRect() const
{
    return m_owner != NULL ? m_owner->GetPos() : CUIRect();
}

void CIPAddressWnd::DetachAndDestroy()
{
    m_owner = NULL;
    if (m_hWnd == NULL || !IsWindow(m_hWnd)) {
        delete this;
        return;
    }
    // The keyboard focus is in one of the four fields, and a window destroyed with a focused
    // child leaves the focus nowhere: the parent (the paint window) takes it first, as it
    // does from the other native windows, which hold the focus themselves.
    const HWND focus = ::GetFocus();
    if (focus == m_hWnd || IsChild(m_hWnd, focus))
        ::SetFocus(GetParent(m_hWnd));
    DestroyWindow(m_hWnd);
}

LRESULT CIPAddressWnd::OnFieldLeft(WPARAM wParam, LPARAM lParam)
{
    const HWND focus = ::GetFocus();
    // The focus moved to another of the four fields: still editing.
    if (focus == m_hWnd || IsChild(m_hWnd, focus))
        return 0;
    const LRESULT result = DefWindowProcW(m_hWnd, OCM_COMMAND, wParam, lParam);
    if (m_owner->m_updateMode == CIPAddressUI::kKeepText) {
        DWORD address = 0;
        SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
        m_owner->m_ip = address;
        m_owner->m_updateMode = CIPAddressUI::kWriteAddress;
        m_owner->UpdateText();
    }
    ShowWindow(false);
    return result;
}

bool CIPAddressWnd::OnKeyUp(WPARAM key)
{
    if (m_owner == NULL)
        return false;
    if (key == VK_DELETE || key == VK_BACK) {
        m_owner->m_updateMode = CIPAddressUI::kEmptyText;
        m_owner->UpdateText();
    } else if (key == VK_ESCAPE) {
        m_owner->m_updateMode = CIPAddressUI::kCancelled;
    } else {
        return false;
    }
    PostMessage(WM_CLOSE);
    return true;
}

void CIPAddressWnd::WatchFields()
{
    for (HWND field = GetWindow(m_hWnd, GW_CHILD); field != NULL; field = GetWindow(field, GW_HWNDNEXT))
        SetWindowSubclass(field, &CIPAddressWnd::FieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

// The fields go before their control's window, and with it this object.
LRESULT CALLBACK CIPAddressWnd::FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self)
{
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(field, &CIPAddressWnd::FieldProc, 0);
    } else if (message == WM_KEYUP) {
        // The field does its own part first, as the control would.
        const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        reinterpret_cast<CIPAddressWnd*>(self)->OnKeyUp(wParam);
        return result;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

LRESULT CIPAddressWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_owner == NULL)
        return CWindowWnd::HandleMessage(message, wParam, lParam);

    switch (message) {
    case WM_KILLFOCUS:
        // The control hands the focus on to its fields.
        return 0;
    case WM_KEYUP:
        if (wParam == VK_DELETE || wParam == VK_BACK || wParam == VK_ESCAPE) {
            const LRESULT result = DefWindowProcW(m_hWnd, message, wParam, lParam);
            OnKeyUp(wParam);
            return result;
        }
        break;
    case OCM_COMMAND:
        if (HIWORD(wParam) == EN_KILLFOCUS)
            return OnFieldLeft(wParam, lParam);
        return 0;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void CIPAddressWnd::OnFinalMessage(HWND)
{
    if (m_owner != NULL)
        m_owner->m_window = NULL;
    delete this;
}

}  // namespace SkinUI
