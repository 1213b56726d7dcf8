// The lookup from a name to its records against the records themselves, through every change
// an index goes through after the lookup was made: records pushed and not yet sorted, merged
// in, renamed (longer, shorter, moved in the buffer), deleted, a name buffer that grows into a
// new copy, and a cache save and load. After each, a search that goes by name finds exactly
// what a search asking every record finds, in the same order.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NameOwners.h"
#include "ScratchDirectory.h"
#include "UsnBytes.h"
#include "Volume.h"
#include "VolumeNameSearch.h"

namespace {

constexpr uint64_t kRoot = kRootFileReference;

// Lowered keywords: rare and common ones, a name's whole text, CJK, wildcards with a literal.
const char* const kKeywords[] = {"notepad", "readme", "e",       "txt",          "q7",   "文档", "longer-name",
                                 "short",   "moved",  "*.txt",   "n*d*.exe",     "*7*",  "zz",   "entry_1",
                                 "entry_2", "grown",  "revived", "kept-as-is.x", "c:"};

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// References spaced apart, so that records created later sort in between them.
uint64_t ReferenceOf(size_t index)
{
    return 0x1000 + index * 16;
}

std::string NameOf(size_t index)
{
    static const char* const kStems[] = {"notepad.exe", "readme.txt", "entry_", "文档", "data.bin", "q7"};
    return kStems[index % 6] + std::to_string(index);
}

struct IndexedVolume
{
    CVolume volume{'C'};
    size_t count;

    explicit IndexedVolume(size_t count) : count(count)
    {
        volume.AddRecord(kRoot, 0, "C:");
        // Created in an order unlike the references', as an enumeration does.
        for (size_t index = 0; index < count; ++index) {
            const size_t shuffled = (index * 7919) % count;
            volume.AddRecord(ReferenceOf(shuffled), shuffled % 5 ? ReferenceOf(shuffled % 50) : kRoot,
                             NameOf(shuffled));
        }
        volume.SortRecords();
        volume.CompactStorage();
    }
    bool Apply(UsnBytes& batch) { return volume.ApplyJournalBatch(batch.Data(), batch.Size()); }
};

std::vector<uint32_t> Found(const CVolume& volume, const std::string& keyword, RecordLookup lookup)
{
    std::vector<uint32_t> hits;
    REQUIRE(FindMatchingRecords(volume, keyword, keyword.find('*') != std::string::npos, nullptr, &hits, lookup));
    return hits;
}

// The owners are exact and both ways of finding the records agree on every keyword.
void CheckLookupAgrees(const CVolume& volume)
{
    const CNameOwners* owners = volume.NameOwners();
    REQUIRE(owners);
    CHECK(owners->IsExactFor(volume.Records()));
    for (const char* keyword : kKeywords) {
        CAPTURE(keyword);
        CHECK(Found(volume, keyword, RecordLookup::ByName) == Found(volume, keyword, RecordLookup::EveryRecord));
    }
}

// The names of the records the keyword finds by name.
std::vector<std::string> NamesFound(const CVolume& volume, const std::string& keyword)
{
    std::vector<std::string> names;
    for (const uint32_t index : Found(volume, keyword, RecordLookup::ByName))
        names.push_back(volume.NameAt(index));
    return names;
}

// How many records the keyword finds by name whose name is exactly `name`.
size_t FoundNamed(const CVolume& volume, const std::string& name)
{
    const std::vector<std::string> names = NamesFound(volume, name);
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

}  // namespace

TEST_CASE("the name owners follow records added, sorted in, renamed and deleted after they were made")
{
    IndexedVolume indexed(3000);
    CheckLookupAgrees(indexed.volume);  // made by the sort that put the records in order

    SUBCASE("records pushed and not yet sorted, then merged in between the others")
    {
        for (size_t index = 0; index < 40; ++index)
            indexed.volume.AddRecord(ReferenceOf(index * 70) + 3, kRoot, "revived" + std::to_string(index) + ".txt");
        CHECK_FALSE(indexed.volume.IsSorted());
        CheckLookupAgrees(indexed.volume);
        indexed.volume.SortRecords();
        REQUIRE(indexed.volume.IsSorted());
        CheckLookupAgrees(indexed.volume);
        CHECK(NamesFound(indexed.volume, "revived39.txt") == std::vector<std::string>{"revived39.txt"});
        // Made while records wait in the unsorted tail, then merged in.
        IndexedVolume tailed(2000);
        for (size_t index = 0; index < 30; ++index)
            tailed.volume.AddRecord(ReferenceOf(index * 60) + 7, kRoot, "tailed" + std::to_string(index));
        REQUIRE(tailed.volume.NameOwners());
        tailed.volume.SortRecords();
        CheckLookupAgrees(tailed.volume);
    }
    SUBCASE("journal creations, renames to longer and shorter names, a rename back, deletions")
    {
        UsnBytes batch(7000);
        batch.Record(ReferenceOf(12), kRoot, Wide(NameOf(12)), USN_REASON_RENAME_OLD_NAME)
            .Record(ReferenceOf(12), kRoot, L"a-much-longer-name-than-before.txt", USN_REASON_RENAME_NEW_NAME)
            .Record(ReferenceOf(13), kRoot, L"short", USN_REASON_RENAME_NEW_NAME)
            .Record(ReferenceOf(20) + 1, ReferenceOf(20), L"created7.txt", USN_REASON_FILE_CREATE)
            .Record(ReferenceOf(20) + 2, ReferenceOf(20), L"moved.txt", USN_REASON_FILE_CREATE)
            .Record(ReferenceOf(20) + 2, ReferenceOf(30), L"moved.txt", USN_REASON_RENAME_NEW_NAME)
            .Record(ReferenceOf(14), kRoot, L"x", USN_REASON_RENAME_NEW_NAME)
            .Record(ReferenceOf(14), kRoot, Wide(NameOf(14)), USN_REASON_RENAME_NEW_NAME)
            .Record(ReferenceOf(6), kRoot, Wide(NameOf(6)), USN_REASON_FILE_DELETE | USN_REASON_CLOSE)
            .Record(ReferenceOf(2999) + 1, kRoot, L"grown.txt", USN_REASON_FILE_CREATE);
        REQUIRE(indexed.Apply(batch));
        CheckLookupAgrees(indexed.volume);
        CHECK(FoundNamed(indexed.volume, NameOf(12)) == 0);  // its old name has no owner now
        CHECK(NamesFound(indexed.volume, "longer-name") ==
              std::vector<std::string>{"a-much-longer-name-than-before.txt"});
        CHECK(NamesFound(indexed.volume, "short") == std::vector<std::string>{"short"});
        CHECK(NamesFound(indexed.volume, "moved") == std::vector<std::string>{"moved.txt"});
        CHECK(FoundNamed(indexed.volume, NameOf(14)) == 1);
        CHECK(FoundNamed(indexed.volume, NameOf(6)) == 0);  // deleted
        CHECK(NamesFound(indexed.volume, "grown") == std::vector<std::string>{"grown.txt"});
    }
    SUBCASE("many renames in one batch, and more of them than the owners keep placeholders for")
    {
        UsnBytes batch(8000);
        for (size_t index = 0; index < 1200; index += 2)
            batch.Record(ReferenceOf(index), kRoot, Wide("renamed" + std::to_string(index) + ".txt"),
                         USN_REASON_RENAME_NEW_NAME);
        REQUIRE(indexed.Apply(batch));
        CheckLookupAgrees(indexed.volume);
        CHECK(NamesFound(indexed.volume, "renamed1198.").size() == 1);
    }
    SUBCASE("a name buffer that grows into a new copy, by a batch merged in and by one sorted whole")
    {
        const size_t capacityBefore = indexed.volume.NameBuffer().capacity();
        const std::string padding(200, 'p');
        for (const size_t added : {300u, 900u}) {
            for (size_t index = 0; index < added; ++index)
                indexed.volume.AddRecord(ReferenceOf(index) + 5, kRoot, padding + "grown" + std::to_string(index));
            indexed.volume.SortRecords();
            CheckLookupAgrees(indexed.volume);
        }
        CHECK(indexed.volume.NameBuffer().capacity() > capacityBefore);
    }
    SUBCASE("a cache save and load")
    {
        ScratchDirectory scratch;
        const USN_JOURNAL_DATA journal = JournalData(0x77, 0, 9000);
        indexed.volume.SetJournalData(journal);
        UsnBytes batch(8500);
        batch.Record(ReferenceOf(40), kRoot, L"saved-renamed.txt", USN_REASON_RENAME_NEW_NAME)
            .Record(ReferenceOf(41), kRoot, Wide(NameOf(41)), USN_REASON_FILE_DELETE | USN_REASON_CLOSE);
        REQUIRE(indexed.Apply(batch));
        REQUIRE(indexed.volume.SaveCache());
        CVolume loaded('C');
        loaded.SetJournalData(journal);
        REQUIRE(loaded.LoadCache());
        CheckLookupAgrees(loaded);
        CHECK(NamesFound(loaded, "saved-renamed") == std::vector<std::string>{"saved-renamed.txt"});
        // Loaded over a volume whose owners were made: they are made again for the new records.
        REQUIRE(indexed.volume.LoadCache());
        CheckLookupAgrees(indexed.volume);
        CHECK(Found(indexed.volume, "q7", RecordLookup::ByName) == Found(loaded, "q7", RecordLookup::ByName));
    }
}

TEST_CASE("records sharing a name offset, as a damaged cache can leave them, are all found by name")
{
    CNameOwners owners;
    std::vector<IndexRecord> records = {{0x10, 0, 4, false}, {0x20, 0, 0, false}, {0x30, 0, 4, false}};
    REQUIRE(owners.Build(records, 16));
    CHECK(owners.IsExactFor(records));
    std::vector<uint32_t> found;
    owners.FindOwners(records, 4, &found);
    CHECK(found == std::vector<uint32_t>{0, 2});
    found.clear();
    owners.FindOwners(records, 2, &found);
    CHECK(found.empty());
}
