#pragma once

// What a copy started without the launch token shows before it ends: the command line it
// was given, under the caption "非法调用". Wide text throughout, so the caption reads the
// same whatever code page the system runs with.

#include <windows.h>

extern const wchar_t kRefusalCaption[];

// The command line after the program name (quoted or not) and the blanks that follow it.
const wchar_t* CommandLineArguments(const wchar_t* commandLine);

// The modal box with the arguments of `commandLine` (a whole command line, as
// GetCommandLineW gives it).
void ShowRefusalBox(const wchar_t* commandLine);
