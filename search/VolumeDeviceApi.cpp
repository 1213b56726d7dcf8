/*
 * Holds the one table of volume calls in force: it starts as the real kernel32 functions,
 * SetVolumeDeviceApi overwrites it whole, and ResetVolumeDeviceApi restores them.
 */
#include "VolumeDeviceApi.h"

namespace {

VolumeDeviceApi RealKernelApi()
{
    VolumeDeviceApi api;
    api.GetVolumeInformationA = ::GetVolumeInformationA;
    api.CreateFileA = ::CreateFileA;
    api.DeviceIoControl = ::DeviceIoControl;
    api.CloseHandle = ::CloseHandle;
    return api;
}

VolumeDeviceApi g_volumeDeviceApi = RealKernelApi();

}  // namespace

const VolumeDeviceApi& GetVolumeDeviceApi()
{
    return g_volumeDeviceApi;
}

void SetVolumeDeviceApi(const VolumeDeviceApi& api)
{
    // Assigned in place, so references already returned by GetVolumeDeviceApi see the new
    // pointers.
    g_volumeDeviceApi = api;
}

void ResetVolumeDeviceApi()
{
    g_volumeDeviceApi = RealKernelApi();
}
