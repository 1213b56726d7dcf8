// A test program of its own whose first case pumps a queue that never settles: the pump tests
// start it and read how that case failed (its output and exit code), which a case of their
// own could not show without failing.
#include <doctest/doctest.h>

#include "FloodWindow.h"
#include "TestPump.h"

TEST_CASE("a window keeps posting to itself")
{
    SkinTest::FloodWindow flood;
    CHECK_FALSE(SkinTest::PumpUntilIdle());
    // The case has failed: its later pumps give up at once, leaving the queue as it is.
    const unsigned received = flood.Received();
    CHECK_FALSE(SkinTest::PumpUntilIdle());
    CHECK(flood.Received() == received);
}

TEST_CASE("the next case pumps as usual")
{
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    CHECK(SkinTest::PumpUntilIdle());
}
