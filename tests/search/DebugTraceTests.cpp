/*
 * Tests FormatString, which turns a format and a va_list into a std::string, around its
 * stack-buffer size and its 32 MiB cap. Also tests DebugTrace, whose output is read back through a
 * DebuggerOutputCapture installed for the test.
 */
#include <doctest/doctest.h>

#include "DebugTrace.h"
#include "DebuggerOutputCapture.h"

#include <windows.h>

#include <string>

namespace {

// Variadic wrapper because FormatString takes a va_list; va_end runs only after the string is
// built.
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatString(format, args);
    va_end(args);
    return text;
}

}  // namespace

TEST_CASE("FormatString")
{
    CHECK(Format("lumoro Sort Disk %c\n", 'C') == "lumoro Sort Disk C\n");
    CHECK(Format("%s:%d:%u:%%", "a", -7, 40u) == "a:-7:40:%");
    CHECK(Format("").empty());

    SUBCASE("the stack buffer's limit, one past it, and far beyond it")
    {
        for (size_t length : {1023u, 1024u, 5000u, 20u * 1024 * 1024}) {
            CAPTURE(length);
            // "%0*d" pads 7 with zeros to exactly length characters, so the size, the last
            // character and the position of the first non-zero character all pin the output.
            const std::string text = Format("%0*d", static_cast<int>(length), 7);
            CHECK(text.size() == length);
            CHECK(text.back() == '7');
            CHECK(text.find_first_not_of('0') == length - 1);
        }
        const std::string long_argument(3000, 'q');
        CHECK(Format("<%s>", long_argument.c_str()) == "<" + long_argument + ">");
    }
    SUBCASE("output above 32 MiB gives up with an empty string")
    {
        // A field width of 33 MiB asks for more output than the cap allows.
        CHECK(Format("%*d", 33 * 1024 * 1024, 1).empty());
    }
}

using SkinTest::DebuggerOutputCapture;

TEST_CASE("DebugTrace sends the formatted text to the debugger output")
{
    DebuggerOutputCapture capture;
    REQUIRE(capture.Installed());

    DebugTrace("lumoro test trace %s %d\n", "line", 1);
    CHECK(capture.Text() == "lumoro test trace line 1\n");

    // Longer than the stack buffer: the heap copy goes out whole.
    DebugTrace("%0*d\n", 5000, 1);
    // The capture collects everything sent since it was installed, so the first trace is still at
    // the front of the text.
    CHECK(capture.Text() == "lumoro test trace line 1\n" + std::string(4999, '0') + "1\n");
}
