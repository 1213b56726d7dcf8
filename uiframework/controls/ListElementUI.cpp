// The plain list row and the behaviour the label and text rows share with it.
#include "ListElementUI.h"

#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

CListElementUI::CListElementUI() {}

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

void CListElementUI::DrawItemBk(HDC dc, const RECT& rect)
{
    // The item helper draws the background, given the current paint rectangle.
    m_item.DrawItemBk(dc, rect, m_paintRect);
}

void CListElementUI::HandleEvent(UIEvent& event)
{
    // The handling runs in order: events the helper forwards to the owner stop here, then Return
    // or a double click may activate the row, and anything left goes to the owner.
    if (m_item.ForwardToOwner(event))
        return;
    if (HandleActivationEvent(event))
        return;
    PassToOwner(event);
}

void CListElementUI::HandleLabelEvent(UIEvent& event)
{
    // Label rows first try forwarding and their pointer handling. The plain row's handler is
    // called by its qualified name, so the plain row's version runs even when a subclass overrides
    // HandleEvent.
    if (m_item.ForwardToOwner(event) || HandlePointerEvent(event))
        return;
    CListElementUI::HandleEvent(event);
}

void CListElementUI::DrawLabelText(HDC dc, const RECT& rect)
{
    IListOwnerUI* owner = m_item.GetOwner();
    const CUIString text = GetText();
    // Without an owner or without text, nothing is drawn.
    if (owner == NULL || text.IsEmpty())
        return;
    const ListInfo* info = owner->GetListInfo();
    const RECT& padding = info->textPadding;
    // The list's text padding is applied as given, without DPI scaling.
    CUIRect rc(rect.left + padding.left, rect.top + padding.top, rect.right - padding.right,
               rect.bottom - padding.bottom);
    const DWORD color = m_item.GetTextColor();
    // The list's showHtml flag selects the markup renderer, which ignores the list font; the link
    // count it returns is not used.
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
    // The owner must be set, because it is dereferenced. Without a manager the font height counts
    // as 0. Example: tmHeight 16 with padding 2 at top and 2 at bottom gives 16 + 2 + 2 + 8 = 28.
    const int fontHeight = m_manager != NULL ? m_manager->GetFontInfoById(info->font)->metrics.tmHeight : 0;
    return fontHeight + info->textPadding.top + info->textPadding.bottom + 8;
}

}  // namespace SkinUI
