// The launcher's few outside addresses, kept as settings under the user's registry key so
// that a deployment (or a test) can point them elsewhere. The defaults name reserved hosts
// that resolve nowhere: a default start checks quietly and offers nothing.
#pragma once

#include <windows.h>

#include <string>

class LauncherSettings
{
public:
    static const wchar_t kDefaultUpdateHost[];
    static const wchar_t kDefaultProductPage[];
    // A longer text is no setting.
    static constexpr size_t kMaxTextLength = 2048;

    // Reads the values "UpdateHost" and "ProductPage" of HKEY_CURRENT_USER\<keyPath>. A value
    // that is missing, empty, longer than kMaxTextLength or not REG_SZ gives the default.
    explicit LauncherSettings(const std::wstring& keyPath = L"Software\\Lumoro");

    // The update service's host (with an optional ":port").
    std::wstring UpdateHost() const;
    // The product's web page, opened when the user takes an update.
    std::wstring ProductPage() const;

private:
    std::wstring ReadText(const wchar_t* name, const wchar_t* fallback) const;

    std::wstring m_keyPath;
};
