// The menu window's life: opening, creation of a top menu or a sub-menu, its messages,
// closing through the chain, and the end that gives borrowed items back.
#include "MenuWnd.h"

#include <wchar.h>

#include "MenuElementUI.h"
#include "MenuRecords.h"
#include "MenuUI.h"
#include "UIStringMap.h"
#include "WindowImplBase.h"

namespace SkinUI {

// The default alignment puts a top menu's top-left corner at its point; PlaceTopMenu moves the
// rectangle only for the right and bottom flags.
CMenuWnd::CMenuWnd()
    : m_closing(false), m_ownerElement(NULL), m_subBody(NULL), m_alignment(kAlignLeft | kAlignTop), m_creating(false),
      m_deleting(false)
{
    m_point.x = 0;
    m_point.y = 0;
}

// A window still open when its object goes is ended first; it must not delete the object
// a second time.
CMenuWnd::~CMenuWnd()
{
    // Set before DestroyWindow so that the OnFinalMessage it sets off sees the flag and leaves the
    // object alone.
    m_deleting = true;
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    RemoveObserver();
}

const wchar_t* CMenuWnd::GetWindowClassName() const
{
    return L"SkinMenuWnd";
}

UINT CMenuWnd::GetClassStyle() const
{
    return 0;
}

CMenuUI* CMenuWnd::GetMenuRoot() const
{
    CControlUI* root = m_pm.GetRoot();
    return root != NULL ? static_cast<CMenuUI*>(root->GetInterface(L"Menu")) : NULL;
}

void CMenuWnd::SetItemCheckedByName(const wchar_t* name, bool checked)
{
    // Both read the subject's map, the one the top menu was given; with no map the set does
    // nothing and the test answers false.
    SetMenuCheckState(MenuObserverImpl::Instance().GetCheckMap(), name, checked);
}

bool CMenuWnd::IsItemCheckedByName(const wchar_t* name)
{
    const MenuCheckState* state = FindMenuCheckState(MenuObserverImpl::Instance().GetCheckMap(), name);
    return state != NULL && state->checked;
}

bool CMenuWnd::ShowMenuAt(CMenuElementUI* ownerElement, const wchar_t* skinFile, POINT point,
                          CPaintManagerUI* ownerManager, CUIStringMap* checkMap, DWORD alignment)
{
    m_point = point;
    m_skinFile = skinFile;
    m_ownerElement = ownerElement;
    m_subBody = NULL;
    m_alignment = alignment;
    m_closing = false;

    MenuObserverImpl& observer = MenuObserverImpl::Instance();
    // Only a top menu sets the shared manager and map; sub-menus reach them through the subject. A
    // null map keeps the one set before.
    if (ownerElement == NULL) {
        observer.SetManager(ownerManager);
        if (checkMap != NULL)
            observer.SetCheckMap(checkMap);
    }
    // Joined before Create, so placement and focus tests made during WM_CREATE already count this
    // window.
    observer.AddReceiver(this);

    // A sub-menu's parent is the paint window of the menu that holds its item; the owner chain
    // this builds is what Receive walks for kMenuCloseBelow.
    CPaintManagerUI* parentManager = ownerElement != NULL ? ownerElement->GetManager() : ownerManager;
    const HWND parent = parentManager != NULL ? parentManager->GetPaintWindow() : NULL;
    const RECT empty = {0, 0, 0, 0};
    // While Create runs, a final message from a failed creation must not delete the object that
    // the caller still holds.
    m_creating = true;
    const HWND window = Create(parent, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, empty);
    m_creating = false;
    if (window == NULL) {
        RemoveObserver();
        observer.RemoveReceiver(this);
        return false;
    }
    ::ShowWindow(window, SW_SHOW);
    // The owner's frame keeps looking active while its menu has the focus.
    HWND topLevel = window;
    // GetParent on a popup gives its owner, so the walk ends at the outermost owner, whose frame
    // WM_NCACTIVATE with TRUE draws as active.
    for (HWND up = GetParent(topLevel); up != NULL; up = GetParent(up))
        topLevel = up;
    ::SendMessageW(topLevel, WM_NCACTIVATE, TRUE, 0);
    return true;
}

void CMenuWnd::AttachRoot(CControlUI* root)
{
    CShadowUI* shadow = m_pm.GetShadow();
    const bool showShadow = shadow->IsShowShadow();
    shadow->SetShowShadow(false);
    m_pm.AttachRootControl(root);
    shadow->SetShowShadow(showShadow);
    m_pm.AttachNotifyListener(this);
}

void CMenuWnd::CreateSubMenuBody()
{
    CPaintManagerUI* ownerManager = m_ownerElement->GetManager();
    m_pm.BindWindow(m_hWnd);
    // The body takes the owner's DPI so its items scale like those of the parent menu.
    if (ownerManager != NULL)
        m_pm.GetDPIScaler()->SetDPI(ownerManager->GetDPIScaler()->GetDPI());
    CMenuUI* body = new CMenuUI;
    m_subBody = body;
    m_pm.SetShareAllResources(true);
    body->SetManager(&m_pm, NULL, false);
    const wchar_t* defaults = ownerManager != NULL ? ownerManager->GetDefaultAttributes(L"Menu") : NULL;
    if (defaults != NULL)
        body->ApplyAttributeList(defaults);
    // The items stay their item's: the body only shows them.
    body->GetBody()->SetOwnsChildren(false);
    // Only menu elements move across; CMenuUI::AddChild hides their own sub-items, so a sub-menu
    // opens with one level showing.
    for (int i = 0; i < m_ownerElement->GetChildCount(); ++i) {
        CControlUI* child = m_ownerElement->GetChildAt(i);
        if (child->GetInterface(L"MenuElement") != NULL)
            body->AddChild(child);
    }
    body->SetManager(NULL, NULL, false);
    if (ownerManager != NULL) {
        ownerManager->GetShadow()->CopyShadow(m_pm.GetShadow());
        m_pm.SetLayered(ownerManager->IsLayered());
    }
    AttachRoot(body);
    // Placement measures the body's children, so it has to come after they were added.
    PlaceSubMenu();
}

void CMenuWnd::OnCreate()
{
    if (m_ownerElement != NULL) {
        const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
        // A sub-menu drops any caption and clips its children; SWP_FRAMECHANGED makes the new
        // style take effect.
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CreateSubMenuBody();
    } else {
        m_pm.BindWindow(m_hWnd);
        CPaintManagerUI* ownerManager = MenuObserverImpl::Instance().GetManager();
        // With no owner manager, the DPI comes from the monitor under the point.
        m_pm.GetDPIScaler()->SetDPI(ownerManager != NULL ? ownerManager->GetDPIScaler()->GetDPI()
                                                         : CDPIScaler::GetDPIAtPoint(m_point.x, m_point.y));
        CDialogBuilder builder;
        // A skin that does not build leaves the menu empty.
        CControlUI* root = builder.BuildFromXml(m_skinFile, NULL, this, &m_pm);
        if (root != NULL) {
            AttachRoot(root);
            PlaceTopMenu();
        }
    }
    // Both kinds of menu give the body a link back to this window.
    CMenuUI* body = GetMenuRoot();
    if (body != NULL)
        body->SetMenuWnd(this);
    m_pm.GetShadow()->Create(&m_pm);
}

void CMenuWnd::ApplyRoundRegion()
{
    WindowImplBase::ApplyRoundCornerRegion(m_hWnd, m_pm.GetRoundCorner());
}

LRESULT CMenuWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_SIZE:
        ApplyRoundRegion();
        break;
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        break;
    case WM_CLOSE:
        // Closing hands the focus back to the item in the parent menu before default handling
        // runs.
        if (m_ownerElement != NULL)
            m_ownerElement->SetFocus();
        break;
    case WM_CONTEXTMENU:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        // Right-button messages are swallowed, so neither the manager nor the default handler sees
        // them.
        return 0;
    case WM_KEYDOWN:
        // Escape and Left close only this window; its parent menus stay open.
        if (wParam == VK_ESCAPE || wParam == VK_LEFT)
            CloseMenu();
        break;
    default:
        break;
    }
    LRESULT result = 0;
    if (m_pm.HandleWindowMessage(message, wParam, lParam, result))
        return result;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

bool CMenuWnd::IsMenuWindow(HWND window) const
{
    // A null window, as when the focus goes nowhere, counts as outside the chain.
    if (window == NULL)
        return false;
    const MenuObserverImpl& observer = MenuObserverImpl::Instance();
    for (int i = 0; i < observer.GetReceiverCount(); ++i) {
        const MenuReceiverImpl* receiver = static_cast<const MenuReceiverImpl*>(observer.GetReceiverAt(i));
        if (receiver->GetReceiverWindow() == window)
            return true;
    }
    return false;
}

// Focus moving inside the chain (to a sub-menu or back) keeps it open; anywhere else
// closes every menu window.
void CMenuWnd::OnKillFocus(HWND newFocus)
{
    // Example: a click in the owner's window gives that window here; it is no receiver's window,
    // so every receiver is asked to close.
    if (!IsMenuWindow(newFocus))
        MenuObserverImpl::Instance().Broadcast(kMenuCloseAll, NULL);
}

void CMenuWnd::CloseMenu()
{
    // The flag keeps a window from posting WM_CLOSE twice when a close-all and a close-below both
    // reach it; it stays false if the post fails, so a later call tries again.
    if (m_hWnd == NULL || m_closing)
        return;
    if (::PostMessageW(m_hWnd, WM_CLOSE, 1, 0))
        m_closing = true;
}

BOOL CMenuWnd::Receive(int type, HWND window)
{
    if (type == kMenuCloseAll) {
        CloseMenu();
    } else if (type == kMenuCloseBelow && m_hWnd != NULL) {
        // The walk follows owners upward; for menus A, B owned by A and C owned by B, a broadcast
        // with A's window closes B and C but not A.
        for (HWND up = GetParent(m_hWnd); up != NULL; up = GetParent(up)) {
            if (up == window) {
                CloseMenu();
                break;
            }
        }
    }
    return TRUE;
}

void CMenuWnd::Notify(NotifyMessage& message)
{
    CPaintManagerUI* ownerManager = MenuObserverImpl::Instance().GetManager();
    // Only clicks and value changes go on to the owner's manager; other notifications stop here.
    if (ownerManager != NULL && (message.type == L"click" || message.type == L"valuechanged"))
        ownerManager->DispatchNotify(message, false);
}

CControlUI* CMenuWnd::CreateControl(const wchar_t* className)
{
    if (_wcsicmp(className, L"Menu") == 0)
        return new CMenuUI;
    if (_wcsicmp(className, L"MenuElement") == 0)
        return new CMenuElementUI;
    return NULL;
}

// Whatever ends the window (a close, the owner's end, a failed creation), the items it
// borrowed go back and it leaves the chain. A sub-menu's object then deletes itself,
// unless its creator still holds it (inside Create, or deleting it).
void CMenuWnd::OnFinalMessage(HWND)
{
    RemoveObserver();
    // Leaving the subject here keeps broadcasts and the IsMenuWindow test from seeing the ending
    // window.
    MenuObserverImpl::Instance().RemoveReceiver(this);
    m_pm.DetachNotifyListener(this);
    CMenuElementUI* ownerElement = m_ownerElement;
    // A top menu's object is not deleted here.
    if (ownerElement == NULL)
        return;
    // The item gets its children back and forgets this window before the object may go.
    ownerElement->TakeBackSubItems(this, m_subBody);
    m_ownerElement = NULL;
    if (!m_creating && !m_deleting)
        delete this;
}

}  // namespace SkinUI
