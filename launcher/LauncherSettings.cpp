// The update service's host and the product page from the registry, with defaults.
#include "LauncherSettings.h"

#include "RegistryText.h"

const wchar_t LauncherSettings::kDefaultUpdateHost[] = L"update.lumoro.invalid";
const wchar_t LauncherSettings::kDefaultProductPage[] = L"http://www.lumoro.invalid/";

// Only the key path is stored. Each getter reads the registry again, so a changed value is seen on
// the next call.
LauncherSettings::LauncherSettings(const std::wstring& keyPath) : m_keyPath(keyPath) {}

std::wstring LauncherSettings::UpdateHost() const
{
    return ReadText(L"UpdateHost", kDefaultUpdateHost);
}

std::wstring LauncherSettings::ProductPage() const
{
    return ReadText(L"ProductPage", kDefaultProductPage);
}

// A failed read, an empty text or one longer than kMaxTextLength gives the fallback. For example,
// a 3000-character UpdateHost yields kDefaultUpdateHost.
std::wstring LauncherSettings::ReadText(const wchar_t* name, const wchar_t* fallback) const
{
    std::wstring text;
    if (!ReadRegistryText(HKEY_CURRENT_USER, m_keyPath, name, text) || text.empty() || text.size() > kMaxTextLength)
        return fallback;
    return text;
}
