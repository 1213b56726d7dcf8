/* Stands in for the countdown program in the launcher's tests. It writes what it was given
   to the file named by LUMORO_PROBE_REPORT: its command line, and whether the handle value
   in LUMORO_PROBE_HANDLE is open in it (it would be only if handles were inherited). Then it
   waits to be ended, or ends by itself when LUMORO_PROBE_EXIT is set. Started as
   "countdown_probe --report FILE" it writes the report to FILE and ends at once. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
#include <shellapi.h>

int main(void)
{
    wchar_t report[1024];
    wchar_t handleText[32];
    wchar_t exitText[8];
    DWORD flags = 0;
    int inherited = 0;
    FILE* file;
    int argumentCount = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &argumentCount);
    int reportGiven = arguments != NULL && argumentCount == 3 && lstrcmpW(arguments[1], L"--report") == 0;
    if (reportGiven)
        lstrcpynW(report, arguments[2], 1024);
    if (GetEnvironmentVariableW(L"LUMORO_PROBE_HANDLE", handleText, 32) > 0) {
        HANDLE handle = (HANDLE)(ULONG_PTR)wcstoul(handleText, NULL, 10);
        inherited = GetHandleInformation(handle, &flags) ? 1 : 0;
    }
    if (reportGiven || GetEnvironmentVariableW(L"LUMORO_PROBE_REPORT", report, 1024) > 0) {
        wchar_t temporary[1040];
        wsprintfW(temporary, L"%s.part", report);
        file = _wfopen(temporary, L"wb");
        if (file != NULL) {
            fprintf(file, "inherited=%d\n", inherited);
            char line[4096];
            const int length =
                WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, line, (int)sizeof(line), NULL, NULL);
            fprintf(file, "%s\n", length > 0 ? line : "");
            fclose(file);
            /* Whole or nothing: the test never reads a half-written report. */
            MoveFileExW(temporary, report, MOVEFILE_REPLACE_EXISTING);
        }
    }
    if (reportGiven || GetEnvironmentVariableW(L"LUMORO_PROBE_EXIT", exitText, 8) > 0)
        return 0;
    Sleep(120000);
    return 0;
}
