/*
 * Converts wide text to the system ANSI code page, measuring first and then filling a buffer of
 * that size.
 */
#include "WideToAnsi.h"

#include <windows.h>

#include <new>

namespace SkinUI {

char* WideToAnsi(const wchar_t* text)
{
    if (text == NULL)
        return NULL;
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, NULL, 0, NULL, NULL);
    // When the measure fails (0), one byte still holds an empty string.
    char* ansi = new (std::nothrow) char[size > 0 ? size : 1];
    if (ansi == NULL)
        return NULL;
    ansi[0] = '\0';
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, size, NULL, NULL);
    return ansi;
}

}  // namespace SkinUI
