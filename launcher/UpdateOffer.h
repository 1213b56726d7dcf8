// Offering a newer version found by the update check: a question to the user, the product
// page on consent, and the launcher closes either way.
#pragma once

#include "ShellOpen.h"
#include "UpdateInfo.h"

#include <windows.h>

#include <string>

struct UpdateOfferCalls
{
    // Asks the question; returns IDOK or IDCANCEL as MessageBoxW does.
    int (*askUser)(const std::wstring& text, const std::wstring& caption);
};

UpdateOfferCalls RealUpdateOfferCalls();
// The table in use; a test replaces entries and puts the old table back.
UpdateOfferCalls& CurrentUpdateOfferCalls();

// "当前版本:1.0.0\n最新版本:<version>\n------------------------------\n点击确定进行更新".
std::wstring UpdateOfferText(const std::string& version);

// When `info` offers a newer version: asks, opens `productPage` on consent, then closes the
// main window (WM_CLOSE with code 1). The question runs a modal loop in which the window may
// be closed from the tray; only a window that still exists afterwards is told to close.
// True when the offer was made.
bool OfferUpdate(HWND mainWindow, const UpdateInfo& info, const std::wstring& productPage,
                 const UpdateOfferCalls& calls = CurrentUpdateOfferCalls(),
                 const ShellOpenCalls& shell = CurrentShellOpenCalls());
