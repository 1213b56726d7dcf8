#pragma once

// Held over a call out to handlers or listeners, which may remove and delete controls:
// afterwards it tells whether a control known from before is still one of the manager's.
// While nothing was removed the answer costs nothing; after a removal the manager's tree
// is searched for the control's address, so a control that was freed is never read.

namespace SkinUI {

class CControlUI;
class CPaintManagerUI;

class CControlWatch
{
public:
    // A null manager has no listeners to call: every control stays.
    explicit CControlWatch(CPaintManagerUI* manager);

    // Whether any control left the manager since the watch began.
    bool SawRemoval() const;
    // Whether `control` is still in the manager's tree. A null control is not.
    bool IsAlive(const CControlUI* control) const;

private:
    CPaintManagerUI* m_manager;
    unsigned m_removals;
};

}  // namespace SkinUI
