// calc_bench: the calculator's evaluation of long sums, the longest being what the search box
// takes (32,767 characters).
//
//   calc_bench [--repeat R]        (default 9 runs per figure)
//
// For each sum it prints one line:
//   calc term=1 sum_chars=N terms=T median_ms=M spread_ms=LOW..HIGH value=V
// where the text is "1+1+...+1" (or with another term: 0.5, a 21-digit pi, a number with an
// exponent) of at most N characters and the times are of Calculator::Evaluate over R runs. Then the target: the
// 32,767-character sum of ones under 20 ms (median), whether it was met, and
// "calc targets missed: N" for scripts/bench.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "Calculator.h"
#include "Clock.h"
#include "Samples.h"

namespace {

const double kTargetMs = 20.0;
const size_t kSearchBoxLimit = 32767;

// "term+term+...+term", as many terms as `length` characters hold.
std::string SumText(const std::string& term, size_t length)
{
    std::string text = term;
    while (text.size() + 1 + term.size() <= length)
        text += "+" + term;
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Every line as soon as it is printed: scripts/bench shows the figures while they come.
    setvbuf(stdout, NULL, _IONBF, 0);
    int repeat = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (wcscmp(argv[i], L"--repeat") == 0)
            repeat = std::max(1, _wtoi(argv[i + 1]));
    }
    struct Sum
    {
        const char* term;
        size_t length;
    };
    const Sum sums[] = {{"1", 8191},
                        {"1", 16383},
                        {"1", kSearchBoxLimit},
                        {"0.5", kSearchBoxLimit},
                        {"3.14159265358979323846", kSearchBoxLimit},
                        {"6.02214076e23", kSearchBoxLimit}};
    double limitMedian = 0;
    for (const Sum& sum : sums) {
        const std::string text = SumText(sum.term, sum.length);
        const unsigned terms = static_cast<unsigned>((text.size() + 1) / (std::strlen(sum.term) + 1));
        Samples times;
        double value = 0;
        for (int run = 0; run < repeat; ++run) {
            const double start = Now();
            const bool ok = Calculator::Evaluate(text, value);
            times.Add(Now() - start);
            if (!ok) {
                std::printf("calc term=%s sum_chars=%u evaluation failed\n", sum.term,
                            static_cast<unsigned>(text.size()));
                return 1;
            }
        }
        const double median = times.Median();
        std::printf("calc term=%s sum_chars=%u terms=%u median_ms=%.2f spread_ms=%s value=%g\n", sum.term,
                    static_cast<unsigned>(text.size()), terms, median, times.Spread(2).c_str(), value);
        if (sum.length == kSearchBoxLimit && std::strcmp(sum.term, "1") == 0)
            limitMedian = median;
    }
    const bool met = limitMedian < kTargetMs;
    std::printf("target: %u-character sum under %.0f ms: %s (%.2f ms)\n", static_cast<unsigned>(kSearchBoxLimit),
                kTargetMs, met ? "met" : "MISSED", limitMedian);
    std::printf("calc targets missed: %d\n", met ? 0 : 1);
    return met ? 0 : 2;
}
