// The countdown's rules as tables: ticks and rounding, the restart after zero, arrow keys,
// reading the label's number, and idle hiding.
#include <doctest/doctest.h>

#include <initializer_list>
#include <limits.h>

#include "CountdownClock.h"

namespace {

const DWORD kActive = 0;        // the user just gave input
const DWORD kAway = 10000;      // one millisecond past the idle limit
const DWORD kJustUnder = 9999;  // still counted as present

// Builds a clock at the given count the way the window would reach it. The first tick sets 1800
// seconds. AdjustMinutes then steps one minute at a time from 30 to the count's minutes rounded
// up, each time given the current minute count as label text, and ticks bring the clock down to
// the exact value. For 61 that is 2 minutes: 28 Down steps from label "30" to "3" leave 120
// seconds, then 59 ticks follow. The count must be at least 1, since Down from a label of 1 is
// refused.
CCountdownClock ClockAt(int seconds)
{
    // The only ways to a given count are ticks and the arrow keys; a count of whole
    // minutes set by the keys, then ticked down, reaches every value.
    CCountdownClock clock;
    clock.Tick(kActive, true);
    int minutes = 0;
    // Rounds up: 60 gives 1, 61 gives 2.
    int wholeMinutes = (seconds + 59) / 60;
    if (wholeMinutes != 30) {
        bool up = wholeMinutes > 30;
        for (int m = 30; m != wholeMinutes; m += up ? 1 : -1) {
            wchar_t text[16];
            wsprintfW(text, L"%d", m);
            REQUIRE(clock.AdjustMinutes(up, text, &minutes));
        }
    }
    // Each tick with the user present takes off one second.
    while (clock.Seconds() > seconds)
        clock.Tick(kActive, true);
    REQUIRE(clock.Seconds() == seconds);
    return clock;
}

}  // namespace

TEST_CASE("the first tick starts at 30 minutes and the minutes round a started minute up")
{
    struct Case
    {
        int secondsBefore;  // -1: not started
        int secondsAfter;
        int minutesShown;
    };
    // Each row is one tick. The minutes shown are the seconds left after it, rounded up, so 1799
    // shows 30, 1740 shows 29, and only 0 shows 0.
    const Case cases[] = {
        {-1, 1800, 30}, {1800, 1799, 30}, {1741, 1740, 29}, {1740, 1739, 29}, {121, 120, 2},
        {120, 119, 2},  {61, 60, 1},      {60, 59, 1},      {2, 1, 1},        {1, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.secondsBefore);
        CCountdownClock clock = c.secondsBefore == -1 ? CCountdownClock() : ClockAt(c.secondsBefore);
        CountdownTick tick = clock.Tick(kActive, true);
        CHECK(clock.Seconds() == c.secondsAfter);
        CHECK(tick.minutesShown == c.minutesShown);
        CHECK(tick.shutdownDue == (c.secondsAfter == 0));
    }
}

TEST_CASE("a full run asks for the shutdown exactly once, at zero")
{
    CCountdownClock clock;
    int due = 0;
    int ticks = 0;
    // The first tick sets 1800, and 1800 more reach zero.
    while (ticks < 1801) {
        CountdownTick tick = clock.Tick(kActive, true);
        ++ticks;
        if (tick.shutdownDue)
            ++due;
    }
    CHECK(due == 1);
    CHECK(clock.Seconds() == 0);
}

TEST_CASE("after a shutdown that did not happen the count shows 1, then starts over at 30")
{
    CCountdownClock clock = ClockAt(1);
    CHECK(clock.Tick(kActive, true).shutdownDue);
    CountdownTick after = clock.Tick(kActive, true);
    // The tick after zero goes to -1 while still showing 1; from there the next tick restarts at
    // 1800 as the first tick does.
    CHECK(clock.Seconds() == -1);
    CHECK(after.minutesShown == 1);
    CHECK_FALSE(after.shutdownDue);
    CountdownTick restart = clock.Tick(kActive, true);
    CHECK(clock.Seconds() == 1800);
    CHECK(restart.minutesShown == 30);
    CHECK_FALSE(restart.shutdownDue);
}

TEST_CASE("Up and Down change whole minutes from the label's number")
{
    struct Case
    {
        const wchar_t* shown;
        bool up;
        bool changes;
        int minutes;  // when it changes
    };
    // A label that is not a 32-bit number reads as 0, so Up gives 1 minute. Down stops at 1
    // minute, and Up refuses a result whose seconds would not fit an int: 35791394 minutes are
    // 2147483640 seconds, and one more minute would be 2147483700.
    const Case cases[] = {
        {L"30", true, true, 31},       {L"30", false, true, 29},       {L"2", false, true, 1},
        {L"1", false, false, 0},       {L"1", true, true, 2},          {L"0", false, false, 0},
        {L"", true, true, 1},          {L"abc", true, true, 1},        {L"12x", true, true, 1},
        {L"-5", true, false, 0},       {L"4294967297", true, true, 1}, {L"35791393", true, true, 35791394},
        {L"35791394", true, false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.shown);
        CAPTURE(c.up);
        CCountdownClock clock = ClockAt(1800);
        // Set to -7 so the rows that refuse show the output untouched.
        int minutes = -7;
        CHECK(clock.AdjustMinutes(c.up, c.shown, &minutes) == c.changes);
        if (c.changes) {
            CHECK(minutes == c.minutes);
            CHECK(clock.Seconds() == c.minutes * 60);
        } else {
            CHECK(minutes == -7);
            CHECK(clock.Seconds() == 1800);
        }
    }
}

TEST_CASE("the keys before the first tick count from 30 minutes, not from the empty label")
{
    for (bool up : {true, false}) {
        CAPTURE(up);
        CCountdownClock clock;
        int minutes = 0;
        REQUIRE(clock.AdjustMinutes(up, L"", &minutes));
        CHECK(minutes == (up ? 31 : 29));
        CHECK(clock.Seconds() == minutes * 60);
        // The count goes on from there rather than restarting at 30.
        CHECK(clock.Tick(kActive, true).minutesShown == minutes);
    }
}

TEST_CASE("a label text reads as its number, or 0 when it is not a 32-bit number")
{
    struct Case
    {
        const wchar_t* text;
        int value;
    };
    // Only an optional sign and decimal digits count, and they must be the whole text; a value
    // outside int32 reads as 0 rather than wrapping.
    const Case cases[] = {
        {L"30", 30},
        {L"0", 0},
        {L"007", 7},
        {L"-12", -12},
        {L"+3", 3},
        {L"2147483647", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"2147483648", 0},
        {L"4294967326", 0},  // would wrap to 30
        {L"99999999999999999999999", 0},
        {L"", 0},
        {L"-", 0},
        {L" 5", 0},
        {L"5 ", 0},
        {L"3.5", 0},
        {L"\x0663", 0},  // a digit of another script
        {NULL, 0},
    };
    for (const Case& c : cases) {
        // The text is wide, so the expected number is captured to tell the rows apart.
        CAPTURE(c.value);
        CHECK(CCountdownClock::ReadMinutes(c.text) == c.value);
    }
}

TEST_CASE("an idle user hides the window while two or more minutes are left; input shows it again")
{
    struct Case
    {
        int secondsBefore;
        DWORD idle;
        bool visible;
        CountdownVisibility expected;
    };
    // Hiding needs the user away, the window visible and at least two minutes shown after the
    // tick: 62 becomes 61, shown as 2, and hides, while 61 becomes 60, shown as 1, and does not. A
    // hidden window is shown again on input, or once less than two minutes remain. The unstarted
    // clock ticks to 1800 and hides.
    const Case cases[] = {
        {1800, kAway, true, kCountdownHideWindow},       {1800, kJustUnder, true, kCountdownKeepVisibility},
        {1800, kAway, false, kCountdownKeepVisibility},  {1800, kActive, false, kCountdownShowWindow},
        {1800, kJustUnder, false, kCountdownShowWindow}, {1800, kActive, true, kCountdownKeepVisibility},
        {62, kAway, true, kCountdownHideWindow},         {61, kAway, true, kCountdownKeepVisibility},
        {61, kAway, false, kCountdownShowWindow},        {30, kAway, false, kCountdownShowWindow},
        {-1, kAway, true, kCountdownHideWindow},
    };
    for (const Case& c : cases) {
        CAPTURE(c.secondsBefore);
        CAPTURE(c.idle);
        CAPTURE(c.visible);
        CCountdownClock clock = c.secondsBefore == -1 ? CCountdownClock() : ClockAt(c.secondsBefore);
        CHECK(clock.Tick(c.idle, c.visible).visibility == c.expected);
    }
}
