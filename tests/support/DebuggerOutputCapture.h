// Reads back what the process sends to the debugger output. OutputDebugStringA hands its text
// to a debugger as a DBG_PRINTEXCEPTION_C exception (length with the terminator, then the
// text); a vectored handler sees that first and lets the call return at once.
#pragma once

#include <windows.h>

#include <string>

namespace SkinTest {

class DebuggerOutputCapture
{
public:
    DebuggerOutputCapture() : m_handler(AddVectoredExceptionHandler(1, OnException)) { Text().clear(); }
    ~DebuggerOutputCapture() { RemoveVectoredExceptionHandler(m_handler); }
    DebuggerOutputCapture(const DebuggerOutputCapture&) = delete;
    DebuggerOutputCapture& operator=(const DebuggerOutputCapture&) = delete;

    bool Installed() const { return m_handler != NULL; }
    // Everything written since the capture began.
    static std::string& Text()
    {
        static std::string text;
        return text;
    }

private:
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* info)
    {
        const EXCEPTION_RECORD* record = info->ExceptionRecord;
        if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || record->NumberParameters < 2)
            return EXCEPTION_CONTINUE_SEARCH;
        const size_t length = static_cast<size_t>(record->ExceptionInformation[0]);
        const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        if (text != NULL && length > 0)
            Text().append(text, length - 1);
        return EXCEPTION_CONTINUE_EXECUTION;
    }

    PVOID m_handler;
};

}  // namespace SkinTest
