/*
 * Each watch registers with its manager's departure record for as long as it lives, and answers by
 * comparing the record's departure count with the count taken when the watch began.
 */
#include "ControlWatch.h"

#include "ControlDepartures.h"
#include "PaintManagerUI.h"

namespace SkinUI {

CControlWatch::CControlWatch(CPaintManagerUI* manager)
    : m_departures(manager != NULL ? &manager->GetDepartures() : NULL), m_managerGone(false), m_previous(NULL),
      m_next(NULL), m_mark(m_departures != NULL ? m_departures->Count() : 0)
{
    if (m_departures != NULL)
        m_departures->Attach(this);
}

CControlWatch::~CControlWatch()
{
    if (m_departures != NULL)
        m_departures->Detach(this);
}

bool CControlWatch::SawRemoval() const
{
    return m_managerGone || (m_departures != NULL && m_departures->Count() != m_mark);
}

bool CControlWatch::IsAlive(const CControlUI* control) const
{
    if (control == NULL || m_managerGone)
        return false;
    // Without a record every non-null control stays; otherwise the record says whether this
    // control left after the mark.
    return m_departures == NULL || !m_departures->LeftSince(control, m_mark);
}

}  // namespace SkinUI
