// Control timers multiplexed on the window's timers, and the text caret with its blink
// timer. A control chooses its own timer ids; the manager maps each to a window timer id.

#include "PaintManagerUI.h"

#include "ControlUI.h"

namespace SkinUI {

// One record exists for each owner, window and local id. A stopped record stays in place (killed)
// so that a restart reuses the same window timer id.
struct CPaintManagerUI::ControlTimerRecord
{
    CControlUI* owner;
    UINT localId;
    HWND window;
    UINT windowTimerId;
    bool killed;
};

bool CPaintManagerUI::StartControlTimer(CControlUI* control, UINT id, UINT elapse)
{
    for (int i = 0; i < m_timers.GetSize(); ++i) {
        ControlTimerRecord* record = static_cast<ControlTimerRecord*>(m_timers[i]);
        // The match includes the window, so records made for a previously bound window never
        // match.
        if (record->owner != control || record->window != m_paintWindow || record->localId != id)
            continue;
        // A timer that is already running gives false, and its interval is left unchanged.
        if (!record->killed)
            return false;
        // A stopped timer is restarted on the window id it had before.
        if (SetTimer(m_paintWindow, record->windowTimerId, elapse, NULL) == 0)
            return false;
        record->killed = false;
        return true;
    }

    // Ids run 17, 18, ... 239, 0, 1, ...: the counter starts at 4096 and wraps at 240.
    // After a wrap, ids still held by a timer record (running, or stopped and waiting to
    // restart on its id) are skipped: sharing one would send ticks to the wrong control.
    if (m_paintWindow == NULL)
        return false;
    bool found = false;
    // Tries at most 240 ids, one full cycle. If every id from 0 to 239 is held, the start fails.
    for (int tries = 0; tries < 240 && !found; ++tries) {
        m_timerCounter = (m_timerCounter + 1) % 240;
        // Stopped records count as held as well, so their ids are skipped.
        found = !IsWindowTimerIdHeld(m_timerCounter);
    }
    // When SetTimer fails the counter stays advanced but no record is added.
    if (!found || SetTimer(m_paintWindow, m_timerCounter, elapse, NULL) == 0)
        return false;
    ControlTimerRecord* record = new ControlTimerRecord{control, id, m_paintWindow, m_timerCounter, false};
    m_timers.Add(record);
    return true;
}

bool CPaintManagerUI::IsWindowTimerIdHeld(UINT windowTimerId) const
{
    for (int i = 0; i < m_timers.GetSize(); ++i) {
        const ControlTimerRecord* record = static_cast<const ControlTimerRecord*>(m_timers[i]);
        if (record->window == m_paintWindow && record->windowTimerId == windowTimerId)
            return true;
    }
    return false;
}

bool CPaintManagerUI::StopControlTimer(CControlUI* control, UINT id)
{
    for (int i = 0; i < m_timers.GetSize(); ++i) {
        ControlTimerRecord* record = static_cast<ControlTimerRecord*>(m_timers[i]);
        // Stopped records are skipped, so a second stop of the same timer returns false.
        if (record->owner == control && record->window == m_paintWindow && record->localId == id && !record->killed) {
            // The window may already be destroyed; the record is still marked stopped.
            if (IsWindow(record->window))
                KillTimer(record->window, record->windowTimerId);
            record->killed = true;
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::StopAllControlTimers(CControlUI* control)
{
    // Walks backwards so that Remove(i) does not shift an entry that has not been visited yet.
    for (int i = m_timers.GetSize() - 1; i >= 0; --i) {
        ControlTimerRecord* record = static_cast<ControlTimerRecord*>(m_timers[i]);
        if (record->owner != control || record->window != m_paintWindow)
            continue;
        if (!record->killed && IsWindow(record->window))
            KillTimer(record->window, record->windowTimerId);
        delete record;
        m_timers.Remove(i);
    }
}

void CPaintManagerUI::DropAllTimers()
{
    for (int i = 0; i < m_timers.GetSize(); ++i) {
        ControlTimerRecord* record = static_cast<ControlTimerRecord*>(m_timers[i]);
        // Records of other windows are deleted without a KillTimer call.
        if (!record->killed && record->window == m_paintWindow && IsWindow(record->window))
            KillTimer(record->window, record->windowTimerId);
        delete record;
    }
    m_timers.Empty();
}

void CPaintManagerUI::HandleTimer(WPARAM wParam, LPARAM lParam)
{
    // The caret id 6553 lies outside the control ids 0 to 239, so the two never collide. Each tick
    // repaints the caret area and flips the blink phase.
    if (wParam == kCaretTimerId) {
        InvalidateArea(m_caretRect);
        m_caretShown = !m_caretShown;
        return;
    }
    for (int i = 0; i < m_timers.GetSize(); ++i) {
        const ControlTimerRecord* record = static_cast<const ControlTimerRecord*>(m_timers[i]);
        // Maps the window timer id back to the owner's local id for the Timer event. Ticks still
        // queued for a stopped timer are ignored.
        if (record->window == m_paintWindow && record->windowTimerId == wParam && !record->killed) {
            SendEvent(record->owner, UIEventType::Timer, m_lastMousePos, 0, GetModifierKeyState(), record->localId,
                      lParam);
            return;
        }
    }
}

bool CPaintManagerUI::CreateTextCaret(HBITMAP bitmap, int width, int height)
{
    CreateCaret(m_paintWindow, bitmap, width, height);
    // The size is kept against the current top-left corner: with left 10 and width 2, right
    // becomes 12.
    m_caretRect.right = m_caretRect.left + width;
    m_caretRect.bottom = m_caretRect.top + height;
    return true;
}

bool CPaintManagerUI::MoveCaret(CControlUI* owner, int x, int y)
{
    if (!SetCaretPos(x, y))
        return false;
    m_caretOwner = owner;
    const RECT oldRect = m_caretRect;
    // Moves the caret by the difference and keeps its size: (10,5,12,21) moved to (30,5) becomes
    // (30,5,32,21).
    OffsetRect(&m_caretRect, x - m_caretRect.left, y - m_caretRect.top);
    // The old area is repainted too, so the caret drawn there is erased.
    InvalidateArea(oldRect);
    InvalidateArea(m_caretRect);
    return true;
}

bool CPaintManagerUI::SetCaretShown(bool show)
{
    // An unchanged state returns early, so the blink timer is not restarted.
    if (show == m_caretEnabled)
        return true;
    m_caretEnabled = show;
    if (m_paintWindow == NULL)
        return true;
    if (show) {
        SetTimer(m_paintWindow, kCaretTimerId, GetCaretBlinkTime(), NULL);
        // Switching the caret on shows it at once in its visible phase instead of waiting for the
        // first tick.
        if (!m_caretShown) {
            InvalidateArea(m_caretRect);
            m_caretShown = true;
        }
    } else {
        KillTimer(m_paintWindow, kCaretTimerId);
        if (m_caretShown)
            InvalidateArea(m_caretRect);
        m_caretShown = false;
    }
    return true;
}

}  // namespace SkinUI
