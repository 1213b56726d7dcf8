// The extended list's row: column texts, the row check box in checkable columns, inline
// links, and the press that opens a cell for editing.

#include "ListTextExtElementUI.h"

#include <wchar.h>

#include "ListExUI.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

CListTextExtElementUI::CListTextExtElementUI() : m_linkCount(0), m_hoveredLink(-1), m_list(NULL), m_checkColumn(-1)
{
    // Link rectangles start empty, so nothing is hit before the first paint.
    for (int i = 0; i < kMaxLinks; ++i)
        SetRectEmpty(&m_links[i]);
}

CListTextExtElementUI::~CListTextExtElementUI()
{
    // The row owns its column strings; null entries are passed to delete, which does nothing with
    // them.
    for (int i = 0; i < m_texts.GetSize(); ++i)
        delete static_cast<CUIString*>(m_texts[i]);
}

CControlUI* CListTextExtElementUI::CreateControl()
{
    return new CListTextExtElementUI;
}

const wchar_t* CListTextExtElementUI::GetClass() const
{
    return L"ListTextExElementUI";
}

void* CListTextExtElementUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ListTextExElement") == 0)
        return static_cast<CListTextExtElementUI*>(this);
    return CListLabelElementUI::GetInterface(name);
}

void CListTextExtElementUI::SetOwner(CControlUI* owner)
{
    CListLabelElementUI::SetOwner(owner);
    // Null unless the owner exposes ListEx. Without it, text setting, cell rectangles, checkable
    // columns and text painting all do nothing.
    m_list = owner != NULL ? static_cast<CListExUI*>(owner->GetInterface(L"ListEx")) : NULL;
}

const wchar_t* CListTextExtElementUI::GetColumnText(int column) const
{
    if (column < 0 || column >= m_texts.GetSize() || m_texts[column] == NULL)
        return NULL;
    return *static_cast<CUIString*>(m_texts[column]);
}

void CListTextExtElementUI::SetColumnText(int column, const wchar_t* text)
{
    // Needs an owning list and a column below its column count.
    if (m_list == NULL || column < 0 || column >= m_list->GetListInfo()->columnCount)
        return;
    // Pads with null entries up to the list's column count, not just up to column.
    while (m_texts.GetSize() < m_list->GetListInfo()->columnCount)
        m_texts.Add(NULL);
    CUIString* entry = static_cast<CUIString*>(m_texts[column]);
    // A null text is stored as empty, and an unchanged text returns without a repaint.
    const wchar_t* value = text != NULL ? text : L"";
    if (entry != NULL && *entry == value)
        return;
    // A string is allocated only the first time a column is given text.
    if (entry == NULL)
        m_texts.SetAt(column, new CUIString(value));
    else
        *entry = value;
    InvalidateSelf();
}

void CListTextExtElementUI::SetCheck(bool check)
{
    // Repaints only when SetChecked reports a change.
    if (m_checkBox.SetChecked(check))
        InvalidateSelf();
}

bool CListTextExtElementUI::IsColumnCheckable(int column) const
{
    return m_list != NULL && m_list->IsColumnCheckable(column);
}

RECT CListTextExtElementUI::GetCellRect(int column) const
{
    // Gives an empty rectangle when there is no owner or the column is out of range.
    RECT cell = {0, 0, 0, 0};
    if (m_list == NULL || column < 0 || column >= m_list->GetListInfo()->columnCount)
        return cell;
    cell = m_list->GetListInfo()->columns[column];
    // Left and right come from the list's column; top and bottom come from this row.
    cell.top = m_itemRect.top;
    cell.bottom = m_itemRect.bottom;
    return cell;
}

int CListTextExtElementUI::ColumnAt(POINT point) const
{
    if (m_list == NULL)
        return -1;
    const ListInfo* info = m_list->GetListInfo();
    for (int i = 0; i < info->columnCount; ++i) {
        RECT cell = GetCellRect(i);
        // The scaled padding narrows each cell only horizontally, so a point in a padding gap
        // gives -1.
        cell.left += ScaleValue(info->textPadding.left);
        cell.right -= ScaleValue(info->textPadding.right);
        if (PtInRect(&cell, point))
            return i;
    }
    return -1;
}

void CListTextExtElementUI::HandleEvent(UIEvent& event)
{
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (GetOwner() != NULL)
            GetOwner()->HandleItemEvent(event);
        else
            CListLabelElementUI::HandleEvent(event);
        return;
    }
    if (m_linkCount > 0) {
        int hovered = -1;
        // The last link containing the point wins.
        for (int i = 0; i < m_linkCount; ++i) {
            if (PtInRect(&m_links[i], event.mousePos))
                hovered = i;
        }
        if (event.type == UIEventType::SetCursor && hovered >= 0) {
            ::SetCursor(::LoadCursorW(NULL, IDC_HAND));
            return;
        }
        // A release over a link raises "link" with its index and returns before the check box and
        // the base handler see it.
        if (event.type == UIEventType::ButtonUp && hovered >= 0 && IsEnabled()) {
            if (m_manager != NULL)
                m_manager->RaiseNotify(this, L"link", static_cast<WPARAM>(hovered));
            return;
        }
        if (event.type == UIEventType::MouseMove && hovered != m_hoveredLink) {
            m_hoveredLink = hovered;
            InvalidateSelf();
        }
        if (event.type == UIEventType::MouseLeave && m_hoveredLink >= 0) {
            m_hoveredLink = -1;
            InvalidateSelf();
        }
    }
    const int column = IsMouseEvent(event.type) ? ColumnAt(event.mousePos) : -1;
    // Every enabled press asks the list to open a cell, even outside any column. There it passes
    // column -1, an empty rectangle and null text. Inside a column, the cell is shrunk by 2 on
    // each side.
    if (event.type == UIEventType::ButtonDown && m_list != NULL && IsEnabled()) {
        RECT cell = {0, 0, 0, 0};
        if (column >= 0) {
            cell = GetCellRect(column);
            InflateRect(&cell, -2, -2);
        }
        m_list->OpenCell(GetIndex(), column, cell, column >= 0 ? GetColumnText(column) : NULL);
    }
    // One box state serves every checkable column: the column a press began in keeps
    // the pointer until the release.
    int checkColumn = column;
    if ((m_checkBox.GetState() & CListExCheckBox::kCaptured) != 0 && m_checkColumn >= 0)
        checkColumn = m_checkColumn;
    // A leave has no column, so it goes to the column of the last press, or to column 0.
    if (event.type == UIEventType::MouseLeave)
        checkColumn = m_checkColumn >= 0 ? m_checkColumn : 0;
    if (IsMouseEvent(event.type) && checkColumn >= 0 && IsColumnCheckable(checkColumn)) {
        const RECT box = m_checkBox.BoxRect(GetCellRect(checkColumn), this);
        // Only a press or a double click moves the box to a new column.
        if (event.type == UIEventType::ButtonDown || event.type == UIEventType::DoubleClick)
            m_checkColumn = checkColumn;
        // wParam packs the row index in the low word and the column in the high word; lParam is 1
        // when checked.
        if (m_checkBox.HandleEvent(event, box, this) && m_manager != NULL) {
            // The column is the one whose box was toggled, so its header follows.
            m_manager->RaiseNotify(this, L"listitemchecked", MAKEWPARAM(GetIndex(), checkColumn),
                                   m_checkBox.IsChecked() ? 1 : 0);
        }
    }
    CListLabelElementUI::HandleEvent(event);
}

void CListTextExtElementUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // Check box attributes are tried first; anything else goes to the base class.
    if (!m_checkBox.SetAttribute(name, value))
        CListLabelElementUI::SetAttribute(name, value);
}

SIZE CListTextExtElementUI::MeasureSize(SIZE available)
{
    return CListLabelElementUI::MeasureSize(available);
}

void CListTextExtElementUI::PaintControl(HDC dc, const RECT& dirty)
{
    // Nothing is painted outside the dirty area; m_paintRect keeps the overlap.
    if (!::IntersectRect(&m_paintRect, &dirty, &m_itemRect))
        return;
    DrawItemBk(dc, m_itemRect);
    if (m_list != NULL) {
        const int columns = m_list->GetListInfo()->columnCount;
        for (int c = 0; c < columns; ++c) {
            // The box is drawn in checkable columns until one Paint call returns true.
            if (IsColumnCheckable(c) && m_checkBox.Paint(dc, m_checkBox.BoxRect(GetCellRect(c), this), this))
                break;
        }
    }
    DrawItemText(dc, m_itemRect);
}

void CListTextExtElementUI::DrawItemText(HDC dc, const RECT&)
{
    // Reset before the early return, so no stale link is hit when there is no list or manager.
    m_linkCount = 0;
    if (m_list == NULL || m_manager == NULL)
        return;
    const ListInfo* info = m_list->GetListInfo();
    const DWORD color = m_item.GetTextColor();
    ListTextProvider* provider = m_list->GetTextCallback();
    for (int c = 0; c < info->columnCount; ++c) {
        RECT cell = GetCellRect(c);
        cell.left += ScaleValue(info->textPadding.left);
        cell.top += ScaleValue(info->textPadding.top);
        cell.right -= ScaleValue(info->textPadding.right);
        cell.bottom -= ScaleValue(info->textPadding.bottom);
        // In checkable columns, the text starts after the scaled box width.
        if (IsColumnCheckable(c))
            cell.left += ScaleValue(m_checkBox.GetWidth());
        CUIString text;
        if (provider != NULL)
            text = provider->GetCellText(this, GetIndex(), c);
        else if (GetColumnText(c) != NULL)
            text = GetColumnText(c);
        // Empty cells draw nothing and add no links.
        if (text.IsEmpty())
            continue;
        const UINT style = info->textStyle | DT_SINGLELINE;
        if (info->showHtml) {
            // found goes in as the room left and comes back as the number of links drawn.
            int found = kMaxLinks - m_linkCount;
            CUIRender::DrawMarkupText(dc, m_manager, cell, text, color, &m_links[m_linkCount],
                                      &m_linkTexts[m_linkCount], found, style);
            m_linkCount += found;
        } else {
            CUIRender::DrawPlainText(dc, m_manager, cell, text, color, info->font, style);
        }
    }
    for (int i = m_linkCount; i < kMaxLinks; ++i) {
        SetRectEmpty(&m_links[i]);
        m_linkTexts[i].Empty();
    }
}

}  // namespace SkinUI
