// How input reaches a rich edit: the raw window messages it takes before the paint manager
// sees them, the framework events it still handles, its context menu, scrolling through the
// text services, and the text services' notifications turned into the framework's.

#include "RichEditUI.h"

#include <imm.h>
#include <richedit.h>
#include <textserv.h>

#include "PaintManagerUI.h"
#include "ScrollBarUI.h"
#include "TxtWinHost.h"

namespace SkinUI {

namespace {

// The fourteen mouse messages from WM_MOUSEMOVE to WM_XBUTTONDBLCLK.
const UINT kFirstMouseMessage = WM_MOUSEMOVE;
// Because the range runs up to 0x20D, it also holds the wheel and the extra-button messages, so
// WM_MOUSEWHEEL goes through the mouse checks of the filter.
const UINT kLastMouseMessage = 0x20D;
// Left, right button down, up and double click: 0x201 to 0x205.
const UINT kLastButtonMessage = WM_RBUTTONUP;

bool IsMouseMessage(UINT message)
{
    return message >= kFirstMouseMessage && message <= kLastMouseMessage;
}

POINT PointOf(LPARAM lParam)
{
    // The coordinates pass through short so that points left of or above the origin stay negative
    // instead of becoming large positive numbers.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return point;
}

struct EditMenuEntry
{
    UINT id;  // 0: a separator
    const wchar_t* text;
};

// Rows with id 0 become separators, and the letter after & in each label becomes that item's
// access key.
const EditMenuEntry kEditMenu[] = {
    {kRichEditUndo, L"撤销(&U)"},
    {kRichEditRedo, L"重做(&R)"},
    {0, NULL},
    {kRichEditCut, L"剪切(&X)"},
    {kRichEditCopy, L"复制(&C)"},
    {kRichEditPaste, L"粘帖(&V)"},
    {kRichEditClear, L"清空(&L)"},
    {0, NULL},
    {kRichEditSelectAll, L"全选(&A)"},
};

}  // namespace

// ---- the message filter ----

LRESULT CRichEditUI::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // Returning 0 without touching handled leaves the message to the paint manager. Hidden or
    // disabled edits never take raw input.
    if (!IsVisible() || !IsEnabled())
        return 0;
    const bool mouse = IsMouseMessage(message);
    if (mouse && !IsMouseEnabled())
        return 0;
    // A wheel turned without Ctrl is left to the framework, where the container scrolls; only
    // Ctrl+wheel reaches the text services.
    if (message == WM_MOUSEWHEEL && (LOWORD(wParam) & MK_CONTROL) == 0)
        return 0;
    // The input-method window is moved to the caret, but the message itself still goes on to the
    // window.
    if (message == WM_IME_COMPOSITION) {
        PlaceCompositionWindow();
        return 0;
    }
    if (m_host == NULL || m_manager == NULL)
        return 0;

    const HWND window = m_manager->GetPaintWindow();
    bool mayMarkHandled = true;
    if (mouse || message == WM_SETCURSOR) {
        // While the text services hold the capture, as during a selection drag, the pointer is
        // followed even outside the box or over other controls.
        if (!m_host->IsCaptured()) {
            POINT point;
            // WM_SETCURSOR carries no position, so the cursor is read directly; wheel messages
            // carry screen coordinates and the other mouse messages carry client ones.
            if (message == WM_SETCURSOR) {
                GetCursorPos(&point);
                ScreenToClient(window, &point);
            } else {
                point = PointOf(lParam);
                if (message == WM_MOUSEWHEEL)
                    ScreenToClient(window, &point);
            }
            // Button messages go on only when this edit is the control under the point, so a child
            // or an overlapping control keeps its own clicks.
            if (message >= WM_LBUTTONDOWN && message <= kLastButtonMessage &&
                m_manager->FindControlAtPoint(point) != this)
                return 0;
            // Outside the text box, or while the paint manager holds the mouse capture, the
            // message stays with the window.
            if (!PtInRect(&m_host->GetClientRect(), point) || m_manager->IsMouseCaptured())
                return 0;
        }
        if (message == WM_SETCURSOR)
            mayMarkHandled = false;
        // Focus moves before the text services see the click, so the click lands in an active
        // edit.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN)
            SetFocus();
    } else if (message == WM_CONTEXTMENU) {
        POINT point = PointOf(lParam);
        ScreenToClient(window, &point);
        // The menu opens only when the edit is the control under the point, and it is placed at
        // the screen point the message carries. The message still goes on to the text services
        // afterwards.
        if (m_manager->FindControlAtPoint(point) != this)
            return 0;
        ShowEditMenu(PointOf(lParam));
    } else if (message == WM_COMMAND) {
        if (!IsFocused())
            return 0;
        const UINT id = LOWORD(wParam);
        // Only menu commands (notification code 0) whose id lies from kRichEditUndo to
        // kRichEditRedo are taken, and only while focused. Every id in the menu table must fall in
        // that block for its item to work. The command also goes on to the text services.
        if (HIWORD(wParam) != 0 || id < kRichEditUndo || id > kRichEditRedo)
            return 0;
        RunMenuCommand(id);
    } else if (message == WM_HELP) {
        // Help requests reach the text services but stay unmarked, so the window's own help
        // handling still runs.
        mayMarkHandled = false;
    } else if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_IME_CHAR) {
        if (!IsFocused())
            return 0;
    } else {
        return 0;
    }

    LRESULT result = 0;
    const HRESULT processed = SendTextMessage(message, wParam, lParam, &result);
    // A message the text services take is marked handled, unless it is a cursor or help request. A
    // declined message stays marked when it is a key, so the window does not act on keys the edit
    // refused, or a mouse message during a captured drag.
    if (processed == S_OK) {
        handled = mayMarkHandled;
    } else {
        const bool key = (message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_IME_CHAR;
        handled = key || (mouse && m_host->IsCaptured());
    }
    return result;
}

void CRichEditUI::PlaceCompositionWindow()
{
    if (m_manager == NULL)
        return;
    const HWND window = m_manager->GetPaintWindow();
    HIMC context = ImmGetContext(window);
    if (context == NULL)
        return;
    // CFS_POINT places the composition window's top left at the caret position, given in the
    // window's client coordinates.
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_POINT;
    GetCaretPos(&form.ptCurrentPos);
    ImmSetCompositionWindow(context, &form);
    ImmReleaseContext(window, context);
}

// ---- the context menu ----

HMENU CRichEditUI::CreateEditMenu() const
{
    // The menu is built afresh each time it is shown, so the greyed items follow the current
    // selection, undo state and read-only flag. The caller destroys it.
    HMENU menu = CreatePopupMenu();
    if (menu == NULL)
        return NULL;
    // For example, a read-only edit with text selected greys Cut, Paste and Clear but leaves Copy
    // enabled; with nothing selected, Copy is greyed as well.
    const bool emptySelection = GetSelectionType() == SEL_EMPTY;
    for (const EditMenuEntry& entry : kEditMenu) {
        if (entry.id == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, NULL);
            continue;
        }
        bool greyed = false;
        switch (entry.id) {
        case kRichEditUndo:
            greyed = !CanUndo();
            break;
        case kRichEditRedo:
            greyed = !CanRedo();
            break;
        case kRichEditCut:
        case kRichEditClear:
            greyed = m_readOnly || emptySelection;
            break;
        case kRichEditCopy:
            greyed = emptySelection;
            break;
        case kRichEditPaste:
            greyed = m_readOnly;
            break;
        default:
            break;
        }
        AppendMenuW(menu, MF_STRING | (greyed ? MF_GRAYED : MF_ENABLED), entry.id, entry.text);
    }
    return menu;
}

void CRichEditUI::ShowEditMenu(POINT screen)
{
    HMENU menu = CreateEditMenu();
    if (menu == NULL)
        return;
    // The choice comes back as WM_COMMAND to the window, which this filter then takes.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_manager->GetPaintWindow(), NULL);
    DestroyMenu(menu);
}

void CRichEditUI::RunMenuCommand(UINT id)
{
    // Clear goes through Clear(), which selects the whole text before clearing it.
    switch (id) {
    case kRichEditUndo:
        Undo();
        break;
    case kRichEditCut:
        Cut();
        break;
    case kRichEditCopy:
        Copy();
        break;
    case kRichEditPaste:
        Paste();
        break;
    case kRichEditClear:
        Clear();
        break;
    case kRichEditSelectAll:
        SetSelAll();
        break;
    case kRichEditRedo:
        Redo();
        break;
    default:
        break;
    }
}

// ---- framework events ----

void CRichEditUI::HandleEvent(UIEvent& event)
{
    // With the mouse turned off, mouse events go to the parent as if this edit were not there; an
    // edit with no parent gives them to the plain control handling.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CControlUI::HandleEvent(event);
        return;
    }
    switch (event.type) {
    case UIEventType::SetCursor:
        // When the text services set the cursor, the event ends here; otherwise the container
        // chooses one.
        if (IsEnabled() && m_host != NULL && m_host->DoSetCursor(NULL, event.mousePos))
            return;
        break;
    case UIEventType::SetFocus:
        // The text services are activated and told of the focus change; the flag and the repaint
        // follow even without a host.
        if (m_host != NULL) {
            m_host->ActivateInPlace(NULL);
            SendTextMessage(WM_SETFOCUS, 0, 0);
        }
        m_focused = true;
        InvalidateSelf();
        return;
    case UIEventType::KillFocus:
        if (m_host != NULL) {
            m_host->ActivateInPlace(NULL);
            SendTextMessage(WM_KILLFOCUS, 0, 0);
        }
        m_focused = false;
        InvalidateSelf();
        return;
    case UIEventType::Timer:
        if (m_host != NULL)
            SendTextMessage(WM_TIMER, event.wParam, event.lParam);
        return;
    case UIEventType::ScrollWheel:
        // The filter has already given Ctrl+wheel to the text services, so the container must not
        // scroll as well; a plain wheel scrolls the container.
        if (event.keyState & kModifierControl)
            return;
        break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
    case UIEventType::MouseMove:
    case UIEventType::ButtonUp:
        // Button and move events end here, because the raw messages already reached the text
        // services through the filter and the container must not act on them a second time.
        return;
    case UIEventType::MouseEnter:
        if (IsEnabled()) {
            // Bit 0x08 is the hot bit that PaintStateImage reads as kStateHot.
            m_buttonState |= 0x08;
            InvalidateSelf();
        }
        return;
    case UIEventType::MouseLeave:
        if (IsEnabled()) {
            m_buttonState &= ~0x08u;
            InvalidateSelf();
        }
        return;
    case UIEventType::KeyDown:
    case UIEventType::KeyUp:
    case UIEventType::Char:
    case UIEventType::SysKey:
        // Keys reach the text services as raw messages through the filter, so their framework
        // events are dropped.
        return;
    default:
        break;
    }
    CContainerUI::HandleEvent(event);
}

// ---- notifications from the text services ----

bool CRichEditUI::OnTextHostViewChange()
{
    return true;
}

void CRichEditUI::OnTextHostNotify(DWORD code, void* record)
{
    if (code == EN_CHANGE) {
        // Changes made while the host is being created with the skin's text are not announced.
        if (!m_initialised)
            return;
        // A change made by a message under way is announced when the message has returned
        // and the text is within the limit.
        if (m_textCallDepth > 0) {
            m_changePending = true;
            return;
        }
        AnnounceTextChange();
        return;
    }
    switch (code) {
    case EN_MSGFILTER:
    case EN_SELCHANGE:
    case EN_DROPFILES:
    case EN_PROTECTED:
    case EN_STOPNOUNDO:
    case EN_SAVECLIPBOARD:
    case EN_OLEOPFAILED:
    case EN_OBJECTPOSITIONS:
    case EN_LINK:
    // Text services have no window of their own, so the header is rewritten to name the paint
    // window, its id and the code. The record then goes to that window as WM_NOTIFY, and the
    // receiver may read or change it.
    case EN_DRAGDROPDONE: {
        if (record == NULL || m_manager == NULL)
            return;
        const HWND window = m_manager->GetPaintWindow();
        NMHDR* header = static_cast<NMHDR*>(record);
        header->hwndFrom = window;
        header->idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(window, GWLP_ID));
        header->code = code;
        SendMessageW(window, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(record));
        return;
    }
    default:
        return;
    }
}

void CRichEditUI::AnnounceTextChange()
{
    if (m_manager == NULL)
        return;
    // The text services also report changes that change nothing.
    const CUIString text = GetText();
    if (text == m_announcedText)
        return;
    m_announcedText = text;
    m_manager->RaiseNotify(this, L"textchanged");
}

// ---- scrolling through the text services ----

void CRichEditUI::SendScroll(UINT message, WORD code, WORD position)
{
    // The code goes in the low word of wParam and the position in the high word, as WM_VSCROLL and
    // WM_HSCROLL carry them.
    SendTextMessage(message, MAKEWPARAM(code, position), 0);
}

// The second argument is unused. The text services get the bar's own position after it has been
// set, not the requested one, and only when that position changed.
void CRichEditUI::SetScrollPos(SIZE position, bool)
{
    if (m_host == NULL)
        return;
    if (IsScrollBarShown(m_vScrollBar)) {
        const int old = m_vScrollBar->GetScrollPos();
        m_vScrollBar->SetScrollPos(position.cy);
        const int now = m_vScrollBar->GetScrollPos();
        if (now != old) {
            SendScroll(WM_VSCROLL, SB_THUMBPOSITION, static_cast<WORD>(now));
            // In plain text the services may stop short of where the bar was dragged.
            if (!m_rich && now > old && m_vScrollBar->GetScrollPos() <= now)
                m_vScrollBar->SetScrollPos(now);
        }
    }
    if (IsScrollBarShown(m_hScrollBar)) {
        const int old = m_hScrollBar->GetScrollPos();
        m_hScrollBar->SetScrollPos(position.cx);
        const int now = m_hScrollBar->GetScrollPos();
        if (now != old)
            SendScroll(WM_HSCROLL, SB_THUMBPOSITION, static_cast<WORD>(now));
    }
}

void CRichEditUI::ScrollLineUp()
{
    SendScroll(WM_VSCROLL, SB_LINEUP);
}

void CRichEditUI::ScrollLineDown()
{
    // In plain text with a bar shown, a line down that leaves the bar where it was sends the bar
    // to the end of its range. For example, a bar at 90 of 100 that stays at 90 after the step is
    // set to 100.
    const bool plainWithBar = !m_rich && IsScrollBarShown(m_vScrollBar);
    const int before = plainWithBar ? m_vScrollBar->GetScrollPos() : 0;
    SendScroll(WM_VSCROLL, SB_LINEDOWN);
    if (plainWithBar && m_vScrollBar->GetScrollPos() <= before)
        m_vScrollBar->SetScrollPos(m_vScrollBar->GetScrollRange());
}

void CRichEditUI::ScrollPageUp()
{
    SendScroll(WM_VSCROLL, SB_PAGEUP);
}

void CRichEditUI::ScrollPageDown()
{
    SendScroll(WM_VSCROLL, SB_PAGEDOWN);
}

void CRichEditUI::ScrollToTop()
{
    SendScroll(WM_VSCROLL, SB_TOP);
}

void CRichEditUI::ScrollToBottom()
{
    SendScroll(WM_VSCROLL, SB_BOTTOM);
}

void CRichEditUI::ScrollLineLeft()
{
    SendScroll(WM_HSCROLL, SB_LINELEFT);
}

void CRichEditUI::ScrollLineRight()
{
    SendScroll(WM_HSCROLL, SB_LINERIGHT);
}

void CRichEditUI::ScrollPageLeft()
{
    SendScroll(WM_HSCROLL, SB_PAGELEFT);
}

void CRichEditUI::ScrollPageRight()
{
    SendScroll(WM_HSCROLL, SB_PAGERIGHT);
}

void CRichEditUI::ScrollToLeftEdge()
{
    SendScroll(WM_HSCROLL, SB_LEFT);
}

void CRichEditUI::ScrollToRightEdge()
{
    SendScroll(WM_HSCROLL, SB_RIGHT);
}

}  // namespace SkinUI
