/*
 * Checks that CopyTextToClipboard, given UTF-8 bytes, leaves the same text as CF_UNICODETEXT, read
 * back through GlobalLock.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include "Clipboard.h"

TEST_CASE("CopyTextToClipboard puts UTF-8 text as CF_UNICODETEXT")
{
    const std::string path = "C:\\\xe6\x96\x87\xe6\xa1\xa3\\r\xc3\xa9sum\xc3\xa9.txt";
    REQUIRE(CopyTextToClipboard(path));

    REQUIRE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    REQUIRE(data);
    const wchar_t* text = static_cast<const wchar_t*>(GlobalLock(data));
    REQUIRE(text);
    // Copied out while the memory is locked, because the pointer is only valid until GlobalUnlock.
    const std::wstring copied = text;
    GlobalUnlock(data);
    CloseClipboard();
    CHECK(copied == L"C:\\\u6587\u6863\\r\u00e9sum\u00e9.txt");
}
