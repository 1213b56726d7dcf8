// The forced shutdown's steps against a stand-in system: what is asked, what is given back.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "ShutdownCalls.h"

namespace {

// Only compared, never used as a real handle; it shows that the opened token reaches both
// AdjustTokenPrivileges and CloseHandle.
HANDLE const kFakeToken = reinterpret_cast<HANDLE>(0x4321);

// A stand-in system that records what the shutdown asked of it. None of its calls
// reaches the real token or ExitWindowsEx.
struct FakeSystem
{
    // These switch what each fake answers, and the fields after them record what was asked. All
    // are static so that plain function pointers in ShutdownCalls can reach them.
    static bool tokenOpens, lookupWorks, adjustWorks;
    static DWORD adjustError;
    static BOOL exitAnswer;
    static DWORD openAccess;
    static std::wstring lookedUpName;
    static DWORD adjustedCount, adjustedAttributes;
    static int exitCalls, closeCalls;
    static UINT exitFlags;
    static DWORD exitReason;
    static HANDLE closedHandle;
    static bool tokenOpenAtExit;

    // Every case starts from a shutdown in which each step works.
    static void Reset()
    {
        tokenOpens = lookupWorks = adjustWorks = true;
        adjustError = ERROR_SUCCESS;
        exitAnswer = TRUE;
        openAccess = 0;
        lookedUpName.clear();
        adjustedCount = adjustedAttributes = 0;
        exitCalls = closeCalls = 0;
        exitFlags = 0;
        exitReason = 0;
        closedHandle = NULL;
        tokenOpenAtExit = false;
    }
    static BOOL WINAPI OpenProcessToken(HANDLE, DWORD access, PHANDLE token)
    {
        openAccess = access;
        // A failure sets the last error and leaves the token unwritten.
        if (!tokenOpens) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        *token = kFakeToken;
        return TRUE;
    }
    static BOOL WINAPI LookupPrivilegeValue(LPCWSTR, LPCWSTR name, PLUID luid)
    {
        lookedUpName = name;
        // A fixed LUID that AdjustTokenPrivileges checks for, so the looked-up value must be
        // passed on. It is filled even when the lookup reports failure.
        luid->LowPart = 19;
        luid->HighPart = 0;
        return lookupWorks;
    }
    static BOOL WINAPI AdjustTokenPrivileges(HANDLE token, BOOL, PTOKEN_PRIVILEGES state, DWORD, PTOKEN_PRIVILEGES,
                                             PDWORD)
    {
        REQUIRE(token == kFakeToken);
        adjustedCount = state->PrivilegeCount;
        adjustedAttributes = state->Privileges[0].Attributes;
        CHECK(state->Privileges[0].Luid.LowPart == 19);
        // The last error is set even on success, because AdjustTokenPrivileges reports a privilege
        // that was not held as success with ERROR_NOT_ALL_ASSIGNED; the "privilege not granted"
        // case relies on this.
        SetLastError(adjustError);
        return adjustWorks;
    }
    static BOOL WINAPI ExitWindowsEx(UINT flags, DWORD reason)
    {
        ++exitCalls;
        exitFlags = flags;
        exitReason = reason;
        // True only when CloseHandle has not yet run, that is, when the token is still open as the
        // exit is asked.
        tokenOpenAtExit = closeCalls == 0;
        return exitAnswer;
    }
    static BOOL WINAPI CloseHandle(HANDLE handle)
    {
        ++closeCalls;
        closedHandle = handle;
        return TRUE;
    }
    // Fills every entry, so no call made during the test reaches the system.
    static ShutdownCalls Calls()
    {
        ShutdownCalls calls;
        calls.openProcessToken = OpenProcessToken;
        calls.lookupPrivilegeValue = LookupPrivilegeValue;
        calls.adjustTokenPrivileges = AdjustTokenPrivileges;
        calls.exitWindowsEx = ExitWindowsEx;
        calls.closeHandle = CloseHandle;
        return calls;
    }
};
bool FakeSystem::tokenOpens, FakeSystem::lookupWorks, FakeSystem::adjustWorks;
DWORD FakeSystem::adjustError;
BOOL FakeSystem::exitAnswer;
DWORD FakeSystem::openAccess;
std::wstring FakeSystem::lookedUpName;
DWORD FakeSystem::adjustedCount, FakeSystem::adjustedAttributes;
int FakeSystem::exitCalls, FakeSystem::closeCalls;
UINT FakeSystem::exitFlags;
DWORD FakeSystem::exitReason;
HANDLE FakeSystem::closedHandle;
bool FakeSystem::tokenOpenAtExit;

}  // namespace

TEST_CASE("the shutdown enables the privilege, forces the system off and gives the token back")
{
    FakeSystem::Reset();
    CHECK(ForceSystemShutdown(FakeSystem::Calls()));
    // The shutdown must ask for both adjusting and querying rights on the token.
    CHECK(FakeSystem::openAccess == (TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY));
    CHECK(FakeSystem::lookedUpName == L"SeShutdownPrivilege");
    CHECK(FakeSystem::adjustedCount == 1);
    CHECK(FakeSystem::adjustedAttributes == SE_PRIVILEGE_ENABLED);
    CHECK(FakeSystem::exitCalls == 1);
    CHECK(FakeSystem::exitFlags == 5u);
    CHECK(FakeSystem::exitReason == 0x80020003u);
    CHECK(FakeSystem::tokenOpenAtExit);
    CHECK(FakeSystem::closeCalls == 1);
    CHECK(FakeSystem::closedHandle == kFakeToken);
}

TEST_CASE("a shutdown that cannot happen asks nothing more of the system and still closes the token")
{
    struct Case
    {
        const char* what;
        bool tokenOpens, lookupWorks, adjustWorks;
        DWORD adjustError;
        BOOL exitAnswer;
        int exitCalls, closeCalls;
    };
    // Without a token nothing is closed. Any later failure before the exit skips ExitWindowsEx but
    // closes the token once, and a refusal by the system comes after one exit call.
    const Case cases[] = {
        {"no token", false, true, true, ERROR_SUCCESS, TRUE, 0, 0},
        {"privilege unknown", true, false, true, ERROR_SUCCESS, TRUE, 0, 1},
        {"privilege not granted", true, true, true, ERROR_NOT_ALL_ASSIGNED, TRUE, 0, 1},
        {"adjusting fails", true, true, false, ERROR_INVALID_HANDLE, TRUE, 0, 1},
        {"the system refuses", true, true, true, ERROR_SUCCESS, FALSE, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        FakeSystem::Reset();
        FakeSystem::tokenOpens = c.tokenOpens;
        FakeSystem::lookupWorks = c.lookupWorks;
        FakeSystem::adjustWorks = c.adjustWorks;
        FakeSystem::adjustError = c.adjustError;
        FakeSystem::exitAnswer = c.exitAnswer;
        CHECK_FALSE(ForceSystemShutdown(FakeSystem::Calls()));
        CHECK(FakeSystem::exitCalls == c.exitCalls);
        CHECK(FakeSystem::closeCalls == c.closeCalls);
    }
}

TEST_CASE("a failure left over from before does not stop a granted shutdown")
{
    FakeSystem::Reset();
    // The fake adjust step sets ERROR_SUCCESS, so this passes only if the shutdown reads the error
    // after that step rather than one left from earlier.
    SetLastError(ERROR_NOT_ALL_ASSIGNED);
    CHECK(ForceSystemShutdown(FakeSystem::Calls()));
    CHECK(FakeSystem::exitCalls == 1);
}

TEST_CASE("the process-wide table holds the real calls")
{
    // A reference to the table the process uses, compared entry by entry with the real one.
    ShutdownCalls& current = CurrentShutdownCalls();
    ShutdownCalls real = RealShutdownCalls();
    CHECK((current.openProcessToken == real.openProcessToken));
    CHECK((current.exitWindowsEx == real.exitWindowsEx));
    CHECK((current.closeHandle == real.closeHandle));
}
