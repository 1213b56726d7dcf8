/*
 * Counts departures of a manager's controls. Only while at least one watch is linked in, it also
 * records the count at which each leaving address left, so LeftSince costs one comparison and one
 * map lookup. The watches form a doubly linked list through their own links, the newest at the
 * head, and the destructor cuts every remaining one loose.
 */
#include "ControlDepartures.h"

#include <cstddef>

#include "ControlWatch.h"

namespace SkinUI {

CControlDepartures::CControlDepartures() : m_count(0), m_watches(NULL) {}

CControlDepartures::~CControlDepartures()
{
    while (m_watches != NULL) {
        const CControlWatch* watch = m_watches;
        m_watches = watch->m_next;
        watch->m_departures = NULL;
        watch->m_managerGone = true;
        watch->m_next = watch->m_previous = NULL;
    }
}

void CControlDepartures::Note(const CControlUI* control)
{
    // The count rises on every call, but the address is stored only while watched. With a mark of
    // 5, one departure is stored at 6, and 6 > 5 reports that it left.
    ++m_count;
    if (m_watches != NULL && control != NULL)
        m_left[control] = m_count;
}

bool CControlDepartures::LeftSince(const CControlUI* control, unsigned long long mark) const
{
    // An unchanged count means nothing left since the mark, so the map is not searched.
    if (m_count == mark)
        return false;
    const auto found = m_left.find(control);
    return found != m_left.end() && found->second > mark;
}

void CControlDepartures::Attach(const CControlWatch* watch)
{
    watch->m_previous = NULL;
    watch->m_next = m_watches;
    if (m_watches != NULL)
        m_watches->m_previous = watch;
    m_watches = watch;
}

void CControlDepartures::Detach(const CControlWatch* watch)
{
    if (watch->m_previous != NULL)
        watch->m_previous->m_next = watch->m_next;
    else if (m_watches == watch)
        m_watches = watch->m_next;
    if (watch->m_next != NULL)
        watch->m_next->m_previous = watch->m_previous;
    watch->m_next = watch->m_previous = NULL;
    // With no watch held nobody asks about the past: the departures go, their memory too.
    if (m_watches == NULL && !m_left.empty())
        std::unordered_map<const CControlUI*, unsigned long long>().swap(m_left);
}

}  // namespace SkinUI
