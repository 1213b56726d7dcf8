// The entry of "shutdown": refuses to run unless the launcher started it, then shows the
// countdown window until the user or the launcher ends it.
#include <windows.h>
#include <objbase.h>

#include "CountdownSkin.h"
#include "LaunchToken.h"
#include "MainWnd.h"
#include "PaintManagerUI.h"
#include "RefusalBox.h"
#include "ShutdownMarker.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    if (!HasLaunchToken(commandLine)) {
        ShowRefusalBox(GetCommandLineW());
        return 0;
    }
    RedirectShutdownToMarkerFile();
    if (FAILED(CoInitialize(NULL)))
        return 0;
    SkinUI::CPaintManagerUI::SetModuleInstance(instance);
    LoadCountdownSkin();

    CMainWnd* window = new CMainWnd;
    if (window->CreateCountdownWindow() == NULL) {
        // No window left to end the loop below; the object is still ours.
        delete window;
        CoUninitialize();
        return 0;
    }
    // The window object may delete itself inside; it is not touched afterwards.
    window->RunModal();
    SkinUI::CPaintManagerUI::RunMessageLoop();
    CoUninitialize();
    return 0;
}
