// What the launcher does when it cannot open its window at start: it says why, in the debug
// output and in a message box (a start at log-on has no other place a user would look), and
// the process ends with an exit code of its own.
#pragma once

#include <string>

class CMainWnd;

// The exit code of a start that got no window (1 is the framework's for a skin it cannot build).
const int kStartFailureExitCode = 2;

// Shows the message box; returns what MessageBoxW returns.
typedef int (*StartFailureBox)(const std::wstring& text, const std::wstring& caption);

// Writes "lumoro Start failed: <reason>" to the debug output, shows the box (caption "Lumoro",
// no owner; the text "启动失败：无法打开搜索窗口。" and the reason on a line of its own) and
// returns kStartFailureExitCode.
int ReportStartFailure(const std::wstring& reason, StartFailureBox showBox = nullptr);

// The start up to the message loop: the window of `window`, a new object, is made, placed and
// shown (CMainWnd::CreateMainWindow). 0: the window is there and the loop is to run.
// Otherwise the start failed: it was reported as above, the object deleted, and the exit
// code is returned.
int StartMainWindow(CMainWnd* window, StartFailureBox showBox = nullptr);
