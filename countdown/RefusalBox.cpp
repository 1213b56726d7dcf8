// The refusal shown to a copy started by hand.
#include "RefusalBox.h"

// Shows what a copy started by hand was given: CommandLineArguments skips the program name, quoted
// or not, plus the blanks after it, and ShowRefusalBox puts the rest in a modal box.
const wchar_t kRefusalCaption[] = L"\u975E\u6CD5\u8C03\u7528";  // 非法调用

const wchar_t* CommandLineArguments(const wchar_t* commandLine)
{
    if (commandLine == NULL)
        return L"";
    const wchar_t* p = commandLine;
    // A quoted name ends only at its closing quote, so blanks inside it stay part of it; an
    // unclosed quote consumes the whole line and leaves no arguments.
    if (*p == L'"') {
        ++p;
        while (*p != L'\0' && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p != L'\0' && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

void ShowRefusalBox(const wchar_t* commandLine)
{
    MessageBoxW(NULL, CommandLineArguments(commandLine), kRefusalCaption, MB_OK);
}
