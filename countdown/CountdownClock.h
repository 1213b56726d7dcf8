#pragma once

// The countdown's arithmetic on its own: seconds left, minutes shown, arrow keys, idle hiding.

#include <windows.h>

// What one tick asks of the window's visibility.
enum CountdownVisibility {
    kCountdownKeepVisibility,
    kCountdownHideWindow,
    kCountdownShowWindow,
};

struct CountdownTick
{
    int minutesShown;
    CountdownVisibility visibility;
    bool shutdownDue;  // the count has just reached zero
};

// The countdown's arithmetic, kept apart from the window so every rule can be checked on
// its own: the seconds left, the whole minutes shown (a started minute counts as a whole
// one), the arrow-key changes and when the window hides for an idle user.
class CCountdownClock
{
public:
    static const int kStartSeconds = 1800;
    // More idle time than this hides the window, unless the end is near.
    static const DWORD kIdleHideMilliseconds = 9999;
    // ...and only while this many minutes or more are left.
    static const int kIdleHideFromMinutes = 2;

    CCountdownClock() : m_seconds(-1) {}

    // -1 before the first tick and for the tick after a shutdown that did not happen.
    int Seconds() const { return m_seconds; }
    bool IsStarted() const { return m_seconds != -1; }

    // One second passes. idleMilliseconds is how long the user has given no input,
    // windowVisible whether the window is on screen now.
    CountdownTick Tick(DWORD idleMilliseconds, bool windowVisible);

    // Up or Down from the minutes the label shows (its text). False when nothing changes:
    // the result would be below one minute or too large to count in seconds.
    bool AdjustMinutes(bool up, const wchar_t* shownText, int* minutesShown);

    // Minutes shown for a number of seconds: whole minutes, plus one for a started minute.
    static int MinutesFor(int seconds);
    // The label's text as a decimal number; 0 when it is not one or does not fit 32 bits.
    static int ReadMinutes(const wchar_t* text);

private:
    int m_seconds;
};
