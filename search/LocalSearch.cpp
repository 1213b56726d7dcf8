/*
 * Runs the search engine across two threads. The window thread queues keywords under m_lock and
 * signals an auto-reset event. The worker wakes, takes only the newest keyword and searches the
 * system folders, then each volume, before posting one sorted list stamped with that keyword's
 * sequence number. A running search polls IsSearchCancelled, which turns true on Cancel, on Stop
 * or when a newer keyword is queued; a cancelled search deletes its list instead of posting it.
 */
#include "LocalSearch.h"

#include <algorithm>
#include <utility>

#include "CriticalSectionLock.h"
#include "DebugTrace.h"
#include "KeywordMatcher.h"
#include "MatchWildcard.h"
#include "PathUtil.h"
#include "SearchMessages.h"
#include "SystemToolTable.h"
#include "TextUtil.h"
#include "VolumeNameSearch.h"
#include "WaitForEvent.h"

HWND g_mainWindow = nullptr;
std::atomic<CLocalSearch*> g_localSearch{nullptr};

namespace {

// At most this many application hits go to the window.
constexpr size_t kMaxApplicationHits = 10;

bool IsApplicationPath(const std::string& path)
{
    const std::string extension = ToLower(ExtensionPart(path));
    return extension == "exe" || extension == "lnk" || extension == "msc";
}

}  // namespace

// m_systemFolders starts as an empty list, so SystemFolders never returns null. The event is
// auto-reset, so each SetEvent releases one wait.
CLocalSearch::CLocalSearch()
    : m_systemFolders(std::make_shared<const std::vector<std::string>>()),
      m_wakeEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)), m_window(g_mainWindow), m_stop(false), m_cancel(false),
      m_workerExited(false), m_workerStarted(false), m_keywordPending(false)
{
    InitializeCriticalSection(&m_lock);
    InitializeCriticalSection(&m_systemFoldersLock);
}

CLocalSearch::~CLocalSearch()
{
    for (CVolume* volume : m_volumes) {
        delete volume;
    }
    if (m_wakeEvent) {
        CloseHandle(m_wakeEvent);
    }
    DeleteCriticalSection(&m_systemFoldersLock);
    DeleteCriticalSection(&m_lock);
}

// The sequence skips 0 when it wraps: after 0xFFFFFFFF comes 1. Clearing m_cancel keeps an earlier
// Cancel from stopping this keyword's search. Setting m_keywordPending stops the one already
// running.
uint32_t CLocalSearch::QueueKeyword(const std::string& keyword)
{
    uint32_t sequence;
    {
        CCriticalSectionLock guard(m_lock);
        m_keywordQueue.push_back(keyword);
        if (++m_lastQueuedSequence == 0) {
            m_lastQueuedSequence = 1;
        }
        sequence = m_lastQueuedSequence;
        m_keywordPending = true;
        m_cancel = false;
    }
    SetEvent(m_wakeEvent);
    return sequence;
}

// This only sets the flag; the next QueueKeyword clears it again.
void CLocalSearch::Cancel()
{
    m_cancel = true;
}

// m_cancel ends a running search early and the event wakes an idle worker. The worker sets
// m_workerExited only after saving every volume's cache.
void CLocalSearch::Stop()
{
    m_stop = true;
    m_cancel = true;
    SetEvent(m_wakeEvent);
    if (!m_workerStarted) {
        return;
    }
    while (!m_workerExited) {
        Sleep(1000);
    }
}

// Relaxed loads are enough here: the flags only tell the scan to stop, and the queue itself is
// read under m_lock.
bool CLocalSearch::IsSearchCancelled()
{
    return m_cancel.load(std::memory_order_relaxed) || m_keywordPending.load(std::memory_order_relaxed);
}

// Older queued keywords are dropped. If "a", "ab" and "abc" were queued, only "abc" is searched,
// under the last queued sequence. The pending flag is cleared under the same lock as the queue.
std::string CLocalSearch::TakeLatestKeyword()
{
    CCriticalSectionLock guard(m_lock);
    if (m_keywordQueue.empty()) {
        return std::string();
    }
    std::string latest = std::move(m_keywordQueue.back());
    m_keywordQueue.clear();
    m_searchSequence = m_lastQueuedSequence;
    m_keywordPending = false;
    return latest;
}

void CLocalSearch::AddVolume(CVolume* volume)
{
    m_volumes.push_back(volume);
}

void CLocalSearch::SetSystemFolders(std::vector<std::string> paths)
{
    auto handedOver = std::make_shared<const std::vector<std::string>>(std::move(paths));
    CCriticalSectionLock guard(m_systemFoldersLock);
    m_systemFolders = std::move(handedOver);
}

std::shared_ptr<const std::vector<std::string>> CLocalSearch::SystemFolders() const
{
    CCriticalSectionLock guard(m_systemFoldersLock);
    return m_systemFolders;
}

unsigned __stdcall CLocalSearch::SearchThreadProc(void* engine)
{
    CLocalSearch* self = static_cast<CLocalSearch*>(engine);
    while (!self->m_stop) {
        WaitForEvent(self->m_wakeEvent);
        if (self->m_stop) {
            break;
        }
        // An empty keyword starts no search.
        const std::string keyword = self->TakeLatestKeyword();
        if (!keyword.empty()) {
            self->Search(keyword);
        }
    }
    for (CVolume* volume : self->m_volumes) {
        volume->SaveCache();
    }
    self->m_workerExited = true;
    return 0;
}

// A lone "*" is ignored.
void CLocalSearch::Search(const std::string& typed)
{
    if (typed == "*") {
        return;
    }
    const SearchQuery query = ParseSearchQuery(typed);
    const std::string& keyword = query.keyword;
    const char filterDrive = query.filterDrive;
    const bool filterActive = filterDrive != 0;

    auto results = new SearchResultList();
    if (!SearchSystemFolders(query, results)) {
        DeleteSearchResults(results);
        return;
    }

    DebugTrace("lumoro Start Search keyword:%s\n", keyword.c_str());
    const DWORD startTicks = GetTickCount();
    for (CVolume* volume : m_volumes) {
        // filterDrive is lower-case, so the volume's letter is folded before the comparison.
        if (filterActive && FoldAscii(volume->DriveLetter()) != filterDrive) {
            continue;
        }
        SearchVolumeNames(*volume, query, results);
        if (IsSearchCancelled()) {
            break;
        }
    }
    // Checked again because the last volume's scan may have stopped partway; a partial list is
    // never posted.
    if (IsSearchCancelled()) {
        DebugTrace("lumoro Cancel Search keyword:%s\n", keyword.c_str());
        DeleteSearchResults(results);
        return;
    }
    const DWORD endTicks = GetTickCount();
    DebugTrace("lumoro End Search keyword:%s\n", keyword.c_str());
    DebugTrace("lumoro Start Sort ResultList keyword:%s\n", keyword.c_str());
    results->SortByScore();
    DebugTrace("lumoro End Sort ResultList keyword:%s\n", keyword.c_str());
    results->SetKeywordSequence(m_searchSequence);
    // The DWORD subtraction still gives the elapsed ticks when GetTickCount wraps between the two
    // readings.
    PostSearchResults(m_window, WM_SEARCH_RESULTS, results, static_cast<LPARAM>(endTicks - startTicks));
}

bool CLocalSearch::SearchSystemFolders(const SearchQuery& query, SearchResultList* results)
{
    const std::string& keyword = query.keyword;
    const std::string& loweredKeyword = query.lowered;
    const std::string& folder = query.folder;
    const char filterDrive = query.filterDrive;
    const bool filterActive = filterDrive != 0;
    // A copy of the shared pointer, so a list handed over by SetSystemFolders during this search
    // does not change what is iterated.
    const std::shared_ptr<const std::vector<std::string>> entries = SystemFolders();
    // With a filter the stage runs only for the drive the system folders are on, which the
    // first entry tells; without an entry there is nothing to tell it, nor to search.
    if (filterActive && (entries->empty() || FoldAscii((*entries)[0].c_str()[0]) != filterDrive)) {
        return true;
    }
    DebugTrace("lumoro Start Search keyword:%s In System Dir\n", keyword.c_str());
    // A typed tool description finds the tool's program. The description lookup takes any
    // substring, so one keystroke already yields some command; that command therefore only
    // adds hits, it never replaces what the keyword itself matches.
    const std::string command = ToLower(WideToUtf8(SystemToolTable::CommandOf(Utf8ToWide(keyword))));
    const CKeywordMatcher matcher(loweredKeyword, query.wildcard);

    auto applications = new SearchResultList();
    for (const std::string& path : *entries) {
        if (IsSearchCancelled()) {
            DebugTrace("lumoro Cancel Search keyword:%s\n", keyword.c_str());
            DeleteSearchResults(applications);
            return false;
        }
        const std::string name = FileNamePart(path);
        // A name counts when it holds the keyword or, lower-cased and cut, holds the command of a
        // matched tool description.
        const bool matches =
            matcher.Matches(name.c_str()) ||
            (!command.empty() && CKeywordMatcher::LowerAndCut(name).find(command) != std::string::npos);
        // The folder text is checked only under an active drive filter.
        if (!matches || (filterActive && path.find(folder) == std::string::npos)) {
            continue;
        }
        // The score is the name's length minus the keyword's length.
        const uint16_t score = static_cast<uint16_t>(name.size() - loweredKeyword.size());
        results->AddPath(path, score);
        if (IsApplicationPath(path)) {
            applications->AddPath(path, score);
        }
    }
    // Application hits go out first, in a separate WM_APP_RESULTS message: sorted, cut to
    // kMaxApplicationHits, stamped, and posted before the volume stage begins.
    if (applications->empty()) {
        DeleteSearchResults(applications);
    } else {
        applications->SortByScore();
        applications->Truncate(kMaxApplicationHits);
        applications->SetKeywordSequence(m_searchSequence);
        PostSearchResults(m_window, WM_APP_RESULTS, applications, 0);
    }
    DebugTrace("lumoro End Search keyword:%s In System Dir\n", keyword.c_str());
    return true;
}
