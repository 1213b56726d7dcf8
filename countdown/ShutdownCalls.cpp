// The forced shutdown at the end of the countdown, over a replaceable table of calls.
#include "ShutdownCalls.h"

ShutdownCalls RealShutdownCalls()
{
    ShutdownCalls calls;
    calls.openProcessToken = OpenProcessToken;
    calls.lookupPrivilegeValue = LookupPrivilegeValueW;
    calls.adjustTokenPrivileges = AdjustTokenPrivileges;
    calls.exitWindowsEx = ExitWindowsEx;
    calls.closeHandle = CloseHandle;
    return calls;
}

ShutdownCalls& CurrentShutdownCalls()
{
    static ShutdownCalls calls = RealShutdownCalls();
    return calls;
}

bool ForceSystemShutdown(const ShutdownCalls& calls)
{
    HANDLE token = NULL;
    if (!calls.openProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;

    bool accepted = false;
    TOKEN_PRIVILEGES privileges = {};
    if (calls.lookupPrivilegeValue(NULL, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        // AdjustTokenPrivileges succeeds even when it could not grant the privilege; only
        // the last error tells (ERROR_NOT_ALL_ASSIGNED).
        SetLastError(ERROR_SUCCESS);
        calls.adjustTokenPrivileges(token, FALSE, &privileges, 0, NULL, NULL);
        if (GetLastError() == ERROR_SUCCESS)
            accepted = calls.exitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, SHTDN_REASON_MAJOR_OPERATINGSYSTEM |
                                                                         SHTDN_REASON_MINOR_UPGRADE |
                                                                         SHTDN_REASON_FLAG_PLANNED) != FALSE;
    }
    calls.closeHandle(token);
    return accepted;
}
