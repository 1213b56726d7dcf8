// The program's and the Windows folder's paths, never cut at MAX_PATH.
#include "ProgramPaths.h"

#include <windows.h>

#include <vector>

std::wstring ProgramFile()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // GetModuleFileNameW returns the buffer size itself when it had to cut the path, so only a
        // length below the size means the whole path fit. Example: a 300-character path gives 260
        // in 260 places, then 300 in 520.
        const DWORD length = GetModuleFileNameW(NULL, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        // Cut to fit: try again with more room.
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring ProgramFolder()
{
    const std::wstring path = ProgramFile();
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring WindowsFolder()
{
    // With no buffer the call returns the size needed, terminator included.
    const UINT length = GetSystemWindowsDirectoryW(NULL, 0);
    if (length == 0)
        return std::wstring();
    std::vector<wchar_t> buffer(length + 1);
    const UINT written = GetSystemWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    // A result not below the buffer size is another size request, not a written path.
    if (written == 0 || written >= buffer.size())
        return std::wstring();
    std::wstring folder(buffer.data(), written);
    // A root such as "C:\" becomes "C:", so callers can always append "\name".
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}
