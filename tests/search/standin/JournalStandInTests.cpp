// The real index (CVolume::Open, BuildIndex, the cache, WatchJournal) over emulated volumes
// reached through the stand-in: the same code and the same bytes as on a Windows volume.
#include <doctest/doctest.h>

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../ScratchDirectory.h"
#include "../SearchedPaths.h"
#include "../StandInTestSupport.h"
#include "CriticalSectionLock.h"
#include "EmulatedVolume.h"
#include "JournalStandIn.h"
#include "TextUtil.h"
#include "Volume.h"
#include "VolumeDeviceApi.h"

namespace {

const uint64_t kRoot = CEmulatedVolume::kRootReference;
const char kLetter = 'Q';

// The path the index should build for a live emulated entry, from the emulated tree itself.
std::string EmulatedPath(const CEmulatedVolume& volume, uint64_t ref)
{
    std::wstring path;
    for (uint64_t at = ref; at != kRoot;) {
        std::wstring name;
        REQUIRE(volume.GetEntry(at, &at, &name, nullptr));
        path = L"\\" + name + path;
    }
    return std::string(1, kLetter) + ":" + WideToUtf8(path);
}

std::set<std::string> EmulatedPaths(const CEmulatedVolume& volume, const std::vector<uint64_t>& refs)
{
    std::set<std::string> paths = {std::string(1, kLetter) + ":"};
    for (uint64_t ref : refs) {
        if (volume.GetEntry(ref, nullptr, nullptr, nullptr))
            paths.insert(EmulatedPath(volume, ref));
    }
    return paths;
}

bool WatcherCaughtUp(CVolume& volume, const CEmulatedVolume& emulated)
{
    CEmulatedVolume::JournalData journal;
    REQUIRE(emulated.QueryJournal(&journal));
    BoundedIndexLock lock(volume, "comparing the index's next USN with the journal's");
    return lock.Held() && volume.NextUsn() == journal.nextUsn;
}

// Reads the index the way the search worker does while the watcher changes it: every record's
// path and a lookup of its reference under the volume's lock, then a pause before the next pass,
// as the worker waits for the next keyword between searches. (A critical section is not fair: a
// thread that takes it back the moment it leaves it keeps it from a waiting one for seconds.)
// Findings are kept, not asserted, on its own thread.
class IndexReader
{
public:
    explicit IndexReader(CVolume& volume) : m_volume(volume)
    {
        m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    }
    ~IndexReader()
    {
        Stop();
        if (m_thread)
            CloseHandle(m_thread);
        CloseHandle(m_stopEvent);
    }
    IndexReader(const IndexReader&) = delete;
    IndexReader& operator=(const IndexReader&) = delete;

    bool Started() const { return m_stopEvent && m_thread; }
    // True once the thread has ended (within a pass and a little).
    bool Stop()
    {
        SetEvent(m_stopEvent);
        return WaitForSingleObject(m_thread, 20000) == WAIT_OBJECT_0;
    }
    unsigned long Passes() const { return m_passes; }
    unsigned long Faults() const { return m_faults; }

private:
    // Far shorter than the time between two keystrokes, far longer than a woken thread takes
    // to be scheduled, even on a busy machine.
    static const DWORD kPauseMs = 5;

    static DWORD WINAPI ThreadProc(LPVOID reader)
    {
        static_cast<IndexReader*>(reader)->Run();
        return 0;
    }
    void Run()
    {
        do {
            CCriticalSectionLock lock(m_volume.IndexLock());
            const std::vector<IndexRecord>& records = m_volume.Records();
            for (size_t i = 0; i < records.size(); ++i) {
                const ptrdiff_t found = m_volume.FindRecord(records[i].fileReference);
                const std::string path = m_volume.BuildFullPath(i);
                if (found < 0 || records[static_cast<size_t>(found)].fileReference != records[i].fileReference ||
                    path.empty())
                    ++m_faults;
            }
            ++m_passes;
        } while (WaitForSingleObject(m_stopEvent, kPauseMs) == WAIT_TIMEOUT);
    }

    CVolume& m_volume;
    const HANDLE m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_thread = nullptr;
    std::atomic<unsigned long> m_passes{0};
    std::atomic<unsigned long> m_faults{0};
};

// An emulated drive holding "Q:\\file.txt", attached, with an index volume not yet opened.
struct DriveWithOneFile
{
    ScratchDirectory scratch;
    CEmulatedVolume emulated;
    const uint64_t file = emulated.AddEntryBeforeJournal(kRoot, L"file.txt", false);
    StandInScope standIn{kLetter, emulated};
    CVolume volume{kLetter};
};

// Runs an action just before the enumeration's second call reaches the device, that is once
// the scan has passed the records its first call returned: a change made while an index is
// being enumerated. Installed over the stand-in for one scope.
class ChangeDuringEnumeration
{
public:
    explicit ChangeDuringEnumeration(std::function<void()> action)
        : m_inner(GetVolumeDeviceApi()), m_action(std::move(action))
    {
        s_current = this;
        VolumeDeviceApi hooked = m_inner;
        hooked.DeviceIoControl = DeviceIoControl;
        SetVolumeDeviceApi(hooked);
    }
    ~ChangeDuringEnumeration()
    {
        SetVolumeDeviceApi(m_inner);
        s_current = nullptr;
    }
    ChangeDuringEnumeration(const ChangeDuringEnumeration&) = delete;
    ChangeDuringEnumeration& operator=(const ChangeDuringEnumeration&) = delete;

    bool Ran() const { return m_ran; }

private:
    static BOOL WINAPI DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                                       LPDWORD returned, LPOVERLAPPED overlapped)
    {
        ChangeDuringEnumeration& self = *s_current;
        if (code == FSCTL_ENUM_USN_DATA && ++self.m_enumerationCalls == 2) {
            self.m_action();
            self.m_ran = true;
        }
        return self.m_inner.DeviceIoControl(device, code, in, inSize, out, outSize, returned, overlapped);
    }

    static ChangeDuringEnumeration* s_current;
    const VolumeDeviceApi m_inner;
    std::function<void()> m_action;
    int m_enumerationCalls = 0;
    bool m_ran = false;
};

ChangeDuringEnumeration* ChangeDuringEnumeration::s_current = nullptr;

}  // namespace

TEST_CASE("under the stand-in only attached letters are NTFS drives")
{
    CEmulatedVolume emulated;
    CHECK_FALSE(IsNtfsDrive(kLetter));
    {
        StandInScope standIn(kLetter, emulated);
        CHECK(IsNtfsDrive(kLetter));
        CHECK_FALSE(IsNtfsDrive('C'));  // Wine calls C: and Z: (the Linux root) NTFS
        CHECK_FALSE(IsNtfsDrive('Z'));
        CHECK_FALSE(IsNtfsDrive('P'));
    }
    CHECK_FALSE(IsNtfsDrive(kLetter));
}

TEST_CASE("Open indexes an emulated tree: CJK and 255-unit names, many batches, a header-only batch")
{
    ScratchDirectory scratch;
    CEmulatedVolume emulated;
    const std::wstring longName = std::wstring(251, L'長') + L".txt";
    REQUIRE(longName.size() == 255);
    std::vector<uint64_t> refs;
    const uint64_t docs = emulated.AddEntryBeforeJournal(kRoot, L"文档", true);
    refs = {docs, emulated.AddEntryBeforeJournal(docs, L"报告.txt", false),
            emulated.AddEntryBeforeJournal(docs, longName, false)};
    const uint64_t bulk = emulated.AddEntryBeforeJournal(kRoot, L"bulk", true);
    refs.push_back(bulk);
    std::vector<uint64_t> files;
    for (int i = 0; i < 3000; ++i)
        files.push_back(emulated.AddEntryBeforeJournal(bulk, L"file " + std::to_wstring(i), false));
    // A run of freed MFT records longer than one scan: one call finds nothing to return.
    for (int i = 1000; i < 1200; ++i)
        REQUIRE(emulated.Delete(files[i]));
    emulated.SetEnumScanLimit(128);
    refs.insert(refs.end(), files.begin(), files.end());

    StandInScope standIn(kLetter, emulated);
    CVolume volume(kLetter);
    REQUIRE(volume.Open(nullptr));
    CHECK(emulated.IsJournalActive());
    CHECK(volume.JournalData().UsnJournalID != 0);
    CHECK(volume.Records().size() == emulated.EntryCount() + 1);
    CHECK(LivePaths(volume) == EmulatedPaths(emulated, refs));
    CHECK(LivePaths(volume).count(u8"Q:\\文档\\" + WideToUtf8(longName)) == 1);
    CHECK(std::is_sorted(volume.Records().begin(), volume.Records().end(),
                         [](const IndexRecord& a, const IndexRecord& b) { return a.fileReference < b.fileReference; }));
    CHECK(emulated.ControlCount(FSCTL_ENUM_USN_DATA) > 3000 / 128);
}

TEST_CASE("the cache is reused on the next open, and rejected when the journal no longer fits it")
{
    ScratchDirectory scratch;
    CEmulatedVolume emulated;
    const uint64_t folder = emulated.AddEntryBeforeJournal(kRoot, L"folder", true);
    std::vector<uint64_t> refs = {folder, emulated.AddEntryBeforeJournal(folder, L"kept.txt", false)};
    StandInScope standIn(kLetter, emulated);
    int64_t cachedNextUsn;
    {
        CVolume first(kLetter);
        REQUIRE(first.Open(nullptr));
        cachedNextUsn = first.NextUsn();
    }
    const unsigned long enumerations = emulated.ControlCount(FSCTL_ENUM_USN_DATA);
    REQUIRE(enumerations > 0);
    const uint64_t madeWhileClosed = emulated.CreateEntry(folder, L"made while closed.txt", false);
    // A cache that does not fit: the next open enumerates again and sees today's tree.
    auto checkEnumeratedAgain = [&] {
        CVolume second(kLetter);
        REQUIRE(second.Open(nullptr));
        CHECK(emulated.ControlCount(FSCTL_ENUM_USN_DATA) > enumerations);
        refs.push_back(madeWhileClosed);
        CHECK(LivePaths(second) == EmulatedPaths(emulated, refs));
    };

    SUBCASE("same journal: loaded, not enumerated, and the watcher catches up from the cached USN")
    {
        CVolume second(kLetter);
        REQUIRE(second.Open(nullptr));
        CHECK(emulated.ControlCount(FSCTL_ENUM_USN_DATA) == enumerations);
        CHECK(second.NextUsn() == cachedNextUsn);
        CHECK(LivePaths(second) == EmulatedPaths(emulated, refs));

        WatcherThread watcher(second);
        REQUIRE(watcher.Started());
        refs.push_back(madeWhileClosed);
        CHECK(WaitUntil([&] { return LivePaths(second) == EmulatedPaths(emulated, refs); }));
        emulated.Dismount();
        CHECK(watcher.HasEnded());
    }
    SUBCASE("a new journal id: the cache is ignored")
    {
        emulated.CreateNewJournal();
        checkEnumeratedAgain();
    }
    SUBCASE("records purged past the cached next USN: the cache is rejected")
    {
        CEmulatedVolume::JournalData journal;
        REQUIRE(emulated.QueryJournal(&journal));
        REQUIRE(emulated.Purge(journal.nextUsn));
        REQUIRE(emulated.QueryJournal(&journal));
        REQUIRE(journal.firstUsn > cachedNextUsn);
        checkEnumeratedAgain();
    }
}

TEST_CASE("the watcher follows creations, renames, moves and deletions while another thread reads")
{
    ScratchDirectory scratch;
    CEmulatedVolume emulated;
    const uint64_t docs = emulated.AddEntryBeforeJournal(kRoot, L"docs", true);
    const uint64_t old = emulated.AddEntryBeforeJournal(docs, L"old.txt", false);
    std::vector<uint64_t> refs = {docs, old};
    StandInScope standIn(kLetter, emulated);
    CVolume volume(kLetter);
    REQUIRE(volume.Open(nullptr));
    WatcherThread watcher(volume);
    REQUIRE(watcher.Started());
    IndexReader reader(volume);
    REQUIRE(reader.Started());
    // The reader is under way before the first change, however the threads are scheduled.
    REQUIRE(WaitUntil([&] { return reader.Passes() > 0; }));

    const uint64_t a = emulated.CreateEntry(docs, L"a.txt", false);
    const uint64_t archive = emulated.CreateEntry(kRoot, L"归档", true);
    const uint64_t b = emulated.CreateEntry(archive, L"b.txt", false);
    refs.insert(refs.end(), {a, archive, b});
    REQUIRE(emulated.Rename(a, L"a2.txt"));
    REQUIRE(emulated.Move(a, archive));
    REQUIRE(emulated.MoveAndRename(b, docs, L"b2.txt"));
    REQUIRE(emulated.Delete(old));
    REQUIRE(emulated.Rename(docs, L"documents"));
    // Enough records for several 64 KiB reads; MFT records freed above are reused.
    std::vector<uint64_t> many;
    for (int i = 0; i < 600; ++i)
        many.push_back(emulated.CreateEntry(archive, L"many " + std::to_wstring(i), false));
    for (int i = 0; i < 600; i += 3)
        REQUIRE(emulated.Delete(many[i]));
    refs.insert(refs.end(), many.begin(), many.end());

    CHECK(WaitUntil([&] { return WatcherCaughtUp(volume, emulated); }));
    // And it reads the final index at least once.
    const unsigned long passesAtCatchUp = reader.Passes();
    CHECK(WaitUntil([&] { return reader.Passes() > passesAtCatchUp + 1; }));
    CHECK(reader.Stop());
    CHECK(reader.Faults() == 0);
    const std::set<std::string> paths = LivePaths(volume);
    CHECK(paths == EmulatedPaths(emulated, refs));
    CHECK(paths.count(u8"Q:\\归档\\a2.txt") == 1);
    CHECK(paths.count("Q:\\documents\\b2.txt") == 1);
    CHECK(paths.count("Q:\\docs\\old.txt") == 0);

    emulated.Dismount();
    CHECK(watcher.HasEnded());
}

TEST_CASE("journal deletions remove entries from the live index")
{
    DriveWithOneFile drive;
    REQUIRE(drive.volume.Open(nullptr));
    REQUIRE(LivePaths(drive.volume).count("Q:\\file.txt") == 1);
    WatcherThread watcher(drive.volume);
    REQUIRE(watcher.Started());

    SUBCASE("a permanent delete, 0x80000200")
    {
        REQUIRE(drive.emulated.Delete(drive.file));
    }
    SUBCASE("a delete reported together with another reason bit")
    {
        REQUIRE(drive.emulated.AppendRecord(drive.file, kRoot, 0x00000200 | 0x00000004, L"file.txt") >= 0);
    }
    CHECK(WaitUntil([&] { return WatcherCaughtUp(drive.volume, drive.emulated); }));
    CHECK(LivePaths(drive.volume).count("Q:\\file.txt") == 0);
    drive.emulated.Dismount();
    CHECK(watcher.HasEnded());
}

TEST_CASE("a dismount ends a watcher blocked in its read")
{
    DriveWithOneFile drive;
    REQUIRE(drive.volume.Open(nullptr));
    WatcherThread watcher(drive.volume);
    REQUIRE(watcher.Started());
    CHECK_FALSE(watcher.HasEnded(200));  // nothing to read: it waits
    drive.emulated.Dismount();
    CHECK(watcher.HasEnded());
}

TEST_CASE("a folder created during the enumeration in a record the scan has passed shows in full once replayed")
{
    ScratchDirectory scratch;
    CEmulatedVolume emulated;
    // The first user record, freed, is the one a creation takes next: the scan is past it
    // after its first call, while new records beyond the last are still ahead of it.
    const uint64_t freed = emulated.AddEntryBeforeJournal(kRoot, L"freed", false);
    for (int i = 0; i < 200; ++i)
        emulated.AddEntryBeforeJournal(kRoot, L"file " + std::to_wstring(i), false);
    REQUIRE(emulated.Delete(freed));
    emulated.SetEnumScanLimit(64);
    StandInScope standIn(kLetter, emulated);
    uint64_t parent = 0;
    uint64_t needle = 0;
    CVolume volume(kLetter);
    {
        ChangeDuringEnumeration change([&] {
            parent = emulated.CreateEntry(kRoot, L"Parent", true);
            const uint64_t child = emulated.CreateEntry(parent, L"Child", true);
            needle = emulated.CreateEntry(child, L"needle.txt", false);
        });
        REQUIRE(volume.Open(nullptr));
        REQUIRE(change.Ran());
    }
    REQUIRE((parent & 0xFFFFFFFFFFFFULL) < (needle & 0xFFFFFFFFFFFFULL));
    // Enumerated: what the folder holds, but not the folder.
    CHECK(volume.FindRecord(parent) < 0);
    CHECK(SearchedPaths(volume, "needle") == std::vector<std::string>{"Child\\needle.txt"});

    WatcherThread watcher(volume);
    REQUIRE(watcher.Started());
    CHECK(WaitUntil([&] { return WatcherCaughtUp(volume, emulated); }));
    CHECK(SearchedPaths(volume, "needle") == std::vector<std::string>{EmulatedPath(emulated, needle)});
    CHECK(EmulatedPath(emulated, needle) == "Q:\\Parent\\Child\\needle.txt");
    emulated.Dismount();
    CHECK(watcher.HasEnded());
}
