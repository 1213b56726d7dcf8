#pragma once

// What the test programs' main (tests/doctest_main.cpp) knows of the test case running now:
// it counts every start of a case (and every re-entry for its next subcase), and tells on
// the output when a case has run far longer than any should, so that a program stopped for
// hanging names the case it hung in.

namespace SkinTest {

// A number that changes whenever a test case starts or is entered again for a subcase.
unsigned TestCaseRunNumber();

}  // namespace SkinTest
