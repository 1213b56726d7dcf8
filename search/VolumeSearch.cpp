// The scan of one volume's index for a keyword: the engine's hot loop.
#include <cstring>
#include <utility>
#include <vector>

#include "DebugTrace.h"
#include "HitPathBuilder.h"
#include "KeywordMatcher.h"
#include "MatchedNames.h"
#include "SearchResult.h"
#include "CriticalSectionLock.h"
#include "Volume.h"

void CVolume::SearchNames(const std::string& keyword, bool wildcard, std::vector<SearchResult>* results,
                          const std::string& folder) {
    CCriticalSectionLock lock(m_lock);
    const std::string lowered = CKeywordMatcher::LowerAndCut(keyword);
    const CKeywordMatcher matcher(lowered, wildcard);
    CHitPathBuilder paths(*this);

    const IndexRecord* const records = m_records.data();
    const size_t recordCount = m_records.size();
    const char* const names = m_nameBuffer.data();
    const size_t nameBytes = m_nameBuffer.size();
    // Names starting before the buffer's last NUL are terminated inside it. Only a damaged
    // cache leaves a tail without one; those names are never read.
    size_t terminatedEnd = nameBytes;
    while (terminatedEnd > 0 && names[terminatedEnd - 1] != '\0') {
        --terminatedEnd;
    }

    // Substring matches are found in one pass over the name buffer first; wildcards and the
    // empty keyword are decided per record.
    const bool bulkMatch = !wildcard && !lowered.empty();
    CMatchedNames matchedNames;
    if (bulkMatch && !matchedNames.Collect(names, terminatedEnd, lowered, m_owner)) {
        DebugTrace("lumoro Cancel Search keyword:%s\n", keyword.c_str());
        return;
    }

    for (size_t index = 0; index < recordCount; ++index) {
        // A newer keyword stops the scan before the next record; the engine answers this from
        // an atomic flag, without its lock.
        if (m_owner && m_owner->IsSearchCancelled()) {
            DebugTrace("lumoro Cancel Search keyword:%s\n", keyword.c_str());
            return;
        }
        const IndexRecord& record = records[index];
        if (record.deleted || record.nameOffset >= terminatedEnd) {
            continue;
        }
        const char* name = names + record.nameOffset;
        if (bulkMatch ? !matchedNames.Contains(record.nameOffset) : !matcher.Matches(name)) {
            continue;
        }
        const size_t nameLength = std::strlen(name);
        std::string path = paths.FullPath(index);
        if (folder.empty() || path.find(folder) != std::string::npos) {
            results->push_back(SearchResult{std::move(path), static_cast<uint16_t>(nameLength - lowered.size())});
        }
    }
}
