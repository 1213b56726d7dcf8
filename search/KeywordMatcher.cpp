/*
 * Matches one lowered keyword against single names in two ways. The substring test folds each name
 * byte with FoldAscii as it reads and compares it with the keyword, which is already lower-cased,
 * so no lowered copy of the name is made. Wildcard mode copies the folded name, cut at
 * kMaxMatchedBytes, into a stack buffer and hands it to MatchWildcard. The keyword and the name
 * are both cut at kMaxMatchedBytes, so both sides see the same limit.
 */
#include "KeywordMatcher.h"

#include <algorithm>
#include <cstring>

#include "MatchWildcard.h"
#include "TextUtil.h"

namespace {

bool ContainsFolded(const char* name, const char* loweredKeyword, size_t keywordLength)
{
    if (keywordLength == 0) {
        return true;
    }
    const unsigned char first = static_cast<unsigned char>(loweredKeyword[0]);
    // An occurrence must end within the first kMaxMatchedBytes bytes: with a 5-byte keyword the
    // last start tried is 1018. The scan also stops at the name's NUL.
    for (size_t start = 0; name[start] != '\0' && start + keywordLength <= CKeywordMatcher::kMaxMatchedBytes; ++start) {
        if (FoldAscii(static_cast<unsigned char>(name[start])) != first) {
            continue;
        }
        // Stops at the first mismatch, the name's NUL at the latest (the keyword holds none).
        size_t matched = 1;
        while (matched < keywordLength && FoldAscii(static_cast<unsigned char>(name[start + matched])) ==
                                              static_cast<unsigned char>(loweredKeyword[matched])) {
            ++matched;
        }
        if (matched == keywordLength) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string CKeywordMatcher::LowerAndCut(const std::string& text)
{
    // strlen on c_str ends the text at its first embedded NUL before the kMaxMatchedBytes cut
    // applies.
    return ToLower(text.substr(0, std::min(std::strlen(text.c_str()), kMaxMatchedBytes)));
}

CKeywordMatcher::CKeywordMatcher(const std::string& loweredKeyword, bool wildcard)
    : m_keyword(loweredKeyword.c_str(), std::min(std::strlen(loweredKeyword.c_str()), kMaxMatchedBytes)),
      m_wildcard(wildcard)
{
}

bool CKeywordMatcher::Matches(const char* name) const
{
    return m_wildcard ? MatchesWildcard(name) : ContainsFolded(name, m_keyword.data(), m_keyword.size());
}

bool CKeywordMatcher::MatchesWildcard(const char* name) const
{
    // One byte more than the cut, for the NUL written after the last copied byte.
    char lowered[kMaxMatchedBytes + 1];
    size_t length = 0;
    for (; length < kMaxMatchedBytes && name[length] != '\0'; ++length) {
        lowered[length] = static_cast<char>(FoldAscii(static_cast<unsigned char>(name[length])));
    }
    lowered[length] = '\0';
    return MatchWildcard(m_keyword.c_str(), lowered) == 0;
}
