// The idle time: the unsigned difference across the counter's wrap, and the order of reads.
#include <doctest/doctest.h>

#include <windows.h>

#include <vector>

#include "IdleClock.h"

namespace {

// A stand-in clock: the last input time, the tick count, and the order the two are read.
struct FakeClock
{
    static DWORD lastInput, now;
    static BOOL inputKnown;
    static std::vector<char> reads;

    // Records the read, checks that the caller set cbSize, and returns inputKnown as the call's
    // success.
    static BOOL WINAPI GetLastInputInfo(PLASTINPUTINFO info)
    {
        reads.push_back('i');
        CHECK(info->cbSize == sizeof(LASTINPUTINFO));
        info->dwTime = lastInput;
        return inputKnown;
    }
    static DWORD WINAPI GetTickCount()
    {
        reads.push_back('t');
        return now;
    }
    // Points both reads of an IdleClock at these statics, so no real clock is read.
    static IdleClock Clock()
    {
        IdleClock clock;
        clock.getLastInputInfo = GetLastInputInfo;
        clock.getTickCount = GetTickCount;
        return clock;
    }
};
// Static state shared by every case; each case sets the fields it depends on.
DWORD FakeClock::lastInput, FakeClock::now;
BOOL FakeClock::inputKnown;
std::vector<char> FakeClock::reads;

}  // namespace

TEST_CASE("the idle time is the tick count less the last input, across the 49-day wrap")
{
    struct Case
    {
        DWORD lastInput, now, idle;
    };
    // Differences are taken modulo 2^32: from 0xFFFFF000 to 0x1000 is 0x2000, and a tick count one
    // behind the input gives 0xFFFFFFFF.
    const Case cases[] = {
        {1000, 1000, 0},     {1000, 11000, 10000},
        {0, 5000, 5000},     {0xFFFFF000u, 0x00001000u, 0x2000},  // the counter wrapped 8 s after the input
        {0xFFFFFFFFu, 0, 1}, {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        CAPTURE(c.lastInput);
        CAPTURE(c.now);
        FakeClock::lastInput = c.lastInput;
        FakeClock::now = c.now;
        FakeClock::inputKnown = TRUE;
        CHECK(UserIdleMilliseconds(FakeClock::Clock()) == c.idle);
        CHECK(TicksSince(c.lastInput, c.now) == c.idle);
    }
}

TEST_CASE("the input time is read before the tick count, and an unknown input time is no idle time")
{
    FakeClock::reads.clear();
    FakeClock::lastInput = 10;
    FakeClock::now = 100000;
    FakeClock::inputKnown = TRUE;
    UserIdleMilliseconds(FakeClock::Clock());
    // With this order, input arriving between the reads cannot put the last input after the tick
    // count, which the unsigned difference would turn into an idle time near 0xFFFFFFFF.
    CHECK(FakeClock::reads == std::vector<char>{'i', 't'});

    FakeClock::inputKnown = FALSE;
    // A failed input read gives 0, which counts the user as present.
    CHECK(UserIdleMilliseconds(FakeClock::Clock()) == 0);
}

TEST_CASE("the process-wide idle clock reads the real system")
{
    IdleClock real = RealIdleClock();
    CHECK((CurrentIdleClock().getLastInputInfo == real.getLastInputInfo));
    CHECK((CurrentIdleClock().getTickCount == real.getTickCount));
}
