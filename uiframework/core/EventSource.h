#pragma once

#include "Delegate.h"
#include "UIPtrArray.h"

namespace SkinUI {

// An observable event of a control: the delegates added to it are called in turn, and
// the first that answers false stops the walk (a veto). It owns copies of its delegates.
class CEventSource
{
public:
    CEventSource() {}
    ~CEventSource();

    explicit operator bool() const { return !m_delegates.IsEmpty(); }
    // Adds a copy unless an equal delegate is held already.
    void operator+=(const CDelegateBase& delegate);
    void operator+=(CDelegateStatic::Function function);
    void operator-=(const CDelegateBase& delegate);
    void operator-=(CDelegateStatic::Function function);
    // True when every delegate answered true, or when there is none.
    bool operator()(void* param);

private:
    CEventSource(const CEventSource&);
    CEventSource& operator=(const CEventSource&);

    int IndexOf(const CDelegateBase& delegate) const;

    CUIPtrArray m_delegates;
};

} // namespace SkinUI
