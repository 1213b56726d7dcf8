#include <doctest/doctest.h>

#include "DebugTrace.h"

#include <windows.h>

#include <string>

namespace {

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
        CHECK(Format("%*d", 33 * 1024 * 1024, 1).empty());
    }
}

namespace {

// Reads back what the process sends to the debugger output. OutputDebugStringA hands its text
// to a debugger as a DBG_PRINTEXCEPTION_C exception (length with the terminator, then the
// text); a vectored handler sees that first and lets the call return at once.
class DebuggerOutputCapture
{
public:
    DebuggerOutputCapture() : m_handler(AddVectoredExceptionHandler(1, OnException)) { s_text.clear(); }
    ~DebuggerOutputCapture() { RemoveVectoredExceptionHandler(m_handler); }
    bool Installed() const { return m_handler != NULL; }
    const std::string& Text() const { return s_text; }

private:
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* info)
    {
        const EXCEPTION_RECORD* record = info->ExceptionRecord;
        if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || record->NumberParameters < 2)
            return EXCEPTION_CONTINUE_SEARCH;
        const size_t length = static_cast<size_t>(record->ExceptionInformation[0]);
        const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        if (text != NULL && length > 0)
            s_text.append(text, length - 1);
        return EXCEPTION_CONTINUE_EXECUTION;
    }

    static std::string s_text;
    PVOID m_handler;
};
std::string DebuggerOutputCapture::s_text;

}  // namespace

TEST_CASE("DebugTrace sends the formatted text to the debugger output")
{
    DebuggerOutputCapture capture;
    REQUIRE(capture.Installed());

    DebugTrace("lumoro test trace %s %d\n", "line", 1);
    CHECK(capture.Text() == "lumoro test trace line 1\n");

    // Longer than the stack buffer: the heap copy goes out whole.
    DebugTrace("%0*d\n", 5000, 1);
    CHECK(capture.Text() == "lumoro test trace line 1\n" + std::string(4999, '0') + "1\n");
}
