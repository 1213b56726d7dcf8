// One hit of the search engine as it travels to the main window, and the result lists the
// engine posts: heap vectors that belong to the receiver once posted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SearchResult {
    std::string path;  // UTF-8 full path
    // Name length minus keyword length in bytes, modulo 65536: smaller is better. Names
    // shorter than a wildcard keyword wrap to large values and so sort last.
    uint16_t score;
};

// Frees a heap result list completely: elements, storage and the vector object.
void DeleteSearchResults(std::vector<SearchResult>* results);

// Ascending by score compared as unsigned 16-bit numbers; equal scores in no promised order.
void SortSearchResults(std::vector<SearchResult>& results);
