// Where menu windows go on the screen: a top menu at its point, a sub-menu beside the item
// it opens from, turning up or left where the chain already turned or the screen ends.
// Every menu window ends up inside the work area of its monitor, moved but never shrunk,
// so that its last items can always be reached.
#include "MenuWnd.h"

#include "MenuElementUI.h"
#include "MenuUI.h"

namespace SkinUI {

namespace {

RECT WorkAreaOf(HMONITOR monitor)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (monitor == NULL || !GetMonitorInfoW(monitor, &info)) {
        RECT primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0);
        return primary;
    }
    return info.rcWork;
}

}  // namespace

RECT CMenuWnd::ShiftIntoWorkArea(const RECT& rect, const RECT& work)
{
    RECT placed = rect;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (placed.right > work.right)
        OffsetRect(&placed, work.right - placed.right, 0);
    if (placed.left < work.left)
        OffsetRect(&placed, work.left - placed.left, 0);
    if (placed.bottom > work.bottom)
        OffsetRect(&placed, 0, work.bottom - placed.bottom);
    if (placed.top < work.top)
        OffsetRect(&placed, 0, work.top - placed.top);
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    return placed;
}

void CMenuWnd::PlaceTopMenu()
{
    CMenuUI* root = GetMenuRoot();
    if (m_hWnd == NULL || root == NULL)
        return;
    // The monitor the menu opens on is the one of its point: the window itself is still
    // an empty rectangle at the origin when it is first placed.
    const RECT work = WorkAreaOf(MonitorFromPoint(m_point, MONITOR_DEFAULTTONEAREST));
    const SIZE available = {work.right - work.left, work.bottom - work.top};
    const SIZE measured = root->MeasureSize(available);
    m_pm.SetInitialSize(measured.cx, measured.cy);
    const SIZE size = m_pm.GetInitialSize();
    const RECT inset = root->GetInset();

    // The items are as wide as the widest; the window holds them inside its inset on every side.
    RECT rect = {m_point.x, m_point.y, m_point.x + size.cx + inset.left + inset.right,
                 m_point.y + size.cy + inset.top + inset.bottom};
    if (m_alignment & kAlignRight)
        OffsetRect(&rect, -(rect.right - rect.left), 0);
    if (m_alignment & kAlignBottom)
        OffsetRect(&rect, 0, -(rect.bottom - rect.top));
    rect = ShiftIntoWorkArea(rect, work);

    SetForegroundWindow(m_hWnd);
    MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    SetWindowPos(m_hWnd, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_SHOWWINDOW);
    // Placed again after check states changed: the check marks must show them.
    m_pm.InvalidateWholeWindow();
}

void CMenuWnd::PlaceSubMenu()
{
    CPaintManagerUI* parentManager = m_ownerElement->GetManager();
    const HWND parentWindow = parentManager != NULL ? parentManager->GetPaintWindow() : NULL;
    if (m_subBody == NULL || parentWindow == NULL)
        return;
    RECT parentRect;
    GetWindowRect(parentWindow, &parentRect);
    const RECT work = WorkAreaOf(MonitorFromWindow(parentWindow, MONITOR_DEFAULTTOPRIMARY));
    const SIZE available = {work.right - work.left, work.bottom - work.top};

    int totalHeight = 0;
    int widest = 0;
    for (int i = 0; i < m_subBody->GetChildCount(); ++i) {
        CControlUI* item = m_subBody->GetChildAt(i);
        if (item->GetInterface(L"MenuElement") == NULL)
            continue;
        const SIZE size = item->MeasureSize(available);
        totalHeight += size.cy;
        if (size.cx > widest)
            widest = size.cx;
    }
    // As for the top menu, the items fit inside the body's inset across as well as down.
    const RECT inset = m_subBody->GetInset();
    const int width = widest + inset.left + inset.right;

    POINT itemTop = {0, m_ownerElement->GetPos().top};
    ClientToScreen(parentWindow, &itemTop);
    RECT rect = {parentRect.right, itemTop.y, parentRect.right + width, itemTop.y + totalHeight};

    // Where the chain already turned, this menu turns the same way.
    const MenuObserverImpl& observer = MenuObserverImpl::Instance();
    for (int i = 0; i < observer.GetReceiverCount(); ++i) {
        const HWND earlier = static_cast<const MenuReceiverImpl*>(observer.GetReceiverAt(i))->GetReceiverWindow();
        if (earlier == NULL || earlier == m_hWnd)
            continue;
        if (earlier == parentWindow)
            break;
        RECT earlierRect;
        GetWindowRect(earlier, &earlierRect);
        const bool right = earlierRect.left >= parentRect.right;
        const bool below = earlierRect.top >= parentRect.bottom;
        if (below) {
            rect.bottom = parentRect.top;
            rect.top = rect.bottom - totalHeight;
            if (right) {
                rect.right = parentRect.left;
                rect.left = rect.right - width;
            }
            break;
        }
        if (right) {
            rect.right = parentRect.left;
            rect.left = rect.right - width;
            break;
        }
    }

    if (rect.bottom > work.bottom) {
        rect.bottom = rect.top;
        rect.top = rect.bottom - totalHeight;
    }
    if (rect.right > work.right) {
        rect.right = parentRect.left;
        rect.left = rect.right - width;
    }
    if (rect.top < work.top) {
        rect.top = work.top;
        rect.bottom = rect.top + totalHeight;
    }
    if (rect.left < work.left) {
        rect.left = parentRect.right;
        rect.right = rect.left + width;
    }
    rect.bottom += inset.top + inset.bottom;
    rect = ShiftIntoWorkArea(rect, work);
    MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
}

}  // namespace SkinUI
