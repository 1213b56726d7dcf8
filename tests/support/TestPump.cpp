#include "TestPump.h"

#include "TestCaseWatch.h"

#include <doctest/doctest.h>

namespace SkinTest {

namespace {

// The run of the test case whose queue has already failed to settle (none yet: no run has
// this number).
unsigned g_failedRun = ~0u;

std::string Narrow(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), NULL, 0, NULL, NULL);
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &narrow[0], size, NULL, NULL);
    return narrow;
}

// A pump stuck inside PeekMessageW cannot fail the case by itself: the case watch of the
// test program's main asks here and ends the program, naming the case and what kept coming.
std::string StalledPumpText(bool* hopeless)
{
    return Narrow(StalledPump(hopeless));
}

}  // namespace

bool PumpUntilIdle(const PumpOptions& options)
{
    static bool watched = false;
    if (!watched) {
        watched = true;
        SetStallProbe(StalledPumpText);
    }
    const unsigned run = TestCaseRunNumber();
    if (g_failedRun == run)
        return false;
    const PumpResult result = PumpMessages(options);
    if (!result.idle) {
        g_failedRun = run;
        FAIL_CHECK(Narrow(result.Describe()));
    }
    return result.idle;
}

}  // namespace SkinTest
