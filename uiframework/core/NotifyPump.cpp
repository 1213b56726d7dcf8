// The message-map walk: most derived map first, a named entry before a catch-all one.
#include "NotifyPump.h"

namespace SkinUI {

MessageMapEntry::MessageMapEntry() : signature(kSignatureEnd)
{
    handler.notify = NULL;
}

MessageMapEntry::MessageMapEntry(const wchar_t* type, const wchar_t* name, NotifyHandler member)
    : messageType(type), controlName(name), signature(kSignatureNotify)
{
    handler.notify = member;
}

MessageMapEntry::MessageMapEntry(const wchar_t* type, const wchar_t* name, NotifyParamHandler member)
    : messageType(type), controlName(name), signature(kSignatureParams)
{
    handler.params = member;
}

const MessageMapEntry CNotifyPump::s_messageEntries[] = {MessageMapEntry()};
// The null base ends DispatchNotify's walk at this root map, whose table holds only the
// terminator.
const MessageMap CNotifyPump::s_messageMap = {NULL, CNotifyPump::s_messageEntries};

CNotifyPump::CNotifyPump() : m_virtualWindows(83) {}

const MessageMap* CNotifyPump::GetMessageMap() const
{
    return &s_messageMap;
}

// Scans one table up to its terminator. An entry naming the sender returns at once, while an
// empty-name entry for the type is kept as the fallback, the last such entry winning. For example,
// with {click,"" ; click,"okbtn"}, a click from okbtn gets the second entry. A click from any
// other sender, or from a gone sender whose name reads as empty, gets the first.
const MessageMapEntry* CNotifyPump::FindMessageEntry(const MessageMapEntry* table, const NotifyMessage& message)
{
    if (table == NULL)
        return NULL;
    const wchar_t* senderName = NotifySenderName(message);
    const MessageMapEntry* fallback = NULL;
    for (const MessageMapEntry* entry = table; entry->signature != kSignatureEnd; ++entry) {
        if (entry->messageType != message.type)
            continue;
        if (entry->controlName.IsEmpty())
            fallback = entry;
        else if (entry->controlName == senderName)
            return entry;
    }
    return fallback;
}

bool CNotifyPump::DispatchNotify(NotifyMessage& message)
{
    // Starts at the most derived map through the virtual GetMessageMap. The first map with a match
    // decides, so a base entry runs only when no derived entry matches.
    for (const MessageMap* map = GetMessageMap(); map != NULL; map = map->base) {
        const MessageMapEntry* entry = FindMessageEntry(map->entries, message);
        if (entry == NULL)
            continue;
        switch (entry->signature) {
        case kSignatureParams:
            (this->*entry->handler.params)(message.wParam, message.lParam);
            return true;
        case kSignatureNotify:
            (this->*entry->handler.notify)(message);
            return true;
        // An entry with any other signature stops the walk as unhandled.
        default:
            return false;
        }
    }
    return false;
}

bool CNotifyPump::AddVirtualWindow(const wchar_t* name, CNotifyPump* pump)
{
    // An empty name or a null pump is refused before the map is touched.
    if (name == NULL || name[0] == L'\0' || pump == NULL)
        return false;
    return m_virtualWindows.Insert(name, pump);
}

bool CNotifyPump::RemoveVirtualWindow(const wchar_t* name)
{
    return name != NULL && m_virtualWindows.Remove(name);
}

}  // namespace SkinUI
