// A fresh temporary folder made the current directory for one test, because the index's cache
// files are relative to it; the previous directory is restored and the folder removed after.
#pragma once

#include <windows.h>

#include <string>

class ScratchDirectory
{
public:
    ScratchDirectory()
    {
        wchar_t previous[MAX_PATH];
        // The current directory is saved before it is changed so the destructor can go back to it.
        GetCurrentDirectoryW(MAX_PATH, previous);
        m_previous = previous;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // One counter per process, joined with the process id, gives each scratch folder made in a
        // run a name of its own, e.g. ..._1234_1 and then ..._1234_2 for process 1234.
        static unsigned serial = 0;
        m_path = std::wstring(temp) + L"lumoro_index_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                 std::to_wstring(++serial);
        CreateDirectoryW(m_path.c_str(), nullptr);
        SetCurrentDirectoryW(m_path.c_str());
    }
    ~ScratchDirectory()
    {
        // The previous directory is made current again first, since Windows does not remove a
        // folder that is a process's current directory.
        SetCurrentDirectoryW(m_previous.c_str());
        RemoveTree(m_path);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::wstring& Path() const { return m_path; }

private:
    // Empties the folder depth first: files are deleted, subfolders are passed to this function
    // again, and the folder itself is removed last, once it is empty.
    static void RemoveTree(const std::wstring& folder)
    {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                // The . and .. entries name this folder and its parent; following them would
                // recurse without end or reach outside the folder.
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring path = folder + L"\\" + name;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path);
                } else {
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring m_previous;
    std::wstring m_path;
};
