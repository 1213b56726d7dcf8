// The full paths a search of one volume's index gives, in the order the list holds them.
#pragma once

#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "SearchQuery.h"
#include "SearchResult.h"
#include "Volume.h"
#include "VolumeNameSearch.h"

inline std::vector<std::string> SearchedPaths(CVolume& volume, const std::string& keyword)
{
    SearchResultList results;
    REQUIRE(SearchVolumeNames(volume, ParseSearchQuery(keyword), &results));
    std::vector<std::string> paths;
    for (const SearchResult& result : results)
        paths.push_back(result.Path());
    return paths;
}
