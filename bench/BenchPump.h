// The benches' message pump: the tests' pump (tests/support/MessagePump.h), whose giving up
// ends the bench with the messages that kept coming on its output, where scripts/bench reads
// the verdicts (a bench without its verdict line counts as a missed target).
#pragma once

#include <cstdio>
#include <cstdlib>

#include "MessagePump.h"

inline void BenchPump(const SkinTest::PumpOptions& options = SkinTest::PumpOptions())
{
    const SkinTest::PumpResult result = SkinTest::PumpMessages(options);
    if (result.idle)
        return;
    std::printf("bench stopped: %ls\n", result.Describe().c_str());
    std::fflush(stdout);
    std::exit(1);
}
