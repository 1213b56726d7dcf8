// The pause before an attempt that keeps failing: the first delay, then twice as long each
// time up to the longest, and the first again once an attempt has succeeded.
#pragma once

#include <windows.h>

class CRetryDelay
{
public:
    CRetryDelay(DWORD firstMs, DWORD longestMs) : m_firstMs(firstMs), m_longestMs(longestMs), m_nextMs(firstMs) {}

    // The delay for this attempt; the next one will be twice as long.
    DWORD Next()
    {
        const DWORD delay = m_nextMs;
        m_nextMs = delay > m_longestMs / 2 ? m_longestMs : delay * 2;
        return delay < m_longestMs ? delay : m_longestMs;
    }
    void Reset() { m_nextMs = m_firstMs; }

private:
    DWORD m_firstMs;
    DWORD m_longestMs;
    DWORD m_nextMs;
};
