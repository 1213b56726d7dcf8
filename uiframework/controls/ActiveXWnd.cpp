// The windowed object's child window: focus turns into UI activation, a click into in-place
// activation, and in a layered window the object is printed into the window's picture with
// a blinking caret of its own.
#include "ActiveXWnd.h"

#include "ActiveXCtrl.h"
#include "ActiveXUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

namespace {

const UINT_PTR kCaretTimer = CPaintManagerUI::kCaretTimerId;

// Gives the owner's manager only when both the site and its owner still exist; the manager itself
// may still be null.
CPaintManagerUI* ManagerOf(CActiveXCtrl* site, CActiveXUI* owner)
{
    return site != NULL && owner != NULL ? owner->GetManager() : NULL;
}

}  // namespace

CActiveXWnd::CActiveXWnd() : m_site(NULL), m_caretTicks(0), m_caretShown(false) {}

HWND CActiveXWnd::Init(CActiveXCtrl* site, HWND parent)
{
    m_site = site;
    // The child starts with an empty rectangle, so nothing shows until it is positioned.
    return Create(parent, L"UIActiveX", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, RECT{0, 0, 0, 0});
}

const wchar_t* CActiveXWnd::GetWindowClassName() const
{
    return L"ActiveXWnd";
}

void CActiveXWnd::DoVerb(LONG verb)
{
    // Each link from the site to the object may already be gone, and then no verb is sent.
    if (m_site == NULL || m_site->m_owner == NULL || m_site->m_owner->m_object == NULL)
        return;
    const RECT rect = m_site->m_owner->GetPos();
    // The verb gets the control's rectangle, the site as client site and this child window as
    // parent.
    m_site->m_owner->m_object->DoVerb(verb, NULL, static_cast<IOleClientSite*>(m_site), 0, m_hWnd, &rect);
}

void CActiveXWnd::OnPrint(HDC dc)
{
    if (m_site == NULL || m_site->m_viewObject == NULL)
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECTL bounds = {client.left, client.top, client.right, client.bottom};
    // The object draws its content over the whole client area; a layered window's picture gets the
    // object this way rather than from WM_PAINT.
    m_site->m_viewObject->Draw(DVASPECT_CONTENT, -1, NULL, NULL, NULL, dc, &bounds, &bounds, NULL, 0);
    // The caret is drawn only in the shown half of its blink, and only while the control has a
    // manager.
    if (!m_caretShown || m_site->m_owner == NULL || m_site->m_owner->GetManager() == NULL)
        return;
    // The caret belongs to the thread; only one inside this control is drawn.
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof(thread);
    if (!::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) || thread.hwndCaret == NULL)
        return;
    const HWND paintWindow = m_site->m_owner->GetManager()->GetPaintWindow();
    RECT caret = thread.rcCaret;
    ::MapWindowPoints(thread.hwndCaret, paintWindow, reinterpret_cast<POINT*>(&caret), 2);
    const RECT control = m_site->m_owner->GetPos();
    const POINT corner = {caret.left, caret.top};
    // A caret whose top-left corner lies outside this control belongs to another window and is not
    // drawn.
    if (!::PtInRect(&control, corner))
        return;
    ::MapWindowPoints(paintWindow, m_hWnd, reinterpret_cast<POINT*>(&caret), 2);
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, caret.left, caret.top, NULL);
    ::LineTo(dc, caret.left, caret.bottom);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

LRESULT CActiveXWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    CActiveXUI* owner = m_site != NULL ? m_site->m_owner : NULL;
    CPaintManagerUI* manager = ManagerOf(m_site, owner);
    switch (message) {
    case WM_CREATE:
        // The caret timer runs only in layered windows, the only ones that print the object
        // themselves.
        if (manager != NULL && manager->IsLayered())
            ::SetTimer(m_hWnd, kCaretTimer, ::GetCaretBlinkTime(), NULL);
        break;
    case WM_SETFOCUS:
        if (m_site != NULL) {
            m_site->m_focused = true;
            // Focus UI-activates the object only once; later focus changes just update the flag.
            if (!m_site->m_uiActive)
                DoVerb(OLEIVERB_UIACTIVATE);
        }
        break;
    case WM_KILLFOCUS:
        if (m_site != NULL)
            m_site->m_focused = false;
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(m_hWnd, &paint);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // The background is not erased while a view object exists.
        if (m_site != NULL && m_site->m_viewObject != NULL)
            return 1;
        break;
    case WM_MOUSEACTIVATE: {
        if (owner == NULL || owner->m_object == NULL)
            return 0;
        DWORD misc = 0;
        owner->m_object->GetMiscStatus(DVASPECT_CONTENT, &misc);
        // Objects flagged OLEMISC_NOUIACTIVATE are never activated by a click.
        if ((misc & OLEMISC_NOUIACTIVATE) != 0)
            return 0;
        if (!m_site->m_inPlaceActive)
            DoVerb(OLEIVERB_INPLACEACTIVATE);
        break;
    }
    case WM_TIMER:
        if (wParam == kCaretTimer && manager != NULL && manager->IsLayered()) {
            manager->AttachNativeWindow(m_hWnd);
            // The caret's shown state flips on every tenth tick.
            if (++m_caretTicks % 10 == 0)
                m_caretShown = !m_caretShown;
            return 0;
        }
        break;
    case WM_PRINT:
        OnPrint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel message is swallowed here and never reaches the default handling.
        return 0;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void CActiveXWnd::OnFinalMessage(HWND window)
{
    if (m_site != NULL) {
        CPaintManagerUI* manager = ManagerOf(m_site, m_site->m_owner);
        if (manager != NULL && manager->IsLayered())
            manager->DetachNativeWindow(window);
        // Destroyed with its parent while the object was active: the site forgets it.
        if (m_site->m_window == this) {
            m_site->m_window = NULL;
            if (m_site->m_owner != NULL && m_site->m_owner->m_hostWindow == window)
                m_site->m_owner->m_hostWindow = NULL;
        }
    }
    // The window object owns itself and ends with its window.
    delete this;
}

}  // namespace SkinUI
