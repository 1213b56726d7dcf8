/*
 * Tests CountdownProcess by starting countdown_probe.exe, a child that writes a report file named
 * by an environment variable; the checks expect the report to hold its command line and whether it
 * inherited a given handle. Environment variables set by ScopedVariable reach the child through
 * the process's environment. Waits poll with a bound, and other tests cover a missing program, the
 * menu toggle and the launcher's own path.
 */
#include <doctest/doctest.h>

#include "CaptureLibrary.h"
#include "CountdownProcess.h"
#include "LauncherTestFiles.h"

namespace {

// Sets an environment variable for the children started while the object lives.
class ScopedVariable
{
public:
    // Set in this process, the variable passes to every child started while the object lives, and
    // is deleted on destruction.
    ScopedVariable(const wchar_t* name, const std::wstring& value) : m_name(name)
    {
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(m_name, NULL); }

private:
    const wchar_t* m_name;
};

std::wstring ProbePath()
{
    return TestProgramFolder() + L"countdown_probe.exe";
}

// Waits (bounded) for the probe's report.
std::string WaitForReport(const std::wstring& report)
{
    // At most 300 waits of 50 ms, about fifteen seconds, before the file is read however things
    // stand.
    for (int i = 0; i < 300 && !FileExists(report); ++i)
        Sleep(50);
    return ReadWholeFile(report);
}

// Waits (bounded) until the holder sees the process end by itself.
bool WaitUntilEnded(CountdownProcess& process)
{
    for (int i = 0; i < 300; ++i) {
        if (!process.IsRunning())
            return true;
        Sleep(50);
    }
    return false;
}

}  // namespace

TEST_CASE("the countdown is started by its full path with the token, and inherits no handle")
{
    ScratchFolder folder(L"countdown_start");
    const std::wstring report = folder.Path() + L"\\report.txt";
    // An inheritable event whose handle value goes to the probe; the report must say it was not
    // inherited, so the child is started without inheriting handles.
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), NULL, TRUE};
    HANDLE event = CreateEventW(&inheritable, TRUE, FALSE, NULL);
    REQUIRE(event != NULL);
    ScopedVariable reportVariable(L"LUMORO_PROBE_REPORT", report);
    ScopedVariable handleVariable(L"LUMORO_PROBE_HANDLE",
                                  std::to_wstring(static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(event))));

    CountdownProcess process(ProbePath());
    CHECK_FALSE(process.IsRunning());
    REQUIRE(process.Start());
    CHECK(process.IsRunning());
    const std::string text = WaitForReport(report);
    CHECK(text.find("inherited=0") != std::string::npos);
    // The token follows the path after a blank on the child's command line.
    CHECK(text.find(" 60382714") != std::string::npos);
    CHECK(text.find("countdown_probe.exe") != std::string::npos);

    // A second start while it runs starts nothing new.
    DeleteFileW(report.c_str());
    // Start succeeds without starting a second child: the deleted report stays absent after 200
    // ms.
    CHECK(process.Start());
    Sleep(200);
    CHECK_FALSE(FileExists(report));

    CHECK(process.Stop());
    CHECK_FALSE(process.IsRunning());
    CloseHandle(event);
}

TEST_CASE("a countdown that ended by itself is seen as ended, and stopping it then does nothing")
{
    ScratchFolder folder(L"countdown_self_end");
    const std::wstring report = folder.Path() + L"\\report.txt";
    ScopedVariable reportVariable(L"LUMORO_PROBE_REPORT", report);
    // Makes the probe exit on its own after writing its report.
    ScopedVariable exitVariable(L"LUMORO_PROBE_EXIT", L"1");
    CountdownProcess process(ProbePath());
    REQUIRE(process.Start());
    WaitForReport(report);
    CHECK(WaitUntilEnded(process));
    // Stopping a process that already ended still reports success.
    CHECK(process.Stop());
    CHECK_FALSE(process.IsRunning());
    // The menu's next click starts a new countdown rather than only clearing a stale flag.
    CHECK(process.Toggle());
    CHECK(WaitUntilEnded(process));
}

TEST_CASE("the menu command starts, then stops, and the check mark follows the process")
{
    CountdownProcess process(ProbePath());
    CHECK(process.Toggle());
    CHECK(process.IsRunning());
    // Toggle returns whether a countdown runs afterwards.
    CHECK_FALSE(process.Toggle());
    CHECK_FALSE(process.IsRunning());
}

TEST_CASE("a missing countdown program starts nothing and shows no check mark")
{
    ScratchFolder folder(L"countdown_missing");
    // A missing file and an empty path are both refused, and Stop succeeds with nothing to stop.
    for (const std::wstring& path : {folder.Path() + L"\\shutdown.exe", std::wstring()}) {
        CountdownProcess process(path);
        CHECK_FALSE(process.Start());
        CHECK_FALSE(process.IsRunning());
        CHECK_FALSE(process.Toggle());
        CHECK(process.Stop());
    }
}

TEST_CASE("the launcher's countdown is shutdown.exe in the program's folder")
{
    // The token here is the one the first test finds in the probe's command line.
    CHECK(CountdownProcess::Instance().ProgramPath() == ProgramFolder() + L"shutdown.exe");
    CHECK(std::wstring(CountdownProcess::kLaunchToken) == L"60382714");
}
