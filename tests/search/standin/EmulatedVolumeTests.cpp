// The emulated volume's answers to the four journal controls, checked byte by byte against
// the layouts NTFS returns (offsets read directly, not through the index's own reader).
#include <doctest/doctest.h>

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <string>
#include <vector>

#include "EmulatedVolume.h"

namespace {

const uint64_t kRoot = CEmulatedVolume::kRootReference;
// Default output buffer for enumerations and reads; 64 KiB holds every batch these tests expect in
// one call.
const DWORD kBufferSize = 65536;

// Reads through memcpy because record fields sit at offsets such as 58 or 60 that need not suit
// the type's alignment.
template <typename T>
T At(const BYTE* bytes, size_t offset)
{
    T value;
    memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// One USN_RECORD_V2 with its fields in layout order, plus the name copied out and whether the
// bytes between the name's end and RecordLength are all zero.
struct RawRecord
{
    uint32_t length;
    uint16_t majorVersion, minorVersion;
    uint64_t reference, parent;
    int64_t usn, timeStamp;
    uint32_t reason, sourceInfo, securityId, attributes;
    uint16_t nameLength, nameOffset;
    std::wstring name;
    bool paddingIsZero;
};

// The first 8 bytes of a successful enumeration or read form the header: the next start reference
// for an enumeration, the next USN for a read.
struct ControlOutput
{
    BOOL ok = FALSE;
    DWORD error = 0;
    DWORD returned = 0;
    uint64_t header = 0;
    std::vector<RawRecord> records;
};

// Parses an output as the offsets of USN_RECORD_V2 define it.
void ParseRecords(const std::vector<BYTE>& bytes, ControlOutput* output)
{
    output->header = At<uint64_t>(bytes.data(), 0);
    // Walks the records from byte 8 up to the byte count the call reported, not up to the buffer
    // size.
    for (size_t at = 8; at < output->returned;) {
        const BYTE* r = bytes.data() + at;
        RawRecord record;
        record.length = At<uint32_t>(r, 0);
        record.majorVersion = At<uint16_t>(r, 4);
        record.minorVersion = At<uint16_t>(r, 6);
        record.reference = At<uint64_t>(r, 8);
        record.parent = At<uint64_t>(r, 16);
        record.usn = At<int64_t>(r, 24);
        record.timeStamp = At<int64_t>(r, 32);
        record.reason = At<uint32_t>(r, 40);
        record.sourceInfo = At<uint32_t>(r, 44);
        record.securityId = At<uint32_t>(r, 48);
        record.attributes = At<uint32_t>(r, 52);
        record.nameLength = At<uint16_t>(r, 56);
        record.nameOffset = At<uint16_t>(r, 58);
        // NameLength counts bytes, so a name of n UTF-16 units has NameLength 2n.
        record.name.resize(record.nameLength / 2);
        memcpy(&record.name[0], r + 60, record.nameLength);
        record.paddingIsZero = true;
        for (size_t pad = 60u + record.nameLength; pad < record.length; ++pad)
            record.paddingIsZero = record.paddingIsZero && r[pad] == 0;
        // A length below the 64-byte minimum, or zero, would never move `at` past the record, and
        // a record running past `returned` lies outside the output; either REQUIRE ends the test
        // case.
        REQUIRE(record.length >= 64);
        REQUIRE(at + record.length <= output->returned);
        output->records.push_back(record);
        at += record.length;
    }
}

// The buffer has at least 8 bytes so that bytes.data() points at storage even for an outSize of 0.
// `returned` starts at a nonzero marker, so the checks that it is 0 after a failure prove the
// volume cleared it. The error is read right after the call, before anything else can change the
// last error.
ControlOutput Control(CEmulatedVolume& volume, DWORD code, const void* in, DWORD inSize, DWORD outSize = kBufferSize)
{
    std::vector<BYTE> bytes(std::max<DWORD>(outSize, 8));
    ControlOutput output;
    output.returned = 0xDEADBEEF;
    output.ok = volume.DeviceControl(code, in, inSize, bytes.data(), outSize, &output.returned);
    output.error = output.ok ? 0 : GetLastError();
    if (output.ok && (code == FSCTL_ENUM_USN_DATA || code == FSCTL_READ_USN_JOURNAL))
        ParseRecords(bytes, &output);
    return output;
}

// MFT_ENUM_DATA here is the 24-byte form of start reference, low USN and high USN. The default
// range runs from 0 to the journal's MaxUsn, which keeps every entry.
ControlOutput Enumerate(CEmulatedVolume& volume, uint64_t start, int64_t lowUsn = 0,
                        int64_t highUsn = 0x7FFFFFFFFFFF0000LL, DWORD outSize = kBufferSize)
{
    MFT_ENUM_DATA request = {start, lowUsn, highUsn};
    return Control(volume, FSCTL_ENUM_USN_DATA, &request, sizeof request, outSize);
}

// Every batch until the call fails; the failure must be ERROR_HANDLE_EOF.
std::vector<ControlOutput> EnumerateAll(CEmulatedVolume& volume, DWORD outSize = kBufferSize)
{
    std::vector<ControlOutput> batches;
    uint64_t start = 0;
    for (;;) {
        ControlOutput batch = Enumerate(volume, start, 0, 0x7FFFFFFFFFFF0000LL, outSize);
        if (!batch.ok) {
            CHECK(batch.error == ERROR_HANDLE_EOF);
            return batches;
        }
        REQUIRE(batch.header > start);
        start = batch.header;
        batches.push_back(batch);
    }
}

// A 40-byte READ_USN_JOURNAL_DATA with every reason bit and the current journal's id.
// BytesToWaitFor 0 returns at once, and a nonzero value makes the read wait for data past
// StartUsn.
READ_USN_JOURNAL_DATA ReadRequest(const CEmulatedVolume& volume, int64_t startUsn, uint64_t bytesToWaitFor = 0)
{
    CEmulatedVolume::JournalData journal;
    REQUIRE(volume.QueryJournal(&journal));
    READ_USN_JOURNAL_DATA request = {};
    request.StartUsn = startUsn;
    request.ReasonMask = 0xFFFFFFFF;
    request.BytesToWaitFor = bytesToWaitFor;
    request.UsnJournalID = journal.usnJournalId;
    return request;
}

ControlOutput Read(CEmulatedVolume& volume, const READ_USN_JOURNAL_DATA& request, DWORD outSize = kBufferSize)
{
    return Control(volume, FSCTL_READ_USN_JOURNAL, &request, sizeof request, outSize);
}

CEmulatedVolume::JournalData Journal(const CEmulatedVolume& volume)
{
    CEmulatedVolume::JournalData journal = {};
    REQUIRE(volume.QueryJournal(&journal));
    return journal;
}

// Shared between the test thread and the reader thread; the test looks at `output` only after
// Finish has seen the thread end.
struct BlockedRead
{
    CEmulatedVolume* volume;
    READ_USN_JOURNAL_DATA request;
    ControlOutput output;
};

// Only the header is parsed here; the tests on blocked reads check ok, error, returned and the
// header alone.
DWORD WINAPI BlockedReadProc(LPVOID parameter)
{
    BlockedRead* read = static_cast<BlockedRead*>(parameter);
    std::vector<BYTE> bytes(kBufferSize);
    read->output.ok = read->volume->DeviceControl(FSCTL_READ_USN_JOURNAL, &read->request, sizeof read->request,
                                                  bytes.data(), kBufferSize, &read->output.returned);
    read->output.error = read->output.ok ? 0 : GetLastError();
    if (read->output.ok)
        read->output.header = At<uint64_t>(bytes.data(), 0);
    return 0;
}

// A read that waits for data, on its own thread. A read that wrongly returns at once is
// caught by the thread having ended before anything was written; a slow machine can only
// make that check pass, never fail.
class BlockedReader
{
public:
    explicit BlockedReader(CEmulatedVolume& volume, int64_t startUsn)
    {
        m_read.volume = &volume;
        // BytesToWaitFor 1 makes the read wait whenever nothing lies past startUsn.
        m_read.request = ReadRequest(volume, startUsn, 1);
        m_thread = CreateThread(nullptr, 0, BlockedReadProc, &m_read, 0, nullptr);
        REQUIRE(m_thread != nullptr);
    }
    // The handle is closed without waiting; tests call Finish before the reader goes out of scope.
    ~BlockedReader()
    {
        if (m_thread)
            CloseHandle(m_thread);
    }
    // Whether the read blocked in the volume (within a generous limit) rather than ended: a
    // thread merely not ended yet may not have reached the read at all on a busy machine.
    bool StillWaiting()
    {
        // Polls the volume's count of blocked reads, waiting 10 ms on the thread each time round.
        // It gives up as soon as the thread has ended, meaning the read returned without blocking,
        // or after 20 seconds.
        const DWORD start = GetTickCount();
        while (m_read.volume->BlockedReadCount() == 0) {
            if (GetTickCount() - start > 20000 || WaitForSingleObject(m_thread, 10) == WAIT_OBJECT_0)
                return false;
        }
        return true;
    }
    const ControlOutput& Finish()
    {
        // A read that never wakes fails the test after 20 seconds instead of hanging it.
        REQUIRE(WaitForSingleObject(m_thread, 20000) == WAIT_OBJECT_0);
        return m_read.output;
    }

private:
    BlockedRead m_read = {};
    HANDLE m_thread = nullptr;
};

// The 60-byte fixed part plus 2 bytes per name unit, rounded up to a multiple of 8. For example,
// "a.txt" gives 60 + 10 = 70, and (70 + 7) & ~7 = 72; a 255-unit name gives 60 + 510 = 570,
// rounded to 576.
uint32_t RecordLengthFor(size_t nameUnits)
{
    return static_cast<uint32_t>((60 + 2 * nameUnits + 7) & ~size_t(7));
}

}  // namespace

// Before creation the query fails with ERROR_JOURNAL_NOT_ACTIVE and reports 0 bytes. A create with
// zero sizes gets 32 MiB and 8 MiB, a second create keeps the same id, and CreateNewJournal hands
// out a larger one.
TEST_CASE("the journal is created once, queried as USN_JOURNAL_DATA, and kept by a second create")
{
    CEmulatedVolume volume;
    // 56 bytes is the size of USN_JOURNAL_DATA with the fields at offsets 0 to 48 checked below.
    BYTE journal[56];
    DWORD returned = 0;
    CHECK_FALSE(volume.DeviceControl(FSCTL_QUERY_USN_JOURNAL, nullptr, 0, journal, sizeof journal, &returned));
    CHECK(GetLastError() == ERROR_JOURNAL_NOT_ACTIVE);
    CHECK(returned == 0);

    CREATE_USN_JOURNAL_DATA create = {0, 0};
    CHECK(Control(volume, FSCTL_CREATE_USN_JOURNAL, &create, sizeof create, 0).ok);
    CHECK(volume.DeviceControl(FSCTL_QUERY_USN_JOURNAL, nullptr, 0, journal, sizeof journal, &returned));
    CHECK(returned == 56);
    const uint64_t id = At<uint64_t>(journal, 0);
    CHECK(id != 0);
    CHECK(At<int64_t>(journal, 8) == 0);                      // FirstUsn
    CHECK(At<int64_t>(journal, 16) == 0);                     // NextUsn
    CHECK(At<int64_t>(journal, 24) == 0);                     // LowestValidUsn
    CHECK(At<int64_t>(journal, 32) == 0x7FFFFFFFFFFF0000LL);  // MaxUsn
    CHECK(At<uint64_t>(journal, 40) == 32u << 20);            // MaximumSize
    CHECK(At<uint64_t>(journal, 48) == 8u << 20);             // AllocationDelta

    CHECK(Control(volume, FSCTL_CREATE_USN_JOURNAL, &create, sizeof create, 0).ok);
    CHECK(Journal(volume).usnJournalId == id);
    CHECK(volume.CreateNewJournal() > id);
}

// Each request or output size is one byte short of what the control needs: 23 of 24, 39 of 40, 15
// of 16, 55 of 56, and an output of 7 bytes, one short of the 8-byte header. The 40-byte read is
// whole, but its zeroed UsnJournalID does not match the created journal.
TEST_CASE("malformed control requests fail as NTFS fails them")
{
    CEmulatedVolume volume;
    volume.CreateJournal();
    BYTE zeros[64] = {};
    struct Case
    {
        const char* what;
        DWORD code;
        DWORD inSize;
        DWORD outSize;
        DWORD error;
    } cases[] = {
        {"short enumeration request", FSCTL_ENUM_USN_DATA, 23, kBufferSize, ERROR_INVALID_PARAMETER},
        {"enumeration output without room for the header", FSCTL_ENUM_USN_DATA, 24, 7, ERROR_INSUFFICIENT_BUFFER},
        {"short read request", FSCTL_READ_USN_JOURNAL, 39, kBufferSize, ERROR_INVALID_PARAMETER},
        {"read with the wrong journal id", FSCTL_READ_USN_JOURNAL, 40, kBufferSize, ERROR_INVALID_PARAMETER},
        {"query output too small", FSCTL_QUERY_USN_JOURNAL, 0, 55, ERROR_INSUFFICIENT_BUFFER},
        {"short create request", FSCTL_CREATE_USN_JOURNAL, 15, 0, ERROR_INVALID_PARAMETER},
        {"a control NTFS volumes do not have here", FSCTL_GET_NTFS_VOLUME_DATA, 0, kBufferSize, ERROR_INVALID_FUNCTION},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const ControlOutput output = Control(volume, c.code, zeros, c.inSize, c.outSize);
        CHECK_FALSE(output.ok);
        CHECK(output.error == c.error);
        CHECK(output.returned == 0);
    }
}

// Names of 1 to 255 units under a directory are accepted. A 256-unit name, an empty name, or a
// parent that is a file gives reference 0. Once the journal exists, AddEntryBeforeJournal refuses
// everything.
TEST_CASE("the enumeration returns whole USN_RECORD_V2 records after the next start reference")
{
    CEmulatedVolume volume;
    const std::wstring longName(255, L'n');
    const uint64_t folder = volume.AddEntryBeforeJournal(kRoot, L"文档", true);
    const uint64_t report = volume.AddEntryBeforeJournal(folder, L"报告.txt", false);
    const uint64_t longFile = volume.AddEntryBeforeJournal(folder, longName, false);
    REQUIRE(longFile != 0);
    CHECK(volume.AddEntryBeforeJournal(folder, longName + L"x", false) == 0);
    CHECK(volume.AddEntryBeforeJournal(folder, L"", false) == 0);
    CHECK(volume.AddEntryBeforeJournal(report, L"under a file", false) == 0);

    CHECK(Enumerate(volume, 0).error == ERROR_JOURNAL_NOT_ACTIVE);
    volume.CreateJournal();
    CHECK(volume.AddEntryBeforeJournal(kRoot, L"late", false) == 0);

    const ControlOutput batch = Enumerate(volume, 0);
    REQUIRE(batch.ok);
    REQUIRE(batch.records.size() == 3);
    // The header is one past the MFT record number (the low 48 bits) of the last record returned,
    // so the next call starts after it.
    CHECK(batch.header == (longFile & 0xFFFFFFFFFFFFULL) + 1);
    const struct
    {
        uint64_t reference, parent;
        std::wstring name;
        uint32_t attributes;
    } expected[] = {
        {folder, kRoot, L"文档", FILE_ATTRIBUTE_DIRECTORY},
        {report, folder, L"报告.txt", FILE_ATTRIBUTE_ARCHIVE},
        {longFile, folder, longName, FILE_ATTRIBUTE_ARCHIVE},
    };
    size_t total = 8;
    for (size_t i = 0; i < 3; ++i) {
        const RawRecord& record = batch.records[i];
        CAPTURE(i);
        CHECK(record.length == RecordLengthFor(expected[i].name.size()));
        CHECK(record.length % 8 == 0);
        CHECK(record.majorVersion == 2);
        CHECK(record.minorVersion == 0);
        CHECK(record.reference == expected[i].reference);
        CHECK(record.parent == expected[i].parent);
        CHECK(record.usn == 0);  // made before the journal
        CHECK(record.timeStamp > 0);
        CHECK(record.reason == 0);
        CHECK(record.attributes == expected[i].attributes);
        CHECK(record.nameOffset == 60);
        CHECK(record.nameLength == expected[i].name.size() * 2);
        CHECK(record.name == expected[i].name);
        CHECK(record.paddingIsZero);
        total += record.length;
    }
    // The returned byte count is exactly the 8-byte header plus the record lengths, with nothing
    // after the last record.
    CHECK(batch.returned == total);

    const ControlOutput end = Enumerate(volume, batch.header);
    CHECK_FALSE(end.ok);
    CHECK(end.error == ERROR_HANDLE_EOF);
}

// Each buffer size must yield non-empty batches within outSize whose references, put together,
// equal the creation order, so no entry is skipped or repeated where one batch ends and the next
// begins.
TEST_CASE("the enumeration fills the buffer with whole records and visits every entry once, in MFT order")
{
    CEmulatedVolume volume;
    volume.ReserveEntries(3000);
    std::vector<uint64_t> made;
    for (int i = 0; i < 3000; ++i)
        made.push_back(volume.AddEntryBeforeJournal(kRoot, L"file number " + std::to_wstring(i), false));
    volume.CreateJournal();

    for (DWORD outSize : {kBufferSize, DWORD(1000)}) {
        CAPTURE(outSize);
        std::vector<uint64_t> seen;
        for (const ControlOutput& batch : EnumerateAll(volume, outSize)) {
            CHECK(batch.returned <= outSize);
            CHECK_FALSE(batch.records.empty());
            for (const RawRecord& record : batch.records)
                seen.push_back(record.reference);
        }
        CHECK(seen == made);
    }

    SUBCASE("a buffer too small for the first record fails rather than return an empty batch")
    {
        // 68 bytes is the header plus the fixed part, but the smallest record, with a one-unit
        // name, is 64 bytes and needs 72, so no record fits.
        const ControlOutput tiny = Enumerate(volume, 0, 0, 0x7FFFFFFFFFFF0000LL, 8 + 60);
        CHECK_FALSE(tiny.ok);
        CHECK(tiny.error == ERROR_INSUFFICIENT_BUFFER);
    }
}

// With a scan limit of 4, each call looks at 4 MFT records at most. The first two calls cover the
// 8 deleted entries and return only the header, advancing it by 4 each time; the third returns the
// 2 survivors.
TEST_CASE("a scan run without matching entries yields a batch that is only the header")
{
    CEmulatedVolume volume;
    std::vector<uint64_t> made;
    for (int i = 0; i < 10; ++i)
        made.push_back(volume.AddEntryBeforeJournal(kRoot, L"f" + std::to_wstring(i), false));
    for (int i = 0; i < 8; ++i)
        REQUIRE(volume.Delete(made[i]));
    volume.CreateJournal();
    volume.SetEnumScanLimit(4);

    const std::vector<ControlOutput> batches = EnumerateAll(volume);
    REQUIRE(batches.size() == 3);
    CHECK(batches[0].returned == 8);
    CHECK(batches[0].records.empty());
    CHECK(batches[0].header == (made[0] & 0xFFFFFFFFFFFFULL) + 4);
    CHECK(batches[1].returned == 8);
    REQUIRE(batches[2].records.size() == 2);
    CHECK(batches[2].records[0].reference == made[8]);
    CHECK(batches[2].records[1].reference == made[9]);
}

TEST_CASE("the enumeration keeps entries whose USN lies in [LowUsn, HighUsn]")
{
    CEmulatedVolume volume;
    const uint64_t old = volume.AddEntryBeforeJournal(kRoot, L"old", false);
    volume.CreateJournal();
    const uint64_t fresh = volume.CreateEntry(kRoot, L"fresh", false);
    // Record 1 is the entry made after the journal. The entry made before it has USN 0, as the
    // full-range case shows, so any low bound of 1 or more leaves it out.
    const int64_t freshUsn = Enumerate(volume, 0).records.at(1).usn;
    CHECK(freshUsn > 0);

    struct Case
    {
        int64_t low, high;
        std::vector<uint64_t> expected;
    } cases[] = {
        {0, 0x7FFFFFFFFFFF0000LL, {old, fresh}},
        {1, 0x7FFFFFFFFFFF0000LL, {fresh}},
        {0, freshUsn - 1, {old}},
        {freshUsn, freshUsn, {fresh}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.low);
        CAPTURE(c.high);
        std::vector<uint64_t> seen;
        const ControlOutput batch = Enumerate(volume, 0, c.low, c.high);
        for (const RawRecord& record : batch.records)
            seen.push_back(record.reference);
        CHECK(seen == c.expected);
    }
}

TEST_CASE("changes are journaled with the reason sequences NTFS writes, USNs being stream offsets")
{
    CEmulatedVolume volume;
    const uint64_t folder = volume.AddEntryBeforeJournal(kRoot, L"folder", true);
    volume.CreateJournal();

    // Each call below journals its own reason sequence. Create writes FILE_CREATE, then the same
    // with CLOSE. Rename, move, and move-and-rename each write RENAME_OLD_NAME with the old parent
    // and name, then RENAME_NEW_NAME and the same with CLOSE. Delete writes FILE_DELETE|CLOSE.
    // AppendRecord adds an arbitrary record as given.
    const uint64_t file = volume.CreateEntry(kRoot, L"a.txt", false);
    REQUIRE(volume.Rename(file, L"b.txt"));
    REQUIRE(volume.Move(file, folder));
    REQUIRE(volume.MoveAndRename(file, kRoot, L"c.txt"));
    REQUIRE(volume.Delete(file));
    CHECK(volume.AppendRecord(file, kRoot, 0x00000002, L"odd") >= 0);

    const struct
    {
        uint32_t reason;
        uint64_t parent;
        const wchar_t* name;
    } expected[] = {
        {0x00000100, kRoot, L"a.txt"},  {0x80000100, kRoot, L"a.txt"},  {0x00001000, kRoot, L"a.txt"},
        {0x00002000, kRoot, L"b.txt"},  {0x80002000, kRoot, L"b.txt"},  {0x00001000, kRoot, L"b.txt"},
        {0x00002000, folder, L"b.txt"}, {0x80002000, folder, L"b.txt"}, {0x00001000, folder, L"b.txt"},
        {0x00002000, kRoot, L"c.txt"},  {0x80002000, kRoot, L"c.txt"},  {0x80000200, kRoot, L"c.txt"},
        {0x00000002, kRoot, L"odd"},
    };
    const ControlOutput read = Read(volume, ReadRequest(volume, 0));
    REQUIRE(read.ok);
    REQUIRE(read.records.size() == std::size(expected));
    int64_t usn = 0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const RawRecord& record = read.records[i];
        CAPTURE(i);
        CHECK(record.reason == expected[i].reason);
        CHECK(record.reference == file);
        CHECK(record.parent == expected[i].parent);
        CHECK(record.name == expected[i].name);
        // Each USN is the byte offset of its record in the journal stream: it starts at 0 and
        // grows by each record's length, so the read's header and the journal's NextUsn both equal
        // the total length.
        CHECK(record.usn == usn);
        CHECK(record.majorVersion == 2);
        CHECK(record.nameOffset == 60);
        CHECK(record.length == RecordLengthFor(record.name.size()));
        usn += record.length;
    }
    CHECK(read.header == static_cast<uint64_t>(usn));
    CHECK(Journal(volume).nextUsn == usn);

    SUBCASE("a read from the middle starts at that record")
    {
        const int64_t third = read.records[2].usn;
        // Reading from the third record's USN returns it and the 10 records after it.
        const ControlOutput tail = Read(volume, ReadRequest(volume, third));
        REQUIRE(tail.records.size() == std::size(expected) - 2);
        CHECK(tail.records[0].usn == third);
    }
    SUBCASE("a small buffer takes whole records and points at the first one left")
    {
        // Room for two records plus 4 bytes, too little for the third: the read stops after whole
        // records, and the header is the third record's USN, so the next read resumes there.
        const DWORD outSize = 8 + read.records[0].length + read.records[1].length + 4;
        const ControlOutput part = Read(volume, ReadRequest(volume, 0), outSize);
        REQUIRE(part.records.size() == 2);
        CHECK(part.header == static_cast<uint64_t>(read.records[2].usn));
        const ControlOutput tooSmall = Read(volume, ReadRequest(volume, 0), 8 + 60);
        CHECK_FALSE(tooSmall.ok);
        CHECK(tooSmall.error == ERROR_INSUFFICIENT_BUFFER);
    }
    SUBCASE("the reason mask and ReturnOnlyOnClose filter, and filtered records are passed over")
    {
        READ_USN_JOURNAL_DATA request = ReadRequest(volume, 0);
        // Only the three old-name records match. The header still reaches the end, because records
        // that fail the filter are passed over, not left for the next read.
        request.ReasonMask = 0x00001000;
        const ControlOutput renames = Read(volume, request);
        CHECK(renames.records.size() == 3);
        CHECK(renames.header == static_cast<uint64_t>(usn));
        request.ReasonMask = 0xFFFFFFFF;
        // Five records carry the close bit: the create, the three new-name closes, and the delete.
        // The appended odd record has none.
        request.ReturnOnlyOnClose = 1;
        const ControlOutput closes = Read(volume, request);
        CHECK(closes.records.size() == 5);
    }
    SUBCASE("a read at the end that does not wait returns only the header")
    {
        // Nothing lies past `usn`, and BytesToWaitFor is 0, so the read succeeds at once with only
        // the 8-byte header holding the same USN.
        const ControlOutput end = Read(volume, ReadRequest(volume, usn));
        CHECK(end.ok);
        CHECK(end.returned == 8);
        CHECK(end.header == static_cast<uint64_t>(usn));
    }
}

TEST_CASE("a freed MFT record is reused with the next sequence number")
{
    CEmulatedVolume volume;
    const uint64_t first = volume.CreateEntry(kRoot, L"first", false);
    REQUIRE(volume.Delete(first));
    const uint64_t second = volume.CreateEntry(kRoot, L"second", false);
    // The low 48 bits are the MFT record number, which is reused; the high 16 bits are the
    // sequence number, which rises by one. The old reference then no longer resolves.
    CHECK((second & 0xFFFFFFFFFFFFULL) == (first & 0xFFFFFFFFFFFFULL));
    CHECK((second >> 48) == (first >> 48) + 1);
    CHECK_FALSE(volume.GetEntry(first, nullptr, nullptr, nullptr));
    CHECK_FALSE(volume.Rename(first, L"stale reference"));
}

// Refused: deleting a non-empty directory, moving a directory into its own child or into itself,
// deleting or renaming the root, and names over 255 units. Once emptied, both directories delete
// and no entries remain.
TEST_CASE("the tree refuses what NTFS refuses")
{
    CEmulatedVolume volume;
    const uint64_t outer = volume.CreateEntry(kRoot, L"outer", true);
    const uint64_t inner = volume.CreateEntry(outer, L"inner", true);
    CHECK_FALSE(volume.Delete(outer));  // not empty
    CHECK_FALSE(volume.Move(outer, inner));
    CHECK_FALSE(volume.Move(outer, outer));
    CHECK_FALSE(volume.Delete(kRoot));
    CHECK_FALSE(volume.Rename(kRoot, L"x"));
    CHECK_FALSE(volume.Rename(inner, std::wstring(256, L'x')));
    CHECK(volume.Delete(inner));
    CHECK(volume.Delete(outer));
    CHECK(volume.EntryCount() == 0);
}

TEST_CASE("reads below FirstUsn, without a journal, or on another journal fail")
{
    CEmulatedVolume volume;
    volume.CreateJournal();
    volume.CreateEntry(kRoot, L"one", false);
    volume.CreateEntry(kRoot, L"two", false);
    const ControlOutput all = Read(volume, ReadRequest(volume, 0));
    // Each creation journals two records, so two files give 4.
    REQUIRE(all.records.size() == 4);

    // Purging up to the third record moves FirstUsn there but leaves LowestValidUsn at 0. A read
    // from the purged second record then fails with ERROR_JOURNAL_ENTRY_DELETED.
    REQUIRE(volume.Purge(all.records[2].usn));
    CHECK(Journal(volume).firstUsn == all.records[2].usn);
    CHECK(Journal(volume).lowestValidUsn == 0);
    const ControlOutput purged = Read(volume, ReadRequest(volume, all.records[1].usn));
    CHECK_FALSE(purged.ok);
    CHECK(purged.error == ERROR_JOURNAL_ENTRY_DELETED);
    const ControlOutput fromStart = Read(volume, ReadRequest(volume, 0));  // 0 means "from FirstUsn"
    REQUIRE(fromStart.records.size() == 2);
    CHECK(fromStart.records[0].usn == all.records[2].usn);

    // The request keeps the old journal's id. With no journal it fails as not active; once a new
    // journal exists, it fails as a wrong id. The new journal starts its USNs where the old one
    // ended.
    READ_USN_JOURNAL_DATA oldJournal = ReadRequest(volume, 0);
    const int64_t endOfOld = Journal(volume).nextUsn;
    volume.DeleteJournal();
    CHECK(Read(volume, oldJournal).error == ERROR_JOURNAL_NOT_ACTIVE);
    volume.CreateJournal();
    const CEmulatedVolume::JournalData fresh = Journal(volume);
    CHECK(fresh.usnJournalId != oldJournal.UsnJournalID);
    CHECK(fresh.firstUsn == endOfOld);
    CHECK(fresh.nextUsn == endOfOld);
    CHECK(Read(volume, oldJournal).error == ERROR_INVALID_PARAMETER);
}

TEST_CASE("the journal drops its oldest records beyond its maximum size")
{
    CEmulatedVolume volume;
    // Each "record" entry is 60 + 12 = 72 bytes, so 200 of them make 14400 bytes, well past the
    // 4096 maximum. The journal must drop its oldest records until at most 4096 bytes remain, and
    // the read starts at the new FirstUsn.
    volume.CreateJournal(4096, 1024);
    for (int i = 0; i < 200; ++i)
        volume.AppendRecord(kRoot + 1, kRoot, 0x100, L"record");
    const CEmulatedVolume::JournalData journal = Journal(volume);
    CHECK(journal.firstUsn > 0);
    CHECK(journal.nextUsn - journal.firstUsn <= 4096);
    const ControlOutput read = Read(volume, ReadRequest(volume, 0));
    REQUIRE_FALSE(read.records.empty());
    CHECK(read.records[0].usn == journal.firstUsn);
}

TEST_CASE("a read at the end blocks until a record exists")
{
    CEmulatedVolume volume;
    volume.CreateJournal();
    const int64_t end = Journal(volume).nextUsn;
    // The reader starts at NextUsn with BytesToWaitFor 1, so it must block until CreateEntry
    // journals a record, then return that data with the header moved past `end`.
    BlockedReader reader(volume, end);
    CHECK(reader.StillWaiting());
    const uint64_t made = volume.CreateEntry(kRoot, L"wakes the reader", false);
    const ControlOutput& output = reader.Finish();
    CHECK(output.ok);
    CHECK(output.returned > 8);
    CHECK(output.header > static_cast<uint64_t>(end));
    CHECK(made != 0);
}

// Both events wake a blocked reader with an error. After a dismount, later reads fail the same way
// and CreateEntry gives reference 0.
TEST_CASE("a blocked read fails when the volume is dismounted or the journal deleted")
{
    CEmulatedVolume volume;
    volume.CreateJournal();
    SUBCASE("dismount")
    {
        BlockedReader reader(volume, 0);
        CHECK(reader.StillWaiting());
        volume.Dismount();
        CHECK(reader.Finish().error == ERROR_NOT_READY);
        CHECK(Read(volume, ReadRequest(volume, 0)).error == ERROR_NOT_READY);
        CHECK(volume.CreateEntry(kRoot, L"after", false) == 0);
    }
    SUBCASE("journal deleted")
    {
        BlockedReader reader(volume, 0);
        CHECK(reader.StillWaiting());
        volume.DeleteJournal();
        CHECK(reader.Finish().error == ERROR_JOURNAL_DELETE_IN_PROGRESS);
    }
}
