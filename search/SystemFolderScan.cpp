// The places where programs and shortcuts live, collected once at start-up for the system
// stage of every search.
#include <shlobj.h>

#include "FileSystemUtil.h"
#include "LocalSearch.h"

namespace {

// The 64-bit system folder: a 32-bit process under WOW64 sees it only through Sysnative.
bool NativeSystemFolder(wchar_t (&path)[MAX_PATH])
{
    BOOL underWow64 = FALSE;
    if (IsWow64Process(GetCurrentProcess(), &underWow64) && underWow64) {
        const UINT length = GetWindowsDirectoryW(path, MAX_PATH);
        static const wchar_t kSysnative[] = L"\\Sysnative";
        if (length == 0 || length + (sizeof(kSysnative) / sizeof(wchar_t)) > MAX_PATH) {
            return false;
        }
        lstrcatW(path, kSysnative);
        return true;
    }
    return SHGetSpecialFolderPathW(nullptr, path, CSIDL_SYSTEM, FALSE) != FALSE;
}

void ListSpecialFolder(int csidl, bool recursive, std::vector<std::string>* out)
{
    wchar_t path[MAX_PATH] = {};
    if (SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE)) {
        ListDirectory(path, out, recursive);
    }
}

}  // namespace

unsigned __stdcall CLocalSearch::ScanSystemFoldersThreadProc(void* engine)
{
    // Collected aside and handed over whole, so a search never sees a half-built list.
    std::vector<std::string> entries;
    ListSpecialFolder(CSIDL_WINDOWS, false, &entries);
    wchar_t nativeSystem[MAX_PATH] = {};
    if (NativeSystemFolder(nativeSystem)) {
        ListDirectory(nativeSystem, &entries, false);
    }
    ListSpecialFolder(CSIDL_SYSTEMX86, false, &entries);
    ListSpecialFolder(CSIDL_DESKTOP, false, &entries);
    ListSpecialFolder(CSIDL_DESKTOPDIRECTORY, false, &entries);
    ListSpecialFolder(CSIDL_STARTMENU, true, &entries);
    ListSpecialFolder(CSIDL_COMMON_STARTMENU, true, &entries);
    static_cast<CLocalSearch*>(engine)->SetSystemFolders(std::move(entries));
    return 0;
}
