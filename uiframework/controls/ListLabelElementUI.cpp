// The one-text list row.
#include "ListLabelElementUI.h"

#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

CListLabelElementUI::CListLabelElementUI() {}

CListLabelElementUI::~CListLabelElementUI() {}

CControlUI* CListLabelElementUI::CreateControl()
{
    return new CListLabelElementUI;
}

const wchar_t* CListLabelElementUI::GetClass() const
{
    return L"ListLabelElementUI";
}

void* CListLabelElementUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ListLabelElement") == 0)
        return static_cast<CListLabelElementUI*>(this);
    return CListElementUI::GetInterface(name);
}

void CListLabelElementUI::HandleEvent(UIEvent& event)
{
    HandleLabelEvent(event);
}

// Without an owner the row measures 0 by 0. Otherwise a missing fixed height comes from
// MeasureTextRowHeight and a missing fixed width from the text itself.
SIZE CListLabelElementUI::MeasureSize(SIZE)
{
    CUISize size;
    IListOwnerUI* owner = m_item.GetOwner();
    if (owner == NULL)
        return size;
    size.cx = GetFixedWidth();
    size.cy = GetFixedHeight();
    if (size.cy == 0)
        size.cy = MeasureTextRowHeight();
    if (size.cx == 0 && m_manager != NULL) {
        const ListInfo* info = owner->GetListInfo();
        // The measuring rectangle is 9999 wide at the row height. Alignment bits are dropped and
        // DT_CALCRECT is set, so the text is only measured and rc gets its width back.
        CUIRect rc(0, 0, 9999, size.cy);
        const UINT style = (info->textStyle & ~(DT_CENTER | DT_RIGHT)) | DT_SINGLELINE | DT_CALCRECT;
        const CUIString text = GetText();
        CUIRender::DrawPlainText(m_manager->GetPaintDC(), m_manager, rc, text, 0, info->font, style);
        // Text 80 wide with padding 4 and 4 measures 88.
        size.cx = rc.GetWidth() + info->textPadding.left + info->textPadding.right;
    }
    return size;
}

void CListLabelElementUI::PaintControl(HDC dc, const RECT& dirty)
{
    // Nothing is drawn when the dirty area misses the row; otherwise the overlap is kept in
    // m_paintRect. The background is drawn first and the text over it.
    if (!::IntersectRect(&m_paintRect, &dirty, &m_itemRect))
        return;
    DrawItemBk(dc, m_itemRect);
    DrawItemText(dc, m_itemRect);
}

void CListLabelElementUI::DrawItemText(HDC dc, const RECT& rect)
{
    DrawLabelText(dc, rect);
}

}  // namespace SkinUI
