// The skinned window base on real windows: the skin built on create, hit testing over the
// caption, edges and controls, the rounded region, the system buttons, the modal loop,
// notification routing, the default keys, tray icons after a shell restart and skins that
// cannot be built.
#include <doctest/doctest.h>

#include "TrayIcon.h"
#include "TestPump.h"
#include "WindowImplBase.h"
#include "WindowSkinSupport.h"

#include <string>
#include <vector>

using namespace SkinUI;
using namespace WindowTest;

namespace {

// A 300 by 200 skin with 4-pixel sizing edges, a caption over the top 40 pixels, a minimum size of
// 150 by 100 and rounded corners. In the bar only the label has no width, so it takes what the
// fixed widths leave. With restorebtn hidden, x 180 falls on titletext and x 225 on okbtn, and the
// hit-test cases rely on both.
const wchar_t kFrameSkin[] = LR"(<Window size="300,200" sizebox="4,4,4,4" caption="0,0,0,40" mininfo="150,100"
        roundcorner="10,10">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="bar" height="40">
      <Label name="title" />
      <Control name="titletext" width="60" />
      <FakeButton name="okbtn" width="40" />
      <FakeButton name="maxbtn" width="20" />
      <FakeButton name="restorebtn" width="20" visible="false" />
      <FakeButton name="closebtn" width="20" />
    </HorizontalLayout>
    <Control name="body" />
  </VerticalLayout>
</Window>
)";

class SkinWindow : public WindowImplBase
{
public:
    // The skin is either a file name in the current skin folder or, as most tests pass it, the
    // markup itself; GetSkinFile hands back whichever was given.
    explicit SkinWindow(const std::wstring& skin) : m_skin(skin) {}

    const wchar_t* GetWindowClassName() const override { return L"WindowImplBaseTests"; }
    CUIString GetSkinFile() override { return CUIString(m_skin.c_str()); }
    CControlUI* CreateControl(const wchar_t* className) override
    {
        // FakeButton, Probe and Picky come from the shared test factory; any other unknown element
        // name gives NULL.
        return RecordingCallback::MakeTestControl(className);
    }
    // The create test expects this to be called once, and the skins that fail expect it never to
    // be called.
    void InitWindow() override { ++initCalls; }
    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled) override
    {
        keysDown.push_back(static_cast<UINT>(wParam));
        // Each key is logged, and handled is left false so the base class's own handling still
        // runs.
        handled = false;
        return 0;
    }
    // Reached only through the message map below, for clicks whose sender is named okbtn.
    void OnOk(NotifyMessage&) { ++okClicks; }

    // A captioned window is a managed one for Wine's X11 driver, which waits up to two
    // seconds for it to go away: only the test of the caption's removal pays for that.
    HWND Open(DWORD style = WS_POPUP)
    {
        // The tool-window style keeps the window off the taskbar. The 50 by 50 size is replaced by
        // the skin's size during create, as the first test checks.
        const HWND window = Create(NULL, L"skinned", style, WS_EX_TOOLWINDOW, 30, 30, 50, 50);
        if (window != NULL) {
            ::ShowWindow(window, SW_SHOWNOACTIVATE);
            UpdateWindow(window);
        }
        return window;
    }

    // Takes client coordinates, as the cases are written, and converts them to screen coordinates
    // because WM_NCHITTEST carries screen coordinates in lParam.
    LRESULT HitTest(int clientX, int clientY)
    {
        POINT point = {clientX, clientY};
        ClientToScreen(m_hWnd, &point);
        return SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    }

    CControlUI* Find(const wchar_t* name) { return m_pm.FindControlByName(name); }

    int initCalls = 0;
    int okClicks = 0;
    std::vector<UINT> keysDown;

    SKINUI_DECLARE_MESSAGE_MAP()

private:
    std::wstring m_skin;
};

// Only the okbtn click entry is added here; every other notification falls through to
// WindowImplBase's own map.
SKINUI_BEGIN_MESSAGE_MAP(SkinWindow, WindowImplBase)
SKINUI_ON_NOTIFY(L"click", L"okbtn", &SkinWindow::OnOk)
SKINUI_END_MESSAGE_MAP()

// A pump serving one virtual window's clicks.
class PanelPump : public CNotifyPump
{
public:
    void OnPanelClick(NotifyMessage&) { ++clicks; }
    int clicks = 0;
    SKINUI_DECLARE_MESSAGE_MAP()
};

// This entry names no control; the panel message in the routing test carries no sender either.
SKINUI_BEGIN_MESSAGE_MAP(PanelPump, CNotifyPump)
SKINUI_ON_NOTIFY(L"click", L"", &PanelPump::OnPanelClick)
SKINUI_END_MESSAGE_MAP()

void Pump()
{
    // Pumps with the helper's default options, unlike the plain pump used for windows without a
    // paint manager.
    SkinTest::PumpUntilIdle();
}

// The handler passed to WindowImplBase::SetSkinFailureHandler. It keeps each failing skin name and
// its reason in call order, in function-local statics that a plain function pointer can reach.
struct SkinFailure
{
    static std::vector<std::wstring>& Files()
    {
        static std::vector<std::wstring> files;
        return files;
    }
    static std::vector<std::wstring>& Reasons()
    {
        static std::vector<std::wstring> reasons;
        return reasons;
    }
    static void Record(const wchar_t* skinFile, const wchar_t* reason)
    {
        Files().push_back(skinFile);
        // A null reason is stored as an empty string, which the failure test then rejects.
        Reasons().push_back(reason != NULL ? reason : L"");
    }
};

}  // namespace

TEST_CASE("a window builds its skin on create and takes the skin's size")
{
    SkinFolder folder(L"impl_size");
    folder.Write(L"frame.xml", kFrameSkin);
    SkinWindow window(L"frame.xml");
    // The caption style is asked for so the test can see the base class remove it.
    REQUIRE(window.Open(WS_POPUP | WS_CAPTION | WS_SYSMENU) != NULL);
    CHECK(window.initCalls == 1);
    RECT rect;
    GetWindowRect(window.GetHWND(), &rect);
    // Create was given 50 by 50; the 300 by 200 comes from the skin's size attribute.
    CHECK(rect.right - rect.left == 300);
    CHECK(rect.bottom - rect.top == 200);
    // The caption style is gone and the client area is the whole window.
    CHECK((GetWindowLongPtrW(window.GetHWND(), GWL_STYLE) & WS_CAPTION) == 0);
    RECT client;
    GetClientRect(window.GetHWND(), &client);
    CHECK(client.right == 300);
    CHECK(client.bottom == 200);
    CHECK(window.Find(L"body") != NULL);
    CHECK(window.GetPaintManager().GetRoot() == window.Find(L"root"));
    DestroyWindow(window.GetHWND());
    // Destroying the window clears the object's handle.
    CHECK(window.GetHWND() == NULL);
}

TEST_CASE("hit testing: sizing edges, the caption over static controls, and controls that take clicks")
{
    SkinWindow window(kFrameSkin);
    REQUIRE(window.Open() != NULL);
    struct Case
    {
        int x;
        int y;
        LRESULT expected;
    };
    // The edges are 4 pixels wide, so x 1 and x 298 of the 300-pixel window lie on the left and
    // right edges. At (4, 20) the point is already past the edge and inside the 40-pixel caption.
    const Case cases[] = {
        {1, 1, HTTOPLEFT},    {150, 1, HTTOP},        {298, 1, HTTOPRIGHT}, {1, 100, HTLEFT},
        {298, 100, HTRIGHT},  {1, 198, HTBOTTOMLEFT}, {150, 198, HTBOTTOM}, {298, 198, HTBOTTOMRIGHT},
        {50, 20, HTCAPTION},   // over a label inside a horizontal layout
        {180, 20, HTCAPTION},  // over a plain control
        {225, 20, HTCLIENT},   // over a button
        {150, 100, HTCLIENT},  // below the caption
        {4, 20, HTCAPTION},    // just inside the size box
    };
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        CHECK(window.HitTest(c.x, c.y) == c.expected);
    }
    DestroyWindow(window.GetHWND());
}

TEST_CASE("a caption to the client bottom and no size box")
{
    SkinFolder folder(L"impl_hit_whole");
    // A caption bottom of -1 stretches the caption to the client bottom. With no sizebox there are
    // no sizing edges, so even (0, 0) is caption.
    folder.Write(L"whole.xml", LR"(<Window size="200,120" caption="0,0,0,-1">
      <VerticalLayout><Control name="top" height="60" /><FakeButton name="edit" /></VerticalLayout></Window>)");
    SkinWindow window(L"whole.xml");
    REQUIRE(window.Open() != NULL);
    CHECK(window.HitTest(0, 0) == HTCAPTION);
    CHECK(window.HitTest(199, 30) == HTCAPTION);
    CHECK(window.HitTest(100, 100) == HTCLIENT);  // over the button-like control
    // The button fills y 60 to 120, below the 60-pixel control, so even the bottom-left corner is
    // client.
    CHECK(window.HitTest(0, 119) == HTCLIENT);
    DestroyWindow(window.GetHWND());
}

TEST_CASE("the window region is a rounded rectangle one pixel larger than the window")
{
    {
        SkinWindow window(kFrameSkin);
        REQUIRE(window.Open() != NULL);
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        REQUIRE(GetWindowRgn(window.GetHWND(), region) != ERROR);
        // The 10-pixel round corners clip the window's corners, yet (150, 0) on the straight top
        // edge stays inside.
        CHECK_FALSE(PtInRegion(region, 0, 0));
        CHECK_FALSE(PtInRegion(region, 299, 199));
        CHECK(PtInRegion(region, 5, 5));
        CHECK(PtInRegion(region, 150, 0));
        DeleteObject(region);
        DestroyWindow(window.GetHWND());
    }
    // Without roundcorner a region is still set, and it covers every corner of the window.
    SkinWindow window(LR"(<Window size="120,80"><Control /></Window>)");
    REQUIRE(window.Open() != NULL);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    REQUIRE(GetWindowRgn(window.GetHWND(), region) != ERROR);
    CHECK(PtInRegion(region, 0, 0));
    CHECK(PtInRegion(region, 119, 79));
    RECT box;
    GetRgnBox(region, &box);
    CHECK(box.left == 0);
    CHECK(box.top == 0);
    CHECK(box.right >= 120);
    CHECK(box.bottom >= 80);
    DeleteObject(region);
    DestroyWindow(window.GetHWND());
}

TEST_CASE("the close button ends the modal loop with code 1")
{
    SkinWindow window(kFrameSkin);
    REQUIRE(window.Open() != NULL);
    // The last argument queues the click instead of delivering it at once. RunModal's loop
    // therefore handles it, and the close button's code is 1.
    window.GetPaintManager().RaiseNotify(window.Find(L"closebtn"), L"click", 0, 0, true);
    CHECK(window.RunModal() == 1);
    CHECK(window.GetHWND() == NULL);
}

TEST_CASE("maximising swaps the maximise and restore buttons and leaves the work area")
{
    SkinWindow window(kFrameSkin);
    REQUIRE(window.Open() != NULL);
    MINMAXINFO info = {};
    window.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The skin's mininfo becomes the minimum tracking size.
    CHECK(info.ptMinTrackSize.x == 150);
    CHECK(info.ptMinTrackSize.y == 100);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window.GetHWND(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    // The maximum size is the work area of the window's monitor, so a maximised window leaves the
    // rest of the screen, outside the work area, uncovered.
    CHECK(info.ptMaxSize.x == monitor.rcWork.right - monitor.rcWork.left);
    CHECK(info.ptMaxSize.y == monitor.rcWork.bottom - monitor.rcWork.top);
    CHECK(info.ptMaxTrackSize.x == info.ptMaxSize.x);

    window.GetPaintManager().RaiseNotify(window.Find(L"maxbtn"), L"click");
    // The base class maximises on the maxbtn click, then hides maxbtn and shows restorebtn;
    // restoring swaps them back.
    REQUIRE(IsZoomed(window.GetHWND()));
    CHECK_FALSE(window.Find(L"maxbtn")->IsVisible());
    CHECK(window.Find(L"restorebtn")->IsVisible());
    CHECK(window.HitTest(1, 1) != HTTOPLEFT);  // no sizing edges while maximised
    window.GetPaintManager().RaiseNotify(window.Find(L"restorebtn"), L"click");
    CHECK_FALSE(IsZoomed(window.GetHWND()));
    CHECK(window.Find(L"maxbtn")->IsVisible());
    CHECK_FALSE(window.Find(L"restorebtn")->IsVisible());
    DestroyWindow(window.GetHWND());
}

TEST_CASE("clicks go to the derived map's named entry, others to the base's system buttons")
{
    SkinWindow window(kFrameSkin);
    REQUIRE(window.Open() != NULL);
    CPaintManagerUI& manager = window.GetPaintManager();
    manager.RaiseNotify(window.Find(L"okbtn"), L"click");
    CHECK(window.okClicks == 1);
    // A click from a control that neither map serves changes nothing and leaves the window open.
    manager.RaiseNotify(window.Find(L"title"), L"click");
    CHECK(window.okClicks == 1);
    CHECK(IsWindow(window.GetHWND()));

    // A queued click whose sender is removed before delivery arrives without a sender.
    manager.RaiseNotify(window.Find(L"okbtn"), L"click", 0, 0, true);
    IContainerUI* bar = static_cast<IContainerUI*>(window.Find(L"bar")->GetInterface(L"IContainer"));
    REQUIRE(bar != NULL);
    // okbtn is removed before the pump delivers the queued click, so the click arrives without a
    // sender.
    bar->RemoveChild(window.Find(L"okbtn"));
    Pump();
    CHECK(window.okClicks == 1);
    CHECK(IsWindow(window.GetHWND()));

    // A virtual window's notifications go to its pump first.
    PanelPump panel;
    // The name is registered as "Panel" while the message names "PANEL", and the click still
    // reaches the panel, so the match ignores case.
    REQUIRE(window.AddVirtualWindow(L"Panel", &panel));
    NotifyMessage message;
    message.type = L"click";
    message.virtualWindow = L"PANEL";
    window.Notify(message);
    CHECK(panel.clicks == 1);
    message.type = L"itemselect";  // not served by the panel: the window's own maps
    window.Notify(message);
    CHECK(panel.clicks == 1);
    CHECK(window.RemoveVirtualWindow(L"Panel"));
    DestroyWindow(window.GetHWND());
}

TEST_CASE("Escape answers true in the pre-filter and still reaches the window")
{
    SkinWindow window(kFrameSkin);
    REQUIRE(window.Open() != NULL);
    bool handled = false;
    // For an Escape key-down the pre-filter answers TRUE but leaves handled false. Return gives
    // FALSE, and other keys or a WM_CHAR give 0.
    CHECK(window.FilterMessage(WM_KEYDOWN, VK_ESCAPE, 0, handled) == TRUE);
    CHECK_FALSE(handled);
    CHECK(window.FilterMessage(WM_KEYDOWN, VK_RETURN, 0, handled) == FALSE);
    CHECK(window.FilterMessage(WM_KEYDOWN, 'A', 0, handled) == 0);
    CHECK(window.FilterMessage(WM_CHAR, VK_ESCAPE, 0, handled) == 0);
    CHECK_FALSE(handled);

    window.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    // Posted and pumped, Escape arrives at OnKeyDown exactly once.
    REQUIRE(window.keysDown.size() == 1);
    CHECK(window.keysDown[0] == VK_ESCAPE);
    DestroyWindow(window.GetHWND());
}

TEST_CASE("a window puts its tray icon back when the shell announces a new notification area")
{
    // Static so that Record, a static member of a local struct, can reach it without any capture.
    static std::vector<DWORD> shellCalls;
    shellCalls.clear();
    struct Recorder
    {
        static BOOL WINAPI Record(DWORD message, PNOTIFYICONDATAW) { return shellCalls.push_back(message), TRUE; }
    };
    const CTrayIcon::ShellNotifyFunction previous = CTrayIcon::SetShellNotifyFunction(&Recorder::Record);
    SkinWindow window(LR"(<Window size="60,40"><Control /></Window>)");
    REQUIRE(window.Open() != NULL);
    {
        CTrayIcon icon;
        icon.CreateTrayIcon(window.GetHWND(), 107, L"tip");
        shellCalls.clear();
        // The base class passes TaskbarCreated on to the tray icons, which add this window's live
        // icon again.
        window.SendMessage(RegisterWindowMessageW(L"TaskbarCreated"));
        REQUIRE(shellCalls.size() == 1);
        CHECK(shellCalls[0] == NIM_ADD);
    }
    // The icon's destructor already sent the second call, a delete. With no icon of this window
    // left, the announcement adds nothing.
    window.SendMessage(RegisterWindowMessageW(L"TaskbarCreated"));
    CHECK(shellCalls.size() == 2);  // only the delete of the destroyed icon
    CHECK(shellCalls[1] == NIM_DELETE);
    CTrayIcon::SetShellNotifyFunction(previous);
    DestroyWindow(window.GetHWND());
}

TEST_CASE("a skin that cannot be built reports the file and leaves no window")
{
    SkinFolder folder(L"impl_broken");
    // The VerticalLayout is never closed, so the markup does not parse.
    folder.Write(L"bad.xml", LR"(<Window><VerticalLayout></Window>)");
    const WindowImplBase::SkinFailureHandler previous = WindowImplBase::SetSkinFailureHandler(&SkinFailure::Record);
    SkinFailure::Files().clear();
    SkinFailure::Reasons().clear();
    // Three ways to fail: markup that does not parse, a file missing from the folder, and inline
    // markup that declares an image but holds no control.
    const wchar_t* const skins[] = {L"bad.xml", L"nothere.xml", LR"(<Window><Image name="x.png" /></Window>)"};
    for (const wchar_t* skin : skins) {
        SkinWindow window(skin);
        // Open returns NULL, no handle is kept, and InitWindow is never reached.
        CHECK(window.Open() == NULL);
        CHECK(window.GetHWND() == NULL);
        CHECK(window.initCalls == 0);
    }
    REQUIRE(SkinFailure::Files().size() == 3);
    CHECK(SkinFailure::Files()[0] == L"bad.xml");
    CHECK(SkinFailure::Files()[1] == L"nothere.xml");
    // Each with its reason; a skin of declarations only names the element that holds no control.
    for (const std::wstring& reason : SkinFailure::Reasons())
        CHECK_FALSE(reason.empty());
    CHECK(SkinFailure::Reasons()[2].find(L"<Window>") != std::wstring::npos);
    // The earlier handler is put back so other tests keep their own.
    WindowImplBase::SetSkinFailureHandler(previous);
}

TEST_CASE("the process is DPI-aware before the first window and the call is made once")
{
    const bool first = WindowImplBase::EnableProcessDpiAwareness();
    // A second call gives the same answer as the first.
    CHECK(WindowImplBase::EnableProcessDpiAwareness() == first);
    CHECK(IsProcessDPIAware());
    SkinWindow window(LR"(<Window size="60,40"><Control /></Window>)");
    REQUIRE(window.Open() != NULL);
    CHECK(window.GetPaintManager().GetDPIScaler()->GetAwareness() == CDPIScaler::kPerMonitorAware);
    // wParam carries 144 dpi in both words; 144 over the 96 baseline is 1.5, a scale of 150.
    window.SendMessage(0x02E0, MAKEWPARAM(144, 144), 0);  // WM_DPICHANGED
    CHECK(window.GetPaintManager().GetDPIScaler()->GetScale() == 150);
    DestroyWindow(window.GetHWND());
}

namespace {

// A window object made with new that deletes itself at its final message, as program
// windows do; its shadow goes with it while the frame's last message is still running.
class SelfDeletingWindow : public SkinWindow
{
public:
    SelfDeletingWindow(const std::wstring& skin, bool* deleted) : SkinWindow(skin), m_deleted(deleted) {}
    ~SelfDeletingWindow() override { *m_deleted = true; }
    void OnFinalMessage(HWND window) override
    {
        // The base handling runs first while the object is still whole; deleting must be the last
        // thing done.
        SkinWindow::OnFinalMessage(window);
        delete this;
    }

private:
    bool* m_deleted;
};

}  // namespace

TEST_CASE("a window with a shadow may delete itself at its final message")
{
    bool deleted = false;
    // Must be made with new, since its final message deletes it.
    SelfDeletingWindow* window = new SelfDeletingWindow(
        LR"(<Window size="120,80" showshadow="true" shadowsize="6" roundcorner="8,8"><Control /></Window>)", &deleted);
    const HWND frame = window->Open();
    REQUIRE(frame != NULL);
    const HWND shadow = window->GetPaintManager().GetShadow()->GetShadowWindow();
    REQUIRE(shadow != NULL);
    CHECK(IsWindowVisible(shadow));
    // Destroying the frame runs the final message, which deletes the object. The shadow window is
    // gone once DestroyWindow returns.
    DestroyWindow(frame);
    CHECK(deleted);
    CHECK_FALSE(IsWindow(frame));
    CHECK_FALSE(IsWindow(shadow));
}

TEST_CASE("a resize reaches both the frame's region and the manager's layout")
{
    SkinWindow window(kFrameSkin);
    REQUIRE(window.Open() != NULL);
    // The window grows from 300 by 200 to 400 by 260. The region is rebuilt for the new size:
    // (390, 130) is inside, and the new corner (399, 259) is clipped.
    SetWindowPos(window.GetHWND(), NULL, 0, 0, 400, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(window.GetHWND());
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    REQUIRE(GetWindowRgn(window.GetHWND(), region) != ERROR);
    CHECK(PtInRegion(region, 390, 130));
    CHECK_FALSE(PtInRegion(region, 399, 259));
    DeleteObject(region);
    // The manager lays the root out again to the new client size.
    const RECT root = window.Find(L"root")->GetPos();
    CHECK(root.right == 400);
    CHECK(root.bottom == 260);
    DestroyWindow(window.GetHWND());
}

TEST_CASE("a window's skin read from a zip made at test time, with an included part")
{
    SkinFolder folder(L"impl_zip");
    // The zip stores its entries with forward slashes, while the Include names the part with a
    // backslash, and the part is still found. A count of 2 includes the part twice, giving root
    // two children.
    folder.UseZip(L"skin.zip",
                  {{"main.xml", LR"(<Window size="180,90" caption="0,0,0,-1"><VerticalLayout name="root">)"
                                LR"(<Include source="parts\row.xml" count="2" /></VerticalLayout></Window>)"},
                   {"parts/row.xml", LR"(<Row><Label name="row" height="20" /></Row>)"}});
    SkinWindow window(L"main.xml");
    REQUIRE(window.Open() != NULL);
    CControlUI* root = window.Find(L"root");
    REQUIRE(root != NULL);
    CHECK(ChildCount(root) == 2);
    // Each included Row adds its Label directly, so child 1 is a LabelUI.
    CHECK(std::wstring(ChildAt(root, 1)->GetClass()) == L"LabelUI");
    // With a caption bottom of -1, a point over a label is caption.
    CHECK(window.HitTest(90, 10) == HTCAPTION);
    RECT rect;
    GetWindowRect(window.GetHWND(), &rect);
    CHECK(rect.right - rect.left == 180);
    DestroyWindow(window.GetHWND());
}
