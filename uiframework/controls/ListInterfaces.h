#pragma once

// What a list and its rows say to each other. The list knows its rows only as IListItemUI
// and they know it only as IListOwnerUI, so combo boxes, trees and menus can own rows too;
// ListInfo is the styling and column geometry every row reads when it paints.

#include <windows.h>

#include "UIEvent.h"
#include "UIRect.h"
#include "UIString.h"

namespace SkinUI {

class CControlUI;
class CContainerUI;
class CListHeaderUI;

// What GetListType answers.
enum ListType {
    kListTypePlain = 0,
    kListTypeCombo = 1,
    kListTypeTree = 2,
    kListTypeMenu = 3,
};

// Bit of a row's state while the pointer is over it.
const UINT kListItemHot = 0x08;

// Bit of a row's GetControlFlags: the row takes Return for itself.
const UINT kListItemWantsReturn = 0x04;

// Columns a list tracks at most.
const int kMaxListColumns = 32;

struct ListInfo
{
    ListInfo();

    int columnCount;
    RECT columns[kMaxListColumns];
    int font;
    UINT textStyle;
    RECT textPadding;  // skin units
    DWORD textColor;
    DWORD bkColor;
    CUIString bkImage;
    bool alternateBk;
    DWORD selectedTextColor;
    DWORD selectedBkColor;
    CUIString selectedImage;
    DWORD hotTextColor;
    DWORD hotBkColor;
    CUIString hotImage;
    DWORD disabledTextColor;
    DWORD disabledBkColor;
    CUIString disabledImage;
    DWORD lineColor;
    bool showRowLine;
    bool showColumnLine;
    bool showHtml;
    bool multiExpandable;
    bool rightButtonSelects;
};

// "itemalign", "itemvalign" and "itemendellipsis" applied to a row text style, as every
// list owner reads them; false, with the style untouched, for any other name.
bool ApplyItemTextStyleAttribute(const wchar_t* name, const wchar_t* value, UINT& style);

class IListOwnerUI
{
public:
    virtual int GetListType() = 0;
    virtual ListInfo* GetListInfo() = 0;
    virtual int GetCurSel() const = 0;
    virtual bool SelectItem(int index, bool takeFocus = false) = 0;
    virtual bool SelectMultiItem(int index, bool takeFocus = false) = 0;
    virtual bool UnSelectItem(int index, bool others = false) = 0;
    virtual void HandleItemEvent(UIEvent& event) = 0;

protected:
    ~IListOwnerUI() {}
};

// Supplies the cell texts of text rows in place of the texts they hold.
class ListTextProvider
{
public:
    virtual CUIString GetCellText(CControlUI* item, int itemIndex, int column) = 0;

protected:
    ~ListTextProvider() {}
};

class IListUI : public IListOwnerUI
{
public:
    virtual CListHeaderUI* GetHeader() const = 0;
    virtual CContainerUI* GetBody() const = 0;
    virtual ListTextProvider* GetTextCallback() const = 0;
    virtual void SetTextCallback(ListTextProvider* provider) = 0;
    virtual bool ExpandItem(int index, bool expand = true) = 0;
    virtual int GetExpandedItem() const = 0;
    virtual void SetMultiSelect(bool multiSelect) = 0;
    virtual bool IsMultiSelect() const = 0;
    virtual void SelectAllItems() = 0;
    virtual void UnSelectAllItems() = 0;
    virtual int GetSelectedCount() const = 0;
    virtual int GetNextSelected(int after = -1) const = 0;

protected:
    ~IListUI() {}
};

class IListItemUI
{
public:
    virtual int GetIndex() const = 0;
    virtual void SetIndex(int index) = 0;
    virtual IListOwnerUI* GetOwner() = 0;
    virtual void SetOwner(CControlUI* owner) = 0;
    virtual bool IsSelected() const = 0;
    virtual bool Select(bool select = true) = 0;
    virtual bool SelectMulti(bool select = true) = 0;
    virtual bool IsExpanded() const = 0;
    virtual bool Expand(bool expand = true) = 0;
    virtual void DrawItemText(HDC dc, const RECT& rect) = 0;
    // Run on a row about to lose the selection.
    virtual void OnDeselect() = 0;

protected:
    ~IListItemUI() {}
};

}  // namespace SkinUI
