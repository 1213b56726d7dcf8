// The window class the framework benches draw in: a plain pop-up whose messages go to the
// paint manager kept in its user data, with nothing else of the test harness in the way.
#pragma once

#include <windows.h>

#include "ManagerWindowProc.h"
#include "PaintManagerUI.h"

// Registers the class under the name; the manager is bound by whoever makes a window of it.
inline void RegisterBenchWindowClass(const wchar_t* name)
{
    SkinUI::CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = SkinTest::ManagerWindowProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.hCursor = LoadCursorW(NULL, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}
