/*
 * Exercises CVolume's record index. Each record holds a file reference, a parent reference and an
 * offset into one shared name buffer. SortRecords orders the records, FindRecord maps a reference
 * to an index, and BuildFullPath walks the parent links upward and joins the names with
 * backslashes. Tests add records and then call SortRecords before any lookup, except one subcase
 * showing that records added after a sort are still found. Path building is checked against
 * missing ancestors, deleted records, parent cycles and chains too deep to follow in full.
 */
#include <doctest/doctest.h>

#include "UsnBytes.h"
#include "Volume.h"

namespace {

constexpr uint64_t kRoot = kRootFileReference;

// A small sorted tree on drive C: C:\Windows\notepad.exe and C:\Users.
void AddSmallTree(CVolume& volume)
{
    // The root's parent is 0, and its name "C:" becomes the first component of every complete
    // path.
    volume.AddRecord(kRoot, 0, "C:");
    volume.AddRecord(0x100, kRoot, "Windows");
    volume.AddRecord(0x200, 0x100, "notepad.exe");
    volume.AddRecord(0x50, kRoot, "Users");
    // PathOf relies on FindRecord, so the tree must be sorted before any path is asked for.
    volume.SortRecords();
}

std::string PathOf(const CVolume& volume, uint64_t fileReference)
{
    const ptrdiff_t index = volume.FindRecord(fileReference);
    // REQUIRE stops the test when the reference is absent, so the cast below never sees -1.
    REQUIRE(index >= 0);
    return volume.BuildFullPath(static_cast<size_t>(index));
}

}  // namespace

TEST_CASE("a new volume is empty")
{
    CVolume volume('C');
    CHECK(volume.DriveLetter() == 'C');
    CHECK(volume.Records().empty());
    CHECK(volume.NameBuffer().empty());
    CHECK(volume.RecordCount() == 0);
    CHECK(volume.NextUsn() == 0);
    CHECK(volume.Owner() == nullptr);
    CHECK_FALSE(volume.IsDirty());
    CHECK_FALSE(volume.IsStopRequested());
}

TEST_CASE("AppendName returns the old size and grows by the name and its NUL")
{
    CVolume volume('C');
    // The return value is the offset where the name starts: "abc" takes 3 bytes plus its NUL, so
    // the buffer grows to 4.
    CHECK(volume.AppendName("abc") == 0);
    CHECK(volume.NameBuffer().size() == 4);
    // An empty name still costs one NUL byte: it starts at offset 4 and the size becomes 5.
    CHECK(volume.AppendName("") == 4);
    CHECK(volume.NameBuffer().size() == 5);
    // Names are raw bytes. This three-byte UTF-8 name starts at offset 5 and ends with its NUL at
    // 8, so the size becomes 9.
    CHECK(volume.AppendName("\xe6\x96\x87") == 5);
    CHECK(volume.NameBuffer().size() == 9);
    CHECK(std::string(volume.NameBuffer().data() + 5) == "\xe6\x96\x87");
}

TEST_CASE("records sort by file reference, then by name offset")
{
    CVolume volume('C');
    volume.AddRecord(0x300, kRoot, "b");
    volume.AddRecord(0x100, kRoot, "a");
    volume.AddRecord(0x300, kRoot, "c");
    volume.AddRecord(kRoot, 0, "C:");
    volume.SortRecords();
    const auto& records = volume.Records();
    REQUIRE(records.size() == 4);
    CHECK(records[0].fileReference == 0x100);
    CHECK(records[1].fileReference == 0x300);
    CHECK(records[2].fileReference == 0x300);
    // The two 0x300 records tie on reference, so the name offset breaks the tie: "b" was appended
    // before "c" and stays first.
    CHECK(records[1].nameOffset < records[2].nameOffset);
    // The root record takes its place by its reference like any other.
    CHECK(records[3].fileReference == kRoot);
}

TEST_CASE("a few records added to a large sorted index are merged into record order")
{
    CVolume volume('C');
    uint32_t state = 12345;
    auto nextReference = [&state] {
        // A fixed linear congruential step with uint32_t wraparound, so every run sees the same
        // references.
        state = state * 1103515245u + 12345u;
        // state % 5000 * 3 + 1 gives only values that are 1 more than a multiple of 3, from 1 to
        // 14998. So 0 lies below all of them, 2 falls between two of them and can never collide,
        // 20000 lies above the largest, and further draws may repeat existing references.
        return static_cast<uint64_t>(state % 5000) * 3 + 1;
    };
    for (int i = 0; i < 1000; ++i)
        volume.AddRecord(nextReference(), kRoot, "x");
    volume.SortRecords();
    // Below, between and above the existing references, and duplicates of existing ones.
    const uint64_t added[] = {0, 2, nextReference(), 20000, nextReference(), 7};
    for (uint64_t reference : added)
        volume.AddRecord(reference, kRoot, "y");
    volume.SortRecords();
    const auto& records = volume.Records();
    // 1000 + 6: records with duplicate references are kept, not merged.
    REQUIRE(records.size() == 1006);
    for (size_t i = 1; i < records.size(); ++i) {
        // Non-decreasing rather than strictly increasing, because duplicates stay.
        CHECK(records[i - 1].fileReference <= records[i].fileReference);
    }
    for (uint64_t reference : added)
        CHECK(volume.FindRecord(reference) >= 0);
}

TEST_CASE("FindRecord")
{
    CVolume volume('C');
    SUBCASE("an empty index finds nothing")
    {
        // -1 means not found, even on an index that has never been sorted.
        CHECK(volume.FindRecord(kRoot) == -1);
    }
    AddSmallTree(volume);
    SUBCASE("keys below, between and above the records are not found")
    {
        CHECK(volume.FindRecord(0x10) == -1);
        CHECK(volume.FindRecord(0x150) == -1);
        // kRoot + 1 lies above every stored reference, because the root sorts last.
        CHECK(volume.FindRecord(kRoot + 1) == -1);
        CHECK(volume.FindRecord(~0ULL) == -1);
    }
    SUBCASE("every record is found, the root by its NTFS reference")
    {
        for (uint64_t reference : {0x50ULL, 0x100ULL, 0x200ULL, kRoot}) {
            CAPTURE(reference);
            const ptrdiff_t index = volume.FindRecord(reference);
            REQUIRE(index >= 0);
            CHECK(volume.Records()[static_cast<size_t>(index)].fileReference == reference);
        }
        // NameAt takes a record index and returns that record's NUL-terminated name.
        CHECK(std::string(volume.NameAt(static_cast<size_t>(volume.FindRecord(kRoot)))) == "C:");
    }
    SUBCASE("one of two records with the same reference")
    {
        // With a duplicated reference, the test only requires that some record carrying it is
        // returned, not which one.
        volume.AddRecord(0x100, kRoot, "Windows.old");
        volume.SortRecords();
        const ptrdiff_t index = volume.FindRecord(0x100);
        REQUIRE(index >= 0);
        CHECK(volume.Records()[static_cast<size_t>(index)].fileReference == 0x100);
    }
    SUBCASE("records pushed behind the sorted ones are found before the next sort")
    {
        // Below the first, between, and above the last sorted reference.
        volume.AddRecord(0x10, kRoot, "early");
        // Records added after the sort sit behind the sorted part, so FindRecord must search that
        // tail as well as binary-searching the sorted part.
        volume.AddRecord(0x150, kRoot, "middle");
        volume.AddRecord(~0ULL, kRoot, "late");
        for (uint64_t reference : {0x10ULL, 0x150ULL, ~0ULL, 0x50ULL, 0x200ULL, kRoot}) {
            CAPTURE(reference);
            const ptrdiff_t index = volume.FindRecord(reference);
            REQUIRE(index >= 0);
            CHECK(volume.Records()[static_cast<size_t>(index)].fileReference == reference);
        }
        // 0x151 lies in neither the sorted part nor the tail.
        CHECK(volume.FindRecord(0x151) == -1);
    }
}

TEST_CASE("BuildFullPath")
{
    CVolume volume('C');
    AddSmallTree(volume);

    SUBCASE("a complete path starts at the drive; the root alone is the drive")
    {
        CHECK(PathOf(volume, 0x200) == "C:\\Windows\\notepad.exe");
        CHECK(PathOf(volume, 0x50) == "C:\\Users");
        // The root alone gives just its name, with no trailing backslash.
        CHECK(PathOf(volume, kRoot) == "C:");
    }
    SUBCASE("a missing ancestor leaves the path starting at the highest one found")
    {
        // Parent 0x999 is never added, so the walk stops at "lost" and the path has no drive at
        // its start.
        volume.AddRecord(0x400, 0x999, "lost");
        volume.AddRecord(0x500, 0x400, "child.txt");
        volume.SortRecords();
        CHECK(PathOf(volume, 0x500) == "lost\\child.txt");
        CHECK(PathOf(volume, 0x400) == "lost");
    }
    SUBCASE("deleted ancestors still name the path")
    {
        volume.AddRecord(0x500, 0x100, "deleted parent");
        volume.AddRecord(0x600, 0x500, "x");
        volume.SortRecords();
        UsnBytes batch(64);
        // A delete reason in a journal batch flags the record as deleted. The record stays
        // findable, as the next REQUIRE confirms.
        batch.Record(0x500, 0x100, L"deleted parent", USN_REASON_FILE_DELETE | USN_REASON_CLOSE);
        REQUIRE(volume.ApplyJournalBatch(batch.Data(), batch.Size()));
        REQUIRE(volume.Records()[static_cast<size_t>(volume.FindRecord(0x500))].deleted);
        // The child's path still passes through the deleted ancestor's name.
        CHECK(PathOf(volume, 0x600) == "C:\\Windows\\deleted parent\\x");
    }
    SUBCASE("parent cycles end the walk instead of looping")
    {
        // A record that is its own parent gives a path made of its name alone.
        volume.AddRecord(0x700, 0x700, "self");
        volume.AddRecord(0x800, 0x900, "a");
        volume.AddRecord(0x900, 0x800, "b");
        volume.AddRecord(0xA00, 0x800, "leaf");
        volume.SortRecords();
        CHECK(PathOf(volume, 0x700) == "self");
        // The walk goes 0xA00 "leaf" to 0x800 "a" to 0x900 "b", whose parent 0x800 was already
        // visited, so it stops with "b\\a\\leaf".
        CHECK(PathOf(volume, 0xA00) == "b\\a\\leaf");
        CHECK(PathOf(volume, 0x800) == "b\\a");
    }
    SUBCASE("a chain deeper than any real tree is cut")
    {
        // 2000 links: the full path would be 2000 "d" names plus 1999 separators, 3999 characters
        // in all. The limit of fewer than 2000 characters shows the walk was cut short, and the
        // "d\\d" ending shows the part kept is the one nearest the leaf.
        for (uint64_t reference = 0x10000; reference < 0x10000 + 2000; ++reference) {
            volume.AddRecord(reference, reference - 1, "d");
        }
        volume.SortRecords();
        const std::string path = PathOf(volume, 0x10000 + 1999);
        CHECK(path.size() < 2 * 1000);
        CHECK(path.substr(path.size() - 3) == "d\\d");
    }
}
