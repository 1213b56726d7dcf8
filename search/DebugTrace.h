// printf-style formatting into a string, and the debug trace built on it.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "CompilerSupport.h"

// Formats with the msvcrt rules into a string of any length up to 32 MiB; empty when that fails.
std::string FormatString(const char* format, va_list args);

// Writes the formatted text to the debugger output as it stands (formats carry their own \n).
void DebugTrace(const char* format, ...) SEARCH_PRINTF_FORMAT(1, 2);
