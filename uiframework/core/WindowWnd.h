// The native window every framework window stands on: class registration, creation with
// the object as creation parameter, routing of the window procedure to a virtual handler,
// and the one call that tells the object its window is gone.
#pragma once

#include <windows.h>

namespace SkinUI {

class CWindowWnd
{
public:
    CWindowWnd();

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    bool RegisterWindowClass();
    bool RegisterSuperclass();

    // Null when no window was made, or when it ended before CreateWindowEx returned (its final
    // message came then; an object that deletes itself there is gone when Create returns).
    HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU menu = NULL);
    HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, const RECT& rect, HMENU menu = NULL);

    // Takes over an existing window (of any class): its messages reach HandleMessage and
    // unhandled ones its own procedure, until Unsubclass or its destruction.
    HWND Subclass(HWND window);
    void Unsubclass();

    void ShowWindow(bool show = true, bool takeFocus = true);
    // Shows the window, disables its owner and runs a message loop until the window is
    // gone; the result is the code of the WM_CLOSE that ended it (Close's code).
    UINT RunModal();
    void Close(UINT code = 0);
    void CenterWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    virtual const wchar_t* GetWindowClassName() const = 0;
    virtual const wchar_t* GetSuperClassName() const;
    virtual UINT GetClassStyle() const;
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnFinalMessage(HWND window);
    virtual ~CWindowWnd();

protected:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SuperclassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
    WNDPROC m_previousProc;
    bool m_subclassed;

private:
    // While Create runs: its flag, raised when the window ends before CreateWindowEx returns
    // (the final message may delete the object then, and Create must not touch it after).
    bool* m_endedWhileMade;

    CWindowWnd(const CWindowWnd&);
    CWindowWnd& operator=(const CWindowWnd&);

    // Both procedures: the object lives in the window's user data (own classes) or in a
    // window property (superclasses and subclassed windows, whose user data is not ours).
    static LRESULT RouteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool byProperty);
    // The end of the window, shared by both procedures: the previous procedure's answer
    // to WM_NCDESTROY, after which the object is told and never touched again.
    static LRESULT FinishWindow(CWindowWnd* self, HWND window, WPARAM wParam, LPARAM lParam, bool byProperty);
};

}  // namespace SkinUI
