// The entry of "shutdown": refuses to run unless the launcher started it, then shows the
// countdown window until the user or the launcher ends it.
#include <windows.h>
#include <objbase.h>

#include "CountdownSkin.h"
#include "LaunchToken.h"
#include "MainWnd.h"
#include "PaintManagerUI.h"
#include "ShutdownMarker.h"

namespace {

// "非法调用" in GBK: the narrow message box shows it through the system's code page.
const char kRefusedCaption[] = "\xB7\xC7\xB7\xA8\xB5\xF7\xD3\xC3";

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    if (!HasLaunchToken(commandLine)) {
        MessageBoxA(NULL, commandLine, kRefusedCaption, MB_OK);
        return 0;
    }
    RedirectShutdownToMarkerFile();
    if (FAILED(CoInitialize(NULL)))
        return 0;
    SkinUI::CPaintManagerUI::SetModuleInstance(instance);
    LoadCountdownSkin();

    CMainWnd* window = new CMainWnd;
    if (window->CreateCountdownWindow() == NULL) {
        // No window, no final message: nothing would ever end the loop below.
        delete window;
        CoUninitialize();
        return 0;
    }
    window->CenterWindow();
    // The window object may delete itself inside; it is not touched afterwards.
    window->RunModal();
    SkinUI::CPaintManagerUI::RunMessageLoop();
    CoUninitialize();
    return 0;
}
