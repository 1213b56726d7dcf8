// The countdown window and its messages.
#include "MainWnd.h"

#include "IdleClock.h"
#include "LabelUI.h"
#include "ShutdownCalls.h"

using namespace SkinUI;

SKINUI_BEGIN_MESSAGE_MAP(CMainWnd, WindowImplBase)
SKINUI_ON_NOTIFY(L"click", L"", &CMainWnd::OnClick)
SKINUI_END_MESSAGE_MAP()

namespace {

const DWORD kWindowStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;

}  // namespace

CMainWnd::CMainWnd() : m_minutesLabel(NULL) {}

CMainWnd::~CMainWnd() {}

HWND CMainWnd::CreateCountdownWindow()
{
    // Made and centred while the object is still the caller's: a window that ends on the way
    // (shown by the system inside CreateWindowEx, where a hook may destroy it) leaves the
    // object for the caller to delete, instead of deleting it under the caller's feet.
    m_creating = true;
    if (Create(NULL, L"pelko_shutdown", kWindowStyle, 0, 0, 0, 220, 180) != NULL)
        CenterWindow();
    m_creating = false;
    return m_hWnd;
}

const wchar_t* CMainWnd::GetWindowClassName() const
{
    return L"MainWnd";
}

void CMainWnd::OnFinalMessage(HWND window)
{
    WindowImplBase::OnFinalMessage(window);
    if (!m_creating)
        delete this;
}

void CMainWnd::InitWindow()
{
    // A skin whose "num" is some other kind of control has no minutes label either.
    CControlUI* num = m_pm.FindControlByName(L"num");
    m_minutesLabel = num != NULL ? static_cast<CLabelUI*>(num->GetInterface(L"Label")) : NULL;
    if (m_minutesLabel == NULL)
        return;
    // Created without the tool-window style, so the toggle makes it one: no taskbar button.
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) ^ WS_EX_TOOLWINDOW);
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetTimer(m_hWnd, kTickTimerId, 1000, NULL);
    // Another program may hold either combination; the countdown works without them.
    RegisterHotKey(m_hWnd, kShowHotKeyId, MOD_CONTROL | MOD_SHIFT, 'A');
    RegisterHotKey(m_hWnd, kCancelHotKeyId, MOD_CONTROL | MOD_SHIFT, 'X');
}

void CMainWnd::OnClick(NotifyMessage&) {}

CUIString CMainWnd::GetSkinFile()
{
    return L"skin.xml";
}

LRESULT CMainWnd::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The system's own handling, so Alt+F4 closes the window as it would any other.
    handled = true;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void CMainWnd::Notify(NotifyMessage& message)
{
    WindowImplBase::Notify(message);
}

LRESULT CMainWnd::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    handled = false;
    switch (message) {
    case WM_TIMER:
        if (wParam == kTickTimerId) {
            Tick();
            handled = true;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN)
            AdjustMinutes(wParam == VK_UP);
        break;
    case WM_HOTKEY:
        if (wParam == kShowHotKeyId) {
            ::ShowWindow(m_hWnd, SW_SHOW);
            SetForegroundWindow(m_hWnd);
            handled = true;
        } else if (wParam == kCancelHotKeyId) {
            CancelCountdown();
            handled = true;
        }
        break;
    case WM_DESTROY:
        UnregisterHotKeys();
        PostQuitMessage(0);
        handled = true;
        break;
    default:
        break;
    }
    return 0;
}

void CMainWnd::Tick()
{
    const CountdownTick tick = m_clock.Tick(UserIdleMilliseconds(CurrentIdleClock()), IsWindowVisible(m_hWnd) != FALSE);
    ShowMinutes(tick.minutesShown);
    if (tick.visibility == kCountdownHideWindow)
        ::ShowWindow(m_hWnd, SW_HIDE);
    else if (tick.visibility == kCountdownShowWindow)
        BringToFront();
    if (tick.shutdownDue)
        ForceShutdown();
}

void CMainWnd::AdjustMinutes(bool up)
{
    if (m_minutesLabel == NULL)
        return;
    int minutes = 0;
    if (m_clock.AdjustMinutes(up, m_minutesLabel->GetText(), &minutes))
        ShowMinutes(minutes);
}

void CMainWnd::ForceShutdown()
{
    ForceSystemShutdown(CurrentShutdownCalls());
}

void CMainWnd::CancelCountdown()
{
    UnregisterHotKeys();
    PostQuitMessage(0);
}

void CMainWnd::ShowMinutes(int minutes)
{
    if (m_minutesLabel == NULL)
        return;
    wchar_t text[16];
    wsprintfW(text, L"%d", minutes);
    m_minutesLabel->SetText(text);
}

void CMainWnd::BringToFront()
{
    ::ShowWindow(m_hWnd, SW_SHOW);
    SetForegroundWindow(m_hWnd);
    if (m_minutesLabel != NULL)
        m_minutesLabel->SetFocus();
}

void CMainWnd::UnregisterHotKeys()
{
    UnregisterHotKey(m_hWnd, kShowHotKeyId);
    UnregisterHotKey(m_hWnd, kCancelHotKeyId);
}
