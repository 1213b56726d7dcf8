// Notification helpers that must hold for queued notifications whose sender is gone.

#include "NotifyMessage.h"

#include "ControlUI.h"

namespace SkinUI {

const wchar_t* NotifySenderName(const NotifyMessage& message)
{
    return message.sender != NULL ? message.sender->GetName().GetData() : L"";
}

}  // namespace SkinUI
