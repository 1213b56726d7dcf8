// The launcher's icon in the notification area: added for a window, removed again, and put
// back when the shell re-creates the notification area after a restart.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace SkinUI {

class CTrayIcon
{
public:
    enum {
        kDefaultCallbackMessage = WM_USER + 1
    };
    // The record size the shell is handed: the layout up to and including the balloon
    // fields, which every supported Windows accepts (mingw's full record is larger).
    enum {
        kRecordSize = 952
    };
    enum {
        kMaxTipLength = 127
    };

    // What the shell call goes through; tests put their own recorder in its place.
    typedef BOOL(WINAPI* ShellNotifyFunction)(DWORD message, PNOTIFYICONDATAW data);
    static ShellNotifyFunction SetShellNotifyFunction(ShellNotifyFunction function);

    CTrayIcon();
    ~CTrayIcon();

    void CreateTrayIcon(HWND window, UINT iconId, const wchar_t* tip = NULL, UINT callbackMessage = 0);
    void DeleteTrayIcon();

    bool IsAdded() const { return m_added != 0; }
    UINT GetCallbackMessage() const { return m_callbackMessage; }
    const NOTIFYICONDATAW& GetIconData() const { return m_iconData; }

    // The message the shell broadcasts to top-level windows when the notification area
    // is created anew (Explorer restarted); registered once per process.
    static UINT GetTaskbarCreatedMessage();
    // Puts every added icon of the window back into the new notification area when the
    // message is that broadcast. True when it was.
    static bool HandleTaskbarCreated(HWND window, UINT message);

private:
    CTrayIcon(const CTrayIcon&);
    CTrayIcon& operator=(const CTrayIcon&);

    void AddAgain();

    BOOL m_added;
    UINT m_callbackMessage;
    HICON m_icon;
    NOTIFYICONDATAW m_iconData;
    CTrayIcon* m_nextAdded;  // the process's chain of added icons
};

}  // namespace SkinUI
