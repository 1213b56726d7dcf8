#pragma once

// Held over a call out to handlers or listeners, which may remove and delete controls:
// afterwards it tells whether a control known from before is still one of the manager's.
// A control that was deleted, forgotten with its tree or handed to another manager since the
// watch began is gone, even when a new control has taken its address; a control that only
// moved within the manager, or was taken out of a container that does not own it, stays.
// Each answer costs one lookup at most (nothing while nothing left the manager), so a walk
// that asks about every node stays linear whatever its listeners remove. A control made
// during the call out at the address of one that left is taken as gone too: in doubt, a
// control is left alone rather than read.

namespace SkinUI {

class CControlDepartures;
class CControlUI;
class CPaintManagerUI;

class CControlWatch
{
public:
    // A null manager has no listeners to call: every control stays.
    explicit CControlWatch(CPaintManagerUI* manager);
    ~CControlWatch();

    // Whether any control left the manager since the watch began, or the manager went.
    bool SawRemoval() const;
    // Whether the manager itself was deleted since the watch began (never for a null one):
    // then nothing of it may be read or written.
    bool ManagerGone() const { return m_managerGone; }
    // Whether `control`, known when the watch began, is still one of the manager's. A null
    // control is not; nothing is once the manager itself was deleted.
    bool IsAlive(const CControlUI* control) const;

private:
    friend class CControlDepartures;
    CControlWatch(const CControlWatch&) = delete;
    CControlWatch& operator=(const CControlWatch&) = delete;

    // The manager's record keeps these up to date on a watch held as a constant, too.
    mutable CControlDepartures* m_departures;  // null without a manager, or once it went
    mutable bool m_managerGone;
    mutable const CControlWatch* m_previous;
    mutable const CControlWatch* m_next;
    unsigned long long m_mark;
};

}  // namespace SkinUI
