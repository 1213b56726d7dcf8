// Scratch folders for the launcher's tests.
#include "LauncherTestFiles.h"

#include <vector>

// Reads the running module's path into a buffer of 32768 wide characters, the longest path the
// system allows, and cuts after the last backslash; a path with no backslash gives an empty
// string, since npos + 1 is 0.
std::wstring TestProgramFolder()
{
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(NULL, path.data(), static_cast<DWORD>(path.size()));
    std::wstring full(path.data(), length);
    return full.substr(0, full.find_last_of(L'\\') + 1);
}

// Depth-first: a missing path is ignored, a file is deleted, and a folder has every entry but .
// and .. removed before the folder itself. Failures are not reported.
void RemoveTree(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..")
                RemoveTree(path + L"\\" + name);
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

// True for folders as well as files.
bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Empty when the file cannot be opened; otherwise reads 4096-byte chunks until ReadFile fails or
// reports 0 bytes at end of file.
std::string ReadWholeFile(const std::wstring& path)
{
    std::string bytes;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, NULL) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

ScratchFolder::ScratchFolder(const std::wstring& name)
{
    // The process ID keeps concurrent test runs apart, e.g. "icon_cache" in process 1234 becomes
    // icon_cache_1234 beside the program; a tree left there earlier is removed first.
    m_path = TestProgramFolder() + name + L"_" + std::to_wstring(GetCurrentProcessId());
    RemoveTree(m_path);
    CreateDirectoryW(m_path.c_str(), NULL);
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(m_path);
}

std::wstring ScratchFolder::MakeFile(const std::wstring& name) const
{
    const std::wstring path = m_path + L"\\" + name;
    // CREATE_ALWAYS truncates any existing file; the path is returned even if the file could not
    // be made.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return path;
}
