// What a typed text asks the engine for, read once where the search starts: the keyword, its
// matching form, and for "folder:keyword" with an existing folder, the folder filter.
#pragma once

#include <string>

struct SearchQuery
{
    // As typed (the traces show it); without the folder when the filter is active.
    std::string keyword;
    // The keyword as every stage matches it: up to its first NUL, cut at 1023 bytes and ASCII
    // lower-cased. Made here once and handed on; no stage lowers the keyword again.
    std::string lowered;
    // The folder text of a three-piece "a:b:c"; with no existing folder it stays set but the
    // filter is not active, and the keyword is the whole text (then no path holds it).
    std::string folder;
    char filterDrive = 0;  // the active filter's lower-case drive letter; 0 without a filter
    bool wildcard = false;
};

SearchQuery ParseSearchQuery(const std::string& typed);
