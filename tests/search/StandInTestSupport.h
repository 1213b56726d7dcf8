// What the tests that run the real index over emulated volumes share: installing the
// stand-in for one drive letter, waiting on a condition, and reading the index's paths.
#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>

#include "CriticalSectionLock.h"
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

// The full paths of the records not marked deleted, read under the volume's lock.
inline std::set<std::string> LivePaths(CVolume& volume)
{
    CCriticalSectionLock lock(volume.IndexLock());
    std::set<std::string> paths;
    for (size_t i = 0; i < volume.Records().size(); ++i) {
        if (!volume.Records()[i].deleted)
            paths.insert(volume.BuildFullPath(i));
    }
    return paths;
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
