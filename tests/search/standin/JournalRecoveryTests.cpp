// The watcher after the journal moved on without it: an index must never stop following its
// volume because the records it would read next are gone (purged, or the journal deleted and
// created again). Run over emulated volumes through the stand-in.
#include <doctest/doctest.h>

#include <windows.h>
#include <winioctl.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../ScratchDirectory.h"
#include "../SearchedPaths.h"
#include "../StandInTestSupport.h"
#include "CriticalSectionLock.h"
#include "EmulatedVolume.h"
#include "SearchQuery.h"
#include "Volume.h"
#include "VolumeNameSearch.h"

namespace {

const uint64_t kRoot = CEmulatedVolume::kRootReference;
const char kLetter = 'R';

bool Indexed(CVolume& volume, const std::string& path)
{
    return LivePaths(volume).count(path) == 1;
}

int64_t JournalEnd(const CEmulatedVolume& emulated)
{
    CEmulatedVolume::JournalData journal;
    REQUIRE(emulated.QueryJournal(&journal));
    return journal.nextUsn;
}

// What a search for the keyword finds on the volume, as full paths.
std::set<std::string> Found(CVolume& volume, const std::string& keyword)
{
    const std::vector<std::string> paths = SearchedPaths(volume, keyword);
    return std::set<std::string>(paths.begin(), paths.end());
}

// Retries a few milliseconds apart, so that a test meets every wait of the watcher many times
// within its time limit.
void UseShortDelays(CVolume& volume)
{
    WatcherDelays delays;
    delays.firstRetryMs = 2;
    delays.longestRetryMs = 16;
    delays.journalRecheckMs = 5;
    volume.SetWatcherDelays(delays);
}

struct EmulatedDrive
{
    ScratchDirectory scratch;
    CEmulatedVolume emulated;
    const uint64_t folder = emulated.AddEntryBeforeJournal(kRoot, L"folder", true);
    StandInScope standIn{kLetter, emulated};

    // True once the journal has been queried `times` more times from now on.
    bool QueriedAgain(unsigned long times)
    {
        const unsigned long queries = emulated.ControlCount(FSCTL_QUERY_USN_JOURNAL);
        return WaitUntil([&] { return emulated.ControlCount(FSCTL_QUERY_USN_JOURNAL) >= queries + times; });
    }
};

// An emulated drive, its index and a running watcher that retries within milliseconds. The
// test ends the watcher (a dismount) before the drive goes away.
struct WatchedDrive : EmulatedDrive
{
    WatchedDrive()
    {
        UseShortDelays(volume);
        REQUIRE(volume.Open(nullptr));
        watcher.reset(new WatcherThread(volume));
        REQUIRE(watcher->Started());
    }

    CVolume volume{kLetter};
    std::unique_ptr<WatcherThread> watcher;
};

}  // namespace

TEST_CASE("an index whose newest journal records are deletions reads on after the journal is purged to its end")
{
    EmulatedDrive drive;
    REQUIRE(drive.emulated.CreateJournal());
    REQUIRE(drive.emulated.CreateEntry(drive.folder, L"kept.txt", false));
    const uint64_t gone = drive.emulated.CreateEntry(drive.folder, L"gone.txt", false);
    REQUIRE(drive.emulated.Delete(gone));
    // Nothing before the end is left: the newest USN of an entry that still exists lies
    // below the journal's first record.
    const int64_t end = JournalEnd(drive.emulated);
    REQUIRE(drive.emulated.Purge(end));

    CVolume volume(kLetter);
    REQUIRE(volume.Open(nullptr));
    CHECK(volume.NextUsn() == end);
    const unsigned long enumerations = drive.emulated.ControlCount(FSCTL_ENUM_USN_DATA);
    WatcherThread watcher(volume);
    REQUIRE(watcher.Started());
    REQUIRE(drive.emulated.CreateEntry(drive.folder, L"later.txt", false));
    CHECK(WaitUntil([&] { return Indexed(volume, "R:\\folder\\later.txt"); }));
    // Followed from the journal, not by enumerating again.
    CHECK(drive.emulated.ControlCount(FSCTL_ENUM_USN_DATA) == enumerations);
    CHECK(Indexed(volume, "R:\\folder\\kept.txt"));
    CHECK_FALSE(Indexed(volume, "R:\\folder\\gone.txt"));

    // The cache saved after the enumeration fits the journal and is taken at the next start.
    CVolume next(kLetter);
    REQUIRE(next.Open(nullptr));
    CHECK(drive.emulated.ControlCount(FSCTL_ENUM_USN_DATA) == enumerations);
    drive.emulated.Dismount();
    CHECK(watcher.HasEnded());
}

TEST_CASE("a journal purged past the watcher's next USN: the volume is enumerated afresh and followed on")
{
    EmulatedDrive drive;
    // A journal that does not start empty: a read from USN 0 would mean "from the first record".
    REQUIRE(drive.emulated.CreateJournal());
    REQUIRE(drive.emulated.CreateEntry(kRoot, L"before.txt", false));
    CVolume volume(kLetter);
    REQUIRE(volume.Open(nullptr));
    REQUIRE(volume.NextUsn() > 0);
    const unsigned long enumerations = drive.emulated.ControlCount(FSCTL_ENUM_USN_DATA);
    // Changes pile up before the watcher reads, and are purged.
    REQUIRE(drive.emulated.CreateEntry(drive.folder, L"a.txt", false));
    REQUIRE(drive.emulated.CreateEntry(kRoot, L"b.txt", false));
    REQUIRE(drive.emulated.Purge(JournalEnd(drive.emulated)));

    WatcherThread watcher(volume);
    REQUIRE(watcher.Started());
    CHECK(WaitUntil([&] { return Indexed(volume, "R:\\folder\\a.txt") && Indexed(volume, "R:\\b.txt"); }));
    CHECK(drive.emulated.ControlCount(FSCTL_ENUM_USN_DATA) > enumerations);
    // Still watching.
    REQUIRE(drive.emulated.CreateEntry(drive.folder, L"c.txt", false));
    CHECK(WaitUntil([&] { return Indexed(volume, "R:\\folder\\c.txt"); }));
    CHECK_FALSE(watcher.HasEnded(0));

    // The new index was saved for the next start.
    CVolume saved(kLetter);
    {
        CCriticalSectionLock lock(volume.IndexLock());
        saved.SetJournalData(volume.JournalData());
    }
    REQUIRE(saved.LoadCache());
    CHECK(Indexed(saved, "R:\\folder\\a.txt"));
    CHECK(Indexed(saved, "R:\\b.txt"));
    drive.emulated.Dismount();
    CHECK(watcher.HasEnded());
}

TEST_CASE("a journal deleted under a running watcher")
{
    EmulatedDrive drive;
    CVolume volume(kLetter);
    REQUIRE(volume.Open(nullptr));
    const uint64_t oldJournal = volume.JournalData().UsnJournalID;
    WatcherThread watcher(volume);
    REQUIRE(watcher.Started());

    SUBCASE("and created again: the volume is enumerated afresh and followed under the new journal")
    {
        const uint64_t newJournal = drive.emulated.CreateNewJournal();
        REQUIRE(newJournal != oldJournal);
        REQUIRE(drive.emulated.CreateEntry(drive.folder, L"made under the new journal.txt", false));
        CHECK(WaitUntil([&] { return Indexed(volume, "R:\\folder\\made under the new journal.txt"); }));
        {
            CCriticalSectionLock lock(volume.IndexLock());
            CHECK(volume.JournalData().UsnJournalID == newJournal);
        }
        REQUIRE(drive.emulated.CreateEntry(kRoot, L"then this.txt", false));
        CHECK(WaitUntil([&] { return Indexed(volume, "R:\\then this.txt"); }));
        CHECK_FALSE(watcher.HasEnded(0));
        drive.emulated.Dismount();
        CHECK(watcher.HasEnded());
    }
    SUBCASE("and not created again: the watcher keeps looking for a journal, the index stays")
    {
        drive.emulated.DeleteJournal();
        // Looked at again and again, without ending.
        CHECK(drive.QueriedAgain(3));
        CHECK_FALSE(watcher.HasEnded(0));
        CHECK(Indexed(volume, "R:\\folder"));
        drive.emulated.Dismount();
        CHECK(watcher.HasEnded());
    }
}

TEST_CASE("a journal created anew several times in a row, with no change in between, is followed each time")
{
    for (const int recreations : {2, 3}) {
        CAPTURE(recreations);
        WatchedDrive drive;
        for (int round = 0; round < recreations; ++round) {
            const uint64_t journal = drive.emulated.CreateNewJournal();
            // The fresh enumeration has taken the new journal over.
            REQUIRE(WaitUntil([&] { return IndexedJournal(drive.volume) == journal; }));
        }
        const std::wstring name = L"after " + std::to_wstring(recreations) + L" journals.txt";
        REQUIRE(drive.emulated.CreateEntry(drive.folder, name, false));
        const std::string path = "R:\\folder\\after " + std::to_string(recreations) + " journals.txt";
        CHECK(WaitUntil([&] { return Found(drive.volume, "journals").count(path) == 1; }));
        CHECK_FALSE(drive.watcher->HasEnded(0));
        drive.emulated.Dismount();
        CHECK(drive.watcher->HasEnded());
    }
}

TEST_CASE("a journal deleted and only created again later: the volume is enumerated afresh once it exists")
{
    WatchedDrive drive;
    drive.emulated.DeleteJournal();
    // The watcher has looked for a journal a few times before there is one again.
    REQUIRE(drive.QueriedAgain(3));
    // Made while there was no journal: only the enumeration can bring it in.
    REQUIRE(drive.emulated.CreateEntry(drive.folder, L"unjournaled.txt", false));
    const uint64_t journal = drive.emulated.CreateNewJournal();
    CHECK(WaitUntil([&] { return IndexedJournal(drive.volume) == journal; }));
    CHECK(WaitUntil([&] { return Found(drive.volume, "unjournaled").count("R:\\folder\\unjournaled.txt") == 1; }));
    REQUIRE(drive.emulated.CreateEntry(kRoot, L"journaled again.txt", false));
    CHECK(WaitUntil([&] { return Found(drive.volume, "journaled again").count("R:\\journaled again.txt") == 1; }));
    CHECK_FALSE(drive.watcher->HasEnded(0));
    drive.emulated.Dismount();
    CHECK(drive.watcher->HasEnded());
}
