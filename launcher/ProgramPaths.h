// Where the running program and Windows live, as full paths of any length.
#pragma once

#include <string>

// The running program's full path; empty when the system does not tell.
std::wstring ProgramFile();
// The folder of the running program with a trailing backslash.
std::wstring ProgramFolder();
// The shared Windows folder ("C:\Windows"), without a trailing backslash.
std::wstring WindowsFolder();
