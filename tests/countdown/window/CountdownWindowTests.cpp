// The countdown window built from the program's own skin, driven by the messages its
// timer, the keyboard and the hot keys send. The idle time and the final ExitWindowsEx
// are stand-ins; the token privilege calls are real.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "IdleClock.h"
#include "LabelUI.h"
#include "MainWnd.h"
#include "PaintManagerUI.h"
#include "ShutdownCalls.h"
#include "TestPump.h"

using namespace SkinUI;

namespace {

struct FakeSystem
{
    static DWORD idleMilliseconds;
    static DWORD lastInput;  // the tick count reads lastInput + idleMilliseconds
    static int exitCalls;
    static UINT exitFlags;
    static DWORD exitReason;

    static BOOL WINAPI GetLastInputInfo(PLASTINPUTINFO info)
    {
        info->dwTime = lastInput;
        return TRUE;
    }
    static DWORD WINAPI GetTickCount() { return lastInput + idleMilliseconds; }
    static BOOL WINAPI ExitWindowsEx(UINT flags, DWORD reason)
    {
        ++exitCalls;
        exitFlags = flags;
        exitReason = reason;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
};
DWORD FakeSystem::idleMilliseconds;
DWORD FakeSystem::lastInput;
int FakeSystem::exitCalls;
UINT FakeSystem::exitFlags;
DWORD FakeSystem::exitReason;

// Tells the test when the window object deleted itself.
class ObservedMainWnd : public CMainWnd
{
public:
    explicit ObservedMainWnd(bool* deleted) : m_deleted(deleted) {}
    ~ObservedMainWnd() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

bool TakeQuitMessage(WPARAM* exitCode)
{
    MSG message;
    bool found = false;
    while (PeekMessageW(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        found = true;
        *exitCode = message.wParam;
    }
    return found;
}

// Whether Ctrl+Shift+X is free to take (it is not while a countdown holds it).
bool CancelKeyIsFree()
{
    if (!RegisterHotKey(NULL, 0x3FFF, MOD_CONTROL | MOD_SHIFT, 'X'))
        return false;
    UnregisterHotKey(NULL, 0x3FFF);
    return true;
}

std::wstring ScratchSkinFolder(const wchar_t* markup)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t path[MAX_PATH];
    wsprintfW(path, L"%lscountdown-skin-%lu\\", folder, GetCurrentProcessId());
    CreateDirectoryW(path, NULL);
    char utf8[2048];
    int length = WideCharToMultiByte(CP_UTF8, 0, markup, -1, utf8, sizeof(utf8), NULL, NULL) - 1;
    HANDLE file =
        CreateFileW((std::wstring(path) + L"skin.xml").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written = 0;
    WriteFile(file, utf8, length, &written, NULL);
    CloseHandle(file);
    return path;
}

// The picture the manager last handed to the window (its off-screen bitmap's pixels).
std::vector<DWORD> Picture(CPaintManagerUI& manager)
{
    DIBSECTION section = {};
    HBITMAP bitmap = manager.GetOffscreenBitmap();
    if (bitmap == NULL || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) ||
        section.dsBm.bmBits == NULL)
        return std::vector<DWORD>();
    GdiFlush();
    const DWORD* bits = static_cast<const DWORD*>(section.dsBm.bmBits);
    return std::vector<DWORD>(bits, bits + section.dsBm.bmWidth * section.dsBm.bmHeight);
}

// A countdown window over stand-in idle time and shutdown, as the program creates it.
class CountdownWindow
{
public:
    explicit CountdownWindow(const wchar_t* skinFolder = LUMORO_COUNTDOWN_SKIN_DIR)
        : m_savedIdle(CurrentIdleClock()), m_savedShutdown(CurrentShutdownCalls()), m_deleted(false)
    {
        FakeSystem::idleMilliseconds = 0;
        FakeSystem::lastInput = 5000;
        FakeSystem::exitCalls = 0;
        CurrentIdleClock().getLastInputInfo = FakeSystem::GetLastInputInfo;
        CurrentIdleClock().getTickCount = FakeSystem::GetTickCount;
        CurrentShutdownCalls().exitWindowsEx = FakeSystem::ExitWindowsEx;
        if (CPaintManagerUI::GetModuleInstance() == NULL)
            CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
        CPaintManagerUI::CloseSkinZip();
        CPaintManagerUI::SetSkinFolder(skinFolder);
        m_window = new ObservedMainWnd(&m_deleted);
        m_handle = m_window->CreateCountdownWindow();
    }
    ~CountdownWindow()
    {
        if (!m_deleted && IsWindow(m_handle))
            DestroyWindow(m_handle);
        WPARAM ignored = 0;
        TakeQuitMessage(&ignored);
        CurrentIdleClock() = m_savedIdle;
        CurrentShutdownCalls() = m_savedShutdown;
    }

    CMainWnd* Window() const { return m_window; }
    HWND Handle() const { return m_handle; }
    bool Deleted() const { return m_deleted; }

    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            SendMessageW(m_handle, WM_TIMER, CMainWnd::kTickTimerId, 0);
    }
    void Key(UINT virtualKey) { SendMessageW(m_handle, WM_KEYDOWN, virtualKey, 0); }
    // A key as the message loop sees it: posted, then offered to the framework's
    // pre-translation before it is dispatched.
    void KeyThroughLoop(UINT virtualKey)
    {
        PostMessageW(m_handle, WM_KEYDOWN, virtualKey, 1);
        PostMessageW(m_handle, WM_KEYUP, virtualKey, 0xC0000001);
        SkinTest::PumpOptions ownMessages;
        ownMessages.window = m_handle;
        SkinTest::PumpUntilIdle(ownMessages);
    }
    std::wstring Shown() const
    {
        CLabelUI* label = m_window->GetMinutesLabel();
        return label != NULL ? std::wstring(label->GetText().GetData()) : L"<no label>";
    }
    // Takes the count to this many whole minutes with the Down key from the start.
    void DownTo(int minutes)
    {
        Tick();
        for (int shown = 30; shown > minutes; --shown)
            Key(VK_DOWN);
        REQUIRE(Shown() == std::to_wstring(minutes));
    }

private:
    IdleClock m_savedIdle;
    ShutdownCalls m_savedShutdown;
    bool m_deleted;
    CMainWnd* m_window;
    HWND m_handle;
};

}  // namespace

TEST_CASE("the countdown window is a topmost tool window holding both hot keys, its label still empty")
{
    CountdownWindow countdown;
    REQUIRE(countdown.Handle() != NULL);
    CLabelUI* label = countdown.Window()->GetMinutesLabel();
    REQUIRE(label != NULL);
    CHECK(label->GetName() == L"num");
    CHECK(label->GetText().IsEmpty());
    CHECK(label->GetTextColor() == 0x50C8EF00u);
    CHECK((label->GetTextStyle() & (DT_CENTER | DT_RIGHT)) == 0u);

    wchar_t title[64] = L"";
    GetWindowTextW(countdown.Handle(), title, 64);
    CHECK(std::wstring(title) == L"pelko_shutdown");
    wchar_t className[64] = L"";
    GetClassNameW(countdown.Handle(), className, 64);
    CHECK(std::wstring(className) == L"MainWnd");
    LONG style = GetWindowLongW(countdown.Handle(), GWL_STYLE);
    LONG exStyle = GetWindowLongW(countdown.Handle(), GWL_EXSTYLE);
    CHECK((style & WS_CAPTION) == 0);
    CHECK((exStyle & WS_EX_TOOLWINDOW) != 0);
    CHECK((exStyle & WS_EX_TOPMOST) != 0);
    CHECK_FALSE(CancelKeyIsFree());
    CHECK(countdown.Window()->GetClock().Seconds() == -1);
}

TEST_CASE("ticks show whole minutes left, a started minute counting as a whole one")
{
    CountdownWindow countdown;
    struct Step
    {
        int ticks;
        const wchar_t* shown;
        int seconds;
    };
    const Step steps[] = {
        {1, L"30", 1800},  // the first tick
        {1, L"30", 1799}, {58, L"30", 1741}, {1, L"29", 1740}, {1, L"29", 1739},
    };
    for (const Step& step : steps) {
        CAPTURE(step.seconds);
        countdown.Tick(step.ticks);
        CHECK(countdown.Shown() == step.shown);
        CHECK(countdown.Window()->GetClock().Seconds() == step.seconds);
    }
    CHECK(FakeSystem::exitCalls == 0);
}

TEST_CASE("Up and Down change the minutes, from 30 before the first tick, never below 1")
{
    struct Case
    {
        bool tickFirst;
        UINT key;
        const wchar_t* shown;
        int seconds;
    };
    const Case cases[] = {
        {false, VK_UP, L"31", 1860},  {false, VK_DOWN, L"29", 1740}, {true, VK_UP, L"31", 1860},
        {true, VK_DOWN, L"29", 1740}, {true, VK_LEFT, L"30", 1800},  // other keys change nothing
    };
    for (const Case& c : cases) {
        CAPTURE(c.tickFirst);
        CAPTURE(c.key);
        CountdownWindow countdown;
        if (c.tickFirst)
            countdown.Tick();
        countdown.Key(c.key);
        CHECK(countdown.Shown() == c.shown);
        if (c.tickFirst || c.key != VK_LEFT)
            CHECK(countdown.Window()->GetClock().Seconds() == c.seconds);
    }

    // The keys also arrive through the message loop with the label focused.
    CountdownWindow looped;
    looped.Tick();
    looped.Window()->GetMinutesLabel()->SetFocus();
    looped.KeyThroughLoop(VK_UP);
    looped.KeyThroughLoop(VK_UP);
    looped.KeyThroughLoop(VK_DOWN);
    CHECK(looped.Shown() == L"31");

    CountdownWindow countdown;
    countdown.DownTo(1);
    countdown.Key(VK_DOWN);
    CHECK(countdown.Shown() == L"1");
    CHECK(countdown.Window()->GetClock().Seconds() == 60);
}

TEST_CASE("an idle user hides the window; input brings it back with the label focused; the last minute stays")
{
    CountdownWindow countdown;
    countdown.Tick();
    REQUIRE(IsWindowVisible(countdown.Handle()));

    FakeSystem::idleMilliseconds = 9999;
    countdown.Tick();
    CHECK(IsWindowVisible(countdown.Handle()));

    FakeSystem::idleMilliseconds = 10000;
    countdown.Tick();
    CHECK_FALSE(IsWindowVisible(countdown.Handle()));

    FakeSystem::idleMilliseconds = 10;
    countdown.Tick();
    CHECK(IsWindowVisible(countdown.Handle()));
    CHECK(countdown.Window()->GetPaintManager().GetFocus() == countdown.Window()->GetMinutesLabel());

    // Input just before the 32-bit tick counter wrapped: the idle time is still the short
    // unsigned difference, so the window neither hides early nor stays hidden for good.
    FakeSystem::lastInput = 0xFFFFF000u;
    FakeSystem::idleMilliseconds = 6000;  // the tick count reads 0x770 after the wrap
    countdown.Tick();
    CHECK(IsWindowVisible(countdown.Handle()));
    FakeSystem::idleMilliseconds = 12000;
    countdown.Tick();
    CHECK_FALSE(IsWindowVisible(countdown.Handle()));
    FakeSystem::idleMilliseconds = 500;
    countdown.Tick();
    CHECK(IsWindowVisible(countdown.Handle()));

    CountdownWindow lastMinute;
    lastMinute.DownTo(2);
    FakeSystem::idleMilliseconds = 60000;
    lastMinute.Tick();  // 119 s: two minutes shown
    CHECK_FALSE(IsWindowVisible(lastMinute.Handle()));
    lastMinute.Tick(59);  // 60 s: one minute shown
    CHECK(IsWindowVisible(lastMinute.Handle()));
    lastMinute.Tick(30);
    CHECK(IsWindowVisible(lastMinute.Handle()));
}

TEST_CASE("a window the idle user hid comes back showing the count, not the picture it had")
{
    enum Start {
        HiddenAt30,      // shown at 30, hidden by the next tick
        HiddenAtFirst,   // idle from the start: the first tick sets "30" and hides
        HiddenAfterZero  // a run to zero shows 1, and the tick that starts over at 30 hides
    };
    struct Case
    {
        const char* name;
        Start start;
        int hiddenTicks;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {"hidden at 30, back at 29", HiddenAt30, 60, L"29"},
        {"hidden by the first tick", HiddenAtFirst, 3, L"30"},
        {"hidden as the count starts over after zero", HiddenAfterZero, 3, L"30"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CountdownWindow countdown;
        CPaintManagerUI& manager = countdown.Window()->GetPaintManager();
        REQUIRE(manager.IsLayered());
        if (c.start == HiddenAtFirst) {
            FakeSystem::idleMilliseconds = 10000;
            countdown.Tick();
        } else {
            if (c.start == HiddenAt30) {
                countdown.Tick();
            } else {
                countdown.DownTo(1);
                countdown.Tick(61);  // 1, then 0 and the refused shutdown, then 1 again
                REQUIRE(countdown.Shown() == L"1");
            }
            UpdateWindow(countdown.Handle());
            FakeSystem::idleMilliseconds = 10000;
            countdown.Tick();
        }
        REQUIRE_FALSE(IsWindowVisible(countdown.Handle()));
        countdown.Tick(c.hiddenTicks);
        REQUIRE_FALSE(IsWindowVisible(countdown.Handle()));

        FakeSystem::idleMilliseconds = 10;
        countdown.Tick();
        REQUIRE(IsWindowVisible(countdown.Handle()));
        CHECK(countdown.Shown() == c.shown);
        // The picture the window surface was given when it came up, before any message
        // is pumped, is the one a full repaint of the current state makes.
        const std::vector<DWORD> cameUp = Picture(manager);
        CHECK_FALSE(cameUp.empty());  // it had no picture at all
        if (cameUp.empty())
            continue;
        manager.InvalidateWholeWindow();
        UpdateWindow(countdown.Handle());
        CHECK(Picture(manager) == cameUp);
    }
}

TEST_CASE("reaching zero asks for the shutdown once; after a refused one the count shows 1 and starts over")
{
    CountdownWindow countdown;
    countdown.DownTo(1);
    countdown.Tick(59);
    CHECK(countdown.Shown() == L"1");
    CHECK(FakeSystem::exitCalls == 0);
    countdown.Tick();
    CHECK(countdown.Shown() == L"0");
    CHECK(FakeSystem::exitCalls == 1);
    CHECK(FakeSystem::exitFlags == 5u);
    CHECK(FakeSystem::exitReason == 0x80020003u);
    countdown.Tick();
    CHECK(countdown.Shown() == L"1");
    countdown.Tick();
    CHECK(countdown.Shown() == L"30");
    CHECK(FakeSystem::exitCalls == 1);
    CHECK(IsWindow(countdown.Handle()));
}

TEST_CASE("the show hot key brings a hidden window up; the cancel hot key ends the loop without a shutdown")
{
    CountdownWindow countdown;
    ShowWindow(countdown.Handle(), SW_HIDE);
    SendMessageW(countdown.Handle(), WM_HOTKEY, CMainWnd::kShowHotKeyId, MAKELPARAM(MOD_CONTROL | MOD_SHIFT, 'A'));
    CHECK(IsWindowVisible(countdown.Handle()));
    WPARAM exitCode = 99;
    CHECK_FALSE(TakeQuitMessage(&exitCode));

    SendMessageW(countdown.Handle(), WM_HOTKEY, CMainWnd::kCancelHotKeyId, MAKELPARAM(MOD_CONTROL | MOD_SHIFT, 'X'));
    CHECK(TakeQuitMessage(&exitCode));
    CHECK(exitCode == 0u);
    CHECK(CancelKeyIsFree());
    CHECK(FakeSystem::exitCalls == 0);
}

TEST_CASE("Alt+F4 inside the modal loop ends it although the window object deletes itself")
{
    struct Case
    {
        const char* how;
        UINT message;
        WPARAM wParam;
        UINT result;
    };
    const Case cases[] = {
        {"Alt+F4", WM_SYSCOMMAND, SC_CLOSE, 0},
        {"Close(7)", WM_CLOSE, 7, 7},
    };
    for (const Case& c : cases) {
        CAPTURE(c.how);
        CountdownWindow countdown;
        HWND handle = countdown.Handle();
        PostMessageW(handle, c.message, c.wParam, 0);
        UINT result = countdown.Window()->RunModal();
        CHECK(result == c.result);
        CHECK(countdown.Deleted());
        CHECK_FALSE(IsWindow(handle));
        // The quit message the closing window posted is passed on to the outer loop.
        WPARAM exitCode = 99;
        CHECK(TakeQuitMessage(&exitCode));
        CHECK(exitCode == 0u);
        CHECK(CancelKeyIsFree());
        CHECK(FakeSystem::exitCalls == 0);
    }
}

TEST_CASE("a skin without the minutes label leaves an empty window with no timer and no hot keys")
{
    const wchar_t* skins[] = {
        L"<Window size=\"220,180\"><VerticalLayout><Label name=\"other\"/></VerticalLayout></Window>",
        L"<Window size=\"220,180\"><VerticalLayout name=\"num\"/></Window>",
    };
    for (const wchar_t* skin : skins) {
        CAPTURE(std::string(skin, skin + lstrlenW(skin)));
        std::wstring folder = ScratchSkinFolder(skin);
        CountdownWindow countdown(folder.c_str());
        REQUIRE(countdown.Handle() != NULL);
        CHECK(countdown.Window()->GetMinutesLabel() == NULL);
        LONG exStyle = GetWindowLongW(countdown.Handle(), GWL_EXSTYLE);
        CHECK((exStyle & WS_EX_TOOLWINDOW) == 0);
        CHECK((exStyle & WS_EX_TOPMOST) == 0);
        CHECK(CancelKeyIsFree());
        CHECK(KillTimer(countdown.Handle(), CMainWnd::kTickTimerId) == FALSE);
        // Keys and a stray tick find nothing to show and do no harm.
        countdown.Key(VK_UP);
        countdown.Tick();
        CHECK(IsWindow(countdown.Handle()));
    }
}

namespace {

// Ends the countdown window at the first `g_endAt` it is sent, as another program's hook
// could; for WM_WINDOWPOSCHANGING, at the centring's (the first move of the shown window).
UINT g_endAt = 0;
bool g_ended = false;

LRESULT CALLBACK EndCountdownWindow(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    wchar_t className[16] = L"";
    GetClassNameW(sent->hwnd, className, 16);
    bool now = code == HC_ACTION && !g_ended && sent->message == g_endAt && std::wstring(className) == L"MainWnd";
    if (now && g_endAt == WM_WINDOWPOSCHANGING)
        now = IsWindowVisible(sent->hwnd) &&
              (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_SHOWWINDOW) == 0;
    if (now) {
        g_ended = true;
        DestroyWindow(sent->hwnd);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

TEST_CASE("a window that ends while it is made, shown or centred leaves the object to its maker")
{
    const struct
    {
        const char* at;
        UINT message;
    } cases[] = {
        {"WM_CREATE", WM_CREATE},
        {"WM_SHOWWINDOW", WM_SHOWWINDOW},
        {"the centring's WM_WINDOWPOSCHANGING", WM_WINDOWPOSCHANGING},
    };
    for (const auto& c : cases) {
        const std::string at = c.at;
        CAPTURE(at);
        g_endAt = c.message;
        g_ended = false;
        const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, EndCountdownWindow, NULL, GetCurrentThreadId());
        REQUIRE(hook != NULL);
        bool deleted = false;
        ObservedMainWnd* window = new ObservedMainWnd(&deleted);
        CPaintManagerUI::CloseSkinZip();
        CPaintManagerUI::SetSkinFolder(LUMORO_COUNTDOWN_SKIN_DIR);
        const HWND made = window->CreateCountdownWindow();
        UnhookWindowsHookEx(hook);
        CHECK(g_ended);
        CHECK(made == NULL);
        if (IsWindow(made)) {
            DestroyWindow(made);  // the hook missed it: the window deletes its object
        } else {
            CHECK(window->GetHWND() == NULL);
            // Still the maker's: deleted once, by the maker, as the program does.
            CHECK_FALSE(deleted);
            delete window;
        }
        CHECK(deleted);
        WPARAM ignored = 0;
        TakeQuitMessage(&ignored);
        CHECK(CancelKeyIsFree());
    }
}
