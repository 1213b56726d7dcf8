/*
 * Tests the zip reader against fixture archives found through an environment variable, opening
 * each one either from its file or from a copy of its bytes in memory. The helpers find items by
 * name and unpack them either whole, into a buffer of the item's unpacked size, or in fixed
 * chunks, looping while ZIP_MORE_DATA comes back. The cases cover stored, deflated and encrypted
 * items, name lookup, clean-up of stored names, attributes and times, checks on handles and
 * arguments, and the memory byte source. Thousands of cut and altered archives must yield only
 * known result codes.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "ZipPasswordCheck.h"
#include "ZipReader.h"

using namespace SkinUI;

namespace {

// The archives come from tests/uiframework/core/fixtures/make-zip-fixtures.sh.
std::wstring FixturePath(const wchar_t* name)
{
    // _wgetenv gives null when the variable is unset; the REQUIRE stops the test there instead of
    // building a path from null.
    const wchar_t* folder = _wgetenv(L"LUMORO_TEST_FIXTURES");
    REQUIRE_MESSAGE(folder != NULL, "LUMORO_TEST_FIXTURES is not set");
    return std::wstring(folder) + L"\\zip\\" + name;
}

std::vector<BYTE> ReadFixture(const wchar_t* name)
{
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileW(FixturePath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    // GetFileSize returns only the low 32 bits, which is enough for these fixtures; a short read
    // is caught by comparing the byte count.
    bytes.resize(GetFileSize(file, NULL));
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, NULL);
    CloseHandle(file);
    REQUIRE(got == bytes.size());
    return bytes;
}

// An archive opened both ways: the reader must not care where the bytes come from.
struct OpenedArchive
{
    // Holds the block passed to OpenZipFromMemory; members are destroyed after the destructor body
    // runs, so the block is still alive when CloseZip is called.
    std::vector<BYTE> bytes;
    HZIP zip;
    OpenedArchive(const wchar_t* name, bool fromMemory, const char* password = NULL) : zip(NULL)
    {
        if (fromMemory) {
            bytes = ReadFixture(name);
            zip = OpenZipFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()), password);
        } else {
            zip = OpenZipFile(FixturePath(name).c_str(), password);
        }
        REQUIRE(zip != NULL);
    }
    ~OpenedArchive() { CloseZip(zip); }
};

// Extracts an item of `total` bytes in chunks of `chunk` bytes; the last result is left
// in *result.
std::string Extract(HZIP zip, int index, DWORD total, DWORD chunk, ZipResult* result, int* calls)
{
    std::string data;
    std::vector<char> buffer(chunk);
    *calls = 0;
    do {
        *result = UnzipItemToMemory(zip, index, buffer.data(), chunk);
        // Each ZIP_MORE_DATA fills the whole buffer; on ZIP_OK only the remainder is valid, which
        // is total minus what has been gathered so far.
        if (*result == ZIP_MORE_DATA)
            data.append(buffer.data(), chunk);
        else if (*result == ZIP_OK)
            data.append(buffer.data(), total - data.size());
        ++*calls;
    } while (*result == ZIP_MORE_DATA && *calls < 10000);
    return data;
}

// Extracts the whole item into a buffer of its unpacked size, as the loaders do.
std::string ExtractWhole(HZIP zip, const wchar_t* name, ZipResult* result)
{
    int index = -1;
    ZipEntry entry;
    *result = FindZipItem(zip, name, false, &index, &entry);
    if (*result != ZIP_OK)
        return std::string();
    // Sized from the entry so the item fits in one call; an empty item gives a zero-length buffer.
    std::string data(entry.unpackedSize, '\0');
    *result = UnzipItemToMemory(zip, index, &data[0], entry.unpackedSize);
    return data;
}

std::string LongText(const char* lineFormat, int lines)
{
    std::string text;
    char line[64];
    for (int i = 0; i < lines; ++i) {
        snprintf(line, sizeof(line), lineFormat, i);
        text += line;
    }
    return text;
}

ULONGLONG AsNumber(const FILETIME& time)
{
    // Joins the two halves into one count of 100-nanosecond ticks so values can be compared.
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

ULONGLONG UnixTimeAsFileTime(ULONGLONG seconds)
{
    // 116444736000000000 is the FILETIME of Unix time 0, as the last check of the times test
    // confirms, and each second adds 10,000,000 ticks.
    return seconds * 10000000ULL + 116444736000000000ULL;
}

bool IsKnownResult(ZipResult result)
{
    // Every result code accepted from a damaged archive; anything else means an unexpected value
    // got out.
    static const ZipResult known[] = {ZIP_OK,           ZIP_CANNOT_OPEN,    ZIP_NOT_FOUND,
                                      ZIP_MORE_DATA,    ZIP_CORRUPT_HEADER, ZIP_EXTRA_FIELD_FAILED,
                                      ZIP_BAD_PASSWORD, ZIP_BAD_ARGUMENT,   ZIP_WRONG_HANDLE_KIND,
                                      ZIP_ALREADY_OPEN, ZIP_INFLATE_FAILED};
    for (ZipResult code : known)
        if (code == result)
            return true;
    return false;
}

}  // namespace

TEST_CASE("zip reader reads stored and deflated items from a file and from memory")
{
    for (bool fromMemory : {false, true}) {
        CAPTURE(fromMemory);
        OpenedArchive stored(L"stored.zip", fromMemory);
        ZipEntry all;
        // Index -1 describes the archive as a whole: its index is the item count, 3 here, and its
        // name is empty.
        REQUIRE(GetZipItem(stored.zip, -1, &all) == ZIP_OK);
        CHECK(all.index == 3);
        CHECK(all.name[0] == L'\0');

        ZipResult result;
        CHECK(ExtractWhole(stored.zip, L"skin.xml", &result) == "<Window size=\"500,50\"/>");
        CHECK(result == ZIP_OK);
        std::string pixels = ExtractWhole(stored.zip, L"img/bg.png", &result);
        CHECK(result == ZIP_OK);
        // Checks on both sides of byte 256 catch data that is shifted or cut at that point.
        REQUIRE(pixels.size() == 1024);
        CHECK(static_cast<unsigned char>(pixels[255]) == 255);
        CHECK(static_cast<unsigned char>(pixels[256]) == 0);

        OpenedArchive deflated(L"deflated.zip", fromMemory);
        CHECK(ExtractWhole(deflated.zip, L"long.txt", &result) ==
              LongText("line %05d of the skin markup fixture\n", 4000));
        CHECK(result == ZIP_OK);
        // An empty item unpacks with ZIP_OK and no bytes.
        CHECK(ExtractWhole(deflated.zip, L"empty.txt", &result).empty());
        CHECK(result == ZIP_OK);
    }
}

TEST_CASE("zip reader extracts in chunks and continues with the same index")
{
    OpenedArchive deflated(L"deflated.zip", true);
    const std::string expected = LongText("line %05d of the skin markup fixture\n", 4000);

    SUBCASE("small buffer: more data until the end")
    {
        ZipResult result;
        int calls = 0;
        const DWORD chunk = 999;  // the item does not end on a chunk boundary
        std::string data = Extract(deflated.zip, 0, static_cast<DWORD>(expected.size()), chunk, &result, &calls);
        CHECK(result == ZIP_OK);
        // 38 bytes per line times 4000 lines is 152,000 bytes; at 999 per chunk that is 152 full
        // chunks plus one of 152 bytes, so 153 calls.
        CHECK(calls == static_cast<int>((expected.size() + chunk - 1) / chunk));
        CHECK(data == expected);
    }
    SUBCASE("a half-size buffer twice gives the whole item")
    {
        std::string data(expected.size(), '\0');
        const DWORD half = static_cast<DWORD>(expected.size() / 2);
        // The first call stops after 76,000 bytes with ZIP_MORE_DATA; the second call with the
        // same index carries on from there and does not start over.
        CHECK(UnzipItemToMemory(deflated.zip, 0, &data[0], half) == ZIP_MORE_DATA);
        CHECK(UnzipItemToMemory(deflated.zip, 0, &data[half], static_cast<DWORD>(expected.size()) - half) == ZIP_OK);
        CHECK(data == expected);
    }
    SUBCASE("another item's query restarts the open item")
    {
        char head[16];
        CHECK(UnzipItemToMemory(deflated.zip, 0, head, sizeof(head)) == ZIP_MORE_DATA);
        ZipEntry other;
        CHECK(GetZipItem(deflated.zip, 1, &other) == ZIP_OK);
        char again[16];
        // Matching first 16 bytes show that item 0 was read again from its start, not continued at
        // byte 16.
        CHECK(UnzipItemToMemory(deflated.zip, 0, again, sizeof(again)) == ZIP_MORE_DATA);
        CHECK(std::string(head, 16) == std::string(again, 16));
    }
}

TEST_CASE("zip item lookup by name, with and without case")
{
    OpenedArchive deflated(L"deflated.zip", true);
    struct Case
    {
        const wchar_t* name;
        bool ignoreCase;
        ZipResult result;
        int index;
    };
    // The stored name is "Menu.XML", so an exact lookup of "menu.xml" fails while a case-free one
    // succeeds.
    const Case cases[] = {
        {L"Menu.XML", false, ZIP_OK, 1},           {L"menu.xml", true, ZIP_OK, 1},
        {L"menu.xml", false, ZIP_NOT_FOUND, -1},   {L"LONG.TXT", true, ZIP_OK, 0},
        {L"missing.png", true, ZIP_NOT_FOUND, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name, c.name + wcslen(c.name)));
        // Starts at 99 so the checks show that a miss writes -1 into both the index and the entry.
        int index = 99;
        ZipEntry entry;
        CHECK(FindZipItem(deflated.zip, c.name, c.ignoreCase, &index, &entry) == c.result);
        CHECK(index == c.index);
        CHECK(entry.index == c.index);
    }
    // The lookup fills the entry, and a second query of the same item gives the same.
    int index;
    ZipEntry found, again;
    REQUIRE(FindZipItem(deflated.zip, L"long.txt", false, &index, &found) == ZIP_OK);
    CHECK(wcscmp(found.name, L"long.txt") == 0);
    CHECK(found.unpackedSize == LongText("line %05d of the skin markup fixture\n", 4000).size());
    // Deflate made the repeated text smaller than its 152,000 unpacked bytes.
    CHECK(found.compressedSize < found.unpackedSize);
    REQUIRE(GetZipItem(deflated.zip, index, &again) == ZIP_OK);
    // Compared byte for byte, so every field, the name included, must come out the same from both
    // calls.
    CHECK(memcmp(&found, &again, sizeof(found)) == 0);
}

TEST_CASE("zip item names never climb out of a target folder")
{
    SUBCASE("names stored in an archive")
    {
        OpenedArchive names(L"names.zip", true);
        // Names as the reader hands them out after clean-up, in archive order: item 0 holds
        // non-ASCII text, and the last name cleans to empty.
        const wchar_t* expected[] = {
            L"\u76ae\u80a4/\u56fe.png", L"x", L"x", L"x", L"file.txt", L"rooted.txt", L"b/c.txt", L""};
        for (int i = 0; i < 8; ++i) {
            CAPTURE(i);
            ZipEntry entry;
            REQUIRE(GetZipItem(names.zip, i, &entry) == ZIP_OK);
            CHECK(wcscmp(entry.name, expected[i]) == 0);
        }
        ZipResult result;
        CHECK(ExtractWhole(names.zip, L"\u76ae\u80a4/\u56fe.png", &result) == "utf8");
        CHECK(result == ZIP_OK);
    }
    SUBCASE("the clean-up rules")
    {
        struct Case
        {
            const wchar_t* stored;
            const wchar_t* cleaned;
        };
        // For example, "a/b/../../x" becomes "x" and "\\server\share\x" loses only its leading
        // slashes, while "a/..", "..." and "..a/b" stay as stored.
        const Case cases[] = {
            {L"C:\\..\\folder/../file.txt", L"file.txt"},
            {L"/rooted.txt", L"rooted.txt"},
            {L"\\\\server\\share\\x", L"server\\share\\x"},
            {L"../../x", L"x"},
            {L"..\\..\\x", L"x"},
            {L"a/b/../../x", L"x"},
            {L"a/..", L"a/.."},
            {L"..", L""},
            {L"...", L"..."},
            {L"..a/b", L"..a/b"},
            {L"img/bg.png", L"img/bg.png"},
            {L"", L""},
        };
        for (const Case& c : cases) {
            wchar_t name[MAX_PATH];
            // The clean-up works in place, so each stored name is first copied into a writable
            // buffer.
            wcscpy(name, c.stored);
            ZipSanitizeItemName(name);
            CAPTURE(std::string(c.stored, c.stored + wcslen(c.stored)));
            CHECK(wcscmp(name, c.cleaned) == 0);
        }
    }
}

TEST_CASE("zip item attributes follow the host system")
{
    OpenedArchive archive(L"attributes.zip", false);
    // Items 0 and 1 carry DOS attribute bits; the Unix items all get the archive bit, plus
    // read-only for mode 0444 and directory for the directory.
    const DWORD expected[] = {
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,  // DOS bits
        FILE_ATTRIBUTE_DIRECTORY,                                                  // DOS directory
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,                          // Unix 0444
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE,                         // Unix 0755 dir
        FILE_ATTRIBUTE_ARCHIVE,                                                    // Unix 0644
    };
    for (int i = 0; i < 5; ++i) {
        CAPTURE(i);
        ZipEntry entry;
        REQUIRE(GetZipItem(archive.zip, i, &entry) == ZIP_OK);
        CHECK(entry.attributes == expected[i]);
    }
}

TEST_CASE("zip item times: DOS time as local time, or the extended timestamp block")
{
    OpenedArchive archive(L"attributes.zip", true);
    SUBCASE("no timestamp block: all three are the DOS time in UTC")
    {
        ZipEntry entry;
        REQUIRE(GetZipItem(archive.zip, 0, &entry) == ZIP_OK);
        // SYSTEMTIME fields in order give 17 May 2020, 10:30:42; SystemTimeToFileTime ignores the
        // day of the week (0).
        SYSTEMTIME written = {2020, 5, 0, 17, 10, 30, 42, 0};
        FILETIME local, utc;
        REQUIRE(SystemTimeToFileTime(&written, &local));
        // The DOS time is local time, so the expected UTC value depends on the time zone of the
        // machine running the test.
        REQUIRE(LocalFileTimeToFileTime(&local, &utc));
        CHECK(AsNumber(entry.modificationTime) == AsNumber(utc));
        CHECK(AsNumber(entry.accessTime) == AsNumber(utc));
        CHECK(AsNumber(entry.creationTime) == AsNumber(utc));
    }
    SUBCASE("a block with all three times")
    {
        ZipEntry entry;
        REQUIRE(GetZipItem(archive.zip, 4, &entry) == ZIP_OK);
        // An item with an extended timestamp block takes Unix seconds from it, turned into
        // FILETIME ticks.
        CHECK(AsNumber(entry.modificationTime) == UnixTimeAsFileTime(1600000000));
        CHECK(AsNumber(entry.accessTime) == UnixTimeAsFileTime(1600000100));
        CHECK(AsNumber(entry.creationTime) == UnixTimeAsFileTime(1500000000));
    }
    SUBCASE("Debian's zip writes modification and access times")
    {
        OpenedArchive encrypted(L"encrypted.zip", true);
        ZipEntry entry;
        REQUIRE(GetZipItem(encrypted.zip, 0, &entry) == ZIP_OK);
        CHECK(AsNumber(entry.modificationTime) == UnixTimeAsFileTime(1614834368));
        // This writer stores only two times, so creation time is not checked.
        CHECK(AsNumber(entry.accessTime) == UnixTimeAsFileTime(1614834368));
    }
    CHECK(AsNumber(ZipUnixTimeToFileTime(0)) == 116444736000000000ULL);
}

TEST_CASE("zip reader decrypts with the right password and refuses a wrong one")
{
    const std::string packed = LongText("encrypted line %05d\n", 3000);
    struct Case
    {
        const char* password;
        ZipResult result;
    };
    // Passwords are case-sensitive, and giving no password for an encrypted item gives the same
    // result as a wrong one.
    const Case cases[] = {{"secret", ZIP_OK}, {"Secret", ZIP_BAD_PASSWORD}, {NULL, ZIP_BAD_PASSWORD}};
    for (const Case& c : cases) {
        CAPTURE(c.password ? c.password : "(none)");
        OpenedArchive encrypted(L"encrypted.zip", true, c.password);
        ZipResult result;
        std::string stored = ExtractWhole(encrypted.zip, L"stored.txt", &result);
        CHECK(result == c.result);
        std::string deflated = ExtractWhole(encrypted.zip, L"packed.txt", &result);
        CHECK(result == c.result);
        if (c.result == ZIP_OK) {
            CHECK(stored == "plain secret text");
            CHECK(deflated == packed);
        }
    }
}

// The header check passes about one wrong password in 256; zip -P writes random header
// bytes, so which ones differs from run to run. Find one for each item.
TEST_CASE("a wrong password that passes the header check is still a wrong password")
{
    const std::vector<BYTE> bytes = ReadFixture(L"encrypted.zip");
    // Little-endian reads taken straight from the archive bytes.
    auto read16 = [&bytes](size_t at) { return static_cast<unsigned>(bytes[at] | (bytes[at + 1] << 8)); };
    auto read32 = [&](size_t at) { return read16(at) | (static_cast<unsigned long>(read16(at + 2)) << 16); };
    // With no archive comment, the end record is the last 22 bytes.
    const size_t endRecord = bytes.size() - 22;  // no archive comment
    REQUIRE(read32(endRecord) == 0x06054b50);
    // The end record's field at offset 16 gives the first central record, and the field at offset
    // 10 the number of items.
    size_t record = read32(endRecord + 16);
    for (unsigned item = 0; item < read16(endRecord + 10); ++item) {
        CAPTURE(item);
        REQUIRE(read32(record) == 0x02014b50);
        // DOS date in the high 16 bits and time in the low 16, built from the central record's
        // fields at 14 and 12.
        const unsigned long dosDateTime = (static_cast<unsigned long>(read16(record + 14)) << 16) | read16(record + 12);
        // The expected check byte comes from the item's flags, CRC and DOS date and time, just as
        // the reader would compute it.
        const unsigned char check = ZipPasswordCheckByte(read16(record + 8), read32(record + 16), dosDateTime);
        const size_t local = read32(record + 42);
        // The encryption header begins right after the 30-byte local header, its name and its
        // extra field.
        const BYTE* header = &bytes[local + 30 + read16(local + 26) + read16(local + 28)];
        std::string password;
        // The 100,000-try cap bounds the search; with a pass every few hundred tries it is far
        // from being reached.
        for (int n = 0; n < 100000 && password.empty(); ++n) {
            const std::string candidate = "wrong" + std::to_string(n);
            if (ZipPasswordMatches(candidate.c_str(), header, check))
                password = candidate;
        }
        REQUIRE_FALSE(password.empty());
        REQUIRE(ZipPasswordMatches("secret", header, check));  // the right one passes too

        HZIP zip = OpenZipFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()), password.c_str());
        REQUIRE(zip != NULL);
        ZipEntry entry;
        REQUIRE(GetZipItem(zip, static_cast<int>(item), &entry) == ZIP_OK);
        std::string data(entry.unpackedSize, '\0');
        // Even though the header check passed, unpacking must still reject the password.
        CHECK(UnzipItemToMemory(zip, static_cast<int>(item), &data[0], entry.unpackedSize) == ZIP_BAD_PASSWORD);
        CloseZip(zip);
        // Next central record: 46 fixed bytes plus the name, extra field and comment lengths found
        // at 28, 30 and 32.
        record += 46 + read16(record + 28) + read16(record + 30) + read16(record + 32);
    }
}

TEST_CASE("zip reader refuses bad handles, arguments and archives")
{
    std::vector<BYTE> bytes = ReadFixture(L"stored.zip");

    SUBCASE("a reader that is already open")
    {
        CZipReader reader(NULL);
        REQUIRE(reader.OpenSource(bytes.data(), static_cast<DWORD>(bytes.size()), ZIP_SOURCE_MEMORY) == ZIP_OK);
        // A second OpenSource on a reader that is already open is refused and does not replace the
        // source.
        CHECK(reader.OpenSource(bytes.data(), static_cast<DWORD>(bytes.size()), ZIP_SOURCE_MEMORY) == ZIP_ALREADY_OPEN);
    }
    SUBCASE("null and foreign handles")
    {
        // Built by hand with a kind value different from the reader's own handles, so every call
        // must reject it.
        ZipHandle foreign = {2, NULL};
        ZipEntry entry;
        int index;
        char buffer[4];
        CHECK(CloseZip(NULL) == ZIP_BAD_ARGUMENT);
        CHECK(GetZipItem(NULL, 0, &entry) == ZIP_BAD_ARGUMENT);
        CHECK(CloseZip(&foreign) == ZIP_WRONG_HANDLE_KIND);
        CHECK(FindZipItem(&foreign, L"skin.xml", true, &index, &entry) == ZIP_WRONG_HANDLE_KIND);
        CHECK(UnzipItemToMemory(&foreign, 0, buffer, sizeof(buffer)) == ZIP_WRONG_HANDLE_KIND);
    }
    SUBCASE("indexes and targets out of range")
    {
        HZIP zip = OpenZipFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()), NULL);
        REQUIRE(zip != NULL);
        ZipEntry entry;
        char buffer[4];
        // stored.zip has items 0 to 2, so 3 is past the end; -1 is GetZipItem's whole-archive
        // query, so -2 fails there, and -1 fails for unpacking.
        CHECK(GetZipItem(zip, 3, &entry) == ZIP_BAD_ARGUMENT);
        CHECK(GetZipItem(zip, -2, &entry) == ZIP_BAD_ARGUMENT);
        CHECK(UnzipItemToMemory(zip, 3, buffer, sizeof(buffer)) == ZIP_BAD_ARGUMENT);
        CHECK(UnzipItemToMemory(zip, -1, buffer, sizeof(buffer)) == ZIP_BAD_ARGUMENT);
        CHECK(UnzipItem(zip, 0, buffer, sizeof(buffer), 1) == ZIP_BAD_ARGUMENT);
        CHECK(CloseZip(zip) == ZIP_OK);
    }
    SUBCASE("archives that cannot be opened")
    {
        const BYTE garbage[] = "this is not a zip archive at all, just text";
        std::vector<BYTE> truncated = ReadFixture(L"truncated.zip");
        CHECK(OpenZipFile(FixturePath(L"missing.zip").c_str(), NULL) == NULL);
        // A cut-off archive fails to open from a file and from memory alike.
        CHECK(OpenZipFile(FixturePath(L"truncated.zip").c_str(), NULL) == NULL);
        CHECK(OpenZipFromMemory(truncated.data(), static_cast<DWORD>(truncated.size()), NULL) == NULL);
        CHECK(OpenZipFromMemory(garbage, sizeof(garbage), NULL) == NULL);
        CHECK(OpenZipFromMemory(garbage, 0, NULL) == NULL);
        // A failed LockResource gives null with the resource's size.
        CHECK(OpenZipFromMemory(NULL, static_cast<DWORD>(bytes.size()), NULL) == NULL);
        CHECK(OpenZipFromMemory(NULL, 0, NULL) == NULL);
        CZipReader reader(NULL);
        CHECK(reader.OpenSource(NULL, 100, ZIP_SOURCE_MEMORY) == ZIP_BAD_ARGUMENT);
        CHECK(OpenZip(L"x", 0, 7, NULL) == NULL);
    }
}

TEST_CASE("zip byte source over memory")
{
    const BYTE block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ZipSource source;
    REQUIRE(ZipSourceOpen(source, block, sizeof(block), ZIP_SOURCE_MEMORY) == ZIP_OK);
    BYTE out[8] = {};
    // Three back from the end of a 10-byte block is position 7; a successful seek returns 0.
    CHECK(ZipSourceSeek(source, -3, ZIP_SEEK_END) == 0);
    CHECK(ZipSourceTell(source) == 7);
    CHECK(ZipSourceRead(source, out, 2, 2) == 1);  // three bytes left: one whole pair
    CHECK(out[0] == 7);
    CHECK(out[1] == 8);
    CHECK(ZipSourceSeek(source, 2, ZIP_SEEK_SET) == 0);
    CHECK(ZipSourceSeek(source, 3, ZIP_SEEK_CUR) == 0);
    // 2 from the start plus 3 from there is 5.
    CHECK(ZipSourceTell(source) == 5);
    CHECK(ZipSourceSeek(source, 0, 7) == ZIP_SEEK_BAD_ORIGIN);
    CHECK(ZipSourceSeek(source, -1, ZIP_SEEK_SET) != 0);
    // A seek past the end is accepted, but a read there returns no items.
    CHECK(ZipSourceSeek(source, 100, ZIP_SEEK_SET) == 0);
    CHECK(ZipSourceRead(source, out, 1, 4) == 0);
    ZipSourceClose(source);

    // No block at all is refused unless it is also empty.
    CHECK(ZipSourceOpen(source, NULL, sizeof(block), ZIP_SOURCE_MEMORY) == ZIP_BAD_ARGUMENT);
    REQUIRE(ZipSourceOpen(source, NULL, 0, ZIP_SOURCE_MEMORY) == ZIP_OK);
    CHECK(ZipSourceRead(source, out, 1, 4) == 0);
    ZipSourceClose(source);
}

TEST_CASE("zip reader reports damaged item data instead of handing it out")
{
    struct Case
    {
        const wchar_t* archive;
        const wchar_t* item;
        const char* marker;
    };
    const Case cases[] = {
        {L"stored.zip", L"skin.xml", "<Window size"},  // caught by the CRC alone
        {L"deflated.zip", L"long.txt", NULL},          // caught by inflate or the CRC
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = ReadFixture(c.archive);
        size_t at = bytes.size() / 3;  // inside the first item's compressed data
        if (c.marker != NULL) {
            std::string text(bytes.begin(), bytes.end());
            // Three past the start of "<Window size" is the 'n' of "Window".
            at = text.find(c.marker) + 3;
            REQUIRE(at != std::string::npos + 3);
        }
        // XOR with 0x20 turns that 'n' into 'N', a one-byte change that leaves every size intact.
        bytes[at] ^= 0x20;
        HZIP zip = OpenZipFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()), NULL);
        REQUIRE(zip != NULL);
        ZipResult result;
        ExtractWhole(zip, c.item, &result);
        // Both damaged items are expected to report ZIP_INFLATE_FAILED, the stored one included.
        CHECK(result == ZIP_INFLATE_FAILED);
        CloseZip(zip);
    }
}

// Damaged archives must give a clear result code: no crash, no hang. Every run feeds the
// same damage (a fixed generator) to the reader.
TEST_CASE("zip reader survives thousands of truncated and mutated archives")
{
    const wchar_t* archives[] = {L"stored.zip", L"deflated.zip", L"attributes.zip", L"names.zip", L"encrypted.zip"};
    // A fixed seed makes the generator, and so every damaged archive, the same on each run; each
    // result drops the low 8 bits of the state.
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    int opened = 0, attempts = 0;
    std::vector<char> buffer(4096);

    auto exercise = [&](const std::vector<BYTE>& damaged) {
        ++attempts;
        // Opened with the fixture password so encrypted items get past decryption.
        HZIP zip = OpenZipFromMemory(damaged.data(), static_cast<DWORD>(damaged.size()), "secret");
        if (zip == NULL)
            return;
        ++opened;
        ZipEntry all;
        REQUIRE(GetZipItem(zip, -1, &all) == ZIP_OK);
        // The count comes from the damaged directory, so it is capped at 12 to keep each archive
        // quick.
        const int items = all.index < 12 ? all.index : 12;
        for (int i = 0; i < items; ++i) {
            ZipEntry entry;
            ZipResult info = GetZipItem(zip, i, &entry);
            CHECK(IsKnownResult(info));
            ZipResult result;
            int calls = 0;
            do {
                result = UnzipItemToMemory(zip, i, buffer.data(), static_cast<DWORD>(buffer.size()));
                ++calls;
            } while (result == ZIP_MORE_DATA && calls < 2000);
            CHECK(IsKnownResult(result));
            CHECK(calls < 2000);
        }
        int index;
        ZipEntry entry;
        CHECK(IsKnownResult(FindZipItem(zip, L"long.txt", true, &index, &entry)));
        CHECK(CloseZip(zip) == ZIP_OK);
    };

    for (const wchar_t* name : archives) {
        const std::vector<BYTE> original = ReadFixture(name);
        // Every length from the full size down, in steps that give about 150 cuts.
        const size_t step = original.size() / 150 + 1;
        for (size_t length = original.size(); length > 0; length -= (length > step ? step : length))
            exercise(std::vector<BYTE>(original.begin(), original.begin() + length));
        // 1 to 4 bytes changed at random places, with the directory hit more often.
        for (int round = 0; round < 600; ++round) {
            std::vector<BYTE> damaged = original;
            const int changes = 1 + next() % 4;
            for (int c = 0; c < changes; ++c) {
                size_t at = next() % damaged.size();
                // Even rounds aim at the last 200 bytes, which hold the end record and the tail of
                // the central directory.
                if (round % 2 == 0 && damaged.size() > 200)
                    at = damaged.size() - 1 - next() % 200;
                // XOR with a value from 1 to 255 always changes the byte.
                damaged[at] ^= static_cast<BYTE>(1 + next() % 255);
            }
            exercise(damaged);
        }
    }
    MESSAGE(attempts << " damaged archives, " << opened << " still opened");
    // Each archive gives about 150 cuts plus 600 altered copies, so five archives come to roughly
    // 3,750 attempts.
    CHECK(attempts > 3000);
}
