/*
 * Tests the per-volume cache that CVolume saves and loads. The record file holds a 45-byte header,
 * 20-byte entries and a trailing CRC-32; the name file's size and CRC are stored in that header.
 * Round trips go through FillVolume and SaveCache. Rejection cases build the files by hand with
 * RawCache so that one field at a time can be wrong, then check that LoadCache fails and leaves
 * the volume as it was. Further cases cut saves short, take memory away, or inflate files with
 * sparse tails, checking that these failures are reported and not fatal.
 */
#include <doctest/doctest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "DebuggerOutputCapture.h"
#include "ScratchDirectory.h"
#include "UsnBytes.h"
#include "Volume.h"

using SkinTest::DebuggerOutputCapture;

namespace {

constexpr uint64_t kRoot = kRootFileReference;
constexpr uint64_t kJournalId = 0x1122334455667788ULL;

// The defaults give a journal whose valid range runs from 1000 to 90000; the rejection cases put
// nextUsn just outside either end.
USN_JOURNAL_DATA Journal(uint64_t id = kJournalId, int64_t firstUsn = 1000, int64_t nextUsn = 90000)
{
    return JournalData(id, firstUsn, nextUsn);
}

// Returns an empty vector when the file cannot be opened, so a missing file and an empty one read
// alike.
std::vector<unsigned char> ReadFile(const char* path)
{
    std::vector<unsigned char> bytes;
    FILE* file = fopen(path, "rb");
    if (!file)
        return bytes;
    unsigned char chunk[4096];
    for (size_t got; (got = fread(chunk, 1, sizeof(chunk), file)) != 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(file);
    return bytes;
}

// Replaces the whole file; the cache directory must already exist, which RawCache::Write makes
// sure of.
void WriteFile(const char* path, const std::vector<unsigned char>& bytes)
{
    FILE* file = fopen(path, "wb");
    REQUIRE(file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

// Grows the vector as needed, so writing at bytes.size() appends, and a packed layout is built
// field by field with no padding.
template <typename Value>
void Put(std::vector<unsigned char>& bytes, size_t offset, Value value)
{
    if (bytes.size() < offset + sizeof(value))
        bytes.resize(offset + sizeof(value));
    memcpy(&bytes[offset], &value, sizeof(value));
}

// Copies instead of casting, so unaligned fields read correctly; offset + sizeof(Value) must lie
// within the vector.
template <typename Value>
Value Get(const std::vector<unsigned char>& bytes, size_t offset)
{
    Value value;
    memcpy(&value, &bytes[offset], sizeof(value));
    return value;
}

// The name file's bytes: the literal with its terminating NUL.
template <size_t Size>
std::vector<unsigned char> Names(const char (&text)[Size])
{
    // Names("C:\0Win") gives 7 bytes: C, colon, NUL, W, i, n and the literal's own NUL, so offset
    // 3 starts the second name.
    return std::vector<unsigned char>(text, text + Size);
}

// Uses zlib's crc32 seeded with 0; the record file stores this value once over the names and once
// over its own preceding bytes.
uint32_t Crc(const unsigned char* bytes, size_t size)
{
    return static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(size)));
}

// A pair of cache files written by hand: the record file's header, its 20-byte entries and
// its checksum; the names, whose size and checksum the header holds.
struct RawCache
{
    // 2 is the version a save writes, as the round trip checks; the rejection cases try 1 and 3.
    uint8_t version = 2;
    uint64_t journalId = kJournalId;
    int64_t nextUsn = 5000;
    uint64_t recordCount = 2;
    // The root's name starts at offset 0 ("C:") and 0x100's at offset 3 ("Win"). The deleted flag
    // is never written, since each entry stores only reference, parent and offset.
    std::vector<IndexRecord> entries{{kRoot, 0, 0, false}, {0x100, kRoot, 3, false}};
    std::vector<unsigned char> names = Names("C:\0Win");
    uint64_t entryCount = kAsWritten;  // or a count of entries the file does not hold
    uint64_t nameFileSize = kAsWritten;  // or a size the name file is not

    // All ones marks a field that is taken from the entries or names when the bytes are built.
    static constexpr uint64_t kAsWritten = ~0ULL;

    std::vector<unsigned char> RecordBytes() const
    {
        std::vector<unsigned char> bytes;
        Put(bytes, 0, version);
        Put(bytes, 1, journalId);
        Put(bytes, 9, nextUsn);
        Put(bytes, 17, recordCount);
        Put(bytes, 25, entryCount == kAsWritten ? uint64_t(entries.size()) : entryCount);
        Put(bytes, 33, nameFileSize == kAsWritten ? uint64_t(names.size()) : nameFileSize);
        // The header's checksum over the names lets a load tell apart a name file from another
        // save, even one of the same size.
        Put(bytes, 41, Crc(names.data(), names.size()));
        for (const IndexRecord& entry : entries) {
            const size_t at = bytes.size();
            Put(bytes, at, entry.fileReference);
            Put(bytes, at + 8, entry.parentReference);
            Put(bytes, at + 16, entry.nameOffset);
        }
        // The trailing CRC covers the header and every entry: with 2 entries it covers bytes 0–84
        // and fills bytes 85–88.
        Put(bytes, bytes.size(), Crc(bytes.data(), bytes.size()));
        return bytes;
    }
    void Write() const
    {
        // Runs on every write; a failure because the directory already exists is ignored.
        CreateDirectoryW(L"cache", nullptr);
        WriteFile("cache\\C_usninfo.dat", RecordBytes());
        WriteFile("cache\\C_buffer.dat", names);
    }
};

// Makes the file `size` bytes long; the added bytes read as zeros and take no disk space.
void ExtendFile(const wchar_t* path, uint64_t size)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    CHECK(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    CHECK(SetEndOfFile(file));
    CloseHandle(file);
}

// The most memory the process has had in use at once.
size_t PeakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    REQUIRE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)));
    return counters.PeakWorkingSetSize;
}

// Takes every free range of the address space and every heap block of 64 KiB or more for one
// scope: small allocations still succeed from what the heap holds, larger ones fail.
class LargeAllocationsFail
{
public:
    LargeAllocationsFail()
    {
        // Both vectors are reserved up front, so storing a pointer never needs a large allocation
        // while memory is being taken away.
        m_regions.reserve(65536);
        m_blocks.reserve(65536);
        // Goes from 1 GiB down to 64 KiB, halving each time, so the largest free ranges are taken
        // first and smaller leftovers are caught by the later sizes; heap blocks follow the same
        // way from 1 MiB down.
        for (size_t size = size_t(1) << 30; size >= 64 * 1024; size /= 2) {
            while (m_regions.size() < m_regions.capacity()) {
                void* region = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
                if (!region)
                    break;
                m_regions.push_back(region);
            }
        }
        for (size_t size = size_t(1) << 20; size >= 64 * 1024; size /= 2) {
            while (m_blocks.size() < m_blocks.capacity()) {
                void* block = malloc(size);
                if (!block)
                    break;
                m_blocks.push_back(block);
            }
        }
    }
    ~LargeAllocationsFail()
    {
        // Frees the heap blocks, then releases the reserved regions, giving all the memory back
        // when the scope ends.
        for (void* block : m_blocks)
            free(block);
        for (void* region : m_regions)
            VirtualFree(region, 0, MEM_RELEASE);
    }
    LargeAllocationsFail(const LargeAllocationsFail&) = delete;
    LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;

private:
    std::vector<void*> m_regions;
    std::vector<void*> m_blocks;
};

// A volume holding C:\Windows\notepad.exe and C:\Users, ready to be saved.
void FillVolume(CVolume& volume)
{
    // Records are added out of reference order and then sorted, so the first saved entry is 0x50,
    // as the layout subcase expects.
    volume.SetJournalData(Journal());
    volume.AddRecord(kRoot, 0, "C:");
    volume.AddRecord(0x100, kRoot, "Windows");
    volume.AddRecord(0x200, 0x100, "notepad.exe");
    volume.AddRecord(0x50, kRoot, "\xe7\x94\xa8\xe6\x88\xb7");
    volume.SortRecords();
    volume.SetNextUsn(5000);
    volume.MarkDirty();
}

bool SameEntry(const IndexRecord& left, const IndexRecord& right)
{
    // Compares the deleted flag too, so a loaded record must also come back not deleted.
    return left.fileReference == right.fileReference && left.parentReference == right.parentReference &&
           left.nameOffset == right.nameOffset && left.deleted == right.deleted;
}

void CheckSameIndex(const CVolume& loaded, const CVolume& saved)
{
    // Both ranges are passed whole, so differing record counts fail the check instead of reading
    // past the shorter range.
    CHECK(std::equal(loaded.Records().begin(), loaded.Records().end(), saved.Records().begin(), saved.Records().end(),
                     SameEntry));
    CHECK(loaded.NameBuffer() == saved.NameBuffer());
    CHECK(loaded.NextUsn() == saved.NextUsn());
    CHECK(loaded.RecordCount() == saved.RecordCount());
}

}  // namespace

TEST_CASE("cache round trip")
{
    ScratchDirectory scratch;
    CVolume saved('C');
    FillVolume(saved);
    // doctest reruns the body for each subcase, so every subcase begins right after this save.
    CHECK(saved.SaveCache());
    CHECK_FALSE(saved.IsDirty());

    SUBCASE("the record file is packed little-endian: 45 bytes of header, 20 per record, a checksum")
    {
        const std::vector<unsigned char> bytes = ReadFile("cache\\C_usninfo.dat");
        const std::vector<unsigned char> names = ReadFile("cache\\C_buffer.dat");
        // Four records give 45 + 4 × 20 + 4 = 129 bytes; the checksum at 125 covers bytes 0–124.
        REQUIRE(bytes.size() == 45 + 4 * 20 + 4);
        CHECK(bytes[0] == 2);
        CHECK(Get<uint64_t>(bytes, 1) == kJournalId);
        CHECK(Get<int64_t>(bytes, 9) == 5000);
        CHECK(Get<uint64_t>(bytes, 17) == saved.RecordCount());
        CHECK(Get<uint64_t>(bytes, 25) == 4);
        CHECK(Get<uint64_t>(bytes, 33) == names.size());
        CHECK(Get<uint32_t>(bytes, 41) == Crc(names.data(), names.size()));
        // After sorting, the first entry is the folder with reference 0x50, whose parent is the
        // root.
        CHECK(Get<uint64_t>(bytes, 45) == 0x50);
        CHECK(Get<uint64_t>(bytes, 53) == kRoot);
        CHECK(Get<uint32_t>(bytes, 61) == saved.Records()[0].nameOffset);
        CHECK(Get<uint32_t>(bytes, 125) == Crc(bytes.data(), 125));
        CHECK(names == std::vector<unsigned char>(saved.NameBuffer().begin(), saved.NameBuffer().end()));
        // No temporary file is left beside the record file once the save has finished.
        CHECK(ReadFile("cache\\C_usninfo.dat.tmp").empty());
    }
    SUBCASE("a load gives the same index, not dirty, with working lookups")
    {
        CVolume loaded('C');
        loaded.SetJournalData(Journal());
        REQUIRE(loaded.LoadCache());
        CheckSameIndex(loaded, saved);
        CHECK_FALSE(loaded.IsDirty());
        CHECK(loaded.BuildFullPath(static_cast<size_t>(loaded.FindRecord(0x200))) == "C:\\Windows\\notepad.exe");
    }
    SUBCASE("a clean volume writes nothing")
    {
        // With the file deleted first, an empty read proves that the second save of a clean volume
        // wrote nothing, rather than the same bytes again.
        DeleteFileW(L"cache\\C_usninfo.dat");
        CHECK(saved.SaveCache());
        CHECK(ReadFile("cache\\C_usninfo.dat").empty());
    }
    SUBCASE("deleted records are left out, their names stay in the name file")
    {
        UsnBytes batch(6000);
        // The delete reason removes 0x200 from the saved entries, so 3 of 4 load. The name buffer
        // keeps the deleted name's bytes, and the batch's 6000 becomes the next USN.
        batch.Record(0x200, 0x100, L"notepad.exe", USN_REASON_FILE_DELETE | USN_REASON_CLOSE);
        REQUIRE(saved.ApplyJournalBatch(batch.Data(), batch.Size()));
        REQUIRE(saved.SaveCache());
        CVolume loaded('C');
        loaded.SetJournalData(Journal());
        REQUIRE(loaded.LoadCache());
        CHECK(loaded.Records().size() == 3);
        CHECK(loaded.FindRecord(0x200) == -1);
        CHECK(loaded.NameBuffer() == saved.NameBuffer());
        CHECK(loaded.NextUsn() == 6000);
    }
}

TEST_CASE("caches that do not fit or are damaged are rejected and leave the volume as it was")
{
    ScratchDirectory scratch;
    struct Case
    {
        const char* what;
        void (*damage)(RawCache&);
    };
    // Each case spoils one field of an otherwise valid pair. With the journal running from 1000 to
    // 90000, USNs 999 and 90001 lie one outside each end; offset 7 equals the name file's size,
    // one past its last byte.
    const Case cases[] = {
        {"the first version's number", [](RawCache& c) { c.version = 1; }},
        {"a later version", [](RawCache& c) { c.version = 3; }},
        {"another journal", [](RawCache& c) { c.journalId = kJournalId + 1; }},
        {"next USN before the journal's first", [](RawCache& c) { c.nextUsn = 999; }},
        {"next USN past the journal's end", [](RawCache& c) { c.nextUsn = 90001; }},
        {"name offset at the end of the name file", [](RawCache& c) { c.entries[1].nameOffset = 7; }},
        {"name offset far outside", [](RawCache& c) { c.entries[1].nameOffset = 0xFFFFFFF0; }},
        {"name file without a final NUL", [](RawCache& c) { c.names.back() = 'n'; }},
        {"empty name file with records", [](RawCache& c) { c.names.clear(); }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        RawCache cache;
        c.damage(cache);
        cache.Write();
        CVolume volume('C');
        volume.SetJournalData(Journal());
        // The volume already holds something: a rejected load must leave its one record and 7-byte
        // name buffer ("before" plus NUL) untouched, with NextUsn and RecordCount at zero.
        volume.AddRecord(0x77, kRoot, "before");
        CHECK_FALSE(volume.LoadCache());
        REQUIRE(volume.Records().size() == 1);
        CHECK(volume.Records()[0].fileReference == 0x77);
        CHECK(volume.NameBuffer().size() == 7);
        CHECK(volume.NextUsn() == 0);
        CHECK(volume.RecordCount() == 0);
    }

    SUBCASE("the journal's own bounds are accepted")
    {
        // Both ends are accepted: 1000 equals FirstUsn and 90000 equals NextUsn.
        for (int64_t nextUsn : {1000, 90000}) {
            RawCache cache;
            cache.nextUsn = nextUsn;
            cache.Write();
            CVolume volume('C');
            volume.SetJournalData(Journal());
            CHECK(volume.LoadCache());
        }
    }
    SUBCASE("a record file shorter than its header, or either file missing")
    {
        RawCache cache;
        cache.Write();
        std::vector<unsigned char> shortFile = cache.RecordBytes();
        // 24 bytes end inside the record count field at 17–24, well before the header's end at 45.
        shortFile.resize(24);
        WriteFile("cache\\C_usninfo.dat", shortFile);
        CVolume volume('C');
        volume.SetJournalData(Journal());
        CHECK_FALSE(volume.LoadCache());
        cache.Write();
        DeleteFileW(L"cache\\C_buffer.dat");
        CHECK_FALSE(volume.LoadCache());
        cache.Write();
        DeleteFileW(L"cache\\C_usninfo.dat");
        CHECK_FALSE(volume.LoadCache());
        // The same volume went through all three failed loads, and none of them added a record.
        CHECK(volume.Records().empty());
    }
}

TEST_CASE("cache files of unusual shapes")
{
    ScratchDirectory scratch;
    CVolume volume('C');
    volume.SetJournalData(Journal());

    SUBCASE("a record file without entries loads no records and the name file")
    {
        RawCache cache;
        cache.entries.clear();
        cache.Write();
        // With no entries, the record file is just the 45-byte header and its 4-byte checksum.
        CHECK(ReadFile("cache\\C_usninfo.dat").size() == 45 + 4);
        REQUIRE(volume.LoadCache());
        CHECK(volume.Records().empty());
        CHECK(volume.NameBuffer().size() == 7);
        // RecordCount comes from the header field, not from the entries read: it is 2 here though
        // no entry exists.
        CHECK(volume.RecordCount() == 2);
    }
    SUBCASE("bytes after the checksum make a file no save wrote: the cache is ignored")
    {
        RawCache cache;
        cache.Write();
        std::vector<unsigned char> bytes = cache.RecordBytes();
        bytes.insert(bytes.end(), 13, 0xAB);
        WriteFile("cache\\C_usninfo.dat", bytes);
        CHECK_FALSE(volume.LoadCache());
        CHECK(volume.Records().empty());
    }
    SUBCASE("a record count far beyond the file only sizes nothing")
    {
        RawCache cache;
        cache.recordCount = 1ULL << 62;
        cache.Write();
        REQUIRE(volume.LoadCache());
        // The loaded records still number 2, from the entries actually present; the huge header
        // value is only reported back.
        CHECK(volume.Records().size() == 2);
        CHECK(volume.RecordCount() == 1ULL << 62);
    }
    SUBCASE("records stored out of order are still found")
    {
        RawCache cache;
        // Entries are out of reference order, and two of them share offset 3; each must still be
        // found, so lookups do not depend on the stored order.
        cache.entries = {{0x300, kRoot, 3, false}, {kRoot, 0, 0, false}, {0x100, kRoot, 3, false}};
        cache.Write();
        REQUIRE(volume.LoadCache());
        for (uint64_t reference : {0x100ULL, 0x300ULL, kRoot}) {
            CAPTURE(reference);
            CHECK(volume.FindRecord(reference) >= 0);
        }
    }
}

TEST_CASE("30,000 records load across two chunks exactly as saved")
{
    ScratchDirectory scratch;
    CVolume saved('C');
    saved.SetJournalData(Journal());
    saved.AddRecord(kRoot, 0, "C:");
    for (uint64_t i = 1; i < 30000; ++i)
        saved.AddRecord(0x1000 + i, kRoot, "f" + std::to_string(i));
    saved.SortRecords();
    saved.SetNextUsn(5000);
    saved.MarkDirty();
    REQUIRE(saved.SaveCache());
    // 45 + 30000 × 20 + 4 = 600,049 bytes.
    CHECK(ReadFile("cache\\C_usninfo.dat").size() == 45 + 30000 * 20 + 4);

    CVolume loaded('C');
    loaded.SetJournalData(Journal());
    REQUIRE(loaded.LoadCache());
    CheckSameIndex(loaded, saved);
    // An entry well past the middle must resolve to its full path, so entries from late in the
    // file kept the right parent and name offset.
    CHECK(loaded.BuildFullPath(static_cast<size_t>(loaded.FindRecord(0x1000 + 25001))) == "C:\\f25001");
}

TEST_CASE("a save that cannot complete keeps the old pair on disk and the volume dirty")
{
    ScratchDirectory scratch;
    RawCache old;
    old.Write();
    const std::vector<unsigned char> oldRecords = ReadFile("cache\\C_usninfo.dat");
    const std::vector<unsigned char> oldNames = ReadFile("cache\\C_buffer.dat");

    CVolume volume('C');
    FillVolume(volume);
    SUBCASE("the record file cannot be written")
    {
        // A directory in the temporary file's place makes creating that file fail.
        REQUIRE(CreateDirectoryW(L"cache\\C_usninfo.dat.tmp", nullptr));
        CHECK_FALSE(volume.SaveCache());
    }
    SUBCASE("the name file cannot be written")
    {
        REQUIRE(CreateDirectoryW(L"cache\\C_buffer.dat.tmp", nullptr));
        CHECK_FALSE(volume.SaveCache());
    }
    SUBCASE("the memory to write with cannot be had")
    {
        // The result is kept and checked only after the scope ends, so doctest's own allocations
        // happen once the memory is back.
        bool saved = true;
        {
            const LargeAllocationsFail memoryTaken;
            saved = volume.SaveCache();
        }
        CHECK_FALSE(saved);
        CHECK(ReadFile("cache\\C_usninfo.dat.tmp").empty());
        CHECK(ReadFile("cache\\C_buffer.dat.tmp").empty());
    }
    SUBCASE("the name file cannot be replaced: the record file is not replaced either")
    {
        // Held open without delete sharing, as another process reading it would.
        HANDLE names = CreateFileW(L"cache\\C_buffer.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE(names != INVALID_HANDLE_VALUE);
        // The name file cannot be replaced, and the record file must then stay old too, because
        // new records paired with old names would not match.
        CHECK_FALSE(volume.SaveCache());
        CloseHandle(names);
        CHECK(ReadFile("cache\\C_usninfo.dat.tmp").empty());
        CHECK(ReadFile("cache\\C_buffer.dat.tmp").empty());
    }
    // Every subcase ends here: the volume stays dirty so that a later save will try again, and
    // both old files are byte for byte intact.
    CHECK(volume.IsDirty());
    CHECK(ReadFile("cache\\C_usninfo.dat") == oldRecords);
    CHECK(ReadFile("cache\\C_buffer.dat") == oldNames);
}

TEST_CASE("cache files too large for the address space never end the process")
{
    ScratchDirectory scratch;
    CVolume volume('C');
    volume.SetJournalData(Journal());
    // Larger than any allocation a 32-bit process can make in one piece.
    const uint64_t hugeEntries = 1900ULL * 1000 * 1000 / 20;
    // hugeEntries is 95,000,000, and the file is 45 + 1,900,000,000 + 4 = 1,900,000,049 bytes.
    const uint64_t huge = 45 + hugeEntries * 20 + 4;

    SUBCASE("another journal's files are rejected from the header, before any entry is read")
    {
        RawCache cache;
        cache.journalId = kJournalId + 1;
        // The count matches the huge file, but the header's journal id is wrong, so the load must
        // fail before reading any entry.
        cache.recordCount = hugeEntries;
        cache.Write();
        // The files are extended after being written, so their first bytes stay valid and the tail
        // reads as zeros.
        ExtendFile(L"cache\\C_usninfo.dat", huge);
        ExtendFile(L"cache\\C_buffer.dat", huge);
        CHECK_FALSE(volume.LoadCache());
        CHECK(volume.Records().empty());
    }
    SUBCASE("entries that cannot be held make a rejected cache")
    {
        RawCache cache;
        cache.recordCount = hugeEntries;
        // entryCount agrees with the extended file, so the only thing left to fail is holding 95
        // million entries.
        cache.entryCount = hugeEntries;
        cache.Write();
        ExtendFile(L"cache\\C_usninfo.dat", huge);
        DebuggerOutputCapture capture;
        CHECK_FALSE(volume.LoadCache());
        CHECK(capture.Text() == "lumoro Cache Disk C ignored: it is too large to hold in memory\n");
        CHECK(volume.Records().empty());
        CHECK(volume.NameBuffer().empty());
        // The file was closed on the way out: it can be replaced at once.
        CHECK(DeleteFileW(L"cache\\C_usninfo.dat"));
    }
    SUBCASE("an entry count beyond 32 bits is rejected from the header, not read until memory runs out")
    {
        // 2^32 + 1 entries, 86 GB: all but the first bytes a hole that takes no disk space.
        RawCache cache;
        cache.entries.clear();
        // 4,294,967,297 entries at 20 bytes each come to 85,899,345,940 bytes, plus 49 for the
        // header and checksum.
        cache.entryCount = (1ULL << 32) + 1;
        cache.Write();
        ExtendFile(L"cache\\C_usninfo.dat", 45 + cache.entryCount * 20 + 4);
        // The peak is taken before the load, so the difference measures the most the load itself
        // held at once.
        const size_t peakBefore = PeakWorkingSet();
        DebuggerOutputCapture capture;
        CHECK_FALSE(volume.LoadCache());
        CHECK(capture.Text() == "lumoro Cache Disk C ignored: it is too large to hold in memory\n");
        // Hardly more than the first chunk of entries was ever held.
        CHECK(PeakWorkingSet() - peakBefore < 32 * 1024 * 1024);
        CHECK(volume.Records().empty());
    }
    SUBCASE("a name file too large to hold: rejected, once the name owners made meanwhile are done")
    {
        RawCache cache;
        // The header states the huge size and the name file really has it, so the size check
        // passes and only holding the names can fail.
        cache.nameFileSize = huge;
        cache.Write();
        ExtendFile(L"cache\\C_buffer.dat", huge);
        DebuggerOutputCapture capture;
        CHECK_FALSE(volume.LoadCache());
        CHECK(capture.Text() == "lumoro Cache Disk C ignored: it is too large to hold in memory\n");
        CHECK(volume.NameBuffer().empty());
        // The name owners built during the load are released again when it is rejected.
        CHECK(volume.NameOwners() == nullptr);
    }
    SUBCASE("a name file far longer than the record file says is rejected from its size, unread")
    {
        RawCache cache;
        cache.Write();
        // The header still says 7 bytes, so the mismatch shows from the file's size alone.
        ExtendFile(L"cache\\C_buffer.dat", huge);
        DebuggerOutputCapture capture;
        CHECK_FALSE(volume.LoadCache());
        CHECK(capture.Text() == "lumoro Cache Disk C ignored: the name file is not the size the record file says\n");
        CHECK(volume.NameBuffer().empty());
    }
}
