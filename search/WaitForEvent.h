#pragma once

#include <windows.h>

// Waits on the handle without a time limit; the result of WaitForSingleObject.
DWORD WaitForEvent(HANDLE event);
