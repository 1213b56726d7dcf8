// The plain list row and the behaviour the label and text rows share with it.
#include "ListElementUI.h"

#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

CListElementUI::CListElementUI() : m_item(this) {}

CListElementUI::~CListElementUI() {}

const wchar_t* CListElementUI::GetClass() const
{
    return L"ListElementUI";
}

void* CListElementUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ListItem") == 0)
        return static_cast<IListItemUI*>(this);
    if (_wcsicmp(name, L"ListElement") == 0)
        return static_cast<CListElementUI*>(this);
    return CControlUI::GetInterface(name);
}

UINT CListElementUI::GetControlFlags() const
{
    return kListItemWantsReturn;
}

bool CListElementUI::Activate()
{
    if (!CControlUI::Activate())
        return false;
    if (m_manager != NULL)
        m_manager->RaiseNotify(this, L"itemactivate");
    return true;
}

void CListElementUI::SetVisible(bool visible)
{
    CControlUI::SetVisible(visible);
    m_item.AfterVisibilityChange();
}

void CListElementUI::SetEnabled(bool enable)
{
    CControlUI::SetEnabled(enable);
    if (!IsEnabled())
        m_item.ClearState();
}

int CListElementUI::GetIndex() const
{
    return m_item.GetIndex();
}

void CListElementUI::SetIndex(int index)
{
    m_item.SetIndex(index);
}

IListOwnerUI* CListElementUI::GetOwner()
{
    return m_item.GetOwner();
}

void CListElementUI::SetOwner(CControlUI* owner)
{
    m_item.SetOwner(owner);
}

bool CListElementUI::IsSelected() const
{
    return m_item.IsSelected();
}

bool CListElementUI::Select(bool select)
{
    return m_item.Select(select);
}

bool CListElementUI::SelectMulti(bool select)
{
    return m_item.SelectMulti(select);
}

bool CListElementUI::IsExpanded() const
{
    return false;
}

bool CListElementUI::Expand(bool)
{
    return false;
}

void CListElementUI::DrawItemText(HDC, const RECT&) {}

void CListElementUI::OnDeselect() {}

void CListElementUI::DrawItemBk(HDC dc, const RECT& rect)
{
    m_item.DrawItemBk(dc, rect, m_paintRect);
}

bool CListElementUI::HandleActivationEvent(UIEvent& event)
{
    if (event.type == UIEventType::DoubleClick) {
        // A disabled row drops the double click.
        if (IsEnabled()) {
            Activate();
            m_item.Invalidate();
        }
        return true;
    }
    if (event.type == UIEventType::KeyDown && IsEnabled()) {
        if (event.key == VK_RETURN) {
            Activate();
            m_item.Invalidate();
            return true;
        }
        if (event.key == VK_SPACE) {
            if (m_manager != NULL)
                m_manager->RaiseNotify(this, L"itemspacekey");
            return true;
        }
    }
    return false;
}

void CListElementUI::HandleEvent(UIEvent& event)
{
    if (m_item.ForwardToOwner(event))
        return;
    if (HandleActivationEvent(event))
        return;
    if (m_item.GetOwner() != NULL)
        m_item.GetOwner()->HandleItemEvent(event);
    else
        CControlUI::HandleEvent(event);
}

void CListElementUI::HandleLabelEvent(UIEvent& event)
{
    if (m_item.ForwardToOwner(event))
        return;
    if (m_item.HandleSelectingPress(event))
        return;
    switch (event.type) {
    case UIEventType::ButtonUp:
        if (IsEnabled() && m_manager != NULL)
            m_manager->RaiseNotify(this, L"itemclick");
        return;
    case UIEventType::MouseMove:
        return;
    case UIEventType::MouseEnter:
        if (IsEnabled())
            m_item.SetHot(true);
        return;
    case UIEventType::MouseLeave:
        m_item.SetHot(false);
        return;
    default:
        break;
    }
    CListElementUI::HandleEvent(event);
}

void CListElementUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"selected") == 0)
        Select(true);
    else
        CControlUI::SetAttribute(name, value);
}

void CListElementUI::DrawLabelText(HDC dc, const RECT& rect)
{
    IListOwnerUI* owner = m_item.GetOwner();
    const CUIString text = GetText();
    if (owner == NULL || text.IsEmpty())
        return;
    const ListInfo* info = owner->GetListInfo();
    const RECT& padding = info->textPadding;
    CUIRect rc(rect.left + padding.left, rect.top + padding.top, rect.right - padding.right,
               rect.bottom - padding.bottom);
    const DWORD color = m_item.GetTextColor();
    if (info->showHtml) {
        int links = 0;
        CUIRender::DrawMarkupText(dc, m_manager, rc, text, color, NULL, NULL, links, info->textStyle);
    } else {
        CUIRender::DrawPlainText(dc, m_manager, rc, text, color, info->font, info->textStyle);
    }
}

int CListElementUI::MeasureTextRowHeight()
{
    const ListInfo* info = m_item.GetOwner()->GetListInfo();
    const int fontHeight = m_manager != NULL ? m_manager->GetFontInfoById(info->font)->metrics.tmHeight : 0;
    return fontHeight + info->textPadding.top + info->textPadding.bottom + 8;
}

}  // namespace SkinUI
