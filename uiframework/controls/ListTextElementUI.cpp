// The row of column texts and its links.
#include "ListTextElementUI.h"

#include "PaintManagerUI.h"
#include "RectHitTest.h"
#include "ResourceManager.h"
#include "UIRender.h"

namespace SkinUI {

CListTextElementUI::CListTextElementUI() : m_linkCount(0), m_hoverLink(-1), m_listOwner(NULL)
{
    // Link rectangles start empty, so hit tests before the first paint find nothing.
    ZeroMemory(m_links, sizeof(m_links));
}

CListTextElementUI::~CListTextElementUI()
{
    // The row owns its column strings and deletes them here.
    for (int i = 0; i < m_columnTexts.GetSize(); ++i)
        delete static_cast<CUIString*>(m_columnTexts[i]);
}

CControlUI* CListTextElementUI::CreateControl()
{
    return new CListTextElementUI;
}

const wchar_t* CListTextElementUI::GetClass() const
{
    return L"ListTextElementUI";
}

void* CListTextElementUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ListTextElement") == 0)
        return static_cast<CListTextElementUI*>(this);
    return CListLabelElementUI::GetInterface(name);
}

UINT CListTextElementUI::GetControlFlags() const
{
    // The cursor flag is asked for only when the row is enabled and has painted links, so
    // SetCursor reaches HandleEvent to show the hand.
    return IsEnabled() && m_linkCount > 0 ? (kListItemWantsReturn | kControlFlagWantsCursor) : kListItemWantsReturn;
}

void CListTextElementUI::SetOwner(CControlUI* owner)
{
    CListLabelElementUI::SetOwner(owner);
    // Null when the owner exposes no IList; text drawing and the height measure then do nothing.
    m_listOwner = owner != NULL ? static_cast<IListUI*>(owner->GetInterface(L"IList")) : NULL;
}

CUIString CListTextElementUI::GetColumnText(int column) const
{
    const CUIString* text = static_cast<const CUIString*>(m_columnTexts.GetAt(column));
    return text != NULL ? *text : CUIString();
}

void CListTextElementUI::SetColumnText(int column, const wchar_t* text)
{
    // Columns outside 0..kMaxListColumns-1 are ignored. Missing slots are filled with empty
    // strings, so setting column 3 on an empty row adds four. If an Add fails, the text is not
    // stored.
    if (column < 0 || column >= kMaxListColumns)
        return;
    while (m_columnTexts.GetSize() <= column) {
        CUIString* empty = new CUIString;
        if (!m_columnTexts.Add(empty)) {
            delete empty;
            return;
        }
    }
    *static_cast<CUIString*>(m_columnTexts[column]) = text;
    m_item.Invalidate();
}

SIZE CListTextElementUI::MeasureSize(SIZE)
{
    CUISize size(GetFixedWidth(), GetFixedHeight());
    // A fixed height wins. With none, the height comes from the text row measure, but only when a
    // list owns the row.
    if (size.cy == 0 && m_listOwner != NULL)
        size.cy = MeasureTextRowHeight();
    return size;
}

int CListTextElementUI::FindLinkAt(POINT point) const
{
    return FindRectAt(m_links, m_linkCount, point);
}

void CListTextElementUI::HandleEvent(UIEvent& event)
{
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_listOwner != NULL)
            m_listOwner->HandleItemEvent(event);
        else
            CListLabelElementUI::HandleEvent(event);
        return;
    }
    if (event.type == UIEventType::SetCursor && FindLinkAt(event.mousePos) >= 0) {
        ::SetCursor(::LoadCursorW(NULL, IDC_HAND));
        return;
    }
    // A release over a link raises "link" with its index and stops, so the base handler never sees
    // that release.
    if (event.type == UIEventType::ButtonUp && IsEnabled()) {
        const int link = FindLinkAt(event.mousePos);
        if (link >= 0) {
            if (m_manager != NULL)
                m_manager->RaiseNotify(this, L"link", (WPARAM)link);
            return;
        }
    }
    if (m_linkCount > 0 && event.type == UIEventType::MouseMove) {
        const int hover = FindLinkAt(event.mousePos);
        // Repaints only when the hovered link changes, not on every move.
        if (hover != m_hoverLink) {
            m_hoverLink = hover;
            m_item.Invalidate();
        }
    }
    if (m_linkCount > 0 && event.type == UIEventType::MouseLeave && m_hoverLink != -1) {
        m_hoverLink = -1;
        m_item.Invalidate();
    }
    CListLabelElementUI::HandleEvent(event);
}

void CListTextElementUI::DrawItemText(HDC dc, const RECT& rect)
{
    if (m_listOwner == NULL)
        return;
    const ListInfo* info = m_listOwner->GetListInfo();
    const DWORD color = m_item.GetTextColor();
    ListTextProvider* provider = m_listOwner->GetTextCallback();
    const RECT& padding = info->textPadding;
    // Links are gathered afresh on each paint, so hit tests use the rectangles from the last
    // paint.
    m_linkCount = 0;
    for (int i = 0; i < info->columnCount; ++i) {
        // The horizontal extent comes from the list's column and the vertical extent from the row,
        // both inset by the text padding.
        CUIRect cell(info->columns[i].left + padding.left, rect.top + padding.top,
                     info->columns[i].right - padding.right, rect.bottom - padding.bottom);
        CUIString text;
        if (provider != NULL)
            text = provider->GetCellText(this, m_item.GetIndex(), i);
        else if (IsResourceText())
            text = CResourceManager::GetInstance().GetTextById(GetColumnText(i));
        else
            text = GetColumnText(i);
        if (info->showHtml) {
            // found carries the room left in and the count drawn out; with 3 links from earlier
            // columns, 5 slots remain.
            int found = kMaxLinks - m_linkCount;
            CUIRender::DrawMarkupText(dc, m_manager, cell, text, color, m_links + m_linkCount,
                                      m_linkTexts + m_linkCount, found, info->textStyle);
            m_linkCount += found;
        } else {
            CUIRender::DrawPlainText(dc, m_manager, cell, text, color, info->font, info->textStyle);
        }
    }
    // Slots past the count are cleared so no stale link can be hit.
    for (int i = m_linkCount; i < kMaxLinks; ++i) {
        ::SetRectEmpty(&m_links[i]);
        m_linkTexts[i].Empty();
    }
}

}  // namespace SkinUI
