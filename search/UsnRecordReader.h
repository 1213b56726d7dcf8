// Walks the USN_RECORD_V2 records in the output of FSCTL_ENUM_USN_DATA and
// FSCTL_READ_USN_JOURNAL.
//
// Output layout (little-endian):
//   offset 0   8 bytes   where the next call starts (a file reference for the enumeration,
//                        a USN for the journal read)
//   offset 8   records, one after another, each starting with its own length
// Fields of one record that the index uses, by offset within the record:
//   0   u32  RecordLength         step to the next record
//   8   u64  FileReferenceNumber
//   16  u64  ParentFileReferenceNumber
//   24  i64  Usn
//   40  u32  Reason
//   56  u16  FileNameLength       bytes of UTF-16, not terminated
//   60  ...  FileName             always taken at offset 60 (sizeof(USN_RECORD) is 64)
// The bytes come from a device driver (or a stand-in for one): a record that is shorter
// than its fixed part, runs past the returned bytes, or whose name runs past the record
// ends the walk rather than be read out of bounds.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct UsnRecordView
{
    uint64_t fileReference;
    uint64_t parentReference;
    int64_t usn;
    uint32_t reason;
    const BYTE* name;  // UTF-16 bytes inside the output buffer, possibly unaligned
    size_t nameBytes;
};

class UsnRecordReader
{
public:
    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kNameOffset = 60;

    // `returned` is the byte count the call reported, at most the buffer's size.
    UsnRecordReader(const BYTE* output, size_t returned);

    // False when the output is shorter than its 8-byte header.
    bool HasHeader() const { return m_size >= kHeaderSize; }
    // The first 8 bytes of the output: where the next call starts.
    uint64_t NextStart() const;
    // Fills the next record; false at the end of the records or at a malformed one.
    bool Next(UsnRecordView* record);

private:
    const BYTE* m_output;
    size_t m_size;
    size_t m_position;
};

// The journal's UTF-16 name as UTF-8, cut at 1023 bytes (on a character boundary).
std::string UsnNameToUtf8(const UsnRecordView& record);
