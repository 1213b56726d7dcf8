// The search engine: the window thread queues what the user types, one worker thread
// searches the newest keyword in the system folders and then in every volume's index, and
// posts the sorted hits to the main window (messages in SearchMessages.h).
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "SearchQuery.h"
#include "SearchResult.h"
#include "Volume.h"

class CLocalSearch;

// The main window that receives the engine's messages. The launcher sets it once its window
// exists; an engine copies it when it is constructed.
extern HWND g_mainWindow;
// The process's one engine, created by IndexingThreadProc; null until then. The window asks
// it for every call (queue, cancel, stop): before the engine exists there is nothing to do.
extern std::atomic<CLocalSearch*> g_localSearch;

class CLocalSearch final : public CVolume::CancelSearchDelegate
{
public:
    CLocalSearch();
    // The program never destroys its engine. Whoever does (a test) stops the worker first and
    // must know that no watcher still uses the volumes, which are deleted here.
    ~CLocalSearch();
    CLocalSearch(const CLocalSearch&) = delete;
    CLocalSearch& operator=(const CLocalSearch&) = delete;

    // Window thread: queue the text typed so far (UTF-8) and wake the worker. Returns the
    // keyword's sequence number (never 0), which every list posted for it carries.
    uint32_t QueueKeyword(const std::string& keyword);
    // Window thread: a calculator answer replaced the results; the running search stops.
    void Cancel();
    // Window thread, at close: ends the worker, which saves the caches, and waits for it when
    // it runs, testing once a second.
    void Stop();

    bool IsSearchCancelled() override;
    // The newest queued keyword, the queue emptied; empty when nothing was queued. Its
    // sequence number becomes the one the next Search stamps on its lists.
    std::string TakeLatestKeyword();
    // One complete search, run by the worker.
    void Search(const std::string& keyword);

    // Start-up (LocalSearchStartup.cpp): scan thread, volumes, watchers, worker, status.
    bool InitializeVolumes();
    // Takes ownership. Only before the worker starts: the worker reads the list unguarded.
    void AddVolume(CVolume* volume);
    size_t VolumeCount() const { return m_volumes.size(); }
    bool IsWorkerStarted() const { return m_workerStarted; }
    // Starts the worker thread; false when the thread could not be created.
    bool StartWorker();

    // The system-folder list is handed over whole: a search works on the list it took at its
    // start, so a list is never read while it changes.
    void SetSystemFolders(std::vector<std::string> paths);
    std::shared_ptr<const std::vector<std::string>> SystemFolders() const;

    static unsigned __stdcall SearchThreadProc(void* engine);
    static unsigned __stdcall ScanSystemFoldersThreadProc(void* engine);

private:
    // The system stage; false when a newer keyword cancelled the search. `filterDrive` is the
    // lower-case drive letter of an active folder filter, 0 without one.
    bool SearchSystemFolders(const SearchQuery& query, SearchResultList* results);

    std::vector<CVolume*> m_volumes;
    std::vector<std::string> m_keywordQueue;
    uint32_t m_lastQueuedSequence = 0;  // guarded by m_lock
    uint32_t m_searchSequence = 0;      // worker only: the keyword being searched
    std::shared_ptr<const std::vector<std::string>> m_systemFolders;
    mutable CRITICAL_SECTION m_systemFoldersLock;
    CRITICAL_SECTION m_lock;  // guards the keyword queue
    HANDLE m_wakeEvent;
    HWND m_window;
    std::atomic<bool> m_stop;
    std::atomic<bool> m_cancel;
    std::atomic<bool> m_workerExited;
    std::atomic<bool> m_workerStarted;
    // Mirrors "the queue is not empty", kept under m_lock with the queue: the scan polls it
    // before every record, and a plain atomic load costs far less than taking the lock.
    std::atomic<bool> m_keywordPending;
};

// The indexing thread started by the main window: creates the engine when there is none and
// initialises the volumes; returns 0.
unsigned __stdcall IndexingThreadProc(void* unused);
