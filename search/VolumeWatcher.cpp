// Keeping a volume's index current from its change journal, one thread per volume.
#include <algorithm>
#include <vector>

#include "CriticalSectionLock.h"
#include "DebugTrace.h"
#include "RetryDelay.h"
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

// Errors after which the handle no longer reaches a volume: dismounted, removed, or locked
// away for good. Nothing read through it will succeed again.
bool IsVolumeGoneError(DWORD error)
{
    switch (error) {
    case ERROR_NOT_READY:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_INVALID_HANDLE:
    case ERROR_FILE_INVALID:
        return true;
    default:
        return false;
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
    // again must not be enumerated over and over, so recoveries that follow one another
    // without a successful read wait longer each time. Time spent blocked in the read counts
    // towards that wait: a quiet volume whose journal is re-created now and then is followed
    // at once every time.
    CRetryDelay recoveryDelay(m_watcherDelays.firstRetryMs, m_watcherDelays.longestRetryMs);
    CRetryDelay retryDelay(m_watcherDelays.firstRetryMs, m_watcherDelays.longestRetryMs);
    bool readSinceRecovery = true;
    DWORD lastRecoveryTicks = 0;
    for (;;) {
        DWORD returned = 0;
        if (!api.DeviceIoControl(m_volume, FSCTL_READ_USN_JOURNAL, &request, sizeof(request), output.data(),
                                 kJournalBufferSize, &returned, nullptr)) {
            const DWORD error = GetLastError();
            if (m_stop)
                return false;
            switch (DiagnoseReadFailure(error)) {
            case ReadFailure::VolumeGone:
                return false;
            case ReadFailure::NoJournal:
                if (!PauseWatcher(m_watcherDelays.journalRecheckMs))
                    return false;
                continue;
            case ReadFailure::Other:
                if (!PauseWatcher(retryDelay.Next()))
                    return false;
                continue;
            case ReadFailure::JournalReplaced:
                break;
            }
            if (!readSinceRecovery) {
                const DWORD delay = recoveryDelay.Next();
                const DWORD waited = GetTickCount() - lastRecoveryTicks;
                if (waited < delay && !PauseWatcher(delay - waited))
                    return false;
            }
            // The records between the index and the journal are lost: only a new enumeration
            // can bring the index up to date, and then the watcher goes on from its end. One
            // that fails is diagnosed again at the next read.
            DebugTrace("lumoro Reindex Disk %c\n", m_driveLetter);
            readSinceRecovery = false;
            lastRecoveryTicks = GetTickCount();
            if (EnumerateAfresh()) {
                CCriticalSectionLock lock(m_lock);
                request.StartUsn = m_nextUsn;
                request.UsnJournalID = m_journalData.UsnJournalID;
            }
            continue;
        }
        if (m_stop)
            return false;
        const DWORD size = std::min(returned, kJournalBufferSize);
        // An output without its header cannot say where the next read starts: the same USN
        // is read again, after a pause, so a broken source is not spun on.
        if (size < UsnRecordReader::kHeaderSize) {
            if (!PauseWatcher(retryDelay.Next()))
                return false;
            continue;
        }
        readSinceRecovery = true;
        recoveryDelay.Reset();
        retryDelay.Reset();
        if (!ApplyJournalBatch(output.data(), size))
            return false;
        request.StartUsn = static_cast<USN>(UsnRecordReader(output.data(), size).NextStart());
    }
}

CVolume::ReadFailure CVolume::DiagnoseReadFailure(DWORD readError) const
{
    if (IsVolumeGoneError(readError))
        return ReadFailure::VolumeGone;
    USN_JOURNAL_DATA live;
    if (!QueryJournal(&live)) {
        const DWORD queryError = GetLastError();
        if (queryError == ERROR_JOURNAL_NOT_ACTIVE || queryError == ERROR_JOURNAL_DELETE_IN_PROGRESS)
            return ReadFailure::NoJournal;
        return IsVolumeGoneError(queryError) ? ReadFailure::VolumeGone : ReadFailure::Other;
    }
    // Deleted and created again: the read fails for the old identifier, whatever the error.
    if (live.UsnJournalID != m_journalData.UsnJournalID)
        return ReadFailure::JournalReplaced;
    // Purged past the index: the journal is the same but its start has moved beyond us.
    return readError == ERROR_JOURNAL_ENTRY_DELETED ? ReadFailure::JournalReplaced : ReadFailure::Other;
}

bool CVolume::PauseWatcher(DWORD delayMs)
{
    if (m_stop)
        return false;
    if (m_stopEvent)
        WaitForSingleObject(m_stopEvent, delayMs);
    else
        Sleep(delayMs);
    return !m_stop;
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
