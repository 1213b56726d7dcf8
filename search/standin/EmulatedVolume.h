// An NTFS volume held in memory, with a change journal, that answers the four journal
// controls the index sends (FSCTL_CREATE_USN_JOURNAL, FSCTL_QUERY_USN_JOURNAL,
// FSCTL_ENUM_USN_DATA, FSCTL_READ_USN_JOURNAL) with the same bytes NTFS returns.
//
// It stands in for a real volume where the platform has no change journal (Wine reports
// ERROR_NOT_SUPPORTED for all four), and it lets tests script changes while another
// thread is blocked reading the journal. All members are thread-safe.
//
// File references are 64 bits: the MFT record index in the low 48 bits and the record's
// sequence number in the high 16. A freed MFT record is reused with its sequence number
// raised by one, as NTFS does, so a deleted entry and its successor never share a
// reference. The enumeration walks MFT record indexes in ascending order.
//
// The journal is one byte stream: a record's USN is the offset at which it was written,
// and NextUsn is the end of the stream. The reasons written for each change are those NTFS
// writes:
//   create          0x00000100 (FILE_CREATE), then 0x80000100 (FILE_CREATE | CLOSE)
//   rename or move  0x00001000 (RENAME_OLD_NAME, old name and parent),
//                   0x00002000 (RENAME_NEW_NAME, new name and parent),
//                   then 0x80002000 (RENAME_NEW_NAME | CLOSE)
//   delete          0x80000200 (FILE_DELETE | CLOSE)
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CEmulatedVolume
{
public:
    static const uint64_t kRootReference = 0x0005000000000005ULL;
    // The USN_JOURNAL_DATA (version 0) fields.
    struct JournalData
    {
        uint64_t usnJournalId;
        int64_t firstUsn;
        int64_t nextUsn;
        int64_t lowestValidUsn;
        int64_t maxUsn;
        uint64_t maximumSize;
        uint64_t allocationDelta;
    };

    CEmulatedVolume();
    ~CEmulatedVolume();
    CEmulatedVolume(const CEmulatedVolume&) = delete;
    CEmulatedVolume& operator=(const CEmulatedVolume&) = delete;

    // ---- The tree. Each call returns 0 / false when the parent is not a live directory,
    // the entry does not exist, the name is empty or longer than 255 UTF-16 units, or
    // the volume is dismounted.

    // Bulk building before the journal exists: no journal record is written. Fails once a
    // journal is active.
    void ReserveEntries(size_t count);
    uint64_t AddEntryBeforeJournal(uint64_t parentRef, const std::wstring& name, bool isDirectory);
    // Creates an entry; journaled when a journal is active.
    uint64_t CreateEntry(uint64_t parentRef, const std::wstring& name, bool isDirectory);
    bool Rename(uint64_t ref, const std::wstring& newName);
    bool Move(uint64_t ref, uint64_t newParentRef);
    bool MoveAndRename(uint64_t ref, uint64_t newParentRef, const std::wstring& newName);
    // A permanent delete. A directory must be empty, as on NTFS.
    bool Delete(uint64_t ref);

    bool GetEntry(uint64_t ref, uint64_t* parentRef, std::wstring* name, bool* isDirectory) const;
    // Live entries, the root not counted.
    size_t EntryCount() const;

    // ---- The journal.

    // Writes one record as given, without touching the tree (for records NTFS writes in
    // rarer cases). Returns its USN, or -1 when no journal is active.
    int64_t AppendRecord(uint64_t ref, uint64_t parentRef, uint32_t reason, const std::wstring& name,
                         uint32_t fileAttributes = 0);
    // FSCTL_CREATE_USN_JOURNAL: creates the journal, or keeps the one that exists. Sizes of 0
    // take the defaults.
    bool CreateJournal(uint64_t maximumSize = 0, uint64_t allocationDelta = 0);
    // Deletes the journal; blocked reads fail.
    void DeleteJournal();
    // Deletes the journal if there is one and creates one with a new identifier. USNs go on
    // from where the old journal ended, as on NTFS. Returns the new identifier.
    uint64_t CreateNewJournal();
    // Drops the records below `usn`: FirstUsn becomes the first record at or after it.
    bool Purge(int64_t usn);
    bool IsJournalActive() const;
    bool QueryJournal(JournalData* data) const;
    // Every control, and every read blocked now or later, fails with ERROR_NOT_READY.
    void Dismount();
    bool IsDismounted() const;
    // How many journal reads are blocked now, waiting for records: what a caller waits for
    // before it changes the journal under a blocked read.
    size_t BlockedReadCount() const;

    // At most this many MFT records are examined by one FSCTL_ENUM_USN_DATA call, as NTFS
    // scans the MFT in bounded runs: a run without matching entries yields a batch that is
    // only the 8-byte header.
    void SetEnumScanLimit(size_t mftRecords);

    // ---- The controls. Same contract as DeviceIoControl on an NTFS volume handle: returns
    // FALSE with the thread's last error set on failure, *returned is the number of output
    // bytes. FSCTL_READ_USN_JOURNAL may block (BytesToWaitFor > 0).
    BOOL DeviceControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned);
    // How many times a control was sent, whatever its result (shows whether an index was
    // enumerated or taken from its cache).
    unsigned long ControlCount(DWORD code) const;

private:
    struct Entry
    {
        std::wstring name;
        uint64_t parentRef = 0;
        int64_t usn = 0;
        int64_t timeStamp = 0;
        uint32_t attributes = 0;
        uint32_t childCount = 0;
        uint16_t sequence = 0;
        bool live = false;
    };

    Entry* FindLiveEntry(uint64_t ref);
    const Entry* FindLiveEntry(uint64_t ref) const;
    Entry* FindLiveDirectory(uint64_t ref);
    uint64_t AddEntryLocked(uint64_t parentRef, const std::wstring& name, bool isDirectory, bool journaled);
    bool MoveAndRenameLocked(uint64_t ref, uint64_t newParentRef, const std::wstring& newName);
    int64_t AppendRecordLocked(uint64_t ref, uint64_t parentRef, uint32_t reason, const std::wstring& name,
                               uint32_t fileAttributes, int64_t timeStamp);
    bool CreateJournalLocked(uint64_t maximumSize, uint64_t allocationDelta);
    void PurgeLocked(int64_t usn);
    size_t FirstRecordAtOrAfter(int64_t usn) const;

    // The control handlers run under the lock and return a Win32 error code.
    DWORD EnumUsnData(const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned);
    DWORD ReadUsnJournal(const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned);
    DWORD QueryUsnJournal(void* out, DWORD outSize, DWORD* returned);
    DWORD CreateUsnJournal(const void* in, DWORD inSize);

    mutable CRITICAL_SECTION m_lock;
    CONDITION_VARIABLE m_journalChanged;
    size_t m_blockedReads = 0;  // guarded by m_lock

    // Indexed by MFT record number; the root sits at 5, records below kFirstUserRecord are
    // the file system's own and never enumerated.
    std::vector<Entry> m_entries;
    std::vector<uint64_t> m_freeRecords;
    size_t m_liveEntries = 0;
    size_t m_enumScanLimit;

    bool m_journalActive = false;
    bool m_dismounted = false;
    JournalData m_journal;
    // The stream from FirstUsn to NextUsn, and the USN of every record in it, ascending.
    std::vector<uint8_t> m_journalBytes;
    std::vector<int64_t> m_recordUsns;
    std::map<DWORD, unsigned long> m_controlCounts;
};
