// Window test support: a plain Win32 window that hands its messages to a paint manager
// first, the way the framework's window base does, so that tests see exactly the
// manager's behaviour with no other window code in between.

#include "TestWindow.h"

#include "DPIScaler.h"
#include "ManagerWindowProc.h"
#include "TestPump.h"

#include <ole2.h>

#include <algorithm>

namespace SkinTest {

namespace {

const wchar_t kWindowClass[] = L"SkinUITestWindow";

// Runs its body only once per process. The class's procedure is DefWindowProcW, so the messages
// CreateWindowExW sends get default handling; Create swaps in WindowProc once the manager exists.
void RegisterTestClass()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    OleInitialize(NULL);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.hCursor = LoadCursorW(NULL, MAKEINTRESOURCEW(32512));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    // Sets the framework's module instance only when none has been set, so one a test set first is
    // kept.
    if (SkinUI::CPaintManagerUI::GetModuleInstance() == NULL)
        SkinUI::CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
}

// Copies a 32-bit DIB into Pixels with row 0 at the top. For a bottom-up DIB of height 3, output
// row 0 comes from stored row 2 and output row 2 from stored row 0.
Pixels ReadDib(const DWORD* bits, int width, int height, bool bottomUp)
{
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    // Multiplies in size_t so a large width times height does not overflow int.
    pixels.data.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const DWORD* row = bits + static_cast<size_t>(bottomUp ? height - 1 - y : y) * width;
        std::copy(row, row + width, pixels.data.begin() + static_cast<size_t>(y) * width);
    }
    return pixels;
}

}  // namespace

// The negative height makes the DIB top-down, which is why Read passes bottomUp as false.
DibCanvas::DibCanvas(int w, int h, DWORD background) : width(w), height(h)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(NULL);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), NULL, 0);
    old = SelectObject(dc, bitmap);
    // Fills the whole surface, alpha byte included, so pixels nothing paints keep the background.
    std::fill(bits, bits + static_cast<size_t>(w) * h, background);
}

DibCanvas::~DibCanvas()
{
    // Puts the DC's first bitmap back before deleting, since GDI cannot delete a bitmap that is
    // still selected into a DC.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

Pixels DibCanvas::Read() const
{
    // Flushes batched GDI drawing so the copied bits include everything painted so far.
    GdiFlush();
    return ReadDib(bits, width, height, false);
}

// Counts only the part of the rectangle inside the picture, and alpha is masked on both sides.
// With rect {-2,0,3,1} on a picture 2 wide, x runs from -2 to 1 and only x 0 and 1 are counted.
int Pixels::CountRgb(const RECT& rect, DWORD rgb) const
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom && y < height; ++y) {
        for (int x = rect.left; x < rect.right && x < width; ++x) {
            if (x >= 0 && y >= 0 && Rgb(x, y) == (rgb & 0x00FFFFFF))
                ++count;
        }
    }
    return count;
}

TestWindow::TestWindow()
{
    Create(Options());
}

TestWindow::TestWindow(const Options& options)
{
    Create(options);
}

void TestWindow::Create(const Options& options)
{
    RegisterTestClass();
    RECT frame = {0, 0, options.width, options.height};
    // Grows the frame so that the client area, not the whole window, is width by height for the
    // chosen styles.
    AdjustWindowRectEx(&frame, options.style, FALSE, options.exStyle);
    m_window = CreateWindowExW(options.exStyle, kWindowClass, L"test", options.style, 40, 40, frame.right - frame.left,
                               frame.bottom - frame.top, NULL, NULL, GetModuleHandleW(NULL), NULL);
    m_manager = new SkinUI::CPaintManagerUI();
    // Stores the manager before replacing the procedure, so WindowProc never runs on this window
    // before the manager is in its user data.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_manager));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TestWindow::WindowProc));
    m_manager->BindWindow(m_window, L"test");
    if (options.layered)
        m_manager->SetLayered(true);
    // Sets the DPI only when it differs from 96, before any tree is attached, so skin sizes are
    // scaled from the start.
    if (options.dpi != 96)
        m_manager->GetDPIScaler()->SetDPI(options.dpi);
}

// No message reaches the tree any more: observers a test declared after the window are
// already gone when it is destroyed.
TestWindow::~TestWindow()
{
    // Clears the user data, then deletes the manager, then destroys the window, so the messages
    // DestroyWindow sends never find the deleted manager.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    delete m_manager;
    DestroyWindow(m_window);
}

LRESULT CALLBACK TestWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ManagerWindowProc(window, message, wParam, lParam);
}

void TestWindow::Attach(SkinUI::CControlUI* root)
{
    m_manager->AttachRootControl(root);
    // Shows the window without activating it.
    ShowWindow(m_window, SW_SHOWNOACTIVATE);
    Repaint();
}

void TestWindow::Paint()
{
    UpdateWindow(m_window);
}

void TestWindow::Repaint()
{
    m_manager->InvalidateWholeWindow();
    UpdateWindow(m_window);
}

void TestWindow::PumpUntilIdle()
{
    // Discards the result: a queue that does not settle has already failed the running case inside
    // the free function.
    SkinTest::PumpUntilIdle();
}

LRESULT TestWindow::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(m_window, message, wParam, lParam);
}

void TestWindow::PostAndPump(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageW(m_window, message, wParam, lParam);
    PumpUntilIdle();
}

void TestWindow::MouseMove(int x, int y, WPARAM keys)
{
    Send(WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
}

void TestWindow::LeftDown(int x, int y, WPARAM keys)
{
    Send(WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
}

void TestWindow::LeftUp(int x, int y, WPARAM keys)
{
    Send(WM_LBUTTONUP, keys, MAKELPARAM(x, y));
}

void TestWindow::Click(int x, int y)
{
    MouseMove(x, y);
    LeftDown(x, y);
    LeftUp(x, y);
}

void TestWindow::DoubleClick(int x, int y)
{
    Click(x, y);
    // Sends a move, down, up, double-click and up, the order Windows gives for a double click on a
    // CS_DBLCLKS class, where the second press arrives as WM_LBUTTONDBLCLK.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    LeftUp(x, y);
}

void TestWindow::RightDown(int x, int y)
{
    Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
}

void TestWindow::RightUp(int x, int y)
{
    // wParam is 0 because no button is held once this one is released.
    Send(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
}

void TestWindow::MiddleDown(int x, int y)
{
    Send(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(x, y));
}

void TestWindow::MiddleUp(int x, int y)
{
    Send(WM_MBUTTONUP, 0, MAKELPARAM(x, y));
}

POINT TestWindow::ToScreen(int x, int y) const
{
    POINT point = {x, y};
    ClientToScreen(m_window, &point);
    return point;
}

void TestWindow::Wheel(int x, int y, int delta)
{
    const POINT screen = ToScreen(x, y);
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages here. The short
    // cast keeps a negative delta such as -120 intact in the high word.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<short>(delta)), MAKELPARAM(screen.x, screen.y));
}

void TestWindow::Hover(int x, int y)
{
    Send(WM_MOUSEHOVER, 0, MAKELPARAM(x, y));
}

void TestWindow::Leave()
{
    Send(WM_MOUSELEAVE);
}

void TestWindow::KeyDown(UINT virtualKey)
{
    // lParam is a repeat count of 1 with every other bit clear: a first press.
    PostAndPump(WM_KEYDOWN, virtualKey, 1);
}

void TestWindow::KeyUp(UINT virtualKey)
{
    // 0xC0000001 sets the previous-state and transition bits with a repeat count of 1, as a real
    // key release has.
    PostAndPump(WM_KEYUP, virtualKey, 0xC0000001);
}

void TestWindow::Press(UINT virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void TestWindow::Char(wchar_t ch)
{
    PostAndPump(WM_CHAR, ch, 1);
}

void TestWindow::PressInFocus(UINT virtualKey)
{
    // Reads the focus window once, so the release goes to the same window even if the press moves
    // the focus.
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
    PumpUntilIdle();
    PostMessageW(focus, WM_KEYUP, virtualKey, 0xC0000001);
    PumpUntilIdle();
}

void TestWindow::SysChar(wchar_t ch)
{
    // Bit 29 of lParam marks Alt as held, as a real WM_SYSCHAR carries it.
    PostAndPump(WM_SYSCHAR, ch, 0x20000001);
}

void TestWindow::HoldKey(UINT virtualKey, bool down)
{
    // Changes only this thread's keyboard state, which GetKeyState reads; the physical keyboard is
    // untouched.
    BYTE state[256];
    GetKeyboardState(state);
    state[virtualKey] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

void TestWindow::FireTimer(UINT_PTR windowTimerId)
{
    // Sends the message directly; no system timer is involved, so the id needs no SetTimer.
    Send(WM_TIMER, windowTimerId, 0);
}

Pixels TestWindow::PixelsOfBitmap(HBITMAP bitmap)
{
    // Returns empty Pixels for a null handle, a bitmap that is not a DIB section (GetObjectW then
    // fills less than a DIBSECTION), or one without bits. A positive biHeight marks a bottom-up
    // DIB.
    DIBSECTION section = {};
    if (bitmap == NULL || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) ||
        section.dsBm.bmBits == NULL)
        return Pixels();
    GdiFlush();
    return ReadDib(static_cast<const DWORD*>(section.dsBm.bmBits), section.dsBm.bmWidth, section.dsBm.bmHeight,
                   section.dsBmih.biHeight > 0);
}

Pixels TestWindow::Capture() const
{
    return PixelsOfBitmap(m_manager->GetOffscreenBitmap());
}

Pixels TestWindow::RenderTree(DWORD background) const
{
    RECT client;
    GetClientRect(m_window, &client);
    // Paints the root straight into a fresh canvas the size of the client area, outside the
    // window's own paint path and its off-screen picture.
    DibCanvas canvas(client.right, client.bottom, background);
    if (m_manager->GetRoot() != NULL)
        m_manager->GetRoot()->PaintControl(canvas.dc, client);
    return canvas.Read();
}

Pixels TestWindow::RenderControl(SkinUI::CControlUI* control, DWORD background) const
{
    const RECT rect = control->GetPos();
    DibCanvas canvas(rect.right - rect.left, rect.bottom - rect.top, background);
    // Moves the viewport origin so the control, painting at its window position, lands at the
    // canvas origin. A control at left 30 and top 20 draws its corner at canvas pixel (0,0).
    SetViewportOrgEx(canvas.dc, -rect.left, -rect.top, NULL);
    control->PaintControl(canvas.dc, rect);
    return canvas.Read();
}

NotifyRecorder::NotifyRecorder(SkinUI::CPaintManagerUI& manager) : m_manager(manager)
{
    // Listens for exactly its own lifetime; the destructor detaches, so it must not outlive the
    // manager.
    m_manager.AttachNotifyListener(this);
}

NotifyRecorder::~NotifyRecorder()
{
    m_manager.DetachNotifyListener(this);
}

void NotifyRecorder::Notify(SkinUI::NotifyMessage& message)
{
    entries.push_back(std::wstring(message.type.GetData()) + L":" + SkinUI::NotifySenderName(message));
    messages.push_back(message);
}

NotifyHandler::NotifyHandler(SkinUI::CPaintManagerUI& manager, SkinUI::CControlUI* sender, const wchar_t* type,
                             std::function<void(int)> action)
    : m_manager(manager), m_sender(sender), m_type(type), m_action(action)
{
    m_manager.AttachNotifyListener(this);
}

NotifyHandler::~NotifyHandler()
{
    m_manager.DetachNotifyListener(this);
}

void NotifyHandler::Notify(SkinUI::NotifyMessage& message)
{
    // Both the sender pointer and the type must match; notifications from any other control are
    // ignored.
    if (message.sender == m_sender && message.type == m_type.c_str())
        m_action(static_cast<int>(message.wParam));
}

int NotifyRecorder::Count(const wchar_t* type) const
{
    int count = 0;
    for (const SkinUI::NotifyMessage& message : messages) {
        if (message.type == type)
            ++count;
    }
    return count;
}

void NotifyRecorder::Clear()
{
    entries.clear();
    messages.clear();
}

namespace {

struct EventLogDelegate : SkinUI::CDelegateBase
{
    explicit EventLogDelegate(EventLog* log) : CDelegateBase(log, "log", 3), m_log(log) {}
    // Each copy points at the same log, so every copy records into it; the log must outlive the
    // control's events.
    CDelegateBase* Copy() const override { return new EventLogDelegate(*this); }
    bool Invoke(void* param) override
    {
        const SkinUI::UIEvent* event = static_cast<const SkinUI::UIEvent*>(param);
        m_log->types.push_back(event->type);
        m_log->events.push_back(*event);
        // Returns true for every event after recording it.
        return true;
    }
    EventLog* m_log;
};

}  // namespace

void EventLog::Attach(SkinUI::CControlUI* control)
{
    control->OnEvent += EventLogDelegate(this);
}

bool EventLog::Saw(SkinUI::UIEventType type) const
{
    return Count(type) > 0;
}

int EventLog::Count(SkinUI::UIEventType type) const
{
    int count = 0;
    for (SkinUI::UIEventType seen : types) {
        if (seen == type)
            ++count;
    }
    return count;
}

void EventLog::Clear()
{
    types.clear();
    events.clear();
}

}  // namespace SkinTest
