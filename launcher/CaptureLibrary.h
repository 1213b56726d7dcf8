// The binding to the outside screen-capture library "capture.dll". It is loaded only from
// the program's own folder by its full path: the launcher runs elevated, and a library
// found along the search path could be anyone's.
#pragma once

#include "ProgramPaths.h"

#include <windows.h>

#include <string>

class CaptureLibrary
{
public:
    typedef void(__cdecl* InitEntry)(int color, int maskColor, int alpha, int borderWidth);
    typedef void(__cdecl* CaptureCallback)();
    typedef void(__cdecl* StartEntry)(const char* component, const char* text, CaptureCallback done, int reserved1,
                                      int reserved2);

    // The library of the program's folder, loaded and initialised on first use; never freed.
    static CaptureLibrary& Instance();

    // Loads "capture.dll" from `folder` (with or without a trailing backslash) and, when
    // both entries exist, initialises it once.
    explicit CaptureLibrary(const std::wstring& folder);

    // Starts one capture; nothing when the library or its entries are missing. True when
    // the library was asked.
    bool StartCapture() const;

    bool IsLoaded() const { return m_start != NULL; }
    const std::wstring& LibraryPath() const { return m_path; }

private:
    CaptureLibrary(const CaptureLibrary&) = delete;
    CaptureLibrary& operator=(const CaptureLibrary&) = delete;

    std::wstring m_path;
    HMODULE m_module;
    StartEntry m_start;
};
