// The change-journal stand-in: puts emulated NTFS volumes behind the four kernel32 calls of
// VolumeDeviceApi, for platforms whose volumes have no change journal (under Wine every
// journal control fails with ERROR_NOT_SUPPORTED).
//
// While installed:
//  - GetVolumeInformationA("X:\\") reports "NTFS" for a letter with an attached volume, and
//    never "NTFS" for any other volume, so that only emulated volumes are indexed (Wine
//    would otherwise offer C: and Z:, the whole Linux root);
//  - CreateFileA("\\\\.\\X:") on an attached letter returns a handle of the stand-in;
//  - DeviceIoControl on such a handle is answered by the emulated volume (synchronously;
//    an OVERLAPPED is not used), and CloseHandle releases it;
//  - every other path and handle goes to kernel32.
// Without installing, the index talks to the real device, as on Windows.
#pragma once

class CEmulatedVolume;

void InstallJournalStandIn();
// Puts the real kernel32 calls back. Only while no volume is open through the stand-in.
void RemoveJournalStandIn();

// The volume must outlive every handle opened on it; detaching does not close handles.
bool AttachEmulatedVolume(char driveLetter, CEmulatedVolume* volume);
void DetachEmulatedVolume(char driveLetter);
