/*
 * Keeps one process-wide set of settings that tells loaders where skin files come from: the module
 * handles, the skin folder, the source kind and an optional zip with its name, password and cache
 * flag. Every static setter and getter of CPaintManagerUI here reads or writes the single static
 * struct returned by Settings(). OpenSkinZipFile and OpenSkinZipFromMemory first close any zip
 * handle still held, then take the new settings. A loader then calls OpenSkinZipForLoad, which
 * hands back the held handle for a cached zip or opens the file afresh. CloseSkinZip goes back to
 * plain files.
 */
#include "PaintManagerUI.h"

#include "WideToAnsi.h"

namespace SkinUI {

namespace {

// The zip name stored for an in-memory zip. OpenSkinZipFromMemory compares against it, so a second
// memory block is not taken until CloseSkinZip clears the name.
const wchar_t kMemoryZipName[] = L"membuffer";

struct SkinSourceSettings
{
    HINSTANCE moduleInstance;
    HINSTANCE resourceModule;
    CUIString skinFolder;
    SkinSourceKind kind;
    CUIString zipName;
    CUIString zipPassword;
    bool zipCached;
    // Non-null only while a cached file zip or a memory zip is held. An uncached zip never stores
    // its handle here.
    HZIP zipHandle;
};

// Built on first use, so loaders that run during static initialisation see it too.
SkinSourceSettings& Settings()
{
    static SkinSourceSettings settings = {NULL,        NULL,        CUIString(), SKIN_SOURCE_FOLDER,
                                          CUIString(), CUIString(), false,       NULL};
    return settings;
}

void CloseHeldZip(SkinSourceSettings& settings)
{
    if (settings.zipHandle != NULL) {
        CloseZip(settings.zipHandle);
        settings.zipHandle = NULL;
    }
}

HZIP OpenZipWithPassword(const void* source, DWORD size, int kind, const wchar_t* password)
{
    // A null or empty password passes null to OpenZip. The ANSI copy is deleted as soon as OpenZip
    // returns.
    char* ansiPassword = password != NULL && password[0] != L'\0' ? WideToAnsi(password) : NULL;
    HZIP zip = OpenZip(source, size, kind, ansiPassword);
    delete[] ansiPassword;
    return zip;
}

// The zip file named in the settings, in the skin folder, opened with their password.
HZIP OpenSkinZipFileNow(const SkinSourceSettings& settings)
{
    const CUIString path = settings.skinFolder + settings.zipName;
    // For a file-name source the size argument is 0.
    return OpenZipWithPassword(path.GetData(), 0, ZIP_SOURCE_FILE_NAME, settings.zipPassword);
}

}  // namespace

void CPaintManagerUI::SetModuleInstance(HINSTANCE instance)
{
    Settings().moduleInstance = instance;
}

HINSTANCE CPaintManagerUI::GetModuleInstance()
{
    return Settings().moduleInstance;
}

void CPaintManagerUI::SetResourceModule(HINSTANCE module)
{
    Settings().resourceModule = module;
}

HINSTANCE CPaintManagerUI::GetResourceModule()
{
    const SkinSourceSettings& settings = Settings();
    // Falls back to the module instance when no resource module was set.
    return settings.resourceModule != NULL ? settings.resourceModule : settings.moduleInstance;
}

CUIString CPaintManagerUI::GetModuleFolder()
{
    if (Settings().moduleInstance == NULL)
        return CUIString();
    wchar_t path[MAX_PATH + 1] = {0};
    // At most MAX_PATH characters are written, and the buffer is one larger and zero-filled, so
    // the path stays terminated.
    GetModuleFileNameW(Settings().moduleInstance, path, MAX_PATH);
    CUIString folder(path);
    return folder.Left(folder.ReverseFind(L'\\') + 1);
}

void CPaintManagerUI::SetSkinFolder(const wchar_t* path)
{
    CUIString& folder = Settings().skinFolder;
    folder = path;
    const int length = folder.GetLength();
    // Adds a backslash unless the path already ends in '\' or '/': "skins" becomes "skins\",
    // "skins/" is kept, and an empty path stays empty.
    if (length > 0 && folder[length - 1] != L'\\' && folder[length - 1] != L'/')
        folder += L'\\';
}

const CUIString& CPaintManagerUI::GetSkinFolder()
{
    return Settings().skinFolder;
}

void CPaintManagerUI::SetSkinSourceKind(SkinSourceKind kind)
{
    Settings().kind = kind;
}

SkinSourceKind CPaintManagerUI::GetSkinSourceKind()
{
    return Settings().kind;
}

void CPaintManagerUI::OpenSkinZipFile(const wchar_t* zipName, bool cached, const wchar_t* password)
{
    SkinSourceSettings& settings = Settings();
    // A null name compares as empty. When both the name and the cache flag are unchanged the call
    // returns at once, so a new password alone is not applied.
    if (settings.zipName == (zipName ? zipName : L"") && settings.zipCached == cached)
        return;
    CloseHeldZip(settings);
    settings.zipName = zipName;
    settings.zipCached = cached;
    settings.zipPassword = password;
    // An uncached zip keeps no handle; each load opens the file through OpenSkinZipForLoad.
    if (cached && !settings.zipName.IsEmpty())
        settings.zipHandle = OpenSkinZipFileNow(settings);
}

void CPaintManagerUI::OpenSkinZipFromMemory(const void* data, DWORD size, const wchar_t* password)
{
    SkinSourceSettings& settings = Settings();
    // Returns early when a memory zip is already set, leaving the earlier block and password in
    // place.
    if (settings.zipName == kMemoryZipName)
        return;
    CloseHeldZip(settings);
    settings.zipName = kMemoryZipName;
    settings.zipCached = true;
    settings.zipPassword = password;
    // The result may be null when the zip cannot be opened. zipCached is still true, so loads then
    // receive that null handle.
    settings.zipHandle = OpenZipWithPassword(data, size, ZIP_SOURCE_MEMORY, settings.zipPassword);
}

void CPaintManagerUI::CloseSkinZip()
{
    SkinSourceSettings& settings = Settings();
    CloseHeldZip(settings);
    settings.zipName.Empty();
    settings.zipPassword.Empty();
    settings.zipCached = false;
}

HZIP CPaintManagerUI::OpenSkinZipForLoad(bool* openedHere)
{
    SkinSourceSettings& settings = Settings();
    *openedHere = !settings.zipCached;
    return settings.zipCached ? settings.zipHandle : OpenSkinZipFileNow(settings);
}

const CUIString& CPaintManagerUI::GetSkinZipName()
{
    return Settings().zipName;
}

const CUIString& CPaintManagerUI::GetSkinZipPassword()
{
    return Settings().zipPassword;
}

bool CPaintManagerUI::IsSkinZipCached()
{
    return Settings().zipCached;
}

HZIP CPaintManagerUI::GetSkinZipHandle()
{
    return Settings().zipHandle;
}

}  // namespace SkinUI
