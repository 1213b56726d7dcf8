// Tray icon: the record handed to the shell, deletion, and the icon put back when the
// notification area is created anew.
#include <doctest/doctest.h>

#include "PaintManagerUI.h"
#include "TrayIcon.h"

#include <string>
#include <vector>

using namespace SkinUI;

namespace {

// One shell call as the hook received it: the message and a copy of the whole record taken at that
// moment, so checks still see the fields after the icon object has changed or been destroyed.
struct ShellCall
{
    DWORD message;
    NOTIFYICONDATAW data;
};

// Filled in call order by RecordShellCall. ShellRecorder clears it when a test starts, and tests
// clear it again between steps so that index 0 is the first call of the step they check.
std::vector<ShellCall> g_calls;

// Receives the shell calls CTrayIcon makes while ShellRecorder is in place. It copies the record
// by value and answers TRUE, so every add and delete the icon asks for is reported as successful.
BOOL WINAPI RecordShellCall(DWORD message, PNOTIFYICONDATAW data)
{
    ShellCall call = {message, *data};
    g_calls.push_back(call);
    return TRUE;
}

// Records the shell calls of one test and puts the real shell call back at its end.
struct ShellRecorder
{
    ShellRecorder()
    {
        g_calls.clear();
        // The vector is cleared before the hook is installed so that no call from an earlier test
        // is counted. The function handed back is kept so it can be put back later.
        previous = CTrayIcon::SetShellNotifyFunction(RecordShellCall);
    }
    // The function is restored on destruction, so later tests, including the one against the real
    // shell, reach whatever was installed before.
    ~ShellRecorder() { CTrayIcon::SetShellNotifyFunction(previous); }
    CTrayIcon::ShellNotifyFunction previous;
};

// A hidden popup of the system STATIC class, which gives the icon a real window handle to name;
// each test destroys it.
HWND MakeOwnerWindow()
{
    return CreateWindowExW(0, L"STATIC", L"tray owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleW(NULL),
                           NULL);
}

}  // namespace

TEST_CASE("the icon is added with the 952-byte record, the window, the id and the callback")
{
    ShellRecorder recorder;
    const HWND window = MakeOwnerWindow();
    {
        CTrayIcon icon;
        // Before any create, the callback message is WM_USER + 1; the fourth argument of
        // CreateTrayIcon replaces it.
        CHECK(icon.GetCallbackMessage() == WM_USER + 1);
        icon.CreateTrayIcon(window, 107, L"tip", WM_USER + 9);
        // Creating the icon makes exactly one shell call, the add.
        REQUIRE(g_calls.size() == 1);
        const ShellCall& add = g_calls[0];
        CHECK(add.message == NIM_ADD);
        CHECK(add.data.cbSize == 952);
        CHECK(add.data.uFlags == (NIF_MESSAGE | NIF_ICON | NIF_TIP));
        CHECK(add.data.hWnd == window);
        CHECK(add.data.uID == 107);
        CHECK(add.data.uCallbackMessage == WM_USER + 9);
        CHECK(std::wstring(add.data.szTip) == L"tip");
        CHECK(icon.IsAdded());
    }
    // Destruction deletes the icon.
    REQUIRE(g_calls.size() == 2);
    CHECK(g_calls[1].message == NIM_DELETE);
    DestroyWindow(window);
}

TEST_CASE("a long tip is cut to 127 units, never inside a surrogate pair")
{
    ShellRecorder recorder;
    const HWND window = MakeOwnerWindow();
    const std::wstring longTip(300, L'x');
    const std::wstring exactTip = std::wstring(126, L'a') + L"\u25cf";  // 127 characters fit whole
    struct Case
    {
        std::wstring tip;
        size_t expected;
    };
    // U+1F600 is two units: at units 127 and 128 it would be cut in half, so it goes whole.
    const std::wstring pairAtCut = std::wstring(126, L'a') + L"\U0001F600" + L"b";
    const std::wstring pairBeforeCut = std::wstring(125, L'a') + L"\U0001F600" + L"b";
    // exactTip is 127 units because U+25CF is a single unit. pairBeforeCut holds the pair at units
    // 125 and 126 counted from zero, so the 127 units end right after it. pairAtCut would keep
    // only the first half, so only 126 units are sent. An empty tip sends an empty string.
    const Case cases[] = {{longTip, 127}, {exactTip, 127}, {L"", 0}, {pairAtCut, 126}, {pairBeforeCut, 127}};
    for (const Case& c : cases) {
        g_calls.clear();
        CTrayIcon icon;
        icon.CreateTrayIcon(window, 5, c.tip.c_str());
        REQUIRE(!g_calls.empty());
        const std::wstring sent = g_calls[0].data.szTip;
        CHECK(sent.size() == c.expected);
        // The text sent is the tip's own prefix, with nothing replaced or padded.
        CHECK(sent == c.tip.substr(0, c.expected));
    }
    DestroyWindow(window);
}

TEST_CASE("no window or no id adds nothing; deleting twice only asks the shell again")
{
    ShellRecorder recorder;
    const HWND window = MakeOwnerWindow();
    CTrayIcon icon;
    // A null window, or an id of 0, is refused before any shell call and leaves the icon not
    // added.
    icon.CreateTrayIcon(NULL, 107, L"tip");
    icon.CreateTrayIcon(window, 0, L"tip");
    CHECK(g_calls.empty());
    CHECK_FALSE(icon.IsAdded());

    icon.CreateTrayIcon(window, 107, L"tip", WM_USER + 30);
    icon.DeleteTrayIcon();
    icon.DeleteTrayIcon();
    // One add and two deletes: the second delete is still sent to the shell even though the icon
    // was already removed.
    REQUIRE(g_calls.size() == 3);
    CHECK(g_calls[1].message == NIM_DELETE);
    CHECK(g_calls[2].message == NIM_DELETE);
    CHECK_FALSE(icon.IsAdded());
    // Deleting also resets the callback message to WM_USER + 1, although the add used WM_USER +
    // 30.
    CHECK(icon.GetCallbackMessage() == WM_USER + 1);
    DestroyWindow(window);
}

TEST_CASE("a re-created notification area gets the window's added icons back")
{
    ShellRecorder recorder;
    const HWND window = MakeOwnerWindow();
    const HWND other = MakeOwnerWindow();
    CTrayIcon mine;
    CTrayIcon deleted;
    CTrayIcon foreign;
    mine.CreateTrayIcon(window, 107, L"mine");
    deleted.CreateTrayIcon(window, 108, L"deleted");
    deleted.DeleteTrayIcon();
    foreign.CreateTrayIcon(other, 109, L"other window");
    // The setup calls are dropped so that only the calls made in answer to the announcement are
    // counted.
    g_calls.clear();

    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    CHECK(CTrayIcon::GetTaskbarCreatedMessage() == taskbarCreated);
    // Any other message is not handled and sends nothing to the shell.
    CHECK_FALSE(CTrayIcon::HandleTaskbarCreated(window, WM_USER + 1));
    CHECK(g_calls.empty());
    // Only "mine" is added again: "deleted" was removed, and "foreign" belongs to another window.
    CHECK(CTrayIcon::HandleTaskbarCreated(window, taskbarCreated));
    REQUIRE(g_calls.size() == 1);
    CHECK(g_calls[0].message == NIM_ADD);
    CHECK(g_calls[0].data.uID == 107);
    CHECK(g_calls[0].data.cbSize == 952);
    CHECK(std::wstring(g_calls[0].data.szTip) == L"mine");
    DestroyWindow(window);
    DestroyWindow(other);
}

TEST_CASE("the real shell takes the icon and lets it go")
{
    // No recorder is installed here, so the calls go to the real shell.
    const HWND window = MakeOwnerWindow();
    CTrayIcon icon;
    icon.CreateTrayIcon(window, 1, L"real shell");
    CHECK(icon.IsAdded());
    NOTIFYICONDATAW probe = icon.GetIconData();
    // NIM_MODIFY succeeds only for an icon the shell holds, which shows the add reached it.
    CHECK(Shell_NotifyIconW(NIM_MODIFY, &probe));  // the shell knows the icon
    icon.DeleteTrayIcon();
    probe = icon.GetIconData();
    // After DeleteTrayIcon the record still names the same window and id, but the shell no longer
    // knows them, so a second delete fails.
    CHECK_FALSE(Shell_NotifyIconW(NIM_DELETE, &probe));  // already gone
    DestroyWindow(window);
}
