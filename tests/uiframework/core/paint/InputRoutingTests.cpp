/*
 * Tests how the paint manager routes mouse and keyboard messages to controls. The Fixture puts two
 * controls, a and b, side by side under a recording root, and each control has its own EventLog.
 * Most tests send window messages through TestWindow, then check which events each log saw along
 * with the manager's hover, click, focus and capture state. Further cases cover WM_SETCURSOR, an
 * unbound manager, DPI-scaled track sizes, tooltips and negative mouse points.
 */
#include <doctest/doctest.h>

#include "PaintTestTree.h"

#include <algorithm>

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

namespace {

// a spans (10,10)-(60,60) and b spans (100,10)-(150,60). So (20,20) lies in a, (110,20) lies in b,
// and (80,100) lies in neither and falls to the root.
struct Fixture
{
    Fixture()
    {
        // The recording root keeps the types of events that reach it, which the context-menu test
        // counts.
        root = new RecordingContainerUI;
        a = Place(root, new CControlUI, L"a", 10, 10, 60, 60);
        b = Place(root, new CControlUI, L"b", 100, 10, 150, 60);
        logA.Attach(a);
        logB.Attach(b);
        window.Attach(root);
    }

    TestWindow window;
    RecordingContainerUI* root;
    CControlUI* a;
    CControlUI* b;
    EventLog logA;
    EventLog logB;
};

}  // namespace

TEST_CASE("hover follows the pointer: leave the old control, enter the new one")
{
    Fixture f;
    f.window.MouseMove(20, 20);
    CHECK(f.window.Manager().GetHover() == f.a);
    CHECK(f.logA.Saw(UIEventType::MouseEnter));
    CHECK(f.logA.Saw(UIEventType::MouseMove));

    f.window.MouseMove(110, 20);
    CHECK(f.window.Manager().GetHover() == f.b);
    CHECK(f.logA.Count(UIEventType::MouseLeave) == 1);
    CHECK(f.logB.Count(UIEventType::MouseEnter) == 1);

    // The pointer leaves b for empty space, so the hover goes to the root and b gets exactly one
    // leave.
    f.window.MouseMove(80, 100);
    CHECK(f.window.Manager().GetHover() == f.root);
    CHECK(f.logB.Count(UIEventType::MouseLeave) == 1);
}

TEST_CASE("the pressed control keeps the mouse until the button goes up")
{
    Fixture f;
    f.window.MouseMove(20, 20);
    // Pressing makes a the clicked and focused control and captures the mouse to the window.
    f.window.LeftDown(20, 20);
    CHECK(f.window.Manager().GetClick() == f.a);
    CHECK(f.window.Manager().GetFocus() == f.a);
    CHECK(GetCapture() == f.window.Handle());

    f.logA.Clear();
    // The pointer is over b with the button held, yet the move goes only to the pressed control.
    f.window.MouseMove(110, 20, MK_LBUTTON);
    CHECK(f.logA.Count(UIEventType::MouseMove) == 1);
    CHECK_FALSE(f.logB.Saw(UIEventType::MouseMove));

    // The release over b still goes to a, then the press and the capture end.
    f.window.LeftUp(110, 20);
    CHECK(f.logA.Count(UIEventType::ButtonUp) == 1);
    CHECK_FALSE(f.logB.Saw(UIEventType::ButtonUp));
    CHECK(f.window.Manager().GetClick() == NULL);
    CHECK(GetCapture() != f.window.Handle());
}

TEST_CASE("mouse buttons reach the control under the pointer")
{
    struct Case
    {
        const char* name;
        void (*act)(TestWindow&);
        UIEventType expected;
    };
    const Case cases[] = {
        {"double click", [](TestWindow& w) { w.DoubleClick(20, 20); }, UIEventType::DoubleClick},
        {"right down", [](TestWindow& w) { w.RightDown(20, 20); }, UIEventType::RButtonDown},
        {"right up", [](TestWindow& w) { w.RightUp(20, 20); }, UIEventType::RButtonUp},
        {"middle down", [](TestWindow& w) { w.MiddleDown(20, 20); }, UIEventType::MButtonDown},
        {"middle up", [](TestWindow& w) { w.MiddleUp(20, 20); }, UIEventType::MButtonUp},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps each log to one action, so an empty b log shows nothing
        // went astray.
        Fixture f;
        c.act(f.window);
        CHECK_MESSAGE(f.logA.Saw(c.expected), c.name);
        CHECK_MESSAGE(f.logB.types.empty(), c.name);
    }
}

TEST_CASE("the middle button leaves no control pressed")
{
    Fixture f;
    f.window.MiddleDown(20, 20);
    // The middle button marks a as pressed while it is down.
    CHECK(f.window.Manager().GetClick() == f.a);
    f.window.MiddleUp(20, 20);
    CHECK(f.window.Manager().GetClick() == NULL);
}

TEST_CASE("wheel direction: towards the user scrolls down")
{
    struct Case
    {
        int delta;
        WPARAM expected;
    };
    // Only the sign matters: -120 and -1 both give 1 (down), and 120 and 1 both give 0 (up).
    const Case cases[] = {{-120, 1}, {120, 0}, {-1, 1}, {1, 0}};
    for (const Case& c : cases) {
        Fixture f;
        f.window.Wheel(20, 20, c.delta);
        REQUIRE(f.logA.Saw(UIEventType::ScrollWheel));
        for (const UIEvent& event : f.logA.events) {
            if (event.type == UIEventType::ScrollWheel)
                CHECK(event.wParam == c.expected);
        }
        // A wheel message also moves the hover to the control under the point.
        CHECK(f.window.Manager().GetHover() == f.a);
    }
}

TEST_CASE("a context menu goes to the right-clicked control, then up to its parent")
{
    Fixture f;
    f.window.RightDown(20, 20);
    // The root's record is cleared so that only the menu's own arrival counts.
    f.root->received.clear();
    // The system turns the unhandled button-up into WM_CONTEXTMENU (wParam: the window).
    f.window.WithKeyHeld(VK_SHIFT, [&] { f.window.RightUp(20, 20); });
    REQUIRE(f.logA.Saw(UIEventType::ContextMenu));
    UIEvent menu = {};
    for (const UIEvent& event : f.logA.events) {
        if (event.type == UIEventType::ContextMenu)
            menu = event;
    }
    // lParam carries a pointer to the control that was right-clicked.
    CHECK(menu.lParam == reinterpret_cast<LPARAM>(f.a));
    CHECK((menu.keyState & kModifierShift) != 0);
    // The menu point is in client coordinates, where the button went up.
    CHECK(menu.mousePos.x == 20);
    CHECK(menu.mousePos.y == 20);
    // Menu notification off: the parent's handler sees the event.
    CHECK(std::count(f.root->received.begin(), f.root->received.end(), UIEventType::ContextMenu) == 1);
    CHECK(f.window.Manager().GetClick() == NULL);

    NotifyRecorder recorder(f.window.Manager());
    // With menu notification on, a "menu" notification goes out instead and the parent sees no
    // event.
    f.a->SetMenuNotifyEnabled(true);
    f.root->received.clear();
    f.window.RightDown(20, 20);
    f.window.RightUp(20, 20);
    CHECK(recorder.Count(L"menu") == 1);
    CHECK(std::count(f.root->received.begin(), f.root->received.end(), UIEventType::ContextMenu) == 0);

    // Without a pressed control the message only moves the last mouse point.
    const POINT screen = f.window.ToScreen(110, 30);
    f.window.Send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.window.Handle()), MAKELPARAM(screen.x, screen.y));
    CHECK(f.window.Manager().GetLastMousePos().x == 110);
    CHECK_FALSE(f.logB.Saw(UIEventType::ContextMenu));
}

TEST_CASE("keys go to the focused control; key up to the one that saw key down")
{
    Fixture f;
    f.a->SetFocus();
    f.window.KeyDown(VK_F5);
    f.window.Char(L'q');
    f.b->SetFocus();
    // b has the focus by now, yet the key up goes to a, which saw the key down.
    f.window.KeyUp(VK_F5);
    CHECK(f.logA.Count(UIEventType::KeyDown) == 1);
    CHECK(f.logA.Count(UIEventType::Char) == 1);
    CHECK(f.logA.Count(UIEventType::KeyUp) == 1);
    CHECK_FALSE(f.logB.Saw(UIEventType::KeyUp));
    CHECK(f.logA.events[f.logA.events.size() - 1].key == VK_F5);
}

TEST_CASE("closing the window with nothing hovered or pressed is quiet; with both it releases them")
{
    {
        Fixture f;
        f.window.Send(WM_CLOSE);
        // With nothing hovered or pressed, closing sends a no event at all.
        CHECK(f.logA.types.empty());
    }
    Fixture f;
    f.window.MouseMove(20, 20);
    f.window.LeftDown(20, 20);
    f.logA.Clear();
    f.window.Send(WM_CLOSE);
    // Closing releases the hover with one leave and the press with one button up.
    CHECK(f.logA.Count(UIEventType::MouseLeave) == 1);
    CHECK(f.logA.Count(UIEventType::ButtonUp) == 1);
    // The release is a cancel: it lands outside the pressed control, so nothing clicks.
    for (const UIEvent& event : f.logA.events) {
        const RECT place = f.a->GetPos();
        if (event.type == UIEventType::ButtonUp)
            CHECK_FALSE(PtInRect(&place, event.mousePos));
    }
    CHECK(f.window.Manager().GetHover() == NULL);
    CHECK(f.window.Manager().GetClick() == NULL);
    // The close clears the focus too, and gives up the capture.
    CHECK(f.window.Manager().GetFocus() == NULL);
    CHECK(GetCapture() != f.window.Handle());
}

TEST_CASE("a lost capture leaves no control pressed")
{
    Fixture f;
    f.window.LeftDown(20, 20);
    REQUIRE(f.window.Manager().GetClick() == f.a);
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    // Another window taking the capture makes the manager drop the pressed control straight away,
    // before any pumping.
    SetCapture(other);
    CHECK(f.window.Manager().GetClick() == NULL);
    CHECK_FALSE(f.window.Manager().IsMouseCaptured());
    ReleaseCapture();
    DestroyWindow(other);
    f.logA.Clear();
    f.window.MouseMove(110, 20, MK_LBUTTON);
    // Later moves with the button flag are no longer routed to a.
    CHECK_FALSE(f.logA.Saw(UIEventType::MouseMove));
}

TEST_CASE("leaving the window ends the hover even after a hover message")
{
    Fixture f;
    f.window.MouseMove(20, 20);
    // A hover message in between does not stop the later leave from ending the hover.
    f.window.Hover(20, 20);
    CHECK(f.logA.Saw(UIEventType::MouseHover));
    f.window.Leave();
    CHECK(f.logA.Count(UIEventType::MouseLeave) == 1);
    CHECK(f.window.Manager().GetHover() == NULL);
}

TEST_CASE("the cursor message is taken only by controls that want it")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CursorUI* wants = Place(root, new CursorUI, L"wants", 10, 10, 60, 60);
    Place(root, new CControlUI, L"plain", 100, 10, 150, 60);
    wants->SetCursor(32649);
    EventLog log;
    log.Attach(wants);
    window.Attach(root);

    struct Case
    {
        int x;
        bool handled;
    };
    // x 20 lies in the control that sets a cursor, and x 110 lies in a plain one.
    const Case cases[] = {{20, true}, {110, false}};
    // The pointer stays where it is (other test programs share the display): the window
    // moves so that the point tested lies under it. On a loaded display a pointer move of
    // another program's can still land late, between the placing and the manager's reading;
    // the answer counts only when the pointer stood still over the call.
    for (const Case& c : cases) {
        CAPTURE(c.x);
        bool stood = false;
        for (int attempt = 0; attempt < 20 && !stood; ++attempt) {
            POINT cursor;
            GetCursorPos(&cursor);
            RECT frame;
            GetWindowRect(window.Handle(), &frame);
            const POINT at = window.ToScreen(c.x, 20);
            // The window is shifted by cursor minus target point. For example, with the cursor at
            // (500,400) and the target at (300,250), it moves right 200 and down 150.
            SetWindowPos(window.Handle(), NULL, frame.left + cursor.x - at.x, frame.top + cursor.y - at.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The count before the call isolates the SetCursor events caused by this one call.
            const int seen = log.Count(UIEventType::SetCursor);
            LRESULT result = 0;
            const bool handled = window.Manager().HandleWindowMessage(
                WM_SETCURSOR, reinterpret_cast<WPARAM>(window.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), result);
            POINT after;
            GetCursorPos(&after);
            // The answer is trusted only if the pointer did not move during the call; otherwise
            // the loop tries again.
            stood = after.x == cursor.x && after.y == cursor.y;
            if (stood) {
                CHECK(handled == c.handled);
                CHECK(log.Count(UIEventType::SetCursor) - seen == (c.handled ? 1 : 0));
            }
        }
        CHECK_MESSAGE(stood, "the pointer moved during each of 20 tries");
    }
    LRESULT result = 0;
    // A hit outside the client area, here the caption, is never handled.
    CHECK_FALSE(window.Manager().HandleWindowMessage(WM_SETCURSOR, 0, MAKELPARAM(HTCAPTION, 0), result));
}

TEST_CASE("a message before the window is bound is left alone")
{
    // A manager that was never bound to a window returns false for both messages.
    CPaintManagerUI manager;
    MINMAXINFO info = {};
    LRESULT result = 0;
    CHECK_FALSE(manager.HandleWindowMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), result));
    CHECK_FALSE(manager.HandleWindowMessage(WM_PAINT, 0, 0, result));
}

TEST_CASE("minimum and maximum track sizes are scaled when the window asks")
{
    TestWindow window;
    window.Manager().SetMinTrackSize(100, 50);
    window.Manager().SetMaxTrackSize(400, 0);
    // 144 is 1.5 times 96, so 100 becomes 150, 50 becomes 75, and 400 becomes 600.
    window.Manager().GetDPIScaler()->SetDPI(144);
    MINMAXINFO info = {};
    info.ptMaxTrackSize.y = 777;
    window.Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    CHECK(info.ptMinTrackSize.x == 150);
    CHECK(info.ptMinTrackSize.y == 75);
    CHECK(info.ptMaxTrackSize.x == 600);
    CHECK(info.ptMaxSize.x == 600);
    // A maximum height of 0 leaves the window's own 777 untouched.
    CHECK(info.ptMaxTrackSize.y == 777);

    window.Manager().SetSizeBox(CUIRect(4, 4, 4, 4));
    window.Manager().SetCaptionRect(CUIRect(0, 0, 0, -1));
    window.Manager().SetRoundCorner(6, 6);
    // The size box 4 scales to 6, the caption bottom of -1 reads back as -1, and the corner 6
    // scales to 9.
    CHECK(window.Manager().GetSizeBox().left == 6);
    CHECK(window.Manager().GetCaptionRect().bottom == -1);
    CHECK(window.Manager().GetRoundCorner().cx == 9);
}

TEST_CASE("hovering shows a tooltip only for controls that have one, each with its own width")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    Place(root, new CControlUI, L"silent", 10, 10, 60, 60);
    CControlUI* wide = Place(root, Make(new CControlUI, L"tooltip=\"wide one\""), L"wide", 100, 10, 150, 60);
    CControlUI* narrow = Place(root, Make(new CControlUI, L"tooltip=\"narrow one\""), L"narrow", 100, 80, 150, 120);
    wide->SetToolTipWidth(500);
    narrow->SetToolTipWidth(120);
    window.Attach(root);
    CPaintManagerUI& manager = window.Manager();

    window.MouseMove(20, 20);
    window.Hover(20, 20);
    // A control with no tooltip text opens no tooltip window.
    CHECK(manager.GetToolTipWindow() == NULL);

    window.MouseMove(110, 20);
    window.Hover(110, 20);
    REQUIRE(manager.GetToolTipWindow() != NULL);
    // The tooltip's maximum width follows the hovered control: 500 here, then 120 after moving
    // onto narrow.
    CHECK(SendMessageW(manager.GetToolTipWindow(), TTM_GETMAXTIPWIDTH, 0, 0) == 500);
    window.MouseMove(110, 90);
    window.Hover(110, 90);
    CHECK(SendMessageW(manager.GetToolTipWindow(), TTM_GETMAXTIPWIDTH, 0, 0) == 120);

    // Hiding the hovered control hides its tooltip.
    narrow->SetVisible(false);
    CHECK_FALSE(IsWindowVisible(manager.GetToolTipWindow()));
}

TEST_CASE("mouse points left or above the window stay negative")
{
    Fixture f;
    f.window.LeftDown(20, 20);
    f.logA.Clear();
    // Captured moves outside the window keep negative client coordinates rather than wrapping to
    // large values.
    f.window.MouseMove(-5, -7, MK_LBUTTON);
    REQUIRE(f.logA.Saw(UIEventType::MouseMove));
    CHECK(f.logA.events.back().mousePos.x == -5);
    CHECK(f.logA.events.back().mousePos.y == -7);
    // The manager's last mouse point keeps the negative value as well.
    CHECK(f.window.Manager().GetLastMousePos().y == -7);
    f.window.LeftUp(-5, -7);
    CHECK(f.logA.events.back().type == UIEventType::ButtonUp);
    // The button up outside the window also keeps its negative x.
    CHECK(f.logA.events.back().mousePos.x == -5);
}
