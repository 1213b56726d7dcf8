// A tree node: its row of spacer, folder button, check box and text button, its child
// nodes kept in order and entered into the view after its subtree, and its text colours.

#include "TreeNodeUI.h"

#include <wchar.h>

#include "AttributeValues.h"
#include "CheckBoxUI.h"
#include "HorizontalLayoutUI.h"
#include "LabelUI.h"
#include "OptionUI.h"
#include "PaintManagerUI.h"
#include "TreeViewUI.h"

namespace SkinUI {

namespace {

const int kNodeHeight = 18;
const int kNodeWidth = 250;

// Uses the interface lookup, so any control answering "TreeNode" qualifies, while null and other
// controls give NULL; AddChild and the node adders instead require the exact class name.
CTreeNodeUI* AsNode(CControlUI* control)
{
    return control != NULL ? static_cast<CTreeNodeUI*>(control->GetInterface(L"TreeNode")) : NULL;
}

}  // namespace

// Builds a horizontal row of spacer, folder button, check box and text button, in that order, with
// the check box and spacer hidden at first. The text button takes no mouse input of its own.
CTreeNodeUI::CTreeNodeUI(CTreeNodeUI* parentNode)
    : m_itemTextColor(0), m_itemHotTextColor(0), m_selectedItemTextColor(0), m_selectedItemHotTextColor(0),
      m_treeView(NULL), m_row(new CHorizontalLayoutUI), m_folderButton(new CCheckBoxUI), m_dottedLine(new CLabelUI),
      m_checkBox(new CCheckBoxUI), m_textButton(new COptionUI), m_parentNode(NULL)
{
    SetFixedHeight(kNodeHeight);
    SetFixedWidth(kNodeWidth);
    m_row->SetChildVAlign(kChildVAlignCenter);
    m_folderButton->SetFixedWidth(kNodeHeight);
    m_checkBox->SetFixedWidth(kNodeHeight);
    m_checkBox->SetVisible(false);
    m_dottedLine->SetFixedWidth(kTopIndent);
    m_dottedLine->SetVisible(false);
    m_textButton->SetAttribute(L"align", L"left");
    m_textButton->SetMouseEnabled(false);
    // A parent of exactly this class passes on its spacer visibility plus one indent step: top 2,
    // child 18, grandchild 34.
    if (parentNode != NULL && wcscmp(parentNode->GetClass(), L"TreeNodeUI") == 0) {
        m_dottedLine->SetVisible(parentNode->m_dottedLine->IsVisible());
        m_dottedLine->SetFixedWidth(parentNode->m_dottedLine->GetFixedWidth() + kIndentStep);
        m_parentNode = parentNode;
    }
    // These are qualified calls to the containers' own AddChild, because this class's AddChild
    // would send a plain control into the row and a node into the child list.
    m_row->CContainerUI::AddChild(m_dottedLine);
    m_row->CContainerUI::AddChild(m_folderButton);
    m_row->CContainerUI::AddChild(m_checkBox);
    m_row->CContainerUI::AddChild(m_textButton);
    CListContainerElementUI::AddChild(m_row);
}

CTreeNodeUI::~CTreeNodeUI()
{
    // Without a view, the node deletes its child nodes, each of which deletes its own in turn.
    if (m_treeView != NULL)
        return;  // the view owns every node as a row
    for (int i = 0; i < m_childNodes.GetSize(); ++i)
        delete static_cast<CTreeNodeUI*>(m_childNodes[i]);
    m_childNodes.Empty();
}

CControlUI* CTreeNodeUI::CreateControl()
{
    return new CTreeNodeUI;
}

const wchar_t* CTreeNodeUI::GetClass() const
{
    return L"TreeNodeUI";
}

void* CTreeNodeUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"TreeNode") == 0)
        return static_cast<CTreeNodeUI*>(this);
    return CListContainerElementUI::GetInterface(name);
}

CUIString CTreeNodeUI::GetText() const
{
    return m_textButton->GetText();
}

void CTreeNodeUI::SetText(const wchar_t* text)
{
    m_textButton->SetText(text);
}

CTreeNodeUI* CTreeNodeUI::GetChildNode(int index) const
{
    if (index < 0 || index >= m_childNodes.GetSize())
        return NULL;
    return static_cast<CTreeNodeUI*>(m_childNodes[index]);
}

int CTreeNodeUI::GetTreeIndex() const
{
    if (m_treeView == NULL)
        return -1;
    return m_treeView->GetChildIndex(const_cast<CTreeNodeUI*>(this));
}

CTreeNodeUI* CTreeNodeUI::GetLastNode()
{
    CTreeNodeUI* node = this;
    // Descends through the last child at each level, which gives the final row of this subtree in
    // depth-first order.
    while (node->HasChildren())
        node = static_cast<CTreeNodeUI*>(node->m_childNodes[node->m_childNodes.GetSize() - 1]);
    return node;
}

bool CTreeNodeUI::IsChecked() const
{
    return m_checkBox->GetCheck();
}

void CTreeNodeUI::SetChecked(bool checked)
{
    m_checkBox->SetCheck(checked);
}

bool CTreeNodeUI::IsExpandedNode() const
{
    // A selected folder button means collapsed.
    return !m_folderButton->IsSelected();
}

// ---- child nodes ----

void CTreeNodeUI::SetIndent(int parentIndent)
{
    // Always shows the spacer, then passes the new width down; for example, parent 2 gives 18 here
    // and 34 for this node's children.
    m_dottedLine->SetVisible(true);
    m_dottedLine->SetFixedWidth(parentIndent + kIndentStep);
    for (int i = 0; i < m_childNodes.GetSize(); ++i)
        static_cast<CTreeNodeUI*>(m_childNodes[i])->SetIndent(m_dottedLine->GetFixedWidth());
}

void CTreeNodeUI::SetTreeViewDeep(CTreeViewUI* view)
{
    m_treeView = view;
    for (int i = 0; i < m_childNodes.GetSize(); ++i)
        static_cast<CTreeNodeUI*>(m_childNodes[i])->SetTreeViewDeep(view);
}

void CTreeNodeUI::AdoptChild(CTreeNodeUI* child)
{
    // The child also joins this node's text button group.
    child->SetIndent(m_dottedLine->GetFixedWidth());
    child->m_parentNode = this;
    child->m_textButton->SetGroup(m_textButton->GetGroup());
}

void CTreeNodeUI::FollowExpansion(CTreeNodeUI* child)
{
    // The node's own flag, not its window's: a tree view that is hidden itself still has
    // its expanded rows shown.
    if (m_visible && IsExpandedNode())
        return;
    child->SetVisible(false);
    child->ForEachDescendant([](CTreeNodeUI* node) { node->SetVisible(false); });
}

bool CTreeNodeUI::AddChildNode(CTreeNodeUI* child)
{
    if (child == NULL || wcscmp(child->GetClass(), L"TreeNodeUI") != 0)
        return false;
    AdoptChild(child);
    if (m_treeView != NULL) {
        // After this node's whole subtree, so earlier children keep their children
        // directly below them.
        const int row = GetLastNode()->GetTreeIndex() + 1;
        if (row <= 0 || m_treeView->InsertNodeAt(child, row) < 0)
            return false;
        FollowExpansion(child);
    }
    m_childNodes.Add(child);
    return true;
}

bool CTreeNodeUI::InsertChildNode(CTreeNodeUI* child, int index)
{
    if (child == NULL || wcscmp(child->GetClass(), L"TreeNodeUI") != 0)
        return false;
    CTreeNodeUI* before = GetChildNode(index);
    AdoptChild(child);
    if (m_treeView != NULL) {
        // The new child takes the row of the current child at `index`, or the row after the
        // subtree when `index` is out of range; the child array mirrors that position.
        const int row = before != NULL ? before->GetTreeIndex() : GetLastNode()->GetTreeIndex() + 1;
        if (row <= 0 || m_treeView->InsertNodeAt(child, row) < 0)
            return false;
        FollowExpansion(child);
    }
    if (before != NULL)
        m_childNodes.InsertAt(index, child);
    else
        m_childNodes.Add(child);
    return true;
}

bool CTreeNodeUI::RemoveChildNode(CTreeNodeUI* child)
{
    const int index = m_childNodes.Find(child);
    if (index < 0)
        return false;
    // Descendants are removed deepest first, so each leaves the view or is deleted on its own.
    while (child->HasChildren())
        child->RemoveChildNode(static_cast<CTreeNodeUI*>(child->m_childNodes[0]));
    m_childNodes.Remove(index);
    child->m_parentNode = NULL;
    // In a view the row goes through the view's RemoveRow; otherwise the node is deleted here.
    if (m_treeView != NULL)
        m_treeView->RemoveRow(child);
    else
        delete child;
    return true;
}

bool CTreeNodeUI::AddChild(CControlUI* control)
{
    if (control != NULL && wcscmp(control->GetClass(), L"TreeNodeUI") == 0)
        return AddChildNode(static_cast<CTreeNodeUI*>(control));
    return m_row->AddChild(control);
}

bool CTreeNodeUI::InsertChild(CControlUI* control, int index)
{
    CTreeNodeUI* node = AsNode(control);
    // Insert and remove accept only nodes; other controls fail rather than going to the row.
    if (node == NULL)
        return false;
    return InsertChildNode(node, index);
}

bool CTreeNodeUI::RemoveChild(CControlUI* control)
{
    CTreeNodeUI* node = AsNode(control);
    if (node == NULL)
        return false;
    return RemoveChildNode(node);
}

// ---- selection, events and colours ----

void CTreeNodeUI::RefreshTextColor()
{
    m_textButton->SetTextColor(IsSelected() ? m_selectedItemTextColor : m_itemTextColor);
}

bool CTreeNodeUI::Select(bool select)
{
    return SelectColored(select, false);
}

bool CTreeNodeUI::SelectMulti(bool select)
{
    return SelectColored(select, true);
}

bool CTreeNodeUI::ChangeSelection(bool select, bool multi)
{
    // The qualified calls reach the list element's own versions, not this class's overrides, which
    // would recurse.
    return multi ? CListContainerElementUI::SelectMulti(select) : CListContainerElementUI::Select(select);
}

bool CTreeNodeUI::SelectColored(bool select, bool multi)
{
    // Disabled: the base selection call is still made, its result is returned unchanged, and the
    // colour is set from the resulting state.
    if (!IsEnabled()) {
        const bool refused = ChangeSelection(select, multi);
        RefreshTextColor();
        return refused;
    }
    // The colour goes first: the view's listeners, woken by the selection, may remove this
    // node, and a later change of the selection sets the colour again anyway.
    m_textButton->SetTextColor(select ? m_selectedItemTextColor : m_itemTextColor);
    return ChangeSelection(select, multi);
}

void CTreeNodeUI::HandleEvent(UIEvent& event)
{
    // With mouse input off, the event goes to the owner's item handler instead.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (GetOwner() != NULL)
            GetOwner()->HandleItemEvent(event);
        else
            CContainerUI::HandleEvent(event);
        return;
    }
    // The row's own handling wakes listeners ("itemactivate" on a double click) that may
    // remove this node, and so may the double click's own.
    const CControlWatch watch(m_manager);
    CListContainerElementUI::HandleEvent(event);
    // Nothing touches members once the node has gone.
    if (!watch.IsAlive(this))
        return;
    switch (event.type) {
    case UIEventType::DoubleClick:
        if (IsEnabled() && m_manager != NULL) {
            m_manager->RaiseNotify(this, L"treeitemdbclick");
            // Repaints only if the listeners left the node in place.
            if (watch.IsAlive(this))
                InvalidateItem();
        }
        break;
    case UIEventType::MouseEnter:
        // A selected-hot colour of 0 counts as unset, falling back to the plain hot colour.
        if (!IsEnabled())
            m_textButton->SetTextColor(m_textButton->GetDisabledTextColor());
        else if (IsSelected() && m_selectedItemHotTextColor != 0)
            m_textButton->SetTextColor(m_selectedItemHotTextColor);
        else
            m_textButton->SetTextColor(m_itemHotTextColor);
        break;
    case UIEventType::MouseLeave:
        // A selected node whose selected colour is 0 keeps whatever colour it has.
        if (!IsEnabled())
            m_textButton->SetTextColor(m_textButton->GetDisabledTextColor());
        else if (!IsSelected())
            m_textButton->SetTextColor(m_itemTextColor);
        else if (m_selectedItemTextColor != 0)
            m_textButton->SetTextColor(m_selectedItemTextColor);
        break;
    default:
        break;
    }
}

void CTreeNodeUI::SetItemTextColor(DWORD color)
{
    m_itemTextColor = color;
    // Only the normal colour applies at once; the others are stored for hover and selection, and
    // their setters just repaint.
    m_textButton->SetTextColor(color);
}

void CTreeNodeUI::SetItemHotTextColor(DWORD color)
{
    m_itemHotTextColor = color;
    InvalidateItem();
}

void CTreeNodeUI::SetSelectedItemTextColor(DWORD color)
{
    m_selectedItemTextColor = color;
    InvalidateItem();
}

void CTreeNodeUI::SetSelectedItemHotTextColor(DWORD color)
{
    m_selectedItemHotTextColor = color;
    InvalidateItem();
}

namespace {

struct ColorAttribute
{
    const wchar_t* name;
    void (CTreeNodeUI::*set)(DWORD);
};
// One table serves both IsColorAttribute and SetColorAttribute, so the four names are matched in
// one place.
const ColorAttribute kColorAttributes[] = {
    {L"itemtextcolor", &CTreeNodeUI::SetItemTextColor},
    {L"itemhottextcolor", &CTreeNodeUI::SetItemHotTextColor},
    {L"selitemtextcolor", &CTreeNodeUI::SetSelectedItemTextColor},
    {L"selitemhottextcolor", &CTreeNodeUI::SetSelectedItemHotTextColor},
};

}  // namespace

bool CTreeNodeUI::IsColorAttribute(const wchar_t* name)
{
    for (const ColorAttribute& attribute : kColorAttributes) {
        if (_wcsicmp(name, attribute.name) == 0)
            return true;
    }
    return false;
}

void CTreeNodeUI::SetColorAttribute(const wchar_t* name, DWORD color)
{
    for (const ColorAttribute& attribute : kColorAttributes) {
        if (_wcsicmp(name, attribute.name) == 0)
            (this->*attribute.set)(color);
    }
}

void CTreeNodeUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // Each "...attr" forwards an attribute list to one part of the row; a colour value is parsed
    // once, then dispatched by name.
    if (_wcsicmp(name, L"text") == 0)
        m_textButton->SetText(value);
    else if (_wcsicmp(name, L"horizattr") == 0)
        m_row->ApplyAttributeList(value);
    else if (_wcsicmp(name, L"dotlineattr") == 0)
        m_dottedLine->ApplyAttributeList(value);
    else if (_wcsicmp(name, L"folderattr") == 0)
        m_folderButton->ApplyAttributeList(value);
    else if (_wcsicmp(name, L"checkboxattr") == 0)
        m_checkBox->ApplyAttributeList(value);
    else if (_wcsicmp(name, L"itemattr") == 0)
        m_textButton->ApplyAttributeList(value);
    else if (IsColorAttribute(name))
        SetColorAttribute(name, ParseAttributeColor(value));
    else
        CListContainerElementUI::SetAttribute(name, value);
}

}  // namespace SkinUI
