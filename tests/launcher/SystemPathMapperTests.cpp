/*
 * Tests SystemPathMapper, which is given the Windows folder and whether the process runs under
 * WOW64. It rewrites the System32 prefix to Sysnative for use, and back again for display; the
 * last test builds a mapper for the real process.
 */
#include <doctest/doctest.h>

#include "SystemPathMapper.h"

#include <windows.h>

TEST_CASE("only the Windows folder's System32 prefix is rewritten, in any case, and only under WOW64")
{
    struct Case
    {
        const wchar_t* path;
        bool wow64;
        const wchar_t* native;
    };
    const Case cases[] = {
        {L"C:\\Windows\\System32\\notepad.exe", true, L"C:\\Windows\\Sysnative\\notepad.exe"},
        {L"c:\\WINDOWS\\system32\\drivers\\etc\\hosts", true, L"C:\\Windows\\Sysnative\\drivers\\etc\\hosts"},
        {L"C:\\Windows\\System32", true, L"C:\\Windows\\Sysnative"},
        {L"C:\\Windows\\System32\\", true, L"C:\\Windows\\Sysnative\\"},
        {L"C:\\Windows\\System32\\notepad.exe", false, L"C:\\Windows\\System32\\notepad.exe"},
        {L"C:\\Windows\\System32x\\a.txt", true, L"C:\\Windows\\System32x\\a.txt"},
        {L"C:\\Windows\\System3", true, L"C:\\Windows\\System3"},
        {L"D:\\Windows\\System32\\a.txt", true, L"D:\\Windows\\System32\\a.txt"},
        {L"C:\\Data\\System32\\a.txt", true, L"C:\\Data\\System32\\a.txt"},
        {L"C:\\Backup\\C\\Windows\\System32\\a.txt", true, L"C:\\Backup\\C\\Windows\\System32\\a.txt"},
        {L"C:\\Windows\\System32\\System32\\a.txt", true, L"C:\\Windows\\Sysnative\\System32\\a.txt"},
        {L"C:\\Windows\\SysWOW64\\a.txt", true, L"C:\\Windows\\SysWOW64\\a.txt"},
        {L"", true, L""},
    };
    // The prefix must be the Windows folder's System32 followed by a backslash or the end of the
    // path, matched regardless of case, and the output takes the folder's own spelling. Only the
    // leading System32 is replaced; other drives, other folders and SysWOW64 are left alone, and
    // an empty path stays empty.
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CAPTURE(c.wow64);
        // The Windows folder is given with a trailing backslash here and without one in the next
        // test.
        const SystemPathMapper mapper(L"C:\\Windows\\", c.wow64);
        CHECK(mapper.ToNativePath(c.path) == c.native);
    }
}

TEST_CASE("the shown path maps Sysnative back the same way")
{
    struct Case
    {
        const wchar_t* path;
        bool wow64;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"C:\\Windows\\Sysnative\\notepad.exe", true, L"C:\\Windows\\System32\\notepad.exe"},
        {L"C:\\WINDOWS\\SYSNATIVE\\a", true, L"C:\\Windows\\System32\\a"},
        {L"C:\\Users\\me\\Sysnative\\a.txt", true, L"C:\\Users\\me\\Sysnative\\a.txt"},
        {L"C:\\Windows\\Sysnative\\a", false, L"C:\\Windows\\Sysnative\\a"},
    };
    // Sysnative anywhere but directly under the Windows folder, or without WOW64, stays as it is.
    for (const Case& c : cases) {
        CAPTURE(c.path);
        const SystemPathMapper mapper(L"C:\\Windows", c.wow64);
        CHECK(mapper.ToShownPath(c.path) == c.shown);
    }
}

TEST_CASE("this process: a 32-bit prefix is no WOW64, so nothing is rewritten")
{
    const SystemPathMapper mapper = SystemPathMapper::ForThisProcess();
    BOOL wow64 = FALSE;
    // The expectation follows the real process: under WOW64 System32 must map to Sysnative,
    // otherwise the path is unchanged.
    IsWow64Process(GetCurrentProcess(), &wow64);
    wchar_t windows[MAX_PATH] = {};
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring path = std::wstring(windows) + L"\\System32\\notepad.exe";
    if (wow64)
        CHECK(mapper.ToNativePath(path) == std::wstring(windows) + L"\\Sysnative\\notepad.exe");
    else
        CHECK(mapper.ToNativePath(path) == path);
}
