// Skin attribute value readers shared by every control and the window builder.

#include "AttributeValues.h"

#include <stdlib.h>
#include <wchar.h>

namespace SkinUI {

namespace {

// Reads values left to right and stops at the text's terminator or at maxCount, whichever comes
// first, so out is never written past maxCount entries and the rest of out keeps what the caller
// put there; for example "1,2,3" with maxCount 4 returns 3.
template <class T, class Convert>
int ParseList(const wchar_t* value, T* out, int maxCount, Convert convert)
{
    if (value == NULL)
        return 0;
    int count = 0;
    const wchar_t* p = value;
    while (count < maxCount && *p != L'\0') {
        wchar_t* end = NULL;
        out[count++] = convert(p, &end);
        // A conversion that ended on the terminator finishes the list; otherwise the single
        // character after the value is skipped as its separator, whatever it is.
        if (*end == L'\0')
            break;
        p = end + 1;
    }
    return count;
}

}  // namespace

int ParseAttributeInts(const wchar_t* value, int* out, int maxCount)
{
    return ParseList(value, out, maxCount,
                     [](const wchar_t* p, wchar_t** end) { return static_cast<int>(wcstol(p, end, 10)); });
}

int ParseAttributeDoubles(const wchar_t* value, double* out, int maxCount)
{
    return ParseList(value, out, maxCount, [](const wchar_t* p, wchar_t** end) { return wcstod(p, end); });
}

DWORD ParseAttributeColor(const wchar_t* value, bool skipLeadingBlanks)
{
    if (value == NULL)
        return 0;
    if (skipLeadingBlanks) {
        while (*value == L' ' || *value == L'\t')
            ++value;
    }
    if (*value == L'#')
        ++value;
    // The conversion stops at the first character that is not hexadecimal, so "#FF336699" reads as
    // 0xFF336699.
    return static_cast<DWORD>(wcstoul(value, NULL, 16));
}

bool ParseAttributeBool(const wchar_t* value)
{
    return value != NULL && _wcsicmp(value, L"true") == 0;
}

int ParseAttributeInt(const wchar_t* value)
{
    return value != NULL ? static_cast<int>(wcstol(value, NULL, 10)) : 0;
}

}  // namespace SkinUI
