#include "EventSource.h"

namespace SkinUI {

CEventSource::~CEventSource()
{
    for (int i = 0; i < m_delegates.GetSize(); ++i)
        delete static_cast<CDelegateBase*>(m_delegates[i]);
}

int CEventSource::IndexOf(const CDelegateBase& delegate) const
{
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        if (static_cast<const CDelegateBase*>(m_delegates[i])->Equals(delegate))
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
    delete static_cast<CDelegateBase*>(m_delegates[index]);
    m_delegates.Remove(index);
}

void CEventSource::operator-=(CDelegateStatic::Function function)
{
    *this -= CDelegateStatic(function);
}

bool CEventSource::operator()(void* param)
{
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        if (!(*static_cast<CDelegateBase*>(m_delegates[i]))(param))
            return false;
    }
    return true;
}

} // namespace SkinUI
