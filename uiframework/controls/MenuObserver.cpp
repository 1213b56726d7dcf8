// The subject that knows the open menu windows, and the receiver side each window has.
#include "MenuObserver.h"

namespace SkinUI {

// Null is ignored and each observer is kept once, so a repeated AddReceiver on the same subject
// leaves a single entry.
void MenuReceiverImpl::AddObserver(MenuMenuObserverImplBase* observer)
{
    if (observer != NULL && m_observers.Find(observer) < 0)
        m_observers.Add(observer);
}

// Each observer this receiver joined drops it from that observer's list; a menu window does this
// as it ends.
void MenuReceiverImpl::RemoveObserver()
{
    for (int i = 0; i < m_observers.GetSize(); ++i)
        static_cast<MenuMenuObserverImplBase*>(m_observers[i])->RemoveReceiver(this);
}

BOOL MenuReceiverImpl::Receive(int, HWND)
{
    return FALSE;
}

MenuObserverImpl& MenuObserverImpl::Instance()
{
    static MenuObserverImpl observer;
    return observer;
}

MenuObserverImpl::MenuObserverImpl() : m_manager(NULL), m_checkMap(NULL) {}

// A receiver is listed once, but the back-link is asked for every time, and AddObserver skips the
// duplicate itself.
void MenuObserverImpl::AddReceiver(MenuMenuReceiverImplBase* receiver)
{
    if (receiver == NULL)
        return;
    if (m_receivers.Find(receiver) < 0)
        m_receivers.Add(receiver);
    receiver->AddObserver(this);
}

void MenuObserverImpl::RemoveReceiver(MenuMenuReceiverImplBase* receiver)
{
    const int index = m_receivers.Find(receiver);
    if (index >= 0)
        m_receivers.Remove(index);
}

BOOL MenuObserverImpl::Broadcast(int type, HWND window)
{
    // A receiver may leave while it is told: walk a copy.
    const CUIPtrArray receivers(m_receivers);
    // Walking down from the last index tells the newest window first; the Find check skips any
    // receiver that an earlier Receive in this walk has taken off the live list.
    for (int i = receivers.GetSize() - 1; i >= 0; --i) {
        MenuMenuReceiverImplBase* receiver = static_cast<MenuMenuReceiverImplBase*>(receivers[i]);
        if (m_receivers.Find(receiver) >= 0)
            receiver->Receive(type, window);
    }
    return FALSE;
}

void MenuObserverImpl::SetManager(CPaintManagerUI* manager)
{
    if (manager != NULL)
        m_manager = manager;
}

MenuMenuReceiverImplBase* MenuObserverImpl::GetReceiverAt(int index) const
{
    return static_cast<MenuMenuReceiverImplBase*>(m_receivers.GetAt(index));
}

}  // namespace SkinUI
