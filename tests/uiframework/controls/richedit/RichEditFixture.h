#pragma once

// A shown test window holding one rich edit (named "edit") and a second focusable control
// (named "other"), with the window and the edit focused and notifications recorded.

#include <windows.h>

#include <string>

#include <doctest/doctest.h>

#include "ContainerUI.h"
#include "RichEditUI.h"
#include "TestWindow.h"
#include "WideStringMaker.h"
#include "VerticalLayoutUI.h"

namespace SkinTest {

class FocusableControl : public SkinUI::CControlUI
{
public:
    UINT GetControlFlags() const override { return SkinUI::kControlFlagTabStop; }
};

struct RichEditFixture
{
    static TestWindow::Options WindowOptions(bool layered)
    {
        TestWindow::Options options;
        options.width = 240;
        options.height = 120;
        options.layered = layered;
        return options;
    }

    explicit RichEditFixture(const wchar_t* attributes, bool layered = false, bool focus = true)
        : window(WindowOptions(layered)), recorder(window.Manager())
    {
        SkinUI::CVerticalLayoutUI* root = new SkinUI::CVerticalLayoutUI;
        root->SetBkColor(0xFFFFFFFF);
        edit = new SkinUI::CRichEditUI;
        edit->SetName(L"edit");
        edit->SetFixedHeight(40);
        edit->ApplyAttributeList(attributes);
        root->AddChild(edit);
        other = new FocusableControl;
        other->SetName(L"other");
        other->SetFixedHeight(20);
        root->AddChild(other);
        window.Attach(root);
        SetForegroundWindow(window.Handle());
        SetFocus(window.Handle());
        if (focus)
            edit->SetFocus();
        else
            other->SetFocus();
        window.PumpUntilIdle();
        recorder.Clear();
    }

    std::wstring Text() const { return std::wstring(edit->GetText().GetData()); }

    // The window painted while it holds the system focus, which the window's own caret
    // needs, with the caret's blink just started in its visible phase. Another program on
    // the same display may take the focus meanwhile: then the focus is taken back (the edit
    // turns its caret on again) and the window is painted once more.
    Pixels PaintWithCaret()
    {
        Pixels picture;
        for (int attempt = 0; attempt < 10; ++attempt) {
            SetForegroundWindow(window.Handle());
            SetFocus(window.Handle());
            window.PumpUntilIdle();
            if (GetFocus() != window.Handle())
                continue;
            SkinUI::CPaintManagerUI& manager = window.Manager();
            if (manager.IsCaretShown()) {
                manager.SetCaretShown(false);
                manager.SetCaretShown(true);
            }
            window.Repaint();
            picture = window.Capture();
            if (GetFocus() == window.Handle())
                break;
        }
        return picture;
    }

    TestWindow window;
    NotifyRecorder recorder;
    SkinUI::CRichEditUI* edit = nullptr;
    SkinUI::CControlUI* other = nullptr;
};

}  // namespace SkinTest
