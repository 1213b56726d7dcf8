// Grid placement: tiles of one width, rows as tall as their tallest child.
#include "TileLayoutUI.h"

#include "AttributeValues.h"
#include "ScrollBarUI.h"

namespace SkinUI {

// m_columns starts at 1, so the division in SetPos has a non-zero column count even before a skin
// sets one; an item size of 0 leaves the column count to m_columns.
CTileLayoutUI::CTileLayoutUI() : m_itemSize(0, 0), m_columns(1) {}

const wchar_t* CTileLayoutUI::GetClass() const
{
    return L"TileLayoutUI";
}

void* CTileLayoutUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"TileLayout") == 0)
        return static_cast<CTileLayoutUI*>(this);
    return CContainerUI::GetInterface(name);
}

CUISize CTileLayoutUI::GetItemSize() const
{
    // The size is stored as the skin gave it and scaled only here, so SetItemSize compares and
    // keeps the unscaled values.
    return CUISize(ScaleValue(m_itemSize.cx), ScaleValue(m_itemSize.cy));
}

void CTileLayoutUI::SetItemSize(SIZE size)
{
    // The same size returns early, so no relayout is requested.
    if (m_itemSize.cx == size.cx && m_itemSize.cy == size.cy)
        return;
    m_itemSize = size;
    RequestLayout();
}

void CTileLayoutUI::SetColumns(int columns)
{
    // Zero and negative counts are ignored, which keeps m_columns at 1 or more for the tile-width
    // division.
    if (columns <= 0)
        return;
    m_columns = columns;
    RequestLayout();
}

void CTileLayoutUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"itemsize") == 0) {
        // Seeded with the current size, so any entry the parser leaves untouched keeps its current
        // value.
        int values[2] = {m_itemSize.cx, m_itemSize.cy};
        ParseAttributeInts(value, values, 2);
        SetItemSize(CUISize(values[0], values[1]));
    } else if (_wcsicmp(name, L"columns") == 0) {
        SetColumns(ParseAttributeInt(value));
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

int CTileLayoutUI::MeasureRowHeight(int first, int tileWidth, int columns, const CControlUI* rowStart) const
{
    // The limits are those of the child that starts the row, for every child of it.
    const int minWidth = rowStart->GetMinWidth(), maxWidth = rowStart->GetMaxWidth();
    const int minHeight = rowStart->GetMinHeight(), maxHeight = rowStart->GetMaxHeight();
    int rowHeight = 0;
    int place = 0;
    // Hidden and floating children are skipped without using a place, the same children SetPos
    // skips when counting, so the row measured here is the row SetPos lays out.
    for (int i = first; i < m_items.GetSize() && place < columns; ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible() || child->IsFloat())
            continue;
        const RECT padding = child->GetPadding();
        const bool edge = place == 0 || place == columns - 1;
        // A tile at either end of the row loses half the child padding, and an inner tile loses
        // all of it: with a tile width of 100, padding 0 and child padding 10, an end child is
        // measured at 95 and a middle one at 90.
        int width = tileWidth - padding.left - padding.right - (edge ? m_childPadding / 2 : m_childPadding);
        width = ClampToLimits(width, minWidth, maxWidth);
        SIZE measured = child->MeasureSize(CUISize(width, 9999));
        measured.cx = ClampToLimits(measured.cx, minWidth, maxWidth);
        measured.cy = ClampToLimits(measured.cy, minHeight, maxHeight);
        // The row height includes the child's vertical padding.
        const int height = measured.cy + padding.top + padding.bottom;
        if (height > rowHeight)
            rowHeight = height;
        ++place;
    }
    return rowHeight;
}

void CTileLayoutUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    CUIRect rc(m_itemRect.left + m_inset.left, m_itemRect.top + m_inset.top, m_itemRect.right - m_inset.right,
               m_itemRect.bottom - m_inset.bottom);
    if (m_items.IsEmpty()) {
        UpdateScrollBars(rc, 0, 0);
        return;
    }
    const bool vScrolls = IsScrollBarShown(m_vScrollBar);
    const bool hScrolls = IsScrollBarShown(m_hScrollBar);
    // Shown scroll bars are taken off the content area before the columns are worked out.
    if (vScrolls)
        rc.right -= m_vScrollBar->GetFixedWidth();
    if (hScrolls)
        rc.bottom -= m_hScrollBar->GetFixedHeight();

    const int itemWidth = GetItemSize().cx;
    if (itemWidth > 0) {
        // With an item width, the column count is derived from it and stored, so GetColumns
        // reports this value: a width of 500 and items of 120 give 4 columns, and anything
        // narrower than one item gives 1.
        m_columns = rc.GetWidth() / itemWidth;
        if (m_columns == 0)
            m_columns = 1;
    }
    const int columns = m_columns;
    // The leftover width is spread over the tiles: 500 / 4 gives tiles 125 wide.
    const int tileWidth = (rc.GetWidth() + (hScrolls ? m_hScrollBar->GetScrollRange() : 0)) / columns;

    const int x0 = rc.left - (hScrolls ? m_hScrollBar->GetScrollPos() : 0);
    const int vPos = vScrolls ? m_vScrollBar->GetScrollPos() : 0;
    int x = x0;
    int y = rc.top - vPos;
    int rowHeight = 0;
    int placed = 0;
    int contentHeight = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloatChild(i);
            continue;
        }
        // Only visible in-flow children count, so hidden ones leave no gap in the grid.
        const bool startsRow = placed % columns == 0;
        const bool endsRow = (placed + 1) % columns == 0;
        // The row height is measured once, at the row's first child, and is then used for every
        // tile of that row.
        if (startsRow)
            rowHeight = MeasureRowHeight(i, tileWidth, columns, child);

        const RECT padding = child->GetPadding();
        CUIRect tile(x + padding.left, y + padding.top, x + tileWidth - padding.right, y + rowHeight);
        if (!startsRow)
            tile.left += m_childPadding / 2;
        if (!endsRow)
            tile.right -= m_childPadding / 2;
        ++placed;

        const SIZE available = {tile.GetWidth(), tile.GetHeight()};
        SIZE size = child->MeasureSize(available);
        // A zero measured side makes the child fill its tile in that direction.
        if (size.cx == 0)
            size.cx = available.cx;
        if (size.cy == 0)
            size.cy = available.cy;
        size.cx = ClampToLimits(size.cx, child->GetMinWidth(), child->GetMaxWidth());
        size.cy = ClampToLimits(size.cy, child->GetMinHeight(), child->GetMaxHeight());
        // The child is centred in its tile: a tile spanning 10 to 110 with a child 80 wide puts
        // the child at 20.
        const int left = (tile.left + tile.right - size.cx) / 2;
        const int top = (tile.top + tile.bottom - size.cy) / 2;
        child->SetPos(CUIRect(left, top, left + size.cx, top + size.cy), true);

        // Adding vPos back removes the scroll offset, so the content height is measured from the
        // unscrolled top.
        contentHeight = tile.bottom - rc.top + vPos;
        // placed has already been incremented, so a multiple of columns means this child ended its
        // row, and the next row starts rowHeight plus the child padding lower.
        if (placed % columns != 0) {
            x += tileWidth;
        } else {
            y += rowHeight + m_childPadding;
            rowHeight = 0;
            x = x0;
        }
    }
    // No horizontal content extent is passed.
    UpdateScrollBars(rc, 0, contentHeight);
}

}  // namespace SkinUI
