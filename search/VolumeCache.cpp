// Storing a volume's index in two cache files and restoring it at the next start.
//
// Record file "cache\X_usninfo.dat" (X = upper-case drive letter), packed, little-endian:
//   offset 0   u8   version, 2 (a file of version 1, which had no sizes and checksums, is
//                   ignored like any other mismatch: the volume is indexed afresh once)
//   offset 1   u64  UsnJournalID of the journal the index was built from
//   offset 9   i64  next USN: where the journal watcher goes on reading
//   offset 17  u64  record count: the in-memory counter, restored as it was (need not match
//                   the entries; the entry count below sizes the load)
//   offset 25  u64  entry count: the number of entries that follow
//   offset 33  u64  size of the name file in bytes
//   offset 41  u32  CRC-32 (zlib's crc32) of the whole name file
//   offset 45  entries of 20 bytes, one per record not marked deleted, in index order:
//                +0 u64 file reference, +8 u64 parent reference, +16 u32 name offset
//   at the end u32  CRC-32 of every byte before it in the record file
// Name file "cache\X_buffer.dat": the name buffer byte for byte, NUL-terminated UTF-8 names
// back to back, including the names of deleted records (stored offsets point into it).
//
// The record file names the one name file it was saved with (its size and checksum), so the
// two are one pair: a name file of another save, or either file cut, zeroed or changed in any
// byte, makes the pair fail its checks. A cache is used only when it is exactly what one save
// wrote, fits the live journal (same id, next USN still inside the journal) and every name
// offset lies inside the names; anything else is ignored, the debug output says why, and the
// volume is enumerated afresh.
#include <io.h>
#include <process.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include <zlib.h>

#include "CacheFileWrite.h"
#include "DebugTrace.h"
#include "FileSystemUtil.h"
#include "ByteFields.h"
#include "TextUtil.h"
#include "CriticalSectionLock.h"
#include "Volume.h"

namespace {

constexpr uint8_t kCacheVersion = 2;
constexpr size_t kHeaderSize = 45;
constexpr size_t kTrailerSize = 4;
constexpr size_t kEntrySize = 20;
// Large sequential blocks: the files are read once at start and written once at close.
constexpr size_t kEntriesPerChunk = 25000;  // 500,000 bytes
constexpr size_t kNameChunkSize = 1024 * 1024;
// Name offsets are 32 bits and the buffer lives in one 32-bit address space.
constexpr uint64_t kMaxNameFileSize = 0x7FFFFFFF;

const char kRecordFilePattern[] = "cache\\%c_usninfo.dat";
const char kNameFilePattern[] = "cache\\%c_buffer.dat";
const char kTemporarySuffix[] = ".tmp";

struct CacheContents
{
    uint64_t journalId = 0;
    int64_t nextUsn = 0;
    uint64_t recordCount = 0;
    uint64_t entryCount = 0;
    uint64_t nameFileSize = 0;
    uint32_t nameFileCrc = 0;
    uint32_t furthestNameOffset = 0;  // of all records: found while they are read
    std::vector<IndexRecord> records;
    std::vector<char> names;
};

// What a load or save that did not go through reports: why, for the debug output.
using Failure = const char*;

// Every block is under 2 GiB (a 32-bit process holds no more), below what one zlib call takes.
uint32_t Crc(uint32_t crc, const void* bytes, size_t size)
{
    return static_cast<uint32_t>(crc32(crc, static_cast<const Bytef*>(bytes), static_cast<uInt>(size)));
}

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

bool AtEnd(FILE* file)
{
    return fgetc(file) == EOF && feof(file);
}

// The header alone, checked against the live journal and the file's length before anything
// else of the file is read: a cache of another journal, or one whose entries are not all
// there, is never loaded into memory, however large it is.
Failure ReadHeader(FILE* file, uint64_t fileSize, const USN_JOURNAL_DATA& journal, CacheContents* cache, uint32_t* crc)
{
    unsigned char header[kHeaderSize];
    if (!ReadExactly(file, header, kHeaderSize))
        return "the record file cannot be read";
    if (header[0] != kCacheVersion)
        return "the record file is of another version";
    cache->journalId = ReadField<uint64_t>(header, 1);
    cache->nextUsn = ReadField<int64_t>(header, 9);
    cache->recordCount = ReadField<uint64_t>(header, 17);
    cache->entryCount = ReadField<uint64_t>(header, 25);
    cache->nameFileSize = ReadField<uint64_t>(header, 33);
    cache->nameFileCrc = ReadField<uint32_t>(header, 41);
    if (cache->journalId != journal.UsnJournalID)
        return "it was made for another journal";
    if (cache->nextUsn < journal.FirstUsn || cache->nextUsn > journal.NextUsn)
        return "its next USN lies outside the journal";
    const uint64_t entryBytes = fileSize - kHeaderSize - kTrailerSize;
    if (entryBytes % kEntrySize != 0 || entryBytes / kEntrySize != cache->entryCount)
        return "the record file is not as long as its header says";
    *crc = Crc(0, header, kHeaderSize);
    return nullptr;
}

Failure ReadEntries(FILE* file, CacheContents* cache, uint32_t* crc)
{
    // Compared before the count becomes a size_t: on 32 bits a count of 2^32 or more would
    // reserve its low bits only, and the entries would be read until memory ran out.
    if (cache->entryCount > cache->records.max_size())
        return "it is too large to hold in memory";
    cache->records.reserve(static_cast<size_t>(cache->entryCount));
    std::vector<unsigned char> chunk(kEntriesPerChunk * kEntrySize);
    for (uint64_t entriesLeft = cache->entryCount; entriesLeft != 0;) {
        const size_t count = static_cast<size_t>(std::min<uint64_t>(entriesLeft, kEntriesPerChunk));
        if (!ReadExactly(file, chunk.data(), count * kEntrySize))
            return "the record file cannot be read";
        *crc = Crc(*crc, chunk.data(), count * kEntrySize);
        uint32_t furthest = cache->furthestNameOffset;
        for (size_t entry = 0; entry < count; ++entry) {
            const unsigned char* bytes = chunk.data() + entry * kEntrySize;
            const uint32_t nameOffset = ReadField<uint32_t>(bytes, 16);
            furthest = std::max(furthest, nameOffset);
            cache->records.push_back(
                IndexRecord{ReadField<uint64_t>(bytes, 0), ReadField<uint64_t>(bytes, 8), nameOffset, false});
        }
        cache->furthestNameOffset = furthest;
        entriesLeft -= count;
    }
    return nullptr;
}

Failure ReadRecordFile(const std::string& path, const USN_JOURNAL_DATA& journal, CacheContents* cache)
{
    const uint64_t fileSize = FileSize(path);
    if (fileSize < kHeaderSize + kTrailerSize)
        return "the record file is shorter than its header";
    const ReadFile file(path);
    if (!file.get())
        return "the record file cannot be opened";
    uint32_t crc = 0;
    if (const Failure failure = ReadHeader(file.get(), fileSize, journal, cache, &crc))
        return failure;
    if (const Failure failure = ReadEntries(file.get(), cache, &crc))
        return failure;
    unsigned char trailer[kTrailerSize];
    if (!ReadExactly(file.get(), trailer, kTrailerSize) || !AtEnd(file.get()))
        return "the record file cannot be read";
    if (ReadField<uint32_t>(trailer, 0) != crc)
        return "the record file fails its checksum";
    return nullptr;
}

// The whole name file, which must be the very one the record file was saved with.
Failure ReadNameFile(const std::string& path, const CacheContents& cache, std::vector<char>* names)
{
    if (FileSize(path) != cache.nameFileSize)
        return "the name file is not the size the record file says";
    if (cache.nameFileSize > kMaxNameFileSize)
        return "the name file is too large";
    const ReadFile file(path);
    if (!file.get())
        return "the name file cannot be opened";
    names->resize(static_cast<size_t>(cache.nameFileSize));
    uint32_t crc = 0;
    for (size_t done = 0; done < names->size(); done += kNameChunkSize) {
        const size_t size = std::min(kNameChunkSize, names->size() - done);
        if (!ReadExactly(file.get(), names->data() + done, size))
            return "the name file cannot be read";
        crc = Crc(crc, names->data() + done, size);
    }
    if (!AtEnd(file.get()))
        return "the name file cannot be read";
    if (crc != cache.nameFileCrc)
        return "the name file is not the one the record file was saved with (damaged, or of another save)";
    return nullptr;
}

// Every name must be readable as a C string inside the buffer.
bool NamesAreSound(const CacheContents& cache)
{
    if (cache.names.empty())
        return cache.records.empty();
    if (cache.names.back() != '\0')
        return false;
    return cache.records.empty() || cache.furthestNameOffset < cache.names.size();
}

// The name owners of the loaded records, made on a thread of their own while this one reads
// and checks the name file: they need the records alone and take about as long, so the load
// costs little more than the reading. Where no thread can be had they are made at once. The
// thread is waited for however the reading ends.
class NameOwnersBuilder
{
public:
    NameOwnersBuilder(const std::vector<IndexRecord>& records, size_t nameBufferSize)
        : m_records(records), m_nameBufferSize(nameBufferSize),
          m_thread(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Run, this, 0, nullptr)))
    {
        if (!m_thread)
            Build();
    }
    ~NameOwnersBuilder() { Wait(); }
    NameOwnersBuilder(const NameOwnersBuilder&) = delete;
    NameOwnersBuilder& operator=(const NameOwnersBuilder&) = delete;

    CNameOwners Take()
    {
        Wait();
        return std::move(m_owners);
    }

private:
    static unsigned __stdcall Run(void* builder)
    {
        static_cast<NameOwnersBuilder*>(builder)->Build();
        return 0;
    }
    void Build() { m_owners.Build(m_records, m_nameBufferSize); }
    void Wait()
    {
        if (m_thread) {
            WaitForSingleObject(m_thread, INFINITE);
            CloseHandle(m_thread);
            m_thread = nullptr;
        }
    }

    const std::vector<IndexRecord>& m_records;
    size_t m_nameBufferSize;
    CNameOwners m_owners;  // made before the thread starts
    HANDLE m_thread;
};

CacheWriteFunction g_cacheWrite = nullptr;  // null: WriteFile

// One cache file being written. Every byte must arrive: a write that reports fewer bytes
// than it was given, or a file whose size at the end is not what was written, fails the
// file (on a full disk under Wine, WriteFile and the CRT's fwrite still report success).
class CacheFileWriter
{
public:
    explicit CacheFileWriter(const std::string& path)
        : m_file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr)),
          m_complete(m_file != INVALID_HANDLE_VALUE)
    {
    }
    ~CacheFileWriter()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    CacheFileWriter(const CacheFileWriter&) = delete;
    CacheFileWriter& operator=(const CacheFileWriter&) = delete;

    // At most one chunk (a few hundred kilobytes) at a time.
    void Write(const void* bytes, size_t size)
    {
        if (!m_complete || size == 0)
            return;
        const CacheWriteFunction write = g_cacheWrite ? g_cacheWrite : ::WriteFile;
        DWORD written = 0;
        m_complete = write(m_file, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
        m_size += size;
    }
    // True when the file holds exactly what was written.
    bool Close()
    {
        LARGE_INTEGER size = {};
        const bool complete =
            m_complete && GetFileSizeEx(m_file, &size) && static_cast<uint64_t>(size.QuadPart) == m_size;
        const bool closed = m_file == INVALID_HANDLE_VALUE || CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        return complete && closed;
    }

private:
    HANDLE m_file;
    bool m_complete;
    uint64_t m_size = 0;
};

bool WriteNameFile(const std::string& path, const std::vector<char>& names)
{
    CacheFileWriter file(path);
    for (size_t done = 0; done < names.size(); done += kNameChunkSize)
        file.Write(names.data() + done, std::min(kNameChunkSize, names.size() - done));
    return file.Close();
}

struct RecordFileHeader
{
    uint64_t journalId;
    int64_t nextUsn;
    uint64_t recordCount;
    uint64_t nameFileSize;
    uint32_t nameFileCrc;
};

bool WriteRecordFile(const std::string& path, const RecordFileHeader& fields, const std::vector<IndexRecord>& records)
{
    CacheFileWriter file(path);
    const uint64_t entryCount = static_cast<uint64_t>(
        std::count_if(records.begin(), records.end(), [](const IndexRecord& record) { return !record.deleted; }));
    unsigned char header[kHeaderSize];
    header[0] = kCacheVersion;
    WriteField(header, 1, fields.journalId);
    WriteField(header, 9, fields.nextUsn);
    WriteField(header, 17, fields.recordCount);
    WriteField(header, 25, entryCount);
    WriteField(header, 33, fields.nameFileSize);
    WriteField(header, 41, fields.nameFileCrc);
    uint32_t crc = Crc(0, header, kHeaderSize);
    file.Write(header, kHeaderSize);

    std::vector<unsigned char> chunk(kEntriesPerChunk * kEntrySize);
    size_t used = 0;
    for (const IndexRecord& record : records) {
        if (record.deleted)
            continue;
        unsigned char* bytes = chunk.data() + used;
        WriteField(bytes, 0, record.fileReference);
        WriteField(bytes, 8, record.parentReference);
        WriteField(bytes, 16, record.nameOffset);
        used += kEntrySize;
        if (used == chunk.size()) {
            crc = Crc(crc, chunk.data(), used);
            file.Write(chunk.data(), used);
            used = 0;
        }
    }
    crc = Crc(crc, chunk.data(), used);
    file.Write(chunk.data(), used);
    unsigned char trailer[kTrailerSize];
    WriteField(trailer, 0, crc);
    file.Write(trailer, kTrailerSize);
    return file.Close();
}

bool SwapInFile(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

void SetCacheWriteFunction(CacheWriteFunction write)
{
    g_cacheWrite = write;
}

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
    // Everything is read into a side copy first: a cache that fails half-way must leave the
    // volume exactly as it was, to be enumerated from the start. A cache too large for the
    // address space is no cache either. The name owners are made aside too, so that searches
    // wait for them no more than for the reading.
    CacheContents cache;
    CNameOwners owners;
    Failure failure = nullptr;
    if (!FileExists(recordFile) || !FileExists(nameFile)) {
        failure = "there is no pair of cache files";
    } else {
        try {
            failure = ReadRecordFile(recordFile, m_journalData, &cache);
            if (!failure) {
                NameOwnersBuilder builder(cache.records,
                                          static_cast<size_t>(std::min(cache.nameFileSize, kMaxNameFileSize)));
                failure = ReadNameFile(nameFile, cache, &cache.names);
                if (!failure && !NamesAreSound(cache))
                    failure = "a name offset lies outside the names";
                owners = builder.Take();
            }
        } catch (const std::bad_alloc&) {
            failure = "it is too large to hold in memory";
        } catch (const std::length_error&) {  // more than a vector can hold here
            failure = "it is too large to hold in memory";
        }
    }
    if (failure) {
        DebugTrace("lumoro Cache Disk %c ignored: %s\n", m_driveLetter, failure);
        return false;
    }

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
    const std::string recordFile = CacheFileName(kRecordFilePattern);
    const std::string nameFile = CacheFileName(kNameFilePattern);
    const std::string recordTemporary = recordFile + kTemporarySuffix;
    const std::string nameTemporary = nameFile + kTemporarySuffix;
    const std::vector<char>& names = *m_nameBuffer;
    const RecordFileHeader header = {m_journalData.UsnJournalID, m_nextUsn, m_recordCount, names.size(),
                                     Crc(0, names.data(), names.size())};
    // Both files are written aside and then swapped in. Should the second swap fail (another
    // program holds the old record file open), the new name file lies beside the old record
    // file, which names another name file: the next load refuses that pair.
    // The writing takes a chunk of half a megabyte, which a fresh index built beside the old one
    // can leave the address space without: that save fails like any other, on whichever thread.
    Failure failure = nullptr;
    try {
        if (!MakeDirectories("cache"))
            failure = "the folder cannot be made";
        else if (!WriteNameFile(nameTemporary, names))
            failure = "the name file cannot be written whole";
        else if (!WriteRecordFile(recordTemporary, header, m_records))
            failure = "the record file cannot be written whole";
        else if (!SwapInFile(nameTemporary, nameFile))
            failure = "the name file cannot be replaced";
        else if (!SwapInFile(recordTemporary, recordFile))
            failure = "the record file cannot be replaced";
    } catch (const std::bad_alloc&) {
        failure = "there is not the memory to write it";
    }
    if (failure) {
        DeleteFileA(nameTemporary.c_str());
        DeleteFileA(recordTemporary.c_str());
        DebugTrace("lumoro Cache Disk %c not saved: %s\n", m_driveLetter, failure);
        return false;
    }
    m_dirty = false;
    return true;
}
