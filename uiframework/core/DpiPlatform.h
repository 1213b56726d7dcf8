#pragma once

#include <windows.h>

namespace SkinUI {

// What the DPI scaler asks of the system, behind one table so the scaling rules read and
// test on their own. Per-monitor DPI comes with Shcore (Windows 8.1 on); its functions are
// looked up by name at run time, so the programs still start on Windows 7, and finding them
// is what tells that the system has per-monitor DPI. Asking for the version would not do:
// Windows 8.1 and later report 6.2 to a program whose manifest does not name them.
struct DpiPlatform
{
    // Loads "Shcore.dll" (never freed) and looks the function up; null when either is missing.
    FARPROC (*findShcoreFunction)(const char* name);
    // LOGPIXELSX of the screen, for systems without per-monitor DPI.
    int (*screenDpi)();
    void (*showMessage)(const wchar_t* text, const wchar_t* caption);
};

// GetProcAddress hands out a generic function pointer; going through void (*)() is the
// conversion compilers accept between unrelated function types without complaint.
template <typename Function>
Function FunctionFromProc(FARPROC proc)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// The table in use; tests may replace entries and must put the old table back.
DpiPlatform& CurrentDpiPlatform();

bool IsWindowsVersionAtLeast(WORD major, WORD minor, WORD servicePackMajor);
// True where Shcore offers GetDpiForMonitor, that is on Windows 8.1 and later.
bool IsWindows81OrLater();

}  // namespace SkinUI
