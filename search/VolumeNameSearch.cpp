#include "VolumeNameSearch.h"

#include <algorithm>

#include "CriticalSectionLock.h"
#include "DebugTrace.h"
#include "HitPathBuilder.h"
#include "KeywordMatcher.h"
#include "MatchWildcard.h"
#include "MatchedNames.h"

bool FindMatchingRecords(const CVolume& volume, const std::string& loweredKeyword, bool wildcard,
                         CVolume::CancelSearchDelegate* owner, std::vector<uint32_t>* hits)
{
    const IndexRecord* const records = volume.Records().data();
    const size_t recordCount = volume.Records().size();
    const char* const names = volume.NameBuffer().data();
    // Names starting before the buffer's last NUL are terminated inside it. Only a damaged
    // cache leaves a tail without one; those names are never read.
    size_t terminatedEnd = volume.NameBuffer().size();
    while (terminatedEnd > 0 && names[terminatedEnd - 1] != '\0')
        --terminatedEnd;

    // Names holding the keyword (for a wildcard: the longest literal every match holds) are
    // found in one pass over the name buffer first; the full wildcard match and the empty
    // keyword are decided per record.
    const std::string bulkPart = wildcard ? LongestRequiredLiteral(loweredKeyword) : loweredKeyword;
    const bool bulk = !bulkPart.empty();
    CMatchedNames matchedNames;
    if (bulk && !matchedNames.Collect(names, terminatedEnd, bulkPart, owner))
        return false;
    const CKeywordMatcher matcher(loweredKeyword, wildcard);
    if (bulk) {
        hits->reserve(hits->size() + std::min(matchedNames.Count(), recordCount));
    }

    for (size_t index = 0; index < recordCount; ++index) {
        // A newer keyword stops the scan before the next record; the engine answers this from
        // an atomic flag, without its lock.
        if (owner && owner->IsSearchCancelled())
            return false;
        const IndexRecord& record = records[index];
        if (record.deleted || record.nameOffset >= terminatedEnd)
            continue;
        if (bulk && !matchedNames.Contains(record.nameOffset))
            continue;
        if ((wildcard || !bulk) && !matcher.Matches(names + record.nameOffset))
            continue;
        hits->push_back(static_cast<uint32_t>(index));
    }
    return true;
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
