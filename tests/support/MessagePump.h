#pragma once

// The one message pump of the tests and the benches: dispatches what the thread's queue holds
// until none is ready, bounded by time rather than by a count of messages, so that a window
// that never lets the queue settle (posting to itself, two windows handing the focus to each
// other) is caught within seconds and named, however fast or slow the machine.
// Idle means PeekMessage finds nothing ready, as a message loop would go to sleep: a due
// timer's WM_TIMER counts as ready, as it does for any loop.

#include <windows.h>

#include <string>

namespace SkinTest {

// How long a pump may keep finding messages before it gives up: a queue settles in a few
// milliseconds, and on a busy machine in well under a second.
const DWORD kPumpIdleLimitMs = 5000;
// A queue that never settles keeps a pump dispatching hundreds of messages within the limit; a
// handful of slow ones (a 100,000-character paste on a machine eight times oversubscribed takes
// seconds each) is a queue that settles late. Past the limit the pump gives up only with this
// many dispatched, and past four limits whatever the count, so a slow loop is still named.
const unsigned kPumpFloodMessages = 64;
const DWORD kPumpSlowQueueLimits = 4;

struct PumpOptions
{
    // Through the framework's pre-translation first (accelerators, Tab, dialog keys), as the
    // framework's own message loop does; false for a plain TranslateMessage and dispatch.
    bool preTranslate = true;
    // Only this window's messages (NULL: every message of the thread).
    HWND window = NULL;
    // A message left in the queue for the caller to take itself (0: none).
    UINT leaveInQueue = 0;
    DWORD limitMs = kPumpIdleLimitMs;
};

struct PumpResult
{
    bool idle = true;
    DWORD elapsedMs = 0;
    unsigned dispatched = 0;
    // When the pump gave up: the messages it kept finding, the most frequent first, each as
    // "0x0113 WM_TIMER to SkinUITestWindow: 1234".
    std::wstring busiest;

    // "did not go idle within 5000 ms (dispatched 1234 messages: ...)", or empty when idle.
    std::wstring Describe() const;
};

PumpResult PumpMessages(const PumpOptions& options = PumpOptions());

// For a watcher on another thread: empty while no pump runs or the running one is within its
// limit; otherwise what it is stuck in. `stuckInPeek` is set when PeekMessageW itself has not
// returned for longer than the limit (messages sent to the thread keep it inside), where the
// pump can neither give up nor fail the test case by itself.
std::wstring StalledPump(bool* stuckInPeek);

}  // namespace SkinTest
