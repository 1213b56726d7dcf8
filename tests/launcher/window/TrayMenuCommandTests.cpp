/*
 * Drives the tray menu's log-on start and timed shutdown commands through the main window's
 * message queue, then checks both the outside effect and the item's check mark. Each command is
 * posted the way the menu posts it: an allocated record whose pointer rides in WPARAM, followed by
 * a pump so the handler runs before the checks. The log-on tests give the window a task name and
 * Run key unique to the process, and reset and delete them at the end. The shutdown test gives the
 * window a countdown process built from an executable in the test folder.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "Autorun.h"
#include "CountdownProcess.h"
#include "MainWindowFixture.h"
#include "MenuRecords.h"
#include "MenuWnd.h"

// The tray menu's commands as the menu posts them, on a log-on start registered under a test
// key (and task) and on a stand-in countdown program beside the tests.

using namespace SkinUI;

namespace {

// Returns the test executable's folder with its trailing backslash, e.g. C:\t\tests.exe gives
// C:\t\.
std::wstring TestFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

void PostMenuCommand(MainWindowFixture& f, const wchar_t* name)
{
    // Without the pump below, the checks would run before the window handled the command.
    MenuItemCommand* record = MenuItemCommand::Allocate();
    REQUIRE(record != NULL);
    wcscpy(record->name, name);
    PostMessageW(f.Handle(), kMenuCommandMessage, reinterpret_cast<WPARAM>(record), 0);
    f.Pump();
}

bool Checked(MainWindowFixture& f, const wchar_t* name)
{
    // Reads the window's own check map rather than the menu, so a name with no entry counts as
    // unchecked.
    const MenuCheckState* state = FindMenuCheckState(&f.Window()->GetMenuCheckMap(), name);
    return state != NULL && state->checked;
}

// A task and Run value of the test's own, named after its process, for this program's path.
AutorunPlaces TestAutorunPlaces(const std::wstring& kind)
{
    // The process id in the names keeps concurrent runs apart; kind keeps the two log-on tests
    // apart.
    const std::wstring id = std::to_wstring(GetCurrentProcessId());
    AutorunPlaces places;
    places.taskName = L"LumoroWindowTest" + kind + id;
    places.runRoot = HKEY_CURRENT_USER;
    places.runKeyPath = L"Software\\LumoroWindowTests\\" + kind + L"Run" + id;
    places.valueName = L"Pelko\u641c\u7d22";
    places.programPath = TestFolder() + L"lumoro.exe";
    return places;
}

}  // namespace

TEST_CASE("the log-on start item switches the registered start, and its mark shows what is registered")
{
    const AutorunPlaces places = TestAutorunPlaces(L"");
    const Autorun autorun(places);
    // Clears anything left by an earlier run, so the first command is known to switch the start
    // on.
    autorun.SetEnabled(false);

    MainWndServices services = MainWindowFixture::QuietServices();
    services.autorun = &places;
    MainWindowFixture f(false, services);
    PostMenuCommand(f, L"autorun");
    CHECK(autorun.IsEnabled());
    CHECK(Checked(f, L"autorun"));
    f.Window()->OpenTrayMenu();
    CHECK(CMenuWnd::IsItemCheckedByName(L"autorun"));
    // Posting the same item again switches it back off.
    PostMenuCommand(f, L"AutoRun");  // compared without regard to case
    CHECK_FALSE(autorun.IsEnabled());
    CHECK_FALSE(Checked(f, L"autorun"));

    // Unregisters first, then removes the test Run key so nothing stays under the user's hive.
    autorun.SetEnabled(false);
    RegDeleteKeyW(HKEY_CURRENT_USER, places.runKeyPath.c_str());
}

TEST_CASE("a Run value that starts another program leaves the item unchecked; the item then starts this one")
{
    const AutorunPlaces places = TestAutorunPlaces(L"Foreign");
    const Autorun autorun(places);
    autorun.SetEnabled(false);
    HKEY key = NULL;
    // Writes a Run value under our name that points at another program's path, before the window
    // starts.
    REQUIRE(RegCreateKeyExW(places.runRoot, places.runKeyPath.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) ==
            ERROR_SUCCESS);
    const std::wstring other = L"\"C:\\Program Files\\Other\\lumoro.exe\"";
    // The byte size counts the terminating null: (size + 1) * 2 bytes.
    RegSetValueExW(key, places.valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(other.c_str()),
                   static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    MainWndServices services = MainWindowFixture::QuietServices();
    services.autorun = &places;
    MainWindowFixture f(false, services);
    f.Window()->OpenTrayMenu();
    // A value that starts another program must not read as registered.
    CHECK_FALSE(CMenuWnd::IsItemCheckedByName(L"autorun"));
    PostMenuCommand(f, L"autorun");
    CHECK(autorun.IsEnabled());
    CHECK(Checked(f, L"autorun"));
    // Either the task took over (and the other program's value went) or the value is ours.
    CHECK((autorun.IsTaskRegistered() ? !autorun.HasRunValue() : autorun.RunValueStartsProgram()));

    autorun.SetEnabled(false);
    // Switching off must also remove the value, whichever of the two the enable step left.
    CHECK_FALSE(autorun.HasRunValue());
    RegDeleteKeyW(HKEY_CURRENT_USER, places.runKeyPath.c_str());
}

TEST_CASE("the timed shutdown item starts the countdown program, then stops it; the mark follows the process")
{
    CountdownProcess countdown(TestFolder() + L"countdown_probe.exe");
    MainWndServices services = MainWindowFixture::QuietServices();
    services.countdown = &countdown;
    MainWindowFixture f(false, services);

    PostMenuCommand(f, L"shutdown");
    CHECK(countdown.IsRunning());
    CHECK(Checked(f, L"shutdown"));
    f.Window()->OpenTrayMenu();
    CHECK(CMenuWnd::IsItemCheckedByName(L"shutdown"));

    // The upper-case name reaches the same item; reopening the menu shows the mark rebuilt from
    // the process state.
    PostMenuCommand(f, L"SHUTDOWN");
    CHECK_FALSE(countdown.IsRunning());
    CHECK_FALSE(Checked(f, L"shutdown"));
    f.Window()->OpenTrayMenu();
    CHECK_FALSE(CMenuWnd::IsItemCheckedByName(L"shutdown"));
}
