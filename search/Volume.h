// The in-memory index of one NTFS volume, built from its change journal.
//
// Every file and directory is one IndexRecord; names live once, back to back, in a UTF-8
// name buffer and are reached by 32-bit offsets, so an index of millions of entries stays
// compact and goes to disk in a few large blocks. The tree exists only as parent references;
// a lookup by file reference is a binary search over the records sorted by reference.
#pragma once

#include <windows.h>
#include <winioctl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FolderTexts.h"
#include "NameOwners.h"

struct IndexRecord
{
    uint64_t fileReference;
    uint64_t parentReference;  // 0 for the root record
    uint32_t nameOffset;       // into the volume's name buffer
    bool deleted;              // reported deleted or renamed away; the record keeps its place
};

// The NTFS reference of a volume's root directory: MFT record 5, sequence number 5.
constexpr uint64_t kRootFileReference = 0x0005000000000005ULL;

// How long the journal watcher waits before it tries again. Recoveries that follow one another
// without a successful read in between wait from the first delay, doubling up to the longest;
// a volume without a journal is looked at again every recheck delay.
struct WatcherDelays
{
    DWORD firstRetryMs = 1000;
    DWORD longestRetryMs = 30000;
    DWORD journalRecheckMs = 3000;
};

class CVolume
{
public:
    // The search engine, asked between records whether a running search is to stop.
    class CancelSearchDelegate
    {
    public:
        virtual bool IsSearchCancelled() = 0;

    protected:
        ~CancelSearchDelegate() = default;
    };

    explicit CVolume(char driveLetter);
    ~CVolume();
    CVolume(const CVolume&) = delete;
    CVolume& operator=(const CVolume&) = delete;

    // Opens the device and its journal and builds the index (from the cache when it fits).
    bool Open(CancelSearchDelegate* owner);
    bool BuildIndex();
    // Queries the journal again and enumerates the volume into a new index, which then takes
    // the old one's place and is saved: for a journal that was re-created or purged past the
    // watcher. False when the journal cannot be queried.
    bool EnumerateAfresh();

    // True when both cache files are exactly the pair one save wrote and fit the journal;
    // otherwise the volume is left as it was and the debug output says why.
    bool LoadCache();
    // False when a file could not be written completely or put in place; the volume then
    // stays dirty.
    bool SaveCache();

    static DWORD WINAPI WatchThreadProc(LPVOID volume);
    // Follows the journal until the stop flag is set or the volume is gone; returns false then.
    bool WatchJournal();
    // Before the watcher starts.
    void SetWatcherDelays(const WatcherDelays& delays) { m_watcherDelays = delays; }

    uint32_t AppendName(const std::string& utf8Name);
    // Index of a record with that file reference, or -1.
    ptrdiff_t FindRecord(uint64_t fileReference) const;
    std::string BuildFullPath(size_t recordIndex) const;

    // Appends the name and pushes an unsorted record at the end; returns its index.
    size_t AddRecord(uint64_t fileReference, uint64_t parentReference, const std::string& utf8Name);
    void SortRecords();
    // Gives back the spare room that growth left in the record and name vectors, keeping a
    // little headroom for the journal changes to come.
    void CompactStorage();

    // Applies the records of one FSCTL_ENUM_USN_DATA output (`returned` bytes, header included).
    void ApplyEnumerationBatch(const BYTE* output, DWORD returned);
    // Applies one FSCTL_READ_USN_JOURNAL output under the lock and advances the next USN;
    // false when the stop flag ended the batch midway.
    bool ApplyJournalBatch(const BYTE* output, DWORD returned);

    // Guards records, names, counters, next USN and the dirty flag (CCriticalSectionLock).
    CRITICAL_SECTION& IndexLock() { return m_lock; }

    char DriveLetter() const { return m_driveLetter; }
    const USN_JOURNAL_DATA& JournalData() const { return m_journalData; }
    // For volumes fed without a device (tests, tools): the journal the cache is checked against.
    void SetJournalData(const USN_JOURNAL_DATA& journalData) { m_journalData = journalData; }
    const std::vector<IndexRecord>& Records() const { return m_records; }
    // True when every record is in record order (no watcher batch or odd cache left a tail).
    bool IsSorted() const { return m_sortedCount >= m_records.size(); }
    const std::vector<char>& NameBuffer() const { return *m_nameBuffer; }
    const char* NameAt(size_t recordIndex) const { return m_nameBuffer->data() + m_records[recordIndex].nameOffset; }
    // What a result list keeps to hold the names it points into: the buffer is never grown in
    // place nor shrunk, but replaced by a copy, so the names a list points into stay where they
    // are until the list is freed.
    std::shared_ptr<const void> SharedNames() const { return m_nameBuffer; }
    uint64_t RecordCount() const { return m_recordCount; }
    int64_t NextUsn() const { return m_nextUsn; }
    void SetNextUsn(int64_t usn) { m_nextUsn = usn; }
    CancelSearchDelegate* Owner() const { return m_owner; }
    // The directories' full-path texts that searches made and keep for the next ones; a
    // cache of what the records say, so it may change under a const volume (hold the lock).
    CFolderTexts& FolderTexts() const { return m_folderTexts; }
    // Which record owns each name, made on the indexing thread whenever the records are
    // replaced or sorted whole and kept current from then on (hold the lock); null when this
    // index has none (too large for one, or the memory to make it could not be had): searches
    // then ask every record. A search never makes one.
    const CNameOwners* NameOwners() const { return m_nameOwners.IsBuilt() ? &m_nameOwners : nullptr; }
    bool IsDirty() const { return m_dirty; }
    void MarkDirty() { m_dirty = true; }
    // Also cuts short a wait of the watcher between two attempts (not a read blocked on the
    // device: that one returns with the next journal record).
    void RequestStop();
    bool IsStopRequested() const { return m_stop; }

private:
    bool QueryJournal(USN_JOURNAL_DATA* journal) const;
    enum class ReadFailure {
        JournalReplaced,  // purged past the index, or deleted and created again
        NoJournal,        // deleted, none there yet
        VolumeGone,       // the handle no longer reaches a volume
        Other             // anything else: tried again after a while
    };
    // What a failed journal read means, asked of the volume's journal as it is now.
    ReadFailure DiagnoseReadFailure(DWORD readError) const;
    // Waits for the delay or the stop flag; true when the watcher is to go on.
    bool PauseWatcher(DWORD delayMs);
    // Fills an empty index from the journal's enumeration, sorted; the next USN becomes the
    // journal's end as queried into the journal data.
    void Enumerate();
    // The name buffer replaced by a copy with room for `capacity` bytes.
    void ReplaceNameBuffer(size_t capacity);
    void MarkDeleted(uint64_t fileReference);
    void AddOrUpdate(uint64_t fileReference, uint64_t parentReference, const std::string& utf8Name);
    std::string CacheFileName(const char* pattern) const;

    char m_driveLetter;
    USN_JOURNAL_DATA m_journalData;
    CREATE_USN_JOURNAL_DATA m_journalCreation;
    HANDLE m_volume;
    std::vector<IndexRecord> m_records;
    // Records [0, m_sortedCount) are in record order; a watcher batch pushes unsorted ones
    // behind them until its re-sort, and lookups must still find those.
    size_t m_sortedCount;
    std::shared_ptr<std::vector<char>> m_nameBuffer;
    uint64_t m_recordCount;
    int64_t m_nextUsn;
    CRITICAL_SECTION m_lock;
    CancelSearchDelegate* m_owner;
    mutable CFolderTexts m_folderTexts;
    CNameOwners m_nameOwners;
    bool m_dirty;
    std::atomic<bool> m_stop;
    HANDLE m_stopEvent;  // manual reset, set with the stop flag
    WatcherDelays m_watcherDelays;
};

// True when the drive's file system is exactly "NTFS".
bool IsNtfsDrive(char driveLetter);
