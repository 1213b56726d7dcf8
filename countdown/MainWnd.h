#pragma once

// The countdown window: a small topmost tool window showing the minutes left, ticking once
// a second, hiding while the user is away, taking Up and Down to change the minutes, and
// answering two global hot keys (bring it up; cancel and quit). At zero it forces the
// computer off.

#include <windows.h>

#include "CountdownClock.h"
#include "WindowImplBase.h"

namespace SkinUI {
class CLabelUI;
}

class CMainWnd : public SkinUI::WindowImplBase
{
public:
    static const UINT_PTR kTickTimerId = 1001;
    static const int kShowHotKeyId = 1025;    // Ctrl+Shift+A
    static const int kCancelHotKeyId = 1026;  // Ctrl+Shift+X

    CMainWnd();
    ~CMainWnd() override;

    // The window itself: titled "pelko_shutdown", 220 x 180, a captioned pop-up (the skinned
    // base takes the caption off again), centred. Null when it cannot be made or ends before
    // this returns; the object is then still the caller's to delete.
    HWND CreateCountdownWindow();

    const wchar_t* GetWindowClassName() const override;
    void OnFinalMessage(HWND window) override;
    void InitWindow() override;
    void OnClick(SkinUI::NotifyMessage& message) override;
    SkinUI::CUIString GetSkinFile() override;
    LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void Notify(SkinUI::NotifyMessage& message) override;

    // One second of the countdown.
    void Tick();
    void AdjustMinutes(bool up);
    // Tries to force the computer off; when that does not happen the count goes on.
    void ForceShutdown();
    // Gives the hot keys back and ends the program, without a shutdown.
    void CancelCountdown();

    SkinUI::CLabelUI* GetMinutesLabel() const { return m_minutesLabel; }
    const CCountdownClock& GetClock() const { return m_clock; }

    SKINUI_DECLARE_MESSAGE_MAP()

private:
    void ShowMinutes(int minutes);
    void BringToFront();
    void UnregisterHotKeys();

    SkinUI::CLabelUI* m_minutesLabel;
    CCountdownClock m_clock;
    bool m_creating = false;
};
