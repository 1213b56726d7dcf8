// Registry text values read within their bytes.
#include "RegistryText.h"

#include <string.h>

#include <vector>

bool ReadRegistryText(HKEY root, const std::wstring& keyPath, const wchar_t* name, std::wstring& text)
{
    text.clear();
    HKEY key = NULL;
    if (RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    std::vector<BYTE> bytes;
    DWORD type = REG_NONE;
    LONG result = ERROR_MORE_DATA;
    // Another writer may grow the value between the size and the read: ask again then.
    for (int attempt = 0; attempt < 8 && result == ERROR_MORE_DATA; ++attempt) {
        DWORD size = 0;
        result = RegQueryValueExW(key, name, NULL, &type, NULL, &size);
        if (result != ERROR_SUCCESS)
            break;
        // A spare byte gives a zero size a buffer to point at; the read is told the size
        // alone, so nothing lands in it.
        bytes.assign(size + 1, 0);
        DWORD read = size;
        result = RegQueryValueExW(key, name, NULL, &type, bytes.data(), &read);
        if (result == ERROR_SUCCESS)
            bytes.resize(read < size ? read : size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // Whole characters only: an odd last byte is half of one.
    text.resize(bytes.size() / sizeof(wchar_t));
    if (!text.empty())
        memcpy(&text[0], bytes.data(), text.size() * sizeof(wchar_t));
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    return true;
}
