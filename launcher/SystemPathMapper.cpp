// The System32/Sysnative prefix rewrite for opening system tools from a 32-bit process.
#include "SystemPathMapper.h"

#include "ProgramPaths.h"

#include <windows.h>

SystemPathMapper::SystemPathMapper(const std::wstring& windowsFolder, bool wow64) : m_wow64(wow64)
{
    std::wstring folder = windowsFolder;
    // Both slash kinds are trimmed, so "C:\Windows\" and "C:\Windows/" give the same two prefixes.
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    m_system32 = folder + L"\\System32";
    m_sysnative = folder + L"\\Sysnative";
}

SystemPathMapper SystemPathMapper::ForThisProcess()
{
    const std::wstring folder = WindowsFolder();
    BOOL wow64 = FALSE;
    // A failed query counts as not WOW64, so nothing is rewritten.
    if (!IsWow64Process(GetCurrentProcess(), &wow64))
        wow64 = FALSE;
    // Without a known Windows folder there is no prefix to recognise.
    return SystemPathMapper(folder, wow64 != FALSE && !folder.empty());
}

std::wstring SystemPathMapper::ReplacePrefix(const std::wstring& path, const std::wstring& from,
                                             const std::wstring& to) const
{
    // Without WOW64 every path passes unchanged; a path shorter than the prefix cannot start with
    // it.
    if (!m_wow64 || path.size() < from.size())
        return path;
    // Only the whole folder: "System32x" is another name.
    if (path.size() > from.size() && path[from.size()] != L'\\' && path[from.size()] != L'/')
        return path;
    // Only the prefix's length is compared, ignoring case, so "c:\windows\system32\x" matches too.
    if (CompareStringOrdinal(path.c_str(), static_cast<int>(from.size()), from.c_str(), static_cast<int>(from.size()),
                             TRUE) != CSTR_EQUAL)
        return path;
    // Example: "C:\Windows\System32\notepad.exe" becomes "C:\Windows\Sysnative\notepad.exe"; the
    // prefix alone becomes the other folder with nothing after it.
    return to + path.substr(from.size());
}

std::wstring SystemPathMapper::ToNativePath(const std::wstring& path) const
{
    return ReplacePrefix(path, m_system32, m_sysnative);
}

std::wstring SystemPathMapper::ToShownPath(const std::wstring& path) const
{
    return ReplacePrefix(path, m_sysnative, m_system32);
}
