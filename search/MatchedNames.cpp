#include "MatchedNames.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "CompilerSupport.h"
#include "InlineText.h"
#include "KeywordMatcher.h"

namespace {

inline bool FoldedEquals(const char* text, const char* loweredKeyword, size_t length)
{
    for (size_t index = 0; index < length; ++index) {
        if (FoldAscii(static_cast<unsigned char>(text[index])) != static_cast<unsigned char>(loweredKeyword[index])) {
            return false;
        }
    }
    return true;
}

// How common a byte is in file names, roughly: the scan looks for the keyword's rarest byte
// so that fewer positions need the full comparison.
int NameFrequencyRank(unsigned char byte)
{
    static const char kCommonFirst[] = "eaoinrstlcdmpuhgb._-fywkv0123456789xjqz";
    if (byte >= 0x80) {
        return 20;  // UTF-8 lead and continuation bytes repeat within CJK names
    }
    const char* found = byte ? std::strchr(kCommonFirst, byte) : nullptr;
    return found ? static_cast<int>(sizeof(kCommonFirst) - (found - kCommonFirst)) : 0;
}

// The index of the keyword's rarest byte, leaving out `skipped`.
size_t RarestByteIndex(const std::string& keyword, size_t skipped)
{
    size_t rarest = keyword.size();
    for (size_t index = 0; index < keyword.size(); ++index) {
        if (index != skipped &&
            (rarest == keyword.size() || NameFrequencyRank(static_cast<unsigned char>(keyword[index])) <
                                             NameFrequencyRank(static_cast<unsigned char>(keyword[rarest])))) {
            rarest = index;
        }
    }
    return rarest == keyword.size() ? skipped : rarest;
}

bool HasSse2()
{
    static const bool available = CpuHasSse2();
    return available;
}

// The owner is asked once per this many bytes: a vector scan reads them in about a
// microsecond, so a newer keyword still stops the pass at once, and the question (a call
// behind which lie two atomic loads) costs nothing beside the blocks' work.
static_assert(CMatchedNames::kPollBytes % sizeof(__m128i) == 0, "the vector scan asks between blocks");

}  // namespace

// One scan of the buffer: the keyword, the two bytes that select candidates, and the marks.
struct CMatchedNames::Scan
{
    const char* buffer;
    const char* end;
    const char* keyword;
    size_t length;
    size_t firstAnchor;   // the rarest byte's index in the keyword
    size_t secondAnchor;  // the next rarest (the same index for a one-byte keyword)
    CMatchedNames* names;
    CVolume::CancelSearchDelegate* owner;

    // Checks a candidate that starts at `start`; on a match, marks its name and returns where
    // the next name starts, otherwise null.
    const char* TryMatch(const char* start) const
    {
        if (start + length > end || !FoldedEquals(start, keyword, length)) {
            return nullptr;
        }
        // A match never spans a NUL (the keyword holds none), so it lies inside one name.
        const char* nameStart = start;
        while (nameStart > buffer && nameStart[-1] != '\0') {
            --nameStart;
        }
        Mark(nameStart, start);
        // One mark per name, and a later match in it could only start further from its start.
        const char* nameEnd = FindNul(start + length, end);
        return nameEnd != end ? nameEnd + 1 : end;
    }

    // Marks the name that starts at `nameStart` for a match at `matchStart`, unless the match
    // lies beyond the bytes that matching sees.
    void Mark(const char* nameStart, const char* matchStart) const
    {
        if (static_cast<size_t>(matchStart - nameStart) + length <= CKeywordMatcher::kMaxMatchedBytes) {
            names->Mark(static_cast<uint32_t>(nameStart - buffer));
        }
    }

    bool Cancelled() const { return owner && owner->IsSearchCancelled(); }

    // Byte by byte from `start` on, for processors without SSE2 and for the buffer's tail.
    bool RunPortable(const char* start) const
    {
        const unsigned char first = static_cast<unsigned char>(keyword[firstAnchor]);
        const unsigned char second = static_cast<unsigned char>(keyword[secondAnchor]);
        const char* nextPoll = start;
        while (start + length <= end) {
            if (start >= nextPoll) {
                if (Cancelled()) {
                    return false;
                }
                nextPoll = start + kPollBytes;
            }
            if (FoldAscii(static_cast<unsigned char>(start[firstAnchor])) == first &&
                FoldAscii(static_cast<unsigned char>(start[secondAnchor])) == second) {
                if (const char* next = TryMatch(start)) {
                    start = next;
                    continue;
                }
            }
            ++start;
        }
        return true;
    }

    // Sixteen candidate starts at a time: the bytes at both anchor positions must equal the
    // keyword's (in either case for letters) before a candidate is compared in full. Two
    // bytes a fixed distance apart rarely both match, so almost no candidate survives.
    SEARCH_TARGET_SSE2 bool RunSse2() const
    {
        const unsigned char first = static_cast<unsigned char>(keyword[firstAnchor]);
        const unsigned char second = static_cast<unsigned char>(keyword[secondAnchor]);
        const __m128i firstCase = _mm_set1_epi8(first >= 'a' && first <= 'z' ? 0x20 : 0);
        const __m128i secondCase = _mm_set1_epi8(second >= 'a' && second <= 'z' ? 0x20 : 0);
        const __m128i firstWanted = _mm_set1_epi8(static_cast<char>(first));
        const __m128i secondWanted = _mm_set1_epi8(static_cast<char>(second));
        // Unaligned loads stay inside the buffer: the last block reads up to its end exactly.
        const size_t reach = std::max(firstAnchor, secondAnchor) + 16;
        const __m128i zero = _mm_setzero_si128();
        const char* start = buffer;
        // Where the name holding `start` begins, when known: after a match the scan resumes at
        // a name's start, so the next match in the same name needs no walk back to it. Blocks
        // without a candidate (nearly all, for a rare keyword) are passed without looking
        // for their NULs.
        const char* nameStart = buffer;
        const char* nameStartFor = buffer;  // the block start for which nameStart holds
        const char* nextPoll = start;
        while (static_cast<size_t>(end - start) >= reach) {
            if (start >= nextPoll) {
                if (Cancelled()) {
                    return false;
                }
                nextPoll = start + kPollBytes;
            }
            // For a letter, OR-ing 0x20 into every byte maps both cases onto the lower-case
            // byte and no other byte onto it.
            const __m128i atFirst =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(start + firstAnchor)), firstCase);
            const __m128i atSecond =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(start + secondAnchor)), secondCase);
            unsigned candidates = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(atFirst, firstWanted), _mm_cmpeq_epi8(atSecond, secondWanted))));
            if (!candidates) {
                start += 16;
                continue;
            }
            const unsigned nuls = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(start)), zero)));
            const char* resume = nullptr;
            while (candidates) {
                const unsigned bit = LowestSetBit(candidates);
                const char* at = start + bit;
                if (at + length <= end && FoldedEquals(at, keyword, length)) {
                    const unsigned before = nuls & ((1u << bit) - 1);
                    const char* holder = start;
                    if (before) {
                        holder = start + HighestSetBit(before) + 1;
                    } else if (nameStartFor == start) {
                        holder = nameStart;
                    } else {
                        while (holder > buffer && holder[-1] != '\0') {
                            --holder;
                        }
                    }
                    Mark(holder, at);
                    // One mark per name: go on behind its NUL, the first one after the match.
                    const unsigned after = nuls & ~((2u << bit) - 1);
                    // The buffer ends in a NUL, so a name going on past this block ends before
                    // the buffer does.
                    const char* const next = start + 16;
                    const char* nameEnd =
                        after ? start + LowestSetBit(after) : next < end ? next + TextLength(next) : end;
                    resume = nameEnd != end ? nameEnd + 1 : end;
                    break;
                }
                candidates &= candidates - 1;
            }
            if (resume) {
                start = resume;
                nameStart = resume;
                nameStartFor = resume;
                continue;
            }
            if (nuls) {
                nameStart = start + HighestSetBit(nuls) + 1;
                nameStartFor = start + 16;
            } else if (nameStartFor == start) {
                nameStartFor = start + 16;
            }
            start += 16;
        }
        return RunPortable(start);
    }
};

bool CMatchedNames::Collect(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
                            CVolume::CancelSearchDelegate* owner, size_t listLimit)
{
    return Run(buffer, terminatedEnd, loweredKeyword, owner, listLimit, HasSse2());
}

bool CMatchedNames::CollectPortable(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
                                    CVolume::CancelSearchDelegate* owner, size_t listLimit)
{
    return Run(buffer, terminatedEnd, loweredKeyword, owner, listLimit, false);
}

void CMatchedNames::UseBitmap()
{
    if (m_bitmap)
        return;
    m_marks.assign(m_bufferSize / 32 + 1, 0);
    for (const uint32_t offset : m_listed)
        m_marks[offset >> 5] |= 1u << (offset & 31);
    std::vector<uint32_t>().swap(m_listed);
    m_bitmap = true;
}

bool CMatchedNames::Run(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
                        CVolume::CancelSearchDelegate* owner, size_t listLimit, bool vector)
{
    m_listed.clear();
    m_marks.clear();
    m_bufferSize = terminatedEnd;
    m_listLimit = listLimit;
    m_markCount = 0;
    m_bitmap = false;
    if (listLimit == 0)
        UseBitmap();
    const size_t length = loweredKeyword.size();
    if (terminatedEnd == 0 || length == 0 || length > CKeywordMatcher::kMaxMatchedBytes) {
        return true;
    }
    Scan scan;
    scan.buffer = buffer;
    scan.end = buffer + terminatedEnd;
    scan.keyword = loweredKeyword.data();
    scan.length = length;
    scan.firstAnchor = RarestByteIndex(loweredKeyword, length);
    scan.secondAnchor = RarestByteIndex(loweredKeyword, scan.firstAnchor);
    scan.names = this;
    scan.owner = owner;
    return vector ? scan.RunSse2() : scan.RunPortable(buffer);
}
