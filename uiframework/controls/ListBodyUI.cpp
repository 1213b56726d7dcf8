// Row placement and scrolling of a list's body.
#include "ListBodyUI.h"

#include <vector>

#include "ListHeaderUI.h"
#include "ListUI.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"
#include "UIRender.h"

namespace SkinUI {

CListBodyUI::CListBodyUI(CListUI* owner) : m_owner(owner) {}

CListBodyUI::~CListBodyUI() {}

void CListBodyUI::HandleEvent(UIEvent& event)
{
    // With mouse input switched off, mouse events go to the owning list instead, and are dropped
    // if there is no owner.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_owner != NULL)
            m_owner->HandleEvent(event);
        return;
    }
    CVerticalLayoutUI::HandleEvent(event);
}

int CListBodyUI::GetScrollStepSize() const
{
    // The body scrolls by the list's own step whenever it has an owner.
    if (m_owner != NULL)
        return m_owner->GetScrollStepSize();
    return CVerticalLayoutUI::GetScrollStepSize();
}

void CListBodyUI::ShiftRow(CControlUI* row, int dx, int dy)
{
    CUIRect rc = row->GetPos();
    rc.Offset(dx, dy);
    // Passing false moves the row without a repaint; the caller invalidates once for all rows. A
    // CListContainerElementUI row that keeps its size takes such a move without laying out its
    // children.
    row->SetPos(rc, false);
}

// Only a visible bar takes part. Each delta is read back from the bar after setting it, so the
// rows move by whatever position the bar settled on.
void CListBodyUI::SetScrollPos(SIZE position, bool)
{
    int dx = 0, dy = 0;
    if (m_vScrollBar != NULL && m_vScrollBar->IsVisible()) {
        const int old = m_vScrollBar->GetScrollPos();
        m_vScrollBar->SetScrollPos(position.cy);
        dy = m_vScrollBar->GetScrollPos() - old;
    }
    if (m_hScrollBar != NULL && m_hScrollBar->IsVisible()) {
        const int old = m_hScrollBar->GetScrollPos();
        m_hScrollBar->SetScrollPos(position.cx);
        dx = m_hScrollBar->GetScrollPos() - old;
    }
    if (dx == 0 && dy == 0)
        return;

    // The fast path moves only the rows of the last placement. Rows move against the scroll:
    // scrolling down 20 moves each row up 20.
    if (m_placedRowsValid && !IsUpdateNeeded()) {
        // The placed rows are exactly the visible, non-floating ones.
        for (CControlUI* row : m_placedRows)
            ShiftRow(row, -dx, -dy);
    } else {
        // Without a valid placement, every visible non-floating row is shifted instead; floating
        // children stay where they are.
        for (int i = 0; i < m_items.GetSize(); ++i) {
            CControlUI* row = static_cast<CControlUI*>(m_items[i]);
            if (row->IsVisible() && !row->IsFloat())
                ShiftRow(row, -dx, -dy);
        }
    }
    InvalidateSelf();

    if (m_owner == NULL || m_owner->GetHeader() == NULL)
        return;
    CListHeaderUI* header = m_owner->GetHeader();
    ListInfo* info = m_owner->GetListInfo();
    const int count = header->GetChildCount();
    // The header may hold more columns than ListInfo can record; only the first kMaxListColumns
    // are shifted and stored.
    info->columnCount = count < kMaxListColumns ? count : kMaxListColumns;
    const bool hidden = !header->IsVisible();
    // Children of a hidden header are made visible for the loop, so that their IsVisible check
    // passes and their positions still follow the scroll. They are hidden again below.
    for (int i = 0; hidden && i < count; ++i)
        header->GetChildAt(i)->SetInternalVisible(true);
    for (int i = 0; i < info->columnCount; ++i) {
        CControlUI* item = header->GetChildAt(i);
        if (!item->IsVisible() || item->IsFloat())
            continue;
        ShiftRow(item, -dx, 0);
        // The shifted column rectangles go into ListInfo, where rows of the list can read the
        // column edges.
        info->columns[i] = item->GetPos();
    }
    for (int i = 0; hidden && i < count; ++i)
        header->GetChildAt(i)->SetInternalVisible(false);
}

bool CListBodyUI::TakeHeaderWidth(const CUIRect& inner, int* neededWidth)
{
    CListHeaderUI* header = m_owner != NULL ? m_owner->GetHeader() : NULL;
    if (header == NULL || header->GetChildCount() == 0)
        return false;
    const SIZE measured = header->MeasureSize(CUISize(inner.GetWidth(), inner.GetHeight()));
    *neededWidth = measured.cx < 0 ? 0 : measured.cx;
    if (m_hScrollBar != NULL && m_hScrollBar->IsVisible()) {
        CUIRect rc = header->GetPos();
        // With a horizontal bar, the header's left edge moves against the scroll so that its
        // columns stay over the rows.
        rc.left = inner.left - m_hScrollBar->GetScrollPos();
        header->SetPos(rc, false);
    }
    return true;
}

void CListBodyUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    const CUIRect inset = GetInset();
    CUIRect inner(m_itemRect.left + inset.left, m_itemRect.top + inset.top, m_itemRect.right - inset.right,
                  m_itemRect.bottom - inset.bottom);
    // A fixed bar keeps its width reserved so rows keep their width as it comes and goes.
    const bool reserveBar = m_owner != NULL && m_owner->IsFixedScrollBar() && m_vScrollBar != NULL;
    // The vertical bar's width is taken off whenever the bar is shown or the list reserves it.
    if (reserveBar || (m_vScrollBar != NULL && m_vScrollBar->IsVisible()))
        inner.right -= m_vScrollBar->GetFixedWidth();
    const bool hBarShown = m_hScrollBar != NULL && m_hScrollBar->IsVisible();
    if (hBarShown)
        inner.bottom -= m_hScrollBar->GetFixedHeight();
    if (m_items.IsEmpty()) {
        // An empty body still updates its bars, with no content, so that they can hide or reset.
        UpdateScrollBars(inner, 0, 0);
        return;
    }

    // Rows are measured against the whole scrollable width. For example, an inner width of 300
    // with a range of 200 offers 500.
    const int availWidth = inner.GetWidth() + (hBarShown ? m_hScrollBar->GetScrollRange() : 0);
    const int count = m_items.GetSize();
    const SIZE available = {availWidth, inner.GetHeight()};

    // Measuring: fixed heights, what stretches, and the widest row.
    std::vector<int> heights(count, 0);
    int stretchCount = 0;
    int fixedTotal = 0;
    int placedCount = 0;
    int neededWidth = 0;
    for (int i = 0; i < count; ++i) {
        CControlUI* row = static_cast<CControlUI*>(m_items[i]);
        if (!row->IsVisible() || row->IsFloat())
            continue;
        ++placedCount;
        const SIZE size = row->MeasureSize(available);
        int height = size.cy;
        // A measured height of 0 marks a row that stretches; any other height is clamped to the
        // row's own limits.
        if (height == 0)
            ++stretchCount;
        else
            height = ClampToLimits(height, row->GetMinHeight(), row->GetMaxHeight());
        heights[i] = height;
        const RECT padding = row->GetPadding();
        // fixedTotal includes the padding of stretching rows as well, since that padding is taken
        // whatever they receive.
        fixedTotal += padding.top + height + padding.bottom;
        const int width = ClampToLimits(size.cx < 0 ? 0 : size.cx, row->GetMinWidth(), row->GetMaxWidth());
        if (width > neededWidth)
            neededWidth = width;
    }
    if (placedCount > 1)
        fixedTotal += m_childPadding * (placedCount - 1);
    TakeHeaderWidth(inner, &neededWidth);

    int share = 0;
    if (stretchCount > 0) {
        // The leftover height is shared equally and never goes below 0. For example, an inner
        // height of 400 with 100 fixed and 3 stretching rows gives each a share of 100.
        share = (inner.GetHeight() - fixedTotal) / stretchCount;
        if (share < 0)
            share = 0;
    }

    // Placing, one row after the other from the scrolled top.
    int y = inner.top - (m_vScrollBar != NULL && m_vScrollBar->IsVisible() ? m_vScrollBar->GetScrollPos() : 0);
    const int x = inner.left - (hBarShown ? m_hScrollBar->GetScrollPos() : 0);
    int remaining = inner.GetHeight() - fixedTotal;
    int stretched = 0;
    m_placedRows.clear();
    m_tallestRow = 0;
    m_placedRowsValid = true;
    int neededHeight = 0;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        CControlUI* row = static_cast<CControlUI*>(m_items[i]);
        if (!row->IsVisible())
            continue;
        if (row->IsFloat()) {
            PlaceFloatChild(i);
            // A floating child is placed on its own and is not in m_placedRows, so the scroll fast
            // path can no longer move every row and the list is marked invalid.
            m_placedRowsValid = false;
            continue;
        }
        const RECT padding = row->GetPadding();
        int height = heights[i];
        if (height == 0) {
            ++stretched;
            // The last stretching row takes what is left, so the remainder of the division is not
            // lost. With 401 pixels, 100 fixed and 3 rows, the shares are 100 and 100, and the
            // last row gets 101.
            height = stretched == stretchCount ? (remaining > 0 ? remaining : 0) : share;
            height = ClampToLimits(height, row->GetMinHeight(), row->GetMaxHeight());
            remaining -= height;
        }
        int width = availWidth - padding.left - padding.right;
        // Every row is at least as wide as the widest row or the header, so all rows line up under
        // the columns.
        if (width < neededWidth)
            width = neededWidth;
        width = ClampToLimits(width, row->GetMinWidth(), row->GetMaxWidth());
        const CUIRect placedRect(x + padding.left, y + padding.top, x + padding.left + width,
                                 y + padding.top + height + padding.bottom);
        row->SetPos(placedRect, false);
        if (!m_placedRows.empty() && placedRect.top < m_placedRows.back()->GetPos().top)
            m_placedRowsValid = false;
        m_placedRows.push_back(row);
        if (placedRect.GetHeight() > m_tallestRow)
            m_tallestRow = placedRect.GetHeight();
        y += padding.top + height + padding.bottom + m_childPadding;
        neededHeight += padding.top + height + padding.bottom;
        ++placed;
    }
    if (placed > 1)
        neededHeight += m_childPadding * (placed - 1);

    if (m_hScrollBar != NULL) {
        // When the content is wider than the inner rectangle, the horizontal bar appears, starting
        // at position 0. Its height is taken from the inner rectangle, and its range is the
        // overflow: a needed width of 500 in an inner width of 300 gives 200.
        if (inner.GetWidth() < neededWidth) {
            if (!m_hScrollBar->IsVisible()) {
                m_hScrollBar->SetVisible(true);
                m_hScrollBar->SetScrollPos(0);
                inner.bottom -= m_hScrollBar->GetFixedHeight();
            }
            m_hScrollBar->SetScrollRange(neededWidth - inner.GetWidth());
        } else if (m_hScrollBar->IsVisible()) {
            // Content that fits hides the bar, resets its range and position, and gives its height
            // back to the inner rectangle.
            m_hScrollBar->SetVisible(false);
            m_hScrollBar->SetScrollRange(0);
            m_hScrollBar->SetScrollPos(0);
            inner.bottom += m_hScrollBar->GetFixedHeight();
        }
    }
    UpdateScrollBars(inner, neededWidth, neededHeight);
}

// ---- the child list: any change makes the placed rows stale ----

bool CListBodyUI::AddChild(CControlUI* control)
{
    // Any edit to the child list makes the stored row order and the tallest height stale until the
    // next SetPos.
    m_placedRowsValid = false;
    return CVerticalLayoutUI::AddChild(control);
}

bool CListBodyUI::InsertChild(CControlUI* control, int index)
{
    m_placedRowsValid = false;
    return CVerticalLayoutUI::InsertChild(control, index);
}

bool CListBodyUI::RemoveChild(CControlUI* control)
{
    m_placedRowsValid = false;
    return CVerticalLayoutUI::RemoveChild(control);
}

bool CListBodyUI::RemoveChildAt(int index)
{
    m_placedRowsValid = false;
    return CVerticalLayoutUI::RemoveChildAt(index);
}

void CListBodyUI::RemoveAllChildren()
{
    m_placedRowsValid = false;
    CVerticalLayoutUI::RemoveAllChildren();
}

bool CListBodyUI::SetChildIndex(CControlUI* control, int index)
{
    m_placedRowsValid = false;
    return CVerticalLayoutUI::SetChildIndex(control, index);
}

// ---- painting ----

size_t CListBodyUI::FirstPlacedRowBelow(LONG top) const
{
    // Rows are in order of their tops; none taller than the tallest can reach `top` from
    // further up.
    const LONG from = top - m_tallestRow;
    // This is a lower bound for the first row whose top is at or below top minus the tallest
    // height; any row before it ends at or above top.
    size_t low = 0, high = m_placedRows.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (m_placedRows[middle]->GetPos().top < from)
            low = middle + 1;
        else
            high = middle;
    }
    // For example, with rows 30 high at tops 0, 30, 60 and 90, a top of 100 gives from = 70. The
    // search lands on the row at 90, whose bottom of 120 reaches below 100.
    while (low < m_placedRows.size() && m_placedRows[low]->GetPos().bottom <= top)
        ++low;
    return low;
}

void CListBodyUI::PaintControl(HDC dc, const RECT& dirty)
{
    if (!m_placedRowsValid || IsUpdateNeeded()) {
        // With a stale placement, the base layout walks and paints every child.
        CVerticalLayoutUI::PaintControl(dc, dirty);
        return;
    }
    RECT paint;
    if (!::IntersectRect(&paint, &dirty, &m_itemRect))
        return;
    CUIClip outerClip;
    CUIClip::ClipToRect(dc, paint, outerClip);
    // The base control paints the body's own background and border inside the clip, before any
    // row.
    CControlUI::PaintControl(dc, dirty);

    const CUIRect inner = GetInnerRect();
    RECT innerPaint;
    if (::IntersectRect(&innerPaint, &dirty, &inner)) {
        CUIClip innerClip;
        CUIClip::ClipToRect(dc, innerPaint, innerClip);
        for (size_t i = FirstPlacedRowBelow(innerPaint.top); i < m_placedRows.size(); ++i) {
            CControlUI* row = m_placedRows[i];
            const RECT& rc = row->GetPos();
            // The rows are ordered by their tops, so the first row that starts at or below the
            // dirty area's bottom ends the walk.
            if (rc.top >= innerPaint.bottom)
                break;
            RECT meet;
            if (::IntersectRect(&meet, &rc, &innerPaint))
                row->PaintControl(dc, dirty);
        }
    }
    if (m_vScrollBar != NULL && m_vScrollBar->IsVisible())
        m_vScrollBar->PaintControl(dc, dirty);
    if (m_hScrollBar != NULL && m_hScrollBar->IsVisible())
        m_hScrollBar->PaintControl(dc, dirty);
}

}  // namespace SkinUI
