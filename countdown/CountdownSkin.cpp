// Points the framework at the skin zip compiled into the program.
#include "CountdownSkin.h"

#include <windows.h>

#include "PaintManagerUI.h"
#include "ResourceManager.h"

using namespace SkinUI;

bool LoadCountdownSkin()
{
    CPaintManagerUI::SetSkinSourceKind(SKIN_SOURCE_ZIP_RESOURCE);
    HINSTANCE module = CPaintManagerUI::GetResourceModule();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kCountdownSkinResource), L"ZIPRES");
    if (resource == NULL)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    DWORD size = SizeofResource(module, resource);
    if (loaded == NULL || size == 0)
        return false;
    // A loaded resource stays mapped with the module, so the zip may be read from it for
    // as long as the program runs.
    CPaintManagerUI::OpenSkinZipFromMemory(LockResource(loaded), size, L"");
    CResourceManager::GetInstance().LoadIndex(L"res.xml");
    return true;
}
