// Keyboard focus, tab order and shortcut letters, and the searches over the control
// tree that they and the application use.

#include "PaintManagerUI.h"

#include "ControlUI.h"
#include "ControlWatch.h"

namespace SkinUI {

bool CPaintManagerUI::TakeFocusAway(CControlUI* next)
{
    if (m_focus == NULL)
        return true;
    // Cleared before anyone hears of it, so a handler that moves the focus starts from
    // nothing instead of from the control being left.
    CControlUI* old = m_focus;
    m_focus = NULL;
    const CControlWatch watch(this);
    SendEvent(old, UIEventType::KillFocus, m_lastMousePos, 0, 0, 0, 0, next);
    // The event's handlers may have removed it; then nobody hears of it.
    if (watch.IsAlive(old))
        RaiseNotify(old, L"killfocus");
    // A listener that closed the window took this manager with it: nothing is left to focus.
    if (watch.ManagerGone())
        return false;
    // A handler that moved the focus itself has the last word.
    return m_focus == NULL;
}

void CPaintManagerUI::FocusControl(CControlUI* control)
{
    // Everything below wakes handlers and listeners, which may remove the control. A watch
    // follows this manager's controls only: one of another manager, or of none, is not
    // read again after the listeners.
    const CControlWatch watch(this);
    const bool ours = control != NULL && control->GetManager() == this;
    if (m_paintWindow != NULL && ::GetFocus() != m_paintWindow && control != m_focus)
        ::SetFocus(m_paintWindow);
    if (control == m_focus)
        return;

    if (!TakeFocusAway(control))
        return;
    if (!ours || !watch.IsAlive(control) || !control->IsVisible() || !control->IsEnabled())
        return;
    m_focus = control;
    SendEvent(control, UIEventType::SetFocus, m_lastMousePos, 0, 0, 0, 0);
    if (watch.IsAlive(control))
        RaiseNotify(control, L"setfocus");
}

void CPaintManagerUI::RequestFocusFrom(CControlUI* control)
{
    if (m_paintWindow != NULL)
        ::SetFocus(m_paintWindow);
    if (control == NULL)
        return;
    if (!TakeFocusAway(control))
        return;
    TabSearch search = {control, NULL, false, false};
    m_focus = m_root != NULL
                  ? m_root->FindControl(MatchNextTabStop, &search, kFindVisible | kFindEnabled | kFindMeFirst)
                  : NULL;
    m_focusNeeded = true;
    if (m_root != NULL)
        m_root->RequestLayout();
}

bool CPaintManagerUI::StepTabFocus(bool forward)
{
    if (m_updateNeeded && forward) {
        m_focusNeeded = true;
        InvalidateWholeWindow();
        return true;
    }
    if (m_root == NULL) {
        m_focusNeeded = false;
        return false;
    }
    const UINT flags = kFindVisible | kFindEnabled | kFindMeFirst;
    TabSearch search = {m_focus, NULL, forward, false};
    CControlUI* next = m_root->FindControl(MatchNextTabStop, &search, flags);
    if (next == NULL) {
        if (forward) {
            // Past the last tab stop: wrap to the first.
            TabSearch fromStart = {NULL, NULL, true, false};
            next = m_root->FindControl(MatchNextTabStop, &fromStart, flags);
        } else {
            // Before the first: the search has seen every tab stop, the last one last.
            next = search.last;
        }
    }
    // The step owed is taken now; one its listeners ask for stays owed. They may also close
    // the window, deleting this manager, so nothing of it is touched after the focus moved.
    m_focusNeeded = false;
    if (next != NULL)
        FocusControl(next);
    return true;
}

CControlUI* CPaintManagerUI::MatchNextTabStop(CControlUI* control, void* data)
{
    TabSearch* search = static_cast<TabSearch*>(data);
    if (control == search->focus) {
        if (search->forward)
            search->nextIsIt = true;
        else
            return search->last;
        return NULL;
    }
    if (!(control->GetControlFlags() & kControlFlagTabStop))
        return NULL;
    search->last = control;
    if (search->nextIsIt || search->focus == NULL)
        return control;
    return NULL;
}

// A control with the letter is the target itself unless it is a label; a label's letter
// goes to the next visible, enabled non-label control the search meets after it.
CControlUI* CPaintManagerUI::MatchShortcutControl(CControlUI* control, void* data)
{
    ShortcutSearch* search = static_cast<ShortcutSearch*>(data);
    if (!control->IsVisible())
        return NULL;
    if (control->GetShortcut() != 0 && UpperChar(control->GetShortcut()) == search->ch)
        search->found = true;
    if (wcsstr(control->GetClass(), L"LabelUI") != NULL)
        return NULL;
    return search->found ? control : NULL;
}

CControlUI* CPaintManagerUI::MatchControlByName(CControlUI* control, void* data)
{
    const wchar_t* name = static_cast<const wchar_t*>(data);
    const CUIString& own = control->GetName();
    return !own.IsEmpty() && own.CompareNoCase(name) == 0 ? control : NULL;
}

CControlUI* CPaintManagerUI::RegisterControlName(CControlUI* control, void* data)
{
    CPaintManagerUI* manager = static_cast<CPaintManagerUI*>(data);
    const CUIString& name = control->GetName();
    if (!name.IsEmpty())
        manager->m_nameMap.Set(name, control);
    return NULL;
}

CControlUI* CPaintManagerUI::MatchControlAtPoint(CControlUI* control, void* data)
{
    const POINT* point = static_cast<const POINT*>(data);
    return PtInRect(&control->GetPos(), *point) ? control : NULL;
}

CControlUI* CPaintManagerUI::MatchControlByClass(CControlUI* control, void* data)
{
    const wchar_t* className = static_cast<const wchar_t*>(data);
    CPaintManagerUI* manager = control->GetManager();
    if (manager != NULL && (wcscmp(className, L"*") == 0 || wcscmp(control->GetClass(), className) == 0))
        manager->m_foundControls.Add(control);
    return NULL;
}

CControlUI* CPaintManagerUI::CollectUpdateNeeded(CControlUI* control, void* data)
{
    if (!control->IsUpdateNeeded())
        return NULL;
    CPaintManagerUI* manager = static_cast<CPaintManagerUI*>(data);
    manager->m_foundControls.Add(control);
    return control;
}

CControlUI* CPaintManagerUI::FindControlByName(const wchar_t* name) const
{
    if (name == NULL || name[0] == L'\0')
        return NULL;
    return static_cast<CControlUI*>(m_nameMap.Find(name));
}

CControlUI* CPaintManagerUI::FindControlAtPoint(POINT point) const
{
    if (m_root == NULL)
        return NULL;
    return m_root->FindControl(MatchControlAtPoint, &point, kFindVisible | kFindHitTest | kFindLastChildFirst);
}

CControlUI* CPaintManagerUI::FindNamedControlBelow(CControlUI* parent, const wchar_t* name) const
{
    CControlUI* start = parent != NULL ? parent : m_root;
    if (start == NULL || name == NULL)
        return NULL;
    return start->FindControl(MatchControlByName, const_cast<wchar_t*>(name), kFindAll);
}

CUIPtrArray* CPaintManagerUI::CollectControlsByClass(CControlUI* parent, const wchar_t* className)
{
    m_foundControls.Empty();
    CControlUI* start = parent != NULL ? parent : m_root;
    if (start != NULL && className != NULL)
        start->FindControl(MatchControlByClass, const_cast<wchar_t*>(className), kFindAll);
    return &m_foundControls;
}

}  // namespace SkinUI
