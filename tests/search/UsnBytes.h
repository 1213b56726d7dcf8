// Builds the raw output of the journal controls byte by byte, as a device would return it:
// an 8-byte header followed by USN_RECORD_V2 records (name at offset 60, length 8-aligned).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// What FSCTL_QUERY_USN_JOURNAL answers for a journal of this id and range.
inline USN_JOURNAL_DATA JournalData(uint64_t id, int64_t firstUsn, int64_t nextUsn)
{
    USN_JOURNAL_DATA journal = {};
    journal.UsnJournalID = id;
    journal.FirstUsn = firstUsn;
    journal.NextUsn = nextUsn;
    journal.MaxUsn = 0x7FFFFFFFFFFF0000LL;
    return journal;
}

class UsnBytes
{
public:
    explicit UsnBytes(uint64_t nextStart = 0) : m_bytes(8) { Put(0, nextStart); }

    UsnBytes& Record(uint64_t fileReference, uint64_t parentReference, const std::wstring& name, uint32_t reason = 0,
                     int64_t usn = 0)
    {
        const size_t nameBytes = name.size() * sizeof(wchar_t);
        const size_t length = (60 + nameBytes + 7) & ~size_t(7);
        const size_t at = m_bytes.size();
        m_bytes.resize(at + length);
        Put(at + 0, static_cast<uint32_t>(length));
        Put(at + 4, static_cast<uint16_t>(2));
        Put(at + 8, fileReference);
        Put(at + 16, parentReference);
        Put(at + 24, usn);
        Put(at + 40, reason);
        Put(at + 56, static_cast<uint16_t>(nameBytes));
        Put(at + 58, static_cast<uint16_t>(60));
        if (nameBytes)
            memcpy(&m_bytes[at + 60], name.data(), nameBytes);
        return *this;
    }

    template <typename Value>
    UsnBytes& Put(size_t offset, Value value)
    {
        memcpy(&m_bytes[offset], &value, sizeof(value));
        return *this;
    }

    std::vector<BYTE>& Bytes() { return m_bytes; }
    const BYTE* Data() const { return m_bytes.data(); }
    DWORD Size() const { return static_cast<DWORD>(m_bytes.size()); }

private:
    std::vector<BYTE> m_bytes;
};
