/*
 * Checks that the directory, file-name and extension parts of a path come out the same from the
 * narrow UTF-8 functions and from their wide counterparts. The cases cover drive roots, bare
 * names, an empty path and a path of escaped multibyte UTF-8 bytes.
 */
#include <doctest/doctest.h>

#include "PathUtil.h"
#include "TextUtil.h"

TEST_CASE("path parts, narrow and wide alike")
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* fileName;
        const char* extension;
    };
    const Case cases[] = {
        {"C:\\Windows\\notepad.exe", "C:\\Windows", "notepad.exe", "exe"},
        {"notepad.exe", "", "notepad.exe", "exe"},
        {"C:\\", "C:", "C", ""},
        {"C:", "", "C:", ""},
        {"archive.tar.GZ", "", "archive.tar.GZ", "GZ"},
        {"C:\\dir.d\\README", "C:\\dir.d", "README", "d\\README"},
        {"C:\\a\\", "C:\\a", "C", ""},
        {"", "", "", ""},
        {"D:\\\xe6\x96\x87\xe6\xa1\xa3\\\xe6\x8a\xa5\xe5\x91\x8a.docx", "D:\\\xe6\x96\x87\xe6\xa1\xa3",
         "\xe6\x8a\xa5\xe5\x91\x8a.docx", "docx"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(DirectoryPart(c.path) == c.directory);
        CHECK(FileNamePart(c.path) == c.fileName);
        CHECK(ExtensionPart(c.path) == c.extension);
        // The wide input and every wide expectation are converted from the same UTF-8 text, so a
        // case passes only when both versions split the path at the same places.
        const std::wstring wide = Utf8ToWide(c.path);
        CHECK(DirectoryPartWide(wide) == Utf8ToWide(c.directory));
        CHECK(FileNamePartWide(wide) == Utf8ToWide(c.fileName));
        CHECK(ExtensionPartWide(wide) == Utf8ToWide(c.extension));
    }
}
