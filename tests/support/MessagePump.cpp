/*
 * Pumps the calling thread's message queue until PeekMessageW finds nothing ready, and gives up
 * past a time limit with a report of the messages it kept finding. A process-wide RunningPump
 * record, guarded by its own critical section, is the only state shared with other threads.
 * PumpScope marks a pump running in that record, SetPhase records before each peek and each
 * dispatch which of the two the pump is in, and a WH_CALLWNDPROC hook counts the messages sent
 * while it peeks. StalledPump reads the same record from a watcher thread to name a pump stuck
 * where its own clock is never read.
 */
#include "MessagePump.h"

#include "PaintManagerUI.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace SkinTest {

namespace {

// Names of the messages a queue that will not settle usually holds; others show as numbers.
const wchar_t* MessageName(UINT message)
{
    switch (message) {
    case WM_ACTIVATE: return L"WM_ACTIVATE";
    case WM_ACTIVATEAPP: return L"WM_ACTIVATEAPP";
    case WM_NCACTIVATE: return L"WM_NCACTIVATE";
    case WM_SETFOCUS: return L"WM_SETFOCUS";
    case WM_KILLFOCUS: return L"WM_KILLFOCUS";
    case WM_PAINT: return L"WM_PAINT";
    case WM_KEYDOWN: return L"WM_KEYDOWN";
    case WM_KEYUP: return L"WM_KEYUP";
    case WM_CHAR: return L"WM_CHAR";
    case WM_TIMER: return L"WM_TIMER";
    case WM_MOUSEMOVE: return L"WM_MOUSEMOVE";
    case WM_IME_NOTIFY: return L"WM_IME_NOTIFY";
    case WM_IME_SETCONTEXT: return L"WM_IME_SETCONTEXT";
    case 0x0287: return L"WM_IME_SYSTEM";
    default: break;
    }
    if (message >= WM_APP && message < 0xC000)
        return L"WM_APP+";
    if (message >= WM_USER && message < WM_APP)
        return L"WM_USER+";
    // An empty name makes Entry print the number alone.
    return L"";
}

// Keyed by target window and message number, so the same message to two windows counts twice.
typedef std::map<std::pair<HWND, UINT>, unsigned> MessageCounts;

std::wstring TargetName(HWND window)
{
    if (window == NULL)
        return L"the thread";
    wchar_t name[128] = L"";
    // A counted message may target a window destroyed before the report is built; its handle then
    // yields no class name.
    if (!IsWindow(window) || GetClassNameW(window, name, 128) == 0)
        return L"a window destroyed since";
    return name;
}

// For example, WM_APP + 5 sent to a window of class SkinUITestWindow 12 times reads "0x8005
// WM_APP+5 to SkinUITestWindow: 12". A count of 0 drops the ": n" tail, as StalledPump does for
// its single message.
std::wstring Entry(UINT message, HWND window, unsigned count)
{
    wchar_t number[16];
    wsprintfW(number, L"0x%04X", message);
    std::wstring text = number;
    const wchar_t* name = MessageName(message);
    if (name[0] != L'\0') {
        text += L' ';
        text += name;
        if (message >= WM_USER && message < 0xC000) {
            wsprintfW(number, L"%u", message - (message >= WM_APP ? WM_APP : WM_USER));
            text += number;
        }
    }
    text += L" to " + TargetName(window);
    if (count == 0)
        return text;
    wsprintfW(number, L": %u", count);
    return text + number;
}

// The most frequent first, at most eight.
std::wstring Busiest(const MessageCounts& counts)
{
    std::vector<std::pair<unsigned, std::pair<HWND, UINT>>> byCount;
    for (const auto& entry : counts)
        byCount.push_back(std::make_pair(entry.second, entry.first));
    // Ordered by count alone, so entries with equal counts may appear in any order.
    std::sort(byCount.begin(), byCount.end(),
              [](const std::pair<unsigned, std::pair<HWND, UINT>>& a,
                 const std::pair<unsigned, std::pair<HWND, UINT>>& b) { return a.first > b.first; });
    const size_t shown = std::min<size_t>(byCount.size(), 8);
    std::wstring text;
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += L"; ";
        text += Entry(byCount[i].second.second, byCount[i].second.first, byCount[i].first);
    }
    // Marks that more distinct entries were counted than the eight shown.
    if (byCount.size() > shown)
        text += L"; ...";
    return text;
}

// What the thread's pump is doing now, for a watcher on another thread: a queue that never
// settles may keep PeekMessage itself from returning (messages sent from other threads and
// processes are handled inside it), or keep one dispatched message from returning, where
// the pump's own clock is never read.
struct RunningPump
{
    RunningPump() { InitializeCriticalSection(&lock); }

    CRITICAL_SECTION lock;
    DWORD threadId = 0;
    // Pumps nested on the thread; 0 means no pump runs, and then StalledPump reports nothing.
    int depth = 0;
    DWORD start = 0;
    DWORD limitMs = kPumpIdleLimitMs;
    // Inside PeekMessage since phaseStart; otherwise dispatching `message` to `target`.
    bool peeking = false;
    DWORD phaseStart = 0;
    UINT message = 0;
    HWND target = NULL;
    // Messages sent to the thread's windows while it was inside PeekMessage.
    MessageCounts sentWhilePeeking;
    HHOOK hook = NULL;
};

RunningPump& Running()
{
    // Function-local static: one record for the whole process, read by the pumping thread and by
    // the watcher.
    static RunningPump running;
    return running;
}

class Lock
{
public:
    explicit Lock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~Lock() { LeaveCriticalSection(&m_section); }

private:
    Lock(const Lock&);
    Lock& operator=(const Lock&);
    CRITICAL_SECTION& m_section;
};

// Runs on the hooked thread for each message sent to its windows, and counts it only while a pump
// is inside PeekMessageW.
LRESULT CALLBACK CountSent(int code, WPARAM wParam, LPARAM lParam)
{
    RunningPump& running = Running();
    if (code == HC_ACTION) {
        const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        Lock lock(running.lock);
        if (running.depth > 0 && running.peeking)
            ++running.sentWhilePeeking[std::make_pair(sent->hwnd, sent->message)];
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

void SetPhase(bool peeking, const MSG* message)
{
    RunningPump& running = Running();
    Lock lock(running.lock);
    running.peeking = peeking;
    running.phaseStart = GetTickCount();
    running.message = message != NULL ? message->message : 0;
    running.target = message != NULL ? message->hwnd : NULL;
}

// Marks the pump running for the watcher while it lives; nested pumps (a handler that pumps)
// leave the outer one's start and limit.
class PumpScope
{
public:
    explicit PumpScope(DWORD limitMs)
    {
        RunningPump& running = Running();
        Lock lock(running.lock);
        // The hook is installed once, on the first thread that pumps. Pumps on any other thread
        // are left unwatched, so the record only ever describes that first thread.
        if (running.hook == NULL) {
            running.threadId = GetCurrentThreadId();
            running.hook = SetWindowsHookExW(WH_CALLWNDPROC, CountSent, NULL, running.threadId);
        }
        if (running.threadId != GetCurrentThreadId()) {
            m_watched = false;
            return;
        }
        // Saves the outer pump's phase so that, when this nested pump ends, the watcher sees the
        // outer one dispatching again. The destructor also restarts phaseStart, so time spent in
        // the nested pump does not count against that dispatch.
        m_savedPeeking = running.peeking;
        m_savedMessage = running.message;
        m_savedTarget = running.target;
        // Only the outermost pump sets the start, the limit and clears the sent counts, so a
        // nested pump cannot shorten the outer one's limit.
        if (running.depth++ == 0) {
            running.start = GetTickCount();
            running.limitMs = limitMs;
            running.sentWhilePeeking.clear();
        }
    }
    ~PumpScope()
    {
        if (!m_watched)
            return;
        RunningPump& running = Running();
        Lock lock(running.lock);
        --running.depth;
        running.peeking = m_savedPeeking;
        running.message = m_savedMessage;
        running.target = m_savedTarget;
        running.phaseStart = GetTickCount();
    }
    bool Watched() const { return m_watched; }

private:
    PumpScope(const PumpScope&);
    PumpScope& operator=(const PumpScope&);
    bool m_watched = true;
    bool m_savedPeeking = false;
    UINT m_savedMessage = 0;
    HWND m_savedTarget = NULL;
};

bool TakeNext(const PumpOptions& options, MSG* message)
{
    const UINT left = options.leaveInQueue;
    if (left == 0)
        return PeekMessageW(message, options.window, 0, 0, PM_REMOVE) != FALSE;
    // Two ranges skip exactly the message to leave. With WM_TIMER (0x0113) left, the pump takes 0
    // to 0x0112, then 0x0114 upward.
    return PeekMessageW(message, options.window, 0, left - 1, PM_REMOVE) ||
           PeekMessageW(message, options.window, left + 1, 0xFFFFFFFF, PM_REMOVE);
}

}  // namespace

std::wstring PumpResult::Describe() const
{
    if (idle)
        return std::wstring();
    wchar_t head[96];
    wsprintfW(head, L"the message queue did not go idle within %lu ms (dispatched %u messages: ", elapsedMs,
              dispatched);
    return head + busiest + L")";
}

PumpResult PumpMessages(const PumpOptions& options)
{
    PumpResult result;
    // Counted by target and number; the class names are read once, for the report.
    MessageCounts counts;
    const PumpScope scope(options.limitMs);
    const DWORD start = GetTickCount();
    MSG message;
    for (;;) {
        // Set before peeking: messages sent from other threads are handled inside PeekMessageW,
        // and the watcher must see the pump there.
        if (scope.Watched())
            SetPhase(true, NULL);
        if (!TakeNext(options, &message))
            break;
        if (scope.Watched())
            SetPhase(false, &message);
        ++result.dispatched;
        ++counts[std::make_pair(message.hwnd, message.message)];
        // A message the framework consumes in pre-translation is neither translated nor
        // dispatched.
        if (!options.preTranslate || !SkinUI::CPaintManagerUI::PreTranslateForAllManagers(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        result.elapsedMs = GetTickCount() - start;
        // With the 5000 ms limit, a flood of at least 64 messages stops the pump at 5000 ms. Three
        // slow messages stop it only once 20000 ms have passed, since 20000 / 4 reaches 5000.
        if (result.elapsedMs >= options.limitMs &&
            (result.dispatched >= kPumpFloodMessages || result.elapsedMs / kPumpSlowQueueLimits >= options.limitMs)) {
            result.idle = false;
            break;
        }
    }
    // Measured again after the loop, so the time includes the final empty peek.
    result.elapsedMs = GetTickCount() - start;
    if (result.idle)
        return result;
    // The report is built only when giving up; an idle result leaves busiest empty.
    result.busiest = Busiest(counts);
    return result;
}

std::wstring StalledPump(bool* stuckInPeek)
{
    RunningPump& running = Running();
    Lock lock(running.lock);
    *stuckInPeek = false;
    if (running.depth == 0)
        return std::wstring();
    const DWORD now = GetTickCount();
    const DWORD phase = now - running.phaseStart;
    // Both the whole pump and its current phase must be past the limit. A pump 6000 ms old whose
    // current dispatch began 1000 ms ago is not reported.
    if (now - running.start < running.limitMs || phase < running.limitMs)
        return std::wstring();
    wchar_t head[160];
    // Stuck inside PeekMessageW, the pump never reaches its own clock check, so only this report
    // can name the stall.
    if (running.peeking) {
        *stuckInPeek = true;
        wsprintfW(head, L"a message pump has run for %lu ms, inside PeekMessageW for %lu ms; sent to the thread meanwhile: ",
                  now - running.start, phase);
        const std::wstring sent = Busiest(running.sentWhilePeeking);
        return head + (sent.empty() ? std::wstring(L"nothing") : sent);
    }
    wsprintfW(head, L"a message pump has run for %lu ms, dispatching one message for %lu ms: ", now - running.start,
              phase);
    return head + Entry(running.message, running.target, 0);
}

}  // namespace SkinTest
