// The countdown program started as a process, as the launcher starts it, and driven from
// outside the way a user or the launcher would. Every start names a marker file in the
// environment, so reaching zero appends a line there instead of ending the session.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const wchar_t kMarkerVariable[] = L"LUMORO_TEST_SHUTDOWN_MARKER";
const wchar_t kRefusedCaption[] = L"\u975E\u6CD5\u8C03\u7528";  // "非法调用", on every code page
const DWORD kWaitLimit = 20000;                                     // a bound, not a measurement

std::wstring Wide(const std::string& text, UINT codePage)
{
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(
        MultiByteToWideChar(codePage, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size())) - 1));
    return wide;
}

std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t path[MAX_PATH];
    wsprintfW(path, L"%lscountdown-%lu-%ls", folder, GetCurrentProcessId(), name);
    return path;
}

std::string ReadFileText(const std::wstring& path)
{
    std::string text;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, NULL) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

// A user touching the mouse: the countdown counts the user as present for ten seconds.
void NudgeMouse()
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    input.mi.dx = 1;
    SendInput(1, &input, sizeof(input));
    input.mi.dx = -1;
    SendInput(1, &input, sizeof(input));
}

void SendCtrlShift(WORD key)
{
    const WORD keys[] = {VK_CONTROL, VK_SHIFT, key};
    INPUT inputs[6] = {};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[5 - i].type = INPUT_KEYBOARD;
        inputs[5 - i].ki.wVk = keys[i];
        inputs[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(6, inputs, sizeof(INPUT));
}

// Returns once the window's thread waits in its message loop (a sent message is answered
// only there), so everything the window does while it is created has been done.
void Settle(HWND window)
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, kWaitLimit, &answer);
}

// One started countdown; ended by the test or, failing that, terminated at scope end.
class CountdownProcess
{
public:
    // `arguments` is UTF-8; the program is started with the wide command line.
    explicit CountdownProcess(const char* arguments, const std::string& program = LUMORO_SHUTDOWN_EXE)
        : m_marker(TempPath(L"marker.txt"))
    {
        DeleteFileW(m_marker.c_str());
        SetEnvironmentVariableW(kMarkerVariable, m_marker.c_str());
        ZeroMemory(&m_info, sizeof(m_info));
        std::wstring writable = L"\"" + Wide(program, CP_ACP) + L"\"" + Wide(arguments, CP_UTF8);
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        m_started = CreateProcessW(NULL, &writable[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &m_info) != FALSE;
        SetEnvironmentVariableW(kMarkerVariable, NULL);
    }
    ~CountdownProcess()
    {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_info.hProcess, 99);
            WaitForSingleObject(m_info.hProcess, kWaitLimit);
        }
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
        DeleteFileW(m_marker.c_str());
    }

    bool Started() const { return m_started; }

    // The first top-level window of this process with the class and title, or null.
    HWND FindWindowNow(const wchar_t* className, const wchar_t* title) const
    {
        HWND window = NULL;
        while ((window = FindWindowExW(NULL, window, className, title)) != NULL) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == m_info.dwProcessId)
                return window;
        }
        return NULL;
    }

    // The same, waited for until the process is idle in its message loop, so everything
    // it does while the window is created has been done.
    HWND WaitForWindow(const wchar_t* className, const wchar_t* title) const
    {
        for (DWORD waited = 0; waited < kWaitLimit; waited += 20) {
            HWND window = FindWindowNow(className, title);
            if (window != NULL) {
                Settle(window);
                return window;
            }
            if (WaitForSingleObject(m_info.hProcess, 20) == WAIT_OBJECT_0)
                return NULL;
        }
        return NULL;
    }

    // The exit code once the process ends; STILL_ACTIVE when it does not.
    DWORD WaitForExit() const
    {
        WaitForSingleObject(m_info.hProcess, kWaitLimit);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(m_info.hProcess, &code);
        return code;
    }

    bool Running() const { return WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT; }

    std::string Marker() const { return ReadFileText(m_marker); }

private:
    std::wstring m_marker;
    PROCESS_INFORMATION m_info;
    bool m_started;
};

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found)
{
    reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
    return TRUE;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

}  // namespace

TEST_CASE("without the launch token the program shows its refusal with the command line and ends")
{
    // UTF-8 here; the last one has characters outside any Western code page.
    const char* argumentsList[] = {"", " 6038271", " hello 60382 714", " \xE6\x8A\xA5\xE5\x91\x8A 6038"};
    for (const char* arguments : argumentsList) {
        CAPTURE(arguments);
        CountdownProcess countdown(arguments);
        REQUIRE(countdown.Started());
        HWND box = countdown.WaitForWindow(L"#32770", kRefusedCaption);
        REQUIRE(box != NULL);
        // The text is the command line after the program name.
        const std::wstring expected = Wide(arguments[0] == ' ' ? arguments + 1 : arguments, CP_UTF8);
        wchar_t shown[256] = L"";
        GetDlgItemTextW(box, 0xFFFF, shown, 256);
        CHECK(std::wstring(shown) == expected);
        CHECK(countdown.FindWindowNow(L"MainWnd", L"pelko_shutdown") == NULL);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        CHECK(countdown.WaitForExit() == 0u);
        CHECK(countdown.Marker().empty());
    }
}

TEST_CASE("with the token after other text the countdown window comes up topmost, without a taskbar button")
{
    NudgeMouse();
    CountdownProcess countdown(" --from lumoro 60382714 and more");
    REQUIRE(countdown.Started());
    HWND window = countdown.WaitForWindow(L"MainWnd", L"pelko_shutdown");
    REQUIRE(window != NULL);
    CHECK(WindowText(window) == L"pelko_shutdown");
    LONG style = GetWindowLongW(window, GWL_STYLE);
    LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    CHECK((style & WS_POPUP) != 0);
    CHECK((style & WS_CAPTION) == 0);
    CHECK((exStyle & WS_EX_TOOLWINDOW) != 0);
    CHECK((exStyle & WS_EX_TOPMOST) != 0);
    CHECK(IsWindowVisible(window));
    RECT rect;
    GetWindowRect(window, &rect);
    CHECK(rect.right - rect.left == 220);
    CHECK(rect.bottom - rect.top == 180);
    CHECK(countdown.Marker().empty());
}

TEST_CASE("Ctrl+Shift+X ends the countdown without a shutdown")
{
    CountdownProcess countdown(" 60382714");
    REQUIRE(countdown.Started());
    HWND window = countdown.WaitForWindow(L"MainWnd", L"pelko_shutdown");
    REQUIRE(window != NULL);
    REQUIRE(countdown.Running());
    SendCtrlShift('X');
    CHECK(countdown.WaitForExit() == 0u);
    CHECK(countdown.Marker().empty());
}

TEST_CASE("closing the window ends the countdown without a shutdown")
{
    struct Case
    {
        const char* how;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"Alt+F4 (the system close command)", WM_SYSCOMMAND, SC_CLOSE},
        {"WM_CLOSE", WM_CLOSE, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.how);
        CountdownProcess countdown(" 60382714");
        REQUIRE(countdown.Started());
        HWND window = countdown.WaitForWindow(L"MainWnd", L"pelko_shutdown");
        REQUIRE(window != NULL);
        PostMessageW(window, c.message, c.wParam, 0);
        CHECK(countdown.WaitForExit() == 0u);
        CHECK(countdown.Marker().empty());
    }
}

TEST_CASE("a countdown taken down to one minute asks for the shutdown once at zero, then goes on")
{
    CountdownProcess countdown(" 60382714");
    REQUIRE(countdown.Started());
    HWND window = countdown.WaitForWindow(L"MainWnd", L"pelko_shutdown");
    REQUIRE(window != NULL);
    // Sent rather than posted, so each has been handled when the call returns. Down 29
    // times from the starting 30 minutes leaves one minute; Down on 1 changes nothing.
    for (int i = 0; i < 30; ++i)
        SendMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
    // The program's own timer runs as well, so zero may come a tick or two early; it
    // never comes later than the sixtieth.
    int sent = 0;
    while (sent < 60 && countdown.Marker().empty()) {
        SendMessageW(window, WM_TIMER, 1001, 0);
        ++sent;
    }
    CHECK(countdown.Marker() == "5 80020003\r\n");
    // The refused shutdown leaves the program counting again from the start.
    for (int i = 0; i < 3; ++i)
        SendMessageW(window, WM_TIMER, 1001, 0);
    CHECK(IsWindow(window));
    CHECK(countdown.Marker() == "5 80020003\r\n");
    PostMessageW(window, WM_CLOSE, 0, 0);
    CHECK(countdown.WaitForExit() == 0u);
}

TEST_CASE("the program carries its skin zip and a manifest that runs it as invoker and DPI-aware")
{
    HMODULE program = LoadLibraryExA(LUMORO_SHUTDOWN_EXE, NULL, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(program != NULL);

    HRSRC zip = FindResourceW(program, MAKEINTRESOURCEW(129), L"ZIPRES");
    REQUIRE(zip != NULL);
    const char* zipBytes = static_cast<const char*>(LockResource(LoadResource(program, zip)));
    const std::string archive(zipBytes, SizeofResource(program, zip));
    CHECK(archive.compare(0, 4, "PK\x03\x04") == 0);
    CHECK(archive.find("skin.xml") != std::string::npos);
    CHECK(archive.find("bg.png") != std::string::npos);

    HRSRC manifest = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    REQUIRE(manifest != NULL);
    const char* manifestBytes = static_cast<const char*>(LockResource(LoadResource(program, manifest)));
    const std::string text(manifestBytes, SizeofResource(program, manifest));
    CHECK(text.find("level=\"asInvoker\"") != std::string::npos);
    CHECK(text.find("Microsoft.Windows.Common-Controls") != std::string::npos);
    CHECK(text.find("version=\"6.0.0.0\"") != std::string::npos);
    CHECK(text.find("<dpiAware") != std::string::npos);
    FreeLibrary(program);
}

TEST_CASE("with a broken skin zip the program says so and ends with code 1")
{
    // A copy of the program whose skin resource holds no zip.
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    char copy[MAX_PATH];
    wsprintfA(copy, "%scountdown-%lu-noskin.exe", folder, GetCurrentProcessId());
    REQUIRE(CopyFileA(LUMORO_SHUTDOWN_EXE, copy, FALSE));
    std::vector<WORD> languages;
    HMODULE original = LoadLibraryExA(LUMORO_SHUTDOWN_EXE, NULL, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(original != NULL);
    EnumResourceLanguagesW(original, L"ZIPRES", MAKEINTRESOURCEW(129), CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    FreeLibrary(original);
    REQUIRE_FALSE(languages.empty());
    HANDLE update = BeginUpdateResourceA(copy, FALSE);
    REQUIRE(update != NULL);
    char junk[] = "not a zip archive";
    for (WORD language : languages)
        UpdateResourceW(update, L"ZIPRES", MAKEINTRESOURCEW(129), language, junk, sizeof(junk));
    REQUIRE(EndUpdateResourceW(update, FALSE));
    HMODULE stripped = LoadLibraryExA(copy, NULL, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(stripped != NULL);
    HRSRC replaced = FindResourceW(stripped, MAKEINTRESOURCEW(129), L"ZIPRES");
    REQUIRE(replaced != NULL);
    CHECK(SizeofResource(stripped, replaced) == sizeof(junk));
    FreeLibrary(stripped);

    {
        CountdownProcess countdown(" 60382714", copy);
        REQUIRE(countdown.Started());
        HWND box = countdown.WaitForWindow(L"#32770", L"SkinUI");
        REQUIRE(box != NULL);
        wchar_t shown[256] = L"";
        GetDlgItemTextW(box, 0xFFFF, shown, 256);
        CHECK(std::wstring(shown).find(L"skin.xml") != std::wstring::npos);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        CHECK(countdown.WaitForExit() == 1u);
        CHECK(countdown.Marker().empty());
    }
    DeleteFileA(copy);
}
