/*
 * Checks how many waiting hits ResultRowBudget lets into the list beside the rows already shown,
 * and the text of the closing row.
 */
#include <doctest/doctest.h>

#include "ResultRowBudget.h"

TEST_CASE("row budget: hits that fit beside the rows shown, one place kept for the closing row")
{
    struct Case
    {
        int budget;
        int shown;
        size_t waiting;
        size_t fit;
    };
    // The last: a budget below two still shows one hit and the closing row.
    const Case cases[] = {
        {100, 1, 50, 50}, {100, 1, 99, 99}, {100, 1, 100, 98}, {100, 51, 1000, 48}, {100, 99, 1, 1},
        {100, 99, 2, 0},  {100, 100, 5, 0}, {100, 150, 5, 0},  {0, 0, 5, 1},
    };
    // When all waiting hits fit beside those shown they are all taken (1 + 99 = 100); otherwise
    // one place goes to the closing row, e.g. 100 - 51 - 1 = 48, never below 0.
    for (const Case& c : cases) {
        CAPTURE(c.budget);
        CAPTURE(c.shown);
        CAPTURE(c.waiting);
        CHECK(ResultRowBudget(c.budget).HitsThatFit(c.shown, c.waiting) == c.fit);
    }
    CHECK(ResultRowBudget().Rows() == ResultRowBudget::kDefaultRows);
}

TEST_CASE("the closing row names the hits left out")
{
    // The count appears as plain digits inside the text, and 500000 appears without separators.
    CHECK(ResultRowBudget::MoreHitsText(879) ==
          L"\u8fd8\u6709879\u4e2a\u6587\u4ef6\u672a\u5217\u51fa\uff0c\u8bf7\u8f93\u5165\u66f4\u591a\u6587\u5b57"
          L"\u7f29\u5c0f\u8303\u56f4");
    CHECK(ResultRowBudget::MoreHitsText(500000).find(L"500000") != std::wstring::npos);
}
