// Opening files, folders and web pages with the desktop user's rights.
#include "ShellOpen.h"

#include "ProgramPaths.h"
#include "SystemPathMapper.h"
#include "WebSearchUrl.h"

#include <shellapi.h>

namespace {

bool IsProcessElevatedReal()
{
    HANDLE token = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation = {};
    DWORD length = 0;
    const bool elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &length) &&
                          elevation.TokenIsElevated != 0;
    CloseHandle(token);
    return elevated;
}

bool IsWow64ProcessReal()
{
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

bool OpenInThisProcessReal(const ShellOpenRequest& request)
{
    const HINSTANCE result =
        ShellExecuteW(NULL, request.verb.empty() ? NULL : request.verb.c_str(), request.file.c_str(),
                      request.parameters.empty() ? NULL : request.parameters.c_str(), NULL, request.show);
    // Values above 32 mean success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

ShellOpenCalls RealShellOpenCalls()
{
    ShellOpenCalls calls;
    calls.isProcessElevated = IsProcessElevatedReal;
    calls.isWow64Process = IsWow64ProcessReal;
    calls.openThroughDesktopShell = OpenThroughDesktopShell;
    calls.openInThisProcess = OpenInThisProcessReal;
    calls.windowsFolder = WindowsFolder;
    return calls;
}

ShellOpenCalls& CurrentShellOpenCalls()
{
    static ShellOpenCalls calls = RealShellOpenCalls();
    return calls;
}

bool ShellOpen(const ShellOpenRequest& request, bool pathLike, const ShellOpenCalls& calls)
{
    if (request.file.empty())
        return false;
    // Explorer is a native process: it reaches System32 under its own name.
    if (calls.isProcessElevated() && calls.openThroughDesktopShell(request))
        return true;
    if (!pathLike)
        return calls.openInThisProcess(request);
    ShellOpenRequest local = request;
    local.file = SystemPathMapper(calls.windowsFolder(), calls.isWow64Process()).ToNativePath(request.file);
    return calls.openInThisProcess(local);
}

bool ShellOpenPath(const std::wstring& path, const ShellOpenCalls& calls)
{
    ShellOpenRequest request;
    request.file = path;
    request.show = SW_SHOWDEFAULT;
    return ShellOpen(request, true, calls);
}

bool OpenContainingFolder(const std::wstring& path, const ShellOpenCalls& calls)
{
    if (path.empty() || path.find(L'"') != std::wstring::npos)
        return false;
    const std::wstring windows = calls.windowsFolder();
    ShellOpenRequest request;
    // By its full path, so no explorer.exe in the current folder is started in its place.
    request.file = windows.empty() ? std::wstring(L"explorer.exe") : windows + L"\\explorer.exe";
    // Quoted, so a comma or blank in the path stays part of it.
    request.parameters = L"/select,\"" + path + L"\"";
    request.show = SW_SHOWDEFAULT;
    // The folder browser is native and takes the path as it is.
    return ShellOpen(request, false, calls);
}

bool OpenWebPage(const std::wstring& url, const ShellOpenCalls& calls)
{
    const bool web = CompareStringOrdinal(url.c_str(), static_cast<int>(url.size() < 7 ? url.size() : 7), L"http://", 7,
                                          TRUE) == CSTR_EQUAL ||
                     CompareStringOrdinal(url.c_str(), static_cast<int>(url.size() < 8 ? url.size() : 8), L"https://",
                                          8, TRUE) == CSTR_EQUAL;
    if (!web)
        return false;
    ShellOpenRequest request;
    request.verb = L"open";
    request.file = url;
    request.show = SW_SHOWNORMAL;
    return ShellOpen(request, false, calls);
}

bool OpenWebSearch(const std::wstring& text, const ShellOpenCalls& calls)
{
    return OpenWebPage(WebSearchUrl(text), calls);
}
