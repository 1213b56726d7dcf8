// The one call through which the index cache's files are written: WriteFile, unless a test
// puts a writer in its place that stops short, as a full disk does (under Wine the call then
// still succeeds, with fewer bytes written, or claims them all).
#pragma once

#include <windows.h>

using CacheWriteFunction = BOOL(WINAPI*)(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                                         LPOVERLAPPED overlapped);

// Null puts WriteFile back. Only while no cache is being saved.
void SetCacheWriteFunction(CacheWriteFunction write);
