// The entry of "lumoro": the skin from the program's resources, the main window, and the
// message loop until the window closes.
#include <windows.h>
#include <objbase.h>

#include "JournalMirrorSetting.h"
#include "MainWnd.h"
#include "PaintManagerUI.h"
#include "ResourceManager.h"
#include "StartFailure.h"

using namespace SkinUI;

namespace {

const int kSkinZipResource = 110;

void LoadSkin()
{
    CPaintManagerUI::SetSkinSourceKind(SKIN_SOURCE_ZIP_RESOURCE);
    HINSTANCE module = CPaintManagerUI::GetResourceModule();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kSkinZipResource), L"ZIPRES");
    if (resource == NULL)
        return;  // building "skin.xml" then fails with the framework's message
    HGLOBAL loaded = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    if (loaded == NULL || size == 0)
        return;
    // A loaded resource stays mapped with the module for the whole run.
    CPaintManagerUI::OpenSkinZipFromMemory(LockResource(loaded), size, L"");
    CResourceManager::GetInstance().LoadIndex(L"res.xml");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    if (FAILED(CoInitialize(NULL)))
        return 0;
    CPaintManagerUI::SetModuleInstance(instance);
    LoadSkin();
    // Where volumes have no change journal (a test machine), mirrored folders stand in for
    // them when the environment asks for it; otherwise the real volumes are indexed.
    InstallJournalStandInFromEnvironment();

    const int failure = StartMainWindow(new CMainWnd);
    if (failure != 0) {
        StopJournalMirrors();
        CoUninitialize();
        return failure;
    }
    CPaintManagerUI::RunMessageLoop();
    StopJournalMirrors();
    CoUninitialize();
    return 0;
}
