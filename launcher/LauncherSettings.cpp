// The update service's host and the product page from the registry, with defaults.
#include "LauncherSettings.h"

#include <vector>

const wchar_t LauncherSettings::kDefaultUpdateHost[] = L"update.lumoro.invalid";
const wchar_t LauncherSettings::kDefaultProductPage[] = L"http://www.lumoro.invalid/";

LauncherSettings::LauncherSettings(const std::wstring& keyPath) : m_keyPath(keyPath) {}

std::wstring LauncherSettings::UpdateHost() const
{
    return ReadText(L"UpdateHost", kDefaultUpdateHost);
}

std::wstring LauncherSettings::ProductPage() const
{
    return ReadText(L"ProductPage", kDefaultProductPage);
}

std::wstring LauncherSettings::ReadText(const wchar_t* name, const wchar_t* fallback) const
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, m_keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    std::wstring text;
    if (RegQueryValueExW(key, name, NULL, &type, NULL, &size) == ERROR_SUCCESS && type == REG_SZ && size > 0 &&
        size <= 4096) {
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name, NULL, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) == ERROR_SUCCESS)
            text = buffer.data();
    }
    RegCloseKey(key);
    return text.empty() ? std::wstring(fallback) : text;
}
