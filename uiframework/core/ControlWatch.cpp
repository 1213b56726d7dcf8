#include "ControlWatch.h"

#include "PaintManagerUI.h"

namespace SkinUI {

CControlWatch::CControlWatch(CPaintManagerUI* manager)
    : m_manager(manager), m_removals(manager != NULL ? manager->GetRemovalCount() : 0)
{
}

bool CControlWatch::SawRemoval() const
{
    return m_manager != NULL && m_manager->GetRemovalCount() != m_removals;
}

bool CControlWatch::IsAlive(const CControlUI* control) const
{
    if (control == NULL)
        return false;
    return !SawRemoval() || m_manager->HoldsControl(control);
}

}  // namespace SkinUI
