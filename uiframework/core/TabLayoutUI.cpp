// Pages shown one at a time: selection, the index kept across insertions and removals,
// and placement of the shown page alone.
#include "TabLayoutUI.h"

#include "AttributeValues.h"
#include "ControlWatch.h"
#include "PaintManagerUI.h"

namespace SkinUI {

CTabLayoutUI::CTabLayoutUI() : m_currentIndex(-1) {}

const wchar_t* CTabLayoutUI::GetClass() const
{
    return L"TabLayoutUI";
}

void* CTabLayoutUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"TabLayout") == 0)
        return static_cast<CTabLayoutUI*>(this);
    return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::AddChild(CControlUI* control)
{
    if (!CContainerUI::AddChild(control))
        return false;
    if (m_currentIndex == -1 && control->IsVisible())
        m_currentIndex = GetChildIndex(control);
    else
        control->SetVisible(false);
    return true;
}

bool CTabLayoutUI::InsertChild(CControlUI* control, int index)
{
    if (!CContainerUI::InsertChild(control, index))
        return false;
    if (m_currentIndex == -1 && control->IsVisible())
        m_currentIndex = GetChildIndex(control);
    else if (m_currentIndex == -1 || m_currentIndex < index)
        control->SetVisible(false);
    else
        ++m_currentIndex;
    return true;
}

bool CTabLayoutUI::RemoveChild(CControlUI* control)
{
    if (control == NULL)
        return false;
    const int index = GetChildIndex(control);
    if (!CContainerUI::RemoveChild(control))
        return false;
    if (index == m_currentIndex) {
        if (GetChildCount() > 0) {
            m_currentIndex = 0;
            GetChildAt(0)->SetVisible(true);
        } else {
            m_currentIndex = -1;
        }
        RequestParentLayout();
    } else if (index < m_currentIndex) {
        --m_currentIndex;
    }
    return true;
}

void CTabLayoutUI::RemoveAllChildren()
{
    m_currentIndex = -1;
    CContainerUI::RemoveAllChildren();
    RequestParentLayout();
}

bool CTabLayoutUI::ShowOnly(bool placeWhenShown)
{
    // Hiding the focused page, or focusing the shown one, wakes the focus listeners, which
    // may remove pages or this layout. The page shown is the current one as their removals
    // leave it (RemoveChild keeps the index), and after a removal the walk starts again,
    // since the pages after the removed ones moved up: hiding a hidden page changes nothing,
    // and no page is focused a second time, over the focus a listener chose.
    CControlUI* focused = NULL;
    for (int i = 0; i < GetChildCount(); ++i) {
        const CControlWatch watch(m_manager);
        CControlUI* child = GetChildAt(i);
        if (i != m_currentIndex) {
            child->SetVisible(false);
        } else {
            child->SetVisible(true);
            if (child != focused && watch.IsAlive(child)) {
                focused = child;
                child->SetFocus();
            }
            if (placeWhenShown && watch.IsAlive(this))
                SetPos(m_itemRect, true);
        }
        if (!watch.IsAlive(this))
            return false;
        if (watch.SawRemoval())
            i = -1;
    }
    return true;
}

bool CTabLayoutUI::SelectIndex(int index)
{
    if (index < 0 || index >= GetChildCount())
        return false;
    if (index == m_currentIndex)
        return true;
    const int oldIndex = m_currentIndex;
    m_currentIndex = index;
    if (!ShowOnly(true))
        return true;
    RequestParentLayout();
    AnnounceSelection(oldIndex, false);
    return true;
}

void CTabLayoutUI::AnnounceSelection(int oldIndex, bool stepForward)
{
    if (m_manager == NULL)
        return;
    // Moving the focus wakes its listeners too: the page shown is the current one as they
    // leave it.
    if (SurvivesCall([&] { m_manager->StepTabFocus(stepForward); }))
        m_manager->RaiseNotify(this, L"tabselect", m_currentIndex, oldIndex);
}

bool CTabLayoutUI::SelectChild(CControlUI* control)
{
    const int index = GetChildIndex(control);
    if (index < 0)
        return false;
    return SelectIndex(index);
}

void CTabLayoutUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"selectedid") == 0)
        SelectIndex(ParseAttributeInt(value));
    CContainerUI::SetAttribute(name, value);
}

void CTabLayoutUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    // The leading edges of the inset are taken as stored and the trailing ones scaled,
    // as skins written for this layout expect; without a window nothing is scaled.
    CUIRect inner(m_itemRect.left + m_inset.left, m_itemRect.top + m_inset.top,
                  m_itemRect.right - ScaleValue(m_inset.right), m_itemRect.bottom - ScaleValue(m_inset.bottom));
    for (int i = 0; i < GetChildCount(); ++i) {
        CControlUI* child = GetChildAt(i);
        if (!child->IsVisible())
            continue;
        if (child->IsFloat()) {
            PlaceFloatChild(i);
            continue;
        }
        if (i != m_currentIndex)
            continue;
        const RECT padding = child->GetPadding();
        CUIRect area(inner.left + padding.left, inner.top + padding.top, inner.right - padding.right,
                     inner.bottom - padding.bottom);
        SIZE size = child->MeasureSize(CUISize(area.GetWidth(), area.GetHeight()));
        if (size.cx == 0)
            size.cx = area.GetWidth() > 0 ? area.GetWidth() : 0;
        if (size.cy == 0)
            size.cy = area.GetHeight() > 0 ? area.GetHeight() : 0;
        size.cx = ClampToLimits(size.cx, child->GetMinWidth(), child->GetMaxWidth());
        size.cy = ClampToLimits(size.cy, child->GetMinHeight(), child->GetMaxHeight());
        child->SetPos(CUIRect(area.left, area.top, area.left + size.cx, area.top + size.cy), true);
    }
}

}  // namespace SkinUI
