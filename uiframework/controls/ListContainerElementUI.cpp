// The list row made of child controls.
#include "ListContainerElementUI.h"

#include "ListHeaderUI.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"
#include "UIRender.h"

namespace SkinUI {

CListContainerElementUI::CListContainerElementUI() : m_item(this), m_childLayoutPending(false) {}

CListContainerElementUI::~CListContainerElementUI() {}

CControlUI* CListContainerElementUI::CreateControl()
{
    return new CListContainerElementUI;
}

const wchar_t* CListContainerElementUI::GetClass() const
{
    return L"ListContainerElementUI";
}

void* CListContainerElementUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ListItem") == 0)
        return static_cast<IListItemUI*>(this);
    if (_wcsicmp(name, L"ListContainerElement") == 0)
        return static_cast<CListContainerElementUI*>(this);
    return CHorizontalLayoutUI::GetInterface(name);
}

UINT CListContainerElementUI::GetControlFlags() const
{
    return kListItemWantsReturn;
}

bool CListContainerElementUI::Activate()
{
    if (!CHorizontalLayoutUI::Activate())
        return false;
    if (m_manager != NULL)
        m_manager->RaiseNotify(this, L"itemactivate");
    return true;
}

int CListContainerElementUI::GetIndex() const
{
    return m_item.GetIndex();
}

void CListContainerElementUI::SetIndex(int index)
{
    m_item.SetIndex(index);
}

IListOwnerUI* CListContainerElementUI::GetOwner()
{
    return m_item.GetOwner();
}

void CListContainerElementUI::SetOwner(CControlUI* owner)
{
    m_item.SetOwner(owner);
}

bool CListContainerElementUI::IsSelected() const
{
    return m_item.IsSelected();
}

bool CListContainerElementUI::Select(bool select)
{
    return m_item.Select(select);
}

bool CListContainerElementUI::SelectMulti(bool select)
{
    return m_item.SelectMulti(select);
}

bool CListContainerElementUI::IsExpanded() const
{
    return false;
}

bool CListContainerElementUI::Expand(bool)
{
    return false;
}

void CListContainerElementUI::DrawItemText(HDC, const RECT&) {}

void CListContainerElementUI::OnDeselect() {}

void CListContainerElementUI::SetVisible(bool visible)
{
    CHorizontalLayoutUI::SetVisible(visible);
    m_item.AfterVisibilityChange();
}

void CListContainerElementUI::SetEnabled(bool enable)
{
    CHorizontalLayoutUI::SetEnabled(enable);
    if (!IsEnabled())
        m_item.ClearState();
}

bool CListContainerElementUI::MoveWithoutLayout(const RECT& rect, bool needInvalidate)
{
    const int dx = rect.left - m_itemRect.left;
    const int dy = rect.top - m_itemRect.top;
    const bool sameSize =
        rect.right - rect.left == m_itemRect.GetWidth() && rect.bottom - rect.top == m_itemRect.GetHeight();
    if ((dx == 0 && dy == 0) || !sameSize || IsUpdateNeeded() || ::IsRectEmpty(&m_itemRect))
        return false;
    // A move is no change of size: the size notification is left out with the layout,
    // which also keeps the scroll of a long list from touching more of each row.
    if (needInvalidate)
        CControlUI::SetPos(rect, true);
    else
        m_itemRect = rect;
    if (!m_childLayoutPending) {
        m_childShift.cx += dx;
        m_childShift.cy += dy;
    }
    return true;
}

void CListContainerElementUI::PlaceChildren()
{
    if (m_childLayoutPending) {
        m_childLayoutPending = false;
        m_childShift = CUISize();
        CHorizontalLayoutUI::SetPos(m_itemRect, false);
        AlignToColumns();
        return;
    }
    if (m_childShift.cx == 0 && m_childShift.cy == 0)
        return;
    const CUISize shift = m_childShift;
    m_childShift = CUISize();
    CControlUI* bars[2] = {m_vScrollBar, m_hScrollBar};
    for (CControlUI* bar : bars) {
        if (bar != NULL && bar->IsVisible()) {
            CUIRect rc = bar->GetPos();
            rc.Offset(shift.cx, shift.cy);
            bar->SetPos(rc, false);
        }
    }
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible())
            continue;
        CUIRect rc = child->GetPos();
        rc.Offset(shift.cx, shift.cy);
        child->SetPos(rc, false);
    }
}

CControlUI* CListContainerElementUI::GetChildAt(int index) const
{
    const_cast<CListContainerElementUI*>(this)->PlaceChildren();
    return CHorizontalLayoutUI::GetChildAt(index);
}

CControlUI* CListContainerElementUI::FindControl(FindControlCallback callback, void* data, UINT flags)
{
    // A hit test outside the row leaves its children where they wait.
    if ((flags & kFindHitTest) == 0 || ::PtInRect(&m_itemRect, *static_cast<const POINT*>(data)))
        PlaceChildren();
    return CHorizontalLayoutUI::FindControl(callback, data, flags);
}

void CListContainerElementUI::PaintControl(HDC dc, const RECT& dirty)
{
    RECT paint;
    if (!::IntersectRect(&paint, &dirty, &m_itemRect))
        return;
    PlaceChildren();
    CHorizontalLayoutUI::PaintControl(dc, dirty);
}

void CListContainerElementUI::AlignToColumns()
{
    IListUI* list = m_item.GetList();
    if (list == NULL || list->GetListType() != kListTypePlain)
        return;
    CListHeaderUI* header = list->GetHeader();
    if (header == NULL || !header->IsVisible())
        return;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* column = header->GetChildAt(i);
        if (column == NULL)
            break;
        const CUIRect& edges = column->GetPos();
        if (edges.left == 0 && edges.right == 0)
            continue;
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        CUIRect rc = child->GetPos();
        rc.left = edges.left;
        rc.right = edges.right;
        child->SetPos(rc, false);
    }
}

// A list may hold thousands of rows of which a screenful shows: a row keeps its own place
// at once and places its children when they are next painted, hit or asked for.
void CListContainerElementUI::SetPos(RECT rect, bool needInvalidate)
{
    if (MoveWithoutLayout(rect, needInvalidate))
        return;
    CControlUI::SetPos(rect, needInvalidate);
    m_childShift = CUISize();
    m_childLayoutPending = true;
}

void CListContainerElementUI::HandleEvent(UIEvent& event)
{
    IListOwnerUI* owner = m_item.GetOwner();
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (owner != NULL)
            owner->HandleItemEvent(event);
        else
            CHorizontalLayoutUI::HandleEvent(event);
        return;
    }
    if (m_item.HandleSelectingPress(event))
        return;
    switch (event.type) {
    case UIEventType::DoubleClick:
        if (IsEnabled()) {
            Activate();
            m_item.Invalidate();
        }
        return;
    case UIEventType::KeyDown:
        if (IsEnabled() && event.key == VK_RETURN) {
            Activate();
            m_item.Invalidate();
            return;
        }
        if (IsEnabled() && event.key == VK_SPACE) {
            if (m_manager != NULL)
                m_manager->RaiseNotify(this, L"itemspacekey");
            return;
        }
        break;
    case UIEventType::ButtonUp:
        if (IsEnabled() && m_manager != NULL)
            m_manager->RaiseNotify(this, L"itemclick");
        return;
    case UIEventType::MouseMove:
        return;
    case UIEventType::MouseEnter:
        if (IsEnabled())
            m_item.SetHot(true);
        return;
    case UIEventType::MouseLeave:
        m_item.SetHot(false);
        return;
    case UIEventType::Timer:
        if (m_manager != NULL)
            m_manager->RaiseNotify(this, L"timer", event.wParam, event.lParam);
        return;
    case UIEventType::ContextMenu:
        if (IsMenuNotifyEnabled()) {
            if (m_manager != NULL)
                m_manager->RaiseNotify(this, L"menu", event.wParam, event.lParam);
            return;
        }
        break;
    default:
        break;
    }
    if (owner != NULL)
        owner->HandleItemEvent(event);
    else
        CControlUI::HandleEvent(event);
}

void CListContainerElementUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"selected") == 0)
        Select(true);
    else
        CHorizontalLayoutUI::SetAttribute(name, value);
}

void CListContainerElementUI::DrawItemBk(HDC dc, const RECT& rect)
{
    m_item.DrawItemBk(dc, rect, m_paintRect);
}

// The row background goes over the base control's own decoration and under the
// children, which the container paints after this last decoration step.
void CListContainerElementUI::PaintBorder(HDC dc)
{
    CHorizontalLayoutUI::PaintBorder(dc);
    DrawItemBk(dc, m_itemRect);
}

}  // namespace SkinUI
