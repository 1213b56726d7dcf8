// The window procedure of a plain window whose messages go to the paint manager kept in its
// user data: what the test windows and the framework benches draw in.
#pragma once

#include <windows.h>

#include "PaintManagerUI.h"

namespace SkinTest {

inline LRESULT CALLBACK ManagerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SkinUI::CPaintManagerUI* manager =
        reinterpret_cast<SkinUI::CPaintManagerUI*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT result = 0;
    if (manager != NULL && manager->HandleWindowMessage(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace SkinTest
