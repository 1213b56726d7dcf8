// The central window-message handler: message filters first, then each message turned
// into events for single controls (hover, capture, click, keys, wheel, cursor, tooltip),
// and notification and command messages reflected to the native child that sent them.

#include "PaintManagerUI.h"

#include <windowsx.h>

#include "ControlUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// Private message that runs DoDeferredWork; the notification code posts the same value to deliver
// queued notifications and delete deferred controls.
const UINT kDeferredWorkMessage = WM_APP + 1;
// Reflected messages reach the child at this offset plus the original number, so WM_COMMAND
// (0x0111) arrives at the sending child as 0x2111.
const UINT kReflectBase = 0x2000;

// GET_X_LPARAM and GET_Y_LPARAM sign-extend each half, so a point left of or above the client area
// stays negative, and an lParam of -1 decodes to (-1, -1).
POINT PointFromLParam(LPARAM lParam)
{
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return point;
}

}  // namespace

// A NULL control makes this a no-op, so callers may pass targets that can be NULL, such as an
// empty m_click. The event's sender defaults to the receiving control.
void CPaintManagerUI::SendEvent(CControlUI* control, UIEventType type, POINT point, WORD key, WORD keyState,
                                WPARAM wParam, LPARAM lParam, CControlUI* sender)
{
    if (control == NULL)
        return;
    UIEvent event = MakeUIEvent(type, sender != NULL ? sender : control);
    event.mousePos = point;
    event.key = key;
    event.keyState = keyState;
    event.wParam = wParam;
    event.lParam = lParam;
    control->DispatchEvent(event);
}

CControlUI* CPaintManagerUI::ControlAtPoint(POINT point) const
{
    return FindControlAtPoint(point);
}

// Stops at the first filter that sets handled and returns its value through result. If no filter
// handles the message, result is left untouched and false is returned.
bool CPaintManagerUI::RunMessageFilters(const CUIPtrArray& filters, UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT& result)
{
    // A filter may detach itself while it runs: walk a copy.
    const CUIPtrArray copy(filters);
    for (int i = 0; i < copy.GetSize(); ++i) {
        bool handled = false;
        const LRESULT filtered =
            static_cast<IMessageFilterUI*>(copy[i])->FilterMessage(message, wParam, lParam, handled);
        if (handled) {
            result = filtered;
            return true;
        }
    }
    return false;
}

// Returns true only when result holds the final answer. Returning false tells the caller the
// message was not consumed and leaves result as it was for that message.
bool CPaintManagerUI::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Until the manager has a window, every message is passed on unhandled.
    if (m_paintWindow == NULL)
        return false;

    // Filters see every message before the switch, so a filter can swallow even WM_PAINT or
    // WM_SIZE.
    if (RunMessageFilters(m_messageFilters, message, wParam, lParam, result))
        return true;

    switch (message) {
    case kDeferredWorkMessage:
        DoDeferredWork();
        break;
    case WM_SIZE:
        if (m_focus != NULL)
            SendEvent(m_focus, UIEventType::WindowSize, m_lastMousePos, 0, 0, 0, 0);
        if (m_root != NULL)
            m_root->RequestLayout();
        // The root is asked for layout and the manager marks its layout dirty; the next paint is
        // expected to lay out again.
        MarkLayoutDirty();
        result = 0;
        return true;
    case WM_SETFOCUS:
        if (m_focus != NULL)
            SendEvent(m_focus, UIEventType::SetFocus, m_lastMousePos, 0, 0, wParam, lParam);
        break;
    case WM_PAINT:
        HandlePaint();
        result = 0;
        return true;
    case WM_CLOSE:
        HandleClose();
        break;
    case WM_SHOWWINDOW:
        if (wParam)
            PaintLayeredBeforeShow();
        break;
    case WM_WINDOWPOSCHANGING:
        // Also shown by SetWindowPos, which sends no WM_SHOWWINDOW.
        if (lParam != 0 && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW))
            PaintLayeredBeforeShow();
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased, so the system fills nothing before WM_PAINT draws the
        // client area.
        result = 1;
        return true;
    case WM_SETCURSOR:
        if (HandleSetCursor(wParam, lParam)) {
            // TRUE tells the system the cursor is set and stops further cursor processing.
            result = TRUE;
            return true;
        }
        break;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        const CUISize minTrack = GetMinTrackSize();
        const CUISize maxTrack = GetMaxTrackSize();
        // Only positive limits override the system values. For example, a minimum of {400, 0}
        // raises only the minimum width.
        if (minTrack.cx > 0)
            info->ptMinTrackSize.x = minTrack.cx;
        if (minTrack.cy > 0)
            info->ptMinTrackSize.y = minTrack.cy;
        if (maxTrack.cx > 0)
            info->ptMaxTrackSize.x = info->ptMaxSize.x = maxTrack.cx;
        if (maxTrack.cy > 0)
            info->ptMaxTrackSize.y = info->ptMaxSize.y = maxTrack.cy;
        break;
    }
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // WM_NOTIFY is always reported handled; the answer is the sending child's own reply to the
        // reflected message, or 0 when there is no header or sender.
        result = header != NULL && header->hwndFrom != NULL
                     ? SendMessageW(header->hwndFrom, kReflectBase + WM_NOTIFY, wParam, lParam)
                     : 0;
        return true;
    }
    case WM_CONTEXTMENU:
        HandleContextMenu(wParam, lParam);
        break;
    case WM_KEYDOWN:
        if (m_focus != NULL) {
            CControlUI* target = m_focus;
            // Remembers which control took the key-down, so the matching key-up reaches it even if
            // focus has moved in between.
            m_keyPressed = target;
            SendEvent(target, UIEventType::KeyDown, m_lastMousePos, static_cast<WORD>(wParam), GetModifierKeyState(),
                      wParam, lParam);
        }
        break;
    case WM_KEYUP:
        // A key-up without a key-down seen here, for example a key pressed in another window, is
        // dropped.
        if (m_keyPressed != NULL) {
            CControlUI* target = m_keyPressed;
            m_keyPressed = NULL;
            SendEvent(target, UIEventType::KeyUp, m_lastMousePos, static_cast<WORD>(wParam), GetModifierKeyState(),
                      wParam, lParam);
        }
        break;
    case WM_CHAR:
        if (m_focus != NULL)
            SendEvent(m_focus, UIEventType::Char, m_lastMousePos, static_cast<WORD>(wParam), GetModifierKeyState(),
                      wParam, lParam);
        break;
    case WM_TIMER:
        HandleTimer(wParam, lParam);
        break;
    case WM_MOUSEMOVE:
        HandleMouseMove(wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        HandleButtonDown(message, wParam, lParam);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        HandleButtonUp(message, wParam, lParam);
        break;
    case WM_CAPTURECHANGED:
        // Capture taken away (another window, a menu, a drag): no control may stay pressed.
        if (reinterpret_cast<HWND>(lParam) != m_paintWindow) {
            m_click = NULL;
            m_mouseCaptured = false;
            m_dragPending = false;
        }
        break;
    case WM_MOUSEWHEEL:
        HandleMouseWheel(wParam, lParam);
        break;
    case WM_MOUSEHOVER:
        if (HandleMouseHover(wParam, lParam)) {
            result = 0;
            return true;
        }
        break;
    case WM_MOUSELEAVE:
        HandleMouseLeave();
        break;
    case WM_PRINTCLIENT:
        HandlePrintClient(reinterpret_cast<HDC>(wParam), lParam);
        break;
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        // A WM_COMMAND from a menu or accelerator carries no control window in lParam, so there is
        // nothing to reflect to.
        if (lParam == 0)
            break;
        const LRESULT reflected = SendMessageW(reinterpret_cast<HWND>(lParam), kReflectBase + message, wParam, lParam);
        // A zero reply counts as unhandled and falls through to default processing, for example a
        // WM_CTLCOLOREDIT the child returned no brush for.
        if (reflected != 0) {
            result = reflected;
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void CPaintManagerUI::HandleClose()
{
    // Read once, so the leave and the cancelled release both report the same modifier state.
    const WORD modifiers = GetModifierKeyState();
    CControlUI* hover = m_hover;
    // Cleared before the event, so a handler that re-enters this manager finds no hovered control.
    m_hover = NULL;
    if (hover != NULL)
        SendEvent(hover, UIEventType::MouseLeave, m_lastMousePos, 0, modifiers, 0, 0);
    // Taken after the leave, whose handler may have removed it. Closing cancels a press:
    // the release lands outside the pressed control, which ends its pressed state
    // without a click (Alt+F4 while holding the maximise button must not maximise).
    CControlUI* click = m_click;
    m_click = NULL;
    if (click != NULL) {
        const RECT place = click->GetPos();
        // One pixel above and left of the control's position; a control at (10, 20) is released at
        // (9, 19).
        const POINT outside = {place.left - 1, place.top - 1};
        SendEvent(click, UIEventType::ButtonUp, outside, 0, modifiers, 0, 0);
    }
    // Capture is released only if this window holds it.
    if (GetCapture() == m_paintWindow)
        ReleaseCapture();
    m_mouseCaptured = false;
    m_dragPending = false;

    FocusControl(NULL);
    // While this window is active, keyboard focus is handed to its owner rather than left on the
    // closing window.
    if (GetActiveWindow() == m_paintWindow) {
        HWND owner = GetWindow(m_paintWindow, GW_OWNER);
        if (owner != NULL)
            ::SetFocus(owner);
    }
    if (m_tooltipWindow != NULL) {
        DestroyWindow(m_tooltipWindow);
        m_tooltipWindow = NULL;
    }
}

bool CPaintManagerUI::HandleSetCursor(WPARAM wParam, LPARAM lParam)
{
    // Outside the client area, the system chooses the cursor.
    if (LOWORD(lParam) != HTCLIENT)
        return false;
    if (m_mouseCaptured)
        return true;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(m_paintWindow, &point);
    CControlUI* control = ControlAtPoint(point);
    // A control without kControlFlagWantsCursor leaves the cursor to default processing.
    if (control == NULL || control->GetManager() != this || !(control->GetControlFlags() & kControlFlagWantsCursor))
        return false;
    SendEvent(control, UIEventType::SetCursor, point, 0, GetModifierKeyState(), wParam, lParam);
    return true;
}

void CPaintManagerUI::HandleContextMenu(WPARAM wParam, LPARAM lParam)
{
    // The context-menu position arrives in screen coordinates and is converted to client
    // coordinates.
    POINT point = PointFromLParam(lParam);
    ScreenToClient(m_paintWindow, &point);
    m_lastMousePos = point;
    // Only a control left in m_click receives the menu; HandleButtonUp leaves the right button's
    // control there.
    if (m_click == NULL)
        return;
    CControlUI* target = m_click;
    m_click = NULL;
    ReleaseCapture();
    m_mouseCaptured = false;
    // wParam names the window clicked, not keys: the modifiers are read from the keyboard.
    SendEvent(target, UIEventType::ContextMenu, point, 0, GetModifierKeyState(), wParam,
              reinterpret_cast<LPARAM>(target));
}

void CPaintManagerUI::HandleMouseMove(WPARAM wParam, LPARAM lParam)
{
    const POINT point = PointFromLParam(lParam);
    RECT client;
    GetClientRect(m_paintWindow, &client);
    // Only a pointer inside the window arms tracking: arming it outside would post a
    // leave at once, whose synthetic move would arm it again.
    if (!m_mouseTracking && PtInRect(&client, point)) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, m_paintWindow, m_hoverTime};
        if (m_tooltipWindow != NULL)
            track.dwHoverTime = static_cast<DWORD>(SendMessageW(m_tooltipWindow, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
        TrackMouseEvent(&track);
        m_mouseTracking = true;
    }

    // A synthetic move to the same point, as sent after a wheel scroll, counts as not moved and
    // cannot start a drag.
    const bool moved = point.x != m_lastMousePos.x || point.y != m_lastMousePos.y;
    m_lastMousePos = point;
    CControlUI* control = FindControlAtPoint(point);
    if (control != NULL && control->GetManager() != this)
        return;

    // The comparison is exact, so only the left button alone starts a drag; Shift plus drag
    // (MK_LBUTTON | MK_SHIFT) does not.
    if (moved && m_dragPending && wParam == MK_LBUTTON) {
        StartDrag();
        return;
    }

    const WORD keyState = LOWORD(wParam);
    if (m_hover != NULL && m_hover != control) {
        CControlUI* left = m_hover;
        m_hover = NULL;
        SendEvent(left, UIEventType::MouseLeave, point, 0, keyState, wParam, lParam);
        HideToolTip();
        // The leave handler may have removed controls, the one entered among them: ask
        // the tree again rather than keep a pointer that may be on its way out.
        control = FindControlAtPoint(point);
        if (control != NULL && control->GetManager() != this)
            control = NULL;
    }
    if (control != NULL && control != m_hover) {
        // Stored first, so an enter handler that removes it also clears it.
        m_hover = control;
        SendEvent(control, UIEventType::MouseEnter, point, 0, keyState, wParam, lParam);
        // If the enter handler removed the control, ForgetControl has cleared m_hover, and no move
        // event goes to it.
        if (m_hover != control)
            control = NULL;
    }
    // While a control is pressed, moves go to it even over other controls or outside the window,
    // which capture allows.
    CControlUI* target = m_click != NULL ? m_click : control;
    SendEvent(target, UIEventType::MouseMove, point, 0, keyState, wParam, lParam);
}

void CPaintManagerUI::HandleButtonDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    ::SetFocus(m_paintWindow);
    const POINT point = PointFromLParam(lParam);
    m_lastMousePos = point;
    CControlUI* control = FindControlAtPoint(point);
    if (control == NULL || control->GetManager() != this)
        return;
    const WORD keyState = LOWORD(wParam);

    switch (message) {
    case WM_LBUTTONDOWN:
        if (control->IsDragEnabled()) {
            m_dragPending = true;
            // Only one drag snapshot is kept; the previous bitmap is freed before the pressed
            // control is rendered again.
            if (m_dragBitmap != NULL)
                DeleteObject(m_dragBitmap);
            m_dragBitmap = CUIRender::RenderControlToDib(this, control, control->GetPos());
        }
        BeginMouseCapture();
        m_click = control;
        control->SetFocus();
        // A focus listener that removed the control has cleared the press with it.
        if (m_click != control) {
            EndMouseCapture();
            break;
        }
        SendEvent(control, UIEventType::ButtonDown, point, 0, keyState, wParam, lParam);
        break;
    case WM_LBUTTONDBLCLK:
        // A double-click takes capture and the press but does not move focus or send ButtonDown.
        BeginMouseCapture();
        m_click = control;
        SendEvent(control, UIEventType::DoubleClick, point, 0, keyState, wParam, lParam);
        break;
    default:
        // Pressed before the focus moves, so a focus listener that removes the control
        // clears the press with it instead of leaving it on a deleted control.
        BeginMouseCapture();
        m_click = control;
        control->SetFocus();
        if (m_click != control) {
            EndMouseCapture();
            break;
        }
        SendEvent(control, message == WM_RBUTTONDOWN ? UIEventType::RButtonDown : UIEventType::MButtonDown, point, 0,
                  keyState, wParam, lParam);
        break;
    }
}

void CPaintManagerUI::HandleButtonUp(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point = PointFromLParam(lParam);
    m_lastMousePos = point;
    const WORD keyState = LOWORD(wParam);
    if (message == WM_LBUTTONUP) {
        // Taken before the capture goes, since losing the capture clears it.
        CControlUI* target = m_click;
        m_click = NULL;
        EndMouseCapture();
        SendEvent(target, UIEventType::ButtonUp, point, 0, keyState, wParam, lParam);
        return;
    }
    EndMouseCapture();
    // Right and middle releases go to the control now under the pointer, not to the pressed one.
    CControlUI* control = FindControlAtPoint(point);
    if (control != NULL && control->GetManager() != this)
        control = NULL;
    // The right button's control stays for the context menu that follows; the middle
    // button's is done.
    m_click = message == WM_RBUTTONUP ? control : NULL;
    SendEvent(control, message == WM_RBUTTONUP ? UIEventType::RButtonUp : UIEventType::MButtonUp, point, 0, keyState,
              wParam, lParam);
}

void CPaintManagerUI::HandleMouseWheel(WPARAM wParam, LPARAM lParam)
{
    // Wheel coordinates arrive in screen space, unlike those of the button messages.
    POINT point = PointFromLParam(lParam);
    ScreenToClient(m_paintWindow, &point);
    m_lastMousePos = point;
    CControlUI* control = FindControlAtPoint(point);
    if (control == NULL || control->GetManager() != this)
        return;
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Only the direction is passed on: a delta of -120 (toward the user) sends wParam 1, and any
    // positive delta sends 0.
    SendEvent(control, UIEventType::ScrollWheel, point, 0, GetModifierKeyState(), delta < 0 ? 1 : 0, lParam);
    // Hover follows what scrolled under the pointer.
    SendMessageW(m_paintWindow, WM_MOUSEMOVE, 0, MAKELPARAM(m_lastMousePos.x, m_lastMousePos.y));
}

bool CPaintManagerUI::HandleMouseHover(WPARAM wParam, LPARAM lParam)
{
    const POINT point = PointFromLParam(lParam);
    // Hover tracking fires once; clearing the flag lets the next move arm it again.
    m_mouseTracking = false;
    CControlUI* control = FindControlAtPoint(point);
    if (control == NULL || control->GetManager() != this)
        return false;
    // The hover event goes to m_hover, while the tooltip text comes from the control found at the
    // point.
    if (m_hover != NULL)
        SendEvent(m_hover, UIEventType::MouseHover, point, 0, GetModifierKeyState(), wParam, lParam);

    m_toolTipText = control->GetToolTip();
    if (m_toolTipText.IsEmpty())
        return true;
    // The tool covers the whole window (TTF_IDISHWND), and its text points into m_toolTipText.
    // Both are members, so they outlive this call and HideToolTip can reuse the same structure.
    ZeroMemory(&m_toolInfo, sizeof(m_toolInfo));
    m_toolInfo.cbSize = sizeof(m_toolInfo);
    m_toolInfo.uFlags = TTF_IDISHWND;
    m_toolInfo.hwnd = m_paintWindow;
    m_toolInfo.uId = reinterpret_cast<UINT_PTR>(m_paintWindow);
    m_toolInfo.hinst = GetModuleInstance();
    m_toolInfo.lpszText = const_cast<wchar_t*>(m_toolTipText.GetData());
    m_toolInfo.rect = control->GetPos();
    if (m_tooltipWindow == NULL) {
        m_tooltipWindow = CreateWindowExW(0, TOOLTIPS_CLASSW, NULL, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_paintWindow,
                                          NULL, GetModuleInstance(), NULL);
        if (m_tooltipWindow == NULL)
            return true;
        SendMessageW(m_tooltipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
    }
    // Every control has its own width limit.
    SendMessageW(m_tooltipWindow, TTM_SETMAXTIPWIDTH, 0, control->GetToolTipWidth());
    // A tooltip already showing keeps its text and place until it is hidden; only a hidden one is
    // refreshed and activated.
    if (!IsWindowVisible(m_tooltipWindow)) {
        SendMessageW(m_tooltipWindow, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
        SendMessageW(m_tooltipWindow, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&m_toolInfo));
    }
    return true;
}

void CPaintManagerUI::HideToolTip()
{
    // Tracking is only deactivated; the tool stays registered with the tooltip window.
    if (m_tooltipWindow != NULL)
        SendMessageW(m_tooltipWindow, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
}

// Handled whether or not a hover cleared the tracking flag first: otherwise the last
// control under the pointer would stay hot after the pointer left.
void CPaintManagerUI::HandleMouseLeave()
{
    HideToolTip();
    POINT cursor;
    GetCursorPos(&cursor);
    RECT window;
    GetWindowRect(m_paintWindow, &window);
    // The pointer counts as inside only if the window is not minimised, is active, contains the
    // cursor, and reports the cursor over its client area.
    const bool inside = !IsIconic(m_paintWindow) && GetActiveWindow() == m_paintWindow && PtInRect(&window, cursor) &&
                        SendMessageW(m_paintWindow, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y)) == HTCLIENT;
    ScreenToClient(m_paintWindow, &cursor);
    // Outside, -1 decodes to (-1, -1), which lies outside the client rectangle. The synthetic move
    // therefore does not arm tracking, and the hovered control gets its leave event unless a
    // control is found at that point.
    SendMessageW(m_paintWindow, WM_MOUSEMOVE, 0, inside ? MAKELPARAM(cursor.x, cursor.y) : static_cast<LPARAM>(-1));
    // Cleared after the synthetic move, whose flag check skipped arming; the next real move inside
    // arms tracking again.
    m_mouseTracking = false;
}

}  // namespace SkinUI
