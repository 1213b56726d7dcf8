// Row selection, repaint and background shared by the list row classes.
#include "ListItemCore.h"

#include "ContainerUI.h"
#include "ControlUI.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"
#include "UIRender.h"

namespace SkinUI {

// The index stays -1 and the owner null until the list assigns them.
CListItemCore::CListItemCore(CControlUI* host)
    : m_host(host), m_index(-1), m_selected(false), m_state(0), m_owner(NULL), m_list(NULL)
{
}

void CListItemCore::SetOwner(CControlUI* owner)
{
    // Both interfaces come from the same control. m_list stays null when the owner answers
    // "IListOwner" but not "IList".
    m_owner = owner != NULL ? static_cast<IListOwnerUI*>(owner->GetInterface(L"IListOwner")) : NULL;
    m_list = owner != NULL ? static_cast<IListUI*>(owner->GetInterface(L"IList")) : NULL;
}

void CListItemCore::SetHot(bool hot)
{
    // Repaints only when the hot bit actually changes.
    const UINT state = hot ? (m_state | kListItemHot) : (m_state & ~kListItemHot);
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
}

bool CListItemCore::Select(bool select)
{
    // A disabled row refuses and returns false; an unchanged selection still returns true.
    if (!m_host->IsEnabled())
        return false;
    // In a multiple selection a click on a selected row drops every other row first.
    if (m_owner != NULL && m_selected)
        m_owner->UnSelectItem(m_index, true);
    if (select == m_selected)
        return true;
    // The state and repaint come before the owner hears of it, so the row already shows as
    // selected.
    m_selected = select;
    Invalidate();
    // Last: the owner's listeners may remove this row, so nothing of it is read after.
    if (select && m_owner != NULL)
        m_owner->SelectItem(m_index, false);
    return true;
}

bool CListItemCore::SelectMulti(bool select)
{
    if (!m_host->IsEnabled())
        return false;
    if (select == m_selected)
        return true;
    m_selected = select;
    Invalidate();
    // Only selecting is reported; a deselect here changes only the row's own flag.
    if (select && m_owner != NULL)
        m_owner->SelectMultiItem(m_index, false);
    return true;
}

void CListItemCore::AfterVisibilityChange()
{
    // Acts only on a row that is now hidden and was selected. SelectItem(-1) asks the owner to
    // select nothing.
    if (m_host->IsVisible() || !m_selected)
        return;
    m_selected = false;
    if (m_owner != NULL)
        m_owner->SelectItem(-1, false);
}

bool CListItemCore::HandleSelectingPress(const UIEvent& event)
{
    const bool right = event.type == UIEventType::RButtonDown;
    if (event.type != UIEventType::ButtonDown && !right)
        return false;
    // Without an owner, or when the owner disallows it, a right press is left unhandled (false).
    if (right && (m_owner == NULL || !m_owner->GetListInfo()->rightButtonSelects))
        return false;
    // A press on a disabled row is still taken (true) without changing the selection.
    if (m_host->IsEnabled()) {
        if ((event.keyState & MK_CONTROL) == 0) {
            Select(true);
        } else if (!m_selected) {
            SelectMulti(true);
        } else if (SelectMulti(false) && m_owner != NULL) {
            // A multiple selection forgets the row too (a single one keeps its entry).
            m_owner->UnSelectItem(m_index, false);
        }
    }
    return true;
}

bool CListItemCore::ForwardToOwner(UIEvent& event)
{
    // False when the host takes the mouse itself, the event is not a mouse event or there is no
    // owner.
    if (m_host->IsMouseEnabled() || !IsMouseEvent(event.type) || m_owner == NULL)
        return false;
    m_owner->HandleItemEvent(event);
    return true;
}

void CListItemCore::Invalidate()
{
    CControlUI* parent = m_host->GetParent();
    CPaintManagerUI* manager = m_host->GetManager();
    // A row without a parent cannot be clipped, so it invalidates itself whole.
    if (parent == NULL) {
        m_host->InvalidateSelf();
        return;
    }
    if (!m_host->IsVisible() || manager == NULL)
        return;
    // The shown area is the parent's rectangle less its inset and any visible scroll bar. With a
    // 200-wide parent and a 16-pixel vertical bar, a row spanning 0 to 200 repaints only 0 to 184.
    CUIRect shown = parent->GetPos();
    CContainerUI* container = static_cast<CContainerUI*>(parent->GetInterface(L"Container"));
    if (container != NULL) {
        const CUIRect inset = container->GetInset();
        shown.left += inset.left;
        shown.top += inset.top;
        shown.right -= inset.right;
        shown.bottom -= inset.bottom;
        CScrollBarUI* vertical = container->GetVScrollBar();
        if (vertical != NULL && vertical->IsVisible())
            shown.right -= vertical->GetFixedWidth();
        CScrollBarUI* horizontal = container->GetHScrollBar();
        if (horizontal != NULL && horizontal->IsVisible())
            shown.bottom -= horizontal->GetFixedHeight();
    }
    RECT rc;
    const CUIRect& own = m_host->GetPos();
    if (!::IntersectRect(&rc, &own, &shown))
        return;
    // Each further ancestor clips the area again; an empty intersection at any level means nothing
    // shows and nothing is invalidated.
    for (CControlUI* ancestor = parent->GetParent(); ancestor != NULL; ancestor = ancestor->GetParent()) {
        const CUIRect& ancestorRect = ancestor->GetPos();
        if (!::IntersectRect(&rc, &rc, &ancestorRect))
            return;
    }
    manager->InvalidateArea(rc);
}

DWORD CListItemCore::GetTextColor() const
{
    // The owner must be set, since it is read without a check. Later tests win, so disabled beats
    // selected, selected beats hot and hot beats normal.
    const ListInfo* info = m_owner->GetListInfo();
    DWORD color = info->textColor;
    if (IsHot())
        color = info->hotTextColor;
    if (m_selected)
        color = info->selectedTextColor;
    if (!m_host->IsEnabled())
        color = info->disabledTextColor;
    return color;
}

void CListItemCore::DrawItemBk(HDC dc, const RECT& rect, const RECT& paint)
{
    if (m_owner == NULL)
        return;
    const ListInfo* info = m_owner->GetListInfo();
    CPaintManagerUI* manager = m_host->GetManager();
    const bool enabled = m_host->IsEnabled();
    // With alternate backgrounds on, odd rows (index 1, 3, …) start with no fill instead of
    // bkColor.
    const bool oddAlternate = info->alternateBk && (m_index % 2) != 0;

    DWORD color = oddAlternate ? 0 : info->bkColor;
    if (IsHot())
        color = info->hotBkColor;
    if (m_selected)
        color = info->selectedBkColor;
    if (!enabled)
        color = info->disabledBkColor;
    // The colour chosen by the same precedence as the text is filled only when it is not 0.
    if (color != 0)
        CUIRender::FillRectArgb(dc, rect, m_host->AdjustColor(color));

    // The state images are tried as disabled, selected, then hot. The first one that draws ends
    // the background, so no own image or lines follow.
    const CUIString* stateImages[3] = {!enabled ? &info->disabledImage : NULL, m_selected ? &info->selectedImage : NULL,
                                       IsHot() ? &info->hotImage : NULL};
    for (const CUIString* image : stateImages) {
        if (image != NULL && !image->IsEmpty() && CUIRender::DrawImageSpec(dc, manager, rect, paint, *image))
            return;
    }

    // The row's own image is drawn except on odd alternate rows. Only a row without one gets the
    // list's image, and drawing that also ends the background before the lines.
    const CUIString& ownImage = m_host->GetBkImage();
    if (!ownImage.IsEmpty()) {
        if (!oddAlternate)
            CUIRender::DrawImageSpec(dc, manager, rect, paint, ownImage);
    } else if (!info->bkImage.IsEmpty() && CUIRender::DrawImageSpec(dc, manager, rect, paint, info->bkImage)) {
        return;
    }

    if (info->lineColor == 0)
        return;
    const DWORD line = m_host->AdjustColor(info->lineColor);
    if (info->showRowLine) {
        // The row line is the bottom pixel row of the rectangle.
        const CUIRect points(rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
        CUIRender::StrokeLine(dc, points, 1, line);
    }
    if (info->showColumnLine) {
        for (int i = 0; i < info->columnCount; ++i) {
            // Column lines sit on the last pixel of each column rectangle in ListInfo, over the
            // row's full height.
            const LONG x = info->columns[i].right - 1;
            CUIRender::StrokeLine(dc, CUIRect(x, rect.top, x, rect.bottom), 1, line);
        }
    }
}

}  // namespace SkinUI
