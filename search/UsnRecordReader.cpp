/*
 * Steps through the driver's output one record at a time. It starts just past the 8-byte header
 * and advances by each record's own length, handing out views whose name points into the caller's
 * buffer.
 */
#include "UsnRecordReader.h"

#include <algorithm>
#include <cstring>

#include "ByteFields.h"
#include "TextUtil.h"

namespace {

// Names are at most 255 UTF-16 units on NTFS; longer ones only come from a broken source.
constexpr size_t kMaxNameUnits = 1024;
constexpr size_t kMaxNameUtf8Bytes = 1023;

}  // namespace

UsnRecordReader::UsnRecordReader(const BYTE* output, size_t returned)
    : m_output(output), m_size(returned), m_position(kHeaderSize)
{
}

uint64_t UsnRecordReader::NextStart() const
{
    return HasHeader() ? ReadField<uint64_t>(m_output, 0) : 0;
}

bool UsnRecordReader::Next(UsnRecordView* record)
{
    // Both checks must hold before any fixed field is read; the first keeps the subtraction from
    // wrapping when the output is shorter than its header.
    if (m_position >= m_size || m_size - m_position < kNameOffset)
        return false;
    const BYTE* bytes = m_output + m_position;
    const size_t length = ReadField<uint32_t>(bytes, 0);
    const size_t nameBytes = ReadField<uint16_t>(bytes, 56);
    // A malformed record moves the position to the end, so every later call also returns false. A
    // length under 60 would otherwise never advance the walk.
    if (length < kNameOffset || length > m_size - m_position || nameBytes > length - kNameOffset) {
        m_position = m_size;
        return false;
    }
    record->fileReference = ReadField<uint64_t>(bytes, 8);
    record->parentReference = ReadField<uint64_t>(bytes, 16);
    record->usn = ReadField<int64_t>(bytes, 24);
    record->reason = ReadField<uint32_t>(bytes, 40);
    record->name = bytes + kNameOffset;
    record->nameBytes = nameBytes;
    m_position += length;
    return true;
}

std::string UsnNameToUtf8(const UsnRecordView& record)
{
    // An odd final byte is dropped by the division.
    const size_t units = std::min(record.nameBytes / sizeof(wchar_t), kMaxNameUnits);
    std::wstring name(units, L'\0');
    if (units != 0)
        memcpy(&name[0], record.name, units * sizeof(wchar_t));
    std::string utf8 = WideToUtf8(name);
    if (utf8.size() > kMaxNameUtf8Bytes) {
        // Backs off over UTF-8 continuation bytes (10xxxxxx) so the cut lands on a lead byte. If a
        // three-byte character starts at 1021, the cut is 1021 and that character is dropped
        // whole.
        size_t cut = kMaxNameUtf8Bytes;
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.resize(cut);
    }
    return utf8;
}
