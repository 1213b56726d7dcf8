/*
 * Tests MakeDirectories, FileSize and ListDirectory inside a ScratchDirectory. Paths go in as
 * UTF-8 strings, converted from the scratch folder's wide path with WideToUtf8. Results are
 * checked with wide Win32 calls, so non-ASCII names show whether the functions convert correctly.
 * Relative names such as "cache" and "plain" are created and checked against the same current
 * directory.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>

#include "FileSystemUtil.h"
#include "ScratchDirectory.h"
#include "TextUtil.h"
#include "WriteFileText.h"

namespace {

// GetFileAttributesW gives INVALID_FILE_ATTRIBUTES for a missing path, so only an existing
// directory gives true.
bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TEST_CASE("MakeDirectories")
{
    ScratchDirectory scratch;
    const std::string root = WideToUtf8(scratch.Path());

    SUBCASE("creates every missing level, relative or absolute, with or without a trailing backslash")
    {
        // A relative path, checked with the same relative name.
        CHECK(MakeDirectories("cache"));
        CHECK(IsDirectory(L"cache"));
        CHECK(MakeDirectories(root + "\\a\\b\\c"));
        CHECK(IsDirectory(scratch.Path() + L"\\a\\b\\c"));
        CHECK(MakeDirectories(root + "\\x\\y\\"));
        CHECK(IsDirectory(scratch.Path() + L"\\x\\y"));
    }
    SUBCASE("an existing folder is accepted as it is")
    {
        CHECK(MakeDirectories(root));
        CHECK(MakeDirectories(root + "\\"));
    }
    SUBCASE("a UTF-8 path with CJK names")
    {
        // The UTF-8 bytes of two nested names, checked against the same names written as UTF-16
        // escapes.
        CHECK(MakeDirectories(root + "\\\xe6\x96\x87\xe6\xa1\xa3\\\xe7\xbc\x93\xe5\xad\x98"));
        CHECK(IsDirectory(scratch.Path() + L"\\\u6587\u6863\\\u7f13\u5b58"));
    }
    SUBCASE("fails for an empty path and below a file")
    {
        CHECK_FALSE(MakeDirectories(""));
        REQUIRE(WriteFileText(L"plain", "x"));
        // A file named plain stands where a folder would have to be, so creating a level below it
        // must fail.
        CHECK_FALSE(MakeDirectories("plain\\sub"));
    }
}

TEST_CASE("FileSize")
{
    ScratchDirectory scratch;
    REQUIRE(WriteFileText(L"five.bin", "xxxxx"));
    REQUIRE(WriteFileText(L"empty.bin", ""));
    CHECK(FileSize("five.bin") == 5);
    CHECK(FileSize("empty.bin") == 0);
    // A missing file also reports 0, so the result cannot tell it apart from an empty file.
    CHECK(FileSize("missing.bin") == 0);
}

TEST_CASE("ListDirectory")
{
    ScratchDirectory scratch;
    const std::wstring folder = scratch.Path() + L"\\F";
    const std::string folderUtf8 = WideToUtf8(folder);
    // The tree under F: a folder sub holding x.txt, and a file with a non-ASCII name.
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    REQUIRE(WriteFileText(folder + L"\\sub\\x.txt", "x"));
    REQUIRE(WriteFileText(folder + L"\\\u6587.txt", "x"));

    SUBCASE("a missing folder leaves the list unchanged")
    {
        std::vector<std::string> out{"kept"};
        ListDirectory(scratch.Path() + L"\\missing", &out, true);
        CHECK(out == std::vector<std::string>{"kept"});
    }
    SUBCASE("without recursion only the folder's own entries")
    {
        std::vector<std::string> out;
        ListDirectory(folder, &out, false);
        // Sorted because the test does not fix the order in which entries are listed.
        std::sort(out.begin(), out.end());
        CHECK(out == std::vector<std::string>{folderUtf8 + "\\sub", folderUtf8 + "\\\xe6\x96\x87.txt"});
    }
    SUBCASE("with recursion a folder's contents come before the folder itself")
    {
        std::vector<std::string> out{"kept"};
        ListDirectory(scratch.Path(), &out, true);
        // The existing "kept" entry plus four paths: F, F\sub, F\sub\x.txt and the non-ASCII file.
        // The listing is appended after what the vector already held.
        REQUIRE(out.size() == 5);
        CHECK(out[0] == "kept");
        const auto position = [&](const std::string& path) {
            return std::find(out.begin(), out.end(), path) - out.begin();
        };
        CHECK(position(folderUtf8 + "\\sub\\x.txt") < position(folderUtf8 + "\\sub"));
        CHECK(position(folderUtf8 + "\\sub") < position(folderUtf8));
        CHECK(position(folderUtf8 + "\\\xe6\x96\x87.txt") < position(folderUtf8));
    }
}
