#pragma once

// Real framework windows for UI tests under Xvfb: a window whose messages go to a paint
// manager, a root control tree attached to it, the messages a user causes (mouse, keys,
// wheel, timers), message pumping until the queue is empty, and pictures of the window or
// of one control read back as 32-bit pixels (0xAARRGGBB).

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlUI.h"
#include "HeapBytesInUse.h"
#include "NotifyMessage.h"
#include "PaintManagerUI.h"

namespace SkinTest {

// Pixels of a picture, row 0 at the top, each 0xAARRGGBB.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<DWORD> data;

    DWORD At(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
    // The colour without alpha, 0xRRGGBB.
    DWORD Rgb(int x, int y) const { return At(x, y) & 0x00FFFFFF; }
    BYTE Alpha(int x, int y) const { return static_cast<BYTE>(At(x, y) >> 24); }
    // How many pixels of the rectangle have this colour (alpha ignored).
    int CountRgb(const RECT& rect, DWORD rgb) const;
};

// A top-down 32-bit DIB filled with one colour, selected into a DC of its own: a surface
// for painting controls or sending WM_PRINTCLIENT.
struct DibCanvas
{
    DibCanvas(int width, int height, DWORD background = 0xFFFFFFFF);
    ~DibCanvas();
    Pixels Read() const;
    DWORD At(int x, int y) const { return bits[static_cast<size_t>(y) * width + x]; }

    int width;
    int height;
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
    DWORD* bits = NULL;

private:
    DibCanvas(const DibCanvas&);
    DibCanvas& operator=(const DibCanvas&);
};

// Applies an attribute list to a new control and returns it, for building trees inline:
//   auto* box = Make(new CContainerUI, L"name=\"box\" bkcolor=\"#FF00FF00\"");
template <class Control>
Control* Make(Control* control, const wchar_t* attributes = L"")
{
    control->ApplyAttributeList(attributes);
    return control;
}

class TestWindow
{
public:
    struct Options
    {
        int width = 200;
        int height = 150;
        bool layered = false;
        DWORD style = WS_POPUP;
        DWORD exStyle = WS_EX_TOOLWINDOW;
        // The manager's DPI from the start (skin sizes are read scaled to it).
        int dpi = 96;
    };

    TestWindow();
    explicit TestWindow(const Options& options);
    ~TestWindow();

    HWND Handle() const { return m_window; }
    SkinUI::CPaintManagerUI& Manager() { return *m_manager; }

    // Attaches the tree as the root, shows the window and lays it out with one paint.
    void Attach(SkinUI::CControlUI* root);
    // Paints what is invalid now (lays out first when needed).
    void Paint();
    // Invalidates everything and paints.
    void Repaint();
    // Handles what the display has reported so far (focus moves included), then dispatches
    // queued messages (through the framework's pre-translation) until none is left; posted
    // notifications and deferred deletions happen here.
    void PumpUntilIdle();

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Posted and pumped, as from the message loop (keys then see Tab and Alt handling).
    void PostAndPump(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Mouse input in client coordinates; `keys` are the MK_ bits the message carries.
    void MouseMove(int x, int y, WPARAM keys = 0);
    void LeftDown(int x, int y, WPARAM keys = MK_LBUTTON);
    void LeftUp(int x, int y, WPARAM keys = 0);
    void Click(int x, int y);
    void DoubleClick(int x, int y);
    void RightDown(int x, int y);
    void RightUp(int x, int y);
    void MiddleDown(int x, int y);
    void MiddleUp(int x, int y);
    // A positive delta turns the wheel away from the user (up).
    void Wheel(int x, int y, int delta);
    void Hover(int x, int y);
    void Leave();
    // Screen position of a client point.
    POINT ToScreen(int x, int y) const;

    // Keys through the message loop's pre-translation, then to the window.
    void KeyDown(UINT virtualKey);
    void KeyUp(UINT virtualKey);
    void Press(UINT virtualKey);
    void Char(wchar_t ch);
    void SysChar(wchar_t ch);
    // A key pressed and released in whichever window of the thread has the keyboard focus
    // (a native child window, say), posted and pumped as from the message loop.
    void PressInFocus(UINT virtualKey);
    // Holds a key down for GetKeyState while `action` runs (Shift for Shift+Tab, ...).
    template <class Action>
    void WithKeyHeld(UINT virtualKey, Action action)
    {
        HoldKey(virtualKey, true);
        action();
        HoldKey(virtualKey, false);
    }

    // WM_TIMER for a window timer id.
    void FireTimer(UINT_PTR windowTimerId);

    // The manager's last off-screen picture (what the window shows).
    Pixels Capture() const;
    // The tree painted into a fresh picture filled with `background` first.
    Pixels RenderTree(DWORD background = 0xFFFFFFFF) const;
    // One control painted into a picture of its own size.
    Pixels RenderControl(SkinUI::CControlUI* control, DWORD background = 0xFFFFFFFF) const;

    static Pixels PixelsOfBitmap(HBITMAP bitmap);

private:
    TestWindow(const TestWindow&);
    TestWindow& operator=(const TestWindow&);

    void Create(const Options& options);
    void HoldKey(UINT virtualKey, bool down);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = NULL;
    SkinUI::CPaintManagerUI* m_manager = NULL;
};

// Records every notification a manager delivers, as "type:sender" texts.
class NotifyRecorder : public SkinUI::INotifyUI
{
public:
    explicit NotifyRecorder(SkinUI::CPaintManagerUI& manager);
    ~NotifyRecorder() override;

    void Notify(SkinUI::NotifyMessage& message) override;

    std::vector<std::wstring> entries;
    std::vector<SkinUI::NotifyMessage> messages;
    int Count(const wchar_t* type) const;
    void Clear();

private:
    SkinUI::CPaintManagerUI& m_manager;
};

// Runs an action for every notification of one type from one control, as an
// application's handler would; the action gets the message's wParam.
class NotifyHandler : public SkinUI::INotifyUI
{
public:
    NotifyHandler(SkinUI::CPaintManagerUI& manager, SkinUI::CControlUI* sender, const wchar_t* type,
                  std::function<void(int)> action);
    ~NotifyHandler() override;

    void Notify(SkinUI::NotifyMessage& message) override;

private:
    SkinUI::CPaintManagerUI& m_manager;
    SkinUI::CControlUI* m_sender;
    std::wstring m_type;
    std::function<void(int)> m_action;
};

// Records the events a control receives (as their codes) and lets them through.
struct EventLog
{
    std::vector<SkinUI::UIEventType> types;
    std::vector<SkinUI::UIEvent> events;
    void Attach(SkinUI::CControlUI* control);
    bool Saw(SkinUI::UIEventType type) const;
    int Count(SkinUI::UIEventType type) const;
    void Clear();
};

}  // namespace SkinTest
