// Menu items: attributes, measuring, painting, and the events that open sub-menus and
// pick leaves.
#include "MenuElementUI.h"

#include <stdlib.h>
#include <wchar.h>

#include <new>

#include "AttributeValues.h"
#include "MenuObserver.h"
#include "MenuRecords.h"
#include "MenuUI.h"
#include "MenuWnd.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// Width and height in skin units, set by the constructor as the starting fixed size; MeasureSize
// scales them to device pixels and uses them as the minimum width and the height.
const int kDefaultItemWidth = 150;
// The "linetype" attribute compares the current fixed height with this value to tell a height left
// at its default from one the markup set, so an explicit height of exactly 30 is also replaced by
// the separator height.
const int kDefaultItemHeight = 30;
const int kSeparatorHeight = 6;
const DWORD kDefaultLineColor = 0xFFBCBFC4;

}  // namespace

// While an item's sub-menu is open its sub-items are visible, but they live in the
// sub-menu's window: the item's own layout and hit tests must not see them.
class CMenuElementUI::SubItemsOutOfLayout
{
public:
    // Clears m_visible directly rather than calling SetVisible, so hiding triggers no invalidation
    // or new layout. Only sub-items that were visible are recorded, so ones already hidden stay
    // hidden when the guard ends.
    explicit SubItemsOutOfLayout(CMenuElementUI* item) : m_item(item), m_hidden()
    {
        for (int i = 0; i < m_item->m_items.GetSize(); ++i) {
            CControlUI* child = static_cast<CControlUI*>(m_item->m_items[i]);
            // Children that do not answer "MenuElement" (labels, icons and the like) stay part of
            // the layout.
            CMenuElementUI* sub = static_cast<CMenuElementUI*>(child->GetInterface(L"MenuElement"));
            if (sub != NULL && sub->m_visible) {
                sub->m_visible = false;
                m_hidden.Add(sub);
            }
        }
    }
    // Restores exactly the items the constructor hid, when the guard leaves scope, including on an
    // early return from the wrapped call.
    ~SubItemsOutOfLayout()
    {
        for (int i = 0; i < m_hidden.GetSize(); ++i)
            static_cast<CMenuElementUI*>(m_hidden[i])->m_visible = true;
    }

private:
    CMenuElementUI* m_item;
    CUIPtrArray m_hidden;
};

// Defaults in skin units: a separator line inset 29 on the left and 7 on the right, a 16 by 16
// icon, and a 150 by 30 item.
CMenuElementUI::CMenuElementUI()
    : m_subMenu(NULL), m_lineType(false), m_lineColor(kDefaultLineColor), m_checkItem(false), m_expandArrow(false)
{
    m_linePadding.left = 29;
    m_linePadding.top = 0;
    m_linePadding.right = 7;
    m_linePadding.bottom = 0;
    m_iconSize.cx = 16;
    m_iconSize.cy = 16;
    m_fixedWidth = kDefaultItemWidth;
    m_fixedHeight = kDefaultItemHeight;
}

// A sub-menu still open goes first, while the sub-items it shows are alive to be taken
// back; its window object deletes itself.
CMenuElementUI::~CMenuElementUI()
{
    // The handle is checked with IsWindow because the sub-menu's window may already be gone while
    // the pointer is still set.
    CMenuWnd* subMenu = m_subMenu;
    if (subMenu != NULL && subMenu->GetHWND() != NULL && IsWindow(subMenu->GetHWND()))
        DestroyWindow(subMenu->GetHWND());
    m_subMenu = NULL;
}

CControlUI* CMenuElementUI::CreateControl()
{
    return new CMenuElementUI;
}

const wchar_t* CMenuElementUI::GetClass() const
{
    return L"MenuElementUI";
}

void* CMenuElementUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"MenuElement") == 0)
        return static_cast<CMenuElementUI*>(this);
    return CListContainerElementUI::GetInterface(name);
}

// Goes by interface, not class: any control that answers "MenuElement" counts as a sub-item.
bool CMenuElementUI::IsMenuItem(CControlUI* control)
{
    return control != NULL && control->GetInterface(L"MenuElement") != NULL;
}

CMenuUI* CMenuElementUI::GetOwnerMenu() const
{
    // The nearest ancestor answering "Menu" wins; NULL when none does.
    for (CControlUI* parent = m_parent; parent != NULL; parent = parent->GetParent()) {
        CMenuUI* menu = static_cast<CMenuUI*>(parent->GetInterface(L"Menu"));
        if (menu != NULL)
            return menu;
    }
    return NULL;
}

void CMenuElementUI::SetChecked(bool checked)
{
    // The checked state lives with CMenuWnd under this item's name, not in this object.
    CMenuWnd::SetItemCheckedByName(GetName(), checked);
}

bool CMenuElementUI::IsChecked() const
{
    return CMenuWnd::IsItemCheckedByName(GetName());
}

// ---- layout ----

void CMenuElementUI::SetPos(RECT rect, bool needInvalidate)
{
    SubItemsOutOfLayout outside(this);
    CListContainerElementUI::SetPos(rect, needInvalidate);
}

CControlUI* CMenuElementUI::FindControl(FindControlCallback callback, void* data, UINT flags)
{
    // Only hit tests skip the sub-items; other searches still find them under this item.
    if ((flags & kFindHitTest) == 0)
        return CListContainerElementUI::FindControl(callback, data, flags);
    SubItemsOutOfLayout outside(this);
    return CListContainerElementUI::FindControl(callback, data, flags);
}

SIZE CMenuElementUI::MeasureSize(SIZE available)
{
    SIZE base = {ScaleValue(m_fixedWidth), ScaleValue(m_fixedHeight)};
    SIZE size = {0, 0};
    // Visible non-menu children are stacked: heights add up, and the widest child sets the width.
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!child->IsVisible() || IsMenuItem(child))
            continue;
        const SIZE childSize = child->MeasureSize(available);
        size.cy += childSize.cy;
        if (childSize.cx > size.cx)
            size.cx = childSize.cx;
    }
    IListOwnerUI* owner = GetOwner();
    // With no child height to go by, the caption is measured with DT_CALCRECT instead, using the
    // owner list's font, style and padding.
    if (size.cy == 0 && owner != NULL && m_manager != NULL) {
        const ListInfo* info = owner->GetListInfo();
        const RECT padding = {ScaleValue(info->textPadding.left), ScaleValue(info->textPadding.top),
                              ScaleValue(info->textPadding.right), ScaleValue(info->textPadding.bottom)};
        // The measuring width is the larger of the base width and the available width, with 9999
        // as an upper bound on height. Example at scale 1.5: base 150 becomes 225; with 200
        // available the text gets 225 minus the horizontal padding.
        RECT text = {0, 0, base.cx > available.cx ? base.cx : available.cx, 9999};
        text.left += padding.left;
        text.right -= padding.right;
        const CUIString caption = GetText();
        const UINT style = info->textStyle | DT_CALCRECT;
        if (info->showHtml) {
            int linkCount = 0;
            CUIRender::DrawMarkupText(m_manager->GetPaintDC(), m_manager, text, caption, 0, NULL, NULL, linkCount,
                                      style);
        } else {
            CUIRender::DrawPlainText(m_manager->GetPaintDC(), m_manager, text, caption, 0, info->font, style);
        }
        size.cx = padding.left + padding.right + (text.right - text.left);
        size.cy = padding.top + padding.bottom + (text.bottom - text.top);
    }
    // A nonzero fixed height always overrides the measured height, while the width is only raised
    // to the base. Example: text measured 180 wide with base 225 gives 225.
    if (base.cy != 0)
        size.cy = base.cy;
    if (size.cx < base.cx)
        size.cx = base.cx;
    // Kept in skin units, as every fixed size is; set directly so that measuring during a
    // layout never asks for another one.
    if (m_manager != NULL) {
        // Because the result is at least the base, storing it back means the item's width does not
        // shrink on later measures (apart from rounding in ScaleBack).
        m_fixedWidth = m_manager->GetDPIScaler()->ScaleBack(size.cx);
        m_fixedHeight = m_manager->GetDPIScaler()->ScaleBack(size.cy);
    } else {
        m_fixedWidth = size.cx;
        m_fixedHeight = size.cy;
    }
    return size;
}

// ---- painting ----

void CMenuElementUI::PaintControl(HDC dc, const RECT& dirty)
{
    // m_paintRect becomes the visible part of the item; nothing is drawn when the item is outside
    // the dirty area.
    if (!IntersectRect(&m_paintRect, &dirty, &m_itemRect))
        return;
    CUIClip clip;
    CUIClip::ClipToRect(dc, m_itemRect, clip);
    // A separator draws only a 1-pixel line across its vertical middle, inset by the line padding,
    // with no background, text, icon or children. Example: an item whose top is 100 and whose
    // height is 6 gets its line at y 103.
    if (m_lineType) {
        const int y = m_itemRect.top + m_itemRect.GetHeight() / 2;
        RECT line = {m_itemRect.left + ScaleValue(m_linePadding.left), y,
                     m_itemRect.right - ScaleValue(m_linePadding.right), y};
        CUIRender::StrokeLine(dc, line, 1, m_lineColor);
        return;
    }
    DrawItemBk(dc, m_itemRect);
    DrawItemText(dc, m_itemRect);

    IListOwnerUI* owner = GetOwner();
    const int itemHeight = m_itemRect.GetHeight();
    // Both pictures are placed in device pixels here; DestModifier hands the places to the
    // image code in the skin units it scales.
    if (!m_icon.IsEmpty() && (!m_checkItem || IsChecked())) {
        const int paddingLeft = owner != NULL ? ScaleValue(owner->GetListInfo()->textPadding.left) : 0;
        const int width = ScaleValue(m_iconSize.cx);
        const int height = ScaleValue(m_iconSize.cy);
        const int left = (paddingLeft - width) / 2;
        const int top = (itemHeight - height) / 2;
        const RECT place = {left, top, left + width, top + height};
        DrawImage(dc, m_icon, DestModifier(place));
    }
    if (m_expandArrow && m_manager != NULL) {
        // The arrow image name comes from the manager's default attributes; when it is undefined
        // or fails to load, no arrow is drawn.
        const wchar_t* arrow = m_manager->GetDefaultAttributes(L"ExplandIcon");
        const ImageInfo* image = arrow != NULL ? m_manager->GetOrLoadImage(arrow) : NULL;
        if (image != NULL) {
            // The picture loaded by its own name is the skin-unit one; it is drawn at its
            // scaled size (from the scaled copy the skin ships, or stretched when none).
            const int width = ScaleValue(image->width);
            const int height = ScaleValue(image->height);
            // Right margin for the arrow. At scale 1 this is 20 / 3 = 6 pixels in from the item's
            // right edge.
            const int margin = ScaleValue(20) / 3;
            const int right = m_itemRect.GetWidth() - margin;
            const int top = (itemHeight - height) / 2;
            const RECT place = {right - width, top, right, top + height};
            DrawImage(dc, arrow, DestModifier(place));
        }
    }
    // Sub-items are skipped here: while open they are painted by the sub-menu's window.
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (child->IsVisible() && !IsMenuItem(child))
            child->PaintControl(dc, m_paintRect);
    }
}

void CMenuElementUI::DrawItemText(HDC dc, const RECT& rect)
{
    IListOwnerUI* owner = GetOwner();
    const CUIString caption = GetText();
    // Nothing is drawn for an empty caption or without an owner list and manager.
    if (caption.IsEmpty() || owner == NULL || m_manager == NULL)
        return;
    const ListInfo* info = owner->GetListInfo();
    RECT text = rect;
    text.left += ScaleValue(info->textPadding.left);
    text.top += ScaleValue(info->textPadding.top);
    text.right -= ScaleValue(info->textPadding.right);
    text.bottom -= ScaleValue(info->textPadding.bottom);
    // The caption is always drawn on one line, whatever the list's style says.
    const UINT style = info->textStyle | DT_SINGLELINE;
    const DWORD color = m_item.GetTextColor();
    if (info->showHtml) {
        int linkCount = 0;
        CUIRender::DrawMarkupText(dc, m_manager, text, caption, color, NULL, NULL, linkCount, style);
    } else {
        CUIRender::DrawPlainText(dc, m_manager, text, caption, color, info->font, style);
    }
}

// ---- attributes ----

void CMenuElementUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"icon") == 0) {
        m_icon = value;
        InvalidateSelf();
    } else if (_wcsicmp(name, L"iconsize") == 0) {
        // Prefilled with the current size, so the parsed values replace these.
        int values[2] = {m_iconSize.cx, m_iconSize.cy};
        ParseAttributeInts(value, values, 2);
        m_iconSize.cx = values[0];
        m_iconSize.cy = values[1];
    } else if (_wcsicmp(name, L"checkitem") == 0) {
        m_checkItem = ParseAttributeBool(value);
    } else if (_wcsicmp(name, L"ischeck") == 0) {
        // A state the owner already keeps outlives the markup's first value.
        if (FindMenuCheckStateNoCase(MenuObserverImpl::Instance().GetCheckMap(), GetName()) == NULL)
            SetChecked(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"linetype") == 0) {
        // Only a true value acts, and a later false does not undo it. The separator also stops
        // taking mouse input and is disabled, so HandleEvent ignores button releases on it.
        if (ParseAttributeBool(value)) {
            m_lineType = true;
            // Attribute order matters: a "height" given after "linetype" still replaces the
            // separator height.
            if (m_fixedHeight == 0 || m_fixedHeight == kDefaultItemHeight)
                m_fixedHeight = kSeparatorHeight;
            SetMouseChildEnabled(false);
            SetMouseEnabled(false);
            SetEnabled(false);
        }
    } else if (_wcsicmp(name, L"expland") == 0) {
        m_expandArrow = ParseAttributeBool(value);
    } else if (_wcsicmp(name, L"linecolor") == 0) {
        m_lineColor = ParseAttributeColor(value);
    } else if (_wcsicmp(name, L"linepadding") == 0) {
        int values[4] = {m_linePadding.left, m_linePadding.top, m_linePadding.right, m_linePadding.bottom};
        ParseAttributeInts(value, values, 4);
        m_linePadding.left = values[0];
        m_linePadding.top = values[1];
        m_linePadding.right = values[2];
        m_linePadding.bottom = values[3];
    } else if (_wcsicmp(name, L"height") == 0) {
        SetFixedHeight(ParseAttributeInt(value));
    } else {
        CListContainerElementUI::SetAttribute(name, value);
    }
}

// ---- events ----

int CMenuElementUI::ShowSubItems()
{
    // Every child answering "MenuElement" is made visible. The count also serves as the test of
    // whether this item opens a sub-menu: zero means it is a leaf.
    int count = 0;
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!IsMenuItem(child))
            continue;
        child->SetVisible(true);
        child->SetInternalVisible(true);
        ++count;
    }
    return count;
}

void CMenuElementUI::SelectInOwner(int index)
{
    IListOwnerUI* owner = GetOwner();
    // Selecting with takeFocus true moves focus to the list along with the highlight.
    if (owner != NULL)
        owner->SelectItem(index, true);
}

void CMenuElementUI::CloseSubMenusOfThisMenu()
{
    if (m_manager != NULL)
        MenuObserverImpl::Instance().Broadcast(kMenuCloseBelow, m_manager->GetPaintWindow());
}

void CMenuElementUI::OpenSubMenu()
{
    // At most one sub-menu per item. If the allocation fails, the item simply stays without one.
    if (m_subMenu != NULL)
        return;
    CMenuWnd* subMenu = new (std::nothrow) CMenuWnd;
    if (subMenu == NULL)
        return;
    // m_subMenu is set before the broadcast and the show call, so an event arriving meanwhile sees
    // the sub-menu as open.
    m_subMenu = subMenu;
    CloseSubMenusOfThisMenu();
    const POINT origin = {0, 0};
    if (!subMenu->ShowMenuAt(this, L"", origin, NULL, NULL, CMenuWnd::kAlignLeft | CMenuWnd::kAlignTop)) {
        // Nothing shows the sub-items now: they come back, and the window object that
        // never got a window goes.
        TakeBackSubItems(subMenu, subMenu->GetSubMenuBody());
        delete subMenu;
        m_subMenu = NULL;
    }
}

// Undoes what opening a sub-menu did. The sub-items are forgotten by the sub-menu's manager and
// unlinked from its body, then hidden. They are put back under this item's manager and parent, and
// given the nearest ancestor answering "IListOwner" as owner, which is NULL when there is none.
void CMenuElementUI::TakeBackSubItems(CMenuWnd* subMenu, CMenuUI* subBody)
{
    if (subBody != NULL) {
        CPaintManagerUI* subManager = subBody->GetManager();
        for (int i = 0; i < subBody->GetChildCount(); ++i) {
            if (subManager != NULL)
                subManager->ForgetControlTree(subBody->GetChildAt(i));
        }
        // The sub-menu's body never owns the items: this only unlinks them.
        subBody->RemoveAllChildren();
    }
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        if (!IsMenuItem(child))
            continue;
        child->SetVisible(false);
        child->SetInternalVisible(false);
    }
    // Back under this item's manager and parent, and this item's list as their owner.
    for (int i = 0; i < m_items.GetSize(); ++i)
        static_cast<CControlUI*>(m_items[i])->SetManager(m_manager, this, false);
    CControlUI* list = NULL;
    for (CControlUI* parent = m_parent; parent != NULL && list == NULL; parent = parent->GetParent()) {
        if (parent->GetInterface(L"IListOwner") != NULL)
            list = parent;
    }
    for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* child = static_cast<CControlUI*>(m_items[i]);
        IListItemUI* item = static_cast<IListItemUI*>(child->GetInterface(L"ListItem"));
        if (item != NULL && IsMenuItem(child))
            item->SetOwner(list);
    }
    // A newer sub-menu opened meanwhile stays recorded; only the one being taken back is cleared.
    if (m_subMenu == subMenu)
        m_subMenu = NULL;
    InvalidateItem();
}

void CMenuElementUI::Choose()
{
    // Every chosen leaf toggles its checked state, whether or not it is a check item. The record
    // below reports the new value.
    SetChecked(!IsChecked());
    MenuObserverImpl& observer = MenuObserverImpl::Instance();
    CMenuUI* menu = GetOwnerMenu();
    CMenuWnd* host = menu != NULL ? menu->GetMenuWnd() : NULL;
    CPaintManagerUI* ownerManager = observer.GetManager();
    const HWND paintWindow = m_manager != NULL ? m_manager->GetPaintWindow() : NULL;
    // A command is posted only while this menu's window exists, its host menu is not closing, and
    // an owner manager is known.
    if (paintWindow != NULL && IsWindow(paintWindow) && (host == NULL || !host->IsClosing()) && ownerManager != NULL) {
        MenuItemCommand* record = MenuItemCommand::Allocate();
        if (record != NULL) {
            // lstrcpynW truncates each string to its buffer and terminates it, so long names, user
            // data or captions arrive shortened.
            lstrcpynW(record->name, GetName(), sizeof(record->name) / sizeof(record->name[0]));
            lstrcpynW(record->userData, GetUserData(), sizeof(record->userData) / sizeof(record->userData[0]));
            lstrcpynW(record->text, GetText(), sizeof(record->text) / sizeof(record->text[0]));
            record->checked = IsChecked() ? 1 : 0;
            // Nobody else will ever see a record whose post failed.
            if (!PostMessageW(ownerManager->GetPaintWindow(), kMenuCommandMessage, reinterpret_cast<WPARAM>(record),
                              reinterpret_cast<LPARAM>(this)))
                MenuItemCommand::Free(record);
        }
    }
    // All menus close after a choice, even when no command was posted.
    observer.Broadcast(kMenuCloseAll, NULL);
}

void CMenuElementUI::HandleEvent(UIEvent& event)
{
    switch (event.type) {
    case UIEventType::MouseEnter:
        // The base handler runs first. While this item's sub-menu is already open, entering it
        // again changes nothing.
        CListContainerElementUI::HandleEvent(event);
        if (m_subMenu != NULL)
            return;
        if (ShowSubItems() > 0) {
            SelectInOwner(GetIndex());
            OpenSubMenu();
        } else {
            // For a leaf, the sub-menus of sibling items close before this item is selected.
            CloseSubMenusOfThisMenu();
            SelectInOwner(GetIndex());
        }
        return;
    case UIEventType::MouseLeave: {
        bool hasSubItems = false;
        for (int i = 0; i < m_items.GetSize() && !hasSubItems; ++i)
            hasSubItems = IsMenuItem(static_cast<CControlUI*>(m_items[i]));
        // Only leaves clear the list's selection when the mouse leaves. An item with sub-items
        // keeps its highlight, so it stays marked while its sub-menu may be open.
        if (!hasSubItems) {
            IListOwnerUI* owner = GetOwner();
            if (owner != NULL)
                owner->SelectItem(-1, false);
        }
        CListContainerElementUI::HandleEvent(event);
        return;
    }
    case UIEventType::ButtonUp: {
        // A disabled item, such as a separator, drops the release entirely without passing it to
        // the base class.
        if (!IsEnabled())
            return;
        CListContainerElementUI::HandleEvent(event);
        // A release away from the item (a window closed with the button down gets one) ends
        // the press without picking, as a button's does.
        const RECT& rect = GetPos();
        if (m_subMenu != NULL || !PtInRect(&rect, event.mousePos))
            return;
        if (ShowSubItems() > 0)
            OpenSubMenu();
        else
            Choose();
        return;
    }
    case UIEventType::KeyDown:
        // Right works even on a disabled item, while Return needs the item enabled. Right on a
        // leaf only selects it and closes sibling sub-menus; Return on a leaf chooses it.
        if (event.key == VK_RIGHT || (event.key == VK_RETURN && IsEnabled())) {
            if (m_subMenu != NULL)
                return;
            if (ShowSubItems() > 0) {
                SelectInOwner(GetIndex());
                OpenSubMenu();
            } else if (event.key == VK_RETURN) {
                Choose();
            } else {
                CloseSubMenusOfThisMenu();
                SelectInOwner(GetIndex());
            }
            return;
        }
        break;
    default:
        break;
    }
    // Keys other than those above, and the remaining event types, go to the base list item.
    CListContainerElementUI::HandleEvent(event);
}

}  // namespace SkinUI
