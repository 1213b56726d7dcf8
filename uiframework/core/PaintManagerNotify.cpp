// Named notifications sent at once or queued on the window, deferred deletion of
// controls, and what the manager forgets about a control that goes away.

#include "PaintManagerUI.h"

#include "ControlUI.h"

namespace SkinUI {

namespace {

const UINT kDeferredWorkMessage = WM_APP + 1;

}  // namespace

void CPaintManagerUI::RaiseNotify(CControlUI* sender, const wchar_t* type, WPARAM wParam, LPARAM lParam, bool async)
{
    NotifyMessage message;
    message.type = type;
    message.sender = sender;
    message.wParam = wParam;
    message.lParam = lParam;
    DispatchNotify(message, async);
}

void CPaintManagerUI::DispatchNotify(NotifyMessage& message, bool async)
{
    message.mousePos = m_lastMousePos;
    message.timestamp = GetTickCount();
    if (m_notifyVirtualWindow && message.sender != NULL)
        message.virtualWindow = message.sender->GetVirtualWnd();

    if (async) {
        m_asyncNotifications.Add(new NotifyMessage(message));
        if (m_paintWindow != NULL)
            PostMessageW(m_paintWindow, kDeferredWorkMessage, 0, 0);
        return;
    }
    DeliverNotify(message);
}

void CPaintManagerUI::DeliverNotify(NotifyMessage& message)
{
    if (message.sender != NULL && message.sender->OnNotify)
        message.sender->OnNotify(&message);
    const CUIPtrArray listeners(m_notifiers);
    for (int i = 0; i < listeners.GetSize(); ++i)
        static_cast<INotifyUI*>(listeners[i])->Notify(message);
}

void CPaintManagerUI::DoDeferredWork()
{
    m_deletionPosted = false;
    DeleteDelayedControls();
    while (!m_asyncNotifications.IsEmpty()) {
        NotifyMessage* message = static_cast<NotifyMessage*>(m_asyncNotifications[0]);
        m_asyncNotifications.Remove(0);
        DeliverNotify(*message);
        delete message;
    }
}

void CPaintManagerUI::DeleteDelayedControls()
{
    // A destructor may defer more deletions: take the list as it is now.
    while (!m_delayedCleanup.IsEmpty()) {
        const CUIPtrArray controls(m_delayedCleanup);
        m_delayedCleanup.Empty();
        m_delayedSet.clear();
        for (int i = 0; i < controls.GetSize(); ++i)
            delete static_cast<CControlUI*>(controls[i]);
    }
}

void CPaintManagerUI::FreeAsyncNotifications()
{
    for (int i = 0; i < m_asyncNotifications.GetSize(); ++i)
        delete static_cast<NotifyMessage*>(m_asyncNotifications[i]);
    m_asyncNotifications.Empty();
}

void CPaintManagerUI::DeferControlDeletion(CControlUI* control)
{
    if (control == NULL)
        return;
    // Forget the whole subtree while it still knows this manager: once detached, the
    // destructors cannot reach the manager any more.
    ForgetControlTree(control);
    control->SetManager(NULL, NULL, false);
    if (m_delayedSet.insert(control).second)
        m_delayedCleanup.Add(control);
    // One message deletes all that is waiting by then: a container emptied of thousands of
    // children posts once.
    if (m_paintWindow != NULL && !m_deletionPosted)
        m_deletionPosted = PostMessageW(m_paintWindow, kDeferredWorkMessage, 0, 0) != FALSE;
}

namespace {

CControlUI* ForgetOne(CControlUI* control, void* data)
{
    static_cast<CPaintManagerUI*>(data)->ForgetControl(control);
    return NULL;
}

}  // namespace

void CPaintManagerUI::ForgetControlTree(CControlUI* control)
{
    if (control != NULL)
        control->FindControl(ForgetOne, this, kFindHeldOnly);
}

void CPaintManagerUI::ForgetControl(CControlUI* control)
{
    if (control == NULL)
        return;
    m_departures.Note(control);
    if (m_keyPressed == control)
        m_keyPressed = NULL;
    if (m_hover == control) {
        m_hover = NULL;
        HideToolTip();
    }
    if (m_click == control)
        m_click = NULL;
    if (m_focus == control)
        m_focus = NULL;
    if (m_caretOwner == control)
        m_caretOwner = NULL;
    for (int i = m_postPaintControls.GetSize() - 1; i >= 0; --i) {
        if (m_postPaintControls[i] == control)
            m_postPaintControls.Remove(i);
    }
    StopAllControlTimers(control);
    const CUIString& name = control->GetName();
    if (!name.IsEmpty() && m_nameMap.Find(name, false) == control)
        m_nameMap.Remove(name);
    for (int i = 0; i < m_asyncNotifications.GetSize(); ++i) {
        NotifyMessage* message = static_cast<NotifyMessage*>(m_asyncNotifications[i]);
        if (message->sender == control)
            message->sender = NULL;
    }
    // Option groups hold their members too.
    for (int i = 0; i < m_optionGroups.GetSize(); ++i) {
        const wchar_t* group = m_optionGroups.GetAt(i);
        CUIPtrArray* members = group != NULL ? static_cast<CUIPtrArray*>(m_optionGroups.Find(group, false)) : NULL;
        if (members == NULL)
            continue;
        const int index = members->Find(control);
        if (index >= 0)
            members->Remove(index);
    }
}

void CPaintManagerUI::KeepLooseControl(CControlUI* control, CControlUI* holder)
{
    if (control != NULL)
        m_looseControls[control] = holder;
}

bool CPaintManagerUI::DropLooseControl(CControlUI* control, CControlUI* parent)
{
    if (m_looseControls.empty())
        return false;
    const auto found = m_looseControls.find(control);
    if (found == m_looseControls.end())
        return false;
    if (parent == NULL || found->second != parent)
        m_looseControls.erase(found);
    return true;
}

bool CPaintManagerUI::IsLooseControlHeldBy(const CControlUI* control, const CControlUI* holder) const
{
    if (m_looseControls.empty())
        return false;
    const auto found = m_looseControls.find(const_cast<CControlUI*>(control));
    return found != m_looseControls.end() && found->second == holder;
}

bool CPaintManagerUI::LetGoOfLooseControl(CControlUI* control, CControlUI* holder)
{
    // Deleted, in a tree of its own, in another window, or shown by another holder since: not
    // this holder's to let go of, and not to be read.
    const auto found = m_looseControls.find(control);
    if (found == m_looseControls.end() || found->second != holder)
        return false;
    found->second = NULL;
    return true;
}

void CPaintManagerUI::LetGoOfLooseControls()
{
    // Each is handed to none with its subtree, as its own SetManager does it (a control that
    // listens to its window lets go of it there); that drops it from the record.
    while (!m_looseControls.empty()) {
        CControlUI* control = m_looseControls.begin()->first;
        m_looseControls.erase(m_looseControls.begin());
        control->SetManager(NULL, NULL, false);
    }
}

bool CPaintManagerUI::JoinOptionGroup(const wchar_t* group, CControlUI* control)
{
    if (group == NULL || control == NULL)
        return false;
    CUIPtrArray* members = static_cast<CUIPtrArray*>(m_optionGroups.Find(group));
    if (members != NULL) {
        if (members->Find(control) >= 0)
            return false;
        return members->Add(control);
    }
    members = new CUIPtrArray(6);
    members->Add(control);
    if (!m_optionGroups.Insert(group, members)) {
        delete members;
        return false;
    }
    return true;
}

void CPaintManagerUI::LeaveOptionGroup(const wchar_t* group, CControlUI* control)
{
    if (group == NULL)
        return;
    CUIPtrArray* members = static_cast<CUIPtrArray*>(m_optionGroups.Find(group));
    if (members == NULL)
        return;
    const int index = members->Find(control);
    if (index >= 0)
        members->Remove(index);
    if (members->IsEmpty()) {
        delete members;
        m_optionGroups.Remove(group);
    }
}

CUIPtrArray* CPaintManagerUI::GetOptionGroup(const wchar_t* group)
{
    return group != NULL ? static_cast<CUIPtrArray*>(m_optionGroups.Find(group)) : NULL;
}

void CPaintManagerUI::ClearOptionGroups()
{
    for (int i = 0; i < m_optionGroups.GetSize(); ++i) {
        const wchar_t* group = m_optionGroups.GetAt(i);
        if (group != NULL)
            delete static_cast<CUIPtrArray*>(m_optionGroups.Find(group, false));
    }
    m_optionGroups.RemoveAll();
}

}  // namespace SkinUI
