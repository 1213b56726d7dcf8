#include "KeywordMatcher.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "MatchWildcard.h"

namespace {

inline unsigned char FoldAscii(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// True when the folded text at `text` begins with the keyword; stops at the first mismatch,
// so it never reads past the text's NUL (a keyword holds no NUL).
inline bool FoldedPrefixEquals(const char* text, const char* loweredKeyword, size_t keywordLength) {
    for (size_t index = 0; index < keywordLength; ++index) {
        if (FoldAscii(static_cast<unsigned char>(text[index])) != static_cast<unsigned char>(loweredKeyword[index])) {
            return false;
        }
    }
    return true;
}

// How common a byte is in file names, roughly: the scan anchors on the keyword's rarest byte
// so that fewer candidate positions need the full comparison.
int NameFrequencyRank(unsigned char byte) {
    static const char kCommonFirst[] = "eaoinrstlcdmpuhgb._-fywkv0123456789xjqz";
    if (byte >= 0x80) {
        return 20;  // UTF-8 lead and continuation bytes repeat within CJK names
    }
    const char* found = std::strchr(kCommonFirst, byte);
    return found && byte ? static_cast<int>(sizeof(kCommonFirst) - (found - kCommonFirst)) : 0;
}

bool HasSse2() {
    static const bool available = __builtin_cpu_supports("sse2");
    return available;
}

}  // namespace

CKeywordMatcher::CKeywordMatcher(const std::string& loweredKeyword, bool wildcard)
    : m_keyword(loweredKeyword.substr(0, std::min(std::strlen(loweredKeyword.c_str()), kMaxMatchedBytes))),
      m_wildcard(wildcard),
      m_anchorIndex(0),
      m_useSse2(HasSse2()) {
    for (size_t index = 1; index < m_keyword.size(); ++index) {
        if (NameFrequencyRank(static_cast<unsigned char>(m_keyword[index])) <
            NameFrequencyRank(static_cast<unsigned char>(m_keyword[m_anchorIndex]))) {
            m_anchorIndex = index;
        }
    }
}

bool CKeywordMatcher::Matches(const char* name) const {
    if (m_wildcard) {
        return MatchesWildcard(name, std::strlen(name));
    }
    if (m_keyword.empty()) {
        return true;
    }
    if (m_useSse2) {
        return ContainsFoldedSse2(name, m_keyword.data(), m_keyword.size(), m_anchorIndex);
    }
    return ContainsFoldedPortable(name, m_keyword.data(), m_keyword.size());
}

bool CKeywordMatcher::MatchesWildcard(const char* name, size_t length) const {
    char lowered[kMaxMatchedBytes + 1];
    const size_t kept = std::min(length, kMaxMatchedBytes);
    for (size_t index = 0; index < kept; ++index) {
        lowered[index] = static_cast<char>(FoldAscii(static_cast<unsigned char>(name[index])));
    }
    lowered[kept] = '\0';
    return MatchWildcard(m_keyword.c_str(), lowered) == 0;
}

bool CKeywordMatcher::ContainsFoldedPortable(const char* name, const char* loweredKeyword, size_t keywordLength) {
    if (keywordLength == 0) {
        return true;
    }
    const unsigned char first = static_cast<unsigned char>(loweredKeyword[0]);
    for (size_t start = 0; name[start] != '\0' && start + keywordLength <= kMaxMatchedBytes; ++start) {
        if (FoldAscii(static_cast<unsigned char>(name[start])) == first &&
            FoldedPrefixEquals(name + start + 1, loweredKeyword + 1, keywordLength - 1)) {
            return true;
        }
    }
    return false;
}

// Scans the name 16 bytes at a time for its NUL and for the keyword's anchor byte in either
// letter case; only anchor positions get the full comparison. Loads are aligned, so a block
// never crosses into another page: bytes before the name's start or after its NUL may be
// loaded but are masked out, which is safe where a byte-wise strlen would be.
__attribute__((target("sse2"))) bool CKeywordMatcher::ContainsFoldedSse2(const char* name, const char* loweredKeyword,
                                                                        size_t keywordLength, size_t anchorIndex) {
    const unsigned char anchor = static_cast<unsigned char>(loweredKeyword[anchorIndex]);
    const bool anchorIsLetter = anchor >= 'a' && anchor <= 'z';
    // For a letter, OR-ing 0x20 into every byte maps both cases onto the lower-case byte and
    // maps no other byte there.
    const __m128i caseBit = _mm_set1_epi8(anchorIsLetter ? 0x20 : 0);
    const __m128i anchorBytes = _mm_set1_epi8(static_cast<char>(anchor));
    const __m128i zero = _mm_setzero_si128();

    const uintptr_t address = reinterpret_cast<uintptr_t>(name);
    const char* block = reinterpret_cast<const char*>(address & ~uintptr_t(15));
    unsigned validBits = 0xFFFFu << (address & 15);
    for (;;) {
        const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
        const unsigned nulBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) & validBits;
        unsigned anchorBits = static_cast<unsigned>(_mm_movemask_epi8(
                                  _mm_cmpeq_epi8(_mm_or_si128(bytes, caseBit), anchorBytes))) &
                              validBits;
        if (nulBits) {
            anchorBits &= (nulBits & (0u - nulBits)) - 1;  // only positions before the NUL
        }
        while (anchorBits) {
            const char* anchorAt = block + __builtin_ctz(anchorBits);
            anchorBits &= anchorBits - 1;
            const char* start = anchorAt - anchorIndex;
            if (start < name || static_cast<size_t>(start - name) + keywordLength > kMaxMatchedBytes) {
                continue;
            }
            // The bytes before the anchor lie in the name (no NUL among them); the comparison of
            // the rest stops at the first mismatch, the NUL at the latest.
            if (FoldedPrefixEquals(start, loweredKeyword, anchorIndex) &&
                FoldedPrefixEquals(anchorAt + 1, loweredKeyword + anchorIndex + 1, keywordLength - anchorIndex - 1)) {
                return true;
            }
        }
        if (nulBits) {
            return false;
        }
        block += 16;
        validBits = 0xFFFFu;
        if (static_cast<size_t>(block - name) >= kMaxMatchedBytes + 16) {
            return false;
        }
    }
}
