#include "SystemFolderScan.h"

#include <shlobj.h>

#include <set>
#include <unordered_set>
#include <utility>

#include "FileSystemUtil.h"
#include "LocalSearch.h"
#include "TextUtil.h"

namespace {

// The 64-bit system folder: a 32-bit process under WOW64 sees it only through Sysnative.
bool NativeSystemFolder(SpecialFolderSource source, std::wstring* path)
{
    BOOL underWow64 = FALSE;
    if (IsWow64Process(GetCurrentProcess(), &underWow64) && underWow64) {
        wchar_t windows[MAX_PATH] = {};
        const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
        static const wchar_t kSysnative[] = L"\\Sysnative";
        if (length == 0 || length + (sizeof(kSysnative) / sizeof(wchar_t)) > MAX_PATH) {
            return false;
        }
        *path = std::wstring(windows) + kSysnative;
        return true;
    }
    return source(CSIDL_SYSTEM, path);
}

// What names one folder however it is written: the full path, without a trailing backslash,
// in upper case (folder names ignore case).
std::wstring FolderKey(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    }
    if (length == 0 || length >= full.size()) {
        full = path;
    } else {
        full.resize(length);
    }
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    if (!full.empty()) {
        CharUpperBuffW(&full[0], static_cast<DWORD>(full.size()));
    }
    return full;
}

}  // namespace

bool ShellSpecialFolder(int csidl, std::wstring* path)
{
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE)) {
        return false;
    }
    *path = buffer;
    return true;
}

std::vector<std::string> ListSystemFolders(SpecialFolderSource source)
{
    struct Folder
    {
        int csidl;  // -1: the native system folder
        bool recursive;
    };
    static const Folder kFolders[] = {
        {CSIDL_WINDOWS, false},          {-1, false},
        {CSIDL_SYSTEMX86, false},        {CSIDL_DESKTOP, false},
        {CSIDL_DESKTOPDIRECTORY, false}, {CSIDL_STARTMENU, true},
        {CSIDL_COMMON_STARTMENU, true},
    };
    // On 32-bit Windows the system folder and the 32-bit one are the same, and the desktop is
    // its own directory on every Windows: each folder is listed once, under the first id.
    std::set<std::wstring> listedFolders;
    std::vector<std::string> entries;
    for (const Folder& folder : kFolders) {
        std::wstring path;
        const bool found = folder.csidl < 0 ? NativeSystemFolder(source, &path) : source(folder.csidl, &path);
        if (found && listedFolders.insert(FolderKey(path)).second) {
            ListDirectory(path, &entries, folder.recursive);
        }
    }
    // A folder can still lie inside another one that is entered: its entries are kept once,
    // where they were met first.
    std::unordered_set<std::string> listedPaths;
    std::vector<std::string> unique;
    unique.reserve(entries.size());
    for (std::string& entry : entries) {
        if (listedPaths.insert(ToLower(entry)).second) {
            unique.push_back(std::move(entry));
        }
    }
    return unique;
}

unsigned __stdcall CLocalSearch::ScanSystemFoldersThreadProc(void* engine)
{
    // Collected aside and handed over whole, so a search never sees a half-built list.
    static_cast<CLocalSearch*>(engine)->SetSystemFolders(ListSystemFolders(&ShellSpecialFolder));
    return 0;
}
