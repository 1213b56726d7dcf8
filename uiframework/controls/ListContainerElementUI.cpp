// The list row made of child controls.
#include "ListContainerElementUI.h"

#include "ListHeaderUI.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"
#include "UIRender.h"

namespace SkinUI {

CListContainerElementUI::CListContainerElementUI() : m_childLayoutPending(false) {}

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
    // Only a hit test inside the row needs its children in place: searches by name, class
    // or pending layout walk every row of a long list and leave them where they wait.
    if ((flags & kFindHitTest) != 0 && ::PtInRect(&m_itemRect, *static_cast<const POINT*>(data)))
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

// A plain list may hold thousands of rows of which a screenful shows: there a row keeps its
// own place at once and places its children when they are next painted, hit or asked for.
// Rows of other lists (menus, combo boxes) place them at once, as their owners expect.
bool CListContainerElementUI::DefersChildPlacement()
{
    IListOwnerUI* owner = m_item.GetOwner();
    return owner != NULL && owner->GetListType() == kListTypePlain;
}

void CListContainerElementUI::SetPos(RECT rect, bool needInvalidate)
{
    if (MoveWithoutLayout(rect, needInvalidate)) {
        if (!DefersChildPlacement())
            PlaceChildren();
        return;
    }
    m_childShift = CUISize();
    if (!DefersChildPlacement()) {
        m_childLayoutPending = false;
        CHorizontalLayoutUI::SetPos(rect, needInvalidate);
        AlignToColumns();
        return;
    }
    CControlUI::SetPos(rect, needInvalidate);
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
    if (HandleActivationEvent(event) || HandlePointerEvent(event))
        return;
    switch (event.type) {
    case UIEventType::Timer:
        CControlUI::HandleEvent(event);
        return;
    case UIEventType::ContextMenu:
        if (IsMenuNotifyEnabled()) {
            CControlUI::HandleEvent(event);
            return;
        }
        break;
    default:
        break;
    }
    PassToOwner(event);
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
