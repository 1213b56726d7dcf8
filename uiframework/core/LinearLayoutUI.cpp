// Linear placement and the separator drag, written once for a main axis and a cross axis.
// A horizontal layout's main axis is x; a vertical layout works on rectangles with x and y
// exchanged and exchanges them back when it places a child.
#include "LinearLayoutUI.h"

#include "AttributeValues.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// Rectangles and sizes seen along the layout's main axis.
RECT Transpose(const RECT& rc)
{
    RECT swapped = {rc.top, rc.left, rc.bottom, rc.right};
    return swapped;
}

SIZE Transpose(SIZE size)
{
    SIZE swapped = {size.cy, size.cx};
    return swapped;
}

// A child's size requests on the main and cross axes, scaled for the window's DPI. The
// padding is transposed too: left is the leading main side, top the leading cross side.
struct AxisMetrics
{
    AxisMetrics(CControlUI* child, bool vertical)
    {
        const int fixedWidth = child->GetFixedWidth(), fixedHeight = child->GetFixedHeight();
        const int minWidth = child->GetMinWidth(), minHeight = child->GetMinHeight();
        const int maxWidth = child->GetMaxWidth(), maxHeight = child->GetMaxHeight();
        fixedMain = vertical ? fixedHeight : fixedWidth;
        fixedCross = vertical ? fixedWidth : fixedHeight;
        minMain = vertical ? minHeight : minWidth;
        minCross = vertical ? minWidth : minHeight;
        maxMain = vertical ? maxHeight : maxWidth;
        maxCross = vertical ? maxWidth : maxHeight;
        const RECT padding = child->GetPadding();
        pad = vertical ? Transpose(padding) : padding;
    }

    // The size the child asks for: its fixed size, or its maximum when it has none.
    int WantedMain() const { return fixedMain < 1 ? maxMain : fixedMain; }
    int WantedCross() const { return fixedCross < 1 ? maxCross : fixedCross; }
    int MainPadding() const { return pad.left + pad.right; }
    int CrossPadding() const { return pad.top + pad.bottom; }

    int fixedMain, fixedCross;
    int minMain, minCross;
    int maxMain, maxCross;
    RECT pad;
};

int Smaller(int a, int b)
{
    return a < b ? a : b;
}

int Larger(int a, int b)
{
    return a > b ? a : b;
}

}  // namespace

CLinearLayoutUI::CLinearLayoutUI(bool vertical)
    : m_vertical(vertical), m_separatorSize(0), m_buttonState(0), m_immediateMode(false)
{
    m_lastMouse.x = m_lastMouse.y = 0;
}

UINT CLinearLayoutUI::GetControlFlags() const
{
    return IsEnabled() && m_separatorSize != 0 ? (UINT)kControlFlagWantsCursor : 0u;
}

void CLinearLayoutUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    // Without a manager the inset is taken as it stands (100 %); GetInset does that.
    const CUIRect inner = GetInnerRect();
    if (m_items.IsEmpty()) {
        UpdateScrollBars(inner, 0, 0);
        return;
    }

    CScrollBarUI* mainBar = m_vertical ? m_vScrollBar : m_hScrollBar;
    CScrollBarUI* crossBar = m_vertical ? m_hScrollBar : m_vScrollBar;
    const bool mainScrolls = IsScrollBarShown(mainBar);
    const bool crossScrolls = IsScrollBarShown(crossBar);
    const int mainRange = mainScrolls ? mainBar->GetScrollRange() : 0;
    const int mainPos = mainScrolls ? mainBar->GetScrollPos() : 0;
    const int crossRange = crossScrolls ? crossBar->GetScrollRange() : 0;
    const int crossPos = crossScrolls ? crossBar->GetScrollPos() : 0;

    const RECT rc = m_vertical ? Transpose(inner) : static_cast<const RECT&>(inner);
    const int availMain = (rc.right - rc.left) + mainRange;
    const int availCross = (rc.bottom - rc.top) + crossRange;
    // The gap between children is the skin's own number: it is not scaled.
    const int gap = m_childPadding;
    const int count = m_items.GetSize();

    // Measuring: what the fixed-size children take, and how many stretch.
    int visibleCount = 0;
    int stretchCount = 0;
    int fixedTotal = 0;
    int stretchMinimum = 0;
    int neededCross = 0;
    for (int i = 0; i < count; ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible() || child->IsFloat())
            continue;
        ++visibleCount;
        const AxisMetrics m(child, m_vertical);
        SIZE request = {Smaller(m.WantedMain(), availMain), Smaller(m.WantedCross(), availCross - m.CrossPadding())};
        SIZE size = child->MeasureSize(m_vertical ? Transpose(request) : request);
        if (m_vertical)
            size = Transpose(size);
        if (size.cx == 0) {
            ++stretchCount;
            stretchMinimum += ClampToLimits(0, m.minMain, m.maxMain);
        } else {
            size.cx = ClampToLimits(size.cx, m.minMain, m.maxMain);
        }
        fixedTotal += m.MainPadding() + size.cx;
        const int cross = ClampToLimits(size.cy < 1 ? 0 : size.cy, m.minCross, m.maxCross);
        neededCross = Larger(neededCross, cross + m.CrossPadding());
    }
    const int gaps = visibleCount > 1 ? gap * (visibleCount - 1) : 0;
    fixedTotal += gaps;
    const int share = stretchCount > 0 ? Larger(0, (availMain - fixedTotal) / stretchCount) : 0;

    // Placing: stretching children share what is left; the last one takes the remainder.
    int x = rc.left - mainPos;
    int remaining = availMain;
    int fixedLeft = fixedTotal;
    int placed = 0;
    int stretched = 0;
    for (int i = 0; i < count; ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloatChild(i);
            continue;
        }
        ++placed;
        const AxisMetrics m(child, m_vertical);
        remaining -= m.pad.left;
        SIZE request = {Smaller(m.WantedMain(), remaining), Smaller(m.WantedCross(), availCross - m.CrossPadding())};
        const int crossLimit = request.cy;
        fixedLeft -= m.MainPadding();
        if (placed > 1)
            fixedLeft -= gap;

        SIZE size = child->MeasureSize(m_vertical ? Transpose(request) : request);
        if (m_vertical)
            size = Transpose(size);
        int mainSize = size.cx;
        if (mainSize != 0) {
            mainSize = ClampToLimits(mainSize, m.minMain, m.maxMain);
            fixedLeft -= mainSize;
        } else {
            ++stretched;
            mainSize = stretched == stretchCount ? Larger(0, remaining - m.pad.right - fixedLeft) : share;
            mainSize = ClampToLimits(mainSize, m.minMain, m.maxMain);
        }

        int crossSize = m.maxCross == 0 ? availCross - m.CrossPadding() : m.maxCross;
        crossSize = Larger(Smaller(Larger(crossSize, 0), crossLimit), m.minCross);

        const UINT align = m_vertical ? m_childAlign : m_childVAlign;
        const bool centre = align == (m_vertical ? (UINT)kChildAlignCenter : (UINT)kChildVAlignCenter);
        const bool atEnd = align == (m_vertical ? (UINT)kChildAlignRight : (UINT)kChildVAlignBottom);
        int top;
        if (centre) {
            const int middle = (rc.top + rc.bottom) / 2 + (crossScrolls ? crossRange / 2 - crossPos : 0);
            top = middle - crossSize / 2;
        } else if (atEnd) {
            top = rc.bottom + (crossScrolls ? crossRange - crossPos : 0) - m.pad.bottom - crossSize;
        } else {
            top = rc.top - crossPos + m.pad.top;
        }

        const RECT placedRect = {x + m.pad.left, top, x + m.pad.left + mainSize, top + crossSize};
        child->SetPos(m_vertical ? Transpose(placedRect) : placedRect, false);

        x += m.MainPadding() + mainSize + gap;
        remaining -= mainSize + m.pad.right + gap;
    }

    // The content asks for its fixed sizes and the minimums of its stretching children.
    // What the stretching children take beyond that is room the view gives them, and
    // counting it would feed the scroll range back into itself: a range, once shown,
    // would never shrink, and a minimum larger than the share would grow it pass by pass.
    const int neededMain = fixedTotal + stretchMinimum;
    if (m_vertical)
        UpdateScrollBars(inner, neededCross, neededMain);
    else
        UpdateScrollBars(inner, neededMain, neededCross);
}

// ---- separator ----

CUIRect CLinearLayoutUI::GetSeparatorRect(bool useDragRect) const
{
    const CUIRect& base = IsSeparatorDragging() && useDragRect ? m_dragRect : m_itemRect;
    const int size = m_separatorSize;
    if (!m_vertical) {
        if (size < 0)
            return CUIRect(base.left, base.top, base.left - size, base.bottom);
        return CUIRect(base.right - size, base.top, base.right, base.bottom);
    }
    if (size < 0)
        return CUIRect(base.left, base.top, base.right, Smaller(base.top - size, base.bottom));
    return CUIRect(base.left, Larger(base.bottom - size, base.top), base.right, base.bottom);
}

void CLinearLayoutUI::SetSeparatorImmediate(bool immediate)
{
    if (m_immediateMode == immediate)
        return;
    if (IsSeparatorDragging() && !m_immediateMode && m_manager != NULL)
        m_manager->DetachPostPaintControl(this);
    m_immediateMode = immediate;
}

void CLinearLayoutUI::PaintOverlay(HDC dc, const RECT& /*paint*/)
{
    if (IsSeparatorDragging() && !m_immediateMode)
        CUIRender::FillRectArgb(dc, GetSeparatorRect(true), kSeparatorOverlayColor);
}

bool CLinearLayoutUI::IgnoresSeparatorMove(LONG position, int delta) const
{
    // The pointer must be on the far side of the edge it pulls. A vertical layout measures
    // the strip below (or above) the edge where a horizontal one measures it inside.
    const RECT drag = m_vertical ? Transpose(m_dragRect) : static_cast<const RECT&>(m_dragRect);
    const int reach = m_vertical ? m_separatorSize : -m_separatorSize;
    if (m_separatorSize >= 0) {
        if (delta > 0 && position < drag.right + reach)
            return true;
        if (delta < 0 && position > drag.right)
            return true;
    } else {
        if (delta > 0 && position < drag.left)
            return true;
        if (delta < 0 && position > drag.left + reach)
            return true;
    }
    return false;
}

void CLinearLayoutUI::DragSeparator(POINT point)
{
    const LONG position = m_vertical ? point.y : point.x;
    const int delta = position - (m_vertical ? m_lastMouse.y : m_lastMouse.x);
    m_lastMouse = point;
    if (IgnoresSeparatorMove(position, delta))
        return;

    RECT drag = m_vertical ? Transpose(m_dragRect) : static_cast<const RECT&>(m_dragRect);
    const int minimum = m_vertical ? GetMinHeight() : GetMinWidth();
    const int maximum = m_vertical ? GetMaxHeight() : GetMaxWidth();
    const int extent = drag.right - drag.left;
    const bool trailing = m_separatorSize >= 0;
    LONG& edge = trailing ? drag.right : drag.left;
    edge += delta;
    int newExtent = drag.right - drag.left;
    if (newExtent <= minimum || newExtent >= maximum) {
        const int limit = newExtent <= minimum ? minimum : maximum;
        if (newExtent <= minimum ? extent <= minimum : extent >= maximum)
            return;
        if (trailing)
            drag.right = drag.left + limit;
        else
            drag.left = drag.right - limit;
        newExtent = limit;
    }

    const CUIRect oldStrip = GetSeparatorRect(true);
    m_dragRect = m_vertical ? Transpose(drag) : drag;
    // The fixed size field holds skin units; the drag works in device pixels.
    const int skinExtent = m_manager != NULL ? m_manager->GetDPIScaler()->ScaleBack(newExtent) : newExtent;
    if (m_vertical)
        m_fixedHeight = skinExtent;
    else
        m_fixedWidth = skinExtent;

    if (m_immediateMode) {
        m_itemRect = m_dragRect;
        RequestParentLayout();
    } else if (m_manager != NULL) {
        CUIRect dirty = oldStrip;
        dirty.Join(GetSeparatorRect(true));
        dirty.Join(GetSeparatorRect(false));
        m_manager->InvalidateArea(dirty);
    }
}

void CLinearLayoutUI::HandleEvent(UIEvent& event)
{
    if (m_separatorSize != 0) {
        const CUIRect strip = GetSeparatorRect(false);
        switch (event.type) {
        case UIEventType::ButtonDown:
            if (IsEnabled() && ::PtInRect(&strip, event.mousePos)) {
                m_buttonState |= kSeparatorDragging;
                m_lastMouse = event.mousePos;
                m_dragRect = m_itemRect;
                if (!m_immediateMode && m_manager != NULL)
                    m_manager->AttachPostPaintControl(this);
                return;
            }
            break;
        case UIEventType::ButtonUp:
            if (IsSeparatorDragging()) {
                m_itemRect = m_dragRect;
                m_buttonState &= ~kSeparatorDragging;
                if (!m_immediateMode && m_manager != NULL)
                    m_manager->DetachPostPaintControl(this);
                RequestParentLayout();
                return;
            }
            break;
        case UIEventType::MouseMove:
            if (IsSeparatorDragging()) {
                DragSeparator(event.mousePos);
                return;
            }
            break;
        case UIEventType::SetCursor:
            if (IsEnabled() && ::PtInRect(&strip, event.mousePos)) {
                ::SetCursor(::LoadCursorW(NULL, m_vertical ? IDC_SIZENS : IDC_SIZEWE));
                return;
            }
            break;
        default:
            break;
        }
    }
    CContainerUI::HandleEvent(event);
}

void CLinearLayoutUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, m_vertical ? L"sepheight" : L"sepwidth") == 0)
        SetSeparatorSize(ParseAttributeInt(value));
    else if (_wcsicmp(name, L"sepimm") == 0)
        SetSeparatorImmediate(ParseAttributeBool(value));
    else
        CContainerUI::SetAttribute(name, value);
}

}  // namespace SkinUI
