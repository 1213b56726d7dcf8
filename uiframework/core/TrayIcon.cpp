// Adding, removing and restoring the notification-area icon.
#include "TrayIcon.h"

#include "PaintManagerUI.h"

#include <stddef.h>
#include <string.h>

namespace SkinUI {

// The record size handed to the shell is tied to the offset of hBalloonIcon, so cbSize covers
// exactly the fields before it.
static_assert(offsetof(NOTIFYICONDATAW, hBalloonIcon) == CTrayIcon::kRecordSize,
              "the shell record ends where the balloon icon handle begins");

namespace {

CTrayIcon::ShellNotifyFunction g_shellNotify = Shell_NotifyIconW;

// The tip cut to what the record holds; a cut that would keep only the first half of a
// surrogate pair drops the whole pair.
void CopyTip(wchar_t (&target)[128], const wchar_t* tip)
{
    // At most kMaxTipLength characters are kept, which leaves room for the terminator in the
    // 128-character field.
    size_t length = 0;
    while (length < static_cast<size_t>(CTrayIcon::kMaxTipLength) && tip[length] != L'\0')
        ++length;
    // A cut that ends on a high surrogate drops it: a 200-character tip with a high surrogate at
    // index 126 keeps 126 characters.
    if (tip[length] != L'\0' && length > 0 && IS_HIGH_SURROGATE(tip[length - 1]))
        --length;
    memcpy(target, tip, length * sizeof(wchar_t));
    target[length] = L'\0';
}
// Added icons, so a re-created notification area can get them back. UI thread only.
CTrayIcon* g_firstAdded = NULL;

}  // namespace

CTrayIcon::ShellNotifyFunction CTrayIcon::SetShellNotifyFunction(ShellNotifyFunction function)
{
    ShellNotifyFunction previous = g_shellNotify;
    // NULL restores Shell_NotifyIconW; the previous function is returned so the caller can put it
    // back.
    g_shellNotify = function != NULL ? function : Shell_NotifyIconW;
    return previous;
}

CTrayIcon::CTrayIcon()
    : m_added(0), m_callbackMessage(kDefaultCallbackMessage), m_icon(NULL), m_iconData(), m_nextAdded(NULL)
{
}

CTrayIcon::~CTrayIcon()
{
    DeleteTrayIcon();
}

void CTrayIcon::CreateTrayIcon(HWND window, UINT iconId, const wchar_t* tip, UINT callbackMessage)
{
    if (window == NULL || iconId == 0)
        return;
    if (callbackMessage != 0)
        m_callbackMessage = callbackMessage;
    m_icon = LoadIconW(CPaintManagerUI::GetModuleInstance(), MAKEINTRESOURCEW(iconId));
    // cbSize is kRecordSize, not sizeof the record.
    m_iconData.cbSize = kRecordSize;
    m_iconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_iconData.hWnd = window;
    m_iconData.uID = iconId;
    m_iconData.uCallbackMessage = m_callbackMessage;
    m_iconData.hIcon = m_icon;
    // Without a tip, szTip keeps what it held before.
    if (tip != NULL)
        CopyTip(m_iconData.szTip, tip);
    // The shell's result is not checked; the icon is recorded as added either way.
    g_shellNotify(NIM_ADD, &m_iconData);
    // The icon is linked into the chain only once, even when it is created again.
    if (!m_added) {
        m_nextAdded = g_firstAdded;
        g_firstAdded = this;
    }
    m_added = 1;
}

void CTrayIcon::DeleteTrayIcon()
{
    // NIM_DELETE is sent even when the icon was never added, since the destructor always calls
    // this method.
    g_shellNotify(NIM_DELETE, &m_iconData);
    m_callbackMessage = kDefaultCallbackMessage;
    if (m_added) {
        // Walking the links by address unlinks the icon at the head and in the middle alike.
        for (CTrayIcon** link = &g_firstAdded; *link != NULL; link = &(*link)->m_nextAdded) {
            if (*link == this) {
                *link = m_nextAdded;
                break;
            }
        }
        m_nextAdded = NULL;
    }
    m_added = 0;
}

void CTrayIcon::AddAgain()
{
    g_shellNotify(NIM_ADD, &m_iconData);
}

UINT CTrayIcon::GetTaskbarCreatedMessage()
{
    // The message is registered on the first call only.
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

bool CTrayIcon::HandleTaskbarCreated(HWND window, UINT message)
{
    // A zero message is refused first, so it can never match a registration that returned 0.
    if (message == 0 || message != GetTaskbarCreatedMessage())
        return false;
    // Only this window's icons are added again, from their stored records.
    for (CTrayIcon* icon = g_firstAdded; icon != NULL; icon = icon->m_nextAdded) {
        if (icon->m_iconData.hWnd == window)
            icon->AddAgain();
    }
    return true;
}

}  // namespace SkinUI
