// The report of a start that got no window.
#include "StartFailure.h"

#include <windows.h>

#include "MainWnd.h"
#include "TextUtil.h"

namespace {

int ShowErrorBox(const std::wstring& text, const std::wstring& caption)
{
    // No owner: there is no window. Without a display the box cannot open either and the
    // call returns at once.
    return MessageBoxW(NULL, text.c_str(), caption.c_str(), MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace

int ReportStartFailure(const std::wstring& reason, StartFailureBox showBox)
{
    OutputDebugStringA(("lumoro Start failed: " + WideToUtf8(reason) + "\n").c_str());
    // "启动失败：无法打开搜索窗口。"
    const std::wstring text =
        L"\u542f\u52a8\u5931\u8d25\uff1a\u65e0\u6cd5\u6253\u5f00\u641c\u7d22\u7a97\u53e3\u3002\n" + reason;
    (showBox != nullptr ? showBox : ShowErrorBox)(text, L"Lumoro");
    return kStartFailureExitCode;
}

int StartMainWindow(CMainWnd* window, StartFailureBox showBox)
{
    if (window->CreateMainWindow() != NULL)
        return 0;
    // No window (or one that ended on its way to the loop): the object is still ours. A start
    // at log-on would otherwise end unseen, so the user is told why.
    const int exitCode = ReportStartFailure(window->CreationFailure(), showBox);
    delete window;
    return exitCode;
}
