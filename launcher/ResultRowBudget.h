// How many rows the result list may hold. Every row costs kilobytes of controls, and an
// answer can have half a million hits: scrolling on without a ceiling would end a 32-bit
// process. Past the budget the list ends with a row that says how many hits are not shown
// and asks for a narrower search; the header keeps the full count.
#pragma once

#include <stddef.h>

#include <string>

class ResultRowBudget
{
public:
    // About 170 MB of rows: well under a gigabyte with a million-entry index beside them.
    static constexpr int kDefaultRows = 10000;

    explicit ResultRowBudget(int rows = kDefaultRows);

    int Rows() const { return m_rows; }
    // How many of `waiting` hits may be added to a list of `shown` rows: all of them when
    // they fit, else as many as leave one place for the closing row.
    size_t HitsThatFit(int shown, size_t waiting) const;

    // The closing row's title and its text for `notShown` hits left out.
    static std::wstring MoreHitsTitle();
    static std::wstring MoreHitsText(long long notShown);

private:
    int m_rows;
};
