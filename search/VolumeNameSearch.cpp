#include "VolumeNameSearch.h"

#include <algorithm>

#include "CriticalSectionLock.h"
#include "DebugTrace.h"
#include "HitPathBuilder.h"
#include "KeywordMatcher.h"
#include "MatchWildcard.h"

namespace {

// Marked names up to this share of the records are looked up by name. A lookup is a search
// over the name owners whose steps each read a record out of cache, about 170 ns a name on
// a volume of a million; the pass over every record that it saves costs about 3.5 ns a record.
size_t ByNameLimit(size_t recordCount)
{
    return recordCount / 64 + 16;
}

// Names starting before the buffer's last NUL are terminated inside it. Only a damaged cache
// leaves a tail without one; those names are never read.
size_t TerminatedEnd(const std::vector<char>& names)
{
    size_t end = names.size();
    while (end > 0 && names[end - 1] != '\0')
        --end;
    return end;
}

// What the pass over the names looks for: the keyword, or a wildcard's longest literal part;
// empty when every name is to be matched on its own.
std::string LiteralPart(const std::string& loweredKeyword, bool wildcard)
{
    return wildcard ? LongestRequiredLiteral(loweredKeyword) : loweredKeyword;
}

}  // namespace

bool MarkMatchingNames(const CVolume& volume, const std::string& loweredKeyword, bool wildcard,
                       CVolume::CancelSearchDelegate* owner, RecordLookup lookup, CMatchedNames* marked)
{
    const std::string literal = LiteralPart(loweredKeyword, wildcard);
    if (literal.empty())
        return true;
    const size_t recordCount = volume.Records().size();
    const size_t listLimit = lookup == RecordLookup::ByName        ? recordCount + 1
                             : lookup == RecordLookup::EveryRecord ? 0
                                                                   : ByNameLimit(recordCount);
    return marked->Collect(volume.NameBuffer().data(), TerminatedEnd(volume.NameBuffer()), literal, owner,
                           listLimit);
}

bool RecordsOfMarkedNames(const CVolume& volume, const std::string& loweredKeyword, bool wildcard,
                          CVolume::CancelSearchDelegate* owner, CMatchedNames& marked, std::vector<uint32_t>* hits)
{
    const std::vector<IndexRecord>& allRecords = volume.Records();
    const IndexRecord* const records = allRecords.data();
    const size_t recordCount = allRecords.size();
    const char* const names = volume.NameBuffer().data();
    const size_t terminatedEnd = TerminatedEnd(volume.NameBuffer());
    // The full wildcard match and the keyword without a literal part are decided per record.
    const bool bulk = !LiteralPart(loweredKeyword, wildcard).empty();
    const CKeywordMatcher matcher(loweredKeyword, wildcard);

    const CNameOwners* nameOwners = bulk && marked.IsListed() ? volume.NameOwners() : nullptr;
    if (nameOwners) {
        const size_t first = hits->size();
        size_t from = 0;
        for (const uint32_t nameOffset : marked.Listed())
            from = nameOwners->FindOwners(allRecords, nameOffset, hits, from);
        size_t kept = first;
        for (size_t at = first; at < hits->size(); ++at) {
            const IndexRecord& record = records[(*hits)[at]];
            if (record.deleted || (wildcard && !matcher.Matches(names + record.nameOffset)))
                continue;
            (*hits)[kept++] = (*hits)[at];
        }
        hits->resize(kept);
        std::sort(hits->begin() + first, hits->end());
        return !(owner && owner->IsSearchCancelled());
    }

    if (bulk) {
        marked.UseBitmap();
        hits->reserve(hits->size() + std::min(marked.Count(), recordCount));
    }
    for (size_t index = 0; index < recordCount; ++index) {
        // A newer keyword stops the scan before the next record; the engine answers this from
        // an atomic flag, without its lock.
        if (owner && owner->IsSearchCancelled())
            return false;
        const IndexRecord& record = records[index];
        if (record.deleted || record.nameOffset >= terminatedEnd)
            continue;
        if (bulk && !marked.Contains(record.nameOffset))
            continue;
        if ((wildcard || !bulk) && !matcher.Matches(names + record.nameOffset))
            continue;
        hits->push_back(static_cast<uint32_t>(index));
    }
    return true;
}

bool FindMatchingRecords(const CVolume& volume, const std::string& loweredKeyword, bool wildcard,
                         CVolume::CancelSearchDelegate* owner, std::vector<uint32_t>* hits, RecordLookup lookup)
{
    CMatchedNames marked;
    return MarkMatchingNames(volume, loweredKeyword, wildcard, owner, lookup, &marked) &&
           RecordsOfMarkedNames(volume, loweredKeyword, wildcard, owner, marked, hits);
}

bool SearchVolumeNames(CVolume& volume, const SearchQuery& query, SearchResultList* results)
{
    CCriticalSectionLock lock(volume.IndexLock());
    std::vector<uint32_t> hits;
    CHitPathBuilder paths(volume, results);
    if (!FindMatchingRecords(volume, query.lowered, query.wildcard, volume.Owner(), &hits) ||
        !paths.AppendResults(hits, query.lowered.size(), query.folder, volume.Owner())) {
        DebugTrace("lumoro Cancel Search keyword:%s\n", query.keyword.c_str());
        return false;
    }
    return true;
}
