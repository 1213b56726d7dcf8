// Opening a volume's device and change journal, and building the index by enumerating the
// master file table through the journal interface.
#include <algorithm>
#include <cstring>
#include <vector>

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
    if (!GetVolumeDeviceApi().GetVolumeInformationA(rootPath, volumeName, MAX_PATH, &serialNumber,
                                                    &maxComponentLength, &fileSystemFlags, fileSystemName,
                                                    MAX_PATH)) {
        return false;
    }
    return strcmp(fileSystemName, "NTFS") == 0;
}

bool CVolume::Open(CancelSearchDelegate* owner)
{
    m_owner = owner;
    const VolumeDeviceApi& api = GetVolumeDeviceApi();
    const char devicePath[] = {'\\', '\\', '.', '\\', m_driveLetter, ':', '\0'};
    m_volume = api.CreateFileA(devicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_READONLY, nullptr);
    if (m_volume == INVALID_HANDLE_VALUE) return false;

    DWORD returned = 0;
    m_journalCreation = CREATE_USN_JOURNAL_DATA();
    if (!api.DeviceIoControl(m_volume, FSCTL_CREATE_USN_JOURNAL, &m_journalCreation, sizeof(m_journalCreation),
                             nullptr, 0, &returned, nullptr)) {
        return false;
    }
    m_journalData = USN_JOURNAL_DATA();
    if (!api.DeviceIoControl(m_volume, FSCTL_QUERY_USN_JOURNAL, nullptr, 0, &m_journalData, sizeof(m_journalData),
                             &returned, nullptr)) {
        return false;
    }
    return BuildIndex();
}

bool CVolume::BuildIndex()
{
    if (LoadCache()) return true;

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
    while (api.DeviceIoControl(m_volume, FSCTL_ENUM_USN_DATA, &request, sizeof(request), output.data(),
                               kEnumBufferSize, &returned, nullptr)) {
        const DWORD size = std::min(returned, kEnumBufferSize);
        // Without its header the output does not say where to go on.
        if (size < UsnRecordReader::kHeaderSize) break;
        ApplyEnumerationBatch(output.data(), size);
        request.StartFileReferenceNumber = UsnRecordReader(output.data(), size).NextStart();
    }

    DebugTrace("lumoro Sort Disk %c\n", m_driveLetter);
    SortRecords();
    // Doubling growth during the enumeration can leave up to half of both vectors unused.
    CompactStorage();
    SaveCache();
    return true;
}

void CVolume::ApplyEnumerationBatch(const BYTE* output, DWORD returned)
{
    UsnRecordReader reader(output, returned);
    UsnRecordView record;
    while (reader.Next(&record)) {
        AddRecord(record.fileReference, record.parentReference, UsnNameToUtf8(record));
        if (record.usn > m_nextUsn) m_nextUsn = record.usn;
        ++m_recordCount;
    }
}
