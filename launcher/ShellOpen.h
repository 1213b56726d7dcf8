// Everything the launcher opens (files, folders, the web search, the product page) goes
// through here. The launcher runs elevated, so a plain ShellExecute would start whatever the
// user clicks with administrator rights; the desktop's shell starts it with the user's
// normal rights instead. The calls sit in one table so a test sees every request and the
// route it took, and nothing is opened.
#pragma once

#include <windows.h>

#include <string>

struct ShellOpenRequest
{
    std::wstring verb;  // empty: the item's default verb
    std::wstring file;
    std::wstring parameters;
    int show;
};

struct ShellOpenCalls
{
    bool (*isProcessElevated)();
    bool (*isWow64Process)();
    // Hands the request to the desktop's shell (Explorer), which runs it with the desktop
    // user's rights. False when no desktop shell answers.
    bool (*openThroughDesktopShell)(const ShellOpenRequest& request);
    // ShellExecuteW in this process, with this process's rights.
    bool (*openInThisProcess)(const ShellOpenRequest& request);
    // The Windows folder, for the folder browser's path and the system-folder rewrite.
    std::wstring (*windowsFolder)();
};

ShellOpenCalls RealShellOpenCalls();
// The table in use; a test replaces entries and puts the old table back.
ShellOpenCalls& CurrentShellOpenCalls();

// The route rule: through the desktop shell when elevated, in this process otherwise or
// when no desktop shell answers. `pathLike` requests name a file of this machine, which a
// 32-bit process opening it itself must reach by its Sysnative name. True when a route
// accepted the request.
bool ShellOpen(const ShellOpenRequest& request, bool pathLike, const ShellOpenCalls& calls = CurrentShellOpenCalls());

// Opens a file or folder with its default verb.
bool ShellOpenPath(const std::wstring& path, const ShellOpenCalls& calls = CurrentShellOpenCalls());
// Opens the folder browser on the item's folder with the item selected. A path holding a
// quote could add arguments of its own and is refused.
bool OpenContainingFolder(const std::wstring& path, const ShellOpenCalls& calls = CurrentShellOpenCalls());
// Opens the web search page for the typed text.
bool OpenWebSearch(const std::wstring& text, const ShellOpenCalls& calls = CurrentShellOpenCalls());
// Opens a web page (the product's page) in the user's browser. Only http and https
// addresses are opened.
bool OpenWebPage(const std::wstring& url, const ShellOpenCalls& calls = CurrentShellOpenCalls());

// The desktop-shell route itself (Explorer's IShellDispatch2::ShellExecute).
bool OpenThroughDesktopShell(const ShellOpenRequest& request);
