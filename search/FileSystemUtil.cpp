/*
 * Thin wrappers over the C runtime and Win32 for creating folders, reading a file's size and
 * listing a folder: MakeDirectories and ListDirectory work on wide paths and give back UTF-8,
 * while FileSize hands its narrow path straight to _stat64.
 */
#include "FileSystemUtil.h"

#include <windows.h>

#include <io.h>
#include <sys/stat.h>

#include "TextUtil.h"

namespace {

bool PathExists(const std::wstring& path)
{
    // Mode 0 asks only whether the path exists, so a file of that name counts as well as a folder.
    return _waccess(path.c_str(), 0) == 0;
}

}  // namespace

bool MakeDirectories(const std::string& path)
{
    std::wstring wide = Utf8ToWide(path);
    if (!wide.empty() && PathExists(wide))
        return true;
    // The added backslash lets the loop's last prefix be the whole path: "C:\a\b" gives the
    // prefixes "C:", "C:\a" and "C:\a\b".
    if (!wide.empty() && wide.back() != L'\\')
        wide += L'\\';
    for (size_t slash = wide.find(L'\\'); slash != std::wstring::npos; slash = wide.find(L'\\', slash + 1)) {
        const std::wstring prefix = wide.substr(0, slash);
        // Existing prefixes such as the drive are skipped; the first missing one that cannot be
        // made ends the walk.
        if (!PathExists(prefix) && _wmkdir(prefix.c_str()) != 0)
            return false;
    }
    // An empty path is false.
    return !wide.empty() && PathExists(wide);
}

uint64_t FileSize(const std::string& path)
{
    struct _stat64 info;
    // A failure gives 0, the same as an empty file.
    if (_stat64(path.c_str(), &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

void ListDirectory(const std::wstring& folder, std::vector<std::string>* out, bool recursive)
{
    // A std::wstring instead of a MAX_PATH buffer: a longer folder is handed to the system,
    // which refuses it, rather than silently truncated into another folder's pattern.
    const std::wstring pattern = folder + L"\\*.*";
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = entry.cFileName;
        // In a do-while, continue jumps to the condition, so FindNextFileW still runs for the
        // skipped entries.
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        if (recursive && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ListDirectory(path, out, recursive);
        out->push_back(WideToUtf8(path));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}
