// The tests' message pump gives up on a queue that never settles after its time limit, names
// what kept coming, and fails the test case it ran in.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "FloodWindow.h"
#include "MessagePump.h"

namespace {

bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

struct ProgramRun
{
    bool ended = false;
    DWORD exitCode = 0;
    std::string output;
};

// Runs a program with its output in a pipe, for at most `limitMs`.
ProgramRun RunProgram(std::string command, DWORD limitMs)
{
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
    HANDLE readEnd = NULL;
    HANDLE writeEnd = NULL;
    REQUIRE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    const BOOL started =
        CreateProcessA(NULL, &command[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process);
    CloseHandle(writeEnd);
    REQUIRE(started);
    const DWORD start = GetTickCount();
    char buffer[4096];
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd, NULL, 0, NULL, &available, NULL))
            break;  // the program and every copy of the write end are gone
        DWORD read = 0;
        if (available > 0 && ReadFile(readEnd, buffer, sizeof buffer, &read, NULL) && read > 0) {
            run.output.append(buffer, read);
            continue;
        }
        if (GetTickCount() - start > limitMs)
            break;
        WaitForSingleObject(process.hProcess, 50);
    }
    run.ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    if (!run.ended)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(readEnd);
    return run;
}

}  // namespace

TEST_CASE("a queue that never settles makes the pump give up after its limit, naming the message and its window")
{
    SkinTest::FloodWindow flood;
    SkinTest::PumpOptions options;
    options.limitMs = 300;
    const SkinTest::PumpResult result = SkinTest::PumpMessages(options);
    CHECK_FALSE(result.idle);
    CHECK(result.elapsedMs >= options.limitMs);
    CHECK(flood.Received() > 0);
    CHECK(Contains(result.busiest, L"0x8007 WM_APP+7 to PumpFloodWindow: "));
    CHECK(Contains(result.Describe(), L"did not go idle within "));
}

TEST_CASE("a queue that settles is pumped empty: posted messages, the thread's own, none left to the caller")
{
    SkinTest::FloodWindow flood;
    // The flood's first message stays in the queue when the caller keeps it for itself.
    SkinTest::PumpOptions keepFlood;
    keepFlood.leaveInQueue = SkinTest::kFloodMessage;
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    PostMessageW(flood.Handle(), WM_NULL, 0, 0);
    const SkinTest::PumpResult result = SkinTest::PumpMessages(keepFlood);
    CHECK(result.idle);
    CHECK(result.dispatched == 2);
    CHECK(result.busiest.empty());
    CHECK(result.Describe().empty());
    MSG message;
    CHECK(PeekMessageW(&message, flood.Handle(), SkinTest::kFloodMessage, SkinTest::kFloodMessage, PM_REMOVE));
}

TEST_CASE("a test case whose queue never settles fails within seconds, named with the messages that kept coming")
{
    const ProgramRun run = RunProgram("\"" LUMORO_PUMP_HANG_PROBE "\"", 60000);
    INFO(run.output);
    REQUIRE(run.ended);
    CHECK(run.exitCode != 0);
    CHECK(run.output.find("a window keeps posting to itself") != std::string::npos);
    CHECK(run.output.find("did not go idle within") != std::string::npos);
    CHECK(run.output.find("WM_APP+7 to PumpFloodWindow") != std::string::npos);
    CHECK(run.output.find("2 | 1 passed | 1 failed") != std::string::npos);
}

namespace {

// A hidden window of its own class, whose procedure takes its time over some message.
HWND MakeSlowWindow(const wchar_t* className, WNDPROC proc)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, L"slow", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleW(NULL), NULL);
}

std::wstring g_seenFromHandler;
bool g_hopelessFromHandler = true;

// Outlasts the pump's limit in one message, then asks what a watcher would be told.
LRESULT CALLBACK SlowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_APP + 9)
        return DefWindowProcW(window, message, wParam, lParam);
    Sleep(400);
    g_seenFromHandler = SkinTest::StalledPump(&g_hopelessFromHandler);
    return 0;
}

}  // namespace

TEST_CASE("a pump held up in one message is told as such, and not as hopeless: the message may yet return")
{
    const HWND window = MakeSlowWindow(L"PumpSlowWindow", SlowProc);
    bool hopeless = true;
    CHECK(SkinTest::StalledPump(&hopeless).empty());
    CHECK_FALSE(hopeless);
    PostMessageW(window, WM_APP + 9, 0, 0);
    SkinTest::PumpOptions options;
    options.limitMs = 300;
    SkinTest::PumpMessages(options);
    DestroyWindow(window);
    CHECK(Contains(g_seenFromHandler, L"dispatching one message for "));
    CHECK(Contains(g_seenFromHandler, L"0x8009 WM_APP+9 to PumpSlowWindow"));
    CHECK_FALSE(g_hopelessFromHandler);
    CHECK(SkinTest::StalledPump(&hopeless).empty());
}

namespace {

// Each message takes `g_slowStepMs` and posts the next while `g_slowLeft` lasts (for ever at
// a negative count): a handful of slow messages, or a slow loop that never ends.
int g_slowLeft = 0;
DWORD g_slowStepMs = 0;

LRESULT CALLBACK SlowStepProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_APP + 10)
        return DefWindowProcW(window, message, wParam, lParam);
    Sleep(g_slowStepMs);
    if (g_slowLeft < 0 || --g_slowLeft > 0)
        PostMessageW(window, WM_APP + 10, 0, 0);
    return 0;
}

}  // namespace

TEST_CASE("slow messages that outlast the limit are a queue that settles late; a slow loop is still given up on")
{
    const HWND window = MakeSlowWindow(L"PumpSlowStepWindow", SlowStepProc);
    SkinTest::PumpOptions options;
    options.window = window;
    options.limitMs = 200;

    // Three messages of 150 ms each: past the limit, yet the queue empties.
    g_slowLeft = 3;
    g_slowStepMs = 150;
    PostMessageW(window, WM_APP + 10, 0, 0);
    const SkinTest::PumpResult late = SkinTest::PumpMessages(options);
    CHECK(late.idle);
    CHECK(late.dispatched == 3);
    CHECK(late.elapsedMs >= options.limitMs);

    // The same messages for ever: given up after four limits, named.
    g_slowLeft = -1;
    g_slowStepMs = 50;
    PostMessageW(window, WM_APP + 10, 0, 0);
    const SkinTest::PumpResult endless = SkinTest::PumpMessages(options);
    CHECK_FALSE(endless.idle);
    CHECK(endless.elapsedMs >= SkinTest::kPumpSlowQueueLimits * options.limitMs);
    CHECK(endless.dispatched < SkinTest::kPumpFloodMessages);
    CHECK(Contains(endless.busiest, L"0x800A WM_APP+10 to PumpSlowStepWindow"));
    DestroyWindow(window);
}
