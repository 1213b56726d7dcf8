#pragma once

#include <windows.h>

#include "UIString.h"
#include "ZipReader.h"

namespace SkinUI {

// Where every loader takes skin files from.
enum SkinSourceKind
{
    SKIN_SOURCE_FOLDER = 1,
    SKIN_SOURCE_ZIP_FILE = 2,
    SKIN_SOURCE_RESOURCE = 3,
    SKIN_SOURCE_ZIP_RESOURCE = 4,
};

// The per-window paint and message manager. This declaration holds its process-wide
// skin source settings, which the markup, image and font loaders read.
class CPaintManagerUI
{
public:
    static void SetModuleInstance(HINSTANCE instance);
    static HINSTANCE GetModuleInstance();
    // The module searched for resources; the module instance unless one is set here.
    static void SetResourceModule(HINSTANCE module);
    static HINSTANCE GetResourceModule();
    // The module file's folder with its trailing backslash; empty without an instance.
    static CUIString GetModuleFolder();

    static void SetSkinFolder(const wchar_t* path);
    static const CUIString& GetSkinFolder();
    static void SetSkinSourceKind(SkinSourceKind kind);
    static SkinSourceKind GetSkinSourceKind();

    // A zip file in the skin folder. A cached zip is opened now and stays open for every
    // load; an uncached one is opened and closed by each load. An empty name goes back
    // to plain files.
    static void OpenSkinZipFile(const wchar_t* zipName, bool cached, const wchar_t* password);
    // A zip image in memory (the program's zip resource); the block must outlive all loads.
    static void OpenSkinZipFromMemory(const void* data, DWORD size, const wchar_t* password);
    // Closes a held zip and goes back to plain files in the skin folder.
    static void CloseSkinZip();
    // The zip one load reads from: the held handle when the zip is cached, else the zip
    // file in the skin folder opened now with the password, which the caller closes
    // (CloseZip) when openedHere is set. Null when it cannot be opened.
    static HZIP OpenSkinZipForLoad(bool* openedHere);

    // Empty when skins are plain files; "membuffer" for a zip held in memory.
    static const CUIString& GetSkinZipName();
    static const CUIString& GetSkinZipPassword();
    static bool IsSkinZipCached();
    static HZIP GetSkinZipHandle();
};

} // namespace SkinUI
