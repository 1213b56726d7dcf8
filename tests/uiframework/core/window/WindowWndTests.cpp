// Native window base: class and superclass registration, subclassing, the final message,
// showing, closing, centring and the modal loop, on real windows.
#include <doctest/doctest.h>

#include "PaintManagerUI.h"
#include "TestPump.h"
#include "WindowWnd.h"

#include <string>
#include <vector>

using namespace SkinUI;

namespace {

// Answered with 1234 so the test can tell it reached the object. kProbeMessage + 1 is posted in
// the modal test to sample the owner's state inside the loop.
const UINT kProbeMessage = WM_APP + 17;

// Logs every message it receives and what it sees at the final message. A superclass name makes
// Create base the window class on an existing class.
class RecordingWindow : public CWindowWnd
{
public:
    explicit RecordingWindow(const wchar_t* superClass = NULL, const wchar_t* className = L"WindowTestsPlain")
        : m_superClass(superClass), m_className(className)
    {
        CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
    }

    const wchar_t* GetWindowClassName() const override { return m_className; }
    const wchar_t* GetSuperClassName() const override { return m_superClass; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is logged before any branch, so even the ones answered here appear in the
        // log.
        messages.push_back(message);
        if (message == kProbeMessage)
            return 1234;
        if (message == WM_CLOSE)
            closeCodes.push_back(static_cast<UINT>(wParam));
        // It is posted before RunModal, so this branch runs inside the loop and records whether
        // the owner was disabled at that moment.
        if (message == kProbeMessage + 1 && owner != NULL)
            ownerEnabledDuringLoop = IsWindowEnabled(owner) != FALSE;
        return CWindowWnd::HandleMessage(message, wParam, lParam);
    }

    // windowDuringFinal shows whether the object's handle is already cleared when this runs. With
    // deleteFlag set the object deletes itself, so nothing after that point may touch a member.
    void OnFinalMessage(HWND window) override
    {
        ++finalMessages;
        finalWindow = window;
        windowDuringFinal = m_hWnd;
        if (deleteFlag != NULL) {
            *deleteFlag = true;
            delete this;
        }
    }

    bool Saw(UINT message) const
    {
        for (UINT seen : messages)
            if (seen == message)
                return true;
        return false;
    }

    std::vector<UINT> messages;
    std::vector<UINT> closeCodes;
    int finalMessages = 0;
    HWND finalWindow = NULL;
    // It starts non-null, so a NULL read afterwards shows that the final message wrote it.
    HWND windowDuringFinal = reinterpret_cast<HWND>(1);
    bool* deleteFlag = NULL;
    HWND owner = NULL;
    bool ownerEnabledDuringLoop = true;

private:
    const wchar_t* m_superClass;
    const wchar_t* m_className;
};

// Dispatches the waiting messages with pre-translation turned off.
void PumpPending()
{
    SkinTest::PumpOptions plain;
    plain.preTranslate = false;
    SkinTest::PumpUntilIdle(plain);
}

RECT WorkAreaAt(POINT point)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    // Falls back to the nearest monitor, so a point off every screen still gives a work area.
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

}  // namespace

TEST_CASE("a window of its own class routes messages to the object and ends with one final message")
{
    RecordingWindow window;
    const HWND hwnd = window.Create(NULL, L"plain", WS_POPUP, 0, 10, 10, 120, 80);
    REQUIRE(hwnd != NULL);
    CHECK(window.GetHWND() == hwnd);
    CHECK(window.Saw(WM_NCCREATE));
    CHECK(window.Saw(WM_CREATE));
    CHECK(window.SendMessage(kProbeMessage) == 1234);

    // A second object of the same class registers again without failing.
    RecordingWindow second;
    REQUIRE(second.Create(NULL, L"second", WS_POPUP, 0, 0, 0, 10, 10) != NULL);
    DestroyWindow(second.GetHWND());

    DestroyWindow(hwnd);
    CHECK(window.finalMessages == 1);
    CHECK(window.finalWindow == hwnd);
    // The handle is already NULL while the final message runs.
    CHECK(window.windowDuringFinal == NULL);
    CHECK(window.GetHWND() == NULL);
    CHECK(GetWindowLongPtrW(hwnd, GWLP_USERDATA) == 0);
}

namespace {

// Ends a window of the class WindowTestsEndsShown as the system first shows it.
LRESULT CALLBACK DestroyWhenShown(int code, WPARAM wParam, LPARAM lParam)
{
    // WH_CALLWNDPROC sees WM_SHOWWINDOW before the window procedure does. WS_VISIBLE makes
    // CreateWindowEx send the first show after WM_CREATE, so the window is destroyed while Create
    // is still running.
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    wchar_t className[32] = {0};
    if (code == HC_ACTION && call->message == WM_SHOWWINDOW && call->wParam != FALSE &&
        GetClassNameW(call->hwnd, className, 32) && std::wstring(className) == L"WindowTestsEndsShown")
        DestroyWindow(call->hwnd);
    // Every call is passed on, including the ones this hook acted on.
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

TEST_CASE("a window that ends as the system shows it after WM_CREATE gives no handle and leaves the object none")
{
    RecordingWindow window(NULL, L"WindowTestsEndsShown");
    // The hook is bound to this thread only, and it is removed right after Create so that no later
    // window is affected.
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &DestroyWhenShown, NULL, GetCurrentThreadId());
    REQUIRE(hook != NULL);
    const HWND made = window.Create(NULL, L"ends as shown", WS_POPUP | WS_VISIBLE, 0, 0, 0, 50, 50);
    UnhookWindowsHookEx(hook);
    REQUIRE(window.Saw(WM_CREATE));
    // WM_CREATE ran and the final message arrived exactly once, both inside Create itself.
    CHECK(window.finalMessages == 1);
    // The system hands back the handle of the window that is gone; the object keeps none.
    CHECK(made == NULL);
    CHECK(window.GetHWND() == NULL);
}

TEST_CASE("an object may delete itself in its final message")
{
    bool deleted = false;
    RecordingWindow* window = new RecordingWindow;
    // deleteFlag makes the final message delete the object; the local flag outlives the object and
    // reports that it happened.
    window->deleteFlag = &deleted;
    const HWND hwnd = window->Create(NULL, L"self-deleting", WS_POPUP, 0, 0, 0, 50, 50);
    REQUIRE(hwnd != NULL);
    DestroyWindow(hwnd);
    CHECK(deleted);
    CHECK_FALSE(IsWindow(hwnd));
}

TEST_CASE("a superclass keeps the existing class's procedure for what the object leaves alone")
{
    // The window class is built on EDIT under its own name, so EDIT's procedure handles whatever
    // the object passes on.
    RecordingWindow edit(L"EDIT", L"WindowTestsEdit");
    const HWND hwnd = edit.Create(NULL, L"typed text", WS_POPUP, 0, 0, 0, 200, 30);
    REQUIRE(hwnd != NULL);
    // On a superclassed window the object is found through the WndX property.
    CHECK(GetPropW(hwnd, L"WndX") == static_cast<CWindowWnd*>(&edit));
    wchar_t text[32] = {};
    GetWindowTextW(hwnd, text, 32);
    CHECK(std::wstring(text) == L"typed text");
    // The object logs WM_SETTEXT, then EDIT's own procedure stores the text.
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"changed"));
    GetWindowTextW(hwnd, text, 32);
    CHECK(std::wstring(text) == L"changed");
    CHECK(edit.Saw(WM_SETTEXT));
    DestroyWindow(hwnd);
    CHECK(edit.finalMessages == 1);
    // The property is removed when the window is destroyed.
    CHECK(GetPropW(hwnd, L"WndX") == NULL);
}

TEST_CASE("a superclass of a class that does not exist creates nothing")
{
    RecordingWindow missing(L"NoSuchClassAnywhere", L"WindowTestsMissing");
    // The base class does not exist, so Create returns NULL before any message reaches the object.
    CHECK(missing.Create(NULL, L"", WS_POPUP, 0, 0, 0, 10, 10) == NULL);
    CHECK(missing.GetHWND() == NULL);
    CHECK(missing.messages.empty());
    // Close and show on an object without a window do nothing.
    missing.Close(3);
    missing.ShowWindow(true);
    CHECK(missing.messages.empty());
}

TEST_CASE("a subclassed foreign window reaches the object until it is given back")
{
    const HWND hwnd =
        CreateWindowExW(0, L"STATIC", L"label", WS_POPUP, 0, 0, 40, 20, NULL, NULL, GetModuleHandleW(NULL), NULL);
    REQUIRE(hwnd != NULL);
    // The original procedure is kept so it can be compared with the one in place after Unsubclass.
    const LONG_PTR ownProc = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);

    RecordingWindow window;
    REQUIRE(window.Subclass(hwnd) == hwnd);
    CHECK(window.SendMessage(kProbeMessage) == 1234);
    // The static control still answers what the object passes on.
    wchar_t text[16] = {};
    GetWindowTextW(hwnd, text, 16);
    CHECK(std::wstring(text) == L"label");

    window.Unsubclass();
    CHECK(GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == ownProc);
    // After Unsubclass the log stops growing: the probe message goes to the static control alone.
    const size_t seen = window.messages.size();
    SendMessageW(hwnd, kProbeMessage, 0, 0);
    CHECK(window.messages.size() == seen);

    // Subclassed again, the window's end gives the procedure back and tells the object.
    RecordingWindow again;
    REQUIRE(again.Subclass(hwnd) == hwnd);
    // Destroying a window that is still subclassed gives the object its final message once and
    // clears its handle.
    DestroyWindow(hwnd);
    CHECK(again.finalMessages == 1);
    CHECK(again.GetHWND() == NULL);
}

TEST_CASE("ShowWindow with takeFocus false shows the window without activating it")
{
    RecordingWindow window;
    REQUIRE(window.Create(NULL, L"shown", WS_POPUP, 0, 0, 0, 60, 40) != NULL);
    // With false as the second argument the window is shown without being activated.
    window.ShowWindow(true, false);
    CHECK(IsWindowVisible(window.GetHWND()));
    CHECK(GetActiveWindow() != window.GetHWND());
    window.ShowWindow(false);
    CHECK_FALSE(IsWindowVisible(window.GetHWND()));
    DestroyWindow(window.GetHWND());
}

TEST_CASE("Close posts WM_CLOSE with the code")
{
    RecordingWindow window;
    REQUIRE(window.Create(NULL, L"closing", WS_POPUP, 0, 0, 0, 60, 40) != NULL);
    const HWND hwnd = window.GetHWND();
    window.Close(42);
    CHECK(window.closeCodes.empty());  // posted, not sent
    PumpPending();
    REQUIRE(window.closeCodes.size() == 1);
    CHECK(window.closeCodes[0] == 42);
    CHECK_FALSE(IsWindow(hwnd));  // the default handling of WM_CLOSE destroys it
    CHECK(window.finalMessages == 1);
}

TEST_CASE("centring without an owner uses the work area of the cursor's monitor")
{
    struct Case
    {
        int width;
        int height;
    };
    const Case cases[] = {{200, 100}, {333, 77}, {5000, 3000}};
    POINT cursor = {300, 200};
    // The cursor position is read back because the system may clamp it; the work area is taken
    // from where the cursor actually is.
    SetCursorPos(cursor.x, cursor.y);
    GetCursorPos(&cursor);
    const RECT work = WorkAreaAt(cursor);
    for (const Case& c : cases) {
        CAPTURE(c.width);
        RecordingWindow window;
        // Created at (7, 9) so that a window left in place would fail the checks.
        REQUIRE(window.Create(NULL, L"centred", WS_POPUP, 0, 7, 9, c.width, c.height) != NULL);
        window.CenterWindow();
        RECT placed = {};
        GetWindowRect(window.GetHWND(), &placed);
        CHECK(placed.right - placed.left == c.width);
        if (c.width <= work.right - work.left) {
            // Integer halves round down. On a work area 0 to 1000 wide, for example, a 333-wide
            // window starts at 500 - 166 = 334.
            CHECK(placed.left == (work.left + work.right) / 2 - c.width / 2);
            CHECK(placed.top == (work.top + work.bottom) / 2 - c.height / 2);
            CHECK(placed.right <= work.right);
            CHECK(placed.bottom <= work.bottom);
        } else {
            // Larger than the work area: its top-left corner stays visible.
            CHECK(placed.left == work.left);
            CHECK(placed.top == work.top);
        }
        DestroyWindow(window.GetHWND());
    }
}

TEST_CASE("centring on an owner near the screen edge stays inside the work area")
{
    // The owner lies mostly above and to the left of the screen.
    const HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, -150, -120, 200, 160, NULL, NULL,
                                       GetModuleHandleW(NULL), NULL);
    REQUIRE(owner != NULL);
    RecordingWindow window;
    REQUIRE(window.Create(owner, L"owned", WS_POPUP, 0, 500, 500, 300, 200) != NULL);
    window.CenterWindow();
    RECT placed = {};
    GetWindowRect(window.GetHWND(), &placed);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info);
    // Centred on the owner, the 300 by 200 window would start at (-50 - 150, -40 - 100) = (-200,
    // -140). It is pushed back to the work area's top-left corner.
    CHECK(placed.left == info.rcWork.left);
    CHECK(placed.top == info.rcWork.top);
    DestroyWindow(window.GetHWND());

    // Well inside the screen, the window is centred on the owner.
    SetWindowPos(owner, NULL, 300, 250, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    RecordingWindow centred;
    REQUIRE(centred.Create(owner, L"owned", WS_POPUP, 0, 0, 0, 100, 50) != NULL);
    centred.CenterWindow();
    GetWindowRect(centred.GetHWND(), &placed);
    // The owner spans 300 to 700 by 250 to 550, so its centre is (500, 400); the 100 by 50 window
    // starts at (450, 375).
    CHECK(placed.left == 500 - 50);
    CHECK(placed.top == 400 - 25);
    DestroyWindow(centred.GetHWND());
    DestroyWindow(owner);
}

TEST_CASE("the modal loop disables the owner and ends with the close code")
{
    const HWND owner =
        CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 50, 50, NULL, NULL, GetModuleHandleW(NULL), NULL);
    REQUIRE(owner != NULL);
    RecordingWindow window;
    window.owner = owner;
    REQUIRE(window.Create(owner, L"modal", WS_POPUP, 0, 0, 0, 80, 60) != NULL);
    // Posted before the loop starts, so the loop itself dispatches it while the owner is disabled.
    window.PostMessage(kProbeMessage + 1);
    // WM_CLOSE is queued after the probe, so the probe is handled first; the code 7 becomes
    // RunModal's result.
    window.Close(7);
    CHECK(window.RunModal() == 7);
    CHECK_FALSE(window.ownerEnabledDuringLoop);
    // The owner is enabled again once the loop has ended.
    CHECK(IsWindowEnabled(owner));
    CHECK(window.GetHWND() == NULL);
    DestroyWindow(owner);
}

TEST_CASE("a quit message ends the modal loop and is posted again for the outer loop")
{
    RecordingWindow window;
    REQUIRE(window.Create(NULL, L"modal", WS_POPUP, 0, 0, 0, 80, 60) != NULL);
    PostQuitMessage(5);
    // On WM_QUIT the loop returns 0 and leaves the window alive.
    CHECK(window.RunModal() == 0);
    CHECK(IsWindow(window.GetHWND()));
    MSG msg = {};
    // The quit message is posted again with its exit code 5, for the outer loop to see.
    REQUIRE(PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    CHECK(msg.wParam == 5);
    DestroyWindow(window.GetHWND());
}
