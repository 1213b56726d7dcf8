// Keeping a volume's index current from its change journal, one thread per volume.
#include <algorithm>
#include <vector>

#include "CriticalSectionLock.h"
#include "DebugTrace.h"
#include "UsnRecordReader.h"
#include "Volume.h"
#include "VolumeDeviceApi.h"

namespace {

constexpr DWORD kJournalBufferSize = 65536;

enum class JournalAction {
    AddOrUpdate,
    MarkDeleted,
    Ignore
};

JournalAction ActionFor(uint32_t reason)
{
    // NTFS reports a permanent delete as one record carrying the close bit as well
    // (0x80000200), so the delete bit counts whatever else is set. Creations and renames are
    // each reported once without the close bit and once more with it: only the first counts.
    if (reason & USN_REASON_FILE_DELETE)
        return JournalAction::MarkDeleted;
    switch (reason) {
    case USN_REASON_FILE_CREATE:
    case USN_REASON_RENAME_NEW_NAME:
        return JournalAction::AddOrUpdate;
    case USN_REASON_RENAME_OLD_NAME:
        return JournalAction::MarkDeleted;
    default:
        return JournalAction::Ignore;
    }
}

}  // namespace

DWORD WINAPI CVolume::WatchThreadProc(LPVOID volume)
{
    static_cast<CVolume*>(volume)->WatchJournal();
    return 0;
}

bool CVolume::WatchJournal()
{
    READ_USN_JOURNAL_DATA request = {};
    request.StartUsn = m_nextUsn;
    request.ReasonMask = 0xFFFFFFFF;
    request.ReturnOnlyOnClose = 0;
    // Timeout 0 with BytesToWaitFor 1: the read blocks until at least one record exists.
    request.Timeout = 0;
    request.BytesToWaitFor = 1;
    request.UsnJournalID = m_journalData.UsnJournalID;

    const VolumeDeviceApi& api = GetVolumeDeviceApi();
    std::vector<BYTE> output(kJournalBufferSize);
    // A fresh enumeration starts at the journal's end; a source that fails there at once
    // again would otherwise be enumerated over and over.
    bool readSinceEnumeration = true;
    for (;;) {
        DWORD returned = 0;
        if (!api.DeviceIoControl(m_volume, FSCTL_READ_USN_JOURNAL, &request, sizeof(request), output.data(),
                                 kJournalBufferSize, &returned, nullptr)) {
            if (m_stop || !readSinceEnumeration || !JournalWasReplaced(GetLastError()))
                return false;
            // The records between the index and the journal are lost: only a new enumeration
            // can bring the index up to date, and then the watcher goes on from its end.
            DebugTrace("lumoro Reindex Disk %c\n", m_driveLetter);
            if (!EnumerateAfresh())
                return false;
            CCriticalSectionLock lock(m_lock);
            request.StartUsn = m_nextUsn;
            request.UsnJournalID = m_journalData.UsnJournalID;
            readSinceEnumeration = false;
            continue;
        }
        if (m_stop)
            return false;
        readSinceEnumeration = true;
        const DWORD size = std::min(returned, kJournalBufferSize);
        // An output without its header cannot say where the next read starts; reading the
        // same USN again would spin on a broken source.
        if (size < UsnRecordReader::kHeaderSize)
            return false;
        if (!ApplyJournalBatch(output.data(), size))
            return false;
        request.StartUsn = static_cast<USN>(UsnRecordReader(output.data(), size).NextStart());
    }
}

bool CVolume::JournalWasReplaced(DWORD readError) const
{
    // Purged past the index: the journal is the same but its start has moved beyond us.
    if (readError == ERROR_JOURNAL_ENTRY_DELETED)
        return true;
    // Deleted and created again: the read fails for the old identifier, whatever the error.
    USN_JOURNAL_DATA live;
    return QueryJournal(&live) && live.UsnJournalID != m_journalData.UsnJournalID;
}

bool CVolume::ApplyJournalBatch(const BYTE* output, DWORD returned)
{
    CCriticalSectionLock lock(m_lock);
    UsnRecordReader reader(output, returned);
    bool addedOrMoved = false;
    bool stopped = false;
    UsnRecordView record;
    while (reader.Next(&record)) {
        if (m_stop) {
            stopped = true;
            break;
        }
        switch (ActionFor(record.reason)) {
        case JournalAction::AddOrUpdate:
            AddOrUpdate(record.fileReference, record.parentReference, UsnNameToUtf8(record));
            addedOrMoved = true;
            break;
        case JournalAction::MarkDeleted:
            MarkDeleted(record.fileReference);
            break;
        case JournalAction::Ignore:
            break;
        }
    }
    if (!stopped && reader.HasHeader())
        m_nextUsn = static_cast<int64_t>(reader.NextStart());
    // Sorted even when stopping midway: a reader of the index must never meet a lasting
    // unsorted tail.
    if (addedOrMoved)
        SortRecords();
    return !stopped;
}
