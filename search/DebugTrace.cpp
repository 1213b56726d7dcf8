#include "DebugTrace.h"

#include <windows.h>

#include <cerrno>
#include <vector>

namespace {

// Most traces are one short line: they are formatted on the stack without an allocation.
constexpr size_t kStackBufferSize = 1024;
// Output that would need more than this is given up rather than grabbing the address space.
constexpr size_t kMaxBufferSize = 32u * 1024 * 1024;

// The msvcrt formatter, as the system's own printf: mingw's C99 one pads on the stack and
// overflows it on very wide fields. It writes at most `size - 1` characters; the length
// written, or -1 when the output did not fit, with the needed length (negative when
// unknown) in `needed`.
int FormatInto(char* buffer, size_t size, const char* format, va_list args, int* needed)
{
    va_list copy;
    va_copy(copy, args);
    errno = 0;
    const int length = _vsnprintf(buffer, size - 1, format, copy);
    va_end(copy);
    if (length >= 0) {
        buffer[length] = '\0';
        *needed = length;
        return length;
    }
    va_copy(copy, args);
    *needed = _vscprintf(format, copy);
    va_end(copy);
    return -1;
}

}  // namespace

std::string FormatString(const char* format, va_list args)
{
    char stackBuffer[kStackBufferSize];
    int needed = -1;
    if (FormatInto(stackBuffer, kStackBufferSize, format, args, &needed) >= 0)
        return stackBuffer;

    size_t size = kStackBufferSize;
    for (;;) {
        const size_t previousSize = size;
        if (needed >= 0) {
            size = static_cast<size_t>(needed) + 1;
        } else {
            if (errno != 0 && errno != EOVERFLOW)
                return std::string();
            size *= 2;
        }
        // A formatter that misreports its length must not keep us retrying the same size.
        if (size > kMaxBufferSize || size <= previousSize)
            return std::string();
        std::vector<char> heapBuffer(size);
        const int length = FormatInto(heapBuffer.data(), size, format, args, &needed);
        if (length >= 0)
            return std::string(heapBuffer.data(), static_cast<size_t>(length));
    }
}

void DebugTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatString(format, args);
    va_end(args);
    OutputDebugStringA(text.c_str());
}
