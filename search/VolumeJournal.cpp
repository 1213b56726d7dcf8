// Opening a volume's device and change journal, and building the index by enumerating the
// master file table through the journal interface.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "CriticalSectionLock.h"
#include "DebugTrace.h"
#include "UsnRecordReader.h"
#include "Volume.h"
#include "VolumeDeviceApi.h"

namespace {

// One call returns as many whole records as fit; 64 KiB keeps the number of calls low
// (a few thousand for a million files) without a large buffer per volume.
constexpr DWORD kEnumBufferSize = 65536;

}  // namespace

bool IsNtfsDrive(char driveLetter)
{
    const char rootPath[] = {driveLetter, ':', '\\', '\0'};
    char volumeName[MAX_PATH + 1] = {};
    char fileSystemName[MAX_PATH + 1] = {};
    DWORD serialNumber = 0;
    DWORD maxComponentLength = 0;
    DWORD fileSystemFlags = 0;
    if (!GetVolumeDeviceApi().GetVolumeInformationA(rootPath, volumeName, MAX_PATH, &serialNumber, &maxComponentLength,
                                                    &fileSystemFlags, fileSystemName, MAX_PATH)) {
        return false;
    }
    return strcmp(fileSystemName, "NTFS") == 0;
}

bool CVolume::QueryJournal(USN_JOURNAL_DATA* journal) const
{
    DWORD returned = 0;
    *journal = USN_JOURNAL_DATA();
    return GetVolumeDeviceApi().DeviceIoControl(m_volume, FSCTL_QUERY_USN_JOURNAL, nullptr, 0, journal,
                                                sizeof(*journal), &returned, nullptr) != FALSE;
}

bool CVolume::Open(CancelSearchDelegate* owner)
{
    m_owner = owner;
    const VolumeDeviceApi& api = GetVolumeDeviceApi();
    const char devicePath[] = {'\\', '\\', '.', '\\', m_driveLetter, ':', '\0'};
    m_volume = api.CreateFileA(devicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_READONLY, nullptr);
    if (m_volume == INVALID_HANDLE_VALUE)
        return false;

    DWORD returned = 0;
    m_journalCreation = CREATE_USN_JOURNAL_DATA();
    if (!api.DeviceIoControl(m_volume, FSCTL_CREATE_USN_JOURNAL, &m_journalCreation, sizeof(m_journalCreation), nullptr,
                             0, &returned, nullptr)) {
        return false;
    }
    if (!QueryJournal(&m_journalData))
        return false;
    return BuildIndex();
}

bool CVolume::BuildIndex()
{
    // Either way the name owners are made here, on the indexing thread, so that the first
    // rare keyword typed does not wait for them.
    if (!LoadCache()) {
        Enumerate();
        SaveCache();
    }
    return true;
}

void CVolume::Enumerate()
{
    MFT_ENUM_DATA request = {};
    request.StartFileReferenceNumber = 0;
    request.LowUsn = m_nextUsn;
    request.HighUsn = m_journalData.MaxUsn;
    m_dirty = true;

    const char rootName[] = {m_driveLetter, ':', '\0'};
    AddRecord(kRootFileReference, 0, rootName);
    ++m_recordCount;

    const VolumeDeviceApi& api = GetVolumeDeviceApi();
    std::vector<BYTE> output(kEnumBufferSize);
    DWORD returned = 0;
    // The call fails once no entries are left: that is the normal end of the enumeration.
    while (api.DeviceIoControl(m_volume, FSCTL_ENUM_USN_DATA, &request, sizeof(request), output.data(), kEnumBufferSize,
                               &returned, nullptr)) {
        const DWORD size = std::min(returned, kEnumBufferSize);
        // Without its header the output does not say where to go on.
        if (size < UsnRecordReader::kHeaderSize)
            break;
        ApplyEnumerationBatch(output.data(), size);
        request.StartFileReferenceNumber = UsnRecordReader(output.data(), size).NextStart();
    }
    // The watcher goes on from the journal's end as queried before the enumeration, not from
    // the newest USN among the entries: that lies below the end whenever the newest records
    // are deletions, and the journal may be purged past it, so that the first read would fail.
    // Changes made during the enumeration lie at or after the end queried, and are replayed.
    m_nextUsn = m_journalData.NextUsn;

    DebugTrace("lumoro Sort Disk %c\n", m_driveLetter);
    SortRecords();
    // Doubling growth during the enumeration can leave up to half of both vectors unused.
    CompactStorage();
}

bool CVolume::EnumerateAfresh()
{
    // Built aside, so that searches go on over the old index until the new one is complete.
    // For that while both are held; when the new one does not fit beside the old, the old
    // one stays as it is.
    CVolume fresh(m_driveLetter);
    if (!QueryJournal(&fresh.m_journalData))
        return false;
    fresh.m_volume = m_volume;
    bool enumerated = true;
    try {
        fresh.Enumerate();
    } catch (const std::bad_alloc&) {
        enumerated = false;
    }
    fresh.m_volume = INVALID_HANDLE_VALUE;  // still ours to close
    if (!enumerated)
        return false;
    {
        CCriticalSectionLock lock(m_lock);
        m_journalData = fresh.m_journalData;
        m_records.swap(fresh.m_records);
        m_sortedCount = fresh.m_sortedCount;
        m_nameBuffer.swap(fresh.m_nameBuffer);
        m_recordCount = fresh.m_recordCount;
        m_nextUsn = fresh.m_nextUsn;
        m_folderTexts.Clear();
        // Made by the fresh index's sort, for the records that come with it.
        m_nameOwners = std::move(fresh.m_nameOwners);
        m_dirty = true;
    }
    SaveCache();
    return true;
}

void CVolume::ApplyEnumerationBatch(const BYTE* output, DWORD returned)
{
    UsnRecordReader reader(output, returned);
    UsnRecordView record;
    while (reader.Next(&record)) {
        AddRecord(record.fileReference, record.parentReference, UsnNameToUtf8(record));
        ++m_recordCount;
    }
}
