#pragma once

// Records the notifications a manager delivers, for tests that check who said what.

#include <vector>

#include "NotifyMessage.h"
#include "PaintManagerUI.h"

namespace LayoutTest {

struct RecordedNotify
{
    SkinUI::CUIString type;
    SkinUI::CControlUI* sender;
    WPARAM wParam;
};

class NotifyRecorder : public SkinUI::INotifyUI
{
public:
    explicit NotifyRecorder(SkinUI::CPaintManagerUI& manager) : m_manager(manager)
    {
        m_manager.AttachNotifyListener(this);
    }
    ~NotifyRecorder() override { m_manager.DetachNotifyListener(this); }

    void Notify(SkinUI::NotifyMessage& message) override
    {
        RecordedNotify record = {message.type, message.sender, message.wParam};
        notifications.push_back(record);
    }

    int Count(const wchar_t* type, SkinUI::CControlUI* sender) const
    {
        int count = 0;
        for (const RecordedNotify& record : notifications) {
            if (record.type == type && record.sender == sender)
                ++count;
        }
        return count;
    }

    // wParam of the last notification of that type from that sender; -1 when none.
    long LastWParam(const wchar_t* type, SkinUI::CControlUI* sender) const
    {
        for (size_t i = notifications.size(); i-- > 0;) {
            if (notifications[i].type == type && notifications[i].sender == sender)
                return (long)notifications[i].wParam;
        }
        return -1;
    }

    std::vector<RecordedNotify> notifications;

private:
    SkinUI::CPaintManagerUI& m_manager;
};

}  // namespace LayoutTest
