// Open, BuildIndex and WatchJournal against a scripted device that records what the index
// asks of it: the exact requests matter as much as the parsing of the answers. The device
// callbacks only CHECK: an exception must not unwind through the watcher thread's frames.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScratchDirectory.h"
#include "UsnBytes.h"
#include "Volume.h"
#include "VolumeDeviceApi.h"

namespace {

constexpr uint64_t kRoot = kRootFileReference;
// An arbitrary value that no real open returns. ScriptedCreateFile hands it out, and every device
// call checks that it is passed back.
HANDLE const kDeviceHandle = reinterpret_cast<HANDLE>(0x4242);

// Fields above the lists are set by a test to script the answers. The request lists and closed
// record what the index asked for.
struct ScriptedDevice
{
    std::string fileSystem = "NTFS";
    std::string openedPath;
    std::string rootPath;
    DWORD access = 0, share = 0, creation = 0, attributes = 0;
    bool createJournalFails = false;
    USN_JOURNAL_DATA journal = {};
    std::vector<std::vector<BYTE>> enumOutputs;  // answered in turn, then the call fails
    std::vector<std::vector<BYTE>> readOutputs;  // answered in turn, then the volume is gone
    std::vector<MFT_ENUM_DATA> enumRequests;
    std::vector<READ_USN_JOURNAL_DATA> readRequests;
    int closed = 0;
};
// A global because the seam takes plain WINAPI function pointers with no context argument. It is
// set only while a ScriptedDeviceInstalled is alive.
ScriptedDevice* g_device = nullptr;

BOOL WINAPI ScriptedGetVolumeInformation(LPCSTR root, LPSTR, DWORD, LPDWORD, LPDWORD, LPDWORD, LPSTR fileSystem,
                                         DWORD fileSystemSize)
{
    g_device->rootPath = root;
    // An empty file system name makes the call fail, which covers the "" case of IsNtfsDrive.
    if (g_device->fileSystem.empty())
        return FALSE;
    // lstrcpynA truncates to fileSystemSize, counting the terminating NUL.
    lstrcpynA(fileSystem, g_device->fileSystem.c_str(), static_cast<int>(fileSystemSize));
    return TRUE;
}

HANDLE WINAPI ScriptedCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD creation,
                                 DWORD attributes, HANDLE)
{
    g_device->openedPath = path;
    g_device->access = access;
    g_device->share = share;
    g_device->creation = creation;
    g_device->attributes = attributes;
    return kDeviceHandle;
}

// answered is the 1-based count of requests including this one, so the requests take the scripted
// outputs in turn.
BOOL Answer(std::vector<std::vector<BYTE>>& outputs, size_t answered, LPVOID out, DWORD outSize, LPDWORD returned)
{
    // A request beyond the script returns FALSE, which ends an enumeration.
    if (answered > outputs.size())
        return FALSE;
    const std::vector<BYTE>& output = outputs[answered - 1];
    // An output larger than the caller's buffer fails instead of writing past it.
    if (output.size() > outSize)
        return FALSE;
    memcpy(out, output.data(), output.size());
    *returned = static_cast<DWORD>(output.size());
    return TRUE;
}

BOOL WINAPI ScriptedDeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                                    LPDWORD returned, LPOVERLAPPED)
{
    CHECK(device == kDeviceHandle);
    switch (code) {
    case FSCTL_CREATE_USN_JOURNAL:
        // The fixed sizes pin the exact request and reply structures the index passes, so a
        // different structure layout fails here.
        CHECK(inSize == 16);
        return !g_device->createJournalFails;
    case FSCTL_QUERY_USN_JOURNAL:
        CHECK(outSize == 56);
        memcpy(out, &g_device->journal, sizeof(g_device->journal));
        *returned = sizeof(g_device->journal);
        return TRUE;
    case FSCTL_ENUM_USN_DATA:
        CHECK(inSize == 24);
        CHECK(outSize == 65536);
        // The request is recorded before it is answered, so the list size already counts this call
        // when Answer uses it.
        g_device->enumRequests.push_back(*static_cast<MFT_ENUM_DATA*>(in));
        return Answer(g_device->enumOutputs, g_device->enumRequests.size(), out, outSize, returned);
    case FSCTL_READ_USN_JOURNAL:
        CHECK(inSize == 40);
        g_device->readRequests.push_back(*static_cast<READ_USN_JOURNAL_DATA*>(in));
        // After the scripted batches the volume is gone, which ends a watcher.
        if (g_device->readRequests.size() > g_device->readOutputs.size()) {
            SetLastError(ERROR_NOT_READY);
            return FALSE;
        }
        return Answer(g_device->readOutputs, g_device->readRequests.size(), out, outSize, returned);
    }
    return FALSE;
}

BOOL WINAPI ScriptedCloseHandle(HANDLE)
{
    ++g_device->closed;
    return TRUE;
}

// Puts the scripted device behind the seam for one test.
struct ScriptedDeviceInstalled
{
    ScriptedDevice device;
    ScriptedDeviceInstalled()
    {
        g_device = &device;
        // The first argument is the journal ID that every read request must carry, as the
        // WatchJournal test checks.
        device.journal = JournalData(0xABCDEF, 0, 100000);
        SetVolumeDeviceApi(VolumeDeviceApi{ScriptedGetVolumeInformation, ScriptedCreateFile, ScriptedDeviceIoControl,
                                           ScriptedCloseHandle});
    }
    ~ScriptedDeviceInstalled()
    {
        // Restores the real device functions so that later tests do not reach this device.
        ResetVolumeDeviceApi();
        g_device = nullptr;
    }
};

std::string PathOf(const CVolume& volume, uint64_t reference)
{
    const ptrdiff_t index = volume.FindRecord(reference);
    // Returns "(missing)" rather than REQUIREing, so a lost record shows up in the CHECK's
    // message.
    return index < 0 ? std::string("(missing)") : volume.BuildFullPath(static_cast<size_t>(index));
}

}  // namespace

TEST_CASE("IsNtfsDrive asks the drive's root and wants exactly NTFS")
{
    ScriptedDeviceInstalled scripted;
    const struct
    {
        const char* fileSystem;
        bool ntfs;
    } cases[] = {{"NTFS", true}, {"ntfs", false}, {"NTFS ", false}, {"FAT32", false}, {"", false}};
    for (const auto& c : cases) {
        CAPTURE(c.fileSystem);
        scripted.device.fileSystem = c.fileSystem;
        CHECK(IsNtfsDrive('D') == c.ntfs);
        // The drive root is asked for with a trailing backslash.
        CHECK(scripted.device.rootPath == "D:\\");
    }
}

TEST_CASE("Open enumerates the journal, sorts, saves the cache, and reuses it next time")
{
    ScratchDirectory scratch;
    ScriptedDeviceInstalled scripted;
    ScriptedDevice& device = scripted.device;
    UsnBytes first(0x300);
    // The constructor argument is the reference the next request starts from, as the expected
    // starts 0, 0x300, 0x400 and 0x500 show. The last Record argument is the entry's USN.
    first.Record(0x200, 0x100, L"notepad.exe", 0, 700).Record(0x100, kRoot, L"Windows", 0, 900);
    // An output holding only a header carries no records but still moves the start on to 0x400.
    UsnBytes headerOnly(0x400);
    UsnBytes last(0x500);
    // 255 characters of three UTF-8 bytes each give a 765-byte name, which with "D:\\" is the 768
    // checked below.
    last.Record(0x450, kRoot, std::wstring(255, L'\u6587'), 0, 800);
    // The fourth request runs past the script and fails, which ends the enumeration after three
    // answered calls.
    device.enumOutputs = {first.Bytes(), headerOnly.Bytes(), last.Bytes()};

    CVolume volume('D');
    REQUIRE(volume.Open(nullptr));
    CHECK(device.openedPath == "\\\\.\\D:");
    CHECK(device.access == (GENERIC_READ | GENERIC_WRITE));
    CHECK(device.share == (FILE_SHARE_READ | FILE_SHARE_WRITE));
    CHECK(device.creation == OPEN_EXISTING);
    CHECK(device.attributes == FILE_ATTRIBUTE_READONLY);

    REQUIRE(device.enumRequests.size() == 4);
    const uint64_t starts[] = {0, 0x300, 0x400, 0x500};
    for (size_t i = 0; i < 4; ++i) {
        CAPTURE(i);
        CHECK(device.enumRequests[i].StartFileReferenceNumber == starts[i]);
        CHECK(device.enumRequests[i].LowUsn == 0);
        CHECK(device.enumRequests[i].HighUsn == device.journal.MaxUsn);
    }
    const auto& records = volume.Records();
    // Three enumerated records plus the root, which the enumeration never returns.
    REQUIRE(records.size() == 4);
    CHECK(records[0].fileReference == 0x100);
    CHECK(records[3].fileReference == kRoot);
    CHECK(PathOf(volume, 0x200) == "D:\\Windows\\notepad.exe");
    CHECK(PathOf(volume, 0x450).size() == 3 + 765);
    // The journal's end as queried before the enumeration, not the newest entry's USN (900).
    CHECK(volume.NextUsn() == device.journal.NextUsn);
    CHECK(volume.RecordCount() == 4);
    CHECK_FALSE(volume.IsDirty());

    SUBCASE("a second volume on the same journal loads the cache without enumerating")
    {
        // Clearing the requests also restarts the script, because Answer indexes the outputs by
        // the request count.
        device.enumRequests.clear();
        CVolume again('D');
        REQUIRE(again.Open(nullptr));
        CHECK(device.enumRequests.empty());
        CHECK(again.NextUsn() == device.journal.NextUsn);
        CHECK(PathOf(again, 0x200) == "D:\\Windows\\notepad.exe");
    }
    SUBCASE("a new journal makes the cache useless")
    {
        device.enumRequests.clear();
        // A different journal ID forces a fresh enumeration, which is answered by the same script
        // from its start.
        device.journal.UsnJournalID = 0x999;
        CVolume again('D');
        REQUIRE(again.Open(nullptr));
        CHECK(device.enumRequests.size() == 4);
        CHECK(again.Records().size() == 4);
    }
}

TEST_CASE("an enumeration output shorter than its header ends the enumeration")
{
    ScratchDirectory scratch;
    ScriptedDeviceInstalled scripted;
    // A 5-byte output is shorter than a header. The second output is never asked for, and only the
    // root record remains.
    scripted.device.enumOutputs = {std::vector<BYTE>(5, 0), UsnBytes(1).Record(0x10, kRoot, L"never").Bytes()};
    CVolume volume('D');
    REQUIRE(volume.Open(nullptr));
    CHECK(scripted.device.enumRequests.size() == 1);
    CHECK(volume.Records().size() == 1);
}

TEST_CASE("Open fails when the journal cannot be created")
{
    ScratchDirectory scratch;
    ScriptedDeviceInstalled scripted;
    scripted.device.createJournalFails = true;
    CVolume volume('D');
    CHECK_FALSE(volume.Open(nullptr));
    // A failed journal creation stops Open before any enumeration.
    CHECK(scripted.device.enumRequests.empty());
}

TEST_CASE("WatchJournal reads from the next USN on and applies each batch until the volume is gone")
{
    ScratchDirectory scratch;
    ScriptedDeviceInstalled scripted;
    ScriptedDevice& device = scripted.device;
    device.enumOutputs = {UsnBytes(0x300).Record(0x100, kRoot, L"Windows", 0, 500).Bytes()};
    // The watcher starts reading from the next USN that Open recorded from this query.
    device.journal.NextUsn = 1000;
    CVolume volume('D');
    REQUIRE(volume.Open(nullptr));

    // The constructor argument here is the next USN the batch reports. The empty middle batch
    // still reports 1300.
    UsnBytes created(1200);
    created.Record(0x150, 0x100, L"new.txt", USN_REASON_FILE_CREATE, 1000);
    UsnBytes renamed(1300);
    renamed.Record(0x150, 0x100, L"new.txt", USN_REASON_RENAME_OLD_NAME, 1200)
        .Record(0x150, kRoot, L"moved.txt", USN_REASON_RENAME_NEW_NAME, 1250);
    device.readOutputs = {created.Bytes(), UsnBytes(1300).Bytes(), renamed.Bytes()};

    // WatchThreadProc returns once the read after the three scripted batches fails with
    // ERROR_NOT_READY.
    HANDLE thread = CreateThread(nullptr, 0, CVolume::WatchThreadProc, &volume, 0, nullptr);
    REQUIRE(thread);
    // The 30-second wait guards against a watcher that never ends.
    REQUIRE(WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0);
    CloseHandle(thread);

    REQUIRE(device.readRequests.size() == 4);
    // Each read starts at the previous batch's next USN: 1000, then 1200 and 1300, and 1300 again
    // after the rename batch, whose header also says 1300.
    const int64_t starts[] = {1000, 1200, 1300, 1300};
    for (size_t i = 0; i < 4; ++i) {
        CAPTURE(i);
        const READ_USN_JOURNAL_DATA& request = device.readRequests[i];
        CHECK(request.StartUsn == starts[i]);
        // Every reason is asked for, and the read returns at once instead of waiting for a close
        // or a timeout.
        CHECK(request.ReasonMask == 0xFFFFFFFF);
        CHECK(request.ReturnOnlyOnClose == 0);
        CHECK(request.Timeout == 0);
        CHECK(request.BytesToWaitFor == 1);
        CHECK(request.UsnJournalID == 0xABCDEF);
    }
    // The new-name record moves 0x150 under the root and renames it.
    CHECK(PathOf(volume, 0x150) == "D:\\moved.txt");
    CHECK(volume.NextUsn() == 1300);
    // Applying journal changes marks the index dirty, unlike the fresh load checked in the Open
    // test.
    CHECK(volume.IsDirty());
}
