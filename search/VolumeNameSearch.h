// The scan of one volume's index for a keyword: the engine's hot loop, in two steps that the
// benchmark also times on their own: which records match, then their full paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MatchedNames.h"
#include "SearchQuery.h"
#include "SearchResult.h"
#include "Volume.h"

// How FindMatchingRecords goes from the names that hold the keyword to their records.
enum class RecordLookup {
    Automatic,    // by name when few names hold the keyword, otherwise every record
    ByName,       // through the volume's name owners whenever the keyword has a literal part
    EveryRecord,  // every record asked whether its name was marked
};

// The indexes, in index order, of the records not marked deleted whose names match the
// lower-cased keyword: hold it as a substring (any ASCII case), or in wildcard mode match it
// by MatchWildcard. The owner, when there is one, is asked before every record it visits (and
// every few kilobytes of the pass over the names) whether to stop; false when it said so.
// Hold the volume's lock.
bool FindMatchingRecords(const CVolume& volume, const std::string& loweredKeyword, bool wildcard,
                         CVolume::CancelSearchDelegate* owner, std::vector<uint32_t>* hits,
                         RecordLookup lookup = RecordLookup::Automatic);

// FindMatchingRecords in its two steps, which the benchmark times on their own. The pass
// over the names marks those holding the keyword (a wildcard: its longest literal part; no
// pass for a keyword without one) and lists them when they are few enough to be looked up by
// name; false when the owner stopped it.
bool MarkMatchingNames(const CVolume& volume, const std::string& loweredKeyword, bool wildcard,
                       CVolume::CancelSearchDelegate* owner, RecordLookup lookup, CMatchedNames* marked);
// Then the records of the marked names, as FindMatchingRecords gives them.
bool RecordsOfMarkedNames(const CVolume& volume, const std::string& loweredKeyword, bool wildcard,
                          CVolume::CancelSearchDelegate* owner, CMatchedNames& marked, std::vector<uint32_t>* hits);

// One volume's hits for the query's lowered keyword appended to the list, under the volume's
// lock: paths that hold the query's folder text when it has one, scored by name length minus
// keyword length. False when a newer keyword (or the cancel flag) stopped the scan.
bool SearchVolumeNames(CVolume& volume, const SearchQuery& query, SearchResultList* results);
