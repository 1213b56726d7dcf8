#include <doctest/doctest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "SearchResult.h"

TEST_CASE("SortSearchResults: ascending unsigned 16-bit scores, small and large lists alike") {
    for (const size_t count : {size_t(0), size_t(1), size_t(7), size_t(5000)}) {
        CAPTURE(count);
        std::mt19937 random(12345);
        std::vector<SearchResult> results;
        for (size_t index = 0; index < count; ++index) {
            // Wrapped scores (names shorter than a wildcard keyword) are large and sort last.
            const uint16_t score = index % 5 == 0 ? static_cast<uint16_t>(-1 - int(random() % 3))
                                                  : static_cast<uint16_t>(random() % 300);
            results.push_back(SearchResult{"C:\\path" + std::to_string(index), score});
        }
        std::vector<SearchResult> expected = results;
        SortSearchResults(results);
        REQUIRE(results.size() == expected.size());
        CHECK(std::is_sorted(results.begin(), results.end(),
                             [](const SearchResult& a, const SearchResult& b) { return a.score < b.score; }));
        // Same elements: every path keeps its own score.
        auto byPath = [](const SearchResult& a, const SearchResult& b) { return a.path < b.path; };
        std::sort(expected.begin(), expected.end(), byPath);
        std::vector<SearchResult> sortedByPath = results;
        std::sort(sortedByPath.begin(), sortedByPath.end(), byPath);
        for (size_t index = 0; index < expected.size(); ++index) {
            CHECK(sortedByPath[index].path == expected[index].path);
            CHECK(sortedByPath[index].score == expected[index].score);
        }
    }
}

TEST_CASE("DeleteSearchResults frees a heap list, empty or not") {
    DeleteSearchResults(new std::vector<SearchResult>());
    DeleteSearchResults(new std::vector<SearchResult>{{"C:\\a", 1}, {"C:\\b", 2}});
    DeleteSearchResults(nullptr);
}
