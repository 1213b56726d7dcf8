#pragma once

// A tree shown as a flat list: every node at any depth is a row, in depth-first order;
// depth shows as indentation, collapsing hides a node's subtree, and checking a node
// checks its whole subtree.

#include "ListUI.h"
#include "NotifyMessage.h"

namespace SkinUI {

class CCheckBoxUI;
class CTreeNodeUI;

class CTreeViewUI : public CListUI, public INotifyUI
{
public:
    CTreeViewUI();
    ~CTreeViewUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    int GetListType() override;
    void Notify(NotifyMessage&) override {}

    // IContainerUI: nodes enter with their subtrees and leave with them.
    bool AddChild(CControlUI* control) override;
    bool RemoveChild(CControlUI* control) override;
    bool RemoveChildAt(int index) override;

    bool AddNode(CTreeNodeUI* node);
    bool InsertNodeBefore(CTreeNodeUI* node, CTreeNodeUI* before);
    // Enters the node and its whole subtree from row `index` on; the row after the last
    // one entered, or -1.
    int InsertNodeAt(CTreeNodeUI* node, int index);
    bool RemoveNode(CTreeNodeUI* node);

    bool OnNodeCheckChanged(void* param);
    bool OnNodeFolderChanged(void* param);
    bool OnNodeDoubleClick(void* param);

    bool CheckNodes(bool checked, CTreeNodeUI* node = NULL);
    void ExpandNodes(bool expand, CTreeNodeUI* node = NULL);

    void SetFolderButtonVisible(bool visible);
    bool IsFolderButtonVisible() const { return m_folderButtonsVisible; }
    void SetCheckBoxVisible(bool visible);
    bool IsCheckBoxVisible() const { return m_checkBoxesVisible; }
    void SetItemMinWidth(UINT width);
    UINT GetItemMinWidth() const { return m_itemMinWidth; }
    void SetItemTextColor(DWORD color);
    void SetItemHotTextColor(DWORD color);
    void SetSelectedItemTextColor(DWORD color);
    void SetSelectedItemHotTextColor(DWORD color);

private:
    friend class CTreeNodeUI;
    // Takes one row out of the list (deleting it), without its subtree.
    bool RemoveRow(CControlUI* row);
    void PrepareNode(CTreeNodeUI* node);
    void SetOnEveryNode(void (CTreeNodeUI::*setter)(DWORD), DWORD color);
    // Shows or hides one button of every row (the folder button or the check box).
    void SetButtonVisibleOnEveryNode(CCheckBoxUI* (CTreeNodeUI::*button)() const, bool visible);
    // A colour attribute of the rows, by name, on every row.
    void SetColorOnEveryNode(const wchar_t* name, DWORD color);
    CTreeNodeUI* NodeAt(int index) const;

    UINT m_itemMinWidth;
    bool m_folderButtonsVisible;
    bool m_checkBoxesVisible;
    // Set while CheckNodes walks a subtree: the check boxes it sets announce themselves,
    // and their handler must not walk their subtrees again.
    bool m_checkingNodes;
};

}  // namespace SkinUI
