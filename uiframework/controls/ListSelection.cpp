// The list's selection: single and multiple selection of rows, expansion, keeping the
// current row in view, and the keys and wheel that move the selection.
#include "ListUI.h"

#include "ListBodyUI.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"

namespace SkinUI {

int CListUI::GetCurSel() const
{
    return m_curSel;
}

bool CListUI::IsMultiSelect() const
{
    return m_multiSelect;
}

// Leaving multi-select clears every selection, including the current row, so no multi-row state
// carries into single mode.
void CListUI::SetMultiSelect(bool multiSelect)
{
    m_multiSelect = multiSelect;
    if (!multiSelect)
        UnSelectAllItems();
}

int CListUI::GetSelectedCount() const
{
    return m_selectedItems.GetSize();
}

// Walks m_selectedItems in the order entries were added, not by row index. With entries [5, 2, 7],
// after -1 gives 5 and after 2 gives 7. After 7, or after an unselected 3, it gives -1.
int CListUI::GetNextSelected(int after) const
{
    if (m_selectedItems.IsEmpty())
        return -1;
    if (after < 0)
        return (int)(INT_PTR)m_selectedItems[0];
    const int at = m_selectedItems.Find((void*)(INT_PTR)after);
    if (at < 0 || at + 1 >= m_selectedItems.GetSize())
        return -1;
    return (int)(INT_PTR)m_selectedItems[at + 1];
}

bool CListUI::IsSelectedIndex(int index) const
{
    return m_selectedItems.Find((void*)(INT_PTR)index) >= 0;
}

// Keeps the entries free of duplicates; a row already selected keeps its place in the order.
void CListUI::AddSelectedIndex(int index)
{
    if (!IsSelectedIndex(index))
        m_selectedItems.Add((void*)(INT_PTR)index);
}

void CListUI::RemoveSelectedIndex(int index)
{
    const int at = m_selectedItems.Find((void*)(INT_PTR)index);
    if (at >= 0)
        m_selectedItems.Remove(at);
}

bool CListUI::SelectItem(int index, bool takeFocus)
{
    // entry is the current row before anything changes; at the end it decides whether itemselect
    // is raised.
    int entry = m_curSel;
    if (index >= 0 && index == m_rowCallbackIndex) {
        // The row's Select calling back: what counts as news is measured from where the
        // call that selected the row began.
        entry = m_rowCallbackEntry;
        m_rowCallbackIndex = -1;
    }

    // Deselects the current row before every selected row is cleared. When there is no current
    // row, it deselects the row that UnSelectAllItems last cleared.
    IListItemUI* leaving = ItemAt(m_curSel != -1 ? m_curSel : m_lastCurSel);
    if (leaving != NULL)
        leaving->OnDeselect();
    UnSelectAllItems();

    IListItemUI* item = ItemAt(index);
    // An index with no list item still leaves the list with nothing selected and m_curSel at -1.
    if (item == NULL)
        return false;
    // The outer values are kept so that a nested SelectItem for another row, started from this
    // row's Select, puts them back on return.
    const int outerIndex = m_rowCallbackIndex;
    const int outerEntry = m_rowCallbackEntry;
    m_rowCallbackIndex = index;
    m_rowCallbackEntry = entry;
    // Any commit, clear or renumber during Select bumps the serial, which tells this call that its
    // work was done or overtaken.
    const unsigned serial = m_selectionSerial;
    const bool selected = item->Select(true);
    m_rowCallbackIndex = outerIndex;
    m_rowCallbackEntry = outerEntry;
    if (!selected)
        return false;
    // The row's call back did the rest, and what its listeners did since stands: they may
    // have selected another row or removed this one.
    if (m_selectionSerial != serial)
        return m_curSel == index && ItemAt(index) != NULL;
    // Notifies only when the row changed. With m_curSel 3, selecting 3 again commits silently,
    // while selecting 5 raises itemselect with 5.
    return CommitSelection(index, takeFocus, entry != index);
}

bool CListUI::SelectMultiItem(int index, bool takeFocus)
{
    if (!m_multiSelect)
        return SelectItem(index, takeFocus);
    IListItemUI* item = ItemAt(index);
    // Selecting a row that is already selected reports false and changes nothing.
    if (item == NULL || IsSelectedIndex(index))
        return false;
    const unsigned serial = m_selectionSerial;
    if (!item->SelectMulti(true))
        return false;
    // The row's call back has selected it and told listeners; once is enough.
    if (m_selectionSerial != serial)
        return IsSelectedIndex(index) && ItemAt(index) != NULL;
    // A row newly added to the set is always news, so listeners are told.
    return CommitSelection(index, takeFocus, true);
}

bool CListUI::CommitSelection(int index, bool takeFocus, bool notify)
{
    // Bumped first so that every outer SelectItem or SelectMultiItem waiting on a row callback
    // sees the selection as settled here.
    ++m_selectionSerial;
    m_curSel = index;
    AddSelectedIndex(index);
    const unsigned serial = m_selectionSerial;
    EnsureVisible(index);
    // Focus is taken only if scrolling left the selection untouched; otherwise index may now name
    // another row.
    if (takeFocus && m_selectionSerial == serial) {
        CControlUI* row = m_body->GetChildAt(index);
        if (row != NULL)
            row->SetFocus();
    }
    // Scroll and focus listeners run above; whatever they did to the list stands.
    if (m_selectionSerial != serial)
        return m_curSel == index && ItemAt(index) != NULL;
    // notify alone decides the notification; takeFocus has no part in it.
    if (m_manager != NULL && notify)
        m_manager->RaiseNotify(this, L"itemselect", (WPARAM)index, 0);
    return true;
}

bool CListUI::UnSelectItem(int index, bool others)
{
    // Deselecting single rows is only offered in multi-select mode; in single mode this returns
    // false.
    if (!m_multiSelect)
        return false;
    if (others) {
        // Walks backwards so Remove(i) shifts only entries already visited. Rows that are
        // disabled, missing or refuse SelectMulti(false) stay selected, and m_curSel is left as it
        // is.
        for (int i = m_selectedItems.GetSize() - 1; i >= 0; --i) {
            const int entry = (int)(INT_PTR)m_selectedItems[i];
            if (entry == index)
                continue;
            CControlUI* control = m_body->GetChildAt(entry);
            IListItemUI* item = ItemAt(entry);
            if (control == NULL || !control->IsEnabled() || item == NULL)
                continue;
            if (item->SelectMulti(false)) {
                ++m_selectionSerial;
                m_selectedItems.Remove(i);
            }
        }
        return true;
    }
    CControlUI* control = m_body->GetChildAt(index);
    IListItemUI* item = ItemAt(index);
    // Fails for a row that is disabled, missing or not selected; a row that refuses to deselect
    // keeps its entry.
    if (control == NULL || !control->IsEnabled() || item == NULL || !IsSelectedIndex(index))
        return false;
    if (!item->SelectMulti(false))
        return false;
    ++m_selectionSerial;
    if (index == m_curSel)
        m_curSel = -1;
    RemoveSelectedIndex(index);
    return true;
}

void CListUI::SelectAllItems()
{
    ++m_selectionSerial;
    for (int i = 0; i < GetChildCount(); ++i) {
        CControlUI* control = m_body->GetChildAt(i);
        IListItemUI* item = ItemAt(i);
        // Hidden and disabled rows are skipped, and m_curSel ends on the last row that accepted.
        if (control == NULL || !control->IsVisible() || !control->IsEnabled() || item == NULL)
            continue;
        // Entered first, so the row's call back finds it selected and tells no one.
        const bool entered = !IsSelectedIndex(i);
        AddSelectedIndex(i);
        if (!item->SelectMulti(true)) {
            // Only an entry this loop added is taken back, so a row selected earlier that now
            // refuses stays selected.
            if (entered)
                RemoveSelectedIndex(i);
            continue;
        }
        m_curSel = i;
    }
}

void CListUI::UnSelectAllItems()
{
    ++m_selectionSerial;
    // Kept so the next SelectItem can deselect this row even though m_curSel is about to become
    // -1.
    m_lastCurSel = m_curSel;
    for (int i = 0; i < m_selectedItems.GetSize(); ++i) {
        const int entry = (int)(INT_PTR)m_selectedItems[i];
        CControlUI* control = m_body->GetChildAt(entry);
        IListItemUI* item = ItemAt(entry);
        // Disabled or missing rows get no callbacks, but their entries are still dropped by the
        // Empty below.
        if (control == NULL || !control->IsEnabled() || item == NULL)
            continue;
        item->OnDeselect();
        item->SelectMulti(false);
    }
    m_selectedItems.Empty();
    m_curSel = -1;
}

bool CListUI::ExpandItem(int index, bool expand)
{
    // Without multiExpandable, the open row is collapsed first, even when this call only
    // collapses.
    if (m_expandedItem >= 0 && !m_listInfo.multiExpandable) {
        IListItemUI* expanded = ItemAt(m_expandedItem);
        if (expanded != NULL)
            expanded->Expand(false);
        m_expandedItem = -1;
    }
    if (expand) {
        CControlUI* control = m_body->GetChildAt(index);
        IListItemUI* item = ItemAt(index);
        if (control == NULL || !control->IsVisible() || item == NULL)
            return false;
        // Set before Expand(true) so the row's callback sees itself as the expanded row; a refusal
        // puts it back to -1.
        m_expandedItem = index;
        if (!item->Expand(true)) {
            m_expandedItem = -1;
            return false;
        }
    }
    RequestLayout();
    return true;
}

int CListUI::GetExpandedItem() const
{
    return m_expandedItem;
}

void CListUI::EnsureVisible(int index)
{
    // Does nothing while no row is current, whatever index is asked for.
    if (m_curSel < 0)
        return;
    CControlUI* control = m_body->GetChildAt(index);
    if (control == NULL)
        return;
    const CUIRect item = control->GetPos();
    // The visible band is the body less its top and bottom insets and any shown horizontal bar.
    // With a band from 100 to 300, a row at 80..110 scrolls by -20 and a row at 290..330 scrolls
    // by 30. A row taller than the band ends aligned by its bottom, since that test runs last.
    CUIRect band = m_body->GetPos();
    const CUIRect inset = m_body->GetInset();
    band.top += inset.top;
    band.bottom -= inset.bottom;
    CScrollBarUI* horizontal = m_body->GetHScrollBar();
    if (horizontal != NULL && horizontal->IsVisible())
        band.bottom -= horizontal->GetFixedHeight();
    if (item.top >= band.top && item.bottom < band.bottom)
        return;
    int dy = 0;
    if (item.top < band.top)
        dy = item.top - band.top;
    if (item.bottom > band.bottom)
        dy = item.bottom - band.bottom;
    Scroll(0, dy);
}

// ---- keys and wheel ----

int CListUI::FindSelectableInDirection(int start, bool forward) const
{
    // start itself is tested. Returns the first visible, enabled list item, or -1 once the walk
    // leaves the rows.
    const int step = forward ? 1 : -1;
    for (int i = start; i >= 0 && i < GetChildCount(); i += step) {
        CControlUI* control = m_body->GetChildAt(i);
        if (control->GetInterface(L"ListItem") != NULL && control->IsVisible() && control->IsEnabled())
            return i;
    }
    return -1;
}

void CListUI::MoveSelection(bool down)
{
    if (m_selectedItems.IsEmpty())
        return;
    // edge is the highest selected index when moving down and the lowest when moving up; selected
    // {4, 9, 2} gives 9 for down and 2 for up.
    int edge = (int)(INT_PTR)m_selectedItems[0];
    for (int i = 1; i < m_selectedItems.GetSize(); ++i) {
        const int entry = (int)(INT_PTR)m_selectedItems[i];
        if (down ? entry > edge : entry < edge)
            edge = entry;
    }
    // A disabled or hidden neighbour is stepped over; with nothing selectable beyond the
    // edge the selection stays at the edge.
    int target = FindSelectableInDirection(edge + (down ? 1 : -1), down);
    // Falls back to searching from the edge itself, so an edge row that is still selectable stays
    // selected.
    if (target < 0)
        target = FindSelectableInDirection(edge, !down);
    if (target < 0)
        target = FindSelectableInDirection(edge, down);
    // Collapses any multi-selection to the one target row; a target of -1 leaves nothing selected.
    UnSelectAllItems();
    SelectItem(target, true);
}

void CListUI::HandleItemEvent(UIEvent& event)
{
    HandleEvent(event);
}

void CListUI::HandleEvent(UIEvent& event)
{
    // With mouse input off, mouse events go to the parent, or to the base handler when there is no
    // parent.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CVerticalLayoutUI::HandleEvent(event);
        return;
    }
    switch (event.type) {
    case UIEventType::SetFocus:
        m_focused = true;
        return;
    case UIEventType::KillFocus:
        m_focused = false;
        return;
    case UIEventType::KeyDown:
        switch (event.key) {
        case VK_RETURN:
            // Return activates only the current row.
            if (m_curSel != -1 && m_body->GetChildAt(m_curSel) != NULL)
                m_body->GetChildAt(m_curSel)->Activate();
            return;
        case VK_PRIOR:
            m_body->ScrollPageUp();
            return;
        case VK_NEXT:
            m_body->ScrollPageDown();
            return;
        case VK_HOME:
            SelectItem(m_body->FindSelectableItem(0, false), true);
            return;
        case VK_END:
            SelectItem(m_body->FindSelectableItem(GetChildCount() - 1, false), true);
            return;
        case VK_UP:
            MoveSelection(false);
            return;
        case VK_DOWN:
            MoveSelection(true);
            return;
        case 'A':
            // Ctrl+A selects all only in multi-select mode; otherwise the key reaches the base
            // handler.
            if (m_multiSelect && (event.keyState & kModifierControl) != 0) {
                SelectAllItems();
                return;
            }
            break;
        default:
            break;
        }
        break;
    case UIEventType::ScrollWheel:
        // Only low words 0 (up) and 1 (down) are handled here; any other value goes to the base
        // handler.
        if (LOWORD(event.wParam) > 1)
            break;
        // The wheel moves the selection to the next selectable row only when scrollSelect is on in
        // single-select mode; otherwise it scrolls a line.
        if (!m_scrollSelect || m_multiSelect) {
            if (LOWORD(event.wParam) == 0)
                m_body->ScrollLineUp();
            else
                m_body->ScrollLineDown();
        } else if (LOWORD(event.wParam) == 0) {
            SelectItem(m_body->FindSelectableItem(m_curSel - 1, false), true);
        } else {
            SelectItem(m_body->FindSelectableItem(m_curSel + 1, true), true);
        }
        return;
    default:
        break;
    }
    CVerticalLayoutUI::HandleEvent(event);
}

}  // namespace SkinUI
