// The combo's own side: selection rules, keys and wheel, the item list kept numbered, the
// attributes, and the closed look (state image and the current item's text).

#include "ComboUI.h"

#include <string.h>
#include <wchar.h>

#include "AttributeValues.h"
#include "ComboWnd.h"
#include "ControlWatch.h"
#include "NativeHostHelpers.h"
#include "PaintManagerUI.h"
#include "UIRender.h"
#include "VerticalLayoutUI.h"

namespace SkinUI {

namespace {

// Bits of m_buttonState. Captured is set on a button press and cleared on release, while disabled
// is cleared together with all the others when the combo is disabled.
const UINT kStateFocused = 0x01;
const UINT kStateDisabled = 0x04;
const UINT kStateHot = 0x08;
const UINT kStatePushed = 0x10;
const UINT kStateCaptured = 0x40;

// Null-safe: a null control, or one without the "ListItem" interface, gives null.
IListItemUI* AsListItem(CControlUI* control)
{
    return control != NULL ? static_cast<IListItemUI*>(control->GetInterface(L"ListItem")) : NULL;
}

// The ListInfo fields skins set by name.
struct ItemColorAttribute
{
    const wchar_t* name;
    // A pointer to the ListInfo member, so one loop can set any of these colours by name.
    DWORD ListInfo::*field;
};
// Each entry pairs an attribute name with the ListInfo colour it sets; itemtextcolor alone is
// routed through its setter.
const ItemColorAttribute kItemColors[] = {
    {L"itemtextcolor", &ListInfo::textColor},
    {L"itembkcolor", &ListInfo::bkColor},
    {L"itemselectedtextcolor", &ListInfo::selectedTextColor},
    {L"itemselectedbkcolor", &ListInfo::selectedBkColor},
    {L"itemhottextcolor", &ListInfo::hotTextColor},
    {L"itemhotbkcolor", &ListInfo::hotBkColor},
    {L"itemdisabledtextcolor", &ListInfo::disabledTextColor},
    {L"itemdisabledbkcolor", &ListInfo::disabledBkColor},
    {L"itemlinecolor", &ListInfo::lineColor},
};

struct ItemImageAttribute
{
    const wchar_t* name;
    CUIString ListInfo::*field;
};
const ItemImageAttribute kItemImages[] = {
    {L"itembkimage", &ListInfo::bkImage},
    {L"itemselectedimage", &ListInfo::selectedImage},
    {L"itemhotimage", &ListInfo::hotImage},
    {L"itemdisabledimage", &ListInfo::disabledImage},
};

// The edges start out as the current ones, so any edge the parser leaves unwritten keeps its
// value. The call returns false, and the rect is left alone, when no number is read.
bool ReadRect(const wchar_t* value, RECT& rect)
{
    int edges[4] = {rect.left, rect.top, rect.right, rect.bottom};
    if (ParseAttributeInts(value, edges, 4) == 0)
        return false;
    rect = CUIRect(edges[0], edges[1], edges[2], edges[3]);
    return true;
}

}  // namespace

// m_curSel -1 means that nothing is selected. The drop box size is given in skin units, with width
// 0 and height 150.
CComboUI::CComboUI()
    : m_window(NULL), m_curSel(-1), m_selectionSerial(0), m_textColor(0), m_disabledTextColor(0), m_font(-1),
      m_textStyle(DT_VCENTER | DT_SINGLELINE), m_showHtml(false), m_showShadow(false), m_dropBoxSize(0, 150),
      m_buttonState(0), m_scrollSelect(true)
{
    for (int i = 0; i < kMaxListColumns; ++i)
        SetRectEmpty(&m_listInfo.columns[i]);
    m_listInfo.columnCount = 0;
    m_listInfo.font = -1;
    m_listInfo.textStyle = DT_VCENTER;
    m_listInfo.textPadding = CUIRect();
    m_listInfo.textColor = 0xFF000000;
    m_listInfo.bkColor = 0;
    m_listInfo.alternateBk = false;
    m_listInfo.selectedTextColor = 0xFF000000;
    m_listInfo.selectedBkColor = 0xFFC1E3FF;
    m_listInfo.hotTextColor = 0xFF000000;
    m_listInfo.hotBkColor = 0xFFE9F5FF;
    m_listInfo.disabledTextColor = 0xFFCCCCCC;
    m_listInfo.disabledBkColor = 0xFFFFFFFF;
    m_listInfo.lineColor = 0;
    m_listInfo.showHtml = false;
}

CComboUI::~CComboUI()
{
    DestroyNativeWindowOf(this, m_window);
}

CControlUI* CComboUI::CreateControl()
{
    return new CComboUI;
}

const wchar_t* CComboUI::GetClass() const
{
    return L"ComboUI";
}

// "Combo" and "IListOwner" are answered here, matched without regard to case; every other name
// goes to the container.
void* CComboUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"Combo") == 0)
        return static_cast<CComboUI*>(this);
    if (_wcsicmp(name, L"IListOwner") == 0)
        return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(name);
}

UINT CComboUI::GetControlFlags() const
{
    // Only the tab-stop flag, so keyboard focus can reach the combo by tabbing.
    return kControlFlagTabStop;
}

HWND CComboUI::GetDropWindowHandle() const
{
    return m_window != NULL ? m_window->GetHWND() : NULL;
}

// Raises "predropdown" even when the pop-up is already open; only the first activation creates the
// window.
bool CComboUI::Activate()
{
    if (!CControlUI::Activate())
        return false;
    // The listeners may remove the combo itself: false once it is gone.
    const CControlWatch watch(m_manager);
    if (m_manager != NULL)
        m_manager->RaiseNotify(this, L"predropdown");
    if (!watch.IsAlive(this))
        return false;
    if (m_window == NULL) {
        CComboWnd* window = new CComboWnd;
        // m_window is set before Open runs and reset to null if Open fails, in which case the call
        // still returns true.
        m_window = window;
        if (!window->Open(this)) {
            m_window = NULL;
            return true;
        }
        InvalidateSelf();
        if (m_manager != NULL)
            m_manager->RaiseNotify(this, L"dropdown");
        if (!watch.IsAlive(this))
            return false;
    }
    return true;
}

CUIString CComboUI::GetText() const
{
    // No current item, or an index past the end, gives an empty string.
    if (m_curSel < 0 || m_curSel >= m_items.GetSize())
        return CUIString();
    return static_cast<CControlUI*>(m_items[m_curSel])->GetText();
}

void CComboUI::SetEnabled(bool enable)
{
    CContainerUI::SetEnabled(enable);
    // Clearing every bit means hot, pushed and captured do not survive into a later re-enable.
    if (!IsEnabled())
        m_buttonState = 0;
}

void CComboUI::SetPos(RECT rect, bool needInvalidate)
{
    // The same rectangle changes nothing, and an open pop-up stays open.
    if (EqualRect(&rect, &m_itemRect))
        return;
    if (m_window != NULL && IsWindow(m_window->GetHWND()))
        m_window->Close();
    // Items are laid out only inside the pop-up.
    const RECT empty = {0, 0, 0, 0};
    for (int i = 0; i < m_items.GetSize(); ++i)
        static_cast<CControlUI*>(m_items[i])->SetPos(empty, false);
    CControlUI::SetPos(rect, needInvalidate);
}

void CComboUI::Move(SIZE offset, bool needInvalidate)
{
    // Calls CControlUI rather than the container, so only the frame moves while the items keep
    // their empty rectangles.
    CControlUI::Move(offset, needInvalidate);
}

// ---- selection ----

int CComboUI::GetListType()
{
    return kListTypeCombo;
}

ListInfo* CComboUI::GetListInfo()
{
    return &m_listInfo;
}

int CComboUI::GetCurSel() const
{
    return m_curSel;
}

bool CComboUI::SelectItem(int index, bool takeFocus)
{
    // Selecting the current index again, -1 included, succeeds without raising any notification.
    if (index == m_curSel)
        return true;
    // Nothing to select: the current item stays (a failed search is no deselection).
    if (index < 0 || m_items.GetSize() == 0)
        return false;
    // From here on the old item is deselected first. If the new target then fails, nothing is
    // current afterwards.
    const int oldSel = m_curSel;
    if (m_curSel >= 0) {
        CControlUI* current = GetChildAt(m_curSel);
        if (current == NULL)
            return false;
        IListItemUI* item = AsListItem(current);
        if (item != NULL) {
            item->OnDeselect();
            item->Select(false);
        }
        m_curSel = -1;
    }
    // An index past the end selects the last item; for example, index 9 with 5 items becomes 4.
    if (index >= m_items.GetSize())
        index = m_items.GetSize() - 1;
    CControlUI* control = GetChildAt(index);
    IListItemUI* item = AsListItem(control);
    // A target that is not a list item, or that is disabled, cannot be selected.
    if (item == NULL || !control->IsEnabled())
        return false;
    m_curSel = index;
    // If focus or select listeners select again or reorder the items, the serial moves on. The
    // call then stops and reports only whether the index it chose is still current.
    const unsigned serial = ++m_selectionSerial;
    // Listeners may remove the combo itself: then no item of it is current.
    const CControlWatch watch(m_manager);
    // While the list is open the keyboard stays with the combo, so the item is not focused.
    if (takeFocus && m_window == NULL) {
        control->SetFocus();
        if (!watch.IsAlive(this))
            return false;
        // Focus listeners ran: whatever they did to the items stands.
        if (m_selectionSerial != serial)
            return IsCurrent(index);
    }
    item->Select(true);
    if (!watch.IsAlive(this))
        return false;
    if (m_selectionSerial != serial)
        return IsCurrent(index);
    InvalidateSelf();
    // Last: listeners may remove the item or select another, and what they leave stands.
    if (m_manager != NULL)
        m_manager->RaiseNotify(this, L"itemselect", static_cast<WPARAM>(index), static_cast<LPARAM>(oldSel));
    return watch.IsAlive(this) && IsCurrent(index);
}

bool CComboUI::IsCurrent(int index) const
{
    // True only when the index is in range and is the current one.
    return index >= 0 && m_curSel == index && index < m_items.GetSize();
}

bool CComboUI::SelectMultiItem(int index, bool takeFocus)
{
    // The combo selects one item at a time, so a multiple selection is just a single one.
    return SelectItem(index, takeFocus);
}

bool CComboUI::UnSelectItem(int, bool)
{
    // Does nothing and always reports false: a combo item is only unselected when another one is
    // selected.
    return false;
}

void CComboUI::HandleItemEvent(UIEvent& event)
{
    // Item events take the combo's own handling, so keys and the wheel over an item act as they do
    // over the combo.
    HandleEvent(event);
}

void CComboUI::SelectNearest(int start, bool forward)
{
    const CControlWatch watch(m_manager);
    // A miss leaves the selection alone. The open pop-up is still scrolled to whatever item is
    // current.
    const int found = FindSelectableItem(start, forward);
    if (found >= 0)
        SelectItem(found, false);
    if (watch.IsAlive(this) && m_window != NULL)
        m_window->EnsureVisible(m_curSel);
}

// ---- items ----

void CComboUI::RenumberItems(int first)
{
    // Indices looked up before now name other items.
    ++m_selectionSerial;
    // A negative start counts from 0. Children that are not list items are skipped and given no
    // index.
    for (int i = first < 0 ? 0 : first; i < m_items.GetSize(); ++i) {
        IListItemUI* item = AsListItem(static_cast<CControlUI*>(m_items[i]));
        if (item != NULL)
            item->SetIndex(i);
    }
}

bool CComboUI::AddChild(CControlUI* control)
{
    if (control == NULL)
        return false;
    IListItemUI* item = AsListItem(control);
    // Owner and index are set before the container takes the item; the index is the position it
    // will occupy at the end.
    if (item != NULL) {
        item->SetOwner(this);
        item->SetIndex(m_items.GetSize());
    }
    if (!CContainerUI::AddChild(control))
        return false;
    if (m_window != NULL)
        m_window->OnItemAdded(control, m_items.GetSize() - 1);
    return true;
}

bool CComboUI::InsertChild(CControlUI* control, int index)
{
    if (!CContainerUI::InsertChild(control, index))
        return false;
    // Re-read, because the container decides where the item actually lands.
    index = GetChildIndex(control);
    IListItemUI* item = AsListItem(control);
    if (item != NULL)
        item->SetOwner(this);
    RenumberItems(index);
    // Example: with item 3 current, inserting at 1 renumbers the items from 1 on and makes the
    // current index 4.
    if (m_curSel >= index)
        ++m_curSel;
    if (m_window != NULL)
        m_window->OnItemAdded(control, index);
    return true;
}

bool CComboUI::RemoveChild(CControlUI* control)
{
    const int index = GetChildIndex(control);
    if (index < 0)
        return false;
    return RemoveChildAt(index);
}

bool CComboUI::RemoveChildAt(int index)
{
    CControlUI* control = GetChildAt(index);
    if (control == NULL)
        return false;
    // The pop-up lets go first, so it never paints or hits a removed item.
    if (m_window != NULL)
        m_window->OnItemRemoved(control);
    if (!CContainerUI::RemoveChildAt(index))
        return false;
    RenumberItems(index);
    // Example: removing current item 2 of 5 leaves 4 items. The search for a new current item
    // starts at 2, which now holds the item that followed, and runs backward.
    if (index == m_curSel) {
        m_curSel = -1;
        SelectNearest(index, false);
    } else if (index < m_curSel) {
        --m_curSel;
    }
    return true;
}

void CComboUI::RemoveAllChildren()
{
    // The serial moves on first and nothing stays current, so a selection in progress sees that
    // the items were changed.
    ++m_selectionSerial;
    m_curSel = -1;
    if (m_window != NULL)
        m_window->OnAllItemsRemoved();
    CContainerUI::RemoveAllChildren();
}

bool CComboUI::SetChildIndex(CControlUI* control, int index)
{
    const int oldIndex = GetChildIndex(control);
    if (oldIndex < 0 || !CContainerUI::SetChildIndex(control, index))
        return false;
    const int newIndex = GetChildIndex(control);
    // Only items from the lower of the two positions change index, so renumbering starts there.
    const int first = oldIndex < newIndex ? oldIndex : newIndex;
    if (m_curSel == oldIndex)
        m_curSel = newIndex;
    else if (m_curSel >= 0) {
        // The current item moved by one when the span passed over it.
        if (oldIndex < m_curSel && m_curSel <= newIndex)
            --m_curSel;
        else if (newIndex <= m_curSel && m_curSel < oldIndex)
            ++m_curSel;
    }
    RenumberItems(first);
    return true;
}

// ---- events ----

void CComboUI::HandleEvent(UIEvent& event)
{
    // With the mouse off, mouse events are handed to the parent, or to the container's own
    // handling when there is no parent.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CContainerUI::HandleEvent(event);
        return;
    }
    switch (event.type) {
    case UIEventType::KillFocus:
        if (m_window != NULL)
            m_window->PostMessage(WM_CLOSE);
        InvalidateSelf();
        CControlUI::HandleEvent(event);
        return;
    case UIEventType::SetFocus:
        InvalidateSelf();
        CControlUI::HandleEvent(event);
        return;
    case UIEventType::ButtonDown:
        if (IsEnabled()) {
            const CControlWatch watch(m_manager);
            // The pushed and captured bits are set only if the combo survives its listeners.
            Activate();
            if (watch.IsAlive(this))
                m_buttonState |= kStatePushed | kStateCaptured;
        }
        return;
    case UIEventType::ButtonUp:
        // Release clears only the captured bit.
        if ((m_buttonState & kStateCaptured) != 0) {
            m_buttonState &= ~kStateCaptured;
            InvalidateSelf();
        }
        return;
    case UIEventType::KeyDown:
        // An open pop-up gets the key first; only keys it leaves unhandled change the selection
        // here.
        if (m_window != NULL && m_window->HandleKeyDown(event.key))
            return;
        switch (event.key) {
        // Page keys move by a single item, just as the arrow keys do.
        case VK_PRIOR:
        case VK_UP:
            SelectNearest(m_curSel - 1, false);
            return;
        case VK_NEXT:
        case VK_DOWN:
            SelectNearest(m_curSel + 1, true);
            return;
        // Home starts its search at the first item, and End at the last.
        case VK_HOME:
            SelectNearest(0, false);
            return;
        case VK_END:
            SelectNearest(m_items.GetSize() - 1, true);
            return;
        case VK_F4:
            Activate();
            return;
        default:
            break;
        }
        // Keys not handled here fall through to the base control handling.
        break;
    case UIEventType::ScrollWheel:
        if (m_scrollSelect) {
            // A wParam of 1 moves to the next item; any other value moves to the previous one.
            if (event.wParam == 1)
                SelectNearest(m_curSel + 1, true);
            else
                SelectNearest(m_curSel - 1, false);
        }
        return;
    case UIEventType::MouseMove:
    // Swallowed, so the base handling never sees them.
    case UIEventType::ContextMenu:
        return;
    case UIEventType::MouseEnter:
        // Hot is set only when the pointer is really inside the frame.
        if (PtInRect(&m_itemRect, event.mousePos)) {
            m_buttonState |= kStateHot;
            InvalidateSelf();
        }
        return;
    case UIEventType::MouseLeave:
        if ((m_buttonState & kStateHot) != 0) {
            m_buttonState &= ~kStateHot;
            InvalidateSelf();
        }
        return;
    default:
        break;
    }
    CControlUI::HandleEvent(event);
}

// ---- attributes ----

void CComboUI::SetTextColor(DWORD color)
{
    m_textColor = color;
    InvalidateSelf();
}

void CComboUI::SetDisabledTextColor(DWORD color)
{
    m_disabledTextColor = color;
    InvalidateSelf();
}

void CComboUI::SetFont(int font)
{
    m_font = font;
    InvalidateSelf();
}

void CComboUI::SetTextPadding(RECT padding)
{
    m_textPadding = padding;
    InvalidateSelf();
}

void CComboUI::SetShowHtml(bool show)
{
    // An unchanged value does not trigger a repaint.
    if (m_showHtml == show)
        return;
    m_showHtml = show;
    InvalidateSelf();
}

void CComboUI::SetShowShadow(bool show)
{
    if (m_showShadow == show)
        return;
    m_showShadow = show;
    InvalidateSelf();
}

void CComboUI::SetItemFont(int font)
{
    m_listInfo.font = font;
    InvalidateSelf();
}

void CComboUI::SetItemTextPadding(RECT padding)
{
    m_listInfo.textPadding = padding;
    InvalidateSelf();
}

void CComboUI::SetItemTextColor(DWORD color)
{
    m_listInfo.textColor = color;
    InvalidateSelf();
}

void CComboUI::SetItemShowHtml(bool show)
{
    if (m_listInfo.showHtml == show)
        return;
    m_listInfo.showHtml = show;
    InvalidateSelf();
}

void CComboUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // Each word is found as a substring and the words apply in order, so with "center right" the
    // right alignment wins. Left and right also clear single-line.
    if (_wcsicmp(name, L"align") == 0) {
        if (wcsstr(value, L"left") != NULL)
            m_textStyle &= ~(DT_CENTER | DT_RIGHT | DT_SINGLELINE);
        if (wcsstr(value, L"center") != NULL)
            m_textStyle = (m_textStyle & ~DT_RIGHT) | DT_CENTER;
        if (wcsstr(value, L"right") != NULL)
            m_textStyle = (m_textStyle & ~(DT_CENTER | DT_SINGLELINE)) | DT_RIGHT;
    } else if (_wcsicmp(name, L"valign") == 0) {
        // Every vertical alignment forces single-line text.
        if (wcsstr(value, L"top") != NULL)
            m_textStyle = (m_textStyle & ~(DT_VCENTER | DT_BOTTOM)) | DT_SINGLELINE;
        if (wcsstr(value, L"vcenter") != NULL)
            m_textStyle = (m_textStyle & ~DT_BOTTOM) | DT_VCENTER | DT_SINGLELINE;
        if (wcsstr(value, L"bottom") != NULL)
            m_textStyle = (m_textStyle & ~DT_VCENTER) | DT_BOTTOM | DT_SINGLELINE;
    } else if (_wcsicmp(name, L"endellipsis") == 0) {
        m_textStyle = ParseAttributeBool(value) ? (m_textStyle | DT_END_ELLIPSIS) : (m_textStyle & ~DT_END_ELLIPSIS);
    } else if (_wcsicmp(name, L"wordbreak") == 0) {
        // Word break trades single-line for wrapping, and turning it off restores single-line.
        if (ParseAttributeBool(value))
            m_textStyle = (m_textStyle & ~DT_SINGLELINE) | DT_WORDBREAK | DT_EDITCONTROL;
        else
            m_textStyle = (m_textStyle & ~(DT_WORDBREAK | DT_EDITCONTROL)) | DT_SINGLELINE;
    } else if (_wcsicmp(name, L"font") == 0) {
        SetFont(ParseAttributeInt(value));
    } else if (_wcsicmp(name, L"textcolor") == 0) {
        SetTextColor(ParseAttributeColor(value));
    } else if (_wcsicmp(name, L"disabledtextcolor") == 0) {
        SetDisabledTextColor(ParseAttributeColor(value));
    } else if (_wcsicmp(name, L"textpadding") == 0) {
        RECT padding = m_textPadding;
        if (ReadRect(value, padding))
            SetTextPadding(padding);
    } else if (_wcsicmp(name, L"showhtml") == 0) {
        SetShowHtml(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"showshadow") == 0) {
        SetShowShadow(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"normalimage") == 0) {
        SetNormalImage(value);
    } else if (_wcsicmp(name, L"hotimage") == 0) {
        SetHotImage(value);
    } else if (_wcsicmp(name, L"pushedimage") == 0) {
        SetPushedImage(value);
    } else if (_wcsicmp(name, L"focusedimage") == 0) {
        SetFocusedImage(value);
    } else if (_wcsicmp(name, L"disabledimage") == 0) {
        SetDisabledImage(value);
    } else if (_wcsicmp(name, L"scrollselect") == 0) {
        SetScrollSelect(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"dropbox") == 0) {
        SetDropBoxAttributeList(value);
    } else if (_wcsicmp(name, L"dropboxsize") == 0) {
        // Starts from the current size, and only changes it if at least one number is read.
        int size[2] = {m_dropBoxSize.cx, m_dropBoxSize.cy};
        if (ParseAttributeInts(value, size, 2) > 0)
            SetDropBoxSize(CUISize(size[0], size[1]));
    } else if (_wcsicmp(name, L"itemfont") == 0) {
        SetItemFont(ParseAttributeInt(value));
    } else if (ApplyItemTextStyleAttribute(name, value, m_listInfo.textStyle)) {
        // The row text style took the value.
    } else if (_wcsicmp(name, L"itemtextpadding") == 0) {
        RECT padding = m_listInfo.textPadding;
        if (ReadRect(value, padding))
            SetItemTextPadding(padding);
    } else if (_wcsicmp(name, L"itemaltbk") == 0) {
        m_listInfo.alternateBk = ParseAttributeBool(value);
    } else if (_wcsicmp(name, L"itemshowhtml") == 0) {
        SetItemShowHtml(ParseAttributeBool(value));
    } else {
        for (const ItemColorAttribute& color : kItemColors) {
            if (_wcsicmp(name, color.name) == 0) {
                // Only the item text colour repaints through its setter; the other colours are
                // written straight into ListInfo.
                if (color.field == &ListInfo::textColor)
                    SetItemTextColor(ParseAttributeColor(value));
                else
                    m_listInfo.*color.field = ParseAttributeColor(value);
                return;
            }
        }
        for (const ItemImageAttribute& image : kItemImages) {
            if (_wcsicmp(name, image.name) == 0) {
                // Item images are stored as given, with no repaint.
                m_listInfo.*image.field = value;
                return;
            }
        }
        CContainerUI::SetAttribute(name, value);
    }
}

// ---- size and painting ----

SIZE CComboUI::MeasureSize(SIZE available)
{
    // A combo with no fixed height is one line of the default font plus 12 pixels tall, and 12
    // when there is no manager or font. Example: a font 16 high gives 28.
    if (GetFixedHeight() == 0) {
        int fontHeight = 0;
        if (m_manager != NULL && m_manager->GetDefaultFontInfo() != NULL)
            fontHeight = m_manager->GetDefaultFontInfo()->metrics.tmHeight;
        return CUISize(GetFixedWidth(), fontHeight + 12);
    }
    return CControlUI::MeasureSize(available);
}

void CComboUI::PaintControl(HDC dc, const RECT& dirty)
{
    // The items are drawn by the pop-up, never inside the closed frame.
    CControlUI::PaintControl(dc, dirty);
}

CControlUI* CComboUI::FindControl(FindControlCallback callback, void* data, UINT flags)
{
    // Hit tests take only the frame; other searches still go through the container and can reach
    // the items.
    if ((flags & kFindHitTest) != 0)
        return CControlUI::FindControl(callback, data, flags);
    return CContainerUI::FindControl(callback, data, flags);
}

void CComboUI::RefreshStateBits()
{
    RefreshFocusedDisabledBits(m_buttonState, kStateFocused, kStateDisabled);
}

void CComboUI::PaintStateImage(HDC dc)
{
    RefreshStateBits();
    const CUIString* chosen = NULL;
    // Priority runs disabled, pushed, hot, then focused.
    if ((m_buttonState & kStateDisabled) != 0)
        chosen = &m_disabledImage;
    else if ((m_buttonState & kStatePushed) != 0)
        chosen = &m_pushedImage;
    else if ((m_buttonState & kStateHot) != 0)
        chosen = &m_hotImage;
    else if ((m_buttonState & kStateFocused) != 0)
        chosen = &m_focusedImage;
    // When the state image is empty or fails to draw, the normal image is drawn instead.
    if (chosen != NULL && !chosen->IsEmpty() && DrawImage(dc, *chosen))
        return;
    if (!m_normalImage.IsEmpty())
        DrawImage(dc, m_normalImage);
}

void CComboUI::PaintText(HDC dc)
{
    // A colour of 0 means unset and is replaced, the first time, by the manager's default, which
    // is then stored.
    if (m_textColor == 0 && m_manager != NULL)
        m_textColor = m_manager->GetDefaultTextColor();
    if (m_disabledTextColor == 0 && m_manager != NULL)
        m_disabledTextColor = m_manager->GetDisabledTextColor();
    CUIString text = GetText();
    if (text.IsEmpty())
        return;
    CUIRect rect = m_itemRect;
    rect.left += ScaleValue(m_textPadding.left);
    rect.top += ScaleValue(m_textPadding.top);
    rect.right -= ScaleValue(m_textPadding.right);
    rect.bottom -= ScaleValue(m_textPadding.bottom);
    // The disabled colour is used whenever the combo itself is disabled.
    const DWORD color = IsEnabled() ? m_textColor : m_disabledTextColor;
    if (m_showHtml) {
        int linkCount = 0;
        // The link count the markup drawer fills is not used.
        CUIRender::DrawMarkupText(dc, m_manager, rect, text, color, NULL, NULL, linkCount, m_textStyle);
    } else {
        CUIRender::DrawPlainText(dc, m_manager, rect, text, color, m_font, m_textStyle);
    }
}

}  // namespace SkinUI
