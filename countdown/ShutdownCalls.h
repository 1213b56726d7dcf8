#pragma once

// The forced shutdown at zero, over a replaceable table of the system calls it makes.

#include <windows.h>

// The system calls behind a forced shutdown, in one table so the steps (and the token
// handle they must give back) can be checked without ending anything. The real calls by
// default; a test replaces entries and puts the old table back.
struct ShutdownCalls
{
    BOOL(WINAPI* openProcessToken)(HANDLE process, DWORD access, PHANDLE token);
    BOOL(WINAPI* lookupPrivilegeValue)(LPCWSTR system, LPCWSTR name, PLUID luid);
    BOOL(WINAPI* adjustTokenPrivileges)
    (HANDLE token, BOOL disableAll, PTOKEN_PRIVILEGES state, DWORD length, PTOKEN_PRIVILEGES previous,
     PDWORD returnLength);
    BOOL(WINAPI* exitWindowsEx)(UINT flags, DWORD reason);
    BOOL(WINAPI* closeHandle)(HANDLE handle);
};

ShutdownCalls& CurrentShutdownCalls();
ShutdownCalls RealShutdownCalls();

// Enables the shutdown privilege on the process token and, when it was granted, forces
// the computer off (planned, operating system, upgrade). True when the system accepted
// the request; false when any step failed. The token handle is always given back.
bool ForceSystemShutdown(const ShutdownCalls& calls);
