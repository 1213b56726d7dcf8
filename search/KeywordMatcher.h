// Matching of one lower-cased keyword against many names, as the search engine's scan needs
// it: the name is taken as if lower-cased (ASCII only) and cut at 1023 bytes, without making
// that copy.
#pragma once

#include <cstddef>
#include <string>

class CKeywordMatcher {
public:
    // Matching sees at most this many bytes of a name, as the engine's 1024-byte buffers do.
    static constexpr size_t kMaxMatchedBytes = 1023;

    // `loweredKeyword` is already ASCII lower-cased and at most kMaxMatchedBytes long.
    CKeywordMatcher(const std::string& loweredKeyword, bool wildcard);

    // True when the NUL-terminated name matches: it holds the keyword (any ASCII case), or in
    // wildcard mode MatchWildcard of the keyword and the lower-cased name gives 0.
    bool Matches(const char* name) const;

    // Byte-at-a-time substring test, the reference the vector path is held to.
    static bool ContainsFoldedPortable(const char* name, const char* loweredKeyword, size_t keywordLength);
    // The vector path; only called where the processor has SSE2.
    static bool ContainsFoldedSse2(const char* name, const char* loweredKeyword, size_t keywordLength,
                                   size_t anchorIndex);

private:
    bool MatchesWildcard(const char* name, size_t length) const;

    std::string m_keyword;
    bool m_wildcard;
    // The keyword byte the vector scan looks for first: the one least likely in file names.
    size_t m_anchorIndex;
    bool m_useSse2;
};
