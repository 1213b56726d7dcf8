/*
 * Checks ListSystemFolders against a folder source read from a table, with real folders in a
 * scratch directory. A folder that several ids name, even one written in another case with a
 * trailing separator, gives its entries once. Ids with no folder are skipped, and the Windows
 * folder's entries come first. FolderFromTable takes the place of the shell lookup and reads
 * g_folders, which each case sets before the call.
 */
#include <doctest/doctest.h>

#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ScratchDirectory.h"
#include "SystemFolderScan.h"
#include "TextUtil.h"
#include "WriteFileText.h"

namespace {

// Each id's folder for the source below; an id that is not listed has none.
std::map<int, std::wstring> g_folders;

bool FolderFromTable(int csidl, std::wstring* path)
{
    // An id that is not in the table reports no folder and leaves *path untouched.
    const auto found = g_folders.find(csidl);
    if (found == g_folders.end())
        return false;
    *path = found->second;
    return true;
}

size_t CountOf(const std::vector<std::string>& entries, const std::wstring& path)
{
    const std::string utf8 = WideToUtf8(path);
    // Both sides are lowered before comparing, so a path counts whatever its letter case.
    return static_cast<size_t>(std::count_if(
        entries.begin(), entries.end(), [&](const std::string& entry) { return ToLower(entry) == ToLower(utf8); }));
}

}  // namespace

TEST_CASE("a folder that two ids name is listed once, and no path twice")
{
    ScratchDirectory scratch;
    const std::wstring root = scratch.Path();
    const std::wstring windows = root + L"\\Windows";
    const std::wstring system = windows + L"\\System32";
    const std::wstring desktop = root + L"\\Desktop";
    const std::wstring startMenu = root + L"\\Start Menu";
    for (const std::wstring& folder : {windows, system, desktop, startMenu, startMenu + L"\\Programs"})
        REQUIRE(CreateDirectoryW(folder.c_str(), nullptr));
    REQUIRE(WriteFileText(windows + L"\\notepad.exe", "x"));
    REQUIRE(WriteFileText(system + L"\\arp.exe", "x"));
    REQUIRE(WriteFileText(desktop + L"\\report.lnk", "x"));
    REQUIRE(WriteFileText(startMenu + L"\\Programs\\tool.lnk", "x"));

    // The system folder twice (once written differently, as the shell may), the desktop
    // twice, and a start menu that is also the common one.
    g_folders = {
        {CSIDL_WINDOWS, windows},
        {CSIDL_SYSTEM, system},
        {CSIDL_SYSTEMX86, root + L"\\windows\\SYSTEM32\\"},
        {CSIDL_DESKTOP, desktop},
        {CSIDL_DESKTOPDIRECTORY, desktop},
        {CSIDL_STARTMENU, startMenu},
        {CSIDL_COMMON_STARTMENU, startMenu},
    };
    const std::vector<std::string> entries = ListSystemFolders(&FolderFromTable);
    for (const std::wstring& path :
         {system + L"\\arp.exe", desktop + L"\\report.lnk", startMenu + L"\\Programs\\tool.lnk",
          startMenu + L"\\Programs", windows + L"\\notepad.exe", windows + L"\\System32"}) {
        CAPTURE(WideToUtf8(path));
        CHECK(CountOf(entries, path) == 1);
    }
    // Six entries in all: the four files plus the Programs and System32 folders, with System32's
    // file listed once even though two ids name that folder.
    CHECK(entries.size() == 6);
    // The Windows folder comes first: its drive decides the system stage's drive.
    REQUIRE_FALSE(entries.empty());
    // rfind from position 0 can only match at the start, so this tests that the first entry lies
    // under the Windows folder.
    CHECK(ToLower(entries[0]).rfind(ToLower(WideToUtf8(windows)), 0) == 0);
}

TEST_CASE("a folder the shell has no path for is skipped, the others are listed")
{
    ScratchDirectory scratch;
    const std::wstring desktop = scratch.Path() + L"\\Desktop";
    REQUIRE(CreateDirectoryW(desktop.c_str(), nullptr));
    REQUIRE(WriteFileText(desktop + L"\\a.lnk", "x"));
    // Only the desktop folder is in the table; every other id finds nothing and is skipped.
    g_folders = {{CSIDL_DESKTOPDIRECTORY, desktop}};
    const std::vector<std::string> entries = ListSystemFolders(&FolderFromTable);
    REQUIRE(entries.size() == 1);
    CHECK(CountOf(entries, desktop + L"\\a.lnk") == 1);
}
