// Notification dispatch through static per-class message maps: a window class lists the
// notification types (and optionally the sender names) it serves with the member to call,
// and each map points at its base class's map, so a derived class adds entries and wins
// over its base for the same notification.
#pragma once

#include <windows.h>

#include "NotifyMessage.h"
#include "UIString.h"
#include "UIStringMap.h"

namespace SkinUI {

class CNotifyPump;

// The two handler forms an entry can name.
typedef void (CNotifyPump::*NotifyHandler)(NotifyMessage& message);
typedef void (CNotifyPump::*NotifyParamHandler)(WPARAM wParam, LPARAM lParam);

enum MessageMapSignature : UINT {
    kSignatureEnd = 0,
    kSignatureParams = 1,  // the handler takes the notification's wParam and lParam
    kSignatureNotify = 2,  // the handler takes the whole notification
};

struct MessageMapEntry
{
    // The terminator of a table.
    MessageMapEntry();
    MessageMapEntry(const wchar_t* messageType, const wchar_t* controlName, NotifyHandler handler);
    MessageMapEntry(const wchar_t* messageType, const wchar_t* controlName, NotifyParamHandler handler);

    CUIString messageType;
    CUIString controlName;  // empty: any sender
    UINT signature;
    union
    {
        NotifyHandler notify;
        NotifyParamHandler params;
    } handler;
};

struct MessageMap
{
    const MessageMap* base;  // null for the root
    const MessageMapEntry* entries;
};

class CNotifyPump
{
public:
    CNotifyPump();

    virtual const MessageMap* GetMessageMap() const;

    static const MessageMapEntry* FindMessageEntry(const MessageMapEntry* table, const NotifyMessage& message);
    bool DispatchNotify(NotifyMessage& message);

    // Virtual windows: named groups of controls whose notifications another pump serves.
    bool AddVirtualWindow(const wchar_t* name, CNotifyPump* pump);
    bool RemoveVirtualWindow(const wchar_t* name);

    static const MessageMap s_messageMap;

protected:
    static const MessageMapEntry s_messageEntries[];

    CUIStringMap m_virtualWindows;

private:
    CNotifyPump(const CNotifyPump&);
    CNotifyPump& operator=(const CNotifyPump&);
};

}  // namespace SkinUI

// A class with its own map declares it inside its body and defines it in its source file:
//
//     SKINUI_BEGIN_MESSAGE_MAP(CMyWnd, WindowImplBase)
//         SKINUI_ON_NOTIFY(L"click", L"okbtn", &CMyWnd::OnOk)
//         SKINUI_ON_NOTIFY_PARAMS(L"itemselect", L"", &CMyWnd::OnSelect)
//     SKINUI_END_MESSAGE_MAP()
#define SKINUI_DECLARE_MESSAGE_MAP()                                                                                   \
public:                                                                                                                \
    static const ::SkinUI::MessageMap s_messageMap;                                                                    \
    const ::SkinUI::MessageMap* GetMessageMap() const override                                                         \
    {                                                                                                                  \
        return &s_messageMap;                                                                                          \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    static const ::SkinUI::MessageMapEntry s_messageEntries[];

#define SKINUI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                  \
    const ::SkinUI::MessageMap theClass::s_messageMap = {&baseClass::s_messageMap, theClass::s_messageEntries};        \
    const ::SkinUI::MessageMapEntry theClass::s_messageEntries[] = {

#define SKINUI_ON_NOTIFY(type, name, member)                                                                           \
    ::SkinUI::MessageMapEntry(type, name, static_cast<::SkinUI::NotifyHandler>(member)),

#define SKINUI_ON_NOTIFY_PARAMS(type, name, member)                                                                    \
    ::SkinUI::MessageMapEntry(type, name, static_cast<::SkinUI::NotifyParamHandler>(member)),

#define SKINUI_END_MESSAGE_MAP()                                                                                       \
    ::SkinUI::MessageMapEntry()                                                                                        \
    }                                                                                                                  \
    ;
