// A 32-bit program on 64-bit Windows sees the 32-bit system folder where "System32" is
// named; the real one is reached as "Sysnative". This maps the Windows folder's "System32"
// prefix to "Sysnative" for opening, and back for showing.
#pragma once

#include <string>

class SystemPathMapper
{
public:
    // windowsFolder: "C:\Windows" (a trailing backslash is ignored). wow64: whether this
    // process is a 32-bit one on 64-bit Windows; without it nothing is rewritten.
    SystemPathMapper(const std::wstring& windowsFolder, bool wow64);

    // The mapper of this process: its Windows folder and its WOW64 state.
    static SystemPathMapper ForThisProcess();

    // "C:\Windows\System32\x" to "C:\Windows\Sysnative\x" (the folder names in any case);
    // anything else unchanged, also "System32" further inside a path.
    std::wstring ToNativePath(const std::wstring& path) const;
    // The reverse, for the path a row shows.
    std::wstring ToShownPath(const std::wstring& path) const;

private:
    std::wstring ReplacePrefix(const std::wstring& path, const std::wstring& from, const std::wstring& to) const;

    std::wstring m_system32;
    std::wstring m_sysnative;
    bool m_wow64;
};
