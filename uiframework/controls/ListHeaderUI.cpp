// Placement of the column headings.
#include "ListHeaderUI.h"

#include "AttributeValues.h"
#include "ListHeaderItemUI.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"

namespace SkinUI {

CListHeaderUI::CListHeaderUI() : m_scaleHeader(false) {}

CListHeaderUI::~CListHeaderUI() {}

CControlUI* CListHeaderUI::CreateControl()
{
    return new CListHeaderUI;
}

const wchar_t* CListHeaderUI::GetClass() const
{
    return L"ListHeaderUI";
}

void* CListHeaderUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ListHeader") == 0)
        return static_cast<CListHeaderUI*>(this);
    return CHorizontalLayoutUI::GetInterface(name);
}

// Height is the fixed height, or else the tallest measured item with a floor of the default font
// height plus 6. Width is the sum of the measured widths of every item in m_items.
SIZE CListHeaderUI::MeasureSize(SIZE available)
{
    CUISize size(0, GetFixedHeight());
    if (size.cy == 0 && m_manager != NULL) {
        for (int i = 0; i < m_items.GetSize(); ++i) {
            const SIZE child = static_cast<CControlUI*>(m_items[i])->MeasureSize(available);
            if (child.cy > size.cy)
                size.cy = child.cy;
        }
        // With a default font 16 pixels high, the floor is 22, so a header of empty items still
        // shows a full text row.
        const int textHeight = m_manager->GetDefaultFontInfo()->metrics.tmHeight + 6;
        if (size.cy < textHeight)
            size.cy = textHeight;
    }
    for (int i = 0; i < m_items.GetSize(); ++i)
        size.cx += static_cast<CControlUI*>(m_items[i])->MeasureSize(available).cx;
    return size;
}

// Places the items in two passes. The first totals the widths that are known and counts the
// stretching items. The second places each item left to right and splits the rest of the inner
// width among the stretching items.
void CListHeaderUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    const CUIRect inset = GetInset();
    const CUIRect inner(m_itemRect.left + inset.left, m_itemRect.top + inset.top, m_itemRect.right - inset.right,
                        m_itemRect.bottom - inset.bottom);
    // The header's own rectangle is set even when it has no items; only the placing is skipped.
    if (m_items.IsEmpty())
        return;
    const SIZE available = {inner.GetWidth(), inner.GetHeight()};

    int fixedTotal = 0;
    int stretchCount = 0;
    int counted = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* item = static_cast<CControlUI*>(m_items[i]);
        if (!item->IsVisible() || item->IsFloat())
            continue;
        // Only visible, non-float items count here, so the padding between them is added counted
        // minus 1 times.
        ++counted;
        const RECT padding = item->GetPadding();
        const int width = item->MeasureSize(available).cx;
        // An item that measures 0 wide stretches; its padding still goes into fixedTotal below.
        if (width == 0)
            ++stretchCount;
        else
            fixedTotal += ClampToLimits(width, item->GetMinWidth(), item->GetMaxWidth());
        fixedTotal += padding.left + padding.right;
    }
    if (counted > 1)
        fixedTotal += m_childPadding * (counted - 1);
    // Each stretching item's share, in integer division: inner width 301, fixed 200 and two
    // stretchers give 50 each. A negative rest becomes 0.
    int stretch = stretchCount > 0 ? (inner.GetWidth() - fixedTotal) / stretchCount : 0;
    if (stretch < 0)
        stretch = 0;

    // In scaled mode the percentages apply to the full item width, not the inset one. That width
    // loses the parent's vertical scroll bar when it shows, so the headings line up with rows
    // narrowed by the bar.
    int reference = m_itemRect.GetWidth();
    if (m_scaleHeader && m_parent != NULL) {
        CContainerUI* parent = static_cast<CContainerUI*>(m_parent->GetInterface(L"Container"));
        CScrollBarUI* bar = parent != NULL ? parent->GetVScrollBar() : NULL;
        if (bar != NULL && bar->IsVisible())
            reference -= bar->GetFixedWidth();
    }

    int x = inner.left;
    int fixedLeft = fixedTotal;
    int stretched = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* item = static_cast<CControlUI*>(m_items[i]);
        if (!item->IsVisible())
            continue;
        if (item->IsFloat()) {
            PlaceFloatChild(i);
            continue;
        }
        const RECT padding = item->GetPadding();
        fixedLeft -= padding.left + padding.right;
        int width;
        // Scaled mode ignores the measured width. A scale of 25 over a reference of 400 gives 100,
        // and an item without the "ListHeaderItem" interface gets 0 and stretches.
        if (m_scaleHeader) {
            CListHeaderItemUI* column = static_cast<CListHeaderItemUI*>(item->GetInterface(L"ListHeaderItem"));
            width = column != NULL ? column->GetScale() * reference / 100 : 0;
        } else {
            width = item->MeasureSize(available).cx;
        }
        if (width != 0) {
            width = ClampToLimits(width, item->GetMinWidth(), item->GetMaxWidth());
            // fixedLeft keeps what the items still to come will need, so it shrinks by each width
            // placed.
            fixedLeft -= width;
        } else {
            ++stretched;
            // The last stretching item takes all that is left, rounding included. In the 301
            // example it gets 51 where the first got 50.
            width = stretched == stretchCount ? inner.right - x - padding.left - padding.right - fixedLeft : stretch;
            if (width < 0)
                width = 0;
            width = ClampToLimits(width, item->GetMinWidth(), item->GetMaxWidth());
        }
        // Without a fixed height an item fills the inner height less its vertical padding, kept
        // within its limits.
        int height = item->GetFixedHeight();
        if (height == 0) {
            height = inner.GetHeight() - padding.top - padding.bottom;
            if (height < 0)
                height = 0;
        }
        height = ClampToLimits(height, item->GetMinHeight(), item->GetMaxHeight());
        const int top = inner.top + padding.top;
        // Items are placed without invalidating; x then moves past the item, its padding and the
        // child padding.
        item->SetPos(CUIRect(x + padding.left, top, x + padding.left + width + padding.right, top + height), false);
        x += padding.left + width + padding.right + m_childPadding;
        fixedLeft -= m_childPadding;
    }
}

void CListHeaderUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // "scaleheader" turns on percentage widths; every other name goes to the horizontal layout.
    if (_wcsicmp(name, L"scaleheader") == 0)
        SetScaleHeader(ParseAttributeBool(value));
    else
        CHorizontalLayoutUI::SetAttribute(name, value);
}

}  // namespace SkinUI
