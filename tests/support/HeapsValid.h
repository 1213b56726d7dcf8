// Whether every heap of the process is whole: Wine's heap checks report a block freed and
// written to since only when the heap is validated, so a test asks after the writes it fears.
#pragma once

#include <windows.h>

namespace SkinTest {

inline bool HeapsValid()
{
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    bool valid = true;
    for (DWORD i = 0; i < count && i < 64; ++i)
        valid = HeapValidate(heaps[i], 0, NULL) != FALSE && valid;
    return valid;
}

}  // namespace SkinTest
