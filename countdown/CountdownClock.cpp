// The countdown's rules, free of any window, so the tick table can be driven directly.
#include "CountdownClock.h"

#include <limits.h>

CountdownTick CCountdownClock::Tick(DWORD idleMilliseconds, bool windowVisible)
{
    m_seconds = m_seconds == -1 ? kStartSeconds : m_seconds - 1;

    CountdownTick tick;
    tick.minutesShown = MinutesFor(m_seconds);
    tick.visibility = kCountdownKeepVisibility;
    if (idleMilliseconds > kIdleHideMilliseconds && tick.minutesShown >= kIdleHideFromMinutes) {
        if (windowVisible)
            tick.visibility = kCountdownHideWindow;
    } else if (!windowVisible) {
        tick.visibility = kCountdownShowWindow;
    }
    tick.shutdownDue = m_seconds == 0;
    return tick;
}

bool CCountdownClock::AdjustMinutes(bool up, const wchar_t* shownText, int* minutesShown)
{
    // Until the first tick the label is still empty; the count it is about to show is the
    // starting one, so the keys work from there rather than from nothing.
    long long minutes = IsStarted() ? ReadMinutes(shownText) : kStartSeconds / 60;
    minutes += up ? 1 : -1;
    if (minutes < 1 || minutes > INT_MAX / 60)
        return false;
    m_seconds = static_cast<int>(minutes) * 60;
    *minutesShown = static_cast<int>(minutes);
    return true;
}

int CCountdownClock::MinutesFor(int seconds)
{
    return seconds / 60 + (seconds % 60 != 0 ? 1 : 0);
}

int CCountdownClock::ReadMinutes(const wchar_t* text)
{
    if (text == NULL)
        return 0;
    const wchar_t* p = text;
    bool negative = false;
    if (*p == L'-' || *p == L'+')
        negative = *p++ == L'-';
    if (*p == 0)
        return 0;
    long long value = 0;
    for (; *p != 0; ++p) {
        if (*p < L'0' || *p > L'9')
            return 0;
        value = value * 10 + (*p - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}
