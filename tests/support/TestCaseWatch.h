#pragma once

// What the test programs' main (tests/doctest_main.cpp) knows of the test case running now:
// it counts every start of a case (and every re-entry for its next subcase), and tells on
// the output when a case has run far longer than any should, so that a program stopped for
// hanging names the case it hung in.

#include <string>

namespace SkinTest {

// A number that changes whenever a test case starts or is entered again for a subcase.
unsigned TestCaseRunNumber();

// Asked every second while a case runs: a text when the case is stuck (empty otherwise), and
// whether it can never go on, in which case the case is named with the text and the program
// ends at once, failed; otherwise the text goes with the notices of a long-running case.
typedef std::string (*StallProbe)(bool* hopeless);
void SetStallProbe(StallProbe probe);

}  // namespace SkinTest
