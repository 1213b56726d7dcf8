// Holds a critical section for one scope.
#pragma once

#include <windows.h>

// Leaves the section when the scope ends, on return or exception; copying is deleted so that each
// enter has exactly one leave.
class CCriticalSectionLock
{
public:
    explicit CCriticalSectionLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CCriticalSectionLock() { LeaveCriticalSection(&m_section); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete;
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

private:
    // A reference, so the section must be initialized before the lock and outlive it.
    CRITICAL_SECTION& m_section;
};
