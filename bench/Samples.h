// Repeated timings of one figure. A single timing on a machine shared with other work moves
// by half or more from run to run; the benches therefore take several, interleaved with the
// figures they are compared with, and print the median beside the spread (lowest and
// highest), so that a reader sees how far a figure can be trusted.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

class Samples
{
public:
    void Add(double value) { m_values.push_back(value); }
    size_t Count() const { return m_values.size(); }
    bool Empty() const { return m_values.empty(); }

    double Median() const
    {
        std::vector<double> sorted = Sorted();
        const size_t n = sorted.size();
        return n == 0 ? 0 : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double Min() const { return m_values.empty() ? 0 : *std::min_element(m_values.begin(), m_values.end()); }
    double Max() const { return m_values.empty() ? 0 : *std::max_element(m_values.begin(), m_values.end()); }

    // "min..max" with the given number of decimals, printed next to a figure.
    std::string Spread(int decimals = 1) const
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.*f..%.*f", decimals, Min(), decimals, Max());
        return text;
    }

private:
    std::vector<double> Sorted() const
    {
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    std::vector<double> m_values;
};
