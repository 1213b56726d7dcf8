// Which names of a volume's name buffer hold a keyword, found in one streaming pass over the
// buffer instead of one small search per record.
//
// The names lie back to back, each ending in a NUL, so the whole buffer can be scanned 16
// bytes at a time for the keyword's rarest byte; each full match marks the offset of the
// name it lies in. The scan of the records then asks only "is my name offset marked?", a bit
// test whose branch the processor predicts, where a separate search per name costs a call,
// a setup and mispredicted loop exits for names of 20 bytes.
//
// When few names hold the keyword, their offsets are listed instead (in buffer order), and
// their records are looked up by name rather than by asking every record.
//
// Matching follows the engine's rule: the name taken in ASCII lower case and cut at 1023
// bytes holds the keyword as a substring. Names that are no longer referenced (renamed
// away) may be marked too; no record asks for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Volume.h"

class CMatchedNames
{
public:
    // Scans the names in buffer[0, terminatedEnd), which must end with a NUL, for the
    // lower-cased, non-empty keyword. The owner, when there is one, is asked every few
    // kilobytes whether to stop; false when it said so. Up to `listLimit` marked names are
    // listed; past that, every mark goes to a bitmap of the buffer.
    bool Collect(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
                 CVolume::CancelSearchDelegate* owner, size_t listLimit = 0);

    // How many names were marked.
    size_t Count() const { return m_markCount; }

    // True when every marked name is in Listed(); otherwise only the bitmap holds them.
    bool IsListed() const { return !m_bitmap; }
    // The marked names' offsets, ascending, while IsListed().
    const std::vector<uint32_t>& Listed() const { return m_listed; }
    // Moves listed marks into the bitmap, which Contains reads.
    void UseBitmap();

    // After UseBitmap, or a Collect that listed nothing.
    bool Contains(uint32_t nameOffset) const { return (m_marks[nameOffset >> 5] >> (nameOffset & 31)) & 1u; }

    // The same without the vector instructions, as on processors without SSE2.
    bool CollectPortable(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
                         CVolume::CancelSearchDelegate* owner, size_t listLimit = 0);

    // The bytes scanned between two questions to the owner.
    static constexpr size_t kPollBytes = 4096;

private:
    struct Scan;
    bool Run(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
             CVolume::CancelSearchDelegate* owner, size_t listLimit, bool vector);
    void Mark(uint32_t nameOffset)
    {
        ++m_markCount;
        if (!m_bitmap) {
            if (m_listed.size() < m_listLimit) {
                m_listed.push_back(nameOffset);
                return;
            }
            UseBitmap();
        }
        m_marks[nameOffset >> 5] |= 1u << (nameOffset & 31);
    }

    std::vector<uint32_t> m_listed;
    std::vector<uint32_t> m_marks;  // one bit per byte offset of the buffer, once m_bitmap
    size_t m_bufferSize = 0;
    size_t m_listLimit = 0;
    size_t m_markCount = 0;
    bool m_bitmap = false;
};
