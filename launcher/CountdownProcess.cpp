// Starting, watching and ending the countdown program.
#include "CountdownProcess.h"

#include "ProgramPaths.h"

#include <vector>

const wchar_t CountdownProcess::kLaunchToken[] = L"60382714";

CountdownProcess& CountdownProcess::Instance()
{
    // Without a known folder there is no path to start it by: an empty path starts nothing.
    const std::wstring folder = ProgramFolder();
    static CountdownProcess* process = new CountdownProcess(folder.empty() ? folder : folder + L"shutdown.exe");
    return *process;
}

CountdownProcess::CountdownProcess(const std::wstring& programPath) : m_programPath(programPath), m_process(NULL) {}

CountdownProcess::~CountdownProcess()
{
    Forget();
}

void CountdownProcess::Forget()
{
    if (m_process != NULL)
        CloseHandle(m_process);
    m_process = NULL;
}

bool CountdownProcess::IsRunning()
{
    if (m_process == NULL)
        return false;
    if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
        return true;
    Forget();
    return false;
}

bool CountdownProcess::Start()
{
    if (IsRunning())
        return true;
    // A relative path would be looked up in the current folder.
    if (m_programPath.empty())
        return false;
    // The program's own path first, as a command line has it, then the token.
    const std::wstring line = L"\"" + m_programPath + L"\" " + kLaunchToken;
    std::vector<wchar_t> commandLine(line.begin(), line.end());
    commandLine.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(m_programPath.c_str(), commandLine.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &started))
        return false;
    CloseHandle(started.hThread);
    m_process = started.hProcess;
    return true;
}

bool CountdownProcess::Stop()
{
    if (!IsRunning())
        return true;
    if (!TerminateProcess(m_process, 0)) {
        // It may have ended between the check and the call.
        return !IsRunning();
    }
    WaitForSingleObject(m_process, 5000);
    Forget();
    return true;
}

bool CountdownProcess::Toggle()
{
    if (IsRunning()) {
        Stop();
        return IsRunning();
    }
    return Start();
}
