// A window that posts a message to itself each time it gets one: a queue that never settles,
// as two windows handing the focus to each other make it.
#pragma once

#include <windows.h>

namespace SkinTest {

const UINT kFloodMessage = WM_APP + 7;
const wchar_t kFloodWindowClass[] = L"PumpFloodWindow";

class FloodWindow
{
public:
    FloodWindow()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &FloodWindow::Proc;
        windowClass.hInstance = GetModuleHandleW(NULL);
        windowClass.lpszClassName = kFloodWindowClass;
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, kFloodWindowClass, L"flood", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                   GetModuleHandleW(NULL), NULL);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_received));
        PostMessageW(m_window, kFloodMessage, 0, 0);
    }
    ~FloodWindow() { DestroyWindow(m_window); }

    HWND Handle() const { return m_window; }
    unsigned Received() const { return m_received; }

private:
    FloodWindow(const FloodWindow&);
    FloodWindow& operator=(const FloodWindow&);

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != kFloodMessage)
            return DefWindowProcW(window, message, wParam, lParam);
        ++*reinterpret_cast<unsigned*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        PostMessageW(window, kFloodMessage, 0, 0);
        return 0;
    }

    HWND m_window = NULL;
    unsigned m_received = 0;
};

}  // namespace SkinTest
