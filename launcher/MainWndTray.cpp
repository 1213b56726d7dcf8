// The main window's parts reached without typing: the tray icon and its menu, the hot keys,
// the themes and the update offer.
#include "MainWnd.h"

#include <wchar.h>

#include "Autorun.h"
#include "CaptureLibrary.h"
#include "CountdownProcess.h"
#include "FileListContainerElementUI.h"
#include "LabelUI.h"
#include "LauncherSettings.h"
#include "ListUI.h"
#include "MenuRecords.h"
#include "MenuWnd.h"
#include "RichEditUI.h"
#include "ThemeSettings.h"
#include "UpdateOffer.h"

using namespace SkinUI;

namespace {

// The menu opens this far above the cursor, so it stands over the taskbar's icon.
const int kMenuLift = 150;

void SetBoxColors(CControlUI* box, const ThemeColors& colors)
{
    if (box == NULL)
        return;
    box->SetBkColor(colors[kThemeBackground]);
    box->SetBorderColor(colors[kThemeBorder]);
    box->RequestLayout();
}

void SetEditColors(CRichEditUI* edit, const ThemeColors& colors)
{
    if (edit == NULL)
        return;
    edit->SetBkColor(colors[kThemeBackground]);
    edit->SetTextColor(colors[kThemeEditText]);
    edit->SetTipValueColor(colors.colorText);
    edit->RequestLayout();
}

void SetLabelColor(CLabelUI* label, DWORD color)
{
    if (label == NULL)
        return;
    label->SetTextColor(color);
    label->RequestLayout();
}

}  // namespace

Autorun CMainWnd::LogOnStart() const
{
    return Autorun(m_services.autorun != nullptr ? *m_services.autorun : Autorun::DefaultPlaces());
}

CountdownProcess& CMainWnd::Countdown() const
{
    return m_services.countdown != nullptr ? *m_services.countdown : CountdownProcess::Instance();
}

void CMainWnd::ShowAndFocus()
{
    ::ShowWindow(m_hWnd, SW_SHOW);
    SetForegroundWindow(m_hWnd);
    FocusVisibleEdit();
}

void CMainWnd::CloseTrayMenu()
{
    // Deleting the object ends its window when it still has one.
    delete m_trayMenu;
    m_trayMenu = NULL;
}

void CMainWnd::OpenTrayMenu()
{
    CloseTrayMenu();
    POINT cursor;
    GetCursorPos(&cursor);
    const POINT point = {cursor.x, cursor.y - kMenuLift};
    m_trayMenu = new CMenuWnd;
    if (!m_trayMenu->ShowMenuAt(NULL, L"menu.xml", point, &m_pm, &m_menuCheckMap,
                                CMenuWnd::kAlignLeft | CMenuWnd::kAlignTop)) {
        CloseTrayMenu();
        return;
    }
    CMenuWnd::SetItemCheckedByName(L"autorun", LogOnStart().IsEnabled());
    // Asked of the process itself: a countdown that ended on its own is no longer checked.
    CMenuWnd::SetItemCheckedByName(L"shutdown", Countdown().IsRunning());
    const ThemeSettings& themes = ThemeSettings::Instance();
    for (const ThemeRecord& theme : themes.Themes())
        CMenuWnd::SetItemCheckedByName(theme.menuItem, theme.number == themes.CurrentTheme());
    m_trayMenu->PlaceTopMenu();
}

void CMainWnd::RunMenuCommand(const wchar_t* name)
{
    if (name == NULL)
        return;
    if (_wcsicmp(name, L"autorun") == 0) {
        const Autorun autorun = LogOnStart();
        const bool enable = !autorun.IsEnabled();
        autorun.SetEnabled(enable);
        // The mark shows what is registered now, also when the change was refused.
        SetMenuCheckState(&m_menuCheckMap, L"autorun", autorun.IsEnabled());
    } else if (_wcsicmp(name, L"shutdown") == 0) {
        SetMenuCheckState(&m_menuCheckMap, L"shutdown", Countdown().Toggle());
    } else if (_wcsicmp(name, L"capture") == 0) {
        CaptureLibrary::Instance().StartCapture();
    } else if (const ThemeRecord* theme = ThemeSettings::Instance().ThemeOfMenuItem(name)) {
        ThemeSettings::Instance().SetCurrentTheme(theme->number);
        ApplyTheme();
    } else if (wcscmp(name, L"exit") == 0) {
        Close(0);
    }
}

void CMainWnd::ApplyTheme()
{
    ThemeSettings& theme = ThemeSettings::Instance();
    const ThemeColors colors = theme.Colors();
    CControlUI* logo = m_listLayoutShown ? m_logo : m_miniLogo;
    if (logo != NULL) {
        logo->SetBkImage(theme.LogoImage().c_str());
        logo->RequestLayout();
    }
    SetBoxColors(m_listBox, colors);
    SetBoxColors(m_miniBox, colors);
    SetEditColors(m_searchEdit, colors);
    SetEditColors(m_miniSearchEdit, colors);
    SetLabelColor(m_statusLabel, colors[kThemeEditText]);
    SetLabelColor(m_searchingLabel, colors[kThemeSearchingText]);
    if (m_resultList != NULL) {
        m_resultList->SetBkColor(colors[kThemeBackground]);
        m_resultList->SetBorderColor(colors[kThemeBorder]);
        m_resultList->SetSelectedItemBkColor(colors[kThemeSelectedRowBack]);
        m_resultList->SetHotItemBkColor(colors[kThemeHotRowBack]);
        ApplyRowColors();
        m_resultList->RequestLayout();
    }
}

void CMainWnd::OnUpdateChecked()
{
    if (m_updateInfo == NULL || !m_updateInfo->OffersUpdate())
        return;
    // The question runs a modal loop in which the user may quit from the tray: this object
    // may be gone when it returns, so nothing of it is used after the call.
    const HWND window = m_hWnd;
    const UpdateInfo info = *m_updateInfo;
    const std::wstring productPage = LauncherSettings().ProductPage();
    OfferUpdate(window, info, productPage);
}
