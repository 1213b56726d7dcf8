// Starting the launcher when the user logs on. The launcher requires elevation, and Windows
// does not start such a program from a Run value while UAC is on, so the start is a
// scheduled task that runs at log-on with the highest privileges. Where the task scheduler
// is missing, or keeps the task without its action, the Run value is written as before. The
// check mark is read back from what is registered, so it never shows a start that will not
// happen.
#pragma once

#include <windows.h>

#include <string>

struct AutorunPlaces
{
    std::wstring taskName;  // the task, in the scheduler's root folder
    HKEY runRoot;           // the Run key's root and path
    std::wstring runKeyPath;
    std::wstring valueName;    // the value under the Run key
    std::wstring programPath;  // what is started
};

class Autorun
{
public:
    // The launcher's own entry: task and value "Pelko搜索", the machine's Run key, this
    // program.
    static AutorunPlaces DefaultPlaces();

    explicit Autorun(const AutorunPlaces& places);

    // True when the log-on task is registered, enabled and starts this program, or the Run
    // value starts this program (CommandNamesProgram).
    bool IsEnabled() const;
    // Registers the task (or, where no scheduler keeps it whole, writes the Run value with
    // the quoted program path); disabling removes both. True when the state asked for is in
    // place.
    bool SetEnabled(bool enable) const;

    // Whether this machine's task scheduler could be reached.
    static bool IsTaskSchedulerAvailable();

    // The pieces, for tests and for the state read-back.
    // Whether the task of that name exists, is enabled and starts the program.
    bool IsTaskRegistered() const;
    bool RegisterTask() const;
    bool DeleteTask() const;
    // Whether a Run value of that name exists, whatever it holds.
    bool HasRunValue() const;
    // Whether the Run value is text whose command starts the program path.
    bool RunValueStartsProgram() const;
    bool WriteRunValue() const;
    bool DeleteRunValue() const;
    // The task's definition as the scheduler reads it.
    std::wstring TaskXml() const;

private:
    AutorunPlaces m_places;
};

// Whether the command line starts the program: its program part, quoted or not, is the path,
// letter case ignored as Windows compares paths; arguments may follow.
bool CommandNamesProgram(const std::wstring& commandLine, const std::wstring& programPath);

// Whether a task definition as the scheduler gives it back starts the program: one of its
// Exec actions' <Command> names it (CommandNamesProgram).
bool TaskDefinitionStartsProgram(const std::wstring& definitionXml, const std::wstring& programPath);

// Text with "&", "<", ">", quotes and apostrophes written as XML entities.
std::wstring EscapeXmlText(const std::wstring& text);
