// The window class the framework benches draw in: a plain pop-up whose messages go to the
// paint manager kept in its user data, with nothing of a test harness in the way.
#pragma once

#include <windows.h>

#include "PaintManagerUI.h"

inline LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SkinUI::CPaintManagerUI* manager =
        reinterpret_cast<SkinUI::CPaintManagerUI*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT result = 0;
    if (manager != NULL && manager->HandleWindowMessage(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class under the name; the manager is bound by whoever makes a window of it.
inline void RegisterBenchWindowClass(const wchar_t* name)
{
    SkinUI::CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = BenchWindowProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.hCursor = LoadCursorW(NULL, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}
