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
            // Pages this layout only shows may have been deleted by their owner, which then
            // has them dropped one by one: in a window, the first is shown only when the
            // window's record says it is alive and this layout's.
            CControlUI* first = GetChildAt(0);
            if (OwnsChildren() || m_manager == NULL || m_manager->IsLooseControlHeldBy(first, this))
                first->SetVisible(true);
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

bool CTabLayoutUI::ShowOnly(CurrentPage current)
{
    // Hiding the focused page, or focusing the shown one, wakes the focus listeners, which
    // may remove, add or move pages, or remove this layout. The page shown is the current one
    // as they leave it (RemoveChild and InsertChild keep the index). After a step that woke
    // them (the focus moved), or that left the pages changed (the page just passed is not
    // where it was, or the count changed), pages may have moved up past the walk: it starts
    // again. Hiding a hidden page or showing a shown one calls nobody, and the walk focuses a
    // page once at most: a listener that answers the focus with a new page is heard once, not
    // for ever, and the focus it leaves stands. A listener that answers every loss of the focus
    // with a new focused page would still keep any walk going; the walk then ends after more
    // rounds than listeners that settle ever cause, with the current page shown and the others
    // as they stand.
    bool focusGiven = false;
    int roundsLeft = 2 * GetChildCount() + 8;
    for (int i = 0; i < GetChildCount(); ++i) {
        const CControlWatch watch(m_manager);
        CControlUI* child = GetChildAt(i);
        const int count = GetChildCount();
        CControlUI* const focus = m_manager != NULL ? m_manager->GetFocus() : NULL;
        bool focusing = false;
        if (i != m_currentIndex) {
            child->SetVisible(false);
        } else if (current != CurrentPage::Leave) {
            child->SetVisible(true);
            if (!focusGiven && watch.IsAlive(child)) {
                focusGiven = focusing = true;
                child->SetFocus();
            }
            if (current == CurrentPage::ShowFocusPlace && watch.IsAlive(this))
                SetPos(m_itemRect, true);
        }
        if (!watch.IsAlive(this))
            return false;
        if (focusing || GetChildCount() != count || GetChildAt(i) != child ||
            (m_manager != NULL && m_manager->GetFocus() != focus)) {
            if (roundsLeft-- == 0) {
                // Showing wakes no listener: the current page is shown at least.
                if (current != CurrentPage::Leave && m_currentIndex >= 0 && m_currentIndex < GetChildCount())
                    GetChildAt(m_currentIndex)->SetVisible(true);
                break;
            }
            i = -1;
        }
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
    if (!ShowOnly(CurrentPage::ShowFocusPlace))
        return true;
    RequestParentLayout();
    AnnounceSelection(oldIndex, false);
    return true;
}

void CTabLayoutUI::AnnounceSelection(int oldIndex, bool stepForward)
{
    if (m_manager == NULL)
        return;
    // Moving the focus wakes its listeners too, which may add, move or remove pages: the page
    // shown is the current one as they leave it, and no other.
    if (!SurvivesCall([&] { m_manager->StepTabFocus(stepForward); }) || !ShowOnly(CurrentPage::Leave))
        return;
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
