// The idle time that hides the countdown window while the user is away.
#include "IdleClock.h"

IdleClock RealIdleClock()
{
    IdleClock clock;
    clock.getLastInputInfo = GetLastInputInfo;
    clock.getTickCount = GetTickCount;
    return clock;
}

IdleClock& CurrentIdleClock()
{
    static IdleClock clock = RealIdleClock();
    return clock;
}

DWORD TicksSince(DWORD then, DWORD now)
{
    return now - then;
}

DWORD UserIdleMilliseconds(const IdleClock& clock)
{
    LASTINPUTINFO info = {};
    info.cbSize = sizeof(info);
    if (!clock.getLastInputInfo(&info))
        return 0;
    // The tick count is read after the input time, so an input arriving in between can
    // never look like an input from the future (which the wrap would turn into 49 days).
    return TicksSince(info.dwTime, clock.getTickCount());
}
