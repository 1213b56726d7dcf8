// The IP address label, its editor's events, and the local address it starts with.
// Winsock's header must come before the system header the control's own pulls in.
#include <winsock2.h>

#include "IPAddressUI.h"

#include <wchar.h>

#include "IPAddressWnd.h"
#include "NativeHostHelpers.h"
#include "NativePickerEvents.h"
#include "UIString.h"

namespace SkinUI {

// The address of this computer is shown first. The mode is then reset to kKeepText, so later
// UpdateText calls leave the text alone until SetIP or the editor sets another mode.
CIPAddressUI::CIPAddressUI() : m_ip(LocalHostAddress()), m_updateMode(kWriteAddress), m_window(NULL)
{
    UpdateText();
    m_updateMode = kKeepText;
}

CIPAddressUI::~CIPAddressUI()
{
    DestroyNativeWindowOf(this, m_window);
}

CControlUI* CIPAddressUI::CreateControl()
{
    return new CIPAddressUI;
}

const wchar_t* CIPAddressUI::GetClass() const
{
    return L"IPAddressUI";
}

void* CIPAddressUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"IPAddress") == 0)
        return this;
    return CLabelUI::GetInterface(name);
}

HWND CIPAddressUI::GetNativeWindow() const
{
    return m_window != NULL ? m_window->GetHWND() : NULL;
}

void CIPAddressUI::SetIP(DWORD ip)
{
    m_ip = ip;
    // SetIP always writes the address, and the mode stays kWriteAddress afterwards.
    m_updateMode = kWriteAddress;
    UpdateText();
}

void CIPAddressUI::UpdateText()
{
    // kKeepText and kCancelled leave the text as it is.
    if (m_updateMode == kEmptyText) {
        SetText(L"");
    } else if (m_updateMode == kWriteAddress) {
        CUIString text;
        text.SmallFormat(L"%d.%d.%d.%d", static_cast<int>((m_ip >> 24) & 0xFF), static_cast<int>((m_ip >> 16) & 0xFF),
                         static_cast<int>((m_ip >> 8) & 0xFF), static_cast<int>(m_ip & 0xFF));
        SetText(text);
    }
}

DWORD CIPAddressUI::LocalHostAddress()
{
    WSADATA data;
    // Winsock is started and stopped on each call. If it cannot start, or no IPv4 address is
    // found, the result is 0.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 0;
    DWORD address = 0;
    char name[255] = {};
    if (gethostname(name, sizeof(name)) == 0) {
        const hostent* host = gethostbyname(name);
        if (host != NULL && host->h_addrtype == AF_INET && host->h_length == 4 && host->h_addr_list != NULL &&
            host->h_addr_list[0] != NULL) {
            u_long network = 0;
            CopyMemory(&network, host->h_addr_list[0], 4);
            // Only the first address in the list is used, turned from network order so that its
            // first number sits in the top byte.
            address = ntohl(network);
        }
    }
    WSACleanup();
    return address;
}

void CIPAddressUI::HandleEvent(UIEvent& event)
{
    // Events are not handed to CLabelUI here; they go to HandlePickerHostEvent together with the
    // editor pointer.
    HandlePickerHostEvent(this, m_window, event);
}

void CIPAddressUI::SetPos(RECT rect, bool needInvalidate)
{
    // The label is placed first, so the editor follows its new position.
    CLabelUI::SetPos(rect, needInvalidate);
    FollowPickerOwner(m_window);
}

}  // namespace SkinUI
