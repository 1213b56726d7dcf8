#include "JournalStandIn.h"

#include <windows.h>

#include <cstring>
#include <map>

#include "CriticalSectionLock.h"
#include "EmulatedVolume.h"
#include "TextUtil.h"
#include "VolumeDeviceApi.h"

namespace {

const char kNtfsName[] = "NTFS";
// What a volume that is not emulated reports in place of "NTFS".
const char kOtherFileSystemName[] = "FAT32";

struct StandInState
{
    StandInState() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    CEmulatedVolume* volumes[26] = {};
    // Each stand-in handle is a real event handle, so that its value can never collide with
    // a kernel handle the process holds at the same time.
    std::map<HANDLE, CEmulatedVolume*> handles;
};

StandInState& State()
{
    static StandInState state;
    return state;
}

// A letter that FoldAscii turns into 'c' gives 2; anything outside 'a' to 'z' gives -1, which
// every caller treats as "no volume".
int LetterIndex(char letter)
{
    const char lower = FoldAscii(letter);
    return lower >= 'a' && lower <= 'z' ? lower - 'a' : -1;
}

CEmulatedVolume* AttachedVolume(char letter)
{
    const int index = LetterIndex(letter);
    CCriticalSectionLock lock(State().lock);
    return index < 0 ? nullptr : State().volumes[index];
}

// The attached volume of a root path "X:\", or null.
CEmulatedVolume* VolumeOfRootPath(LPCSTR path)
{
    // Only the exact three-character root matches: "M:\dir\" or "M:" go to kernel32.
    return path && strlen(path) == 3 && path[1] == ':' && path[2] == '\\' ? AttachedVolume(path[0]) : nullptr;
}

// The attached volume of a device path "\\.\X:", or null.
CEmulatedVolume* VolumeOfDevicePath(LPCSTR path)
{
    // The device path is six characters, so "\\.\M:" looks up the letter at position 4.
    return path && strlen(path) == 6 && strncmp(path, "\\\\.\\", 4) == 0 && path[5] == ':' ? AttachedVolume(path[4])
                                                                                           : nullptr;
}

CEmulatedVolume* VolumeOfHandle(HANDLE handle)
{
    CCriticalSectionLock lock(State().lock);
    const auto found = State().handles.find(handle);
    return found == State().handles.end() ? nullptr : found->second;
}

// A null buffer means the caller did not ask for the name and counts as success; the size must
// also hold the terminator, so "NTFS" needs 5.
bool CopyName(LPSTR buffer, DWORD size, const char* name)
{
    if (!buffer)
        return true;
    if (strlen(name) + 1 > size)
        return false;
    strcpy(buffer, name);
    return true;
}

BOOL WINAPI StandInGetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                                         LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                                         DWORD fileSystemNameSize)
{
    if (!VolumeOfRootPath(rootPath)) {
        if (!::GetVolumeInformationA(rootPath, volumeName, volumeNameSize, serialNumber, maxComponentLength,
                                     fileSystemFlags, fileSystemName, fileSystemNameSize))
            return FALSE;
        // A buffer of 5 holds "NTFS" but not "FAT32", which needs 6; the name is then emptied so
        // that "NTFS" is still never reported.
        if (fileSystemName && strcmp(fileSystemName, kNtfsName) == 0 &&
            !CopyName(fileSystemName, fileSystemNameSize, kOtherFileSystemName))
            fileSystemName[0] = '\0';
        return TRUE;
    }
    const char label[] = {'E', 'm', 'u', 'l', 'a', 't', 'e', 'd', ' ', rootPath[0], '\0'};
    if (!CopyName(volumeName, volumeNameSize, label) || !CopyName(fileSystemName, fileSystemNameSize, kNtfsName)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    // The letter's byte fills the low byte: 'M' (0x4D) gives 0x4C55004D, so each emulated letter
    // has its own serial.
    if (serialNumber)
        *serialNumber = 0x4C550000u | static_cast<unsigned char>(rootPath[0]);
    if (maxComponentLength)
        *maxComponentLength = 255;
    if (fileSystemFlags)
        *fileSystemFlags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK |
                           FILE_PERSISTENT_ACLS | FILE_NAMED_STREAMS | FILE_SUPPORTS_OBJECT_IDS |
                           FILE_SUPPORTS_REPARSE_POINTS | FILE_SUPPORTS_USN_JOURNAL;
    return TRUE;
}

HANDLE WINAPI StandInCreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                                 DWORD creation, DWORD flags, HANDLE templateFile)
{
    CEmulatedVolume* volume = VolumeOfDevicePath(fileName);
    if (!volume)
        return ::CreateFileA(fileName, access, shareMode, security, creation, flags, templateFile);
    // A dismounted volume refuses new handles with the same error its controls return.
    if (volume->IsDismounted()) {
        SetLastError(ERROR_NOT_READY);
        return INVALID_HANDLE_VALUE;
    }
    // The event is never signalled or waited on; only its value serves as the map key.
    HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!handle)
        return INVALID_HANDLE_VALUE;
    CCriticalSectionLock lock(State().lock);
    State().handles[handle] = volume;
    return handle;
}

BOOL WINAPI StandInDeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                                   LPDWORD returned, LPOVERLAPPED overlapped)
{
    // Handles missing from the map, including every handle kernel32 opened, go to the real call.
    CEmulatedVolume* volume = VolumeOfHandle(device);
    if (!volume)
        return ::DeviceIoControl(device, code, in, inSize, out, outSize, returned, overlapped);
    // Not under the state lock: a journal read may block until records arrive.
    return volume->DeviceControl(code, in, inSize, out, outSize, returned);
}

BOOL WINAPI StandInCloseHandle(HANDLE handle)
{
    {
        CCriticalSectionLock lock(State().lock);
        State().handles.erase(handle);
    }
    return ::CloseHandle(handle);
}

}  // namespace

void InstallJournalStandIn()
{
    VolumeDeviceApi api;
    api.GetVolumeInformationA = StandInGetVolumeInformationA;
    api.CreateFileA = StandInCreateFileA;
    api.DeviceIoControl = StandInDeviceIoControl;
    api.CloseHandle = StandInCloseHandle;
    SetVolumeDeviceApi(api);
}

void RemoveJournalStandIn()
{
    ResetVolumeDeviceApi();
}

bool AttachEmulatedVolume(char driveLetter, CEmulatedVolume* volume)
{
    const int index = LetterIndex(driveLetter);
    if (index < 0 || !volume)
        return false;
    CCriticalSectionLock lock(State().lock);
    // Attaching replaces any volume already on the letter; handles opened earlier keep their old
    // volume.
    State().volumes[index] = volume;
    return true;
}

void DetachEmulatedVolume(char driveLetter)
{
    const int index = LetterIndex(driveLetter);
    if (index < 0)
        return;
    CCriticalSectionLock lock(State().lock);
    // Later opens of this letter go to kernel32, while handles already open still reach the
    // detached volume.
    State().volumes[index] = nullptr;
}
