#pragma once

#include "Delegate.h"
#include "UIPtrArray.h"

namespace SkinUI {

// An observable event of a control: the delegates added to it are called in turn, and
// the first that answers false stops the walk (a veto). It owns copies of its delegates.
//
// Handlers may change the list they are called from: a delegate removed during a walk is
// only marked and freed when the outermost walk ends, so no later delegate is skipped and
// none is freed while it runs; one added during a walk is called from the next walk on. A
// handler may even destroy the object that holds the event source: the walk then stops at
// once and answers false, so the caller treats the event as vetoed and touches nothing more.
class CEventSource
{
public:
    CEventSource() : m_walks(NULL), m_removedDuringWalk(false) {}
    ~CEventSource();

    explicit operator bool() const;
    // Adds a copy unless an equal delegate is held already.
    void operator+=(const CDelegateBase& delegate);
    void operator+=(CDelegateStatic::Function function);
    void operator-=(const CDelegateBase& delegate);
    void operator-=(CDelegateStatic::Function function);
    // True when every delegate answered true, or when there is none; false on a veto and
    // when a handler destroyed the event source.
    bool operator()(void* param);

private:
    struct Walk;

    CEventSource(const CEventSource&);
    CEventSource& operator=(const CEventSource&);

    int IndexOf(const CDelegateBase& delegate) const;
    CDelegateBase* DelegateAt(int index) const { return static_cast<CDelegateBase*>(m_delegates[index]); }
    // Frees a delegate that has left the list, or hands it to the outermost walk that is
    // running it, to be freed when that walk ends.
    void Discard(CDelegateBase* delegate);
    void DropRemovedSlots();

    CUIPtrArray m_delegates;  // owned; a slot emptied during a walk holds null until it ends
    Walk* m_walks;            // the walks in progress, innermost first
    bool m_removedDuringWalk;
};

}  // namespace SkinUI
