// Which record owns each name, after the index was made anew: a journal created again (the
// volume enumerated afresh) or a journal batch large enough to be sorted in whole. The indexing
// thread makes them, before any search; a failed allocation while it makes them leaves every
// search right, by the pass over the records. Run over emulated volumes through the stand-in,
// with a hook on this program's allocator that counts, and may refuse, blocks of one size.
#include <doctest/doctest.h>

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../ScratchDirectory.h"
#include "../SearchedPaths.h"
#include "../StandInTestSupport.h"
#include "AllocationWatch.h"
#include "CriticalSectionLock.h"
#include "EmulatedVolume.h"
#include "NameOwners.h"
#include "Volume.h"

namespace {

const uint64_t kRoot = CEmulatedVolume::kRootReference;
const char kLetter = 'N';
// Names present before the index is made anew, and names a batch brings: more than an eighth
// of the records, so that the batch is sorted in whole rather than merged.
const int kFilesBefore = 300;
const int kFilesInBatch = 100;

enum class Remake {
    JournalCreatedAgain,
    LargeBatchSorted
};

std::set<std::string> Found(CVolume& volume, const std::string& keyword)
{
    const std::vector<std::string> paths = SearchedPaths(volume, keyword);
    return std::set<std::string>(paths.begin(), paths.end());
}

size_t RecordCount(CVolume& volume)
{
    CCriticalSectionLock lock(volume.IndexLock());
    return volume.Records().size();
}

// The block the owners' making asks for first: a 64-bit key for each record.
size_t OwnerKeyBytes(size_t records)
{
    return records * sizeof(uint64_t);
}

struct RemadeDrive
{
    RemadeDrive()
    {
        folder = emulated.AddEntryBeforeJournal(kRoot, L"folder", true);
        for (int index = 0; index < kFilesBefore; ++index)
            emulated.AddEntryBeforeJournal(folder, L"file" + std::to_wstring(index) + L".txt", false);
        emulated.AddEntryBeforeJournal(folder, L"needle-before.txt", false);
        WatcherDelays delays;
        delays.firstRetryMs = 2;
        delays.longestRetryMs = 16;
        delays.journalRecheckMs = 5;
        volume.SetWatcherDelays(delays);
        REQUIRE(volume.Open(nullptr));
        before = RecordCount(volume);
    }
    // The watcher ends (a dismount) before the volume goes away.
    ~RemadeDrive()
    {
        if (!watcher)
            return;
        emulated.Dismount();
        CHECK(watcher->HasEnded());
    }

    // Makes the index anew the given way and waits until the watcher has taken it in.
    void MakeIndexAnew(Remake how)
    {
        if (how == Remake::JournalCreatedAgain) {
            StartWatcher();
            const uint64_t journal = emulated.CreateNewJournal();
            REQUIRE(WaitUntil([&] { return IndexedJournal(volume) == journal; }));
            return;
        }
        // Piled up before the watcher reads: one batch.
        for (int index = 0; index < kFilesInBatch; ++index)
            REQUIRE(emulated.CreateEntry(folder, L"batch" + std::to_wstring(index) + L".txt", false));
        REQUIRE(emulated.CreateEntry(folder, L"needle-in-batch.txt", false));
        StartWatcher();
        REQUIRE(WaitUntil([&] { return LivePaths(volume).count("N:\\folder\\needle-in-batch.txt") == 1; }));
    }

    void StartWatcher()
    {
        watcher.reset(new WatcherThread(volume));
        REQUIRE(watcher->Started());
    }

    // The records the index holds once it was made anew.
    size_t RecordsAfter(Remake how) const { return before + (how == Remake::LargeBatchSorted ? kFilesInBatch + 1 : 0); }

    std::set<std::string> Needles(Remake how) const
    {
        std::set<std::string> paths{"N:\\folder\\needle-before.txt"};
        if (how == Remake::LargeBatchSorted)
            paths.insert("N:\\folder\\needle-in-batch.txt");
        return paths;
    }

    ScratchDirectory scratch;
    CEmulatedVolume emulated;
    StandInScope standIn{kLetter, emulated};
    CVolume volume{kLetter};
    uint64_t folder = 0;
    size_t before = 0;
    std::unique_ptr<WatcherThread> watcher;
};

}  // namespace

TEST_CASE("after the index is made anew, the name owners are there before any search")
{
    for (const Remake how : {Remake::JournalCreatedAgain, Remake::LargeBatchSorted}) {
        CAPTURE(static_cast<int>(how));
        RemadeDrive drive;
        drive.MakeIndexAnew(how);
        REQUIRE(RecordCount(drive.volume) == drive.RecordsAfter(how));
        {
            // A rare keyword is looked up by name; the search makes no owners of its own.
            AllocationWatch searchThread(OwnerKeyBytes(drive.RecordsAfter(how)), GetCurrentThreadId(), false);
            CHECK(Found(drive.volume, "needle") == drive.Needles(how));
            CHECK(searchThread.Seen() == 0);
        }
        {
            CCriticalSectionLock lock(drive.volume.IndexLock());
            const CNameOwners* owners = drive.volume.NameOwners();
            REQUIRE(owners != nullptr);
            CHECK(owners->IsExactFor(drive.volume.Records()));
        }
    }
}

TEST_CASE("an allocation refused while the name owners are made leaves every search right")
{
    for (const Remake how : {Remake::JournalCreatedAgain, Remake::LargeBatchSorted}) {
        CAPTURE(static_cast<int>(how));
        RemadeDrive drive;
        {
            AllocationWatch anyThread(OwnerKeyBytes(drive.RecordsAfter(how)), 0, true);
            drive.MakeIndexAnew(how);
            REQUIRE(RecordCount(drive.volume) == drive.RecordsAfter(how));
            CHECK(anyThread.Seen() == 1);
            // Searched while the allocation would still be refused.
            CHECK(Found(drive.volume, "needle") == drive.Needles(how));
            CHECK(Found(drive.volume, "file17.txt") == std::set<std::string>{"N:\\folder\\file17.txt"});
            CCriticalSectionLock lock(drive.volume.IndexLock());
            CHECK(drive.volume.NameOwners() == nullptr);
        }
        // The watcher goes on, and what it adds is found.
        REQUIRE(drive.emulated.CreateEntry(drive.folder, L"needle-later.txt", false));
        CHECK(WaitUntil([&] { return Found(drive.volume, "needle-later").size() == 1; }));
        CHECK_FALSE(drive.watcher->HasEnded(0));
    }
}
