/*
 * Windows version and DPI helpers built on a replaceable table: CurrentDpiPlatform holds function
 * pointers for finding Shcore exports, reading the screen's DPI and showing a message box, and
 * IsWindows81OrLater asks that table.
 */
#include "DpiPlatform.h"

namespace SkinUI {

namespace {

FARPROC FindShcoreFunction(const char* name)
{
    // The library is never freed, so a returned function pointer stays valid; a missing library or
    // export gives null.
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    return shcore != NULL ? GetProcAddress(shcore, name) : NULL;
}

int ScreenDpi()
{
    HDC screen = GetDC(NULL);
    // Horizontal DPI of the whole screen's DC, not of any single monitor.
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(NULL, screen);
    return dpi;
}

void ShowMessage(const wchar_t* text, const wchar_t* caption)
{
    MessageBoxW(NULL, text, caption, MB_OK);
}

}  // namespace

bool IsWindowsVersionAtLeast(WORD major, WORD minor, WORD servicePackMajor)
{
    OSVERSIONINFOEXW wanted = {};
    wanted.dwOSVersionInfoSize = sizeof(wanted);
    wanted.dwMajorVersion = major;
    wanted.dwMinorVersion = minor;
    wanted.wServicePackMajor = servicePackMajor;
    ULONGLONG conditions = 0;
    conditions = VerSetConditionMask(conditions, VER_MAJORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, conditions) != FALSE;
}

bool IsWindows81OrLater()
{
    // The presence of the GetDpiForMonitor export in Shcore is taken as the test for Windows 8.1
    // or later.
    return CurrentDpiPlatform().findShcoreFunction("GetDpiForMonitor") != NULL;
}

DpiPlatform& CurrentDpiPlatform()
{
    // Built once on first call and returned by non-const reference, so its entries can be
    // replaced.
    static DpiPlatform platform = {FindShcoreFunction, ScreenDpi, ShowMessage};
    return platform;
}

}  // namespace SkinUI
