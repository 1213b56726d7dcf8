// What the tests that run the real index over emulated volumes share: installing the
// stand-in for one drive letter, waiting on a condition, and reading the index's paths.
#pragma once

#include <doctest/doctest.h>

#include <windows.h>

#include <functional>
#include <set>
#include <string>

#include "EmulatedVolume.h"
#include "JournalStandIn.h"
#include "Volume.h"

// Attaches the volume to the letter and installs the stand-in for one scope. A CVolume
// opened through it must be destroyed before this scope ends, so that its handle is
// closed by the stand-in.
class StandInScope
{
public:
    StandInScope(char letter, CEmulatedVolume& volume) : m_letter(letter)
    {
        AttachEmulatedVolume(letter, &volume);
        InstallJournalStandIn();
    }
    ~StandInScope()
    {
        RemoveJournalStandIn();
        DetachEmulatedVolume(m_letter);
    }
    StandInScope(const StandInScope&) = delete;
    StandInScope& operator=(const StandInScope&) = delete;

private:
    char m_letter;
};

// Polls the condition until it holds or the time runs out; the result is the condition's.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 20000)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline)
            return condition();
        Sleep(20);
    }
    return true;
}

// The volume's index lock for a test's look at the index, given up (and the case failed, saying
// what the look was for) when it cannot be had within the time: a look polled by WaitUntil then
// ends with the wait, whatever another thread does with the lock.
class BoundedIndexLock
{
public:
    BoundedIndexLock(CVolume& volume, const char* purpose, DWORD timeoutMs = 5000) : m_section(volume.IndexLock())
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (!(m_held = TryEnterCriticalSection(&m_section) != FALSE)) {
            if (GetTickCount64() >= deadline) {
                const std::string failure = std::string("the index lock of ") + volume.DriveLetter() +
                                            ": was not had within " + std::to_string(timeoutMs) + " ms, for " + purpose;
                FAIL_CHECK(failure);
                return;
            }
            Sleep(1);
        }
    }
    ~BoundedIndexLock()
    {
        if (m_held)
            LeaveCriticalSection(&m_section);
    }
    BoundedIndexLock(const BoundedIndexLock&) = delete;
    BoundedIndexLock& operator=(const BoundedIndexLock&) = delete;

    bool Held() const { return m_held; }

private:
    CRITICAL_SECTION& m_section;
    bool m_held = false;
};

// The full paths of the records not marked deleted, read under the volume's lock; none (not
// even the root's) when the lock could not be had.
inline std::set<std::string> LivePaths(CVolume& volume)
{
    BoundedIndexLock lock(volume, "reading the live paths");
    std::set<std::string> paths;
    if (!lock.Held())
        return paths;
    for (size_t i = 0; i < volume.Records().size(); ++i) {
        if (!volume.Records()[i].deleted)
            paths.insert(volume.BuildFullPath(i));
    }
    return paths;
}

// The identifier of the journal the index follows; 0, which no journal has, when the lock
// could not be had.
inline uint64_t IndexedJournal(CVolume& volume)
{
    BoundedIndexLock lock(volume, "reading the indexed journal's identifier");
    return lock.Held() ? volume.JournalData().UsnJournalID : 0;
}

// Runs the volume's journal watcher on a thread of its own; the thread must have ended
// (after a dismount) before the volume goes away.
class WatcherThread
{
public:
    explicit WatcherThread(CVolume& volume)
        : m_thread(CreateThread(nullptr, 0, CVolume::WatchThreadProc, &volume, 0, nullptr))
    {
    }
    ~WatcherThread()
    {
        if (m_thread)
            CloseHandle(m_thread);
    }
    WatcherThread(const WatcherThread&) = delete;
    WatcherThread& operator=(const WatcherThread&) = delete;

    bool Started() const { return m_thread != nullptr; }
    bool HasEnded(DWORD timeoutMs = 20000) const { return WaitForSingleObject(m_thread, timeoutMs) == WAIT_OBJECT_0; }

private:
    HANDLE m_thread;
};
