// Registration, creation, procedure routing and the end of a framework window.
#include "WindowWnd.h"

#include "PaintManagerUI.h"

namespace SkinUI {

namespace {

// The property that holds the object for superclassed and subclassed windows, whose
// user data belongs to the class they came from.
const wchar_t kObjectProperty[] = L"WndX";

// A class registered by an earlier window makes the call fail with ERROR_CLASS_ALREADY_EXISTS.
// That counts as success, so every window after the first can still be created.
bool RegisteredOrAlreadyThere(ATOM atom)
{
    return atom != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

// DefWindowProcW as the previous procedure gives HandleMessage somewhere to pass messages for a
// class of its own. m_endedWhileMade is set only while Create runs.
CWindowWnd::CWindowWnd() : m_hWnd(NULL), m_previousProc(DefWindowProcW), m_subclassed(false), m_endedWhileMade(NULL)
{
}

CWindowWnd::~CWindowWnd() {}

const wchar_t* CWindowWnd::GetSuperClassName() const
{
    return NULL;
}

UINT CWindowWnd::GetClassStyle() const
{
    return 0;
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unhandled messages go to the superclass's or the subclassed window's original procedure, or
    // else to DefWindowProcW.
    return CallWindowProcW(m_previousProc, m_hWnd, message, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

bool CWindowWnd::RegisterWindowClass()
{
    WNDCLASSW wc = {};
    wc.style = GetClassStyle();
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = CPaintManagerUI::GetModuleInstance();
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    return RegisteredOrAlreadyThere(RegisterClassW(&wc));
}

// The base class is looked up among system classes first, then in this module. Its procedure is
// kept for HandleMessage and replaced by SuperclassWindowProc, which finds the object through a
// property because the base class may use the user data itself.
bool CWindowWnd::RegisterSuperclass()
{
    HINSTANCE instance = CPaintManagerUI::GetModuleInstance();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (!GetClassInfoExW(NULL, GetSuperClassName(), &wc) && !GetClassInfoExW(instance, GetSuperClassName(), &wc))
        return false;
    m_previousProc = wc.lpfnWndProc;
    wc.lpfnWndProc = SuperclassWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = GetWindowClassName();
    return RegisteredOrAlreadyThere(RegisterClassExW(&wc));
}

// m_endedWhileMade points at a local flag only for the length of CreateWindowExW, and FinishWindow
// sets it if the window ends during the call. m_hWnd is set at WM_NCCREATE, so a returned handle
// that differs from it leaves the object without a window.
HWND CWindowWnd::Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu)
{
    const bool registered = GetSuperClassName() != NULL ? RegisterSuperclass() : RegisterWindowClass();
    if (!registered)
        return NULL;
    bool ended = false;
    m_endedWhileMade = &ended;
    const HWND made = CreateWindowExW(exStyle, GetWindowClassName(), name, style, x, y, cx, cy, parent, menu,
                                      CPaintManagerUI::GetModuleInstance(), this);
    // The window can end before the call returns (a hook may destroy it at WM_CREATE, or as
    // the system shows a visible one after it); the handle returned then is a dead one or
    // none, and the final message has already left the object without a window, or deleted
    // it: nothing of it is touched.
    if (ended)
        return NULL;
    m_endedWhileMade = NULL;
    if (made == NULL || m_hWnd != made)
        m_hWnd = NULL;
    return m_hWnd;
}

HWND CWindowWnd::Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, const RECT& rect, HMENU menu)
{
    return Create(parent, name, style, exStyle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  menu);
}

// Refuses a dead window or an object that already has one. The property is set before the
// procedure is swapped, so the first message through SuperclassWindowProc finds the object. A
// failed swap takes the property off again and restores DefWindowProcW.
HWND CWindowWnd::Subclass(HWND window)
{
    if (window == NULL || !IsWindow(window) || m_hWnd != NULL)
        return NULL;
    if (!SetPropW(window, kObjectProperty, this))
        return NULL;
    m_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SuperclassWindowProc)));
    if (m_previousProc == NULL) {
        RemovePropW(window, kObjectProperty);
        m_previousProc = DefWindowProcW;
        return NULL;
    }
    m_subclassed = true;
    m_hWnd = window;
    return m_hWnd;
}

// Puts the original procedure back but keeps m_hWnd and the property; FinishWindow removes the
// property afterwards.
void CWindowWnd::Unsubclass()
{
    if (m_hWnd == NULL || !IsWindow(m_hWnd) || !m_subclassed)
        return;
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
    m_previousProc = DefWindowProcW;
    m_subclassed = false;
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus)
{
    if (m_hWnd == NULL || !IsWindow(m_hWnd))
        return;
    ::ShowWindow(m_hWnd, !show ? SW_HIDE : takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
}

// Disables the owner and pumps messages until the window is gone. A WM_CLOSE for this window
// supplies the result (the code given to Close) and re-enables the owner before the close is
// handled, so the owner is enabled while the window still exists.
UINT CWindowWnd::RunModal()
{
    // The object may delete itself when its window ends inside the loop: from here on
    // only locals are used.
    const HWND window = m_hWnd;
    if (window == NULL || !IsWindow(window))
        return 0;
    const HWND owner = GetWindow(window, GW_OWNER);
    ::ShowWindow(window, SW_SHOWNORMAL);
    if (owner != NULL)
        EnableWindow(owner, FALSE);
    UINT result = 0;
    MSG msg = {};
    bool quit = false;
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&msg, NULL, 0, 0);
        // WM_QUIT ends the loop and is posted again afterwards with its exit code, so the outer
        // loop ends too. A return of -1 is a GetMessage error.
        if (got == 0) {
            quit = true;
            break;
        }
        if (got == -1)
            break;
        if (msg.message == WM_CLOSE && msg.hwnd == window) {
            result = static_cast<UINT>(msg.wParam);
            if (owner != NULL) {
                EnableWindow(owner, TRUE);
                SetFocus(owner);
            }
        }
        // Every paint manager gets the first look, and a message one of them takes is neither
        // translated nor dispatched.
        if (!CPaintManagerUI::PreTranslateForAllManagers(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (owner != NULL) {
        EnableWindow(owner, TRUE);
        SetFocus(owner);
    }
    if (quit)
        PostQuitMessage(static_cast<int>(msg.wParam));
    return result;
}

void CWindowWnd::Close(UINT code)
{
    if (m_hWnd == NULL || !IsWindow(m_hWnd))
        return;
    PostMessage(WM_CLOSE, code, 0);
}

// Example: a 400 by 300 window with an owner at (100,100,900,700) goes to x 300, y 250, then is
// pushed inside the work area of the owner's monitor. Without an owner it is centred on the work
// area of the monitor under the cursor.
void CWindowWnd::CenterWindow()
{
    if (m_hWnd == NULL || !IsWindow(m_hWnd))
        return;
    RECT window = {};
    GetWindowRect(m_hWnd, &window);
    const HWND owner = GetWindow(m_hWnd, GW_OWNER);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    RECT centreOn = {};
    if (owner != NULL) {
        GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
        GetWindowRect(owner, &centreOn);
    } else {
        POINT cursor = {};
        GetCursorPos(&cursor);
        GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor);
        centreOn = monitor.rcWork;
    }
    const RECT& work = monitor.rcWork;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = (centreOn.left + centreOn.right) / 2 - width / 2;
    int y = (centreOn.top + centreOn.bottom) / 2 - height / 2;
    if (x < work.left)
        x = work.left;
    else if (x + width > work.right)
        x = work.right - width;
    if (y < work.top)
        y = work.top;
    else if (y + height > work.bottom)
        y = work.bottom - height;
    // The -1 sizes are ignored because of SWP_NOSIZE.
    SetWindowPos(m_hWnd, NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

// The previous procedure sees WM_NCDESTROY first, and then the object is detached from the window.
// OnFinalMessage runs last because it may delete the object, and nothing of self is touched after
// it.
LRESULT CWindowWnd::FinishWindow(CWindowWnd* self, HWND window, WPARAM wParam, LPARAM lParam, bool byProperty)
{
    const LRESULT result = CallWindowProcW(self->m_previousProc, window, WM_NCDESTROY, wParam, lParam);
    // A drop target still registered (a paint manager's, whose object may outlive the
    // window) would keep OLE's marshalled reference to it, a few hundred bytes per window,
    // and a pointer into an object deleted later. The window is still there to revoke it;
    // a native control that registered its own has let it go by now.
    RevokeDragDrop(window);
    // Through a property, the procedure is restored before the property goes; through user data,
    // the user data is cleared first.
    if (byProperty) {
        if (self->m_subclassed)
            self->Unsubclass();
        RemovePropW(window, kObjectProperty);
    } else {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (self->m_subclassed)
            self->Unsubclass();
    }
    self->m_hWnd = NULL;
    if (self->m_endedWhileMade != NULL) {
        *self->m_endedWhileMade = true;
        self->m_endedWhileMade = NULL;
    }
    self->OnFinalMessage(window);
    return result;
}

// WM_NCCREATE is the first message that carries the object (the this passed to CreateWindowExW),
// so it is stored there. Messages before it, such as WM_GETMINMAXINFO, and messages after the
// object is detached find no object and go to DefWindowProcW.
LRESULT CWindowWnd::RouteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool byProperty)
{
    CWindowWnd* self = NULL;
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        self = static_cast<CWindowWnd*>(create->lpCreateParams);
        if (self != NULL) {
            self->m_hWnd = window;
            if (byProperty)
                SetPropW(window, kObjectProperty, self);
            else
                SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = byProperty ? static_cast<CWindowWnd*>(GetPropW(window, kObjectProperty))
                          : reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_NCDESTROY && self != NULL)
            return FinishWindow(self, window, wParam, lParam, byProperty);
    }
    if (self == NULL)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

// The procedure of classes registered here, where the object lives in the user data.
LRESULT CALLBACK CWindowWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RouteMessage(window, message, wParam, lParam, false);
}

// The procedure of superclasses and subclassed windows, where the object lives in a property.
LRESULT CALLBACK CWindowWnd::SuperclassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RouteMessage(window, message, wParam, lParam, true);
}

}  // namespace SkinUI
