// The program's operator new and delete, with the watch's hook; see AllocationWatch.h.
#include "AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_watchedSize{0};  // 0: no watch
std::atomic<DWORD> g_watchedThread{0};
std::atomic<bool> g_refusing{false};
std::atomic<unsigned> g_seen{0};

}  // namespace

// The size is stored last because operator new uses it alone to switch the watch on; the thread
// and the refusal flag are in place before any allocation can match.
AllocationWatch::AllocationWatch(size_t size, DWORD thread, bool refusing)
{
    g_seen = 0;
    g_refusing = refusing;
    g_watchedThread = thread;
    g_watchedSize = size;
}

// Only the size is reset: zero turns the watch off, and the other globals are never read while it
// is zero.
AllocationWatch::~AllocationWatch()
{
    g_watchedSize = 0;
}

unsigned AllocationWatch::Seen() const
{
    return g_seen;
}

void* operator new(size_t size)
{
    // A zero-byte request never matches, since a watched size of zero means no watch.
    if (size != 0 && size == g_watchedSize.load()) {
        const DWORD thread = g_watchedThread.load();
        if (thread == 0 || thread == GetCurrentThreadId()) {
            ++g_seen;
            if (g_refusing)
                throw std::bad_alloc();
        }
    }
    // A zero-byte request still gets a one-byte block, so new returns a distinct non-null pointer.
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}
