// The container: child ownership, event routing, hit tests, clipped painting, float
// placement and the scroll bars that shift the children.
#include "ContainerUI.h"

#include <stdlib.h>

#include "AttributeValues.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// Placements started by scroll-bar changes nest at most this deep: each pass can only show
// or hide a bar, or settle its range, so a sane tree settles in far fewer.
const int kMaxRelayoutDepth = 8;

bool RectsMeet(const RECT& a, const RECT& b)
{
    RECT unused;
    return ::IntersectRect(&unused, &a, &b) != FALSE;
}

}  // namespace

CContainerUI::CContainerUI()
    : m_childPadding(0), m_childAlign(kChildAlignLeft), m_childVAlign(kChildVAlignTop), m_ownsChildren(true),
      m_deferChildDeletion(true), m_mouseChildEnabled(true), m_scrollStepSize(0), m_vScrollBar(NULL),
      m_hScrollBar(NULL), m_relayoutDepth(0)
{
}

CContainerUI::~CContainerUI()
{
    // Owned children go at once: the manager that would delete them later may go first.
    m_deferChildDeletion = false;
    for (int i = 0; i < m_items.GetSize(); ++i)
        ReleaseChild(static_cast<CControlUI*>(m_items[i]));
    m_items.Empty();
    delete m_vScrollBar;
    delete m_hScrollBar;
}

const wchar_t* CContainerUI::GetClass() const
{
    return L"ContainerUI";
}

void* CContainerUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"IContainer") == 0)
        return static_cast<IContainerUI*>(this);
    if (_wcsicmp(name, L"Container") == 0)
        return static_cast<CContainerUI*>(this);
    return CControlUI::GetInterface(name);
}

// ---- child list ----

CControlUI* CContainerUI::GetChildAt(int index) const
{
    if (index < 0 || index >= m_items.GetSize())
        return NULL;
    return static_cast<CControlUI*>(m_items[index]);
}

int CContainerUI::GetChildIndex(CControlUI* control) const
{
    return m_items.Find(control);
}

int CContainerUI::GetChildCount() const
{
    return m_items.GetSize();
}

bool CContainerUI::SetChildIndex(CControlUI* control, int index)
{
    const int from = m_items.Find(control);
    // The child is taken out before it goes back in, so only indexes it can return to are
    // accepted; anything else leaves the list as it was rather than losing the child.
    if (from < 0 || index < 0 || index >= m_items.GetSize())
        return false;
    RequestLayout();
    m_items.Remove(from);
    if (m_items.InsertAt(index, control))
        return true;
    m_items.InsertAt(from, control);
    return false;
}

void CContainerUI::InitChild(CControlUI* control)
{
    if (m_manager == NULL)
        return;
    // A child this box does not own is recorded as its before it is given the manager and
    // this box as its parent, so the record holds whatever its initialisation sets off.
    if (!m_ownsChildren)
        m_manager->KeepLooseControl(control, this);
    m_manager->InitControls(control, this);
}

bool CContainerUI::AddChild(CControlUI* control)
{
    if (control == NULL)
        return false;
    InitChild(control);
    if (IsVisible())
        RequestLayout();
    else
        control->SetInternalVisible(false);
    return m_items.Add(control);
}

bool CContainerUI::InsertChild(CControlUI* control, int index)
{
    if (control == NULL || index < 0 || index > m_items.GetSize())
        return false;
    InitChild(control);
    if (IsVisible())
        RequestLayout();
    else
        control->SetInternalVisible(false);
    return m_items.InsertAt(index, control);
}

void CContainerUI::ReleaseChild(CControlUI* child)
{
    if (!m_ownsChildren) {
        // Another's child, which its owner may have deleted already: it is read only when the
        // manager's record says it is alive and still this box's. Then it no longer points at
        // this box, which may go while it lives on, and its manager keeps it until it is put
        // back, moved or deleted, handing it to none if the manager goes first.
        if (m_manager != NULL && m_manager->LetGoOfLooseControl(child, this))
            child->LeaveParent(this);
        return;
    }
    if (m_deferChildDeletion && m_manager != NULL)
        m_manager->DeferControlDeletion(child);
    else
        delete child;
}

bool CContainerUI::RemoveOwnedChild(int index)
{
    CControlUI* child = GetChildAt(index);
    if (child == NULL)
        return false;
    RequestLayout();
    // Out of the list first, so nothing reached through the list sees a dying child.
    m_items.Remove(index);
    ReleaseChild(child);
    return true;
}

bool CContainerUI::RemoveChild(CControlUI* control)
{
    if (control == NULL)
        return false;
    return RemoveOwnedChild(m_items.Find(control));
}

bool CContainerUI::RemoveChildAt(int index)
{
    return RemoveOwnedChild(index);
}

void CContainerUI::RemoveAllChildren()
{
    for (int i = 0; i < m_items.GetSize(); ++i)
        ReleaseChild(static_cast<CControlUI*>(m_items[i]));
    m_items.Empty();
    RequestLayout();
}

CControlUI* CContainerUI::FindChildByName(const wchar_t* name) const
{
    if (m_manager == NULL)
        return NULL;
    return m_manager->FindNamedControlBelow(const_cast<CContainerUI*>(this), name);
}

// ---- properties ----

CUIRect CContainerUI::GetInset() const
{
    if (m_manager == NULL)
        return m_inset;
    return m_manager->GetDPIScaler()->ScaleRect(m_inset);
}

void CContainerUI::SetInset(RECT inset)
{
    m_inset = inset;
    RequestLayout();
}

int CContainerUI::GetChildPadding() const
{
    return ScaleValue(m_childPadding);
}

void CContainerUI::SetChildPadding(int padding)
{
    m_childPadding = padding;
    RequestLayout();
}

UINT CContainerUI::GetChildAlign() const
{
    return m_childAlign;
}

void CContainerUI::SetChildAlign(UINT align)
{
    m_childAlign = align;
    RequestLayout();
}

UINT CContainerUI::GetChildVAlign() const
{
    return m_childVAlign;
}

void CContainerUI::SetChildVAlign(UINT align)
{
    m_childVAlign = align;
    RequestLayout();
}

bool CContainerUI::OwnsChildren() const
{
    return m_ownsChildren;
}

void CContainerUI::SetOwnsChildren(bool owns)
{
    if (owns == m_ownsChildren)
        return;
    m_ownsChildren = owns;
    if (owns || m_manager == NULL)
        return;
    // Owned until now, so alive: from now on the manager's record answers for them.
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (child->GetManager() == m_manager && child->GetParent() == this)
            m_manager->KeepLooseControl(child, this);
    }
}

bool CContainerUI::IsChildDeletionDeferred() const
{
    return m_deferChildDeletion;
}

void CContainerUI::SetChildDeletionDeferred(bool deferred)
{
    m_deferChildDeletion = deferred;
}

bool CContainerUI::IsMouseChildEnabled() const
{
    return m_mouseChildEnabled;
}

void CContainerUI::SetMouseChildEnabled(bool enable)
{
    m_mouseChildEnabled = enable;
}

int CContainerUI::GetScrollStepSize() const
{
    return ScaleValue(m_scrollStepSize);
}

void CContainerUI::SetScrollStepSize(int step)
{
    if (step > 0)
        m_scrollStepSize = step;
}

CScrollBarUI* CContainerUI::GetVScrollBar() const
{
    return m_vScrollBar;
}

CScrollBarUI* CContainerUI::GetHScrollBar() const
{
    return m_hScrollBar;
}

bool CContainerUI::IsScrollBarShown(const CScrollBarUI* bar) const
{
    return bar != NULL && bar->IsVisible();
}

CUIRect CContainerUI::GetInnerRect() const
{
    const CUIRect inset = GetInset();
    CUIRect inner(m_itemRect.left + inset.left, m_itemRect.top + inset.top, m_itemRect.right - inset.right,
                  m_itemRect.bottom - inset.bottom);
    if (IsScrollBarShown(m_vScrollBar))
        inner.right -= m_vScrollBar->GetFixedWidth();
    if (IsScrollBarShown(m_hScrollBar))
        inner.bottom -= m_hScrollBar->GetFixedHeight();
    return inner;
}

// ---- visibility, enabling, tree ----

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    const bool attaching = m_manager == NULL && manager != NULL;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (m_ownsChildren) {
            child->SetManager(manager, this, init);
        } else if (manager != NULL) {
            manager->KeepLooseControl(child, this);
            child->SetManager(manager, this, init);
        } else if (m_manager != NULL && m_manager->IsLooseControlHeldBy(child, this)) {
            // Without a manager this box cannot tell whether another's child is alive when it
            // lets go of it, or is deleted: the child does not point at it meanwhile. One its
            // owner deleted already, or that another box holds now, is left alone.
            child->SetManager(NULL, NULL, init);
        }
    }
    if (m_vScrollBar != NULL)
        m_vScrollBar->SetManager(manager, this, init);
    if (m_hScrollBar != NULL)
        m_hScrollBar->SetManager(manager, this, init);
    CControlUI::SetManager(manager, parent, init);

    // A bar style named before the container had a manager could not be looked up then;
    // it was applied as a plain attribute list, and the named style follows now.
    if (attaching) {
        if (m_vScrollBar != NULL && !m_vScrollBarStyle.IsEmpty() && manager->GetStyle(m_vScrollBarStyle) != NULL)
            ApplyScrollBarStyle(m_vScrollBar, m_vScrollBarStyle);
        if (m_hScrollBar != NULL && !m_hScrollBarStyle.IsEmpty() && manager->GetStyle(m_hScrollBarStyle) != NULL)
            ApplyScrollBarStyle(m_hScrollBar, m_hScrollBarStyle);
    }
}

void CContainerUI::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    if (SurvivesCall([&] { CControlUI::SetVisible(visible); }))
        PassVisibilityToChildren();
}

void CContainerUI::SetInternalVisible(bool visible)
{
    if (SurvivesCall([&] { CControlUI::SetInternalVisible(visible); }))
        PassVisibilityToChildren();
}

void CContainerUI::PassVisibilityToChildren()
{
    // A child hidden gives up the focus, whose listeners may remove children (deleted, or
    // only let go by a box that does not own them), add or move some, or remove this
    // container with them. When the children are not as the walk left them (the child just
    // passed is not where it was, or the count changed), some may have moved up past it: the
    // walk starts again. A child passed the same visibility again changes nothing and calls
    // nobody, and a child added to a hidden box comes hidden and cannot take the focus: only
    // a child that still showed wakes the listeners, once, so the walk ends whatever they do.
    for (int i = 0; i < m_items.GetSize(); ++i) {
        const CControlWatch watch(m_manager);
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        const int count = m_items.GetSize();
        child->SetInternalVisible(IsVisible());
        if (!watch.IsAlive(this))
            return;
        if (m_items.GetSize() != count || m_items[i] != child)
            i = -1;
    }
}

void CContainerUI::SetEnabled(bool enable)
{
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    for (int i = 0; i < m_items.GetSize(); ++i)
        static_cast<CControlUI*>(m_items[i])->SetEnabled(enable);
    InvalidateSelf();
}

void CContainerUI::SetMouseEnabled(bool enable)
{
    if (m_vScrollBar != NULL)
        m_vScrollBar->SetMouseEnabled(enable);
    if (m_hScrollBar != NULL)
        m_hScrollBar->SetMouseEnabled(enable);
    m_mouseEnabled = enable;
}

void CContainerUI::Move(SIZE offset, bool needInvalidate)
{
    CControlUI::Move(offset, needInvalidate);
    if (IsScrollBarShown(m_vScrollBar))
        m_vScrollBar->Move(offset, false);
    if (IsScrollBarShown(m_hScrollBar))
        m_hScrollBar->Move(offset, false);
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (child->IsVisible())
            child->Move(offset, false);
    }
}

CUIRect CContainerUI::GetContentRect() const
{
    const CUIRect inset = GetInset();
    CUIRect content(m_itemRect.left + inset.left, m_itemRect.top + inset.top, m_itemRect.right - inset.right,
                    m_itemRect.bottom - inset.bottom);
    if (IsScrollBarShown(m_vScrollBar)) {
        content.top -= m_vScrollBar->GetScrollPos();
        content.bottom -= m_vScrollBar->GetScrollPos();
        content.bottom += m_vScrollBar->GetScrollRange();
        content.right -= m_vScrollBar->GetFixedWidth();
    }
    if (IsScrollBarShown(m_hScrollBar)) {
        content.left -= m_hScrollBar->GetScrollPos();
        content.right -= m_hScrollBar->GetScrollPos();
        content.right += m_hScrollBar->GetScrollRange();
        content.bottom -= m_hScrollBar->GetFixedHeight();
    }
    return content;
}

// ---- placement ----

void CContainerUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    const CUIRect viewport = GetInnerRect();
    if (m_items.IsEmpty()) {
        UpdateScrollBars(viewport, 0, 0);
        return;
    }

    // Children stack over the whole scrollable area, shifted by the scroll position.
    CUIRect area = viewport;
    if (IsScrollBarShown(m_vScrollBar)) {
        area.top -= m_vScrollBar->GetScrollPos();
        area.bottom += m_vScrollBar->GetScrollRange() - m_vScrollBar->GetScrollPos();
    }
    if (IsScrollBarShown(m_hScrollBar)) {
        area.left -= m_hScrollBar->GetScrollPos();
        area.right += m_hScrollBar->GetScrollRange() - m_hScrollBar->GetScrollPos();
    }

    // The content size is what the children ask for in the visible area alone, so that
    // the range it gives does not feed back into itself.
    int cxNeeded = 0;
    int cyNeeded = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloatChild(i);
            continue;
        }
        const int minWidth = child->GetMinWidth(), maxWidth = child->GetMaxWidth();
        const int minHeight = child->GetMinHeight(), maxHeight = child->GetMaxHeight();
        const int width = ClampToLimits(area.GetWidth(), minWidth, maxWidth);
        const int height = ClampToLimits(area.GetHeight(), minHeight, maxHeight);
        child->SetPos(CUIRect(area.left, area.top, area.left + width, area.top + height), false);
        const int cx = ClampToLimits(viewport.GetWidth(), minWidth, maxWidth);
        const int cy = ClampToLimits(viewport.GetHeight(), minHeight, maxHeight);
        if (cx > cxNeeded)
            cxNeeded = cx;
        if (cy > cyNeeded)
            cyNeeded = cy;
    }
    UpdateScrollBars(viewport, cxNeeded, cyNeeded);
}

void CContainerUI::PlaceFloatChild(int index, bool needInvalidate)
{
    CControlUI* child = GetChildAt(index);
    if (child == NULL || !child->IsVisible() || !child->IsFloat())
        return;

    const CUIRect& parent = m_itemRect;
    const int width = parent.GetWidth(), height = parent.GetHeight();
    const CUISize xy = child->GetFloatPosition();
    const int w = child->GetFixedWidth(), h = child->GetFixedHeight();
    const UINT align = child->GetFloatAlign();
    CUIRect rc;
    if (align != 0) {
        const int left = (align & kFloatAlignCenter) ? (width - w) / 2 : (align & kFloatAlignRight) ? width - w : xy.cx;
        const int top = (align & kFloatAlignVCenter)  ? (height - h) / 2
                        : (align & kFloatAlignBottom) ? height - h
                                                      : xy.cy;
        rc = CUIRect(parent.left + left, parent.top + top, parent.left + left + w, parent.top + top + h);
    } else {
        const FloatPercent percent = child->GetFloatPercent();
        rc.left = parent.left + (LONG)(width * percent.left) + xy.cx;
        rc.top = parent.top + (LONG)(height * percent.top) + xy.cy;
        rc.right = parent.left + (LONG)(width * percent.right) + xy.cx + w;
        rc.bottom = parent.top + (LONG)(height * percent.bottom) + xy.cy + h;
    }
    child->SetPos(rc, needInvalidate);
}

void CContainerUI::UpdateScrollBars(RECT inner, int cxNeeded, int cyNeeded)
{
    // When a bar appears, disappears or changes range, the children were placed for the
    // old state: they are placed once more, and that pass settles both bars with fresh
    // numbers, so nothing of this (now stale) pass may follow it.
    const CUIRect rc(inner);
    bool relayout = false;
    CScrollBarUI* bars[2] = {m_hScrollBar, m_vScrollBar};
    for (int axis = 0; axis < 2 && !relayout; ++axis) {
        CScrollBarUI* bar = bars[axis];
        if (bar == NULL)
            continue;
        const bool horizontal = axis == 0;
        const int excess = horizontal ? cxNeeded - rc.GetWidth() : cyNeeded - rc.GetHeight();
        const bool shown = bar->IsVisible();
        if (!shown && excess > 0) {
            bar->SetVisible(true);
            bar->SetScrollRange(excess);
            bar->SetScrollPos(0);
            relayout = true;
        } else if (shown && excess > 0) {
            const CUIRect barRect = horizontal
                                        ? CUIRect(rc.left, rc.bottom, rc.right, rc.bottom + bar->GetFixedHeight())
                                        : CUIRect(rc.right, rc.top, rc.right + bar->GetFixedWidth(), rc.bottom);
            bar->SetPos(barRect, true);
            if (bar->GetScrollRange() != excess) {
                bar->SetScrollRange(excess);
                relayout = true;
            }
        } else if (shown) {
            bar->SetVisible(false);
            bar->SetScrollPos(0);
            bar->SetScrollRange(0);
            relayout = true;
        }
    }
    if (relayout && m_relayoutDepth < kMaxRelayoutDepth) {
        ++m_relayoutDepth;
        SetPos(m_itemRect, true);
        --m_relayoutDepth;
    }
}

// ---- scrolling ----

CUISize CContainerUI::GetScrollPos() const
{
    CUISize pos;
    if (IsScrollBarShown(m_vScrollBar))
        pos.cy = m_vScrollBar->GetScrollPos();
    if (IsScrollBarShown(m_hScrollBar))
        pos.cx = m_hScrollBar->GetScrollPos();
    return pos;
}

CUISize CContainerUI::GetScrollRange() const
{
    CUISize range;
    if (IsScrollBarShown(m_vScrollBar))
        range.cy = m_vScrollBar->GetScrollRange();
    if (IsScrollBarShown(m_hScrollBar))
        range.cx = m_hScrollBar->GetScrollRange();
    return range;
}

void CContainerUI::SetScrollPos(SIZE position, bool notify)
{
    int dx = 0, dy = 0;
    if (IsScrollBarShown(m_vScrollBar)) {
        const int old = m_vScrollBar->GetScrollPos();
        m_vScrollBar->SetScrollPos(position.cy);
        dy = m_vScrollBar->GetScrollPos() - old;
    }
    if (IsScrollBarShown(m_hScrollBar)) {
        const int old = m_hScrollBar->GetScrollPos();
        m_hScrollBar->SetScrollPos(position.cx);
        dx = m_hScrollBar->GetScrollPos() - old;
    }
    if (dx == 0 && dy == 0)
        return;

    // One invalidation of the container covers every child it clips, so the children
    // move without each asking for its own repaint.
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible() || child->IsFloat())
            continue;
        CUIRect rc = child->GetPos();
        rc.Offset(-dx, -dy);
        child->SetPos(rc, false);
    }
    InvalidateSelf();

    if (notify && m_vScrollBar != NULL && m_manager != NULL) {
        // The line size is never 0 or less (the bar refuses such values).
        const int line = m_vScrollBar->GetLineSize();
        m_manager->RaiseNotify(this, L"scroll", (WPARAM)((m_vScrollBar->GetScrollPos() + line) / line), 0);
    }
}

int CContainerUI::GetVerticalLineStep() const
{
    const int step = GetScrollStepSize();
    if (step != 0)
        return step;
    if (m_manager == NULL)
        return 8;
    return m_manager->GetDefaultFontInfo()->metrics.tmHeight + 8;
}

int CContainerUI::ClampToLimits(int size, int minimum, int maximum)
{
    if (size < minimum)
        size = minimum;
    if (size > maximum)
        size = maximum;
    return size;
}

void CContainerUI::ScrollBy(int dx, int dy)
{
    const CUISize pos = GetScrollPos();
    SetScrollPos(CUISize(pos.cx + dx, pos.cy + dy));
}

int CContainerUI::GetPageWidth() const
{
    const CUIRect inset = GetInset();
    int page = m_itemRect.GetWidth() - inset.left - inset.right;
    if (IsScrollBarShown(m_vScrollBar))
        page -= m_vScrollBar->GetFixedWidth();
    return page;
}

int CContainerUI::GetPageHeight() const
{
    const CUIRect inset = GetInset();
    int page = m_itemRect.GetHeight() - inset.top - inset.bottom;
    if (IsScrollBarShown(m_hScrollBar))
        page -= m_hScrollBar->GetFixedHeight();
    return page;
}

int CContainerUI::GetHorizontalLineStep() const
{
    const int step = GetScrollStepSize();
    return step != 0 ? step : 8;
}

void CContainerUI::ScrollLineUp()
{
    ScrollBy(0, -GetVerticalLineStep());
}

void CContainerUI::ScrollLineDown()
{
    ScrollBy(0, GetVerticalLineStep());
}

void CContainerUI::ScrollPageUp()
{
    ScrollBy(0, -GetPageHeight());
}

void CContainerUI::ScrollPageDown()
{
    ScrollBy(0, GetPageHeight());
}

void CContainerUI::ScrollToTop()
{
    SetScrollPos(CUISize(GetScrollPos().cx, 0));
}

void CContainerUI::ScrollToBottom()
{
    SetScrollPos(CUISize(GetScrollPos().cx, GetScrollRange().cy));
}

void CContainerUI::ScrollLineLeft()
{
    ScrollBy(-GetHorizontalLineStep(), 0);
}

void CContainerUI::ScrollLineRight()
{
    ScrollBy(GetHorizontalLineStep(), 0);
}

void CContainerUI::ScrollPageLeft()
{
    ScrollBy(-GetPageWidth(), 0);
}

void CContainerUI::ScrollPageRight()
{
    ScrollBy(GetPageWidth(), 0);
}

void CContainerUI::ScrollToLeftEdge()
{
    SetScrollPos(CUISize(0, GetScrollPos().cy));
}

void CContainerUI::ScrollToRightEdge()
{
    SetScrollPos(CUISize(GetScrollRange().cx, GetScrollPos().cy));
}

void CContainerUI::EnableScrollBars(bool vertical, bool horizontal)
{
    if (!vertical && m_vScrollBar != NULL) {
        delete m_vScrollBar;
        m_vScrollBar = NULL;
    } else if (vertical && m_vScrollBar == NULL) {
        m_vScrollBar = new CScrollBarUI;
        m_vScrollBar->SetOwner(this);
        m_vScrollBar->SetManager(m_manager, NULL, false);
        if (m_manager != NULL) {
            const wchar_t* style = m_manager->GetStyle(L"VScrollBar");
            if (style != NULL)
                m_vScrollBar->ApplyAttributeList(style);
        }
    }
    if (!horizontal && m_hScrollBar != NULL) {
        delete m_hScrollBar;
        m_hScrollBar = NULL;
    } else if (horizontal && m_hScrollBar == NULL) {
        m_hScrollBar = new CScrollBarUI;
        m_hScrollBar->SetHorizontal(true);
        m_hScrollBar->SetOwner(this);
        m_hScrollBar->SetManager(m_manager, NULL, false);
        if (m_manager != NULL) {
            const wchar_t* style = m_manager->GetStyle(L"HScrollBar");
            if (style != NULL)
                m_hScrollBar->ApplyAttributeList(style);
        }
    }
    RequestLayout();
}

void CContainerUI::ApplyScrollBarStyle(CScrollBarUI* bar, const CUIString& style)
{
    const wchar_t* list = m_manager != NULL ? m_manager->GetStyle(style) : NULL;
    bar->ApplyAttributeList(list != NULL ? list : style.GetData());
}

// ---- searches and events ----

CControlUI* CContainerUI::FindControl(FindControlCallback callback, void* data, UINT flags)
{
    const bool hitTest = (flags & kFindHitTest) != 0;
    if ((flags & kFindVisible) && !IsVisible())
        return NULL;
    if ((flags & kFindEnabled) && !IsEnabled())
        return NULL;
    if (hitTest && !::PtInRect(&m_itemRect, *static_cast<const POINT*>(data)))
        return NULL;
    if ((flags & kFindUpdateTest) && callback(this, data) != NULL)
        return NULL;

    const bool meFirst = (flags & kFindMeFirst) != 0;
    if (meFirst && (!hitTest || IsMouseEnabled())) {
        CControlUI* found = callback(this, data);
        if (found != NULL)
            return found;
    }
    if (!hitTest || IsMouseEnabled()) {
        if (m_vScrollBar != NULL) {
            CControlUI* found = m_vScrollBar->FindControl(callback, data, flags);
            if (found != NULL)
                return found;
        }
        if (m_hScrollBar != NULL) {
            CControlUI* found = m_hScrollBar->FindControl(callback, data, flags);
            if (found != NULL)
                return found;
        }
    }
    if (!hitTest || m_mouseChildEnabled) {
        const CUIRect inner = GetInnerRect();
        const int count = m_items.GetSize();
        const bool fromLast = (flags & kFindLastChildFirst) != 0;
        const bool heldOnly = (flags & kFindHeldOnly) != 0 && !m_ownsChildren;
        for (int n = 0; n < count; ++n) {
            CControlUI* child = static_cast<CControlUI*>(m_items[fromLast ? count - 1 - n : n]);
            if (heldOnly && (m_manager == NULL || !m_manager->IsLooseControlHeldBy(child, this)))
                continue;
            CControlUI* found = child->FindControl(callback, data, flags);
            if (found == NULL)
                continue;
            if (!hitTest)
                return found;
            // A non-float child is hit only inside the inner rectangle: the inset and the
            // bars are not its to take, even where it is placed under them.
            if (child->IsFloat() || found->IsFloat() || ::PtInRect(&inner, *static_cast<const POINT*>(data)))
                return found;
        }
    }
    if (meFirst || (hitTest && !IsMouseEnabled()))
        return NULL;
    return callback(this, data);
}

int CContainerUI::FindSelectableItem(int start, bool forward) const
{
    const int count = m_items.GetSize();
    if (count == 0)
        return -1;
    if (start < 0)
        start = 0;
    if (start > count - 1)
        start = count - 1;
    if (forward) {
        for (int i = start; i < count; ++i) {
            CControlUI* child = static_cast<CControlUI*>(m_items[i]);
            if (child->GetInterface(L"ListItem") != NULL && child->IsVisible() && child->IsEnabled())
                return i;
        }
        return -1;
    }
    for (int i = start; i >= 0; --i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (child->GetInterface(L"ListItem") != NULL && child->IsVisible() && child->IsEnabled())
            return i;
    }
    return FindSelectableItem(0, true);
}

void CContainerUI::HandleEvent(UIEvent& event)
{
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CControlUI::HandleEvent(event);
        return;
    }
    if (event.type == UIEventType::SetFocus) {
        m_focused = true;
        return;
    }
    if (event.type == UIEventType::KillFocus) {
        m_focused = false;
        return;
    }

    typedef void (CContainerUI::*ScrollAction)();
    static const ScrollAction kVertical[] = {&CContainerUI::ScrollLineUp, &CContainerUI::ScrollLineDown,
                                             &CContainerUI::ScrollPageUp, &CContainerUI::ScrollPageDown,
                                             &CContainerUI::ScrollToTop,  &CContainerUI::ScrollToBottom};
    static const ScrollAction kHorizontal[] = {&CContainerUI::ScrollLineLeft,   &CContainerUI::ScrollLineRight,
                                               &CContainerUI::ScrollPageLeft,   &CContainerUI::ScrollPageRight,
                                               &CContainerUI::ScrollToLeftEdge, &CContainerUI::ScrollToRightEdge};
    // Which of the six scroll actions (line back and forward, page back and forward, to
    // either end) the key or wheel turn asks for; the vertical bar takes it first.
    int action = -1;
    if (event.type == UIEventType::ScrollWheel) {
        const WORD direction = LOWORD(event.wParam);
        action = direction == 0 ? 0 : direction == 1 ? 1 : -1;
    } else if (event.type == UIEventType::KeyDown) {
        static const WORD kKeys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
        for (int i = 0; i < 6; ++i) {
            if (event.key == kKeys[i])
                action = i;
        }
    }
    if (action >= 0) {
        if (m_vScrollBar != NULL && m_vScrollBar->IsVisible() && m_vScrollBar->IsEnabled()) {
            (this->*kVertical[action])();
            return;
        }
        if (m_hScrollBar != NULL && m_hScrollBar->IsVisible() && m_hScrollBar->IsEnabled()) {
            (this->*kHorizontal[action])();
            return;
        }
    }
    CControlUI::HandleEvent(event);
}

void CContainerUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"inset") == 0) {
        int values[4] = {m_inset.left, m_inset.top, m_inset.right, m_inset.bottom};
        ParseAttributeInts(value, values, 4);
        SetInset(CUIRect(values[0], values[1], values[2], values[3]));
    } else if (_wcsicmp(name, L"mousechild") == 0) {
        SetMouseChildEnabled(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"vscrollbar") == 0) {
        EnableScrollBars(ParseAttributeBool(value), m_hScrollBar != NULL);
    } else if (_wcsicmp(name, L"hscrollbar") == 0) {
        EnableScrollBars(m_vScrollBar != NULL, ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"vscrollbarstyle") == 0) {
        m_vScrollBarStyle = value;
        EnableScrollBars(true, m_hScrollBar != NULL);
        ApplyScrollBarStyle(m_vScrollBar, m_vScrollBarStyle);
    } else if (_wcsicmp(name, L"hscrollbarstyle") == 0) {
        m_hScrollBarStyle = value;
        EnableScrollBars(m_vScrollBar != NULL, true);
        ApplyScrollBarStyle(m_hScrollBar, m_hScrollBarStyle);
    } else if (_wcsicmp(name, L"childpadding") == 0) {
        SetChildPadding(ParseAttributeInt(value));
    } else if (wcscmp(name, L"childalign") == 0) {
        if (wcscmp(value, L"left") == 0)
            m_childAlign = kChildAlignLeft;
        else if (wcscmp(value, L"center") == 0)
            m_childAlign = kChildAlignCenter;
        else if (wcscmp(value, L"right") == 0)
            m_childAlign = kChildAlignRight;
    } else if (wcscmp(name, L"childvalign") == 0) {
        if (wcscmp(value, L"top") == 0)
            m_childVAlign = kChildVAlignTop;
        else if (wcscmp(value, L"vcenter") == 0)
            m_childVAlign = kChildVAlignCenter;
        else if (wcscmp(value, L"bottom") == 0)
            m_childVAlign = kChildVAlignBottom;
    } else if (_wcsicmp(name, L"scrollstepsize") == 0) {
        SetScrollStepSize(ParseAttributeInt(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

// ---- painting ----

void CContainerUI::PaintControl(HDC dc, const RECT& dirty)
{
    RECT paint;
    if (!::IntersectRect(&paint, &dirty, &m_itemRect))
        return;
    CUIClip outerClip;
    CUIClip::ClipToRect(dc, paint, outerClip);
    CControlUI::PaintControl(dc, dirty);

    if (!m_items.IsEmpty()) {
        const CUIRect inner = GetInnerRect();
        RECT innerPaint;
        if (::IntersectRect(&innerPaint, &dirty, &inner)) {
            CUIClip innerClip;
            CUIClip::ClipToRect(dc, innerPaint, innerClip);
            for (int i = 0; i < m_items.GetSize(); ++i) {
                CControlUI* child = static_cast<CControlUI*>(m_items[i]);
                if (!child->IsVisible() || !RectsMeet(child->GetPos(), dirty))
                    continue;
                if (child->IsFloat()) {
                    if (!RectsMeet(child->GetPos(), m_itemRect))
                        continue;
                    CUIClip::SelectSavedClip(dc, innerClip);
                    child->PaintControl(dc, dirty);
                    CUIClip::ReselectClip(dc, innerClip);
                } else if (RectsMeet(child->GetPos(), inner)) {
                    child->PaintControl(dc, dirty);
                }
            }
        } else {
            for (int i = 0; i < m_items.GetSize(); ++i) {
                CControlUI* child = static_cast<CControlUI*>(m_items[i]);
                if (child->IsVisible() && child->IsFloat() && RectsMeet(child->GetPos(), dirty) &&
                    RectsMeet(child->GetPos(), m_itemRect))
                    child->PaintControl(dc, dirty);
            }
        }
    }

    if (IsScrollBarShown(m_vScrollBar) && RectsMeet(m_vScrollBar->GetPos(), dirty))
        m_vScrollBar->PaintControl(dc, dirty);
    if (IsScrollBarShown(m_hScrollBar) && RectsMeet(m_hScrollBar->GetPos(), dirty))
        m_hScrollBar->PaintControl(dc, dirty);
}

}  // namespace SkinUI
