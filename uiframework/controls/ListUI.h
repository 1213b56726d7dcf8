#pragma once

// The list: a vertical layout of a column header over a scrolling body of rows. It keeps
// which rows are selected (one, or several in multiple-selection mode), turns keys and the
// wheel into selection moves and scrolling, tells listeners "itemselect", and carries the
// ListInfo its rows paint by. Its child-list interface speaks of the rows, not of its own
// two children.

#include "ListInterfaces.h"
#include "UIPtrArray.h"
#include "VerticalLayoutUI.h"

namespace SkinUI {

class CListBodyUI;
class CListHeaderUI;
class CScrollBarUI;

class CListUI : public CVerticalLayoutUI, public IListUI
{
public:
    CListUI();
    ~CListUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void Move(SIZE offset, bool needInvalidate = true) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    // IContainerUI: the rows.
    CControlUI* GetChildAt(int index) const override;
    int GetChildIndex(CControlUI* control) const override;
    bool SetChildIndex(CControlUI* control, int index) override;
    int GetChildCount() const override;
    bool AddChild(CControlUI* control) override;
    bool InsertChild(CControlUI* control, int index) override;
    bool RemoveChild(CControlUI* control) override;
    bool RemoveChildAt(int index) override;
    void RemoveAllChildren() override;

    int GetChildPadding() const override;
    void SetChildPadding(int padding) override;
    bool IsChildDeletionDeferred() const override;
    void SetChildDeletionDeferred(bool deferred) override;

    int FindSelectableItem(int start, bool forward = true) const override;

    // Scrolling is the body's.
    CUISize GetScrollPos() const override;
    CUISize GetScrollRange() const override;
    void SetScrollPos(SIZE position, bool notify = true) override;
    void ScrollLineUp() override;
    void ScrollLineDown() override;
    void ScrollPageUp() override;
    void ScrollPageDown() override;
    void ScrollToTop() override;
    void ScrollToBottom() override;
    void ScrollLineLeft() override;
    void ScrollLineRight() override;
    void ScrollPageLeft() override;
    void ScrollPageRight() override;
    void ScrollToLeftEdge() override;
    void ScrollToRightEdge() override;
    void EnableScrollBars(bool vertical = true, bool horizontal = false) override;
    CScrollBarUI* GetVScrollBar() const override;
    CScrollBarUI* GetHScrollBar() const override;

    // In-cell editing, given meaning only by lists that edit cells.
    virtual bool IsColumnEditable(int column);
    virtual CControlUI* GetCellEditControl();
    virtual bool IsColumnComboable(int column);
    virtual CControlUI* GetCellComboControl();

    // IListOwnerUI
    int GetListType() override;
    ListInfo* GetListInfo() override;
    int GetCurSel() const override;
    bool SelectItem(int index, bool takeFocus = false) override;
    bool SelectMultiItem(int index, bool takeFocus = false) override;
    bool UnSelectItem(int index, bool others = false) override;
    void HandleItemEvent(UIEvent& event) override;

    // IListUI
    CListHeaderUI* GetHeader() const override;
    CContainerUI* GetBody() const override;
    ListTextProvider* GetTextCallback() const override;
    void SetTextCallback(ListTextProvider* provider) override;
    bool ExpandItem(int index, bool expand = true) override;
    int GetExpandedItem() const override;
    void SetMultiSelect(bool multiSelect) override;
    bool IsMultiSelect() const override;
    void SelectAllItems() override;
    void UnSelectAllItems() override;
    int GetSelectedCount() const override;
    int GetNextSelected(int after = -1) const override;

    void EnsureVisible(int index);
    void Scroll(int dx, int dy);

    bool IsFixedScrollBar() const { return m_fixedScrollBar; }
    void SetFixedScrollBar(bool fixed);
    bool IsScrollSelect() const { return m_scrollSelect; }
    void SetScrollSelect(bool scrollSelect) { m_scrollSelect = scrollSelect; }

    void SetItemFont(int font) { m_listInfo.font = font; }
    void SetItemTextStyle(UINT style) { m_listInfo.textStyle = style; }
    void SetItemTextPadding(RECT padding);
    void SetItemTextColor(DWORD color);
    void SetItemBkColor(DWORD color);
    void SetItemBkImage(const wchar_t* image);
    void SetAlternateBk(bool alternate);
    void SetSelectedItemTextColor(DWORD color);
    void SetSelectedItemBkColor(DWORD color);
    void SetSelectedItemImage(const wchar_t* image);
    void SetHotItemTextColor(DWORD color);
    void SetHotItemBkColor(DWORD color);
    void SetHotItemImage(const wchar_t* image);
    void SetDisabledItemTextColor(DWORD color);
    void SetDisabledItemBkColor(DWORD color);
    void SetDisabledItemImage(const wchar_t* image);
    void SetItemLineColor(DWORD color);
    void SetItemShowRowLine(bool show);
    void SetItemShowColumnLine(bool show);
    void SetItemShowHtml(bool show);
    void SetMultiExpanding(bool multiExpanding) { m_listInfo.multiExpandable = multiExpanding; }
    void SetRightButtonSelects(bool selects);

    // The rows from `first` to the end get their place as their index.
    void RenumberItems(int first, int last = -1);
    // Column rectangles taken from the header items, for rows that follow the columns.
    void UpdateColumns();

private:
    bool IsSelectedIndex(int index) const;
    void AddSelectedIndex(int index);
    void RemoveSelectedIndex(int index);
    IListItemUI* ItemAt(int index) const;
    bool AddHeader(CControlUI* header);
    bool RemoveOwnChild(CControlUI* control);
    bool AddHeaderItem(CControlUI* item, int index);
    void SetHeaderItemsInternalVisible(bool visible);
    void Repaint();
    // Selection-list entries at or after `first` move by `delta`; an entry at `removed`
    // (not -1) leaves first.
    void ShiftSelection(int first, int delta, int removed);
    // The nearest selectable row from `start` in one direction only; -1 when none.
    int FindSelectableInDirection(int start, bool forward) const;
    // Up and Down: the row next to the selection in that direction, or the row the
    // selection ends at there when nothing further can be selected.
    void MoveSelection(bool down);
    // Makes `index` current and selected, brings it into view, focuses it when asked and
    // then tells listeners when `notify`; false when something run meanwhile (a focus or
    // scroll listener) moved the selection elsewhere.
    bool CommitSelection(int index, bool takeFocus, bool notify);

    bool m_fixedScrollBar;
    bool m_scrollSelect;
    int m_curSel;
    int m_lastCurSel;
    bool m_multiSelect;
    CUIPtrArray m_selectedItems;
    int m_expandedItem;
    ListTextProvider* m_textProvider;
    CListBodyUI* m_body;
    CListHeaderUI* m_header;
    ListInfo m_listInfo;
    // Counts every change of the selection or of the rows' order. A caller that runs a
    // row's Select or a listener compares it before and after: when it moved, someone
    // else (the row's call back, or a handler it woke) has settled the selection, and
    // the caller must neither redo their work nor touch rows it looked up before.
    unsigned m_selectionSerial;
    // The row whose Select is running on behalf of SelectItem, and the current index that
    // SelectItem began with: when the row calls back, a selection that ends where it
    // began is no news.
    int m_rowCallbackIndex;
    int m_rowCallbackEntry;
};

}  // namespace SkinUI
