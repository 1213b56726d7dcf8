/*
 * Checks CRetryDelay: Next starts at the first delay, doubles on each call and is held at the
 * longest, and Reset starts it over.
 */
#include <doctest/doctest.h>

#include <vector>

#include "RetryDelay.h"

TEST_CASE("retry delays double from the first up to the longest, and start again after a reset")
{
    struct Case
    {
        DWORD first;
        DWORD longest;
        std::vector<DWORD> expected;
    };
    // In the last case, doubling 0x90000000 gives 0x120000000, which is past a DWORD, yet the next
    // delay must still be the longest.
    const Case cases[] = {
        {1000, 30000, {1000, 2000, 4000, 8000, 16000, 30000, 30000}},
        {3, 16, {3, 6, 12, 16, 16}},
        {5, 5, {5, 5, 5}},
        {0x90000000u, 0xF0000000u, {0x90000000u, 0xF0000000u, 0xF0000000u}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.first);
        CRetryDelay delay(c.first, c.longest);
        for (const DWORD expected : c.expected)
            CHECK(delay.Next() == expected);
        delay.Reset();
        CHECK(delay.Next() == c.first);
    }
}
