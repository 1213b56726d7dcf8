#pragma once

// One node of a tree view: a list row holding a row layout of an indentation spacer, a
// folder button (selected means collapsed), a check box and a text button. Beside being a
// row, a node keeps its own ordered child nodes; the view shows every node of the tree as
// a row, depth first.

#include "ControlWatch.h"
#include "ListContainerElementUI.h"
#include "UIPtrArray.h"

namespace SkinUI {

class CCheckBoxUI;
class CHorizontalLayoutUI;
class CLabelUI;
class COptionUI;
class CTreeViewUI;

class CTreeNodeUI : public CListContainerElementUI
{
    friend class CTreeViewUI;

public:
    // Pixels each level of depth indents by, and the indentation of a top-level node.
    static const int kIndentStep = 16;
    static const int kTopIndent = 2;

    explicit CTreeNodeUI(CTreeNodeUI* parentNode = NULL);
    // Child nodes that no view owns yet (a subtree never shown) go with their parent.
    ~CTreeNodeUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    CUIString GetText() const override;
    void SetText(const wchar_t* text) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    // IContainerUI: tree nodes become child nodes; other controls join the row.
    bool AddChild(CControlUI* control) override;
    bool InsertChild(CControlUI* control, int index) override;
    bool RemoveChild(CControlUI* control) override;

    // IListItemUI
    bool Select(bool select = true) override;
    bool SelectMulti(bool select = true) override;

    // One of the four text colour attributes that node and view share.
    static bool IsColorAttribute(const wchar_t* name);

    bool AddChildNode(CTreeNodeUI* child);
    bool InsertChildNode(CTreeNodeUI* child, int index);
    bool RemoveChildNode(CTreeNodeUI* child);

    // Named apart from the row container's own child count.
    int GetChildNodeCount() const { return m_childNodes.GetSize(); }
    CTreeNodeUI* GetChildNode(int index) const;
    bool HasChildren() const { return m_childNodes.GetSize() > 0; }
    // Calls `visit` on every node below this one, depth first in row order, keeping the
    // pending nodes in an array so that no depth of tree can exhaust the thread's stack.
    // A visit may wake listeners that remove nodes: a pending node is visited, and its
    // children read, only while it is still in the window's tree.
    template <class Visit>
    void ForEachDescendant(Visit visit)
    {
        const CControlWatch watch(m_manager);
        CUIPtrArray pending;
        for (int i = m_childNodes.GetSize() - 1; i >= 0; --i)
            pending.Add(m_childNodes[i]);
        while (!pending.IsEmpty()) {
            const int last = pending.GetSize() - 1;
            CTreeNodeUI* node = static_cast<CTreeNodeUI*>(pending[last]);
            pending.Remove(last);
            if (node == NULL || !watch.IsAlive(node))
                continue;
            visit(node);
            if (!watch.IsAlive(node))
                continue;
            for (int i = node->m_childNodes.GetSize() - 1; i >= 0; --i)
                pending.Add(node->m_childNodes[i]);
        }
    }
    CTreeNodeUI* GetParentNode() const { return m_parentNode; }
    CTreeViewUI* GetTreeView() const { return m_treeView; }
    // The node's row in its view, or -1.
    int GetTreeIndex() const;
    // The deepest last descendant, or the node itself without children.
    CTreeNodeUI* GetLastNode();

    CHorizontalLayoutUI* GetRowLayout() const { return m_row; }
    CLabelUI* GetDottedLine() const { return m_dottedLine; }
    CCheckBoxUI* GetFolderButton() const { return m_folderButton; }
    CCheckBoxUI* GetCheckBox() const { return m_checkBox; }
    COptionUI* GetTextButton() const { return m_textButton; }
    bool IsChecked() const;
    void SetChecked(bool checked);
    bool IsExpandedNode() const;

    DWORD GetItemTextColor() const { return m_itemTextColor; }
    void SetItemTextColor(DWORD color);
    DWORD GetItemHotTextColor() const { return m_itemHotTextColor; }
    void SetItemHotTextColor(DWORD color);
    DWORD GetSelectedItemTextColor() const { return m_selectedItemTextColor; }
    void SetSelectedItemTextColor(DWORD color);
    DWORD GetSelectedItemHotTextColor() const { return m_selectedItemHotTextColor; }
    void SetSelectedItemHotTextColor(DWORD color);

private:
    // The child, its subtree and its indentation set up below this node.
    void AdoptChild(CTreeNodeUI* child);
    // Indentation one step deeper than `parentIndent`, down the whole subtree.
    void SetIndent(int parentIndent);
    void SetTreeViewDeep(CTreeViewUI* view);
    // A child just entered into the view is hidden, with its subtree, when this node is
    // collapsed or hidden itself.
    void FollowExpansion(CTreeNodeUI* child);
    void RefreshTextColor();
    // Select or SelectMulti of the row, with the text colour set before the list hears of it.
    bool SelectColored(bool select, bool multi);
    // The row's own Select or SelectMulti.
    bool ChangeSelection(bool select, bool multi);
    void SetColorAttribute(const wchar_t* name, DWORD color);

    DWORD m_itemTextColor;
    DWORD m_itemHotTextColor;
    DWORD m_selectedItemTextColor;
    DWORD m_selectedItemHotTextColor;
    CTreeViewUI* m_treeView;
    CHorizontalLayoutUI* m_row;
    CCheckBoxUI* m_folderButton;
    CLabelUI* m_dottedLine;
    CCheckBoxUI* m_checkBox;
    COptionUI* m_textButton;
    CTreeNodeUI* m_parentNode;
    CUIPtrArray m_childNodes;
};

}  // namespace SkinUI
