// One item of a popup menu: a list row with a text, an optional icon (shown always, or
// only while checked), an optional arrow for items with sub-items, or a separator line.
// Items may hold items of their own; those open in a cascaded sub-menu window while the
// item is hot.
#pragma once

#include "ListContainerElementUI.h"

namespace SkinUI {

class CMenuUI;
class CMenuWnd;

class CMenuElementUI : public CListContainerElementUI
{
public:
    CMenuElementUI();
    ~CMenuElementUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    CControlUI* FindControl(FindControlCallback callback, void* data, UINT flags) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    SIZE MeasureSize(SIZE available) override;
    void PaintControl(HDC dc, const RECT& dirty) override;
    void DrawItemText(HDC dc, const RECT& rect) override;

    // The checked state lives in the owner's map under the item's name.
    void SetChecked(bool checked);
    bool IsChecked() const;

    bool IsLineType() const { return m_lineType; }
    DWORD GetLineColor() const { return m_lineColor; }
    const RECT& GetLinePadding() const { return m_linePadding; }
    SIZE GetIconSize() const { return m_iconSize; }
    const CUIString& GetIcon() const { return m_icon; }
    bool IsCheckItem() const { return m_checkItem; }
    bool HasExpandArrow() const { return m_expandArrow; }

    // The open sub-menu window, or null.
    CMenuWnd* GetSubMenuWnd() const { return m_subMenu; }
    // Makes the sub-items visible and answers how many there are.
    int ShowSubItems();
    void OpenSubMenu();
    // The sub-items leave the sub-menu's body and come back to this item, hidden, with
    // this item's manager and list; the item forgets its sub-menu window.
    void TakeBackSubItems(CMenuWnd* subMenu, CMenuUI* subBody);
    // The menu body this item sits in (its nearest ancestor answering "Menu").
    CMenuUI* GetOwnerMenu() const;

private:
    class SubItemsOutOfLayout;

    static bool IsMenuItem(CControlUI* control);
    // A leaf was picked: flip its check, tell the owner window, close the chain.
    void Choose();
    void SelectInOwner(int index);
    void CloseSubMenusOfThisMenu();

    CMenuWnd* m_subMenu;
    bool m_lineType;
    DWORD m_lineColor;
    RECT m_linePadding;
    SIZE m_iconSize;
    CUIString m_icon;
    bool m_checkItem;
    bool m_expandArrow;
};

}  // namespace SkinUI
