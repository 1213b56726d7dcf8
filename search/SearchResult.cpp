#include "SearchResult.h"

#include <algorithm>
#include <utility>

void DeleteSearchResults(std::vector<SearchResult>* results) {
    delete results;
}

namespace {

// Below this a comparison sort beats clearing 65,536 counters.
constexpr size_t kCountingSortThreshold = 2048;

}  // namespace

void SortSearchResults(std::vector<SearchResult>& results) {
    if (results.size() < kCountingSortThreshold) {
        std::sort(results.begin(), results.end(),
                  [](const SearchResult& a, const SearchResult& b) { return a.score < b.score; });
        return;
    }
    // A half-hit keyword yields hundreds of thousands of results but only a few hundred
    // distinct scores: one counting pass and one pass of moves (a string move only hands over
    // its buffer) cost less than n log n comparisons of scattered records.
    std::vector<uint32_t> firstSlot(65536 + 1, 0);
    for (const SearchResult& result : results) {
        ++firstSlot[result.score + 1];
    }
    for (size_t score = 1; score < firstSlot.size(); ++score) {
        firstSlot[score] += firstSlot[score - 1];
    }
    std::vector<SearchResult> sorted(results.size());
    for (SearchResult& result : results) {
        SearchResult& slot = sorted[firstSlot[result.score]++];
        slot.path.swap(result.path);
        slot.score = result.score;
    }
    results.swap(sorted);
}
