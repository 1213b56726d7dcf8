// Random journal histories against what the records themselves say: after every change, a
// search gives each matching record's full path once, the lookup by name finds what asking
// every record finds, and a list made before the change still reads as it did.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "KeywordMatcher.h"
#include "NameOwners.h"
#include "ScratchDirectory.h"
#include "SearchQuery.h"
#include "SearchResult.h"
#include "UsnBytes.h"
#include "Volume.h"
#include "VolumeNameSearch.h"

namespace {

constexpr uint64_t kRoot = kRootFileReference;
// The keywords every check searches for; the kept list after each step uses one of the first four.
const char* const kKeywords[] = {"ab", "q", "needle", "x.t", "文", "zz", "c:"};

// References are spaced 8 apart, so adding 3 or 5 to one gives a reference no slot produces: slot
// 2 is 0x1010, and 0x1013 is off the grid.
uint64_t ReferenceOf(size_t slot)
{
    return 0x1000 + slot * 8;
}

std::wstring RandomName(std::mt19937& random)
{
    static const wchar_t* const kParts[] = {L"ab", L"q", L"needle", L"x.txt", L"文件", L"zz", L"d", L"long-part-"};
    std::wstring name;
    // One to four parts; about one name in 40 also gets 200 to 219 leading 'p' characters, to make
    // long names.
    const size_t parts = 1 + random() % 4;
    for (size_t part = 0; part < parts; ++part)
        name += kParts[random() % (sizeof(kParts) / sizeof(kParts[0]))];
    if (random() % 40 == 0)
        name = std::wstring(200 + random() % 20, L'p') + name;
    return name;
}

std::string Utf8(const std::wstring& text)
{
    // Three UTF-8 bytes per UTF-16 unit is enough for any text, since a surrogate pair is two
    // units that become four bytes. The string is then cut to the bytes actually written.
    std::string utf8(text.size() * 3 + 1, '\0');
    const int written = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0],
                                            static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<size_t>(written));
    return utf8;
}

std::vector<std::string> Sorted(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> PathsOf(const SearchResultList& results)
{
    std::vector<std::string> paths;
    for (const SearchResult& result : results)
        paths.push_back(result.Path());
    return paths;
}

// The hit indexes come back in the order FindMatchingRecords gives them; the REQUIRE stops the
// step if the search reports failure.
std::vector<uint32_t> Hits(const CVolume& volume, const std::string& keyword, RecordLookup lookup)
{
    std::vector<uint32_t> hits;
    REQUIRE(FindMatchingRecords(volume, keyword, false, nullptr, &hits, lookup));
    return hits;
}

void CheckSearches(CVolume& volume)
{
    // Checked only when the volume has a name-owner table.
    if (const CNameOwners* owners = volume.NameOwners())
        CHECK(owners->IsExactFor(volume.Records()));
    const std::vector<char>& names = volume.NameBuffer();
    // Trims back to the last NUL, so a name starting in an unterminated tail is left out of the
    // expected hits. For example, for "ab\0cd", terminatedEnd is 3 and a record at offset 3 is
    // skipped.
    size_t terminatedEnd = names.size();
    while (terminatedEnd > 0 && names[terminatedEnd - 1] != '\0')
        --terminatedEnd;
    for (const char* keyword : kKeywords) {
        CAPTURE(keyword);
        const CKeywordMatcher matcher(keyword, false);
        std::vector<uint32_t> expectedHits;
        std::vector<std::string> expectedPaths;
        for (size_t index = 0; index < volume.Records().size(); ++index) {
            const IndexRecord& record = volume.Records()[index];
            // The expected hits come from asking every record directly: not deleted, name inside
            // the terminated part, and the name matches.
            if (record.deleted || record.nameOffset >= terminatedEnd || !matcher.Matches(volume.NameAt(index)))
                continue;
            expectedHits.push_back(static_cast<uint32_t>(index));
            expectedPaths.push_back(volume.BuildFullPath(index));
        }
        // All three lookups must give the same indexes in the same order; the search paths are
        // compared sorted, since their order follows scoring.
        CHECK(Hits(volume, keyword, RecordLookup::ByName) == expectedHits);
        CHECK(Hits(volume, keyword, RecordLookup::EveryRecord) == expectedHits);
        CHECK(Hits(volume, keyword, RecordLookup::Automatic) == expectedHits);
        SearchResultList results;
        REQUIRE(SearchVolumeNames(volume, ParseSearchQuery(keyword), &results));
        CHECK(Sorted(PathsOf(results)) == Sorted(expectedPaths));
    }
}

}  // namespace

TEST_CASE("random journal histories: every search gives what the records say")
{
    ScratchDirectory scratch;
    const USN_JOURNAL_DATA journal = JournalData(0x55, 0, 100);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        CAPTURE(seed);
        std::mt19937 random(seed);
        CVolume volume('C');
        volume.SetJournalData(journal);
        volume.AddRecord(kRoot, 0, "C:");
        // 60 to 259 slots, filled in steps of 1 to 3. Some parents therefore name slots that never
        // get a record, and the random parents can also form loops or point to their own record.
        const size_t slots = 60 + random() % 200;
        for (size_t slot = 0; slot < slots; slot += 1 + random() % 3) {
            const uint64_t parent = random() % 4 == 0 ? kRoot : ReferenceOf(random() % slots);
            volume.AddRecord(ReferenceOf(slot), parent, Utf8(RandomName(random)));
        }
        volume.SortRecords();
        volume.CompactStorage();
        // Half the seeds ask for the name-owner table at the start, so histories run both with and
        // without it.
        if (random() % 2)
            REQUIRE(volume.NameOwners());
        std::unique_ptr<SearchResultList> kept;
        std::vector<std::string> keptPaths;
        for (int step = 0; step < 60; ++step) {
            CAPTURE(step);
            // Out of ten values: 0 to 5 apply a journal batch, 6 adds records without sorting, 7
            // compacts, 8 saves and reloads the cache, and 9 asks for the name-owner table.
            const uint32_t what = random() % 10;
            if (what < 6) {
                UsnBytes batch(journal.NextUsn);
                const size_t changes = 1 + random() % 30;
                for (size_t change = 0; change < changes; ++change) {
                    // References reach 40 slots beyond those ever added, and one time in five are
                    // off the grid by 3. The reasons cycle through creation, new name, deletion
                    // with close, and old name.
                    const uint64_t reference = ReferenceOf(random() % (slots + 40)) + (random() % 5 == 0 ? 3 : 0);
                    const uint64_t parent = random() % 5 == 0 ? kRoot : ReferenceOf(random() % (slots + 40));
                    const uint32_t kind = random() % 4;
                    const uint32_t reason = kind == 0   ? USN_REASON_FILE_CREATE
                                            : kind == 1 ? USN_REASON_RENAME_NEW_NAME
                                            : kind == 2 ? (USN_REASON_FILE_DELETE | USN_REASON_CLOSE)
                                                        : USN_REASON_RENAME_OLD_NAME;
                    batch.Record(reference, parent, RandomName(random), reason);
                }
                REQUIRE(volume.ApplyJournalBatch(batch.Data(), batch.Size()));
            } else if (what == 6) {
                // Pushed and searched before the sort merges them in.
                for (size_t added = 0, count = 1 + random() % 5; added < count; ++added) {
                    volume.AddRecord(ReferenceOf(slots + 100 + random() % 1000) + 5, ReferenceOf(random() % slots),
                                     Utf8(RandomName(random)));
                }
                // Searches while the new records are still unsorted, then again after the sort at
                // the end of the step.
                CheckSearches(volume);
                volume.SortRecords();
            } else if (what == 7) {
                volume.CompactStorage();
            } else if (what == 8) {
                volume.MarkDirty();
                REQUIRE(volume.SaveCache());
                // The checks that follow run against the reloaded index.
                REQUIRE(volume.LoadCache());
                if (random() % 2)
                    REQUIRE(volume.NameOwners());
            } else {
                REQUIRE(volume.NameOwners());
            }
            // The list made at the end of the previous step must read exactly as it did then,
            // whatever has changed since.
            if (kept)
                CHECK(PathsOf(*kept) == keptPaths);
            CheckSearches(volume);
            // Replacing the pointer frees the previous list before the new search fills the next
            // one.
            kept.reset(new SearchResultList());
            REQUIRE(SearchVolumeNames(volume, ParseSearchQuery(kKeywords[random() % 4]), kept.get()));
            keptPaths = PathsOf(*kept);
        }
    }
}
