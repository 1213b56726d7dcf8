// The four kernel32 calls through which the index reaches a volume and its change journal.
//
// CVolume and IsNtfsDrive call the platform only through this table, so that a machine
// without NTFS change journals can put its own journal source behind exactly the same
// calls. Every byte the calls return is parsed by CVolume alone, identically on both paths.
// The table holds the real kernel32 functions unless something installs another one before
// the first volume is opened.
#pragma once

#include <windows.h>

struct VolumeDeviceApi
{
    BOOL(WINAPI* GetVolumeInformationA)
    (LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber, LPDWORD maxComponentLength,
     LPDWORD fileSystemFlags, LPSTR fileSystemName, DWORD fileSystemNameSize);
    HANDLE(WINAPI* CreateFileA)
    (LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
     HANDLE templateFile);
    BOOL(WINAPI* DeviceIoControl)
    (HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned,
     LPOVERLAPPED overlapped);
    BOOL(WINAPI* CloseHandle)(HANDLE handle);
};

// The table in force. Install a replacement only while no volume is open.
const VolumeDeviceApi& GetVolumeDeviceApi();
void SetVolumeDeviceApi(const VolumeDeviceApi& api);
// Puts the real kernel32 functions back.
void ResetVolumeDeviceApi();
