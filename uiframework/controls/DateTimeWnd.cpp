// The system date picker over a CDateTimeUI: set-up, write-back of the picked date,
// Escape, and its end.
#include "DateTimeWnd.h"

#include <commctrl.h>
#include <olectl.h>

#include "DateTimeUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

CDateTimeWnd::CDateTimeWnd() : m_owner(NULL), m_manager(NULL), m_ready(false), m_droppedDown(false), m_savedTime() {}

const wchar_t* CDateTimeWnd::GetWindowClassName() const
{
    return L"DateTimeWnd";
}

const wchar_t* CDateTimeWnd::GetSuperClassName() const
{
    return DATETIMEPICK_CLASSW;
}

bool CDateTimeWnd::IsLayered() const
{
    return m_manager != NULL && m_manager->IsLayered();
}

// The rectangle is cut by each ancestor in turn. Example: owner 0..200 wide inside a parent
// 50..150 gives 50..150. If any ancestor is hidden or does not overlap, the result is an empty
// rectangle.
CUIRect CDateTimeWnd::CalPos() const
{
    CUIRect rect = m_owner->GetPos();
    for (CControlUI* parent = m_owner->GetParent(); parent != NULL; parent = parent->GetParent()) {
        const CUIRect area = parent->GetPos();
        RECT clipped;
        if (!parent->IsVisible() || !IntersectRect(&clipped, &rect, &area))
            return CUIRect();
        rect = clipped;
    }
    return rect;
}

void CDateTimeWnd::Init(CDateTimeUI* owner)
{
    m_owner = owner;
    m_manager = owner->GetManager();
    // While picking, the label's text is not rewritten by other UpdateText calls; TakePickedTime
    // sets the write mode itself.
    owner->m_updateMode = CDateTimeUI::kKeepText;
    // Without a manager there is no parent window, so no picker is made, and m_ready stays false.
    if (m_manager == NULL)
        return;
    if (m_hWnd == NULL) {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_DATE_CLASSES};
        InitCommonControlsEx(&classes);
        if (Create(m_manager->GetPaintWindow(), NULL, WS_CHILD, 0, CalPos()) == NULL)
            return;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_manager->GetFontHandleById(owner->GetFont())), TRUE);
    }
    // An empty label opens the picker on today's date instead of the stored one.
    if (owner->GetText().IsEmpty())
        GetLocalTime(&owner->m_time);
    // Kept for Escape, which puts this date back.
    m_savedTime = owner->m_time;
    SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&owner->m_time));
    ShowWindow(true, false);
    ::SetFocus(m_hWnd);
    m_ready = true;
}

void CDateTimeWnd::DetachAndDestroy()
{
    if (IsLayered())
        m_manager->DetachNativeWindow(m_hWnd);
    m_owner = NULL;
    m_manager = NULL;
    // Destroying the window ends in OnFinalMessage, which deletes this object; with no window, the
    // object is deleted here directly.
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    else
        delete this;
}

void CDateTimeWnd::TakePickedTime()
{
    SYSTEMTIME picked = {};
    // Only a valid date replaces the stored one, but the text is always rewritten from the stored
    // date.
    if (SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&picked)) == GDT_VALID)
        m_owner->m_time = picked;
    m_owner->m_updateMode = CDateTimeUI::kWriteDate;
    m_owner->UpdateText();
}

LRESULT CDateTimeWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Once detached, the window no longer reaches the owner or the manager and gets only the
    // default handling.
    if (m_owner == NULL || m_manager == NULL)
        return CWindowWnd::HandleMessage(message, wParam, lParam);

    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            m_owner->m_time = m_savedTime;
            m_owner->m_updateMode = CDateTimeUI::kWriteDate;
            m_owner->UpdateText();
            PostMessage(WM_CLOSE);
            return 0;
        }
        break;
    // The notification is taken only when it comes from this picker itself.
    case OCM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == NULL || header->hwndFrom != m_hWnd)
            break;
        if (header->code == DTN_DATETIMECHANGE) {
            TakePickedTime();
        } else if (header->code == DTN_DROPDOWN) {
            m_droppedDown = true;
        } else if (header->code == DTN_CLOSEUP) {
            // Closing the calendar ends the edit with the date it shows.
            TakePickedTime();
            PostMessage(WM_CLOSE);
            m_droppedDown = false;
        }
        break;
    }
    case WM_KILLFOCUS:
        // While the calendar is dropped down it holds the focus, and that focus loss must not
        // close the picker.
        if (!m_droppedDown)
            PostMessage(WM_CLOSE);
        break;
    case WM_PAINT:
        // In a layered window the picker is attached to the manager at each paint.
        if (IsLayered())
            m_manager->AttachNativeWindow(m_hWnd);
        break;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void CDateTimeWnd::OnFinalMessage(HWND window)
{
    if (IsLayered())
        m_manager->DetachNativeWindow(window);
    // The owner's pointer is cleared before deletion, so the label does not reach a deleted
    // window.
    if (m_owner != NULL)
        m_owner->m_window = NULL;
    delete this;
}

}  // namespace SkinUI
