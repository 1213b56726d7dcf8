// The countdown program that the tray menu starts and stops. Its running state is read from
// the process itself, so a countdown that ended on its own (its quit key, a shutdown) is
// seen as ended.
#pragma once

#include <windows.h>

#include <string>

class CountdownProcess
{
public:
    // The token the countdown program wants on its command line.
    static const wchar_t kLaunchToken[];

    // The holder for "shutdown.exe" in the program's folder; never freed.
    static CountdownProcess& Instance();

    // `programPath`: the countdown program's full path.
    explicit CountdownProcess(const std::wstring& programPath);
    ~CountdownProcess();

    // True while the started process has not ended; forgets an ended one.
    bool IsRunning();
    // Starts the program (when it is not running already) with the launch token and no
    // inherited handles. True when it runs afterwards.
    bool Start();
    // Ends the started process when it still runs and forgets it. True when none runs
    // afterwards.
    bool Stop();
    // The menu command: stops a running countdown, starts one otherwise. Returns the new
    // running state (the menu's check mark).
    bool Toggle();

    const std::wstring& ProgramPath() const { return m_programPath; }

private:
    CountdownProcess(const CountdownProcess&) = delete;
    CountdownProcess& operator=(const CountdownProcess&) = delete;
    void Forget();

    std::wstring m_programPath;
    HANDLE m_process;
};
