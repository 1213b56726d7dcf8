// Which names of a volume's name buffer hold a keyword, found in one streaming pass over the
// buffer instead of one small search per record.
//
// The names lie back to back, each ending in a NUL, so the whole buffer can be scanned 16
// bytes at a time for the keyword's rarest byte; each full match marks the offset of the
// name it lies in. The scan of the records then asks only "is my name offset marked?", a bit
// test whose branch the processor predicts, where a separate search per name costs a call,
// a setup and mispredicted loop exits for names of 20 bytes.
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
    // lower-cased, non-empty keyword. The owner, when there is one, is asked before every
    // 16 bytes whether to stop; false when it said so.
    bool Collect(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
                 CVolume::CancelSearchDelegate* owner);

    // How many names were marked.
    size_t Count() const { return m_markCount; }

    bool Contains(uint32_t nameOffset) const { return (m_marks[nameOffset >> 5] >> (nameOffset & 31)) & 1u; }

    // The same without the vector instructions, as on processors without SSE2.
    bool CollectPortable(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
                         CVolume::CancelSearchDelegate* owner);

private:
    struct Scan;
    bool Run(const char* buffer, size_t terminatedEnd, const std::string& loweredKeyword,
             CVolume::CancelSearchDelegate* owner, bool vector);

    std::vector<uint32_t> m_marks;  // one bit per byte offset of the buffer
    size_t m_markCount = 0;
};
