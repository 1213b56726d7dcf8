// The stand-in for ExitWindowsEx that lets the program run to zero under test.
#include "ShutdownMarker.h"

#include <windows.h>

#include "ShutdownCalls.h"

const wchar_t kShutdownMarkerVariable[] = L"LUMORO_TEST_SHUTDOWN_MARKER";

namespace {

wchar_t g_markerPath[MAX_PATH];

BOOL WINAPI AppendShutdownMarker(UINT flags, DWORD reason)
{
    HANDLE file = g_markerPath[0] == 0 ? INVALID_HANDLE_VALUE
                                       : CreateFileW(g_markerPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                     NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        char line[32];
        int length = wsprintfA(line, "%x %lx\r\n", flags, reason);
        DWORD written = 0;
        WriteFile(file, line, length, &written, NULL);
        CloseHandle(file);
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

}  // namespace

bool RedirectShutdownToMarkerFile()
{
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetEnvironmentVariableW(kShutdownMarkerVariable, g_markerPath, MAX_PATH);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        return false;
    // An empty value or a path too long to keep still means a test run: nothing is
    // written, nothing ends.
    if (length == 0 || length >= MAX_PATH)
        g_markerPath[0] = 0;
    CurrentShutdownCalls().exitWindowsEx = AppendShutdownMarker;
    return true;
}
