// The benches' one clock: the performance counter in milliseconds, and a stopwatch on it.
#pragma once

#include <windows.h>

inline double Now()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Milliseconds since it was made.
class Stopwatch
{
public:
    double Milliseconds() const { return Now() - m_start; }

private:
    double m_start = Now();
};
