// The test-run stand-in for ExitWindowsEx that the environment selects.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "ShutdownCalls.h"
#include "ShutdownMarker.h"

namespace {

// Puts the process-wide shutdown calls and the variable back whatever a case did.
struct SavedShutdownCalls
{
    // Copies the calls current at construction, so the destructor restores them even after
    // RedirectShutdownToMarkerFile has replaced them.
    SavedShutdownCalls() : calls(CurrentShutdownCalls()) {}
    ~SavedShutdownCalls()
    {
        CurrentShutdownCalls() = calls;
        // Passing NULL deletes the variable, so the next case starts without it.
        SetEnvironmentVariableW(kShutdownMarkerVariable, NULL);
    }
    ShutdownCalls calls;
};

bool IsRealExit()
{
    // Only the function pointers are compared, so the real ExitWindowsEx is never called here.
    return CurrentShutdownCalls().exitWindowsEx == RealShutdownCalls().exitWindowsEx;
}

std::string ReadAll(const wchar_t* path)
{
    std::string text;
    // If the file is missing, the result is an empty string, which never equals the expected
    // lines.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[128];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, NULL) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

}  // namespace

TEST_CASE("with the test variable naming a file, ExitWindowsEx appends a line there and fails")
{
    SavedShutdownCalls saved;
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"countdown-marker-unit.txt";
    DeleteFileW(path.c_str());
    SetEnvironmentVariableW(kShutdownMarkerVariable, path.c_str());

    REQUIRE(RedirectShutdownToMarkerFile());
    REQUIRE_FALSE(IsRealExit());
    CHECK(CurrentShutdownCalls().exitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0x80020003) == FALSE);
    CHECK(CurrentShutdownCalls().exitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0x80020003) == FALSE);
    // Each call writes one line: the flags, EWX_SHUTDOWN|EWX_FORCE = 1|4 = 5, then the reason in
    // hex, ended by CRLF.
    CHECK(ReadAll(path.c_str()) == "5 80020003\r\n5 80020003\r\n");
    DeleteFileW(path.c_str());
}

TEST_CASE("an empty or overlong test variable still keeps the real ExitWindowsEx away")
{
    // The values are an empty name and one of MAX_PATH+10 characters. Even these must swap out the
    // real call.
    const std::wstring values[] = {L"", std::wstring(MAX_PATH + 10, L'x')};
    for (const std::wstring& value : values) {
        CAPTURE(value.size());
        SavedShutdownCalls saved;
        SetEnvironmentVariableW(kShutdownMarkerVariable, value.c_str());
        CHECK(RedirectShutdownToMarkerFile());
        REQUIRE_FALSE(IsRealExit());
        CHECK(CurrentShutdownCalls().exitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0) == FALSE);
    }
}

TEST_CASE("without the test variable the real ExitWindowsEx stays in place")
{
    SavedShutdownCalls saved;
    // The variable is cleared explicitly, in case the test run's own environment set it.
    SetEnvironmentVariableW(kShutdownMarkerVariable, NULL);
    CHECK_FALSE(RedirectShutdownToMarkerFile());
    CHECK(IsRealExit());  // compared, never called
}
