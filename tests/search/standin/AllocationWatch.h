// A hook on the test program's allocator: while a watch lives, every allocation of exactly
// its size (made on its thread, or on any thread when it names none) is counted, and, when
// the watch refuses, thrown out as std::bad_alloc instead of made. Allocations of other sizes
// go on as usual. One watch at a time.
#pragma once

#include <windows.h>

#include <cstddef>

class AllocationWatch
{
public:
    AllocationWatch(size_t size, DWORD thread, bool refusing);
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // Allocations of the size met so far.
    unsigned Seen() const;
};
