// Cache files as life leaves them: cut, zeroed, with bytes flipped, mixed from two runs, or
// left by a save that could not finish. Whatever happened, a load gives exactly an index that
// one save wrote, or nothing (and the volume is then enumerated afresh, saying why); never a
// wrong index. The damage is made without knowing the files' layout.
#include <doctest/doctest.h>

#include <windows.h>
#include <winioctl.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "CacheFileWrite.h"
#include "DebuggerOutputCapture.h"
#include "EmulatedVolume.h"
#include "ScratchDirectory.h"
#include "StandInTestSupport.h"
#include "UsnBytes.h"
#include "Volume.h"

using SkinTest::DebuggerOutputCapture;

namespace {

constexpr uint64_t kRoot = kRootFileReference;
constexpr uint64_t kJournalId = 0x4C554D4F524F0048ULL;
const wchar_t kRecordFile[] = L"cache\\C_usninfo.dat";
const wchar_t kNameFile[] = L"cache\\C_buffer.dat";
const char kIgnored[] = "lumoro Cache Disk C ignored: ";
const char kNotSaved[] = "lumoro Cache Disk C not saved: ";

USN_JOURNAL_DATA Journal()
{
    return JournalData(kJournalId, 1000, 90000);
}

std::vector<unsigned char> ReadBytes(const wchar_t* path)
{
    std::vector<unsigned char> bytes;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    unsigned char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got != 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    CloseHandle(file);
    return bytes;
}

void WriteBytes(const wchar_t* path, const std::vector<unsigned char>& bytes)
{
    CreateDirectoryW(L"cache", nullptr);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    CHECK((bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)));
    CHECK(written == bytes.size());
    CloseHandle(file);
}

struct CachePair
{
    std::vector<unsigned char> records;
    std::vector<unsigned char> names;

    static CachePair OnDisk() { return {ReadBytes(kRecordFile), ReadBytes(kNameFile)}; }
    void Write() const
    {
        WriteBytes(kRecordFile, records);
        WriteBytes(kNameFile, names);
    }
};

// The index of drive C in one of two runs. The second is a fresh enumeration of the volume
// after changes: other entries, met in another order, so every name lies elsewhere in the
// buffer. Some entries of each run are deleted, so that names nothing refers to stay behind.
void FillRun(CVolume& volume, int run)
{
    volume.SetJournalData(Journal());
    volume.AddRecord(kRoot, 0, "C:");
    const char* const folders[] = {"apps", "docs", "\xe6\x96\x87\xe6\xa1\xa3", "Windows"};
    for (int i = 0; i < 4; ++i)
        volume.AddRecord(0x100 + i, kRoot, folders[run == 1 ? i : 3 - i]);
    const int files = run == 1 ? 24 : 31;
    for (int i = 0; i < files; ++i) {
        const int n = run == 1 ? i : files - 1 - i;
        const std::string name = (n % 3 ? "tool" : "\xe6\x8a\xa5\xe5\x91\x8a") + std::to_string(n) + ".txt";
        volume.AddRecord(0x1000 + n * (run == 1 ? 1 : 7), 0x100 + n % 4, name);
    }
    volume.SortRecords();
    UsnBytes deletions(5000 + run);
    deletions.Record(0x1000 + 3 * (run == 1 ? 1 : 7), 0x100, L"gone", USN_REASON_FILE_DELETE);
    REQUIRE(volume.ApplyJournalBatch(deletions.Data(), deletions.Size()));
    volume.SetNextUsn(5000 + 100 * run);
    volume.MarkDirty();
}

// What a volume holds, to tell one index from another exactly.
struct IndexState
{
    std::vector<uint64_t> fields;  // each record's reference, parent, name offset and flag
    std::vector<char> names;
    int64_t nextUsn = 0;
    uint64_t recordCount = 0;
    std::set<std::string> paths;

    explicit IndexState(CVolume& volume)
        : names(volume.NameBuffer()), nextUsn(volume.NextUsn()), recordCount(volume.RecordCount())
    {
        for (const IndexRecord& record : volume.Records())
            fields.insert(fields.end(),
                          {record.fileReference, record.parentReference, record.nameOffset, record.deleted});
        paths = LivePaths(volume);
    }
    bool operator==(const IndexState& other) const
    {
        return fields == other.fields && names == other.names && nextUsn == other.nextUsn &&
               recordCount == other.recordCount && paths == other.paths;
    }
};

enum class Outcome {
    Ignored,
    Loaded,
    Wrong
};

// Loads the files on disk into a volume that already holds something. A load must give one of
// the indexes that a save wrote; an ignored cache must leave the volume as it was and say why.
Outcome Load(const std::vector<const IndexState*>& saved)
{
    DebuggerOutputCapture capture;
    CVolume volume('C');
    volume.SetJournalData(Journal());
    volume.AddRecord(0x77, kRoot, "before");
    if (!volume.LoadCache()) {
        CHECK(volume.Records().size() == 1);
        CHECK(volume.NameBuffer().size() == 7);
        CHECK(volume.NextUsn() == 0);
        CHECK(capture.Text().find(kIgnored) != std::string::npos);
        return Outcome::Ignored;
    }
    CHECK_FALSE(volume.IsDirty());
    const IndexState state(volume);
    for (const IndexState* index : saved) {
        if (state == *index)
            return Outcome::Loaded;
    }
    return Outcome::Wrong;
}

// A run's cache as its save writes it, and the index that loading it gives.
struct SavedRun
{
    CachePair files;
    IndexState index;
};

SavedRun SaveRun(int run)
{
    CVolume volume('C');
    FillRun(volume, run);
    REQUIRE(volume.SaveCache());
    const std::set<std::string> live = LivePaths(volume);
    CVolume loaded('C');
    loaded.SetJournalData(Journal());
    REQUIRE(loaded.LoadCache());
    const IndexState index(loaded);
    CHECK(index.paths == live);
    CHECK(index.paths.count(run == 1 ? "C:\\apps\\tool4.txt" : "C:\\Windows\\tool4.txt") == 1);
    return {CachePair::OnDisk(), index};
}

struct Damage
{
    std::string what;
    CachePair files;
};

// Every kind of damage to each file of an intact pair: cuts to several lengths, a zeroed tail,
// a byte more, and a seeded byte flip in each of many ranges that together cover the file.
std::vector<Damage> DamagesOf(const CachePair& intact)
{
    std::vector<Damage> damages;
    std::mt19937 random(48);
    for (int which = 0; which < 2; ++which) {
        const std::string file = which == 0 ? "record file" : "name file";
        auto bytesOf = [which](CachePair& pair) -> std::vector<unsigned char>& {
            return which == 0 ? pair.records : pair.names;
        };
        const size_t size = which == 0 ? intact.records.size() : intact.names.size();
        REQUIRE(size > 64);
        auto add = [&](const std::string& what, auto change) {
            Damage damage{file + ": " + what, intact};
            change(bytesOf(damage.files));
            damages.push_back(damage);
        };
        for (size_t length : {size_t(0), size_t(1), size / 4, size / 2, size - 21, size - 20, size - 2, size - 1}) {
            add("cut to " + std::to_string(length) + " of " + std::to_string(size) + " bytes",
                [length](std::vector<unsigned char>& bytes) { bytes.resize(length); });
        }
        add("second half zeroed",
            [](std::vector<unsigned char>& bytes) { std::fill(bytes.begin() + bytes.size() / 2, bytes.end(), 0); });
        add("a zero byte more", [](std::vector<unsigned char>& bytes) { bytes.push_back(0); });
        const size_t ranges = 48;
        for (size_t range = 0; range < ranges; ++range) {
            const size_t begin = size * range / ranges;
            const size_t end = size * (range + 1) / ranges;
            if (begin == end)
                continue;
            const size_t at = begin + random() % (end - begin);
            const unsigned char mask = static_cast<unsigned char>(1 + random() % 255);
            add("byte " + std::to_string(at) + " of " + std::to_string(size) + " xor " + std::to_string(mask),
                [at, mask](std::vector<unsigned char>& bytes) { bytes[at] ^= mask; });
        }
    }
    return damages;
}

// Lets the first `passed` writes through and cuts the next one short: half its bytes are
// written, and the call succeeds, with the count written or, when `claimsAll`, the whole.
struct ShortWriter
{
    static int calls;
    static int passed;
    static bool claimsAll;

    static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
    {
        if (calls++ != passed)
            return WriteFile(file, bytes, size, written, overlapped);
        DWORD part = 0;
        const BOOL ok = WriteFile(file, bytes, size / 2, &part, overlapped);
        *written = claimsAll ? size : part;
        return ok;
    }
};
int ShortWriter::calls = 0;
int ShortWriter::passed = -1;
bool ShortWriter::claimsAll = false;

// Installs the short writer for one scope.
struct ShortWriterScope
{
    ShortWriterScope(int passed, bool claimsAll)
    {
        ShortWriter::calls = 0;
        ShortWriter::passed = passed;
        ShortWriter::claimsAll = claimsAll;
        SetCacheWriteFunction(ShortWriter::Write);
    }
    ~ShortWriterScope() { SetCacheWriteFunction(nullptr); }
};

}  // namespace

TEST_CASE("a damaged cache loads as the index that was saved or not at all")
{
    ScratchDirectory scratch;
    const SavedRun saved = SaveRun(1);
    saved.files.Write();
    REQUIRE(Load({&saved.index}) == Outcome::Loaded);

    const std::vector<Damage> damages = DamagesOf(saved.files);
    size_t ignored = 0;
    for (const Damage& damage : damages) {
        CAPTURE(damage.what);
        damage.files.Write();
        const Outcome outcome = Load({&saved.index});
        CHECK(outcome != Outcome::Wrong);
        ignored += outcome == Outcome::Ignored;
    }
    // Not one of them is byte for byte what the save wrote.
    CHECK(ignored == damages.size());
}

TEST_CASE("the files of two runs mixed, either way round, are not loaded")
{
    ScratchDirectory scratch;
    const SavedRun first = SaveRun(1);
    const SavedRun second = SaveRun(2);
    REQUIRE_FALSE(first.index == second.index);
    const CachePair mixed[] = {{first.files.records, second.files.names}, {second.files.records, first.files.names}};
    for (const CachePair& pair : mixed) {
        const std::string which =
            &pair == &mixed[0] ? "first run's records, second run's names" : "second run's records, first run's names";
        CAPTURE(which);
        pair.Write();
        CHECK(Load({&first.index, &second.index}) == Outcome::Ignored);
    }
}

TEST_CASE("a save that meets a file another reader holds open reports failure and leaves no mixed pair that loads")
{
    for (const wchar_t* held : {kRecordFile, kNameFile}) {
        const std::string which = held == kRecordFile ? "record file held" : "name file held";
        CAPTURE(which);
        ScratchDirectory scratch;
        const SavedRun first = SaveRun(1);
        first.files.Write();
        CVolume second('C');
        FillRun(second, 2);
        {
            // Without delete sharing, as another program reading the file would hold it.
            HANDLE reader = CreateFileW(held, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            REQUIRE(reader != INVALID_HANDLE_VALUE);
            DebuggerOutputCapture capture;
            CHECK_FALSE(second.SaveCache());
            CHECK(capture.Text().find(kNotSaved) != std::string::npos);
            CloseHandle(reader);
        }
        CHECK(second.IsDirty());
        CHECK(Load({&first.index}) != Outcome::Wrong);
        // Once the reader is gone, the next save (at close) writes the new pair whole.
        REQUIRE(second.SaveCache());
        CVolume next('C');
        next.SetJournalData(Journal());
        REQUIRE(next.LoadCache());
        CHECK(LivePaths(next) == LivePaths(second));
    }
}

TEST_CASE("a save cut short at any of its writes reports failure, stays dirty and leaves the old pair")
{
    int writes = 0;
    {
        ScratchDirectory scratch;
        CVolume volume('C');
        FillRun(volume, 2);
        const ShortWriterScope counting(-1, false);
        REQUIRE(volume.SaveCache());
        writes = ShortWriter::calls;
    }
    REQUIRE(writes >= 2);
    for (bool claimsAll : {false, true}) {
        for (int passed = 0; passed < writes; ++passed) {
            CAPTURE(claimsAll);
            CAPTURE(passed);
            ScratchDirectory scratch;
            const SavedRun first = SaveRun(1);
            first.files.Write();
            CVolume second('C');
            FillRun(second, 2);
            {
                const ShortWriterScope cut(passed, claimsAll);
                DebuggerOutputCapture capture;
                CHECK_FALSE(second.SaveCache());
                CHECK(capture.Text().find(kNotSaved) != std::string::npos);
            }
            CHECK(second.IsDirty());
            CHECK(Load({&first.index}) != Outcome::Wrong);
        }
    }
}

TEST_CASE("a damaged cache makes the next open enumerate the volume afresh, saying why")
{
    ScratchDirectory scratch;
    CEmulatedVolume emulated;
    const uint64_t folder = emulated.AddEntryBeforeJournal(CEmulatedVolume::kRootReference, L"apps", true);
    for (int i = 0; i < 20; ++i)
        emulated.AddEntryBeforeJournal(folder, L"tool" + std::to_wstring(i) + L".exe", false);
    const StandInScope standIn('C', emulated);
    std::set<std::string> truth;
    {
        CVolume first('C');
        REQUIRE(first.Open(nullptr));
        truth = LivePaths(first);
    }
    REQUIRE(truth.count("C:\\apps\\tool7.exe") == 1);
    const CachePair intact = CachePair::OnDisk();
    CachePair recordsCut = intact;
    recordsCut.records.pop_back();
    CachePair namesFlipped = intact;
    namesFlipped.names[namesFlipped.names.size() / 3] ^= 0x20;
    for (const CachePair* damaged : {&recordsCut, &namesFlipped}) {
        const std::string which = damaged == &recordsCut ? "record file cut by a byte" : "a name file byte flipped";
        CAPTURE(which);
        damaged->Write();
        const unsigned long enumerations = emulated.ControlCount(FSCTL_ENUM_USN_DATA);
        DebuggerOutputCapture capture;
        CVolume next('C');
        REQUIRE(next.Open(nullptr));
        CHECK(emulated.ControlCount(FSCTL_ENUM_USN_DATA) > enumerations);
        CHECK(capture.Text().find(kIgnored) != std::string::npos);
        CHECK(LivePaths(next) == truth);
        // The fresh index is saved in the damaged pair's place: the same volume, the same pair.
        CHECK(CachePair::OnDisk().records == intact.records);
        CHECK(CachePair::OnDisk().names == intact.names);
    }
}
