// Selection, option groups and the selected look of an option.
#include "OptionUI.h"

#include "AttributeValues.h"
#include "ControlWatch.h"
#include "PaintManagerUI.h"
#include "UIPtrArray.h"
#include "UIRender.h"

namespace SkinUI {

// A selected colour of 0 counts as unset: PaintBkColor then fills nothing and PaintText falls back
// to the normal text colour.
COptionUI::COptionUI() : m_selected(false), m_selectedBkColor(0), m_selectedTextColor(0), m_selectedStateCount(0) {}

COptionUI::~COptionUI()
{
    // A grouped option leaves its group when destroyed, so the manager's group list does not keep
    // a pointer to it.
    if (!m_groupName.IsEmpty() && m_manager != NULL)
        m_manager->LeaveOptionGroup(m_groupName, this);
}

const wchar_t* COptionUI::GetClass() const
{
    return L"OptionUI";
}

void* COptionUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"Option") == 0)
        return static_cast<COptionUI*>(this);
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    CButtonUI::SetManager(manager, parent, init);
    // The option joins its group only when initialised with a manager; SetGroup handles later name
    // changes.
    if (init && !m_groupName.IsEmpty() && m_manager != NULL)
        m_manager->JoinOptionGroup(m_groupName, this);
}

void COptionUI::SetGroup(const wchar_t* name)
{
    const wchar_t* newName = name != NULL ? name : L"";
    // A null name means no group, and an unchanged name returns without leaving and rejoining.
    if (m_groupName == newName)
        return;
    if (!m_groupName.IsEmpty() && m_manager != NULL)
        m_manager->LeaveOptionGroup(m_groupName, this);
    m_groupName = newName;
    if (!m_groupName.IsEmpty() && m_manager != NULL)
        m_manager->JoinOptionGroup(m_groupName, this);
}

void COptionUI::ChangeSelection(bool select, WPARAM changedWParam)
{
    // An unchanged state does nothing: no repaint and no notification, so Selected(true) on a
    // selected grouped option does not touch the others again.
    if (m_selected == select)
        return;
    m_selected = select;
    if (select)
        m_buttonState |= kButtonSelected;
    else
        m_buttonState &= ~kButtonSelected;
    // First: the listeners below may remove this option.
    InvalidateSelf();
    CPaintManagerUI* manager = m_manager;
    // A grouped option being deselected reports nothing; in a group only the newly selected one
    // sends "selectchanged", while an ungrouped option reports both ways.
    if (manager == NULL || (!m_groupName.IsEmpty() && !select))
        return;
    if (!m_groupName.IsEmpty()) {
        // Each member let go wakes its listeners, which may remove members, this one too.
        const CControlWatch watch(manager);
        CUIPtrArray* group = manager->GetOptionGroup(m_groupName);
        // The members are copied because deselecting them may change the manager's array. The
        // watch skips members removed meanwhile, and nothing more is done once this option itself
        // is gone.
        const CUIPtrArray members = group != NULL ? *group : CUIPtrArray();
        for (int i = 0; i < members.GetSize(); ++i) {
            COptionUI* member = static_cast<COptionUI*>(members[i]);
            if (member != this && watch.IsAlive(member))
                member->Selected(false);
        }
        if (!watch.IsAlive(this))
            return;
    }
    manager->RaiseNotify(this, L"selectchanged", changedWParam);
}

void COptionUI::Selected(bool select)
{
    ChangeSelection(select, 0);
}

bool COptionUI::Activate()
{
    if (!CButtonUI::Activate())
        return false;
    // A grouped option only selects on click, so clicking the selected one keeps it selected; an
    // ungrouped one toggles.
    if (!m_groupName.IsEmpty())
        Selected(true);
    else
        Selected(!m_selected);
    return true;
}

void COptionUI::SetEnabled(bool enable)
{
    CButtonUI::SetEnabled(enable);
    if (!IsEnabled())
        m_buttonState = m_selected ? static_cast<UINT>(kButtonSelected) : 0u;
}

void COptionUI::SetSelectedStateImage(const wchar_t* image)
{
    m_selectedStateImage = image;
    InvalidateSelf();
}

void COptionUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    struct ImageAttribute
    {
        const wchar_t* name;
        CUIString COptionUI::*field;
    };
    static const ImageAttribute kImages[] = {
        {L"selectedimage", &COptionUI::m_selectedImage},
        {L"selectedhotimage", &COptionUI::m_selectedHotImage},
        {L"selectedpushedimage", &COptionUI::m_selectedPushedImage},
        {L"selectedforeimage", &COptionUI::m_selectedForeImage},
        {L"selectedstateimage", &COptionUI::m_selectedStateImage},
    };
    // Names are compared case-insensitively. The image attributes are checked first; each one
    // stores its value and repaints.
    for (const ImageAttribute& attribute : kImages) {
        if (_wcsicmp(name, attribute.name) == 0) {
            this->*attribute.field = value;
            InvalidateSelf();
            return;
        }
    }
    if (_wcsicmp(name, L"group") == 0) {
        SetGroup(value);
    } else if (_wcsicmp(name, L"selected") == 0) {
        // A skin's "selected" value goes through Selected, so the group rules and the notification
        // apply as they do on a click.
        Selected(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"selectedstatecount") == 0) {
        m_selectedStateCount = ParseAttributeInt(value);
        InvalidateSelf();
    } else if (_wcsicmp(name, L"selectedbkcolor") == 0) {
        m_selectedBkColor = ParseAttributeColor(value);
    } else if (_wcsicmp(name, L"selectedtextcolor") == 0) {
        m_selectedTextColor = ParseAttributeColor(value);
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void COptionUI::PaintBkColor(HDC dc)
{
    if (!m_selected) {
        CButtonUI::PaintBkColor(dc);
        return;
    }
    if (m_selectedBkColor != 0)
        CUIRender::FillRectArgb(dc, m_paintRect, AdjustColor(m_selectedBkColor));
}

void COptionUI::PaintStateImage(HDC dc)
{
    if (!m_selected) {
        CButtonUI::PaintStateImage(dc);
        return;
    }
    // The strip is cut into the selected normal, hot and pushed frames only while the selected
    // image is empty. After the first cut, or when "selectedimage" is given, the frames are reused
    // as they are.
    if (!m_selectedStateImage.IsEmpty() && m_selectedStateCount > 0 && m_selectedImage.IsEmpty()) {
        CUIString* const frames[] = {&m_selectedImage, &m_selectedHotImage, &m_selectedPushedImage};
        CutStateStrip(m_selectedStateImage, m_selectedStateCount, frames, 3);
    }
    // Pushed wins over hot. A missing pushed or hot frame falls back to the plain selected image.
    if (m_buttonState & kButtonPushed) {
        if (DrawIfSet(dc, m_selectedPushedImage))
            return;
    } else if (m_buttonState & kButtonHot) {
        if (DrawIfSet(dc, m_selectedHotImage))
            return;
    }
    DrawIfSet(dc, m_selectedImage);
}

void COptionUI::PaintForeImage(HDC dc)
{
    if (m_selected && DrawIfSet(dc, m_selectedForeImage))
        return;
    CButtonUI::PaintForeImage(dc);
}

void COptionUI::PaintText(HDC dc)
{
    if (!m_selected) {
        CButtonUI::PaintText(dc);
        return;
    }
    TakeDefaultColors();
    // A disabled option always uses the disabled text colour, even when a selected text colour is
    // set.
    const DWORD textColor = m_selectedTextColor != 0 ? m_selectedTextColor : m_textColor;
    PaintTextInColor(dc, IsEnabled() ? textColor : m_disabledTextColor);
}

}  // namespace SkinUI
