// The check box's toggle at the press.
#include "CheckBoxUI.h"

#include "AttributeValues.h"
#include "ControlWatch.h"
#include "PaintManagerUI.h"

namespace SkinUI {

// Automatic checking is off by default, so the box behaves as a plain option until
// "EnableAutoCheck" turns it on.
CCheckBoxUI::CCheckBoxUI() : m_autoCheck(false) {}

CCheckBoxUI::~CCheckBoxUI() {}

const wchar_t* CCheckBoxUI::GetClass() const
{
    return L"CheckBoxUI";
}

void* CCheckBoxUI::GetInterface(const wchar_t* name)
{
    // The name is compared without regard to case; any other name goes up the option's chain of
    // interfaces.
    if (name != NULL && _wcsicmp(name, L"CheckBox") == 0)
        return static_cast<CCheckBoxUI*>(this);
    return COptionUI::GetInterface(name);
}

void CCheckBoxUI::Selected(bool select)
{
    // The new state travels with the change as 1 for checked and 0 for unchecked.
    ChangeSelection(select, select ? 1 : 0);
}

void CCheckBoxUI::HandleEvent(UIEvent& event)
{
    // Unlike the button, a mouse-disabled box with no parent still handles the event itself.
    if (!IsMouseEnabled() && IsMouseEvent(event.type) && m_parent != NULL) {
        m_parent->HandleEvent(event);
        return;
    }
    // With auto-check on, presses and double clicks never reach the option's handler, even when
    // they land outside the box or the box is disabled.
    if (m_autoCheck && (event.type == UIEventType::ButtonDown || event.type == UIEventType::DoubleClick)) {
        if (IsEnabled() && PtInRect(&m_itemRect, event.mousePos)) {
            // The change's listeners may remove the box.
            const CControlWatch watch(m_manager);
            Selected(!IsSelected());
            if (!watch.IsAlive(this))
                return;
            // The box is repainted and "checkclick" is sent only once the box is known to still
            // exist.
            InvalidateSelf();
            if (m_manager != NULL)
                m_manager->RaiseNotify(this, L"checkclick");
        }
        return;
    }
    COptionUI::HandleEvent(event);
}

void CCheckBoxUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // There is no else, so the option's SetAttribute also receives "EnableAutoCheck".
    if (_wcsicmp(name, L"EnableAutoCheck") == 0)
        SetAutoCheck(ParseAttributeBool(value));
    COptionUI::SetAttribute(name, value);
}

}  // namespace SkinUI
