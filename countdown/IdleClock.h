#pragma once

// How long the user has been away, read through a replaceable pair of system calls.

#include <windows.h>

// Where the countdown learns how long the user has been away: the last input time and the
// tick count, in one table so tests can set both. The real calls by default; a test
// replaces entries and puts the old table back.
struct IdleClock
{
    BOOL(WINAPI* getLastInputInfo)(PLASTINPUTINFO info);
    DWORD(WINAPI* getTickCount)();
};

IdleClock& CurrentIdleClock();
IdleClock RealIdleClock();

// Milliseconds from then to now on the 32-bit tick counter, across its wrap every 49.7 days.
DWORD TicksSince(DWORD then, DWORD now);
// How long the user has given no input; 0 when the system cannot say.
DWORD UserIdleMilliseconds(const IdleClock& clock);
