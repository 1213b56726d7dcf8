// Message routing, skin loading and frame behaviour of the skinned window base.
#include "WindowImplBase.h"

#include "ControlUI.h"
#include "DpiPlatform.h"
#include "TrayIcon.h"

#include <wchar.h>
#include <windowsx.h>

namespace SkinUI {

namespace {

const UINT kDpiChangedMessage = 0x02E0;  // WM_DPICHANGED, newer than the headers in use

// Both calls are looked up at run time, so a user32 that lacks either one still lets the program
// start.
typedef LONG(WINAPI* SetProcessDpiAwarenessInternalFunction)(int awareness);
typedef BOOL(WINAPI* SetProcessDpiAwareFunction)();
const int kPerMonitorAware = 2;

// A missing module or export gives null, which the callers take as not available.
FARPROC User32Proc(const char* name)
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 != NULL ? GetProcAddress(user32, name) : NULL;
}

// Per-monitor awareness is tried first, and any non-negative result counts as success, as with an
// HRESULT. The older system-wide call runs only when that one is missing or fails.
bool MakeProcessDpiAware()
{
    SetProcessDpiAwarenessInternalFunction internal =
        FunctionFromProc<SetProcessDpiAwarenessInternalFunction>(User32Proc("SetProcessDpiAwarenessInternal"));
    if (internal != NULL && internal(kPerMonitorAware) >= 0)
        return true;
    SetProcessDpiAwareFunction aware = FunctionFromProc<SetProcessDpiAwareFunction>(User32Proc("SetProcessDPIAware"));
    return aware != NULL && aware() != FALSE;
}

// The reason goes unused. The process ends with exit code 1, so nothing after the failing window
// runs.
void ShowSkinFailureAndExit(const wchar_t* skinFile, const wchar_t*)
{
    CUIString text = L"\u52a0\u8f7d\u8d44\u6e90\u6587\u4ef6\u5931\u8d25\uff1a";  // "Failed to load the resource file: "
    text += skinFile;
    MessageBoxW(NULL, text, L"SkinUI", MB_ICONERROR);
    ExitProcess(1);
}

// OnCreate calls this when the root cannot be built, and SetSkinFailureHandler keeps it non-null.
WindowImplBase::SkinFailureHandler g_skinFailure = ShowSkinFailureAndExit;

// Classes a window may be dragged by: the plain control, text and the layouts.
const wchar_t* const kStaticClasses[] = {
    L"controlui",        L"textui",      L"labelui",       L"containerui",    L"horizontallayoutui",
    L"verticallayoutui", L"tablayoutui", L"childlayoutui", L"dialoglayoutui", L"progresscontainerui",
};

// Null never matches; other names are compared case-insensitively with the list.
bool IsStaticClass(const wchar_t* className)
{
    if (className == NULL)
        return false;
    for (const wchar_t* known : kStaticClasses) {
        if (_wcsicmp(className, known) == 0)
            return true;
    }
    return false;
}

}  // namespace

SKINUI_BEGIN_MESSAGE_MAP(WindowImplBase, CNotifyPump)
SKINUI_ON_NOTIFY(L"click", L"", &WindowImplBase::OnClick)
SKINUI_END_MESSAGE_MAP()

bool WindowImplBase::EnableProcessDpiAwareness()
{
    // A function-local static is initialised once, thread-safely in C++11, so user32 is asked only
    // on the first call.
    static const bool aware = MakeProcessDpiAware();
    return aware;
}

WindowImplBase::SkinFailureHandler WindowImplBase::SetSkinFailureHandler(SkinFailureHandler handler)
{
    // Returning the previous handler lets a test put it back; passing null restores the message
    // box.
    SkinFailureHandler previous = g_skinFailure;
    g_skinFailure = handler != NULL ? handler : ShowSkinFailureAndExit;
    return previous;
}

WindowImplBase::WindowImplBase()
{
    EnableProcessDpiAwareness();
}

WindowImplBase::~WindowImplBase() {}

UINT WindowImplBase::GetClassStyle() const
{
    // Without CS_DBLCLKS the window would get no double-click messages.
    return CS_DBLCLKS;
}

void WindowImplBase::InitWindow() {}

CUIString WindowImplBase::GetSkinResourceType() const
{
    return CUIString();
}

const wchar_t* WindowImplBase::GetManagerName()
{
    return NULL;
}

bool WindowImplBase::OnDefaultKey(WPARAM key)
{
    return key == VK_ESCAPE;
}

CControlUI* WindowImplBase::CreateControl(const wchar_t*)
{
    return NULL;
}

const wchar_t* WindowImplBase::QueryControlText(const wchar_t*, const wchar_t*)
{
    return NULL;
}

LONG WindowImplBase::GetStyle()
{
    return static_cast<LONG>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)) & ~WS_CAPTION;
}

// A notification tagged with a virtual window name goes to each pump whose key matches that name
// case-insensitively, until one handles it. Keys that differ only in case can each match. What no
// pump handles falls to this window's own map.
void WindowImplBase::Notify(NotifyMessage& message)
{
    if (!message.virtualWindow.IsEmpty()) {
        for (int i = 0; i < m_virtualWindows.GetSize(); ++i) {
            const wchar_t* key = m_virtualWindows.GetAt(i);
            if (key == NULL || message.virtualWindow.CompareNoCase(key) != 0)
                continue;
            // False keeps the chain order, because moving the hit to its bucket's head would shift
            // the positions GetAt is walking.
            CNotifyPump* pump = static_cast<CNotifyPump*>(m_virtualWindows.Find(key, false));
            if (pump != NULL && pump->DispatchNotify(message))
                return;
        }
    }
    DispatchNotify(message);
}

// For Return and Escape the answer is OnDefaultKey's, which by default is TRUE only for Escape.
LRESULT WindowImplBase::FilterMessage(UINT message, WPARAM wParam, LPARAM, bool&)
{
    // The handled flag stays clear: the key goes on to the window and its controls.
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE))
        return OnDefaultKey(wParam) ? TRUE : FALSE;
    return 0;
}

// Close(1) posts WM_CLOSE with code 1, which RunModal returns. The other buttons go through
// WM_SYSCOMMAND, so OnSysCommand swaps the maximise and restore buttons.
void WindowImplBase::OnClick(NotifyMessage& message)
{
    const CUIString name = NotifySenderName(message);
    if (name == L"closebtn")
        Close(1);
    else if (name == L"minbtn")
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (name == L"maxbtn")
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else if (name == L"restorebtn")
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

// The stages run in order: the handlers below, HandleCustomMessage, the paint manager, then the
// previous window procedure. Each runs only when the ones before leave the message unhandled;
// OnSize does this so that WM_SIZE also reaches the manager.
LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A restarted shell asks every top-level window to put its tray icons back.
    CTrayIcon::HandleTaskbarCreated(m_hWnd, message);

    // Starts true, so a handler that leaves the flag alone, such as OnNcHitTest, consumes the
    // message with its result.
    bool handled = true;
    LRESULT result = 0;
    switch (message) {
    case WM_CREATE:
        result = OnCreate(message, wParam, lParam, handled);
        break;
    case WM_DESTROY:
        result = OnDestroy(message, wParam, lParam, handled);
        break;
    case WM_SIZE:
        result = OnSize(message, wParam, lParam, handled);
        break;
    case WM_SETFOCUS:
        result = OnSetFocus(message, wParam, lParam, handled);
        break;
    case WM_KILLFOCUS:
        result = OnKillFocus(message, wParam, lParam, handled);
        break;
    case WM_CLOSE:
        result = OnClose(message, wParam, lParam, handled);
        break;
    case WM_GETMINMAXINFO:
        result = OnGetMinMaxInfo(message, wParam, lParam, handled);
        break;
    case WM_NCCALCSIZE:
        result = OnNcCalcSize(message, wParam, lParam, handled);
        break;
    case WM_NCHITTEST:
        result = OnNcHitTest(message, wParam, lParam, handled);
        break;
    case WM_NCPAINT:
        result = OnNcPaint(message, wParam, lParam, handled);
        break;
    case WM_NCACTIVATE:
        result = OnNcActivate(message, wParam, lParam, handled);
        break;
    case WM_KEYDOWN:
        result = OnKeyDown(message, wParam, lParam, handled);
        break;
    case WM_CHAR:
        result = OnChar(message, wParam, lParam, handled);
        break;
    case WM_SYSCOMMAND:
        result = OnSysCommand(message, wParam, lParam, handled);
        break;
    case WM_MOUSEMOVE:
        result = OnMouseMove(message, wParam, lParam, handled);
        break;
    case WM_LBUTTONDOWN:
        result = OnLButtonDown(message, wParam, lParam, handled);
        break;
    case WM_LBUTTONUP:
        result = OnLButtonUp(message, wParam, lParam, handled);
        break;
    case WM_MOUSEWHEEL:
        result = OnMouseWheel(message, wParam, lParam, handled);
        break;
    case WM_MOUSEHOVER:
        result = OnMouseHover(message, wParam, lParam, handled);
        break;
    case kDpiChangedMessage:
        result = OnDpiChanged(message, wParam, lParam, handled);
        break;
    default:
        handled = false;
        break;
    }
    if (handled)
        return result;
    result = HandleCustomMessage(message, wParam, lParam, handled);
    if (handled)
        return result;
    // True when the manager took the message, with its answer then in result.
    if (m_pm.HandleWindowMessage(message, wParam, lParam, result))
        return result;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled)
{
    handled = false;
    return 0;
}

// Stub handlers that clear the flag, so the message goes on to the later stages unless a derived
// window overrides them.
#define SKINUI_NOT_HANDLED(Handler)                                                                                    \
    LRESULT WindowImplBase::Handler(UINT, WPARAM, LPARAM, bool& handled)                                               \
    {                                                                                                                  \
        handled = false;                                                                                               \
        return 0;                                                                                                      \
    }

SKINUI_NOT_HANDLED(OnClose)
SKINUI_NOT_HANDLED(OnDestroy)
SKINUI_NOT_HANDLED(OnMouseWheel)
SKINUI_NOT_HANDLED(OnMouseHover)
SKINUI_NOT_HANDLED(OnChar)
SKINUI_NOT_HANDLED(OnKeyDown)
SKINUI_NOT_HANDLED(OnKillFocus)
SKINUI_NOT_HANDLED(OnSetFocus)
SKINUI_NOT_HANDLED(OnLButtonDown)
SKINUI_NOT_HANDLED(OnLButtonUp)
SKINUI_NOT_HANDLED(OnMouseMove)

#undef SKINUI_NOT_HANDLED

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, bool& handled)
{
    // A minimised window gets default handling. Otherwise the system caption is never drawn, and
    // TRUE lets a deactivation (wParam 0) go ahead.
    if (IsIconic(m_hWnd))
        handled = false;
    return wParam == 0 ? TRUE : FALSE;
}

// Consuming the message with 0 means no system frame is taken off, so the client area is the whole
// window.
LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM, bool&)
{
    return 0;
}

LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, bool&)
{
    return 0;
}

// With a size box of 4 on every side and a 400 by 300 client, (2,150) gives HTLEFT and (398,1)
// gives HTTOPRIGHT. With a caption rect of (0,0,0,30), (200,20) gives HTCAPTION only when the
// control there and its ancestors are static, and the system then drags the window. A button there
// keeps HTCLIENT and gets its click.
LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, bool&)
{
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(m_hWnd, &point);
    RECT client;
    GetClientRect(m_hWnd, &client);

    if (!IsZoomed(m_hWnd)) {
        const RECT box = m_pm.GetSizeBox();
        const bool left = point.x < client.left + box.left;
        const bool right = point.x > client.right - box.right;
        if (point.y < client.top + box.top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (point.y > client.bottom - box.bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }

    const RECT caption = m_pm.GetCaptionRect();
    // A caption bottom of -1 reaches the client's bottom. Left and right are insets from the
    // client's sides; top and bottom are distances from its top.
    const LONG captionBottom = caption.bottom == -1 ? client.bottom : caption.bottom;
    if (point.x >= client.left + caption.left && point.x < client.right - caption.right && point.y >= caption.top &&
        point.y < captionBottom) {
        if (IsStaticControl(m_pm.FindControlAtPoint(point)))
            return HTCAPTION;
    }
    return HTCLIENT;
}

// Null gives false; otherwise it fails at the first control, up to the root, whose class is not in
// the static list.
bool WindowImplBase::IsStaticControl(CControlUI* control)
{
    if (control == NULL)
        return false;
    for (; control != NULL; control = control->GetParent()) {
        if (!IsStaticClass(control->GetClass()))
            return false;
    }
    return true;
}

// Maximising fills the work area of the window's monitor. Tracking is bounded by that size above
// and by the skin's minimum below.
LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, bool&)
{
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT work = monitor.rcWork;
    // Off the primary monitor only the work area's size is kept, placed at 0,0: (1920,0,3840,1040)
    // becomes (0,0,1920,1040).
    if ((monitor.dwFlags & MONITORINFOF_PRIMARY) == 0)
        OffsetRect(&work, -work.left, -work.top);
    info->ptMaxPosition.x = work.left;
    info->ptMaxPosition.y = work.top;
    info->ptMaxSize.x = work.right - work.left;
    info->ptMaxSize.y = work.bottom - work.top;
    info->ptMaxTrackSize = info->ptMaxSize;
    const SIZE minimum = m_pm.GetMinTrackSize();
    info->ptMinTrackSize.x = minimum.cx;
    info->ptMinTrackSize.y = minimum.cy;
    return 0;
}

// The region is in window coordinates, hence the move to 0,0; a 300 by 200 window gets
// (0,0,301,201).
void WindowImplBase::ApplyRoundCornerRegion(HWND window, SIZE roundCorner)
{
    if (window == NULL || IsIconic(window))
        return;
    RECT frame;
    GetWindowRect(window, &frame);
    OffsetRect(&frame, -frame.left, -frame.top);
    HRGN region =
        CreateRoundRectRgn(frame.left, frame.top, frame.right + 1, frame.bottom + 1, roundCorner.cx, roundCorner.cy);
    // The window owns the region once it takes it; only a refused one is ours to free.
    if (region != NULL && !SetWindowRgn(window, region, TRUE))
        DeleteObject(region);
}

// The corners follow every size change, and the cleared flag still lets WM_SIZE reach the paint
// manager.
LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, bool& handled)
{
    ApplyRoundCornerRegion(m_hWnd, m_pm.GetRoundCorner());
    handled = false;
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool&)
{
    // The system uses the low four bits of wParam, so they are masked off before comparing.
    // Closing becomes WM_CLOSE so that it runs through OnClose, like the close button.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(WM_CLOSE, 0, 0);
        return 0;
    }
    // The zoom state is compared before and after the default handling to swap the maximise and
    // restore buttons. m_hWnd is checked again because the command may have ended the window.
    const bool wasZoomed = IsZoomed(m_hWnd) != FALSE;
    const LRESULT result = CWindowWnd::HandleMessage(message, wParam, lParam);
    const bool zoomed = m_hWnd != NULL && IsZoomed(m_hWnd) != FALSE;
    if (m_hWnd != NULL && zoomed != wasZoomed) {
        CControlUI* maxButton = m_pm.FindControlByName(L"maxbtn");
        CControlUI* restoreButton = m_pm.FindControlByName(L"restorebtn");
        if (maxButton != NULL)
            maxButton->SetVisible(!zoomed);
        if (restoreButton != NULL)
            restoreButton->SetVisible(zoomed);
    }
    return result;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, bool&)
{
    // Together with OnNcCalcSize and OnNcPaint this leaves a borderless window; the clip styles
    // keep painting out of child and sibling windows.
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    RECT client;
    GetClientRect(m_hWnd, &client);
    // The window keeps its place; only the frame is recalculated.
    SetWindowPos(m_hWnd, NULL, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The manager is bound and filtering before the build, so the builder gets a manager tied to
    // this window.
    m_pm.BindWindow(m_hWnd, GetManagerName());
    m_pm.AttachPreMessageFilter(this);
    // Scale the skin for the monitor the window opens on before it is built, so the
    // window's size and fonts come out right the first time.
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    CDPIScaler* scaler = m_pm.GetDPIScaler();
    scaler->SetAwareness(CDPIScaler::kPerMonitorAware);
    scaler->SetDPI(CDPIScaler::GetDPIAtPoint(cursor.x, cursor.y));

    const CUIString skinFile = GetSkinFile();
    const CUIString resourceType = GetSkinResourceType();
    CDialogBuilder builder;
    CControlUI* root = NULL;
    if (resourceType.IsEmpty()) {
        root = builder.BuildFromXml(skinFile, NULL, this, &m_pm);
    } else {
        // With a resource type, the skin file holds a decimal id: "101" builds from resource 101,
        // and text that is no number gives 0.
        const WORD id = static_cast<WORD>(wcstoul(skinFile, NULL, 10));
        root = builder.BuildFromXml(MAKEINTRESOURCEW(id), resourceType, this, &m_pm);
    }
    if (root == NULL) {
        // The filter is detached before the handler, which by default ends the process; -1 makes
        // the creation fail.
        m_pm.DetachPreMessageFilter(this);
        g_skinFailure(skinFile, builder.GetError());
        return -1;  // no window is left behind
    }
    // The tree and notifications are in place before InitWindow, so a derived window can find its
    // controls and hear from them there.
    m_pm.AttachRootControl(root);
    m_pm.AttachNotifyListener(this);
    InitWindow();
    // This call only returns the first answer here; the scaler is then set again for the same
    // cursor point after InitWindow.
    EnableProcessDpiAwareness();
    scaler->SetAwareness(CDPIScaler::kPerMonitorAware);
    scaler->SetDPI(CDPIScaler::GetDPIAtPoint(cursor.x, cursor.y));
    return 0;
}

LRESULT WindowImplBase::OnDpiChanged(UINT, WPARAM wParam, LPARAM lParam, bool&)
{
    // The low word of wParam is the new DPI, and lParam points to the rectangle the system
    // suggests.
    m_pm.ApplyDpi(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    return 0;
}

void WindowImplBase::OnFinalMessage(HWND)
{
    // Called from FinishWindow after m_hWnd is cleared; this object is detached from the manager
    // as filter and listener.
    m_pm.DetachPreMessageFilter(this);
    m_pm.DetachNotifyListener(this);
    if (m_pm.GetRoot() != NULL)
        m_pm.ForgetControl(m_pm.GetRoot());
}

}  // namespace SkinUI
