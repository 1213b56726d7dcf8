#pragma once

// A control of any kind made into a list row: what the plain row and the container row
// share on top of their different bases (the list-item interface, activation, hiding and
// disabling, the keys that activate), written once over the base class.

#include <wchar.h>

#include "ControlWatch.h"
#include "ListInterfaces.h"
#include "ListItemCore.h"
#include "PaintManagerUI.h"

namespace SkinUI {

template <class Base>
class CListItemControl : public Base, public IListItemUI
{
public:
    CListItemControl() : m_item(this) {}

    UINT GetControlFlags() const override { return kListItemWantsReturn; }

    bool Activate() override
    {
        if (!Base::Activate())
            return false;
        if (this->m_manager != NULL)
            this->m_manager->RaiseNotify(this, L"itemactivate");
        return true;
    }

    void SetVisible(bool visible = true) override
    {
        if (this->SurvivesCall([&] { Base::SetVisible(visible); }))
            m_item.AfterVisibilityChange();
    }

    void SetEnabled(bool enable = true) override
    {
        Base::SetEnabled(enable);
        if (!this->IsEnabled())
            m_item.ClearState();
    }

    void SetAttribute(const wchar_t* name, const wchar_t* value) override
    {
        if (_wcsicmp(name, L"selected") == 0)
            Select(true);
        else
            Base::SetAttribute(name, value);
    }

    // IListItemUI
    int GetIndex() const override { return m_item.GetIndex(); }
    void SetIndex(int index) override { m_item.SetIndex(index); }
    IListOwnerUI* GetOwner() override { return m_item.GetOwner(); }
    void SetOwner(CControlUI* owner) override { m_item.SetOwner(owner); }
    bool IsSelected() const override { return m_item.IsSelected(); }
    bool Select(bool select = true) override { return m_item.Select(select); }
    bool SelectMulti(bool select = true) override { return m_item.SelectMulti(select); }
    bool IsExpanded() const override { return false; }
    bool Expand(bool = true) override { return false; }
    void DrawItemText(HDC, const RECT&) override {}
    void OnDeselect() override {}

    bool IsHot() const { return m_item.IsHot(); }

protected:
    // Double click, Return and Space; true when the event was one of them (a double click
    // on a disabled row is dropped).
    bool HandleActivationEvent(UIEvent& event)
    {
        if (event.type == UIEventType::DoubleClick) {
            if (this->IsEnabled())
                ActivateAndRepaint();
            return true;
        }
        if (event.type != UIEventType::KeyDown || !this->IsEnabled())
            return false;
        if (event.key == VK_RETURN) {
            ActivateAndRepaint();
            return true;
        }
        if (event.key == VK_SPACE) {
            if (this->m_manager != NULL)
                this->m_manager->RaiseNotify(this, L"itemspacekey");
            return true;
        }
        return false;
    }

    // The "itemactivate" listeners may remove this row (the whole list, even): it is
    // repainted only when it is still there.
    void ActivateAndRepaint()
    {
        const CControlWatch watch(this->m_manager);
        Activate();
        if (watch.IsAlive(this))
            m_item.Invalidate();
    }

    // A press selects, the release clicks, entering and leaving make the row hot; true
    // when the event was one of these.
    bool HandlePointerEvent(UIEvent& event)
    {
        if (m_item.HandleSelectingPress(event))
            return true;
        switch (event.type) {
        case UIEventType::ButtonUp:
            if (this->IsEnabled() && this->m_manager != NULL)
                this->m_manager->RaiseNotify(this, L"itemclick");
            return true;
        case UIEventType::MouseMove:
            return true;
        case UIEventType::MouseEnter:
            if (this->IsEnabled())
                m_item.SetHot(true);
            return true;
        case UIEventType::MouseLeave:
            m_item.SetHot(false);
            return true;
        default:
            return false;
        }
    }

    // What a row leaves unhandled goes to its list (keys, the wheel), or without a list to
    // the plain control's handling.
    void PassToOwner(UIEvent& event)
    {
        if (m_item.GetOwner() != NULL)
            m_item.GetOwner()->HandleItemEvent(event);
        else
            CControlUI::HandleEvent(event);
    }

    CListItemCore m_item;
};

}  // namespace SkinUI
