// The launcher's settings as raw registry values: whatever bytes and type a value holds, the
// text is read within them, and a value that is no text is no setting.
#include <doctest/doctest.h>

#include "LauncherSettings.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// A settings key of the test's own, removed again.
struct SettingsKey
{
    std::wstring path;
    HKEY key;

    SettingsKey() : path(L"Software\\LumoroTests\\RawSettings" + std::to_wstring(GetCurrentProcessId())), key(NULL)
    {
        REQUIRE(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) ==
                ERROR_SUCCESS);
    }
    ~SettingsKey()
    {
        RegCloseKey(key);
        RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
    }
    void Write(const wchar_t* name, DWORD type, const std::vector<BYTE>& bytes) const
    {
        REQUIRE(RegSetValueExW(key, name, 0, type, bytes.empty() ? NULL : bytes.data(),
                               static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS);
    }
};

// The bytes of a UTF-16 text as written, with no terminator unless the text holds one.
std::vector<BYTE> Utf16Bytes(const std::wstring& text)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
}

std::vector<BYTE> Cut(std::vector<BYTE> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

}  // namespace

TEST_CASE("settings are read within the value's bytes, whatever its size, terminator and type")
{
    struct Case
    {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
        std::wstring host;  // what UpdateHost reads: the value's text, or the default
    };
    const std::wstring fallback = LauncherSettings::kDefaultUpdateHost;
    const std::wstring longest(LauncherSettings::kMaxTextLength, L'h');
    const Case cases[] = {
        {"terminated", REG_SZ, Utf16Bytes(std::wstring(L"abc", 4)), L"abc"},
        {"no terminator", REG_SZ, Utf16Bytes(L"abc"), L"abc"},
        {"odd size, no terminator", REG_SZ, {0x61, 0x00, 0x62, 0x00, 0x63}, L"ab"},
        {"odd size after a terminator", REG_SZ, Cut(Utf16Bytes(std::wstring(L"ab\0", 3)), 5), L"ab"},
        {"one byte", REG_SZ, {0x61}, fallback},
        {"an embedded NUL ends the text", REG_SZ, Utf16Bytes(std::wstring(L"ab\0cd\0", 6)), L"ab"},
        {"empty", REG_SZ, Utf16Bytes(std::wstring(L"\0", 1)), fallback},
        {"zero bytes", REG_SZ, {}, fallback},
        {"the longest, no terminator", REG_SZ, Utf16Bytes(longest), longest},
        {"one character too long", REG_SZ, Utf16Bytes(longest + L"h"), fallback},
        {"huge, no terminator", REG_SZ, Utf16Bytes(std::wstring(512 * 1024, L'x')), fallback},
        {"expandable text", REG_EXPAND_SZ, Utf16Bytes(std::wstring(L"abc", 4)), fallback},
        {"text list", REG_MULTI_SZ, Utf16Bytes(std::wstring(L"abc\0\0", 5)), fallback},
        {"text bytes as binary", REG_BINARY, Utf16Bytes(std::wstring(L"abc", 4)), fallback},
        {"a number", REG_DWORD, {5, 0, 0, 0}, fallback},
        {"no type", REG_NONE, Utf16Bytes(std::wstring(L"abc", 4)), fallback},
    };
    SettingsKey key;
    const LauncherSettings settings(key.path);
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        key.Write(L"UpdateHost", c.type, c.bytes);
        const std::wstring host = settings.UpdateHost();
        CHECK(host.size() == c.host.size());
        CHECK(host == c.host);
    }
    // The product page is read the same way.
    key.Write(L"ProductPage", REG_SZ, Utf16Bytes(L"http://p.invalid/"));
    CHECK(settings.ProductPage() == L"http://p.invalid/");
    key.Write(L"ProductPage", REG_SZ, Cut(Utf16Bytes(L"http://p.invalid/x"), 35));
    CHECK(settings.ProductPage() == L"http://p.invalid/");
}
