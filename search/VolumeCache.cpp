// Storing a volume's index in two cache files and restoring it at the next start.
//
// Record file "cache\X_usninfo.dat" (X = upper-case drive letter), packed, little-endian:
//   offset 0   u8   version, always 1
//   offset 1   u64  UsnJournalID of the journal the index was built from
//   offset 9   i64  next USN: where the journal watcher goes on reading
//   offset 17  u64  record count (only sizes the reservation on load; need not match)
//   offset 25  entries of 20 bytes, one per record not marked deleted, in index order:
//                +0 u64 file reference, +8 u64 parent reference, +16 u32 name offset
//              a trailing partial entry is ignored
// Name file "cache\X_buffer.dat": the name buffer byte for byte, NUL-terminated UTF-8 names
// back to back, including the names of deleted records (stored offsets point into it).
//
// A cache is used only when it fits the live journal (same id, next USN still inside the
// journal) and is self-consistent (every name offset inside a NUL-terminated name file);
// anything else is ignored and the volume is enumerated afresh.
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "FileSystemUtil.h"
#include "ByteFields.h"
#include "TextUtil.h"
#include "CriticalSectionLock.h"
#include "Volume.h"

namespace {

constexpr uint8_t kCacheVersion = 1;
constexpr size_t kHeaderSize = 25;
constexpr size_t kEntrySize = 20;
// Large sequential blocks: the files are read once at start and written once at close.
constexpr size_t kEntriesPerChunk = 25000;  // 500,000 bytes
constexpr size_t kNameChunkSize = 1024 * 1024;
// Name offsets are 32 bits and the buffer lives in one 32-bit address space.
constexpr uint64_t kMaxNameFileSize = 0x7FFFFFFF;
// A name is at most 1023 bytes of UTF-8 and its NUL.
constexpr uint64_t kMaxNameBytes = 1024;

const char kRecordFilePattern[] = "cache\\%c_usninfo.dat";
const char kNameFilePattern[] = "cache\\%c_buffer.dat";
const char kTemporarySuffix[] = ".tmp";

struct CacheContents
{
    uint64_t journalId = 0;
    int64_t nextUsn = 0;
    uint64_t recordCount = 0;
    std::vector<IndexRecord> records;
    std::vector<char> names;
};

bool FileExists(const std::string& path)
{
    return _waccess(Utf8ToWide(path).c_str(), 0) == 0;
}

// A file open for reading, closed however the reading ends (an allocation may throw).
class ReadFile
{
public:
    explicit ReadFile(const std::string& path) : m_file(fopen(path.c_str(), "rb")) {}
    ~ReadFile()
    {
        if (m_file)
            fclose(m_file);
    }
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;
    FILE* get() const { return m_file; }

private:
    FILE* m_file;
};

bool ReadExactly(FILE* file, void* target, size_t bytes)
{
    return fread(target, 1, bytes, file) == bytes;
}

// The header alone, checked against the live journal before anything else of the file is
// read: a cache of another journal is never loaded into memory, however large it is.
bool ReadHeader(FILE* file, const USN_JOURNAL_DATA& journal, CacheContents* cache)
{
    unsigned char header[kHeaderSize];
    if (!ReadExactly(file, header, kHeaderSize) || header[0] != kCacheVersion)
        return false;
    cache->journalId = ReadField<uint64_t>(header, 1);
    cache->nextUsn = ReadField<int64_t>(header, 9);
    cache->recordCount = ReadField<uint64_t>(header, 17);
    return cache->journalId == journal.UsnJournalID && cache->nextUsn >= journal.FirstUsn &&
           cache->nextUsn <= journal.NextUsn;
}

bool ReadEntries(FILE* file, uint64_t entries, CacheContents* cache)
{
    // The stored count is only a hint; the file's size bounds what can really arrive.
    cache->records.reserve(static_cast<size_t>(std::min(cache->recordCount, entries)));
    std::vector<unsigned char> chunk(kEntriesPerChunk * kEntrySize);
    for (uint64_t entriesLeft = entries; entriesLeft != 0;) {
        const size_t count = static_cast<size_t>(std::min<uint64_t>(entriesLeft, kEntriesPerChunk));
        if (!ReadExactly(file, chunk.data(), count * kEntrySize))
            return false;
        for (size_t entry = 0; entry < count; ++entry) {
            const unsigned char* bytes = chunk.data() + entry * kEntrySize;
            cache->records.push_back(IndexRecord{ReadField<uint64_t>(bytes, 0), ReadField<uint64_t>(bytes, 8),
                                                 ReadField<uint32_t>(bytes, 16), false});
        }
        entriesLeft -= count;
    }
    return true;
}

bool ReadRecordFile(const std::string& path, const USN_JOURNAL_DATA& journal, CacheContents* cache)
{
    const uint64_t fileSize = FileSize(path);
    if (fileSize < kHeaderSize)
        return false;
    const ReadFile file(path);
    if (!file.get())
        return false;
    const uint64_t entries = (fileSize - kHeaderSize) / kEntrySize;
    return ReadHeader(file.get(), journal, cache) && ReadEntries(file.get(), entries, cache);
}

// Only the names the records can reach are read: from the start up to the furthest name
// offset and the longest name a record can have. The names of deleted records beyond that
// are never looked at again.
bool ReadNameFile(const std::string& path, const std::vector<IndexRecord>& records, std::vector<char>* names)
{
    uint64_t furthestOffset = 0;
    for (const IndexRecord& record : records)
        furthestOffset = std::max<uint64_t>(furthestOffset, record.nameOffset);
    const uint64_t fileSize = FileSize(path);
    const uint64_t wanted = std::min(fileSize, furthestOffset + kMaxNameBytes);
    if (wanted > kMaxNameFileSize)
        return false;
    const ReadFile file(path);
    if (!file.get())
        return false;
    names->resize(static_cast<size_t>(wanted));
    bool complete = true;
    for (size_t done = 0; complete && done < names->size(); done += kNameChunkSize) {
        complete = ReadExactly(file.get(), names->data() + done, std::min(kNameChunkSize, names->size() - done));
    }
    // Cut behind the last whole name when the read stopped inside the file; a whole file must
    // end with its terminator.
    if (complete && wanted < fileSize) {
        while (!names->empty() && names->back() != '\0')
            names->pop_back();
    }
    return complete;
}

// Every name must be readable as a C string inside the buffer.
bool NamesAreSound(const CacheContents& cache)
{
    if (cache.names.empty())
        return cache.records.empty();
    if (cache.names.back() != '\0')
        return false;
    return std::all_of(cache.records.begin(), cache.records.end(),
                       [&](const IndexRecord& record) { return record.nameOffset < cache.names.size(); });
}

bool WriteAll(FILE* file, const void* bytes, size_t size)
{
    return fwrite(bytes, 1, size, file) == size;
}

bool WriteRecordFile(const std::string& path, uint64_t journalId, int64_t nextUsn, uint64_t recordCount,
                     const std::vector<IndexRecord>& records)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    unsigned char header[kHeaderSize];
    header[0] = kCacheVersion;
    WriteField(header, 1, journalId);
    WriteField(header, 9, nextUsn);
    WriteField(header, 17, recordCount);
    bool written = WriteAll(file, header, kHeaderSize);

    std::vector<unsigned char> chunk(kEntriesPerChunk * kEntrySize);
    size_t used = 0;
    for (auto record = records.begin(); written && record != records.end(); ++record) {
        if (record->deleted)
            continue;
        unsigned char* bytes = chunk.data() + used;
        WriteField(bytes, 0, record->fileReference);
        WriteField(bytes, 8, record->parentReference);
        WriteField(bytes, 16, record->nameOffset);
        used += kEntrySize;
        if (used == chunk.size()) {
            written = WriteAll(file, chunk.data(), used);
            used = 0;
        }
    }
    written = written && WriteAll(file, chunk.data(), used);
    return fclose(file) == 0 && written;
}

bool WriteNameFile(const std::string& path, const std::vector<char>& names)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = true;
    for (size_t done = 0; written && done < names.size(); done += kNameChunkSize) {
        written = WriteAll(file, names.data() + done, std::min(kNameChunkSize, names.size() - done));
    }
    return fclose(file) == 0 && written;
}

bool SwapInFile(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

std::string CVolume::CacheFileName(const char* pattern) const
{
    char name[64];
    snprintf(name, sizeof(name), pattern, m_driveLetter);
    return name;
}

bool CVolume::LoadCache()
{
    const std::string recordFile = CacheFileName(kRecordFilePattern);
    const std::string nameFile = CacheFileName(kNameFilePattern);
    if (!FileExists(recordFile) || !FileExists(nameFile))
        return false;

    // Everything is read into a side copy first: a cache that fails half-way must leave the
    // volume exactly as it was, to be enumerated from the start. A cache too large for the
    // address space is no cache either.
    CacheContents cache;
    try {
        if (!ReadRecordFile(recordFile, m_journalData, &cache) ||
            !ReadNameFile(nameFile, cache.records, &cache.names) || !NamesAreSound(cache)) {
            return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {  // more than a vector can hold here
        return false;
    }

    // Made aside too, so that searches wait for them no more than for the reading.
    CNameOwners owners;
    owners.Build(cache.records, cache.names.size());

    CCriticalSectionLock lock(m_lock);
    m_records.swap(cache.records);
    m_nameBuffer = std::make_shared<std::vector<char>>(std::move(cache.names));
    m_folderTexts.Clear();
    m_nameOwners = std::move(owners);
    m_nextUsn = cache.nextUsn;
    m_recordCount = cache.recordCount;
    // Written in index order, so normally sorted; a cache that is not still loads, and
    // lookups then fall back to scanning the unsorted rest.
    m_sortedCount = static_cast<size_t>(std::is_sorted_until(m_records.begin(), m_records.end(),
                                                             [](const IndexRecord& left, const IndexRecord& right) {
                                                                 return left.fileReference < right.fileReference;
                                                             }) -
                                        m_records.begin());
    return true;
}

bool CVolume::SaveCache()
{
    CCriticalSectionLock lock(m_lock);
    if (!m_dirty)
        return true;
    if (!MakeDirectories("cache"))
        return false;

    const std::string recordFile = CacheFileName(kRecordFilePattern);
    const std::string nameFile = CacheFileName(kNameFilePattern);
    const std::string recordTemporary = recordFile + kTemporarySuffix;
    const std::string nameTemporary = nameFile + kTemporarySuffix;
    // Both files are written aside and then swapped in, the name file first: names are only
    // ever appended, so the old record file still reads correctly against the new names if
    // the second swap fails, whereas new records against old names would not.
    const bool saved =
        WriteNameFile(nameTemporary, *m_nameBuffer) &&
        WriteRecordFile(recordTemporary, m_journalData.UsnJournalID, m_nextUsn, m_recordCount, m_records) &&
        SwapInFile(nameTemporary, nameFile) && SwapInFile(recordTemporary, recordFile);
    if (!saved) {
        DeleteFileA(nameTemporary.c_str());
        DeleteFileA(recordTemporary.c_str());
        return false;
    }
    m_dirty = false;
    return true;
}
