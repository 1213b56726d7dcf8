// The one main of every test executable. Its output is not buffered, so that a program
// stopped for taking too long has shown everything up to where it stopped; and a test case
// that runs far longer than any should is named on the output while it runs.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "TestCaseWatch.h"

namespace {

// Tells about the case running now once it has run this long, and again each time the
// time doubles: the longest case runs a few seconds, the longest program about fifteen.
const DWORD kFirstNoticeMs = 20000;

CRITICAL_SECTION g_lock;
std::string g_caseName;
DWORD g_caseStart = 0;
bool g_caseRunning = false;
unsigned g_runNumber = 0;
HANDLE g_runEnded = NULL;
SkinTest::StallProbe g_stallProbe = NULL;

DWORD WINAPI WatchCases(void*)
{
    DWORD noticeAfter = kFirstNoticeMs;
    unsigned watched = 0;
    while (WaitForSingleObject(g_runEnded, 1000) == WAIT_TIMEOUT) {
        EnterCriticalSection(&g_lock);
        if (g_runNumber != watched) {
            watched = g_runNumber;
            noticeAfter = kFirstNoticeMs;
        }
        const DWORD elapsed = GetTickCount() - g_caseStart;
        bool hopeless = false;
        const std::string stall = g_caseRunning && g_stallProbe != NULL ? g_stallProbe(&hopeless) : std::string();
        if (hopeless) {
            std::printf("[test case failed] %s: %s\n", g_caseName.c_str(), stall.c_str());
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 1);
        }
        if (g_caseRunning && elapsed >= noticeAfter) {
            std::printf("[test case still running after %lu s] %s%s%s\n", elapsed / 1000, g_caseName.c_str(),
                        stall.empty() ? "" : ": ", stall.c_str());
            noticeAfter *= 2;
        }
        LeaveCriticalSection(&g_lock);
    }
    return 0;
}

struct CaseWatch : doctest::IReporter
{
    explicit CaseWatch(const doctest::ContextOptions&) {}

    void Entered(const doctest::TestCaseData& data)
    {
        EnterCriticalSection(&g_lock);
        g_caseName = std::string(data.m_name) + " (" + data.m_file.c_str() + ":" + std::to_string(data.m_line) + ")";
        g_caseStart = GetTickCount();
        g_caseRunning = true;
        ++g_runNumber;
        LeaveCriticalSection(&g_lock);
    }

    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats&) override { SetEvent(g_runEnded); }
    void test_case_start(const doctest::TestCaseData& data) override { Entered(data); }
    void test_case_reenter(const doctest::TestCaseData& data) override { Entered(data); }
    void test_case_end(const doctest::CurrentTestCaseStats&) override
    {
        EnterCriticalSection(&g_lock);
        g_caseRunning = false;
        LeaveCriticalSection(&g_lock);
    }
    void test_case_exception(const doctest::TestCaseException&) override {}
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData&) override {}
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};

REGISTER_LISTENER("case-watch", 1, CaseWatch);

}  // namespace

unsigned SkinTest::TestCaseRunNumber()
{
    EnterCriticalSection(&g_lock);
    const unsigned number = g_runNumber;
    LeaveCriticalSection(&g_lock);
    return number;
}

void SkinTest::SetStallProbe(StallProbe probe)
{
    EnterCriticalSection(&g_lock);
    g_stallProbe = probe;
    LeaveCriticalSection(&g_lock);
}

int main(int argc, char** argv)
{
    // std::cout, which doctest writes to, goes through the C streams.
    std::setvbuf(stdout, NULL, _IONBF, 0);
    std::setvbuf(stderr, NULL, _IONBF, 0);
    InitializeCriticalSection(&g_lock);
    g_runEnded = CreateEventW(NULL, TRUE, FALSE, NULL);
    const HANDLE watcher = CreateThread(NULL, 0, WatchCases, NULL, 0, NULL);
    doctest::Context context(argc, argv);
    const int result = context.run();
    SetEvent(g_runEnded);
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    CloseHandle(g_runEnded);
    return result;
}
