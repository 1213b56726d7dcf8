// Folders and files for the launcher's tests, made beside the test program (never under the
// user's Desktop or Documents, which the test prefix links to the Linux home) and removed
// again.
#pragma once

#include <windows.h>

#include <string>

// The test program's folder, with a trailing backslash.
std::wstring TestProgramFolder();

// A fresh, empty folder under the test program's folder; removed with its contents when the
// object goes.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::wstring& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, without a trailing backslash.
    const std::wstring& Path() const { return m_path; }
    // Creates an empty file under the folder and returns its full path.
    std::wstring MakeFile(const std::wstring& name) const;

private:
    std::wstring m_path;
};

void RemoveTree(const std::wstring& path);
bool FileExists(const std::wstring& path);
std::string ReadWholeFile(const std::wstring& path);
