// Event sources must survive handlers that change them: controls hand their events to
// application code, which removes its own handlers or closes the window that owns the
// control from inside a notification.
#include "EventSource.h"

namespace SkinUI {

// One call of operator() in progress, on that call's stack.
struct CEventSource::Walk
{
    Walk* outer;
    CDelegateBase* running;
    bool sourceDestroyed;
    CUIPtrArray finished;  // delegates removed while running here, freed when the walk ends

    explicit Walk(Walk* outerWalk) : outer(outerWalk), running(NULL), sourceDestroyed(false) {}
    ~Walk()
    {
        for (int i = 0; i < finished.GetSize(); ++i)
            delete static_cast<CDelegateBase*>(finished[i]);
    }
};

CEventSource::~CEventSource()
{
    for (Walk* walk = m_walks; walk != NULL; walk = walk->outer)
        walk->sourceDestroyed = true;
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        if (DelegateAt(i) != NULL)
            Discard(DelegateAt(i));
    }
}

void CEventSource::Discard(CDelegateBase* delegate)
{
    Walk* runningIn = NULL;
    for (Walk* walk = m_walks; walk != NULL; walk = walk->outer) {
        if (walk->running == delegate)
            runningIn = walk;
    }
    // Should the list of a walk fail to grow, the delegate is left allocated: a few bytes
    // lost beat freeing code that is still running.
    if (runningIn == NULL)
        delete delegate;
    else
        runningIn->finished.Add(delegate);
}

CEventSource::operator bool() const
{
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        if (DelegateAt(i) != NULL)
            return true;
    }
    return false;
}

int CEventSource::IndexOf(const CDelegateBase& delegate) const
{
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        if (DelegateAt(i) != NULL && DelegateAt(i)->Equals(delegate))
            return i;
    }
    return -1;
}

void CEventSource::operator+=(const CDelegateBase& delegate)
{
    if (IndexOf(delegate) >= 0)
        return;
    CDelegateBase* copy = delegate.Copy();
    if (!m_delegates.Add(copy))
        delete copy;
}

void CEventSource::operator+=(CDelegateStatic::Function function)
{
    *this += CDelegateStatic(function);
}

void CEventSource::operator-=(const CDelegateBase& delegate)
{
    const int index = IndexOf(delegate);
    if (index < 0)
        return;
    CDelegateBase* removed = DelegateAt(index);
    if (m_walks != NULL) {
        // A walk goes by index: the slot stays, empty, until the outermost walk ends.
        m_delegates.SetAt(index, NULL);
        m_removedDuringWalk = true;
    } else {
        m_delegates.Remove(index);
    }
    Discard(removed);
}

void CEventSource::operator-=(CDelegateStatic::Function function)
{
    *this -= CDelegateStatic(function);
}

void CEventSource::DropRemovedSlots()
{
    for (int i = m_delegates.GetSize() - 1; i >= 0; --i) {
        if (DelegateAt(i) == NULL)
            m_delegates.Remove(i);
    }
    m_removedDuringWalk = false;
}

bool CEventSource::operator()(void* param)
{
    Walk walk(m_walks);
    m_walks = &walk;
    // Delegates added by a handler wait for the next walk.
    const int count = m_delegates.GetSize();
    bool result = true;
    for (int i = 0; i < count && result; ++i) {
        CDelegateBase* delegate = DelegateAt(i);
        if (delegate == NULL)
            continue;
        walk.running = delegate;
        result = (*delegate)(param);
        walk.running = NULL;
        if (walk.sourceDestroyed)
            return false;  // `this` is gone; the walk's destructor frees what it was handed
    }
    m_walks = walk.outer;
    if (m_walks == NULL && m_removedDuringWalk)
        DropRemovedSlots();
    return result;
}

}  // namespace SkinUI
