// Ends the windows of one class inside CreateWindowEx, as a hook may: at WM_CREATE, or as the
// system shows a visible one after it. Objects that delete themselves at their window's
// final message meet their end there while their creator still runs; a write into a freed
// object shows as a damaged heap (HeapsValid).
#pragma once

#include <windows.h>

#include <string>

#include "HeapsValid.h"

namespace SkinTest {

class EndWindowsWhileMade
{
public:
    // `message` is WM_CREATE or WM_SHOWWINDOW.
    EndWindowsWhileMade(const wchar_t* className, UINT message)
    {
        State& state = Current();
        state.className = className;
        state.message = message;
        state.ended = 0;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, NULL, GetCurrentThreadId());
    }
    ~EndWindowsWhileMade()
    {
        if (m_hook != NULL)
            UnhookWindowsHookEx(m_hook);
        Current().className.clear();
    }
    bool Hooked() const { return m_hook != NULL; }
    // How many windows of the class it ended.
    int Ended() const { return Current().ended; }

private:
    EndWindowsWhileMade(const EndWindowsWhileMade&) = delete;
    EndWindowsWhileMade& operator=(const EndWindowsWhileMade&) = delete;

    struct State
    {
        std::wstring className;
        UINT message = 0;
        int ended = 0;
    };
    static State& Current()
    {
        static State state;
        return state;
    }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const State& state = Current();
        wchar_t className[64] = {0};
        if (code == HC_ACTION && call->message == state.message && !state.className.empty() &&
            (call->message != WM_SHOWWINDOW || call->wParam != FALSE) && GetClassNameW(call->hwnd, className, 64) &&
            state.className == className) {
            ++Current().ended;
            DestroyWindow(call->hwnd);
        }
        return CallNextHookEx(NULL, code, wParam, lParam);
    }

    HHOOK m_hook;
};

}  // namespace SkinTest
