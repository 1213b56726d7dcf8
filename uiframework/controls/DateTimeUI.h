#pragma once

// A label that shows a date ("2024-03-05") and, while it has the focus, lays the system
// date picker over itself for editing; the picked date comes back as text.

#include <windows.h>

#include "LabelUI.h"

namespace SkinUI {

class CDateTimeWnd;

class CDateTimeUI : public CLabelUI
{
    friend class CDateTimeWnd;

public:
    CDateTimeUI();
    // Destroys a picker still open, after detaching it, so it never writes back here.
    ~CDateTimeUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    // An open picker moves with the field as it is placed.
    void SetPos(RECT rect, bool needInvalidate = true) override;

    const SYSTEMTIME& GetTime() const { return m_time; }
    // Stores the date and shows it.
    void SetTime(const SYSTEMTIME& time);
    HWND GetNativeWindow() const;

    // What UpdateText does with the text.
    enum UpdateMode {
        kKeepText = 0,
        kWriteDate = 1,
        kEmptyText = 2,
    };
    int GetUpdateMode() const { return m_updateMode; }
    void UpdateText();

protected:
    SYSTEMTIME m_time;
    int m_updateMode;
    CDateTimeWnd* m_window;
};

}  // namespace SkinUI
