// The scan of one volume's index for a keyword: the engine's hot loop, in two steps that the
// benchmark also times on their own: which records match, then their full paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SearchQuery.h"
#include "SearchResult.h"
#include "Volume.h"

// The indexes, in index order, of the records not marked deleted whose names match the
// lower-cased keyword: hold it as a substring (any ASCII case), or in wildcard mode match it
// by MatchWildcard. The owner, when there is one, is asked before every record (and every 16
// bytes of the pass over the names) whether to stop; false when it said so. Hold the volume's
// lock.
bool FindMatchingRecords(const CVolume& volume, const std::string& loweredKeyword, bool wildcard,
                         CVolume::CancelSearchDelegate* owner, std::vector<uint32_t>* hits);

// One volume's hits for the query's lowered keyword appended to the list, under the volume's
// lock: paths that hold the query's folder text when it has one, scored by name length minus
// keyword length. False when a newer keyword (or the cancel flag) stopped the scan.
bool SearchVolumeNames(CVolume& volume, const SearchQuery& query, SearchResultList* results);
