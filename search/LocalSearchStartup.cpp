// The start of the engine: the indexing thread that the main window starts once.
#include <process.h>

#include <cstdio>

#include "DebugTrace.h"
#include "LocalSearch.h"
#include "SearchMessages.h"

namespace {

// Starts a thread whose handle nobody keeps; false when it could not be created.
bool StartDetachedThread(unsigned(__stdcall* entry)(void*), void* argument)
{
    const uintptr_t thread = _beginthreadex(nullptr, 0, entry, argument, 0, nullptr);
    if (!thread) {
        return false;
    }
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    return true;
}

unsigned __stdcall WatchVolumeThreadProc(void* volume)
{
    return CVolume::WatchThreadProc(volume);
}

}  // namespace

bool CLocalSearch::StartWorker()
{
    // Set first, so that a Stop from the window thread never misses a worker that runs.
    m_workerStarted = true;
    if (!StartDetachedThread(&CLocalSearch::SearchThreadProc, this)) {
        m_workerStarted = false;
        return false;
    }
    return true;
}

bool CLocalSearch::InitializeVolumes()
{
    StartDetachedThread(&CLocalSearch::ScanSystemFoldersThreadProc, this);

    std::vector<char> ntfsLetters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (IsNtfsDrive(letter)) {
            ntfsLetters.push_back(letter);
        }
    }
    for (const char letter : ntfsLetters) {
        // A closing window waits for this thread: it should not wait for every drive.
        if (m_stop) {
            break;
        }
        CVolume* volume = new CVolume(letter);
        DebugTrace("lumoro Initialize Disk %c\n", letter);
        wchar_t status[64];
        wsprintfW(status, L"正在扫描%c盘...", letter);
        PostStatusText(m_window, status);
        if (!volume->Open(this)) {
            delete volume;
            continue;
        }
        AddVolume(volume);
        DebugTrace("lumoro AddWatch Disk %c\n", letter);
        StartDetachedThread(&WatchVolumeThreadProc, volume);
    }
    if (!m_volumes.empty()) {
        StartWorker();
    }
    PostStatusText(m_window, L"初始化完成");
    return !m_volumes.empty();
}

unsigned __stdcall IndexingThreadProc(void* /*unused*/)
{
    CLocalSearch* engine = g_localSearch;
    if (!engine) {
        engine = new CLocalSearch();
        g_localSearch = engine;
    }
    if (!engine->InitializeVolumes()) {
        std::fputs("init failed\n", stdout);
    }
    return 0;
}
