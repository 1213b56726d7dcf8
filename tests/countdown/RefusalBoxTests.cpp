/*
 * Checks that CommandLineArguments skips the program name, quoted or bare, and the spaces and tabs
 * after it, and returns the rest. An unclosed quote, an empty text or NULL give an empty result.
 * Also pins kRefusalCaption's exact text.
 */
#include <doctest/doctest.h>

#include <string>

#include "RefusalBox.h"

TEST_CASE("the refusal shows the command line after the program name")
{
    struct Case
    {
        const wchar_t* commandLine;
        const wchar_t* arguments;
    };
    const Case cases[] = {
        {L"\"C:\\Program Files\\lumoro\\shutdown.exe\" hello 60382", L"hello 60382"},
        {L"\"C:\\shutdown.exe\"", L""},
        {L"shutdown.exe \t \u62A5\u544A", L"\u62A5\u544A"},
        {L"\"C:\\unterminated", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.commandLine).size());
        CHECK(std::wstring(CommandLineArguments(c.commandLine)) == c.arguments);
    }
    CHECK(std::wstring(CommandLineArguments(NULL)).empty());
    CHECK(std::wstring(kRefusalCaption) == L"\u975E\u6CD5\u8C03\u7528");
}
