// The tree view: nodes entered and removed with their subtrees, the handlers that follow
// the nodes' folder buttons, check boxes and double clicks, and view-wide settings.

#include "TreeViewUI.h"

#include <wchar.h>

#include "AttributeValues.h"
#include "CheckBoxUI.h"
#include "ControlWatch.h"
#include "Delegate.h"
#include "ListHeaderUI.h"
#include "TreeNodeUI.h"

namespace SkinUI {

namespace {

CTreeNodeUI* AsNode(CControlUI* control)
{
    return control != NULL ? static_cast<CTreeNodeUI*>(control->GetInterface(L"TreeNode")) : NULL;
}

bool IsNodeClass(CControlUI* control)
{
    return control != NULL && wcscmp(control->GetClass(), L"TreeNodeUI") == 0;
}

// The node whose row holds a button of it (button -> row layout -> node).
CTreeNodeUI* NodeOfButton(CControlUI* button)
{
    if (button == NULL || button->GetParent() == NULL)
        return NULL;
    return AsNode(button->GetParent()->GetParent());
}

}  // namespace

CTreeViewUI::CTreeViewUI()
    : m_itemMinWidth(0), m_folderButtonsVisible(true), m_checkBoxesVisible(false), m_checkingNodes(false)
{
    GetHeader()->SetVisible(false);
}

CTreeViewUI::~CTreeViewUI() {}

CControlUI* CTreeViewUI::CreateControl()
{
    return new CTreeViewUI;
}

const wchar_t* CTreeViewUI::GetClass() const
{
    return L"TreeViewUI";
}

void* CTreeViewUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"TreeView") == 0)
        return static_cast<CTreeViewUI*>(this);
    return CListUI::GetInterface(name);
}

int CTreeViewUI::GetListType()
{
    return kListTypeTree;
}

CTreeNodeUI* CTreeViewUI::NodeAt(int index) const
{
    return AsNode(GetChildAt(index));
}

void CTreeViewUI::PrepareNode(CTreeNodeUI* node)
{
    node->OnNotify += MakeDelegate(this, &CTreeViewUI::OnNodeDoubleClick);
    node->GetFolderButton()->OnNotify += MakeDelegate(this, &CTreeViewUI::OnNodeFolderChanged);
    node->GetCheckBox()->OnNotify += MakeDelegate(this, &CTreeViewUI::OnNodeCheckChanged);
    node->GetFolderButton()->SetVisible(m_folderButtonsVisible);
    node->GetCheckBox()->SetVisible(m_checkBoxesVisible);
    if (m_itemMinWidth > 0)
        node->SetMinWidth(static_cast<int>(m_itemMinWidth));
}

bool CTreeViewUI::AddChild(CControlUI* control)
{
    if (IsNodeClass(control))
        return AddNode(static_cast<CTreeNodeUI*>(control));
    return CListUI::AddChild(control);
}

bool CTreeViewUI::AddNode(CTreeNodeUI* node)
{
    if (!IsNodeClass(node))
        return false;
    PrepareNode(node);
    if (!CListUI::AddChild(node))
        return false;
    node->m_treeView = this;
    for (int i = 0; i < node->GetChildNodeCount(); ++i) {
        CTreeNodeUI* child = node->GetChildNode(i);
        if (child != NULL)
            AddNode(child);
    }
    return true;
}

int CTreeViewUI::InsertNodeAt(CTreeNodeUI* node, int index)
{
    if (!IsNodeClass(node))
        return -1;
    PrepareNode(node);
    if (!CListUI::InsertChild(node, index))
        return -1;
    node->m_treeView = this;
    // The whole subtree follows, depth first, so no descendant is left out of the view.
    int next = index + 1;
    for (int i = 0; i < node->GetChildNodeCount(); ++i) {
        CTreeNodeUI* child = node->GetChildNode(i);
        if (child == NULL)
            continue;
        next = InsertNodeAt(child, next);
        if (next < 0)
            return -1;
    }
    return next;
}

bool CTreeViewUI::InsertNodeBefore(CTreeNodeUI* node, CTreeNodeUI* before)
{
    if (!IsNodeClass(node) || before == NULL)
        return false;
    const int index = GetChildIndex(before);
    if (index < 0)
        return false;
    return InsertNodeAt(node, index) >= 0;
}

bool CTreeViewUI::RemoveNode(CTreeNodeUI* node)
{
    if (node == NULL || GetChildIndex(node) < 0)
        return false;
    while (node->HasChildren())
        node->RemoveChildNode(node->GetChildNode(0));
    // Out of its parent's list first, so the parent never walks a freed node.
    CTreeNodeUI* parent = node->GetParentNode();
    if (parent != NULL) {
        const int at = parent->m_childNodes.Find(node);
        if (at >= 0)
            parent->m_childNodes.Remove(at);
        node->m_parentNode = NULL;
    }
    return RemoveRow(node);
}

bool CTreeViewUI::RemoveRow(CControlUI* row)
{
    const int index = GetChildIndex(row);
    return index >= 0 && CListUI::RemoveChildAt(index);
}

bool CTreeViewUI::RemoveChild(CControlUI* control)
{
    CTreeNodeUI* node = AsNode(control);
    if (node != NULL)
        return RemoveNode(node);
    return CListUI::RemoveChild(control);
}

bool CTreeViewUI::RemoveChildAt(int index)
{
    CTreeNodeUI* node = NodeAt(index);
    if (node != NULL)
        return RemoveNode(node);
    return CListUI::RemoveChildAt(index);
}

// ---- handlers ----

bool CTreeViewUI::OnNodeCheckChanged(void* param)
{
    NotifyMessage* message = static_cast<NotifyMessage*>(param);
    if (message == NULL || message->type != L"selectchanged")
        return true;
    CCheckBoxUI* box = static_cast<CCheckBoxUI*>(message->sender);
    CTreeNodeUI* node = NodeOfButton(box);
    // A box that CheckNodes set has its subtree covered by that same walk.
    if (box == NULL || node == NULL || m_checkingNodes)
        return true;
    return CheckNodes(box->GetCheck(), node);
}

bool CTreeViewUI::OnNodeFolderChanged(void* param)
{
    NotifyMessage* message = static_cast<NotifyMessage*>(param);
    if (message == NULL || message->type != L"selectchanged")
        return true;
    CCheckBoxUI* folder = static_cast<CCheckBoxUI*>(message->sender);
    CTreeNodeUI* node = NodeOfButton(folder);
    if (folder != NULL && node != NULL)
        ExpandNodes(!folder->IsSelected(), node);
    return true;
}

bool CTreeViewUI::OnNodeDoubleClick(void* param)
{
    NotifyMessage* message = static_cast<NotifyMessage*>(param);
    if (message == NULL || message->type != L"treeitemdbclick")
        return false;
    CTreeNodeUI* node = AsNode(message->sender);
    if (node == NULL)
        return false;
    CCheckBoxUI* folder = node->GetFolderButton();
    // The folder's listeners may remove the node; the folder's own handler has then
    // already followed the change.
    const CControlWatch watch(m_manager);
    folder->Selected(!folder->IsSelected());
    if (watch.IsAlive(node))
        ExpandNodes(!folder->IsSelected(), node);
    return true;
}

bool CTreeViewUI::CheckNodes(bool checked, CTreeNodeUI* node)
{
    // Each check box set here announces the change, and the view's own handler would check
    // that node's subtree again, nesting once per level: one walk covers them all. The
    // application's listeners may remove nodes, or this view, as they hear of a change.
    const CControlWatch watch(m_manager);
    const bool outerWalk = m_checkingNodes;
    m_checkingNodes = true;
    if (node == NULL) {
        // Every node of the view is one of its rows.
        CUIPtrArray rows;
        for (int i = 0; i < GetChildCount(); ++i)
            rows.Add(GetChildAt(i));
        for (int i = 0; i < rows.GetSize(); ++i) {
            CControlUI* row = static_cast<CControlUI*>(rows[i]);
            if (!watch.IsAlive(row))
                continue;
            if (CTreeNodeUI* rowNode = AsNode(row))
                rowNode->SetChecked(checked);
        }
    } else {
        node->ForEachDescendant([checked](CTreeNodeUI* child) { child->SetChecked(checked); });
    }
    if (watch.IsAlive(this))
        m_checkingNodes = outerWalk;
    return true;
}

void CTreeViewUI::ExpandNodes(bool expand, CTreeNodeUI* node)
{
    // Hiding a node that holds the focus wakes the focus listeners, which may remove nodes:
    // the children are taken as they are now and each is used only while it is still here.
    const CControlWatch watch(m_manager);
    CUIPtrArray children;
    const int count = node != NULL ? node->GetChildNodeCount() : GetChildCount();
    for (int i = 0; i < count; ++i)
        children.Add(node != NULL ? node->GetChildNode(i) : NodeAt(i));
    for (int i = 0; i < children.GetSize(); ++i) {
        CTreeNodeUI* child = static_cast<CTreeNodeUI*>(children[i]);
        if (!watch.IsAlive(child))
            continue;
        child->SetVisible(expand);
        if (watch.IsAlive(child) && child->HasChildren() && child->IsExpandedNode())
            ExpandNodes(expand, child);
    }
}

// ---- settings ----

void CTreeViewUI::SetFolderButtonVisible(bool visible)
{
    m_folderButtonsVisible = visible;
    SetButtonVisibleOnEveryNode(&CTreeNodeUI::GetFolderButton, visible);
}

void CTreeViewUI::SetCheckBoxVisible(bool visible)
{
    m_checkBoxesVisible = visible;
    SetButtonVisibleOnEveryNode(&CTreeNodeUI::GetCheckBox, visible);
}

void CTreeViewUI::SetButtonVisibleOnEveryNode(CCheckBoxUI* (CTreeNodeUI::*button)() const, bool visible)
{
    // Hiding a focused button wakes the focus listeners, which may remove nodes, or the view:
    // the rows are taken as they are now and each is used only while it is still here.
    const CControlWatch watch(m_manager);
    CUIPtrArray nodes;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CTreeNodeUI* node = NodeAt(i))
            nodes.Add(node);
    }
    for (int i = 0; i < nodes.GetSize(); ++i) {
        CTreeNodeUI* node = static_cast<CTreeNodeUI*>(nodes[i]);
        if (watch.IsAlive(node))
            (node->*button)()->SetVisible(visible);
    }
}

void CTreeViewUI::SetItemMinWidth(UINT width)
{
    m_itemMinWidth = width;
    for (int i = 0; i < GetChildCount(); ++i) {
        CTreeNodeUI* node = NodeAt(i);
        if (node != NULL)
            node->SetMinWidth(static_cast<int>(width));
    }
    InvalidateSelf();
}

void CTreeViewUI::SetOnEveryNode(void (CTreeNodeUI::*setter)(DWORD), DWORD color)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CTreeNodeUI* node = NodeAt(i))
            (node->*setter)(color);
    }
}

void CTreeViewUI::SetColorOnEveryNode(const wchar_t* name, DWORD color)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CTreeNodeUI* node = NodeAt(i))
            node->SetColorAttribute(name, color);
    }
}

void CTreeViewUI::SetItemTextColor(DWORD color)
{
    SetOnEveryNode(&CTreeNodeUI::SetItemTextColor, color);
}

void CTreeViewUI::SetItemHotTextColor(DWORD color)
{
    SetOnEveryNode(&CTreeNodeUI::SetItemHotTextColor, color);
}

void CTreeViewUI::SetSelectedItemTextColor(DWORD color)
{
    SetOnEveryNode(&CTreeNodeUI::SetSelectedItemTextColor, color);
}

void CTreeViewUI::SetSelectedItemHotTextColor(DWORD color)
{
    SetOnEveryNode(&CTreeNodeUI::SetSelectedItemHotTextColor, color);
}

void CTreeViewUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"visiblefolderbtn") == 0)
        SetFolderButtonVisible(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"visiblecheckbtn") == 0)
        SetCheckBoxVisible(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"itemminwidth") == 0)
        SetItemMinWidth(static_cast<UINT>(ParseAttributeInt(value)));
    else if (CTreeNodeUI::IsColorAttribute(name))
        SetColorOnEveryNode(name, ParseAttributeColor(value));
    else
        CListUI::SetAttribute(name, value);
}

}  // namespace SkinUI
