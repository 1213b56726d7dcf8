// The list's own children (header and body), its row list, placement, the scrolling it
// hands to the body, and its attributes.
#include "ListUI.h"

#include <string.h>
#include <wchar.h>

#include "AttributeValues.h"
#include "ListBodyUI.h"
#include "ListHeaderUI.h"
#include "PaintManagerUI.h"
#include "ScrollBarUI.h"

namespace SkinUI {

CListUI::CListUI()
    : m_fixedScrollBar(false), m_scrollSelect(false), m_curSel(-1), m_lastCurSel(-1), m_multiSelect(false),
      m_expandedItem(-1), m_textProvider(NULL), m_body(new CListBodyUI(this)), m_header(new CListHeaderUI),
      m_selectionSerial(0), m_rowCallbackIndex(-1), m_rowCallbackEntry(-1)
{
    // The header is added before the body, so it sits at the top.
    CVerticalLayoutUI::AddChild(m_header);
    CVerticalLayoutUI::AddChild(m_body);
}

CListUI::~CListUI() {}

CControlUI* CListUI::CreateControl()
{
    return new CListUI;
}

const wchar_t* CListUI::GetClass() const
{
    return L"ListUI";
}

void* CListUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"List") == 0)
        return static_cast<CListUI*>(this);
    if (_wcsicmp(name, L"IList") == 0)
        return static_cast<IListUI*>(this);
    if (_wcsicmp(name, L"IListOwner") == 0)
        return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(name);
}

UINT CListUI::GetControlFlags() const
{
    // The list takes tab focus; keys are then handled in HandleEvent.
    return kControlFlagTabStop;
}

// ---- rows ----

IListItemUI* CListUI::ItemAt(int index) const
{
    // Covers rows only. Gives null when there is no control at index or the control is not a list
    // item.
    CControlUI* control = m_body->GetChildAt(index);
    return control != NULL ? static_cast<IListItemUI*>(control->GetInterface(L"ListItem")) : NULL;
}

CControlUI* CListUI::GetChildAt(int index) const
{
    return m_body->GetChildAt(index);
}

int CListUI::GetChildIndex(CControlUI* control) const
{
    // Headers are found among the list's own children, header items inside the header, and
    // everything else among the rows.
    if (control == NULL)
        return -1;
    if (control->GetInterface(L"ListHeader") != NULL)
        return CVerticalLayoutUI::GetChildIndex(control);
    if (wcsstr(control->GetClass(), L"ListHeaderItemUI") != NULL)
        return m_header->GetChildIndex(control);
    return m_body->GetChildIndex(control);
}

int CListUI::GetChildCount() const
{
    // Counts rows only; the header and body are not included.
    return m_body->GetChildCount();
}

bool CListUI::AddHeader(CControlUI* control)
{
    CListHeaderUI* header = static_cast<CListHeaderUI*>(control->GetInterface(L"ListHeader"));
    // A new header replaces the built-in one only while the built-in one has no items. Otherwise
    // m_header stays, and the new header is still added as a child.
    if (header != m_header && m_header->GetChildCount() == 0) {
        RemoveOwnChild(m_header);
        m_header = header;
    }
    // The header the list already holds is not entered a second time.
    bool added = true;
    // A header is added at the top of the list's own children, and only once.
    if (CVerticalLayoutUI::GetChildIndex(control) < 0)
        added = CVerticalLayoutUI::InsertChild(control, 0);
    // The column count never exceeds kMaxListColumns, however many header items there are.
    m_listInfo.columnCount = m_header->GetChildCount() < kMaxListColumns ? m_header->GetChildCount() : kMaxListColumns;
    return added;
}

// The container's own removal finds children through GetChildAt, which here means rows.
bool CListUI::RemoveOwnChild(CControlUI* control)
{
    // Works on m_items directly, meaning the list's own children, not rows.
    const int at = m_items.Find(control);
    if (at < 0)
        return false;
    m_items.Remove(at);
    RequestLayout();
    ReleaseChild(control);
    return true;
}

bool CListUI::AddHeaderItem(CControlUI* item, int index)
{
    // A negative index appends.
    const bool added = index < 0 ? m_header->AddChild(item) : m_header->InsertChild(item, index);
    m_listInfo.columnCount = m_header->GetChildCount() < kMaxListColumns ? m_header->GetChildCount() : kMaxListColumns;
    return added;
}

// A null control (a row whose markup failed) is refused; a control the list does not take
// stays its caller's, as with every container, and the dialog builder destroys it.
bool CListUI::AddChild(CControlUI* control)
{
    if (control == NULL)
        return false;
    if (control->GetInterface(L"ListHeader") != NULL)
        return AddHeader(control);
    if (wcsstr(control->GetClass(), L"ListHeaderItemUI") != NULL)
        return AddHeaderItem(control, -1);
    // Rows get the list as owner and the index they will have once appended last. A control that
    // is not a list item still goes into the body, with no index.
    IListItemUI* item = static_cast<IListItemUI*>(control->GetInterface(L"ListItem"));
    if (item != NULL) {
        item->SetOwner(this);
        item->SetIndex(GetChildCount());
    }
    return m_body->AddChild(control);
}

bool CListUI::InsertChild(CControlUI* control, int index)
{
    if (control == NULL)
        return false;
    if (control->GetInterface(L"ListHeader") != NULL)
        return AddHeader(control);
    if (wcsstr(control->GetClass(), L"ListHeaderItemUI") != NULL)
        return AddHeaderItem(control, index);
    // The body insert comes first; if it fails, no index or selection moves.
    if (!m_body->InsertChild(control, index))
        return false;
    IListItemUI* item = static_cast<IListItemUI*>(control->GetInterface(L"ListItem"));
    if (item != NULL) {
        item->SetOwner(this);
        item->SetIndex(index);
    }
    // Rows after the new one are renumbered, and selected indices at or past it move up; selected
    // {2, 5} with an insert at 3 become {2, 6}.
    RenumberItems(index + 1);
    ShiftSelection(index, 1, -1);
    if (m_curSel >= index)
        ++m_curSel;
    return true;
}

bool CListUI::RemoveChild(CControlUI* control)
{
    if (control == NULL)
        return false;
    // A header is removed from the list's own children.
    if (control->GetInterface(L"ListHeader") != NULL)
        return RemoveOwnChild(control);
    if (wcsstr(control->GetClass(), L"ListHeaderItemUI") != NULL)
        return m_header->RemoveChild(control);
    // A control that is not a row gives index -1, so the call returns false.
    return RemoveChildAt(m_body->GetChildIndex(control));
}

bool CListUI::RemoveChildAt(int index)
{
    if (index < 0 || !m_body->RemoveChildAt(index))
        return false;
    // Selected entries are shifted after the removal; selected {1, 4, 6} with row 4 removed
    // becomes {1, 5}.
    RenumberItems(index);
    ShiftSelection(index + 1, -1, index);
    if (index == m_curSel && m_curSel != -1) {
        m_curSel = -1;
        // When the current row goes, selection moves without focus to a selectable row found from
        // the same index. SelectItem clears the other selected rows first.
        SelectItem(m_body->FindSelectableItem(index, false), false);
    } else if (index < m_curSel) {
        --m_curSel;
    }
    // The expanded index follows the rows just as the selection does.
    if (m_expandedItem == index)
        m_expandedItem = -1;
    else if (index < m_expandedItem)
        --m_expandedItem;
    return true;
}

void CListUI::RemoveAllChildren()
{
    // Selection state is reset before the body removes its rows. The serial bump tells any pending
    // selection call that it was overtaken.
    ++m_selectionSerial;
    m_curSel = -1;
    m_lastCurSel = -1;
    m_expandedItem = -1;
    m_selectedItems.Empty();
    m_body->RemoveAllChildren();
}

bool CListUI::SetChildIndex(CControlUI* control, int index)
{
    if (control == NULL)
        return false;
    if (control->GetInterface(L"ListHeader") != NULL)
        return CVerticalLayoutUI::SetChildIndex(control, index);
    if (wcsstr(control->GetClass(), L"ListHeaderItemUI") != NULL)
        return m_header->SetChildIndex(control, index);

    const int from = m_body->GetChildIndex(control);
    if (from < 0)
        return false;
    if (from == index)
        return true;
    // Captured before the move, because afterwards m_curSel may name another row.
    CControlUI* current = m_body->GetChildAt(m_curSel);
    // Selected rows are remembered as controls, so their entries follow them.
    CUIPtrArray selectedRows;
    for (int i = 0; i < m_selectedItems.GetSize(); ++i)
        selectedRows.Add(m_body->GetChildAt((int)(INT_PTR)m_selectedItems[i]));
    if (!m_body->SetChildIndex(control, index))
        return false;
    // Only rows between the old and new positions change index; moving 2 to 5 renumbers rows 2
    // through 5.
    RenumberItems(from < index ? from : index, from < index ? index : from);
    // Entries keep their order, and each one takes the new index of the row it pointed at.
    for (int i = 0; i < selectedRows.GetSize(); ++i) {
        CControlUI* row = static_cast<CControlUI*>(selectedRows[i]);
        if (row != NULL)
            m_selectedItems.SetAt(i, (void*)(INT_PTR)m_body->GetChildIndex(row));
    }
    if (current != NULL)
        m_curSel = m_body->GetChildIndex(current);
    return true;
}

void CListUI::RenumberItems(int first, int last)
{
    // Indices looked up before now name other rows.
    ++m_selectionSerial;
    // A negative or too large last means through the final row; a negative first starts at 0.
    const int end = last < 0 || last >= GetChildCount() ? GetChildCount() - 1 : last;
    for (int i = first < 0 ? 0 : first; i <= end; ++i) {
        IListItemUI* item = ItemAt(i);
        if (item != NULL)
            item->SetIndex(i);
    }
}

void CListUI::ShiftSelection(int first, int delta, int removed)
{
    // Walks backwards so removing an entry does not skip the next one. A removed value of -1 means
    // no row was removed.
    for (int i = m_selectedItems.GetSize() - 1; i >= 0; --i) {
        const int entry = (int)(INT_PTR)m_selectedItems[i];
        if (entry == removed && removed != -1)
            m_selectedItems.Remove(i);
        else if (entry >= first)
            m_selectedItems.SetAt(i, (void*)(INT_PTR)(entry + delta));
    }
}

int CListUI::FindSelectableItem(int start, bool forward) const
{
    return m_body->FindSelectableItem(start, forward);
}

int CListUI::GetChildPadding() const
{
    return m_body->GetChildPadding();
}

void CListUI::SetChildPadding(int padding)
{
    m_body->SetChildPadding(padding);
}

bool CListUI::IsChildDeletionDeferred() const
{
    return m_body->IsChildDeletionDeferred();
}

void CListUI::SetChildDeletionDeferred(bool deferred)
{
    m_body->SetChildDeletionDeferred(deferred);
}

CListHeaderUI* CListUI::GetHeader() const
{
    return m_header;
}

CContainerUI* CListUI::GetBody() const
{
    return m_body;
}

ListTextProvider* CListUI::GetTextCallback() const
{
    return m_textProvider;
}

void CListUI::SetTextCallback(ListTextProvider* provider)
{
    m_textProvider = provider;
}

int CListUI::GetListType()
{
    return kListTypePlain;
}

ListInfo* CListUI::GetListInfo()
{
    return &m_listInfo;
}

// A plain list has no editable or combo columns and no cell controls, as this method and the next
// three report.
bool CListUI::IsColumnEditable(int)
{
    return false;
}

CControlUI* CListUI::GetCellEditControl()
{
    return NULL;
}

bool CListUI::IsColumnComboable(int)
{
    return false;
}

CControlUI* CListUI::GetCellComboControl()
{
    return NULL;
}

// ---- placement ----

void CListUI::SetHeaderItemsInternalVisible(bool visible)
{
    // Used by SetPos so a hidden header's items can still be laid out.
    for (int i = 0; i < m_header->GetChildCount(); ++i)
        m_header->GetChildAt(i)->SetInternalVisible(visible);
}

void CListUI::UpdateColumns()
{
    const int count = m_header->GetChildCount();
    m_listInfo.columnCount = count < kMaxListColumns ? count : kMaxListColumns;
    for (int i = 0; i < m_listInfo.columnCount; ++i) {
        CControlUI* item = m_header->GetChildAt(i);
        // Hidden or floating header items keep the column rectangle from an earlier layout.
        if (item->IsVisible() && !item->IsFloat())
            m_listInfo.columns[i] = item->GetPos();
    }
}

void CListUI::SetPos(RECT rect, bool needInvalidate)
{
    // The old columns are saved to tell below whether they moved.
    const int oldCount = m_listInfo.columnCount;
    RECT oldColumns[kMaxListColumns];
    memcpy(oldColumns, m_listInfo.columns, sizeof(oldColumns));

    CVerticalLayoutUI::SetPos(rect, needInvalidate);
    const bool hidden = !m_header->IsVisible();
    // A hidden header is still laid out, at zero height across the list's width, so its items give
    // column positions. They are hidden again afterwards.
    if (hidden) {
        SetHeaderItemsInternalVisible(true);
        m_header->SetPos(CUIRect(rect.left, 0, rect.right, 0), false);
    }
    UpdateColumns();
    if (hidden)
        SetHeaderItemsInternalVisible(false);

    // The rows were just placed for the old columns; with the same columns that placement
    // stands, and a list of thousands of rows is not placed twice for nothing.
    if (oldCount != m_listInfo.columnCount || memcmp(oldColumns, m_listInfo.columns, sizeof(oldColumns)) != 0)
        m_body->SetPos(m_body->GetPos(), false);
}

void CListUI::Move(SIZE offset, bool needInvalidate)
{
    CVerticalLayoutUI::Move(offset, needInvalidate);
    // A hidden header is moved here as well, since SetPos places it.
    if (!m_header->IsVisible())
        m_header->Move(offset, false);
}

// ---- scrolling, all the body's ----

CUISize CListUI::GetScrollPos() const
{
    return m_body->GetScrollPos();
}

CUISize CListUI::GetScrollRange() const
{
    return m_body->GetScrollRange();
}

void CListUI::SetScrollPos(SIZE position, bool notify)
{
    m_body->SetScrollPos(position, notify);
}

void CListUI::ScrollLineUp()
{
    m_body->ScrollLineUp();
}

void CListUI::ScrollLineDown()
{
    m_body->ScrollLineDown();
}

void CListUI::ScrollPageUp()
{
    m_body->ScrollPageUp();
}

void CListUI::ScrollPageDown()
{
    m_body->ScrollPageDown();
}

void CListUI::ScrollToTop()
{
    m_body->ScrollToTop();
}

void CListUI::ScrollToBottom()
{
    m_body->ScrollToBottom();
}

void CListUI::ScrollLineLeft()
{
    m_body->ScrollLineLeft();
}

void CListUI::ScrollLineRight()
{
    m_body->ScrollLineRight();
}

void CListUI::ScrollPageLeft()
{
    m_body->ScrollPageLeft();
}

void CListUI::ScrollPageRight()
{
    m_body->ScrollPageRight();
}

void CListUI::ScrollToLeftEdge()
{
    m_body->ScrollToLeftEdge();
}

void CListUI::ScrollToRightEdge()
{
    m_body->ScrollToRightEdge();
}

void CListUI::EnableScrollBars(bool vertical, bool horizontal)
{
    m_body->EnableScrollBars(vertical, horizontal);
}

CScrollBarUI* CListUI::GetVScrollBar() const
{
    return m_body->GetVScrollBar();
}

CScrollBarUI* CListUI::GetHScrollBar() const
{
    return m_body->GetHScrollBar();
}

void CListUI::Scroll(int dx, int dy)
{
    // Zero deltas do nothing; otherwise the offsets are added to the body's current scroll
    // position.
    if (dx == 0 && dy == 0)
        return;
    const CUISize pos = m_body->GetScrollPos();
    m_body->SetScrollPos(CUISize(pos.cx + dx, pos.cy + dy));
}

// ---- styling ----

void CListUI::Repaint()
{
    InvalidateSelf();
}

void CListUI::SetFixedScrollBar(bool fixed)
{
    m_fixedScrollBar = fixed;
    Repaint();
}

void CListUI::SetItemTextPadding(RECT padding)
{
    m_listInfo.textPadding = padding;
    RequestLayout();
}

// Each generated setter stores its value in m_listInfo and repaints without a new layout.
#define SKINUI_LIST_INFO_SETTER(Name, Type, field)                                                                     \
    void CListUI::Name(Type value)                                                                                     \
    {                                                                                                                  \
        m_listInfo.field = value;                                                                                      \
        Repaint();                                                                                                     \
    }
SKINUI_LIST_INFO_SETTER(SetItemTextColor, DWORD, textColor)
SKINUI_LIST_INFO_SETTER(SetItemBkColor, DWORD, bkColor)
SKINUI_LIST_INFO_SETTER(SetItemBkImage, const wchar_t*, bkImage)
SKINUI_LIST_INFO_SETTER(SetAlternateBk, bool, alternateBk)
SKINUI_LIST_INFO_SETTER(SetSelectedItemTextColor, DWORD, selectedTextColor)
SKINUI_LIST_INFO_SETTER(SetSelectedItemBkColor, DWORD, selectedBkColor)
SKINUI_LIST_INFO_SETTER(SetSelectedItemImage, const wchar_t*, selectedImage)
SKINUI_LIST_INFO_SETTER(SetHotItemTextColor, DWORD, hotTextColor)
SKINUI_LIST_INFO_SETTER(SetHotItemBkColor, DWORD, hotBkColor)
SKINUI_LIST_INFO_SETTER(SetHotItemImage, const wchar_t*, hotImage)
SKINUI_LIST_INFO_SETTER(SetDisabledItemTextColor, DWORD, disabledTextColor)
SKINUI_LIST_INFO_SETTER(SetDisabledItemBkColor, DWORD, disabledBkColor)
SKINUI_LIST_INFO_SETTER(SetDisabledItemImage, const wchar_t*, disabledImage)
SKINUI_LIST_INFO_SETTER(SetItemLineColor, DWORD, lineColor)
SKINUI_LIST_INFO_SETTER(SetItemShowRowLine, bool, showRowLine)
SKINUI_LIST_INFO_SETTER(SetItemShowColumnLine, bool, showColumnLine)
#undef SKINUI_LIST_INFO_SETTER

void CListUI::SetItemShowHtml(bool show)
{
    // Only a change triggers a layout.
    if (m_listInfo.showHtml == show)
        return;
    m_listInfo.showHtml = show;
    RequestLayout();
}

void CListUI::SetRightButtonSelects(bool selects)
{
    if (m_listInfo.rightButtonSelects == selects)
        return;
    m_listInfo.rightButtonSelects = selects;
    RequestLayout();
}

namespace {

bool IsTrueValue(const wchar_t* value)
{
    return ParseAttributeBool(value);
}

typedef void (CListUI::*ColorSetter)(DWORD);
typedef void (CListUI::*ImageSetter)(const wchar_t*);
typedef void (CListUI::*FlagSetter)(bool);

struct ColorAttribute
{
    const wchar_t* name;
    ColorSetter set;
};

struct ImageAttribute
{
    const wchar_t* name;
    ImageSetter set;
};

struct FlagAttribute
{
    const wchar_t* name;
    FlagSetter set;
};

// Names are matched without regard to case, and colour values pass through ParseAttributeColor.
const ColorAttribute kColorAttributes[] = {
    {L"itemtextcolor", &CListUI::SetItemTextColor},
    {L"itembkcolor", &CListUI::SetItemBkColor},
    {L"itemselectedtextcolor", &CListUI::SetSelectedItemTextColor},
    {L"itemselectedbkcolor", &CListUI::SetSelectedItemBkColor},
    {L"itemhottextcolor", &CListUI::SetHotItemTextColor},
    {L"itemhotbkcolor", &CListUI::SetHotItemBkColor},
    {L"itemdisabledtextcolor", &CListUI::SetDisabledItemTextColor},
    {L"itemdisabledbkcolor", &CListUI::SetDisabledItemBkColor},
    {L"itemlinecolor", &CListUI::SetItemLineColor},
};

const ImageAttribute kImageAttributes[] = {
    {L"itembkimage", &CListUI::SetItemBkImage},
    {L"itemselectedimage", &CListUI::SetSelectedItemImage},
    {L"itemhotimage", &CListUI::SetHotItemImage},
    {L"itemdisabledimage", &CListUI::SetDisabledItemImage},
};

const FlagAttribute kFlagAttributes[] = {
    {L"fixedscrollbar", &CListUI::SetFixedScrollBar},   {L"itemaltbk", &CListUI::SetAlternateBk},
    {L"itemshowrowline", &CListUI::SetItemShowRowLine}, {L"itemshowcolumnline", &CListUI::SetItemShowColumnLine},
    {L"itemshowhtml", &CListUI::SetItemShowHtml},       {L"scrollselect", &CListUI::SetScrollSelect},
    {L"multiexpanding", &CListUI::SetMultiExpanding},
};

}  // namespace

void CListUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // The tables are tried in order: colour, then image, then flag. The first matching name
    // applies and returns.
    for (const ColorAttribute& a : kColorAttributes) {
        if (_wcsicmp(name, a.name) == 0) {
            (this->*a.set)(ParseAttributeColor(value));
            return;
        }
    }
    for (const ImageAttribute& a : kImageAttributes) {
        if (_wcsicmp(name, a.name) == 0) {
            (this->*a.set)(value);
            return;
        }
    }
    for (const FlagAttribute& a : kFlagAttributes) {
        if (_wcsicmp(name, a.name) == 0) {
            (this->*a.set)(IsTrueValue(value));
            return;
        }
    }
    // These two are told apart from other spellings on purpose.
    if (wcscmp(name, L"multiselect") == 0) {
        // Only the exact value "true" turns these on; "True" or "1" turns them off.
        SetMultiSelect(wcscmp(value, L"true") == 0);
    } else if (wcscmp(name, L"itemrselected") == 0) {
        SetRightButtonSelects(wcscmp(value, L"true") == 0);
    } else if (_wcsicmp(name, L"header") == 0) {
        // Only the value "hidden" hides the header; any other value shows it.
        m_header->SetVisible(_wcsicmp(value, L"hidden") != 0);
    } else if (_wcsicmp(name, L"headerbkimage") == 0) {
        m_header->SetBkImage(value);
    } else if (_wcsicmp(name, L"itemfont") == 0) {
        SetItemFont(ParseAttributeInt(value));
    } else if (ApplyItemTextStyleAttribute(name, value, m_listInfo.textStyle)) {
        // The row text style took the value.
    } else if (_wcsicmp(name, L"itemtextpadding") == 0) {
        // Seeded with the current padding, and applied only when at least one number was read.
        int edges[4] = {m_listInfo.textPadding.left, m_listInfo.textPadding.top, m_listInfo.textPadding.right,
                        m_listInfo.textPadding.bottom};
        if (ParseAttributeInts(value, edges, 4) > 0)
            SetItemTextPadding(CUIRect(edges[0], edges[1], edges[2], edges[3]));
    } else if (_wcsicmp(name, L"vscrollbarstyle") == 0 || _wcsicmp(name, L"hscrollbarstyle") == 0) {
        // The bars are the body's.
        m_body->SetAttribute(name, value);
    } else {
        CVerticalLayoutUI::SetAttribute(name, value);
    }
}

}  // namespace SkinUI
