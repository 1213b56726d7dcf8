#pragma once

// What one manager's controls did while watches (CControlWatch) were held over calls out to
// handlers and listeners: which of them left the manager (removed and deleted, deleted,
// forgotten with a whole tree, or handed to another manager) and when. A watch begins at
// a mark of this count and asks whether a control's address left after its mark, so a new
// control that takes a freed control's address is never taken for the old one, and every
// answer costs one lookup whatever was removed. The departures are kept only while some
// watch is held, and dropped with the last one.

#include <unordered_map>

namespace SkinUI {

class CControlUI;
class CControlWatch;

class CControlDepartures
{
public:
    CControlDepartures();
    // The manager is going: the watches still held know nothing of it any more.
    ~CControlDepartures();

    // `control` stops being one of the manager's controls.
    void Note(const CControlUI* control);
    // How many departures were noted so far; a watch's mark.
    unsigned long long Count() const { return m_count; }
    // Whether the control at this address left after `mark`.
    bool LeftSince(const CControlUI* control, unsigned long long mark) const;

    void Attach(const CControlWatch* watch);
    void Detach(const CControlWatch* watch);

private:
    CControlDepartures(const CControlDepartures&) = delete;
    CControlDepartures& operator=(const CControlDepartures&) = delete;

    unsigned long long m_count;
    // The watches held now, the latest first.
    const CControlWatch* m_watches;
    // The address of each control that left while a watch was held, with its count then.
    std::unordered_map<const CControlUI*, unsigned long long> m_left;
};

}  // namespace SkinUI
