#pragma once

// A shown, focused test window holding a container "box" with one control under test and
// a second focusable control ("other"), for the controls that lay a native window over
// themselves while they have the focus. Shared by the edit, hot key, date and IP address
// tests.

#include <windows.h>

#include <string>

#include <doctest/doctest.h>

#include "ControlUI.h"
#include "TestWindow.h"
#include "WideStringMaker.h"
#include "VerticalLayoutUI.h"

namespace SkinTest {

class FocusTarget : public SkinUI::CControlUI
{
public:
    UINT GetControlFlags() const override { return SkinUI::kControlFlagTabStop; }
};

template <class Control>
struct NativeHostFixture
{
    static TestWindow::Options WindowOptions(bool layered, int dpi)
    {
        // The window grows with the scale, as the skin's windows do.
        TestWindow::Options options;
        options.width = MulDiv(300, dpi, 96);
        options.height = MulDiv(160, dpi, 96);
        options.layered = layered;
        options.dpi = dpi;
        return options;
    }

    explicit NativeHostFixture(const wchar_t* attributes = L"", int height = 30, bool layered = false, int dpi = 96)
        : window(WindowOptions(layered, dpi)), recorder(window.Manager())
    {
        SkinUI::CVerticalLayoutUI* root = new SkinUI::CVerticalLayoutUI;
        root->SetBkColor(0xFFFFFFFF);
        box = new SkinUI::CVerticalLayoutUI;
        box->SetName(L"box");
        box->SetFixedHeight(100);
        control = new Control;
        control->SetName(L"control");
        control->SetFixedHeight(height);
        control->ApplyAttributeList(attributes);
        box->AddChild(control);
        root->AddChild(box);
        other = new FocusTarget;
        other->SetName(L"other");
        other->SetFixedHeight(20);
        root->AddChild(other);
        window.Attach(root);
        SetForegroundWindow(window.Handle());
        ::SetFocus(window.Handle());
        // The first layout focuses the first tab stop: start with the focus elsewhere.
        other->SetFocus();
        window.PumpUntilIdle();
        recorder.Clear();
    }

    // Focuses the control under test and lets its native window settle.
    HWND Open()
    {
        control->SetFocus();
        window.PumpUntilIdle();
        return control->GetNativeWindow();
    }

    void FocusOther()
    {
        other->SetFocus();
        window.PumpUntilIdle();
    }

    // Opens the native window, moves the control 40 pixels down through a new layout of its
    // container, and checks that the window went along, keeping its size.
    void CheckNativeWindowFollowsMove()
    {
        const HWND native = Open();
        REQUIRE(native != NULL);
        const RECT before = ClientRectOf(native);
        const int top = control->GetPos().top;
        box->SetInset(SkinUI::CUIRect(0, 40, 0, 0));
        window.Paint();
        window.PumpUntilIdle();
        REQUIRE(control->GetPos().top == top + 40);
        const RECT after = ClientRectOf(native);
        CHECK(after.top == before.top + 40);
        CHECK(after.left == before.left);
        CHECK(after.bottom - after.top == before.bottom - before.top);
        CHECK(IsWindowVisible(native));
    }

    // Whether a native window is still there over the test window, as its child.
    bool HasNativeChild() const { return GetWindow(window.Handle(), GW_CHILD) != NULL; }

    // Deletes the control under test at once (no deferred deletion), as a handler may.
    void DeleteControlAtOnce()
    {
        box->SetChildDeletionDeferred(false);
        box->RemoveChild(control);
        control = NULL;
    }

    // A window's rectangle in the test window's client coordinates.
    RECT ClientRectOf(HWND native) const
    {
        RECT rect = {};
        GetWindowRect(native, &rect);
        MapWindowPoints(HWND_DESKTOP, window.Handle(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // A change the native window reports to its parent, as the system control sends it.
    void ReportCommand(HWND native, WORD code)
    {
        SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(native), code),
                     reinterpret_cast<LPARAM>(native));
    }

    TestWindow window;
    NotifyRecorder recorder;
    SkinUI::CVerticalLayoutUI* box = NULL;
    Control* control = NULL;
    FocusTarget* other = NULL;
};

inline std::wstring Text(const SkinUI::CControlUI* control)
{
    return std::wstring(static_cast<const wchar_t*>(control->GetText()));
}

inline std::wstring WindowString(HWND window)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(window, buffer, 512);
    return buffer;
}

}  // namespace SkinTest
