#pragma once

// The record of a named notification ("click", "textchanged", "windowinit", ...) and the
// interfaces that receive notifications, filter window messages and translate keys.
// Notifications carry names rather than codes so that skins and message maps can bind
// them by text.

#include <windows.h>

#include "UIString.h"

namespace SkinUI {

class CControlUI;

struct NotifyMessage
{
    NotifyMessage() : sender(NULL), timestamp(0), wParam(0), lParam(0) { mousePos.x = mousePos.y = 0; }

    CUIString type;
    // Filled only when the manager's virtual-window notification is on.
    CUIString virtualWindow;
    // Null when the control was destroyed while the notification was queued.
    CControlUI* sender;
    DWORD timestamp;
    POINT mousePos;
    WPARAM wParam;
    LPARAM lParam;
};

// The sender's name, or an empty text for a notification whose sender is gone.
const wchar_t* NotifySenderName(const NotifyMessage& message);

class INotifyUI
{
public:
    virtual ~INotifyUI() {}
    virtual void Notify(NotifyMessage& message) = 0;
};

// Sees window messages before the manager does (or before dispatch, as a pre-filter).
// Setting `handled` stops the message there and the return value becomes its result.
class IMessageFilterUI
{
public:
    virtual ~IMessageFilterUI() {}
    virtual LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
};

// Offered every queued message of the window first; 0 means the message was consumed.
class ITranslateAccelerator
{
public:
    virtual ~ITranslateAccelerator() {}
    virtual LRESULT TranslateAccelerator(MSG* message) = 0;
};

}  // namespace SkinUI
