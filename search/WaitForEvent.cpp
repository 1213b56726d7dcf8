/*
 * Blocks the calling thread until the handle is signalled, passing WaitForSingleObject's result
 * through unchanged.
 */
#include "WaitForEvent.h"

DWORD WaitForEvent(HANDLE event)
{
    return WaitForSingleObject(event, INFINITE);
}
