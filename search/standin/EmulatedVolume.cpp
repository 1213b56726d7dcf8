/*
 * Models an NTFS volume's MFT and USN journal in memory, for the journal and enumeration controls.
 * Entries live in a table addressed by references whose top 16 bits are a sequence and whose low
 * 48 bits are an index. The journal is kept as the raw bytes of USN_RECORD_V2 records. Tree
 * changes append the records a real volume would write, but only while the journal is active.
 * DeviceControl answers the four FSCTL codes from that state under one critical section. A blocked
 * read waits on a condition variable, which every append, purge, journal creation or deletion and
 * dismount wakes.
 */
#include "EmulatedVolume.h"

#include <winioctl.h>

#include <algorithm>
#include <cstring>

#include "ByteFields.h"
#include "CriticalSectionLock.h"
#include "FileTimeValue.h"

namespace {

// A reference's low 48 bits are the entry's index in m_entries; the top 16 bits, above
// kSequenceShift, are its sequence.
const uint64_t kMftIndexMask = 0x0000FFFFFFFFFFFFULL;
const int kSequenceShift = 48;
// Index of the root directory's entry, which the constructor sets up.
const size_t kRootRecord = 5;
// MFT records 0 to 15 hold the file system's own files and 16 to 23 are reserved; the
// entries of $Extend follow. User files start after them and are the only ones listed.
const size_t kFirstUserRecord = 64;
// Longest name accepted, in UTF-16 units, so that FileNameLength stays within 510 bytes.
const size_t kMaxNameUnits = 255;

// Same bit values as winioctl.h's USN_REASON_ constants, which the watcher tests records against.
const uint32_t kReasonFileCreate = 0x00000100;
const uint32_t kReasonFileDelete = 0x00000200;
const uint32_t kReasonRenameOldName = 0x00001000;
const uint32_t kReasonRenameNewName = 0x00002000;
const uint32_t kReasonClose = 0x80000000;

// What NTFS picks when FSCTL_CREATE_USN_JOURNAL asks for size 0.
const uint64_t kDefaultMaximumSize = 32ULL << 20;
// Allocation delta used when none valid is given; CreateJournalLocked caps it at half the maximum
// size.
const uint64_t kDefaultAllocationDelta = 8ULL << 20;
// Reported as the journal's MaxUsn by the query control.
const int64_t kMaxUsn = 0x7FFFFFFFFFFF0000LL;

// Entries one enumeration call looks at before returning, whether or not the buffer is full;
// SetEnumScanLimit changes it.
const size_t kDefaultEnumScanLimit = 1 << 16;

// USN_RECORD_V2 as NTFS writes it, little-endian, in both the enumeration and the journal:
//   offset  size  field
//        0     4  RecordLength: 60 + FileNameLength, rounded up to a multiple of 8
//        4     2  MajorVersion = 2
//        6     2  MinorVersion = 0
//        8     8  FileReferenceNumber
//       16     8  ParentFileReferenceNumber
//       24     8  Usn
//       32     8  TimeStamp (FILETIME, UTC)
//       40     4  Reason (0 in the enumeration)
//       44     4  SourceInfo
//       48     4  SecurityId
//       52     4  FileAttributes
//       56     2  FileNameLength, in bytes
//       58     2  FileNameOffset = 60
//       60     n  FileName, UTF-16, not terminated; zero bytes pad to RecordLength
const size_t kRecordNameOffset = 60;
// Where the reason sits in a stored record, read back when a journal read filters by reason mask.
const size_t kRecordReasonOffset = 40;

// The values one record is written from; name is borrowed and must outlive the WriteUsnRecord
// call.
struct UsnRecordFields
{
    uint64_t fileReference;
    uint64_t parentReference;
    int64_t usn;
    int64_t timeStamp;
    uint32_t reason;
    uint32_t fileAttributes;
    const std::wstring* name;
};

// Rounds up to 8 bytes with 2-byte UTF-16 units: a 5-unit name gives 60 + 10 + 7 = 77, masked down
// to 72.
size_t UsnRecordLength(size_t nameUnits)
{
    return (kRecordNameOffset + nameUnits * sizeof(wchar_t) + 7) & ~size_t(7);
}

// `at` must hold UsnRecordLength(name size) bytes. Returns that length.
size_t WriteUsnRecord(uint8_t* at, const UsnRecordFields& fields)
{
    const size_t nameBytes = fields.name->size() * sizeof(wchar_t);
    const size_t length = UsnRecordLength(fields.name->size());
    // Zeroing first leaves SourceInfo, SecurityId and the padding after the name at 0, as they are
    // never written.
    memset(at, 0, length);
    WriteField<uint32_t>(at, 0, static_cast<uint32_t>(length));
    WriteField<uint16_t>(at, 4, 2);
    WriteField<uint16_t>(at, 6, 0);
    WriteField<uint64_t>(at, 8, fields.fileReference);
    WriteField<uint64_t>(at, 16, fields.parentReference);
    WriteField<int64_t>(at, 24, fields.usn);
    WriteField<int64_t>(at, 32, fields.timeStamp);
    WriteField<uint32_t>(at, 40, fields.reason);
    WriteField<uint32_t>(at, 52, fields.fileAttributes);
    // Fits 16 bits because every caller keeps names to 255 units, which is 510 bytes.
    WriteField<uint16_t>(at, 56, static_cast<uint16_t>(nameBytes));
    WriteField<uint16_t>(at, 58, static_cast<uint16_t>(kRecordNameOffset));
    memcpy(at + kRecordNameOffset, fields.name->data(), nameBytes);
    return length;
}

// Example: index 70 with sequence 3 gives 0x0003000000000046.
uint64_t MakeReference(size_t mftIndex, uint16_t sequence)
{
    return (uint64_t(sequence) << kSequenceShift) | uint64_t(mftIndex);
}

// Files carry the archive attribute and directories only the directory bit, which
// FindLiveDirectory tests.
uint32_t AttributesFor(bool isDirectory)
{
    return isDirectory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
}

// Tree changes need 1 to 255 units; AppendRecord checks only the upper limit, so it accepts an
// empty name.
bool IsValidName(const std::wstring& name)
{
    return !name.empty() && name.size() <= kMaxNameUnits;
}

// The size checks NTFS makes on a control that takes a request and returns records.
DWORD CheckRecordControlSizes(const void* in, DWORD inSize, DWORD requestSize, const void* out, DWORD outSize)
{
    if (!in || inSize < requestSize)
        return ERROR_INVALID_PARAMETER;
    // The output must at least hold the 8-byte next-start header that both record controls write
    // first.
    if (!out || outSize < 8)
        return ERROR_INSUFFICIENT_BUFFER;
    return ERROR_SUCCESS;
}

}  // namespace

// Allocating 64 entries up front puts the first added entry at index 64; of those, only the root
// is set up here.
CEmulatedVolume::CEmulatedVolume() : m_entries(kFirstUserRecord), m_enumScanLimit(kDefaultEnumScanLimit)
{
    InitializeCriticalSection(&m_lock);
    InitializeConditionVariable(&m_journalChanged);
    Entry& root = m_entries[kRootRecord];
    root.name = L".";
    root.parentRef = kRootReference;  // the NTFS root is its own parent
    root.attributes = FILE_ATTRIBUTE_DIRECTORY;
    // Its sequence is the one kRootReference carries, which FindLiveEntry compares.
    root.sequence = static_cast<uint16_t>(kRootReference >> kSequenceShift);
    root.live = true;
    root.timeStamp = CurrentFileTime();
    // Journal fields start at zero, so the first journal begins at USN 0 and its identifier is at
    // least 1.
    memset(&m_journal, 0, sizeof m_journal);
}

CEmulatedVolume::~CEmulatedVolume()
{
    DeleteCriticalSection(&m_lock);
}

// ---------------------------------------------------------------------------------------
// The tree

CEmulatedVolume::Entry* CEmulatedVolume::FindLiveEntry(uint64_t ref)
{
    // A reference resolves only if its index is in range, the entry is live and the sequence
    // matches. A reference kept past a Delete fails, and so does one to a record reused since,
    // whose sequence was bumped.
    const size_t index = static_cast<size_t>(ref & kMftIndexMask);
    if (index >= m_entries.size())
        return nullptr;
    Entry& entry = m_entries[index];
    if (!entry.live || entry.sequence != (ref >> kSequenceShift))
        return nullptr;
    return &entry;
}

const CEmulatedVolume::Entry* CEmulatedVolume::FindLiveEntry(uint64_t ref) const
{
    // Shares the lookup with the non-const overload; nothing is modified through the pointer.
    return const_cast<CEmulatedVolume*>(this)->FindLiveEntry(ref);
}

CEmulatedVolume::Entry* CEmulatedVolume::FindLiveDirectory(uint64_t ref)
{
    Entry* entry = FindLiveEntry(ref);
    return entry && (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) ? entry : nullptr;
}

void CEmulatedVolume::ReserveEntries(size_t count)
{
    CCriticalSectionLock lock(m_lock);
    // Only grows capacity, so adding count more entries does not reallocate on the way.
    m_entries.reserve(m_entries.size() + count);
}

uint64_t CEmulatedVolume::AddEntryBeforeJournal(uint64_t parentRef, const std::wstring& name, bool isDirectory)
{
    CCriticalSectionLock lock(m_lock);
    // Returns 0 once the journal is active: entries added this way keep USN 0 and are never
    // journaled.
    if (m_journalActive)
        return 0;
    return AddEntryLocked(parentRef, name, isDirectory, false);
}

uint64_t CEmulatedVolume::CreateEntry(uint64_t parentRef, const std::wstring& name, bool isDirectory)
{
    CCriticalSectionLock lock(m_lock);
    // Journals the creation only while the journal is active; otherwise the entry keeps USN 0.
    return AddEntryLocked(parentRef, name, isDirectory, true);
}

uint64_t CEmulatedVolume::AddEntryLocked(uint64_t parentRef, const std::wstring& name, bool isDirectory, bool journaled)
{
    // Returns 0 on any failure; a reference made below is never 0, since its sequence is at least
    // 1.
    if (m_dismounted || !IsValidName(name) || !FindLiveDirectory(parentRef))
        return 0;
    size_t index;
    uint16_t sequence;
    // Reuses the most recently freed index first, with its sequence bumped; 65535 wraps to 0,
    // which is skipped, giving 1.
    if (!m_freeRecords.empty()) {
        index = static_cast<size_t>(m_freeRecords.back());
        m_freeRecords.pop_back();
        sequence = static_cast<uint16_t>(m_entries[index].sequence + 1);
        if (sequence == 0)
            sequence = 1;
    } else {
        index = m_entries.size();
        m_entries.emplace_back();
        sequence = 1;
    }
    // Taken only after emplace_back, which may reallocate m_entries.
    Entry& entry = m_entries[index];
    entry.name = name;
    entry.parentRef = parentRef;
    entry.usn = 0;
    entry.timeStamp = CurrentFileTime();
    entry.attributes = AttributesFor(isDirectory);
    entry.childCount = 0;
    entry.sequence = sequence;
    entry.live = true;
    // The parent was found to be a live directory at the top, so this lookup is not null.
    FindLiveEntry(parentRef)->childCount++;
    m_liveEntries++;

    const uint64_t ref = MakeReference(index, sequence);
    // A creation is written twice, first without the close bit and then with it; the entry's USN
    // is the second record's, which enumeration reports.
    if (journaled && m_journalActive) {
        AppendRecordLocked(ref, parentRef, kReasonFileCreate, name, entry.attributes, entry.timeStamp);
        entry.usn = AppendRecordLocked(ref, parentRef, kReasonFileCreate | kReasonClose, name, entry.attributes,
                                       entry.timeStamp);
    }
    return ref;
}

bool CEmulatedVolume::Rename(uint64_t ref, const std::wstring& newName)
{
    CCriticalSectionLock lock(m_lock);
    const Entry* entry = FindLiveEntry(ref);
    // Keeps the parent; the change is still journaled as an old-name and new-name pair.
    return entry && MoveAndRenameLocked(ref, entry->parentRef, newName);
}

bool CEmulatedVolume::Move(uint64_t ref, uint64_t newParentRef)
{
    CCriticalSectionLock lock(m_lock);
    const Entry* entry = FindLiveEntry(ref);
    return entry && MoveAndRenameLocked(ref, newParentRef, std::wstring(entry->name));
}

bool CEmulatedVolume::MoveAndRename(uint64_t ref, uint64_t newParentRef, const std::wstring& newName)
{
    CCriticalSectionLock lock(m_lock);
    return MoveAndRenameLocked(ref, newParentRef, newName);
}

bool CEmulatedVolume::MoveAndRenameLocked(uint64_t ref, uint64_t newParentRef, const std::wstring& newName)
{
    // System records below 64 never move, and this covers the root at index 5.
    if (m_dismounted || (ref & kMftIndexMask) < kFirstUserRecord || !IsValidName(newName))
        return false;
    Entry* entry = FindLiveEntry(ref);
    if (!entry || !FindLiveDirectory(newParentRef))
        return false;
    // A directory cannot move below itself.
    for (uint64_t ancestor = newParentRef; ancestor != kRootReference; ancestor = FindLiveEntry(ancestor)->parentRef) {
        // Example: moving directory A into its child B walks from B, whose parent is A, and is
        // refused.
        if (ancestor == ref)
            return false;
    }

    const int64_t timeStamp = CurrentFileTime();
    const bool journaled = m_journalActive;
    // The old-name record carries the old parent and name, so it is appended before they are
    // overwritten.
    if (journaled)
        AppendRecordLocked(ref, entry->parentRef, kReasonRenameOldName, entry->name, entry->attributes, timeStamp);
    // Within the same parent this decrements and then increments one count, leaving it unchanged.
    FindLiveEntry(entry->parentRef)->childCount--;
    FindLiveEntry(newParentRef)->childCount++;
    entry->parentRef = newParentRef;
    entry->name = newName;
    entry->timeStamp = timeStamp;
    if (journaled) {
        AppendRecordLocked(ref, newParentRef, kReasonRenameNewName, newName, entry->attributes, timeStamp);
        // The entry's USN becomes the closing new-name record's, the same as for a creation.
        entry->usn = AppendRecordLocked(ref, newParentRef, kReasonRenameNewName | kReasonClose, newName,
                                        entry->attributes, timeStamp);
    }
    return true;
}

bool CEmulatedVolume::Delete(uint64_t ref)
{
    CCriticalSectionLock lock(m_lock);
    const size_t index = static_cast<size_t>(ref & kMftIndexMask);
    Entry* entry = FindLiveEntry(ref);
    // Refuses system records, unknown or stale references, and directories that still have
    // children.
    if (m_dismounted || index < kFirstUserRecord || !entry || entry->childCount != 0)
        return false;
    // A delete is one record carrying both the delete and close bits.
    if (m_journalActive)
        AppendRecordLocked(ref, entry->parentRef, kReasonFileDelete | kReasonClose, entry->name, entry->attributes,
                           CurrentFileTime());
    FindLiveEntry(entry->parentRef)->childCount--;
    entry->live = false;
    // Swapping with an empty string frees the name's memory; the sequence stays as it is until the
    // index is reused.
    std::wstring().swap(entry->name);
    // AddEntryLocked takes indexes from the back of this list.
    m_freeRecords.push_back(index);
    m_liveEntries--;
    return true;
}

bool CEmulatedVolume::GetEntry(uint64_t ref, uint64_t* parentRef, std::wstring* name, bool* isDirectory) const
{
    CCriticalSectionLock lock(m_lock);
    const Entry* entry = FindLiveEntry(ref);
    if (!entry)
        return false;
    // Each output is optional; a null pointer skips it.
    if (parentRef)
        *parentRef = entry->parentRef;
    if (name)
        *name = entry->name;
    if (isDirectory)
        *isDirectory = (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

size_t CEmulatedVolume::EntryCount() const
{
    CCriticalSectionLock lock(m_lock);
    return m_liveEntries;
}

void CEmulatedVolume::SetEnumScanLimit(size_t mftRecords)
{
    CCriticalSectionLock lock(m_lock);
    // Kept at 1 or more, so every enumeration call moves forward by at least one index.
    m_enumScanLimit = std::max<size_t>(mftRecords, 1);
}

// ---------------------------------------------------------------------------------------
// The journal

int64_t CEmulatedVolume::AppendRecord(uint64_t ref, uint64_t parentRef, uint32_t reason, const std::wstring& name,
                                      uint32_t fileAttributes)
{
    CCriticalSectionLock lock(m_lock);
    // Adds a record without touching the tree; returns -1 for a name over 255 units, as it does
    // for an inactive journal or a dismounted volume.
    if (name.size() > kMaxNameUnits)
        return -1;
    return AppendRecordLocked(ref, parentRef, reason, name, fileAttributes, CurrentFileTime());
}

int64_t CEmulatedVolume::AppendRecordLocked(uint64_t ref, uint64_t parentRef, uint32_t reason, const std::wstring& name,
                                            uint32_t fileAttributes, int64_t timeStamp)
{
    if (!m_journalActive || m_dismounted)
        return -1;
    // A record's USN is its offset in the journal's byte stream. m_journalBytes holds the bytes
    // from firstUsn to nextUsn, so a record sits at usn - firstUsn.
    const int64_t usn = m_journal.nextUsn;
    const size_t offset = m_journalBytes.size();
    m_journalBytes.resize(offset + UsnRecordLength(name.size()));
    const UsnRecordFields fields = {ref, parentRef, usn, timeStamp, reason, fileAttributes, &name};
    m_journal.nextUsn += static_cast<int64_t>(WriteUsnRecord(&m_journalBytes[offset], fields));
    // Stays sorted because USNs only grow and purges erase a prefix; FirstRecordAtOrAfter's binary
    // search relies on that.
    m_recordUsns.push_back(usn);
    // NTFS keeps the journal near its maximum size by dropping the oldest allocation delta.
    if (static_cast<uint64_t>(m_journal.nextUsn - m_journal.firstUsn) > m_journal.maximumSize)
        PurgeLocked(m_journal.nextUsn - static_cast<int64_t>(m_journal.maximumSize - m_journal.allocationDelta));
    // Wakes reads blocked in ReadUsnJournal so they check again whether enough bytes now exist.
    WakeAllConditionVariable(&m_journalChanged);
    return usn;
}

bool CEmulatedVolume::CreateJournal(uint64_t maximumSize, uint64_t allocationDelta)
{
    CCriticalSectionLock lock(m_lock);
    return CreateJournalLocked(maximumSize, allocationDelta);
}

bool CEmulatedVolume::CreateJournalLocked(uint64_t maximumSize, uint64_t allocationDelta)
{
    if (m_dismounted)
        return false;
    // An active journal is kept with its sizes and identifier unchanged, and the call still
    // succeeds.
    if (m_journalActive)
        return true;
    if (maximumSize == 0)
        maximumSize = kDefaultMaximumSize;
    // Example: a 4 MiB maximum with delta 0 gets min(8 MiB, 2 MiB) = 2 MiB; a delta not below the
    // maximum is replaced the same way.
    if (allocationDelta == 0 || allocationDelta >= maximumSize)
        allocationDelta = std::min(kDefaultAllocationDelta, maximumSize / 2);
    // Identifiers are creation times, like NTFS's, kept strictly increasing.
    const uint64_t id = std::max<uint64_t>(static_cast<uint64_t>(CurrentFileTime()), m_journal.usnJournalId + 1);
    m_journal.usnJournalId = id;
    // nextUsn carries over from any earlier journal, so a new one starts where the old one ended
    // and USNs never go back.
    m_journal.firstUsn = m_journal.nextUsn;
    m_journal.lowestValidUsn = m_journal.nextUsn;
    m_journal.maxUsn = kMaxUsn;
    m_journal.maximumSize = maximumSize;
    m_journal.allocationDelta = allocationDelta;
    m_journalBytes.clear();
    m_recordUsns.clear();
    m_journalActive = true;
    WakeAllConditionVariable(&m_journalChanged);
    return true;
}

void CEmulatedVolume::DeleteJournal()
{
    CCriticalSectionLock lock(m_lock);
    // Reads blocked at this moment wake and return ERROR_JOURNAL_DELETE_IN_PROGRESS; later reads
    // get ERROR_JOURNAL_NOT_ACTIVE. m_journal is left as it is, so its sizes and nextUsn carry
    // over.
    m_journalActive = false;
    std::vector<uint8_t>().swap(m_journalBytes);
    std::vector<int64_t>().swap(m_recordUsns);
    WakeAllConditionVariable(&m_journalChanged);
}

uint64_t CEmulatedVolume::CreateNewJournal()
{
    CCriticalSectionLock lock(m_lock);
    const uint64_t maximumSize = m_journal.maximumSize;
    const uint64_t allocationDelta = m_journal.allocationDelta;
    // DeleteJournal takes m_lock again, which a critical section allows on its owning thread. The
    // new identifier is returned, or 0 when dismounted.
    DeleteJournal();
    return CreateJournalLocked(maximumSize, allocationDelta) ? m_journal.usnJournalId : 0;
}

bool CEmulatedVolume::Purge(int64_t usn)
{
    CCriticalSectionLock lock(m_lock);
    if (!m_journalActive)
        return false;
    PurgeLocked(usn);
    return true;
}

void CEmulatedVolume::PurgeLocked(int64_t usn)
{
    // Example: with records at 100 (72 bytes), 172 (80) and 252, purging to 150 keeps everything
    // from 172 and erases 72 bytes. A target past every record drops them all, and firstUsn
    // becomes nextUsn.
    const size_t dropped = FirstRecordAtOrAfter(usn);
    const int64_t newFirstUsn = dropped < m_recordUsns.size() ? m_recordUsns[dropped] : m_journal.nextUsn;
    // A target at or before the current start changes nothing.
    if (newFirstUsn <= m_journal.firstUsn)
        return;
    m_journalBytes.erase(m_journalBytes.begin(),
                         m_journalBytes.begin() + static_cast<ptrdiff_t>(newFirstUsn - m_journal.firstUsn));
    m_recordUsns.erase(m_recordUsns.begin(), m_recordUsns.begin() + static_cast<ptrdiff_t>(dropped));
    m_journal.firstUsn = newFirstUsn;
    WakeAllConditionVariable(&m_journalChanged);
}

size_t CEmulatedVolume::FirstRecordAtOrAfter(int64_t usn) const
{
    // Index of the first record whose USN is at or after usn, or the record count when there is
    // none.
    return static_cast<size_t>(std::lower_bound(m_recordUsns.begin(), m_recordUsns.end(), usn) - m_recordUsns.begin());
}

bool CEmulatedVolume::IsJournalActive() const
{
    CCriticalSectionLock lock(m_lock);
    return m_journalActive;
}

bool CEmulatedVolume::QueryJournal(JournalData* data) const
{
    CCriticalSectionLock lock(m_lock);
    // When inactive, data is left untouched.
    if (!m_journalActive)
        return false;
    *data = m_journal;
    return true;
}

void CEmulatedVolume::Dismount()
{
    CCriticalSectionLock lock(m_lock);
    // Wakes blocked reads, which then return ERROR_NOT_READY; after this every control fails the
    // same way and tree changes are refused.
    m_dismounted = true;
    WakeAllConditionVariable(&m_journalChanged);
}

bool CEmulatedVolume::IsDismounted() const
{
    CCriticalSectionLock lock(m_lock);
    return m_dismounted;
}

size_t CEmulatedVolume::BlockedReadCount() const
{
    CCriticalSectionLock lock(m_lock);
    // How many ReadUsnJournal calls are asleep on the condition variable right now.
    return m_blockedReads;
}

// ---------------------------------------------------------------------------------------
// The controls. Each handler returns a Win32 error code; DeviceControl turns it into the
// DeviceIoControl contract once the lock is released, so nothing in between can overwrite
// the thread's last error.

BOOL CEmulatedVolume::DeviceControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)
{
    DWORD bytes = 0;
    DWORD error;
    {
        CCriticalSectionLock lock(m_lock);
        // Counted before the dismount check, so refused and unknown codes are counted too.
        ++m_controlCounts[code];
        if (m_dismounted) {
            error = ERROR_NOT_READY;
        } else {
            switch (code) {
            case FSCTL_ENUM_USN_DATA:
                error = EnumUsnData(in, inSize, out, outSize, &bytes);
                break;
            case FSCTL_READ_USN_JOURNAL:
                error = ReadUsnJournal(in, inSize, out, outSize, &bytes);
                break;
            case FSCTL_QUERY_USN_JOURNAL:
                error = QueryUsnJournal(out, outSize, &bytes);
                break;
            case FSCTL_CREATE_USN_JOURNAL:
                error = CreateUsnJournal(in, inSize);
                break;
            default:
                error = ERROR_INVALID_FUNCTION;
                break;
            }
        }
    }
    // On failure the count reported is 0, whatever a handler wrote to bytes.
    if (returned)
        *returned = error == ERROR_SUCCESS ? bytes : 0;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

unsigned long CEmulatedVolume::ControlCount(DWORD code) const
{
    CCriticalSectionLock lock(m_lock);
    // A code never sent counts as 0.
    const auto found = m_controlCounts.find(code);
    return found == m_controlCounts.end() ? 0 : found->second;
}

// MFT_ENUM_DATA (version 0), 24 bytes: StartFileReferenceNumber, LowUsn, HighUsn.
// Output: the reference at which the next call starts, then whole records.
DWORD CEmulatedVolume::EnumUsnData(const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)
{
    if (const DWORD error = CheckRecordControlSizes(in, inSize, 24, out, outSize))
        return error;
    if (!m_journalActive)
        return ERROR_JOURNAL_NOT_ACTIVE;
    const uint8_t* request = static_cast<const uint8_t*>(in);
    const uint64_t start = ReadField<uint64_t>(request, 0);
    const int64_t lowUsn = ReadField<int64_t>(request, 8);
    const int64_t highUsn = ReadField<int64_t>(request, 16);

    // The start's sequence bits are ignored, and a start among the system records moves to 64.
    size_t index = std::max<size_t>(static_cast<size_t>(start & kMftIndexMask), kFirstUserRecord);
    if (index >= m_entries.size())
        return ERROR_HANDLE_EOF;
    uint8_t* output = static_cast<uint8_t*>(out);
    size_t used = 8;
    // Example: with the default limit, a call starting at 64 looks at indexes 64 to 65599 at most.
    const size_t scanEnd = std::min(m_entries.size(), index + m_enumScanLimit);
    for (; index < scanEnd; ++index) {
        const Entry& entry = m_entries[index];
        // Entries added before the journal carry USN 0, so only a LowUsn of 0 lists them.
        if (!entry.live || entry.usn < lowUsn || entry.usn > highUsn)
            continue;
        const size_t length = UsnRecordLength(entry.name.size());
        // Stops at the first record that does not fit; the index returned is that entry's, so the
        // next call starts with it.
        if (used + length > outSize)
            break;
        const UsnRecordFields fields = {MakeReference(index, entry.sequence),
                                        entry.parentRef,
                                        entry.usn,
                                        entry.timeStamp,
                                        0,
                                        entry.attributes,
                                        &entry.name};
        used += WriteUsnRecord(output + used, fields);
    }
    // With nothing written, a scan that reached the end means EOF, and a first record too big is
    // an error. A scan limit used up on non-matching entries still succeeds, with only the header.
    if (used == 8) {
        if (index >= m_entries.size())
            return ERROR_HANDLE_EOF;
        if (index < scanEnd)  // the first record did not fit
            return ERROR_INSUFFICIENT_BUFFER;
    }
    // The header is the bare index without sequence bits; the next call masks those off anyway.
    WriteField<uint64_t>(output, 0, static_cast<uint64_t>(index));
    *returned = static_cast<DWORD>(used);
    return ERROR_SUCCESS;
}

// READ_USN_JOURNAL_DATA (version 0), 40 bytes: StartUsn, ReasonMask (4), ReturnOnlyOnClose
// (4), Timeout (seconds; 0 = none), BytesToWaitFor, UsnJournalID.
// Output: the USN at which the next read starts, then whole records.
DWORD CEmulatedVolume::ReadUsnJournal(const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)
{
    if (const DWORD error = CheckRecordControlSizes(in, inSize, 40, out, outSize))
        return error;
    const uint8_t* request = static_cast<const uint8_t*>(in);
    const int64_t requestedStart = ReadField<int64_t>(request, 0);
    const uint32_t reasonMask = ReadField<uint32_t>(request, 8);
    const bool onlyOnClose = ReadField<uint32_t>(request, 12) != 0;
    const uint64_t timeoutSeconds = ReadField<uint64_t>(request, 16);
    const uint64_t bytesToWaitFor = ReadField<uint64_t>(request, 24);
    const uint64_t journalId = ReadField<uint64_t>(request, 32);
    // Unused when timeoutSeconds is 0, which means waiting without limit.
    const ULONGLONG deadline = GetTickCount64() + timeoutSeconds * 1000;

    int64_t start;
    bool waited = false;
    for (;;) {
        if (m_dismounted)
            return ERROR_NOT_READY;
        if (!m_journalActive)
            return waited ? ERROR_JOURNAL_DELETE_IN_PROGRESS : ERROR_JOURNAL_NOT_ACTIVE;
        // A journal re-created since the caller queried it has a new identifier, and the read is
        // refused.
        if (journalId != m_journal.usnJournalId)
            return ERROR_INVALID_PARAMETER;
        // StartUsn 0 asks for the journal from its first record.
        start = requestedStart == 0 ? m_journal.firstUsn : requestedStart;
        if (start < m_journal.firstUsn)
            return ERROR_JOURNAL_ENTRY_DELETED;
        // With BytesToWaitFor 1 and start at nextUsn, the read waits for the next record of any
        // size; 0 returns at once.
        if (bytesToWaitFor == 0 || m_journal.nextUsn - start >= static_cast<int64_t>(bytesToWaitFor))
            break;
        DWORD waitMs = INFINITE;
        if (timeoutSeconds != 0) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline)
                break;
            // Capped below INFINITE, which would wait forever.
            waitMs = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1));
        }
        ++m_blockedReads;
        // Releases m_lock while asleep, so writers can append. On waking, every condition is
        // checked again, including a purge that moved firstUsn past start.
        SleepConditionVariableCS(&m_journalChanged, &m_lock, waitMs);
        --m_blockedReads;
        waited = true;
    }

    uint8_t* output = static_cast<uint8_t*>(out);
    size_t used = 8;
    // Records dropped by the filters still advance nextRead, so the next read does not see them
    // again.
    int64_t nextRead = start;
    // A start inside a record skips ahead to the next record boundary.
    size_t record = FirstRecordAtOrAfter(start);
    for (; record < m_recordUsns.size(); ++record) {
        const uint8_t* bytes = &m_journalBytes[static_cast<size_t>(m_recordUsns[record] - m_journal.firstUsn)];
        const uint32_t length = ReadField<uint32_t>(bytes, 0);
        const uint32_t reason = ReadField<uint32_t>(bytes, kRecordReasonOffset);
        // A record is kept when any of its reason bits is in the mask and, with ReturnOnlyOnClose,
        // it also carries the close bit.
        if ((reason & reasonMask) && (!onlyOnClose || (reason & kReasonClose))) {
            if (used + length > outSize)
                break;
            memcpy(output + used, bytes, length);
            used += length;
        }
        nextRead = m_recordUsns[record] + length;
    }
    // Example: records at 1000 (72 bytes) and 1072 (80) with outSize 100. The first fills 80
    // bytes, the second does not fit, and the header says 1072. Had 8 + 72 not fit either, nothing
    // would be written and the read would fail.
    if (record < m_recordUsns.size() && used == 8)
        return ERROR_INSUFFICIENT_BUFFER;
    // Once every record is visited, the next read starts at nextUsn or later. For example, a start
    // of 1100 inside the record at 1072, which ends at 1152, returns 1152.
    if (record == m_recordUsns.size())
        nextRead = std::max(nextRead, m_journal.nextUsn);
    WriteField<int64_t>(output, 0, nextRead);
    *returned = static_cast<DWORD>(used);
    return ERROR_SUCCESS;
}

// USN_JOURNAL_DATA (version 0), 56 bytes.
DWORD CEmulatedVolume::QueryUsnJournal(void* out, DWORD outSize, DWORD* returned)
{
    // An output smaller than the whole 56-byte structure fails, and nothing partial is written.
    if (!out || outSize < 56)
        return ERROR_INSUFFICIENT_BUFFER;
    if (!m_journalActive)
        return ERROR_JOURNAL_NOT_ACTIVE;
    uint8_t* output = static_cast<uint8_t*>(out);
    WriteField<uint64_t>(output, 0, m_journal.usnJournalId);
    WriteField<int64_t>(output, 8, m_journal.firstUsn);
    WriteField<int64_t>(output, 16, m_journal.nextUsn);
    WriteField<int64_t>(output, 24, m_journal.lowestValidUsn);
    WriteField<int64_t>(output, 32, m_journal.maxUsn);
    WriteField<uint64_t>(output, 40, m_journal.maximumSize);
    WriteField<uint64_t>(output, 48, m_journal.allocationDelta);
    *returned = 56;
    return ERROR_SUCCESS;
}

// CREATE_USN_JOURNAL_DATA, 16 bytes: MaximumSize, AllocationDelta.
DWORD CEmulatedVolume::CreateUsnJournal(const void* in, DWORD inSize)
{
    if (!in || inSize < 16)
        return ERROR_INVALID_PARAMETER;
    const uint8_t* request = static_cast<const uint8_t*>(in);
    // Zero sizes take the defaults, and an active journal is kept and reported as success.
    return CreateJournalLocked(ReadField<uint64_t>(request, 0), ReadField<uint64_t>(request, 8)) ? ERROR_SUCCESS
                                                                                                 : ERROR_NOT_READY;
}
