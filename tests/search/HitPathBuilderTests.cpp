/*
 * Tests CHitPathBuilder, which gives the full path text of a record index, against
 * CVolume::BuildFullPath as the reference answer. The trees include missing parents, loops,
 * self-parents, duplicate references, very deep chains and changes from journal batches. The other
 * tests check that search result lists keep the folder texts and the name buffer they point into.
 * A SearchedPaths result must not change when the index renames, grows or compacts its names, and
 * a replaced buffer, seen through SharedNames and weak_ptr expiry, must be freed once no list
 * holds it.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HitPathBuilder.h"
#include "SearchedPaths.h"
#include "UsnBytes.h"
#include "Volume.h"
#include "VolumeNameSearch.h"

TEST_CASE("CHitPathBuilder gives BuildFullPath's text for every record, odd trees included")
{
    CVolume volume('C');
    const uint64_t root = kRootFileReference;
    // AddRecord takes a reference, a parent reference and a name; the root's parent is 0.
    volume.AddRecord(root, 0, "C:");
    volume.AddRecord(0x100, root, "Windows");
    volume.AddRecord(0x101, 0x100, "System32");
    volume.AddRecord(0x102, 0x101, "notepad.exe");
    volume.AddRecord(0x103, 0x101, "calc.exe");
    volume.AddRecord(0x200, 0x999, "orphan");  // parent missing: the path starts here
    volume.AddRecord(0x201, 0x200, "child");
    volume.AddRecord(0x300, 0x301, "loopA");  // a loop in damaged parent references
    volume.AddRecord(0x301, 0x300, "loopB");
    volume.AddRecord(0x302, 0x300, "underLoop");
    volume.AddRecord(0x400, 0x400, "self");         // its own parent
    volume.AddRecord(0x100, root, "WindowsAgain");  // the same reference twice
    volume.AddRecord(0x500, 0, "parentZero");
    // Records are added unsorted, with a duplicate reference, so indexes and FindRecord are read
    // only after this sort.
    volume.SortRecords();

    // Two passes, so that the second is answered from what the first resolved.
    SearchResultList texts;
    CHitPathBuilder builder(volume, &texts);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t index = 0; index < volume.Records().size(); ++index) {
            CAPTURE(index);
            // Every index is compared, including both loop members, the self-parent and the
            // duplicate, against whatever BuildFullPath gives for it.
            CHECK(builder.FullPath(index) == volume.BuildFullPath(index));
        }
    }
    // A second builder on the same texts list, asked first for the record hanging under the loop.
    CHitPathBuilder fresh(volume, &texts);
    CHECK(fresh.FullPath(static_cast<size_t>(volume.FindRecord(0x302))) ==
          volume.BuildFullPath(static_cast<size_t>(volume.FindRecord(0x302))));
}

TEST_CASE("CHitPathBuilder hands very deep trees to BuildFullPath")
{
    CVolume volume('C');
    volume.AddRecord(kRootFileReference, 0, "C:");
    uint64_t parent = kRootFileReference;
    // A chain 600 folders deep, each named "d" under the previous one.
    for (uint64_t level = 1; level <= 600; ++level) {
        volume.AddRecord(0x1000 + level, parent, "d");
        parent = 0x1000 + level;
    }
    volume.SortRecords();
    SearchResultList texts;
    CHitPathBuilder builder(volume, &texts);
    // One record halfway down the chain and the deepest one.
    for (const uint64_t reference : {uint64_t(0x1000 + 100), uint64_t(0x1000 + 600)}) {
        const size_t index = static_cast<size_t>(volume.FindRecord(reference));
        CHECK(builder.FullPath(index) == volume.BuildFullPath(index));
    }
}

TEST_CASE("folder texts kept from one search to the next follow the journal's renames and moves")
{
    constexpr uint64_t kRoot = kRootFileReference;
    struct Case
    {
        const char* what;
        std::vector<std::string> expected;  // hits of "note" after the batch
    };
    const Case cases[] = {
        {"a folder renamed", {"C:\\WinNT\\System32\\notepad.exe", "C:\\WinNT\\notes.txt", "note.md"}},
        {"a folder moved under another",
         {"C:\\Users\\Windows\\System32\\notepad.exe", "C:\\Users\\Windows\\notes.txt", "note.md"}},
        {"a missing folder created",
         {"C:\\Windows\\System32\\notepad.exe", "C:\\Windows\\notes.txt", "C:\\Lost\\note.md"}},
        {"a file created in a known folder",
         {"C:\\Windows\\System32\\notepad.exe", "C:\\Windows\\notes.txt", "C:\\Windows\\System32\\notebook.ini",
          "note.md"}},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        CVolume volume('C');
        volume.AddRecord(kRoot, 0, "C:");
        volume.AddRecord(0x100, kRoot, "Windows");
        volume.AddRecord(0x101, 0x100, "System32");
        volume.AddRecord(0x102, 0x101, "notepad.exe");
        volume.AddRecord(0x103, 0x100, "notes.txt");
        volume.AddRecord(0x200, kRoot, "Users");
        volume.AddRecord(0x301, 0x300, "note.md");  // its folder is not (yet) in the index
        volume.SortRecords();
        // The first search makes the texts of every folder it meets.
        CHECK(SearchedPaths(volume, "note") ==
              std::vector<std::string>{"note.md", "C:\\Windows\\notes.txt", "C:\\Windows\\System32\\notepad.exe"});

        UsnBytes batch(100);
        if (what == "a folder renamed") {
            // A rename comes as an old-name record and a new-name record for the same reference; a
            // move is the same pair with the new parent, 0x200 (Users).
            batch.Record(0x100, kRoot, L"Windows", USN_REASON_RENAME_OLD_NAME)
                .Record(0x100, kRoot, L"WinNT", USN_REASON_RENAME_NEW_NAME);
        } else if (what == "a folder moved under another") {
            batch.Record(0x100, kRoot, L"Windows", USN_REASON_RENAME_OLD_NAME)
                .Record(0x100, 0x200, L"Windows", USN_REASON_RENAME_NEW_NAME);
        } else if (what == "a missing folder created") {
            // Creates 0x300, the missing parent of note.md, under the root, so its hit becomes the
            // full path C:\Lost\note.md.
            batch.Record(0x300, kRoot, L"Lost", USN_REASON_FILE_CREATE);
        } else {
            batch.Record(0x104, 0x101, L"notebook.ini", USN_REASON_FILE_CREATE);
        }
        // Searching after the batch shows whether folder texts made by the first search are still
        // used after the change.
        CHECK(volume.ApplyJournalBatch(batch.Data(), batch.Size()));
        std::vector<std::string> paths = SearchedPaths(volume, "note");
        std::vector<std::string> expected = c.expected;
        // Equal scores keep index order: compare as sets of paths, then against a plain build.
        std::sort(paths.begin(), paths.end());
        std::sort(expected.begin(), expected.end());
        CHECK(paths == expected);
        // A fresh builder with no list must still agree with BuildFullPath on every record after
        // the batch.
        for (size_t index = 0; index < volume.Records().size(); ++index) {
            CHitPathBuilder builder(volume, nullptr);
            CHECK(builder.FullPath(index) == volume.BuildFullPath(index));
        }
    }
}

TEST_CASE("a list keeps the folder texts and names it points into while the volume forgets and grows them")
{
    CVolume volume('C');
    volume.AddRecord(kRootFileReference, 0, "C:");
    volume.AddRecord(0x100, kRootFileReference, "Windows");
    volume.AddRecord(0x102, 0x100, "notepad.exe");
    volume.SortRecords();
    // Allocated with new because DeleteSearchResults is what frees it.
    SearchResultList* kept = new SearchResultList();
    CHECK(SearchVolumeNames(volume, ParseSearchQuery("notepad"), kept));
    UsnBytes batch(100);
    // A new-name record on its own, without the old-name record, is enough for the rename to show
    // in the search below.
    batch.Record(0x100, kRootFileReference, L"WinNT", USN_REASON_RENAME_NEW_NAME);
    CHECK(volume.ApplyJournalBatch(batch.Data(), batch.Size()));
    CHECK(SearchedPaths(volume, "notepad") == std::vector<std::string>{"C:\\WinNT\\notepad.exe"});
    // Names enough to grow the name buffer several times, then trimmed: the buffer the list
    // points into is replaced, never moved.
    const size_t capacity = volume.NameBuffer().capacity();
    // Adds records until the name buffer holds more than eight times its earlier capacity plus
    // 4096 bytes.
    for (uint64_t reference = 0x1000; volume.NameBuffer().size() < 8 * capacity + 4096; ++reference)
        volume.AddRecord(reference, 0x100, "a name long enough to fill the buffer soon");
    volume.SortRecords();
    volume.CompactStorage();
    REQUIRE(kept->size() == 1);
    // The kept list still reads the folder as Windows, the text of its own search, not the renamed
    // WinNT.
    CHECK((*kept)[0].Path() == "C:\\Windows\\notepad.exe");
    DeleteSearchResults(kept);
}

TEST_CASE("a folder whose ancestor reaches the index after a search shows its full path at the next one")
{
    constexpr uint64_t kRoot = kRootFileReference;
    struct Arrival
    {
        uint64_t reference;
        uint64_t parent;
        const char* name;
        const char* expected;  // the hit of "needle" once it is in the index
    };
    struct Case
    {
        const char* what;
        const char* before;  // the hit while the ancestor is missing
        std::vector<Arrival> arrivals;
    };
    // While an ancestor is missing, the hit starts at its topmost known folder, without the drive.
    // In the third case, Grand arrives with its parent 0x50 still missing, so the path starts at
    // Grand until Top arrives under the root.
    const Case cases[] = {
        {"the parent", "Child\\needle.txt", {{0x200, kRoot, "Parent", "C:\\Parent\\Child\\needle.txt"}}},
        {"the grandparent",
         "Parent\\Child\\needle.txt",
         {{0x100, kRoot, "Grand", "C:\\Grand\\Parent\\Child\\needle.txt"}}},
        {"the grandparent, then above it its own parent",
         "Parent\\Child\\needle.txt",
         {{0x100, 0x50, "Grand", "Grand\\Parent\\Child\\needle.txt"},
          {0x50, kRoot, "Top", "C:\\Top\\Grand\\Parent\\Child\\needle.txt"}}},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        CVolume volume('C');
        volume.AddRecord(kRoot, 0, "C:");
        if (what == "the parent") {
            volume.AddRecord(0x201, 0x200, "Child");  // its parent is not (yet) in the index
        } else {
            volume.AddRecord(0x200, 0x100, "Parent");  // its parent is not (yet) in the index
            volume.AddRecord(0x201, 0x200, "Child");
        }
        volume.AddRecord(0x202, 0x201, "needle.txt");
        volume.AddRecord(0x203, 0x201, "other.txt");
        volume.SortRecords();
        CHECK(SearchedPaths(volume, "needle") == std::vector<std::string>{c.before});
        for (const Arrival& arrival : c.arrivals) {
            volume.AddRecord(arrival.reference, arrival.parent, arrival.name);
            volume.SortRecords();
            const size_t needle = static_cast<size_t>(volume.FindRecord(0x202));
            // REQUIRE makes the reference path right first, so a failed check below points at the
            // search or the builder.
            REQUIRE(volume.BuildFullPath(needle) == arrival.expected);
            CHECK(SearchedPaths(volume, "needle") == std::vector<std::string>{arrival.expected});
            CHitPathBuilder builder(volume, nullptr);
            CHECK(builder.FullPath(needle) == arrival.expected);
        }
    }
}

TEST_CASE("a name buffer the index grew out of lives exactly as long as a list that points into it")
{
    CVolume volume('C');
    volume.AddRecord(kRootFileReference, 0, "C:");
    volume.AddRecord(0x100, kRootFileReference, "Windows");
    volume.AddRecord(0x101, 0x100, "System32");
    volume.AddRecord(0x102, 0x101, "notepad.exe");
    volume.SortRecords();
    volume.CompactStorage();
    const std::vector<std::string> notepad = {"C:\\Windows\\System32\\notepad.exe"};
    // Journal creations enough to outgrow the buffer's capacity once.
    uint64_t nextReference = 0x1000;
    // Adds records until SharedNames gives a different pointer, which means the buffer was
    // replaced. nextReference carries over between calls, so the references never repeat.
    auto growNames = [&] {
        const std::shared_ptr<const void> before = volume.SharedNames();
        while (volume.SharedNames() == before)
            volume.AddRecord(nextReference++, 0x101, "a new file of the journal");
        volume.SortRecords();
    };

    SUBCASE("no list left: freed when the buffer grows")
    {
        // A weak_ptr watches the buffer without keeping it alive; expired() means nothing else
        // still holds it.
        const std::weak_ptr<const void> first = volume.SharedNames();
        CHECK(SearchedPaths(volume, "notepad") == notepad);
        growNames();
        CHECK(first.expired());
        // The folders made anew from the new buffer, and freed with it in turn.
        CHECK(SearchedPaths(volume, "notepad") == notepad);
        const std::weak_ptr<const void> second = volume.SharedNames();
        growNames();
        CHECK(second.expired());
    }
    SUBCASE("a list kept across the growth reads its text, and frees the old buffer with it")
    {
        const std::weak_ptr<const void> first = volume.SharedNames();
        SearchResultList* kept = new SearchResultList();
        CHECK(SearchVolumeNames(volume, ParseSearchQuery("notepad"), kept));
        growNames();
        CHECK(SearchedPaths(volume, "notepad") == notepad);
        // The list kept from before the growth still holds the old buffer; the expiry check below
        // shows it is freed together with the list.
        CHECK_FALSE(first.expired());
        REQUIRE(kept->size() == 1);
        CHECK((*kept)[0].Path() == notepad[0]);
        DeleteSearchResults(kept);
        CHECK(first.expired());
    }
}
