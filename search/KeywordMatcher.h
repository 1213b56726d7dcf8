// Matching of one lower-cased keyword against single names, as the system stage and wildcard
// searches need it: the name is taken as if lower-cased (ASCII only) and cut at 1023 bytes,
// without making that copy for a substring test. (A volume's names are matched in bulk by
// CMatchedNames.)
#pragma once

#include <cstddef>
#include <string>

#include "TextUtil.h"

class CKeywordMatcher
{
public:
    // Matching sees at most this many bytes of a name, as the engine's 1024-byte buffers do.
    static constexpr size_t kMaxMatchedBytes = 1023;

    // The text as matching sees it: up to its first NUL, cut at kMaxMatchedBytes and ASCII
    // lower-cased, as the engine's 1024-byte buffer holds it.
    static std::string LowerAndCut(const std::string& text);

    // `loweredKeyword` is already ASCII lower-cased; it is cut at kMaxMatchedBytes.
    CKeywordMatcher(const std::string& loweredKeyword, bool wildcard);

    // True when the NUL-terminated name matches: it holds the keyword (any ASCII case), or in
    // wildcard mode MatchWildcard of the keyword and the lower-cased name gives 0.
    bool Matches(const char* name) const;

private:
    bool MatchesWildcard(const char* name) const;

    std::string m_keyword;
    bool m_wildcard;
};
